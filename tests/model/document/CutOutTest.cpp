// The cut command, its cancel path, the re-cuts after point edits and the
// open-image command, on documents whose pictures are made in the test.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "CutOutFixture.h"
#include "app/CMainFrame.h"
#include "views/CProcessingDlg.h"
#include "views/CSorrelinView.h"
#include "model/image/LayerMemory.h"
#include "res/CutOutResources.h"
#include "res/EffectCommandResources.h"
#include "res/ShellResources.h"
#include "tests/support/DocumentRecord.h"
#include "tests/support/Watchdog.h"

namespace {

const std::vector<CPoint> kOctagon = {{10, 4}, {30, 3}, {52, 12}, {55, 30}, {40, 46}, {20, 44}, {6, 33}, {3, 15}};

}  // namespace

using CutOut = CutOutFixture;

TEST_F(CutOut, ReCutAfterAMoveEqualsAFullCutAndStaysInItsBox) {
  OpenDirect(60, 50);
  SetPoints(kOctagon);
  doc->OnCutOut();
  ASSERT_EQ(doc->m_bCutDone, 1);
  CQvImage& work = *doc->m_pWorkImage;
  const auto remainderBefore = Layer(work, work.pixels);
  const auto pieceBefore = Layer(work, work.overPixels);

  const CPoint old = doc->m_points[3];
  doc->SetPointPos(3, 44, 38);
  const CRect box = doc->RecutAfterMove(2, 3, 4, old.x, old.y);
  // Points 2, 3 (new and old) and 4, in stored rows of a 50-row picture.
  EXPECT_EQ(box, CRect(40, 50 - 1 - 46, 55, 50 - 1 - 12));
  EXPECT_EQ(doc->m_bBusy, 0);
  EXPECT_EQ(doc->m_nRegionEditState, 1);
  const auto remainderLocal = Layer(work, work.pixels);
  const auto pieceLocal = Layer(work, work.overPixels);
  for (int r = 0; r < 50; ++r)
    for (int x = 0; x < 60; ++x) {
      if (x >= box.left && x < box.right && r >= box.top && r < box.bottom) continue;
      const std::size_t i = static_cast<std::size_t>(r * work.Stride() + x * 3);
      ASSERT_EQ(std::memcmp(&remainderLocal[i], &remainderBefore[i], 3), 0) << x << "," << r;
      ASSERT_EQ(std::memcmp(&pieceLocal[i], &pieceBefore[i], 3), 0) << x << "," << r;
    }
  EXPECT_NE(remainderLocal, remainderBefore);

  doc->OnCutOut();
  EXPECT_EQ(Layer(work, work.pixels), remainderLocal);
  EXPECT_EQ(Layer(work, work.overPixels), pieceLocal);

  // The four-point re-cut of the delete and snap commands, after a delete.
  const CPoint gone = doc->m_points[5];
  doc->DeletePoint(5);
  doc->RecutAroundPoint(doc->m_points[4].x, doc->m_points[4].y, gone.x, gone.y, doc->m_points[5].x,
                        doc->m_points[5].y, gone.x, gone.y);
  const auto remainderDeleted = Layer(work, work.pixels);
  doc->OnCutOut();
  EXPECT_EQ(Layer(work, work.pixels), remainderDeleted);
}

TEST_F(CutOut, ReCutsDoNothingWhileBusyOrWithoutAnImage) {
  EXPECT_TRUE(doc->RecutAroundPoint(1, 1, 5, 5, 9, 9, 1, 9).IsRectEmpty());
  OpenDirect(20, 20);
  SetPoints({{1, 1}, {15, 2}, {10, 15}});
  doc->m_bBusy = 1;
  EXPECT_TRUE(doc->RecutAfterMove(0, 1, 2, 3, 3).IsRectEmpty());
  EXPECT_TRUE(doc->RecutAfterMove(0, 7, 2, 3, 3).IsRectEmpty());
}

