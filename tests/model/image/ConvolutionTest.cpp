#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "model/image/CQvImage.h"
#include "model/image/ConvolutionKernel.h"
#include "platform/ui/TestHost.h"
#include "tests/support/PoolThreads.h"

namespace {

void RandomLayer(const CQvImage& img, BYTE*& layer, unsigned seed) {
  layer = img.AllocLayer(false);
  std::mt19937 gen(seed);
  for (long long i = 0; i < img.LayerBytes(); ++i) layer[i] = static_cast<BYTE>(gen());
}

CQvImage* MakeImage(int w, int h) {
  auto* img = new CQvImage();
  img->width = w;
  img->height = h;
  img->bytesPerPixel = 3;
  return img;
}

int Mirror(int i, int n) {
  if (i < 0) i = -i;
  else if (i > n - 1) i = 2 * (n - 1) - i;
  return i < 0 ? 0 : i > n - 1 ? n - 1 : i;
}

// The convolution read straight from its description: kernel elements one
// after another, mirrored coordinates, truncating division, clamp.
void ReferencePixel(const BYTE* src, int w, int h, long long stride, const short* k, int size,
                    int divisor, int x, int y, BYTE* out) {
  const int e = (size - 1) / 2;
  int sum[3] = {0, 0, 0};
  int n = 0;
  for (int ky = -e; ky <= e; ++ky)
    for (int kx = -e; kx <= e; ++kx, ++n) {
      const BYTE* p = src + Mirror(y + ky, h) * stride + Mirror(x + kx, w) * 3;
      for (int c = 0; c < 3; ++c) sum[c] += k[n] * p[c];
    }
  for (int c = 0; c < 3; ++c) {
    const int q = sum[c] / divisor;
    out[c] = static_cast<BYTE>(q > 255 ? 255 : q < 0 ? 0 : q);
  }
}

// The nine blocks of the in-place pass, each row by row upwards, for images
// at least as large as the kernel.
void ReferenceInPlace(BYTE* layer, int w, int h, long long stride, const short* k, int size,
                      int divisor) {
  const int e = (size - 1) / 2;
  const int blocks[9][4] = {{e, h - e, e, w - e},     {h - e, h, w - e, w}, {e, h - e, w - e, w},
                            {h - e, h, e, w - e},     {0, e, 0, e},         {e, h - e, 0, e},
                            {0, e, e, w - e},         {0, e, w - e, w},     {h - e, h, 0, e}};
  for (const auto& b : blocks)
    for (int y = b[0]; y < b[1]; ++y)
      for (int x = b[2]; x < b[3]; ++x) {
        BYTE v[3];
        ReferencePixel(layer, w, h, stride, k, size, divisor, x, y, v);
        for (int c = 0; c < 3; ++c) layer[y * stride + x * 3 + c] = v[c];
      }
}

std::vector<short> RandomKernel(int size, unsigned seed, int lo, int hi) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> d(lo, hi);
  std::vector<short> k(static_cast<size_t>(size) * size);
  for (short& v : k) v = static_cast<short>(d(gen));
  return k;
}

// Compares the pixel bytes (not the padding) and names the first difference.
void ExpectPixelsEqual(const BYTE* a, const BYTE* b, int w, int h, long long stride) {
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w * 3; ++i)
      if (a[y * stride + i] != b[y * stride + i]) {
        FAIL() << "pixel x " << i / 3 << " row " << y << " channel " << i % 3 << ": "
               << int(a[y * stride + i]) << " != " << int(b[y * stride + i]);
      }
}

struct ConvolutionCase {
  int width, height, size, divisor, lo, hi;
};

const ConvolutionCase kCases[] = {
    {7, 5, 3, 9, 0, 2},      {13, 12, 3, 1, -3, 3},  {24, 11, 5, 7, -2, 5}, {23, 23, 11, 60, -4, 9},
    {11, 11, 11, -3, -5, 5}, {9, 6, 1, 1, 1, 1},     {16, 9, 4, 5, 0, 3},   {5, 3, 3, 2, -1, 2},
    {3, 3, 3, 1, -1, 1},     {40, 17, 7, 100, -9, 30},
    {1400, 9, 5, 13, -3, 7},  // rows longer than one summing chunk
};

}  // namespace

