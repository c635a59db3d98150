// Texts of a dialog's controls fitted to the controls' designed sizes
// (every dialog does it once it is set up, and again for each text set by
// code: platform/qt/CDialog.cpp). The
// stand-in face sets Japanese wider than the designed one did, so a text
// that would be cut off at its control's edge gets a smaller size of the
// same face: a label's text while it breaks onto more lines than its own
// line breaks make, a check box's or radio button's while it runs past the
// room beside its indicator, a push button's past its margins. Call it once
// the texts are set.
#pragma once

#include <QString>

class QWidget;

// Every label, check box, radio button and push button of the dialog.
void FitTextsToControls(QWidget* dialog);
// One label, check box, radio button or push button, from the face it
// inherits: a text that was shrunk and is replaced by one that fits gets
// its full size back. Other controls are left alone.
void FitControlText(QWidget* control);
// One control's text in a room of the given width (wrapping: no more lines
// than its line breaks make).
void ShrinkTextToFit(QWidget* control, const QString& text, int room, bool wraps);
