/*
 * Couples a dialog's width and height edits. Each edit change records the edit's number and, while
 * keep-aspect is linked and checked, rewrites the other edit in the image's proportion. It then
 * reapplies the OK rule, and on OK the data exchange checks both sizes.
 */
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

// One size, 1 .. kMaxSize.
void ExchangeSize(CDataExchange* pDX, int id, int& value) { DDX_TextMinMax(pDX, id, value, 1, SizeEntry::kMaxSize); }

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
  // Without a document or an image, the typed value is still recorded and the OK rule still runs;
  // only the coupling is skipped.
  const CQvImage* image = g_pDoc ? g_pDoc->m_pImage : nullptr;
  // An image without a side gives no ratio to keep.
  if (m_bCoupling == 0 && keepAspectLinked_ && dialog_.IsDlgButtonChecked(IDC_KEEP_ASPECT) && image &&
      image->width > 0 && image->height > 0) {
    // Setting the other edit's text re-enters Changed for that edit, and the flag makes that
    // nested call record its number and apply the OK rule without writing back.
    m_bCoupling = 1;
    const long long own = widthTyped ? image->width : image->height;
    const long long other = widthTyped ? image->height : image->width;
    // Example: an 800 x 600 image with width 400 typed gives height 400 x 600 / 800 = 300.
    dialog_.SetDlgItemText(otherId, std::to_string(typed * other / own));
    m_bCoupling = 0;
  }
  ApplyOkRule();
}

void SizeEntry::ExchangeSizes(CDataExchange* pDX) {
  ExchangeSize(pDX, IDC_SIZE_HEIGHT, m_nHeight);
  ExchangeSize(pDX, IDC_SIZE_WIDTH, m_nWidth);
}
