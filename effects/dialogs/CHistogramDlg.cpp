/*
 * Corrects levels using two sliders, both 0 .. 255, with the minimum starting at 0 and the maximum
 * at 255. OnInitDialog counts the image's red, green and blue histograms into three 256-entry
 * arrays before the base init runs. OnPaint redraws the plot, unless the mouse is captured: bars
 * for the chosen channel, or the sum of all three, with dotted markers at both slider positions.
 * The four channel buttons repaint the preview, which stretches the source between the two
 * positions on the chosen channel.
 */
#include "effects/dialogs/CHistogramDlg.h"

#include "effects/previews/HistogramPreviews.h"
#include "model/image/CQvImage.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/Surface.h"
#include "res/effects/HistogramTemplate.h"

using namespace res::effects;

namespace {

const EffectMode kHistogramModes[] = {{kAnyMode, nullptr, {{0, 255, 0}, {0, 255, 255}}}};

// A vertical dotted line from row `from` up to, not including, row `to`:
// three pixels of the colour, three of the background, as a dotted pen
// draws over an opaque background.
void DottedLineUp(Surface& surface, int x, int from, int to, COLORREF color, COLORREF background) {
  // k starts at 0, so the first three pixels above `from` take the colour. From 253 to 0 this
  // draws rows 253 down to 1.
  for (int y = from, k = 0; y > to; --y, ++k) surface.SetPixel(x, y, k % 6 < 3 ? color : background);
}

}  // namespace

CHistogramDlg::CHistogramDlg(QWidget* parent) : CEffectPreviewDlg(kHistogramTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nMin});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nMax});
  SetModes(kHistogramModes);
  InvalidateOn({IDC_RADIO1, IDC_RADIO2, IDC_RADIO3, IDC_RADIO4});
}

BOOL CHistogramDlg::OnInitDialog() {
  // make_unique<int[]> zero-fills, so without an image every bar has a count of zero. DrawPlot
  // draws nothing while these arrays are unset.
  m_pRedCounts = std::make_unique<int[]>(256);
  m_pGreenCounts = std::make_unique<int[]>(256);
  m_pBlueCounts = std::make_unique<int[]>(256);
  if (CQvImage* image = Image()) image->CountHistogram(m_pRedCounts.get(), m_pGreenCounts.get(), m_pBlueCounts.get());
  CEffectPreviewDlg::OnInitDialog();
  CheckRadioButton(IDC_RADIO1, IDC_RADIO4, IDC_RADIO1);
  return TRUE;
}

void CHistogramDlg::DoDataExchange(CDataExchange* pDX) {
  CEffectPreviewDlg::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_RADIO1, m_nChannel);
}

void CHistogramDlg::OnPaint() {
  // While the mouse is captured, the plot keeps its last drawing.
  if (!HasCapture()) DrawPlot();
  CEffectPreviewDlg::OnPaint();
}

void CHistogramDlg::DrawPlot() {
  Surface* plot = PictureSurfaceToDraw(IDC_HISTOGRAM_PLOT);
  if (!plot || !m_pRedCounts) return;
  const int wp = plot->Width(), hp = plot->Height();
  const float top = preview::HistogramTop(m_pRedCounts.get(), m_pGreenCounts.get(), m_pBlueCounts.get());
  CDC dc(plot);
  // The white fill leaves a one-pixel border of the frame.
  dc.FillSolidRect(CRect(1, 1, wp - 1, hp - 1), RGB(255, 255, 255));
  // Centres the 256 bars in the plot: a plot 300 pixels wide gives x0 = 22.
  const int x0 = (wp - 255) / 2;
  // The first selected button in the order R, G, B, RGB decides.
  const int channel = IsDlgButtonChecked(IDC_RADIO2)   ? 1
                      : IsDlgButtonChecked(IDC_RADIO3) ? 2
                      : IsDlgButtonChecked(IDC_RADIO4) ? 3
                      : IsDlgButtonChecked(IDC_RADIO1) ? 0
                                                       : -1;
  if (channel >= 0) {
    for (int i = 0; i < 256; ++i) {
      // Button 2 plots the red counts, 3 the green and 4 the blue; button 1 plots the sum. The sum
      // is widened to long long so that three large counts cannot overflow an int.
      const long long n = channel == 1   ? m_pRedCounts[i]
                          : channel == 2 ? m_pGreenCounts[i]
                          : channel == 3 ? m_pBlueCounts[i]
                                         : static_cast<long long>(m_pRedCounts[i]) + m_pGreenCounts[i] + m_pBlueCounts[i];
      dc.MoveTo(x0 + i, hp - 2);
      // Each bar rises from the row above the bottom border to a height scaled against the tallest
      // count from HistogramTop.
      dc.LineTo(x0 + i, preview::HistogramBarTop(n, top, hp));
    }
  }
  const COLORREF grey = RGB(128, 128, 128), white = RGB(255, 255, 255);
  // The markers run from the row above the bottom border up to row 1 and move with the slider
  // positions.
  DottedLineUp(*plot, x0 + GetTrackbarPos(IDC_SLIDER1), hp - 2, 0, grey, white);
  DottedLineUp(*plot, x0 + GetTrackbarPos(IDC_SLIDER2), hp - 2, 0, grey, white);
  ShowPicture(IDC_HISTOGRAM_PLOT);
}

preview::Region CHistogramDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  // The first selected button in the order RGB, R, G, B decides.
  const int channel = IsDlgButtonChecked(IDC_RADIO1)   ? preview::kChannelRgb
                      : IsDlgButtonChecked(IDC_RADIO2) ? preview::kChannelRed
                      : IsDlgButtonChecked(IDC_RADIO3) ? preview::kChannelGreen
                      : IsDlgButtonChecked(IDC_RADIO4) ? preview::kChannelBlue
                                                       : preview::kChannelNone;
  // This uses the live slider positions, not m_nMin and m_nMax.
  return preview::StretchLevels(source, GetTrackbarPos(IDC_SLIDER1), GetTrackbarPos(IDC_SLIDER2), channel);
}
