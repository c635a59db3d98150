// Kernel previews (KernelPreviews.h) on the image's convolver: the region is
// a top-down block of rows with a stride of 3 x width, so the convolver's
// "further rows" are the rows below on screen and a screen-order kernel is
// read as it is laid out. Only the interior rows are asked for; the border
// blocks, which the convolver would mirror, stay white.
#include "effects/previews/KernelPreviews.h"

#include <climits>

#include "effects/engine/FocusStore.h"
#include "effects/previews/RegionRows.h"
#include "model/image/ConvolutionKernel.h"

namespace preview {

namespace {

// The row stride is 3 x width bytes. ConvolveRepeated passes the same region as both source and
// target.
KernelConvolver MakeConvolver(const Region& source, Region& target, const kernels::Kernel& kernel) {
  return KernelConvolver(source.bgr.data(), target.bgr.data(), source.width, source.height,
                         3LL * source.width, kernel.Data(), kernel.size, kernel.divisor);
}

template <class Store>
Region Interior(const Region& source, const kernels::Kernel& kernel, RowProgress* progress, Store store) {
  if (kernel.Empty() || source.Empty()) return source;
  // The result starts all white, so every pixel outside the interior band keeps 255.
  Region out = WhiteLike(source);
  KernelConvolver convolver = MakeConvolver(source, out, kernel);
  const ConvolutionBand& rows = convolver.RowBand(KernelConvolver::kInterior);
  for (int y = rows.begin; y < rows.end; ++y) {
    // Progress is stepped once before each interior row is computed.
    if (progress) progress->StepRow();
    convolver.InteriorRow(y, store);
  }
  return out;
}

}  // namespace

Region ConvolveInterior(const Region& source, const kernels::Kernel& kernel, RowProgress* progress) {
  return Interior(source, kernel, progress, ConvolutionStoreClamped());
}

Region ConvolveInteriorInverted(const Region& source, const kernels::Kernel& kernel, RowProgress* progress) {
  return Interior(source, kernel, progress, ConvolutionStoreInverted());
}

Region FocusInterior(const Region& source, const kernels::Kernel& kernel, float amount,
                     RowProgress* progress) {
  return Interior(source, kernel, progress, engine::FocusStore(amount));
}

Region ConvolveRepeated(const Region& source, const kernels::Kernel& kernel, int passes,
                        RowProgress* progress) {
  if (kernel.Empty() || source.Empty()) return source;
  // The convolver reads and writes this single copy, so each stored row changes pixels that later
  // rows of the same pass read.
  Region work = source;
  KernelConvolver convolver = MakeConvolver(work, work, kernel);
  const ConvolutionBand& rows = convolver.RowBand(KernelConvolver::kInterior);
  const ConvolutionBand& columns = convolver.ColumnBand(KernelConvolver::kInterior);
  for (int pass = 0; pass < passes; ++pass)
    for (int y = rows.begin; y < rows.end; ++y) {
      if (progress) progress->StepRow();
      convolver.InteriorRowInPlace(y, ConvolutionStoreClamped());
    }
  Region out = WhiteLike(source);
  // Only the interior block is copied into the white region. With passes at 0 or below, or no
  // interior columns, nothing is copied.
  if (passes > 0 && !columns.empty())
    for (int y = rows.begin; y < rows.end; ++y)
      std::copy(work.At(columns.begin, y), work.At(columns.end, y), out.At(columns.begin, y));
  return out;
}

std::optional<int> ParseLeadingInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  // The sign is consumed only when a digit follows it; otherwise the next check returns nullopt.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int KernelCellValue(std::string_view text) {
  const int v = ParseLeadingInteger(text).value_or(0);
  // The result is limited to -32768..32767: "40000" gives 32767 and "abc" gives 0.
  return v > SHRT_MAX ? SHRT_MAX : v < SHRT_MIN ? SHRT_MIN : v;
}

Region CustomFilter(const Region& source, const int cells[121], std::optional<int> weight,
                    RowProgress* progress) {
  // A missing weight or a weight of 0 returns the source unchanged.
  if (!weight || *weight == 0) return source;
  return ConvolveInterior(source, kernels::CustomGrid(cells, *weight, kernels::RowOrder::kScreen), progress);
}

}  // namespace preview
