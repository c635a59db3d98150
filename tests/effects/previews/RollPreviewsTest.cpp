// The roll and rotate dialog's previews of the scaled picture: each against
// a reference read straight from its description, the rolls also against
// the operations at scale 1, and the empty pictures that draw nothing.
#include <algorithm>
#include <array>
#include <cmath>

#include "effects/engine/RollCore.h"
#include "effects/previews/RollPreviews.h"
#include "tests/effects/previews/PreviewTestSupport.h"

namespace {

constexpr double kPi = 3.14159265358979;

BYTE Clamp(double v) {
  if (v > 255) return 255;
  if (v < 0) return 0;
  return static_cast<BYTE>(v);
}

// The roll as the dialog describes it, rows from the top throughout.
preview::Region RollReference(const preview::Region& in, bool horizontal, float s, int full, int shift, int angle) {
  const int length = horizontal ? in.width : in.height;
  const int r = static_cast<int>(length / (kPi + kPi));
  if (length <= 0 || r < 1) return preview::Region();
  const double shading = (-static_cast<double>(shift) / full) * 30;
  const int fullTurn = static_cast<int>(angle * static_cast<double>(full) * 0.002777777777777778);
  const int turn = static_cast<int>(s * fullTurn);
  preview::Region out(horizontal ? 2 * r : in.width, horizontal ? in.height : 2 * r);
  for (int j = 0; j < 2 * r; ++j) {
    const double a = std::acos(1 - static_cast<double>(j) / r);
    const double depth = r - r * std::sin(a);
    const int source = (static_cast<int>(a * length / (kPi + kPi) + 0.5) + turn) % length;
    const double shade = depth / s * shading;
    for (int i = 0; i < (horizontal ? in.height : in.width); ++i)
      for (int c = 0; c < 3; ++c) {
        const int x = horizontal ? j : i, y = horizontal ? i : j;
        const int sx = horizontal ? source : i, sy = horizontal ? i : source;
        const int t = static_cast<int>(in.At(sx, sy)[c] - shade);
        out.At(x, y)[c] = static_cast<BYTE>(t < 0 ? 0 : t > 255 ? 255 : t);
      }
  }
  return out;
}

// The card turn as the dialog describes it.
preview::Region RotateReference(const preview::Region& in, bool horizontal, int p, int q, COLORREF colour) {
  const int length = horizontal ? in.width : in.height;
  const double theta = q * kPi / 180;
  const double k = horizontal ? (10.0 * p) / in.width : (-10.0 * p) / in.height;
  const int d = length / 2;
  const int m = d - static_cast<int>(d * std::cos(theta));
  preview::Region out(in.width, in.height);
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      const int c = horizontal ? x : y;
      BYTE* o = out.At(x, y);
      if (c < m || c >= length - m) {
        o[0] = GetBValue(colour), o[1] = GetGValue(colour), o[2] = GetRValue(colour);
        continue;
      }
      const int u = c < d    ? static_cast<int>(d - (d - c) / std::cos(theta))
                    : c == d ? d
                             : static_cast<int>(d + (c - d) / std::cos(theta));
      const BYTE* src = horizontal ? in.At(u, y) : in.At(x, u);
      for (int ch = 0; ch < 3; ++ch) o[ch] = Clamp(src[ch] + (d - u) * std::sin(theta) * k);
    }
  return out;
}

}  // namespace

TEST(RollPreviews, RollsFollowTheirDescriptionOnTheScaledPicture) {
  struct Case {
    int w, h;     // the scaled picture
    float s;      // its scale
    int full;     // the full length rolled
    int shift, angle;
  };
  const Case cases[] = {{255, 170, 0.0425f, 6000, 0, 0},    {255, 170, 0.0425f, 6000, 100, 360},
                        {255, 170, 0.0425f, 6000, -37, 90}, {170, 255, 0.0425f, 4000, 55, 271},
                        {7, 7, 0.5f, 14, -100, 359},        {300, 300, 300.0f, 1, 20, 180},
                        {64, 9, 1.0f, 64, 100, 45}};
  for (const Case& c : cases) {
    const preview::Region in = previewtest::RandomRegion(c.w, c.h, 5u + c.w + c.angle);
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << " shift " << c.shift << " angle " << c.angle);
    EXPECT_TRUE(previewtest::Same(RollReference(in, true, c.s, c.full, c.shift, c.angle),
                                  preview::RollHorizontal(in, c.s, c.full, c.shift, c.angle)));
    EXPECT_TRUE(previewtest::Same(RollReference(in, false, c.s, c.full, c.shift, c.angle),
                                  preview::RollVertical(in, c.s, c.full, c.shift, c.angle)));
  }
}

