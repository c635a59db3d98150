// Displacement effects: every pixel of pixels is copied, all three bytes
// together, from a displaced position of basePixels. Spray scatters within a
// square at random, CutGlass follows a sine of the row and column index,
// BlockGlass displaces at random by an amount that grows across each block.
// A displacement (ox, oy) that leaves the picture is reflected through the
// pixel: candidates (x+ox, y+oy), (x+ox, y-oy), (x-ox, y+oy), (x-ox, y-oy),
// first inside wins; with none inside the pixel is left as it was. Rows count
// from the bottom; one progress step per row; random ones seed with 0.
#include <cmath>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/SprayDraws.h"
#include "model/image/CQvImage.h"
#include "platform/core/Random.h"

void CQvImage::Spray(int spread) {
  if (!engine::BeginEffect(*this)) return;
  crt::srand(0);
  const engine::SprayDraw draw(spread);
  engine::RunRows(*this, [&](int y) {
    BYTE* out = engine::RowOf(pixels, *this, y);
    for (int x = 0; x < width; ++x, out += 3) {
      // The vertical offset is drawn first.
      const int oy = draw();
      const int ox = draw();
      engine::CopyCandidate(*this, x, y, ox, oy, out);
    }
  });
}

void CQvImage::CutGlass(int amplitude) {
  if (!engine::BeginEffect(*this)) return;
  crt::srand(0);
  const double a = amplitude;
  engine::RunRows(*this, [&](int y) {
    const int oy = static_cast<int>(a * std::sin(static_cast<double>(y)));
    BYTE* out = engine::RowOf(pixels, *this, y);
    for (int x = 0; x < width; ++x, out += 3) {
      const int ox = static_cast<int>(a * std::sin(static_cast<double>(x)));
      engine::CopyCandidate(*this, x, y, ox, oy, out);
    }
  });
}

void CQvImage::BlockGlass(int size) {
  if (!engine::BeginEffect(*this)) return;
  crt::srand(0);
  // A size below 1 would divide by zero; it moves nothing, like size 1.
  const int b = size < 1 ? 1 : size;
  engine::RunRows(*this, [&](int y) {
    const int rowBound = (y + 1) % b + 1;
    BYTE* out = engine::RowOf(pixels, *this, y);
    for (int x = 0; x < width; ++x, out += 3) {
      const int m = crt::rand() % rowBound;
      const int t = crt::rand() % ((x + 1) % b + 1);
      engine::CopyCandidate(*this, x, y, t - t / 2, m - m / 2, out);
    }
  });
}
