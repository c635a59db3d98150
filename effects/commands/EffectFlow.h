// The one flow every effect command runs, with its variants chosen by the
// command's row (effects/commands/EffectCommand.h).
//
// Standard flow, in this order:
//   1. nothing without an image, while a long operation runs (m_bBusy), or
//      when the image lacks a layer the row needs (any flow);
//   2. the row's dialog, made with no parent and run modally; Cancel deletes
//      it and changes nothing;
//   3. wait cursor and disabled frame (BusyFrameScope);
//   4. the history recorder (HistoryRecorder); the redo branch is cut off
//      only with step 11, so a failed effect keeps it;
//   5. progress shown, range 0..R from the row (default 2 x height), and the
//      position back to 0, so every effect's bar starts empty;
//   6. BackupPixels;  7. the operation text;  8. the engine call;
//   9. the dialog deleted;  10. FreeBase; a picture that took another size
//      makes the cut image follow it (CSorrelinDoc::FitWorkImagesToImage);
//  11-14. the redo branch cut off and the step recorded: its file first, then the counters, the profile
//      value and the selected line (nothing of these when the file cannot
//      be written, after "ファイルを保存できませんでした。");
//  15. main view to composite display and its visible picture repainted;
//  16. frame enabled, wait cursor ended.
// Variants: no-dialog (a row without dialog), dialog-first-disabled and
// colour-chooser (3 before 2; Cancel also enables the frame and ends the
// cursor; the dialog is deleted last), own-layer-steps (the engine call does
// 6 and 10 itself), re-fit (15 re-fits the main view and repaints it whole),
// actual-size (EnsureActualSizeView between the frame's enabling and the
// cursor's end), composition (with texts or silent) and layer-tool, as
// described at RunComposition and RunLayerTool in EffectFlow.cpp.
//
// An engine call that refuses for want of memory (a row's false), or a base
// copy that cannot be made, leaves the image, the redo branch, the counters
// and the list as they were: the user is told, and no step is recorded.
#pragma once

class CSorrelinDoc;

namespace effects {

struct EffectCommand;

void RunEffectCommand(CSorrelinDoc& doc, const EffectCommand& row);

}  // namespace effects
