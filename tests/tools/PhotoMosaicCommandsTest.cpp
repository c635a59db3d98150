// The commands around the photo-mosaic run: the background open, 戻る and
// 進む with their enable rules and an unreadable state, the save under a new
// name by its extension, and the tile save.
#include <QFileInfo>

#include <fstream>

#include "app/CMainFrame.h"
#include "model/image/KitBinding.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Modal.h"
#include "res/DocumentResources.h"
#include "res/PhotoMosaicResources.h"
#include "tests/tools/PhotoMosaicFixture.h"
#include "views/CDKPView.h"
#include "views/CSorrelinView.h"

using namespace res::mosaic;

namespace {

bool FileExists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

// Answers every file chooser with `path` (and records the request), the
// rest with Cancel.
struct FileAnswer {
  explicit FileAnswer(std::string answer)
      : path(std::move(answer)), responder([this](ui::ModalRequest& q) {
          if (q.kind != ui::ModalKind::FileOpen && q.kind != ui::ModalKind::FileSave) return ui::IDCANCEL;
          asked = q;
          q.path = path;
          return ui::IDOK;
        }) {}
  std::string path;
  ui::ModalRequest asked;
  ui::ScopedResponder responder;
};

}  // namespace

class PhotoMosaicCommands : public PhotoMosaicTest {
 protected:
  void BuildMosaic() {
    AddMaterial("a.jpg", 40, 30, RGB(200, 30, 20));
    AddMaterial("b.jpg", 40, 30, RGB(20, 30, 200));
    SetBackground(64, 48);
    Settings(10, 8, 7, 10, 0);
    ASSERT_TRUE(Run());
    host.messages.clear();
  }
};

TEST(PhotoMosaicSaveFormat, ExtensionTable) {
  const struct {
    const char* name;
    int format;
  } cases[] = {{"a.jpg", 0},     {"a.bmp", 1},     {"/x/b.png", 2}, {"c.tif", 3},   {"a.JPG", -1},
               {"a.jpeg", -1},   {"a.tiff", -1},   {"a.Png", -1},   {"noext", -1}, {"/d.jpg/noext", -1},
               {"a.b.bmp", 1},   {"a.", -1}};
  for (const auto& c : cases) EXPECT_EQ(CSorrelinDoc::SaveFormatOfName(c.name), c.format) << c.name;
}

TEST_F(PhotoMosaicCommands, SaveAsWritesByTheExtension) {
  {
    FileAnswer answer(WorkFolder() + "/out.tif");
    ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_FILE_SAVE_IMAGE_AS));
    EXPECT_EQ(answer.asked.path, kSaveAsDefaultName);
    EXPECT_EQ(answer.asked.defaultExt, ".bmp");
    EXPECT_EQ(answer.asked.filter, kSaveAsFilter);
    EXPECT_TRUE(answer.asked.flags & ui::kOverwritePrompt);
    EXPECT_TRUE(FileExists(WorkFolder() + "/out.tif")) << "TIFF, though the filter offers none";
    EXPECT_TRUE(host.messages.empty());
  }
  for (const char* name : {"/out.JPG", "/out.jpeg", "/out.tiff"}) {
    FileAnswer answer(WorkFolder() + name);
    view->m_nDisplayMode = 1;
    ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_FILE_SAVE_IMAGE_AS));
    EXPECT_FALSE(FileExists(WorkFolder() + name)) << name;
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, "ファイルを保存できませんでした。");
    EXPECT_EQ(view->m_nDisplayMode, DISPLAY_COMPOSITE);
  }
  EXPECT_TRUE(host.frameEnabled);
  EXPECT_EQ(host.waitCursorDepth, 0);
  doc->m_bComposeMode = 1;
  EXPECT_FALSE(Enabled(ID_FILE_SAVE_IMAGE_AS));
}

// A save that failed and kept the picture's old content under another
// name says where, on a second line; one that kept nothing says only that
// it failed. The kit tells the path; a kit that cannot tell leaves the
// message as it was.
TEST_F(PhotoMosaicCommands, AFailedSaveTellsWhereTheOldContentWasKept) {
  ASSERT_NE(g_pfnIK5KeptCopyPath, nullptr) << "the kit does not tell where a failed save kept the old content";
  const std::string target = WorkFolder() + "/missing-folder/out.bmp";
  {
    FileAnswer answer(target);
    ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_FILE_SAVE_IMAGE_AS));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages.back().text, "ファイルを保存できませんでした。");
  }
  static const char* const kKept = "/home/someone/.out.bmp.zanthorp-kept.Ab12Cd";
  const imagekit::KeptCopyPathFn bound = g_pfnIK5KeptCopyPath;
  for (const imagekit::KeptCopyPathFn told : {+[]() -> const char* { return kKept; }, imagekit::KeptCopyPathFn{}}) {
    g_pfnIK5KeptCopyPath = told;
    FileAnswer answer(target);
    ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_FILE_SAVE_IMAGE_AS));
    EXPECT_EQ(host.messages.back().text,
              told ? std::string("ファイルを保存できませんでした。\n元の内容は次のファイルに残してあります：") + kKept
                   : std::string("ファイルを保存できませんでした。"));
  }
  g_pfnIK5KeptCopyPath = bound;
}

