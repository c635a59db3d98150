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
// The dialog previews run the same rule on their regions in extended
// precision (LightDiffusion.h).
//
// Speed, without changing a byte: the marked offsets, their distances and
// r - e are listed once per call as runs of columns per row offset. For the
// disc, a source lights only its cell: the targets that no nearby source at
// least as bright (in that channel) is strictly closer to. Any other target
// gets at least as much from that neighbour, or from the one that in turn is
// closer still. This holds when no target starts darker than its base, which
// is checked first; otherwise every source lights its whole disc. In extended
// precision the value is computed in double first, and again in long double
// only where it lies within 1e-9 of an integer and could change the target:
// the two differ by far less, so elsewhere they truncate alike.
#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/LightDiffusion.h"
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

// Floor of a / d for d > 0.
inline int FloorDiv(int a, int d) { return a >= 0 ? a / d : -((-a + d - 1) / d); }

template <bool kExtended>
class LightSpreader {
 public:
  LightSpreader(const engine::PixelView& v, int radius, BYTE threshold, OffsetList offsets, bool disc)
      : v_(v), r_(radius), t_(threshold), offsets_(std::move(offsets)) {
    for (int i = 0; i < 256; ++i) targetTerm_[i] = i / static_cast<double>(r_);
    if (disc && r_ > 0 && NoTargetBelowBase()) BuildCellLimits();
  }

  void Run(engine::Rows rows, const std::function<void()>& beforeRow) {
    if (beforeRow || RowPool::Shared().Threads() <= 1) {
      for (int y = 0; y < v_.height; ++y) {
        const engine::OptionalRowFrame frame(rows);
        if (beforeRow) beforeRow();
        SourceRow(y);
      }
      return;
    }
    // A target ends with the largest value offered to it, whatever the order
    // of the sources. Sources in blocks of at least 2r rows light targets
    // less than r rows away, so two blocks with one between them never touch
    // the same target: the even blocks run side by side on every core, then
    // the odd ones, with one row frame per source row as before.
    const int block = std::max(2 * r_, 16);
    const int blocks = (v_.height + block - 1) / block;
    for (int parity = 0; parity < 2; ++parity) {
      const auto rowsOf = [&](int item, int& first, int& end) {
        first = (2 * item + parity) * block;
        end = std::min(v_.height, first + block);
      };
      RunFramedItems(0, (blocks - parity + 1) / 2, [&](int item) {
        int first, end;
        rowsOf(item, first, end);
        for (int y = first; y < end; ++y) const engine::OptionalRowFrame frame(rows);
        return true;
      }, [&](int item, int) {
        int first, end;
        rowsOf(item, first, end);
        for (int y = first; y < end; ++y) SourceRow(y);
      });
    }
  }

 private:
  // A neighbour at (ux, uy) of a source that is itself a source at least as
  // bright in a channel is strictly closer than the source to every target
  // t (relative to the source) with 2 t.u > |u|^2, and offers it at least as
  // much light. The targets it does not take form, row by row, a bound on dx
  // (ux != 0) or the whole row or nothing (ux == 0); their intersection over
  // the covering neighbours is the source's cell, one run of columns per row.
  struct Neighbour {
    int ux;
    int uy;
    std::vector<int> limit;  // per dy + r: hi bound (ux > 0), lo bound (ux < 0), row open (ux == 0)
  };
  static constexpr int kCellReach = 3;

  void BuildCellLimits() {
    for (int uy = -kCellReach; uy <= kCellReach; ++uy)
      for (int ux = -kCellReach; ux <= kCellReach; ++ux) {
        if (ux == 0 && uy == 0) continue;
        Neighbour n{ux, uy, std::vector<int>(2 * r_ + 1)};
        for (int dy = -r_; dy <= r_; ++dy) {
          // Not taken by the neighbour: 2 (dx ux + dy uy) <= ux^2 + uy^2.
          const int rest = ux * ux + uy * uy - 2 * dy * uy;
          int& limit = n.limit[dy + r_];
          if (ux > 0) limit = FloorDiv(rest, 2 * ux);
          else if (ux < 0) limit = -FloorDiv(rest, -2 * ux);
          else limit = rest >= 0;
        }
        neighbours_.push_back(std::move(n));
      }
  }

  bool IsSource(const BYTE* p) const { return p[0] >= t_ || p[1] >= t_ || p[2] >= t_; }

  void SourceRow(int y) {
    const BYTE* base = v_.SourceRow(y);
    for (int x = 0; x < v_.width; ++x) {
      if (!IsSource(base + x * 3)) continue;
      for (int c = 0; c < 3; ++c) Spread(x, y, c);
    }
  }

  // The cell argument needs every target to start at least at its base
  // value: light no brighter than the target's own base then never shows.
  bool NoTargetBelowBase() const {
    for (int y = 0; y < v_.height; ++y) {
      const BYTE* base = v_.SourceRow(y);
      const BYTE* out = v_.TargetRow(y);
      for (int i = 0; i < v_.width * 3; ++i)
        if (out[i] < base[i]) return false;
    }
    return true;
  }

  // The value in long double, as (r - d) x (S / r) + d x (T / r).
  int ExtendedValue(int source, int target, long long q) const {
    const long double r = r_;
    const long double d = std::sqrt(static_cast<long double>(q));
    return static_cast<int>((r - d) * (source / r) + d * (target / r));
  }

