// Light diffusion: every pixel with a channel at or above the threshold is a
// light source that spreads its own colour over the pixels around it, fading
// linearly to the picture at the radius. Per channel, a target at distance
// e = sqrt(q), q = dx^2 + dy^2 < r^2, offered v = trunc(S / r x (r - e) +
// e x (T / r)) (double; S the source's base byte, T the target's) takes it
// when v is greater than what pixels holds, so overlapping glows keep the
// brightest value. The shape marks which offsets receive light: the whole
// disc (cloud) or one, two or three lines through the source. Rows count
// from the bottom, angles counter-clockwise; one progress step per row of
// sources. pixels must hold the input picture, as in the normal effect flow.
//
// Speed, without changing a byte: the marked offsets, their distances and
// r - e are listed once per call as runs of columns per row offset. For the
// disc, a source none of whose four neighbours is a weaker source (or no
// source) in a channel spreads nothing there beyond its own pixel: every other
// target is strictly closer to one of those neighbours, which offers at least
// as much light. This holds when no target starts darker than its base, which
// is checked first; otherwise every source spreads.
#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "model/image/CQvImage.h"

namespace {

constexpr double kPi = 3.14159265358979;

// Marks the offsets of the line of the given angle in a (2r + 1)^2 grid.
void MarkLine(std::vector<char>& marked, int r, double angle) {
  const int side = 2 * r + 1;
  auto mark = [&](int dx, int dy) {
    if (dx >= -r && dx <= r && dy >= -r && dy <= r) marked[(dy + r) * side + (dx + r)] = 1;
  };
  if (std::fabs(angle) <= kPi * 0.25) {
    const double slope = std::tan(angle);
    for (int dx = -r; dx <= r; ++dx) mark(dx, static_cast<int>(slope * dx));
  } else {
    const double slope = std::tan(kPi * 0.5 - angle);
    for (int dy = -r; dy <= r; ++dy) mark(static_cast<int>(dy * slope), dy);
  }
}

// A run of marked offsets dx = firstDx .. firstDx + count - 1 at row offset dy,
// with e and r - e for each.
struct OffsetRun {
  int dy;
  int firstDx;
  int count;
  size_t index;  // into the distance tables
};

struct OffsetList {
  std::vector<OffsetRun> runs;
  std::vector<double> distance;   // e
  std::vector<double> remaining;  // r - e
};

// The marked offsets inside the open disc q < r^2 (an empty mark grid marks
// the whole disc).
OffsetList ListOffsets(int r, const std::vector<char>* marked) {
  OffsetList list;
  const int side = 2 * r + 1;
  const long long limit = static_cast<long long>(r) * r;
  for (int dy = -r; dy <= r; ++dy) {
    OffsetRun run{dy, 0, 0, 0};
    auto close = [&] {
      if (run.count > 0) list.runs.push_back(run);
      run.count = 0;
    };
    for (int dx = -r; dx <= r; ++dx) {
      const long long q = static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy;
      const bool in = q < limit && (!marked || (*marked)[(dy + r) * side + (dx + r)]);
      if (!in) {
        close();
        continue;
      }
      if (run.count == 0) {
        run.firstDx = dx;
        run.index = list.distance.size();
      }
      ++run.count;
      const double e = std::sqrt(static_cast<double>(q));
      list.distance.push_back(e);
      list.remaining.push_back(r - e);
    }
    close();
  }
  return list;
}

class LightSpreader {
 public:
  LightSpreader(CQvImage& img, int radius, BYTE threshold, OffsetList offsets, bool disc)
      : img_(img), r_(radius), t_(threshold), offsets_(std::move(offsets)) {
    for (int v = 0; v < 256; ++v) targetTerm_[v] = v / static_cast<double>(r_);
    prune_ = disc && NoTargetBelowBase();
  }

  void Run() {
    engine::RunRows(img_, [&](int y) {
      const BYTE* base = engine::RowOf(img_.basePixels, img_, y);
      for (int x = 0; x < img_.width; ++x) {
        if (!IsSource(base + x * 3)) continue;
        for (int c = 0; c < 3; ++c) {
          if (prune_ && Dominated(x, y, c)) SpreadOwn(x, y, c);
          else Spread(x, y, c);
        }
      }
    });
  }

