#include "effects/dialogs/SizeEntry.h"

#include <climits>
#include <cstdlib>
#include <string>

#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "platform/core/Numbers.h"
#include "res/effects/ResizeTemplate.h"

using namespace res::effects;

namespace {

// The number a text starts with, read from at most its first nine
// characters as atoi reads it (which nine digits cannot overflow).
int TypedNumber(const std::string& text) { return std::atoi(text.substr(0, 9).c_str()); }

// One size, 1 .. kMaxSize. A whole number too large (or too small) for an
// int is out of range like any other, not a bad entry.
void ExchangeSize(CDataExchange* pDX, int id, int& value) {
  long long typed = 0;
  if (pDX->m_bSaveAndValidate && !pDX->m_bFailed &&
      ParseWholeNumber(pDX->m_pDlgWnd->GetDlgItemText(id), typed) && (typed > INT_MAX || typed < INT_MIN)) {
    pDX->m_idLastControl = id;
    DDV_MinMaxInt(pDX, typed > 0 ? INT_MAX : INT_MIN, 1, SizeEntry::kMaxSize);
    return;
  }
  DDX_Text(pDX, id, value);
  DDV_MinMaxInt(pDX, value, 1, SizeEntry::kMaxSize);
}

}  // namespace

SizeEntry::SizeEntry(CDialog& dialog) : dialog_(dialog) {
  dialog_.OnChanged(IDC_SIZE_WIDTH, [this] { OnChangeWidth(); });
  dialog_.OnChanged(IDC_SIZE_HEIGHT, [this] { OnChangeHeight(); });
}

void SizeEntry::LinkKeepAspect() {
  keepAspectLinked_ = true;
  dialog_.CheckDlgButton(IDC_KEEP_ASPECT, 1);
}

void SizeEntry::OnChangeWidth() { Changed(IDC_SIZE_WIDTH, m_nTypedWidth, IDC_SIZE_HEIGHT, true); }

void SizeEntry::OnChangeHeight() { Changed(IDC_SIZE_HEIGHT, m_nTypedHeight, IDC_SIZE_WIDTH, false); }

void SizeEntry::Changed(int id, int& typed, int otherId, bool widthTyped) {
  typed = TypedNumber(dialog_.GetDlgItemText(id));
  const CQvImage* image = g_pDoc ? g_pDoc->m_pImage : nullptr;
  // An image without a side gives no ratio to keep.
  if (m_bCoupling == 0 && keepAspectLinked_ && dialog_.IsDlgButtonChecked(IDC_KEEP_ASPECT) && image &&
      image->width > 0 && image->height > 0) {
    m_bCoupling = 1;
    const long long own = widthTyped ? image->width : image->height;
    const long long other = widthTyped ? image->height : image->width;
    dialog_.SetDlgItemText(otherId, std::to_string(typed * other / own));
    m_bCoupling = 0;
  }
  ApplyOkRule();
}

void SizeEntry::ExchangeSizes(CDataExchange* pDX) {
  ExchangeSize(pDX, IDC_SIZE_HEIGHT, m_nHeight);
  ExchangeSize(pDX, IDC_SIZE_WIDTH, m_nWidth);
}
