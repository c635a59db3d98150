// Shared fixtures of the image-kit tests: the kit loaded from the build's
// library folder, a private temporary folder, images filled with a pattern
// whose padding bytes carry a marker, and small file helpers.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "model/image/CQvImage.h"
#include "model/image/KitBinding.h"

namespace kittest {

inline const std::string kKitFolder = std::string(ZANTHORP_BUILD_DIR) + "/lib";

// Padding bytes of test layers hold this, so a file that carried padding
// into its pixels shows a stray column.
constexpr BYTE kPaddingMarker = 0xAB;

inline std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes a PNG straight through libpng with the given colour type and depth;
// rows top-down, already packed for that type.
inline void WriteRawPng(const std::string& path, int width, int height, int colorType, int depth,
                        const std::vector<BYTE>& rows, const std::vector<png_color>& palette = {},
                        bool interlace = false) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, depth, colorType, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  const std::size_t lineBytes = rows.size() / height;
  std::vector<png_bytep> lines(height);
  for (int y = 0; y < height; ++y) lines[y] = const_cast<BYTE*>(rows.data()) + y * lineBytes;
  png_write_image(png, lines.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// The value the pattern gives channel c of pixel (x, row).
inline BYTE PatternByte(int x, int row, int c, int seed) {
  return static_cast<BYTE>((x * 37 + row * 91 + c * 53 + seed * 17) & 0xFF);
}

// A layer of img's size with the pattern in its pixels and the marker in its
// padding.
inline BYTE* PatternLayer(const CQvImage& img, int seed) {
  BYTE* layer = img.AllocLayer(false);
  const long long stride = img.Stride();
  for (int row = 0; row < img.height; ++row) {
    BYTE* p = layer + row * stride;
    for (long long i = 0; i < stride; ++i) p[i] = kPaddingMarker;
    for (int x = 0; x < img.width; ++x)
      for (int c = 0; c < 3; ++c) p[x * 3 + c] = PatternByte(x, row, c, seed);
  }
  return layer;
}

inline std::unique_ptr<CQvImage> PatternImage(int width, int height, int seed = 0) {
  auto img = std::make_unique<CQvImage>();
  img->width = width;
  img->height = height;
  img->bytesPerPixel = 3;
  img->pixels = PatternLayer(*img, seed);
  return img;
}

// Compares the pixel bytes (not the padding) of two layers of one size and
// names the first difference.
inline ::testing::AssertionResult SamePixels(const BYTE* a, const BYTE* b, int width, int height) {
  const long long stride = RowStride(width);
  for (int row = 0; row < height; ++row)
    for (int i = 0; i < width * 3; ++i)
      if (a[row * stride + i] != b[row * stride + i])
        return ::testing::AssertionFailure()
               << "row " << row << " pixel " << i / 3 << " channel " << i % 3 << ": "
               << int(a[row * stride + i]) << " vs " << int(b[row * stride + i]);
  return ::testing::AssertionSuccess();
}

// A private folder, removed with its content at the end of the test.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zanthorp-kit-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Folder() const { return path_; }

 private:
  std::string path_;
};

// Loads the kit once per test suite; tests that unload it load it again.
class KitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!g_hImageKit) LoadIk5Libraries(kKitFolder);
  }
  void SetUp() override { ASSERT_NE(g_hImageKit, nullptr) << "kit module missing in " << kKitFolder; }
  TempFolder temp;
};

}  // namespace kittest
