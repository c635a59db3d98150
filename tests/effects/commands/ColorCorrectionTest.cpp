// The colour-correction commands against their documented engine calls, and
// the two hidden over-layer commands of composition mode.
#include "effects/dialogs/CColorAdjustDlg.h"
#include "res/effects/ColorAdjustTemplate.h"
#include "res/effects/EffectDialogIds.h"
#include "res/effects/HistogramTemplate.h"
#include "res/effects/ToneTemplate.h"
#include "tests/effects/commands/EffectCommandFixture.h"

using namespace res::effects;

namespace {

std::function<void(ui::DialogControls&)> Sliders(std::vector<int> positions) {
  return [positions](ui::DialogControls& d) {
    for (size_t i = 0; i < positions.size(); ++i) d.SetTrackbarPos(IDC_SLIDER1 + static_cast<int>(i), positions[i]);
  };
}

// The histogram dialog's bounds and channel button (0 all, 1 red, 2 green, 3 blue).
std::function<void(ui::DialogControls&)> Levels(int low, int high, int channel) {
  return [=](ui::DialogControls& d) {
    d.SetTrackbarPos(IDC_SLIDER1, low);
    d.SetTrackbarPos(IDC_SLIDER2, high);
    d.ClickDlgButton(IDC_RADIO1 + channel);
  };
}

}  // namespace

TEST_F(EffectCommandTest, ColorCorrectionCommandsMatchTheirEngineCalls) {
  const EngineCase cases[] = {
      {32803, "色相・彩度", 2, IDD_COLOR_ADJUST, Sliders({40, -30, 25}),
       [](CQvImage& img) { img.ChangeHSB(40, -30, 25); }},
      {32805, "カラーバランス", 2, IDD_COLOR_ADJUST, Sliders({60, -45, 30}),
       [](CQvImage& img) { img.ChangeRGB(60, -45, 30); }},
      {32830, "ヒストグラム補正", 2, IDD_HISTOGRAM, Levels(20, 200, 0),
       [](CQvImage& img) { img.MapLevels(0.0f, 255.0f, 20.0f, 200.0f, 0); }},
      // Equal bounds on one channel: the others keep their values.
      {32830, "ヒストグラム補正", 2, IDD_HISTOGRAM, Levels(100, 100, 2),
       [](CQvImage& img) { img.MapLevels(0.0f, 255.0f, 100.0f, 100.0f, 2); }},
      {32830, "ヒストグラム補正", 2, IDD_HISTOGRAM, Levels(255, 255, 3),
       [](CQvImage& img) { img.MapLevels(0.0f, 255.0f, 255.0f, 255.0f, 3); }},
      // Slider positions are tenths of the gamma.
      {32831, "ガンマ補正", 2, IDD_COLOR_ADJUST, Sliders({7, 10, 23}),
       [](CQvImage& img) { img.CorrectGamma(7 * 0.1, 10 * 0.1, 23 * 0.1); }},
      {32832, "反転", 2, 0, nullptr, [](CQvImage& img) { img.Invert(); }},
      {32833, "グレースケール", 2, 0, nullptr, [](CQvImage& img) { img.ToGrayscale(); }},
      // The input range narrows by the value from both ends.
      {32834, "コントラスト", 2, IDD_TONE, Sliders({30}),
       [](CQvImage& img) { img.MapLevels(0.0f, 255.0f, 30.0f, 225.0f, 0); }},
      {32834, "コントラスト", 2, IDD_TONE, Sliders({-20}),
       [](CQvImage& img) { img.MapLevels(0.0f, 255.0f, -20.0f, 275.0f, 0); }},
      {32835, "明るさ", 2, IDD_TONE, Sliders({-40}), [](CQvImage& img) { img.ChangeBrightness(-40); }},
      {32836, "ポスタリゼーション", 2, IDD_TONE, Sliders({3}), [](CQvImage& img) { img.Posterize(3); }},
      {32837, "二階調", 2, IDD_TONE, Sliders({100}), [](CQvImage& img) { img.TwoTone(100); }},
  };
  for (const auto& size : {std::pair{7, 5}, std::pair{1, 1}, std::pair{2, 3}}) {
    for (const EngineCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << size.first << " x " << size.second << ", case " << &c - cases);
      OpenPicture(size.first, size.second, c.id);
      ExpectCommandMatchesEngine(c);
    }
  }
}

TEST_F(EffectCommandTest, ContrastZeroLeavesThePictureAsItWas) {
  const std::vector<BYTE> before = PictureBytes(Image(), Image().pixels);
  AnswerDialog(IDD_TONE, Sliders({0}));
  Dispatch(32834);
  EXPECT_EQ(PictureBytes(Image(), Image().pixels), before);
  EXPECT_EQ(doc->m_nHistoryLast, 0);
}

// Composition mode's picture: the chosen earlier step in the base layer, the
// current one in the over layer, the blend weights in the mask.
TEST_F(EffectCommandTest, OverLayerCommandsColourTheOverLayerSilently) {
  const struct {
    UINT id;
    std::vector<int> sliders;
    std::function<void(CQvImage&)> engine;  // on a copy whose base is the pixels
  } cases[] = {
      {32806, {30, -20, 10}, [](CQvImage& img) { img.ChangeCMYToOver(30, -20, 10); }},
      {32808, {200, 50, 128}, [](CQvImage& img) { img.ColorAverageToOver(200, 50, 128); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    OpenPicture(9, 4, c.id);
    // Without a base layer (outside composition mode): nothing, no dialog.
    const int shown = dialogsShown;
    Dispatch(c.id);
    EXPECT_EQ(dialogsShown, shown);
    EXPECT_EQ(Image().overPixels, nullptr);

    Image().basePixels = Image().AllocLayer(true);
    Image().overPixels = Image().AllocLayer(true);
    Image().maskPixels = Image().AllocLayer(true);
    CQvImage expected;
    expected.width = Image().width;
    expected.height = Image().height;
    expected.basePixels = expected.AllocLayer(false);
    std::memcpy(expected.basePixels, Image().pixels, static_cast<size_t>(Image().LayerBytes()));
    c.engine(expected);
    const std::vector<BYTE> pixels = LayerBytes(Image(), Image().pixels);
    const int last = doc->m_nHistoryLast;
    const size_t lines = HistoryLines().size();
    host.log.clear();

    AnswerDialog(IDD_COLOR_ADJUST, Sliders(c.sliders));
    Dispatch(c.id);
    EXPECT_EQ(PictureBytes(Image(), Image().overPixels), PictureBytes(expected, expected.overPixels));
    EXPECT_EQ(Image().overChanged, 1);
    EXPECT_EQ(PictureBytes(Image(), Image().maskPixels), std::vector<BYTE>(3u * 9 * 4, 255));
    EXPECT_EQ(Image().basePixels, nullptr);
    EXPECT_EQ(LayerBytes(Image(), Image().pixels), pixels);
    // A step of the pixels as they were, with no line and no status text.
    EXPECT_EQ(doc->m_nHistoryLast, last + 1);
    EXPECT_EQ(HistoryFilePixels(last + 1), pixels);
    EXPECT_EQ(HistoryLines().size(), lines);
    for (const std::string& e : host.log) EXPECT_NE(e.rfind("text ", 0), 0u) << e;
    EXPECT_TRUE(host.frameEnabled);
  }
}