  void Spread(int x, int y, int c) {
    const long long stride = v_.stride;
    const BYTE* source = v_.source + y * stride + x * 3;
    // The neighbours that take part of this source's light.
    const Neighbour* covering[4 * kCellReach * (kCellReach + 1)];
    int coveringCount = 0;
    for (const Neighbour& n : neighbours_) {
      const int nx = x + n.ux, ny = y + n.uy;
      if (nx < 0 || nx >= v_.width || ny < 0 || ny >= v_.height) continue;
      const BYTE* p = v_.source + ny * stride + nx * 3;
      if (IsSource(p) && p[c] >= source[c]) covering[coveringCount++] = &n;
    }
    const double sourceTerm = source[c] / static_cast<double>(r_);
    // Lights the targets of one run that lie in the image and in the cell;
    // false when there are none.
    auto lightRun = [&](const OffsetRun& run) {
      const int ty = y + run.dy;
      if (ty < 0 || ty >= v_.height) return false;
      int lo = std::max(run.firstDx, -x);
      int hi = std::min(run.firstDx + run.count - 1, v_.width - 1 - x);
      for (int i = 0; i < coveringCount && lo <= hi; ++i) {
        const Neighbour& n = *covering[i];
        const int limit = n.limit[run.dy + r_];
        if (n.ux > 0) hi = std::min(hi, limit);
        else if (n.ux < 0) lo = std::max(lo, limit);
        else if (!limit) hi = lo - 1;
      }
      if (lo > hi) return false;
      const long long at = ty * stride + (x + lo) * 3 + c;
      const BYTE* base = v_.source + at;
      BYTE* out = v_.target + at;
      const size_t index = run.index + (lo - run.firstDx);
      const double* e = offsets_.distance.data() + index;
      const double* rest = offsets_.remaining.data() + index;
      for (int i = 0; i <= hi - lo; ++i) {
        const double value = sourceTerm * rest[i] + e[i] * targetTerm_[base[i * 3]];
        if constexpr (kExtended) {
          // Near an integer n the extended value truncates to n - 1 or n;
          // only when n could raise the target is it computed again.
          const int nearest = static_cast<int>(value + 0.5);
          if (std::fabs(value - nearest) < 1e-9) {
            if (out[i * 3] >= nearest) continue;
            const long long dx = lo + i;
            const int v = ExtendedValue(source[c], base[i * 3], dx * dx + static_cast<long long>(run.dy) * run.dy);
            if (out[i * 3] < v) out[i * 3] = static_cast<BYTE>(v);
            continue;
          }
        }
        const BYTE v = static_cast<BYTE>(static_cast<int>(value));
        if (out[i * 3] < v) out[i * 3] = v;
      }
      return true;
    };
    if (coveringCount == 0) {
      for (const OffsetRun& run : offsets_.runs) lightRun(run);
      return;
    }
    // A disc has one run per row offset, dy = -(r - 1) .. r - 1. Cell, disc
    // and image are convex, so the rows that get light form one interval
    // around the source's own row: walk out from it until a row gets none.
    const int centre = r_ - 1;
    for (int i = centre; i < static_cast<int>(offsets_.runs.size()) && lightRun(offsets_.runs[i]); ++i) {
    }
    for (int i = centre - 1; i >= 0 && lightRun(offsets_.runs[i]); --i) {
    }
  }

  engine::PixelView v_;
  int r_;
  BYTE t_;
  OffsetList offsets_;
  double targetTerm_[256];  // T / r
  std::vector<Neighbour> neighbours_;  // empty: every source lights its whole shape
};

template <bool kExtended>
void Diffuse(const engine::PixelView& v, int radius, BYTE threshold, std::span<const double> angles, bool disc,
             engine::Rows rows, const std::function<void()>& beforeRow) {
  // A radius below 1 marks no offset: only the rows run.
  const int r = std::max(radius, 0);
  std::vector<char> marked;
  if (!disc) {
    marked.assign(static_cast<size_t>(2 * r + 1) * (2 * r + 1), 0);
    for (double angle : angles) MarkLine(marked, r, angle);
  }
  LightSpreader<kExtended> spreader(v, radius, threshold,
                                    ListOffsets(radius > 0 ? r : 0, disc ? nullptr : &marked), disc);
  spreader.Run(rows, beforeRow);
}

void DiffuseLight(CQvImage& img, int radius, BYTE threshold, std::span<const double> angles, bool disc) {
  if (!engine::BeginEffect(img)) return;
  engine::DiffuseLight(engine::LayerView(img), radius, threshold, angles, disc, engine::GlowPrecision::Double,
                       engine::Rows::Framed);
}

}  // namespace

namespace engine {

void DiffuseLight(const PixelView& v, int radius, BYTE threshold, std::span<const double> angles, bool disc,
                  GlowPrecision precision, Rows rows, const std::function<void()>& beforeRow) {
  if (precision == GlowPrecision::Extended)
    Diffuse<true>(v, radius, threshold, angles, disc, rows, beforeRow);
  else
    Diffuse<false>(v, radius, threshold, angles, disc, rows, beforeRow);
}

}  // namespace engine

void CQvImage::LightCloud(int radius, BYTE threshold) { DiffuseLight(*this, radius, threshold, {}, true); }

void CQvImage::LightLine(int radius, double angle, BYTE threshold) {
  const double angles[] = {angle};
  DiffuseLight(*this, radius, threshold, angles, false);
}

void CQvImage::LightCross(int radius, double angle1, double angle2, BYTE threshold) {
  const double angles[] = {angle1, angle2};
  DiffuseLight(*this, radius, threshold, angles, false);
}

void CQvImage::LightSnow(int radius, double angle1, double angle2, double angle3, BYTE threshold) {
  const double angles[] = {angle1, angle2, angle3};
  DiffuseLight(*this, radius, threshold, angles, false);
}