TEST_F(PhotoMosaicCommands, BackAndForwardSwitchBetweenTheStates) {
  SetBackground(64, 48);
  EXPECT_FALSE(Enabled(ID_MOSAIC_BACK));
  EXPECT_FALSE(Enabled(ID_MOSAIC_FORWARD));
  const PixelLayer background(*doc->m_pWorkImage, doc->m_pWorkImage->pixels);
  BuildMosaic();
  const PixelLayer mosaic(*doc->m_pWorkImage, doc->m_pWorkImage->pixels);
  const int selected = frame->GetHistoryCurSel();

  EXPECT_TRUE(Enabled(ID_MOSAIC_BACK));
  EXPECT_FALSE(Enabled(ID_MOSAIC_FORWARD));
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_MOSAIC_BACK));
  EXPECT_TRUE(enginetest::SameLayer(background, doc->m_pWorkImage->pixels));
  EXPECT_EQ(doc->m_bShowingOriginal, 1);
  EXPECT_FALSE(Enabled(ID_MOSAIC_BACK));
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_MOSAIC_FORWARD));
  EXPECT_TRUE(enginetest::SameLayer(mosaic, doc->m_pWorkImage->pixels));
  EXPECT_EQ(doc->m_bShowingOriginal, 0);
  EXPECT_EQ(frame->GetHistoryCurSel(), selected) << "the history list keeps its selection";

  // A state file that cannot be read keeps the picture on show and says so.
  std::ofstream(doc->GetMosaicStateFileName(0)) << "short";
  CQvImage* shown = doc->m_pWorkImage;
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_MOSAIC_BACK));
  EXPECT_EQ(doc->m_pWorkImage, shown);
  EXPECT_TRUE(enginetest::SameLayer(mosaic, doc->m_pWorkImage->pixels));
  EXPECT_EQ(doc->m_bShowingOriginal, 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "ファイルを開けませんでした。");

  doc->m_bBusy = 1;
  EXPECT_FALSE(Enabled(ID_MOSAIC_BACK));
  doc->m_bBusy = 0;
}

TEST_F(PhotoMosaicCommands, BackgroundOpenReplacesTheCutImageAndItsStates) {
  BuildMosaic();
  const std::string picture = WriteMaterial("back.jpg", 90, 70, RGB(100, 150, 200));
  {
    FileAnswer answer(picture);
    ASSERT_TRUE(ui::router().ExecuteIfEnabled(res::ID_FILE_OPEN_BACK_IMAGE));
    EXPECT_EQ(answer.asked.filter, kBackImageFilter);
    EXPECT_TRUE(answer.asked.flags & ui::kFileMustExist);
  }
  ASSERT_NE(doc->m_pWorkImage, nullptr);
  EXPECT_EQ(doc->m_pWorkImage->width, 90);
  EXPECT_EQ(doc->m_bOriginalSaved, 0);
  EXPECT_EQ(doc->m_bMosaicSaved, 0);
  EXPECT_FALSE(FileExists(doc->GetMosaicStateFileName(0)));
  EXPECT_FALSE(FileExists(doc->GetMosaicStateFileName(1)));
  EXPECT_FALSE(Enabled(ID_MOSAIC_BACK));
  EXPECT_FALSE(Enabled(ID_MOSAIC_FORWARD));
  EXPECT_EQ(doc->m_bBusy, 0);
  EXPECT_TRUE(host.frameEnabled);

  // A file that is no picture: the message, and no cut image.
  AddBrokenMaterial("broken.jpg");
  {
    FileAnswer answer(WorkFolder() + "/broken.jpg");
    ASSERT_TRUE(ui::router().ExecuteIfEnabled(res::ID_FILE_OPEN_BACK_IMAGE));
  }
  EXPECT_EQ(doc->m_pWorkImage, nullptr);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "ファイルを開けませんでした。");
  EXPECT_EQ(host.waitCursorDepth, 0);
  // Without a background the run builds nothing.
  doc->OnPhotoMosaicRun();
  EXPECT_EQ(doc->m_pWorkImage, nullptr);
}

TEST_F(PhotoMosaicCommands, TileSaveNamesTheTileUnderTheCursor) {
  EXPECT_FALSE(Enabled(ID_MOSAIC_SAVE_TILE)) << "no mosaic yet";
  BuildMosaic();
  doc->m_bCorrectTiles = 1;
  doc->m_nTileCorrection = 100;
  g_pDKPView->m_nTileCol = 3;
  g_pDKPView->m_nTileRow = 0;  // the top display row of 10
  const std::string path = WorkFolder() + "/tile.jpg";
  const PixelLayer before(*doc->m_pImage, doc->m_pImage->pixels);
  {
    FileAnswer answer(path);
    ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_MOSAIC_SAVE_TILE));
    EXPECT_EQ(answer.asked.path, "x=3 , y=9");
    EXPECT_EQ(answer.asked.defaultExt, ".jpg");
    EXPECT_EQ(answer.asked.filter, kSaveTileFilter);
  }
  // The image (the last material at full size) is saved, tinted toward the
  // tile's colour with the tile correction.
  CQvImage saved;
  ASSERT_TRUE(saved.LoadImageFile(path.c_str()));
  EXPECT_EQ(saved.width, 40);
  const std::size_t i = 9 * 7 + 3;
  const COLORREF tile = RGB(static_cast<int>(doc->m_tileMeanR[i]), static_cast<int>(doc->m_tileMeanG[i]),
                            static_cast<int>(doc->m_tileMeanB[i]));
  EXPECT_TRUE(enginetest::SameLayer(enginetest::TintReference(before, tile, 100), doc->m_pImage->pixels));

  // A cursor past the tiles names no tile: the command is off.
  g_pDKPView->m_nTileCol = 7;
  EXPECT_FALSE(Enabled(ID_MOSAIC_SAVE_TILE));
  g_pDKPView->m_nTileCol = 0;
  g_pDKPView->m_nTileRow = 10;
  EXPECT_FALSE(Enabled(ID_MOSAIC_SAVE_TILE));
  g_pDKPView->m_nTileRow = 0;
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_MOSAIC_BACK));
  EXPECT_FALSE(Enabled(ID_MOSAIC_SAVE_TILE)) << "while the background is shown";
}
