#include "effects/previews/PilePreview.h"

#include "effects/previews/RegionRows.h"

namespace preview {

namespace {

struct PileRoutines {
  PileRoutine withGloss;
  PileRoutine withoutGloss;
};

// By direction: left to right, right to left, top to bottom, bottom to top.
// The routine whose ramp grows towards the named side is taken with gloss,
// the one growing towards the other side without.
constexpr PileRoutines kStrandPiles[4] = {
    {&CQvImage::PileHorizontalAlt, &CQvImage::PileHorizontal},
    {&CQvImage::PileHorizontal, &CQvImage::PileHorizontalAlt},
    {&CQvImage::PileVerticalAlt, &CQvImage::PileVertical},
    {&CQvImage::PileVertical, &CQvImage::PileVerticalAlt},
};
constexpr PileRoutines kBrightnessPiles[4] = {
    {&CQvImage::BrightnessPileHorizontalAlt, &CQvImage::BrightnessPileHorizontal},
    {&CQvImage::BrightnessPileHorizontal, &CQvImage::BrightnessPileHorizontalAlt},
    {&CQvImage::BrightnessPileVertical, &CQvImage::BrightnessPileVerticalAlt},
    {&CQvImage::BrightnessPileVerticalAlt, &CQvImage::BrightnessPileVertical},
};

}  // namespace

PileCall PileCallFor(int mode, int gloss, int slider1, int slider2, int slider3) {
  PileCall call;
  if (mode < 0 || mode > 11) return call;
  const int direction = mode % 4;
  const bool randomTile = mode >= 4 && mode <= 7;
  const PileRoutines& family = mode >= 8 ? kBrightnessPiles[direction] : kStrandPiles[direction];
  call.routine = gloss == 0 ? family.withGloss : family.withoutGloss;
  call.shape = engine::PileShapeOf(call.routine);
  call.length = slider1;
  call.step = static_cast<double>(randomTile ? slider3 : slider2) * 0.1;
  call.band = randomTile ? slider2 : 1;
  call.brighten = gloss == 0 ? 1 : 0;
  return call;
}

Region Pile(const Region& source, const PileCall& call) {
  Region out = source;
  if (!call.routine || source.Empty()) return out;
  engine::PileShape shape = call.shape;
  if (!shape.horizontal) shape.fromEnd = !shape.fromEnd;
  engine::Pile(ScreenView(source, out), shape, call.length, call.step, call.band, call.brighten, engine::Rows::Plain);
  return out;
}

}  // namespace preview
