// The outline, ink and sketch commands against their documented chains of
// engine calls, the outline's worked example through the command, the
// second pastel id, and the frame and cursor after a history file that
// cannot be written.
#include "tests/effects/commands/EffectCommandFixture.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include "effects/edges/kernels/EdgeKernels.h"
#include "res/CutOutResources.h"
#include "res/effects/SketchTemplate.h"

using namespace res::effects;

namespace {

// 上, level 2, strength 2 in stored row order: the two rows below the
// centre on screen weigh -1, the two above +1.
const short kUpTwoTwo[25] = {0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0};

// The pressure kernel for pressure 2: centre 12, divisor 4.
const short kPressureTwo[9] = {-1, -1, -1, -1, 12, -1, -1, -1, -1};

// Dialog answers: direction 上, sensitivity 2, strength 2, then the given
// positions of the third to fifth sliders (0: left alone).
std::function<void(ui::DialogControls&)> Answer(int blur = 0, int brightness = 0, int sharpness = 0) {
  return [=](ui::DialogControls& d) {
    d.CheckDlgButton(kEdgeDirectionIds[0], 0);
    d.CheckDlgButton(kEdgeDirectionIds[kernels::kUp], 1);
    d.SetTrackbarPos(IDC_EDGE_SENSITIVITY, 2);
    d.SetTrackbarPos(IDC_EDGE_STRENGTH, 2);
    if (blur) d.SetTrackbarPos(IDC_SKETCH_BLUR, blur);
    if (brightness) d.SetTrackbarPos(IDC_SKETCH_BRIGHTNESS, brightness);
    if (sharpness) d.SetTrackbarPos(IDC_SKETCH_SHARPNESS, sharpness);
  };
}

void Smooth(CQvImage& i, int passes) {
  const kernels::Kernel k = kernels::SmoothingKernel();
  for (int n = 0; n < passes; ++n) i.ConvolveOver(k.Data(), 11, 472);
}

// The trace core, step by step.
void Trace(CQvImage& i) {
  i.SnapshotOver();
  i.BackupPixels();
  i.ConvolveInverted(kUpTwoTwo, 5, 1);
  i.BackupPixels();
  i.ToGrayscale();
  i.PixelsToMask();
  i.InvertMask();
  i.FillBase(255, 255, 255);
  i.Compose();
  i.FreeBase();
  i.FreeOver();
  i.FreeMask();
}

// Blocks of three colours over the picture's noise, so that edges outlast
// the smoothing passes.
void PaintBlocks(CQvImage& img) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      BYTE* p = img.pixels + y * img.Stride() + 3 * x;
      const int block = (x / 9 + y / 7) % 3;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<BYTE>(block * (70 + 20 * c) + p[c] % 32);
    }
}

}  // namespace

TEST_F(EffectCommandTest, EdgeCommandsMatchTheirDocumentedSteps) {
  constexpr int kOutline = IDD_OUTLINE, kSketch = IDD_SKETCH;
  const EngineCase cases[] = {
      {32879, "輪郭を描く", 2, kOutline, Answer(), [](CQvImage& i) { i.Convolve(kUpTwoTwo, 5, 1); }},
      {32920, "カラーインク", 3 + 4, kSketch, Answer(3, 25, 40),
       [](CQvImage& i) {
         i.SnapshotOver();
         Smooth(i, 3);
         i.OverToBase();
         i.FreeOver();
         i.MetalColor(55);
         i.BackupPixels();
         i.ConvolveInverted(kUpTwoTwo, 5, 1);
         i.BackupPixels();
         i.MapLevels(0, 255, 40, 215, 0);
         i.FreeBase();
       }},
      {32921, "水墨画", 1 + 5, kSketch, Answer(1, 60, 10),
       [](CQvImage& i) {
         i.SnapshotOver();
         Smooth(i, 1);
         i.OverToBase();
         i.FreeOver();
         i.MetalGray(20);
         i.BackupPixels();
         i.ConvolveInverted(kUpTwoTwo, 5, 1);
         i.BackupPixels();
         i.MapLevels(0, 255, 10, 245, 0);
         i.FreeBase();
       }},
      {32923, "黒インク", 2 + 4, kSketch, Answer(2, 70, 200),
       [](CQvImage& i) {
         i.SnapshotOver();
         Smooth(i, 2);
         i.OverToBase();
         i.FreeOver();
         i.MetalGray(10);
         i.BackupPixels();
         i.ConvolveInverted(kUpTwoTwo, 5, 1);
         i.BackupPixels();
         i.TwoTone(200);
         i.FreeBase();
       }},
      {32942, "トレース", 4, kSketch, Answer(), [](CQvImage& i) { Trace(i); }},
      {32943, "色鉛筆", 6, kSketch, Answer(2, 100),
       [](CQvImage& i) {
         Trace(i);
         i.BackupPixels();
         i.Convolve(kPressureTwo, 3, 4);
         i.BackupPixels();
         i.MapLevels(0, 255, 100, 255, 0);
         i.FreeBase();
       }},
      {32944, "鉛筆", 7, kSketch, Answer(2, 60),
       [](CQvImage& i) {
         Trace(i);
         i.BackupPixels();
         i.Convolve(kPressureTwo, 3, 4);
         i.BackupPixels();
         i.MapLevels(0, 255, 60, 255, 0);
         i.BackupPixels();
         i.ToGrayscale();
         i.FreeBase();
       }},
      {32945, "ペン", 6, kSketch, Answer(2, 230),
       [](CQvImage& i) {
         Trace(i);
         i.BackupPixels();
         i.Convolve(kPressureTwo, 3, 4);
         i.BackupPixels();
         i.TwoTone(230);
         i.FreeBase();
       }},
      {32946, "パステル画", 6, kSketch, Answer(4, 120),
       [](CQvImage& i) {
         Trace(i);
         i.BackupPixels();
         i.Spray(4);
         i.BackupPixels();
         i.MapLevels(0, 255, 120, 255, 0);
         i.FreeBase();
       }},
      {32947, "木炭画", 7, kSketch, Answer(3, 90),
       [](CQvImage& i) {
         Trace(i);
         i.BackupPixels();
         i.Spray(3);
         i.BackupPixels();
         i.MapLevels(0, 255, 90, 255, 0);
         i.BackupPixels();
         i.ToGrayscale();
         i.FreeBase();
       }},
      {32948, "コンテ画", 6, kSketch, Answer(6, 240),
       [](CQvImage& i) {
         Trace(i);
         i.BackupPixels();
         i.Spray(6);
         i.BackupPixels();
         i.TwoTone(240);
         i.FreeBase();
       }},
  };
  for (const EngineCase& c : cases) {
    OpenPicture(41, 29, c.id);
    PaintBlocks(Image());
    ExpectCommandMatchesEngine(c);
    EXPECT_EQ(Image().overPixels, nullptr) << c.id;
    EXPECT_EQ(Image().maskPixels, nullptr) << c.id;
  }
}

