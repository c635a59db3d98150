/*
 * Wraps the platform file chooser with an information panel. DoModal makes the panel, fills in the
 * current image's size, and hands the panel and a selection callback to ui::ChooseFile; it
 * destroys the panel afterwards. Each selection change stores the path and refills the
 * selected-size and colour-depth fields from the file's BMP headers. After OK, the chooser's final
 * path replaces the selected one.
 */
#include "tools/CCustomFileDialog.h"

#include "imagekit/BmpFormat.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "platform/qt/TextFit.h"
#include "platform/ui/Choosers.h"
#include "res/CompositionResources.h"

using namespace res::compose;

// The frame and inner margins of a read-only field, in pixels.
constexpr int kFieldMargins = 8;

// A linear search of kDepthTexts; the first entry with the bit count wins.
const char* ColourDepthText(int bitCount) {
  for (const DepthText& d : kDepthTexts)
    if (d.bitCount == bitCount) return d.text;
  return nullptr;
}

namespace {

std::string SizeText(const char* lead, long long width, long long height) {
  // For example, width 640 and height 480 give the lead, "640", kLengthText, "480" and
  // kPixelsText.
  return lead + std::to_string(width) + kLengthText + std::to_string(height) + kPixelsText;
}

// Sets a field's text, in a smaller size of the face when it would run past
// the field's edge.
void SetField(CDialog& panel, int id, const std::string& text) {
  panel.SetDlgItemText(id, text);
  if (QWidget* field = panel.GetDlgItem(id)) {
    // The panel's font is set again each time, so a long text shrunk earlier does not leave a
    // short one small. The width given is the field's width less kFieldMargins.
    field->setFont(panel.font());
    ShrinkTextToFit(field, QString::fromStdString(text), field->width() - kFieldMargins, false);
  }
}

}  // namespace

CCustomFileDialog::CCustomFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName,
                                     unsigned flags, const char* filter, QWidget*)
    : m_bOpen(openFileDialog),
      m_strDefaultExt(defaultExt ? defaultExt : ""),
      m_strFileName(fileName ? fileName : ""),
      m_nFlags(flags),
      m_strFilter(filter ? filter : ""),
      m_strPath(m_strFileName),
      m_pPanel(std::make_unique<CDialog>(kCustomFileTemplate)) {}

CCustomFileDialog::~CCustomFileDialog() = default;

int CCustomFileDialog::DoModal() {
  m_pPanel->Create();
  // Runs after Create, since it writes into the panel's controls.
  OnInitDialog();
  ui::ModalRequest request;
  request.kind = m_bOpen ? ui::ModalKind::FileOpen : ui::ModalKind::FileSave;
  request.filter = m_strFilter;
  request.defaultExt = m_strDefaultExt;
  request.path = m_strFileName;
  request.flags = m_nFlags;
  request.templateId = IDD_CUSTOM_FILE;
  request.dialog = m_pPanel.get();
  request.selectionChanged = [this](const std::string& path) {
    m_strPath = path;
    OnFileNameChange();
  };
  const int answer = ui::ChooseFile(request);
  // On cancel, m_strPath keeps the last path that was selected.
  if (answer == ui::IDOK) m_strPath = request.path;
  m_pPanel->DestroyWindow();
  return answer;
}

BOOL CCustomFileDialog::OnInitDialog() {
  const CQvImage* image = g_pDoc ? g_pDoc->m_pImage : nullptr;
  SetField(*m_pPanel, IDC_CURRENT_SIZE,
           SizeText(kCurrentSizeText, image ? image->width : 0, image ? image->height : 0));
  return TRUE;
}

void CCustomFileDialog::OnFileNameChange() {
  bmp::DeclaredHeaders headers;
  // A path whose headers cannot be read leaves every field as it was.
  if (!bmp::PeekHeaderFile(m_strPath.c_str(), headers)) return;
  SetField(*m_pPanel, IDC_SELECTED_SIZE, SizeText(kSelectedSizeText, headers.width, headers.height));
  // For a bit count with no text, the depth field keeps its old text.
  if (const char* depth = ColourDepthText(headers.bitCount)) SetField(*m_pPanel, IDC_COLOR_DEPTH, depth);
}
