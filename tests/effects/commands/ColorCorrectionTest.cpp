// The colour-correction commands against their documented engine calls.
#include "tests/effects/commands/EffectCommandFixture.h"

TEST_F(EffectCommandTest, ColorCorrectionCommandsMatchTheirEngineCalls) {
  const EngineCase cases[] = {
      {32832, "反転", 2, 0, nullptr, [](CQvImage& img) { img.Invert(); }},
      {32833, "グレースケール", 2, 0, nullptr, [](CQvImage& img) { img.ToGrayscale(); }},
  };
  for (const auto& size : {std::pair{7, 5}, std::pair{1, 1}, std::pair{2, 3}}) {
    for (const EngineCase& c : cases) {
      OpenPicture(size.first, size.second, c.id);
      ExpectCommandMatchesEngine(c);
    }
  }
}
