// The kit module on its own: packed bitmaps, decoding of the variants other
// programs write (greyscale and CMYK JPEG, palette, 16-bit and transparent
// PNG, greyscale TIFF), recognition by content, and refusal of damaged files.
#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstring>

#include "imagekit/PackedBitmap.h"
#include "tests/imagekit/KitTestSupport.h"

using namespace kittest;

namespace {

// Owns a packed bitmap made by the kit.
struct Dib {
  void* p = nullptr;
  explicit Dib(void* block) : p(block) {}
  ~Dib() { g_pfnIK5FreeMemory(p); }
  Dib(const Dib&) = delete;
  Dib& operator=(const Dib&) = delete;
  const BYTE* Pixel(int x, int row) const {
    return packed::Rows(p) + row * packed::Stride24(packed::Width(p)) + x * 3;
  }
};

void* Load(const std::string& path) { return g_pfnIK5FileLoad(path.c_str(), 0, 0, "", "", ""); }

// Writes a JPEG straight through libjpeg: components 1 (grey) or 4 (CMYK),
// rows top-down.
void WriteRawJpeg(const std::string& path, int width, int height, int components,
                  const std::vector<BYTE>& samples) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<BYTE*>(samples.data()) + cinfo.next_scanline * width * components;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(f);
}

}  // namespace

class ImageKit : public KitTest {};

TEST_F(ImageKit, CreateImageIsWhiteWithZeroPaddingAndTheDocumentedHeader) {
  Dib dib(g_pfnIK5CreateImage(5, 3, 24, 255, 255, 255, 0, "", "", ""));
  ASSERT_NE(dib.p, nullptr);
  EXPECT_EQ(packed::Width(dib.p), 5);
  EXPECT_EQ(packed::Height(dib.p), 3);
  EXPECT_EQ(packed::BitCount(dib.p), 24);
  EXPECT_EQ(packed::RowBytes(dib.p), 48u);
  for (int row = 0; row < 3; ++row) {
    const BYTE* r = packed::Rows(dib.p) + row * 16;
    for (int i = 0; i < 15; ++i) EXPECT_EQ(r[i], 255);
    EXPECT_EQ(r[15], 0);
  }
  // Colour arguments come red, green, blue; the rows hold blue, green, red.
  Dib red(g_pfnIK5CreateImage(1, 1, 24, 200, 10, 20, 0, "", "", ""));
  EXPECT_EQ(red.Pixel(0, 0)[0], 20);
  EXPECT_EQ(red.Pixel(0, 0)[2], 200);
  for (auto [w, h, bits] : {std::tuple{0, 1, 24}, {1, 0, 24}, {-3, 2, 24}, {2, 2, 8},
                            {1 << 21, 1, 24}, {30000, 30000, 24}})
    EXPECT_EQ(g_pfnIK5CreateImage(w, h, bits, 0, 0, 0, 0, "", "", ""), nullptr) << w << "x" << h;
}

TEST_F(ImageKit, FormatIsRecognisedByContentNotByName) {
  Dib src(g_pfnIK5CreateImage(3, 2, 24, 10, 20, 30, 0, "", "", ""));
  const std::string png = temp.Path("picture.jpg");
  ASSERT_TRUE(g_pfnIK5PngFileSave(png.c_str(), src.p, 0, 0, 0, 0, 0, "", 0, "", "", ""));
  Dib back(Load(png));
  ASSERT_NE(back.p, nullptr);
  EXPECT_EQ(back.Pixel(2, 1)[2], 10);

  WriteAll(temp.Path("text.png"), {'h', 'e', 'l', 'l', 'o'});
  WriteAll(temp.Path("empty.bmp"), {});
  EXPECT_EQ(Load(temp.Path("text.png")), nullptr);
  EXPECT_EQ(Load(temp.Path("empty.bmp")), nullptr);
  EXPECT_EQ(Load(temp.Path("missing.png")), nullptr);
}

