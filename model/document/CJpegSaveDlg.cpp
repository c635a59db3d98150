/*
 * Builds the JPEG options dialog from a fixed template and keeps the read-only value box beside
 * the quality slider in step with it. The constructor hooks the slider's change signal to the box
 * update. OnInitDialog sets the range to 0 to 100 and the position to 75, then fills the box once.
 * The data exchange links the slider position to m_nQuality and the checkbox to m_bProgressive.
 */
#include "model/document/CJpegSaveDlg.h"

namespace {
constexpr int IDD_JPEG_SAVE = 167;
constexpr int IDC_QUALITY_SLIDER = 1066;
constexpr int IDC_QUALITY_VALUE = 1055;
constexpr int IDC_PROGRESSIVE = 1192;
}  // namespace

const res::DialogTemplate kJpegSaveTemplate = {
    IDD_JPEG_SAVE, "Jpeg形式で保存", {0, 0, 195, 110}, res::DS_MODALFRAME | res::DS_SYSMENU,
    {
        {-1, res::GroupBox, 0, "圧縮率の設定", {7, 7, 181, 52}},
        {IDC_QUALITY_SLIDER, res::Trackbar, res::WS_TABSTOP, "", {14, 20, 130, 15}},
        {-1, res::Static, 0, "高圧縮", {14, 38, 30, 8}},
        {-1, res::Static, res::ES_RIGHT, "高画質", {114, 38, 30, 8}},
        {IDC_QUALITY_VALUE, res::Edit, res::ES_READONLY | res::ES_RIGHT | res::WS_BORDER, "",
         {150, 21, 30, 12}},
        {IDC_PROGRESSIVE, res::CheckBox, res::WS_TABSTOP | res::WS_GROUP, "プログレッシブ", {14, 67, 80, 10}},
        {1, res::PushButton, res::BS_DEFAULT | res::WS_GROUP | res::WS_TABSTOP, "OK", {84, 89, 50, 14}},
        {2, res::PushButton, res::WS_TABSTOP, "ｷｬﾝｾﾙ", {138, 89, 50, 14}},
    }};

CJpegSaveDlg::CJpegSaveDlg(QWidget* parent) : CDialog(kJpegSaveTemplate, parent) {
  OnChanged(IDC_QUALITY_SLIDER, [this] { OnSliderCustomDraw(); });
}

BOOL CJpegSaveDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetTrackbarRange(IDC_QUALITY_SLIDER, 0, 100);
  SetTrackbarPos(IDC_QUALITY_SLIDER, 75);
  // Fills the box for the opening position, so it shows 75 before the slider is first moved.
  OnSliderCustomDraw();
  return TRUE;
}

void CJpegSaveDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Slider(pDX, IDC_QUALITY_SLIDER, m_nQuality);
  DDX_Check(pDX, IDC_PROGRESSIVE, m_bProgressive);
}

void CJpegSaveDlg::OnSliderCustomDraw() {
  SetDlgItemText(IDC_QUALITY_VALUE, std::to_string(GetTrackbarPos(IDC_QUALITY_SLIDER)));
}
