// The timed capture: ticks on a clock and timers moved by hand, frames
// grabbed from a screen in memory and written as JPEG files into a work
// folder, and every way a run ends.
#include <QDialog>
#include <QDir>
#include <QFile>

#include <functional>
#include <optional>

#include "model/image/CQvImage.h"
#include "res/CaptureResources.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/tools/CaptureFixture.h"

namespace {

// The colour at (x, y) of the image, y counted from the top row.
COLORREF PixelAt(const CQvImage& image, int x, int y) {
  const BYTE* p = image.pixels + (image.height - 1 - y) * image.Stride() + 3 * x;
  return RGB(p[2], p[1], p[0]);
}

}  // namespace

TEST(FrameFileName, PrefixAndAtLeastSixDigits) {
  const struct {
    const char* prefix;
    int number;
    const char* name;
  } cases[] = {
      {"pic_", 1, "pic_000001.jpg"},   {"pic_", 1001, "pic_001001.jpg"},
      {"", 1, "000001.jpg"},           {"pic_", 999999, "pic_999999.jpg"},
      {"x", 1234567, "x1234567.jpg"},
  };
  for (const auto& c : cases) EXPECT_EQ(CSorrelinView::FrameFileName(c.prefix, c.number), c.name);
}

TEST_F(CaptureTest, RunsUntilTheFrameLimitAndTheNextRunContinuesTheNumbering) {
  Prepare(100, 3);
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(res::ID_TIMELAPSE_START));
  EXPECT_TRUE(view->m_bCapturing && view->m_bCaptureRunning);
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_TRUE(host.messages.empty());
  for (const char* name : {"pic_000001.jpg", "pic_000002.jpg", "pic_000003.jpg"}) EXPECT_TRUE(FrameFileExists(name)) << name;
  ASSERT_EQ(doc->m_materialNames.size(), 3u);
  EXPECT_EQ(doc->m_materialNames[2], "pic_000003.jpg");
  EXPECT_EQ(doc->m_materialPaths[2], WorkFolder() + "/pic_000003.jpg");
  EXPECT_EQ(doc->m_materialEnabled, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(doc->m_materialUseCount, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(frame->GetHistoryCount(), 3);
  EXPECT_EQ(frame->GetHistoryItemText(0), "○   000000   pic_000003.jpg");
  EXPECT_EQ(frame->GetHistoryItemText(2), "○   000000   pic_000001.jpg");
  // The view shows the last frame: the capture rectangle of the screen.
  ASSERT_NE(doc->m_pImage, nullptr);
  EXPECT_EQ(doc->m_pImage->width, 16);
  EXPECT_EQ(PixelAt(*doc->m_pImage, 5, 5), RGB(10, 20, 30));

  // The frame-limit message comes one interval after the last frame.
  Tick();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, res::kFrameLimitReached);
  EXPECT_FALSE(FrameFileExists("pic_000004.jpg"));
  EXPECT_FALSE(view->m_bCapturing || view->m_bCaptureRunning);
  EXPECT_FALSE(timers.IsTimerActive(view, kCaptureTimerId));

  // The second run counts its limit from its own start.
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(res::ID_TIMELAPSE_START));
  for (int i = 0; i < 4; ++i) Tick();
  EXPECT_TRUE(FrameFileExists("pic_000006.jpg"));
  EXPECT_FALSE(FrameFileExists("pic_000007.jpg"));
  EXPECT_EQ(FrameFileCount(), 6);
  EXPECT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(view->m_nFrameCount, 6);
}

TEST_F(CaptureTest, ATickLongerThanTheIntervalStopsAfterItsFrameIsListed) {
  const struct {
    int workMs;
    bool stops;
  } cases[] = {{100, false}, {101, true}};
  for (const auto& c : cases) {
    EmptyWorkFolder();
    view->OnInitialUpdate();
    Prepare(100);
    host.messages.clear();
    screen.onGrab = [this, &c] { clock.Advance(c.workMs); };
    view->StartCapture();
    Tick();
    EXPECT_EQ(view->m_nFrameCount, 1) << c.workMs;
    EXPECT_EQ(doc->m_materialNames.back(), "pic_000001.jpg");
    EXPECT_EQ(view->m_bCapturing == 0, c.stops) << c.workMs;
    EXPECT_EQ(!host.messages.empty() && host.messages[0].text == res::kCaptureOverrun, c.stops) << c.workMs;
    view->StopCapture();
  }
}

