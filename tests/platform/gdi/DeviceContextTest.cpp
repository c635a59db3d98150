// Device contexts on surfaces: row order, lines and their end points, ROP2,
// shapes, clipping, origins, memory DCs and the bitmap transfers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/ByteRule.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/InvalidArea.h"

namespace {

// Pixels of a surface as a picture: '#' where the colour is `ink`, '.' else.
std::vector<std::string> Picture(const Surface& s, COLORREF ink) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.Height(); ++y) {
    std::string row;
    for (int x = 0; x < s.Width(); ++x) row += s.GetPixel(x, y) == ink ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

void Noise(Surface& s, unsigned seed) {
  std::mt19937 gen(seed);
  for (std::size_t k = 0; k < s.ByteCount(); ++k) s.Bits()[k] = static_cast<BYTE>(gen());
}

::testing::AssertionResult SameBytes(const Surface& a, const Surface& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y))
        return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y << ")";
  return ::testing::AssertionSuccess();
}

const COLORREF kRed = RGB(255, 0, 0);

}  // namespace

TEST(Surface, RowsAreStoredBottomUpWithPaddedStride) {
  Surface s(5, 3);
  EXPECT_EQ(s.Stride(), 16);  // 15 bytes rounded up to 4
  EXPECT_EQ(s.ByteCount(), 48u);
  s.SetPixel(1, 0, RGB(1, 2, 3));  // top row lives in the last memory row
  const BYTE* p = s.Bits() + 2 * 16 + 3;
  EXPECT_EQ(p[0], 3);
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(p[2], 1);
  EXPECT_EQ(s.GetPixel(1, 0), RGB(1, 2, 3));
  EXPECT_EQ(s.GetPixel(5, 0), CLR_INVALID);
  EXPECT_EQ(s.GetPixel(0, -1), CLR_INVALID);
  s.Fill(RGB(9, 8, 7));
  EXPECT_EQ(s.GetPixel(4, 2), RGB(9, 8, 7));
  EXPECT_EQ(s.Bits()[15], 0);  // padding untouched
  Surface empty(-3, 4);
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(DeviceContext, LinesLeaveOutTheirLastPixel) {
  struct Case {
    CPoint from, to;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {{0, 1}, {5, 1}, {"......", "#####.", "......", "......"}},
      {{5, 2}, {0, 2}, {"......", "......", ".#####", "......"}},
      {{1, 0}, {1, 4}, {".#....", ".#....", ".#....", ".#....",}},
      {{0, 0}, {4, 4}, {"#.....", ".#....", "..#...", "...#.."}},
      {{0, 3}, {4, 1}, {"......", "...#..", ".##...", "#....."}},  // halves round away from the start
      {{2, 2}, {2, 2}, {"......", "......", "......", "......"}},  // zero length draws nothing
  };
  for (const Case& c : cases) {
    Surface s(6, 4);
    CDC dc(&s);
    CPen pen(PS_SOLID, 1, kRed);
    dc.SelectObject(&pen);
    dc.MoveTo(c.from);
    dc.LineTo(c.to);
    EXPECT_EQ(Picture(s, kRed), c.want) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    EXPECT_EQ(dc.GetCurrentPosition(), c.to);
  }
}

TEST(DeviceContext, LongLinesAreClippedExactly) {
  // A line across the whole coordinate range crosses the surface where the
  // exact line does, and costs only the visible part.
  Surface s(8, 8);
  CDC dc(&s);
  CPen pen(PS_SOLID, 1, kRed);
  dc.SelectObject(&pen);
  dc.MoveTo(-2000000000, -2000000000);
  dc.LineTo(2000000000, 2000000000);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(s.GetPixel(k, k), kRed) << k;
  dc.MoveTo(-2147483647, 3);
  dc.LineTo(2147483647, 3);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(s.GetPixel(x, 3), kRed) << x;
  EXPECT_EQ(s.GetPixel(1, 2), RGB(0, 0, 0));
}

TEST(DeviceContext, XorDrawingTwiceRestoresTheSurface) {
  Surface s(64, 48);
  Noise(s, 3);
  const Surface before = s;
  CDC dc(&s);
  dc.SetViewportOrg(-7, 5);  // a scrolled view
  std::mt19937 gen(11);
  for (int width : {1, 2, 5}) {
    CPen pen(PS_SOLID, width, RGB(255, 255, 255));
    dc.SelectObject(&pen);
    dc.SetROP2(R2_XORPEN);
    for (int pass = 0; pass < 2; ++pass) {
      std::mt19937 lines(static_cast<unsigned>(width));
      for (int k = 0; k < 40; ++k) {
        // Lines partly or wholly outside the surface as well.
        const int x0 = static_cast<int>(lines() % 120) - 30, y0 = static_cast<int>(lines() % 100) - 25;
        const int x1 = static_cast<int>(lines() % 120) - 30, y1 = static_cast<int>(lines() % 100) - 25;
        dc.MoveTo(x0, y0);
        dc.LineTo(x1, y1);
      }
      dc.SelectStockObject(NULL_BRUSH);
      dc.Ellipse(10, 10, 30, 24);
      dc.Rectangle(5, 3, 40, 33);
      const CPoint poly[5] = {{0, 0}, {50, 10}, {20, 40}, {45, 40}, {3, 20}};
      dc.Polygon(poly, 5);
      if (pass == 0) {
        EXPECT_FALSE(SameBytes(s, before));
      }
    }
    EXPECT_TRUE(SameBytes(s, before)) << "pen width " << width;
    dc.SetROP2(R2_NOT);
    dc.MoveTo(0, 0);
    dc.LineTo(60, 40);
    dc.MoveTo(0, 0);
    dc.LineTo(60, 40);
    EXPECT_TRUE(SameBytes(s, before));
  }
}

TEST(DeviceContext, Rop2ModesOnOnePixel) {
  struct Case {
    int mode;
    COLORREF pen, dest, want;
  };
  const Case cases[] = {
      {R2_COPYPEN, RGB(10, 20, 30), RGB(200, 100, 50), RGB(10, 20, 30)},
      {R2_XORPEN, RGB(255, 255, 255), RGB(200, 100, 50), RGB(55, 155, 205)},
      {R2_XORPEN, RGB(0x0F, 0xF0, 0x00), RGB(0xFF, 0xFF, 0x12), RGB(0xF0, 0x0F, 0x12)},
      {R2_NOT, RGB(1, 2, 3), RGB(200, 100, 50), RGB(55, 155, 205)},
      {R2_NOTXORPEN, RGB(0, 0, 0), RGB(200, 100, 50), RGB(55, 155, 205)},
      {R2_NOTXORPEN, RGB(255, 255, 255), RGB(200, 100, 50), RGB(200, 100, 50)},
      {R2_BLACK, RGB(9, 9, 9), RGB(200, 100, 50), RGB(0, 0, 0)},
      {R2_WHITE, RGB(9, 9, 9), RGB(200, 100, 50), RGB(255, 255, 255)},
      {R2_NOP, RGB(9, 9, 9), RGB(200, 100, 50), RGB(200, 100, 50)},
  };
  for (const Case& c : cases) {
    Surface s(3, 1);
    s.SetPixel(0, 0, c.dest);
    CDC dc(&s);
    CPen pen(PS_SOLID, 1, c.pen);
    dc.SelectObject(&pen);
    EXPECT_EQ(dc.SetROP2(c.mode), R2_COPYPEN);
    dc.MoveTo(0, 0);
    dc.LineTo(1, 0);
    EXPECT_EQ(s.GetPixel(0, 0), c.want) << "mode " << c.mode;
    EXPECT_EQ(s.GetPixel(1, 0), RGB(0, 0, 0));
  }
}

TEST(DeviceContext, EllipseTouchesItsBoxButNotTheRightAndBottomEdges) {
  // The point marker: a hollow 10 x 10 ellipse at (X - 5, Y - 5, X + 5, Y + 5).
  const int X = 12, Y = 9;
  Surface s(24, 20);
  CDC dc(&s);
  CPen pen(PS_SOLID, 1, kRed);
  dc.SelectObject(&pen);
  dc.SelectStockObject(NULL_BRUSH);
  dc.Ellipse(X - 5, Y - 5, X + 5, Y + 5);
  const std::vector<std::string> want = {
      "........................",
      "........................",
      "........................",
      "........................",
      "..........####..........",
      "........##....##........",
      "........#......#........",
      ".......#........#.......",
      ".......#........#.......",
      ".......#........#.......",
      ".......#........#.......",
      "........#......#........",
      "........##....##........",
      "..........####..........",
      "........................",
      "........................",
      "........................",
      "........................",
      "........................",
      "........................",
  };
  EXPECT_EQ(Picture(s, kRed), want);

  // With a solid brush the inside takes the brush colour and the outline
  // stays the pen's.
  CBrush blue(RGB(0, 0, 255));
  dc.SelectObject(&blue);
  dc.Ellipse(X - 5, Y - 5, X + 5, Y + 5);
  EXPECT_EQ(Picture(s, kRed), want);
  EXPECT_EQ(s.GetPixel(X, Y), RGB(0, 0, 255));
  EXPECT_EQ(s.GetPixel(X - 5, Y - 5), RGB(0, 0, 0));  // the box corner is outside

  // The small 4 x 4 corner ellipses of a selected point.
  Surface small(4, 4);
  CDC sdc(&small);
  sdc.SelectObject(&pen);
  sdc.SelectStockObject(NULL_BRUSH);
  sdc.Ellipse(0, 0, 4, 4);
  EXPECT_EQ(Picture(small, kRed), (std::vector<std::string>{".##.", "#..#", "#..#", ".##."}));
}

TEST(DeviceContext, RectangleOutlineAndFillAndWidePens) {
  Surface s(8, 9);
  CDC dc(&s);
  CPen pen(PS_SOLID, 1, kRed);
  CBrush brush(RGB(0, 255, 0));
  dc.SelectObject(&pen);
  dc.SelectObject(&brush);
  dc.Rectangle(2, 3, 6, 8);
  EXPECT_EQ(Picture(s, kRed), (std::vector<std::string>{
      "........", "........", "........", "..####..", "..#..#..", "..#..#..", "..#..#..",
      "..####..", "........"}));
  EXPECT_EQ(s.GetPixel(3, 4), RGB(0, 255, 0));

  // A pen three pixels wide is centred on the line and covers its end.
  Surface w(10, 5);
  CDC wdc(&w);
  CPen wide(PS_SOLID, 3, kRed);
  wdc.SelectObject(&wide);
  wdc.MoveTo(2, 2);
  wdc.LineTo(7, 2);
  EXPECT_EQ(Picture(w, kRed), (std::vector<std::string>{
      "..........", ".########.", ".########.", ".########.", ".........."}));

  // A null pen draws nothing, a null brush fills nothing.
  Surface n(6, 6);
  CDC ndc(&n);
  ndc.SelectStockObject(NULL_PEN);
  ndc.SelectStockObject(NULL_BRUSH);
  ndc.Rectangle(0, 0, 6, 6);
  ndc.Ellipse(0, 0, 6, 6);
  EXPECT_TRUE(SameBytes(n, Surface(6, 6)));
}

TEST(DeviceContext, PolygonFillsItsRegion) {
  const CPoint tri[3] = {{1, 1}, {15, 2}, {4, 12}};
  Surface s(16, 14);
  CDC dc(&s);
  CBrush brush(kRed);
  dc.SelectObject(&brush);
  dc.SelectStockObject(NULL_PEN);
  dc.Polygon(tri, 3);
  CRgn rgn;
  rgn.CreatePolygonRgn(tri, 3, ALTERNATE);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(s.GetPixel(x, y) == kRed, rgn.PtInRegion(x, y) != 0) << x << "," << y;
}

TEST(DeviceContext, OriginsClipsAndPixels) {
  Surface s(10, 8);
  CDC dc(&s);
  // A view scrolled to (30, 20) shows image point (33, 24) at client (3, 4).
  dc.SetViewportOrg(-30, -20);
  EXPECT_TRUE(dc.SetPixelV(33, 24, kRed));
  EXPECT_EQ(s.GetPixel(3, 4), kRed);
  EXPECT_EQ(dc.GetPixel(33, 24), kRed);
  EXPECT_EQ(dc.GetPixel(29, 24), CLR_INVALID);  // left of the surface
  EXPECT_FALSE(dc.SetPixelV(40, 24, kRed));
  CPoint p(33, 24);
  dc.LPtoDP(&p);
  EXPECT_EQ(p, CPoint(3, 4));
  dc.DPtoLP(&p);
  EXPECT_EQ(p, CPoint(33, 24));
  CRect box;
  dc.GetClipBox(&box);
  EXPECT_EQ(box, CRect(30, 20, 40, 28));

  // FillRect ignores ROP2, clips to the surface and to the clip rectangle.
  dc.SetViewportOrg(0, 0);
  dc.SetROP2(R2_XORPEN);
  dc.IntersectClipRect(2, 2, 20, 20);
  dc.FillSolidRect(CRect(-5, -5, 50, 50), RGB(0, 0, 255));
  EXPECT_EQ(s.GetPixel(1, 5), RGB(0, 0, 0));
  EXPECT_EQ(s.GetPixel(2, 2), RGB(0, 0, 255));
  EXPECT_EQ(s.GetPixel(9, 7), RGB(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(1, 1), CLR_INVALID);

  // A clip region limits every drawing call.
  Surface r(10, 10);
  CDC rdc(&r);
  CRgn clip;
  const CPoint tri[3] = {{0, 0}, {10, 0}, {0, 10}};
  clip.CreatePolygonRgn(tri, 3, ALTERNATE);
  rdc.SelectClipRgn(&clip);
  rdc.FillSolidRect(0, 0, 10, 10, kRed);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(r.GetPixel(x, y) == kRed, x + y < 10) << x << "," << y;
  rdc.SelectClipRgn(nullptr);
  EXPECT_EQ(rdc.GetPixel(9, 9), RGB(0, 0, 0));
}

TEST(DeviceContext, StretchDIBitsCopiesAndEnlargesBottomUpPictures) {
  // A 3 x 3 DIB (odd width: rows padded to 12 bytes) with a different colour
  // per pixel; memory row 0 is the picture's bottom row.
  const int w = 3, h = 3, stride = static_cast<int>(RowStride(w));
  std::vector<BYTE> bits(static_cast<std::size_t>(stride * h), 0xEE);
  auto colour = [](int x, int pictureRow) { return RGB(40 * x + 10, 40 * pictureRow + 10, 99); };
  for (int memRow = 0; memRow < h; ++memRow)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = colour(x, h - 1 - memRow);
      BYTE* p = &bits[static_cast<std::size_t>(memRow * stride + 3 * x)];
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  BITMAPINFOHEADER header;
  header.biWidth = w;
  header.biHeight = h;

  Surface one(5, 5);
  CDC dc(&one);
  EXPECT_EQ(dc.StretchDIBits(1, 1, 3, 3, 0, 0, 3, 3, bits.data(), &header, DIB_RGB_COLORS, SRCCOPY), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(one.GetPixel(x + 1, y + 1), colour(x, y)) << x << "," << y;
  EXPECT_EQ(one.GetPixel(0, 0), RGB(0, 0, 0));

  Surface big(7, 7);
  CDC bdc(&big);
  bdc.StretchDIBits(0, 0, 7, 7, 0, 0, 3, 3, bits.data(), &header, DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(big.GetPixel(0, 0), colour(0, 0));
  EXPECT_EQ(big.GetPixel(6, 0), colour(2, 0));
  EXPECT_EQ(big.GetPixel(0, 6), colour(0, 2));
  EXPECT_EQ(big.GetPixel(6, 6), colour(2, 2));
  EXPECT_EQ(big.GetPixel(3, 3), colour(1, 1));
  // Nearest sampling: every destination column repeats one source column,
  // in order, each source column at least twice.
  std::vector<int> runs(3, 0);
  for (int x = 0; x < 7; ++x)
    for (int sx = 0; sx < 3; ++sx)
      if (big.GetPixel(x, 0) == colour(sx, 0)) ++runs[sx];
  EXPECT_EQ(runs[0] + runs[1] + runs[2], 7);
  for (int r : runs) EXPECT_GE(r, 2);

  // A source rectangle counted from the DIB's lower-left corner: (1, 0, 2, 1)
  // is the middle column... of the bottom picture row.
  Surface part(2, 1);
  CDC pdc(&part);
  pdc.StretchDIBits(0, 0, 2, 1, 1, 0, 2, 1, bits.data(), &header, DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(part.GetPixel(0, 0), colour(1, 2));
  EXPECT_EQ(part.GetPixel(1, 0), colour(2, 2));

  // Refused input leaves the surface alone.
  header.biBitCount = 8;
  EXPECT_EQ(pdc.StretchDIBits(0, 0, 2, 1, 0, 0, 2, 1, bits.data(), &header, DIB_RGB_COLORS, SRCCOPY), 0);
  header.biBitCount = 24;
  EXPECT_EQ(pdc.StretchDIBits(0, 0, 2, 1, 0, 0, 2, 1, nullptr, &header, DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST(DeviceContext, MemoryDCAndBitBlt) {
  Surface screen(12, 10);
  CDC target(&screen);
  target.SetViewportOrg(-100, 0);  // logical 100 is the first column

  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(&target));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&target, 4, 3));
  EXPECT_EQ(bitmap.GetSize(), CSize(4, 3));
  CBitmap* old = memory.SelectObject(&bitmap);
  memory.FillSolidRect(0, 0, 4, 3, RGB(255, 255, 255));
  memory.SetPixelV(0, 0, kRed);
  memory.SetPixelV(3, 2, RGB(0, 0, 255));
  EXPECT_EQ(memory.GetPixel(0, 0), kRed);

  EXPECT_TRUE(target.BitBlt(102, 1, 4, 3, &memory, 0, 0, SRCCOPY));
  EXPECT_EQ(screen.GetPixel(2, 1), kRed);
  EXPECT_EQ(screen.GetPixel(5, 3), RGB(0, 0, 255));
  EXPECT_EQ(screen.GetPixel(3, 2), RGB(255, 255, 255));
  EXPECT_EQ(screen.GetPixel(6, 1), RGB(0, 0, 0));
  // Blitting past the target's edge copies what fits.
  EXPECT_TRUE(target.BitBlt(110, 8, 4, 3, &memory, 0, 0, SRCCOPY));
  EXPECT_EQ(screen.GetPixel(10, 8), kRed);
  // Overlapping copy within one surface reads the source before writing.
  Surface strip(6, 1);
  for (int x = 0; x < 6; ++x) strip.SetPixel(x, 0, RGB(x, 0, 0));
  CDC sdc(&strip);
  sdc.BitBlt(1, 0, 5, 1, &sdc, 0, 0, SRCCOPY);
  for (int x = 1; x < 6; ++x) EXPECT_EQ(strip.GetPixel(x, 0), RGB(x - 1, 0, 0));
  EXPECT_FALSE(sdc.BitBlt(0, 0, 1, 1, &sdc, 0, 0, 0x12345678));

  // Deselecting puts the memory DC back on its own 1 x 1 bitmap.
  EXPECT_EQ(memory.SelectObject(old), &bitmap);
  EXPECT_EQ(memory.GetSurface()->Width(), 1);
}

TEST(InvalidArea, CollectsClipsAndHandsOver) {
  InvalidArea area;
  area.SetClientSize(100, 50);
  EXPECT_TRUE(area.IsEmpty());
  const CRect a(10, 10, 20, 20), b(15, 15, 200, 30);
  area.InvalidateRect(&a, FALSE);
  EXPECT_FALSE(area.NeedsErase());
  area.InvalidateRect(&b, TRUE);
  EXPECT_TRUE(area.NeedsErase());
  CRect box;
  EXPECT_TRUE(area.GetUpdateRect(&box));
  EXPECT_EQ(box, CRect(10, 10, 100, 30));  // clipped to the client area
  EXPECT_TRUE(area.Region().PtInRegion(12, 12));
  EXPECT_FALSE(area.Region().PtInRegion(12, 25));

  CRgn band;
  const CPoint tri[3] = {{0, 40}, {10, 40}, {0, 49}};
  band.CreatePolygonRgn(tri, 3, ALTERNATE);
  area.InvalidateRgn(&band, FALSE);
  EXPECT_TRUE(area.Region().PtInRegion(1, 41));

  const CRect off(300, 300, 400, 400);
  area.InvalidateRect(&off, TRUE);
  InvalidArea::Update u = area.Take();
  EXPECT_TRUE(u.erase);
  EXPECT_FALSE(u.region.PtInRegion(350, 350));
  EXPECT_TRUE(area.IsEmpty());
  EXPECT_FALSE(area.NeedsErase());

  area.InvalidateRect(nullptr, FALSE);
  area.ValidateRect(&a);
  EXPECT_FALSE(area.Region().PtInRegion(12, 12));
  EXPECT_TRUE(area.Region().PtInRegion(0, 0));
  area.ValidateRect(nullptr);
  EXPECT_TRUE(area.IsEmpty());
}
