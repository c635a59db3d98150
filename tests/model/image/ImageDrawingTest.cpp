#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "model/image/CQvImage.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/TestHost.h"

namespace {

// A w x h image whose pixel (x, stored row y) has blue x, green y, red 7.
std::unique_ptr<CQvImage> Coordinates(int w, int h) {
  auto img = std::make_unique<CQvImage>(w, h, 7, 0, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      BYTE* p = img->basePixels + y * img->Stride() + x * 3;
      p[0] = static_cast<BYTE>(x);
      p[1] = static_cast<BYTE>(y);
    }
  img->EnsurePixels();
  std::memcpy(img->pixels, img->basePixels, static_cast<size_t>(img->LayerBytes()));
  return img;
}

// The source pixel that a target pixel shows: (blue, green) = (column, stored row).
std::pair<int, int> Shown(const Surface& s, int x, int y) {
  const COLORREF c = s.GetPixel(x, y);
  return {GetBValue(c), GetGValue(c)};
}

constexpr COLORREF kGrey = RGB(50, 50, 50);

struct Target {
  explicit Target(int w, int h) : surface(w, h), dc(&surface) { surface.Fill(kGrey); }
  Surface surface;
  CDC dc;
};

}  // namespace

TEST(ImageDrawing, ZoomSamplesBelowOneAndStretchesAbove) {
  ui::TestHost host;
  struct Case {
    int size;
    float zoom;
    int drawn;
    std::vector<int> sources;  // source column (and stored row) of destination 0, 1, ...
  };
  const Case cases[] = {{3, 1.0f, 3, {0, 1, 2}},
                        {5, 0.5f, 2, {0, 2}},
                        {10, 0.3f, 3, {0, 3, 6}},
                        {4, 0.25f, 1, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " at " << c.zoom);
    auto img = Coordinates(c.size, c.size);
    Target t(12, 12);
    img->Draw(&t.dc, c.zoom);
    for (int x = 0; x < c.drawn; ++x)
      for (int r = 0; r < c.drawn; ++r) {
        // Destination row r counts from the bottom of the drawn picture.
        const int y = c.drawn - 1 - r;
        EXPECT_EQ(Shown(t.surface, x, y), std::make_pair(c.sources[x], c.sources[r]));
      }
    EXPECT_EQ(t.surface.GetPixel(c.drawn, 0), kGrey);
    EXPECT_EQ(t.surface.GetPixel(0, c.drawn), kGrey);
  }
  auto img = Coordinates(3, 3);
  Target t(12, 12);
  img->Draw(&t.dc, 2.5f);
  EXPECT_EQ(Shown(t.surface, 0, 6).second, 0) << "bottom row of a 7 x 7 enlargement";
  EXPECT_EQ(Shown(t.surface, 6, 0), std::make_pair(2, 2));
  EXPECT_EQ(t.surface.GetPixel(7, 7), kGrey);
  EXPECT_EQ(t.surface.GetPixel(7, 0), kGrey);
}

TEST(ImageDrawing, MissingLayerDrawsWhite) {
  ui::TestHost host;
  CQvImage img(4, 2, 1, 2, 3);  // base only
  Target t(6, 6);
  img.DrawOver(&t.dc, 1.0f);
  img.DrawMask(&t.dc, 0.5f);
  EXPECT_EQ(t.surface.GetPixel(3, 1), RGB(255, 255, 255));
  EXPECT_EQ(t.surface.GetPixel(4, 1), kGrey);
  EXPECT_EQ(t.surface.GetPixel(0, 2), kGrey);
  img.DrawBase(&t.dc, 1.0f);
  EXPECT_EQ(t.surface.GetPixel(0, 0), RGB(1, 2, 3));
  img.DrawPart(&t.dc, CRect(0, 0, 4, 2));  // no pixels: nothing drawn
  img.DrawPreview(&t.dc, 0, 0, 4, 2);
  EXPECT_EQ(t.surface.GetPixel(0, 0), RGB(1, 2, 3));
}

