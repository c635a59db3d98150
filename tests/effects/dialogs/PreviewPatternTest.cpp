// The preview-dialog pattern as every effect dialog shares it, driven on the
// tone dialog (a plain drag dialog) and on a slow test dialog: where the
// region starts, how the thumbnail drag moves and holds it, when the effect
// is computed, the red frame on the thumbnail, value boxes and the slow
// preview's check box, progress and disabled controls.
#include "tests/effects/dialogs/DialogCases.h"
#include "tests/effects/dialogs/EffectDialogFixture.h"

#include "effects/dialogs/CBlindDlg.h"
#include "effects/dialogs/CShakeDirectionDlg.h"
#include "effects/dialogs/CToneDlg.h"
#include "effects/previews/TonePreviews.h"
#include "res/effects/ToneTemplate.h"

using namespace res::effects;

namespace {

// The tone dialog's frames: thumbnail 136 x 114 and preview 170 x 153
// dialog units, 204 x 171 and 255 x 230 pixels.
constexpr int kThumbW = 204, kThumbH = 171;
constexpr int kFrameW = 255, kFrameH = 230;

// A brightness dialog whose slider is already away from 0, so a computed
// preview differs from the raw region.
struct BrightnessDialog : CToneDlg {
  BrightnessDialog() { m_mode = 2; }
};

int WaitCursors(const ui::TestHost& host) { return host.waitCursorBegins; }

// The red pixels of a thumbnail, as the rectangle they outline.
CRect RedOutline(const Surface& s) {
  CRect box(1 << 30, 1 << 30, -1, -1);
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.GetPixel(x, y) == RGB(255, 0, 0)) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

}  // namespace

TEST_F(EffectDialogTest, OpensOnTheLowerLeftCornerWithTheRedFrameThere) {
  OpenImage(640, 480);
  BrightnessDialog dlg;
  Run(dlg, [&](DialogDriver& d) {
    EXPECT_EQ(dlg.m_nPreviewX, 0);
    EXPECT_EQ(dlg.m_nPreviewY, 0);
    EXPECT_EQ(dlg.PreviewFrameSize(), CSize(kFrameW, kFrameH));
    EXPECT_EQ(dlg.PreviewBlock(), (preview::Block{0, 0, kFrameW, kFrameH}));
    // s = min(204 / 640, 171 / 480) = 0.31875: left 1, right trunc(81.28 - 1),
    // bottom trunc(153 - 1), top trunc(152 - 73.3125 + 1).
    const Surface& thumb = *dlg.PictureSurface(IDC_THUMBNAIL);
    EXPECT_EQ(thumb.Width(), kThumbW);
    EXPECT_EQ(RedOutline(thumb), CRect(1, 79, 80, 152));
    // Every pixel of the outline is red, nothing inside it is.
    for (int x = 1; x <= 80; ++x) {
      EXPECT_EQ(thumb.GetPixel(x, 79), RGB(255, 0, 0));
      EXPECT_EQ(thumb.GetPixel(x, 152), RGB(255, 0, 0));
    }
    for (int y = 79; y <= 152; ++y) {
      EXPECT_EQ(thumb.GetPixel(1, y), RGB(255, 0, 0));
      EXPECT_EQ(thumb.GetPixel(80, y), RGB(255, 0, 0));
    }
    EXPECT_NE(thumb.GetPixel(40, 100), RGB(255, 0, 0));
    // Slider at 0: the preview shows the region unprocessed, upright (the
    // region's top row is stored row 229).
    EXPECT_REGION_EQ(d.Preview(), d.Source());
    return ui::IDCANCEL;
  });
}

