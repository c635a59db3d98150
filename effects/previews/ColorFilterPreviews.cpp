/*
 * Copies the picture and chooses one engine row core by mode: two-colour, straight gradation,
 * radial gradation at one of five centres, straight fade or circle fade. The cores read the
 * picture and write the copy through a view whose rows count upward. Centres are given with rows
 * counted from the top and are converted before they reach a core. Each core is constructed once
 * and driven over every row by EveryRow. Modes outside the switch return the copy unchanged.
 */
#include "effects/previews/ColorFilterPreviews.h"

#include "effects/engine/GradationCores.h"
#include "effects/previews/RegionRows.h"

namespace preview {

namespace {

using gradation::Luminance;
using gradation::Radial;

// A centre in (column, row from the top) of the preview.
struct Centre {
  int x;
  int yFromTop;
};

// Taking the core by forwarding reference lets a freshly built temporary core be passed straight
// in and called once per row.
template <class Rows>
void EveryRow(Rows&& rows, int height) {
  for (int row = 0; row < height; ++row) rows(row);
}

}  // namespace

Region ColourFilter(const Region& picture, const ColourFilterSettings& s) {
  Region out(picture);
  if (picture.Empty()) return out;
  const int w = picture.width;
  const int h = picture.height;
  // The cores count rows upward, as the layers store them.
  const engine::PixelView up = StoredView(picture, out);
  const bool whiteBase = !s.blackBase;
  const auto radial = [&](Radial shape, Centre c) {
    // The second colour is passed before the first. The centre row h - 1 - yFromTop turns a
    // top-counted row into an upward one: with h = 100, yFromTop 0 gives 99 and yFromTop h gives
    // -1.
    EveryRow(gradation::RadialGradationRows(up, shape, s.second, s.first, c.x, h - 1 - c.yFromTop, s.bias, whiteBase,
                                            Luminance::BlueFirst),
             h);
  };
  // With h = 101 the middle is top row 50, which becomes upward row 100 - 50 = 50.
  const Centre middle{w / 2, h / 2};
  // The corners at w and h lie one past the last column and row.
  const Centre bottomRight{w, h}, bottomLeft{0, h}, topRight{w, 0}, topLeft{0, 0};
  switch (s.mode) {
    case 1:
    case 16:
    case 17:
    case 18:
      EveryRow(gradation::TwoColourRows(up, s.first, s.second), h);
      break;
    case 2:
    case 3:
      // The flag is true for mode 2 and false for mode 3, so the two modes differ only in this
      // argument.
      EveryRow(gradation::StraightGradationRows(up, s.mode == 2, s.second, s.first, s.bias, whiteBase,
                                                Luminance::BlueFirst),
               h);
      break;
    case 4:
      radial(Radial::Circle, middle);
      break;
    case 5:
      radial(Radial::Circle, bottomRight);
      break;
    case 6:
      radial(Radial::Circle, bottomLeft);
      break;
    case 7:
      radial(Radial::CenterLeftRight, middle);
      break;
    case 8:
      radial(Radial::CenterTopBottom, middle);
      break;
    case 9:
      radial(Radial::Circle, topRight);
      break;
    case 10:
      radial(Radial::Circle, topLeft);
      break;
    case 11:
      radial(Radial::Corner, bottomRight);
      break;
    case 12:
      radial(Radial::Corner, topRight);
      break;
    case 13:
      radial(Radial::Corner, bottomLeft);
      break;
    case 14:
      radial(Radial::Corner, topLeft);
      break;
    case 15:
      radial(Radial::Corner, middle);
      break;
    case 19:  // towards the right
    case 20:  // towards the bottom
    case 22:  // towards the left
    case 23:  // towards the top
      // The first flag is true for modes 19 and 22 (right, left) and false for 20 and 23 (bottom,
      // top). The second flag is true for 19 and 20 and false for 22 and 23.
      EveryRow(gradation::StraightFadeRows(up, s.mode == 19 || s.mode == 22, s.mode == 19 || s.mode == 20, s.second,
                                           s.bias),
               h);
      break;
    case 21:
      // The circle fade is centred on the same middle point as the radial modes, converted to an
      // upward row in the same way.
      EveryRow(gradation::CircleFadeRows(up, s.second, middle.x, h - 1 - middle.yFromTop, s.bias), h);
      break;
    default:
      break;
  }
  return out;
}

}  // namespace preview
