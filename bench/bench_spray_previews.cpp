// The spray, pile and spray-move dialogs' previews at their default slider
// positions on a region of a 6000 x 4000 picture: the region taken from the
// layer in screen order and the effect computed on it (the dialogs' goal is
// under 30 ms each). The spray and pile regions have the size of their
// dialogs' preview frames; the spray-move preview works on the picture
// scaled into its large view (here 1200 x 800).
#include <benchmark/benchmark.h>

#include <functional>
#include <random>

#include "effects/previews/PilePreview.h"
#include "effects/previews/PreviewRegion.h"
#include "effects/previews/SprayMovePreview.h"
#include "effects/previews/SprayPreviews.h"
#include "model/image/CQvImage.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
// 78 x 83 and 151 x 165 dialog units at 6 x 12 base units.
constexpr int kSprayW = 117, kSprayH = 125;
constexpr int kPileW = 227, kPileH = 248;

const CQvImage& Picture() {
  static CQvImage* img = [] {
    auto* p = new CQvImage(kWidth, kHeight, 0, 0, 0);
    std::mt19937 gen(1);
    // Smooth gradients with a little noise, so luminance tests and levels
    // see a photograph's spread of values rather than white noise.
    const long long stride = p->Stride();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        BYTE* q = p->basePixels + y * stride + x * 3;
        const int n = static_cast<int>(gen() % 24);
        q[0] = static_cast<BYTE>((x * 255 / kWidth + n) & 0xFF);
        q[1] = static_cast<BYTE>((y * 255 / kHeight + n) & 0xFF);
        q[2] = static_cast<BYTE>(((x + y) * 127 / (kWidth + kHeight) + 2 * n) & 0xFF);
      }
    return p;
  }();
  return *img;
}

void RunPreview(benchmark::State& state, int w, int h,
                const std::function<preview::Region(const preview::Region&)>& fn) {
  const CQvImage& img = Picture();
  for (auto _ : state) {
    const preview::Region source = preview::ExtractRegion(img.basePixels, kWidth, kHeight, 2000, 1500, w, h);
    preview::Region out = fn(source);
    benchmark::DoNotOptimize(out.bgr.data());
  }
}

using preview::Region;

#define SPRAY_PREVIEW(name, call)                                                                       \
  void BM_##name(benchmark::State& state) {                                                             \
    RunPreview(state, kSprayW, kSprayH, [](const Region& s) { return call; });                          \
  }                                                                                                     \
  BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)

SPRAY_PREVIEW(Spray, preview::Spray(s, 10));
SPRAY_PREVIEW(CutGlass, preview::CutGlass(s, 10));
SPRAY_PREVIEW(BlockGlass, preview::BlockGlass(s, 10));
SPRAY_PREVIEW(SandPainting, preview::SandPainting(s, 100));
SPRAY_PREVIEW(SprayHorizontal, preview::SprayHorizontal(s, 10));
SPRAY_PREVIEW(SprayVertical, preview::SprayVertical(s, 10));
SPRAY_PREVIEW(SprayUpRight, preview::SprayUpRight(s, 10));
SPRAY_PREVIEW(SprayUpLeft, preview::SprayUpLeft(s, 10));
SPRAY_PREVIEW(SprayAngle, preview::SprayAngle(s, 10, 0));
SPRAY_PREVIEW(LinesHorizontal, preview::LinesHorizontal(s, 10));
SPRAY_PREVIEW(LinesVertical, preview::LinesVertical(s, 10));
SPRAY_PREVIEW(OilPainting, preview::OilPainting(s, 1, 10));
SPRAY_PREVIEW(OilPaintingRadius5, preview::OilPainting(s, 5, 10));
SPRAY_PREVIEW(RandomMosaicHorizontal, preview::RandomMosaicHorizontal(s, 10, 10));
SPRAY_PREVIEW(RandomMosaicVertical, preview::RandomMosaicVertical(s, 10, 10));
SPRAY_PREVIEW(CutGlassHorizontal, preview::CutGlassHorizontal(s, 10));
SPRAY_PREVIEW(CutGlassVertical, preview::CutGlassVertical(s, 10));
SPRAY_PREVIEW(FullNoiseColor, preview::FullNoiseColor(s, 50));
SPRAY_PREVIEW(FullNoiseGray, preview::FullNoiseGray(s, 50));
SPRAY_PREVIEW(EdgesShaded, preview::EdgesShaded(s, 1, -50));
SPRAY_PREVIEW(EdgesInColor, preview::EdgesInColor(s, 1, 0xFFFFFF));
SPRAY_PREVIEW(SandPaintingWhiteBase, preview::SandPaintingWhiteBase(s, 100, 0xFFFFFF));
SPRAY_PREVIEW(SandPaintingBlackBase, preview::SandPaintingBlackBase(s, 100, 0xFFFFFF));
SPRAY_PREVIEW(Pearl, preview::Pearl(s, 10));
SPRAY_PREVIEW(Haze, preview::Haze(s, 10));
SPRAY_PREVIEW(Dull, preview::Dull(s, 10));
SPRAY_PREVIEW(SoftGlow, preview::SoftGlow(s, 10));
SPRAY_PREVIEW(SprayOutline, preview::SprayOutline(s, 10, 10));
SPRAY_PREVIEW(EdgesColor, preview::EdgesColor(s, 10));
SPRAY_PREVIEW(SprayWhite, preview::SprayWhite(s, 10));

void BM_PileModes(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const preview::PileCall call = preview::PileCallFor(mode, 0, 10, mode >= 4 && mode <= 7 ? 10 : 100, 100);
  RunPreview(state, kPileW, kPileH, [&](const Region& s) { return preview::Pile(s, call); });
}
BENCHMARK(BM_PileModes)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

void BM_SprayMove(benchmark::State& state) {
  const int direction = static_cast<int>(state.range(0));
  RunPreview(state, 1200, 800, [&](const Region& s) { return preview::SprayMove(s, direction, 2, 0, 0); });
}
BENCHMARK(BM_SprayMove)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
