/*
 * Checks the random line effects against a step-by-step reference that reseeds the generator with
 * 0 and replays its draws. The picture is cut into bands of n rows (or columns), and each band
 * into runs of random length. A band's first run copies a randomly drawn source position and each
 * later run copies the pixel at its own start. The tests compare bytes and progress steps per
 * band, then check repeatability, streak lengths, a band taller than the picture and degenerate
 * parameters.
 */
#include <gtest/gtest.h>

#include "model/image/CQvImage.h"
#include "platform/core/Random.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

// The runs as described: bands of n rows (columns), runs of rand() % maxRun,
// the band's first run coloured from the pixel at rand() % (m + 1).
Layer Reference(const CQvImage& img, bool horizontal, int maxRun, int n) {
  // The output starts as a copy of the current pixels, so anything the runs never reach keeps its
  // value. The reference must therefore be built before the effect overwrites them.
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  // Horizontal runs go along x and bands stack in y; vertical swaps the two axes.
  const int along = horizontal ? img.width : img.height;
  const int across = horizontal ? img.height : img.width;
  // Paints the run [from, from + m), clipped to the picture, over every line of the band, each
  // pixel taken from the band's first line b0, so all lines of a band repeat it.
  auto fill = [&](int from, int m, int b0, int sourceAlong) {
    for (int a = from; a < from + m && a < along; ++a)
      for (int b = b0; b < b0 + n && b < across; ++b)
        for (int c = 0; c < 3; ++c) {
          if (horizontal) out.at(a, b, c) = base.at(sourceAlong, b0, c);
          else out.at(b, a, c) = base.at(b0, sourceAlong, c);
        }
  };
  // The comparison only holds if the effect itself starts from seed 0, whatever state MakeImage or
  // an earlier run left.
  crt::srand(0);
  for (int b0 = 0; b0 < across; b0 += n) {
    int p = 0;
    while (p < along) {
      // m is 0 .. maxRun - 1; an empty run leaves p unchanged and the loop draws again, so maxRun
      // 1 would never end and 0 would divide by zero.
      const int m = crt::rand() % maxRun;
      if (p == 0) {
        // c is 0 .. m; a draw past the picture's end (c >= along) leaves the first run unpainted
        // but is still consumed, and an empty first run still takes this second draw.
        const int c = crt::rand() % (m + 1);
        if (c < along) fill(0, m, b0, c);
      } else {
        fill(p, m, b0, p);
      }
      p += m;
    }
  }
  return out;
}

void RunLines(CQvImage& img, bool horizontal, int maxRun, int n) {
  if (horizontal) img.RandomLinesHorizontal(maxRun, n);
  else img.RandomLinesVertical(maxRun, n);
}

}  // namespace

TEST(RandomLines, MatchTheReferenceRepeatAndStepPerBand) {
  ui::TestHost host;
  host.SetProgressRange(0, 1000000);
  const enginetest::Size sizes[] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {7, 3}, {13, 11}, {41, 29}};
  for (bool horizontal : {true, false})
    for (const auto& size : sizes)
      for (int maxRun : {2, 3, 10, 300})
        for (int n : {1, 4, 50}) {
          CQvImage img;
          MakeImage(img, size.width, size.height, 11u * size.width + size.height + maxRun);
          const Layer expected = Reference(img, horizontal, maxRun, n);
          const int before = host.GetProgressPos();
          RunLines(img, horizontal, maxRun, n);
          EXPECT_TRUE(SameLayer(expected, img.pixels))
              << (horizontal ? "horizontal" : "vertical") << " maxRun " << maxRun << " n " << n;
          const int across = horizontal ? size.height : size.width;
          // One progress step per band line, counting lines past the picture edge: across 11 with
          // n 4 gives 3 bands, 12 steps.
          EXPECT_EQ(host.GetProgressPos() - before, (across + n - 1) / n * n);
          // The second run must reproduce the first, so the output depends only on the base and
          // the seed, not on the pixels or the generator state the first run left.
          const Layer first(img, img.pixels);
          RunLines(img, horizontal, maxRun, n);
          EXPECT_TRUE(SameLayer(first, img.pixels)) << "second run differs";
        }
}

// Each column's base value x * 4 is distinct, so equal neighbouring bytes in a row mark one
// streak; with maximum run 10 each streak must stay at 9 or less.
TEST(RandomLines, StreaksOfStripesAreShorterThanTheMaximumRun) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 60, 4, 2);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 60; ++x)
      for (int c = 0; c < 3; ++c) img.basePixels[y * img.Stride() + x * 3 + c] = static_cast<BYTE>(x * 4);
  img.RandomLinesHorizontal(10, 1);
  for (int y = 0; y < 4; ++y) {
    int run = 1;
    for (int x = 1; x < 60; ++x) {
      const BYTE* p = img.pixels + y * img.Stride() + x * 3;
      run = p[0] == p[-3] ? run + 1 : 1;
      EXPECT_LE(run, 9) << "row " << y << " column " << x;
    }
  }
}

// A 20-row band over a 5-row picture is one band, so every row must repeat the first 27 bytes (9
// pixels) of row 0.
TEST(RandomLines, ABandTallerThanThePictureStretchesTheBottomRow) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 9, 5, 4);
  img.RandomLinesHorizontal(4, 20);
  for (int y = 1; y < 5; ++y)
    for (int i = 0; i < 27; ++i) EXPECT_EQ(img.pixels[y * img.Stride() + i], img.pixels[i]);
}

// A maximum run below 2 draws only empty runs and a band thickness below 1
// never advances; both end, and as their smallest working value.
TEST(RandomLines, DegenerateLengthsEnd) {
  // The reference can't run with these values (modulo by zero or non-positive, or no band
  // progress), so maxRun 2 and n 1 give the expected bytes.
  ui::TestHost host;
  for (bool horizontal : {true, false})
    for (int maxRun : {-3, 0, 1})
      for (int n : {-1, 0, 1}) {
        CQvImage img;
        MakeImage(img, 7, 5, 8);
        const Layer expected = Reference(img, horizontal, 2, 1);
        RunLines(img, horizontal, maxRun, n);
        EXPECT_TRUE(SameLayer(expected, img.pixels)) << maxRun << " " << n;
      }
}
