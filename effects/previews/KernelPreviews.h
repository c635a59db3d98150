// Kernel previews of the blur, shake direction, custom filter and enhancement
// dialogs. The kernel is laid out in screen order (kernels::RowOrder::kScreen:
// row 0 weighs the row above the pixel) and only pixels whose whole window
// lies inside the region are computed; the band of size / 2 pixels along
// each edge stays white (255), since the kernel does not fit there. The
// interior is computed by the image's own convolver on the top-down region
// (sums from 0, integer quotient truncated toward zero, then the store), so
// an interior pixel gets the bytes the full effect gives it wherever the
// same pixels surround it.
//
// Routines that step a progress bar do so once per computed row (per pass).
#pragma once

#include <optional>
#include <string_view>

#include "effects/engine/EffectKernels.h"
#include "effects/previews/PreviewRegion.h"

namespace preview {

// One pass, each quotient limited to 0..255. An empty kernel gives the
// region unchanged.
Region ConvolveInterior(const Region& source, const kernels::Kernel& kernel,
                        RowProgress* progress = nullptr);

// One pass storing 255 minus each quotient, limited to 0..255 (the image's
// inverted convolution on the interior).
Region ConvolveInteriorInverted(const Region& source, const kernels::Kernel& kernel,
                                RowProgress* progress = nullptr);

// passes passes in place, rows from the top, each row from the left: every
// result replaces its source at once, so later pixels of a pass see the new
// values above them and to their left. The white band keeps the unfiltered
// pixels as the source of every pass.
Region ConvolveRepeated(const Region& source, const kernels::Kernel& kernel, int passes,
                        RowProgress* progress = nullptr);

// The focus correction's unsharp step on the interior: (1 + amount) x v -
// amount x quotient (engine::FocusStore).
Region FocusInterior(const Region& source, const kernels::Kernel& kernel, float amount,
                     RowProgress* progress = nullptr);

// A number read as the custom filter reads its edit boxes: leading blanks,
// an optional sign, then digits; nullopt when no digit follows. A number
// beyond the int range reads as the nearest int.
std::optional<int> ParseLeadingInteger(std::string_view text);

// A kernel cell's text: 0 when unreadable, otherwise the number limited to
// the 16-bit range in which the cells are held.
int KernelCellValue(std::string_view text);

// The custom filter: the 11 x 11 grid (cells[row x 11 + column], top row
// first) with the weight as divisor. Without a readable weight, or with a
// weight of 0, the region is shown unchanged rather than divided by nothing.
Region CustomFilter(const Region& source, const int cells[121], std::optional<int> weight,
                    RowProgress* progress = nullptr);

}  // namespace preview
