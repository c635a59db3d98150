// Whether a core shared by an engine operation and a dialog preview runs its
// rows, bands or cells inside row frames (the engine: progress, pump,
// disabled frame, wait cursor) or bare (a preview, which never touches the
// frame's progress).
#pragma once

#include "model/image/RowFrame.h"

namespace engine {

// RowFrames: one row frame per band, course or cell with the operation's own
// progress step (the engine). None: no progress, pump or cursor (a preview).
enum class Progress { RowFrames, None };

// Runs body inside a row frame of the given step, or bare.
template <class Body>
inline void InFrame(Progress progress, int step, Body&& body) {
  if (progress == Progress::RowFrames) {
    RowFrame frame(step);
    body();
  } else {
    body();
  }
}

}  // namespace engine
