#include "tools/MaterialSelection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/Random.h"

namespace mosaic {

namespace {

// The selection threshold: starting from T = 255, each pass counts the
// distances below T, adds them to the running value S (which keeps the
// quotient of the pass before), divides S by the count and makes the result
// the next T. The loop ends once at most N distances lie below T or the
// count stays as it was; the threshold used is that of the pass before the
// last (255 when the loop ends after one or two passes). A pass that finds
// no distance ends the loop without dividing.
double SelectionThreshold(const std::vector<double>& distance, int n) {
  double threshold = 255.0, held = 255.0, running = 0.0, selection = 255.0;
  std::size_t count = 0;
  // Every pass that goes on changes the count; random and degenerate tables
  // end within about ten passes, the cap only keeps a pathological one finite.
  const std::size_t maxPasses = distance.size() + 16;
  for (std::size_t pass = 0; pass < maxPasses; ++pass) {
    const std::size_t previous = count;
    count = 0;
    for (double d : distance) {
      if (d < threshold) {
        running += d;
        ++count;
      }
    }
    selection = held;
    if (count == 0) break;
    running /= static_cast<double>(count);
    held = threshold;
    threshold = running;
    if (count <= static_cast<std::size_t>(n) || count == previous) break;
  }
  return selection;
}

}  // namespace

int NearestCandidates(const NearestInput& in, double red, double green, double blue, std::vector<double>& distance,
                      std::vector<int>& candidates) {
  const std::size_t materials = std::min({in.meanRed.size(), in.meanGreen.size(), in.meanBlue.size()});
  distance.clear();
  for (std::size_t i = 0; i < materials; ++i) {
    const bool on = i < in.enabled.size() && in.enabled[i] != 0;
    distance.push_back(on ? 0.01 * (in.weightRed * std::fabs(red - in.meanRed[i]) +
                                    in.weightGreen * std::fabs(green - in.meanGreen[i]) +
                                    in.weightBlue * std::fabs(blue - in.meanBlue[i]))
                          : 255.0);
  }
  const int n = std::max(in.candidateCount, 1);
  const double threshold = SelectionThreshold(distance, n);

  candidates.clear();
  for (std::size_t i = 0; i < materials && candidates.size() < static_cast<std::size_t>(n); ++i)
    if (distance[i] < threshold) candidates.push_back(static_cast<int>(i));
  if (!candidates.empty()) return -1;

  // No material is near enough: the nearest enabled one.
  int nearest = -1;
  for (std::size_t i = 0; i < materials; ++i) {
    if (i >= in.enabled.size() || in.enabled[i] == 0) continue;
    if (nearest < 0 || distance[i] < distance[static_cast<std::size_t>(nearest)]) nearest = static_cast<int>(i);
  }
  return nearest;
}

int DrawCandidate(const int* candidates, int m, int nearest) {
  return m > 0 ? candidates[m - 1 - crt::rand() % m] : nearest;
}

int PickNearest(const NearestInput& in, double red, double green, double blue, std::vector<double>& distance,
                std::vector<int>& candidates) {
  const int nearest = NearestCandidates(in, red, green, blue, distance, candidates);
  return DrawCandidate(candidates.data(), static_cast<int>(candidates.size()), nearest);
}

int PickSpread(const std::vector<int>& enabled, int enabledAtStart, int tiles, int n) {
  const int count = static_cast<int>(enabled.size());
  // In double as written; no tiles give no spread.
  const double x = tiles > 0 ? std::trunc(static_cast<double>(enabledAtStart) / tiles * n) : 0.0;
  int rank = -1;
  for (int i = 0; i < count; ++i) {
    if (enabled[i] == 0) continue;
    if (++rank == x) return i;
  }
  return x > count - 1 ? count - 1 : -1;
}

int NextInListOrder(const std::vector<int>& enabled, int& next) {
  const int count = static_cast<int>(enabled.size());
  if (count == 0) return -1;
  const int start = next >= 0 && next < count ? next : 0;
  for (int step = 0; step < count; ++step) {
    const int k = (start + step) % count;
    if (enabled[k] == 0) continue;
    next = k + 1 < count ? k + 1 : 0;
    return k;
  }
  return -1;
}

}  // namespace mosaic