TEST_F(EffectDialogTest, ThumbnailDragShowsTheRawRegionAndComputesOnRelease) {
  CQvImage& image = OpenImage(1200, 900);
  BrightnessDialog dlg;
  Run(dlg, [&](DialogDriver& d) {
    d.SetSlider(IDC_SLIDER1, 40);
    d.ReleaseSlider(IDC_SLIDER1);
    EXPECT_REGION_EQ(d.Preview(), preview::Brightness(d.Source(), 40));

    const int before = WaitCursors(host);
    const CPoint from = d.InThumbnail(10, 150), to = d.InThumbnail(90, 60);
    d.Press(from);
    d.Settle();
    EXPECT_TRUE(dlg.HasCapture());
    d.Move(to);
    d.Settle();
    // While the thumbnail is dragged the region follows the cursor and is
    // shown unprocessed; nothing is computed.
    const float s = preview::ThumbnailScale(kThumbW, kThumbH, image.width, image.height);
    const CPoint expected = preview::OriginFromCursor(s, 90, 60, kFrameW, kFrameH, image.width, image.height);
    EXPECT_EQ(CPoint(dlg.m_nPreviewX, dlg.m_nPreviewY), expected);
    EXPECT_EQ(expected, CPoint(static_cast<int>(90 / s), image.height - static_cast<int>(60 / s)));
    EXPECT_REGION_EQ(d.Preview(), d.Source());
    EXPECT_EQ(WaitCursors(host), before);
    const CRect frame = preview::RedFrame(s, expected.x, expected.y, kFrameW, kFrameH, image.width, image.height);
    EXPECT_EQ(RedOutline(*dlg.PictureSurface(IDC_THUMBNAIL)), frame);

    d.Release(to);
    d.Settle();
    EXPECT_FALSE(dlg.HasCapture());
    EXPECT_EQ(WaitCursors(host), before + 1);
    EXPECT_REGION_EQ(d.Preview(), preview::Brightness(d.Source(), 40));
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nValue, 40);
}

// The shake direction and blinds dialogs compute their preview without the
// wait cursor, which every other region dialog shows meanwhile.
TEST_F(EffectDialogTest, QuietDialogsComputeTheirPreviewWithoutTheWaitCursor) {
  OpenImage(400, 300);
  const std::function<std::unique_ptr<CEffectPreviewDlg>()> quiet[] = {Make<CShakeDirectionDlg>(), Make<CBlindDlg>(0)};
  for (const auto& make : quiet) {
    std::unique_ptr<CEffectPreviewDlg> dlg = make();
    SCOPED_TRACE(dlg->GetWindowText());
    Run(*dlg, [&](DialogDriver& d) {
      const int before = WaitCursors(host);
      dlg->InvalidatePreview();
      d.Settle();
      EXPECT_FALSE(previewtest::Same(d.Source(), d.Preview()));  // computed
      EXPECT_EQ(WaitCursors(host), before);
      return ui::IDCANCEL;
    });
  }
}

TEST_F(EffectDialogTest, DragPastTheThumbnailKeepsTheRegionInsideTheImage) {
  OpenImage(1000, 800);
  struct Case {
    const char* name;
    int dx, dy;    // cursor from the thumbnail's top-left
    int x, y;      // expected origin
  };
  // s = min(204 / 1000, 171 / 800) = 0.204.
  const Case cases[] = {
      {"left of it", -30, 100, 0, 800 - static_cast<int>(100 / 0.204f)},
      {"above it", 50, -40, static_cast<int>(50 / 0.204f), 800 - kFrameH},
      {"right of it", 400, 100, 1000 - kFrameW, 800 - static_cast<int>(100 / 0.204f)},
      {"below it", 50, 400, static_cast<int>(50 / 0.204f), 0},
      {"far corner", 500, -500, 1000 - kFrameW, 800 - kFrameH},
  };
  for (const Case& c : cases) {
    BrightnessDialog dlg;
    Run(dlg, [&](DialogDriver& d) {
      d.Drag(d.InThumbnail(20, 20), d.InThumbnail(c.dx, c.dy));
      EXPECT_EQ(CPoint(dlg.m_nPreviewX, dlg.m_nPreviewY), CPoint(c.x, c.y)) << c.name;
      EXPECT_EQ(dlg.PreviewBlock().Width(), kFrameW) << c.name;
      EXPECT_EQ(dlg.PreviewBlock().Height(), kFrameH) << c.name;
      return ui::IDCANCEL;
    });
  }
}

TEST_F(EffectDialogTest, PressOutsideTheThumbnailDoesNothing) {
  OpenImage(800, 600);
  BrightnessDialog dlg;
  Run(dlg, [&](DialogDriver& d) {
    d.SetSlider(IDC_SLIDER1, -20);
    d.ReleaseSlider(IDC_SLIDER1);
    const int before = WaitCursors(host);
    const CRect thumb = d.Thumbnail();
    // Just right of and just below the thumbnail (right and bottom exclusive).
    for (CPoint p : {CPoint(thumb.right, thumb.top + 5), CPoint(thumb.left + 5, thumb.bottom), CPoint(2, 2)}) {
      d.Press(p);
      d.Move(CPoint(p.x + 30, p.y - 30));
      d.Release(CPoint(p.x + 30, p.y - 30));
      d.Settle();
      EXPECT_FALSE(dlg.HasCapture());
    }
    EXPECT_EQ(CPoint(dlg.m_nPreviewX, dlg.m_nPreviewY), CPoint(0, 0));
    EXPECT_EQ(WaitCursors(host), before);
    return ui::IDCANCEL;
  });
}

TEST_F(EffectDialogTest, ClickWithoutMovingSetsTheOriginAndComputesOnce) {
  CQvImage& image = OpenImage(2000, 1500);
  BrightnessDialog dlg;
  Run(dlg, [&](DialogDriver& d) {
    d.SetSlider(IDC_SLIDER1, 25);
    const int before = WaitCursors(host);
    const CPoint at = d.InThumbnail(120, 40);
    d.Press(at);
    d.Release(at);
    d.Settle();
    const float s = preview::ThumbnailScale(kThumbW, kThumbH, image.width, image.height);
    EXPECT_EQ(CPoint(dlg.m_nPreviewX, dlg.m_nPreviewY),
              preview::OriginFromCursor(s, 120, 40, kFrameW, kFrameH, image.width, image.height));
    EXPECT_EQ(WaitCursors(host), before + 1);
    EXPECT_REGION_EQ(d.Preview(), preview::Brightness(d.Source(), 25));
    return ui::IDCANCEL;
  });
}

TEST_F(EffectDialogTest, ImagesSmallerThanTheFrameKeepTheirOriginWhereTheyAreTooSmall) {
  struct Case {
    int width, height;
    bool xMoves, yMoves;
  };
  for (const Case& c : {Case{100, 80, false, false}, Case{100, 2000, false, true}, Case{3000, 120, true, false}}) {
    OpenImage(c.width, c.height);
    BrightnessDialog dlg;
    Run(dlg, [&](DialogDriver& d) {
      const Surface& preview = *dlg.PictureSurface(IDC_PREVIEW);
      const COLORREF outside = preview.GetPixel(kFrameW - 2, kFrameH - 2);
      d.SetSlider(IDC_SLIDER1, 60);
      d.Drag(d.InThumbnail(5, 160), d.InThumbnail(60, 40));
      d.Drag(d.InThumbnail(60, 40), d.InThumbnail(30, 90));
      if (!c.xMoves) {
        EXPECT_EQ(dlg.m_nPreviewX, 0) << c.width << "x" << c.height;
      }
      if (!c.yMoves) {
        EXPECT_EQ(dlg.m_nPreviewY, 0) << c.width << "x" << c.height;
      }
      if (c.yMoves) {
        EXPECT_GT(dlg.m_nPreviewY, 0);
        EXPECT_LE(dlg.m_nPreviewY, c.height - kFrameH);
      }
      if (c.xMoves) {
        EXPECT_GT(dlg.m_nPreviewX, 0);
        EXPECT_LE(dlg.m_nPreviewX, c.width - kFrameW);
      }
      // The routine works on the image's own extent; the rest of the frame
      // keeps what it showed.
      const preview::Block b = dlg.PreviewBlock();
      EXPECT_EQ(b.Width(), std::min(c.width, kFrameW));
      EXPECT_EQ(b.Height(), std::min(c.height, kFrameH));
      EXPECT_REGION_EQ(d.Preview(), preview::Brightness(d.Source(), 60));
      if (c.width < kFrameW && c.height < kFrameH) {
        EXPECT_EQ(preview.GetPixel(kFrameW - 2, kFrameH - 2), outside);
      }
      return ui::IDCANCEL;
    });
  }
}

TEST_F(EffectDialogTest, SliderDragMovesOnlyItsValueBoxTheReleaseComputesOnce) {
  OpenImage(640, 480);
  BrightnessDialog dlg;
  Run(dlg, [&](DialogDriver& d) {
    const preview::Region raw = d.Preview();
    const int before = WaitCursors(host);
    d.PressAndSlideTo(IDC_SLIDER1, 30);
    const int dragged = d.Slider(IDC_SLIDER1)->value();
    EXPECT_NE(dragged, 0);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), std::to_string(dragged));
    EXPECT_EQ(WaitCursors(host), before);
    EXPECT_REGION_EQ(d.Preview(), raw);
    d.ReleaseSliderMouse(IDC_SLIDER1);
    EXPECT_EQ(WaitCursors(host), before + 1);
    EXPECT_REGION_EQ(d.Preview(), preview::Brightness(d.Source(), dragged));

    // The keyboard moves the value box only; the next repaint shows it.
    QTest::keyClick(d.Slider(IDC_SLIDER1), Qt::Key_Right);
    d.Settle();
    EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), std::to_string(dragged + 1));
    EXPECT_EQ(WaitCursors(host), before + 1);
    dlg.InvalidatePreview();
    d.Settle();
    EXPECT_REGION_EQ(d.Preview(), preview::Brightness(d.Source(), dragged + 1));
    return ui::IDOK;
  });
}

