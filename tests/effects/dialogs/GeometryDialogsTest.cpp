// The size dialogs of the geometry commands (the width and height coupled by
// the aspect ratio, the OK rules, validation and advice, the clean-reduce
// dialog's thumbnail, region and colour pick) and the roll and rotate
// dialog with its scaled preview of the whole picture.
#include "tests/effects/dialogs/EffectDialogFixture.h"

#include <QWidget>

#include "effects/dialogs/CCleanReduceDlg.h"
#include "effects/dialogs/CResizeDlg.h"
#include "effects/dialogs/CRollDlg.h"
#include "effects/previews/RollPreviews.h"
#include "platform/gdi/CDC.h"
#include "res/effects/ResizeTemplate.h"
#include "res/effects/RollTemplate.h"

using namespace res::effects;

namespace {

const std::string kRangeMessage = "1 から 30000 までの整数を入力してください。";
const std::string kIntegerMessage = "整数を入力してください。";

// Runs any dialog modally: act(attempt) answers each time the dialog asks
// (again after OK was refused); message boxes are answered OK.
int RunDialog(CDialog& dlg, const std::function<int(int attempt)>& act) {
  ui::ScopedResponder responder([&](ui::ModalRequest& q) {
    if (q.kind != ui::ModalKind::Dialog) return ui::IDOK;
    if (q.attempt == 0) {
      dlg.show();
      QApplication::processEvents();
    }
    return act(q.attempt);
  });
  return dlg.DoModal();
}

bool OkEnabled(const CDialog& dlg) { return dlg.GetDlgItem(ui::IDOK)->isEnabled(); }

// Types text into an edit as the user's last keystroke leaves it.
void Type(CDialog& dlg, int id, const std::string& text) { dlg.SetDlgItemText(id, text); }

}  // namespace

// ---- the resize dialog -----------------------------------------------------------

TEST_F(EffectDialogTest, ResizeOpensWithTheImageSizeKeepAspectBilinearAndOkDisabled) {
  OpenImage(1000, 750);
  for (int edit : {IDC_SIZE_WIDTH, IDC_SIZE_HEIGHT}) {
    CResizeDlg dlg;
    dlg.m_nWidth = 1000;
    dlg.m_nHeight = 750;
    RunDialog(dlg, [&](int) {
      EXPECT_EQ(dlg.GetWindowText(), "拡大・縮小");
      EXPECT_EQ(dlg.GetDlgItemText(IDC_SIZE_WIDTH), "1000");
      EXPECT_EQ(dlg.GetDlgItemText(IDC_SIZE_HEIGHT), "750");
      EXPECT_EQ(dlg.m_nTypedWidth, 1000);
      EXPECT_EQ(dlg.m_nTypedHeight, 750);
      EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_KEEP_ASPECT), 1);
      EXPECT_EQ(dlg.GetCount(IDC_INTERPOLATION), 2);
      EXPECT_EQ(dlg.GetItemText(IDC_INTERPOLATION, 0), kNearestNeighbour);
      EXPECT_EQ(dlg.GetCurSel(IDC_INTERPOLATION), 1);
      // Closed, the list is one line high, not the 40 units its open list takes.
      EXPECT_LT(dlg.GetControlRect(IDC_INTERPOLATION).Height(), 30);
      EXPECT_FALSE(OkEnabled(dlg));
      // Any change enables OK, even back to the size it had.
      Type(dlg, edit, "75");
      Type(dlg, edit, edit == IDC_SIZE_WIDTH ? "1000" : "750");
      EXPECT_TRUE(OkEnabled(dlg));
      return ui::IDOK;
    });
    EXPECT_EQ(dlg.m_nWidth, 1000);
    EXPECT_EQ(dlg.m_nHeight, 750);
    EXPECT_EQ(dlg.m_nInterpolation, 1);
  }
}

