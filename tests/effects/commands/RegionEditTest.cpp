// The region edits and quick fixes on the cut image: each command against a
// direct engine call (pixels outside the polygon untouched), the history
// lines, the edit state with 編集を確定 and 確定の取り消し, a stop through the
// processing dialog's 中止, cut images of another size, and the saves of the
// left and right pictures.
#include <QPushButton>

#include <algorithm>
#include <optional>

#include "effects/commands/EffectFamilies.h"
#include "effects/commands/RegionEditCommand.h"
#include "effects/engine/EffectKernels.h"
#include "model/image/KitBinding.h"
#include "platform/qt/QtHost.h"
#include "platform/ui/Choosers.h"
#include "res/DocumentResources.h"
#include "res/RegionEditResources.h"
#include "res/effects/BlurTemplate.h"
#include "res/effects/ColorAdjustTemplate.h"
#include "res/effects/EnhanceTemplate.h"
#include "res/effects/MosaicTemplate.h"
#include "res/effects/SprayEffectTemplate.h"
#include "tests/effects/commands/EffectCommandFixture.h"
#include "views/CProcessingDlg.h"

using namespace res::effects;
using namespace res::region_edit;

namespace {

using Controls = std::function<void(ui::DialogControls&)>;

Controls Sliders(std::vector<std::pair<int, int>> positions) {
  return [positions](ui::DialogControls& d) {
    for (const auto& [id, position] : positions) d.SetTrackbarPos(id, position);
  };
}

// A concave outline and a self-crossing one (image pixels, y downwards).
const std::vector<CPoint> kConcave = {{4, 3}, {30, 5}, {33, 25}, {18, 14}, {6, 26}};
const std::vector<CPoint> kBowTie = {{3, 3}, {33, 25}, {33, 3}, {3, 25}};

constexpr UINT kInvert = 33130;
constexpr UINT kQuickBlur = 33114;

class RegionEditTest : public EffectCommandTest {
 protected:
  void SetUp() override {
    EffectCommandTest::SetUp();
    OpenWithCutImage(37, 29, 1);
    SetPoints(kConcave);
  }

  // A new picture in the image and the cut image, as the open command
  // leaves them: no edit yet.
  void OpenWithCutImage(int width, int height, unsigned seed) {
    OpenPicture(width, height, seed);
    delete doc->m_pWorkImage;
    doc->m_pWorkImage = new CQvImage();
    doc->RestoreWorkPixels();
    doc->m_nRegionEditState = 0;
  }

  void SetPoints(const std::vector<CPoint>& points) {
    doc->RemoveAllPoints();
    for (const CPoint& p : points) doc->AppendPoint(p.x, p.y, 255, 0, 0);
  }

  CQvImage& Work() { return *doc->m_pWorkImage; }
  bool Enabled(UINT id) { return ui::router().Update(id).enabled; }
  std::string TopLine() const { return frame->GetHistoryCount() ? frame->GetHistoryItemText(0) : std::string(); }

  // The image's pixels as base, the engine call, the pixels it leaves.
  template <class Call>
  std::vector<BYTE> EngineResult(Call call) {
    CQvImage expected;
    expected.width = Image().width;
    expected.height = Image().height;
    expected.bytesPerPixel = 3;
    expected.basePixels = expected.AllocLayer(false);
    std::memcpy(expected.basePixels, Image().pixels, static_cast<std::size_t>(Image().LayerBytes()));
    expected.pixels = expected.AllocLayer(false);
    std::memcpy(expected.pixels, Image().pixels, static_cast<std::size_t>(Image().LayerBytes()));
    call(expected);
    return LayerBytes(expected, expected.pixels);
  }

