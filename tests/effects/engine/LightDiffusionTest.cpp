/*
 * Compares the four light diffusion effects of CQvImage with reference::Light over many shapes,
 * radii, thresholds and starting layers. It then checks worked numbers for a cloud, a 45-degree
 * line and a case where the farther source wins. RunLight picks the effect from how many angles a
 * shape lists. SetFlow sets what the pixels layer holds before the run: a copy of the base, a copy
 * with some bytes raised, or the marker MakeImage left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/FilterReferences.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

// Lets shapes be written in whole degrees.
double Radians(int degrees) { return degrees * 3.14159265358979 * 0.005555555555555556; }

void RunLight(CQvImage& img, int r, BYTE t, const std::vector<double>& angles) {
  // No angles means the cloud, one a line, two a cross, and three or more the snow shape, which
  // uses the first three.
  if (angles.empty()) img.LightCloud(r, t);
  else if (angles.size() == 1) img.LightLine(r, angles[0], t);
  else if (angles.size() == 2) img.LightCross(r, angles[0], angles[1], t);
  else img.LightSnow(r, angles[0], angles[1], angles[2], t);
}

// A dim picture with bright patches of slightly varying values, so sources
// sit inside and at the edges of bright regions.
void MakeHighlights(CQvImage& img, int w, int h, unsigned seed) {
  MakeImage(img, w, h, seed);
  std::mt19937 gen(seed);
  // Dim bytes stop at 200 and bright ones start at 235, so thresholds of 128 and 240 fall between
  // or inside the two bands.
  std::uniform_int_distribution<int> dim(0, 200), bright(235, 255), pos(0, 1 << 20);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 3; ++x) img.basePixels[y * img.Stride() + x] = static_cast<BYTE>(dim(gen));
  for (int patch = 0; patch < 4; ++patch) {
    // Up to four patches of 1 to 6 pixels a side, cut at the right and bottom edges.
    const int px = pos(gen) % w, py = pos(gen) % h, pw = 1 + pos(gen) % 6, ph = 1 + pos(gen) % 6;
    for (int y = py; y < py + ph && y < h; ++y)
      for (int x = px; x < px + pw && x < w; ++x)
        for (int c = 0; c < 3; ++c) img.basePixels[y * img.Stride() + x * 3 + c] = static_cast<BYTE>(bright(gen));
  }
}

enum Flow { Normal, Brighter, Stale };

void SetFlow(CQvImage& img, Flow flow) {
  if (flow == Stale) return;  // pixels keeps its marker, below many base bytes
  for (long long i = 0; i < img.LayerBytes(); ++i) {
    int v = img.basePixels[i];
    // Every seventh byte by index over LayerBytes is raised by 30 and capped at 255.
    if (flow == Brighter && i % 7 == 0) v = std::min(255, v + 30);
    img.pixels[i] = static_cast<BYTE>(v);
  }
}

}  // namespace

TEST(LightDiffusion, AllShapesMatchTheFullSearch) {
  ui::TestHost host;
  host.SetProgressRange(0, 1000000);
  const std::vector<std::vector<double>> shapes = {
      {},
      {Radians(0)},
      {Radians(45)},
      {Radians(-90)},
      {Radians(30)},
      {Radians(45), Radians(-45)},
      {Radians(-30), Radians(30), Radians(90)}};
  const enginetest::Size sizes[] = {{1, 1}, {3, 1}, {2, 5}, {13, 11}, {30, 21}};
  int seed = 0;
  for (size_t s = 0; s < shapes.size(); ++s)
    for (const auto& size : sizes)
      for (int r : {0, 1, 2, 5, 9})
        for (int t : {0, 128, 240, 255})
          for (Flow flow : {Normal, Brighter, Stale}) {
            CQvImage img;
            // Odd and even seeds alternate between plain random pictures and highlight pictures.
            if (seed % 2) MakeImage(img, size.width, size.height, ++seed);
            else MakeHighlights(img, size.width, size.height, ++seed);
            SetFlow(img, flow);
            const Layer ref = reference::Light(img, r, static_cast<BYTE>(t), shapes[s]);
            const int before = host.GetProgressPos();
            RunLight(img, r, static_cast<BYTE>(t), shapes[s]);
            ASSERT_TRUE(SameLayer(ref, img.pixels))
                << "shape " << s << " radius " << r << " threshold " << t << " flow " << flow;
            // Every shape advances the progress once per row.
            EXPECT_EQ(host.GetProgressPos() - before, size.height);
          }
}

TEST(LightDiffusion, WorkedNumbers) {
  ui::TestHost host;
  // A white pixel on black, cloud of radius 20.
  CQvImage cloud(50, 50, 0, 0, 0);
  cloud.basePixels[25 * cloud.Stride() + 25 * 3 + 0] = 255;
  cloud.basePixels[25 * cloud.Stride() + 25 * 3 + 1] = 255;
  cloud.basePixels[25 * cloud.Stride() + 25 * 3 + 2] = 255;
  cloud.pixels = cloud.AllocLayer(false);
  std::memcpy(cloud.pixels, cloud.basePixels, cloud.LayerBytes());
  cloud.LightCloud(20, 255);
  const BYTE* row = cloud.pixels + 25 * cloud.Stride();
  EXPECT_EQ(row[25 * 3], 255);
  // At distance 19 of radius 20 the source keeps a twentieth: 255 / 20 = 12.75, cut to 12. This is
  // the same mixing the last test's comment works out; red 19 to the left gives the same value.
  EXPECT_EQ(row[(25 + 19) * 3], 12);
  EXPECT_EQ(row[(25 - 19) * 3 + 2], 12);
  EXPECT_EQ(row[(25 + 20) * 3], 0);
  // (41, 37) is 16 across and 12 down, at distance exactly 20, which already gets nothing.
  EXPECT_EQ(cloud.pixels[(25 + 12) * cloud.Stride() + (25 + 16) * 3], 0);  // e = 20

  // The 45-degree line is the diagonal shifted one row toward the horizontal.
  CQvImage line(21, 21, 0, 0, 0);
  line.basePixels[10 * line.Stride() + 10 * 3 + 1] = 255;
  line.pixels = line.AllocLayer(true);
  line.LightLine(8, Radians(45), 255);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) {
      const int dx = x - 10, dy = y - 10;
      // (13, 12) has dx 3 and dy 2 and is lit, and (7, 8) has dx -3 and dy -2 and is lit; the
      // strict < 64 drops points at distance 8.
      const bool lit = dx == 0 ? dy == 0 : dx > 0 ? dy == dx - 1 : dy == dx + 1;
      const bool inside = dx * dx + dy * dy < 64;
      EXPECT_EQ(line.pixels[y * line.Stride() + x * 3 + 1] > 0, lit && inside) << dx << ", " << dy;
    }
}

TEST(LightDiffusion, FartherWeakerSourceCountsWhenPixelsStartBelowTheBase) {
  ui::TestHost host;
  // Sources by their blue byte; the target's green (200) is brighter than the
  // sources' green (10), so the farther source offers more green light:
  // 10 / 3 x 1 + 2 x 200 / 3 = 136 against 73 from the nearer one.
  CQvImage img(3, 1, 0, 10, 255);
  BYTE* target = img.basePixels + 2 * 3;
  target[0] = 0;
  target[1] = 200;
  target[2] = 0;
  img.pixels = img.AllocLayer(true);
  img.LightCloud(3, 250);
  // 136 is the larger of the two offers, so the result follows the strongest source rather than
  // the nearest.
  EXPECT_EQ(img.pixels[2 * 3 + 1], 136);
}
