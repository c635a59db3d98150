// The effect dialogs' templates as designed: id, caption and size of each
// dialog, the sizes of its preview and thumbnail frames (the preview frame's
// size is the size of the previewed region), the places of the controls the
// design fixes, and the look every slider's value box shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/effects/AddNoiseTemplate.h"
#include "res/effects/BeadsTemplate.h"
#include "res/effects/BlindTemplate.h"
#include "res/effects/BlurTemplate.h"
#include "res/effects/ButtonEffectTemplate.h"
#include "res/effects/CircleMosaicTemplate.h"
#include "res/effects/ColorAdjustTemplate.h"
#include "res/effects/ColorFilterTemplate.h"
#include "res/effects/CrystalTemplate.h"
#include "res/effects/CustomFilterTemplate.h"
#include "res/effects/CylinderTemplate.h"
#include "res/effects/EnhanceTemplate.h"
#include "res/effects/GlassEffectTemplate.h"
#include "res/effects/HistogramTemplate.h"
#include "res/effects/HueFilterTemplate.h"
#include "res/effects/HueGradationTemplate.h"
#include "res/effects/JapanesePaperTemplate.h"
#include "res/effects/LightDiffusionTemplates.h"
#include "res/effects/LightSourceTemplate.h"
#include "res/effects/LiquidTemplate.h"
#include "res/effects/MetalTemplate.h"
#include "res/effects/MinMaxFilterTemplate.h"
#include "res/effects/MosaicTemplate.h"
#include "res/effects/OutlineTemplate.h"
#include "res/effects/PaintingTemplate.h"
#include "res/effects/PatternTemplate.h"
#include "res/effects/PileTemplate.h"
#include "res/effects/PyramidTemplate.h"
#include "res/effects/RandomShapeMosaicTemplate.h"
#include "res/effects/ResizeTemplate.h"
#include "res/effects/RollTemplate.h"
#include "res/effects/ShakeDirectionTemplate.h"
#include "res/effects/ShakeOffsetTemplate.h"
#include "res/effects/SketchTemplate.h"
#include "res/effects/SprayEffectTemplate.h"
#include "res/effects/SprayMoveTemplate.h"
#include "res/effects/TileMosaicTemplate.h"
#include "res/effects/ToneTemplate.h"
#include "res/effects/WeaveTemplate.h"

using namespace res;
using namespace res::effects;

namespace {

// The control of a template with the id, or, for labels without one, with
// the text; nullptr when there is none.
const Control* Find(const DialogTemplate& t, int id, const char* text = nullptr) {
  // Returns the first control whose id matches and, when text is given, whose text matches as
  // well, so several labels sharing one id can be told apart by their caption.
  for (const Control& c : t.controls)
    if (c.id == id && (!text || c.text == text)) return &c;
  // Callers treat this as absence: ExpectSize expects it for kAbsent rows, and the placement test
  // stops at it through ASSERT_NE.
  return nullptr;
}

// Only width and height in the template's dialog units; the position is not compared in the frame
// table.
struct Size {
  int cx, cy;
};
// A negative width is the marker ExpectSize reads: the template must have no control with the id
// at all.
constexpr Size kAbsent{-1, -1};     // the template has no such control
// Both zero makes ExpectSize return at once without even looking the control up.
constexpr Size kUnchecked{0, 0};    // the design leaves the size open

// One row per dialog template; tpl refers to a template constant held for the whole run, so the
// array of references stays valid through the loop.
struct TemplateCase {
  const DialogTemplate& tpl;
  int id;
  const char* caption;
  Size dialog;
  Size preview;    // control 1063, or the custom filter's 1178
  Size thumbnail;  // control 1064, or the custom filter's 1177
  // Defaults let most rows give only six fields; the custom filter row passes its own pair, so
  // 1178 and 1177 are checked there instead.
  int previewId = IDC_PREVIEW;
  int thumbnailId = IDC_THUMBNAIL;
};

// Three outcomes from the expected size: {0, 0} skips the check, a negative width expects the
// control to be missing, and anything else requires the control and compares its width and height.
void ExpectSize(const DialogTemplate& t, int id, Size expected, const char* what) {
  if (expected.cx == 0 && expected.cy == 0) return;
  const Control* c = Find(t, id);
  // Only the width is tested for the absent marker, so kAbsent relies on its cx being -1.
  if (expected.cx < 0) {
    EXPECT_EQ(c, nullptr) << what << " " << id;
    return;
  }
  // Inside this void helper ASSERT_NE only returns from the helper, so a missing frame fails the
  // row while the loop goes on to the thumbnail and the next template.
  ASSERT_NE(c, nullptr) << what << " " << id;
  EXPECT_EQ(c->rect.cx, expected.cx) << what << " " << id;
  EXPECT_EQ(c->rect.cy, expected.cy) << what << " " << id;
}

}  // namespace

