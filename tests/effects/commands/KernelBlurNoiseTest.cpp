// The kernel, blur, noise and neighbourhood commands against their
// documented engine calls, with the dialogs answered as a user would.
#include "effects/engine/EffectKernels.h"
#include "res/effects/AddNoiseTemplate.h"
#include "res/effects/BlurTemplate.h"
#include "res/effects/CustomFilterTemplate.h"
#include "res/effects/EnhanceTemplate.h"
#include "res/effects/MinMaxFilterTemplate.h"
#include "res/effects/ShakeDirectionTemplate.h"
#include "res/effects/ShakeOffsetTemplate.h"
#include "tests/effects/commands/EffectCommandFixture.h"

using namespace res::effects;
using kernels::RowOrder;

namespace {

void ConvolveWith(CQvImage& img, const kernels::Kernel& k) { img.Convolve(k.Data(), k.size, k.divisor); }

// Passes of a kernel over a copy of the pixels in the over layer, taken back.
void OverPasses(CQvImage& img, const kernels::Kernel& k, int passes) {
  img.SnapshotOver();
  for (int i = 0; i < passes; ++i) img.ConvolveOver(k.Data(), k.size, k.divisor);
  img.RestoreFromOver();
  img.FreeOver();
}

auto Slider(int position) {
  return [position](ui::DialogControls& d) { d.SetTrackbarPos(IDC_SLIDER1, position); };
}
auto Sliders(int first, int second) {
  return [first, second](ui::DialogControls& d) {
    d.SetTrackbarPos(IDC_SLIDER1, first);
    d.SetTrackbarPos(IDC_SLIDER2, second);
  };
}

}  // namespace

TEST_F(EffectCommandTest, KernelBlurNoiseCommandsMatchTheirEngineCalls) {
  const auto pyramid5 = kernels::BlurPyramid(5);
  const EngineCase cases[] = {
      {32809, "ぼかし", 2, IDD_BLUR, Slider(1), [](CQvImage& img) { ConvolveWith(img, kernels::BlurPyramid(1)); }},
      {32809, "ぼかし", 2, IDD_BLUR, Slider(4), [](CQvImage& img) { ConvolveWith(img, kernels::BlurPyramid(4)); }},
      {32818, "シャープ", 2, IDD_BLUR, Slider(5), [](CQvImage& img) { ConvolveWith(img, kernels::Sharpen(5)); }},
      {32818, "シャープ", 2, IDD_BLUR, Slider(2), [](CQvImage& img) { ConvolveWith(img, kernels::Sharpen(2)); }},
      // The grid as typed, top row first, acts with its top row above the pixel.
      {32820, "カスタムフィルタ", 2, IDD_CUSTOM_FILTER,
       [](ui::DialogControls& d) {
         d.SetDlgItemText(kCustomCellIds[60], "0");
         d.SetDlgItemText(kCustomCellIds[5], "3");
         d.SetDlgItemText(kCustomCellIds[112], "-1");
         d.SetDlgItemText(IDC_CUSTOM_WEIGHT, "2");
       },
       [](CQvImage& img) {
         int cells[121] = {};
         cells[5] = 3;
         cells[112] = -1;
         ConvolveWith(img, kernels::CustomGrid(cells, 2, RowOrder::kStored));
       }},
      // Strength s: s + 1 passes of the largest pyramid.
      {32822, "ぼかし強", 3, IDD_BLUR, Slider(1), [&](CQvImage& img) { OverPasses(img, pyramid5, 2); }},
      {32822, "ぼかし強", 7, IDD_BLUR, Slider(5), [&](CQvImage& img) { OverPasses(img, pyramid5, 6); }},
      {32823, "流れるように", 3, IDD_ENHANCE, Sliders(1, 1),
       [](CQvImage& img) { OverPasses(img, kernels::FlowLine(1, RowOrder::kStored), 2); }},
      {32823, "流れるように", 6, IDD_ENHANCE, Sliders(6, 4),
       [](CQvImage& img) { OverPasses(img, kernels::FlowLine(6, RowOrder::kStored), 5); }},
      {32842, "ノイズを加える", 3, IDD_ADD_NOISE,
       [](ui::DialogControls& d) {
         d.SetDlgItemText(IDC_NOISE_SIZE, "2");
         d.SetDlgItemText(IDC_NOISE_COARSENESS, "11");
       },
       [](CQvImage& img) { img.AddGridNoise(255, 255, 255, 11, 11, 2, 2); }},
      {32842, "ノイズを加える", 3, IDD_ADD_NOISE,
       [](ui::DialogControls& d) {
         d.SetDlgItemText(IDC_NOISE_SIZE, "3");
         d.SetDlgItemText(IDC_NOISE_COARSENESS, "10");
         d.CheckDlgButton(IDC_RADIO2, 1);
       },
       [](CQvImage& img) { img.AddRandomNoise(255, 255, 255, 3, 3, 10); }},
      {32844, "ノイズを除去", 2, 0, nullptr, [](CQvImage& img) { img.RemoveNoise(); }},
      {32853, "ぶれ", 2, IDD_SHAKE_OFFSET, Sliders(-1, 1), [](CQvImage& img) { img.ShakeBlur(-1, 1); }},
      {32855, "明るさの最大値", 2, IDD_MIN_MAX_FILTER,
       [](ui::DialogControls& d) {
         d.SetTrackbarPos(IDC_SLIDER1, 2);
         d.CheckDlgButton(kMinMaxShapeIds[5], 1);
       },
       [](CQvImage& img) { img.BrightnessMax(2, 5); }},
      {32856, "明るさの最小値", 2, IDD_MIN_MAX_FILTER, Slider(3), [](CQvImage& img) { img.BrightnessMin(3, 0); }},
  };
  // Pictures smaller than the kernels as well: every read stays inside.
  for (const auto& size : {std::pair{23, 17}, std::pair{1, 1}, std::pair{4, 3}})
    for (const EngineCase& c : cases) {
      OpenPicture(size.first, size.second, c.id);
      ExpectCommandMatchesEngine(c);
    }
}