// At scale 1 the preview is the command's own result, rows from the top.
TEST(RollPreviews, AtScaleOneTheyShowTheOperationsResult) {
  for (const auto& c : {std::array{40, 31, 60, 120}, std::array{29, 45, -100, 0}, std::array{13, 13, 7, 360}}) {
    const preview::Region in = previewtest::RandomRegion(c[0], c[1], 11u + c[2]);
    SCOPED_TRACE(::testing::Message() << c[0] << " x " << c[1] << " shift " << c[2] << " angle " << c[3]);
    const preview::Region rolledAcross = previewtest::OnEngine(in, [&](CQvImage& img) {
      img.RollHorizontal(engine::RollShading(c[2], img.width), engine::RollTurn(c[3], img.width));
    });
    EXPECT_TRUE(previewtest::Same(rolledAcross, preview::RollHorizontal(in, 1.0f, c[0], c[2], c[3])));
    const preview::Region rolledDown = previewtest::OnEngine(in, [&](CQvImage& img) {
      img.RollVertical(engine::RollShading(c[2], img.height), engine::RollTurn(c[3], img.height));
    });
    EXPECT_TRUE(previewtest::Same(rolledDown, preview::RollVertical(in, 1.0f, c[1], c[2], c[3])));
  }
}

TEST(RollPreviews, RotationsFollowTheirDescription) {
  const COLORREF colour = RGB(12, 200, 99);
  for (const auto& size : {std::array{255, 170}, std::array{170, 255}, std::array{1, 1}, std::array{6, 5}}) {
    const preview::Region in = previewtest::RandomRegion(size[0], size[1], 3u + size[0]);
    for (const auto& pq : {std::array{30, 45}, std::array{100, -89}, std::array{0, 89}, std::array{77, -30},
                           std::array{100, 1}}) {
      SCOPED_TRACE(::testing::Message() << size[0] << " x " << size[1] << " shade " << pq[0] << " angle " << pq[1]);
      EXPECT_TRUE(previewtest::Same(RotateReference(in, true, pq[0], pq[1], colour),
                                    preview::RotateHorizontal(in, pq[0], pq[1], colour)));
      EXPECT_TRUE(previewtest::Same(RotateReference(in, false, pq[0], pq[1], colour),
                                    preview::RotateVertical(in, pq[0], pq[1], colour)));
    }
  }
}

TEST(RollPreviews, RotationsWorkedCases) {
  const preview::Region in = previewtest::RandomRegion(101, 60, 8);
  // No angle: the picture itself, whatever the shade.
  EXPECT_TRUE(previewtest::Same(in, preview::RotateHorizontal(in, 100, 0, 0)));
  EXPECT_TRUE(previewtest::Same(in, preview::RotateVertical(in, 100, 0, 0)));
  // 89 degrees on 401 columns: d = 200 and trunc(200 cos 89) = 3 leave a
  // strip of 2 x 3 + 1 columns; the centre column is the picture's own.
  const preview::Region wide = previewtest::RandomRegion(401, 4, 9);
  const preview::Region steep = preview::RotateHorizontal(wide, 30, 89, RGB(1, 2, 3));
  for (int x = 0; x < 401; ++x) {
    const bool strip = x >= 197 && x <= 203;
    const BYTE* p = steep.At(x, 2);
    EXPECT_EQ(p[0] == 3 && p[1] == 2 && p[2] == 1, !strip) << x;
  }
  EXPECT_TRUE(previewtest::SameIn(wide, steep, 200, 0, 201, 4));
  // A grey picture: a positive angle and shade brighten the left half and
  // darken the right one; a negative angle swaps them.
  preview::Region grey(40, 3);
  std::fill(grey.bgr.begin(), grey.bgr.end(), BYTE{128});
  const preview::Region right = preview::RotateHorizontal(grey, 50, 30, 0);
  EXPECT_GT(right.At(10, 1)[0], 128);
  EXPECT_LT(right.At(30, 1)[0], 128);
  const preview::Region left = preview::RotateHorizontal(grey, 50, -30, 0);
  EXPECT_LT(left.At(10, 1)[0], 128);
  EXPECT_GT(left.At(30, 1)[0], 128);
  // Vertically, the upper half darkens.
  preview::Region tall(3, 40);
  std::fill(tall.bgr.begin(), tall.bgr.end(), BYTE{128});
  const preview::Region down = preview::RotateVertical(tall, 50, 30, 0);
  EXPECT_LT(down.At(1, 10)[0], 128);
  EXPECT_GT(down.At(1, 30)[0], 128);
}

// A picture scaled to nothing, or too narrow for a radius of 1, gives
// nothing to draw (and no division by zero).
TEST(RollPreviews, EmptyPicturesDrawNothing) {
  const preview::Region none;
  const preview::Region narrow = previewtest::RandomRegion(6, 6, 1);
  const preview::Region flat(255, 0);
  for (const preview::Region* in : {&none, &narrow, &flat}) {
    EXPECT_TRUE(preview::RollHorizontal(*in, 0.04f, 6000, 50, 90).Empty());
    EXPECT_TRUE(preview::RollVertical(*in, 0.04f, 6000, 50, 90).Empty());
  }
  EXPECT_TRUE(preview::RollHorizontal(previewtest::RandomRegion(50, 5, 2), 0.0f, 6000, 50, 90).Empty());
  EXPECT_TRUE(preview::RotateHorizontal(none, 30, 45, 0).Empty());
  EXPECT_TRUE(preview::RotateVertical(flat, 30, 45, 0).Empty());
  // Six rows roll to nothing downwards but seven columns roll across.
  EXPECT_EQ(preview::RollHorizontal(previewtest::RandomRegion(7, 6, 3), 1.0f, 7, 0, 0).width, 2);
}
