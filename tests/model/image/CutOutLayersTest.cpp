// The cut-out split, the local re-split and the crop, against a pixel-by-pixel
// reading that asks the region about every pixel of the box.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/core/Random.h"
#include "platform/gdi/CRgn.h"
#include "platform/ui/TestHost.h"
#include "tests/support/PoolThreads.h"

namespace {

// Background colour handed to every split and crop; a layer stores it blue first, so a background
// pixel's bytes read kB, kG, kR.
constexpr BYTE kR = 10, kG = 200, kB = 30;

// An image with a patterned base layer (every byte different nearby).
void MakeBase(CQvImage& img, int w, int h) {
  img.width = w;
  img.height = h;
  img.bytesPerPixel = 3;
  img.basePixels = img.AllocLayer(true);
  // Only the w * 3 pixel bytes of each row get the pattern, and the padding up to Stride() keeps
  // what AllocLayer left; for example stored row 2, byte 4 holds 2 * 7 + 4 * 13 + 1 = 67.
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w * 3; ++x) img.basePixels[r * img.Stride() + x] = static_cast<BYTE>(r * 7 + x * 13 + 1);
}

// Writes the three bytes of column x in stored row r with no bounds check, so callers must keep x
// and r inside the image.
void SetPixel(BYTE* layer, const CQvImage& img, int x, int r, const BYTE* bgr) {
  std::memcpy(layer + r * img.Stride() + x * 3, bgr, 3);
}

// Straightforward reading of the split: pixels := base, over := background,
// then every box pixel inside the region and the image swapped.
void ReferenceCutOut(const CQvImage& img, const CRgn& rgn, const CRect& box, std::vector<BYTE>& remainder,
                     std::vector<BYTE>& piece) {
  const std::size_t bytes = static_cast<std::size_t>(img.LayerBytes());
  remainder.assign(img.basePixels, img.basePixels + bytes);
  // The piece starts all zero so its padding stays zero; the loop below paints every pixel, never
  // the padding, with the background.
  piece.assign(bytes, 0);
  const BYTE bg[3] = {kB, kG, kR};
  for (int r = 0; r < img.height; ++r)
    for (int x = 0; x < img.width; ++x) SetPixel(piece.data(), img, x, r, bg);
  // Polygon points, and so the box, may reach outside the image; the bounds test after PtInRegion
  // keeps every write inside the layer.
  for (int r = box.top; r < box.bottom; ++r)
    for (int x = box.left; x < box.right; ++x)
      if (rgn.PtInRegion(x, r) && r >= 0 && r < img.height && x >= 0 && x < img.width) {
        SetPixel(remainder.data(), img, x, r, bg);
        SetPixel(piece.data(), img, x, r, img.basePixels + r * img.Stride() + x * 3);
      }
}

