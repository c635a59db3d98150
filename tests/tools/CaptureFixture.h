// The capture in a sandbox: a document, the frame with its views (the main
// view runs the capture), a screen in memory, a clock and timers moved by
// hand, a disk whose free space the test sets, and a work folder of its
// own. Commands go through the router as menus would send them.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/CMainFrame.h"
#include "model/image/KitBinding.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Commands.h"
#include "platform/ui/FileSystem.h"
#include "platform/ui/ScreenGrab.h"
#include "platform/ui/Timers.h"
#include "tests/model/document/DocumentFixture.h"
#include "views/CSorrelinView.h"

constexpr long long kGiB = 1LL << 30;

class CaptureTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    LoadIk5Libraries(std::string(ZANTHORP_BUILD_DIR) + "/lib");
    ASSERT_TRUE(workDir.isValid());
    ui::SetTimerService(&timers);
    ui::SetDiskSpaceQuery([this](const std::string& path) {
      queriedPath = path;
      ui::DiskSpace space;
      space.known = diskKnown;
      space.available = space.free = diskAvailable;
      space.total = 500 * kGiB;
      return space;
    });
    screen.Fill(CRect(0, 0, 640, 480), RGB(10, 20, 30));
    frame = std::make_unique<CMainFrame>();
    ASSERT_TRUE(frame->LoadFrame());
    MakeDocument();
    ui::router().SetDocument(doc.get());
    view = g_pMainView;
    ASSERT_NE(view, nullptr);
    view->OnInitialUpdate();
    doc->m_strWorkFolder = WorkFolder();
  }

  void TearDown() override {
    frame.reset();
    ui::router().SetDocument(nullptr);
    ui::router().SetFrame(nullptr);
    ui::SetDiskSpaceQuery(nullptr);
    ui::SetTimerService(nullptr);
    DocumentTest::TearDown();
  }

  std::string WorkFolder() const { return workDir.path().toStdString(); }
  bool FrameFileExists(const std::string& name) const { return QFileInfo::exists(workDir.filePath(QString::fromStdString(name))); }
  int FrameFileCount() const { return static_cast<int>(QDir(workDir.path()).entryList(QDir::Files).size()); }
  // A work folder without the frames of earlier cases, which a new session
  // would number on after.
  void EmptyWorkFolder() const {
    QDir(workDir.path()).removeRecursively();
    QDir().mkpath(workDir.path());
  }

  // Lets `ms` pass: the clock moves, then every timer due fires.
  void Wait(long long ms) {
    clock.Advance(ms);
    timers.Advance(ms);
  }
  // One interval: one tick of a running capture.
  void Tick() { Wait(view->m_nIntervalMs); }

  // A capture with the given interval and stop conditions, a range set and
  // ready to start.
  void Prepare(int intervalMs, int frameLimit = 0, int timeLimitMin = 0) {
    view->m_nIntervalMs = intervalMs;
    view->m_bFrameLimit = frameLimit > 0;
    if (frameLimit > 0) view->m_nFrameLimit = frameLimit;
    view->m_bTimeLimit = timeLimitMin > 0;
    if (timeLimitMin > 0) view->m_nTimeLimitMin = timeLimitMin;
    view->m_rcCapture = CRect(0, 0, 16, 8);
    view->m_bRangeSet = 1;
    doc->m_bCaptureReady = 1;
  }

  bool Enabled(UINT id) { return ui::router().Update(id).enabled; }

  QTemporaryDir workDir;
  ui::ManualClock clock;
  ui::ScopedClock clockScope{&clock};
  ui::ManualTimerService timers;
  ui::MemoryScreen screen{640, 480};
  ui::ScopedScreenGrabber screenScope{&screen};
  bool diskKnown = true;
  long long diskAvailable = 100 * kGiB;
  std::string queriedPath;
  std::unique_ptr<CMainFrame> frame;
  CSorrelinView* view = nullptr;
};
