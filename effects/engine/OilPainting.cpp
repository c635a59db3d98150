// Oil painting: every pixel takes the colour of the first window pixel of the
// most frequent brightness class in the (2r + 1) x (2r + 1) window around it.
//
// Class K = trunc(0.59 green + 0.30 red + 0.11 blue) div roughness, summed in
// that order in double precision. Window cells run dy ascending (bottom row
// first), then dx ascending; a cell outside the picture reads the mirror
// image about the pixel, and on pictures smaller than the window the mirrored
// place is clamped to the edge. Ties go to the class met first; when every
// class occurs once the pixel keeps its own colour. Five passes (interior,
// bottom and top bands, left and right strips), one row frame per pass row:
// three times the height for any picture at least 2r + 1 pixels high.
//
// Counting the later cells of the same class for each cell and picking the
// first largest count gives the first cell of the first class of the largest
// frequency; a class histogram of the window finds the same cell in one scan,
// and along the interior of a row the histogram slides a column at a time.
// The dialog's preview runs the same window on its region (ViewRules.h), its
// rows top first and its grey sum in the order blue, green, red.
#include <algorithm>
#include <memory>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"
#include "effects/engine/ViewRules.h"

namespace {

// Source index of offset d about position p in 0 .. n - 1: p + d when inside,
// else p - d, clamped when that is outside too.
inline int Mirror(int p, int d, int n) {
  int q = p + d;
  if (q >= 0 && q < n) return q;
  q = p - d;
  return q < 0 ? 0 : q >= n ? n - 1 : q;
}

struct OilWindow {
  const engine::PixelView& view;
  int radius;
  const BYTE* keys;  // one class per pixel, rows of width
  int counts[256] = {};
  std::vector<int> rows;       // source rows of the window for the current pixel
  std::vector<long long> cells;  // pixel index of every cell, in cell order
  std::vector<BYTE> cellKeys;  // the class of every cell

  OilWindow(const engine::PixelView& image, int r, const BYTE* k)
      : view(image), radius(r), keys(k), rows(2 * r + 1), cells((2 * r + 1) * (2 * r + 1)),
        cellKeys(cells.size()) {}

  // The cell whose colour the pixel takes, or -1 for the pixel's own colour.
  int Choose() {
    const int n = static_cast<int>(cells.size());
    for (int i = 0; i < n; ++i) cellKeys[i] = keys[cells[i]];
    for (int i = 0; i < n; ++i) ++counts[cellKeys[i]];
    int best = 1, chosen = -1;
    for (int i = 0; i < n; ++i) {
      // Written as selects: which cell wins is data-dependent and would
      // defeat branch prediction.
      const int c = counts[cellKeys[i]];
      const bool better = c > best;
      chosen = better ? i : chosen;
      best = better ? c : best;
    }
    for (int i = 0; i < n; ++i) counts[cellKeys[i]] = 0;
    return chosen;
  }

  // Pixels x0 .. x1 - 1 of row y: the interior ones (window inside the
  // picture) by a histogram that slides along the row, the others cell by cell.
  void Row(int y, int x0, int x1) {
    if (y < 0 || y >= view.height) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, view.width);
    int a = x1, b = x1;  // the interior run
    if (y >= radius && y + radius < view.height) {
      a = std::min(std::max(x0, radius), x1);
      b = std::max(std::min(x1, view.width - radius), a);
    }
    for (int x = x0; x < a; ++x) EdgePixel(x, y);
    if (a < b) InteriorRun(y, a, b);
    for (int x = b; x < x1; ++x) EdgePixel(x, y);
  }

  void EdgePixel(int x, int y) {
    const int side = 2 * radius + 1;
    for (int dy = -radius; dy <= radius; ++dy) rows[dy + radius] = Mirror(y, dy, view.height);
    int i = 0;
    for (int r = 0; r < side; ++r)
      for (int dx = -radius; dx <= radius; ++dx) cells[i++] = static_cast<long long>(rows[r]) * view.width + Mirror(x, dx, view.width);
    const int chosen = Choose();
    const BYTE* from = chosen < 0 ? view.SourceAt(x, y)
                                  : view.SourceAt(Mirror(x, chosen % side - radius, view.width), rows[chosen / side]);
    Copy(x, y, from);
  }

  void Copy(int x, int y, const BYTE* from) {
    BYTE* to = view.TargetAt(x, y);
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
  }

  // Sliding window state: the frequency of every class, how many classes
  // have each frequency, and the largest frequency.
  int frequency[256] = {};
  std::vector<int> classesWith;
  int largest = 0;

