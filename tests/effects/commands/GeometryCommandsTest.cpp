// The geometry commands against their documented engine calls (the dialog
// values converted as the commands convert them), the size changes with the
// cut image following, and the commands' set-up of their dialogs.
#include <QWidget>

#include "effects/commands/EffectFamilies.h"
#include "effects/dialogs/CResizeDlg.h"
#include "model/document/CPointSensitivityDlg.h"
#include "res/CutOutResources.h"
#include "res/EffectCommandResources.h"
#include "res/effects/ResizeTemplate.h"
#include "res/effects/RollTemplate.h"
#include "tests/effects/commands/EffectCommandFixture.h"

using namespace res::effects;

namespace {

constexpr UINT kGeometryIds[] = {32873, 32874, 32875, 32967, 32968, 32969, 33006, 33007,
                                 33015, 33016, 33043, 33044, 33045, 33056, 33057, 33058};

// The size edits with keep-aspect off, and the interpolation by its text.
std::function<void(ui::DialogControls&)> Size(int width, int height, const char* interpolation = nullptr) {
  return [=](ui::DialogControls& d) {
    d.CheckDlgButton(IDC_KEEP_ASPECT, 0);
    d.SetDlgItemText(IDC_SIZE_WIDTH, std::to_string(width));
    d.SetDlgItemText(IDC_SIZE_HEIGHT, std::to_string(height));
    if (interpolation) d.SetDlgItemText(IDC_INTERPOLATION, interpolation);
  };
}

std::function<void(ui::DialogControls&)> Roll(int shift, int angle) {
  return [=](ui::DialogControls& d) {
    d.SetTrackbarPos(IDC_SLIDER1, shift);
    d.SetTrackbarPos(IDC_SLIDER2, angle);
  };
}

std::function<void(ui::DialogControls&)> Factor(int factor) {
  return [=](ui::DialogControls& d) { d.SetTrackbarPos(res::cutout::IDC_SENSITIVITY_SLIDER, factor); };
}

// White blocks, for the clean reduction to leave out.
void PaintWhiteBlocks(CQvImage& img) {
  for (int y = 0; y < img.height; y += 3)
    for (int x = (y / 3) % 4; x < img.width; x += 4) std::memset(img.pixels + y * img.Stride() + x * 3, 255, 3);
}

}  // namespace

// On a 40 x 30 picture. The roll arguments are worked by hand:
// shade = (-shift / L) x 30, phase = trunc(angle x L / 360).
TEST_F(EffectCommandTest, GeometryCommandsMatchTheirEngineCalls) {
  const UINT sensitivity = res::cutout::IDD_POINT_SENSITIVITY;
  const EngineCase cases[] = {
      {32873, "垂直方向に反転", 2, 0, nullptr, [](CQvImage& img) { img.FlipVertical(); }},
      {32874, "水平方向に反転", 2, 0, nullptr, [](CQvImage& img) { img.FlipHorizontal(); }},
      {32875, "水平・垂直に反転", 2, 0, nullptr, [](CQvImage& img) { img.FlipBoth(); }},
      {32967, "時計回りに90度回転", 0, 0, nullptr, [](CQvImage& img) { img.RotateClockwise90(); }, 70},
      {32968, "反時計回りに90度回転", 0, 0, nullptr, [](CQvImage& img) { img.RotateCounterClockwise90(); }, 70},
      {32969, "180度回転", 2, 0, nullptr, [](CQvImage& img) { img.Rotate180(); }},
      // Twice the new height.
      {33006, "拡大・縮小", 0, IDD_RESIZE, Size(24, 18, kNearestNeighbour),
       [](CQvImage& img) { img.ResizeNearest(24, 18); }, 36},
      {33006, "拡大・縮小", 0, IDD_RESIZE, Size(57, 41), [](CQvImage& img) { img.ResizeBilinear(57, 41); }, 82},
      {33006, "拡大・縮小", 0, IDD_RESIZE, Size(40, 30), [](CQvImage& img) { img.ResizeBilinear(40, 30); }, 60},
      // Never picked: white is left out.
      {33007, "綺麗に縮小", 0, IDD_CLEAN_REDUCE, Size(23, 17),
       [](CQvImage& img) { img.ShrinkClean(23, 17, 0xFFFFFF); }, 34},
      {33015, "ロール（水平）", 2, IDD_ROLL, Roll(50, 90), [](CQvImage& img) { img.RollHorizontal(-37.5, 10); }},
      {33015, "ロール（水平）", 2, IDD_ROLL, Roll(-100, 360), [](CQvImage& img) { img.RollHorizontal(75.0, 40); }},
      // 4 x trunc(30 / 2pi) = 16, twice the rolled height.
      {33016, "ロール（垂直）", 0, IDD_ROLL, Roll(-30, 200), [](CQvImage& img) { img.RollVertical(30.0, 16); }, 16},
      {33043, "水平に半分を反転", 2, 0, nullptr, [](CQvImage& img) { img.MirrorHalfHorizontal(); }},
      {33044, "垂直に半分を反転", 2, 0, nullptr, [](CQvImage& img) { img.MirrorHalfVertical(); }},
      {33045, "水平・垂直に半分を反転", 2, 0, nullptr, [](CQvImage& img) { img.MirrorHalfBoth(); }},
      {33056, "縮小画像（織り込む）", 2, sensitivity, Factor(4), [](CQvImage& img) { img.ShrinkWoven(4); }},
      {33057, "縮小画像（半透明）", 2, sensitivity, Factor(3), [](CQvImage& img) { img.ShrinkTranslucent(3); }},
      {33058, "縮小画像（万華鏡）", 2, sensitivity, Factor(7), [](CQvImage& img) { img.ShrinkKaleidoscope(7); }},
  };
  for (const EngineCase& c : cases) {
    OpenPicture(40, 30, c.id);
    PaintWhiteBlocks(Image());
    ExpectCommandMatchesEngine(c);
  }
}

