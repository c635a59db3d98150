/*
 * Checks the layer arithmetic of CQvImage: solid-colour construction, fills, the composite of base
 * and over through the mask, lightening, mask inversion, the layer copies and the histogram.
 * Layers hold three bytes per pixel in blue, green, red order, with rows padded to Stride(). The
 * row passes run in a row frame that steps the progress once per row, holds the wait cursor and
 * stops when the host clears its processing flag. The last test compares each pass with a plain
 * loop on every pool size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/image/CQvImage.h"
#include "model/image/RowFrame.h"
#include "platform/ui/TestHost.h"
#include "tests/support/PoolThreads.h"

namespace {

// Frees what the layer held and gives it a fresh layer of the image's size with every byte,
// padding included, set to value; layer refers to a member of img, so the image sees the new
// pointer.
void FillLayer(CQvImage& img, BYTE*& layer, BYTE value) {
  CQvImage::FreeLayer(layer);
  layer = img.AllocLayer(false);
  std::memset(layer, value, static_cast<size_t>(img.LayerBytes()));
}

}  // namespace

TEST(ImageCore, SolidColourImageHasOnlyABaseLayerInBlueGreenRedOrder) {
  CQvImage img(5, 2, 255, 0, 0);
  ASSERT_NE(img.basePixels, nullptr);
  EXPECT_EQ(img.pixels, nullptr);
  // Each stored row takes 5 * 3 = 15 bytes plus one padding byte, so 2 rows give 32.
  EXPECT_EQ(img.LayerBytes(), 32);
  EXPECT_EQ(img.bytesPerPixel, 3);
  EXPECT_EQ(img.name, "ベタ画像");
  for (int row = 0; row < 2; ++row) {
    const BYTE* p = img.basePixels + row * 16;
    for (int x = 0; x < 5; ++x) {
      // The constructor takes red first, so red 255 lands in byte 2 and blue 0 in byte 0.
      EXPECT_EQ(p[x * 3 + 0], 0);
      EXPECT_EQ(p[x * 3 + 2], 255);
    }
    EXPECT_EQ(p[15], 0) << "padding stays zero";
  }
}

TEST(ImageCore, FillBaseTakesBlueFirst) {
  CQvImage img(3, 1, 0, 0, 0);
  img.FillBase(10, 20, 30);
  // FillBase takes blue first: its first argument lands in byte 0.
  EXPECT_EQ(img.basePixels[0], 10);
  EXPECT_EQ(img.basePixels[1], 20);
  EXPECT_EQ(img.basePixels[2], 30);
}

TEST(ImageCore, ComposeCasesAndProgress) {
  ui::TestHost host;
  host.SetProgressRange(0, 100);
  struct Case { BYTE base, over, mask, out; };
  // Each output is (base * (255 - mask) + over * mask) / 255, truncated: (0 * 127 + 255 * 128) /
  // 255 = 128, and 255 * 254 / 255 = 254.
  const Case cases[] = {{7, 200, 0, 7}, {7, 200, 255, 200}, {0, 255, 128, 128}, {255, 0, 1, 254}};
  for (const Case& c : cases) {
    CQvImage img(3, 4, 0, 0, 0);
    img.bytesPerPixel = 3;
    FillLayer(img, img.basePixels, c.base);
    FillLayer(img, img.overPixels, c.over);
    FillLayer(img, img.maskPixels, c.mask);
    const int before = host.GetProgressPos();
    img.Compose();
    // Compose steps the progress once per row, 4 rows here.
    EXPECT_EQ(host.GetProgressPos(), before + 4);
    ASSERT_NE(img.pixels, nullptr);
    for (int row = 0; row < 4; ++row)
      for (int i = 0; i < 9; ++i) EXPECT_EQ(img.pixels[row * 12 + i], c.out);
  }
}

TEST(ImageCore, CopiesReplaceOrReuseTheirTarget) {
  CQvImage img(2, 2, 1, 2, 3);
  img.BackupPixels();  // no pixels: base untouched
  ASSERT_NE(img.basePixels, nullptr);
  // The base's first byte is blue, the third constructor argument, 3.
  EXPECT_EQ(img.basePixels[0], 3);

  img.BaseToOver();
  BYTE* over = img.overPixels;
  img.BaseToOver();
  EXPECT_EQ(img.overPixels, over) << "BaseToOver reuses an existing over layer";
  img.EnsurePixels();
  // SnapshotOver must overwrite the over layer's first byte, which BaseToOver set to 3, with 0.
  img.SnapshotOver();
  EXPECT_EQ(img.overPixels[0], 0);
}

TEST(ImageCore, HistogramComposesWhenPixelsAreMissing) {
  CQvImage img(3, 2, 9, 8, 7);
  FillLayer(img, img.overPixels, 100);
  FillLayer(img, img.maskPixels, 0);
  int r[256], g[256], b[256];
  // Without pixels the histogram uses the composite, which with mask 0 is the base, so all 6
  // pixels count at red 9, green 8 and blue 7.
  img.CountHistogram(r, g, b);
  EXPECT_EQ(r[9], 6);
  EXPECT_EQ(g[8], 6);
  EXPECT_EQ(b[7], 6);
}

TEST(ImageCore, LightenOverRunsTheRowFrame) {
  ui::TestHost host;
  host.SetProgressRange(0, 10);
  CQvImage img(2, 3, 50, 60, 70);
  FillLayer(img, img.overPixels, 55);
  img.LightenOver();
  EXPECT_EQ(img.overPixels[0], 70);  // blue: max(55, 70)
  EXPECT_EQ(img.overPixels[2], 55);  // red: max(55, 50)
  EXPECT_EQ(img.overChanged, 1);
  // One progress step per row of the 3-row image; afterwards the wait cursor is released and the
  // frame disabled.
  EXPECT_EQ(host.GetProgressPos(), 3);
  EXPECT_EQ(host.waitCursorDepth, 0);
  EXPECT_FALSE(host.frameEnabled);
}

TEST(ImageCore, ComposeMatchesTheFormulaForEveryMaskWeight) {
  ui::TestHost host;
  // 256 x 256 pixels: base, over and mask bytes run through all combinations
  // of one byte against the others.
  CQvImage img(256, 256, 0, 0, 0);
  FillLayer(img, img.overPixels, 0);
  FillLayer(img, img.maskPixels, 0);
  const long long stride = img.Stride();
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const long long i = y * stride + x * 3;
      // Each layer byte takes x, y or x ^ y in a rotated order, so every mask value from 0 to 255
      // meets many base and over values.
      img.basePixels[i] = img.overPixels[i + 1] = img.maskPixels[i + 2] = static_cast<BYTE>(x);
      img.maskPixels[i] = img.overPixels[i + 2] = img.basePixels[i + 1] = static_cast<BYTE>(y);
      img.overPixels[i] = img.basePixels[i + 2] = img.maskPixels[i + 1] = static_cast<BYTE>(x ^ y);
    }
  img.Compose();
  for (int y = 0; y < 256; ++y)
    for (int i = 0; i < 256 * 3; ++i) {
      const long long k = y * stride + i;
      // Integer division truncates: base 10, over 20 and mask 128 give (1270 + 2560) / 255 = 15.
      const int expected = (img.basePixels[k] * (255 - img.maskPixels[k]) + img.overPixels[k] * img.maskPixels[k]) / 255;
      ASSERT_EQ(img.pixels[k], expected) << "row " << y << " byte " << i;
    }
}

TEST(ImageCore, ComposeAndLightenWithoutTheirInputsDoNothing) {
  ui::TestHost host;
  CQvImage img(3, 2, 1, 2, 3);  // base only
  img.Compose();
  EXPECT_EQ(img.pixels, nullptr);
  int r[256], g[256], b[256];
  img.CountHistogram(r, g, b);
  // Red is 1, green 2 and blue 3, so a counted base would put 6 in g[2]; a zero sum also shows the
  // arrays were cleared.
  EXPECT_EQ(r[3] + g[2] + b[1], 0);
  CQvImage empty;
  empty.LightenOver();
  EXPECT_EQ(empty.overPixels, nullptr);
  EXPECT_EQ(host.GetProgressPos(), 0);
}

TEST(RowFrames, ProgressAddsUpAndStopsAtTheEndOfTheRange) {
  ui::TestHost host;
  host.SetProgressRange(0, 8);  // twice the height of a 4-row image
  CQvImage img(3, 4, 9, 9, 9);
  img.ChangeRGB(1, 1, 1);
  EXPECT_EQ(host.GetProgressPos(), 4);
  img.ChangeRGB(1, 1, 1);
  // Each ChangeRGB steps 4; the third stops at the range end 8 instead of passing it.
  EXPECT_EQ(host.GetProgressPos(), 8);
  img.ChangeRGB(1, 1, 1);
  EXPECT_EQ(host.GetProgressPos(), 8);
  EXPECT_EQ(host.showProgressCalls, 1) << "shown once, then visible";

  // With the status bar hidden the controls are shown again at every row.
  ui::TestHost hidden;
  hidden.progressShownStaysVisible = false;
  img.FillPixels(1, 2, 3);
  EXPECT_EQ(hidden.showProgressCalls, 4);
  // Each of the 4 rows also begins the wait cursor once, and every begin is ended.
  EXPECT_EQ(hidden.waitCursorBegins, 4);
  EXPECT_EQ(hidden.waitCursorDepth, 0);
  EXPECT_FALSE(hidden.frameEnabled);

  CQvImage none(2, 0, 0, 0, 0);  // no rows: only the allocation
  none.ChangeRGB(1, 1, 1);
  EXPECT_NE(none.pixels, nullptr);
  // No rows means no pump, so the count stays at the 4 from FillPixels.
  EXPECT_EQ(hidden.pumpCalls, 4);
}

TEST(RowFrames, CancellableRowsStopOnceTheFlagIsCleared) {
  ui::TestHost host;
  host.clearProcessingAfterPumps = 3;
  int rows = 0;
  while (ContinueRow()) ++rows;
  // The third pump clears the flag, so ContinueRow is true for two rows, then posts one message
  // without stepping progress or beginning a wait cursor.
  EXPECT_EQ(rows, 2);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "処理を中止しました。");
  EXPECT_EQ(host.GetProgressPos(), 0);
  EXPECT_EQ(host.waitCursorBegins, 0);
}

// The row passes on the row pool give the bytes of plain row-by-row loops on
// one, two and every thread, on an odd-sized picture with padded rows: the
// over layer lightened, the mask inverted, the composite, the base filled
// (padding zero) and the layer copies; the lightening and the composite step
// the progress once per row.
TEST(ImageCore, LayerPassesGiveTheRowByRowBytesOnEveryThreadCount) {
  const int w = 37, h = 29;
  // Writes a pattern into the pixel bytes of a fresh layer; padding keeps what AllocLayer gave,
  // and since whole layers are compared the passes must leave it as it is.
  const auto busy = [](CQvImage& img, BYTE*& layer, int seed) {
    CQvImage::FreeLayer(layer);
    layer = img.AllocLayer(true);
    for (int y = 0; y < h; ++y)
      for (int i = 0; i < w * 3; ++i) layer[y * img.Stride() + i] = static_cast<BYTE>((i * 31 + y * 17) ^ (seed * 89));
  };
  const auto bytes = [](const CQvImage& img, const BYTE* layer) {
    return std::vector<BYTE>(layer, layer + img.LayerBytes());
  };
  for (int threads : testsupport::PoolSizes()) {
    SCOPED_TRACE(threads);
    testsupport::PoolThreads pool(threads);
    ui::TestHost host;
    host.SetProgressRange(0, 1000);
    CQvImage img(w, h, 0, 0, 0);
    busy(img, img.basePixels, 1);
    busy(img, img.overPixels, 2);
    busy(img, img.maskPixels, 3);
    const long long stride = img.Stride();
    ASSERT_GT(stride, w * 3) << "rows are padded";

    std::vector<BYTE> over = bytes(img, img.overPixels);
    for (int y = 0; y < h; ++y)
      for (int i = 0; i < w * 3; ++i) {
        const long long k = y * stride + i;
        // The expected over layer is the byte-wise maximum of over and base.
        over[k] = std::max(over[k], img.basePixels[k]);
      }
    img.LightenOver();
    EXPECT_EQ(bytes(img, img.overPixels), over);
    EXPECT_EQ(host.GetProgressPos(), h);

    std::vector<BYTE> mask = bytes(img, img.maskPixels);
    for (int y = 0; y < h; ++y)
      for (int i = 0; i < w * 3; ++i) mask[y * stride + i] = static_cast<BYTE>(255 - mask[y * stride + i]);
    img.InvertMask();
    EXPECT_EQ(bytes(img, img.maskPixels), mask);

    img.Compose();
    for (int y = 0; y < h; ++y)
      for (int i = 0; i < w * 3; ++i) {
        const long long k = y * stride + i;
        // The expected composite uses the lightened over and the inverted mask, as Compose sees
        // them.
        ASSERT_EQ(img.pixels[k], (img.basePixels[k] * (255 - mask[k]) + over[k] * mask[k]) / 255) << y << " " << i;
      }
    // The mask inversion steps no progress; lightening and composing give h steps each.
    EXPECT_EQ(host.GetProgressPos(), 2 * h);
    EXPECT_EQ(host.waitCursorDepth, 0);

    // BackupPixels copies pixels into base, and BaseToOver then copies that into over, padding
    // included.
    img.BackupPixels();
    EXPECT_EQ(bytes(img, img.basePixels), bytes(img, img.pixels));
    img.BaseToOver();
    EXPECT_EQ(bytes(img, img.overPixels), bytes(img, img.pixels));

    img.FillBase(10, 20, 30);
    // The zero start gives the padding FillBase is expected to leave.
    std::vector<BYTE> filled(static_cast<std::size_t>(img.LayerBytes()), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        filled[y * stride + x * 3] = 10;
        filled[y * stride + x * 3 + 1] = 20;
        filled[y * stride + x * 3 + 2] = 30;
      }
    EXPECT_EQ(bytes(img, img.basePixels), filled);
  }
}