TEST_F(ImageKit, GreyscaleJpegLoadsAsTwentyFourBits) {
  const int w = 7, h = 3;
  std::vector<BYTE> grey(w * h);
  for (int i = 0; i < w * h; ++i) grey[i] = static_cast<BYTE>(i * 12);
  WriteRawJpeg(temp.Path("grey.jpg"), w, h, 1, grey);
  Dib dib(Load(temp.Path("grey.jpg")));
  ASSERT_NE(dib.p, nullptr);
  EXPECT_EQ(packed::BitCount(dib.p), 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const BYTE* p = dib.Pixel(x, h - 1 - y);  // rows bottom-up
      EXPECT_EQ(p[0], p[1]);
      EXPECT_EQ(p[1], p[2]);
      EXPECT_NEAR(p[0], grey[y * w + x], 3) << x << "," << y;
    }
}

TEST_F(ImageKit, CmykJpegWithInvertedInksConvertsToColours) {
  // As nearly every CMYK JPEG stores them: 255 means no ink. Left pixels
  // carry no ink (white); right pixels full cyan (0), so red is gone.
  const int w = 16, h = 8;
  std::vector<BYTE> cmyk(w * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = w / 2; x < w; ++x) cmyk[(y * w + x) * 4 + 0] = 0;
  WriteRawJpeg(temp.Path("cmyk.jpg"), w, h, 4, cmyk);
  Dib dib(Load(temp.Path("cmyk.jpg")));
  ASSERT_NE(dib.p, nullptr);
  const BYTE* white = dib.Pixel(1, 4);
  const BYTE* cyan = dib.Pixel(w - 2, 4);
  EXPECT_NEAR(white[0], 255, 3);
  EXPECT_NEAR(white[2], 255, 3);
  EXPECT_NEAR(cyan[0], 255, 3);  // blue
  EXPECT_NEAR(cyan[1], 255, 3);  // green
  EXPECT_NEAR(cyan[2], 0, 3);    // red
}

TEST_F(ImageKit, PngColourTypesAndDepthsExpandToEightBitBlueGreenRed) {
  // 16-bit RGB: the high byte of each sample counts.
  std::vector<BYTE> rgb16 = {0x12, 0xFF, 0x34, 0x00, 0x56, 0x80};
  WriteRawPng(temp.Path("rgb16.png"), 1, 1, PNG_COLOR_TYPE_RGB, 16, rgb16);
  // Palette, 8-bit indices.
  std::vector<png_color> palette = {{1, 2, 3}, {200, 100, 50}};
  WriteRawPng(temp.Path("palette.png"), 2, 2, PNG_COLOR_TYPE_PALETTE, 8, {1, 0, 0, 0}, palette);
  // Grey with alpha: opaque black, then fully transparent black, over white.
  WriteRawPng(temp.Path("greyalpha.png"), 2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0, 255, 0, 0});

  Dib a(Load(temp.Path("rgb16.png")));
  ASSERT_NE(a.p, nullptr);
  EXPECT_EQ(a.Pixel(0, 0)[2], 0x12);
  EXPECT_EQ(a.Pixel(0, 0)[1], 0x34);
  EXPECT_EQ(a.Pixel(0, 0)[0], 0x56);
  Dib b(Load(temp.Path("palette.png")));
  ASSERT_NE(b.p, nullptr);
  // The first row of the file is the top row: the last in the layout.
  EXPECT_EQ(b.Pixel(0, 1)[2], 200);
  EXPECT_EQ(b.Pixel(0, 1)[0], 50);
  EXPECT_EQ(b.Pixel(1, 1)[2], 1);
  EXPECT_EQ(b.Pixel(0, 0)[2], 1);
  Dib c(Load(temp.Path("greyalpha.png")));
  ASSERT_NE(c.p, nullptr);
  EXPECT_EQ(c.Pixel(0, 0)[0], 0);
  EXPECT_EQ(c.Pixel(1, 0)[0], 255);
}

TEST_F(ImageKit, GreyscaleTiffLoadsAsTwentyFourBits) {
  TIFF* tif = TIFFOpen(temp.Path("grey.tif").c_str(), "w");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 3);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  BYTE top[3] = {10, 20, 30}, bottom[3] = {40, 50, 60};
  TIFFWriteScanline(tif, top, 0, 0);
  TIFFWriteScanline(tif, bottom, 1, 0);
  TIFFClose(tif);
  Dib dib(Load(temp.Path("grey.tif")));
  ASSERT_NE(dib.p, nullptr);
  EXPECT_EQ(dib.Pixel(0, 1)[0], 10);  // top row of the picture is the last row
  EXPECT_EQ(dib.Pixel(2, 0)[2], 60);
  EXPECT_EQ(dib.Pixel(1, 0)[1], 50);
}