TEST(Convolution, MatchesTheStraightforwardReading) {
  ui::TestHost host;
  for (const ConvolutionCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " size " << c.size);
    std::unique_ptr<CQvImage> img(MakeImage(c.width, c.height));
    RandomLayer(*img, img->basePixels, c.width * 31 + c.size);
    const std::vector<short> k = RandomKernel(c.size, c.height, c.lo, c.hi);
    img->Convolve(k.data(), c.size, c.divisor);

    // An even size is read as the next smaller odd one, element after element.
    const int used = c.size % 2 ? c.size : c.size - 1;
    const long long stride = img->Stride();
    std::vector<BYTE> expected(static_cast<size_t>(img->LayerBytes()));
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        ReferencePixel(img->basePixels, c.width, c.height, stride, k.data(), used, c.divisor, x, y,
                       &expected[y * stride + x * 3]);
    ExpectPixelsEqual(img->pixels, expected.data(), c.width, c.height, stride);

    // In place on the over layer, in the order of the nine blocks.
    img->BaseToOver();
    std::vector<BYTE> inPlace(img->basePixels, img->basePixels + img->LayerBytes());
    img->ConvolveOver(k.data(), c.size, c.divisor);
    ReferenceInPlace(inPlace.data(), c.width, c.height, stride, k.data(), used, c.divisor);
    ExpectPixelsEqual(img->overPixels, inPlace.data(), c.width, c.height, stride);
  }
}

TEST(Convolution, KernelsWithKnownResults) {
  ui::TestHost host;
  const short box[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  const short centre[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
  const short below[9] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
  const short right[9] = {0, 0, 0, 0, 0, 1, 0, 0, 0};

  {  // a uniform picture stays uniform, edges included
    CQvImage img(6, 4, 40, 90, 200);
    img.Convolve(box, 3, 9);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) {
        const BYTE* p = img.pixels + y * img.Stride() + x * 3;
        EXPECT_EQ(p[0], 200);
        EXPECT_EQ(p[1], 90);
        EXPECT_EQ(p[2], 40);
      }
  }
  std::unique_ptr<CQvImage> img(MakeImage(5, 4));
  RandomLayer(*img, img->basePixels, 7);
  const long long s = img->Stride();
  auto base = [&](int x, int y, int c) { return img->basePixels[y * s + x * 3 + c]; };
  auto out = [&](int x, int y, int c) { return img->pixels[y * s + x * 3 + c]; };

  img->Convolve(centre, 3, 1);
  for (int y = 0; y < 4; ++y)
    for (int i = 0; i < 15; ++i) EXPECT_EQ(img->pixels[y * s + i], img->basePixels[y * s + i]);
  img->Convolve(centre, 3, -1);
  for (int y = 0; y < 4; ++y)
    for (int i = 0; i < 15; ++i) EXPECT_EQ(img->pixels[y * s + i], 0);
  img->Convolve(centre, 3, 0);  // divisor 0 is read as 1
  for (int y = 0; y < 4; ++y)
    for (int i = 0; i < 15; ++i) EXPECT_EQ(img->pixels[y * s + i], img->basePixels[y * s + i]);

  // The first kernel row weighs the stored row below; row 0 mirrors to row 1.
  img->Convolve(below, 3, 1);
  for (int x = 0; x < 5; ++x)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(out(x, 0, c), base(x, 1, c));
      for (int y = 1; y < 4; ++y) EXPECT_EQ(out(x, y, c), base(x, y - 1, c));
    }
  // Past the last column the mirror reads column width - 2.
  img->Convolve(right, 3, 1);
  for (int y = 0; y < 4; ++y)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(out(4, y, c), base(3, y, c));
      EXPECT_EQ(out(1, y, c), base(2, y, c));
    }
  // Saturation both ways.
  const short bright[9] = {0, 0, 0, 0, 3, 0, 0, 0, 0};
  const short sharpen[9] = {0, -1, 0, -1, 5, -1, 0, -1, 0};
  CQvImage flat(4, 4, 100, 100, 100);
  flat.Convolve(bright, 3, 1);
  EXPECT_EQ(flat.pixels[0], 255);
  CQvImage dot(5, 5, 200, 200, 200);
  dot.basePixels[2 * dot.Stride() + 2 * 3] = 0;
  dot.Convolve(sharpen, 3, 1);
  EXPECT_EQ(dot.pixels[2 * dot.Stride() + 2 * 3], 0);
}

