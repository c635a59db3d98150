// The layer, mask and hidden edge commands against direct layer and engine
// calls: the fill, the new solid image, the over-layer tools, the mask
// ramps, the base copied into the over layer, the lighten-over and the five
// edge and mesh effects of the composition variant.
#include <fstream>
#include <iterator>

#include "effects/commands/EffectCommand.h"
#include "effects/engine/EffectKernels.h"
#include "model/document/CSolidColorDlg.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/Surface.h"
#include "res/CutOutResources.h"
#include "tests/effects/commands/EffectCommandFixture.h"

namespace {

// A copy of the image's layers, to run the documented call on.
std::unique_ptr<CQvImage> CopyOf(const CQvImage& img) {
  auto copy = std::make_unique<CQvImage>();
  copy->width = img.width;
  copy->height = img.height;
  copy->bytesPerPixel = 3;
  for (BYTE* CQvImage::*layer :
       {&CQvImage::basePixels, &CQvImage::pixels, &CQvImage::overPixels, &CQvImage::maskPixels}) {
    if (!(img.*layer)) continue;
    (*copy).*layer = copy->AllocLayer(false);
    std::memcpy((*copy).*layer, img.*layer, static_cast<size_t>(img.LayerBytes()));
  }
  return copy;
}

void ConvolveWith(CQvImage& img, const kernels::Kernel& k) { img.Convolve(k.Data(), k.size, k.divisor); }

std::vector<std::string> StatusTexts(const std::vector<std::string>& log) {
  std::vector<std::string> texts;
  for (const std::string& e : log)
    if (e.rfind("text ", 0) == 0) texts.push_back(e.substr(5));
  return texts;
}

}  // namespace

class LayerMaskTest : public EffectCommandTest {
 protected:
  // Composition mode's layers: base (an earlier state), over (the picture)
  // and mask, each with bytes of its own.
  void GiveLayers() {
    CQvImage& img = Image();
    img.basePixels = img.AllocLayer(false);
    img.overPixels = img.AllocLayer(false);
    img.maskPixels = img.AllocLayer(false);
    for (long long i = 0; i < img.LayerBytes(); ++i) {
      img.basePixels[i] = static_cast<BYTE>(i * 7 + 3);
      img.overPixels[i] = static_cast<BYTE>(i * 11 + 1);
      img.maskPixels[i] = static_cast<BYTE>(i * 5);
    }
  }
};