TEST_F(CutOut, CancelLeavesBothResultsUncutAndTheSavesOff) {
  OpenDirect(40, 40);
  SetPoints({{10, 10}, {30, 10}, {10, 30}});
  doc->OnCutOut();
  ASSERT_EQ(doc->m_bCutDone, 1);

  host.clearProcessingAfterPumps = host.pumpCalls + 15;
  doc->OnCutOut();
  host.processing = true;
  host.clearProcessingAfterPumps = -1;
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "処理を中止しました。");
  const CQvImage& image = *doc->m_pImage;
  const CQvImage& work = *doc->m_pWorkImage;
  EXPECT_EQ(Layer(work, work.pixels), Layer(image, image.pixels));
  EXPECT_EQ(Layer(work, work.overPixels), Layer(image, image.pixels));
  EXPECT_EQ(doc->m_bCutDone, 0);
  EXPECT_EQ(doc->m_bBusy, 0);
  ui::CmdUI save(res::cutout::ID_SAVE_PIECE_PNG);
  doc->OnUpdateSaveCutImage(save);
  EXPECT_FALSE(save.enabled);
}

TEST_F(CutOut, CutCommandNeedsThreePointsAndAnImage) {
  ui::CmdUI cmd(res::ID_EDIT_CUT_OUT);
  doc->OnUpdateCutOut(cmd);
  EXPECT_FALSE(cmd.enabled);
  OpenDirect(20, 20);
  SetPoints({{1, 1}, {15, 2}});
  doc->OnUpdateCutOut(cmd);
  EXPECT_FALSE(cmd.enabled);
  doc->OnCutOut();  // refused even when run directly
  EXPECT_EQ(doc->m_bCutDone, 0);
  doc->AppendPoint(9, 14, 0, 0, 0);
  doc->OnUpdateCutOut(cmd);
  EXPECT_TRUE(cmd.enabled);
}

TEST_F(CutOut, AnImageOfAnotherSizeRebuildsTheCutImageFirst) {
  OpenDirect(30, 20);
  SetPoints({{2, 2}, {25, 3}, {12, 18}});
  doc->OnCutOut();
  // An effect or an undo step changed the image's size.
  Paint(*doc->m_pImage, 50, 41, 9);
  doc->OnCutOut();
  const CQvImage& work = *doc->m_pWorkImage;
  ASSERT_EQ(work.width, 50);
  ASSERT_EQ(work.height, 41);
  EXPECT_EQ(Layer(work, work.basePixels), Layer(*doc->m_pImage, doc->m_pImage->pixels));
  Paint(*doc->m_pImage, 12, 70, 4);
  doc->RecutAfterMove(0, 1, 2, 25, 3);
  EXPECT_EQ(doc->m_pWorkImage->width, 12);
  EXPECT_EQ(doc->m_pWorkImage->height, 70);
}

TEST_F(CutOut, OpenCutThenOpenAgainShowsTheNewPictureUncut) {
  ui::ScopedResponder answer(Chooser());
  files = {MakePicture("first.png", 40, 30, 1), MakePicture("second.png", 33, 21, 2)};
  doc->OnOpenImage();
  EXPECT_EQ(lastFileRequest.filter, "Jpegファイル(*.jpg,*jpeg)|*.jp*g||");
  ASSERT_NE(doc->m_pImage, nullptr);
  SetPoints({{2, 2}, {35, 3}, {12, 25}});
  doc->OnCutOut();
  ASSERT_EQ(doc->m_bCutDone, 1);

  doc->OnOpenImage();
  EXPECT_EQ(doc->GetPointCount(), 0);
  EXPECT_EQ(doc->m_nCurPoint, -1);
  EXPECT_EQ(doc->m_bCutDone, 0);
  EXPECT_EQ(doc->m_nRegionEditState, 0);
  EXPECT_EQ(doc->m_bBusy, 0);
  for (CQvImage* img : {doc->m_pImage, doc->m_pWorkImage, doc->m_pScratchImage}) {
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width, 33);
    EXPECT_EQ(img->height, 21);
  }
  CQvImage expected;
  Paint(expected, 33, 21, 2);
  const CQvImage& work = *doc->m_pWorkImage;
  EXPECT_EQ(Layer(work, work.pixels), Layer(expected, expected.pixels));
  EXPECT_EQ(Layer(work, work.overPixels), Layer(expected, expected.pixels));
  EXPECT_EQ(work.basePixels, nullptr);
  EXPECT_TRUE(host.messages.empty());
}

namespace {

imagekit::FileLoadMonitoredFn g_kitLoad = nullptr;
int g_decodes = 0;

void* CountedLoad(const char* path, IK5LoadMonitorFn monitor, void* context) {
  ++g_decodes;
  return g_kitLoad(path, monitor, context);
}

}  // namespace

