// The result saves: full-size layers, the cropped piece, default extensions,
// failures, and the scratch image refilled afterwards.
#include <filesystem>

#include "CutOutFixture.h"
#include "res/CutOutResources.h"

namespace {

struct Loaded {
  CQvImage img;
  explicit Loaded(const std::string& path) { EXPECT_TRUE(img.LoadImageFile(path.c_str())) << path; }
  const BYTE* At(int x, int y) const { return img.pixels + (img.height - 1 - y) * img.Stride() + x * 3; }
};

}  // namespace

using ResultSaves = CutOutFixture;

TEST_F(ResultSaves, CroppedPieceIsTheBoxOfThePolygonOnTheBackground) {
  ui::ScopedResponder answer(Chooser());
  OpenDirect(100, 100);
  doc->m_backColor = {0, 0, 255};
  // Columns 10 to 30, image rows 5 to 25.
  SetPoints({{10, 5}, {30, 5}, {30, 25}, {20, 15}, {10, 25}});
  doc->OnCutOut();
  const std::string first = Path("crop1.png"), second = Path("crop2.png");
  files = {first};
  doc->OnCenterViewSaveMinPng();
  files = {second};
  doc->OnCenterViewSaveMinPng();
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(doc->m_bBusy, 0);
  EXPECT_TRUE(host.frameEnabled);

  Loaded crop(first);
  ASSERT_EQ(crop.img.width, 20);
  ASSERT_EQ(crop.img.height, 20);
  // The box's rows run from image row 6 (its top row, 5, is outside) to 25.
  const CQvImage& image = *doc->m_pImage;
  const auto source = [&](int x, int y) { return image.pixels + (99 - y) * image.Stride() + x * 3; };
  // Row 25 holds only the feet of the notch, so the lowest inside pixel of
  // column 10 lies on row 24.
  const BYTE* foot = crop.At(0, 19);
  EXPECT_TRUE(foot[0] == 255 && foot[1] == 0 && foot[2] == 0);
  EXPECT_EQ(std::memcmp(crop.At(0, 18), source(10, 24), 3), 0);
  EXPECT_EQ(std::memcmp(crop.At(0, 0), source(10, 6), 3), 0);
  const BYTE blue[3] = {255, 0, 0};
  EXPECT_EQ(std::memcmp(crop.At(10, 15), blue, 3), 0);  // inside the notch, outside the polygon

  // Two cropped saves in a row give the same file.
  Loaded again(second);
  EXPECT_EQ(Layer(crop.img, crop.img.pixels), Layer(again.img, again.img.pixels));
  // The scratch image is the picture again.
  const CQvImage& scratch = *doc->m_pScratchImage;
  EXPECT_EQ(scratch.width, 100);
  EXPECT_EQ(Layer(scratch, scratch.pixels), Layer(image, image.pixels));
  EXPECT_EQ(scratch.basePixels, nullptr);
}

TEST_F(ResultSaves, DefaultExtensionsAndNames) {
  ui::ScopedResponder answer(Chooser());
  OpenDirect(30, 30);
  SetPoints({{2, 2}, {25, 3}, {12, 25}});
  doc->OnCutOut();
  struct Case {
    void (CSorrelinDoc::*save)();
    const char* file;
    const char* expectedName;
    const char* defaultName;
    const char* filter;
  };
  const Case cases[] = {
      {&CSorrelinDoc::OnDKPViewSavePng, "rest", "rest.PNG", "切り抜かれ画像", "PNGファイル(*.png)|*.png||"},
      {&CSorrelinDoc::OnCenterViewSavePng, "piece", "piece.png", "切り抜き画像", "PNGファイル(*.png)|*.png||"},
      {&CSorrelinDoc::OnDKPViewSaveJpeg, "restj", "restj.jpg", "切り抜かれ画像", "Jpegファイル(*.jpg)|*.jpg||"},
      {&CSorrelinDoc::OnCenterViewSaveMinJpeg, "minj", "minj.jpg", "切り抜き画像", "Jpegファイル(*.jpg)|*.jpg||"},
      {&CSorrelinDoc::OnTestSave, "test", "test.PNG", "切り抜かれ画像", "PNGファイル(*.png)|*.png||"},
  };
  for (const Case& c : cases) {
    files = {Path(c.file)};
    (doc.get()->*c.save)();
    EXPECT_TRUE(std::filesystem::exists(Path(c.expectedName))) << c.expectedName;
    EXPECT_EQ(lastFileRequest.filter, c.filter) << c.file;
    EXPECT_TRUE(host.messages.empty()) << c.file;
  }
  // Cancel writes nothing and leaves the flag clear.
  doc->OnCenterViewSaveMinPng();
  doc->OnCenterViewSaveJpeg();
  EXPECT_EQ(doc->m_bBusy, 0);
  EXPECT_EQ(doc->m_pScratchImage->width, 30);
}

TEST_F(ResultSaves, FullSizePieceIsThePieceLayer) {
  ui::ScopedResponder answer(Chooser());
  OpenDirect(40, 30);
  SetPoints({{5, 5}, {30, 6}, {20, 25}});
  doc->OnCutOut();
  files = {Path("piece.png")};
  doc->OnCenterViewSavePng();
  Loaded piece(Path("piece.png"));
  const CQvImage& work = *doc->m_pWorkImage;
  EXPECT_EQ(Layer(piece.img, piece.img.pixels), Layer(work, work.overPixels));
}

TEST_F(ResultSaves, FailuresAreToldAndNothingIsCroppedWithoutAPolygon) {
  ui::ScopedResponder answer(Chooser());
  OpenDirect(30, 30);
  SetPoints({{2, 2}, {25, 3}, {12, 25}});
  doc->OnCutOut();
  files = {Path("no/such/folder/out.png")};
  doc->OnDKPViewSavePng();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "ファイルを保存できませんでした。");
  EXPECT_EQ(doc->m_bBusy, 0);
  EXPECT_TRUE(host.frameEnabled);
  EXPECT_EQ(host.waitCursorDepth, 0);

  // Fine-adjust mode offers the saves without a polygon: the cropped save
  // refuses instead of cropping nothing.
  host.messages.clear();
  doc->RemoveAllPoints();
  doc->OnFineAdjustMode();
  ui::CmdUI cmd(res::cutout::ID_SAVE_PIECE_CROPPED_PNG);
  doc->OnUpdateSaveCutImage(cmd);
  EXPECT_TRUE(cmd.enabled);
  files = {Path("empty.png")};
  doc->OnCenterViewSaveMinPng();
  EXPECT_EQ(fileDialogs, 1);  // no save dialog for the refused crop
  EXPECT_FALSE(std::filesystem::exists(Path("empty.png")));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "ファイルを保存できませんでした。");
  EXPECT_EQ(doc->m_pScratchImage->width, 30);
  EXPECT_EQ(doc->m_bBusy, 0);
}

TEST_F(ResultSaves, CancelledCropSavesNothing) {
  ui::ScopedResponder answer(Chooser());
  OpenDirect(30, 60);
  SetPoints({{2, 2}, {25, 3}, {12, 55}});
  doc->OnCutOut();
  files = {Path("cancelled.png")};
  host.clearProcessingAfterPumps = host.pumpCalls + 10;
  doc->OnCenterViewSaveMinPng();
  host.processing = true;
  host.clearProcessingAfterPumps = -1;
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "処理を中止しました。");
  EXPECT_FALSE(std::filesystem::exists(Path("cancelled.png")));
  EXPECT_EQ(doc->m_pScratchImage->height, 60);
  EXPECT_EQ(doc->m_bBusy, 0);
}
