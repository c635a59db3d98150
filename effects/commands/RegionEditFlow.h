// The one flow every region edit and quick fix runs (rows in
// effects/commands/RegionEditTable.cpp), in this order:
//   1. nothing while a long operation runs (m_bBusy), without a cut image or
//      an image with pixels, or, for a region edit, with fewer than three
//      points;
//   2. the row's dialog, made with no parent and run modally; Cancel deletes
//      it and changes nothing (a cancelled colour chooser also enables the
//      frame window);
//   3. the processing flag set and the processing dialog shown; the frame
//      stays enabled and no wait cursor is shown;
//   4. the cut image's base := a copy of the image's pixels (the cut image is
//      rebuilt at the image's size first when the two differ);
//   5. the edit region and its box from the current points (region edits);
//   6. the row's profile values, then its engine call on the cut image;
//   7. finished: m_bShowingOriginal := 0, the processing dialog hidden, the
//      cut image's view repainted, the row's history line added at the top of
//      the history list, m_bBusy := 0 and the edit state := 1 (the row that
//      records nothing leaves the line and the state alone, and gives the
//      cut image's base back, so a confirmation before it can still be taken
//      back);
//   8. stopped with 中止: the cut image gets back the layers it held before
//      step 4, so both images are as they were before the edit; its view is
//      repainted; state, history and m_bShowingOriginal stay as they were.
// No history file or undo step is written and the redo history stays.
#pragma once

class CSorrelinDoc;

namespace effects {

struct RegionEditCommand;

void RunRegionEdit(CSorrelinDoc& doc, const RegionEditCommand& row);

}  // namespace effects