// ---- the slow-preview machinery, on a dialog made for it -------------------

namespace {

const res::DialogTemplate kSlowTemplate = {
    900, "slow", {0, 0, 260, 150}, res::DS_MODALFRAME,
    {
        ThumbnailFrame({7, 7, 100, 80}),
        PreviewFrame({115, 7, 60, 50}),
        SliderRow(IDC_SLIDER1, {7, 95, 100, 15}),
        ValueBox(IDC_VALUE1, {110, 96, 30, 12}),
        PreviewCheck({7, 115, 60, 10}),
        ProgressBar({70, 115, 100, 10}),
        Label(-1, kSlowPreviewWarning, {7, 128, 200, 18}),
        OkButton({200, 7}),
        CancelButton({200, 24}),
    }};

// Inverts the region, noting whether the controls were disabled and how
// far the progress went while it ran.
class SlowDialog : public CEffectPreviewDlg {
 public:
  SlowDialog() : CEffectPreviewDlg(kSlowTemplate) {
    SetSlow(true);
    BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nValue});
  }
  int m_nValue = 0;
  int runs = 0;
  bool disabledWhileRunning = false;
  int progressAtEnd = -1;

 protected:
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override {
    ++runs;
    disabledWhileRunning = !isEnabled() && !GetDlgItem(ui::IDOK)->isEnabled() && !GetDlgItem(IDC_SLIDER1)->isEnabled() &&
                           !GetDlgItem(IDC_PREVIEW_CHECK)->isEnabled();
    preview::Region out = source;
    for (int y = 0; y < out.height; ++y) {
      for (int i = 0; i < out.width * 3; ++i) out.Row(y)[i] = static_cast<BYTE>(255 - out.Row(y)[i]);
      if (progress) progress->StepRow();
    }
    progressAtEnd = GetProgressPos(IDC_PROGRESS);
    return out;
  }
};

}  // namespace