  // Pixels (column, stored row) farther than `reach` from every pixel of the
  // edit region keep the image's colour in the cut image.
  void ExpectUntouchedOutside(int reach) {
    CRgn region;
    CRect box;
    doc->BuildEditRegion(region, box);
    const int w = Image().width, h = Image().height;
    std::vector<bool> near(static_cast<std::size_t>(w * h), false);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (!region.PtInRegion(x, y)) continue;
        for (int v = std::max(0, y - reach); v <= std::min(h - 1, y + reach); ++v)
          for (int u = std::max(0, x - reach); u <= std::min(w - 1, x + reach); ++u) near[v * w + u] = true;
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (near[y * w + x]) continue;
        const long long i = y * Image().Stride() + 3 * x;
        ASSERT_EQ(std::memcmp(Work().pixels + i, Image().pixels + i, 3), 0) << "pixel " << x << ", " << y;
      }
  }
};

// A colour chooser is answered from the fixture; dialogs by template.
struct RegionCase {
  UINT id;
  const char* line;
  int templateId;  // 0: none (a colour chooser when `colour` is set)
  Controls set;
  std::function<BOOL(CQvImage&, CRgn*, CRect*)> engine;
  int reach;  // how far outside the polygon the edit may reach (mosaic cells)
  std::vector<std::pair<const char*, int>> profile;  // "section/key", value written
  std::optional<COLORREF> colour = std::nullopt;
};

}  // namespace