  void Add(int key) {
    --classesWith[frequency[key]];
    const int f = ++frequency[key];
    ++classesWith[f];
    largest = f > largest ? f : largest;
  }
  void Remove(int key) {
    const int f = frequency[key]--;
    --classesWith[f];
    ++classesWith[f - 1];
    if (f == largest && classesWith[f] == 0) --largest;
  }
  // Adds (sign 1) or removes (sign -1) the window column at x for row y.
  void Column(int x, int y, int sign) {
    const BYTE* key = keys + static_cast<long long>(y - radius) * view.width + x;
    for (int dy = -radius; dy <= radius; ++dy, key += view.width) sign > 0 ? Add(*key) : Remove(*key);
  }

  // Interior pixels x0 .. x1 - 1 of row y. The pixel takes the colour of the
  // first cell, in cell order, whose class has the largest frequency: that is
  // the first cell of the first most frequent class, which the count of
  // later cells picks. A largest frequency of 1 keeps the pixel's colour.
  void InteriorRun(int y, int x0, int x1) {
    const int side = 2 * radius + 1;
    classesWith.assign(static_cast<std::size_t>(side) * side + 2, 0);
    classesWith[0] = 256;
    largest = 0;
    for (int x = x0 - radius; x <= x0 + radius; ++x) Column(x, y, 1);
    const long long stride = view.stride;
    for (int x = x0;; ++x) {
      const BYTE* from = view.SourceAt(x, y);
      if (largest > 1) {
        const BYTE* key = keys + static_cast<long long>(y - radius) * view.width + x - radius;
        int dy = 0, dx = 0;
        for (;; ++dx) {
          if (dx == side) dx = 0, ++dy, key += view.width - side;
          if (frequency[*key] == largest) break;
          ++key;
        }
        from += (dy - radius) * stride + (dx - radius) * 3LL;
      }
      Copy(x, y, from);
      if (x + 1 == x1) break;
      Column(x - radius, y, -1);
      Column(x + radius + 1, y, 1);
    }
    for (int x = x1 - 1 - radius; x <= x1 - 1 + radius; ++x) Column(x, y, -1);
  }
};

}  // namespace

void engine::OilPainting(const PixelView& v, int radius, int roughness, GreyOrder order, Rows rows) {
  // The roughness divides; a window needs a radius of 0 or more.
  if (roughness < 1 || radius < 0) return;
  // The class of every whole grey level, then of every pixel.
  const ByteTable classOf = MakeByteTable([roughness](int g) { return static_cast<BYTE>(g / roughness); });
  // Every entry is written below, so the block is left uninitialised.
  const std::unique_ptr<BYTE[]> keys(new BYTE[static_cast<std::size_t>(v.width) * v.height]);
  RowPool::Shared().ForEach(0, v.height, [&](int y, int) {
    const BYTE* p = v.SourceRow(y);
    BYTE* key = keys.get() + static_cast<std::size_t>(y) * v.width;
    for (int x = 0; x < v.width; ++x, p += 3) {
      const double grey = order == GreyOrder::GreenFirst ? 0.59 * p[1] + 0.30 * p[2] + 0.11 * p[0]
                                                         : 0.11 * p[0] + 0.59 * p[1] + 0.30 * p[2];
      key[x] = classOf[static_cast<BYTE>(static_cast<int>(grey))];
    }
  });
  // The rows of a pass read the source and write only their own pixels: they
  // run on every core, each thread with its own window.
  std::vector<std::unique_ptr<OilWindow>> windows(static_cast<std::size_t>(RowPool::Shared().Threads()));
  const int r = radius, w = v.width, h = v.height;
  const auto pass = [&](int y0, int y1, int x0, int x1) {
    RunFramedItems(std::max(y0, 0), std::min(y1, h - 1) + 1, [rows](int) {
      const OptionalRowFrame frame(rows);
      return true;
    }, [&](int y, int slot) {
      std::unique_ptr<OilWindow>& window = windows[static_cast<std::size_t>(slot)];
      if (!window) window = std::make_unique<OilWindow>(v, radius, keys.get());
      window->Row(y, x0, x1 + 1);
    });
  };
  pass(r, h - r - 2, r, w - r - 2);
  pass(0, r - 1, r, w - r - 2);
  pass(h - r - 1, h - 1, r, w - r - 2);
  pass(0, h - 1, 0, r - 1);
  pass(0, h - 1, w - r - 1, w - 1);
}

void CQvImage::OilPainting(int radius, int roughness) {
  // The roughness divides; a window needs a radius of 0 or more.
  if (roughness < 1 || radius < 0) return;
  if (!engine::BeginEffect(*this)) return;
  engine::OilPainting(engine::LayerView(*this), radius, roughness, engine::GreyOrder::GreenFirst,
                      engine::Rows::Framed);
}
