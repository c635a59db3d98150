// The kernel, blur, noise and neighbourhood commands against their
// documented engine calls.
#include "effects/engine/EffectKernels.h"
#include "tests/effects/commands/EffectCommandFixture.h"

namespace {

void ConvolveWith(CQvImage& img, const kernels::Kernel& k) { img.Convolve(k.Data(), k.size, k.divisor); }

}  // namespace

TEST_F(EffectCommandTest, KernelBlurNoiseCommandsMatchTheirEngineCalls) {
  const EngineCase cases[] = {
      {32844, "ノイズを除去", 2, 0, nullptr, [](CQvImage& img) { img.RemoveNoise(); }},
  };
  for (const auto& size : {std::pair{23, 17}, std::pair{1, 1}, std::pair{4, 3}})
    for (const EngineCase& c : cases) {
      OpenPicture(size.first, size.second, c.id);
      ExpectCommandMatchesEngine(c);
    }
}

// The disc blur convolves the base layer as it stands into the pixels,
// records nothing and repaints every view; without a base layer it does
// nothing.
TEST_F(EffectCommandTest, DiscBlurConvolvesTheBaseLayerAsALayerTool) {
  const std::vector<BYTE> pixels = LayerBytes(Image(), Image().pixels);
  ASSERT_TRUE(Dispatch(32774));
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), pixels);
  EXPECT_TRUE(host.log.empty());

  OpenPicture(19, 13, 4);
  Image().BackupPixels();
  CQvImage expected;
  expected.width = 19, expected.height = 13, expected.bytesPerPixel = 3;
  expected.basePixels = expected.AllocLayer(false);
  std::memcpy(expected.basePixels, Image().basePixels, static_cast<size_t>(Image().LayerBytes()));
  expected.pixels = expected.AllocLayer(false);
  std::memcpy(expected.pixels, Image().pixels, static_cast<size_t>(Image().LayerBytes()));
  ConvolveWith(expected, kernels::Disc9());
  ASSERT_TRUE(Dispatch(32774));
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), LayerBytes(expected, expected.pixels));
  EXPECT_NE(Image().basePixels, nullptr);
  EXPECT_EQ(doc->m_nHistoryLast, -1);
  EXPECT_TRUE(host.frameEnabled);
  EXPECT_EQ(host.waitCursorDepth, 0);
}