// Each over-layer, mask and base tool runs its one operation with its fixed
// arguments on the layers as they stand, shows its layer and records
// nothing; a tool whose layer is missing does nothing at all.
TEST_F(LayerMaskTest, LayerToolsMatchTheirLayerOperations) {
  const struct {
    UINT id;
    unsigned needs;  // layers without which it does nothing
    int display;     // display mode afterwards, 0: left as it was
    std::function<void(CQvImage&)> call;
  } cases[] = {
      {32810, effects::kNeedsOver, DISPLAY_OVER, [](CQvImage& i) { i.ChangeOverRGB(100, 50, 200); }},
      {32811, effects::kNeedsOver, DISPLAY_OVER, [](CQvImage& i) { i.ChangeOverCMY(0, 0, 200); }},
      {32813, effects::kNeedsOver, DISPLAY_OVER, [](CQvImage& i) { i.ChangeOverHSB(100, 50, 30); }},
      {32814, effects::kNeedsOver, DISPLAY_OVER, [](CQvImage& i) { i.ColorOverAverage(100, 200, 250); }},
      {32815, effects::kNeedsOver, DISPLAY_OVER,
       [](CQvImage& i) {
         const kernels::Kernel disc = kernels::Disc9();
         ASSERT_EQ(disc.divisor, 57);
         i.ConvolveOver(disc.Data(), 9, 57);
       }},
      {32799, 0, DISPLAY_COMPOSITE, [](CQvImage& i) { i.FillMaskGradientV(0, i.height - 1, 0, 255); }},
      {32800, 0, DISPLAY_COMPOSITE, [](CQvImage& i) { i.FillMaskGradientV(0, i.height - 1, 255, 0); }},
      {32801, 0, DISPLAY_COMPOSITE, [](CQvImage& i) { i.FillMaskGradientH(0, i.width - 1, 0, 255); }},
      {32802, 0, DISPLAY_COMPOSITE, [](CQvImage& i) { i.FillMaskGradientH(0, i.width - 1, 255, 0); }},
      {1, 0, DISPLAY_COMPOSITE,
       [](CQvImage& i) {
         i.BaseToOver();
         i.FillMask(255);
       }},
      {32857, effects::kNeedsBase, 0, [](CQvImage& i) { i.LightenOver(); }},
  };
  const std::pair<int, int> sizes[] = {{13, 11}, {9, 1}, {1, 6}};
  for (const auto& c : cases)
    for (const auto& size : sizes) {
      SCOPED_TRACE(::testing::Message() << "command " << c.id << " on " << size.first << " x " << size.second);
      OpenPicture(size.first, size.second, c.id);
      if (c.needs) {
        // Outside composition mode the image has its pixels only: nothing.
        const std::vector<BYTE> pixels = LayerBytes(Image(), Image().pixels);
        Dispatch(c.id);
        EXPECT_EQ(LayerBytes(Image(), Image().pixels), pixels);
        EXPECT_EQ(Image().overPixels, nullptr);
        EXPECT_EQ(Image().maskPixels, nullptr);
      }

      GiveLayers();
      g_pMainView->m_nDisplayMode = DISPLAY_MASK;
      std::unique_ptr<CQvImage> expected = CopyOf(Image());
      c.call(*expected);
      host.log.clear();
      ASSERT_TRUE(Dispatch(c.id));
      for (BYTE* CQvImage::*layer :
           {&CQvImage::basePixels, &CQvImage::pixels, &CQvImage::overPixels, &CQvImage::maskPixels})
        EXPECT_EQ(LayerBytes(Image(), Image().*layer), LayerBytes(*expected, (*expected).*layer));
      EXPECT_EQ(g_pMainView->m_nDisplayMode, c.display ? c.display : DISPLAY_MASK);
      EXPECT_EQ(doc->m_nHistoryLast, -1);
      EXPECT_TRUE(HistoryLines().empty());
      EXPECT_TRUE(host.frameEnabled);
      EXPECT_EQ(host.waitCursorDepth, 0);
    }
}

// A mask ramp shows the base at one end and the over layer at the other;
// a picture one row high has no ramp and keeps its mask.
TEST_F(LayerMaskTest, RisingRampShowsTheBaseAtTheBottomAndThePictureAtTheTop) {
  OpenPicture(4, 5);
  GiveLayers();
  Dispatch(32799);
  CQvImage& img = Image();
  const long long stride = img.Stride();
  EXPECT_EQ(img.maskPixels[0], 0);
  EXPECT_EQ(img.maskPixels[2 * stride], 127);  // 255 / 4 x 2, truncated
  EXPECT_EQ(img.maskPixels[4 * stride + 11], 255);
  EXPECT_EQ(img.maskChanged, 1);
  Surface surface(4, 5);
  CDC dc(&surface);
  img.Draw(&dc, 1.0f);  // the composite is made again before it is drawn
  EXPECT_EQ(img.pixels[0], img.basePixels[0]);
  EXPECT_EQ(img.pixels[4 * stride + 5], img.overPixels[4 * stride + 5]);

  OpenPicture(6, 1);
  GiveLayers();
  const std::vector<BYTE> mask = LayerBytes(Image(), Image().maskPixels);
  Dispatch(32799);
  EXPECT_EQ(LayerBytes(Image(), Image().maskPixels), mask);
}

