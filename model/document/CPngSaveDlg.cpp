/*
 * Builds the PNG options dialog from its template: one interlace checkbox with OK and Cancel,
 * whose state the data exchange links to m_bInterlace.
 */
#include "model/document/CPngSaveDlg.h"

namespace {
constexpr int IDD_PNG_SAVE = 169;
constexpr int IDC_INTERLACE = 1192;
}  // namespace

const res::DialogTemplate kPngSaveTemplate = {
    IDD_PNG_SAVE, "PNG形式で保存", {0, 0, 134, 61}, res::DS_MODALFRAME | res::DS_SYSMENU,
    {
        {IDC_INTERLACE, res::CheckBox, res::WS_TABSTOP, "インタレース", {14, 14, 80, 10}},
        {1, res::PushButton, res::BS_DEFAULT | res::WS_GROUP | res::WS_TABSTOP, "OK", {22, 40, 50, 14}},
        {2, res::PushButton, res::WS_TABSTOP, "ｷｬﾝｾﾙ", {77, 40, 50, 14}},
    }};

// No change handlers are hooked; only the data exchange reads the dialog.
CPngSaveDlg::CPngSaveDlg(QWidget* parent) : CDialog(kPngSaveTemplate, parent) {}

void CPngSaveDlg::DoDataExchange(CDataExchange* pDX) { DDX_Check(pDX, IDC_INTERLACE, m_bInterlace); }
