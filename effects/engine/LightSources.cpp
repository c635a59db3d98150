// Light sources: a solid core of the light's colour fading linearly into the
// picture, shaped as a disc (AddLightSphere, distance sqrt(dx^2 + dy^2)) or
// as two crossed diagonal beams (AddLightCrossLaser, sqrt|dx^2 - dy^2|).
// Every pixel of pixels is written: light, blend or a copy of basePixels.
// Centre in image pixels, y counted from the bottom row; one progress step
// per row; the blend is computed in double precision and truncated.
#include <cmath>
#include <cstdlib>

#include "effects/engine/EffectFrame.h"
#include "model/image/CQvImage.h"

namespace {

template <class Distance>
void AddLight(CQvImage& img, int centerX, int centerY, int spread, int size, BYTE red,
              BYTE green, BYTE blue, Distance squaredDistance) {
  if (!engine::BeginEffect(img)) return;
  const int light[3] = {blue, green, red};
  // Only used where spread - e > 0 and size - e <= 0, so spread > size there
  // and the zone width is never zero.
  const double zone = static_cast<double>(spread - size);
  engine::RunRows(img, [&](int y) {
    const BYTE* base = engine::RowOf(img.basePixels, img, y);
    BYTE* out = engine::RowOf(img.pixels, img, y);
    const long long dy = y - centerY;
    for (int x = 0; x < img.width; ++x, base += 3, out += 3) {
      const long long dx = x - centerX;
      const double e = std::sqrt(static_cast<double>(squaredDistance(dx, dy)));
      if (size - e > 0) {
        out[0] = static_cast<BYTE>(light[0]);
        out[1] = static_cast<BYTE>(light[1]);
        out[2] = static_cast<BYTE>(light[2]);
      } else if (spread - e > 0) {
        for (int c = 0; c < 3; ++c)
          out[c] = static_cast<BYTE>(static_cast<int>(base[c] * (e - size) / zone +
                                                      light[c] * (spread - e) / zone));
      } else {
        out[0] = base[0];
        out[1] = base[1];
        out[2] = base[2];
      }
    }
  });
}

}  // namespace

void CQvImage::AddLightSphere(int centerX, int centerY, int spread, int size, BYTE red,
                              BYTE green, BYTE blue) {
  AddLight(*this, centerX, centerY, spread, size, red, green, blue,
           [](long long dx, long long dy) { return dx * dx + dy * dy; });
}

void CQvImage::AddLightCrossLaser(int centerX, int centerY, int spread, int size, BYTE red,
                                  BYTE green, BYTE blue) {
  AddLight(*this, centerX, centerY, spread, size, red, green, blue,
           [](long long dx, long long dy) { return std::llabs(dx * dx - dy * dy); });
}