// Checks each template's id, caption, font, overall size and the sizes of its preview and
// thumbnail frames against the design table below.
TEST(EffectDialogTemplates, DialogsAndTheirFramesAreSizedAsDesigned) {
  const TemplateCase cases[] = {
      {kLightCloudTemplate, 160, "クラウド", {263, 229}, {107, 115}, {130, 115}},
      {kLightLineTemplate, 157, "ライン", {254, 244}, {102, 116}, {130, 115}},
      {kLightCrossTemplate, 158, "クロス", {251, 254}, {98, 116}, {130, 115}},
      {kLightSnowTemplate, 159, "スノー", {254, 270}, {99, 115}, {130, 115}},
      {kBlurTemplate, 137, "ぼかし", {309, 235}, {95, 111}, {192, 178}},
      {kBlindTemplate, 179, "ﾀﾞｲｱﾛｸﾞ", kUnchecked, {151, 165}, {136, 115}},
      {kMinMaxFilterTemplate, 147, "ﾀﾞｲｱﾛｸﾞ", kUnchecked, {158, 115}, {130, 115}},
      {kShakeDirectionTemplate, 140, "ぶれ", kUnchecked, {124, 115}, {138, 134}},
      {kButtonEffectTemplate, 180, "ボタン", kUnchecked, kAbsent, kUnchecked},
      {kPyramidTemplate, 161, "四角錘", kUnchecked, {144, 114}, {130, 114}},
      {kCircleMosaicTemplate, 149, "円形", kUnchecked, {174, 199}, {154, 138}},
      {kPatternTemplate, 185, nullptr, kUnchecked, {151, 165}, {136, 115}},
      // 1063 is the second colour's swatch here; 1064 shows the whole picture.
      {kColorFilterTemplate, 187, "カラーフィルタ（２色指定）", {339, 243}, {38, 39}, {142, 173}},
      {kHistogramTemplate, 141, "ヒストグラム補正", kUnchecked, {150, 106}, {150, 106}},
      {kCustomFilterTemplate, 139, "カスタムフィルタ", {447, 293}, {117, 95}, {118, 116}, 1178, 1177},
      {kHueGradationTemplate, 190, "色相グラデーション", kUnchecked, {107, 115}, {130, 115}},
      {kBeadsTemplate, 148, "ビーズ", {339, 266}, {179, 188}, {130, 115}},
      {kLightSourceTemplate, 174, "光源", {337, 216}, kAbsent, {150, 168}},
      {kPileTemplate, 195, "ﾀﾞｲｱﾛｸﾞ", {315, 247}, {151, 165}, {136, 115}},
      {kLiquidTemplate, 177, "液体", {270, 171}, {134, 107}, {111, 106}},
      {kPaintingTemplate, 155, "絵画", {291, 160}, {131, 99}, {130, 115}},
      {kMetalTemplate, 176, "金属化", {291, 188}, {137, 115}, {130, 115}},
      {kHueFilterTemplate, 188, "カラーフィルタ（単一色相）", kUnchecked, kAbsent, {142, 168}},
      {kMosaicTemplate, 150, "板チョコ", {290, 285}, {71, 81}, {130, 115}},
      {kAddNoiseTemplate, 144, "ノイズを加える", kUnchecked, {136, 121}, {135, 101}},
      {kColorAdjustTemplate, 136, "ﾀﾞｲｱﾛｸﾞ", kUnchecked, {90, 99}, {166, 154}},
      {kShakeOffsetTemplate, 146, "ぶれ", kUnchecked, kAbsent, kAbsent},
      {kToneTemplate, 143, "W", kUnchecked, {170, 153}, {136, 114}},
      {kRollTemplate, 198, "ﾀﾞｲｱﾛｸﾞ", {355, 215}, kAbsent, {170, 200}},
      {kSprayEffectTemplate, 175, "スプレー", {315, 211}, {78, 83}, {130, 115}},
      {kTileMosaicTemplate, 186, "ﾀﾞｲｱﾛｸﾞ", {315, 193}, {151, 165}, {136, 115}},
      {kGlassEffectTemplate, 156, "ガラス効果", {331, 221}, {169, 171}, {133, 115}},
      {kSprayMoveTemplate, 191, "スプレー（移動）", {363, 225}, kAbsent, {194, 107}},
      {kRandomShapeMosaicTemplate, 182, "ランダムな三角形", {263, 189}, {106, 117}, {139, 118}},
      {kCrystalTemplate, 152, "結晶", {339, 245}, {179, 188}, {130, 115}},
      {kWeaveTemplate, 154, "ツイル", {339, 245}, {179, 118}, {130, 115}},
      {kCylinderTemplate, 151, "円筒", {359, 310}, {194, 220}, {130, 115}},
      {kJapanesePaperTemplate, 181, "和紙", {291, 163}, {131, 93}, {130, 115}},
      {kEnhanceTemplate, 138, "アンシャープマスク", {319, 266}, {94, 109}, {196, 172}},
      {kResizeTemplate, 193, "拡大・縮小", {251, 117}, kAbsent, kAbsent},
      {kCleanReduceTemplate, 196, "綺麗に縮小", {291, 243}, {135, 129}, {130, 129}},
      {kOutlineTemplate, 162, "輪郭を描く", {283, 212}, {122, 105}, {138, 106}},
      {kSketchTemplate, 178, "ﾀﾞｲｱﾛｸﾞ", {289, 272}, {121, 137}, {140, 106}},
  };
  // SCOPED_TRACE with the row's id tags every failure from the checks below, since one loop covers
  // all the templates.
  for (const TemplateCase& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.tpl.id, c.id);
    // A null caption skips the comparison; the pattern template's row uses it.
    if (c.caption) {
      EXPECT_EQ(c.tpl.caption, c.caption);
    }
    // Every template in the table must use the same face at 9 points.
    EXPECT_EQ(c.tpl.fontFace, "ＭＳ Ｐゴシック");
    EXPECT_EQ(c.tpl.fontPoints, 9);
    // Only the width decides, so kUnchecked, whose width is zero, skips both the width and height
    // comparisons.
    if (c.dialog.cx) {
      EXPECT_EQ(c.tpl.rect.cx, c.dialog.cx);
      EXPECT_EQ(c.tpl.rect.cy, c.dialog.cy);
    }
    // Each frame goes through ExpectSize with the row's ids, for example the custom filter row
    // checks control 1178 for 117 x 95 and 1177 for 118 x 116.
    ExpectSize(c.tpl, c.previewId, c.preview, "preview");
    ExpectSize(c.tpl, c.thumbnailId, c.thumbnail, "thumbnail");
  }
}

