// Mask fills, gradients and inversion, and the BMP readers of the base, over
// and mask layers, with the damaged and mismatched files they must refuse.
#include <cstring>

#include "model/image/FileException.h"
#include "platform/ui/TestHost.h"
#include "tests/imagekit/KitTestSupport.h"

using namespace kittest;

namespace {

const char* kSizeMessage = "編集中の画像とサイズが異なります。\nファイルを読み込むことができません。";
const char* kFormatMessage = "非対応のファイル形式です。\nファイルを読み込むことができません。";

// Stores v little-endian in the four bytes from `at` on, as BMP header fields are laid out; the
// vector must already reach at + 4, since nothing grows it. For example, 40 at offset 14 becomes
// 40, 0, 0, 0.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A BMP built byte by byte: rows bottom-up (or top-down with a negative
// height), each padded to 4 bytes. 8-bit files get a colour table of
// `entries` entries where entry i is (blue i, green 255 - i, red i / 2).
struct BmpSpec {
  int width = 5;
  int height = 3;
  int bits = 24;
  int entries = 256;
  bool topDown = false;
  int seed = 0;
};

// Colour index of a pixel, counted by stored row. With seed 0 the 5 by 3 picture runs from 0 to 4
// * 7 + 2 * 3 = 34, so a 16-entry table leaves some pixels pointing past its end.
BYTE Index8(int x, int row, int seed) { return static_cast<BYTE>((x * 7 + row * 3 + seed) % 256); }

std::vector<std::uint8_t> MakeBmp(const BmpSpec& s) {
  // Row length rounded up to whole 32-bit words: width 5 gives (120 + 31) / 32 * 4 = 16 bytes at
  // 24 bits, 8 bytes at 8 bits and 12 bytes at 16 bits.
  const int rowBytes = ((s.width * s.bits + 31) / 32) * 4;
  const int table = s.bits == 8 ? s.entries * 4 : 0;
  // 54 is the 14-byte file header plus the 40-byte info header; an 8-bit file's table sits between
  // them and the rows.
  const int offset = 54 + table;
  std::vector<std::uint8_t> b(offset + rowBytes * s.height, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, offset);
  Put32(b, 14, 40);
  Put32(b, 18, s.width);
  // A top-down file stores the height negated; the cast keeps its two's-complement bits.
  Put32(b, 22, static_cast<std::uint32_t>(s.topDown ? -s.height : s.height));
  // Planes count 1 goes in the low byte only. The compression field at 30 stays 0, uncompressed.
  b[26] = 1;
  b[28] = static_cast<std::uint8_t>(s.bits);
  // The colours-used field at 46 is written only for a short table; left at 0, it stands for a
  // full 256-entry table.
  if (s.bits == 8 && s.entries != 256) Put32(b, 46, s.entries);
  // Entries are blue, green, red and a reserved zero byte, matching ExpectedFrom8 entry for entry.
  for (int i = 0; i < table / 4; ++i) {
    b[54 + i * 4 + 0] = static_cast<std::uint8_t>(i);
    b[54 + i * 4 + 1] = static_cast<std::uint8_t>(255 - i);
    b[54 + i * 4 + 2] = static_cast<std::uint8_t>(i / 2);
  }
  for (int row = 0; row < s.height; ++row) {
    // `row` counts rows as a bottom-up file stores them, so a top-down file writes the same row at
    // the mirrored place and both files describe one picture.
    const int fileRow = s.topDown ? s.height - 1 - row : row;
    std::uint8_t* p = b.data() + offset + fileRow * rowBytes;
    for (int x = 0; x < s.width; ++x) {
      if (s.bits == 8) {
        p[x] = Index8(x, row, s.seed);
      } else {
        // Any depth other than 8 takes bits / 8 pattern bytes per pixel; a 16-bit file thus gets
        // two bytes per pixel that only need to be refused.
        for (int c = 0; c < s.bits / 8; ++c) p[x * (s.bits / 8) + c] = PatternByte(x, row, c, s.seed);
      }
    }
  }
  return b;
}

// The 24-bit layer an 8-bit file of MakeBmp gives through its table.
std::vector<BYTE> ExpectedFrom8(const BmpSpec& s) {
  // Rows of the layer follow the stored, bottom-up order of the file, at the image's row stride.
  const long long stride = RowStride(s.width);
  std::vector<BYTE> layer(static_cast<std::size_t>(stride * s.height), 0);
  for (int row = 0; row < s.height; ++row)
    for (int x = 0; x < s.width; ++x) {
      const int i = Index8(x, row, s.seed);
      BYTE* p = &layer[row * stride + x * 3];
      // Indices at or past the table's end leave the pixel at zero, which is what a short table
      // must read as.
      if (i < s.entries) {
        p[0] = static_cast<BYTE>(i);
        p[1] = static_cast<BYTE>(255 - i);
        p[2] = static_cast<BYTE>(i / 2);
      }
    }
  return layer;
}

std::unique_ptr<CQvImage> ImageWithMask(int width, int height, BYTE maskValue) {
  auto img = PatternImage(width, height);
  img->FillMask(maskValue);
  // Cleared so a test can tell whether a reader set the flag itself.
  img->maskChanged = 0;
  return img;
}

// Reads channel c of pixel x in stored row `row`; padding bytes lie past x * 3 + 2 of the last
// pixel.
BYTE MaskAt(const CQvImage& img, int x, int row, int c = 0) {
  return img.maskPixels[row * img.Stride() + x * 3 + c];
}

}  // namespace

