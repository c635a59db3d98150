/*
 * Checks AddLightSphere and AddLightCrossLaser against a literal reading. Each pixel takes the
 * light colour inside size, a straight-line blend of base and light up to spread, and the base
 * beyond. The sphere measures ordinary distance from (cx, cy). The laser uses the square root of
 * |dx² - dy²|, which is 0 on both diagonals through the centre.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

Layer Reference(const CQvImage& img, bool laser, int cx, int cy, int spread, int size,
                const BYTE rgb[3]) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  // The effects take red, green, blue while layers hold blue, green, red, so the order is
  // reversed.
  const int light[3] = {rgb[2], rgb[1], rgb[0]};
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const int dx = x - cx, dy = y - cy;
      const int q = laser ? std::abs(dx * dx - dy * dy) : dx * dx + dy * dy;
      const double e = std::sqrt(static_cast<double>(q));
      for (int c = 0; c < 3; ++c) {
        if (size - e > 0) out.at(x, y, c) = static_cast<BYTE>(light[c]);
        else if (spread - e > 0)
          out.at(x, y, c) = static_cast<BYTE>(static_cast<int>(
              base.at(x, y, c) * (e - size) / (spread - size) +
              light[c] * (spread - e) / (spread - size)));
        else out.at(x, y, c) = base.at(x, y, c);
      }
    }
  return out;
}

}  // namespace

TEST(LightSources, MatchTheLiteralReading) {
  ui::TestHost host;
  host.SetProgressRange(0, 100000);
  const BYTE colour[3] = {250, 120, 3};
  struct Case { int cx, cy, spread, size; };
  for (bool laser : {false, true})
    for (const Case& c : {Case{6, 5, 8, 2}, Case{0, 0, 30, 0}, Case{-5, 14, 12, 3},
                          Case{6, 5, 4, 4}, Case{6, 5, 2, 6}, Case{20, -3, 0, 0}}) {
      CQvImage img;
      MakeImage(img, 13, 11, 9);
      const Layer ref = Reference(img, laser, c.cx, c.cy, c.spread, c.size, colour);
      if (laser) img.AddLightCrossLaser(c.cx, c.cy, c.spread, c.size, colour[0], colour[1], colour[2]);
      else img.AddLightSphere(c.cx, c.cy, c.spread, c.size, colour[0], colour[1], colour[2]);
      EXPECT_TRUE(SameLayer(ref, img.pixels)) << (laser ? "laser" : "sphere") << " spread " << c.spread;
    }
  // Twelve runs (two kinds times six cases) on 13 x 11 pictures, each advancing by its 11 rows.
  EXPECT_EQ(host.GetProgressPos(), 12 * 11);
}

TEST(LightSources, WorkedNumbers) {
  ui::TestHost host;
  CQvImage sphere(201, 3, 0, 0, 0);
  sphere.AddLightSphere(0, 1, 100, 0, 255, 255, 255);
  const BYTE* mid = sphere.pixels + sphere.Stride();
  EXPECT_EQ(mid[0], 255);
  // At distance 50 of spread 100 the blend is 255 x 50 / 100 = 127.5, cut to 127.
  EXPECT_EQ(mid[50 * 3], 127);
  // e = 100 is not below spread, so the base 0 remains.
  EXPECT_EQ(mid[100 * 3], 0);
  EXPECT_EQ(mid[150 * 3], 0);

  // The laser lights both diagonals through the centre at any distance.
  CQvImage laser(40, 40, 0, 0, 0);
  laser.AddLightCrossLaser(20, 20, 2, 1, 255, 0, 9);
  for (int d = -20; d < 20; ++d)
    for (int sign : {1, -1}) {
      const int x = 20 + d, y = 20 + sign * d;
      if (y < 0 || y >= 40) continue;
      const BYTE* p = laser.pixels + y * laser.Stride() + x * 3;
      EXPECT_TRUE(p[0] == 9 && p[1] == 0 && p[2] == 255) << x << ", " << y;
    }
}