// The noise colour comes from the dialog as red, green and blue.
TEST_F(EffectCommandTest, AddNoiseUsesTheChosenColour) {
  ui::WriteProfileInt("color", "Noise", 0x203040);
  const EngineCase c = {32842, "ノイズを加える", 3, IDD_ADD_NOISE, nullptr,
                        [](CQvImage& img) { img.AddGridNoise(0x40, 0x30, 0x20, 100, 100, 1, 1); }};
  OpenPicture(230, 120, 2);
  ExpectCommandMatchesEngine(c);
}

// The strong and flowing blurs work on a copy of the pixels in the over
// layer; an image without pixels has nothing to copy, and the command does
// nothing at all rather than read a layer that is not there.
TEST_F(EffectCommandTest, OverLayerBlursLeaveNoLayersAndNeedThePixels) {
  for (UINT id : {32822u, 32823u}) {
    OpenPicture(15, 12, id);
    Dispatch(id);  // cancelled: nothing
    EXPECT_EQ(doc->m_nHistoryLast, -1);
    AnswerDialog(id == 32822 ? IDD_BLUR : IDD_ENHANCE, Slider(2));
    Dispatch(id);
    EXPECT_EQ(Image().overPixels, nullptr);
    EXPECT_EQ(Image().basePixels, nullptr);
    EXPECT_EQ(doc->m_nHistoryLast, 0);

    OpenPicture(15, 12, id);
    Image().BackupPixels();
    CQvImage::FreeLayer(Image().pixels);
    const int shown = dialogsShown;
    Dispatch(id);
    EXPECT_EQ(dialogsShown, shown);
    EXPECT_EQ(Image().pixels, nullptr);
    EXPECT_EQ(Image().overPixels, nullptr);
    EXPECT_EQ(doc->m_nHistoryLast, 0);
    doc->m_nHistoryLast = doc->m_nHistoryPos = -1;
    frame->ClearHistory();
  }
}

// The shake with a full mask: composition mode's flow with texts over the
// picture as it stands, the command's kernel of the chosen direction.
TEST_F(EffectCommandTest, ShakeWithFullMaskConvolvesInCompositionMode) {
  OpenPicture(26, 21, 5);
  Dispatch(32824);  // no base layer: nothing, not even the dialog
  EXPECT_EQ(dialogsShown, 0);

  for (int direction = 0; direction < 6; ++direction) {
    SCOPED_TRACE(direction);
    OpenPicture(26, 21, 5 + direction);
    Image().BackupPixels();
    Image().maskPixels = Image().AllocLayer(true);
    CQvImage expected;
    expected.width = 26, expected.height = 21, expected.bytesPerPixel = 3;
    expected.pixels = expected.AllocLayer(false);
    std::memcpy(expected.pixels, Image().pixels, static_cast<size_t>(Image().LayerBytes()));
    expected.BackupPixels();
    ConvolveWith(expected, kernels::Shake(direction, RowOrder::kStored));
    AnswerDialog(IDD_SHAKE_DIRECTION, [direction](ui::DialogControls& d) {
      d.CheckDlgButton(kShakeDirectionIds[direction], 1);
    });
    host.log.clear();
    const int step = doc->m_nHistoryLast + 1;
    ASSERT_TRUE(Dispatch(32824));
    EXPECT_EQ(PictureBytes(Image(), Image().pixels), PictureBytes(expected, expected.pixels));
    EXPECT_EQ(Image().basePixels, nullptr);
    EXPECT_EQ(PictureBytes(Image(), Image().maskPixels), std::vector<BYTE>(26 * 21 * 3, 255));
    EXPECT_EQ(host.progress.High(), 10 * 21);
    EXPECT_EQ(doc->m_nHistoryLast, step);
    EXPECT_EQ(SelectedLine(), "ぶれ");
    EXPECT_EQ(host.operationText, "ぶれ　：　表示を更新しています。");
  }
}

