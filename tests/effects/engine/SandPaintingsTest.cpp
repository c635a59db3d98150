/*
 * Checks the three sand paintings against a reference driven by crt::rand after seeding it with 0.
 * For each pixel it draws dy and then dx. It tries the four sign combinations of that offset and
 * uses the first one inside the picture. The luminance of that base pixel is compared with the
 * current pixel at the same place. Each operation is run twice from the same start to check it
 * gives the same result again, along with one progress step per row.
 */
#include <gtest/gtest.h>

#include "model/image/CQvImage.h"
#include "platform/core/Random.h"
#include "platform/ui/TestHost.h"
#include "tests/effects/engine/CatalogueReferences.h"
#include "tests/effects/engine/EngineTestImage.h"

using enginetest::CopyBaseToPixels;
using enginetest::Layer;
using enginetest::MakeImage;
using enginetest::SameLayer;

namespace {

// The order matters: the values index the rows of the expected table in the equal-luminance test.
enum Op { Full, WhiteBase, BlackBase };

using catalogue_reference::Y;

Layer Reference(const CQvImage& img, Op op, int s, COLORREF color) {
  const Layer base(img, img.basePixels);
  Layer out(img, img.pixels);
  // Pixels are stored blue, green, red, so the COLORREF is split in that order.
  const BYTE colour[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
  const BYTE white[3] = {255, 255, 255}, black[3] = {0, 0, 0};
  auto put = [&](int x, int y, const BYTE* bgr) {
    for (int c = 0; c < 3; ++c) out.at(x, y, c) = bgr[c];
  };
  crt::srand(0);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // rand() % s - s / 2 spans -3 to 3 for s = 7 and -1 to 0 for s = 2. It is always 0 for s =
      // 1, so the candidate is the pixel itself.
      const int dy = crt::rand() % s - s / 2;
      const int dx = crt::rand() % s - s / 2;
      // The order tried is (+dx,+dy), (+dx,-dy), (-dx,+dy), (-dx,-dy).
      const int cand[4][2] = {{x + dx, y + dy}, {x + dx, y - dy}, {x - dx, y + dy}, {x - dx, y - dy}};
      int i = 0;
      while (i < 4 && !(cand[i][0] >= 0 && cand[i][0] < img.width && cand[i][1] >= 0 && cand[i][1] < img.height)) ++i;
      // When no candidate is inside the picture, Full keeps the pixel and the other two paint
      // their ground colour.
      if (i == 4) {
        if (op == WhiteBase) put(x, y, white);
        if (op == BlackBase) put(x, y, black);
        continue;
      }
      const int sx = cand[i][0], sy = cand[i][1];
      // out at (x, y) is still its starting value here, since each pixel is written only in its
      // own step. Equal luminance counts as not brighter and gives the ground.
      const bool brighter = Y(base, sx, sy) > Y(out, x, y);
      BYTE candidate[3] = {base.at(sx, sy, 0), base.at(sx, sy, 1), base.at(sx, sy, 2)};
      if (op == Full) put(x, y, brighter ? candidate : white);
      if (op == WhiteBase) put(x, y, brighter ? colour : white);
      if (op == BlackBase) put(x, y, brighter ? black : colour);
    }
  return out;
}

void RunOp(CQvImage& img, Op op, int spread, COLORREF color) {
  if (op == Full) img.SandPainting(spread);
  if (op == WhiteBase) img.SandPaintingWhiteBase(spread, color);
  if (op == BlackBase) img.SandPaintingBlackBase(spread, color);
}

}  // namespace

TEST(SandPaintings, MatchTheReferenceAndRepeat) {
  ui::TestHost host;
  host.SetProgressRange(0, 1000000);
  const enginetest::Size sizes[] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {7, 3}, {13, 11}, {40, 31}};
  for (Op op : {Full, WhiteBase, BlackBase})
    for (const auto& size : sizes)
      for (int spread : {1, 2, 7, 100, 300}) {
        CQvImage img;
        MakeImage(img, size.width, size.height, 19u * size.width + size.height + spread);
        // Starting with pixels equal to base makes the Full comparison one between two base
        // pixels.
        CopyBaseToPixels(img);
        const Layer start(img, img.pixels);
        const COLORREF color = RGB(30, 200, 120);
        const Layer expected = Reference(img, op, spread, color);
        const int before = host.GetProgressPos();
        RunOp(img, op, spread, color);
        EXPECT_TRUE(SameLayer(expected, img.pixels)) << "op " << op << " spread " << spread;
        EXPECT_EQ(host.GetProgressPos() - before, size.height);
        // Restoring the start and rerunning must give the same picture, so the operation's random
        // sequence starts over on each run.
        std::copy(start.bytes.begin(), start.bytes.end(), img.pixels);
        RunOp(img, op, spread, color);
        EXPECT_TRUE(SameLayer(expected, img.pixels)) << "second run differs";
      }
}

// Spread 1 and a uniform picture both compare every pixel with an equal
// luminance (a spread of 9 always finds a candidate inside 20 x 16): white,
// white, and the drawing colour (red, written 0, 0, 255).
TEST(SandPaintings, EqualLuminanceGivesTheGround) {
  ui::TestHost host;
  // A uniform picture or spread 1 never finds a brighter candidate. Full and WhiteBase then give
  // white and BlackBase gives the drawing colour.
  const BYTE expected[3][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 255}};
  for (Op op : {Full, WhiteBase, BlackBase})
    for (int uniform : {0, 1})
      for (int spread : {1, 0, 9}) {
        CQvImage img;
        MakeImage(img, 20, 16, 12);
        if (uniform) enginetest::FillBaseColor(img, 40, 50, 60);
        else if (spread == 9) continue;
        CopyBaseToPixels(img);
        RunOp(img, op, spread, 0x0000FF);
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 20; ++x)
            for (int c = 0; c < 3; ++c)
              ASSERT_EQ(img.pixels[y * img.Stride() + x * 3 + c], expected[op][c])
                  << "op " << op << " spread " << spread << " uniform " << uniform;
      }
}
