// The progress bar's arithmetic, shared by the real status bar and the test
// host: a new range keeps the current position limited to it, and a position
// outside the range is limited to it.
#pragma once

#include <algorithm>

namespace ui {

class ProgressModel {
 public:
  void SetRange(int low, int high) {
    low_ = low;
    high_ = high;
    position_ = Limit(position_);
  }
  void SetPos(int position) { position_ = Limit(position); }
  int Pos() const { return position_; }
  int Low() const { return low_; }
  int High() const { return high_; }

 private:
  int Limit(int v) const { return high_ >= low_ ? std::clamp(v, low_, high_) : low_; }
  int low_ = 0;
  int high_ = 100;
  int position_ = 0;
};

}  // namespace ui