// 縦横四方 takes the mean of the four diagonal pixels five away.
TEST_F(EffectCommandTest, ShakeFourWaysAveragesTheDiagonals) {
  OpenPicture(21, 21, 9);
  Image().BackupPixels();
  const std::vector<BYTE> before = LayerBytes(Image(), Image().pixels);
  AnswerDialog(IDD_SHAKE_DIRECTION, [](ui::DialogControls& d) { d.CheckDlgButton(kShakeDirectionIds[4], 1); });
  Dispatch(32824);
  const long long stride = Image().Stride();
  for (int c = 0; c < 3; ++c) {
    const int sum = before[5 * stride + 15 + c] + before[5 * stride + 45 + c] + before[15 * stride + 15 + c] +
                    before[15 * stride + 45 + c];
    EXPECT_EQ(Image().pixels[10 * stride + 30 + c], sum / 4);
  }
}

// The disc blur convolves the base layer as it stands into the pixels,
// records nothing and repaints every view; without a base layer it does
// nothing.
TEST_F(EffectCommandTest, DiscBlurConvolvesTheBaseLayerAsALayerTool) {
  const std::vector<BYTE> pixels = LayerBytes(Image(), Image().pixels);
  ASSERT_TRUE(Dispatch(32774));
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), pixels);
  EXPECT_TRUE(host.log.empty());

  OpenPicture(19, 13, 4);
  Image().BackupPixels();
  CQvImage expected;
  expected.width = 19, expected.height = 13, expected.bytesPerPixel = 3;
  expected.basePixels = expected.AllocLayer(false);
  std::memcpy(expected.basePixels, Image().basePixels, static_cast<size_t>(Image().LayerBytes()));
  expected.pixels = expected.AllocLayer(false);
  std::memcpy(expected.pixels, Image().pixels, static_cast<size_t>(Image().LayerBytes()));
  ConvolveWith(expected, kernels::Disc9());
  ASSERT_TRUE(Dispatch(32774));
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), LayerBytes(expected, expected.pixels));
  EXPECT_NE(Image().basePixels, nullptr);
  EXPECT_EQ(doc->m_nHistoryLast, -1);
  EXPECT_TRUE(host.frameEnabled);
  EXPECT_EQ(host.waitCursorDepth, 0);
}

// The noise test shows the add-noise dialog, ignores it (cancelled or not)
// and adds yellow 3 x 3 dots to the base layer as it stands; it records
// nothing, sets no progress range, and without a base layer does nothing.
TEST_F(EffectCommandTest, NoiseTestAddsYellowDotsToTheBaseLayer) {
  const std::vector<BYTE> pixels = LayerBytes(Image(), Image().pixels);
  Dispatch(32843);
  EXPECT_EQ(dialogsShown, 0);
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), pixels);

  OpenPicture(60, 40, 7);
  Image().BackupPixels();
  CQvImage expected;
  expected.width = 60, expected.height = 40, expected.bytesPerPixel = 3;
  expected.basePixels = expected.AllocLayer(false);
  std::memcpy(expected.basePixels, Image().basePixels, static_cast<size_t>(Image().LayerBytes()));
  expected.pixels = expected.AllocLayer(false);
  expected.AddRandomNoise(255, 255, 0, 3, 3, 100);
  host.SetProgressRange(0, 7);
  Dispatch(32843);  // the dialog is cancelled; the dots come all the same
  EXPECT_EQ(dialogsShown, 1);
  EXPECT_EQ(PictureBytes(Image(), Image().pixels), PictureBytes(expected, expected.pixels));
  EXPECT_EQ(host.progress.High(), 7);
  EXPECT_EQ(doc->m_nHistoryLast, -1);
  EXPECT_TRUE(host.frameEnabled);
}
