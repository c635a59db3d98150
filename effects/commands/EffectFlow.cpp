#include "effects/commands/EffectFlow.h"

#include <memory>
#include <new>
#include <optional>
#include <string>

#include "effects/commands/BusyFrameScope.h"
#include "effects/commands/EffectCommand.h"
#include "effects/commands/HistoryRecorder.h"
#include "model/document/CSorrelinDoc.h"
#include "model/document/CutOutViews.h"
#include "model/image/CQvImage.h"
#include "model/image/FileException.h"
#include "platform/ui/Host.h"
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
// result (it then left the image as it was, an exception aside).
bool CallEngine(const EffectCommand& row, CQvImage& img, EffectDialog* dialog) {
  try {
    return row.engine(img, dialog);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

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
  if (row.HasDialog()) {
    dialog = row.makeDialog(doc, img);
    if (dialog->DoModal() == ui::IDCANCEL) return;
  }
  if (!busy) busy.emplace();

  // The redo steps are cut off only once the step is had: an effect that
  // fails for want of memory leaves the counters and the list as they were.
  HistoryRecorder history(doc);
  StartProgress(row, img, dialog.get());
  const bool ownLayers = (row.variants & kOwnLayerSteps) != 0;
  bool done = false;
  const int width = img.width, height = img.height;
  try {
    if (!ownLayers) img.BackupPixels();
    ui::host().SetOperationText(row.text);
    done = CallEngine(row, img, dialog.get());
  } catch (const std::bad_alloc&) {
    done = false;  // the base copy could not be made; nothing changed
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
  if (row.HasDialog()) {
    dialog = row.makeDialog(doc, img);
    if (dialog->DoModal() == ui::IDCANCEL) return;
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
  try {
    img.BackupPixels();
    if (texts) host.SetOperationText(row.text + res::effect::kMaskSuffix);
    img.FillMask(255);
    if (texts) host.SetOperationText(row.text);
    done = CallEngine(row, img, dialog.get());
  } catch (const std::bad_alloc&) {
    done = false;
  }
  try {
    img.LoadBaseFromFile(scratch.c_str());
  } catch (const FileException&) {
    // The base layer is freed next whatever it holds.
  }
  img.FreeBase();
  if (!done) {
    TellOutOfMemory();
    return;
  }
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
  if (row.HasDialog()) {
    dialog = row.makeDialog(doc, img);
    dialog->DoModal();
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
