// The outline, ink and sketch chains on small pictures: the documented worked
// numbers, flat pictures, keys without a kernel and pictures smaller than
// the kernels.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "effects/edges/kernels/EdgeKernels.h"
#include "effects/edges/kernels/SketchEffects.h"
#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/support/PoolThreads.h"

namespace {

using Colour = std::array<BYTE, 3>;  // blue, green, red

// A w x h picture whose pixel at (x, y), y counted down from the top row,
// is colour(x, y); pixels only, as an opened picture.
std::unique_ptr<CQvImage> Picture(int w, int h, const std::function<Colour(int, int)>& colour) {
  auto img = std::make_unique<CQvImage>();
  img->width = w;
  img->height = h;
  img->bytesPerPixel = 3;
  img->pixels = img->AllocLayer(true);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Colour c = colour(x, y);
      std::memcpy(img->pixels + (h - 1 - y) * img->Stride() + 3 * x, c.data(), 3);
    }
  return img;
}

Colour At(const CQvImage& img, int x, int y) {
  const BYTE* p = img.pixels + (img.height - 1 - y) * img.Stride() + 3 * x;
  return {p[0], p[1], p[2]};
}

Colour Grey(int v) { return {static_cast<BYTE>(v), static_cast<BYTE>(v), static_cast<BYTE>(v)}; }

// The outline effect as the command runs it: base copy, convolution, base freed.
void Outline(CQvImage& img, int direction, int level, int strength) {
  img.BackupPixels();
  edges::DrawOutline(img, direction, level, strength);
  img.FreeBase();
}

// The trace core as the image's operations one after the other, layer by
// layer: the reference the one-pass form is held to.
void TraceByLayers(CQvImage& img, const edges::SketchSettings& s) {
  img.SnapshotOver();
  img.BackupPixels();
  edges::ApplyEdgeKernel(img, s);
  img.BackupPixels();
  img.ToGrayscale();
  img.PixelsToMask();
  img.InvertMask();
  img.FillBase(255, 255, 255);
  img.Compose();
  img.FreeBase();
  img.FreeOver();
  img.FreeMask();
}

edges::SketchSettings Key(int direction, int level, int strength, int blur = 0, int brightness = 0,
                          int sharpness = 0) {
  return {direction, level, strength, blur, brightness, sharpness};
}

class SketchEffectsTest : public ::testing::Test {
 protected:
  SketchEffectsTest() { host.SetProgressRange(0, 1 << 30); }
  ui::TestHost host;
};

}  // namespace

// Columns 0 .. 9 black, the rest grey 200: the right-hand outline lights
// only columns 9 and 10, the left-hand one nothing.
TEST_F(SketchEffectsTest, OutlineOfAStepLightsTheTwoColumnsBesideIt) {
  const auto step = [](int x, int) { return Grey(x <= 9 ? 0 : 200); };
  auto right = Picture(20, 6, step);
  Outline(*right, kernels::kRight, 1, 1);
  auto left = Picture(20, 6, step);
  Outline(*left, kernels::kLeft, 1, 1);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 20; ++x) {
      EXPECT_EQ(At(*right, x, y), Grey(x == 9 || x == 10 ? 200 : 0)) << x << " " << y;
      EXPECT_EQ(At(*left, x, y), Grey(0)) << x << " " << y;
    }
  EXPECT_EQ(right->basePixels, nullptr);
}

// Upper-left 200 and lower-right 50 darken the centre to 105 (255 - 150);
// the other way round the difference is negative and it stays white.
TEST_F(SketchEffectsTest, EdgeKernelDarkensWhereTheNamedSideIsLighter) {
  struct Case {
    int upperLeft, lowerRight, expected;
  };
  for (const Case& c : {Case{200, 50, 105}, Case{50, 200, 255}}) {
    auto img = Picture(3, 3, [&c](int x, int y) {
      return Grey(x == 0 && y == 0 ? c.upperLeft : x == 2 && y == 2 ? c.lowerRight : 100);
    });
    img->BackupPixels();
    edges::ApplyEdgeKernel(*img, Key(kernels::kUpperLeft, 1, 1));
    EXPECT_EQ(At(*img, 1, 1), Grey(c.expected));
  }
}

