// A block of address space held back for the user-interface toolkit. The
// toolkit is not exception-safe: an allocation that fails while a dialog's
// controls are made unwinds through half-built widgets, which then destroy
// themselves twice. So the program keeps a reserve, and the allocation-failure
// handler (std::set_new_handler) gives it back the first time an allocation
// cannot be had, which lets that allocation, and the ones after it, succeed.
// A command that ran on the reserve ends with the out-of-memory message and
// takes it again.
//
//   if (!memory_reserve::Take()) { tell the user; return; }  // before the controls
//   ...make and run the dialog...
//   if (memory_reserve::Spent()) { tell the user; memory_reserve::Take(); return; }
//
// The handler serves every thread; Take and Spent belong to the
// user-interface thread.
#pragma once

#include <cstddef>

namespace ui::memory_reserve {

// The bytes held back.
inline constexpr std::size_t kReserveBytes = std::size_t{8} << 20;

// Installs the allocation-failure handler. Once the reserve has been given
// back (or was never taken) the handler throws std::bad_alloc, as an
// allocation without a handler does.
void InstallHandler();

// Makes sure the reserve is held and that as much again can be had beside
// it, so that the controls about to be made find that room before they
// touch the reserve; false (the reserve released) when either cannot be had.
// Clears the spent mark.
bool Take();

// True once the handler has given the reserve back since the last Take.
bool Spent();

// Whether the reserve is held now.
bool Held();

// Gives the reserve back (the handler's part); false when none was held.
bool Release();

}  // namespace ui::memory_reserve