TEST_F(EffectDialogTest, SlowPreviewIsComputedOnlyWhileItsBoxIsTicked) {
  OpenImage(300, 200);
  SlowDialog dlg;
  Run(dlg, [&](DialogDriver& d) {
    auto* progress = dlg.GetDlgItem(IDC_PROGRESS);
    EXPECT_FALSE(dlg.IsDlgButtonChecked(IDC_PREVIEW_CHECK));
    EXPECT_FALSE(progress->isVisible());
    d.SetSlider(IDC_SLIDER1, 5);
    d.ReleaseSlider(IDC_SLIDER1);
    d.Drag(d.InThumbnail(3, 70), d.InThumbnail(30, 30));
    EXPECT_EQ(dlg.runs, 0);
    EXPECT_REGION_EQ(d.Preview(), d.Source());

    // Ticking shows the progress bar but computes nothing yet.
    dlg.ClickDlgButton(IDC_PREVIEW_CHECK);
    d.Settle();
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(dlg.runs, 0);

    d.ReleaseSlider(IDC_SLIDER1);
    EXPECT_EQ(dlg.runs, 1);
    EXPECT_TRUE(dlg.disabledWhileRunning);
    EXPECT_EQ(dlg.progressAtEnd, dlg.PreviewBlock().Height());
    EXPECT_TRUE(dlg.isEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(ui::IDOK)->isEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_SLIDER1)->isEnabled());
    preview::Region inverted = d.Source();
    for (BYTE& b : inverted.bgr) b = static_cast<BYTE>(255 - b);
    EXPECT_REGION_EQ(d.Preview(), inverted);

    // Clearing it hides the bar; the raw region comes back with the next paint.
    dlg.ClickDlgButton(IDC_PREVIEW_CHECK);
    d.Settle();
    EXPECT_FALSE(progress->isVisible());
    d.ReleaseSlider(IDC_SLIDER1);
    EXPECT_EQ(dlg.runs, 1);
    EXPECT_REGION_EQ(d.Preview(), d.Source());
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nValue, 5);
}

