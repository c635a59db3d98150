/*
 * Holds the process-wide screen grabber, which falls back to one that reads nothing. Also holds
 * MemoryScreen, whose pixels tests paint with Fill and read back through Grab. The installed
 * grabber is a raw pointer that is not owned; ScopedScreenGrabber restores the previous one.
 */
#include "platform/ui/ScreenGrab.h"

#include <algorithm>

namespace ui {
namespace {

class NoScreen : public ScreenGrabber {
 public:
  bool Grab(const CRect&, BYTE*, long long) override { return false; }
};

NoScreen g_none;
ScreenGrabber* g_grabber = nullptr;

}  // namespace

ScreenGrabber& screenGrabber() { return g_grabber ? *g_grabber : g_none; }
void SetScreenGrabber(ScreenGrabber* grabber) { g_grabber = grabber; }

ScopedScreenGrabber::ScopedScreenGrabber(ScreenGrabber* grabber) : previous_(g_grabber) { g_grabber = grabber; }
ScopedScreenGrabber::~ScopedScreenGrabber() { g_grabber = previous_; }

// Negative sizes become 0, giving an empty screen.
MemoryScreen::MemoryScreen(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, RGB(0, 0, 0)) {}

void MemoryScreen::Fill(const CRect& rect, COLORREF colour) {
  // The rectangle is cut to the screen, so any part outside it is ignored.
  for (int y = std::max<int>(rect.top, 0); y < std::min<int>(rect.bottom, height_); ++y)
    for (int x = std::max<int>(rect.left, 0); x < std::min<int>(rect.right, width_); ++x)
      pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

COLORREF MemoryScreen::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return RGB(0, 0, 0);
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

bool MemoryScreen::Grab(const CRect& rect, BYTE* rows, long long stride) {
  ++grabs;
  if (onGrab) onGrab();
  const int w = rect.Width();
  const int h = rect.Height();
  for (int y = 0; y < h; ++y) {
    // Bottom-up: rectangle row y goes to buffer row h-1-y, so in a 10-row rectangle the top row
    // lands in buffer row 9.
    BYTE* row = rows + static_cast<long long>(h - 1 - y) * stride;
    const int sy = rect.top + y;
    // Pixels off the screen are skipped, leaving the caller's zero fill as black.
    if (sy < 0 || sy >= height_) continue;
    for (int x = 0; x < w; ++x) {
      const int sx = rect.left + x;
      if (sx < 0 || sx >= width_) continue;
      const COLORREF c = pixels_[static_cast<std::size_t>(sy) * width_ + sx];
      row[3 * x] = GetBValue(c);
      row[3 * x + 1] = GetGValue(c);
      row[3 * x + 2] = GetRValue(c);
    }
  }
  return true;
}

}  // namespace ui
