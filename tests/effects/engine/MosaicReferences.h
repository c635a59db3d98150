// Straightforward readings shared by the mosaic tests: a polygon tile tested
// pixel by pixel with PtInRegion over its box, and the progress an operation
// adds to a wide bar.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "platform/gdi/CRgn.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

namespace mosaicref {

// Pixel (x, y) is a member when it lies in the box (both ends included) and
// the image, and the region of the vertices contains it.
inline std::vector<CPoint> Members(const std::vector<CPoint>& v, int left, int bottom, int right, int top,
                                   int width, int height) {
  CRgn region;
  region.CreatePolygonRgn(v.data(), static_cast<int>(v.size()), ALTERNATE);
  std::vector<CPoint> out;
  for (int y = bottom; y <= top; ++y)
    for (int x = left; x <= right; ++x)
      if (x >= 0 && x < width && y >= 0 && y < height && region.PtInRegion(x, y)) out.push_back({x, y});
  return out;
}

// Paints the members in their integer mean of base (nothing when there are
// none); counts each painted pixel in coverage (width x height) when given.
inline void MeanTile(const enginetest::Layer& base, enginetest::Layer& out, const std::vector<CPoint>& members,
                     std::vector<int>* coverage = nullptr) {
  if (members.empty()) return;
  long long sum[3] = {0, 0, 0};
  for (const CPoint& p : members)
    for (int c = 0; c < 3; ++c) sum[c] += base.at(p.x, p.y, c);
  const long long n = static_cast<long long>(members.size());
  for (const CPoint& p : members) {
    for (int c = 0; c < 3; ++c) out.at(p.x, p.y, c) = static_cast<BYTE>(sum[c] / n);
    if (coverage) ++(*coverage)[static_cast<std::size_t>(p.y) * base.width + p.x];
  }
}

// Copies basePixels into a fresh pixels layer, as the effect commands do
// before an operation runs.
inline void PixelsFromBase(CQvImage& img) {
  img.EnsurePixels();
  std::memcpy(img.pixels, img.basePixels, static_cast<std::size_t>(img.LayerBytes()));
}

// The progress an operation adds, on a bar of 0 .. 1 000 000 from 0.
inline int ProgressOf(const std::function<void()>& op) {
  ui::TestHost host;
  host.progress.SetRange(0, 1000000);
  host.progress.SetPos(0);
  op();
  return host.progress.Pos();
}

}  // namespace mosaicref
