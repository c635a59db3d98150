// Retouch blur and detail: a separable Gaussian (GaussianWindow.h), rows
// first, then columns, each window one-sided and renormalised at the edges.
// Cancellable once per row in row passes and once per column in column passes
// ("処理を中止しました。" and FALSE), no progress. Between the two directions
// the row-blurred pixels are copied into basePixels, which keeps them. Rows
// and blocks of columns run on every core; the means add their rows in
// order on one thread, as their double sums require.
//   RetouchBlur(sigma): the column blur stored by the byte rule.
//   RetouchDetail(sigma, amount): (1 + amount) x r - amount x b, with r the
//     pixel of a private copy of the base taken at the start and b the
//     unstored column blur; then each channel's mean over the image is
//     shifted back to the base's mean. Double precision throughout.
#include <cstring>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/GaussianWindow.h"
#include "model/image/CQvImage.h"

namespace {

// Row blur from basePixels into pixels, rows on every core, each thread with
// its own copy of the window.
bool RowBlur(CQvImage& img, engine::GaussianWindow& window) {
  struct Slot {
    engine::GaussianWindow window;
    std::vector<double> q;
  };
  std::vector<Slot> slots(static_cast<std::size_t>(engine::Slots()),
                          Slot{window, std::vector<double>(static_cast<std::size_t>(img.width) * 3)});
  return engine::RunCancellableRowsInParallel(0, img.height, [&](int y, int slot) {
    Slot& s = slots[static_cast<std::size_t>(slot)];
    s.window.RowQuotients(engine::RowOf(img.basePixels, img, y), img.width, 0, img.width, s.q.data());
    BYTE* out = engine::RowOf(img.pixels, img, y);
    for (int i = 0; i < img.width * 3; ++i) out[i] = ByteRule(s.q[static_cast<std::size_t>(i)]);
  });
}

void CopyPixelsToBase(CQvImage& img) {
  std::memcpy(img.basePixels, img.pixels, static_cast<std::size_t>(img.LayerBytes()));
}

// Per-channel means (blue, green, red) of a layer, cancellable per row.
bool Means(const CQvImage& img, const BYTE* layer, double means[3]) {
  double sum[3] = {0, 0, 0};
  for (int y = 0; y < img.height; ++y) {
    if (!ContinueRow()) return false;
    const BYTE* p = engine::RowOf(layer, img, y);
    for (int x = 0; x < img.width; ++x, p += 3) {
      sum[0] += p[0];
      sum[1] += p[1];
      sum[2] += p[2];
    }
  }
  const double count = static_cast<double>(img.width) * img.height;
  for (int c = 0; c < 3; ++c) means[c] = count > 0 ? sum[c] / count : 0;
  return true;
}

}  // namespace

BOOL CQvImage::RetouchBlur(double sigma) {
  EnsurePixels();
  if (!basePixels) return TRUE;
  engine::GaussianWindow window(sigma);
  if (!RowBlur(*this, window)) return FALSE;
  CopyPixelsToBase(*this);
  const long long stride = Stride();
  return engine::CancellableColumnPass(
             window, basePixels, stride, height, 0, width, 0, height,
             [&](int y, int x0, int x1, const double* q) {
               BYTE* out = pixels + y * stride + x0 * 3;
               for (int i = 0; i < (x1 - x0) * 3; ++i) out[i] = ByteRule(q[i]);
             })
             ? TRUE
             : FALSE;
}

BOOL CQvImage::RetouchDetail(double sigma, float amount) {
  EnsurePixels();
  if (!basePixels) return TRUE;
  const std::vector<BYTE> reference(basePixels, basePixels + LayerBytes());
  double oldMeans[3];
  if (!Means(*this, basePixels, oldMeans)) return FALSE;
  engine::GaussianWindow window(sigma);
  if (!RowBlur(*this, window)) return FALSE;
  CopyPixelsToBase(*this);
  const long long stride = Stride();
  const double a = amount;
  const double keep = 1 + a;
  const bool done = engine::CancellableColumnPass(
      window, basePixels, stride, height, 0, width, 0, height,
      [&](int y, int x0, int x1, const double* q) {
        const BYTE* r = reference.data() + y * stride + x0 * 3;
        BYTE* out = pixels + y * stride + x0 * 3;
        for (int i = 0; i < (x1 - x0) * 3; ++i) out[i] = ByteRule(keep * r[i] - a * q[i]);
      });
  if (!done) return FALSE;
  double newMeans[3];
  if (!Means(*this, pixels, newMeans)) return FALSE;
  const double shift[3] = {newMeans[0] - oldMeans[0], newMeans[1] - oldMeans[1],
                           newMeans[2] - oldMeans[2]};
  return engine::RunCancellableRowsInParallel(0, height, [&](int y, int) {
    BYTE* p = engine::RowOf(pixels, *this, y);
    for (int x = 0; x < width; ++x, p += 3)
      for (int c = 0; c < 3; ++c) p[c] = ByteRule(p[c] - shift[c]);
  }) ? TRUE : FALSE;
}
