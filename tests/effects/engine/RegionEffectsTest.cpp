/*
 * Checks the region effects (invert, fill, mean colour, spray and three mosaics) against
 * references that test each pixel with PtInRegion. Each Case pairs an effect call with a reference
 * that writes into a copy of the base. The main test runs every case on a concave polygon partly
 * outside a 41 x 33 picture. It checks the clipped rectangle handed back, that the base is only
 * read, and for insideOnly cases that nothing outside changes. Further tests cover worked numbers,
 * cells off the picture, the chocolate tile against a drawn table and cancellation part-way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "effects/engine/ChocolateTile.h"
#include "model/image/CQvImage.h"
#include "platform/core/Random.h"
#include "platform/gdi/CRgn.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/CutRegion.h"
#include "tests/effects/engine/EngineTestImage.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

// A concave polygon in stored rows, partly outside a 41 x 33 picture.
struct CutFixture : enginetest::CutRegion {
  // Corners at x 44 and y 36 lie past the picture, so the effects must clip to CRect(3, 2, 41,
  // 33).
  CutFixture() : CutRegion({{3, 2}, {38, 6}, {20, 14}, {44, 30}, {9, 36}, {14, 18}}) {}
};

bool Inside(const Layer& l, int x, int y) { return x >= 0 && x < l.width && y >= 0 && y < l.height; }

// True when (x, y) is processed as a pixel of the region: in the rectangle
// limited to the image and in the region.
bool Processed(const CRgn& region, CRect r, const Layer& l, int x, int y) {
  // The rectangle is clipped to the picture first; a pixel must then lie in both it and the
  // region.
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, l.width);
  r.bottom = std::min(r.bottom, l.height);
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom && region.PtInRegion(x, y);
}

// Cell mosaic pass of the reference: anchors from (ax0, ay0) by the steps.
void ReferenceCells(Layer& out, const Layer& base, const CRgn& region, const CRect& r, int ay0,
                    int rowStep, int ax0, int columnStep, int w, int h) {
  // Anchors step from (ax0, ay0), and those outside the region are skipped. Each anchor's cell
  // spans -(w / 2) .. w - w / 2 - 1, so w = 10 covers -5 .. 4. Cells read only the base, so
  // overlaps don't feed back, but later anchors overwrite earlier ones and cells reach outside the
  // region.
  for (int ay = ay0; ay < r.bottom; ay += rowStep)
    for (int ax = ax0; ax < r.right; ax += columnStep) {
      if (!region.PtInRegion(ax, ay)) continue;
      int sum[3] = {0, 0, 0}, count = 0;
      for (int dy = -(h / 2); dy <= h - h / 2 - 1; ++dy)
        for (int dx = -(w / 2); dx <= w - w / 2 - 1; ++dx)
          if (Inside(base, ax + dx, ay + dy)) {
            ++count;
            for (int c = 0; c < 3; ++c) sum[c] += base.at(ax + dx, ay + dy, c);
          }
      // A cell wholly off the picture has no pixels and is skipped rather than divided by zero.
      if (!count) continue;
      for (int dy = -(h / 2); dy <= h - h / 2 - 1; ++dy)
        for (int dx = -(w / 2); dx <= w - w / 2 - 1; ++dx)
          if (Inside(base, ax + dx, ay + dy))
            for (int c = 0; c < 3; ++c) out.at(ax + dx, ay + dy, c) = static_cast<BYTE>(sum[c] / count);
    }
}

// The chocolate tile, step by step, one pixel at a time.
void ReferenceTile(Layer& out, const Layer& base, int x0, int y0, int w, int l, int b, int light,
                   int dark) {
  // Mean of the tile's in-picture pixels, truncated, with light and dark shades clamped to 0 ..
  // 255. The tile is then painted in layers, each overwriting the last: mean, left edge light,
  // right edge dark, a dark diagonal band along rows 0 .. b - 1, and a light band along the last b
  // rows.
  double sum[3] = {0, 0, 0};
  int count = 0;
  for (int j = 0; j < l; ++j)
    for (int i = 0; i < w; ++i)
      if (Inside(base, x0 + i, y0 + j)) {
        ++count;
        for (int c = 0; c < 3; ++c) sum[c] += base.at(x0 + i, y0 + j, c);
      }
  int m[3], lc[3], dc[3];
  for (int c = 0; c < 3; ++c) {
    m[c] = count ? static_cast<int>(sum[c] / count) : 0;
    lc[c] = std::clamp(m[c] + light, 0, 255);
    dc[c] = std::clamp(m[c] - dark, 0, 255);
  }
  const auto put = [&](int i, int j, const int* color) {
    if (Inside(base, x0 + i, y0 + j))
      for (int c = 0; c < 3; ++c) out.at(x0 + i, y0 + j, c) = static_cast<BYTE>(color[c]);
  };
  for (int j = 0; j < l; ++j)
    for (int i = 0; i < w; ++i) put(i, j, m);
  for (int j = 0; j < l; ++j)
    for (int i = 0; i < b; ++i) put(i, j, lc);
  // The dark right edge spans b + 1 columns, w - b - 1 .. w - 1.
  for (int j = 0; j < l; ++j)
    for (int i = w - b - 1; i <= w - 1; ++i) put(i, j, dc);
  // Row j is dark from column j rightwards, giving the diagonal.
  for (int j = 0; j < b; ++j) {
    // Skips rows whose start column would lie past the tile when b exceeds w.
    if (j >= w) continue;
    for (int i = j; i <= w - 1; ++i) put(i, j, dc);
  }
  // Row l - 1 - k is light up to column w - 2 - k, leaving its right end dark.
  for (int k = 0; k < b; ++k)
    for (int i = 0; i <= w - 2 - k; ++i) put(i, l - 1 - k, lc);
}

using Op = std::function<BOOL(CQvImage&, CRgn*, CRect*)>;
using Reference = std::function<void(Layer& out, const Layer& base, const CRgn&, const CRect&)>;

struct Case {
  const char* name;
  Op op;
  Reference reference;
  // Mosaic cases paint whole cells that cross the region's edge, so they are exempt.
  bool insideOnly;  // changes no pixel outside the region and the rectangle
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back({"invert", [](CQvImage& i, CRgn* g, CRect* r) { return i.RegionInvert(g, r); },
                   [](Layer& out, const Layer& base, const CRgn& g, const CRect& r) {
                     for (int y = 0; y < base.height; ++y)
                       for (int x = 0; x < base.width; ++x)
                         if (Processed(g, r, base, x, y))
                           for (int c = 0; c < 3; ++c) out.at(x, y, c) = static_cast<BYTE>(255 - base.at(x, y, c));
                   },
                   true});
  cases.push_back({"fill colour", [](CQvImage& i, CRgn* g, CRect* r) { return i.RegionFillColor(g, r, 0x00336699); },
                   [](Layer& out, const Layer& base, const CRgn& g, const CRect& r) {
                     for (int y = 0; y < base.height; ++y)
                       for (int x = 0; x < base.width; ++x)
                         if (Processed(g, r, base, x, y)) {
                           out.at(x, y, 0) = 0x33;
                           out.at(x, y, 1) = 0x66;
                           out.at(x, y, 2) = 0x99;
                         }
                   },
                   true});
  cases.push_back({"best colour", [](CQvImage& i, CRgn* g, CRect* r) { return i.RegionFillBestColor(g, r); },
                   [](Layer& out, const Layer& base, const CRgn& g, const CRect& r) {
                     // With no processed pixel the write loop never runs, so a count of 0 is never
                     // divided by.
                     double sum[3] = {0, 0, 0};
                     int count = 0;
                     for (int y = 0; y < base.height; ++y)
                       for (int x = 0; x < base.width; ++x)
                         if (Processed(g, r, base, x, y)) {
                           ++count;
                           for (int c = 0; c < 3; ++c) sum[c] += base.at(x, y, c);
                         }
                     for (int y = 0; y < base.height; ++y)
                       for (int x = 0; x < base.width; ++x)
                         if (Processed(g, r, base, x, y))
                           for (int c = 0; c < 3; ++c) out.at(x, y, c) = static_cast<BYTE>(static_cast<int>(sum[c] / count));
                   },
                   true});
  for (int a : {1, 2, 7, 40}) {
    cases.push_back({"spray", [a](CQvImage& i, CRgn* g, CRect* r) { return i.RegionSpray(g, r, a); },
                     [a](Layer& out, const Layer& base, const CRgn& g, const CRect& r) {
                       // Reseeds with 0 and draws twice per processed pixel, dy before dx, row by
                       // row inside the clipped rectangle.
                       crt::srand(0);
                       for (int y = std::max(r.top, 0); y < std::min(r.bottom, base.height); ++y)
                         for (int x = std::max(r.left, 0); x < std::min(r.right, base.width); ++x) {
                           if (!g.PtInRegion(x, y)) continue;
                           // Offsets run a / 2 below to a - 1 - a / 2 above: a = 7 gives -3 .. 3,
                           // a = 1 always 0.
                           const int dy = crt::rand() % a - a / 2;
                           const int dx = crt::rand() % a - a / 2;
                           // The first mirrored candidate inside the picture wins; if none is, the
                           // pixel keeps its base value.
                           const CPoint candidates[] = {{x + dx, y + dy}, {x + dx, y - dy}, {x - dx, y + dy}, {x - dx, y - dy}};
                           for (const CPoint& p : candidates)
                             if (Inside(base, p.x, p.y)) {
                               for (int c = 0; c < 3; ++c) out.at(x, y, c) = base.at(p.x, p.y, c);
                               break;
                             }
                         }
                     },
                     true});
  }
  // Cell sizes include 1 x 1 and uneven ones.
  for (const auto& size : {std::pair{10, 10}, std::pair{3, 5}, std::pair{1, 1}, std::pair{6, 2}}) {
    const int w = size.first, h = size.second;  // named copies: lambdas capture them
    cases.push_back({"mosaic", [w, h](CQvImage& i, CRgn* g, CRect* r) { return i.RegionMosaic(g, r, w, h); },
                     [w, h](Layer& out, const Layer& base, const CRgn& g, const CRect& r) {
                       const CRect c(std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, base.width), std::min(r.bottom, base.height));
                       // Anchors start at the clipped rectangle's corner and step by w across, h
                       // down.
                       ReferenceCells(out, base, g, c, c.top, h, c.left, w, w, h);
                     },
                     false});
    for (const auto& shift : {std::pair{0, 0}, std::pair{4, 4}, std::pair{1, 3}}) {
      const int gx = shift.first, gy = shift.second;
      cases.push_back({"shifted mosaic",
                       [=](CQvImage& i, CRgn* g, CRect* r) { return i.RegionShiftedMosaic(g, r, w, h, gx, gy); },
                       [=](Layer& out, const Layer& base, const CRgn& g, const CRect& r) {
                         const CRect c(std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, base.width), std::min(r.bottom, base.height));
                         // Two passes with rows 2 * (h + gy) apart and columns w + gx apart. The
                         // second starts h + gy lower and w / 2 further left: 10 x 10 with shift 4
                         // gives rows top, top + 28 and top + 14, top + 42, the latter anchored
                         // from left - 5.
                         ReferenceCells(out, base, g, c, c.top, 2 * (h + gy), c.left, w + gx, w, h);
                         ReferenceCells(out, base, g, c, c.top + h + gy, 2 * (h + gy), c.left - w / 2, w + gx, w, h);
                       },
                       false});
    }
    for (int t : {1, 2})
      for (int b : {0, 2, 12}) {
        cases.push_back({"tile mosaic",
                         [=](CQvImage& i, CRgn* g, CRect* r) { return i.RegionTileMosaic(g, r, w, h, b, 25, 40, t); },
                         [=](Layer& out, const Layer& base, const CRgn& g, const CRect& r) {
                           const CRect c(std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, base.width), std::min(r.bottom, base.height));
                           // Rows step by h, and each row's anchors shift left by ((ay / h) % t) *
                           // (w / t), where ay / h counts from row 0 of the picture, not from the
                           // rectangle. t = 1 never shifts; t = 2 shifts odd rows by half a tile,
                           // and each tile's corner sits half a tile before its anchor.
                           for (int ay = c.top; ay < c.bottom; ay += h)
                             for (int ax = c.left - ((ay / h) % t) * (w / t); ax < c.right; ax += w)
                               if (g.PtInRegion(ax, ay)) ReferenceTile(out, base, ax - w / 2, ay - h / 2, w, h, b, 25, 40);
                         },
                         false});
      }
  }
  return cases;
}

}  // namespace

TEST(RegionEffects, MatchPerPixelReferencesAndStayInsideTheRegion) {
  ui::TestHost host;
  CutFixture cut;
  for (const Case& c : Cases()) {
    CQvImage img;
    MakeImage(img, 41, 33, 17);
    const Layer base(img, img.basePixels);
    Layer expected(img, img.basePixels);
    c.reference(expected, base, cut.region, cut.rect);
    CRect rect = cut.rect;
    // The rectangle is passed by pointer and comes back clipped.
    EXPECT_TRUE(c.op(img, &cut.region, &rect)) << c.name;
    EXPECT_EQ(rect, CRect(3, 2, 41, 33)) << "the caller's rectangle is limited to the image";
    ASSERT_TRUE(SameLayer(expected, img.pixels)) << c.name;
    // Effects must read the base and never write it.
    ASSERT_TRUE(SameLayer(base, img.basePixels)) << c.name << " reads the base only";
    if (!c.insideOnly) continue;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (!Processed(cut.region, cut.rect, base, x, y)) {
          for (int k = 0; k < 3; ++k) ASSERT_EQ(img.pixels[y * img.Stride() + x * 3 + k], base.at(x, y, k)) << c.name;
        }
  }
  // A finished run leaves no message.
  EXPECT_TRUE(host.messages.empty());
}

TEST(RegionEffects, WorkedNumbers) {
  ui::TestHost host;
  CQvImage img;
  MakeImage(img, 30, 25, 2);
  // Fill colour 255 is pure red.
  CRgn box;
  box.CreateRectRgn(2, 2, 9, 9);
  CRect rect(2, 2, 9, 9);
  // COLORREF 255 is red only; pixels store blue, green, red, so only byte 2 becomes 255.
  EXPECT_TRUE(img.RegionFillColor(&box, &rect, 255));
  EXPECT_EQ(img.pixels[3 * img.Stride() + 3 * 3 + 0], 0);
  EXPECT_EQ(img.pixels[3 * img.Stride() + 3 * 3 + 1], 0);
  EXPECT_EQ(img.pixels[3 * img.Stride() + 3 * 3 + 2], 255);

  // Best colour of one black and one white pixel is 127.
  BYTE* row = img.basePixels + 4 * img.Stride();
  // Pixel 3 of row 4 set black and pixel 4 white; (0 + 255) / 2 truncates to 127.
  std::fill(row + 9, row + 12, 0);
  std::fill(row + 12, row + 15, 255);
  CRgn pair;
  pair.CreateRectRgn(3, 4, 5, 5);
  rect = CRect(3, 4, 5, 5);
  EXPECT_TRUE(img.RegionFillBestColor(&pair, &rect));
  for (int k = 0; k < 6; ++k) EXPECT_EQ(img.pixels[4 * img.Stride() + 9 + k], 127);

  // A 10 x 10 cell around the anchor (left, top) = (12, 12): columns and rows 7 .. 16.
  CRgn one;
  // Only anchor (12, 12) exists: the next step, 22, lies outside the rectangle. Its 10 x 10 cell
  // spans -5 .. 4 about it, 7 .. 16.
  one.CreateRectRgn(12, 12, 14, 14);
  rect = CRect(12, 12, 14, 14);
  const Layer base(img, img.basePixels);
  // Pixels outside the cell must equal the base even where earlier calls changed them, so each
  // call starts pixels from a fresh copy of the base.
  EXPECT_TRUE(img.RegionMosaic(&one, &rect, 10, 10));
  const BYTE* anchor = img.pixels + 12 * img.Stride() + 12 * 3;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const bool inCell = x >= 7 && x <= 16 && y >= 7 && y <= 16;
      for (int k = 0; k < 3; ++k) {
        const BYTE v = img.pixels[y * img.Stride() + x * 3 + k];
        if (inCell) ASSERT_EQ(v, anchor[k]) << x << ", " << y;
        else ASSERT_EQ(v, base.at(x, y, k)) << x << ", " << y;
      }
    }

  // An empty region, or one outside the rectangle, leaves pixels equal to the base.
  CRgn empty;
  empty.CreateEmpty();
  rect = CRect(0, 0, 30, 25);
  // Nothing is processed, so the result is the plain base copy.
  EXPECT_TRUE(img.RegionFillBestColor(&empty, &rect));
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width * 3; ++x) ASSERT_EQ(img.pixels[y * img.Stride() + x], base.at(x / 3, y, x % 3));
  // The box at 2 .. 9 lies wholly outside this rectangle.
  rect = CRect(20, 20, 25, 25);
  EXPECT_TRUE(img.RegionShiftedMosaic(&box, &rect, 4, 4, 0, 0));
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width * 3; ++x) ASSERT_EQ(img.pixels[y * img.Stride() + x], base.at(x / 3, y, x % 3));
}

TEST(RegionEffects, CellsWhollyOutsideThePictureAreSkipped) {
  // A region reaching left of the picture: the second pass's anchors start
  // half a cell left of column 0, and with an even width the first cell has
  // no pixel inside.
  ui::TestHost host;
  // The region reaches x = -30, but the rectangle clips to (0, 0, 20, 20).
  enginetest::CutRegion cut({{-30, 0}, {20, 0}, {20, 20}, {-30, 20}});
  for (int w : {10, 4}) {
    CQvImage img;
    MakeImage(img, 25, 22, 6);
    const Layer base(img, img.basePixels);
    Layer expected(img, img.basePixels);
    const CRect limited(0, 0, 20, 20);
    // h = 3, gy = 1 and gx = 1 give a row step of 8 and a column step of w + 1.
    ReferenceCells(expected, base, cut.region, limited, 0, 2 * (3 + 1), 0, w + 1, w, 3);
    // The second pass starts at row 4 and column -(w / 2). w = 10 puts the first cell at -10 .. -1
    // and w = 4 at -4 .. -1, both wholly off the picture yet anchored inside the region.
    ReferenceCells(expected, base, cut.region, limited, 3 + 1, 2 * (3 + 1), -(w / 2), w + 1, w, 3);
    CRect rect = cut.rect;
    EXPECT_TRUE(img.RegionShiftedMosaic(&cut.region, &rect, w, 3, 1, 1));
    EXPECT_EQ(rect, limited);
    EXPECT_TRUE(SameLayer(expected, img.pixels)) << "width " << w;
  }
}

TEST(RegionEffects, ChocolateTileMatchesTheDrawnTable) {
  // W = 10, L = 6, B = 2 on a flat base of 100: l light (130), d dark (60), m mean.
  const char* rows[] = {"llllllllld", "lllllllldd", "llmmmmmddd", "llmmmmmddd", "lddddddddd", "dddddddddd"};
  CQvImage img;
  MakeImage(img, 10, 6, 1);
  enginetest::FillBaseColor(img, 100, 100, 100);
  // Flat base 100 with light 30 and dark 40 gives 130 light and 60 dark.
  engine::PaintChocolateTile(engine::LayerView(img), 0, 0, 10, 6, 2, 30, 40);
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 10; ++i) {
      // The table lists rows from j = 5 down to j = 0, hence rows[5 - j].
      const char kind = rows[5 - j][i];
      const int expected = kind == 'l' ? 130 : kind == 'd' ? 60 : 100;
      EXPECT_EQ(img.pixels[j * img.Stride() + i * 3], expected) << i << ", " << j;
    }
}

TEST(RegionEffects, CancelStopsAtTheNextRowOrBand) {
  CutFixture cut;
  for (const Case& c : Cases()) {
    if (std::string(c.name) != "invert" && std::string(c.name) != "mosaic") continue;
    CQvImage full;
    MakeImage(full, 41, 33, 5);
    CRect rect = cut.rect;
    {
      // An uncancelled run of the same picture, in its own host, gives the bytes the cancelled
      // rows are compared with.
      ui::TestHost uncancelled;
      c.op(full, &cut.region, &rect);
    }
    ui::TestHost host;
    CQvImage img;
    MakeImage(img, 41, 33, 5);
    // Three pumps let two rows from the rectangle's top finish before the effect stops and returns
    // FALSE.
    host.clearProcessingAfterPumps = 3;
    rect = cut.rect;
    EXPECT_FALSE(c.op(img, &cut.region, &rect)) << c.name;
    ASSERT_EQ(host.messages.size(), 1u);
    // The single message is the cancellation text.
    EXPECT_EQ(host.messages[0].text, "処理を中止しました。");
    if (std::string(c.name) == "invert") {
      // Rows top and top + 1 done; the rest hold the copy of the base.
      for (int y = 0; y < img.height; ++y)
        for (int i = 0; i < img.width * 3; ++i) {
          const long long at = y * img.Stride() + i;
          // Finished rows match the full run; the rest hold the base copy, so pixels are filled
          // from the base before any row is processed.
          ASSERT_EQ(img.pixels[at], y < cut.rect.top + 2 ? full.pixels[at] : img.basePixels[at]) << y;
        }
    }
  }
}