// Columns 0 .. 9 black, the rest grey 200: 右 at level 1 and strength 1
// leaves only columns 9 and 10 lit.
TEST_F(EffectCommandTest, OutlineCommandLightsTheStep) {
  OpenPicture(16, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 16; ++x)
      std::fill_n(Image().pixels + y * Image().Stride() + 3 * x, 3, static_cast<BYTE>(x <= 9 ? 0 : 200));
  AnswerDialog(IDD_OUTLINE, [](ui::DialogControls& d) {
    d.CheckDlgButton(kEdgeDirectionIds[0], 0);
    d.CheckDlgButton(kEdgeDirectionIds[kernels::kRight], 1);
    d.SetTrackbarPos(IDC_EDGE_SENSITIVITY, 1);
    d.SetTrackbarPos(IDC_EDGE_STRENGTH, 1);
  });
  ASSERT_TRUE(Dispatch(32879));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 16; ++x)
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(Image().pixels[y * Image().Stride() + 3 * x + c], x == 9 || x == 10 ? 200 : 0) << x << " " << y;
  EXPECT_EQ(SelectedLine(), "輪郭を描く");
}

// 33066 runs the pastel command, and like its siblings stays disabled (and
// is not run) in composition mode, where it would otherwise wipe the layers
// the composition works on.
TEST_F(EffectCommandTest, SecondPastelIdIsThePastelCommand) {
  OpenPicture(12, 10, 3);
  const std::vector<BYTE> picture = LayerBytes(Image(), Image().pixels);
  AnswerDialog(IDD_SKETCH, Answer(5, 150));
  ASSERT_TRUE(Dispatch(32946));
  const std::vector<BYTE> pastel = LayerBytes(Image(), Image().pixels);
  OpenPicture(12, 10, 3);
  AnswerDialog(IDD_SKETCH, Answer(5, 150));
  ASSERT_TRUE(Dispatch(33066));
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), pastel);
  EXPECT_NE(pastel, picture);
  EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"パステル画", "パステル画"}));

  doc->m_bComposeMode = 1;
  const int shown = dialogsShown;
  EXPECT_FALSE(ui::router().Update(33066).enabled);
  ui::router().ExecuteIfEnabled(33066);
  EXPECT_EQ(dialogsShown, shown);
  doc->m_bComposeMode = 0;
  EXPECT_TRUE(ui::router().Update(33066).enabled);
}

// A step whose history file cannot be written: the user is told, no step is
// recorded, and the frame ends enabled with the wait cursor gone; the
// command's scratch layers are freed all the same.
TEST_F(EffectCommandTest, SketchCommandWithAnUnwritableHistoryFileEndsTheBusyState) {
  const QString blocked = QString::fromStdString(doc->GetHistoryFileName(0));
  ASSERT_TRUE(QDir().mkpath(blocked + "/inside"));
  AnswerDialog(IDD_SKETCH, Answer(3, 80));
  ASSERT_TRUE(Dispatch(32944));
  EXPECT_NE(std::find(host.log.begin(), host.log.end(), std::string("message ") + res::cutout::IDS_SAVE_FAILED),
            host.log.end());
  EXPECT_EQ(doc->m_nHistoryLast, -1);
  EXPECT_TRUE(host.frameEnabled);
  EXPECT_EQ(host.waitCursorDepth, 0);
  EXPECT_EQ(Image().basePixels, nullptr);
  EXPECT_EQ(Image().overPixels, nullptr);
  EXPECT_EQ(Image().maskPixels, nullptr);
}