// The other edit gets typed x other side / own side, truncated, in 64 bits;
// only the first nine characters count, read as atoi reads them.
TEST_F(EffectDialogTest, SizesAreCoupledByTheAspectRatioOnceEachWay) {
  OpenImage(1000, 750);
  struct Case {
    int edit;
    const char* typed;
    bool keepAspect;
    const char* width;  // both edits afterwards
    const char* height;
    int typedWidth, typedHeight;
  };
  const Case cases[] = {
      {IDC_SIZE_WIDTH, "400", true, "400", "300", 400, 300},
      {IDC_SIZE_HEIGHT, "500", true, "666", "500", 666, 500},
      {IDC_SIZE_WIDTH, "1", true, "1", "0", 1, 0},
      {IDC_SIZE_WIDTH, "999999999", true, "999999999", "749999999", 999999999, 749999999},
      {IDC_SIZE_HEIGHT, "999999999", true, "1333333332", "999999999", 133333333, 999999999},
      {IDC_SIZE_WIDTH, "12345678901", true, "12345678901", "92592591", 123456789, 92592591},
      {IDC_SIZE_WIDTH, " -40px", true, " -40px", "-30", -40, -30},
      {IDC_SIZE_WIDTH, "abc", true, "abc", "0", 0, 0},
      {IDC_SIZE_WIDTH, "400", false, "400", "750", 400, 750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CResizeDlg dlg;
    dlg.m_nWidth = 1000;
    dlg.m_nHeight = 750;
    RunDialog(dlg, [&](int) {
      dlg.CheckDlgButton(IDC_KEEP_ASPECT, c.keepAspect);
      Type(dlg, c.edit, c.typed);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_SIZE_WIDTH), c.width);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_SIZE_HEIGHT), c.height);
      EXPECT_EQ(dlg.m_nTypedWidth, c.typedWidth);
      EXPECT_EQ(dlg.m_nTypedHeight, c.typedHeight);
      EXPECT_EQ(dlg.m_bCoupling, 0);
      return ui::IDCANCEL;
    });
  }
}

// Validation on OK: the height first, then the width; a refused value shows
// its message and keeps the dialog open, whatever its size.
TEST_F(EffectDialogTest, ResizeOkRefusesSizesOutsideOneTo30000) {
  OpenImage(1000, 750);
  struct Case {
    const char* width;
    const char* height;
    std::string message;  // empty: accepted
  };
  const Case cases[] = {
      {"640", "480", ""},
      {"1", "30000", ""},
      {"0", "480", kRangeMessage},
      {"640", "30001", kRangeMessage},
      {"abc", "30001", kRangeMessage},   // the height is checked first
      {"abc", "480", kIntegerMessage},
      {"640", "", kIntegerMessage},
      {"640", "1333333332", kRangeMessage},
      {"99999999999999999999", "480", kRangeMessage},  // beyond 64 bits still a number
      {"-5", "480", kRangeMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.height);
    host.messages.clear();
    CResizeDlg dlg;
    dlg.m_nWidth = 1000;
    dlg.m_nHeight = 750;
    int attempts = 0;
    const int result = RunDialog(dlg, [&](int attempt) {
      attempts = attempt + 1;
      if (attempt > 0) return ui::IDCANCEL;
      dlg.CheckDlgButton(IDC_KEEP_ASPECT, 0);
      Type(dlg, IDC_SIZE_WIDTH, c.width);
      Type(dlg, IDC_SIZE_HEIGHT, c.height);
      return ui::IDOK;
    });
    if (c.message.empty()) {
      EXPECT_EQ(result, ui::IDOK);
      EXPECT_TRUE(host.messages.empty());
      EXPECT_EQ(dlg.m_nWidth, std::stoi(c.width));
      EXPECT_EQ(dlg.m_nHeight, std::stoi(c.height));
    } else {
      EXPECT_EQ(result, ui::IDCANCEL);
      EXPECT_EQ(attempts, 2) << "the dialog stays open";
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].text, c.message);
    }
  }
}

TEST_F(EffectDialogTest, AdviceExplainsTheInterpolationsAndTheIgnoredColour) {
  OpenImage(300, 200);
  CResizeDlg resize;
  RunDialog(resize, [&](int) {
    resize.ClickDlgButton(IDC_ADVICE);
    return ui::IDCANCEL;
  });
  CCleanReduceDlg reduce;
  RunDialog(reduce, [&](int) {
    reduce.ClickDlgButton(IDC_ADVICE);
    return ui::IDCANCEL;
  });
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].text, kResizeAdvice);
  EXPECT_EQ(host.messages[1].text, kCleanReduceAdvice);
  EXPECT_EQ(host.messages[1].type & 0xF, ui::MB_OK);
}

// ---- the clean-reduce dialog ------------------------------------------------------

