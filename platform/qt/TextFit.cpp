#include "platform/qt/TextFit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

namespace {

bool Fits(const QFont& font, const QString& text, int room, bool wraps) {
  const QFontMetrics metrics(font);
  if (!wraps) return metrics.horizontalAdvance(text) <= room;
  const QRect block = metrics.boundingRect(QRect(0, 0, room, 1 << 16), Qt::TextWordWrap, text);
  return block.height() < 2 * metrics.lineSpacing();
}

}  // namespace

void ShrinkTextToFit(QWidget* control, const QString& text, int room, bool wraps) {
  QFont font = control->font();
  while (font.pointSizeF() > 6.0 && !Fits(font, text, room, wraps)) font.setPointSizeF(font.pointSizeF() - 0.5);
  control->setFont(font);
}

void FitTextsToControls(QWidget* dialog) {
  for (QLabel* label : dialog->findChildren<QLabel*>()) ShrinkTextToFit(label, label->text(), label->width(), true);
  for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
    const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                          box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
    ShrinkTextToFit(box, box->text(), box->width() - indicator, false);
  }
}