TEST(Convolution, InPlaceSpreadsUpwardsAndRightwards) {
  ui::TestHost host;
  const short box[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  CQvImage img(9, 9, 0, 0, 0);
  img.basePixels[4 * img.Stride() + 4 * 3] = 255;
  img.Convolve(box, 3, 9);
  img.BaseToOver();
  img.ConvolveOver(box, 3, 9);
  auto lit = [&](const BYTE* layer) {
    int maxX = 0, maxY = 0;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x)
        if (layer[y * img.Stride() + x * 3]) maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    return std::make_pair(maxX, maxY);
  };
  EXPECT_EQ(lit(img.pixels), std::make_pair(5, 5));
  const auto spread = lit(img.overPixels);
  EXPECT_GT(spread.first, 5);
  EXPECT_GT(spread.second, 5);
  EXPECT_EQ(img.overChanged, 0);
}

TEST(Convolution, ProgressOnlyForInteriorRows) {
  ui::TestHost host;
  host.SetProgressRange(0, 1000);
  const short one[1] = {1};
  std::unique_ptr<CQvImage> img(MakeImage(6, 7));
  RandomLayer(*img, img->basePixels, 3);
  img->Convolve(one, 1, 1);
  EXPECT_EQ(host.GetProgressPos(), 7);
  for (int y = 0; y < 7; ++y)
    for (int i = 0; i < 18; ++i) EXPECT_EQ(img->pixels[y * 20 + i], img->basePixels[y * 20 + i]);
  std::vector<short> k11(121, 1);
  img->Convolve(k11.data(), 11, 121);  // 7 rows: no interior row
  EXPECT_EQ(host.GetProgressPos(), 7);
  img->Convolve(k11.data(), 3, 9);
  EXPECT_EQ(host.GetProgressPos(), 12);
  EXPECT_EQ(host.waitCursorDepth, 0);
}

TEST(Convolution, ImagesSmallerThanTheKernelStayInsideTheLayer) {
  ui::TestHost host;
  const std::vector<short> k = RandomKernel(11, 5, -3, 6);
  const int sizes[][2] = {{1, 1}, {2, 2}, {1, 5}, {5, 1}, {3, 10}, {10, 3}, {6, 6}};
  for (const auto& sz : sizes) {
    SCOPED_TRACE(testing::Message() << sz[0] << "x" << sz[1]);
    std::unique_ptr<CQvImage> img(MakeImage(sz[0], sz[1]));
    RandomLayer(*img, img->basePixels, sz[0] * 10 + sz[1]);
    img->Convolve(k.data(), 11, 17);
    const long long stride = img->Stride();
    std::vector<BYTE> expected(static_cast<size_t>(img->LayerBytes()));
    for (int y = 0; y < sz[1]; ++y)
      for (int x = 0; x < sz[0]; ++x)
        ReferencePixel(img->basePixels, sz[0], sz[1], stride, k.data(), 11, 17, x, y,
                       &expected[y * stride + x * 3]);
    ExpectPixelsEqual(img->pixels, expected.data(), sz[0], sz[1], stride);
    img->BaseToOver();
    img->ConvolveOver(k.data(), 11, 17);  // runs once over each pixel
  }
}