// Controls whose place and size the design fixes, where a dialog's own
// layout could drift from it. Texts that the stand-in face sets wider shrink
// to fit their control (platform/qt/TextFit.h), so the designed sizes hold.
TEST(EffectDialogTemplates, ControlsStandWhereTheDesignPlacesThem) {
  // One fixed control: which template, which id, its text and the full rectangle it must occupy.
  struct Case {
    const DialogTemplate& tpl;
    int id;
    const char* text;  // the control's text, which also finds labels without an id
    // Position and size in dialog units, compared field by field below.
    DluRect rect;
  };
  const Case cases[] = {
      {kTileMosaicTemplate, 1185, "一辺の長さ", {174, 137, 34, 8}},
      {kTileMosaicTemplate, IDC_SLIDER1, "", {213, 137, 68, 14}},
      {kTileMosaicTemplate, IDC_VALUE1, "", {283, 137, 23, 14}},
      {kWeaveTemplate, 1187, "右から", {13, 163, 35, 10}},
      {kWeaveTemplate, 1062, "左から", {52, 163, 35, 10}},
      {kWeaveTemplate, 1195, "上から", {90, 163, 35, 10}},
      {kWeaveTemplate, 1072, "下から", {128, 163, 35, 10}},
      {kWeaveTemplate, 1060, "左右１", {13, 187, 34, 10}},
      {kWeaveTemplate, 1061, "左右２", {52, 187, 34, 10}},
      {kWeaveTemplate, 1193, "上下１", {90, 187, 34, 10}},
      {kWeaveTemplate, 1194, "上下２", {128, 187, 34, 10}},
      {kWeaveTemplate, 1059, "編目１", {13, 209, 34, 10}},
      {kWeaveTemplate, 1188, "編目２", {52, 209, 34, 10}},
      {kWeaveTemplate, 1073, "球面", {90, 209, 30, 10}},
      {kWeaveTemplate, 1075, "四角錘", {128, 209, 37, 10}},
      {kEnhanceTemplate, IDC_ENHANCE_CAPTION1, "強度", {7, 201, 15, 8}},
      {kEnhanceTemplate, IDC_ENHANCE_CAPTION2, "効果", {7, 227, 15, 8}},
      {kJapanesePaperTemplate, IDC_VALUE3, "", {115, 134, 23, 14}},
  };
  for (const Case& c : cases) {
    // The trace joins template id, control id and text, because many rows share one template and
    // the weave rows differ only by id and label.
    SCOPED_TRACE(std::to_string(c.tpl.id) + " " + std::to_string(c.id) + " " + c.text);
    // The text is never null in these rows, so every row's text takes part in the match, slider
    // and value-box rows included.
    const Control* control = Find(c.tpl, c.id, c.text);
    // ASSERT ends the whole test at the first control that cannot be found, leaving the later rows
    // unchecked.
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->rect.x, c.rect.x);
    EXPECT_EQ(control->rect.y, c.rect.y);
    EXPECT_EQ(control->rect.cx, c.rect.cx);
    EXPECT_EQ(control->rect.cy, c.rect.cy);
  }
}