// A source pixel red 200, green 100, blue 50 whose edge value is grey 55
// (mask 200) becomes red 211, green 133, blue 94. The edge: the right
// neighbour is lighter than the left by 201, 199 and 200 in red, green and
// blue, so the edge pixel is 54, 56, 55, whose grey is 55.29.
TEST_F(SketchEffectsTest, TraceCoreBlendsTheSourceColourByTheEdgeWeight) {
  auto img = Picture(3, 1, [](int x, int) {
    return x == 0 ? Colour{0, 0, 0} : x == 1 ? Colour{50, 100, 200} : Colour{200, 199, 201};
  });
  edges::TraceCore(*img, Key(kernels::kRight, 1, 1));
  EXPECT_EQ(At(*img, 1, 0), (Colour{94, 133, 211}));
  EXPECT_EQ(img->basePixels, nullptr);
  EXPECT_EQ(img->overPixels, nullptr);
  EXPECT_EQ(img->maskPixels, nullptr);

  // A strength above the level finds no edge: the grey picture inverted is
  // the weight, so dark parts keep their colour and light parts fade.
  auto flat = Picture(4, 4, [](int x, int) { return x < 2 ? Colour{0, 0, 0} : Colour{255, 255, 255}; });
  edges::TraceCore(*flat, Key(kernels::kRight, 1, 2));
  EXPECT_EQ(At(*flat, 0, 0), Grey(0));
  EXPECT_EQ(At(*flat, 3, 3), Grey(255));
}

// A centre byte 100 among neighbours 90: pressure 5 gives 180, pressure 1
// gives 116.
TEST_F(SketchEffectsTest, PressureKernelSharpensLessAtLowPressure) {
  for (const auto& [pressure, expected] : {std::array<int, 2>{5, 180}, {1, 116}}) {
    auto img = Picture(3, 3, [](int x, int y) { return Grey(x == 1 && y == 1 ? 100 : 90); });
    img->BackupPixels();
    const kernels::Kernel k = kernels::PressureKernel(pressure);
    img->Convolve(k.Data(), k.size, k.divisor);
    EXPECT_EQ(At(*img, 1, 1), Grey(expected)) << pressure;
  }
}

// A flat picture, also smaller than the widest kernel: every outline kernel
// gives black, every edge kernel white (so every ink and sketch effect ends
// white), and the smoothing passes and the pressure kernel leave it as it
// is. Reads stay inside the picture whatever its size.
TEST_F(SketchEffectsTest, FlatPicturesOfAnySize) {
  const Colour colour{40, 120, 230};
  for (const std::array<int, 2>& size : {std::array<int, 2>{1, 1}, {2, 3}, {5, 1}, {12, 9}}) {
    const int w = size[0], h = size[1];
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const auto flat = [&](int, int) { return colour; };
    const auto all = [&](const CQvImage& img, Colour c) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (At(img, x, y) != c) return false;
      return true;
    };
    for (int direction : {0, 1, 2, 3, 5, 6, 7, 8})
      for (int level = 1; level <= 5; ++level) {
        auto img = Picture(w, h, flat);
        Outline(*img, direction, level, level);
        EXPECT_TRUE(all(*img, Grey(0))) << direction << " " << level;
        auto edge = Picture(w, h, flat);
        edge->BackupPixels();
        edges::ApplyEdgeKernel(*edge, Key(direction, level, 1));
        EXPECT_TRUE(all(*edge, Grey(255))) << direction << " " << level;
      }
    for (int blur = 0; blur <= 5; ++blur) {
      auto img = Picture(w, h, flat);
      img->SnapshotOver();
      edges::ApplySmoothingPasses(*img, Key(0, 3, 2, blur));
      img->RestoreFromOver();
      EXPECT_TRUE(all(*img, colour)) << blur;
      auto sharp = Picture(w, h, flat);
      if (blur >= 1) {
        sharp->BackupPixels();
        const kernels::Kernel k = kernels::PressureKernel(blur);
        sharp->Convolve(k.Data(), k.size, k.divisor);
        EXPECT_TRUE(all(*sharp, colour)) << blur;
      }
    }
    for (edges::SketchStyle style : {edges::SketchStyle::Trace, edges::SketchStyle::Pencil, edges::SketchStyle::Pen,
                                     edges::SketchStyle::Charcoal, edges::SketchStyle::Conte}) {
      auto img = Picture(w, h, flat);
      edges::RunSketch(*img, style, Key(kernels::kLowerRight, 5, 3, 5, 200));
      EXPECT_TRUE(all(*img, Grey(255))) << static_cast<int>(style);
      EXPECT_EQ(img->basePixels, nullptr);
    }
  }
}

