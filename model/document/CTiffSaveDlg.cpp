/*
 * Builds the TIFF save dialog from a fixed template (a compression box with two radio buttons,
 * then OK and Cancel) and passes the checked radio to m_nCompression by data exchange.
 */
#include "model/document/CTiffSaveDlg.h"

namespace {
constexpr int IDD_TIFF_SAVE = 168;
constexpr int IDC_UNCOMPRESSED = 1059;
constexpr int IDC_PACKBITS = 1060;
}  // namespace

const res::DialogTemplate kTiffSaveTemplate = {
    IDD_TIFF_SAVE, "TIFF形式で保存", {0, 0, 186, 89}, res::DS_MODALFRAME | res::DS_SYSMENU,
    {
        {-1, res::GroupBox, 0, "圧縮", {7, 7, 172, 50}},
        {IDC_UNCOMPRESSED, res::RadioButton, res::WS_GROUP | res::WS_TABSTOP, "非圧縮", {20, 22, 80, 10}},
        {IDC_PACKBITS, res::RadioButton, 0, "PACKBITS圧縮", {20, 38, 80, 10}},
        {1, res::PushButton, res::BS_DEFAULT | res::WS_GROUP | res::WS_TABSTOP, "OK", {74, 68, 50, 14}},
        {2, res::PushButton, res::WS_TABSTOP, "ｷｬﾝｾﾙ", {129, 68, 50, 14}},
    }};

CTiffSaveDlg::CTiffSaveDlg(QWidget* parent) : CDialog(kTiffSaveTemplate, parent) {}

// The radio group runs from IDC_UNCOMPRESSED up to the OK button, whose WS_GROUP starts a new
// group, so only the two radios are counted.
void CTiffSaveDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_UNCOMPRESSED, m_nCompression); }
