/*
 * Checks CQvImage::OilPainting against a direct reading of the rule and pins two edge cases. For
 * each pixel the reading walks the (2r+1) x (2r+1) window with mirrored edges and sorts each cell
 * into a grey class. It picks the cell whose class recurs most among the cells after it, and
 * copies that cell's colour. The random cases compare bytes and the progress step count; the fixed
 * cases pin the tie rule and roughness 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

namespace {

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

// Returns p + d when it falls in [0, n), else the reflected p - d, clamped into range; for example
// p = 0, d = -2, n = 5 gives 2, and p = 0, d = -3, n = 2 gives q = 3, clamped to 1.
int MirrorReference(int p, int d, int n) {
  if (p + d >= 0 && p + d < n) return p + d;
  const int q = p - d;
  return q < 0 ? 0 : q >= n ? n - 1 : q;  // pictures smaller than the window
}

// Fill the window, count the later cells of each class, take the first
// largest count; all classes single keeps the pixel.
Layer OilReference(const Layer& in, Layer out, int r, int roughness) {
  const int side = 2 * r + 1;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      std::vector<int> keys, sx, sy;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const int cx = MirrorReference(x, dx, in.width), cy = MirrorReference(y, dy, in.height);
          // The weights go 0.59 to channel 1, 0.30 to channel 2 and 0.11 to channel 0; the class
          // is the truncated grey divided by roughness, so grey 127.9 with roughness 50 lands in
          // class 2.
          const double grey = 0.59 * in.at(cx, cy, 1) + 0.30 * in.at(cx, cy, 2) + 0.11 * in.at(cx, cy, 0);
          keys.push_back(static_cast<int>(grey) / roughness);
          sx.push_back(cx);
          sy.push_back(cy);
        }
      int best = 0, chosen = 0, bestCount = -1;
      for (int i = 0; i < side * side; ++i) {
        int count = 0;
        // Only cells after i are counted, so the first cell of a class scores its class size minus
        // one, and the strict test below keeps the earliest such cell on a tie.
        for (int j = i + 1; j < side * side; ++j) count += keys[j] == keys[i];
        if (count > bestCount) bestCount = count, chosen = i;
      }
      // A best count of 0 means no two cells share a class, and the pixel then keeps its own
      // colour.
      best = bestCount;
      for (int k = 0; k < 3; ++k)
        out.at(x, y, k) = best > 0 ? in.at(sx[chosen], sy[chosen], k) : in.at(x, y, k);
    }
  return out;
}

TEST(OilPainting, MatchesReferenceOnRandomPictures) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  struct Case {
    int w, h, r, roughness;
  };
  const Case cases[] = {{1, 1, 1, 10}, {3, 2, 5, 10}, {2, 7, 2, 1},  {7, 3, 1, 50}, {13, 11, 1, 10},
                        {13, 11, 5, 50}, {11, 11, 5, 1}, {20, 15, 2, 30}, {16, 9, 3, 10}, {60, 25, 5, 50}, {45, 14, 1, 3}};
  for (const Case& c : cases) {
    CQvImage img;
    // The seed depends on width and radius, so the cases start from different bytes.
    MakeImage(img, c.w, c.h, 5u + c.w * 3u + c.r);
    const Layer in(img, img.basePixels);
    const Layer expected = OilReference(in, Layer(img, img.pixels), c.r, c.roughness);
    const int before = host.GetProgressPos();
    img.OilPainting(c.r, c.roughness);
    EXPECT_TRUE(SameLayer(expected, img.pixels)) << c.w << "x" << c.h << " r " << c.r << " roughness " << c.roughness;
    // Progress is checked only when the picture is at least as tall as the window, and then it
    // must advance three steps per row.
    if (c.h >= 2 * c.r + 1) {
      EXPECT_EQ(host.GetProgressPos() - before, 3 * c.h);
    }
  }
}

TEST(OilPainting, TiesGoToTheClassMetFirst) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 3, 3, 1);
  // Cells in order: (dx, dy) = (-1,-1), (0,-1), (1,-1), (-1,0), ... Dark
  // class in cells 0, 1, 3, 5; light class in cells 2, 6, 7, 8; the centre
  // in a third class. Both big classes occur four times.
  const int grey[9] = {10, 20, 251, 30, 120, 40, 252, 253, 250};
  for (int i = 0; i < 9; ++i) {
    BYTE* p = img.basePixels + (i / 3) * img.Stride() + (i % 3) * 3;
    p[0] = p[1] = p[2] = static_cast<BYTE>(grey[i]);
  }
  // Roughness 50 puts cells 0, 1, 3 and 5 in class 0, cells 2, 6, 7 and 8 in class 5 and the
  // centre in class 2. Cell 0 and cell 2 each count three later matches, so cell 0 wins. The
  // centre therefore takes grey 10.
  img.OilPainting(1, 50);
  EXPECT_EQ(img.pixels[1 * img.Stride() + 3], 10) << "the lower-left cell's colour";
}

TEST(OilPainting, ZeroRoughnessChangesNothing) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 5, 5, 1);
  const Layer before(img, img.pixels);
  // The reference divides by roughness and so cannot run here; instead the test expects unchanged
  // pixels and no progress step.
  img.OilPainting(1, 0);
  EXPECT_TRUE(SameLayer(before, img.pixels));
  EXPECT_EQ(host.GetProgressPos(), 0);
}

}  // namespace