// The five edge and mesh effects on composition mode's image: the base
// layer goes to the scratch file and back and is then freed, the engine
// reads the picture under a full mask, the step is recorded with the
// status texts and line of the row (the silent one has neither).
TEST_F(LayerMaskTest, EdgeAndMeshEffectsRunTheCompositionVariant) {
  const struct {
    UINT id;
    const char* name;  // "" for the silent one
    int heights;
    std::function<void(CQvImage&)> engine;  // base = the picture, pixels written
  } cases[] = {
      {32838, "輪郭抽出", 10, [](CQvImage& i) { ConvolveWith(i, kernels::EdgeRing7()); }},
      {32839, "", 0, [](CQvImage& i) { ConvolveWith(i, kernels::MeshCross11(10)); }},
      {32840, "網目", 10, [](CQvImage& i) { ConvolveWith(i, kernels::MeshCross11(21)); }},
      {32876, "輪郭抽出", 10, [](CQvImage& i) { ConvolveWith(i, kernels::EdgeGradient11()); }},
      {32877, "輪郭抽出", 12,
       [](CQvImage& i) {
         ConvolveWith(i, kernels::EdgeCorners7());
         for (long long b = 0; b < i.LayerBytes(); ++b) i.pixels[b] = static_cast<BYTE>(255 - i.pixels[b]);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    OpenPicture(17, 12, c.id);
    host.log.clear();
    const int last = doc->m_nHistoryLast;
    Dispatch(c.id);  // no base layer: nothing
    EXPECT_EQ(doc->m_nHistoryLast, last);
    EXPECT_TRUE(host.log.empty());

    GiveLayers();
    const std::vector<BYTE> base = LayerBytes(Image(), Image().basePixels);
    std::unique_ptr<CQvImage> expected = CopyOf(Image());
    expected->BackupPixels();
    c.engine(*expected);
    const int step = doc->m_nHistoryLast + 1;
    const size_t lines = HistoryLines().size();
    host.log.clear();
    ASSERT_TRUE(Dispatch(c.id));

    EXPECT_EQ(PictureBytes(Image(), Image().pixels), PictureBytes(*expected, expected->pixels));
    EXPECT_EQ(PictureBytes(Image(), Image().maskPixels), std::vector<BYTE>(3u * 17 * 12, 255));
    EXPECT_EQ(Image().basePixels, nullptr);
    std::ifstream scratch(doc->GetHistoryFileName(-1), std::ios::binary);
    EXPECT_EQ(std::vector<BYTE>((std::istreambuf_iterator<char>(scratch)), std::istreambuf_iterator<char>()), base);
    EXPECT_EQ(doc->m_nHistoryLast, step);
    EXPECT_EQ(HistoryFilePixels(step), LayerBytes(Image(), Image().pixels));
    const std::string name = c.name;
    if (name.empty()) {
      EXPECT_TRUE(StatusTexts(host.log).empty());
      EXPECT_EQ(HistoryLines().size(), lines);
    } else {
      EXPECT_EQ(StatusTexts(host.log),
                (std::vector<std::string>{name + "　：　編集の準備をしています。", name + "　：　マスクを初期化しています。",
                                          name, name + "　：　表示を更新しています。"}));
      EXPECT_EQ(host.progress.High(), c.heights * 12);
      EXPECT_EQ(SelectedLine(), name);
    }
    EXPECT_TRUE(host.frameEnabled);
  }
}

// The kernels' documented pictures: the ring makes a flat picture black,
// the cross's mean keeps it, the bright cross doubles it (limited to 255).
TEST_F(LayerMaskTest, EdgeKernelsOnAFlatPicture) {
  const struct {
    kernels::Kernel kernel;
    int sum;
    BYTE from, to;
  } cases[] = {
      {kernels::EdgeRing7(), 0, 90, 0},     {kernels::MeshCross11(21), 21, 90, 90},
      {kernels::MeshCross11(10), 21, 90, 189}, {kernels::MeshCross11(10), 21, 200, 255},
      {kernels::EdgeCorners7(), 0, 90, 0},  {kernels::EdgeGradient11(), 0, 90, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.kernel.Sum(), c.sum);
    CQvImage img(12, 12, c.from, c.from, c.from);
    ConvolveWith(img, c.kernel);
    EXPECT_EQ(PictureBytes(img, img.pixels), std::vector<BYTE>(3u * 144, c.to));
  }
  // The ring: -1 on the border, 24 in the middle, nothing between.
  const kernels::Kernel ring = kernels::EdgeRing7();
  EXPECT_EQ(ring.At(3, 3), 24);
  EXPECT_EQ(ring.At(0, 4), -1);
  EXPECT_EQ(ring.At(2, 4), 0);
  const kernels::Kernel cross = kernels::MeshCross11(21);
  EXPECT_EQ(cross.At(0, 10), 1);
  EXPECT_EQ(cross.At(3, 3), 1);
  EXPECT_EQ(cross.At(5, 4), 0);
}

// The fill: the document's solid-colour dialog (its colour from the
// profile), the standard flow; after an undo it removes the redo steps.
TEST_F(LayerMaskTest, FillPaintsTheDialogsColourAsOneStep) {
  ui::WriteProfileInt("color", "NewSolid", static_cast<int>(RGB(10, 200, 30)));
  doc->m_bSolidSizeEnabled = 0;
  ExpectCommandMatchesEngine({32807, "塗りつぶし", 2, static_cast<int>(res::cutout::IDD_SOLID_COLOR), nullptr,
                              [](CQvImage& img) { img.FillPixels(10, 200, 30); }});
  EXPECT_EQ(doc->m_bSolidSizeEnabled, 0);  // the fill leaves the size boxes as they are

  Dispatch(32832);
  Dispatch(32832);
  doc->OnEditUndo();
  AnswerDialog(res::cutout::IDD_SOLID_COLOR, nullptr);
  Dispatch(32807);
  EXPECT_EQ(doc->m_nHistoryLast, 2);
  EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"塗りつぶし", "反転", "塗りつぶし"}));
  EXPECT_FALSE(HistoryFileExists(3));
}

