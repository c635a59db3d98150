/*
 * Builds an output region and binds it, with the source, as the view each honeycomb core paints.
 * The disc and sphere previews start the output filled with the background colour. The raised,
 * patterned-sphere and patterned-disc previews start from a copy of the source, so pixels outside
 * every disc keep the picture.
 */
#include "effects/previews/PatternPreviews.h"

#include "effects/engine/PatternCores.h"
#include "effects/previews/RegionRows.h"

namespace preview {

namespace {

using engine::Rows;
using engine::RowOrder;

// The engine's background takes the channels in blue, green, red order, the reverse of
// PatternColour's declaration.
engine::PatternBackground Background(PatternColour c) { return {c.blue, c.green, c.red}; }

// The cores' source is the region and their target out, both in screen
// order; out starts as the source's copy or filled with the background.
struct Work {
  Region out;
  engine::PixelView planes;

  explicit Work(const Region& source) : out(source) { Bind(source); }
  Work(const Region& source, PatternColour fill) : out(source.width, source.height) {
    // Each step writes one whole pixel, and the i + 2 bound never lets a step run past the
    // buffer's end.
    for (size_t i = 0; i + 2 < out.bgr.size(); i += 3) {
      out.bgr[i] = fill.blue;
      out.bgr[i + 1] = fill.green;
      out.bgr[i + 2] = fill.red;
    }
    Bind(source);
  }

 private:
  // Bind runs only after out has its size and its fill, so the view is formed from out as the
  // cores will write it.
  void Bind(const Region& source) { planes = ScreenView(source, out); }
};

}  // namespace

Region PatternDisc(const Region& source, int size, double ratio, PatternColour back) {
  Work work(source, back);
  if (!source.Empty()) engine::PatternDiscCells(work.planes, size, ratio, Background(back), Rows::Plain);
  return work.out;
}

Region PatternSphere(const Region& source, int size, int shade, int brightness, double ratio, PatternColour back,
                     int light) {
  Work work(source, back);
  // Only the two sphere cores take a row order, given as downward to match the region's screen
  // order.
  if (!source.Empty())
    engine::PatternSphereCells(work.planes, size, shade, brightness, ratio, Background(back), light,
                               RowOrder::Downward, Rows::Plain);
  return work.out;
}

Region PatternRaised(const Region& source, int size, int shade, int brightness, double ratio) {
  Work work(source);
  if (!source.Empty()) engine::PatternRaisedCells(work.planes, size, shade, brightness, ratio, Rows::Plain);
  return work.out;
}

Region PatternedSphere(const Region& source, int size, int shade, int brightness, double ratio,
                       PatternColour back, int light) {
  Work work(source);
  if (!source.Empty())
    engine::PatternedSphereCells(work.planes, size, shade, brightness, ratio, Background(back), light,
                                 RowOrder::Downward, Rows::Plain);
  return work.out;
}

Region PatternedDisc(const Region& source, int size, double ratio, PatternColour back) {
  Work work(source);
  if (!source.Empty()) engine::PatternedDiscCells(work.planes, size, ratio, Background(back), Rows::Plain);
  return work.out;
}

}  // namespace preview
