// JPEG through libjpeg-turbo. Decoding gives 24 bits whatever the file holds:
// colour files are converted by the library straight into blue, green, red
// rows; greyscale files are expanded by it; CMYK and YCCK files are decoded
// to CMYK and converted here. Encoding takes quality 0..100 (the library
// lifts 0 to its lowest, 1) and an optional progressive scan script; at
// quality 90 and above the colour is kept at full resolution (no chroma
// subsampling), as a high-quality save is expected to.
//
// Errors never leave the library through exit(): the error manager jumps back
// here and the call fails. A file is refused before the library allocates
// anything for the picture when its declared size is past the memory budget
// (imagekit/MemoryBudget.h), and the library's own memory limit is set. A
// file whose data ends early or is damaged is refused, not padded with grey:
// every warning of the library about the data refuses it (only notes about
// metadata and stray bytes between segments are let through), and so does a
// progressive file in which some coefficient never received all its bits or
// a multi-scan file in which some component had no scan. A file of more than
// kMaxScans scans is refused when its next scan starts, since every scan of
// a progressive file walks the whole picture again.
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "imagekit/Codecs.h"
#include "imagekit/MemoryBudget.h"
#include "imagekit/PackedBitmap.h"

namespace imagekit {
namespace {

// Scans a file may have. A progressive save has about ten; the longest
// scripts other encoders write stay far below this.
constexpr int kMaxScans = 100;

struct ErrorManager {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  bool rowsComplete = false;  // every row decoded: only the end marker is left
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings about metadata or stray bytes between segments; every other
// warning means rows would be made up.
bool SaysNothingOfTheRows(int code) {
  return code == JWRN_EXTRANEOUS_DATA || code == JWRN_ADOBE_XFORM || code == JWRN_JFIF_MAJOR ||
         code == JWRN_BOGUS_ICC;
}

void OnMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace and notes
  const int code = cinfo->err->msg_code;
  // A file that lacks only its end marker holds the whole picture.
  if (code == JWRN_JPEG_EOF && reinterpret_cast<ErrorManager*>(cinfo->err)->rowsComplete) return;
  if (SaysNothingOfTheRows(code)) return;
  OnError(cinfo);
}

void Silent(j_common_ptr) {}

void InstallErrorManager(ErrorManager& err) {
  jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  err.mgr.emit_message = OnMessage;
  err.mgr.output_message = Silent;
}

// The file read in blocks of kReadBytes: the library's own stdio source
// reads 4 KB at a time, a system call each, some two thousand of them for a
// photograph. Otherwise it behaves as that source: an empty file is an
// error, and data that ends early gets the library's end-of-file warning and
// a made-up end marker (which the message handler refuses unless every row
// was decoded).
constexpr std::size_t kReadBytes = std::size_t{1} << 16;

struct FileSource {
  jpeg_source_mgr mgr{};
  std::FILE* file = nullptr;
  bool startOfFile = true;
  JOCTET* buffer = nullptr;  // kReadBytes, from the library's pool
};

void InitSource(j_decompress_ptr cinfo) { reinterpret_cast<FileSource*>(cinfo->src)->startOfFile = true; }

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  FileSource* src = reinterpret_cast<FileSource*>(cinfo->src);
  std::size_t n = std::fread(src->buffer, 1, kReadBytes, src->file);
  if (n == 0) {
    if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    n = 2;
  }
  src->mgr.next_input_byte = src->buffer;
  src->mgr.bytes_in_buffer = n;
  src->startOfFile = false;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  while (count > static_cast<long>(src->bytes_in_buffer)) {
    count -= static_cast<long>(src->bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void TermSource(j_decompress_ptr) {}

// The buffer comes from the library's pool: it goes with the decompressor,
// and a failed allocation ends the decode through the error manager.
void UseFileSource(j_decompress_ptr cinfo, FileSource& src, std::FILE* file) {
  src.file = file;
  src.buffer = static_cast<JOCTET*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kReadBytes));
  src.mgr.init_source = InitSource;
  src.mgr.fill_input_buffer = FillInputBuffer;
  src.mgr.skip_input_data = SkipInputData;
  src.mgr.resync_to_restart = jpeg_resync_to_restart;
  src.mgr.term_source = TermSource;
  src.mgr.next_input_byte = nullptr;
  src.mgr.bytes_in_buffer = 0;
  cinfo->src = &src.mgr;
}

struct DecodeState {
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  jpeg_progress_mgr progress{};
  FileSource source;
  bool scanned[MAX_COMPONENTS] = {};  // components that had a scan
  const LoadMonitor* monitor = nullptr;
  void* bitmap = nullptr;
  std::vector<JSAMPLE> cmykRow;
};

// The library calls this before each step of its input and each read of
// rows, so it sees every scan as it starts, before any of the scan's data is
// decoded; the load's monitor is asked here too, and a stop ends the decode
// as an error would.
void OnProgress(j_common_ptr common) {
  j_decompress_ptr cinfo = reinterpret_cast<j_decompress_ptr>(common);
  DecodeState* st = static_cast<DecodeState*>(cinfo->client_data);
  if (cinfo->input_scan_number > kMaxScans) OnError(common);
  if (st->monitor && !st->monitor->Continue()) OnError(common);
  for (int i = 0; i < cinfo->comps_in_scan && i < MAX_COMPS_IN_SCAN; ++i) {
    const int index = cinfo->cur_comp_info[i] ? cinfo->cur_comp_info[i]->component_index : -1;
    if (index >= 0 && index < MAX_COMPONENTS) st->scanned[index] = true;
  }
}

// After a file of several scans has been read whole: every component had a
// scan and, in a progressive file, every coefficient received all its bits.
// Otherwise the library would fill the gaps with grey or blur.
bool ScansComplete(const DecodeState& st) {
  const jpeg_decompress_struct& c = st.cinfo;
  for (int ci = 0; ci < c.num_components; ++ci) {
    if (!st.scanned[ci]) return false;
    if (c.progressive_mode && c.coef_bits) {
      for (int k = 0; k < DCTSIZE2; ++k)
        if (c.coef_bits[ci][k] != 0) return false;
    }
  }
  return true;
}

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
  st.cinfo.client_data = &st;
  st.progress.progress_monitor = OnProgress;
  st.cinfo.progress = &st.progress;
  UseFileSource(&st.cinfo, st.source, file);
  jpeg_read_header(&st.cinfo, TRUE);
  const bool cmyk = st.cinfo.jpeg_color_space == JCS_CMYK || st.cinfo.jpeg_color_space == JCS_YCCK;
  st.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;

