// Memory shortage in the effect flow. Every effect row, layer tools
// included, is run with its engine short of memory: once with the
// allocations inside the pool worker's bands failing after a band of the
// calling thread has written, and once each with every allocation failing
// from a point of the engine's run on. Where the shortage was met, the
// out-of-memory message is shown once, the history is unchanged and every
// layer is byte for byte as before the command. And the custom filter's
// dialog, whose controls are made while allocations fail, runs on the
// toolkit's reserve: no crash, the message, nothing changed, the reserve
// held again; with no room for the reserve no control is made at all.
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "effects/commands/EffectCommand.h"
#include "effects/commands/EffectFlow.h"
#include "effects/commands/EffectFamilies.h"
#include "model/image/RowPool.h"
#include "platform/ui/MemoryReserve.h"
#include "res/EffectCommandResources.h"
#include "tests/effects/commands/EffectCommandFixture.h"
#include "tests/support/AllocationFaults.h"
#include "tests/support/PoolThreads.h"

#if ZANTHORP_ALLOCATION_FAULTS
void* operator new(std::size_t bytes) { return testsupport::AllocateOrFail(bytes); }
#endif

namespace {

// Engine shortage, while the wrapped engine call runs (on every thread):
// either every allocation from the n-th on fails, or, with n < 0, the
// allocations inside a pass's items fail on every thread but the calling
// one, once that thread has had an allocation of its own inside an item (so
// one of its bands writes before the failure).
std::atomic<bool> gEngineRunning{false};
std::atomic<long> gEngineAllocations{0};
std::atomic<long> gEngineFailFrom{0};
std::atomic<long> gEngineFailures{0};
pthread_t gCaller;
std::atomic<int> gCallerAllocations{0};

bool FailEngineAllocations(std::size_t) {
  if (!gEngineRunning.load(std::memory_order_acquire)) return false;
  const long from = gEngineFailFrom.load(std::memory_order_acquire);
  if (from >= 0) {
    if (gEngineAllocations.fetch_add(1, std::memory_order_acq_rel) < from) return false;
  } else {
    if (!RowPool::InsideItem()) return false;
    if (pthread_equal(pthread_self(), gCaller)) {
      gCallerAllocations.fetch_add(1, std::memory_order_acq_rel);
      return false;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (gCallerAllocations.load(std::memory_order_acquire) == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::yield();
  }
  gEngineFailures.fetch_add(1, std::memory_order_acq_rel);
  return true;
}

// The row with its engine call run under FailEngineAllocations.
effects::EffectCommand UnderShortage(const effects::EffectCommand& row) {
  effects::EffectCommand r = row;
  r.engine = [engine = row.engine](CQvImage& img, effects::EffectDialog* dialog) {
    struct Running {
      Running() { gEngineRunning.store(true, std::memory_order_release); }
      ~Running() { gEngineRunning.store(false, std::memory_order_release); }
    } running;
    return engine(img, dialog);
  };
  return r;
}

// Dialog shortage: on the thread that armed it, every allocation from the
// n-th on fails until the toolkit's reserve has been given back, as
// allocations fail once the address space is used up until the reserve
// returns some.
pthread_t gDialogThread;
std::atomic<long> gDialogAllocations{0};
std::atomic<long> gDialogFailFrom{-1};  // -1: count only

bool FailDialogAllocations(std::size_t) {
  if (!pthread_equal(pthread_self(), gDialogThread)) return false;
  const long n = gDialogAllocations.fetch_add(1, std::memory_order_acq_rel);
  const long from = gDialogFailFrom.load(std::memory_order_acquire);
  if (from < 0 || n < from) return false;
  if (ui::memory_reserve::Held()) return true;
  gDialogFailFrom.store(-1, std::memory_order_release);
  return false;
}

// Every layer of a picture, and its size.
struct Layers {
  int width, height;
  std::vector<BYTE> base, pixels, over, mask;
  bool operator==(const Layers&) const = default;
};

// The names of the layers that differ ("" when none does).
std::string Changed(const Layers& a, const Layers& b) {
  std::string names;
  if (a.width != b.width || a.height != b.height) names += " size";
  if (a.base != b.base) names += " base";
  if (a.pixels != b.pixels) names += " pixels";
  if (a.over != b.over) names += " over";
  if (a.mask != b.mask) names += " mask";
  return names;
}

Layers LayersOf(const CQvImage& img) {
  return {img.width, img.height, LayerBytes(img, img.basePixels), LayerBytes(img, img.pixels),
          LayerBytes(img, img.overPixels), LayerBytes(img, img.maskPixels)};
}

constexpr UINT kCustomFilter = 32820;

// The bytes of address space the process holds now.
long long AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0;
  statm >> pages;
  return pages * ::sysconf(_SC_PAGESIZE);
}

}  // namespace

class EffectShortageTest : public EffectCommandTest {
 protected:
  void SetUp() override {
    EffectCommandTest::SetUp();
    // Every dialog and colour chooser gives dialogAnswer (OK: with what it
    // starts with); anything else is cancelled.
    ui::SetModalResponder([this](ui::ModalRequest& q) {
      if (q.kind == ui::ModalKind::Dialog || q.kind == ui::ModalKind::Colour) {
        ++dialogsShown;
        return dialogAnswer;
      }
      return ui::IDCANCEL;
    });
  }