// A slider's value box is a read-only edit, right-aligned and bordered, in
// every dialog.
TEST(EffectDialogTemplates, EveryValueBoxIsReadOnlyRightAlignedAndBordered) {
  // The list leaves out the shake-direction, custom filter, add-noise, resize and clean-reduce
  // templates, so their value boxes are not checked by this test.
  const DialogTemplate* templates[] = {
      &kLightCloudTemplate,  &kLightLineTemplate,     &kLightCrossTemplate,         &kLightSnowTemplate,
      &kBlurTemplate,        &kBlindTemplate,         &kMinMaxFilterTemplate,       &kButtonEffectTemplate,
      &kPyramidTemplate,     &kCircleMosaicTemplate,  &kPatternTemplate,            &kColorFilterTemplate,
      &kHistogramTemplate,   &kHueGradationTemplate,  &kBeadsTemplate,              &kLightSourceTemplate,
      &kPileTemplate,        &kLiquidTemplate,        &kPaintingTemplate,           &kMetalTemplate,
      &kHueFilterTemplate,   &kMosaicTemplate,        &kColorAdjustTemplate,        &kShakeOffsetTemplate,
      &kToneTemplate,        &kRollTemplate,          &kSprayEffectTemplate,        &kTileMosaicTemplate,
      &kGlassEffectTemplate, &kSprayMoveTemplate,     &kRandomShapeMosaicTemplate,  &kCrystalTemplate,
      &kWeaveTemplate,       &kCylinderTemplate,      &kJapanesePaperTemplate,      &kEnhanceTemplate,
      &kOutlineTemplate,     &kSketchTemplate,
  };
  // The same seven ids are probed in every template; a template that lacks some of them just skips
  // those.
  const int boxes[] = {IDC_VALUE1, IDC_VALUE2, IDC_VALUE3, IDC_VALUE4, IDC_VALUE5, 1102, 1103};
  for (const DialogTemplate* t : templates) {
    for (int id : boxes) {
      const Control* c = Find(*t, id);
      // Only edit controls are checked: an id that is missing or names another kind of control
      // adds no expectation, so a template without value boxes passes silently.
      if (!c || c->kind != Edit) continue;
      // Set only after a match, so each failure names the template and the box whose style is
      // wrong.
      SCOPED_TRACE(std::to_string(t->id) + " " + std::to_string(id));
      // The three style flags are tested one by one so the failure shows which flag a box lacks.
      EXPECT_TRUE(c->style & ES_READONLY);
      EXPECT_TRUE(c->style & ES_RIGHT);
      EXPECT_TRUE(c->style & WS_BORDER);
    }
  }
}