// OK while both recorded sizes are below the image's.
TEST_F(EffectDialogTest, CleanReduceOkOnlyForASmallerSize) {
  OpenImage(1000, 750);
  struct Case {
    bool keepAspect;
    const char* width;
    const char* height;  // nullptr: not typed
    bool ok;
  };
  const Case cases[] = {
      {false, "999", "749", true}, {false, "1000", "749", false}, {false, "999", "750", false},
      {false, "500", nullptr, false},  // the recorded height still equals the image's
      {true, "500", nullptr, true},    // 375 coupled
      {true, "0", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.width) + (c.keepAspect ? " kept" : ""));
    CCleanReduceDlg dlg;
    dlg.m_nWidth = 1000;
    dlg.m_nHeight = 750;
    Run(dlg, [&](DialogDriver&) {
      EXPECT_FALSE(OkEnabled(dlg));
      EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_KEEP_ASPECT), 1);
      EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_IGNORE_COLOR), 0);
      dlg.CheckDlgButton(IDC_KEEP_ASPECT, c.keepAspect);
      Type(dlg, IDC_SIZE_WIDTH, c.width);
      if (c.height) Type(dlg, IDC_SIZE_HEIGHT, c.height);
      EXPECT_EQ(OkEnabled(dlg), c.ok);
      return ui::IDCANCEL;
    });
  }
  // A width of 0 passes the OK rule, and OK then refuses it.
  CCleanReduceDlg dlg;
  dlg.m_nWidth = 1000;
  dlg.m_nHeight = 750;
  host.messages.clear();
  EXPECT_EQ(RunDialog(dlg,
                      [&](int attempt) {
                        if (attempt > 0) return ui::IDCANCEL;
                        Type(dlg, IDC_SIZE_WIDTH, "0");
                        return ui::IDOK;
                      }),
            ui::IDCANCEL);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, kRangeMessage);
}

// The 1:1 box shows the image from the origin the thumbnail drag sets, held
// inside the image; the red frame's edges are truncated in double precision.
TEST_F(EffectDialogTest, CleanReduceThumbnailMovesTheOneToOneBox) {
  OpenImage(800, 600);
  CCleanReduceDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    const CSize box = dlg.PreviewFrameSize();  // 135 x 129 units
    EXPECT_EQ(box, CSize(203, 194));
    EXPECT_REGION_EQ(d.Source(), d.Preview());
    EXPECT_EQ(d.Preview().width, 203);
    // A drag to the middle of the thumbnail: the region follows the cursor.
    const float s = preview::ThumbnailScale(d.Thumbnail().Width(), d.Thumbnail().Height(), 800, 600);
    d.Drag(d.InThumbnail(5, 5), d.InThumbnail(60, 100));
    EXPECT_EQ(dlg.m_nPreviewX, static_cast<int>(60 / s));
    EXPECT_EQ(dlg.m_nPreviewY, 600 - static_cast<int>(100 / s));
    EXPECT_REGION_EQ(d.Source(), d.Preview());
    // Released at the top right, the region stays inside the image.
    d.Drag(d.InThumbnail(60, 100), d.InThumbnail(d.Thumbnail().Width() - 1, 0));
    EXPECT_EQ(dlg.m_nPreviewX, 800 - 203);
    EXPECT_EQ(dlg.m_nPreviewY, 600 - 194);
    EXPECT_REGION_EQ(d.Source(), d.Preview());
    return ui::IDCANCEL;
  });
  // An image smaller than the box: the origin ends at (0, 0).
  OpenImage(120, 90);
  CCleanReduceDlg small;
  Run(small, [&](DialogDriver& d) {
    d.Drag(d.InThumbnail(5, 5), d.InThumbnail(150, 20));
    EXPECT_EQ(small.m_nPreviewX, 0);
    EXPECT_EQ(small.m_nPreviewY, 0);
    return ui::IDCANCEL;
  });
  // s = 195 / 205: 41 s + 1 is 39.99999946, so the frame's left edge is 39.
  OpenImage(205, 153);
  CCleanReduceDlg exact;
  Run(exact, [&](DialogDriver& d) {
    exact.m_nPreviewX = 41;
    exact.InvalidatePreview();
    d.Settle();
    const Surface& thumb = *exact.PictureSurface(IDC_THUMBNAIL);
    EXPECT_EQ(thumb.GetPixel(39, 100), RGB(255, 0, 0));
    EXPECT_NE(thumb.GetPixel(40, 100), RGB(255, 0, 0));
    return ui::IDCANCEL;
  });
}

