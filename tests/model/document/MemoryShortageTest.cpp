// Memory shortage in the document's commands. Undo and redo: the step's
// layer, or the cut image's layers of a step of another size, cannot be had;
// the call returns with the out-of-memory message, and the picture, the
// history position and counters, the cut image and the list's selection are
// as they were. Each such case runs in a child process whose address space
// is limited to a little above what it already uses. Any other command that
// lets the shortage out ends at the router's last guard.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <new>
#include <string>

#include "app/CMainFrame.h"
#include "model/image/LayerMemory.h"
#include "platform/ui/Commands.h"
#include "res/EffectCommandResources.h"
#include "tests/model/document/DocumentFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define SHORTAGE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SHORTAGE_UNDER_ASAN 1
#endif
#endif

namespace {

// The bytes of address space the process holds now.
long long AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0;
  statm >> pages;
  return pages * ::sysconf(_SC_PAGESIZE);
}

// A picture large enough that its layer is never served from a cache of
// the allocator: 4096 x 3072, 36 MB a layer.
constexpr int kLargeWidth = 4096;
constexpr int kLargeHeight = 3072;
constexpr long long kLargeLayer = static_cast<long long>(kLargeWidth) * kLargeHeight * 3;

}  // namespace

TEST_F(DocumentTest, UndoAndRedoShortOfMemoryChangeNothing) {
#ifdef SHORTAGE_UNDER_ASAN
  GTEST_SKIP() << "the address sanitizer reserves far more address space than any limit leaves";
#endif
  CMainFrame frame;
  ASSERT_TRUE(frame.LoadFrame());
  CSorrelinDoc& d = MakeDocument();
  // Steps 0 and 2 are small, step 1 is large.
  const int widths[] = {6, kLargeWidth, 6}, heights[] = {4, kLargeHeight, 4};
  for (int step = 0; step < 3; ++step) {
    delete d.m_pImage;
    d.m_pImage = MakeImage(widths[step], heights[step], 10 * step);
    d.m_nHistoryPos = d.m_nHistoryLast = step;
    d.m_pImage->SaveHistoryFile(d.GetHistoryFileName(step).c_str());
    frame.InsertHistoryStep("step " + std::to_string(step), step);
  }

  struct Case {
    const char* name;
    int from;        // the position before the move
    bool undo;
    double margin;   // address space left, in large layers
  };
  const Case cases[] = {
      {"undo, the step's layer", 2, true, 0.5},
      {"redo, the step's layer", 0, false, 0.5},
      // The layer (and the read buffer) fit, the cut image's two layers
      // of the new size do not.
      {"undo, the cut image's layers", 2, true, 1.4},
  };
  for (const Case& c : cases) {
    // Placed at `from` with memory to spare.
    while (d.m_nHistoryPos > c.from) d.OnEditUndo();
    while (d.m_nHistoryPos < c.from) d.OnEditRedo();
    ASSERT_EQ(d.m_nHistoryPos, c.from) << c.name;
    ASSERT_TRUE(PixelsAre(*d.m_pImage, 10 * c.from)) << c.name;
    delete d.m_pWorkImage;
    d.m_pWorkImage = MakeImage(6, 4, 77);
    // No spare block of the large size to take the load's place.
    layer_memory::ReleaseSpare();
    host.messages.clear();
    const int selected = frame.GetHistoryCurSel();
    const BYTE* workPixels = d.m_pWorkImage->pixels;

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlim_t limit = static_cast<rlim_t>(AddressSpaceInUse() + static_cast<long long>(c.margin * kLargeLayer));
      const rlimit rl{limit, limit};
      if (::setrlimit(RLIMIT_AS, &rl) != 0) ::_exit(90);
      try {
        c.undo ? d.OnEditUndo() : d.OnEditRedo();
      } catch (...) {
        std::fprintf(stderr, "%s: an exception escaped the call\n", c.name);
        ::_exit(2);
      }
      int faults = 0;
      const auto check = [&](bool ok, const char* what) {
        if (!ok) {
          std::fprintf(stderr, "%s: %s\n", c.name, what);
          ++faults;
        }
      };
      check(host.messages.size() == 1 && host.messages[0].text == res::effect::kOutOfMemoryMessage,
            "the out-of-memory message, once");
      check(d.m_nHistoryPos == c.from && d.m_nHistoryLast == 2, "position and last step");
      check(d.m_pImage->width == widths[c.from] && d.m_pImage->height == heights[c.from] &&
                PixelsAre(*d.m_pImage, 10 * c.from),
            "the picture");
      check(d.m_pWorkImage->width == 6 && d.m_pWorkImage->height == 4 && d.m_pWorkImage->pixels == workPixels &&
                PixelsAre(*d.m_pWorkImage, 77),
            "the cut image");
      check(frame.GetHistoryCurSel() == selected, "the list's selection");
      std::fflush(stderr);
      ::_exit(faults == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << c.name << ": the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
  }
  // With memory to spare the same moves go through.
  d.OnEditUndo();
  EXPECT_EQ(d.m_nHistoryPos, 1);
  EXPECT_EQ(d.m_pWorkImage->width, kLargeWidth);
  EXPECT_TRUE(PixelsAre(*d.m_pImage, 10));
  doc.reset();
}

// A command that runs out of memory past any guard of its own ends at the
// router: the message once, and the processing flag and disabled frame it
// left behind put back, so the next command is taken.
TEST_F(DocumentTest, CommandShortOfMemoryEndsAtTheRouterWithTheProgramAtRest) {
  CSorrelinDoc& d = MakeDocument();
  ui::CommandTarget failing;
  constexpr UINT kFailingCommand = 40000;
  failing.BindCommand(kFailingCommand, [&] {
    d.m_bBusy = 1;
    ui::host().EnableFrame(false);
    throw std::bad_alloc();
  });
  ui::router().SetActiveView(&failing);
  EXPECT_TRUE(ui::router().Execute(kFailingCommand));
  ui::router().SetActiveView(nullptr);
  EXPECT_EQ(d.m_bBusy, 0);
  EXPECT_TRUE(host.frameEnabled);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, res::effect::kOutOfMemoryMessage);
}