TEST_F(RegionEditTest, EachRegionEditMatchesItsEngineCallOnTheCutRegion) {
  const RegionCase cases[] = {
      {33127, "ノーマルモザイク", IDD_MOSAIC, Sliders({{1066, 5}, {1067, 4}}),
       [](CQvImage& i, CRgn* r, CRect* b) { return i.RegionMosaic(r, b, 5, 4); }, 5,
       {{"mosaic/tile_width", 5}, {"mosaic/tile_length", 4}}},
      {33134, "横ずらしモザイク", IDD_MOSAIC, Sliders({{1066, 6}, {1067, 3}}),
       [](CQvImage& i, CRgn* r, CRect* b) { return i.RegionShiftedMosaic(r, b, 6, 3, 0, 0); }, 6,
       {{"mosaic/tile_width", 6}, {"mosaic/tile_length", 3}}},
      {33135, "見えそうで見えないモザイク", IDD_MOSAIC, Sliders({{1066, 5}, {1067, 4}, {1068, 2}, {1069, 3}}),
       [](CQvImage& i, CRgn* r, CRect* b) { return i.RegionShiftedMosaic(r, b, 5, 4, 2, 3); }, 5,
       {{"mosaic/zurashi_width", 2}, {"mosaic/zurashi_length", 3}}},
      // The shade lightens one side and darkens the other.
      {33136, "板チョコモザイク", IDD_MOSAIC, Sliders({{1066, 7}, {1067, 5}, {1068, 2}, {1069, 30}}),
       [](CQvImage& i, CRgn* r, CRect* b) { return i.RegionTileMosaic(r, b, 7, 5, 2, 30, 30, 1); }, 7,
       {{"mosaic/tile_depth", 2}, {"mosaic/tile_noutan", 30}}},
      {33137, "レンガモザイク", IDD_MOSAIC, Sliders({{1066, 6}, {1067, 4}, {1068, 3}, {1069, 20}}),
       [](CQvImage& i, CRgn* r, CRect* b) { return i.RegionTileMosaic(r, b, 6, 4, 3, 20, 20, 2); }, 6,
       {{"mosaic/tile_width", 6}, {"mosaic/tile_depth", 3}}},
      {33129, "指定色で塗りつぶし", 0, nullptr,
       [](CQvImage& i, CRgn* r, CRect* b) { return i.RegionFillColor(r, b, 0x3060FF); }, 0,
       {{"color/nuritubushi", 0x3060FF}}, 0x3060FF},
      {33130, "反転", 0, nullptr, [](CQvImage& i, CRgn* r, CRect* b) { return i.RegionInvert(r, b); }, 0, {}},
      {33131, "最適色で塗りつぶし", 0, nullptr,
       [](CQvImage& i, CRgn* r, CRect* b) { return i.RegionFillBestColor(r, b); }, 0, {}},
      {33138, "スプレー", IDD_SPRAY_EFFECT, Sliders({{1066, 4}}),
       [](CQvImage& i, CRgn* r, CRect* b) { return i.RegionSpray(r, b, 4); }, 0, {{"spray/delta", 4}}},
      {33143, "ぼかし", IDD_BLUR, Sliders({{1066, 3}}),
       [](CQvImage& i, CRgn* r, CRect* b) { return i.RegionBlur(r, b, 3.0); }, 0, {{"bokashi/gauss_ar", 3}}},
      {33139, "水平ぼかし", IDD_BLUR, Sliders({{1066, 4}}),
       [](CQvImage& i, CRgn* r, CRect* b) { return i.RegionBlurHorizontal(r, b, 4.0); }, 0,
       {{"bokashi/gauss_ar", 4}}},
      {33140, "垂直ぼかし", IDD_BLUR, Sliders({{1066, 3}}),
       [](CQvImage& i, CRgn* r, CRect* b) { return i.RegionBlurVertical(r, b, 3.0); }, 0,
       {{"bokashi/gauss_ar", 3}}},
  };
  for (const std::vector<CPoint>& outline : {kConcave, kBowTie})
    for (const RegionCase& c : cases) {
      SCOPED_TRACE(std::to_string(c.id) + (outline.size() == 4 ? " bow tie" : " concave"));
      OpenWithCutImage(37, 29, c.id);
      SetPoints(outline);
      doc->OnCutOut();  // the cut image holds the remainder: the edit starts from the image
      const std::vector<BYTE> image = LayerBytes(Image(), Image().pixels);
      const std::vector<BYTE> want = EngineResult([&](CQvImage& img) {
        CRgn region;
        CRect box;
        doc->BuildCutRegion(img.height, region, box);
        ASSERT_TRUE(c.engine(img, &region, &box));
      });
      if (c.templateId) AnswerDialog(c.templateId, c.set);
      if (c.colour) AnswerColour(*c.colour);
      const int lines = frame->GetHistoryCount();

      ASSERT_TRUE(Dispatch(c.id));
      EXPECT_EQ(LayerBytes(Work(), Work().pixels), want);
      ExpectUntouchedOutside(c.reach);
      EXPECT_EQ(LayerBytes(Image(), Image().pixels), image);
      EXPECT_EQ(frame->GetHistoryCount(), lines + 1);
      EXPECT_EQ(TopLine(), c.line);
      EXPECT_EQ(doc->m_nRegionEditState, 1);
      EXPECT_EQ(doc->m_bBusy, 0);
      EXPECT_EQ(doc->m_nHistoryLast, -1);  // no undo step
      EXPECT_FALSE(g_pMainView->m_pProcessingDlg->isVisible());
      for (const auto& [key, value] : c.profile) {
        const std::string k = key;
        const auto slash = k.find('/');
        EXPECT_EQ(ui::GetProfileInt(k.substr(0, slash), k.substr(slash + 1), -1), value) << key;
      }
    }
}

