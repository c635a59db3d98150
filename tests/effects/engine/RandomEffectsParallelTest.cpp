// The effects that draw from the program's generator run their rows, bands
// or cells on every core, each starting at its own state jumped ahead. At 1,
// 2 and all threads they give the bytes of the straightforward serial
// reading (where one is shared here) or of the one-thread pass, and leave
// the process-wide generator where the serial pass leaves it, seen by the
// draw that follows. Odd sizes, one-pixel pictures and parameter extremes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/core/Random.h"
#include "platform/gdi/CRgn.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/CatalogueReferences.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/support/PoolThreads.h"

namespace {

using catalogue_reference::PileShape;
using catalogue_reference::SprayArgs;
using catalogue_reference::SprayOp;
using enginetest::Layer;

struct Operation {
  std::string name;
  std::function<void(CQvImage&)> run;
  // The serial reading: the expected pixels, its draws taken from the
  // process-wide generator in order. Empty: the one-thread pass stands in.
  std::function<Layer(const CQvImage&)> reference;
};

using PileCall = void (CQvImage::*)(int, double, int, int);

// The random noise dots as described: a copy of the base, then one draw per
// position whose dot fits, a dot painted (cut at the right and top edges)
// where the draw is a multiple of the rarity.
Layer RandomNoiseDots(const CQvImage& img, BYTE red, BYTE green, BYTE blue, int dw, int dh, int rarity) {
  Layer out(img, img.pixels);
  const Layer base(img, img.basePixels);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (int c = 0; c < 3; ++c) out.at(x, y, c) = base.at(x, y, c);
  crt::srand(0);
  for (int y = 0; y < img.height - dh; ++y)
    for (int x = 0; x < img.width - dw; ++x) {
      const int r = crt::rand();
      if (rarity == 0 || r % rarity != 0) continue;
      for (int k = 0; k < dh && y + k < img.height; ++k)
        for (int m = 0; m < dw && x + m < img.width; ++m) {
          out.at(x + m, y + k, 0) = blue;
          out.at(x + m, y + k, 1) = green;
          out.at(x + m, y + k, 2) = red;
        }
    }
  return out;
}

std::vector<Operation> Operations() {
  using namespace catalogue_reference;
  std::vector<Operation> ops;
  const SprayArgs sprays[] = {{1}, {7}, {300}};
  for (int op = Horizontal; op <= White; ++op)
    for (SprayArgs a : sprays) {
      if (op == Angle) a.a = 30;
      if (op == Move5) a.a = 3, a.b = 2;
      if (op == Outline) a.a = 12;
      ops.push_back({"spray " + std::to_string(op) + " spread " + std::to_string(a.spread),
                     [op, a](CQvImage& i) { RunSpray(i, static_cast<SprayOp>(op), a); },
                     [op, a](const CQvImage& i) { return Spray(i, static_cast<SprayOp>(op), a); }});
    }
  struct Pile {
    const char* name;
    PileCall call;
    PileShape shape;
  };
  const Pile piles[] = {
      {"PileHorizontal", &CQvImage::PileHorizontal, {true, true, false}},
      {"PileHorizontalAlt", &CQvImage::PileHorizontalAlt, {true, false, false}},
      {"PileVertical", &CQvImage::PileVertical, {false, false, false}},
      {"PileVerticalAlt", &CQvImage::PileVerticalAlt, {false, true, false}},
      {"BrightnessPileHorizontal", &CQvImage::BrightnessPileHorizontal, {true, true, true}},
      {"BrightnessPileHorizontalAlt", &CQvImage::BrightnessPileHorizontalAlt, {true, false, true}},
      {"BrightnessPileVertical", &CQvImage::BrightnessPileVertical, {false, true, true}},
      {"BrightnessPileVerticalAlt", &CQvImage::BrightnessPileVerticalAlt, {false, false, true}},
  };
  struct PileArgs {
    int length;
    double step;
    int thickness;
    int brighten;
  };
  const PileArgs pileArgs[] = {{2, 3.5, 1, 1}, {9, 2.5, 1, 0}, {40, 12.0, 3, 1}, {5, 1.0, 33, 0}, {300, 0.5, 500, 1}};
  for (const Pile& p : piles)
    for (const PileArgs a : pileArgs)
      ops.push_back({std::string(p.name) + " length " + std::to_string(a.length) + " thickness " +
                         std::to_string(a.thickness),
                     [p, a](CQvImage& i) { (i.*p.call)(a.length, a.step, a.thickness, a.brighten); },
                     [p, a](const CQvImage& i) { return catalogue_reference::Pile(i, p.shape, a.length, a.step, a.thickness, a.brighten); }});
  for (int spread : {1, 2, 9, 300}) {
    const std::string s = " " + std::to_string(spread);
    ops.push_back({"Spray" + s, [spread](CQvImage& i) { i.Spray(spread); }, {}});
    ops.push_back({"SandPainting" + s, [spread](CQvImage& i) { i.SandPainting(spread); }, {}});
    ops.push_back({"SandPaintingWhiteBase" + s,
                   [spread](CQvImage& i) { i.SandPaintingWhiteBase(spread, RGB(10, 200, 30)); }, {}});
    ops.push_back({"SandPaintingBlackBase" + s,
                   [spread](CQvImage& i) { i.SandPaintingBlackBase(spread, RGB(250, 2, 90)); }, {}});
    ops.push_back({"BlockGlass" + s, [spread](CQvImage& i) { i.BlockGlass(spread); }, {}});
  }
  for (int run : {2, 7, 300})
    for (int thickness : {1, 4, 40}) {
      const std::string s = " " + std::to_string(run) + " " + std::to_string(thickness);
      ops.push_back({"RandomLinesHorizontal" + s,
                     [run, thickness](CQvImage& i) { i.RandomLinesHorizontal(run, thickness); }, {}});
      ops.push_back({"RandomLinesVertical" + s,
                     [run, thickness](CQvImage& i) { i.RandomLinesVertical(run, thickness); }, {}});
    }
  for (int amount : {1, 2, 7, 20, -3, 255}) {
    const std::string s = " " + std::to_string(amount);
    ops.push_back({"FullNoiseColor" + s, [amount](CQvImage& i) { i.FullNoiseColor(amount); }, {}});
    ops.push_back({"FullNoiseGray" + s, [amount](CQvImage& i) { i.FullNoiseGray(amount); }, {}});
  }
  struct Dots {
    int width, height, rarity;
  };
  const Dots dots[] = {{1, 1, 1}, {3, 2, 7}, {2, 5, 2}, {0, 2, 3}, {2, 0, 3}, {-2, -1, 3}, {1, 1, 0}, {4, 3, -5}, {90, 1, 2}};
  for (const Dots d : dots)
    ops.push_back({"AddRandomNoise " + std::to_string(d.width) + " x " + std::to_string(d.height) + " rarity " +
                       std::to_string(d.rarity),
                   [d](CQvImage& i) { i.AddRandomNoise(200, 10, 30, d.width, d.height, d.rarity); },
                   [d](const CQvImage& i) { return RandomNoiseDots(i, 200, 10, 30, d.width, d.height, d.rarity); }});
  return ops;
}

struct Result {
  std::vector<BYTE> pixels;
  std::uint32_t state = 0;  // the process-wide generator afterwards
  bool operator==(const Result&) const = default;
};

// A picture whose pixels hold the base picture, as the commands leave it,
// and a generator state the operation must not depend on.
void Fixture(CQvImage& img, int width, int height) {
  enginetest::MakeImage(img, width, height, width * 31u + height);
  enginetest::CopyBaseToPixels(img);
  crt::srand(12345);
}

Result Outcome(const Operation& op, int width, int height) {
  CQvImage img;
  Fixture(img, width, height);
  op.run(img);
  return {std::vector<BYTE>(img.pixels, img.pixels + img.LayerBytes()), crt::State()};
}

std::optional<Result> Reference(const Operation& op, int width, int height) {
  if (!op.reference) return std::nullopt;
  CQvImage img;
  Fixture(img, width, height);
  const Layer expected = op.reference(img);
  return Result{expected.bytes, crt::State()};
}

}  // namespace