TEST(Convolution, MissingLayersDoNothing) {
  ui::TestHost host;
  const short box[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::unique_ptr<CQvImage> img(MakeImage(4, 4));
  img->Convolve(box, 3, 9);  // no base: pixels allocated, left zero
  ASSERT_NE(img->pixels, nullptr);
  EXPECT_EQ(img->pixels[0], 0);
  img->ConvolveOver(box, 3, 9);
  EXPECT_EQ(img->overPixels, nullptr);
}

namespace {

// The bands of one axis as the header describes them: the e pixels at each
// edge and the interior between them, the edge bands cut short on an axis
// shorter than 2e so that they neither overlap nor leave the axis.
struct Band {
  int begin, end;
};
std::array<Band, 3> AxisBands(int n, int e) {
  const int low = std::min(e, n);
  return {Band{0, low}, Band{e, std::max(e, n - e)}, Band{std::max(n - e, low), n}};
}

// The in-place pass for any size: the interior block, then the eight border
// blocks in their order, each row by row upwards and left to right, every
// pixel read from the layer as it stands. Only the interior rows before
// `interiorEnd` are computed when it is given, and then no border.
void ReferenceInPlaceAnySize(BYTE* layer, int w, int h, long long stride, const short* k, int size, int divisor,
                             int interiorEnd = -1) {
  const int e = (size - 1) / 2;
  const auto rows = AxisBands(h, e);
  const auto cols = AxisBands(w, e);
  const int order[9][2] = {{1, 1}, {2, 2}, {1, 2}, {2, 1}, {0, 0}, {1, 0}, {0, 1}, {0, 2}, {2, 0}};
  for (const auto& block : order) {
    const Band r = rows[static_cast<size_t>(block[0])];
    const Band c = cols[static_cast<size_t>(block[1])];
    const int rowEnd = interiorEnd >= 0 ? std::min(r.end, interiorEnd) : r.end;
    for (int y = r.begin; y < rowEnd; ++y)
      for (int x = c.begin; x < c.end; ++x) {
        BYTE v[3];
        ReferencePixel(layer, w, h, stride, k, size, divisor, x, y, v);
        for (int ch = 0; ch < 3; ++ch) layer[y * stride + x * 3 + ch] = v[ch];
      }
    if (interiorEnd >= 0) return;
  }
}

// Weights 8 - round(distance) over an 11 x 11 window, the blurs' pyramid.
std::vector<short> Pyramid11(int* divisor) {
  std::vector<short> k(121);
  *divisor = 0;
  for (int dy = -5; dy <= 5; ++dy)
    for (int dx = -5; dx <= 5; ++dx) {
      const short w = static_cast<short>(8 - std::lround(std::sqrt(dx * dx + dy * dy)));
      k[static_cast<size_t>((dy + 5) * 11 + dx + 5)] = w;
      *divisor += w;
    }
  return k;
}

// A disc of ones in a 9 x 9 window (zero weights in the corners).
std::vector<short> Disc9() {
  std::vector<short> k(81, 0);
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx)
      if (dx * dx + dy * dy <= 17) k[static_cast<size_t>((dy + 4) * 9 + dx + 4)] = 1;
  return k;
}

// One weight per kernel row along a diagonal line: the flowing blur's shape,
// with no weight left of the centre in the centre row.
std::vector<short> Line11() {
  std::vector<short> k(121, 0);
  for (int t = -5; t <= 5; ++t) k[static_cast<size_t>((t + 5) * 11 + t + 5)] = static_cast<short>(8 - std::abs(t));
  return k;
}

// The line with every other weight negated, for a negative divisor. Like the
// line it has no weight left of the centre in the centre's row, so the bytes
// of an in-place row do not depend on each other.
std::vector<short> Line11Signed() {
  std::vector<short> k = Line11();
  for (std::size_t i = 0; i < k.size(); i += 2) k[i] = static_cast<short>(-k[i]);
  return k;
}

struct InPlaceKernel {
  const char* name;
  std::vector<short> weights;
  int size, divisor;
};

std::vector<InPlaceKernel> InPlaceKernels() {
  int pyramidDivisor = 0;
  std::vector<short> pyramid = Pyramid11(&pyramidDivisor);
  return {
      {"random 3", RandomKernel(3, 1, 0, 4), 3, 11},
      {"signed 5, negative divisor", RandomKernel(5, 2, -6, 9), 5, -23},
      {"signed 7", RandomKernel(7, 3, -9, 30), 7, 100},
      {"non-negative 5 within bytes", RandomKernel(5, 4, 0, 9), 5, 300},
      {"disc 9", Disc9(), 9, 57},
      {"pyramid 11", pyramid, 11, pyramidDivisor},
      {"line 11", Line11(), 11, 58},
      {"signed line 11, none to the left", Line11Signed(), 11, -7},
  };
}

}  // namespace