TEST_F(RegionEditTest, EachQuickFixMatchesItsEngineCallOnTheWholeCutImage) {
  const struct {
    UINT id;
    int templateId;
    Controls set;
    std::function<BOOL(CQvImage&)> engine;
    const char* line;  // nullptr: the fix records nothing
  } cases[] = {
      {33113, IDD_ENHANCE, Sliders({{1066, 3}, {1067, 15}}),
       [](CQvImage& i) {
         const kernels::Kernel k = kernels::Focus(3);
         return i.CorrectFocus(k.Data(), k.size, k.divisor, 15 * 0.1f);
       },
       "ピント修正 ( 効果：3 , 強度：150% )"},
      {kQuickBlur, IDD_BLUR, Sliders({{1066, 4}}), [](CQvImage& i) { return i.RetouchBlur(4.0); }, nullptr},
      {33115, IDD_ENHANCE, Sliders({{1066, 7}, {1067, 5}}), [](CQvImage& i) { return i.RetouchDetail(7.0, 0.5f); },
       "精細 ( 効果：3 , 強度：50% )"},
      {33116, IDD_ENHANCE, Sliders({{1066, 2}, {1067, 128}}), [](CQvImage& i) { return i.RetouchMedian(2, 128.0); },
       "美肌 ( 効果：2 , 強度：50% )"},
      // The illustration's radius text is the radius - 3.
      {33117, IDD_ENHANCE, Sliders({{1066, 6}, {1067, 200}}), [](CQvImage& i) { return i.RetouchMedian(6, 200.0); },
       "イラスト ( 効果：3 , 強度：78% )"},
      {33118, IDD_COLOR_ADJUST, Sliders({{1068, -20}}),
       [](CQvImage& i) { return i.RetouchBrightnessVividness(0, 0, -20); }, "明るさ ( 効果：-20 )"},
      {33119, IDD_COLOR_ADJUST, Sliders({{1067, 10}}),
       [](CQvImage& i) { return i.RetouchBrightnessVividness(0, 10, 0); }, "鮮やかさ ( 効果：10 )"},
      // Slider 1067 at 200: a pixel is replaced when it strays more than 56.
      {33123, IDD_ENHANCE, Sliders({{1066, 2}, {1067, 200}}),
       [](CQvImage& i) { return i.RetouchNoiseRemoval(2, 56.0); }, "ノイズ除去 ( 効果：2 , 強度：78% )"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id));
    OpenWithCutImage(31, 23, c.id);
    doc->RemoveAllPoints();  // quick fixes need no points
    const std::vector<BYTE> want = EngineResult([&](CQvImage& img) { ASSERT_TRUE(c.engine(img)); });
    const std::vector<std::string> linesBefore = HistoryLines();
    AnswerDialog(c.templateId, c.set);
    ASSERT_TRUE(Dispatch(c.id));
    EXPECT_EQ(PictureBytes(Work(), Work().pixels), PictureBytes(Work(), want.data()));
    if (c.line) {
      EXPECT_EQ(TopLine(), c.line);
      EXPECT_EQ(doc->m_nRegionEditState, 1);
    } else {
      EXPECT_EQ(HistoryLines(), linesBefore);
      EXPECT_EQ(doc->m_nRegionEditState, 0);
    }
    EXPECT_EQ(doc->m_bShowingOriginal, 0);
    EXPECT_EQ(doc->m_bBusy, 0);
  }
}