// The worked numbers: a horizontal roll of 800 columns at 90 degrees turns
// by 200 columns; a vertical roll of 600 rows leaves 190 with the range 380.
// Shift 0 gives no shading at all.
TEST_F(EffectCommandTest, RollsOfTheDocumentedSizes) {
  OpenPicture(800, 20, 3);
  ExpectCommandMatchesEngine({33015, "ロール（水平）", 2, IDD_ROLL, Roll(0, 90),
                              [](CQvImage& img) { img.RollHorizontal(0.0, 200); }});
  EXPECT_EQ(Image().width, 254);
  OpenPicture(20, 600, 4);
  ExpectCommandMatchesEngine({33016, "ロール（垂直）", 0, IDD_ROLL, Roll(20, 45),
                              [](CQvImage& img) { img.RollVertical(-1.0, 75); }, 380});
  EXPECT_EQ(Image().height, 190);
}

// The dialogs start from the image: the resize dialog in mode 0 with its
// size, the clean reduction with its size, the rolls in their modes.
TEST_F(EffectCommandTest, GeometryDialogsStartFromTheImage) {
  OpenPicture(40, 30);
  std::vector<std::string> seen;
  const auto look = [&](ui::DialogControls& d) {
    auto& dlg = dynamic_cast<CDialog&>(d);
    seen.push_back(dlg.GetWindowText() + " " + d.GetDlgItemText(IDC_SIZE_WIDTH) + " " +
                   d.GetDlgItemText(IDC_SIZE_HEIGHT));
  };
  for (int templateId : {static_cast<int>(IDD_RESIZE), static_cast<int>(IDD_CLEAN_REDUCE), static_cast<int>(IDD_ROLL),
                         static_cast<int>(IDD_ROLL)})
    AnswerDialog(templateId, look, ui::IDCANCEL);
  for (UINT id : {33006u, 33007u, 33015u, 33016u}) Dispatch(id);
  EXPECT_EQ(seen, (std::vector<std::string>{"拡大・縮小 40 30", "綺麗に縮小 40 30", "ロール（水平）  ",
                                            "ロール（垂直）  "}));
  // Cancelled: nothing recorded.
  EXPECT_EQ(doc->m_nHistoryLast, -1);
  EXPECT_TRUE(HistoryLines().empty());
}

TEST_F(EffectCommandTest, GeometryCommandsWithoutAnImageDoNothing) {
  delete doc->m_pImage;
  doc->m_pImage = nullptr;
  for (UINT id : kGeometryIds) {
    ASSERT_NE(effects::FindEffectCommand(id), nullptr) << id;
    EXPECT_TRUE(Dispatch(id)) << id;
  }
  EXPECT_EQ(dialogsShown, 0);
  EXPECT_EQ(doc->m_nHistoryLast, -1);
}

// The quarter turns swap the sides and measure the fitted main view again;
// their range W + H is the same either way round.
TEST_F(EffectCommandTest, QuarterTurnsSwapTheSidesAndRefitTheMainView) {
  OpenPicture(400, 100);
  CSorrelinView* view = g_pMainView;
  ASSERT_NE(view, nullptr);
  view->m_bFit = true;
  view->UpdateFitScale();
  const CRect client = view->GetClientRect();
  const auto fit = [&](int w, int h) {
    return std::min(static_cast<float>(client.Width()) / w, static_cast<float>(client.Height()) / h);
  };
  EXPECT_FLOAT_EQ(view->m_fScale, fit(400, 100));
  Dispatch(32967);
  EXPECT_EQ(Image().width, 100);
  EXPECT_EQ(Image().height, 400);
  EXPECT_FLOAT_EQ(view->m_fScale, fit(100, 400));
  EXPECT_EQ(view->m_nDisplayMode, DISPLAY_COMPOSITE);
  EXPECT_EQ(host.progress.High(), 500);
  Dispatch(32968);
  EXPECT_EQ(Image().width, 400);
  EXPECT_EQ(host.progress.High(), 500);
  EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"時計回りに90度回転", "反時計回りに90度回転"}));
}

TEST_F(EffectCommandTest, HalfTurnAndFlipBothGiveOnePictureUnderTwoNames) {
  OpenPicture(9, 7, 5);
  Dispatch(32969);
  const std::vector<BYTE> turned = LayerBytes(Image(), Image().pixels);
  OpenPicture(9, 7, 5);
  Dispatch(32875);
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), turned);
  EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"180度回転", "水平・垂直に反転"}));
}