TEST(MaskFills, GradientsFollowTheWorkedValues) {
  struct Case {
    int height, from, to;
    BYTE valueFrom, valueTo;
    std::vector<std::pair<int, int>> rowValues;
  };
  // Rows before `from` keep valueFrom and rows past `to` keep valueTo; the third case runs from
  // 100 down to 0, so rows 101 to 199 keep 0. In the last case row 4 is a third of the way from
  // 200 to 100, and 166 is 166.7 with the fraction dropped.
  const Case cases[] = {
      {100, 0, 51, 0, 255, {{0, 0}, {10, 50}, {51, 255}, {52, 255}, {99, 255}}},
      {200, 0, 100, 0, 255, {{50, 127}, {100, 254}, {101, 255}, {199, 255}}},
      {200, 100, 0, 0, 255, {{101, 0}, {199, 0}, {50, 127}, {0, 254}}},
      {10, 3, 6, 200, 100, {{0, 200}, {3, 200}, {4, 166}, {6, 100}, {9, 100}}},
  };
  for (const Case& c : cases) {
    // Vertical: along rows. Horizontal: the same values along columns.
    CQvImage v(2, c.height, 0, 0, 0);
    v.FillMaskGradientV(c.from, c.to, c.valueFrom, c.valueTo);
    CQvImage h(c.height, 2, 0, 0, 0);
    h.FillMaskGradientH(c.from, c.to, c.valueFrom, c.valueTo);
    // Both directions must mark the mask as changed.
    EXPECT_TRUE(v.maskChanged && h.maskChanged);
    // In the horizontal image `r` is a column, since that image is c.height wide and 2 rows tall.
    for (auto [r, value] : c.rowValues) {
      for (int ch = 0; ch < 3; ++ch) {
        EXPECT_EQ(MaskAt(v, 1, r, ch), value) << "V from " << c.from << " row " << r;
        EXPECT_EQ(MaskAt(h, r, 1, ch), value) << "H from " << c.from << " column " << r;
      }
    }
  }
}

TEST(MaskFills, EqualLimitsChangeNothingAndInversionTwiceRestores) {
  auto img = ImageWithMask(5, 4, 40);
  BYTE* mask = img->maskPixels;
  // Equal limits must neither replace the mask buffer nor set the flag.
  img->FillMaskGradientH(2, 2, 0, 255);
  img->FillMaskGradientV(1, 1, 0, 255);
  EXPECT_EQ(img->maskPixels, mask);
  EXPECT_EQ(img->maskChanged, 0);

  // A real gradient, so inversion meets values other than the fill.
  img->FillMaskGradientV(0, 3, 10, 250);
  std::vector<BYTE> before(img->maskPixels, img->maskPixels + img->LayerBytes());
  img->InvertMask();
  // Row 0 holds the gradient's start, 10, and inverting gives 255 - 10 = 245.
  EXPECT_EQ(MaskAt(*img, 0, 0), 245);
  // Width 5 gives 15 pixel bytes in a 16-byte row, so byte 15 is row 0's padding.
  EXPECT_EQ(img->maskPixels[15], 0);  // padding stays as it was
  img->InvertMask();
  EXPECT_EQ(std::vector<BYTE>(img->maskPixels, img->maskPixels + img->LayerBytes()), before);

  // Without a mask, inversion allocates none and marks nothing.
  CQvImage none(2, 2, 0, 0, 0);
  none.InvertMask();
  EXPECT_EQ(none.maskPixels, nullptr);
  EXPECT_EQ(none.maskChanged, 0);
}