// 0 after opening: only the edits; 1 after an edit: confirm and both saves;
// -1 after 編集を確定: take-back and both saves. The blur quick fix shows its
// result but leaves the state, so nothing can be confirmed after it alone.
TEST_F(RegionEditTest, EditConfirmAndTakeBackFollowTheEditState) {
  struct Expect {
    int state;
    bool confirm, takeBack, saves;
  };
  const auto check = [&](const char* when, const Expect& e) {
    SCOPED_TRACE(when);
    EXPECT_EQ(doc->m_nRegionEditState, e.state);
    EXPECT_EQ(Enabled(ID_CONFIRM_EDIT), e.confirm);
    EXPECT_EQ(Enabled(ID_UNDO_CONFIRM), e.takeBack);
    EXPECT_EQ(Enabled(ID_SAVE_RIGHT_IMAGE), e.saves);
    EXPECT_EQ(Enabled(ID_SAVE_LEFT_IMAGE), e.saves);
    EXPECT_TRUE(Enabled(kInvert));
    EXPECT_TRUE(Enabled(kQuickBlur));
  };
  const std::vector<BYTE> original = LayerBytes(Image(), Image().pixels);
  check("opened", {0, false, false, false});
  AnswerDialog(IDD_BLUR, Sliders({{1066, 3}}));
  Dispatch(kQuickBlur);
  EXPECT_NE(LayerBytes(Work(), Work().pixels), original);
  check("blur quick fix", {0, false, false, false});

  Dispatch(kInvert);
  const std::vector<BYTE> edited = LayerBytes(Work(), Work().pixels);
  check("edit", {1, true, false, true});
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), original);

  Dispatch(ID_CONFIRM_EDIT);
  check("confirmed", {-1, false, true, true});
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), edited);
  EXPECT_EQ(TopLine(), "編集を確定");

  Dispatch(ID_UNDO_CONFIRM);
  check("taken back", {1, true, false, true});
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), original);
  EXPECT_EQ(TopLine(), "確定の取り消し");

  Dispatch(ID_CONFIRM_EDIT);
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), edited);
  // Inverting the confirmed image gives the colours back inside the region.
  Dispatch(kInvert);
  EXPECT_EQ(LayerBytes(Work(), Work().pixels), original);
  EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"反転", "編集を確定", "確定の取り消し", "編集を確定", "反転"}));

  // While a long operation runs nothing starts.
  doc->m_bBusy = 1;
  for (UINT id : {ID_CONFIRM_EDIT, ID_UNDO_CONFIRM, ID_SAVE_LEFT_IMAGE, ID_SAVE_RIGHT_IMAGE, kQuickBlur})
    EXPECT_FALSE(Enabled(id)) << id;
  Dispatch(kInvert);
  Dispatch(ID_CONFIRM_EDIT);
  EXPECT_EQ(frame->GetHistoryCount(), 5);
  doc->m_bBusy = 0;
}

// The blur quick fix is no edit: after a confirmation it leaves the
// take-back offered, and the take-back still gives the image from before
// the confirmation (not the blur's intermediate rows, not the confirmed one).
TEST_F(RegionEditTest, BlurQuickFixKeepsAConfirmationTakeable) {
  const std::vector<BYTE> original = LayerBytes(Image(), Image().pixels);
  Dispatch(kInvert);
  Dispatch(ID_CONFIRM_EDIT);
  const std::vector<BYTE> confirmed = LayerBytes(Image(), Image().pixels);
  const std::vector<BYTE> blurred = EngineResult([](CQvImage& img) { img.RetouchBlur(3.0); });
  AnswerDialog(IDD_BLUR, Sliders({{1066, 3}}));
  Dispatch(kQuickBlur);
  EXPECT_EQ(PictureBytes(Work(), Work().pixels), PictureBytes(Work(), blurred.data()));
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), confirmed);
  EXPECT_TRUE(Enabled(ID_UNDO_CONFIRM));
  Dispatch(ID_UNDO_CONFIRM);
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), original);
}

TEST_F(RegionEditTest, ConfirmRightAfterACutGivesTheImageTheRemainder) {
  doc->OnCutOut();
  const std::vector<BYTE> remainder = LayerBytes(Work(), Work().pixels);
  Dispatch(ID_CONFIRM_EDIT);
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), remainder);
}

// Every edit starts from the image: an unconfirmed edit is replaced by the
// next one, region edit or quick fix, and inverting twice inverts once.
TEST_F(RegionEditTest, AnEditReplacesTheUnconfirmedOne) {
  const std::vector<BYTE> inverted = EngineResult([&](CQvImage& img) {
    CRgn region;
    CRect box;
    doc->BuildCutRegion(img.height, region, box);
    img.RegionInvert(&region, &box);
  });
  Dispatch(kInvert);
  Dispatch(kInvert);
  EXPECT_EQ(LayerBytes(Work(), Work().pixels), inverted);

  const std::vector<BYTE> blurred = EngineResult([](CQvImage& img) { img.RetouchBlur(5.0); });
  AnswerDialog(IDD_BLUR, Sliders({{1066, 5}}));
  Dispatch(kQuickBlur);
  EXPECT_EQ(PictureBytes(Work(), Work().pixels), PictureBytes(Work(), blurred.data()));
}