// The file is decoded once; each image holds the picture in a block of its
// own (the cut image's piece layer too), so a change to one leaves the
// others as they were.
TEST_F(CutOut, AnOpenDecodesTheFileOnceAndGivesEachImageItsOwnCopy) {
  const std::string path = MakePicture("once.png", 37, 23, 5);
  g_kitLoad = g_pfnIK5FileLoadMonitored;
  g_pfnIK5FileLoadMonitored = CountedLoad;
  g_decodes = 0;
  const BOOL opened = doc->LoadImageSlots(path);
  g_pfnIK5FileLoadMonitored = g_kitLoad;
  ASSERT_TRUE(opened);
  EXPECT_EQ(g_decodes, 1);
  CQvImage expected;
  Paint(expected, 37, 23, 5);
  const auto picture = Layer(expected, expected.pixels);
  CQvImage& work = *doc->m_pWorkImage;
  std::vector<const BYTE*> blocks;
  for (const CQvImage* img : {doc->m_pImage, doc->m_pWorkImage, doc->m_pScratchImage}) {
    ASSERT_EQ(img->width, 37);
    ASSERT_EQ(img->height, 23);
    EXPECT_EQ(img->name, path);
    EXPECT_EQ(Layer(*img, img->pixels), picture);
    blocks.push_back(img->pixels);
  }
  EXPECT_EQ(Layer(work, work.overPixels), picture);
  blocks.push_back(work.overPixels);
  for (std::size_t i = 0; i < blocks.size(); ++i)
    for (std::size_t j = i + 1; j < blocks.size(); ++j) EXPECT_NE(blocks[i], blocks[j]) << i << " and " << j;
  EXPECT_EQ(work.basePixels, nullptr);
  EXPECT_EQ(doc->m_pImage->overPixels, nullptr);
  EXPECT_EQ(doc->m_pScratchImage->overPixels, nullptr);
}

using testsupport::RecordDocument;

// A file that cannot be opened, or a press of 中止 while it loads, leaves the picture, the points and the cut as they were, with one
// message, and keeps the photo mosaic's stored states.
TEST_F(CutOut, FailedOrCancelledOpenKeepsThePicturePointsAndCut) {
  ui::ScopedResponder answer(Chooser());
  OpenDirect(24, 16);
  SetPoints({{2, 2}, {20, 3}, {12, 14}});
  doc->m_nCurPoint = 1;
  doc->OnCutOut();
  ASSERT_EQ(doc->m_bCutDone, 1);
  doc->m_bOriginalSaved = 1;
  doc->m_bMosaicSaved = 1;
  for (int which : {0, 1}) std::ofstream(doc->GetMosaicStateFileName(which)) << "state";
  const testsupport::DocumentRecord before = RecordDocument(*doc);

  const std::string broken = Path("broken.jpg");
  std::ofstream(broken) << "not a picture";
  // The load drains once per row while the kit decodes and once per row
  // after.
  const std::string big = MakePicture("big.png", 40, 300);
  const std::string pipe = Path("pipe.png");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string file;
    long long cancelAfterPumps;
    const char* message;
  };
  const Case cases[] = {
      {"a file the kit cannot decode", broken, -1, "ファイルを開けませんでした。"},
      {"a pipe without a writer", pipe, -1, "ファイルを開けませんでした。"},
      {"a device", "/dev/zero", -1, "ファイルを開けませんでした。"},
      {"中止 in the decode", big, 150, "処理を中止しました。"},
      {"中止 while the decoded rows are taken", big, 450, "処理を中止しました。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::Watchdog watchdog(c.name, std::chrono::seconds(30));
    host.messages.clear();
    files = {c.file};
    host.clearProcessingAfterPumps = c.cancelAfterPumps < 0 ? -1 : host.pumpCalls + c.cancelAfterPumps;
    doc->OnOpenImage();
    host.processing = true;
    host.clearProcessingAfterPumps = -1;
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, c.message);
    EXPECT_EQ(doc->m_bBusy, 0);
    EXPECT_TRUE(RecordDocument(*doc) == before);
    for (int which : {0, 1}) EXPECT_TRUE(std::ifstream(doc->GetMosaicStateFileName(which)).good());
  }

  // Cancel in the file dialog changes nothing either.
  doc->OnOpenImage();
  EXPECT_TRUE(RecordDocument(*doc) == before);

  // The next open replaces everything.
  files = {big};
  doc->OnOpenImage();
  EXPECT_EQ(doc->m_pImage->height, 300);
  EXPECT_EQ(doc->GetPointCount(), 0);
  EXPECT_EQ(doc->m_bCutDone, 0);
  EXPECT_EQ(doc->m_nRegionEditState, 0);
  EXPECT_FALSE(std::ifstream(doc->GetMosaicStateFileName(0)).good());
}

