// Gaussian blurs restricted to the cut region (RegionFrame.h for the frame,
// GaussianWindow.h for the window). The whole rectangle is blurred, its taps
// reaching into the picture around it and leaving out what lies outside the
// image; then the rectangle's pixels outside the region are put back from a
// copy saved at the start, so the blur stops at the polygon's edge.
// basePixels is the buffer between the passes and keeps the blurred
// rectangle. Cancellable once per rectangle row in the row passes and once
// per column in the column pass ("処理を中止しました。" and FALSE).
//   RegionBlur: save, rows, copy to base, columns, copy to base, put back.
//   RegionBlurHorizontal: save, rows, copy to base, put back.
//   RegionBlurVertical: save, columns (of the unchanged base), copy, put back.
#include <cstring>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/GaussianWindow.h"
#include "effects/engine/RegionFrame.h"
#include "model/image/CQvImage.h"

namespace {

enum class Passes { kBoth, kRows, kColumns };

BOOL BlurRegion(CQvImage& img, CRgn* region, CRect* rect, double sigma, Passes passes) {
  if (!engine::BeginRegion(img, rect)) return TRUE;
  const CRect r = *rect;
  const int w = r.right > r.left ? r.right - r.left : 0;
  const long long stride = img.Stride();
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 3;

  // The rectangle of basePixels as it is now, row after row from the top member.
  std::vector<BYTE> saved(r.bottom > r.top ? static_cast<std::size_t>(r.bottom - r.top) * rowBytes : 0);
  if (!engine::RegionRows(r, [&](int y) {
        std::memcpy(saved.data() + (y - r.top) * rowBytes, img.basePixels + y * stride + r.left * 3,
                    rowBytes);
      }))
    return FALSE;

  engine::GaussianWindow window(sigma);
  const auto copyToBase = [&img] {
    std::memcpy(img.basePixels, img.pixels, static_cast<std::size_t>(img.LayerBytes()));
  };
  if (passes != Passes::kColumns) {
    // Rows on every core, each thread with its own copy of the window.
    struct Slot {
      engine::GaussianWindow window;
      std::vector<double> q;
    };
    std::vector<Slot> slots(static_cast<std::size_t>(engine::Slots()), Slot{window, std::vector<double>(rowBytes)});
    if (!engine::RunCancellableRowsInParallel(r.top, r.bottom, [&](int y, int slot) {
          Slot& s = slots[static_cast<std::size_t>(slot)];
          s.window.RowQuotients(img.basePixels + y * stride, img.width, r.left, r.right, s.q.data());
          BYTE* out = img.pixels + y * stride + r.left * 3;
          for (std::size_t i = 0; i < rowBytes; ++i) out[i] = ByteRule(s.q[i]);
        }))
      return FALSE;
    copyToBase();
  }
  if (passes != Passes::kRows) {
    if (!engine::CancellableColumnPass(window, img.basePixels, stride, img.height, r.left, r.right,
                                       r.top, r.bottom, [&](int y, int x0, int x1, const double* q) {
                                         BYTE* out = img.pixels + y * stride + x0 * 3;
                                         for (int i = 0; i < (x1 - x0) * 3; ++i) out[i] = ByteRule(q[i]);
                                       }))
      return FALSE;
    copyToBase();
  }

  // Put back every pixel of the rectangle that is not in the region.
  return engine::RegionRows(r, [&](int y) {
    const BYTE* from = saved.data() + (y - r.top) * rowBytes;
    BYTE* out = img.pixels + y * stride + r.left * 3;
    int x = r.left;
    const auto putBack = [&](int end) {
      if (end > x) std::memcpy(out + (x - r.left) * 3, from + (x - r.left) * 3, static_cast<std::size_t>(end - x) * 3);
    };
    engine::RegionRuns(*region, r, y, [&](int x0, int x1) {
      putBack(x0);
      x = x1;
    });
    putBack(r.right);
  }) ? TRUE : FALSE;
}

}  // namespace

BOOL CQvImage::RegionBlur(CRgn* region, CRect* rect, double sigma) {
  return BlurRegion(*this, region, rect, sigma, Passes::kBoth);
}

BOOL CQvImage::RegionBlurHorizontal(CRgn* region, CRect* rect, double sigma) {
  return BlurRegion(*this, region, rect, sigma, Passes::kRows);
}

BOOL CQvImage::RegionBlurVertical(CRgn* region, CRect* rect, double sigma) {
  return BlurRegion(*this, region, rect, sigma, Passes::kColumns);
}