// Truncated and damaged files of every format are refused without a crash.
TEST_F(ImageKit, DamagedFilesOfEveryFormatAreRefused) {
  auto img = PatternImage(40, 30);
  Dib src(g_pfnIK5CreateImage(40, 30, 24, 0, 0, 0, 0, "", "", ""));
  std::memcpy(packed::Rows(src.p), img->pixels, static_cast<std::size_t>(img->LayerBytes()));
  const std::string jpg = temp.Path("a.jpg"), png = temp.Path("a.png"), tif = temp.Path("a.tif"),
                    bmpPath = temp.Path("a.bmp");
  ASSERT_TRUE(g_pfnIK5JpegFileSave(jpg.c_str(), src.p, 0, 90, 0, "", 0, "", "", ""));
  ASSERT_TRUE(g_pfnIK5PngFileSave(png.c_str(), src.p, 0, 0, 0, 0, 0, "", 0, "", "", ""));
  ASSERT_TRUE(g_pfnIK5TiffFileSave(tif.c_str(), src.p, 0, 0, 0, "", 0, "", "", ""));
  ASSERT_TRUE(g_pfnIK5BmpFileSave(bmpPath.c_str(), src.p, 0, 0, "", "", ""));

  struct Damage {
    const char* name;
    std::vector<std::uint8_t> (*apply)(std::vector<std::uint8_t>);
  };
  const Damage damages[] = {
      {"half", [](std::vector<std::uint8_t> b) { b.resize(b.size() / 2); return b; }},
      {"header only", [](std::vector<std::uint8_t> b) { b.resize(24); return b; }},
      {"last byte missing", [](std::vector<std::uint8_t> b) { b.pop_back(); return b; }},
      {"headers zeroed", [](std::vector<std::uint8_t> b) {
         std::fill(b.begin() + 4, b.begin() + 60, 0);
         return b;
       }},
  };
  for (const std::string& path : {jpg, png, tif, bmpPath}) {
    const std::vector<std::uint8_t> good = ReadAll(path);
    {
      Dib ok(Load(path));
      ASSERT_NE(ok.p, nullptr) << path;
    }
    for (const Damage& d : damages) {
      // A JPEG that lost only the last byte of its end marker is refused
      // too: the decoder reads ahead past the last row's data, so the end of
      // the file cannot be told from rows that are missing.
      const std::string bad = temp.Path("bad");
      WriteAll(bad, d.apply(good));
      void* dib = Load(bad);
      EXPECT_EQ(dib, nullptr) << path << ": " << d.name;
      g_pfnIK5FreeMemory(dib);
    }
  }
}

TEST_F(ImageKit, SavesRefuseBadArgumentsAndUnwritablePaths) {
  Dib src(g_pfnIK5CreateImage(2, 2, 24, 0, 0, 0, 0, "", "", ""));
  const std::string ok = temp.Path("x");
  const std::string unwritable = temp.Path("no/such/folder/x");
  EXPECT_FALSE(g_pfnIK5JpegFileSave(ok.c_str(), src.p, 0, 101, 0, "", 0, "", "", ""));
  EXPECT_FALSE(g_pfnIK5TiffFileSave(ok.c_str(), src.p, 7, 0, 0, "", 0, "", "", ""));
  EXPECT_FALSE(g_pfnIK5BmpFileSave(ok.c_str(), nullptr, 0, 0, "", "", ""));
  EXPECT_FALSE(g_pfnIK5JpegFileSave(unwritable.c_str(), src.p, 0, 50, 0, "", 0, "", "", ""));
  EXPECT_FALSE(g_pfnIK5PngFileSave(unwritable.c_str(), src.p, 0, 0, 0, 0, 0, "", 0, "", "", ""));
  EXPECT_FALSE(g_pfnIK5TiffFileSave(unwritable.c_str(), src.p, 5, 0, 0, "", 0, "", "", ""));
  EXPECT_FALSE(std::filesystem::exists(ok));
}
