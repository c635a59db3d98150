// The single-hue and hue gradation previews against the engine: the single
// hue on the scaled picture, the gradations of modes 0 .. 5 on a region of a
// picture (each pixel with its picture coordinates; the concentric and
// rotation centre row H - 1 - H / 2, which is the engine's on the picture
// without its top row), and the hexagonal rotation with its lattice on the
// region alone.
#include "effects/previews/HuePreviews.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <tuple>
#include <utility>
#include <string>

#include "tests/effects/previews/PreviewTestSupport.h"

namespace {

using previewtest::OnEngine;
using previewtest::RandomRegion;
using previewtest::Same;

// The w x h block whose top-left pixel is (x, top) of a screen-order picture.
preview::Region Crop(const preview::Region& picture, int x, int top, int w, int h) {
  preview::Region r(w, h);
  for (int y = 0; y < h; ++y) std::memcpy(r.Row(y), picture.At(x, top + y), static_cast<size_t>(w) * 3);
  return r;
}

TEST(HuePreviews, SingleHueIsTheFilterOnThePicture) {
  const preview::Region picture = RandomRegion(29, 17, 4);
  for (int hue : {-180, -37, 0, 90, 180}) {
    EXPECT_TRUE(Same(OnEngine(picture, [hue](CQvImage& img) { img.SingleHueFilter(static_cast<short>(hue)); }),
                     preview::SingleHue(picture, hue)))
        << hue;
  }
}

using Gradation = std::function<void(CQvImage&, int interval, int baseHue)>;

const Gradation kGradations[] = {
    [](CQvImage& i, int n, int b) { i.HueGradationHorizontal(n, b); },
    [](CQvImage& i, int n, int b) { i.HueGradationVertical(n, b); },
    [](CQvImage& i, int n, int b) { i.HueGradationLeftDiagonal(n, b); },
    [](CQvImage& i, int n, int b) { i.HueGradationConcentric(n, b); },
    [](CQvImage& i, int n, int b) { i.HueGradationRotation(n, b); },
    [](CQvImage& i, int n, int b) { i.HueGradationRightDiagonal(n, b); },
};

// A region of the picture previews what the result shows there. For an
// odd height every mode matches the result; for an even height the
// concentric and rotation previews centre one stored row lower, as the
// result of the picture without its top row does.
TEST(HuePreviews, GradationRegionsShowTheResultAtTheirPlace) {
  using previewtest::Size;
  for (const Size size : {Size{61, 45}, Size{60, 44}}) {
    const preview::Region picture = RandomRegion(size.width, size.height, size.height);
    const preview::Region lowered = Crop(picture, 0, 1, size.width, size.height - 1);
    const int w = 23, h = 19;
    struct Origin {
      int x0, y0;
    };
    for (const Origin o : {Origin{0, 0}, Origin{17, 9}, Origin{size.width - w, size.height - 1 - h}}) {
      const int top = size.height - o.y0 - h;
      const preview::Region source = Crop(picture, o.x0, top, w, h);
      for (int mode = 0; mode < 6; ++mode)
        for (const auto& [interval, baseHue] : {std::pair{10, 0}, std::pair{25, -180}, std::pair{3, 77}}) {
          SCOPED_TRACE("mode " + std::to_string(mode) + " at (" + std::to_string(o.x0) + ", " + std::to_string(o.y0) +
                       ") of " + std::to_string(size.width) + " x " + std::to_string(size.height));
          const bool centred = mode == 3 || mode == 4;
          const bool lower = centred && size.height % 2 == 0;
          const preview::Region& whole = lower ? lowered : picture;
          const int step = interval, hue = baseHue;
          const preview::Region result =
              OnEngine(whole, [&](CQvImage& img) { kGradations[mode](img, step, hue); });
          EXPECT_TRUE(Same(Crop(result, o.x0, lower ? top - 1 : top, w, h),
                           preview::HueGradation(source, mode, interval, baseHue, o.x0, o.y0, size.width,
                                                 size.height)));
        }
    }
  }
}

// The engine's hexagonal rotation on a picture made of the region alone,
// whose pixels layer starts as the region (cells the lattice does not
// process keep it).
preview::Region HexOnRegionAlone(const preview::Region& region, int side, int interval, int baseHue) {
  return OnEngine(region, [&](CQvImage& img) {
    std::memcpy(img.pixels, img.basePixels, static_cast<size_t>(img.LayerBytes()));
    img.HueGradationHexRotation(side, interval, baseHue);
  });
}

TEST(HuePreviews, HexRotationLaysItsCellsOverTheRegion) {
  for (const auto& [w, h] : {std::pair{61, 47}, std::pair{9, 6}, std::pair{160, 172}}) {
    const preview::Region region = RandomRegion(w, h, w);
    for (const auto& [side, interval, baseHue] : {std::tuple{20, 5, 0}, std::tuple{5, 30, -90}, std::tuple{100, 10, 180}})
      EXPECT_TRUE(Same(HexOnRegionAlone(region, side, interval, baseHue),
                       preview::HueHexRotation(region, side, interval, baseHue)))
          << w << " x " << h << " side " << side;
  }
}

}  // namespace
