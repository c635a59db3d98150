/*
 * Shrinks the font of labels and buttons until their text fits the control's current width.
 * FitTextsToControls visits a dialog's labels and buttons; FitControlText resets each to the
 * default font and takes off the room its style gives to an indicator or margins; ShrinkTextToFit
 * then lowers the point size in half-point steps until Fits accepts or 6 points is reached.
 */
#include "platform/qt/TextFit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {

// Wrapped text is laid out at the room's width in an area tall enough not to clip, and fits while
// its height stays under (newlines + 2) line spacings: under two for a text without newline.
bool Fits(const QFont& font, const QString& text, int room, bool wraps) {
  const QFontMetrics metrics(font);
  if (!wraps) return metrics.horizontalAdvance(text) <= room;
  const QRect block = metrics.boundingRect(QRect(0, 0, room, 1 << 16), Qt::TextWordWrap, text);
  return block.height() < (text.count(QLatin1Char('\n')) + 2) * metrics.lineSpacing();
}

}  // namespace

void ShrinkTextToFit(QWidget* control, const QString& text, int room, bool wraps) {
  QFont font = control->font();
  while (font.pointSizeF() > 6.0 && !Fits(font, text, room, wraps)) font.setPointSizeF(font.pointSizeF() - 0.5);
  control->setFont(font);
}

void FitControlText(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) {
    // Starting from the default font lets a control shrunk before grow back once it is wider.
    label->setFont(QFont());
    ShrinkTextToFit(label, label->text(), label->width(), true);
    return;
  }
  auto* button = qobject_cast<QAbstractButton*>(control);
  if (!button) return;
  QStyle* style = button->style();
  int used = 0;
  if (qobject_cast<QCheckBox*>(button)) {
    used = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
  } else if (qobject_cast<QRadioButton*>(button)) {
    used = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
  } else if (qobject_cast<QPushButton*>(button)) {
    used = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
  } else {
    // Other buttons keep their font.
    return;
  }
  button->setFont(QFont());
  ShrinkTextToFit(button, button->text(), button->width() - used, false);
}

void FitTextsToControls(QWidget* dialog) {
  for (QLabel* label : dialog->findChildren<QLabel*>()) FitControlText(label);
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) FitControlText(button);
}
