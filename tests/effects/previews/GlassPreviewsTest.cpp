// The glass and square-pyramid previews: on a block whose rows are a
// picture's stored rows each is its operation; the pyramid against its
// dialog's screen description written out; the zero slots of a region
// narrower than a facet.
#include "effects/previews/GlassPreviews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/gdi/CRgn.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/previews/PreviewTestSupport.h"

using preview::Region;
using previewtest::PictureOfRows;
using previewtest::RandomRegion;
using previewtest::RowsOfPixels;
using previewtest::Same;

namespace {

CRgn Triangle(CPoint a, CPoint b, CPoint c) {
  const CPoint v[3] = {a, b, c};
  CRgn r;
  r.CreatePolygonRgn(v, 3, ALTERNATE);
  return r;
}

// The pyramid as its dialog describes it on screen rows: diamond rows k =
// -2, -1, ... at k x bl / 2, faces upper-right, upper-left, lower-right,
// lower-left tested in that order, each face's values sorted per channel
// and laid out from the top row down (upper faces) or from the bottom row
// up (lower faces).
Region PyramidReference(const Region& s, int bw, int bl, int cx, int cy) {
  Region out = s;
  for (int k = -2; k * bl / 2 < s.height; ++k) {
    const int y0 = k * bl / 2;
    const int first = k % 2 == 0 ? -bw : (k < 0 ? -bw / 2 : -3 * bw / 2);
    for (int x0 = first; x0 < s.width; x0 += bw) {
      const CPoint top(x0 + bw / 2, y0), right(x0 + bw, y0 + bl / 2), bottom(x0 + bw / 2, y0 + bl),
          left(x0, y0 + bl / 2), apex(x0 + cx, y0 + bl - cy);
      // Upper-right, upper-left, lower-right, lower-left.
      const CRgn faces[4] = {Triangle(top, right, apex), Triangle(left, top, apex), Triangle(right, bottom, apex),
                             Triangle(bottom, left, apex)};
      const auto faceOf = [&](int x, int y) {
        for (int f = 0; f < 4; ++f)
          if (faces[f].PtInRegion(x, y)) return f;
        return -1;
      };
      const auto inside = [&](int x, int y) { return x >= 0 && x < s.width && y >= 0 && y < s.height; };
      std::vector<BYTE> lists[4][3];
      for (int y = y0; y < y0 + bl; ++y)
        for (int x = x0; x < x0 + bw; ++x) {
          const int f = inside(x, y) ? faceOf(x, y) : -1;
          if (f >= 0)
            for (int c = 0; c < 3; ++c) lists[f][c].push_back(s.At(x, y)[c]);
        }
      for (auto& face : lists)
        for (auto& list : face) std::sort(list.begin(), list.end());
      size_t next[4] = {0, 0, 0, 0};
      const auto lay = [&](int x, int y, bool upper) {
        const int f = inside(x, y) ? faceOf(x, y) : -1;
        if (f < 0 || (f < 2) != upper) return;
        for (int c = 0; c < 3; ++c) out.At(x, y)[c] = lists[f][c][next[f]];
        ++next[f];
      };
      for (int y = y0; y < y0 + bl; ++y)
        for (int x = x0; x < x0 + bw; ++x) lay(x, y, true);
      for (int y = y0 + bl - 1; y >= y0; --y)
        for (int x = x0; x < x0 + bw; ++x) lay(x, y, false);
    }
  }
  return out;
}

}  // namespace

TEST(GlassPreviews, PyramidMatchesItsScreenDescription) {
  const struct {
    int bw, bl, cx, cy;
  } cases[] = {{40, 40, 20, 20}, {4, 4, 1, 3}, {12, 8, 3, 2}, {20, 28, 15, 21}, {40, 12, 30, 3}};
  const previewtest::Size sizes[] = {{1, 1}, {3, 2}, {17, 13}, {61, 47}};
  for (const auto& c : cases)
    for (const auto& size : sizes) {
      const Region s = RandomRegion(size.width, size.height, 7u * c.bw + c.cy + size.width);
      EXPECT_TRUE(Same(PyramidReference(s, c.bw, c.bl, c.cx, c.cy), preview::Pyramid(s, c.bw, c.bl, c.cx, c.cy)))
          << c.bw << " x " << c.bl << " apex " << c.cx << ", " << c.cy;
    }
}

// The preview's cells are the operation's on a picture whose stored rows
// are the region's rows, with the apex counted from the other end.
TEST(GlassPreviews, OnStoredRowsEachPreviewIsItsOperation) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  struct Rule {
    const char* name;
    std::function<Region(const Region&, int, int)> preview;
    std::function<void(CQvImage&, int, int)> operation;
  };
  const Rule rules[] = {
      {"triangles", preview::GlassTriangles, [](CQvImage& i, int w, int l) { i.GlassEffect(w, l); }},
      {"rhombuses", preview::GlassRhombuses, [](CQvImage& i, int w, int l) { i.GlassEffect2(w, l); }},
      {"hexagons", preview::GlassHexagons, [](CQvImage& i, int w, int l) { i.GlassEffect3(w, l); }},
      {"pyramid", [](const Region& r, int w, int l) { return preview::Pyramid(r, 4 * w, 4 * l, 2 * w, l); },
       [](CQvImage& i, int w, int l) { i.GlassPyramid(4 * w, 4 * l, 2 * w, 4 * l - l); }},
  };
  const previewtest::Size sizes[] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {7, 5}, {30, 30}, {47, 61}};
  for (const Rule& rule : rules)
    for (const auto& size : sizes)
      for (const auto& [w, l] : {std::pair{3, 3}, {10, 10}, {30, 3}, {5, 30}}) {
        const Region rows = RandomRegion(size.width, size.height, 13u * w + l + size.height);
        CQvImage img;
        PictureOfRows(img, rows);
        rule.operation(img, w, l);
        const int progress = host.GetProgressPos();
        EXPECT_TRUE(Same(RowsOfPixels(img), rule.preview(rows, w, l))) << rule.name << " " << w << " x " << l;
        EXPECT_EQ(host.GetProgressPos(), progress) << rule.name;
      }
}

// Facets wider than the region leave window slots with no position inside;
// they hold 0 from the start, so a uniform region shows black in places.
// A uniform region wider than the window stays uniform.
TEST(GlassPreviews, SlotsWithoutAPositionInsideHoldZero) {
  Region grey(2, 6);
  std::fill(grey.bgr.begin(), grey.bgr.end(), BYTE{100});
  const Region narrow = preview::GlassTriangles(grey, 3, 3);
  EXPECT_NE(std::count(narrow.bgr.begin(), narrow.bgr.end(), BYTE{0}), 0);
  EXPECT_EQ(std::count(narrow.bgr.begin(), narrow.bgr.end(), BYTE{0}) +
                std::count(narrow.bgr.begin(), narrow.bgr.end(), BYTE{100}),
            static_cast<long>(narrow.bgr.size()));

  Region wide(40, 30);
  std::fill(wide.bgr.begin(), wide.bgr.end(), BYTE{77});
  EXPECT_TRUE(Same(wide, preview::GlassTriangles(wide, 10, 10)));
  EXPECT_TRUE(Same(wide, preview::Pyramid(wide, 40, 40, 20, 20)));
}
