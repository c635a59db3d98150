// Gaussian previews (GaussianPreviews.h). Both walk the region's own rows,
// top first: the blur dialog's passes run the whole-picture gaussian's pass
// on them, and the detail preview its window, so a column sum adds the rows
// above a pixel before those below it, as the dialogs read their regions.
#include "effects/previews/GaussianPreviews.h"

#include <vector>

#include "effects/engine/GaussianPass.h"
#include "effects/engine/GaussianWindow.h"
#include "effects/previews/RegionRows.h"
#include "platform/core/ByteRule.h"

namespace preview {

namespace {

// One pass over the region's rows top first.
void Pass(const Region& from, Region& to, double sigma, engine::GaussianAxis axis) {
  engine::GaussianPass(ScreenView(from, to), sigma, axis, engine::Rows::Plain);
}

void Means(const Region& region, double means[3]) {
  double sum[3] = {0, 0, 0};
  for (size_t i = 0; i < region.bgr.size(); i += 3)
    for (int c = 0; c < 3; ++c) sum[c] += region.bgr[i + c];
  const double count = static_cast<double>(region.width) * region.height;
  for (int c = 0; c < 3; ++c) means[c] = sum[c] / count;
}

}  // namespace

Region Gaussian(const Region& source, double sigma, GaussianAxes axes) {
  if (source.Empty()) return source;
  Region blurred(source.width, source.height);
  switch (axes) {
    case GaussianAxes::kRows:
      Pass(source, blurred, sigma, engine::GaussianAxis::kRows);
      break;
    case GaussianAxes::kColumns:
      Pass(source, blurred, sigma, engine::GaussianAxis::kColumns);
      break;
    case GaussianAxes::kBoth: {
      Region rows(source.width, source.height);
      Pass(source, rows, sigma, engine::GaussianAxis::kRows);
      Pass(rows, blurred, sigma, engine::GaussianAxis::kColumns);
      break;
    }
  }
  return blurred;
}

Region Detail(const Region& source, int sigma, float amount) {
  if (source.Empty()) return source;
  const int w = source.width, h = source.height;
  double oldMeans[3];
  Means(source, oldMeans);
  engine::GaussianWindow window(sigma);

  Region rows(w, h);
  std::vector<double> q(static_cast<size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    window.RowQuotients(source.Row(y), w, 0, w, q.data());
    BYTE* out = rows.Row(y);
    for (int i = 0; i < w * 3; ++i) out[i] = ByteRule(q[static_cast<size_t>(i)]);
  }

  // The column pass walks the region's own rows, top first, so each sum adds
  // the rows above the pixel before those below it, as the preview reads
  // its rows; the full effect adds them from the bottom up, which rounds
  // differently for some sums.
  Region out(w, h);
  const double a = amount;
  const double keep = 1 + a;
  window.ColumnQuotients(rows.Row(0), 3LL * w, h, 0, w, 0, h, [&](int y, const double* column) {
    const BYTE* v = source.Row(y);
    BYTE* o = out.Row(y);
    for (int i = 0; i < w * 3; ++i) o[i] = ByteRule(keep * v[i] - a * ByteRule(column[i]));
  });

  double newMeans[3];
  Means(out, newMeans);
  const double shift[3] = {newMeans[0] - oldMeans[0], newMeans[1] - oldMeans[1], newMeans[2] - oldMeans[2]};
  for (size_t i = 0; i < out.bgr.size(); i += 3)
    for (int c = 0; c < 3; ++c) out.bgr[i + c] = ByteRule(out.bgr[i + c] - shift[c]);
  return out;
}

}  // namespace preview