TEST_F(RegionEditTest, CommandsThatCannotRunChangeNothing) {
  const std::vector<BYTE> before = LayerBytes(Work(), Work().pixels);
  // Fewer than three points: no region edit, no dialog; quick fixes run.
  SetPoints({{1, 1}, {20, 20}});
  EXPECT_FALSE(Enabled(kInvert));
  EXPECT_TRUE(Enabled(kQuickBlur));
  Dispatch(33127);
  Dispatch(kInvert);
  EXPECT_EQ(dialogsShown, 0);
  // A cancelled dialog; a cancelled colour chooser also enables the frame.
  SetPoints(kConcave);
  Dispatch(33127);
  host.frameEnabled = false;
  Dispatch(33129);
  EXPECT_TRUE(host.frameEnabled);
  EXPECT_EQ(dialogsShown, 2);
  EXPECT_EQ(LayerBytes(Work(), Work().pixels), before);
  EXPECT_EQ(frame->GetHistoryCount(), 0);
  EXPECT_EQ(doc->m_nRegionEditState, 0);
  // No cut image: nothing is enabled or run.
  delete doc->m_pWorkImage;
  doc->m_pWorkImage = nullptr;
  for (UINT id : {kInvert, kQuickBlur, ID_CONFIRM_EDIT, ID_SAVE_RIGHT_IMAGE}) EXPECT_FALSE(Enabled(id)) << id;
  Dispatch(kInvert);
  Dispatch(ID_CONFIRM_EDIT);
  EXPECT_EQ(frame->GetHistoryCount(), 0);
}

// 中止 pressed in the processing dialog while the edit runs: the operation
// says so once and stops, and both images are as they were before the edit
// (the remainder of the cut, and the image before a confirmation, which the
// take-back still restores). No line, and the state stays.
TEST_F(RegionEditTest, StopThroughTheProcessingDialogLeavesBothImagesAsTheyWere) {
  OpenWithCutImage(40, 60, 3);
  SetPoints({{2, 2}, {37, 4}, {35, 57}, {5, 55}});
  doc->OnCutOut();
  Dispatch(ID_CONFIRM_EDIT);  // the remainder becomes the image; the base keeps the opened picture
  const std::vector<BYTE> opened = LayerBytes(Work(), Work().basePixels);

  qtui::QtHost qtHost;  // over the fixture's host: the pump and the real dialog
  qtHost.SetPumpInterval(std::chrono::microseconds(0));
  std::vector<std::string> messages;
  ui::ScopedResponder answer([&](ui::ModalRequest& q) {
    if (q.kind == ui::ModalKind::MessageBox) {
      messages.push_back(q.text);
      return ui::IDOK;
    }
    return Respond(q);
  });
  struct Run {
    UINT id;
    int templateId;
    Controls set;
  };
  for (const Run& run : {Run{kInvert, 0, nullptr}, Run{33143, IDD_BLUR, Sliders({{1066, 3}})},
                         Run{kQuickBlur, IDD_BLUR, Sliders({{1066, 3}})}}) {
    SCOPED_TRACE(run.id);
    int asked = 0;
    qtHost.SetProcessingQuery([&] {
      if (++asked == 5) g_pMainView->m_pProcessingDlg->ClickDlgButton(res::IDC_ABORT_PROCESSING);
      return doc->m_bBusy != 0;
    });
    const std::vector<BYTE> image = LayerBytes(Image(), Image().pixels);
    const std::vector<BYTE> pixels = LayerBytes(Work(), Work().pixels);
    const std::vector<BYTE> base = LayerBytes(Work(), Work().basePixels);
    const std::vector<std::string> lines = HistoryLines();
    messages.clear();
    if (run.templateId) AnswerDialog(run.templateId, run.set);
    Dispatch(run.id);
    EXPECT_GE(asked, 5);
    EXPECT_EQ(messages, std::vector<std::string>{"処理を中止しました。"});
    EXPECT_EQ(LayerBytes(Image(), Image().pixels), image);
    EXPECT_EQ(LayerBytes(Work(), Work().pixels), pixels);
    EXPECT_EQ(LayerBytes(Work(), Work().basePixels), base);
    EXPECT_EQ(HistoryLines(), lines);
    EXPECT_EQ(doc->m_nRegionEditState, -1);
    EXPECT_EQ(doc->m_bBusy, 0);
    EXPECT_FALSE(g_pMainView->m_pProcessingDlg->isVisible());
  }
  qtHost.SetProcessingQuery(nullptr);
  Dispatch(ID_UNDO_CONFIRM);
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), opened);
}

