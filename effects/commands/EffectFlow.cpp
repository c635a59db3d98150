#include "effects/commands/EffectFlow.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "effects/commands/BusyFrameScope.h"
#include "effects/commands/EffectCommand.h"
#include "effects/commands/HistoryRecorder.h"
#include "model/document/CSorrelinDoc.h"
#include "model/document/CutOutViews.h"
#include "model/image/CQvImage.h"
#include "model/image/FileException.h"
#include "model/image/LayerMemory.h"
#include "platform/ui/Host.h"
#include "platform/ui/MemoryReserve.h"
#include "res/CutOutResources.h"
#include "res/EffectCommandResources.h"
#include "views/CSorrelinView.h"

namespace effects {

namespace {

void TellOutOfMemory() {
  ui::host().MessageBox(res::effect::kOutOfMemoryMessage, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

// Shows the bar with the row's range, the position back at 0.
void StartProgress(const EffectCommand& row, const CQvImage& img, EffectDialog* dialog) {
  ui::Host& host = ui::host();
  host.ShowProgress();
  host.SetProgressRange(0, row.range ? row.range(img, dialog) : 2 * img.height);
  host.SetProgressPos(0);
}

// The engine call; false when it refused, or ran out of memory, for its
// result (a refusal leaves the image as it was; after a shortage the flows
// put back what it had written).
bool CallEngine(const EffectCommand& row, CQvImage& img, EffectDialog* dialog) {
  try {
    return row.engine(img, dialog);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// How a row's dialog ended.
enum class DialogEnd { Ok, Cancelled, OutOfMemory };

// Makes the row's dialog and runs it. Its controls are made with the
// toolkit's reserve at hand (platform/ui/MemoryReserve.h): when the reserve
// cannot be held, nothing is made; when a dialog had to use it, the dialog
// is closed and the command ends with the out-of-memory message, the
// reserve taken again. A row without a dialog answers Ok.
DialogEnd RunDialog(CSorrelinDoc& doc, const EffectCommand& row, CQvImage& img,
                    std::unique_ptr<EffectDialog>& dialog) {
  if (!row.HasDialog()) return DialogEnd::Ok;
  if (!ui::memory_reserve::Take()) return DialogEnd::OutOfMemory;
  dialog = row.makeDialog(doc, img);
  const int answer = dialog->DoModal();
  if (ui::memory_reserve::Spent()) {
    dialog.reset();
    ui::memory_reserve::Take();
    return DialogEnd::OutOfMemory;
  }
  return answer == ui::IDCANCEL ? DialogEnd::Cancelled : DialogEnd::Ok;
}

// Puts the pixels back from a copy of the same size taken before the engine
// ran. An engine that runs out of memory part way may already have written
// some of them: the bands of a pass that ran before the one whose scratch
// could not be had, or the passes before it.
void PutPixelsBack(CQvImage& img, const BYTE* copy, int width, int height) {
  if (!copy || img.width != width || img.height != height) return;
  if (!img.pixels) img.pixels = img.AllocLayer(false);
  const long long bytes = img.LayerBytes();
  if (bytes > 0) layer_memory::CopyBytes(img.pixels, copy, static_cast<std::size_t>(bytes));
}

// The layers an engine may make as scratch (over and mask for many; the
// base for those that make their own base copies): those it made are
// dropped when it fails, as it would have freed them at its end.
class ScratchLayers {
 public:
  explicit ScratchLayers(const CQvImage& img)
      : base_(img.basePixels != nullptr), over_(img.overPixels != nullptr), mask_(img.maskPixels != nullptr) {}
  void Drop(CQvImage& img) const {
    if (!base_) CQvImage::FreeLayer(img.basePixels);
    if (!over_) CQvImage::FreeLayer(img.overPixels);
    if (!mask_) CQvImage::FreeLayer(img.maskPixels);
  }

 private:
  bool base_, over_, mask_;
};

// A layer block owned for the length of one command.
struct OwnedLayer {
  BYTE* block = nullptr;
  ~OwnedLayer() { CQvImage::FreeLayer(block); }
};

// The picture changed at its size: composite display, visible part repainted.
void RepaintMainView() {
  if (!g_pMainView) return;
  g_pMainView->m_nDisplayMode = DISPLAY_COMPOSITE;
  cutout_views::InvalidateVisibleImage(g_pMainView);
}

// The size may have changed: the main view measures the picture again.
void RefitMainView() {
  if (!g_pMainView) return;
  g_pMainView->UpdateFitScale();
  g_pMainView->m_nDisplayMode = DISPLAY_COMPOSITE;
  g_pMainView->Invalidate(TRUE);
  g_pMainView->UpdateScrollSizes();
}

void RunStandard(CSorrelinDoc& doc, const EffectCommand& row) {
  CQvImage& img = *doc.m_pImage;
  const bool dialogFirst = row.flow == Flow::DialogFirstDisabled;
  // Declared before the dialog, so a cancelled dialog is deleted before the
  // frame is enabled and the wait cursor ends.
  std::optional<BusyFrameScope> busy;
  if (dialogFirst) busy.emplace();
  std::unique_ptr<EffectDialog> dialog;
  if (const DialogEnd end = RunDialog(doc, row, img, dialog); end != DialogEnd::Ok) {
    if (end == DialogEnd::OutOfMemory) TellOutOfMemory();
    return;
  }
  if (!busy) busy.emplace();

  // The redo steps are cut off only once the step is had: an effect that
  // fails for want of memory leaves the counters and the list as they were.
  HistoryRecorder history(doc);
  StartProgress(row, img, dialog.get());
  const bool ownLayers = (row.variants & kOwnLayerSteps) != 0;
  bool done = false;
  const int width = img.width, height = img.height;
  // The copy the pixels are put back from when the engine fails: the base
  // copy, or, for an engine that makes its own base copies or overwrites
  // the flow's, one the flow keeps.
  const bool ownCopy = ownLayers || (row.variants & kRewritesBase) != 0;
  OwnedLayer before;
  const ScratchLayers layersBefore(img);
  try {
    if (ownCopy && img.pixels) {
      before.block = img.AllocLayer(false);
      layer_memory::CopyBytes(before.block, img.pixels, static_cast<std::size_t>(img.LayerBytes()));
    }
    if (!ownLayers) img.BackupPixels();
    ui::host().SetOperationText(row.text);
    done = CallEngine(row, img, dialog.get());
    if (!done) {
      PutPixelsBack(img, ownCopy ? before.block : img.basePixels, width, height);
      layersBefore.Drop(img);
    }
  } catch (const std::bad_alloc&) {
    done = false;  // a copy could not be made; nothing changed
  }
  if (!dialogFirst) dialog.reset();
  if (!ownLayers) img.FreeBase();
  if (img.width != width || img.height != height) doc.FitWorkImagesToImage();

  if (done) {
    history.CutOffRedo();
    history.RecordStep(row.HistoryText());
    if (row.variants & kReFit) {
      RefitMainView();
    } else {
      RepaintMainView();
    }
  } else {
    TellOutOfMemory();
  }
  busy->EnableFrame();
  if (done && (row.variants & kActualSize)) doc.EnsureActualSizeView();
  dialog.reset();
}

// Composition variant: for an image with a base layer (composition mode).
// The base layer goes to the scratch file (step -1) while the engine reads a
// fresh copy of the pixels under a full mask (255); it is read back and then
// freed, so the image ends without a base layer, as composition commands
// leave it. With texts the status bar shows the row's name with the stage
// and the step gets its line; silent sets no text or range and adds no line
// (the step keeps its number). No wait cursor is set up: the file and engine
// operations show it row by row; the frame ends enabled.
void RunComposition(CSorrelinDoc& doc, const EffectCommand& row) {
  CQvImage& img = *doc.m_pImage;
  if (!img.basePixels) return;
  const bool texts = row.flow == Flow::Composition;
  std::unique_ptr<EffectDialog> dialog;
  if (const DialogEnd end = RunDialog(doc, row, img, dialog); end != DialogEnd::Ok) {
    if (end == DialogEnd::OutOfMemory) TellOutOfMemory();
    return;
  }
  struct EnableFrameAtEnd {
    ~EnableFrameAtEnd() { ui::host().EnableFrame(true); }
  } enableFrameAtEnd;
  ui::Host& host = ui::host();

  HistoryRecorder history(doc);
  if (texts) {
    StartProgress(row, img, dialog.get());
    host.SetOperationText(row.text + res::effect::kPreparingSuffix);
  }
  const std::string scratch = doc.GetHistoryFileName(-1);
  try {
    img.SaveBaseToFile(scratch.c_str());
  } catch (const FileException&) {
    host.MessageBox(res::cutout::IDS_SAVE_FAILED, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return;
  }

  bool done = false;
  // The mask the full one replaces, kept until the engine has its result so
  // that a failed run leaves the mask as it found it.
  OwnedLayer oldMask;
  const BYTE oldMaskChanged = img.maskChanged;
  const int width = img.width, height = img.height;
  const ScratchLayers layersBefore(img);
  try {
    img.BackupPixels();
    if (texts) host.SetOperationText(row.text + res::effect::kMaskSuffix);
    std::swap(oldMask.block, img.maskPixels);
    img.FillMask(255);
    if (texts) host.SetOperationText(row.text);
    done = CallEngine(row, img, dialog.get());
    if (!done) {
      PutPixelsBack(img, img.basePixels, width, height);
      layersBefore.Drop(img);
    }
  } catch (const std::bad_alloc&) {
    done = false;
  }
  if (!done && img.width == width && img.height == height) {
    std::swap(oldMask.block, img.maskPixels);
    img.maskChanged = oldMaskChanged;
  }
  try {
    img.LoadBaseFromFile(scratch.c_str());
  } catch (const FileException&) {
    // The base layer is freed next whatever it holds.
    img.FreeBase();
  }
  if (!done) {
    // The picture is as it was, its base layer included.
    TellOutOfMemory();
    return;
  }
  img.FreeBase();
  history.CutOffRedo();

  if (texts) {
    history.RecordStep(row.HistoryText());
  } else {
    history.RecordSilentStep();
  }
  RepaintMainView();
  dialog.reset();
  if (texts) host.SetOperationText(row.text + res::effect::kRefreshSuffix);
}

// Layer-tool variant: one layer operation on the image as it stands, with no
// history step, progress set-up, redo cut-off or wait cursor. A row with a
// dialog runs it first and ignores its answer. The frame is enabled at the
// end, since operations that step the bar disable it row by row.
void RunLayerTool(CSorrelinDoc& doc, const EffectCommand& row) {
  CQvImage& img = *doc.m_pImage;
  std::unique_ptr<EffectDialog> dialog;
  if (RunDialog(doc, row, img, dialog) == DialogEnd::OutOfMemory) {
    TellOutOfMemory();
    return;
  }
  const bool done = CallEngine(row, img, dialog.get());
  if (row.repaint == LayerRepaint::VisibleImage && g_pMainView) {
    g_pMainView->m_nDisplayMode = row.displayMode;
    cutout_views::InvalidateVisibleImage(g_pMainView);
  } else if (row.repaint == LayerRepaint::AllViews) {
    doc.UpdateAllViews();
  }
  dialog.reset();
  ui::host().EnableFrame(true);
  if (!done) TellOutOfMemory();
}

}  // namespace

void RunEffectCommand(CSorrelinDoc& doc, const EffectCommand& row) {
  if (!doc.m_pImage || doc.m_bBusy) return;
  const CQvImage& img = *doc.m_pImage;
  // A picture of no pixels has nothing to change, and its rows of no bytes
  // would reach the history file's writer as a zero stride.
  if (img.width <= 0 || img.height <= 0) return;
  if (((row.needs & kNeedsBase) && !img.basePixels) || ((row.needs & kNeedsOver) && !img.overPixels) ||
      ((row.needs & kNeedsPixels) && !img.pixels))
    return;
  switch (row.flow) {
    case Flow::Standard:
    case Flow::DialogFirstDisabled:
      RunStandard(doc, row);
      break;
    case Flow::Composition:
    case Flow::CompositionSilent:
      RunComposition(doc, row);
      break;
    case Flow::LayerTool:
      RunLayerTool(doc, row);
      break;
  }
}

}  // namespace effects
