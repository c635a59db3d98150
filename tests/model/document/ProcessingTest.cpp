// The processing flag and the processing dialog: the template, showing and
// hiding through the main view, the 中止 button, and a cancelled load that
// says so once and leaves image and flag in order.
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include <string>
#include <vector>

#include "tests/model/document/DocumentFixture.h"
#include "model/image/KitBinding.h"
#include "platform/qt/QtHost.h"
#include "platform/ui/Modal.h"
#include "res/DocumentResources.h"
#include "views/CProcessingDlg.h"
#include "views/CSorrelinView.h"

TEST(ProcessingDialog, TemplateShowsOnlyTheStopButton) {
  const res::DialogTemplate& t = res::kProcessingTemplate;
  EXPECT_EQ(t.id, 210);
  EXPECT_EQ(t.caption, "処理中");
  EXPECT_EQ(t.rect.cx, 187);
  EXPECT_EQ(t.rect.cy, 92);
  EXPECT_TRUE(t.style & res::DS_VISIBLE);
  ASSERT_EQ(t.controls.size(), 3u);
  struct Expect {
    int id;
    const char* text;
    bool hidden;
  };
  const Expect expected[] = {{1, "OK", true}, {2, "キャンセル", true}, {1248, "中止", false}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(t.controls[i].id, expected[i].id);
    EXPECT_EQ(t.controls[i].text, expected[i].text);
    EXPECT_EQ((t.controls[i].style & res::WS_HIDDEN) != 0, expected[i].hidden);
  }
}

namespace {

// The running program's arrangement: a Qt host whose processing query is
// the document's flag, the main view owning the dialog, and message boxes
// answered and recorded.
class ProcessingTest : public DocumentTest {
 protected:
  void SetUp() override {
    qtHost.SetPumpInterval(std::chrono::microseconds(0));
    DocumentTest::SetUp();
    MakeDocument();
  }

  std::vector<std::string> Messages() const { return messages; }

  CProcessingDlg& Dialog() { return *view.m_pProcessingDlg; }

  qtui::QtHost qtHost;  // installed over the fixture's recording host
  std::vector<std::string> messages;
  ui::ScopedResponder answer{[this](ui::ModalRequest& q) {
    if (q.kind != ui::ModalKind::MessageBox) return ui::IDCANCEL;
    messages.push_back(q.text);
    return ui::IDOK;
  }};
  CSorrelinView view;
};

}  // namespace

TEST_F(ProcessingTest, ShowAndHideAroundAnOperation) {
  // Hiding before the dialog ever appeared only clears the flag.
  doc->m_bBusy = 1;
  view.HideProcessingDialog();
  EXPECT_EQ(doc->m_bBusy, 0);
  EXPECT_FALSE(Dialog().IsCreated());

  for (int round = 0; round < 2; ++round) {
    doc->m_bBusy = 1;
    view.ShowProcessingDialog();
    EXPECT_TRUE(Dialog().IsCreated());
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_TRUE(ui::host().IsProcessing());
    view.HideProcessingDialog();
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_EQ(doc->m_bBusy, 0);
    EXPECT_FALSE(ui::host().IsProcessing());
  }
  EXPECT_FALSE(Dialog().GetDlgItem(1248)->isHidden());
  EXPECT_TRUE(Dialog().GetDlgItem(1)->isHidden());
  EXPECT_TRUE(Dialog().GetDlgItem(2)->isHidden());
}