class BmpReaders : public ::testing::Test {
 protected:
  // Each test gets its files in its own temporary folder; reusing a name overwrites the earlier
  // file.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = temp.Path(name);
    WriteAll(path, bytes);
    return path;
  }
  TempFolder temp;
  // Collects the messages, progress position and operation text the readers show, for the tests to
  // inspect.
  ui::TestHost host;
};

TEST_F(BmpReaders, LoadBmp24FillsBaseAndBuildsAWhiteOverAndAHalfMask) {
  BmpSpec spec;
  const auto file = MakeBmp(spec);
  const std::string path = Write("a.bmp", file);
  auto img = PatternImage(9, 9);  // pixels of another size are dropped
  img->LoadBmp24(path.c_str());
  ASSERT_EQ(img->width, 5);
  ASSERT_EQ(img->height, 3);
  EXPECT_EQ(img->bytesPerPixel, 3);
  // The old composite is dropped rather than kept at the old size.
  EXPECT_EQ(img->pixels, nullptr);
  // 48 bytes are three stored rows of 16, so the base layer keeps the file's row order and
  // padding.
  EXPECT_EQ(std::memcmp(img->basePixels, file.data() + 54, 48), 0);
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 15; ++i) {
      // Only the 15 pixel bytes of each 16-byte row are checked; padding is not.
      EXPECT_EQ(img->overPixels[row * 16 + i], 255);
      EXPECT_EQ(img->maskPixels[row * 16 + i], 128);
    }
  // Unlike the mask readers, the picture reader marks the mask as changed.
  EXPECT_EQ(img->maskChanged, 1);

  // Not a 24-bit file: refused, the image keeps what it had.
  spec.bits = 8;
  const std::string eight = Write("b.bmp", MakeBmp(spec));
  BYTE* base = img->basePixels;
  EXPECT_THROW(img->LoadBmp24(eight.c_str()), FileException);
  // The refusal happens before the base buffer is replaced.
  EXPECT_EQ(img->basePixels, base);
}

