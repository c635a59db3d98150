// The spray-move dialog: its start, the view over the whole picture, the
// preview against the operation, and picking the centre.
#include "tests/effects/dialogs/EffectDialogFixture.h"

#include <cstring>

#include "effects/dialogs/CSprayMoveDlg.h"
#include "effects/previews/SprayMovePreview.h"
#include "platform/gdi/CDC.h"
#include "res/effects/SprayMoveTemplate.h"

using namespace res::effects;
using preview::Region;

namespace {

// The view's pixels, top row first.
Region ViewPixels(CSprayMoveDlg& dlg) {
  const Surface* s = dlg.PictureSurface(IDC_THUMBNAIL);
  Region r(s->Width(), s->Height());
  for (int y = 0; y < s->Height(); ++y) std::memcpy(r.Row(y), s->Row(y), static_cast<size_t>(s->Width()) * 3);
  return r;
}

// The operation on the document's picture as a command runs it, top row first.
Region Effect(const CQvImage& picture, const std::function<void(CQvImage&)>& op) {
  return previewtest::OnEngine(
      preview::ExtractRegion(picture.pixels, picture.width, picture.height, 0, 0, picture.width, picture.height), op);
}

// The rows above the centre hint, which the dialog writes over the preview.
Region AboveHint(const Region& r) {
  Region top(r.width, r.height - 20);
  std::memcpy(top.bgr.data(), r.bgr.data(), top.bgr.size());
  return top;
}

}  // namespace

TEST_F(EffectDialogTest, SprayMoveOnAPictureThatFitsShowsTheEffectItself) {
  const CQvImage& picture = OpenImage(240, 160);
  CSprayMoveDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    EXPECT_EQ(dlg.GetWindowText(), "スプレー（移動）");
    EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER1), 2);
    EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER1), 300);
    EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER1), 10);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), "10");
    EXPECT_EQ(dlg.GetCount(IDC_SPRAY_MOVE_DIRECTION), 6);
    EXPECT_EQ(dlg.GetCurSel(IDC_SPRAY_MOVE_DIRECTION), 0);
    EXPECT_EQ(dlg.GetItemText(IDC_SPRAY_MOVE_DIRECTION, 0), "右から左へ");
    EXPECT_EQ(dlg.GetControlRect(IDC_THUMBNAIL).Width(), 240);
    EXPECT_EQ(dlg.GetControlRect(IDC_THUMBNAIL).Height(), 160);
    EXPECT_REGION_EQ(Effect(picture, [](CQvImage& i) { i.SprayMove0(10); }), ViewPixels(dlg));
    // Another direction and radius.
    dlg.SetCurSel(IDC_SPRAY_MOVE_DIRECTION, 4);
    d.SetSlider(IDC_SLIDER1, 40);
    d.ReleaseSlider(IDC_SLIDER1);
    EXPECT_REGION_EQ(Effect(picture, [](CQvImage& i) { i.SprayMove4(40); }), ViewPixels(dlg));
    // The centre's direction starts from the bottom-left corner and says so.
    dlg.SetCurSel(IDC_SPRAY_MOVE_DIRECTION, 5);
    d.Settle();
    const Region shown = ViewPixels(dlg);
    EXPECT_REGION_EQ(AboveHint(Effect(picture, [](CQvImage& i) { i.SprayMove5(40, 0, 0); })), AboveHint(shown));
    int dark = 0;
    for (int y = 140; y < 160; ++y)
      for (int x = 2; x < 100; ++x) dark += shown.At(x, y)[0] < 40 && shown.At(x, y)[1] < 40 && shown.At(x, y)[2] < 40;
    EXPECT_GT(dark, 20);  // the hint's text
    // A click sets the centre, y counted from the bottom row.
    d.Drag(d.InThumbnail(60, 50), d.InThumbnail(60, 50), 1);
    EXPECT_EQ(dlg.m_ptCenter, CPoint(60, 110));
    EXPECT_REGION_EQ(AboveHint(Effect(picture, [](CQvImage& i) { i.SprayMove5(40, 60, 110); })),
                     AboveHint(ViewPixels(dlg)));
    // A release outside the view keeps a centre outside the picture.
    d.Drag(d.InThumbnail(10, 10), d.InThumbnail(300, -30));
    EXPECT_EQ(dlg.m_ptCenter, CPoint(300, 190));
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nDirection, 5);
  EXPECT_EQ(dlg.m_nRadius, 40);
  EXPECT_EQ(dlg.m_ptCenter, CPoint(300, 190));
}

TEST_F(EffectDialogTest, SprayMovePreviewsALargePictureOnItsScaledView) {
  const CQvImage& picture = OpenImage(3000, 2000);
  CSprayMoveDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    const CRect view = dlg.GetControlRect(IDC_THUMBNAIL);
    const float s = preview::ThumbnailScale(view.Width(), view.Height(), 3000, 2000);
    EXPECT_LT(s, 1.0f);
    // Shrunk to the picture's proportions (the scale of the shrunk view
    // itself may differ from the first in its last bits).
    EXPECT_NEAR(view.Width() * 2000.0 / view.Height(), 3000, 6);
    // The preview is the effect on the picture as the view shows it, with
    // the radius scaled alike; a press on the view does nothing here.
    Surface plain(view.Width(), view.Height());
    CDC dc(&plain);
    const_cast<CQvImage&>(picture).Draw(&dc, s);
    Region bottomUp(view.Width(), view.Height());
    for (int i = 0; i < view.Height(); ++i)
      std::memcpy(bottomUp.Row(i), plain.Bits() + static_cast<size_t>(i) * plain.Stride(), bottomUp.width * 3);
    d.SetSlider(IDC_SLIDER1, 300);
    d.Drag(d.InThumbnail(5, 5), d.InThumbnail(50, 50));
    d.ReleaseSlider(IDC_SLIDER1);
    const Region out = preview::SprayMove(bottomUp, 0, static_cast<int>(s * 300), 0, 0);
    Region expected(out.width, out.height);
    for (int y = 0; y < out.height; ++y) std::memcpy(expected.Row(y), out.Row(out.height - 1 - y), out.width * 3);
    EXPECT_REGION_EQ(expected, ViewPixels(dlg));
    EXPECT_EQ(dlg.m_ptCenter, CPoint(0, 0));
    return ui::IDCANCEL;
  });
}