TEST_F(ProcessingTest, StopButtonEscapeAndCloseBoxStopTheOperation) {
  struct Case {
    const char* what;
    std::function<void(CProcessingDlg&)> act;
  };
  const Case cases[] = {
      {"中止", [](CProcessingDlg& dlg) { dlg.ClickDlgButton(1248); }},
      {"Escape", [](CProcessingDlg& dlg) { dlg.reject(); }},
      {"close box", [](CProcessingDlg& dlg) { dlg.close(); }},
  };
  for (const Case& c : cases) {
    doc->m_bBusy = 1;
    view.ShowProcessingDialog();
    c.act(Dialog());
    EXPECT_EQ(doc->m_bBusy, 0) << c.what;
    EXPECT_FALSE(Dialog().isVisible()) << c.what;
  }
  // Enter does not end the operation.
  doc->m_bBusy = 1;
  view.ShowProcessingDialog();
  Dialog().accept();
  EXPECT_EQ(doc->m_bBusy, 1);
  EXPECT_TRUE(Dialog().isVisible());
  view.HideProcessingDialog();
  EXPECT_TRUE(messages.empty());
}

TEST_F(ProcessingTest, StopDuringALoadReportsOnceAndLeavesTheImage) {
  LoadIk5Libraries(std::string(ZANTHORP_BUILD_DIR) + "/lib");
  ASSERT_NE(g_hImageKit, nullptr);
  std::unique_ptr<CQvImage> picture(MakeImage(16, 40, 3));
  const std::string path = tempRoot.filePath("picture.jpg").toStdString();
  ASSERT_TRUE(picture->SaveJpeg(path.c_str()));

  std::unique_ptr<CQvImage> target(MakeImage(4, 2, 9));
  doc->m_bBusy = 1;
  view.ShowProcessingDialog();
  // The press arrives while the load drains the message queue.
  QTimer::singleShot(0, &Dialog(), [this] { Dialog().ClickDlgButton(1248); });
  EXPECT_FALSE(target->LoadImageFile(path.c_str()));
  EXPECT_EQ(messages, std::vector<std::string>{"処理を中止しました。"});
  EXPECT_EQ(doc->m_bBusy, 0);
  EXPECT_FALSE(Dialog().isVisible());
  EXPECT_EQ(target->width, 4);
  EXPECT_EQ(target->height, 2);
  EXPECT_TRUE(PixelsAre(*target, 9));

  // The next operation starts at once and runs to its end.
  messages.clear();
  doc->m_bBusy = 1;
  view.ShowProcessingDialog();
  EXPECT_TRUE(target->LoadImageFile(path.c_str()));
  view.HideProcessingDialog();
  EXPECT_EQ(target->width, 16);
  EXPECT_EQ(target->height, 40);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(doc->m_bBusy, 0);
  // Its pixels are the kit's block, released through the kit.
  target.reset();
  FreeIk5Libraries();
}

