/*
 * Checks the three displacement operations against a literal reimplementation. In it, each pixel
 * gets an offset, and the first of four sign-mirrored candidates that lies inside the picture is
 * copied from the base layer. The reference reseeds the platform generator with 0 and draws per
 * pixel, rows then columns, so a match means the operation draws the same sequence in the same
 * order. Each run must also step progress once per row, and a second run must repeat the first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "model/image/CQvImage.h"
#include "platform/core/Random.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

enum Op { SprayOp, CutGlassOp, BlockGlassOp };

// Tries the offset, then oy mirrored, then ox, then both. If no candidate is inside (a 1-wide
// image with ox 2), the pixel keeps out's marker bytes.
void CopyFirstInside(const Layer& base, Layer& out, int x, int y, int ox, int oy) {
  const int cand[4][2] = {{x + ox, y + oy}, {x + ox, y - oy}, {x - ox, y + oy}, {x - ox, y - oy}};
  for (const auto& p : cand) {
    if (p[0] < 0 || p[0] >= base.width || p[1] < 0 || p[1] >= base.height) continue;
    for (int c = 0; c < 3; ++c) out.at(x, y, c) = base.at(p[0], p[1], c);
    return;
  }
}

Layer Reference(const CQvImage& img, Op op, int value) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  crt::srand(0);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      int ox = 0, oy = 0;
      if (op == SprayOp) {
        // Two draws in [0, value), oy first, centred on 0: value 10 with draws 3 and 8 gives oy -2
        // and ox 3.
        const int f = crt::rand() % value;
        const int h = crt::rand() % value;
        oy = f - value / 2;
        ox = h - value / 2;
      } else if (op == CutGlassOp) {
        // Truncated sine of the integer coordinate in radians: value 10 at y 2 gives oy 9.
        oy = static_cast<int>(value * std::sin(y));
        ox = static_cast<int>(value * std::sin(x));
      } else {
        // Value 3 at y 4 gives rand() % 3, so m is 0 to 2 and oy is its half rounded up; value 1
        // always gives offset 0.
        const int m = crt::rand() % ((y + 1) % value + 1);
        const int t = crt::rand() % ((x + 1) % value + 1);
        oy = m - m / 2;
        ox = t - t / 2;
      }
      CopyFirstInside(base, out, x, y, ox, oy);
    }
  return out;
}

void RunOp(CQvImage& img, Op op, int value) {
  if (op == SprayOp) img.Spray(value);
  if (op == CutGlassOp) img.CutGlass(value);
  if (op == BlockGlassOp) img.BlockGlass(value);
}

}  // namespace

TEST(Displacement, MatchesTheLiteralReadingAndRepeats) {
  ui::TestHost host;
  host.SetProgressRange(0, 100000);
  // The 1-wide and 1-tall sizes make mirrored candidates fall outside, so the skip path is
  // exercised.
  const enginetest::Size sizes[] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {7, 3}, {13, 11}, {40, 31}};
  for (Op op : {SprayOp, CutGlassOp, BlockGlassOp})
    for (const auto& size : sizes)
      for (int value : {1, 2, 3, 10, 50}) {
        CQvImage img;
        MakeImage(img, size.width, size.height, 3u * size.width + size.height + value);
        const Layer ref = Reference(img, op, value);
        const int before = host.GetProgressPos();
        RunOp(img, op, value);
        EXPECT_TRUE(SameLayer(ref, img.pixels)) << "op " << op << " value " << value;
        EXPECT_EQ(host.GetProgressPos() - before, size.height);
        const Layer first(img, img.pixels);
        // The second run starts from the same base, so the operation's random sequence has to
        // restart with each call.
        RunOp(img, op, value);
        EXPECT_TRUE(SameLayer(first, img.pixels)) << "second run differs";
      }
}

TEST(Displacement, IdentitySettingsCopyThePicture) {
  ui::TestHost host;
  struct Case { Op op; int value; };
  for (const Case& c : {Case{SprayOp, 1}, Case{CutGlassOp, 1}, Case{BlockGlassOp, 1},
                        Case{SprayOp, 0}, Case{BlockGlassOp, 0}}) {
    CQvImage img;
    MakeImage(img, 9, 7, 4);
    // Base bytes, except that the byte just past the 9 × 3 picture bytes of each row is taken from
    // pixels.
    Layer expected(img, img.basePixels);
    // The padding of pixels is never written.
    for (int y = 0; y < 7; ++y)
      std::memcpy(&expected.bytes[y * expected.stride + 27], img.pixels + y * img.Stride() + 27, 1);
    RunOp(img, c.op, c.value);
    EXPECT_TRUE(SameLayer(expected, img.pixels)) << "op " << c.op << " value " << c.value;
  }
}