TEST_F(CaptureTest, TimeLimitCountsFromTheFirstTickAcrossTheHourAndMidnight) {
  // A 1-minute limit with a tick every 10 s: the clocks restart at the first
  // tick, and the tick after the one that ended 60 s later stops the run.
  const ui::SystemTime starts[] = {{2024, 5, 3, 10, 10, 50, 0, 0}, {2024, 5, 3, 10, 10, 59, 30, 500},
                                   {2024, 5, 3, 10, 23, 59, 45, 0}};
  for (const ui::SystemTime& start : starts) {
    clock.SetTimeOfDay(start);
    EmptyWorkFolder();
    view->OnInitialUpdate();
    Prepare(10000, 0, 1);
    host.messages.clear();
    view->StartCapture();
    int ticks = 0;
    while (view->m_bCapturing && ticks < 20) {
      Tick();
      ++ticks;
    }
    EXPECT_EQ(ticks, 8) << start.hour << ":" << start.minute;
    EXPECT_EQ(view->m_nFrameCount, 7);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, res::kTimeLimitReached);
    // The records keep the time of day as read.
    const ui::SystemTime now = clock.UtcNow();
    EXPECT_EQ(view->m_tickStart.hour, now.hour);
    EXPECT_EQ(view->m_tickStart.minute, now.minute);
    EXPECT_EQ(view->m_tickStart.second, now.second);
  }
}

TEST_F(CaptureTest, PauseRestartsTheTimeLimitButTheFrameLimitCountsTheWholeRun) {
  Prepare(10000, 9, 1);
  view->StartCapture();
  for (int i = 0; i < 3; ++i) Tick();
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(res::ID_TIMELAPSE_PAUSE));
  EXPECT_EQ(ui::router().Update(res::ID_TIMELAPSE_PAUSE).checked, 1);
  Wait(5 * 60 * 1000);  // ticks while paused take nothing
  EXPECT_EQ(view->m_nFrameCount, 3);
  EXPECT_TRUE(timers.IsTimerActive(view, kCaptureTimerId));
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(res::ID_TIMELAPSE_PAUSE));
  EXPECT_EQ(ui::router().Update(res::ID_TIMELAPSE_PAUSE).checked, 0);
  // Without the restart the first tick after five minutes would stop on
  // the time limit; instead frames 4 to 9 come, and the frame limit ends it.
  for (int i = 0; i < 7; ++i) Tick();
  EXPECT_EQ(view->m_nFrameCount, 9);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, res::kFrameLimitReached);
}

TEST_F(CaptureTest, DiskLimitStopsAtOrBelowTheLimitOnTheWorkFolderDisk) {
  const struct {
    bool known;
    long long available;
    bool diskLimit;
    bool stops;
  } cases[] = {
      {true, kGiB + 1024, true, false},  // 1048577 KiB left
      {true, kGiB, true, true},          // 1048576 KiB: at the limit
      {true, 0, false, false},           // the condition is off
      {false, 0, true, false},           // the disk cannot be asked: the write decides
      {true, 3LL << 40, true, false},    // 3 TiB does not wrap into a small count
  };
  for (const auto& c : cases) {
    view->OnInitialUpdate();
    Prepare(100);
    view->m_bDiskLimit = c.diskLimit;
    diskKnown = c.known;
    diskAvailable = c.available;
    queriedPath.clear();
    host.messages.clear();
    view->StartCapture();
    Tick();
    EXPECT_EQ(queriedPath, WorkFolder());  // asked on every tick
    EXPECT_EQ(view->m_nFrameCount, c.stops ? 0 : 1) << c.available;
    EXPECT_EQ(!host.messages.empty() && host.messages[0].text == res::kDiskLimitReached, c.stops) << c.available;
    view->StopCapture();
    EmptyWorkFolder();
  }
}

TEST_F(CaptureTest, AFailedWriteStopsTheRunAndKeepsTheFramesWritten) {
  Prepare(100);
  // The disk fills up while the second frame is grabbed.
  std::optional<testsupport::FileSizeLimit> full;
  screen.onGrab = [&] {
    if (screen.grabs == 2) full.emplace(16);
  };
  view->StartCapture();
  Tick();
  Tick();
  full.reset();
  EXPECT_FALSE(view->m_bCapturing);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, std::string(res::kFrameSaveFailed) + "\n" + WorkFolder() + "/pic_000002.jpg");
  EXPECT_TRUE(FrameFileExists("pic_000001.jpg"));
  EXPECT_EQ(testsupport::FolderEntries(WorkFolder()), std::vector<std::string>{"pic_000001.jpg"}) << "no half file";
  EXPECT_EQ(view->m_nFrameCount, 1);
  EXPECT_EQ(doc->m_materialNames, std::vector<std::string>{"pic_000001.jpg"});
  EXPECT_EQ(frame->GetHistoryCount(), 1);

  // A work folder that is gone: nothing is listed.
  doc->m_strWorkFolder = WorkFolder() + "/gone";
  host.messages.clear();
  view->StartCapture();
  Tick();
  EXPECT_FALSE(view->m_bCapturing);
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(doc->m_materialNames.size(), 1u);
}