// The image took another size (a resize, a new solid image, an undo): the
// cut image follows it before anything is copied, and what it held of the
// old picture is no edit any more.
TEST_F(RegionEditTest, ACutImageOfAnotherSizeIsRebuiltFirst) {
  struct Case {
    const char* what;
    int state;  // the state before the image's size changed
    UINT id;
  };
  for (const Case& c : {Case{"edit", 1, kInvert}, Case{"confirm", 1, ID_CONFIRM_EDIT},
                        Case{"take-back", -1, ID_UNDO_CONFIRM}, Case{"quick fix", 1, kQuickBlur}}) {
    SCOPED_TRACE(c.what);
    OpenWithCutImage(37, 29, 2);
    Dispatch(kInvert);
    if (c.state < 0) Dispatch(ID_CONFIRM_EDIT);
    ASSERT_EQ(doc->m_nRegionEditState, c.state);
    OpenPicture(52, 41, 9);  // the new size, the cut image left behind
    const std::vector<BYTE> image = LayerBytes(Image(), Image().pixels);
    const int lines = frame->GetHistoryCount();
    if (c.id == kQuickBlur) AnswerDialog(IDD_BLUR, Sliders({{1066, 3}}));
    Dispatch(c.id);
    ASSERT_EQ(Work().width, 52);
    ASSERT_EQ(Work().height, 41);
    EXPECT_EQ(LayerBytes(Image(), Image().pixels), image);
    if (c.id == kInvert) {
      const std::vector<BYTE> want = EngineResult([&](CQvImage& img) {
        CRgn region;
        CRect box;
        doc->BuildCutRegion(img.height, region, box);
        img.RegionInvert(&region, &box);
      });
      EXPECT_EQ(LayerBytes(Work(), Work().pixels), want);
      EXPECT_EQ(doc->m_nRegionEditState, 1);
    } else if (c.id == kQuickBlur) {
      EXPECT_EQ(doc->m_nRegionEditState, 0);
    } else {
      // Nothing to confirm or take back: the image keeps its pixels.
      EXPECT_EQ(LayerBytes(Work(), Work().pixels), image);
      EXPECT_EQ(doc->m_nRegionEditState, 0);
      EXPECT_EQ(frame->GetHistoryCount(), lines);
    }
  }
}

// A cut image rebuilt at the image's new size by the undo has no base: the
// take-back then has nothing to restore and must not leave the image
// without pixels.
TEST_F(RegionEditTest, TakeBackAfterTheCutImageLostItsBaseKeepsTheImage) {
  Dispatch(kInvert);
  Dispatch(ID_CONFIRM_EDIT);
  CQvImage::FreeLayer(Work().basePixels);
  const std::vector<BYTE> image = LayerBytes(Image(), Image().pixels);
  Dispatch(ID_UNDO_CONFIRM);
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), image);
}

class RegionEditSaveTest : public RegionEditTest {
 protected:
  void SetUp() override {
    RegionEditTest::SetUp();
    LoadIk5Libraries(std::string(ZANTHORP_BUILD_DIR) + "/lib");
    ASSERT_TRUE(dir.isValid());
  }
  // The document goes first: a picture whose save failed still holds its
  // kit image, released through the kit.
  void TearDown() override {
    RegionEditTest::TearDown();
    FreeIk5Libraries();
  }
  QTemporaryDir dir;
};