// Needs at least one point, and the box ends at the largest coordinate rather than one past it:
// (10, 29), (30, 29), (10, 9) give left 10, top 9, right 30, bottom 29. The split and the
// reference get the same box, so both look at the same pixels.
CRect BoxOf(const std::vector<CPoint>& pts) {
  CRect box(pts[0].x, pts[0].y, pts[0].x, pts[0].y);
  for (const CPoint& p : pts) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

::testing::AssertionResult SameLayer(const CQvImage& img, const BYTE* got, const std::vector<BYTE>& want) {
  // Compares only the w * 3 pixel bytes of each stored row and skips the padding; offset x maps to
  // column x / 3 and colour byte x % 3, so x = 7 is column 2, byte 1.
  for (int r = 0; r < img.height; ++r)
    for (int x = 0; x < img.width * 3; ++x) {
      const long long i = r * img.Stride() + x;
      if (got[i] != want[static_cast<std::size_t>(i)])
        return ::testing::AssertionFailure() << "first difference at column " << x / 3 << ", stored row " << r
                                             << ", byte " << x % 3 << ": " << int(got[i]) << " != "
                                             << int(want[static_cast<std::size_t>(i)]);
    }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(CutOutLayers, TriangleRowsAndColumns) {
  ui::TestHost host;
  CQvImage img;
  MakeBase(img, 40, 40);
  // Image points (10, 10), (30, 10), (10, 30) flipped into stored rows.
  std::vector<CPoint> pts = {{10, 29}, {30, 29}, {10, 9}};
  CRgn rgn;
  rgn.CreatePolygonRgn(pts.data(), 3, ALTERNATE);
  CRect box = BoxOf(pts);
  ASSERT_TRUE(img.CutOut(&rgn, &box, kR, kG, kB));
  // A pixel counts as cut when its over bytes are not the background; image row y lives in stored
  // row 39 - y, so image row 10 is stored row 29, the polygon's largest y, and image row 11 is
  // stored row 28.
  const auto inPiece = [&](int x, int y) {  // image coordinates, y downwards
    const BYTE* p = img.overPixels + (39 - y) * img.Stride() + x * 3;
    return !(p[0] == kB && p[1] == kG && p[2] == kR);
  };
  const auto remainderIsBack = [&](int x, int y) {
    const BYTE* p = img.pixels + (39 - y) * img.Stride() + x * 3;
    return p[0] == kB && p[1] == kG && p[2] == kR;
  };
  // The top image row of the triangle stays outside; the next row is inside
  // from its left edge on.
  for (int x = 0; x < 40; ++x) EXPECT_FALSE(inPiece(x, 10)) << x;
  EXPECT_FALSE(inPiece(9, 11));
  EXPECT_TRUE(inPiece(10, 11));
  EXPECT_TRUE(remainderIsBack(10, 11));
  // On stored row 28 the slanted edge from (30, 29) to (10, 9) passes x = 29, so column 28 is
  // expected inside and column 30 outside.
  EXPECT_TRUE(inPiece(28, 11));
  EXPECT_FALSE(inPiece(30, 11));
  // Image (10, 30) is the stored apex (10, 9), expected outside; (35, 35) lies beyond the
  // triangle, so its remainder pixel keeps the base bytes rather than the background.
  EXPECT_FALSE(inPiece(10, 30));
  EXPECT_FALSE(inPiece(35, 35));
  EXPECT_FALSE(remainderIsBack(35, 35));
}

TEST(CutOutLayers, SplitAndReSplitMatchThePixelByPixelReading) {
  for (int threads : testsupport::PoolSizes()) {
    testsupport::PoolThreads pool(threads);
    SCOPED_TRACE(testing::Message() << threads << " threads");
    ui::TestHost host;
    // Reseeding inside the thread loop gives every pool size the same polygons and so the same
    // expected layers.
    crt::srand(7);
    struct Case {
      int w, h;
      int lo, hi;  // point coordinates drawn from [lo, hi)
    };
    // Odd widths for padded rows; points reaching outside the image.
    for (const Case c : {Case{41, 33, 0, 33}, Case{17, 23, -10, 35}, Case{1, 1, -2, 3}, Case{64, 8, -5, 70}}) {
      for (int trial = 0; trial < 6; ++trial) {
        std::vector<CPoint> pts;
        // Three to eleven points, each coordinate drawn from [lo, hi); self-crossing polygons are
        // filled by the alternate rule, in the split and in the reference alike.
        const int n = 3 + crt::rand() % 9;
        for (int i = 0; i < n; ++i)
          pts.emplace_back(c.lo + crt::rand() % (c.hi - c.lo), c.lo + crt::rand() % (c.hi - c.lo));
        CRgn rgn;
        rgn.CreatePolygonRgn(pts.data(), n, ALTERNATE);
        CQvImage img;
        MakeBase(img, c.w, c.h);
        CRect box = BoxOf(pts);
        std::vector<BYTE> remainder, piece;
        ReferenceCutOut(img, rgn, box, remainder, piece);
        ASSERT_TRUE(img.CutOut(&rgn, &box, kR, kG, kB));
        EXPECT_TRUE(SameLayer(img, img.pixels, remainder)) << c.w << "x" << c.h << " trial " << trial;
        EXPECT_TRUE(SameLayer(img, img.overPixels, piece));

        // A re-split over the whole box of any polygon gives the full split of
        // that polygon, whatever the layers held before.
        std::memset(img.pixels, 0x55, static_cast<std::size_t>(img.LayerBytes()));
        // SameLayer skips padding, so the 0x55 and 0xAA left in padding bytes do not count against
        // the re-split.
        std::memset(img.overPixels, 0xAA, static_cast<std::size_t>(img.LayerBytes()));
        // This box covers the whole image with 20 pixels to spare on each side.
        CRect all(-20, -20, c.w + 20, c.h + 20);
        ASSERT_TRUE(img.UpdateCutOut(&rgn, &all, kR, kG, kB));
        EXPECT_TRUE(SameLayer(img, img.pixels, remainder));
        EXPECT_TRUE(SameLayer(img, img.overPixels, piece));
      }
    }
  }
}

TEST(CutOutLayers, ReSplitWritesOnlyItsBox) {
  ui::TestHost host;
  CQvImage img;
  MakeBase(img, 30, 30);
  std::vector<CPoint> pts = {{2, 2}, {27, 4}, {15, 27}};
  CRgn rgn;
  rgn.CreatePolygonRgn(pts.data(), 3, ALTERNATE);
  // The pixels and over layers are made fresh and filled with 0x55 and 0xAA, so any byte the
  // re-split writes shows.
  img.pixels = img.AllocLayer(false);
  img.overPixels = img.AllocLayer(false);
  std::memset(img.pixels, 0x55, static_cast<std::size_t>(img.LayerBytes()));
  std::memset(img.overPixels, 0xAA, static_cast<std::size_t>(img.LayerBytes()));
  CRect box(5, 6, 12, 20);
  ASSERT_TRUE(img.UpdateCutOut(&rgn, &box, kR, kG, kB));
  for (int r = 0; r < 30; ++r)
    for (int x = 0; x < 30; ++x) {
      // Box coordinates are columns and stored rows, like the polygon's; only the blue byte is
      // checked, expected to move away from 0x55 inside the box and keep it outside.
      const bool inBox = x >= 5 && x < 12 && r >= 6 && r < 20;
      const BYTE* p = img.pixels + r * img.Stride() + x * 3;
      if (!inBox) ASSERT_EQ(p[0], 0x55) << x << "," << r;
      else ASSERT_NE(p[0], 0x55) << x << "," << r;
    }
}

TEST(CutOutLayers, CancelStopsTheSplitWithOneMessage) {
  ui::TestHost host;
  // The host clears the processing flag after its fifth pump, while box rows of the 19-row box
  // remain, so CutOut must return false and post exactly one message.
  host.clearProcessingAfterPumps = 5;
  CQvImage img;
  MakeBase(img, 20, 20);
  std::vector<CPoint> pts = {{0, 0}, {19, 0}, {19, 19}, {0, 19}};
  CRgn rgn;
  rgn.CreatePolygonRgn(pts.data(), 4, ALTERNATE);
  CRect box = BoxOf(pts);
  EXPECT_FALSE(img.CutOut(&rgn, &box, kR, kG, kB));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "処理を中止しました。");
}

// Cancelled on every thread count: the box rows before the cancel are split,
// every other row holds the state before the split.
TEST(CutOutLayers, CancelledSplitLeavesWholeRows) {
  for (int threads : testsupport::PoolSizes()) {
    testsupport::PoolThreads pool(threads);
    ui::TestHost host;
    host.clearProcessingAfterPumps = 7;  // the frame of box row top + 6 stops
    CQvImage img;
    MakeBase(img, 37, 41);
    std::vector<CPoint> pts = {{-3, 2}, {30, 5}, {33, 38}, {4, 30}};
    CRgn rgn;
    rgn.CreatePolygonRgn(pts.data(), 4, ALTERNATE);
    CRect box = BoxOf(pts);
    std::vector<BYTE> split, splitPiece, uncut, uncutPiece;
    ReferenceCutOut(img, rgn, box, split, splitPiece);
    // An empty box splits nothing, so this reference gives the state before the split: the base as
    // remainder and a piece all background.
    CRect none(0, 0, 0, 0);
    ReferenceCutOut(img, rgn, none, uncut, uncutPiece);
    std::vector<BYTE> remainder = uncut, piece = uncutPiece;
    // box.top is 2 here, so the first 8 stored rows come from the full split; rows 0 and 1 lie
    // above the box, where split and unsplit agree.
    const std::size_t splitBytes = static_cast<std::size_t>((box.top + 6) * img.Stride());
    std::copy_n(split.begin(), splitBytes, remainder.begin());
    std::copy_n(splitPiece.begin(), splitBytes, piece.begin());
    EXPECT_FALSE(img.CutOut(&rgn, &box, kR, kG, kB));
    EXPECT_TRUE(SameLayer(img, img.pixels, remainder)) << threads << " threads";
    EXPECT_TRUE(SameLayer(img, img.overPixels, piece)) << threads << " threads";
    EXPECT_EQ(host.messages.size(), 1u);
  }
}

TEST(CutOutLayers, CropKeepsTheRegionOnTheBackground) {
  ui::TestHost host;
  crt::srand(3);
  for (int trial = 0; trial < 8; ++trial) {
    CQvImage img;
    MakeBase(img, 37, 29);
    std::vector<CPoint> pts;
    for (int i = 0; i < 5; ++i) pts.emplace_back(crt::rand() % 50 - 6, crt::rand() % 40 - 5);
    CRgn rgn;
    rgn.CreatePolygonRgn(pts.data(), 5, ALTERNATE);
    CRect box = BoxOf(pts);
    // Random points can give a box of zero width or height; such trials are skipped, and the empty
    // case has its own test.
    if (box.IsRectEmpty()) continue;
    std::vector<BYTE> base(img.basePixels, img.basePixels + img.LayerBytes());
    // Kept because the crop changes the width and so Stride(); the old base copy is read with the
    // old stride.
    const long long oldStride = img.Stride();
    ASSERT_TRUE(img.CropToRegion(&rgn, &box, kR, kG, kB));
    ASSERT_EQ(img.width, box.Width());
    ASSERT_EQ(img.height, box.Height());
    EXPECT_EQ(img.overPixels, nullptr);
    for (int i = 0; i < img.height; ++i)
      for (int j = 0; j < img.width; ++j) {
        // Cropped pixel (j, i) stands for old column box.left + j and stored row box.top + i;
        // outside the old image or the region it must be background.
        const int x = box.left + j, r = box.top + i;
        BYTE want[3] = {kB, kG, kR};
        if (rgn.PtInRegion(x, r) && r >= 0 && r < 29 && x >= 0 && x < 37)
          std::memcpy(want, base.data() + r * oldStride + x * 3, 3);
        const BYTE* got = img.pixels + i * img.Stride() + j * 3;
        ASSERT_EQ(std::memcmp(got, want, 3), 0) << "trial " << trial << " at " << j << "," << i;
      }
  }
}

TEST(CutOutLayers, CropRefusesAnEmptyBoxAndChangesNothing) {
  CQvImage img;
  MakeBase(img, 10, 10);
  img.pixels = img.AllocLayer(true);
  BYTE* before = img.pixels;
  std::vector<CPoint> pts = {{1, 1}, {8, 1}, {4, 1}};  // no area
  CRgn rgn;
  rgn.CreatePolygonRgn(pts.data(), 3, ALTERNATE);
  CRect box = BoxOf(pts);
  // Every point has y = 1, so the box (1, 1, 8, 1) is empty; the crop must return false and keep
  // the pixels pointer and the width.
  EXPECT_FALSE(img.CropToRegion(&rgn, &box, kR, kG, kB));
  EXPECT_EQ(img.pixels, before);
  EXPECT_EQ(img.width, 10);
}
