// Printed matter: the picture printed in two or three flat colours (ink, a
// half tone (ink + paper) / 2 per channel rounded down, paper; single-colour
// prints use white paper), judged on Y = 0.11 blue + 0.59 green + 0.3 red in
// double, blue and green added first, never rounded. Ordered prints compare
// trunc(Y) with an n x n threshold matrix indexed by stored row (from the
// bottom) and column. Diffusion prints decide rows and columns 2 .. size-3,
// adding to Y the errors Y(base) - Y(pixels) of twelve earlier neighbours
// weighted 1 3 5 3 1 / 3 5 7 5 3 / 5 7 over 48, then copy the two outer rows
// and columns from two places in. One progress step per ordered row and per
// decided diffusion row.
#include <cstring>
#include <vector>

#include "effects/engine/EffectFrame.h"
#include "effects/engine/EngineMath.h"
#include "model/image/CQvImage.h"

namespace {

using engine::GreyBlueFirst;

// The three colours of a print as blue, green, red bytes, with their Y.
struct PrintColours {
  BYTE dark[3];
  BYTE middle[3];
  BYTE light[3];
  double darkY, middleY, lightY;

  PrintColours(int ink, int paper) {
    const COLORREF i = static_cast<COLORREF>(ink), p = static_cast<COLORREF>(paper);
    const BYTE inkBgr[3] = {GetBValue(i), GetGValue(i), GetRValue(i)};
    const BYTE paperBgr[3] = {GetBValue(p), GetGValue(p), GetRValue(p)};
    for (int c = 0; c < 3; ++c) {
      dark[c] = inkBgr[c];
      light[c] = paperBgr[c];
      middle[c] = static_cast<BYTE>((inkBgr[c] + paperBgr[c]) / 2);
    }
    darkY = GreyBlueFirst(dark);
    middleY = GreyBlueFirst(middle);
    lightY = GreyBlueFirst(light);
  }
};

constexpr int kWhitePaper = 0xFFFFFF;

inline void Put(BYTE* out, const BYTE* colour) {
  out[0] = colour[0];
  out[1] = colour[1];
  out[2] = colour[2];
}

void PrintOrdered(CQvImage& img, const int* matrix, int n, const PrintColours& colours) {
  if (!engine::BeginEffect(img)) return;
  if (!matrix || n < 1) return;  // a matrix of no size has no thresholds
  engine::RunRows(img, [&](int y) {
    const int* thresholds = matrix + (y % n) * n;
    const BYTE* base = engine::RowOf(img.basePixels, img, y);
    BYTE* out = engine::RowOf(img.pixels, img, y);
    for (int x = 0; x < img.width; ++x, base += 3, out += 3) {
      const int v = static_cast<int>(GreyBlueFirst(base));
      Put(out, v > thresholds[x % n] ? colours.light : colours.dark);
    }
  });
}

// The weighted errors of one decided pixel are summed row y-2 from left to
// right, then row y-1 from left to right, then (-2, 0) and (-1, 0): the two
// terms of the pixel's own row, which wait for the pixel just decided, come
// last, so the ten others are summed while it is being decided.
void PrintDiffusion(CQvImage& img, const PrintColours& colours, bool threeLevels) {
  if (!engine::BeginEffect(img)) return;
  const int w = img.width;
  const int h = img.height;
  const long long stride = img.Stride();
  // Errors Y(base) - Y(pixels) of rows y-2, y-1 and y, in a ring of three.
  std::vector<double> ring(static_cast<size_t>(w > 0 ? w : 0) * 3);
  auto errors = [&](int y) { return ring.data() + static_cast<size_t>(y % 3) * w; };
  auto fillErrors = [&](int y, int from, int to) {
    const BYTE* base = img.basePixels + y * stride;
    const BYTE* out = img.pixels + y * stride;
    double* e = errors(y);
    for (int x = from; x < to; ++x) e[x] = GreyBlueFirst(base + x * 3) - GreyBlueFirst(out + x * 3);
  };
  const bool decides = w > 4;
  if (h > 4 && decides) {
    fillErrors(0, 0, w);
    fillErrors(1, 0, w);
  }
  for (int y = 2; y <= h - 3; ++y) {
    RowFrame frame;
    if (!decides) continue;
    const double* e2 = errors(y - 2);
    const double* e1 = errors(y - 1);
    double* e0 = errors(y);
    fillErrors(y, 0, 2);
    const BYTE* base = img.basePixels + y * stride;
    BYTE* out = img.pixels + y * stride;
    for (int x = 2; x <= w - 3; ++x) {
      const double earlier = 1 * e2[x - 2] + 3 * e2[x - 1] + 5 * e2[x] + 3 * e2[x + 1] +
                             1 * e2[x + 2] + 3 * e1[x - 2] + 5 * e1[x - 1] + 7 * e1[x] +
                             5 * e1[x + 1] + 3 * e1[x + 2];
      const double sum = earlier + 5 * e0[x - 2] + 7 * e0[x - 1];
      const double own = GreyBlueFirst(base + x * 3);
      const int v = static_cast<int>(own + sum * 0.020833333333333332);
      const BYTE* colour;
      double colourY;
      if (threeLevels ? v >= 171 : v >= 128) {
        colour = colours.light, colourY = colours.lightY;
      } else if (threeLevels && v > 85) {
        colour = colours.middle, colourY = colours.middleY;
      } else {
        colour = colours.dark, colourY = colours.darkY;
      }
      Put(out + x * 3, colour);
      e0[x] = own - colourY;
    }
    fillErrors(y, w - 2, w);
  }
  // A picture under 4 pixels high or wide has no two rows or columns two
  // places in to copy from; it keeps the input picture.
  if (w < 4 || h < 4) {
    for (int y = 0; y < h; ++y)
      std::memmove(img.pixels + y * stride, img.basePixels + y * stride, static_cast<size_t>(w) * 3);
    return;
  }
  const int rowPairs[4][2] = {{0, 2}, {1, 3}, {h - 2, h - 4}, {h - 1, h - 3}};
  for (const auto& pair : rowPairs)
    std::memmove(img.pixels + pair[0] * stride, img.pixels + pair[1] * stride,
                 static_cast<size_t>(w) * 3);
  const int columnPairs[4][2] = {{0, 2}, {1, 3}, {w - 2, w - 4}, {w - 1, w - 3}};
  for (int y = 0; y < h; ++y) {
    BYTE* row = img.pixels + y * stride;
    for (const auto& pair : columnPairs) Put(row + pair[0] * 3, row + pair[1] * 3);
  }
}

}  // namespace

void CQvImage::PrintSingleColorOrdered(const int* matrix, int order, int ink) {
  PrintOrdered(*this, matrix, order, PrintColours(ink, kWhitePaper));
}

void CQvImage::PrintSingleColorDiffusion(int ink) {
  PrintDiffusion(*this, PrintColours(ink, kWhitePaper), false);
}

void CQvImage::PrintSingleColorThreeLevel(int ink) {
  PrintDiffusion(*this, PrintColours(ink, kWhitePaper), true);
}

void CQvImage::PrintTwoColorOrdered(const int* matrix, int order, int ink, int paper) {
  PrintOrdered(*this, matrix, order, PrintColours(ink, paper));
}

void CQvImage::PrintTwoColorDiffusion(int ink, int paper) {
  PrintDiffusion(*this, PrintColours(ink, paper), false);
}

void CQvImage::PrintTwoColorThreeLevel(int ink, int paper) {
  PrintDiffusion(*this, PrintColours(ink, paper), true);
}