  int dialogAnswer = ui::IDOK;

  int OutOfMemoryMessages() const {
    return static_cast<int>(std::count(host.log.begin(), host.log.end(),
                                       std::string("message ") + res::effect::kOutOfMemoryMessage));
  }
};

TEST_F(EffectShortageTest, EngineShortOfMemoryLeavesEveryLayerAsItWas) {
#if !ZANTHORP_ALLOCATION_FAULTS
  GTEST_SKIP() << "allocations cannot be made to fail under the address sanitizer";
#else
  testsupport::PoolThreads threads(2);
  testsupport::AllocationFaultScope faults(FailEngineAllocations);
  std::set<UINT> shortOfMemory;
  for (const effects::EffectCommand& original : effects::AllEffectCommands()) {
    const effects::EffectCommand row = UnderShortage(original);
    SCOPED_TRACE(::testing::Message() << "command " << row.id << " " << row.text);
    const bool composition = row.flow == effects::Flow::Composition || row.flow == effects::Flow::CompositionSilent;
    const auto prepare = [&] {
      OpenPicture(96, 64, row.id);
      if (original.flow == effects::Flow::LayerTool) {
        // Layer tools work on the layers of composition mode as they stand.
        std::unique_ptr<CQvImage> base(MakeTestPicture(96, 64, row.id + 1));
        std::unique_ptr<CQvImage> over(MakeTestPicture(96, 64, row.id + 2));
        std::swap(Image().basePixels, base->pixels);
        std::swap(Image().overPixels, over->pixels);
        Image().PixelsToMask();
      }
      if (composition) {
        // Composition mode: a base layer and a cut mask of its own.
        std::unique_ptr<CQvImage> other(MakeTestPicture(96, 64, row.id + 1));
        std::swap(Image().basePixels, other->pixels);
        Image().PixelsToMask();
        Image().maskPixels[5] = 17;
      }
    };
    // The engine's allocations with memory to spare.
    prepare();
    gEngineFailFrom.store(1L << 60);
    gEngineAllocations.store(0);
    effects::RunEffectCommand(*doc, row);
    const long allocations = gEngineAllocations.load();

    // The bands of the worker, then every allocation from a point on.
    for (long from : {-1L, 0L, allocations / 4, allocations / 2, allocations - 1}) {
      if (from >= allocations) continue;
      SCOPED_TRACE(::testing::Message() << "failing from allocation " << from << " of " << allocations);
      prepare();
      const Layers before = LayersOf(Image());
      const int pos = doc->m_nHistoryPos, last = doc->m_nHistoryLast;
      const std::vector<std::string> lines = HistoryLines();
      host.log.clear();
      gCaller = pthread_self();
      gCallerAllocations.store(0);
      gEngineFailures.store(0);
      gEngineAllocations.store(0);
      gEngineFailFrom.store(from);
      effects::RunEffectCommand(*doc, row);
      if (gEngineFailures.load() == 0) continue;
      shortOfMemory.insert(row.id);
      EXPECT_EQ(OutOfMemoryMessages(), 1);
      EXPECT_EQ(doc->m_nHistoryPos, pos);
      EXPECT_EQ(doc->m_nHistoryLast, last);
      EXPECT_EQ(HistoryLines(), lines);
      EXPECT_EQ(Changed(LayersOf(Image()), before), "");
    }
  }
  // The commands seen to leave a half-changed picture were among them.
  for (UINT id : {32855u, 32856u, 32866u, 32867u, 32872u, 32936u, 32957u, 32958u, 32959u, 32988u, 33071u})
    EXPECT_TRUE(shortOfMemory.count(id)) << "command " << id << " met no shortage";
#endif
}

TEST_F(EffectShortageTest, DialogControlsMadeShortOfMemoryEndWithTheMessage) {
#if !ZANTHORP_ALLOCATION_FAULTS
  GTEST_SKIP() << "allocations cannot be made to fail under the address sanitizer";
#else
  // One thread: a forked child has no pool workers.
  testsupport::PoolThreads threads(1);
  ui::memory_reserve::InstallHandler();
  testsupport::AllocationFaultScope faults(FailDialogAllocations);
  gDialogThread = pthread_self();

  // The allocations of the dialog (cancelled) with memory to spare.
  gDialogFailFrom.store(-1);
  gDialogAllocations.store(0);
  dialogAnswer = ui::IDCANCEL;
  ASSERT_TRUE(Dispatch(kCustomFilter));
  dialogAnswer = ui::IDOK;
  const long total = gDialogAllocations.load();
  ASSERT_GT(total, 100);
  ASSERT_EQ(OutOfMemoryMessages(), 0);
  ASSERT_TRUE(ui::memory_reserve::Held());

  OpenPicture(24, 16, 5);
  const Layers before = LayersOf(Image());
  const int pos = doc->m_nHistoryPos, last = doc->m_nHistoryLast;
  // Runs the command in a child process after setUp there, and checks that
  // it ended with the message, the picture and history as they were and
  // the reserve held again.
  const auto runShort = [&](const std::string& name, const std::function<void()>& setUp, bool dialogShown) {
    host.log.clear();
    dialogsShown = 0;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setUp();
      Dispatch(kCustomFilter);
      gDialogFailFrom.store(-1);
      int faults = 0;
      const auto check = [&](bool ok, const char* what) {
        if (!ok) {
          std::fprintf(stderr, "%s: %s\n", name.c_str(), what);
          ++faults;
        }
      };
      check(OutOfMemoryMessages() == 1, "the out-of-memory message, once");
      check((dialogsShown > 0) == dialogShown, dialogShown ? "the dialog shown" : "no dialog shown");
      check(LayersOf(Image()) == before, "the picture");
      check(doc->m_nHistoryPos == pos && doc->m_nHistoryLast == last, "the history");
      check(dialogShown == ui::memory_reserve::Held(), "the reserve held again");
      std::fflush(stderr);
      ::_exit(faults == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << name << ": the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << name;
  };
  for (long from : {total / 16, total / 8, total / 4, total / 2, 3 * total / 4}) {
    runShort("failing from allocation " + std::to_string(from), [from] {
      gDialogAllocations.store(0);
      gDialogFailFrom.store(from);
    }, true);
  }
  // With no room for the reserve and as much again, no control is made:
  // the address space is limited, what is left of it taken in blocks of a
  // megabyte, and two of them given back for the message.
  runShort("the address space used up", [] {
    const rlim_t limit = static_cast<rlim_t>(AddressSpaceInUse() + (64 << 20));
    const rlimit rl{limit, limit};
    if (::setrlimit(RLIMIT_AS, &rl) != 0) ::_exit(90);
    std::vector<void*> blocks;
    blocks.reserve(1024);
    while (blocks.size() < blocks.capacity())
      if (void* block = std::malloc(1 << 20)) blocks.push_back(block);
      else break;
    for (int k = 0; k < 2 && !blocks.empty(); ++k) {
      std::free(blocks.back());
      blocks.pop_back();
    }
  }, false);
  std::set_new_handler(nullptr);
#endif
}
