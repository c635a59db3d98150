#include "platform/qt/QtScreenGrabber.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace qtui {

QtScreenGrabber::QtScreenGrabber() { ui::SetScreenGrabber(this); }
QtScreenGrabber::~QtScreenGrabber() { ui::SetScreenGrabber(nullptr); }

bool QtScreenGrabber::Grab(const CRect& rect, BYTE* rows, long long stride) {
  const QRect wanted(rect.left, rect.top, rect.Width(), rect.Height());
  if (wanted.isEmpty()) return false;
  bool read = false;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect screenRect = screen->geometry();
    const QRect part = wanted.intersected(screenRect);
    if (part.isEmpty()) continue;
    // The desktop grab takes coordinates relative to its screen; each
    // screen gives the part of the rectangle that lies on it.
    QImage image = screen
                       ->grabWindow(0, part.x() - screenRect.x(), part.y() - screenRect.y(), part.width(),
                                    part.height())
                       .toImage();
    if (image.isNull()) continue;
    // A scaled screen returns device pixels; the capture works in the
    // desktop's own pixels.
    if (image.size() != part.size()) image = image.scaled(part.size());
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
      image = image.convertToFormat(QImage::Format_RGB32);
    const int h = rect.Height();
    const int dx = part.x() - rect.left;
    for (int y = 0; y < part.height(); ++y) {
      const int rowInRect = part.y() - rect.top + y;
      const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      BYTE* dst = rows + static_cast<long long>(h - 1 - rowInRect) * stride + 3 * dx;
      for (int x = 0; x < part.width(); ++x) {
        const QRgb c = src[x];
        dst[3 * x] = static_cast<BYTE>(qBlue(c));
        dst[3 * x + 1] = static_cast<BYTE>(qGreen(c));
        dst[3 * x + 2] = static_cast<BYTE>(qRed(c));
      }
    }
    read = true;
  }
  return read;
}

}  // namespace qtui
