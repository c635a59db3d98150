// Every effect command row of every family, gathered once. The families are
// the files named <Name>Family.cpp in effects/commands, effects/edges and
// tools: the build writes their names into EffectFamilyList.inc, so adding a
// family file is all it takes (effects/commands/EffectCommand.h).
#pragma once

#include <vector>

#include "effects/commands/EffectCommand.h"

namespace effects {

// The rows of all families, families in file-name order; made on first use
// and kept for the life of the program (the command map binds to them).
const std::vector<EffectCommand>& AllEffectCommands();
// The row of a command id, or nullptr.
const EffectCommand* FindEffectCommand(UINT id);

}  // namespace effects
