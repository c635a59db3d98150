/*
 * Checks the button relief and picture frame effects against a per-pixel reading of their rules
 * and against worked examples. RefChange gives a pixel's brightness change from the edge bands of
 * width n that it falls in. The first test applies that change to the base layer with clamping and
 * builds the expected frame the same way; the others pin bands, corners and the colour byte order.
 */
#include <gtest/gtest.h>

#include "model/image/CQvImage.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/EngineTestImage.h"

using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

// The rules of the button relief in their order, by band membership.
int RefChange(int x, int y, int w, int h, int n, int side, int top) {
  // Rows are stored bottom first, so dB counts from the bottom edge and dT from the top. A pixel
  // is in a band when its distance is below n, so an n of 0 or less puts no pixel in any band.
  const int dL = x, dR = w - 1 - x, dB = y, dT = h - 1 - y;
  const bool L = dL < n, R = dR < n, B = dB < n, T = dT < n;
  auto corner = [](int dSide, int dEnd, int sideChange, int endChange) {
    // Where two bands overlap, the side change wins when the pixel is nearer the side edge, and
    // also at the corner pixel itself; other ties take the top or bottom change. With n 10 in 100
    // x 80, (2, 5) gets the side change and (3, 3) the bottom one.
    return dSide < dEnd || (dSide == 0 && dEnd == 0) ? sideChange : endChange;
  };
  if (L && B) return corner(dL, dB, side, -top);
  if (R && T) return corner(dR, dT, -side, top);
  if (L && T) return corner(dL, dT, side, top);
  if (R && B) return corner(dR, dB, -side, -top);
  // Left and top add their change, right and bottom subtract it.
  if (L) return side;
  if (T) return top;
  if (B) return -top;
  if (R) return -side;
  return 0;
}

int ChangeAt(const CQvImage& img, int x, int y) {
  return img.pixels[y * img.Stride() + x * 3] - img.basePixels[y * img.Stride() + x * 3];
}

}  // namespace

TEST(ButtonFrame, MatchStraightforwardReadingOnRandomImages) {
  ui::TestHost host;
  for (const auto& size : enginetest::kSizes)
    for (int n : {-1, 0, 1, 2, 3, 6}) {
      CQvImage img;
      MakeImage(img, size.width, size.height, 13u * size.width + n + 1);
      const Layer base(img, img.basePixels);
      Layer button(img, img.pixels);
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
          // The top change is negative here, so the top band darkens and the bottom brightens, and
          // large changes push many bytes past 0 or 255.
          const int k = RefChange(x, y, img.width, img.height, n, 77, -140);
          for (int c = 0; c < 3; ++c) {
            const int v = base.at(x, y, c) + k;
            button.at(x, y, c) = BYTE(v > 255 ? 255 : v < 0 ? 0 : v);
          }
        }
      img.ButtonRelief(n, 77, -140);
      EXPECT_TRUE(SameLayer(button, img.pixels)) << "button " << n;

      Layer frame(img, img.pixels);
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
          const bool in = x < n || img.width - 1 - x < n || y < n || img.height - 1 - y < n;
          // The frame is built from the base, not from the relief's result. The arguments go red,
          // green, blue, while the bytes are stored blue first.
          frame.at(x, y, 0) = in ? 30 : base.at(x, y, 0);
          frame.at(x, y, 1) = in ? 20 : base.at(x, y, 1);
          frame.at(x, y, 2) = in ? 10 : base.at(x, y, 2);
        }
      img.PictureFrame(n, 10, 20, 30);
      EXPECT_TRUE(SameLayer(frame, img.pixels)) << "frame " << n;
    }
}

TEST(ButtonFrame, ButtonBandsAndCorners) {
  CQvImage img(100, 80, 128, 128, 128);
  img.ButtonRelief(10, 20, 50);
  struct Case {
    int x, y, change;
  };
  const Case cases[] = {
      {0, 40, 20},   {9, 40, 20},   {10, 40, 0},   {89, 40, 0},   {90, 40, -20}, {99, 40, -20},
      {50, 0, -50},  {50, 9, -50},  {50, 10, 0},   {50, 69, 0},   {50, 70, 50},  {50, 79, 50},
      {0, 0, 20},    {3, 3, -50},   {2, 5, 20},    {5, 2, -50},                   // bottom left
      {99, 79, -20}, {96, 76, 50},                                               // top right
      {0, 79, 20},   {99, 0, -20},
  };
  for (const Case& c : cases) EXPECT_EQ(ChangeAt(img, c.x, c.y), c.change) << c.x << "," << c.y;

  CQvImage opening(40, 40, 128, 128, 128);
  opening.ButtonRelief(4, 128, 128);
  // 128 + 128 saturates at 255 on the brightening bands, and 128 - 128 reaches exactly 0 on the
  // darkening ones.
  EXPECT_EQ(opening.pixels[20 * opening.Stride()], 255) << "left";
  EXPECT_EQ(opening.pixels[39 * opening.Stride() + 20 * 3], 255) << "top";
  EXPECT_EQ(opening.pixels[20 * opening.Stride() + 39 * 3], 0) << "right";
  EXPECT_EQ(opening.pixels[20 * 3], 0) << "bottom";
}

TEST(ButtonFrame, FrameOfWidthOneIsTheOuterRing) {
  CQvImage img(6, 5, 1, 1, 1);
  img.PictureFrame(1, 200, 100, 50);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool ring = x == 0 || x == 5 || y == 0 || y == 4;
      const BYTE* p = img.pixels + y * img.Stride() + x * 3;
      EXPECT_EQ(p[0], ring ? 50 : 1) << x << "," << y;
      EXPECT_EQ(p[2], ring ? 200 : 1) << x << "," << y;
    }
}