// A key without a kernel leaves the pixels as the base copy holds them.
TEST_F(SketchEffectsTest, KeysWithoutKernelChangeNothing) {
  for (const edges::SketchSettings& key : {Key(kernels::kCentre, 3, 2), Key(0, 2, 3), Key(-1, 3, 2), Key(0, 0, 0)}) {
    auto img = Picture(9, 7, [](int x, int y) { return Colour{BYTE(x * 20), BYTE(y * 30), BYTE(x * y)}; });
    const std::vector<BYTE> before(img->pixels, img->pixels + img->LayerBytes());
    img->BackupPixels();
    edges::ApplyEdgeKernel(*img, key);
    EXPECT_EQ(std::vector<BYTE>(img->pixels, img->pixels + img->LayerBytes()), before);
    Outline(*img, key.direction, key.sensitivity, key.strength);
    EXPECT_EQ(std::vector<BYTE>(img->pixels, img->pixels + img->LayerBytes()), before);
  }
}

// The trace core on every thread count gives the bytes, the progress steps
// and the layers of the layer-by-layer steps, on a busy odd-sized picture
// with padded rows and on pictures of one row or column; the sketch styles
// built on it follow.
TEST_F(SketchEffectsTest, TraceCoreMatchesTheLayerStepsOnEveryThreadCount) {
  const auto busy = [](int x, int y) {
    return Colour{BYTE(x * 37 + y * 11), BYTE((x ^ y) * 23), BYTE(x * y * 7 + 90)};
  };
  const auto bytes = [](const CQvImage& img) {
    return std::vector<BYTE>(img.pixels, img.pixels + img.LayerBytes());
  };
  for (const std::array<int, 2>& size : {std::array<int, 2>{37, 29}, {1, 7}, {9, 1}}) {
    for (const edges::SketchSettings& key : {Key(kernels::kLowerRight, 3, 1), Key(kernels::kLeft, 5, 2)}) {
      auto reference = Picture(size[0], size[1], busy);
      host.SetProgressPos(0);
      TraceByLayers(*reference, key);
      const int steps = host.GetProgressPos();
      for (int threads : testsupport::PoolSizes()) {
        SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]) + ", " +
                     std::to_string(threads) + " threads");
        testsupport::PoolThreads pool(threads);
        auto img = Picture(size[0], size[1], busy);
        host.SetProgressPos(0);
        edges::TraceCore(*img, key);
        EXPECT_EQ(bytes(*img), bytes(*reference));
        EXPECT_EQ(host.GetProgressPos(), steps);
        EXPECT_EQ(img->maskChanged, reference->maskChanged);
        EXPECT_EQ(img->basePixels, nullptr);
        EXPECT_EQ(img->overPixels, nullptr);
        EXPECT_EQ(img->maskPixels, nullptr);
      }
    }
  }
  for (edges::SketchStyle style : {edges::SketchStyle::Pen, edges::SketchStyle::Conte}) {
    auto reference = Picture(37, 29, busy);
    const edges::SketchSettings key = Key(kernels::kLowerRight, 3, 1, 2, 120);
    TraceByLayers(*reference, key);
    {
      // The finish as RunSketch adds it after the trace core.
      CQvImage& r = *reference;
      r.BackupPixels();
      if (style == edges::SketchStyle::Pen) {
        const kernels::Kernel k = kernels::PressureKernel(key.blur);
        r.Convolve(k.Data(), k.size, k.divisor);
      } else {
        r.Spray(key.blur);
      }
      r.BackupPixels();
      r.TwoTone(key.brightness);
      r.FreeBase();
    }
    for (int threads : testsupport::PoolSizes()) {
      testsupport::PoolThreads pool(threads);
      auto img = Picture(37, 29, busy);
      edges::RunSketch(*img, style, key);
      EXPECT_EQ(bytes(*img), bytes(*reference)) << static_cast<int>(style) << " " << threads;
    }
  }
}
