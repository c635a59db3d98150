// Texts of a dialog's controls fitted to the controls' designed sizes. The
// stand-in face sets Japanese wider than the designed one did, so a text
// that would be cut off at its control's edge gets a smaller size of the
// same face: a label's text while it breaks onto a second line, a check
// box's while it runs past the box. Call it once the texts are set.
#pragma once

#include <QString>

class QWidget;

// Every label and check box of the dialog.
void FitTextsToControls(QWidget* dialog);
// One control's text in a room of the given width (wrapping: at most one line).
void ShrinkTextToFit(QWidget* control, const QString& text, int room, bool wraps);
