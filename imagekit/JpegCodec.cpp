// JPEG through libjpeg-turbo. Decoding gives 24 bits whatever the file holds:
// colour files are converted by the library straight into blue, green, red
// rows; greyscale files are expanded by it; CMYK and YCCK files are decoded
// to CMYK and converted here. Encoding takes quality 0..100 (the library
// lifts 0 to its lowest, 1) and an optional progressive scan script; at
// quality 90 and above the colour is kept at full resolution (no chroma
// subsampling), as a high-quality save is expected to.
//
// Errors never leave the library through exit(): the error manager jumps back
// here and the call fails. A file that ends before its last row is an error,
// not a picture padded with grey.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "imagekit/Codecs.h"
#include "imagekit/PackedBitmap.h"

namespace imagekit {
namespace {

struct ErrorManager {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  bool rowsComplete = false;  // every row decoded: only the end marker is left
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
  // Warnings are level -1; the one that matters is the premature end of the
  // data before the last row, after which the library would fill the rest
  // with grey. A file that lacks only its end marker holds the whole picture.
  ErrorManager* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF && !err->rowsComplete) OnError(cinfo);
}

void Silent(j_common_ptr) {}

void InstallErrorManager(ErrorManager& err) {
  jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  err.mgr.emit_message = OnMessage;
  err.mgr.output_message = Silent;
}

struct DecodeState {
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  void* bitmap = nullptr;
  std::vector<JSAMPLE> cmykRow;
};

// Converts one CMYK row to blue, green, red. Files written with the Adobe
// marker store the inks inverted (255 = no ink), which is how nearly every
// CMYK JPEG is written.
void CmykRowToBgr(const JSAMPLE* src, std::uint8_t* dst, int width, bool inverted) {
  for (int x = 0; x < width; ++x, src += 4, dst += 3) {
    int c = src[0], m = src[1], y = src[2], k = src[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    dst[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
    dst[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
    dst[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
  }
}

// The setjmp lives here, in a frame that keeps no state of its own: all of it
// is in `st`, which outlives the jump.
bool RunDecode(DecodeState& st, std::FILE* file) {
  if (setjmp(st.err.jump)) return false;
  jpeg_create_decompress(&st.cinfo);
  jpeg_stdio_src(&st.cinfo, file);
  jpeg_read_header(&st.cinfo, TRUE);
  const bool cmyk = st.cinfo.jpeg_color_space == JCS_CMYK || st.cinfo.jpeg_color_space == JCS_YCCK;
  st.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&st.cinfo);

  const int width = static_cast<int>(st.cinfo.output_width);
  const int height = static_cast<int>(st.cinfo.output_height);
  if (static_cast<int>(st.cinfo.output_components) != (cmyk ? 4 : 3)) return false;
  st.bitmap = NewPacked24(width, height);
  if (!st.bitmap) return false;
  const long long stride = packed::Stride24(width);
  std::uint8_t* rows = packed::Rows(st.bitmap);
  // Padding bytes of the layout are zero.
  if (stride > width * 3LL) {
    for (int row = 0; row < height; ++row)
      std::memset(rows + row * stride + width * 3LL, 0, static_cast<std::size_t>(stride - width * 3LL));
  }

  if (cmyk) {
    st.cmykRow.resize(static_cast<std::size_t>(width) * 4);
    const bool inverted = st.cinfo.saw_Adobe_marker;
    while (st.cinfo.output_scanline < st.cinfo.output_height) {
      const int y = static_cast<int>(st.cinfo.output_scanline);
      JSAMPROW line = st.cmykRow.data();
      jpeg_read_scanlines(&st.cinfo, &line, 1);
      CmykRowToBgr(st.cmykRow.data(), rows + (height - 1 - y) * stride, width, inverted);
    }
  } else {
    // Scanlines arrive top-down; the layout is bottom-up, so each line goes
    // straight to its mirrored row.
    JSAMPROW lines[16];
    while (st.cinfo.output_scanline < st.cinfo.output_height) {
      const int y = static_cast<int>(st.cinfo.output_scanline);
      const int count = std::min(16, height - y);
      for (int i = 0; i < count; ++i) lines[i] = rows + (height - 1 - y - i) * stride;
      jpeg_read_scanlines(&st.cinfo, lines, static_cast<JDIMENSION>(count));
    }
  }
  st.err.rowsComplete = true;
  jpeg_finish_decompress(&st.cinfo);
  return true;
}

struct EncodeState {
  jpeg_compress_struct cinfo{};
  ErrorManager err{};
};

bool RunEncode(EncodeState& st, std::FILE* file, const void* bitmap, int quality, bool progressive) {
  if (setjmp(st.err.jump)) return false;
  jpeg_create_compress(&st.cinfo);
  jpeg_stdio_dest(&st.cinfo, file);
  const int width = packed::Width(bitmap);
  const int height = packed::Height(bitmap);
  st.cinfo.image_width = static_cast<JDIMENSION>(width);
  st.cinfo.image_height = static_cast<JDIMENSION>(height);
  st.cinfo.input_components = 3;
  st.cinfo.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&st.cinfo);
  jpeg_set_quality(&st.cinfo, quality, TRUE);
  if (quality >= 90) {
    for (int c = 0; c < st.cinfo.num_components; ++c) {
      st.cinfo.comp_info[c].h_samp_factor = 1;
      st.cinfo.comp_info[c].v_samp_factor = 1;
    }
  }
  if (progressive) jpeg_simple_progression(&st.cinfo);
  jpeg_start_compress(&st.cinfo, TRUE);
  const long long stride = packed::Stride24(width);
  const std::uint8_t* rows = packed::Rows(bitmap);
  JSAMPROW lines[16];
  while (st.cinfo.next_scanline < st.cinfo.image_height) {
    const int y = static_cast<int>(st.cinfo.next_scanline);
    const int count = std::min(16, height - y);
    for (int i = 0; i < count; ++i)
      lines[i] = const_cast<JSAMPROW>(rows + (height - 1 - y - i) * stride);
    jpeg_write_scanlines(&st.cinfo, lines, static_cast<JDIMENSION>(count));
  }
  jpeg_finish_compress(&st.cinfo);
  return true;
}

}  // namespace

void* DecodeJpeg(std::FILE* file) {
  DecodeState st;
  InstallErrorManager(st.err);
  st.cinfo.err = &st.err.mgr;
  const bool ok = RunDecode(st, file);
  jpeg_destroy_decompress(&st.cinfo);
  if (!ok) {
    FreePacked(st.bitmap);
    return nullptr;
  }
  return st.bitmap;
}

bool EncodeJpeg(std::FILE* file, const void* bitmap, int quality, bool progressive) {
  EncodeState st;
  InstallErrorManager(st.err);
  st.cinfo.err = &st.err.mgr;
  const bool ok = RunEncode(st, file, bitmap, quality, progressive);
  jpeg_destroy_compress(&st.cinfo);
  return ok;
}

}  // namespace imagekit