TEST(RandomEffectsParallel, SameBytesAndGeneratorOnEveryThreadCount) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{1, 1}, {2, 3}, {61, 47}, {5, 83}, {133, 9}, {23, 151}};
  for (const Operation& op : Operations())
    for (const Size size : sizes) {
      std::optional<Result> expected = Reference(op, size.width, size.height);
      if (!expected) {
        testsupport::PoolThreads one(1);
        expected = Outcome(op, size.width, size.height);
      }
      int serialSteps = -1;
      for (int threads : testsupport::PoolSizes()) {
        testsupport::PoolThreads pool(threads);
        const int before = host.GetProgressPos();
        const Result got = Outcome(op, size.width, size.height);
        const int steps = host.GetProgressPos() - before;
        EXPECT_TRUE(got.pixels == expected->pixels)
            << op.name << " " << size.width << " x " << size.height << " on " << threads << " threads";
        EXPECT_EQ(got.state, expected->state)
            << op.name << " " << size.width << " x " << size.height << " on " << threads << " threads";
        // The progress steps are the one-thread pass's, whatever the threads.
        if (serialSteps < 0) serialSteps = steps;
        EXPECT_EQ(steps, serialSteps) << op.name << " on " << threads << " threads";
      }
    }
}

// A spray or a noise makes the same number of draws at every pixel, so its
// rows start at states known in advance: width x height x draws leave the
// generator where it stands afterwards.
TEST(RandomEffectsParallel, SpraysLeaveTheGeneratorAfterEveryPixelsDraws) {
  ui::TestHost host;
  struct Case {
    const char* name;
    std::function<void(CQvImage&)> run;
    int draws;
  };
  const Case cases[] = {
      {"SprayHorizontal", [](CQvImage& i) { i.SprayHorizontal(5); }, 1},
      {"SprayMove4", [](CQvImage& i) { i.SprayMove4(5); }, 1},
      {"Spray", [](CQvImage& i) { i.Spray(5); }, 2},
      {"SandPainting", [](CQvImage& i) { i.SandPainting(5); }, 2},
      {"BlockGlass", [](CQvImage& i) { i.BlockGlass(5); }, 2},
      {"SprayOutline", [](CQvImage& i) { i.SprayOutline(5, 3); }, 2},
      {"SprayWhite", [](CQvImage& i) { i.SprayWhite(5); }, 3},
      {"FullNoiseColor", [](CQvImage& i) { i.FullNoiseColor(5); }, 3},
      {"FullNoiseGray", [](CQvImage& i) { i.FullNoiseGray(5); }, 1},
  };
  for (const Case& c : cases)
    for (int threads : testsupport::PoolSizes()) {
      testsupport::PoolThreads pool(threads);
      CQvImage img;
      Fixture(img, 29, 17);
      c.run(img);
      EXPECT_EQ(crt::State(), crt::Advance(0, 29ull * 17 * c.draws)) << c.name << " on " << threads << " threads";
    }
}

