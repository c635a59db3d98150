#include "effects/commands/RegionEditFlow.h"

#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "app/CMainFrame.h"
#include "effects/commands/RegionEditCommand.h"
#include "model/document/CSorrelinDoc.h"
#include "model/document/CutOutViews.h"
#include "model/image/CQvImage.h"
#include "platform/ui/Host.h"
#include "res/EffectCommandResources.h"

namespace effects {

namespace {

// The cut image's base and pixels layers as they were before an edit. The
// edit works on new layers; a stopped edit puts the kept ones back, so the
// remainder of a cut, an earlier unconfirmed edit and the image before a
// confirmation all survive it. Kept layers not put back are freed.
class KeptLayers {
 public:
  explicit KeptLayers(CQvImage& work) : work_(work), base_(work.basePixels), pixels_(work.pixels) {
    work.basePixels = nullptr;
    work.pixels = nullptr;
  }
  ~KeptLayers() {
    CQvImage::FreeLayer(base_);
    CQvImage::FreeLayer(pixels_);
  }
  KeptLayers(const KeptLayers&) = delete;
  KeptLayers& operator=(const KeptLayers&) = delete;

  void PutBack() {
    PutBackBase();
    CQvImage::FreeLayer(work_.pixels);
    work_.pixels = pixels_;
    pixels_ = nullptr;
  }
  void PutBackBase() {
    CQvImage::FreeLayer(work_.basePixels);
    work_.basePixels = base_;
    base_ = nullptr;
  }

 private:
  CQvImage& work_;
  BYTE* base_;
  BYTE* pixels_;
};

// Steps 4 to 6: the base copy, the region, the profile values and the engine
// call. False when stopped (or out of memory, which `outOfMemory` tells).
bool RunEdit(CSorrelinDoc& doc, const RegionEditCommand& row, EffectDialog* dialog, bool& outOfMemory) {
  CQvImage& work = *doc.m_pWorkImage;
  try {
    doc.CopySourceToWorkBase();
    // The region operations rebuild every byte of pixels from the base; the
    // quick fixes are given the base to start from.
    if (!work.pixels) work.pixels = work.AllocLayer(false);
    if (row.area == EditArea::Whole)
      std::memcpy(work.pixels, work.basePixels, static_cast<std::size_t>(work.LayerBytes()));

    CRgn region;
    CRect box;
    const bool inRegion = row.area == EditArea::Region;
    if (inRegion) doc.BuildEditRegion(region, box);
    if (row.writeProfile) row.writeProfile(dialog);
    return row.engine(work, inRegion ? &region : nullptr, inRegion ? &box : nullptr, dialog);
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
    return false;
  }
}

}  // namespace

void RunRegionEdit(CSorrelinDoc& doc, const RegionEditCommand& row) {
  if (doc.m_bBusy || !doc.m_pWorkImage || !doc.m_pImage || !doc.m_pImage->pixels) return;
  // A picture of no pixels has nothing to edit.
  if (doc.m_pImage->width <= 0 || doc.m_pImage->height <= 0) return;
  if (row.area == EditArea::Region && doc.GetPointCount() < 3) return;

  std::unique_ptr<EffectDialog> dialog;
  if (row.HasDialog()) {
    dialog = row.makeDialog(doc, *doc.m_pImage);
    if (dialog->DoModal() == ui::IDCANCEL) {
      dialog.reset();
      if (row.enableFrameOnCancel) ui::host().EnableFrame(true);
      return;
    }
  }

  doc.m_bBusy = 1;
  if (g_pMainView) g_pMainView->ShowProcessingDialog();
  CQvImage& work = *doc.m_pWorkImage;
  // A cut image of another size is rebuilt by the base copy: its layers are
  // of no use to keep.
  std::optional<KeptLayers> kept;
  if (work.width == doc.m_pImage->width && work.height == doc.m_pImage->height) kept.emplace(work);

  bool outOfMemory = false;
  const bool done = RunEdit(doc, row, dialog.get(), outOfMemory);
  if (done) {
    doc.m_bShowingOriginal = 0;
    if (g_pMainView) g_pMainView->HideProcessingDialog();
    cutout_views::InvalidateVisibleImage(g_pDKPView);
    if (row.historyLine && g_pMainFrame) g_pMainFrame->AddHistoryText(row.historyLine(dialog.get()));
    doc.m_bBusy = 0;
    if (row.recordsEdit) {
      doc.m_nRegionEditState = 1;
    } else if (kept) {
      // No edit to confirm, so a confirmation before it can still be taken
      // back: the base keeps the image from before that confirmation.
      kept->PutBackBase();
    }
  } else {
    if (kept) {
      kept->PutBack();
    } else {
      doc.RestoreWorkPixels();
    }
    // 中止 has hidden the dialog and cleared the flag already; a run that
    // ran out of memory has not.
    if (g_pMainView) g_pMainView->HideProcessingDialog();
    doc.m_bBusy = 0;
    cutout_views::InvalidateVisibleImage(g_pDKPView);
    if (outOfMemory) ui::host().MessageBox(res::effect::kOutOfMemoryMessage, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  }
  dialog.reset();
}

}  // namespace effects