  // The declared size against the budget, before the library allocates its
  // buffers (a progressive file's buffer holds the whole picture).
  jpeg_calc_output_dimensions(&st.cinfo);
  const unsigned long long usable = UsableMemoryBytes();
  if (!PictureFitsBudget(st.cinfo.output_width, st.cinfo.output_height, usable)) return false;
  const int width = static_cast<int>(st.cinfo.output_width);
  const int height = static_cast<int>(st.cinfo.output_height);
  const long long stride = packed::Stride24(width);
  const unsigned long long left = usable - static_cast<unsigned long long>(stride * height);
  st.cinfo.mem->max_memory_to_use = static_cast<long>(std::min<unsigned long long>(left, LONG_MAX));

  jpeg_start_decompress(&st.cinfo);
  if (jpeg_has_multiple_scans(&st.cinfo) && !ScansComplete(st)) return false;
  if (static_cast<int>(st.cinfo.output_components) != (cmyk ? 4 : 3)) return false;
  st.bitmap = NewPacked24(width, height);
  if (!st.bitmap) return false;
  std::uint8_t* rows = packed::Rows(st.bitmap);

  // Scanlines arrive top-down; the layout is bottom-up, so each line goes to
  // its mirrored row. Padding is written with each row, so rows a damaged
  // file never reaches are never touched.
  if (cmyk) {
    st.cmykRow.resize(static_cast<std::size_t>(width) * 4);
    const bool inverted = st.cinfo.saw_Adobe_marker;
    while (st.cinfo.output_scanline < st.cinfo.output_height) {
      const int y = static_cast<int>(st.cinfo.output_scanline);
      JSAMPROW line = st.cmykRow.data();
      jpeg_read_scanlines(&st.cinfo, &line, 1);
      std::uint8_t* row = rows + (height - 1 - y) * stride;
      CmykRowToBgr(st.cmykRow.data(), row, width, inverted);
      packed::ZeroPadding24(row, width);
    }
  } else {
    JSAMPROW lines[16];
    while (st.cinfo.output_scanline < st.cinfo.output_height) {
      const int y = static_cast<int>(st.cinfo.output_scanline);
      const int count = std::min(16, height - y);
      for (int i = 0; i < count; ++i) lines[i] = rows + (height - 1 - y - i) * stride;
      const int got = static_cast<int>(jpeg_read_scanlines(&st.cinfo, lines, static_cast<JDIMENSION>(count)));
      for (int i = 0; i < got; ++i) packed::ZeroPadding24(lines[i], width);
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

void* DecodeJpeg(std::FILE* file, const LoadMonitor& monitor) {
  DecodeState st;
  st.monitor = &monitor;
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