// The region spray counts each row's pixels of the region to start the rows
// on every core; cancelled at any pump it leaves the rows, the answer and the
// generator state of the one-thread pass.
TEST(RandomEffectsParallel, RegionSprayCancelledAnywhere) {
  struct Outcome {
    BOOL answer;
    std::vector<BYTE> pixels;
    std::uint32_t state;
    bool operator==(const Outcome&) const = default;
  };
  const auto run = [](long long cancelAt, int spread) {
    ui::TestHost host;
    host.clearProcessingAfterPumps = cancelAt;
    CQvImage img;
    enginetest::MakeImage(img, 47, 39, 3);
    const CPoint points[] = {{3, 1}, {45, 6}, {30, 38}, {-4, 20}, {20, 18}};
    CRgn region;
    region.CreatePolygonRgn(points, 5, ALTERNATE);
    CRect rect(-2, 1, 44, 50);
    crt::srand(777);
    const BOOL answer = img.RegionSpray(&region, &rect, spread);
    return Outcome{answer, std::vector<BYTE>(img.pixels, img.pixels + img.LayerBytes()), crt::State()};
  };
  for (int spread : {0, 3, 40})
    for (long long cancelAt : {-1LL, 0LL, 1LL, 2LL, 9LL, 30LL}) {
      testsupport::PoolThreads one(1);
      const Outcome serial = run(cancelAt, spread);
      for (int threads : testsupport::PoolSizes()) {
        testsupport::PoolThreads pool(threads);
        EXPECT_TRUE(serial == run(cancelAt, spread))
            << "spread " << spread << " cancelled at pump " << cancelAt << " on " << threads << " threads";
      }
    }
}