namespace {

int* g_paintCount = nullptr;
int g_paintsWhenTheLoadStarted = -1;
imagekit::FileLoadFn g_realFileLoad = nullptr;

void* RecordingFileLoad(const char* path, int a, int b, const char* s1, const char* s2, const char* s3) {
  if (g_paintsWhenTheLoadStarted < 0) g_paintsWhenTheLoadStarted = *g_paintCount;
  return g_realFileLoad(path, a, b, s1, s2, s3);
}

class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

// A kit without the monitored load decodes the whole file before the first
// row is copied and drains no message meanwhile, so the dialog must be on
// the screen first.
TEST_F(ProcessingTest, OpenPaintsTheDialogBeforeTheLoadStarts) {
  LoadIk5Libraries(std::string(ZANTHORP_BUILD_DIR) + "/lib");
  ASSERT_NE(g_pfnIK5FileLoad, nullptr);
  std::unique_ptr<CQvImage> picture(MakeImage(16, 40, 3));
  const std::string path = tempRoot.filePath("picture.png").toStdString();
  ASSERT_TRUE(picture->SavePng(path.c_str()));

  PaintCounter counter;
  Dialog().installEventFilter(&counter);
  g_paintCount = &counter.paints;
  g_paintsWhenTheLoadStarted = -1;
  g_realFileLoad = g_pfnIK5FileLoad;
  g_pfnIK5FileLoad = RecordingFileLoad;
  // Without the monitored load the images load through the plain one.
  const imagekit::FileLoadMonitoredFn monitored = g_pfnIK5FileLoadMonitored;
  g_pfnIK5FileLoadMonitored = nullptr;
  EXPECT_TRUE(doc->LoadImageSlots(path));
  g_pfnIK5FileLoad = g_realFileLoad;
  g_pfnIK5FileLoadMonitored = monitored;
  EXPECT_GT(g_paintsWhenTheLoadStarted, 0);
  EXPECT_FALSE(Dialog().isVisible());
  Dialog().removeEventFilter(&counter);
  // The images' pixels are the kit's blocks, released through the kit.
  delete doc->m_pImage;
  delete doc->m_pWorkImage;
  delete doc->m_pScratchImage;
  doc->m_pImage = doc->m_pWorkImage = doc->m_pScratchImage = nullptr;
  FreeIk5Libraries();
}

namespace {

imagekit::FileLoadMonitoredFn g_realMonitoredLoad = nullptr;
IK5LoadMonitorFn g_loadMonitor = nullptr;
int g_paintsBeforeTheDecode = 0;
bool g_paintedDuringTheDecode = false;
bool g_decodeStopped = false;

int WatchingMonitor(void* context) {
  if (*g_paintCount > g_paintsBeforeTheDecode) g_paintedDuringTheDecode = true;
  return g_loadMonitor(context);
}

void* WatchingMonitoredLoad(const char* path, IK5LoadMonitorFn monitor, void* context) {
  g_loadMonitor = monitor;
  g_paintsBeforeTheDecode = *g_paintCount;
  void* decoded = g_realMonitoredLoad(path, WatchingMonitor, context);
  g_decodeStopped = decoded == nullptr;
  return decoded;
}

}  // namespace

// While the kit decodes, the pump runs: a repaint the dialog asked for is
// made before the decode ends, and 中止 pressed then stops the decode itself
// (the kit answers nothing) rather than the copy after it.
TEST_F(ProcessingTest, TheDialogRepaintsAndStopStopsTheDecodeWhileTheKitDecodes) {
  LoadIk5Libraries(std::string(ZANTHORP_BUILD_DIR) + "/lib");
  ASSERT_NE(g_pfnIK5FileLoadMonitored, nullptr);
  std::unique_ptr<CQvImage> picture(MakeImage(400, 300, 3));
  const std::string path = tempRoot.filePath("picture.jpg").toStdString();
  ASSERT_TRUE(picture->SaveJpeg(path.c_str()));

  PaintCounter counter;
  Dialog().installEventFilter(&counter);
  g_paintCount = &counter.paints;
  g_realMonitoredLoad = g_pfnIK5FileLoadMonitored;
  g_pfnIK5FileLoadMonitored = WatchingMonitoredLoad;

  std::unique_ptr<CQvImage> target(MakeImage(4, 2, 9));
  doc->m_bBusy = 1;
  view.ShowProcessingDialog();
  QApplication::processEvents();
  g_paintedDuringTheDecode = false;
  Dialog().update();
  EXPECT_TRUE(target->LoadImageFile(path.c_str()));
  view.HideProcessingDialog();
  EXPECT_TRUE(g_paintedDuringTheDecode);
  EXPECT_FALSE(g_decodeStopped);
  EXPECT_EQ(target->width, 400);

  doc->m_bBusy = 1;
  view.ShowProcessingDialog();
  QTimer::singleShot(0, &Dialog(), [this] { Dialog().ClickDlgButton(1248); });
  EXPECT_FALSE(target->LoadImageFile(path.c_str()));
  EXPECT_TRUE(g_decodeStopped);
  EXPECT_EQ(messages, std::vector<std::string>{"処理を中止しました。"});
  EXPECT_EQ(doc->m_bBusy, 0);
  EXPECT_EQ(target->width, 400);

  g_pfnIK5FileLoadMonitored = g_realMonitoredLoad;
  Dialog().removeEventFilter(&counter);
  target.reset();
  FreeIk5Libraries();
}