TEST_F(RegionEditSaveTest, LeftAndRightPicturesSaveAsJpegWithALine) {
  Dispatch(kInvert);
  const struct {
    UINT id;
    const char* line;
    bool right;
  } cases[] = {{ID_SAVE_RIGHT_IMAGE, "右の画像を保存", true}, {ID_SAVE_LEFT_IMAGE, "左の画像を保存", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string path = dir.filePath(c.right ? "right.jpg" : "left.jpg").toStdString();
    ui::ModalRequest asked;
    std::string answerPath = path;
    ui::ScopedResponder answer([&](ui::ModalRequest& q) {
      if (q.kind != ui::ModalKind::FileSave) return Respond(q);
      asked = q;
      if (answerPath.empty()) return ui::IDCANCEL;
      q.path = answerPath;
      return ui::IDOK;
    });
    host.log.clear();
    Dispatch(c.id);
    EXPECT_EQ(asked.defaultExt, ".jpg");
    EXPECT_EQ(asked.path, "名称未設定");
    EXPECT_EQ(asked.filter, "Jpegファイル(*.jpg)|*.jpg");
    EXPECT_TRUE(asked.flags & ui::kOverwritePrompt);
    EXPECT_TRUE(asked.flags & ui::kHideReadOnly);
    EXPECT_EQ(TopLine(), std::string(c.line) + " ( " + path + " )");
    EXPECT_EQ(host.log, (std::vector<std::string>{"frame off", "cursor on", "frame on", "cursor off"}));
    CQvImage saved;
    ASSERT_TRUE(saved.LoadImageFile(path.c_str()));
    const CQvImage& source = c.right ? Work() : Image();
    EXPECT_EQ(saved.width, source.width);
    EXPECT_EQ(saved.height, source.height);

    // Cancel, then a failure: nothing but the message; the state stays.
    const int lines = frame->GetHistoryCount();
    answerPath.clear();
    Dispatch(c.id);
    answerPath = dir.filePath("missing/folder.jpg").toStdString();
    host.log.clear();
    Dispatch(c.id);
    EXPECT_EQ(host.log, (std::vector<std::string>{"frame off", "cursor on", "message ファイルを保存できませんでした。",
                                                  "frame on", "cursor off"}));
    EXPECT_EQ(frame->GetHistoryCount(), lines);
    EXPECT_EQ(doc->m_nRegionEditState, 1);
    EXPECT_EQ(doc->m_bBusy, 0);
  }
}

// A picture of no pixels (a layer of no bytes, as an image of width 0 has):
// every effect, region edit and quick fix is refused before its dialog, with
// no step, no line and no message, whatever the dialogs would answer.
TEST_F(RegionEditTest, EveryCommandOnAPictureOfNoPixelsIsRefused) {
  for (CQvImage** slot : {&doc->m_pImage, &doc->m_pWorkImage}) {
    delete *slot;
    *slot = new CQvImage();
    (*slot)->bytesPerPixel = 3;
    (*slot)->pixels = (*slot)->AllocLayer(true);
  }
  SetPoints(kConcave);
  ui::ScopedResponder answer([this](ui::ModalRequest& q) {
    if (q.kind == ui::ModalKind::Dialog || q.kind == ui::ModalKind::Colour) ++dialogsShown;
    return ui::IDOK;
  });
  std::vector<UINT> ids;
  for (const effects::EffectCommand& row : effects::AllEffectCommands()) ids.push_back(row.id);
  for (const effects::RegionEditCommand& row : effects::AllRegionEditCommands()) ids.push_back(row.id);
  for (UINT id : ids) {
    SCOPED_TRACE(id);
    Dispatch(id);
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_EQ(Image().width, 0);
    EXPECT_EQ(doc->m_nHistoryLast, -1);
    EXPECT_EQ(doc->m_nRegionEditState, 0);
  }
  EXPECT_EQ(frame->GetHistoryCount(), 0);
  EXPECT_TRUE(host.messages.empty());
}