// The reduction factor is the insertion sensitivity's slider: it is stored
// as the sensitivity, which the document keeps as it was until it is built again.
TEST_F(EffectCommandTest, ReducedImageFactorBecomesTheStoredSensitivity) {
  OpenPicture(60, 50);
  const int sensitivity = doc->m_nLimitDistance;
  profile.WriteInt("c_limit_distance", "c_limit_distance", 12);
  int start = 0;
  AnswerDialog(res::cutout::IDD_POINT_SENSITIVITY, [&](ui::DialogControls& d) {
    start = d.GetTrackbarPos(res::cutout::IDC_SENSITIVITY_SLIDER);
    d.SetTrackbarPos(res::cutout::IDC_SENSITIVITY_SLIDER, 25);
  });
  Dispatch(33057);
  EXPECT_EQ(start, 12);
  EXPECT_EQ(profile.GetInt("c_limit_distance", "c_limit_distance", 0), 25);
  EXPECT_EQ(doc->m_nLimitDistance, sensitivity);
  EXPECT_EQ(SelectedLine(), "縮小画像（半透明）");
}

// A picture too small to roll is left as it is, and the step is recorded.
TEST_F(EffectCommandTest, RollOfATinyPictureLeavesIt) {
  OpenPicture(6, 40);
  const std::vector<BYTE> before = LayerBytes(Image(), Image().pixels);
  AnswerDialog(IDD_ROLL, Roll(40, 90));
  Dispatch(33015);
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), before);
  EXPECT_EQ(doc->m_nHistoryLast, 0);
  for (const std::string& e : host.log) EXPECT_NE(e.rfind("message ", 0), 0u) << e;
}

// A size whose layer cannot be had leaves the picture and its base layer:
// the row answers false, so the flow tells the user and records nothing.
TEST_F(EffectCommandTest, ResizeThatGetsNoLayerIsRefused) {
  OpenPicture(8, 6);
  const effects::EffectCommand* row = effects::FindEffectCommand(33006);
  ASSERT_NE(row, nullptr);
  auto dlg = std::make_unique<CResizeDlg>();
  dlg->m_nWidth = 100000000;  // a row longer than the byte rule allows
  dlg->m_nHeight = 1;
  dlg->m_nInterpolation = 1;
  effects::OwnedEffectDialog<CResizeDlg> dialog(std::move(dlg));
  const std::vector<BYTE> before = LayerBytes(Image(), Image().pixels);
  Image().BackupPixels();
  EXPECT_FALSE(row->engine(Image(), &dialog));
  EXPECT_EQ(Image().width, 8);
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), before);
  EXPECT_NE(Image().basePixels, nullptr);
}

// After a size change the cut image follows the picture (the cut is gone),
// so a cut and an undo afterwards copy only within layers of one size.
TEST_F(EffectCommandTest, SizeChangeThenCutAndUndo) {
  OpenPicture(40, 30, 2);
  delete doc->m_pWorkImage;
  doc->m_pWorkImage = MakeTestPicture(40, 30, 9);
  doc->m_pScratchImage = MakeTestPicture(40, 30, 8);
  for (const CPoint& p : {CPoint(2, 2), CPoint(37, 4), CPoint(20, 27)}) doc->AppendPoint(p.x, p.y, 0, 0, 0);
  doc->OnCutOut();
  ASSERT_EQ(doc->m_bCutDone, 1);

  AnswerDialog(IDD_RESIZE, Size(17, 13));
  Dispatch(33006);
  ASSERT_EQ(Image().width, 17);
  const CQvImage& work = *doc->m_pWorkImage;
  EXPECT_EQ(work.width, 17);
  EXPECT_EQ(work.height, 13);
  EXPECT_EQ(doc->m_bCutDone, 0);
  EXPECT_EQ(LayerBytes(work, work.pixels), LayerBytes(Image(), Image().pixels));
  EXPECT_EQ(LayerBytes(work, work.overPixels), LayerBytes(Image(), Image().pixels));
  EXPECT_EQ(doc->m_pScratchImage->width, 17);
  EXPECT_EQ(doc->m_pScratchImage->pixels, nullptr);

  // The points now reach past the picture; the cut keeps to it.
  doc->OnCutOut();
  EXPECT_EQ(doc->m_bCutDone, 1);
  EXPECT_EQ(work.width, 17);
  EXPECT_EQ(LayerBytes(work, work.basePixels), LayerBytes(Image(), Image().pixels));

  // Back to a step of another size: a roll of 17 columns leaves 4.
  AnswerDialog(IDD_ROLL, Roll(0, 0));
  Dispatch(33015);
  ASSERT_EQ(Image().width, 4);
  EXPECT_EQ(work.width, 4);
  doc->OnEditUndo();
  EXPECT_EQ(Image().width, 17);
  EXPECT_EQ(work.width, 17);
  EXPECT_EQ(work.height, 13);
  doc->OnCutOut();
  EXPECT_EQ(doc->m_bCutDone, 1);
}