namespace {

// A host that, at the tenth pump (the kit's bitmap and the decoder's
// buffers are had by then), limits the address space to what the process
// holds plus `margin` bytes.
class LimitingHost : public ui::TestHost {
 public:
  explicit LimitingHost(long long margin) : margin_(margin) {}
  void PumpMessages() override {
    TestHost::PumpMessages();
    if (limited_ || pumpCalls < 10) return;
    limited_ = true;
    long long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE) + margin_);
    const rlimit rl{limit, limit};
    if (::setrlimit(RLIMIT_AS, &rl) != 0) ::_exit(90);
  }

 private:
  long long margin_;
  bool limited_ = false;
};

}  // namespace

// Memory that runs out once the file is decoded, while the picture is
// copied into the cut and scratch images: the out-of-memory message once,
// and the document as it was. The open runs in a child.
TEST_F(CutOut, AnOpenShortOfMemoryForItsCopiesLeavesTheDocumentAsItWas) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves far more address space than any limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer reserves far more address space than any limit leaves";
#endif
#endif
  OpenDirect(24, 16);
  SetPoints({{2, 2}, {20, 3}, {12, 14}});
  doc->OnCutOut();
  ASSERT_EQ(doc->m_bCutDone, 1);
  const testsupport::DocumentRecord before = RecordDocument(*doc);
  // A picture of 36 MB a layer.
  CQvImage large;
  Paint(large, 4096, 3072, 2);
  const std::string path = Path("large.jpg");
  ASSERT_TRUE(large.SaveJpeg(path.c_str()));
  const long long layer = large.LayerBytes();
  // The row pool's threads exist before the limit (a child has none of
  // them, and its passes run on its one thread), and no spare layer of the
  // large size stands ready.
  std::vector<BYTE> from(std::size_t{8} << 20, 1), to(from.size());
  layer_memory::CopyBytes(to.data(), from.data(), from.size());
  layer_memory::ReleaseSpare();

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // One copy fits, the next does not.
    LimitingHost limiting(layer * 3 / 2);
    BOOL opened = TRUE;
    try {
      opened = doc->LoadImageSlots(path);
    } catch (...) {
      ::_exit(91);
    }
    const bool told =
        limiting.messages.size() == 1 && limiting.messages[0].text == res::effect::kOutOfMemoryMessage;
    const bool kept = RecordDocument(*doc) == before && doc->m_bBusy == 0;
    ::_exit(opened ? 92 : !told ? 93 : !kept ? 94 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "90: no limit, 91: an exception escaped, 92: opened, 93: not the message, "
                                       "94: the document changed";
}

TEST_F(CutOut, CommandsRunThroughTheRouter) {
  ui::router().SetDocument(doc.get());
  OpenDirect(20, 20);
  SetPoints({{1, 1}, {15, 2}, {10, 15}});
  EXPECT_TRUE(ui::router().ExecuteIfEnabled(res::ID_EDIT_CUT_OUT));
  EXPECT_EQ(doc->m_bCutDone, 1);
  for (UINT id : {res::cutout::ID_SAVE_PIECE_PNG, res::cutout::ID_SAVE_PIECE_CROPPED_JPEG,
                  res::cutout::ID_SAVE_REMAINDER_JPEG, res::ID_POINT_SAVE, res::ID_POINT_LOAD})
    EXPECT_TRUE(ui::router().Update(id).enabled) << id;
  ui::router().SetDocument(nullptr);
}

TEST_F(CutOut, OpenAddsAHistoryLineWithTheFileNameAtTheTop) {
  CMainFrame frame;
  ASSERT_TRUE(frame.LoadFrame());
  frame.AddHistoryText("older line");
  ui::ScopedResponder answer(Chooser());
  files = {MakePicture("cat.png", 12, 9)};
  doc->OnOpenImage();
  ASSERT_GE(frame.GetHistoryCount(), 2);
  EXPECT_EQ(frame.GetHistoryItemText(0), "ファイルを開く ( cat.png )");
  ASSERT_NE(g_pMainView, nullptr);
  EXPECT_EQ(g_pMainView->m_bPointInserted, 0);
  EXPECT_FALSE(g_pMainView->m_pProcessingDlg->isVisible());
}