// The new solid image replaces the picture by a base layer of the chosen
// size and colour, shown in base display; the history stays; the cut image
// takes the new size.
TEST_F(LayerMaskTest, NewSolidImageReplacesThePictureWithoutAStep) {
  Dispatch(32832);
  doc->m_bSolidSizeEnabled = 0;
  doc->m_pWorkImage = MakeTestPicture(7, 5, 9);
  doc->m_bCutDone = 1;
  ui::WriteProfileInt("color", "NewSolid", static_cast<int>(RGB(255, 0, 0)));
  CQvImage* before = doc->m_pImage;

  AnswerDialog(res::cutout::IDD_SOLID_COLOR, nullptr, ui::IDCANCEL);
  Dispatch(32797);
  EXPECT_EQ(doc->m_pImage, before);
  EXPECT_EQ(doc->m_bSolidSizeEnabled, 1);

  AnswerDialog(res::cutout::IDD_SOLID_COLOR, [](ui::DialogControls& d) {
    d.SetDlgItemText(res::cutout::IDC_SOLID_WIDTH, "200");
    d.SetDlgItemText(res::cutout::IDC_SOLID_LENGTH, "100");
  });
  Dispatch(32797);
  CQvImage& img = Image();
  ASSERT_EQ(img.width, 200);
  ASSERT_EQ(img.height, 100);
  EXPECT_EQ(img.pixels, nullptr);
  EXPECT_EQ(img.name, "ベタ画像");
  const std::vector<BYTE> base = PictureBytes(img, img.basePixels);
  for (size_t i = 0; i < base.size(); i += 3) {
    ASSERT_EQ(base[i], 0);
    ASSERT_EQ(base[i + 1], 0);
    ASSERT_EQ(base[i + 2], 255);
  }
  EXPECT_EQ(g_pMainView->m_nDisplayMode, DISPLAY_BASE);
  EXPECT_EQ(doc->m_nHistoryLast, 0);
  EXPECT_EQ(HistoryLines(), std::vector<std::string>{"反転"});
  // The cut image follows the new size, both results showing the picture.
  ASSERT_EQ(doc->m_pWorkImage->width, 200);
  ASSERT_EQ(doc->m_pWorkImage->height, 100);
  EXPECT_EQ(LayerBytes(*doc->m_pWorkImage, doc->m_pWorkImage->pixels), LayerBytes(img, img.basePixels));
  EXPECT_EQ(LayerBytes(*doc->m_pWorkImage, doc->m_pWorkImage->overPixels), LayerBytes(img, img.basePixels));
  EXPECT_EQ(doc->m_bCutDone, 0);

  // An effect on it reads the base layer.
  Dispatch(32832);
  EXPECT_EQ(PictureBytes(Image(), Image().pixels)[2], 0);
  EXPECT_EQ(PictureBytes(Image(), Image().pixels)[1], 255);
}
