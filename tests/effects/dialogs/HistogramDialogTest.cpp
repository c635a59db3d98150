// The histogram dialog: how it opens, the channel buttons and the stretch
// preview, what OK hands back, and the plot (bars, full-height bars when no
// level lies between the end bins, dotted markers at the sliders).
#include "tests/effects/dialogs/EffectDialogFixture.h"

#include "effects/dialogs/CHistogramDlg.h"
#include "effects/previews/HistogramPreviews.h"
#include "res/effects/HistogramTemplate.h"

using namespace res::effects;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kGrey = RGB(128, 128, 128);

// Fills the image's pixels with one grey level per column band.
void PaintLevels(CQvImage& image, std::initializer_list<int> levels) {
  const int bands = static_cast<int>(levels.size());
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const int level = *(levels.begin() + x * bands / image.width);
      BYTE* p = image.pixels + y * image.Stride() + 3 * x;
      p[0] = p[1] = p[2] = static_cast<BYTE>(level);
    }
}

}  // namespace

TEST_F(EffectDialogTest, HistogramOpensOnTheWholeRangeOfAllChannels) {
  CQvImage& image = OpenImage(500, 400);
  CHistogramDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    EXPECT_EQ(dlg.GetWindowText(), "ヒストグラム補正");
    EXPECT_EQ(dlg.GetTrackbarMin(IDC_SLIDER1), 0);
    EXPECT_EQ(dlg.GetTrackbarMax(IDC_SLIDER2), 255);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE1), "0");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_VALUE2), "255");
    EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_RADIO1, IDC_RADIO4), IDC_RADIO1);
    EXPECT_REGION_EQ(d.Source(), d.Preview());
    int red[256], green[256], blue[256];
    image.CountHistogram(red, green, blue);
    for (int i = 0; i < 256; ++i) {
      EXPECT_EQ(dlg.m_pRedCounts[i], red[i]);
      EXPECT_EQ(dlg.m_pGreenCounts[i], green[i]);
      EXPECT_EQ(dlg.m_pBlueCounts[i], blue[i]);
    }
    return ui::IDCANCEL;
  });
}

TEST_F(EffectDialogTest, HistogramPreviewsTheChosenChannelAndHandsItBack) {
  OpenImage(800, 600);
  struct Case {
    int button;
    int channel;
  };
  for (const Case& c : {Case{IDC_RADIO3, 2}, Case{IDC_RADIO2, 1}, Case{IDC_RADIO4, 3}, Case{IDC_RADIO1, 0}}) {
    CHistogramDlg dlg;
    Run(dlg, [&](DialogDriver& d) {
      d.SetSlider(IDC_SLIDER1, 60);
      d.SetSlider(IDC_SLIDER2, 190);
      d.ReleaseSlider(IDC_SLIDER2);
      dlg.ClickDlgButton(c.button);
      d.Settle();
      EXPECT_REGION_EQ(preview::StretchLevels(d.Source(), 60, 190, c.channel), d.Preview());
      if (c.channel == 2) {
        // Green alone: red and blue stay as they are.
        const preview::Region shown = d.Preview(), raw = d.Source();
        bool kept = true;
        for (size_t i = 0; i < raw.bgr.size(); i += 3) kept = kept && shown.bgr[i] == raw.bgr[i] && shown.bgr[i + 2] == raw.bgr[i + 2];
        EXPECT_TRUE(kept);
      }
      return ui::IDOK;
    });
    EXPECT_EQ(dlg.m_nMin, 60);
    EXPECT_EQ(dlg.m_nMax, 190);
    EXPECT_EQ(dlg.m_nChannel, c.channel);
  }
}

TEST_F(EffectDialogTest, HistogramPlotsBarsAndDottedMarkers) {
  CQvImage& image = OpenImage(400, 300);
  PaintLevels(image, {20, 20, 20, 100});  // three quarters at 20, one at 100
  CHistogramDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    const Surface& plot = *dlg.PictureSurface(IDC_HISTOGRAM_PLOT);
    const int wp = plot.Width(), hp = plot.Height();
    const int x0 = (wp - 255) / 2;
    // The fullest bin reaches the top row; the quarter bin stops lower;
    // empty bins draw nothing.
    const int top100 = preview::HistogramBarTop(3 * 400 * 300 / 4, 3.0f * 400 * 300 * 3 / 4 / 3, hp);
    EXPECT_EQ(top100, 0);
    const int quarter = preview::HistogramBarTop(3 * 400 * 300 / 4, 3.0f * 400 * 300 * 3 / 4, hp);
    EXPECT_EQ(plot.GetPixel(x0 + 20, 1), kBlack);
    EXPECT_EQ(plot.GetPixel(x0 + 20, hp - 2), kBlack);
    EXPECT_EQ(plot.GetPixel(x0 + 100, quarter), kWhite);
    EXPECT_EQ(plot.GetPixel(x0 + 100, quarter + 1), kBlack);
    EXPECT_EQ(plot.GetPixel(x0 + 50, hp - 2), kWhite);
    // The markers: slider 1067 at 255 lies on column x0 + 255 when that is
    // in the plot; three grey pixels, three white ones, up from hp - 2.
    d.SetSlider(IDC_SLIDER1, 50);
    d.SetSlider(IDC_SLIDER2, 150);
    d.ReleaseSlider(IDC_SLIDER2);
    for (int k = 0; k < 12; ++k) {
      const COLORREF expected = k % 6 < 3 ? kGrey : kWhite;
      EXPECT_EQ(plot.GetPixel(x0 + 50, hp - 2 - k), expected) << k;
      EXPECT_EQ(plot.GetPixel(x0 + 150, hp - 2 - k), expected) << k;
    }
    return ui::IDCANCEL;
  });
}

TEST_F(EffectDialogTest, HistogramWithOnlyTheEndLevelsDrawsFullHeightBars) {
  CQvImage& image = OpenImage(300, 200);
  PaintLevels(image, {0, 255});
  CHistogramDlg dlg;
  Run(dlg, [&](DialogDriver& d) {
    const Surface& plot = *dlg.PictureSurface(IDC_HISTOGRAM_PLOT);
    const int x0 = (plot.Width() - 255) / 2;
    for (int i = 20; i < 200; i += 37) {
      EXPECT_EQ(plot.GetPixel(x0 + i, 1), kBlack) << i;
      EXPECT_EQ(plot.GetPixel(x0 + i, plot.Height() - 2), kBlack) << i;
    }
    // lo = hi makes the preview a threshold.
    d.SetSlider(IDC_SLIDER2, 0);
    d.ReleaseSlider(IDC_SLIDER2);
    EXPECT_REGION_EQ(preview::StretchLevels(d.Source(), 0, 0, 0), d.Preview());
    return ui::IDCANCEL;
  });
}
