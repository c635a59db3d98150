/*
 * Checks how CQvImage draws its layers onto a device context at a zoom. WholePictureDraw builds
 * the complete scaled picture and copies it to the target; the image's own draws must match it
 * pixel for pixel inside any clip rectangle or region, under moved viewport origins, and leave
 * every other pixel untouched. Further tests pin the sampling below zoom 1 and the stretch above
 * it, white for missing layers, partial and preview draws that count stored rows from the bottom,
 * and recomposition only when a change flag is set and base, over and mask all exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/TestHost.h"

namespace {

// A w x h image whose pixel (x, stored row y) has blue x, green y, red 7.
std::unique_ptr<CQvImage> Coordinates(int w, int h) {
  // Red 7 from the constructor stays; blue and green are set to column and stored row, so a drawn
  // pixel names its source, and pixels get a copy of the base.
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
  // Blue and green of the drawn colour give back source column and stored row.
  return {GetBValue(c), GetGValue(c)};
}

constexpr COLORREF kGrey = RGB(50, 50, 50);

struct Target {
  // Filled with grey so untouched target pixels read kGrey.
  explicit Target(int w, int h) : surface(w, h), dc(&surface) { surface.Fill(kGrey); }
  Surface surface;
  CDC dc;
};

// The whole-picture zoomed draw written out plainly: build the complete scaled
// picture on white (sampling below zoom 1, the context's stretch from 1 up) and
// copy all of it to the target's (0, 0).
void WholePictureDraw(CDC* target, const CQvImage& img, const BYTE* layer, float zoom) {
  const float sw = static_cast<float>(img.width) * zoom;
  const float sh = static_cast<float>(img.height) * zoom;
  // The negated form also returns on a NaN size; a picture under one pixel draws nothing. The size
  // truncates, e.g. 37 * 0.37 = 13.69 gives 13.
  if (!(sw >= 1.0f) || !(sh >= 1.0f)) return;
  const int w = static_cast<int>(sw), h = static_cast<int>(sh);
  Surface picture(w, h);
  // White is what stays when no layer is given.
  picture.Fill(RGB(255, 255, 255));
  CDC memory(&picture);
  if (layer && zoom >= 1.0f) {
    BITMAPINFOHEADER header;
    header.biWidth = img.width;
    header.biHeight = img.height;
    // From zoom 1 up the context stretches the stored rows; a positive height marks them as
    // bottom-up.
    memory.StretchDIBits(0, 0, w, h, 0, 0, img.width, img.height, layer, &header, DIB_RGB_COLORS,
                         SRCCOPY);
  } else if (layer) {
    for (int y = 0; y < h; ++y)  // y counts rows from the bottom
      for (int x = 0; x < w; ++x) {
        // Destination x shows source column x / zoom truncated and capped at the last column; at
        // zoom 0.3, x = 2 gives 6.
        const int sx = std::min(static_cast<int>(static_cast<float>(x) / zoom), img.width - 1);
        const int sy = std::min(static_cast<int>(static_cast<float>(y) / zoom), img.height - 1);
        const BYTE* p = layer + sy * img.Stride() + sx * 3;
        // Picture row h - 1 - y shows stored row sy, so stored row 0 ends at the bottom.
        picture.SetPixel(x, h - 1 - y, RGB(p[2], p[1], p[0]));
      }
  }
  // Copied to logical (0, 0), so the viewport origin moves the picture on the target.
  target->BitBlt(0, 0, w, h, &memory, 0, 0, SRCCOPY);
}

// A target whose every pixel differs from its neighbours, so a pixel written
// where it should not be shows.
struct PatternTarget {
  PatternTarget(int w, int h) : surface(w, h), dc(&surface) {
    // RGB keeps the low byte of each argument.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        surface.SetPixel(x, y, RGB(x * 7 + 3, y * 11 + 5, (x ^ y) & 255));
  }
  Surface surface;
  CDC dc;
};

}  // namespace

TEST(ImageDrawing, ClippedZoomMatchesWholePictureInsideClipAndLeavesRestAlone) {
  ui::TestHost host;
  constexpr int kW = 37, kH = 23, kTargetW = 100, kTargetH = 90;
  CQvImage img(kW, kH, 0, 0, 0);
  std::mt19937 random(20261214);
  for (long long i = 0; i < img.LayerBytes(); ++i) img.basePixels[i] = static_cast<BYTE>(random());
  img.EnsurePixels();
  std::memcpy(img.pixels, img.basePixels, static_cast<size_t>(img.LayerBytes()));

  // Clips include empty, single-pixel, edge, partly outside and whole-target rectangles; the
  // random ones below may also be empty.
  std::vector<CRect> clips = {{5, 5, 5, 5},      {0, 0, 1, 1},        {10, 7, 11, 8},
                              {0, 0, 1, kTargetH}, {kTargetW - 1, 0, kTargetW, kTargetH},
                              {-10, -10, 20, 20}, {30, 15, 200, 200},  {0, 0, kTargetW, kTargetH},
                              {36, 0, 40, 90},    {0, 22, 100, 24}};
  for (int i = 0; i < 30; ++i) {
    const int x0 = static_cast<int>(random() % 120) - 10, y0 = static_cast<int>(random() % 110) - 10;
    clips.emplace_back(x0, y0, x0 + static_cast<int>(random() % 40),
                       y0 + static_cast<int>(random() % 40));
  }
  // The target's logical origin moved, as a scrolled view has it.
  const CPoint origins[] = {{0, 0}, {-7, 4}};
  const float zooms[] = {0.1f, 0.37f, 0.5f, 1.0f, 1.5f, 2.0f, 3.7f};
  // kMissing draws the over layer, which this image lacks, against a reference given no layer,
  // that is, white.
  enum Layer { kComposite, kBase, kMissing };

  for (const CPoint origin : origins)
    for (const float zoom : zooms)
      for (const Layer layer : {kComposite, kBase, kMissing})
        for (const CRect& clip : clips) {
          SCOPED_TRACE(testing::Message() << "zoom " << zoom << " layer " << layer << " clip ("
                                          << clip.left << ", " << clip.top << ", " << clip.right
                                          << ", " << clip.bottom << ") origin " << origin.x << ", "
                                          << origin.y);
          PatternTarget reference(kTargetW, kTargetH), clipped(kTargetW, kTargetH);
          // Copied before drawing; it is what every pixel outside the clip must still show.
          const Surface before = clipped.surface;
          reference.dc.SetViewportOrg(origin);
          clipped.dc.SetViewportOrg(origin);
          WholePictureDraw(&reference.dc, img,
                           layer == kComposite ? img.pixels
                           : layer == kBase    ? img.basePixels
                                               : nullptr,
                           zoom);
          clipped.dc.IntersectClipRect(clip);
          if (layer == kComposite) img.Draw(&clipped.dc, zoom);
          else if (layer == kBase) img.DrawBase(&clipped.dc, zoom);
          else img.DrawOver(&clipped.dc, zoom);

          CRect device = clip;
          // The clip is in logical coordinates; converting it under the same origin gives the
          // device pixels it covers.
          clipped.dc.LPtoDP(&device);
          for (int y = 0; y < kTargetH; ++y)
            for (int x = 0; x < kTargetW; ++x) {
              const bool inside = device.PtInRect(CPoint(x, y));
              // Inside the clip the reference pixel is expected, whether it shows the picture or
              // the untouched pattern.
              const COLORREF expected =
                  inside ? reference.surface.GetPixel(x, y) : before.GetPixel(x, y);
              ASSERT_EQ(clipped.surface.GetPixel(x, y), expected)
                  << "first difference at (" << x << ", " << y << ")"
                  << (inside ? " inside" : " outside") << " the clip";
            }
        }
}

TEST(ImageDrawing, ZoomedDrawKeepsToAnIrregularClipRegion) {
  ui::TestHost host;
  auto img = Coordinates(20, 20);
  for (const float zoom : {0.5f, 2.0f}) {
    PatternTarget reference(40, 40), clipped(40, 40);
    const Surface before = clipped.surface;
    WholePictureDraw(&reference.dc, *img, img->pixels, zoom);
    CRgn a, b;
    a.CreateRectRgn(2, 2, 8, 30);
    b.CreateRectRgn(20, 5, 35, 9);
    // The union of two separate rectangles, which no single clip rectangle describes.
    a.CombineRgn(&a, &b, RGN_OR);
    clipped.dc.SelectClipRgn(&a);
    img->Draw(&clipped.dc, zoom);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(clipped.surface.GetPixel(x, y),
                  a.PtInRegion(x, y) ? reference.surface.GetPixel(x, y) : before.GetPixel(x, y))
            << "zoom " << zoom << " at (" << x << ", " << y << ")";
  }
}

TEST(ImageDrawing, ZoomSamplesBelowOneAndStretchesAbove) {
  ui::TestHost host;
  struct Case {
    int size;
    float zoom;
    int drawn;
    std::vector<int> sources;  // source column (and stored row) of destination 0, 1, ...
  };
  // The drawn size is size * zoom truncated: 5 * 0.5 = 2.5 gives 2 pixels showing columns 0 and 2,
  // and 10 * 0.3 gives 3 showing 0, 3 and 6.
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
    // The column and the row just past the drawn picture must keep the grey.
    EXPECT_EQ(t.surface.GetPixel(c.drawn, 0), kGrey);
    EXPECT_EQ(t.surface.GetPixel(0, c.drawn), kGrey);
  }
  auto img = Coordinates(3, 3);
  Target t(12, 12);
  // 3 * 2.5 = 7.5 truncates to 7, so target pixels 0 to 6 are drawn and 7 stays grey.
  img->Draw(&t.dc, 2.5f);
  EXPECT_EQ(Shown(t.surface, 0, 6).second, 0) << "bottom row of a 7 x 7 enlargement";
  // The top right target pixel shows the last column and the last stored row.
  EXPECT_EQ(Shown(t.surface, 6, 0), std::make_pair(2, 2));
  EXPECT_EQ(t.surface.GetPixel(7, 7), kGrey);
  EXPECT_EQ(t.surface.GetPixel(7, 0), kGrey);
}

TEST(ImageDrawing, MissingLayerDrawsWhite) {
  ui::TestHost host;
  CQvImage img(4, 2, 1, 2, 3);  // base only
  Target t(6, 6);
  img.DrawOver(&t.dc, 1.0f);
  // The over layer at zoom 1 covers 4 x 2 in white and the mask at 0.5 covers 2 x 1 inside it; (4,
  // 1) and (0, 2) lie just outside.
  img.DrawMask(&t.dc, 0.5f);
  EXPECT_EQ(t.surface.GetPixel(3, 1), RGB(255, 255, 255));
  EXPECT_EQ(t.surface.GetPixel(4, 1), kGrey);
  EXPECT_EQ(t.surface.GetPixel(0, 2), kGrey);
  img.DrawBase(&t.dc, 1.0f);
  // RGB(1, 2, 3) shows the constructor takes red, green and blue in that order.
  EXPECT_EQ(t.surface.GetPixel(0, 0), RGB(1, 2, 3));
  img.DrawPart(&t.dc, CRect(0, 0, 4, 2));  // no pixels: nothing drawn
  img.DrawPreview(&t.dc, 0, 0, 4, 2);
  // With no pixels layer neither DrawPart nor DrawPreview writes, so (0, 0) still holds the base
  // colour.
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
  // Target row 2 shows stored row 4 - 1 - 2 = 1, and target row 3 stored row 0.
  EXPECT_EQ(Shown(u.surface, 3, 2), std::make_pair(3, 1));
  EXPECT_EQ(Shown(u.surface, 4, 3), std::make_pair(4, 0));
  EXPECT_EQ(u.surface.GetPixel(5, 3), kGrey);
  EXPECT_EQ(u.surface.GetPixel(3, 4), kGrey);
  EXPECT_EQ(u.surface.GetPixel(2, 2), kGrey);

  Target v(10, 10);
  img->DrawPart(&v.dc, CRect(6, 0, 9, 3));  // wholly outside
  img->BaseToOver();
  // No column of (-2, -2, 0, 8) lies in the image, so nothing is drawn.
  img->DrawOverPart(&v.dc, CRect(-2, -2, 0, 8));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(v.surface.GetPixel(x, y), kGrey);
  // Only pixel (0, 0) overlaps, showing column 0 of the top, stored row 3.
  img->DrawOverPart(&v.dc, CRect(-2, -2, 1, 1));
  EXPECT_EQ(Shown(v.surface, 0, 0), std::make_pair(0, 3));
}

TEST(ImageDrawing, PreviewCountsRowsFromTheBottom) {
  ui::TestHost host;
  auto img = Coordinates(6, 5);
  Target t(8, 8);
  // Preview coordinates are columns and stored rows; (0, 0, 6, 1) is stored row 0 alone, drawn on
  // target row 0.
  img->DrawPreview(&t.dc, 0, 0, 6, 1);
  EXPECT_EQ(Shown(t.surface, 4, 0), std::make_pair(4, 0));
  EXPECT_EQ(t.surface.GetPixel(0, 1), kGrey);

  Target u(8, 8);
  img->DrawPreview(&u.dc, 2, 1, 5, 4);
  EXPECT_EQ(Shown(u.surface, 0, 2), std::make_pair(2, 1)) << "lowest region row at the bottom";
  // Region rows 1 to 3: the lowest, stored row 1, lands on target row 2 and the highest, stored
  // row 3, on target row 0.
  EXPECT_EQ(Shown(u.surface, 2, 0), std::make_pair(4, 3));
  EXPECT_EQ(u.surface.GetPixel(3, 0), kGrey);

  // A region reaching past the layer reads nothing outside it.
  Target v(8, 8);
  img->DrawPreview(&v.dc, 4, 3, 8, 7);
  EXPECT_EQ(Shown(v.surface, 0, 3), std::make_pair(4, 3));
  EXPECT_EQ(Shown(v.surface, 1, 2), std::make_pair(5, 4));
  // Column 6 and stored row 6 lie outside the 6 x 5 layer; their target pixels become black
  // instead of keeping grey.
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
  // overChanged reads 1 from here on while nothing has been composed.
  img.ChangeOverRGB(0, 0, 200);
  img.PixelsToMask();
  // Mask 255 makes the composite equal the over layer, over * 255 / 255.
  std::memset(img.maskPixels, 255, static_cast<size_t>(img.LayerBytes()));
  img.DrawOver(&t.dc, 1.0f);  // shows the over layer without recomposing
  EXPECT_EQ(t.surface.GetPixel(0, 0), RGB(0, 0, 200));
  EXPECT_EQ(img.overChanged, 1);
  EXPECT_EQ(host.GetProgressPos(), 0);

  // With all three layers present and a flag set, Draw composes once, 4 rows of progress, and
  // clears both flags.
  img.Draw(&t.dc, 1.0f);
  EXPECT_EQ(host.GetProgressPos(), 4);
  EXPECT_EQ(img.maskChanged, 0);
  EXPECT_EQ(img.overChanged, 0);
  EXPECT_EQ(t.surface.GetPixel(2, 3), RGB(0, 0, 200));
  img.Draw(&t.dc, 1.0f);
  img.DrawPart(&t.dc, CRect(0, 0, 3, 4));
  // With both flags clear, neither draw recomposes.
  EXPECT_EQ(host.GetProgressPos(), 4);
  img.overChanged = 1;
  img.DrawPreview(&t.dc, 0, 0, 1, 1);
  // Setting overChanged again makes even DrawPreview recompose, 4 more steps.
  EXPECT_EQ(host.GetProgressPos(), 8);
}
