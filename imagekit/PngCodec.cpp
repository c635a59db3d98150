// PNG through libpng. Decoding expands every colour type and depth to 8-bit
// blue, green, red (palettes, grey, 16-bit samples); a picture with
// transparency is laid over white, the colour of a new kit image. Encoding
// writes 8-bit RGB, with or without Adam7 interlacing.
//
// libpng reports errors by jumping back to the setjmp of the call, which then
// fails; nothing is printed.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "imagekit/Codecs.h"
#include "imagekit/PackedBitmap.h"

namespace imagekit {
namespace {

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

struct DecodeState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  void* bitmap = nullptr;
  std::vector<png_bytep> lines;
  std::vector<png_byte> rgba;
};

bool RunDecode(DecodeState& st, std::FILE* file) {
  if (setjmp(png_jmpbuf(st.png))) return false;
  png_init_io(st.png, file);
  png_read_info(st.png, st.info);
  png_set_expand(st.png);
  png_set_strip_16(st.png);
  png_set_gray_to_rgb(st.png);
  png_set_bgr(st.png);
  png_set_interlace_handling(st.png);
  png_read_update_info(st.png, st.info);

  const png_uint_32 w = png_get_image_width(st.png, st.info);
  const png_uint_32 h = png_get_image_height(st.png, st.info);
  const int channels = png_get_channels(st.png, st.info);
  if (channels != 3 && channels != 4) return false;
  if (!packed::SizeFits(w, h)) return false;
  const int width = static_cast<int>(w);
  const int height = static_cast<int>(h);
  st.bitmap = NewPacked24(width, height);
  if (!st.bitmap) return false;
  const long long stride = packed::Stride24(width);
  std::uint8_t* rows = packed::Rows(st.bitmap);
  for (int row = 0; row < height; ++row)
    std::memset(rows + row * stride + width * 3LL, 0, static_cast<std::size_t>(stride - width * 3LL));

  st.lines.resize(static_cast<std::size_t>(height));
  if (channels == 3) {
    // Rows arrive top-down; each goes straight to its mirrored row.
    for (int y = 0; y < height; ++y) st.lines[y] = rows + (height - 1 - y) * stride;
    png_read_image(st.png, st.lines.data());
  } else {
    const std::size_t lineBytes = static_cast<std::size_t>(width) * 4;
    st.rgba.resize(lineBytes * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) st.lines[y] = st.rgba.data() + y * lineBytes;
    png_read_image(st.png, st.lines.data());
    for (int y = 0; y < height; ++y) {
      const png_byte* src = st.lines[y];
      std::uint8_t* dst = rows + (height - 1 - y) * stride;
      for (int x = 0; x < width; ++x, src += 4, dst += 3) {
        const int a = src[3];
        for (int c = 0; c < 3; ++c)
          dst[c] = static_cast<std::uint8_t>((src[c] * a + 255 * (255 - a) + 127) / 255);
      }
    }
  }
  png_read_end(st.png, nullptr);
  return true;
}

struct EncodeState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_bytep> lines;
};

bool RunEncode(EncodeState& st, std::FILE* file, const void* bitmap, bool interlace) {
  if (setjmp(png_jmpbuf(st.png))) return false;
  const int width = packed::Width(bitmap);
  const int height = packed::Height(bitmap);
  png_init_io(st.png, file);
  png_set_IHDR(st.png, st.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(st.png, st.info);
  png_set_bgr(st.png);
  const long long stride = packed::Stride24(width);
  png_bytep rows = const_cast<png_bytep>(packed::Rows(bitmap));
  st.lines.resize(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) st.lines[y] = rows + (height - 1 - y) * stride;
  png_write_image(st.png, st.lines.data());
  png_write_end(st.png, st.info);
  return true;
}

}  // namespace

void* DecodePng(std::FILE* file) {
  DecodeState st;
  st.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!st.png) return nullptr;
  st.info = png_create_info_struct(st.png);
  const bool ok = st.info && RunDecode(st, file);
  png_destroy_read_struct(&st.png, st.info ? &st.info : nullptr, nullptr);
  if (!ok) {
    FreePacked(st.bitmap);
    return nullptr;
  }
  return st.bitmap;
}

bool EncodePng(std::FILE* file, const void* bitmap, bool interlace) {
  EncodeState st;
  st.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!st.png) return false;
  st.info = png_create_info_struct(st.png);
  const bool ok = st.info && RunEncode(st, file, bitmap, interlace);
  png_destroy_write_struct(&st.png, st.info ? &st.info : nullptr);
  return ok;
}

}  // namespace imagekit