TEST_F(BmpReaders, EightBitMaskEqualsTheSamePictureInTwentyFourBits) {
  // Width 5: 8-bit rows padded to 8 bytes, 24-bit rows to 16.
  BmpSpec spec8;
  spec8.bits = 8;
  const std::vector<BYTE> expected = ExpectedFrom8(spec8);
  // The same picture written with 24 bits.
  std::vector<std::uint8_t> file24 = MakeBmp(BmpSpec{});
  // The expected layer's stride equals the 24-bit file's row length for width 5, so its 48 bytes
  // can stand in for the rows.
  std::memcpy(file24.data() + 54, expected.data(), expected.size());

  // Masks start at 0, so any byte a reader skips would differ from the expectation.
  auto a = ImageWithMask(5, 3, 0);
  auto b = ImageWithMask(5, 3, 0);
  EXPECT_TRUE(a->LoadMaskBmp(Write("m8.bmp", MakeBmp(spec8)).c_str()));
  EXPECT_TRUE(b->LoadMaskBmp(Write("m24.bmp", file24).c_str()));
  EXPECT_TRUE(SamePixels(a->maskPixels, b->maskPixels, 5, 3));
  EXPECT_TRUE(SamePixels(a->maskPixels, expected.data(), 5, 3));
  EXPECT_EQ(a->maskChanged, 0);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(BmpReaders, ShortColourTablesAndTopDownRowsAreReadAsTheyAreMeant) {
  BmpSpec shortTable;
  shortTable.bits = 8;
  shortTable.entries = 16;  // indices 16 and up are not in the table
  // A starting mask of 9 shows whether out-of-table pixels are written as zero or left alone.
  auto a = ImageWithMask(5, 3, 9);
  EXPECT_TRUE(a->LoadMaskBmp(Write("short.bmp", MakeBmp(shortTable)).c_str()));
  EXPECT_TRUE(SamePixels(a->maskPixels, ExpectedFrom8(shortTable).data(), 5, 3));

  BmpSpec topDown;
  topDown.topDown = true;
  auto b = ImageWithMask(5, 3, 9);
  auto c = ImageWithMask(5, 3, 9);
  EXPECT_TRUE(b->LoadMaskBmp(Write("td.bmp", MakeBmp(topDown)).c_str()));
  EXPECT_TRUE(c->LoadMaskBmp(Write("bu.bmp", MakeBmp(BmpSpec{})).c_str()));
  // Row order must not change the mask that results.
  EXPECT_TRUE(SamePixels(b->maskPixels, c->maskPixels, 5, 3));
}

TEST_F(BmpReaders, MismatchedSizeAndBitCountGetTheirMessagesAndChangeNothing) {
  BmpSpec wider;
  wider.width = 6;
  BmpSpec sixteen;
  sixteen.bits = 16;
  struct Case {
    const char* name;
    BmpSpec spec;
    const char* message;
  };
  // Wrong width gives the size message; a 16-bit file of the right size gives the format message.
  const Case cases[] = {{"one pixel wider", wider, kSizeMessage}, {"16-bit", sixteen, kFormatMessage}};
  for (const Case& c : cases) {
    const std::string path = Write("m.bmp", MakeBmp(c.spec));
    auto img = ImageWithMask(5, 3, 77);
    // An over layer is set so that its pointer can be checked too.
    img->overPixels = PatternLayer(*img, 4);
    BYTE* mask = img->maskPixels;
    BYTE* over = img->overPixels;
    host.messages.clear();
    EXPECT_FALSE(img->LoadMaskBmp(path.c_str())) << c.name;
    // The merging reader must refuse the same files, with the same message.
    EXPECT_FALSE(img->LoadMask(path.c_str(), TRUE)) << c.name;
    img->LoadOverBmp(path.c_str());
    EXPECT_EQ(img->maskPixels, mask);
    EXPECT_EQ(img->overPixels, over);
    EXPECT_EQ(MaskAt(*img, 0, 0), 77);
    // The over reader names a size mismatch but passes over other depths.
    const std::size_t expectedMessages = c.message == kSizeMessage ? 3 : 2;
    // Two mask reads always give two messages; the over reader adds a third only for a size
    // mismatch.
    ASSERT_EQ(host.messages.size(), expectedMessages) << c.name;
    for (const auto& m : host.messages) EXPECT_EQ(m.text, c.message) << c.name;
  }
}

// The mask readers compare the size before they show their progress and the
// depth after; the over reader recomposes after a file of another depth too.
TEST_F(BmpReaders, DepthIsJudgedAfterTheProgressIsShownAndTheOverReaderStillRecomposes) {
  BmpSpec sixteen;
  sixteen.bits = 16;
  BmpSpec wider;
  wider.width = 6;
  const std::string depthPath = Write("d.bmp", MakeBmp(sixteen));
  const std::string sizePath = Write("s.bmp", MakeBmp(wider));
  for (bool merge : {false, true}) {
    auto img = ImageWithMask(5, 3, 77);
    // A sentinel value: it stays only if the reader returns before it sets its operation text.
    host.operationText = "before";
    EXPECT_FALSE(merge ? img->LoadMask(sizePath.c_str(), TRUE) : img->LoadMaskBmp(sizePath.c_str()));
    EXPECT_EQ(host.operationText, "before") << merge;
    EXPECT_FALSE(merge ? img->LoadMask(depthPath.c_str(), TRUE) : img->LoadMaskBmp(depthPath.c_str()));
    EXPECT_EQ(host.operationText, "マスクを開く") << merge;
  }

  auto img = ImageWithMask(5, 3, 255);
  img->basePixels = PatternLayer(*img, 8);
  img->overPixels = PatternLayer(*img, 9);
  const std::vector<BYTE> over(img->overPixels, img->overPixels + img->LayerBytes());
  host.messages.clear();
  // The wide range keeps the position from being clamped, so the count of steps can be read off.
  host.progress.SetRange(0, 1000);
  host.progress.SetPos(0);
  img->LoadOverBmp(depthPath.c_str());
  EXPECT_TRUE(host.messages.empty());
  // Three steps for three rows, even though the file's depth was not taken.
  EXPECT_EQ(host.progress.Pos(), 3);
  // With a mask of 255 the recomposed picture is the over layer unchanged.
  EXPECT_TRUE(SamePixels(img->pixels, over.data(), 5, 3));
}

TEST_F(BmpReaders, DamagedFilesRaiseFileExceptionAndChangeNothing) {
  const std::vector<std::uint8_t> good = MakeBmp(BmpSpec{});
  struct Case {
    const char* name;
    std::size_t at;  // byte to overwrite, or the length to cut to
    std::uint32_t value;
    bool cut;
  };
  // Each case breaks one header field or cuts the file; 0xFFFFFFFB read as a signed width is -5.
  const Case cases[] = {
      {"signature", 0, 'X', false},         {"header size 12", 14, 12, false},
      {"negative width", 18, 0xFFFFFFFBu, false}, {"zero height", 22, 0, false},
      {"compressed", 30, 1, false},
      {"rows offset past the end", 10, 0xFFFFFF, false}, {"truncated rows", good.size() - 1, 0, true},
      {"headers only", 54, 0, true},        {"half a header", 20, 0, true},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bad = good;
    if (c.cut) {
      // good.size() - 1 loses the last row's final byte, 54 keeps only the headers, and 20 ends
      // inside the info header.
      bad.resize(c.at);
    } else if (c.at == 0) {
      // Only the first signature byte is replaced, so 'M' remains at byte 1.
      bad[0] = static_cast<std::uint8_t>(c.value);
    } else {
      Put32(bad, c.at, c.value);
    }
    const std::string path = Write("bad.bmp", bad);
    auto img = ImageWithMask(5, 3, 66);
    BYTE* mask = img->maskPixels;
    // All four readers report damage by exception, not by message or return value.
    EXPECT_THROW(img->LoadBmp24(path.c_str()), FileException) << c.name;
    EXPECT_THROW(img->LoadOverBmp(path.c_str()), FileException) << c.name;
    EXPECT_THROW(img->LoadMaskBmp(path.c_str()), FileException) << c.name;
    EXPECT_THROW(img->LoadMask(path.c_str(), FALSE), FileException) << c.name;
    EXPECT_EQ(img->maskPixels, mask);
    EXPECT_EQ(img->width, 5);
    // PatternImage gives no base layer, and a failed read must not create one.
    EXPECT_EQ(img->basePixels, nullptr);
    EXPECT_EQ(MaskAt(*img, 4, 2), 66);
  }
  // A file that cannot be opened is a FileException too.
  EXPECT_THROW(PatternImage(5, 3)->LoadMaskBmp(temp.Path("missing.bmp").c_str()), FileException);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(BmpReaders, MergeKeepsTheDarkerOrLighterByteAndStepsProgressPerRow) {
  BmpSpec spec;
  const std::string path = Write("p.bmp", MakeBmp(spec));
  struct Case {
    BYTE mask;
    BOOL keepDarker;
  };
  for (const Case& c : {Case{0, TRUE}, {255, TRUE}, {0, FALSE}, {255, FALSE}, {100, TRUE}, {100, FALSE}}) {
    auto img = ImageWithMask(5, 3, c.mask);
    host.progress.SetRange(0, 1000);
    host.progress.SetPos(0);
    ASSERT_TRUE(img->LoadMask(path.c_str(), c.keepDarker));
    // The merging reader steps twice per row, 6 for 3 rows, against 3 for the plain reader below.
    EXPECT_EQ(host.progress.Pos(), 6);
    EXPECT_EQ(host.operationText, "マスクを開く");
    for (int row = 0; row < 3; ++row)
      for (int x = 0; x < 5; ++x) {
        const BYTE file = PatternByte(x, row, 1, 0);
        // For example, a mask of 100 against a file byte of 180 keeps 100 when keeping the darker
        // and 180 otherwise.
        const BYTE expected = c.keepDarker ? std::min(c.mask, file) : std::max(c.mask, file);
        EXPECT_EQ(MaskAt(*img, x, row, 1), expected) << int(c.mask) << " " << c.keepDarker;
      }
    // Merging leaves the changed flag alone.
    EXPECT_EQ(img->maskChanged, 0);
  }
  // Nothing to merge into.
  auto bare = PatternImage(5, 3);
  // Without a mask there is nothing to merge into: false, and no mask is allocated.
  EXPECT_FALSE(bare->LoadMask(path.c_str(), TRUE));
  EXPECT_EQ(bare->maskPixels, nullptr);

  host.progress.SetPos(0);
  auto img = ImageWithMask(5, 3, 0);
  ASSERT_TRUE(img->LoadMaskBmp(path.c_str()));
  EXPECT_EQ(host.progress.Pos(), 3);
}

TEST_F(BmpReaders, OverReaderRecomposesOnlyWhenBaseOverAndMaskExist) {
  BmpSpec spec8;
  spec8.bits = 8;
  const std::string path = Write("o.bmp", MakeBmp(spec8));
  auto img = ImageWithMask(5, 3, 255);  // the composite is the over layer
  // With base, over and mask all present, the reader recomposes.
  img->basePixels = PatternLayer(*img, 8);
  img->LoadOverBmp(path.c_str());
  const std::vector<BYTE> expected = ExpectedFrom8(spec8);
  EXPECT_TRUE(SamePixels(img->overPixels, expected.data(), 5, 3));
  EXPECT_TRUE(SamePixels(img->pixels, expected.data(), 5, 3));

  auto noBase = ImageWithMask(5, 3, 255);
  // Without a base the composite must not be touched.
  BYTE before = noBase->pixels[0];
  noBase->LoadOverBmp(path.c_str());
  EXPECT_TRUE(SamePixels(noBase->overPixels, expected.data(), 5, 3));
  EXPECT_EQ(noBase->pixels[0], before);
}

// A file whose headers declare another size gets the size message and
// nothing else, whatever is wrong with the rest of it (here: rows that are
// not in the file); the same damage in a file of the image's size is the
// file error. The picture reader knows no image size and refuses it.
TEST_F(BmpReaders, AnotherDeclaredSizeIsToldBeforeTheRowsAreChecked) {
  BmpSpec taller;
  taller.height = 4;
  std::vector<std::uint8_t> tallerCut = MakeBmp(taller);
  // Cutting 5 bytes leaves the last declared row short.
  tallerCut.resize(tallerCut.size() - 5);
  std::vector<std::uint8_t> hugeHeight = MakeBmp(BmpSpec{});
  // The largest positive 32-bit height declares far more rows than the file holds.
  Put32(hugeHeight, 22, 0x7FFFFFFF);
  std::vector<std::uint8_t> sameCut = MakeBmp(BmpSpec{});
  sameCut.resize(sameCut.size() - 5);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool sizeMessage;  // else the file error
  };
  const Case cases[] = {{"one row taller, rows cut short", tallerCut, true},
                        {"huge height", hugeHeight, true},
                        {"the image's size, rows cut short", sameCut, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("cut.bmp", c.bytes);
    auto img = ImageWithMask(5, 3, 66);
    img->overPixels = PatternLayer(*img, 4);
    BYTE* mask = img->maskPixels;
    BYTE* over = img->overPixels;
    host.messages.clear();
    // The picture reader has no image size to compare against, so every case is a file error for
    // it.
    EXPECT_THROW(PatternImage(5, 3)->LoadBmp24(path.c_str()), FileException);
    if (c.sizeMessage) {
      EXPECT_FALSE(img->LoadMaskBmp(path.c_str()));
      EXPECT_FALSE(img->LoadMask(path.c_str(), TRUE));
      img->LoadOverBmp(path.c_str());
      // Each of the three readers shows only the size message; none reaches the short rows.
      ASSERT_EQ(host.messages.size(), 3u);
      for (const auto& m : host.messages) EXPECT_EQ(m.text, kSizeMessage);
    } else {
      EXPECT_THROW(img->LoadMaskBmp(path.c_str()), FileException);
      EXPECT_THROW(img->LoadMask(path.c_str(), TRUE), FileException);
      EXPECT_THROW(img->LoadOverBmp(path.c_str()), FileException);
      EXPECT_TRUE(host.messages.empty());
    }
    // Neither path replaces the layers or touches the mask's bytes.
    EXPECT_EQ(img->maskPixels, mask);
    EXPECT_EQ(img->overPixels, over);
    EXPECT_EQ(MaskAt(*img, 4, 2), 66);
  }
}