TEST(ImageDrawing, PartIsClippedAndDrawnInPlace) {
  ui::TestHost host;
  auto img = Coordinates(5, 4);
  Target t(10, 10);
  img->DrawPart(&t.dc, CRect(0, 0, 5, 1));
  EXPECT_EQ(Shown(t.surface, 2, 0), std::make_pair(2, 3)) << "the top row is the last stored row";
  EXPECT_EQ(t.surface.GetPixel(0, 1), kGrey);

  Target u(10, 10);
  img->DrawPart(&u.dc, CRect(3, 2, 9, 9));  // clipped to (3, 2, 5, 4)
  EXPECT_EQ(Shown(u.surface, 3, 2), std::make_pair(3, 1));
  EXPECT_EQ(Shown(u.surface, 4, 3), std::make_pair(4, 0));
  EXPECT_EQ(u.surface.GetPixel(5, 3), kGrey);
  EXPECT_EQ(u.surface.GetPixel(3, 4), kGrey);
  EXPECT_EQ(u.surface.GetPixel(2, 2), kGrey);

  Target v(10, 10);
  img->DrawPart(&v.dc, CRect(6, 0, 9, 3));  // wholly outside
  img->BaseToOver();
  img->DrawOverPart(&v.dc, CRect(-2, -2, 0, 8));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(v.surface.GetPixel(x, y), kGrey);
  img->DrawOverPart(&v.dc, CRect(-2, -2, 1, 1));
  EXPECT_EQ(Shown(v.surface, 0, 0), std::make_pair(0, 3));
}

TEST(ImageDrawing, PreviewCountsRowsFromTheBottom) {
  ui::TestHost host;
  auto img = Coordinates(6, 5);
  Target t(8, 8);
  img->DrawPreview(&t.dc, 0, 0, 6, 1);
  EXPECT_EQ(Shown(t.surface, 4, 0), std::make_pair(4, 0));
  EXPECT_EQ(t.surface.GetPixel(0, 1), kGrey);

  Target u(8, 8);
  img->DrawPreview(&u.dc, 2, 1, 5, 4);
  EXPECT_EQ(Shown(u.surface, 0, 2), std::make_pair(2, 1)) << "lowest region row at the bottom";
  EXPECT_EQ(Shown(u.surface, 2, 0), std::make_pair(4, 3));
  EXPECT_EQ(u.surface.GetPixel(3, 0), kGrey);

  // A region reaching past the layer reads nothing outside it.
  Target v(8, 8);
  img->DrawPreview(&v.dc, 4, 3, 8, 7);
  EXPECT_EQ(Shown(v.surface, 0, 3), std::make_pair(4, 3));
  EXPECT_EQ(Shown(v.surface, 1, 2), std::make_pair(5, 4));
  EXPECT_EQ(v.surface.GetPixel(2, 3), RGB(0, 0, 0));
  EXPECT_EQ(v.surface.GetPixel(0, 0), RGB(0, 0, 0));
}

TEST(ImageDrawing, RecomposesOnlyWhenFlaggedAndComplete) {
  ui::TestHost host;
  host.SetProgressRange(0, 100);
  CQvImage img(3, 4, 0, 0, 0);
  img.FillBase(0, 0, 0);
  img.EnsurePixels();
  Target t(4, 4);

  img.maskChanged = 1;  // no over or mask layer: flags stay, nothing composed
  img.Draw(&t.dc, 1.0f);
  EXPECT_EQ(img.maskChanged, 1);
  EXPECT_EQ(host.GetProgressPos(), 0);

  img.BaseToOver();
  img.ChangeOverRGB(0, 0, 200);
  img.PixelsToMask();
  std::memset(img.maskPixels, 255, static_cast<size_t>(img.LayerBytes()));
  img.DrawOver(&t.dc, 1.0f);  // shows the over layer without recomposing
  EXPECT_EQ(t.surface.GetPixel(0, 0), RGB(0, 0, 200));
  EXPECT_EQ(img.overChanged, 1);
  EXPECT_EQ(host.GetProgressPos(), 0);

  img.Draw(&t.dc, 1.0f);
  EXPECT_EQ(host.GetProgressPos(), 4);
  EXPECT_EQ(img.maskChanged, 0);
  EXPECT_EQ(img.overChanged, 0);
  EXPECT_EQ(t.surface.GetPixel(2, 3), RGB(0, 0, 200));
  img.Draw(&t.dc, 1.0f);
  img.DrawPart(&t.dc, CRect(0, 0, 3, 4));
  EXPECT_EQ(host.GetProgressPos(), 4);
  img.overChanged = 1;
  img.DrawPreview(&t.dc, 0, 0, 1, 1);
  EXPECT_EQ(host.GetProgressPos(), 8);
}
