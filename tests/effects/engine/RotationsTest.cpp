/*
 * Checks the six turn and half-mirror operations. Each reads the base layer and rewrites pixels.
 * Every output pixel is compared with the input pixel named by a hand-written source mapping.
 * Quarter turns swap width and height and must produce a fresh zero-padded layer. They drop over
 * and mask layers whose shape no longer fits. Chained operations go through RunAsCommand, so each
 * step reads the previous step's result. The tests also check progress counts, the wait cursor and
 * the frame state.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

namespace {

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

using Operation = void (CQvImage::*)();

// What an effect command does around an operation: copy pixels to the base
// layer, run, free the base layer.
void RunAsCommand(CQvImage& img, Operation op) {
  // Without this backup each operation would read the untouched base layer instead of the result
  // of the previous step.
  img.BackupPixels();
  (img.*op)();
  img.FreeBase();
}

// Zero row ends, as in a layer that has been through a quarter turn.
void ZeroPadding(CQvImage& img, BYTE* layer) {
  // Bytes from width x 3 to the stride end of each row are set to zero.
  for (int y = 0; y < img.height; ++y)
    for (long long i = img.width * 3LL; i < img.Stride(); ++i) layer[y * img.Stride() + i] = 0;
}

// Straightforward readings of the mappings: output (row r, column c) takes
// input (sourceRow, sourceColumn).
struct Mapping {
  const char* name;
  Operation op;
  bool quarterTurn;
  // Given input width w and height h, fills sr and sc with the input row and column that output
  // row r, column c takes.
  void (*source)(int w, int h, int r, int c, int& sr, int& sc);
};

// The half mirrors move only pixels where r + c is odd, a checkerboard, and leave the others in
// place.
const Mapping kMappings[] = {
    {"RotateClockwise90", &CQvImage::RotateClockwise90, true,
     [](int w, int, int r, int c, int& sr, int& sc) { sr = c, sc = w - 1 - r; }},
    {"RotateCounterClockwise90", &CQvImage::RotateCounterClockwise90, true,
     [](int, int h, int r, int c, int& sr, int& sc) { sr = h - 1 - c, sc = r; }},
    {"Rotate180", &CQvImage::Rotate180, false,
     [](int w, int h, int r, int c, int& sr, int& sc) { sr = h - 1 - r, sc = w - 1 - c; }},
    {"MirrorHalfHorizontal", &CQvImage::MirrorHalfHorizontal, false,
     [](int w, int, int r, int c, int& sr, int& sc) { sr = r, sc = (r + c) % 2 ? w - 1 - c : c; }},
    {"MirrorHalfVertical", &CQvImage::MirrorHalfVertical, false,
     [](int, int h, int r, int c, int& sr, int& sc) { sr = (r + c) % 2 ? h - 1 - r : r, sc = c; }},
    {"MirrorHalfBoth", &CQvImage::MirrorHalfBoth, false, [](int w, int h, int r, int c, int& sr, int& sc) {
       const bool mirrored = (r + c) % 2;
       sr = mirrored ? h - 1 - r : r, sc = mirrored ? w - 1 - c : c;
     }}};

TEST(Rotations, EveryOperationMatchesItsMappingOnRandomImages) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  const enginetest::Size extra[] = {{70, 37}, {33, 65}};
  for (const Mapping& m : kMappings) {
    std::vector<enginetest::Size> sizes(std::begin(enginetest::kSizes), std::end(enginetest::kSizes));
    sizes.insert(sizes.end(), std::begin(extra), std::end(extra));
    for (const auto& size : sizes) {
      CQvImage img;
      MakeImage(img, size.width, size.height, 17u + size.width * 31u + size.height);
      const Layer input(img, img.basePixels);
      const int w = size.width, h = size.height;
      const int outW = m.quarterTurn ? h : w, outH = m.quarterTurn ? w : h;
      Layer expected;
      // A quarter turn allocates a new layer, so its padding is expected to be zero. The other
      // operations keep pixels, so their padding stays as it was.
      if (m.quarterTurn) {
        // A fresh zero-filled layer of the new size.
        expected.width = outW, expected.height = outH, expected.stride = RowStride(outW);
        expected.bytes.assign(expected.stride * outH, 0);
      } else {
        expected = Layer(img, img.pixels);
      }
      for (int r = 0; r < outH; ++r)
        for (int c = 0; c < outW; ++c) {
          int sr = 0, sc = 0;
          m.source(w, h, r, c, sr, sc);
          for (int k = 0; k < 3; ++k) expected.at(c, r, k) = input.at(sc, sr, k);
        }
      const int before = host.GetProgressPos();
      (img.*m.op)();
      EXPECT_EQ(img.width, outW) << m.name;
      EXPECT_EQ(img.height, outH) << m.name;
      // Progress advances once per output row: a quarter turn gives input width rows, the rest
      // give input height.
      EXPECT_EQ(host.GetProgressPos() - before, m.quarterTurn ? w : h) << m.name;
      EXPECT_TRUE(SameLayer(expected, img.pixels)) << m.name;
      EXPECT_TRUE(SameLayer(input, img.basePixels)) << m.name << ": the base layer is only read";
    }
  }
  // After all runs the wait cursor is fully released and the frame is left disabled.
  EXPECT_EQ(host.waitCursorDepth, 0);
  EXPECT_FALSE(host.frameEnabled);
}

TEST(Rotations, FiveByTwoTurnsIntoTwoByFiveWithZeroPadding) {
  ui::TestHost host;
  host.SetProgressRange(0, 7);
  CQvImage img;
  MakeImage(img, 5, 2, 3);
  // Filling pixels with 0xEE first means zero padding afterwards can only come from the new layer.
  std::memset(img.pixels, 0xEE, static_cast<size_t>(img.LayerBytes()));
  const Layer input(img, img.basePixels);
  img.RotateClockwise90();
  ASSERT_EQ(img.width, 2);
  ASSERT_EQ(img.height, 5);
  // Two pixels take 6 bytes, rounded up to an 8-byte row, so bytes 6 and 7 of each row are
  // padding.
  EXPECT_EQ(img.Stride(), 8);
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(img.pixels[r * 8 + 6], 0);
    EXPECT_EQ(img.pixels[r * 8 + 7], 0);
  }
  // Display terms: the top-left input corner ends at the top right.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(img.pixels[4 * 8 + 3 + k], input.at(0, 1, k));
  // Five output rows, one progress step each.
  EXPECT_EQ(host.GetProgressPos(), 5);
}

// A 5 x 7 picture's over and mask layers hold 7 rows of 16 bytes; read as
// 5 rows of 24 after the turn they would end 8 bytes early.
TEST(Rotations, QuarterTurnsDropOverAndMaskLayersOfAnotherShape) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  for (const auto& size : {enginetest::Size{5, 7}, {4, 4}}) {
    for (Operation op : {&CQvImage::RotateClockwise90, &CQvImage::RotateCounterClockwise90}) {
      CQvImage img;
      MakeImage(img, size.width, size.height, 9u);
      img.overPixels = img.AllocLayer(true);
      img.maskPixels = img.AllocLayer(true);
      (img.*op)();
      // Only a square picture has a quarter-turned shape that matches its old layers.
      const bool kept = size.width == size.height;
      EXPECT_EQ(img.overPixels != nullptr, kept) << size.width << " x " << size.height;
      EXPECT_EQ(img.maskPixels != nullptr, kept) << size.width << " x " << size.height;
    }
  }
}

TEST(Rotations, CompositionsOfTurnsAndMirrors) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  for (const auto& size : {enginetest::Size{1, 1}, {5, 2}, {7, 3}, {6, 4}, {9, 8}}) {
    CQvImage a, b;
    MakeImage(a, size.width, size.height, 5);
    MakeImage(b, size.width, size.height, 5);
    // Zeroing the padding of both copies makes it match what a quarter turn produces, so whole
    // layers, padding included, can be compared.
    ZeroPadding(a, a.basePixels);
    ZeroPadding(b, b.basePixels);
    std::memcpy(a.pixels, a.basePixels, static_cast<size_t>(a.LayerBytes()));
    std::memcpy(b.pixels, b.basePixels, static_cast<size_t>(b.LayerBytes()));
    const Layer original(a, a.pixels);

    RunAsCommand(a, &CQvImage::RotateClockwise90);
    RunAsCommand(a, &CQvImage::RotateClockwise90);
    RunAsCommand(b, &CQvImage::Rotate180);
    EXPECT_TRUE(SameLayer(Layer(b, b.pixels), a.pixels)) << "clockwise twice is a half turn";

    RunAsCommand(b, &CQvImage::RotateClockwise90);
    RunAsCommand(b, &CQvImage::RotateCounterClockwise90);
    // b had already been turned half round, so the clockwise and counter-clockwise pair plus this
    // half turn return it to the original.
    RunAsCommand(b, &CQvImage::Rotate180);
    EXPECT_TRUE(SameLayer(original, b.pixels)) << "a turn and its inverse give the picture back";

    // Half mirrors: twice gives the input back for odd widths; for even
    // widths the second application changes nothing.
    CQvImage m;
    MakeImage(m, size.width, size.height, 9);
    std::memcpy(m.pixels, m.basePixels, static_cast<size_t>(m.LayerBytes()));
    const Layer start(m, m.pixels);
    RunAsCommand(m, &CQvImage::MirrorHalfHorizontal);
    const Layer once(m, m.pixels);
    RunAsCommand(m, &CQvImage::MirrorHalfHorizontal);
    // Mirroring sends column c to w - 1 - c. With w odd the parity of r + c is kept, so the moved
    // pixels move back. With w even the parity flips, and the second pass copies values that were
    // already copied.
    EXPECT_TRUE(SameLayer(size.width % 2 ? start : once, m.pixels)) << size.width << " x " << size.height;
  }
}

TEST(Rotations, HalfMirrorOnTwoByTwoAndDegenerateSizes) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 2, 2, 1);
  const Layer in(img, img.basePixels);
  img.MirrorHalfHorizontal();
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(img.pixels[0 * 8 + 0 + k], in.at(0, 0, k));
    // The stride of a 2-pixel row is 8. Pixels (0,1) and (1,0) have odd r + c, so each takes the
    // other end of its own row.
    EXPECT_EQ(img.pixels[0 * 8 + 3 + k], in.at(0, 0, k)) << "bottom row takes its left pixel";
    EXPECT_EQ(img.pixels[1 * 8 + 0 + k], in.at(1, 1, k)) << "top row takes its right pixel";
    EXPECT_EQ(img.pixels[1 * 8 + 3 + k], in.at(1, 1, k));
  }
  // Width 1 (horizontal) and height 1 (vertical) change nothing, nor do all
  // six operations on a single pixel.
  struct Case {
    int w, h;
    Operation op;
  };
  const Case unchanged[] = {{1, 6, &CQvImage::MirrorHalfHorizontal}, {6, 1, &CQvImage::MirrorHalfVertical},
                            {1, 1, &CQvImage::RotateClockwise90},    {1, 1, &CQvImage::RotateCounterClockwise90},
                            {1, 1, &CQvImage::Rotate180},            {1, 1, &CQvImage::MirrorHalfBoth}};
  for (const Case& c : unchanged) {
    CQvImage one;
    MakeImage(one, c.w, c.h, 4);
    const Layer base(one, one.basePixels);
    (one.*c.op)();
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(one.pixels[y * one.Stride() + x * 3 + k], base.at(x, y, k));
  }
}

TEST(Rotations, FrameShowsHiddenProgressAndAllocatesMissingPixels) {
  ui::TestHost host;
  host.SetProgressRange(0, 20);
  CQvImage img;
  // The last argument leaves pixels unallocated, so Rotate180 must create the layer itself.
  MakeImage(img, 3, 4, 2, false);
  ASSERT_EQ(img.pixels, nullptr);
  img.Rotate180();
  ASSERT_NE(img.pixels, nullptr);
  EXPECT_EQ(host.showProgressCalls, 1);
  // Four rows give four progress steps, four wait-cursor starts and four message pumps. The
  // progress display is shown once.
  EXPECT_EQ(host.GetProgressPos(), 4);
  EXPECT_EQ(host.waitCursorBegins, 4);
  EXPECT_EQ(host.pumpCalls, 4) << "messages are handled between rows";
  EXPECT_EQ(host.waitCursorDepth, 0);
  // Width 3 uses 9 bytes of a 12-byte row, so byte 11 is padding.
  EXPECT_EQ(img.pixels[11], 0) << "padding of a fresh layer is zero";
}

}  // namespace
