// Light sources: a solid core of the light's colour fading linearly into the
// picture, shaped as a disc (AddLightSphere, distance sqrt(dx^2 + dy^2)) or
// as two crossed diagonal beams (AddLightCrossLaser, sqrt|dx^2 - dy^2|).
// Every pixel of pixels is written: light, blend or a copy of basePixels.
// Centre in image pixels, y counted from the bottom row; one progress step
// per row, the rows computed on every core; the blend is computed in double
// precision and truncated. The
// light-source dialog previews the two lights with the same rule on its
// scaled picture (LightSources.h).
#include <cmath>
#include <cstdlib>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/LightSources.h"
#include "model/image/CQvImage.h"

namespace {

template <class Distance>
void AddLight(const engine::PixelView& v, int centerX, int centerY, int spread, int size, BYTE red, BYTE green,
              BYTE blue, engine::Rows rows, Distance squaredDistance) {
  const int light[3] = {blue, green, red};
  // Only used where spread - e > 0 and size - e <= 0, so spread > size there
  // and the zone width is never zero.
  const double zone = static_cast<double>(spread - size);
  RunFramedItems(
      0, v.height,
      [rows](int) {
        const engine::OptionalRowFrame frame(rows);
        return true;
      },
      [&](int y, int) {
        const BYTE* base = v.SourceRow(y);
        BYTE* out = v.TargetRow(y);
        const long long dy = y - centerY;
        for (int x = 0; x < v.width; ++x, base += 3, out += 3) {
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

namespace engine {

void AddLight(const PixelView& v, LightShape shape, int centerX, int centerY, int spread, int size, BYTE red,
              BYTE green, BYTE blue, Rows rows) {
  if (shape == LightShape::Sphere)
    ::AddLight(v, centerX, centerY, spread, size, red, green, blue, rows,
               [](long long dx, long long dy) { return dx * dx + dy * dy; });
  else
    ::AddLight(v, centerX, centerY, spread, size, red, green, blue, rows,
               [](long long dx, long long dy) { return std::llabs(dx * dx - dy * dy); });
}

}  // namespace engine

void CQvImage::AddLightSphere(int centerX, int centerY, int spread, int size, BYTE red,
                              BYTE green, BYTE blue) {
  if (engine::BeginEffect(*this))
    engine::AddLight(engine::LayerView(*this), engine::LightShape::Sphere, centerX, centerY, spread, size, red,
                     green, blue, engine::Rows::Framed);
}

void CQvImage::AddLightCrossLaser(int centerX, int centerY, int spread, int size, BYTE red,
                                  BYTE green, BYTE blue) {
  if (engine::BeginEffect(*this))
    engine::AddLight(engine::LayerView(*this), engine::LightShape::CrossLaser, centerX, centerY, spread, size,
                     red, green, blue, engine::Rows::Framed);
}
