// The screen grab: a rectangle of the desktop copied into 24-bit rows.
// The Qt side (platform/qt/QtScreenGrabber.h) reads the real screens; tests
// without a display install a MemoryScreen.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Types.h"

namespace ui {

class ScreenGrabber {
 public:
  virtual ~ScreenGrabber() = default;
  // Copies `rect` (desktop pixels, right and bottom exclusive) into `rows`:
  // rect.Height() rows of `stride` bytes, stored bottom-up (the last row of
  // the buffer is the rectangle's top screen row), blue, green and red per
  // pixel. The caller has zero-filled the buffer; pixels that lie on no
  // screen stay black. False when no screen could be read at all.
  virtual bool Grab(const CRect& rect, BYTE* rows, long long stride) = 0;
};

// The installed grabber; without one, every grab reads nothing (false).
ScreenGrabber& screenGrabber();
void SetScreenGrabber(ScreenGrabber* grabber);

// A screen held in memory: width x height pixels at desktop (0, 0), black
// until painted. Counts its grabs and can run a hook in each (tests move
// their clock there to make a grab slow).
class MemoryScreen : public ScreenGrabber {
 public:
  MemoryScreen(int width, int height);
  void Fill(const CRect& rect, COLORREF colour);
  COLORREF Pixel(int x, int y) const;
  bool Grab(const CRect& rect, BYTE* rows, long long stride) override;

  int grabs = 0;
  std::function<void()> onGrab;

 private:
  int width_;
  int height_;
  std::vector<COLORREF> pixels_;
};

// Installs a grabber for its lifetime and restores the previous one.
class ScopedScreenGrabber {
 public:
  explicit ScopedScreenGrabber(ScreenGrabber* grabber);
  ~ScopedScreenGrabber();
  ScopedScreenGrabber(const ScopedScreenGrabber&) = delete;
  ScopedScreenGrabber& operator=(const ScopedScreenGrabber&) = delete;

 private:
  ScreenGrabber* previous_;
};

}  // namespace ui
