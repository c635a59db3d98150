// Error diffusion and the diffusion prints run their rows as a wavefront,
// each row some columns behind the row above on another thread. On pictures
// several column blocks wide (and narrow and tiny ones), at 1, 2 and all
// threads, they give the pixel-by-pixel reading's bytes and one progress
// step per decided row (and channel) as the row-by-row pass does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/CatalogueReferences.h"
#include "tests/effects/engine/EngineTestImage.h"
#include "tests/effects/engine/FilterReferences.h"
#include "tests/support/PoolThreads.h"

namespace {

struct Case {
  std::string name;
  std::function<void(CQvImage&)> run;
  std::function<enginetest::Layer(const CQvImage&)> reference;
  int stepsPerRow;
};

const COLORREF kInk = RGB(20, 40, 160);
const COLORREF kPaper = RGB(250, 230, 181);

std::vector<Case> Cases() {
  using catalogue_reference::PrintColours;
  return {
      {"ErrorDiffusionMono", [](CQvImage& i) { i.ErrorDiffusionMono(); },
       [](const CQvImage& i) { return reference::ErrorDiffusion(i, reference::DiffusionMono); }, 1},
      {"ErrorDiffusionColor", [](CQvImage& i) { i.ErrorDiffusionColor(); },
       [](const CQvImage& i) { return reference::ErrorDiffusion(i, reference::DiffusionColor); }, 3},
      {"ThreeLevelMono", [](CQvImage& i) { i.ThreeLevelMono(); },
       [](const CQvImage& i) { return reference::ErrorDiffusion(i, reference::ThreeMono); }, 1},
      {"ThreeLevelColor", [](CQvImage& i) { i.ThreeLevelColor(); },
       [](const CQvImage& i) { return reference::ErrorDiffusion(i, reference::ThreeColor); }, 3},
      {"PrintSingleColorDiffusion", [](CQvImage& i) { i.PrintSingleColorDiffusion(kInk); },
       [](const CQvImage& i) {
         return catalogue_reference::PrintDiffusion(i, PrintColours(kInk, RGB(255, 255, 255)), false);
       },
       1},
      {"PrintSingleColorThreeLevel", [](CQvImage& i) { i.PrintSingleColorThreeLevel(kInk); },
       [](const CQvImage& i) {
         return catalogue_reference::PrintDiffusion(i, PrintColours(kInk, RGB(255, 255, 255)), true);
       },
       1},
      {"PrintTwoColorDiffusion", [](CQvImage& i) { i.PrintTwoColorDiffusion(kInk, kPaper); },
       [](const CQvImage& i) { return catalogue_reference::PrintDiffusion(i, PrintColours(kInk, kPaper), false); },
       1},
      {"PrintTwoColorThreeLevel", [](CQvImage& i) { i.PrintTwoColorThreeLevel(kInk, kPaper); },
       [](const CQvImage& i) { return catalogue_reference::PrintDiffusion(i, PrintColours(kInk, kPaper), true); },
       1},
  };
}

}  // namespace

TEST(DiffusionWavefront, SameBytesAsThePixelByPixelReadingOnEveryThreadCount) {
  ui::TestHost host;
  host.SetProgressRange(0, 1 << 30);
  // Widths below, at and across the column blocks a row decides between two
  // looks at the row above; heights from the smallest decided area up.
  const enginetest::Size sizes[] = {{5, 5}, {6, 7}, {66, 9}, {67, 30}, {69, 6}, {131, 41}, {200, 23}, {389, 12}};
  for (const Case& c : Cases())
    for (const auto& size : sizes)
      for (int threads : testsupport::PoolSizes()) {
        testsupport::PoolThreads pool(threads);
        CQvImage img;
        enginetest::MakeImage(img, size.width, size.height, 31u * size.width + size.height);
        enginetest::CopyBaseToPixels(img);
        const enginetest::Layer expected = c.reference(img);
        const int before = host.GetProgressPos();
        c.run(img);
        EXPECT_TRUE(enginetest::SameLayer(expected, img.pixels))
            << c.name << " " << size.width << " x " << size.height << " on " << threads << " threads";
        EXPECT_EQ(host.GetProgressPos() - before, c.stepsPerRow * (size.height - 4)) << c.name;
      }
}