 private:
  bool IsSource(const BYTE* p) const { return p[0] >= t_ || p[1] >= t_ || p[2] >= t_; }

  bool NoTargetBelowBase() const {
    for (int y = 0; y < img_.height; ++y) {
      const BYTE* base = engine::RowOf(img_.basePixels, img_, y);
      const BYTE* out = engine::RowOf(img_.pixels, img_, y);
      for (int i = 0; i < img_.width * 3; ++i)
        if (out[i] < base[i]) return false;
    }
    return true;
  }

  // True when every neighbour inside the picture is a source at least as
  // bright in channel c.
  bool Dominated(int x, int y, int c) const {
    const BYTE* p = engine::RowOf(img_.basePixels, img_, y) + x * 3;
    const long long stride = img_.Stride();
    const BYTE s = p[c];
    auto covers = [&](const BYTE* n) { return IsSource(n) && n[c] >= s; };
    if (x > 0 && !covers(p - 3)) return false;
    if (x + 1 < img_.width && !covers(p + 3)) return false;
    if (y > 0 && !covers(p - stride)) return false;
    if (y + 1 < img_.height && !covers(p + stride)) return false;
    return true;
  }

  void Offer(BYTE* out, double value) {
    const BYTE v = static_cast<BYTE>(static_cast<int>(value));
    if (*out < v) *out = v;
  }

  // The source's own pixel (offset (0, 0), e = 0).
  void SpreadOwn(int x, int y, int c) {
    const long long at = y * img_.Stride() + x * 3 + c;
    const BYTE s = img_.basePixels[at];
    Offer(img_.pixels + at, s / static_cast<double>(r_) * (r_ - 0.0) +
                                0.0 * targetTerm_[img_.basePixels[at]]);
  }

  void Spread(int x, int y, int c) {
    const long long stride = img_.Stride();
    const double sourceTerm = img_.basePixels[y * stride + x * 3 + c] / static_cast<double>(r_);
    for (const OffsetRun& run : offsets_.runs) {
      const int ty = y + run.dy;
      if (ty < 0 || ty >= img_.height) continue;
      const int first = std::max(0, -(x + run.firstDx));
      const int last = std::min(run.count, img_.width - (x + run.firstDx));
      if (first >= last) continue;
      const long long at = ty * stride + (x + run.firstDx + first) * 3 + c;
      const BYTE* base = img_.basePixels + at;
      BYTE* out = img_.pixels + at;
      const double* e = offsets_.distance.data() + run.index + first;
      const double* rest = offsets_.remaining.data() + run.index + first;
      for (int i = 0; i < last - first; ++i)
        Offer(out + i * 3, sourceTerm * rest[i] + e[i] * targetTerm_[base[i * 3]]);
    }
  }

  CQvImage& img_;
  int r_;
  BYTE t_;
  OffsetList offsets_;
  double targetTerm_[256];  // T / r
  bool prune_ = false;
};

void DiffuseLight(CQvImage& img, int radius, BYTE threshold, const std::vector<double>& angles,
                  bool disc) {
  if (!engine::BeginEffect(img)) return;
  // A radius below 1 marks no offset: only the row frames run.
  const int r = std::max(radius, 0);
  std::vector<char> marked;
  if (!disc) {
    marked.assign(static_cast<size_t>(2 * r + 1) * (2 * r + 1), 0);
    for (double angle : angles) MarkLine(marked, r, angle);
  }
  LightSpreader spreader(img, radius, threshold, ListOffsets(radius > 0 ? r : 0, disc ? nullptr : &marked),
                         disc);
  spreader.Run();
}

}  // namespace

void CQvImage::LightCloud(int radius, BYTE threshold) { DiffuseLight(*this, radius, threshold, {}, true); }

void CQvImage::LightLine(int radius, double angle, BYTE threshold) {
  DiffuseLight(*this, radius, threshold, {angle}, false);
}

void CQvImage::LightCross(int radius, double angle1, double angle2, BYTE threshold) {
  DiffuseLight(*this, radius, threshold, {angle1, angle2}, false);
}

void CQvImage::LightSnow(int radius, double angle1, double angle2, double angle3, BYTE threshold) {
  DiffuseLight(*this, radius, threshold, {angle1, angle2, angle3}, false);
}