// With "指定色を無視する" checked, a press on the image in the box and a
// release inside the box pick the pixel under the release.
TEST_F(EffectDialogTest, CleanReducePicksTheColourUnderTheReleaseInTheBox) {
  CQvImage& image = OpenImage(100, 80);  // covers part of the box
  struct Case {
    bool allowed;
    CPoint press, release;  // from the box's top-left corner
    bool picked;
  };
  const Case cases[] = {
      {false, {10, 10}, {10, 10}, false}, {true, {10, 10}, {30, 40}, true},
      {true, {10, 10}, {150, 20}, true},  // in the box, beside the image: the box as it shows
      {true, {10, 10}, {400, 20}, false},  // released outside the box
      {true, {150, 20}, {10, 10}, false},  // pressed beside the image
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.press.x << "," << c.press.y << " to " << c.release.x << "," << c.release.y);
    CCleanReduceDlg dlg;
    Run(dlg, [&](DialogDriver& d) {
      dlg.CheckDlgButton(IDC_IGNORE_COLOR, c.allowed);
      const CRect box = dlg.GetControlRect(IDC_PREVIEW);
      const COLORREF shown = dlg.PictureSurface(IDC_PREVIEW)->GetPixel(c.release.x, c.release.y);
      d.Press(CPoint(box.left + c.press.x, box.top + c.press.y));
      d.Release(CPoint(box.left + c.release.x, box.top + c.release.y));
      d.Settle();
      EXPECT_EQ(dlg.m_crIgnore, c.picked ? shown : 0xFFFFFFu);
      EXPECT_EQ(dlg.PictureSurface(IDC_IGNORE_SWATCH)->GetPixel(5, 5), dlg.m_crIgnore);
      return ui::IDOK;
    });
  }
  // The picked colour is the image's own pixel: column 30, the row 40 below the top.
  CCleanReduceDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    dlg.CheckDlgButton(IDC_IGNORE_COLOR, 1);
    const CRect box = dlg.GetControlRect(IDC_PREVIEW);
    d.Press(CPoint(box.left + 30, box.top + 40));
    d.Release(CPoint(box.left + 30, box.top + 40));
    const BYTE* p = image.pixels + (79 - 40) * image.Stride() + 30 * 3;
    EXPECT_EQ(dlg.m_crIgnore, RGB(p[2], p[1], p[0]));
    return ui::IDCANCEL;
  });
}

// ---- the roll and rotate dialog ------------------------------------------------

namespace {

// The picture as the dialog scales it into its frame, read back.
preview::Region Fitted(const CQvImage& image, const Surface& frame, float& s) {
  s = preview::ThumbnailScale(frame.Width(), frame.Height(), image.width, image.height);
  Surface fitted(frame.Width(), frame.Height());
  CDC dc(&fitted);
  const_cast<CQvImage&>(image).Draw(&dc, s);
  const int w = static_cast<int>(static_cast<float>(image.width) * s);
  const int h = static_cast<int>(static_cast<float>(image.height) * s);
  preview::Region r(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = fitted.GetPixel(x, y);
      r.At(x, y)[0] = GetBValue(c), r.At(x, y)[1] = GetGValue(c), r.At(x, y)[2] = GetRValue(c);
    }
  return r;
}

}  // namespace

TEST_F(EffectDialogTest, RollModesSetCaptionRangesColourAndPreview) {
  const CQvImage& image = OpenImage(640, 400);
  profile.WriteInt("color", "kaiten_v", RGB(10, 20, 30));
  struct Case {
    int mode;
    const char* caption;
    int shiftLow, shiftHigh, shiftStart, angleLow, angleHigh, angleStart;
    bool colour;
    COLORREF background;
  };
  const Case cases[] = {
      {1, "ロール（水平）", -100, 100, 0, 0, 360, 0, false, 0},
      {2, "ロール（垂直）", -100, 100, 0, 0, 360, 0, false, 0},
      {3, "回転（水平）", 0, 100, 30, -89, 89, 45, true, 0xFFFFFF},
      {4, "回転（垂直）", 0, 100, 30, -89, 89, 45, true, RGB(10, 20, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    CRollDlg dlg;
    dlg.m_mode = c.mode;
    Run(dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg.GetWindowText(), c.caption);
      EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER1), c.shiftLow);
      EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER1), c.shiftHigh);
      EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER1), c.shiftStart);
      EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER2), c.angleLow);
      EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER2), c.angleHigh);
      EXPECT_EQ(dlg.GetTrackbarPos(IDC_SLIDER2), c.angleStart);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE2), std::to_string(c.angleStart));
      for (int id : {IDC_ROLL_COLOR_BUTTON, IDC_ROLL_COLOR_GROUP, IDC_ROLL_SWATCH})
        EXPECT_EQ(dlg.GetDlgItem(id)->isVisible(), c.colour) << id;
      if (c.colour) {
        EXPECT_EQ(dlg.m_crColor, c.background);
      }
      EXPECT_EQ(dlg.m_pColorButton, dlg.GetDlgItem(IDC_ROLL_COLOR_BUTTON));

      // A release recomputes the preview with the sliders as they stand.
      const int shift = c.mode <= 2 ? -60 : 80, angle = c.mode <= 2 ? 100 : -20;
      d.SetSlider(IDC_SLIDER1, shift);
      d.SetSlider(IDC_SLIDER2, angle);
      EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), std::to_string(shift));
      d.ReleaseSlider(IDC_SLIDER2);
      float s = 0;
      const preview::Region scaled = Fitted(image, *dlg.PictureSurface(IDC_THUMBNAIL), s);
      preview::Region expected;
      if (c.mode == 1) expected = preview::RollHorizontal(scaled, s, 640, shift, angle);
      if (c.mode == 2) expected = preview::RollVertical(scaled, s, 400, shift, angle);
      if (c.mode == 3) expected = preview::RotateHorizontal(scaled, shift, angle, c.background);
      if (c.mode == 4) expected = preview::RotateVertical(scaled, shift, angle, c.background);
      EXPECT_FALSE(expected.Empty());
      EXPECT_REGION_EQ(expected, d.Pixels(IDC_THUMBNAIL, expected.width, expected.height));
      return ui::IDOK;
    });
    EXPECT_EQ(dlg.m_nShift, c.mode <= 2 ? -60 : 80);
    EXPECT_EQ(dlg.m_nAngle, c.mode <= 2 ? 100 : -20);
  }
}