TEST(Convolution, InPlaceOnEveryCoreGivesTheSerialBytes) {
  ui::TestHost host;
  const int sizes[][2] = {{1, 1}, {2, 3}, {4, 7}, {10, 3}, {37, 29}, {301, 40}, {1001, 23}, {613, 64}};
  for (const InPlaceKernel& k : InPlaceKernels())
    for (const auto& sz : sizes) {
      const int w = sz[0], h = sz[1];
      std::unique_ptr<CQvImage> img(MakeImage(w, h));
      RandomLayer(*img, img->basePixels, static_cast<unsigned>(w * 7 + h + k.size));
      const long long stride = img->Stride();
      std::vector<BYTE> expected(img->basePixels, img->basePixels + img->LayerBytes());
      ReferenceInPlaceAnySize(expected.data(), w, h, stride, k.weights.data(), k.size, k.divisor);
      for (int threads : testsupport::PoolSizes()) {
        SCOPED_TRACE(testing::Message() << k.name << ", " << w << "x" << h << ", " << threads << " threads");
        testsupport::PoolThreads pool(threads);
        img->BaseToOver();
        host.SetProgressPos(0);
        img->ConvolveOver(k.weights.data(), k.size, k.divisor);
        ExpectPixelsEqual(img->overPixels, expected.data(), w, h, stride);
        EXPECT_EQ(host.GetProgressPos(), std::max(0, h - (k.size - 1)));
      }
    }
}

TEST(Convolution, InPlaceRowsStoppedByAFrameAreWholeAndNoneFollow) {
  int pyramidDivisor = 0;
  const std::vector<short> pyramid = Pyramid11(&pyramidDivisor);
  const int w = 613, h = 48;
  std::unique_ptr<CQvImage> img(MakeImage(w, h));
  RandomLayer(*img, img->basePixels, 5);
  const long long stride = img->Stride();
  for (int threads : testsupport::PoolSizes())
    for (int stopAt : {5, 6, 12, 30, 42}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, stop at row " << stopAt);
      testsupport::PoolThreads pool(threads);
      std::vector<BYTE> layer(img->basePixels, img->basePixels + img->LayerBytes());
      std::vector<BYTE> expected = layer;
      ReferenceInPlaceAnySize(expected.data(), w, h, stride, pyramid.data(), 11, pyramidDivisor, stopAt);
      const KernelConvolver convolver(layer.data(), layer.data(), w, h, stride, pyramid.data(), 11, pyramidDivisor);
      const auto caller = std::this_thread::get_id();
      std::vector<int> framed;
      const int end = InteriorInPlaceOnPool(convolver, ConvolutionStoreClamped(), [&](int y) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        framed.push_back(y);
        return y != stopAt;
      });
      EXPECT_EQ(end, stopAt);
      ASSERT_FALSE(framed.empty());
      EXPECT_EQ(framed.front(), 5);
      EXPECT_EQ(framed.back(), stopAt);
      EXPECT_EQ(static_cast<int>(framed.size()), stopAt - 5 + 1) << "frames in order, none after the stop";
      ExpectPixelsEqual(layer.data(), expected.data(), w, h, stride);
    }
}

TEST(Convolution, TruncatingDividerMatchesIntegerDivision) {
  const int divisors[] = {1,   2,    3,    7,     9,      11,    57,     58,      100,     472, 818,
                          -1,  -3,   -23,  -472,  1024,   32767, -32768, 65537,   1 << 30, INT_MAX,
                          INT_MIN + 1, INT_MIN};
  std::mt19937 gen(9);
  std::uniform_int_distribution<int> any(INT_MIN + 1, INT_MAX);
  for (int d : divisors) {
    SCOPED_TRACE(d);
    const TruncatingDivider divide(d);
    int wrong = 0;
    for (int n = -(1 << 18); n <= (1 << 18); ++n) wrong += divide(n) != n / d;
    for (int i = 0; i < 200000; ++i) {
      const int n = any(gen);
      wrong += divide(n) != n / d;
    }
    const long long near[] = {INT_MAX, INT_MAX - 1LL, INT_MIN + 1LL, INT_MIN + 2LL, d, -1LL * d, d - 1LL, d + 1LL};
    for (long long n : near)
      if (n > INT_MIN && n <= INT_MAX) wrong += divide(static_cast<int>(n)) != static_cast<int>(n) / d;
    EXPECT_EQ(wrong, 0);
  }
}
