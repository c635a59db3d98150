// Byte maps of the posterization and the gamma correction, shared by the
// operations and the dialogs' previews so both give the same bytes.
#pragma once

#include <cmath>

#include "effects/engine/EngineMath.h"

namespace engine {

// Bins [k x step, (k + 1) x step) for k < levels - 1 with step = 255 / levels,
// the last one [(levels - 1) x step, 256); each byte takes its bin's upper
// limit, the last bin's 256 becoming 255 by the byte rule. More than 255
// levels make step 0 and leave only the last bin. levels must be at least 1.
inline ByteTable PosterizeTable(int levels) {
  const int step = 255 / levels;
  return MakeByteTable([&](int v) {
    const int bin = step > 0 ? v / step : levels - 1;
    const double high = bin >= levels - 1 ? 256.0 : static_cast<double>(bin + 1) * step;
    return ByteRule(high);
  });
}

// (v / 255) raised to 1 / gamma, times 255, by the byte rule.
inline ByteTable GammaTable(double gamma) {
  const double exponent = 1.0 / gamma;
  return MakeByteTable([&](int v) { return ByteRule(std::pow(v * (1.0 / 255.0), exponent) * 255.0); });
}

}  // namespace engine