// The frame takes the picture's proportions at (12, 12): as wide as the
// template's 255 pixels for a wide picture, as high as its 300 otherwise.
TEST_F(EffectDialogTest, RollFrameFitsThePicture) {
  struct Case {
    int width, height;
    CRect frame;
  };
  const Case cases[] = {
      {640, 400, CRect(12, 12, 12 + 255, 12 + 159)},
      {400, 640, CRect(12, 12, 12 + 187, 12 + 300)},
      {500, 500, CRect(12, 12, 12 + 300, 12 + 300)},
      {6000, 1, CRect(12, 12, 12 + 255, 12)},  // nothing to draw, nothing divided by 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    OpenImage(c.width, c.height);
    for (int mode : {1, 2, 3, 4}) {
      CRollDlg dlg;
      dlg.m_mode = mode;
      Run(dlg, [&](DialogDriver& d) {
        EXPECT_EQ(dlg.GetControlRect(IDC_THUMBNAIL), c.frame);
        // No control lies under the frame.
        const CRect slider = dlg.GetControlRect(IDC_SLIDER1);
        EXPECT_GT(slider.left, c.frame.right);
        d.ReleaseSlider(IDC_SLIDER1);
        return ui::IDCANCEL;
      });
    }
  }
}

// The colour is read again from the profile when the button is pressed,
// and a chosen colour is written at once, even if the dialog is cancelled.
TEST_F(EffectDialogTest, RollColourButtonWritesTheModesKeyAtOnce) {
  OpenImage(300, 200);
  for (int mode : {1, 3, 4}) {
    SCOPED_TRACE(mode);
    profile.Remove("color", "kaiten_h");
    profile.Remove("color", "kaiten_v");
    CRollDlg dlg;
    dlg.m_mode = mode;
    COLORREF preset = 0;
    int choosers = 0;
    Run(dlg, [&](DialogDriver& d) {
      profile.WriteInt("color", mode == 4 ? "kaiten_v" : "kaiten_h", RGB(1, 2, 3));
      ui::ScopedResponder chooser([&](ui::ModalRequest& q) {
        ++choosers;
        preset = q.colour;
        q.colour = RGB(200, 100, 50);
        return ui::IDOK;
      });
      dlg.ClickDlgButton(IDC_ROLL_COLOR_BUTTON);
      d.Settle();
      if (mode != 1) {
        const Surface& swatch = *dlg.PictureSurface(IDC_ROLL_SWATCH);
        EXPECT_EQ(swatch.GetPixel(5, 5), RGB(200, 100, 50));
        EXPECT_EQ(swatch.GetPixel(0, 0), RGB(0, 0, 0));  // the border stays
        // The margins of the turned picture take the colour.
        EXPECT_EQ(dlg.PictureSurface(IDC_THUMBNAIL)->GetPixel(mode == 3 ? 0 : 100, mode == 3 ? 50 : 0),
                  RGB(200, 100, 50));
      }
      return ui::IDCANCEL;
    });
    if (mode == 1) {
      EXPECT_EQ(choosers, 0);
      continue;
    }
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(preset, RGB(1, 2, 3));
    EXPECT_EQ(profile.GetInt("color", mode == 3 ? "kaiten_h" : "kaiten_v", 0), static_cast<int>(RGB(200, 100, 50)));
  }
}