TEST_F(CutOut, HiddenBmpOpenReplacesOnlyTheImageAndOnlyOnceTheFileIsRead) {
  ui::ScopedResponder answer(Chooser());
  OpenDirect(20, 10);
  SetPoints({{1, 1}, {15, 2}, {10, 8}});

  // Files the reader cannot read (the chooser also offers JPEG): the
  // message each time, and the opened picture stays whole.
  const std::string bad = Path("bad.bmp");
  std::ofstream(bad) << "BM but not really";
  CQvImage photo;
  Paint(photo, 9, 6, 1);
  const std::string jpeg = Path("photo.jpg");
  ASSERT_TRUE(photo.SaveJpeg(jpeg.c_str()));
  CQvImage* const opened = doc->m_pImage;
  const auto pixels = Layer(*opened, opened->pixels);
  for (const std::string& unreadable : {bad, jpeg}) {
    SCOPED_TRACE(unreadable);
    host.messages.clear();
    files = {unreadable};
    doc->OnAddImage();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "画像ファイルを開くことができませんでした。");
    ASSERT_EQ(doc->m_pImage, opened);
    EXPECT_EQ(doc->m_pImage->width, 20);
    EXPECT_EQ(doc->m_pImage->height, 10);
    ASSERT_NE(doc->m_pImage->pixels, nullptr);
    EXPECT_EQ(Layer(*doc->m_pImage, doc->m_pImage->pixels), pixels);
  }

  CQvImage bmp;
  Paint(bmp, 7, 5, 3);
  const std::string path = Path("seven.bmp");
  ASSERT_TRUE(bmp.SaveImage(path.c_str(), 1));
  files = {path};
  doc->OnAddImage();
  EXPECT_EQ(lastFileRequest.filter, "bmpファイル(*.bmp)|*.bmp|jpgファイル(*.jpg)|*.jpg||");
  ASSERT_EQ(doc->m_pImage->width, 7);
  EXPECT_EQ(Layer(*doc->m_pImage, doc->m_pImage->basePixels), Layer(bmp, bmp.pixels));
  EXPECT_EQ(doc->m_pWorkImage->width, 20);
  EXPECT_EQ(doc->GetPointCount(), 3);

  // While a long operation runs the image stays: no dialog, nothing freed.
  CQvImage* const before = doc->m_pImage;
  const int dialogs = fileDialogs;
  files = {path};
  doc->m_bBusy = 1;
  doc->OnAddImage();
  doc->m_bBusy = 0;
  EXPECT_EQ(doc->m_pImage, before);
  EXPECT_EQ(fileDialogs, dialogs);
}

TEST_F(CutOut, OpeningDropsThePhotoMosaicsStoredStatesOnly) {
  OpenDirect(12, 8);
  const auto touch = [](const std::string& path) { std::ofstream(path) << "state"; };
  const auto exists = [](const std::string& path) { return std::ifstream(path).good(); };
  for (int step : {0, 1, 2}) touch(doc->GetHistoryFileName(step));
  for (int which : {0, 1}) touch(doc->GetMosaicStateFileName(which));
  doc->m_bOriginalSaved = 1;
  doc->m_bMosaicSaved = 1;
  OpenDirect(12, 8, 3);
  EXPECT_FALSE(exists(doc->GetMosaicStateFileName(0)));
  EXPECT_FALSE(exists(doc->GetMosaicStateFileName(1)));
  for (int step : {0, 1, 2}) EXPECT_TRUE(exists(doc->GetHistoryFileName(step))) << "undo step " << step;
  EXPECT_EQ(doc->m_bOriginalSaved, 0);
  EXPECT_EQ(doc->m_bMosaicSaved, 0);

  // Without the flags there are no states to drop.
  for (int which : {0, 1}) touch(doc->GetMosaicStateFileName(which));
  OpenDirect(12, 8, 4);
  EXPECT_TRUE(exists(doc->GetMosaicStateFileName(0)));
  EXPECT_TRUE(exists(doc->GetMosaicStateFileName(1)));
}
