/*
 * Builds the pile dialog from twelve table rows made by two helpers: pile rows hide the third
 * slider, and tile rows relabel all three. The gloss radios redraw the preview. The preview builds
 * the same call a command builds after OK, from the mode, the gloss index and the three live
 * slider positions.
 */
#include "effects/dialogs/CPileDlg.h"

#include "effects/previews/PilePreview.h"
#include "res/effects/PileTemplate.h"

using namespace res::effects;

namespace {

// Length 2 .. 100 at 10, step 0 .. 255 at 100 (tenths), and the third
// slider, hidden, 1 .. 255 at 100.
EffectMode PileMode(int mode, const char* caption) {
  // Pile and brightness-pile rows hide the third slider, its value box and its label, so its
  // position stays at 100.
  return {mode, caption, {{2, 100, 10}, {0, 255, 100}, {1, 255, 100}}, {IDC_VALUE3, IDC_PILE_LABEL3, IDC_SLIDER3}};
}

// Length and band 2 .. 100 at 10, step 1 .. 255 at 100 (tenths); the first
// two labels name the tile's sides along and across the direction.
EffectMode TileMode(int mode, const char* caption, const char* along, const char* across) {
  return {mode, caption, {{2, 100, 10, along}, {2, 100, 10, across}, {1, 255, 100, "明暗"}}, {}};
}

// Each row's mode matches its position, 0 .. 11.
const EffectMode kModes[] = {
    PileMode(0, "パイル（左から右へ）"),
    PileMode(1, "パイル（右から左へ）"),
    PileMode(2, "パイル（上から下へ）"),
    PileMode(3, "パイル（下から上へ）"),
    TileMode(4, "ランダムタイル（左から右へ）", "幅", "高さ"),
    TileMode(5, "ランダムタイル（右から左へ）", "幅", "高さ"),
    TileMode(6, "ランダムタイル（上から下へ）", "高さ", "幅"),
    TileMode(7, "ランダムタイル（下から上へ）", "高さ", "幅"),
    PileMode(8, "明るさパイル（左から右へ）"),
    PileMode(9, "明るさパイル（右から左へ）"),
    PileMode(10, "明るさパイル（上から下へ）"),
    PileMode(11, "明るさパイル（下から上へ）"),
};

}  // namespace

CPileDlg::CPileDlg(QWidget* parent) : CEffectPreviewDlg(kPileTemplate, parent) {
  BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nLength, .label = IDC_PILE_LABEL1});
  BindSlider({.slider = IDC_SLIDER2, .valueBox = IDC_VALUE2, .member = &m_nThickness, .label = IDC_PILE_LABEL2});
  BindSlider({.slider = IDC_SLIDER3, .valueBox = IDC_VALUE3, .member = &m_nContrast, .label = IDC_PILE_LABEL3});
  SetModes(kModes);
  InvalidateOn({IDC_PILE_GLOSS, IDC_PILE_NO_GLOSS});
}

// The gloss starts selected whatever the mode.
BOOL CPileDlg::OnInitDialog() {
  CEffectPreviewDlg::OnInitDialog();
  CheckDlgButton(IDC_PILE_GLOSS, 1);
  return TRUE;
}

void CPileDlg::DoDataExchange(CDataExchange* pDX) {
  CEffectPreviewDlg::DoDataExchange(pDX);
  // The group starts at the gloss button, so 0 means gloss and 1 means none.
  DDX_Radio(pDX, IDC_PILE_GLOSS, m_nGloss);
}

preview::Region CPileDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  // This uses the same encoding as m_nGloss, so the preview and the command agree.
  const int gloss = IsDlgButtonChecked(IDC_PILE_GLOSS) ? 0 : 1;
  const preview::PileCall call = preview::PileCallFor(m_mode, gloss, GetTrackbarPos(IDC_SLIDER1),
                                                      GetTrackbarPos(IDC_SLIDER2), GetTrackbarPos(IDC_SLIDER3));
  return preview::Pile(source, call);
}