TEST_F(CaptureTest, FramesOfAnEarlierSessionAreNeverReplaced) {
  // What the folder holds before a new session starts, and the name its
  // first frame gets: the one after the highest frame of the same prefix.
  const struct {
    std::vector<std::string> files;
    std::vector<std::string> folders;
    const char* first;
  } cases[] = {
      {{}, {}, "pic_000001.jpg"},
      {{"pic_000001.jpg", "pic_000002.jpg"}, {}, "pic_000003.jpg"},
      {{"pic_000002.jpg"}, {"pic_000007.jpg"}, "pic_000008.jpg"},  // a gap; a folder holds a name too
      {{"pic_1234567.jpg"}, {}, "pic_1234568.jpg"},
      // Names this numbering never gives: another prefix or extension, a
      // padded long number, no number, a number too long to count.
      {{"x_000009.jpg", "pic_000009.JPG", "pic_0000009.jpg", "pic_.jpg", "pic_00000a.jpg", "pic_1000000000.jpg"},
       {},
       "pic_000001.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    EmptyWorkFolder();
    for (const std::string& name : c.files) {
      QFile file(workDir.filePath(QString::fromStdString(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray::fromStdString("earlier " + name));
    }
    for (const std::string& name : c.folders) ASSERT_TRUE(QDir(workDir.path()).mkdir(QString::fromStdString(name)));
    view->OnInitialUpdate();  // a new session numbers from 1
    Prepare(100, 2);
    host.messages.clear();
    doc->ResetMaterialLists();
    view->StartCapture();
    Tick();
    Tick();
    Tick();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, res::kFrameLimitReached) << "two frames, whatever the numbering";
    ASSERT_EQ(doc->m_materialNames.size(), 2u);
    EXPECT_EQ(doc->m_materialNames[0], c.first);
    EXPECT_TRUE(FrameFileExists(c.first));
    for (const std::string& name : c.files) {
      QFile file(workDir.filePath(QString::fromStdString(name)));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll().toStdString(), "earlier " + name);
    }
  }
}

TEST_F(CaptureTest, ANameTakenJustBeforeTheWriteIsPassedOver) {
  Prepare(100, 2);
  // Another program writes the name of the frame being taken, after the
  // folder was looked at and before the frame is written.
  screen.onGrab = [this] {
    if (screen.grabs != 1) return;
    QFile file(workDir.filePath("pic_000001.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("theirs");
  };
  view->StartCapture();
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(doc->m_materialNames, (std::vector<std::string>{"pic_000002.jpg", "pic_000003.jpg"}));
  QFile theirs(workDir.filePath("pic_000001.jpg"));
  ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
  EXPECT_EQ(theirs.readAll().toStdString(), "theirs");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, res::kFrameLimitReached) << "the frame limit counts frames, not names";
  EXPECT_EQ(testsupport::FolderEntries(WorkFolder()),
            (std::vector<std::string>{"pic_000001.jpg", "pic_000002.jpg", "pic_000003.jpg"}));
  for (const std::string& name : testsupport::FolderEntries(doc->m_strTempFolder))
    EXPECT_EQ(name.find("capture"), std::string::npos) << "the encoded frames are removed";
}

TEST_F(CaptureTest, WithoutATemporaryFolderFramesAreEncodedBesideThemselves) {
  const std::string temporary = doc->m_strTempFolder;
  doc->m_strTempFolder.clear();  // it could not be made at start
  Prepare(100);
  view->StartCapture();
  Tick();
  Tick();
  doc->m_strTempFolder = temporary;
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(testsupport::FolderEntries(WorkFolder()), (std::vector<std::string>{"pic_000001.jpg", "pic_000002.jpg"}))
      << "nothing left beside the frames";
}

TEST_F(CaptureTest, TicksAreDroppedWhileTheImageIsInUseNeverQueued) {
  Prepare(100);
  view->StartCapture();
  QDialog modal;
  modal.setModal(true);
  const std::function<void(bool)> blockers[] = {
      [this](bool on) { doc->m_bBusy = on; },               // a long workflow command
      [this](bool on) { host.frameEnabled = !on; },         // an effect keeps the frame disabled
      [&modal](bool on) { modal.setVisible(on); },          // a modal dialog shows the image
      [this](bool on) { view->m_bCaptureRunning = !on; },   // paused
  };
  for (const auto& block : blockers) {
    block(true);
    QApplication::processEvents();
    Tick();
    Tick();
    block(false);
    QApplication::processEvents();
    EXPECT_EQ(screen.grabs, 0);
  }
  // One tick after the operation ends takes one frame, not the dropped ones.
  Tick();
  EXPECT_EQ(screen.grabs, 1);
  EXPECT_EQ(view->m_nFrameCount, 1);

  // A tick that arrives while the previous one is still at work (a message
  // drained inside the write, say) is dropped as well; so is another timer.
  screen.onGrab = [this] { view->OnTimer(kCaptureTimerId); };
  Tick();
  view->OnTimer(2);
  EXPECT_EQ(screen.grabs, 2);
  EXPECT_EQ(view->m_nFrameCount, 2);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(CaptureTest, InitialUpdateEndsTheCaptureAndRestoresTheViewDefaults) {
  Prepare(100);
  view->m_strFilePrefix = "x_";
  view->m_strAddFolder = "/chosen";
  view->StartCapture();
  Tick();
  Tick();
  view->OnInitialUpdate();  // Ctrl+N
  EXPECT_FALSE(view->m_bCapturing || view->m_bCaptureRunning);
  EXPECT_FALSE(timers.IsTimerActive(view, kCaptureTimerId));
  EXPECT_EQ(view->m_strFilePrefix, "pic_");
  EXPECT_EQ(view->m_nIntervalMs, 1000);
  EXPECT_EQ(view->m_nFrameCount, 0);
  EXPECT_EQ(view->m_rcCapture, CRect(0, 0, 300, 240));
  EXPECT_EQ(view->m_bRangeSet, 0);
  EXPECT_EQ(view->m_strAddFolder, "/chosen");
  // The document keeps its folder and readiness; starting needs a range again.
  EXPECT_EQ(doc->m_strWorkFolder, WorkFolder());
  EXPECT_EQ(doc->m_bCaptureReady, 1);
  EXPECT_FALSE(Enabled(res::ID_TIMELAPSE_START));
}

TEST_F(CaptureTest, GrabCopiesTheRectangleBottomUpWithBlackOffTheScreen) {
  screen.Fill(CRect(0, 0, 640, 480), RGB(0, 0, 255));
  screen.Fill(CRect(0, 0, 4, 2), RGB(255, 0, 0));  // the screen's top-left corner
  screen.Fill(CRect(636, 478, 640, 480), RGB(0, 255, 0));
  doc->m_pImage = MakeImage(3, 3, 1);
  view->m_nDisplayMode = DISPLAY_BASE;

  view->m_rcCapture = CRect(-4, -2, 8, 4);  // partly above and left of the screen
  view->GrabAndShowScreenRect();
  const CQvImage& image = *doc->m_pImage;
  EXPECT_EQ(image.width, 12);
  EXPECT_EQ(image.height, 6);
  EXPECT_EQ(image.bytesPerPixel, 3);
  EXPECT_TRUE(image.IsBaseEmpty() && image.IsOverEmpty() && image.IsMaskEmpty());
  EXPECT_EQ(view->m_nDisplayMode, DISPLAY_COMPOSITE);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 12; ++x) {
      const int sx = x - 4, sy = y - 2;
      const COLORREF want = sx < 0 || sy < 0 ? RGB(0, 0, 0) : sx < 4 && sy < 2 ? RGB(255, 0, 0) : RGB(0, 0, 255);
      ASSERT_EQ(PixelAt(image, x, y), want) << x << "," << y;
    }
  }
  view->m_rcCapture = CRect(630, 470, 650, 490);  // partly right of and below it
  view->GrabScreenRect();
  EXPECT_EQ(PixelAt(*doc->m_pImage, 5, 7), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(*doc->m_pImage, 9, 9), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(*doc->m_pImage, 10, 9), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(*doc->m_pImage, 9, 10), RGB(0, 0, 0));
}