// ---- a slider whose range follows another -----------------------------------

namespace {

const res::DialogTemplate kLinkedTemplate = {
    901, "linked", {0, 0, 260, 120}, res::DS_MODALFRAME,
    {
        ThumbnailFrame({7, 7, 100, 80}),
        PreviewFrame({115, 7, 60, 50}),
        SliderRow(IDC_SLIDER1, {7, 90, 100, 15}),
        ValueBox(IDC_VALUE1, {110, 91, 30, 12}),
        SliderRow(IDC_SLIDER2, {7, 105, 100, 15}),
        ValueBox(IDC_VALUE2, {110, 106, 30, 12}),
        OkButton({200, 7}),
        CancelButton({200, 24}),
    }};

// Slider 2 runs from slider 1's value to three times it.
class LinkedDialog : public CEffectPreviewDlg {
 public:
  LinkedDialog() : CEffectPreviewDlg(kLinkedTemplate) {
    BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nBlock, .onChange = [this] {
                  const int block = GetTrackbarPos(IDC_SLIDER1);
                  SetTrackbarRange(IDC_SLIDER2, block, 3 * block, true);
                }});
    BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nCentre});
    SetModes(kModes);
  }
  int m_nBlock = 0;
  int m_nCentre = 0;

 private:
  static inline const EffectMode kModes[] = {{kAnyMode, nullptr, {{1, 50, 10}, {10, 30, 20}}}};
};

}  // namespace

TEST_F(EffectDialogTest, ADependentSliderFollowsEveryChangeOfItsMaster) {
  OpenImage(300, 200);
  LinkedDialog dlg;
  Run(dlg, [&](DialogDriver& d) {
    EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER2), 10);
    EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER2), 30);
    // The keyboard, with no mouse release, re-ranges it too.
    d.Slider(IDC_SLIDER1)->setFocus();
    QTest::keyClick(d.Slider(IDC_SLIDER1), Qt::Key_Right);
    d.Settle();
    EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER2), 11);
    EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER2), 33);
    d.SetSlider(IDC_SLIDER1, 3);
    EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER2), 9);
    EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER2), 9);  // pulled into its new range
    EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE2), "9");
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.m_nBlock, 3);
  EXPECT_EQ(dlg.m_nCentre, 9);
}
