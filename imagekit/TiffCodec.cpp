// TIFF through libtiff. Decoding reads the first image of the file through
// the library's RGBA reader, which handles every photometric interpretation,
// depth and compression it knows; transparency is laid over white. The
// declared size is checked against the memory budget first, and a picture
// of more than 512 MB as a layer against the data the file holds: the bytes
// its strips or tiles point at, times the most the file's compression can
// expand a byte, must reach the raster it declares (a few kilobytes of
// strips cannot hold a picture of gigabytes).
// The picture is then read in bands of whole strips or tile rows (about 8 MB
// of RGBA each), so beside the bitmap only one band is held, and the load's
// monitor is asked before each band. Strips taller than a band are read row
// by row instead, in any orientation, the monitor asked before each row,
// or, where the samples are stored apart, the rows are subsampled YCbCr or
// the compression gives a strip only whole, a strip at a time and
// converted band by band. Every buffer the read holds beside the picture is
// counted before it is allocated: bands, whole strips, the library's
// reader's strip or tile, and what the coders allocate for a whole strip
// or tile of their own (LERC, WebP and PixarLog whatever rows are asked
// of them, JBIG for the page its header declares, LZMA the dictionary its
// blocks declare). The read frees them before the open makes its other
// layers, so together with the decoded picture they may take what the
// budget holds. Nor may they take more than the picture warrants: with the
// layer, four times the picture at 4 bytes a pixel, plus two fixed parts
// that any picture may use, small ones included: 64 MB for the read's
// buffers and 129 MiB for a coder's window (a ZSTD window of up to
// 128 MiB, which its decoder bounds itself, or an LZMA dictionary). A file
// that needs more is refused before anything large is allocated.
// Encoding writes 8-bit RGB strips, uncompressed or PackBits.
//
// Errors and warnings go to per-file handlers that swallow them, so nothing
// is printed and the process-wide handlers stay untouched.
#include <fcntl.h>
#include <lzma.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "imagekit/Codecs.h"
#include "imagekit/MemoryBudget.h"
#include "imagekit/PackedBitmap.h"

namespace imagekit {
namespace {

int Swallow(TIFF*, void*, const char*, const char*, va_list) { return 1; }

TIFFOpenOptions* QuietOptions() {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, Swallow, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, Swallow, nullptr);
  // No single buffer of the library may take more than one layer of the
  // budget would (a strip's counts are the file's word, not the data's).
  // The cap is fixed here, before the file's header is read, and bounds
  // one allocation, not a read's total: the reader counts what a file's
  // strips and coders will take itself.
  const unsigned long long cap = UsableMemoryBytes() / kLayersPerOpen;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(std::min<unsigned long long>(cap, INT64_MAX)));
  return options;
}

// Opens path, or the descriptor fd when it is not -1 (path then only names
// it).
TIFF* OpenQuiet(const char* path, const char* mode, int fd = -1) {
  TIFFOpenOptions* options = QuietOptions();
  if (!options) return nullptr;
  TIFF* tif = fd >= 0 ? TIFFFdOpenExt(fd, path, mode, options) : TIFFOpenExt(path, mode, options);
  TIFFOpenOptionsFree(options);
  return tif;
}

// Reading goes through the descriptor of the stream the kit opened (a
// regular file, checked there), at offsets of its own; the stream stays the
// kit's to close, so closing the library's handle closes nothing.
struct Source {
  int fd = -1;
  std::uint64_t size = 0;
  std::uint64_t at = 0;
};

tmsize_t SourceRead(thandle_t handle, void* buffer, tmsize_t bytes) {
  Source& src = *static_cast<Source*>(handle);
  tmsize_t done = 0;
  while (done < bytes) {
    const ssize_t n = pread(src.fd, static_cast<char*>(buffer) + done, static_cast<std::size_t>(bytes - done),
                            static_cast<off_t>(src.at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
    src.at += static_cast<std::uint64_t>(n);
  }
  return done;
}

tmsize_t SourceWrite(thandle_t, void*, tmsize_t) { return -1; }

// An offset from the start is taken as it is; one from the current place
// or the end may be negative (two's complement) but never before the start.
toff_t SourceSeek(thandle_t handle, toff_t offset, int whence) {
  Source& src = *static_cast<Source*>(handle);
  const std::uint64_t step = offset;
  if (whence == SEEK_SET) {
    src.at = step;
    return src.at;
  }
  const std::uint64_t base = whence == SEEK_CUR ? src.at : src.size;
  const bool backwards = step >> 63 != 0;
  if (backwards && 0 - step > base) return static_cast<toff_t>(-1);
  src.at = base + step;  // wraps back for a negative step
  return src.at;
}

int SourceClose(thandle_t) { return 0; }
toff_t SourceSize(thandle_t handle) { return static_cast<Source*>(handle)->size; }

// The file is mapped for reading, as the library does with files it opens
// itself, so strips are decoded from the mapping rather than first copied
// whole into a buffer.
int SourceMap(thandle_t handle, void** base, toff_t* size) {
  const Source& src = *static_cast<Source*>(handle);
  if (src.size == 0 || src.size > SIZE_MAX) return 0;
  void* mapped = mmap(nullptr, static_cast<std::size_t>(src.size), PROT_READ, MAP_PRIVATE, src.fd, 0);
  if (mapped == MAP_FAILED) return 0;
  *base = mapped;
  *size = src.size;
  return 1;
}

void SourceUnmap(thandle_t, void* base, toff_t size) { munmap(base, static_cast<std::size_t>(size)); }

// The most bytes of decoded data one byte of compressed data can give, for
// a picture of `scanline` decoded bytes per row.
std::uint64_t GreatestExpansion(std::uint16_t compression, std::uint64_t scanline) {
  switch (compression) {
    case COMPRESSION_NONE:
      return 1;
    case COMPRESSION_PACKBITS:
      return 64;  // a run header and one byte give at most 128 bytes
    case COMPRESSION_LZW:
      return 3641;  // a code of at least 9 bits gives at most 4096 bytes
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
      return 1032;  // two bits give at most a match of 258 bytes
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG:
      // At least one bit per 8 x 8 block of each component: 64 samples of
      // up to 16 bits, or with 4 x 4 subsampling 32 x 32 pixels of three
      // samples for 18 bits.
      return 4096;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
      return 8 * std::max<std::uint64_t>(scanline, 1);  // at least one bit per row
    default:
      // Coders with no small bound of their own (the range, entropy and
      // block-constant coders): far beyond what any of them reaches on a
      // picture, far below what a header alone could claim.
      return 65536;
  }
}

// Pictures whose 24-bit layer takes at most this many bytes are opened
// whatever their data holds. A legitimate file can hold far less than such
// a picture's raster (a blank page in a coder of runs, strips or tiles that
// share one stream), and decoding it costs no more than a photograph does;
// only a larger picture is worth refusing for want of data.
constexpr std::uint64_t kRasterWorthCheckingBytes = std::uint64_t{512} << 20;

// True when the strips or tiles the file holds could decode to the raster
// its header declares, or the picture is too small for it to matter. The
// bytes present are the union of the ranges the strips or tiles point at,
// inside the file: ranges shared by several count once.
bool DataCanHoldRaster(TIFF* tif, std::uint64_t fileSize, std::uint32_t width, std::uint32_t height) {
  std::uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  std::uint16_t planar = PLANARCONFIG_CONTIG, samples = 1;
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  const std::uint64_t scanline = TIFFScanlineSize64(tif);
  if (scanline == 0) return false;
  const std::uint64_t planes = planar == PLANARCONFIG_SEPARATE ? std::max<std::uint16_t>(samples, 1) : 1;

  const std::uint32_t count = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  // Every strip or tile has an entry of its own in the file.
  if (count == 0 || count > fileSize) return false;
  const std::uint64_t layerBytes = static_cast<std::uint64_t>(packed::Stride24(width)) * height;
  if (layerBytes <= kRasterWorthCheckingBytes) return true;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
  ranges.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t offset = TIFFGetStrileOffset(tif, i);
    if (offset >= fileSize) continue;
    const std::uint64_t bytes = std::min<std::uint64_t>(TIFFGetStrileByteCount(tif, i), fileSize - offset);
    if (bytes > 0) ranges.emplace_back(offset, offset + bytes);
  }
  std::sort(ranges.begin(), ranges.end());
  std::uint64_t present = 0, covered = 0;
  for (const auto& [from, to] : ranges) {
    const std::uint64_t start = std::max(from, covered);
    if (to > start) {
      present += to - start;
      covered = to;
    }
  }
  const std::uint64_t expansion = GreatestExpansion(compression, scanline);
  const std::uint64_t most = present > UINT64_MAX / expansion ? UINT64_MAX : present * expansion;
  // Rows times row bytes, compared by division so nothing overflows.
  return static_cast<std::uint64_t>(height) * planes <= most / scanline;
}

// Rows per band of a picture `width` wide: about 8 MB of RGBA.
long long RowsPerBand(int width) { return std::max<long long>(1, (8LL << 20) / (4LL * width)); }

// Rows per band: whole strips (or tile rows), so each is decoded once, and
// as many as fit in about 8 MB of RGBA.
int BandRows(TIFF* tif, int width, int height) {
  uint32_t unit = 0;
  if (TIFFIsTiled(tif))
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
  else
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
  const long long strip = std::clamp<long long>(unit, 1, height);
  const long long wanted = RowsPerBand(width);
  return static_cast<int>(std::min<long long>(height, std::max(strip, wanted / strip * strip)));
}

// Writes raster row `src` (premultiplied RGBA) as a layer row laid over
// white, padding zeroed.
void RgbaRowToBgr(const uint32_t* src, std::uint8_t* dst, int width) {
  std::uint8_t* p = dst;
  for (int x = 0; x < width; ++x, p += 3) {
    // The reader premultiplies by alpha; over white adds what the alpha
    // leaves uncovered.
    const uint32_t v = src[x];
    const int uncovered = 255 - static_cast<int>(TIFFGetA(v));
    p[0] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(TIFFGetB(v)) + uncovered));
    p[1] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(TIFFGetG(v)) + uncovered));
    p[2] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(TIFFGetR(v)) + uncovered));
  }
  packed::ZeroPadding24(dst, width);
}

// a * b and a + b, held at the largest value rather than wrapping.
unsigned long long Times(unsigned long long a, unsigned long long b) {
  return b != 0 && a > ~0ULL / b ? ~0ULL : a * b;
}
unsigned long long Plus(unsigned long long a, unsigned long long b) { return a > ~0ULL - b ? ~0ULL : a + b; }

// The bytes one read of a width x height picture may take beside the
// picture itself: every buffer of the read, the coders' included, and the
// layer together stay within four times the picture at 4 bytes a pixel plus
// 64 MB. What a file may cost so follows from its picture, not from the
// memory the machine happens to have. A coder's window (its dictionary)
// comes on top of that, up to kCoderWindowBytes.
unsigned long long PictureAllowance(std::uint32_t width, std::uint32_t height) {
  const unsigned long long whole = Plus(Times(16, Times(width, height)), 64ULL << 20);
  const unsigned long long layer = Times(static_cast<unsigned long long>(packed::Stride24(width)), height);
  return whole > layer ? whole - layer : 0;
}

// The window a coder may keep for any picture, small ones included: what
// standard encoders ask of the decoder. ZSTD's decoder takes windows of up
// to 128 MiB (it refuses larger ones itself), with buffers of a few hundred
// kilobytes beside them; LZMA's largest preset declares a dictionary of
// 64 MiB. A dictionary beyond this is paid from what the picture warrants.
constexpr unsigned long long kCoderWindowBytes = 129ULL << 20;

// The bytes a coder allocates for a strip or tile of its own, whatever rows
// are asked of it. LERC and WebP decode a whole strip or tile into buffers
// of their own before they hand out its first row; PixarLog sizes its
// sample buffer for a whole strip, as wide as the picture. The other coders
// keep buffers that do not grow with the strip (JBIG's page is weighed from
// its own header).
unsigned long long CoderBytes(TIFF* tif, std::uint32_t width, std::uint32_t height) {
  std::uint16_t compression = COMPRESSION_NONE, planar = PLANARCONFIG_CONTIG, samples = 1, bits = 1,
                format = SAMPLEFORMAT_UINT, extraCount = 0;
  std::uint16_t* extra = nullptr;
  std::uint32_t rowsPerStrip = 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
  TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  const unsigned long long stripRows = std::min(rowsPerStrip, height);
  const unsigned long long planeSamples = planar == PLANARCONFIG_CONTIG ? samples : 1;
  std::uint32_t segmentWidth = width;
  unsigned long long segmentRows = stripRows;
  if (TIFFIsTiled(tif)) {
    std::uint32_t tileWidth = 0, tileRows = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileRows);
    segmentWidth = tileWidth;
    segmentRows = tileRows;
  }
  const unsigned long long pixels = Times(segmentWidth, segmentRows);
  switch (compression) {
    case COMPRESSION_LERC: {
      // The decoded segment and a third more; as much again where the
      // LERC data is itself deflated or ZSTD-packed (it is unpacked into a
      // second buffer first); a mask of a byte a pixel (one a sample for
      // floating point) where there is alpha or floating point; and for
      // floating point one more decoded segment to interleave from.
      const unsigned long long bytes = Times(Times(pixels, bits / 8), planeSamples);
      const unsigned long long buffer = Plus(Plus(256, bytes), bytes / 3);
      int inner = LERC_ADD_COMPRESSION_NONE;
      TIFFGetField(tif, TIFFTAG_LERC_ADD_COMPRESSION, &inner);
      unsigned long long total = inner != LERC_ADD_COMPRESSION_NONE ? Times(buffer, 2) : buffer;
      const bool floating = format == SAMPLEFORMAT_IEEEFP;
      if (floating || extraCount > 0) total = Plus(total, Times(pixels, planeSamples));
      if (floating) total = Plus(total, bytes);
      return total;
    }
    case COMPRESSION_WEBP:
      // The decoded segment, and the decoder's own picture of 4 bytes a
      // pixel.
      return Times(pixels, Plus(planeSamples, 4));
    case COMPRESSION_PIXARLOG:
      // 16 bits a sample for a strip's rows as wide as the picture (tiles
      // too), and one row more.
      return Times(Times(Times(width, planeSamples), Plus(stripRows, 1)), 2);
    default:
      return 0;
  }
}

// The bytes of the strip or tile the library's reader holds while it
// converts: room for three planes, or four with alpha, where the samples
// are stored apart. Read after the reader's set-up, which may change what
// a strip decodes to (JPEG's YCbCr handed out as RGB).
unsigned long long LibraryReaderBytes(TIFF* tif, const TIFFRGBAImage& img) {
  const unsigned long long unit = TIFFIsTiled(tif) ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
  return img.isContig ? unit : Times(unit, img.alpha ? 4 : 3);
}

// The bytes of strip or tile `strile` the library gives its decoder: the
// count the file gives, cut where it is far beyond what the decoded strip
// could need, as the library cuts it.
std::uint64_t BytesGivenToCoder(TIFF* tif, std::uint32_t strile) {
  const std::uint64_t bytes = TIFFGetStrileByteCount(tif, strile);
  const std::uint64_t decodedBytes = TIFFIsTiled(tif) ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
  return bytes > (1u << 20) && decodedBytes != 0 && (bytes - 4096) / 10 > decodedBytes ? decodedBytes * 10 + 4096
                                                                                         : bytes;
}

// `allowance`: the bytes the reader's buffers may take together.
void* DecodeBands(TIFF* tif, int width, int height, unsigned long long allowance, const LoadMonitor& monitor) {
  const int bandRows = BandRows(tif, width, height);
  char message[1024];
  TIFFRGBAImage img;
  if (!TIFFRGBAImageBegin(&img, tif, 1, message)) return nullptr;
  const unsigned long long rasterBytes = 4ULL * static_cast<unsigned long long>(width) * bandRows;
  const unsigned long long libraryBytes = LibraryReaderBytes(tif, img);
  if (rasterBytes > allowance || libraryBytes > allowance - rasterBytes) {
    TIFFRGBAImageEnd(&img);
    return nullptr;
  }
  // Bottom-left orientation gives each band's rows bottom-up. A file stored
  // top-down is flipped within the band; one stored bottom-up is not, and
  // its bands count from the bottom.
  img.req_orientation = ORIENTATION_BOTLEFT;
  const bool storedBottomUp = img.orientation == ORIENTATION_BOTLEFT || img.orientation == ORIENTATION_BOTRIGHT ||
                              img.orientation == ORIENTATION_LEFTBOT || img.orientation == ORIENTATION_RIGHTBOT;
  // Left uninitialised: the reader writes every element of the rows it
  // is asked for.
  std::unique_ptr<uint32_t[]> raster(
      new (std::nothrow) uint32_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(bandRows)]);
  void* bitmap = raster ? NewPacked24(width, height) : nullptr;
  bool ok = bitmap != nullptr;
  const long long stride = packed::Stride24(width);
  for (int first = 0; ok && first < height; first += bandRows) {
    ok = monitor.Continue();
    if (!ok) break;
    const int rows = std::min(bandRows, height - first);
    img.row_offset = first;
    img.col_offset = 0;
    ok = TIFFRGBAImageGet(&img, raster.get(), static_cast<uint32_t>(width), static_cast<uint32_t>(rows)) == 1;
    const int bottomLayerRow = storedBottomUp ? first : height - first - rows;
    for (int r = 0; ok && r < rows; ++r)
      RgbaRowToBgr(raster.get() + static_cast<std::size_t>(r) * width,
                   packed::Rows(bitmap) + (bottomLayerRow + r) * stride, width);
  }
  TIFFRGBAImageEnd(&img);
  if (!ok) {
    FreePacked(bitmap);
    return nullptr;
  }
  return bitmap;
}

// True for a compression whose strips the library hands out row by row.
// WebP and LERC decode a strip whole, into buffers of their own, when its
// first row is asked for, and PixarLog keeps a buffer for a whole strip;
// those buffers are counted (CoderBytes). The others here decode as the
// rows are asked for. The rest (JBIG among them) give a strip only whole.
bool DecodesRowByRow(std::uint16_t compression) {
  switch (compression) {
    case COMPRESSION_NONE:
    case COMPRESSION_PACKBITS:
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_LZMA:
    case COMPRESSION_ZSTD:
    case COMPRESSION_JPEG:
    case COMPRESSION_WEBP:
    case COMPRESSION_LERC:
    case COMPRESSION_PIXARLOG:
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
      return true;
    default:
      return false;
  }
}

// True for a picture in strips taller than a band. The library's reader
// would take such a strip whole and convert it whole (a single-strip file:
// the whole picture as RGBA beside the strip, with no monitor call
// between); the kit reads it row by row, or a strip at a time converted
// band by band, and gives the same bytes.
bool TallStrips(TIFF* tif, int width, int height) {
  if (TIFFIsTiled(tif)) return false;
  std::uint32_t rowsPerStrip = 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  return std::min<long long>(rowsPerStrip, height) > RowsPerBand(width);
}

// Turns decoded rows (in the file's order, `scanline` bytes apart) into
// layer rows: 8-bit RGB with its samples together directly, anything else
// through the reader's own conversion to RGBA, laid over white. Rows and
// pixels are placed as the reader places them for a picture read
// bottom-left first: a file stored top-down is turned over, one stored
// right to left is mirrored.
class RowConverter {
 public:
  RowConverter(TIFFRGBAImage& img, void* bitmap, int width, int height, tmsize_t scanline)
      : img_(img),
        bitmap_(bitmap),
        width_(width),
        height_(height),
        scanline_(scanline),
        plain_(Plain(img)),
        storedBottomUp_(img.orientation == ORIENTATION_BOTLEFT || img.orientation == ORIENTATION_LEFTBOT ||
                        img.orientation == ORIENTATION_BOTRIGHT || img.orientation == ORIENTATION_RIGHTBOT),
        mirrored_(img.orientation == ORIENTATION_TOPRIGHT || img.orientation == ORIENTATION_RIGHTTOP ||
                  img.orientation == ORIENTATION_BOTRIGHT || img.orientation == ORIENTATION_RIGHTBOT) {}

  // The bytes of the RGBA buffer a converter of img's rows needs for a
  // band of `bandRows` rows `width` wide.
  static unsigned long long BandBytes(const TIFFRGBAImage& img, int width, long long bandRows) {
    return Plain(img) ? 0 : 4ULL * static_cast<unsigned long long>(width) * static_cast<unsigned long long>(bandRows);
  }

  // False when the band's RGBA buffer cannot be had.
  bool Prepare(long long bandRows) {
    if (plain_) return true;
    raster_.reset(new (std::nothrow) uint32_t[static_cast<std::size_t>(width_) * static_cast<std::size_t>(bandRows)]);
    return raster_ != nullptr;
  }

  // Rows first .. first + rows - 1 of the file, at most a band of them:
  // planes[0] where the samples are together, otherwise the planes of the
  // first three colours (one for grey) and of alpha (or null).
  void Convert(std::uint8_t* const planes[4], int first, int rows) {
    if (plain_) {
      const std::uint8_t* src = planes[0];
      for (int r = 0; r < rows; ++r, src += scanline_) {
        std::uint8_t* dst = LayerRow(first + r);
        const std::uint8_t* p = src;
        // A mirrored row is laid from its right end; the direction is
        // chosen once a row, not asked again for every pixel.
        std::uint8_t* q = mirrored_ ? dst + 3 * (width_ - 1) : dst;
        const std::ptrdiff_t step = mirrored_ ? -3 : 3;
        for (int x = 0, width = width_; x < width; ++x, p += 3, q += step) {
          q[0] = p[2];
          q[1] = p[1];
          q[2] = p[0];
        }
        packed::ZeroPadding24(dst, width_);
      }
      return;
    }
    if (img_.isContig)
      img_.put.contig(&img_, raster_.get(), 0, static_cast<uint32_t>(first), static_cast<uint32_t>(width_),
                      static_cast<uint32_t>(rows), 0, 0, planes[0]);
    else
      img_.put.separate(&img_, raster_.get(), 0, static_cast<uint32_t>(first), static_cast<uint32_t>(width_),
                        static_cast<uint32_t>(rows), 0, 0, planes[0], planes[1], planes[2], planes[3]);
    for (int r = 0; r < rows; ++r) {
      std::uint8_t* dst = LayerRow(first + r);
      RgbaRowToBgr(raster_.get() + static_cast<std::size_t>(r) * width_, dst, width_);
      if (mirrored_)
        for (int left = 0, right = width_ - 1; left < right; ++left, --right)
          std::swap_ranges(dst + 3 * left, dst + 3 * left + 3, dst + 3 * right);
    }
  }

 private:
  static bool Plain(const TIFFRGBAImage& img) {
    return img.isContig && img.photometric == PHOTOMETRIC_RGB && img.bitspersample == 8 &&
           img.samplesperpixel == 3 && img.alpha == 0;
  }

  // The layer row (bottom-up) that row `fileRow` of the file becomes.
  std::uint8_t* LayerRow(int fileRow) const {
    const long long row = storedBottomUp_ ? fileRow : height_ - 1 - fileRow;
    return packed::Rows(bitmap_) + row * packed::Stride24(width_);
  }

  TIFFRGBAImage& img_;
  void* bitmap_;
  int width_, height_;
  tmsize_t scanline_;
  bool plain_, storedBottomUp_, mirrored_;
  std::unique_ptr<uint32_t[]> raster_;
};

// Decoded rows read at once row by row: about 8 MB, at least one row,
// whatever a row holds (a row of many samples takes far more than its
// RGBA).
constexpr long long kReadBandBytes = 8LL << 20;

// Reads tall strips: row by row where the compression allows it and the
// samples are together, the monitor asked before each row; otherwise each
// strip whole (each of its planes, where the samples are stored apart, and
// subsampled YCbCr, which comes in blocks of rows), the monitor asked
// before each strip or plane and before each band converted from it. The
// rows are cleared before each read, so rows a coder leaves unwritten (a
// strip whose data ends early) are zeros, as in the library's own reader.
// `allowance`: the bytes the reader's buffers may take together.
void* DecodeTallStrips(TIFF* tif, int width, int height, unsigned long long allowance, const LoadMonitor& monitor) {
  char message[1024];
  TIFFRGBAImage img;
  if (!TIFFRGBAImageBegin(&img, tif, 1, message)) return nullptr;
  std::uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  // Read after the reader's set-up, which may change what a row decodes
  // to. JPEG's YCbCr comes out as RGB then; other YCbCr stays in blocks.
  const tmsize_t scanline = TIFFScanlineSize(tif);
  const bool ycbcr = img.photometric == PHOTOMETRIC_YCBCR;
  const bool byRows = DecodesRowByRow(compression) && img.isContig && !ycbcr;
  std::uint32_t rowsPerStrip = 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  const long long stripRows = std::min<long long>(rowsPerStrip, height);
  std::uint16_t subsampleAcross = 1, subsampleDown = 1;
  if (ycbcr) TIFFGetFieldDefaulted(tif, TIFFTAG_YCBCRSUBSAMPLING, &subsampleAcross, &subsampleDown);
  // A band converted from a whole strip holds whole blocks of rows.
  const long long block = std::max<long long>(subsampleDown, 1);
  const long long readBandRows = std::max(block, std::min<long long>(RowsPerBand(width), height) / block * block);
  // Rows held decoded at once: a band, or a whole strip, which is then
  // converted band by band.
  const long long bufferRows =
      byRows && scanline > 0 ? std::clamp<long long>(kReadBandBytes / scanline, 1, readBandRows) : stripRows;
  const long long bandRows = byRows ? bufferRows : readBandRows;
  // Where the samples are stored apart, the planes the reader converts:
  // one of grey or three of colour, and alpha.
  const bool grey = img.photometric == PHOTOMETRIC_MINISWHITE || img.photometric == PHOTOMETRIC_MINISBLACK ||
                    img.photometric == PHOTOMETRIC_PALETTE;
  const int colours = img.isContig || grey ? 1 : 3;
  const int planes = img.isContig ? 1 : colours + (img.alpha ? 1 : 0);
  const unsigned long long planeBytes =
      byRows ? Times(bufferRows, scanline > 0 ? scanline : 0) : TIFFVStripSize64(tif, static_cast<uint32_t>(stripRows));
  const unsigned long long convertBytes = RowConverter::BandBytes(img, width, bandRows);
  const bool converts = img.isContig ? img.put.contig != nullptr : img.put.separate != nullptr;
  void* bitmap = nullptr;
  std::unique_ptr<std::uint8_t[]> rows;
  if (converts && scanline > 0 && planeBytes > 0 && convertBytes <= allowance &&
      planeBytes <= (allowance - convertBytes) / static_cast<unsigned long long>(planes))
    rows.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(planeBytes * planes)]);
  if (rows) bitmap = NewPacked24(width, height);
  RowConverter converter(img, bitmap, width, height, scanline);
  bool ok = bitmap != nullptr && converter.Prepare(bandRows);
  if (byRows) {
    std::uint8_t* const band[4] = {rows.get(), nullptr, nullptr, nullptr};
    for (int first = 0; ok && first < height; first += static_cast<int>(bandRows)) {
      const int count = static_cast<int>(std::min<long long>(bandRows, height - first));
      std::memset(rows.get(), 0, static_cast<std::size_t>(count * scanline));
      for (int r = 0; ok && r < count; ++r)
        ok = monitor.Continue() &&
             TIFFReadScanline(tif, rows.get() + r * scanline, static_cast<uint32_t>(first + r), 0) == 1;
      if (ok) converter.Convert(band, first, count);
    }
  } else if (ok) {
    std::uint8_t* const plane[4] = {rows.get(), rows.get() + (colours == 1 ? 0 : planeBytes),
                                    rows.get() + (colours == 1 ? 0 : 2 * planeBytes),
                                    img.alpha && !img.isContig ? rows.get() + colours * planeBytes : nullptr};
    // A band starts after the whole rows before it, for YCbCr the whole
    // blocks of rows: the scanline size of subsampled YCbCr is a block
    // row's bytes divided by its rows, rounded down, so it cannot place a
    // band.
    const tmsize_t blockRowBytes = ycbcr ? TIFFVStripSize(tif, static_cast<uint32_t>(block)) : scanline;
    for (int strip = 0; ok && strip * stripRows < height; ++strip) {
      const int first = static_cast<int>(strip * stripRows);
      const int count = static_cast<int>(std::min<long long>(stripRows, height - first));
      const tmsize_t bytes = TIFFVStripSize(tif, static_cast<uint32_t>(count));
      // The bytes the library's own reader decodes of a strip: its rows,
      // rounded up to whole blocks, at the scanline size. Where that size
      // was rounded down, the strip's last few blocks stay zeros there, and
      // so they do here, so the picture is the same whatever its strips.
      const tmsize_t decoded =
          ycbcr ? std::min<tmsize_t>(bytes, (count + block - 1) / block * block * scanline) : bytes;
      for (int p = 0; ok && p < planes; ++p) {
        std::uint8_t* into = rows.get() + p * planeBytes;
        std::memset(into, 0, static_cast<std::size_t>(bytes));
        ok = monitor.Continue() &&
             TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, static_cast<uint32_t>(first), static_cast<uint16_t>(p)),
                                  into, decoded) == decoded;
      }
      for (int done = 0; ok && done < count; done += static_cast<int>(bandRows)) {
        ok = monitor.Continue();
        const tmsize_t at = done / block * blockRowBytes;
        std::uint8_t* const band[4] = {plane[0] + at, plane[1] + at, plane[2] + at, plane[3] ? plane[3] + at : nullptr};
        if (ok) converter.Convert(band, first + done, static_cast<int>(std::min<long long>(bandRows, count - done)));
      }
    }
  }
  TIFFRGBAImageEnd(&img);
  if (!ok) {
    FreePacked(bitmap);
    return nullptr;
  }
  return bitmap;
}

// ---- JBIG headers ----------------------------------------------------------------
//
// The library hands a JBIG strip whole to its decoder, which allocates for
// the page the strip's own 20-byte header declares (DL, D, P, a reserved
// byte, XD, YD and L0 as 32-bit big-endian numbers, MX, MY, order,
// options) before it reads a row, and ends the process when it cannot have
// that memory. So the header is read first, as the decoder will see it,
// and must declare a page the strip can hold.

namespace jbig {

constexpr std::size_t kHeaderBytes = 20;
constexpr std::size_t kPlanesAt = 2, kWidthAt = 4, kRowsAt = 8, kOptionsAt = 19;

// Marker codes, each after an escape byte; an escape followed by the stuff
// code is a data byte of that value.
constexpr std::uint8_t kEscape = 0xFF, kStuff = 0x00, kStripeEnd = 0x02, kStripeReset = 0x03, kAbort = 0x04,
                       kNewLength = 0x05, kAdaptiveMove = 0x06, kComment = 0x07;

// Options: a private table for deterministic prediction follows the header
// where prediction is on, private, and not the last one used.
constexpr std::uint8_t kPredictionOptions = 0x07, kPrivatePrediction = 0x06;
constexpr std::size_t kPredictionTableBytes = 1728;

std::uint32_t Be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Where the marker segment or the coded data starting at `at` ends (coded
// data runs to the next escape that is not stuffed), or 0 where the data
// ends first or holds a marker the format does not define. It is the walk
// the decoder makes when it looks for a NEWLEN segment.
std::size_t NextSegment(const std::uint8_t* data, std::size_t size, std::size_t at) {
  if (size - at < 2) return 0;
  if (data[at] == kEscape && data[at + 1] != kStuff) {
    const std::size_t left = size - at;
    switch (data[at + 1]) {
      case kStripeEnd:
      case kStripeReset:
      case kAbort:
        return at + 2;
      case kNewLength:
        return left >= 6 ? at + 6 : 0;
      case kAdaptiveMove:
        return left >= 8 ? at + 8 : 0;
      case kComment:
        return left >= 6 && left - 6 >= Be32(data + at + 2) ? at + 6 + Be32(data + at + 2) : 0;
      default:
        return 0;
    }
  }
  for (;;) {
    while (data[at] == kEscape && data[at + 1] == kStuff) {
      at += 2;
      if (size - at < 2) return 0;
    }
    const void* escape = std::memchr(data + at, kEscape, size - at - 1);
    if (!escape) return 0;
    at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(escape) - data);
    if (data[at + 1] != kStuff) return at;
  }
}

// The rows the decoder takes the page to have: the header's, or those of
// the first NEWLEN segment, which the library applies to the header before
// decoding (a page sent before its length was known declares 0xFFFFFFFF
// rows and corrects them there). False where decoders may disagree: a
// NEWLEN segment cut short, or one that raises the rows (it may only lower
// them).
bool DecodedRows(const std::uint8_t* bie, std::size_t size, std::uint32_t& rows) {
  rows = Be32(bie + kRowsAt);
  std::size_t at = kHeaderBytes;
  if ((bie[kOptionsAt] & kPredictionOptions) == kPrivatePrediction) at += kPredictionTableBytes;
  if (at >= size) return true;
  while ((at = NextSegment(bie, size, at)) != 0 && at != size) {
    // An escape as the last byte leaves the header as it is (the search
    // ends there).
    if (bie[at] != kEscape || size - at < 2) continue;
    if (bie[at + 1] == kAbort) return true;
    if (bie[at + 1] == kNewLength) {
      if (size - at < 6) return false;
      const std::uint32_t newRows = Be32(bie + at + 2);
      if (newRows > rows) return false;
      rows = newRows;
      return true;
    }
  }
  return true;
}

// True when the file's JBIG data declares a page its strip (or tile) can
// hold: the strip's width, at most its rows, one plane. `need` is then
// what the decoder allocates for it: the page and its lower resolution
// layers, at most twice the page. The strip's data, read here whole, may
// take at most `allowance` bytes.
bool HeaderFitsStrip(TIFF* tif, std::uint64_t fileSize, unsigned long long allowance, unsigned long long& need) {
  const bool tiled = TIFFIsTiled(tif);
  // The library's coder takes pictures of one strip or tile only.
  if ((tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif)) != 1) return false;
  std::uint32_t width = 0, rows = 0;
  if (tiled) {
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &rows);
  } else {
    std::uint32_t height = 0, rowsPerStrip = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rows = std::min(rowsPerStrip, height);
  }
  const std::uint64_t bytes = BytesGivenToCoder(tif, 0);
  const std::uint64_t offset = TIFFGetStrileOffset(tif, 0);
  if (bytes < kHeaderBytes || bytes > allowance || offset > fileSize || bytes > fileSize - offset) return false;
  std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[bytes]);
  if (!data) return false;
  const tmsize_t size = static_cast<tmsize_t>(bytes);
  if ((tiled ? TIFFReadRawTile(tif, 0, data.get(), size) : TIFFReadRawStrip(tif, 0, data.get(), size)) != size)
    return false;
  // The coder reverses the bits of every byte before decoding where the
  // file's fill order is the handle's own, the default (opened with no
  // fill-order mode, most significant bit first).
  std::uint16_t fillOrder = FILLORDER_MSB2LSB;
  TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
  if (fillOrder == FILLORDER_MSB2LSB) TIFFReverseBits(data.get(), size);
  std::uint32_t declaredRows = 0;
  if (!DecodedRows(data.get(), static_cast<std::size_t>(bytes), declaredRows)) return false;
  if (data[kPlanesAt] != 1 || Be32(data.get() + kWidthAt) != width || declaredRows > rows) return false;
  need = 2 * ((static_cast<unsigned long long>(width) + 7) / 8) * declaredRows;
  return true;
}

}  // namespace jbig

// ---- LZMA dictionaries -----------------------------------------------------------
//
// The library decodes an LZMA strip as one xz stream with no memory limit,
// so the decoder reserves whatever dictionary a block header of the strip
// declares (up to 4 GiB) before it decodes the block, and touches it as it
// goes. So the blocks are walked first, as the decoder walks them, and the
// largest memory any of them asks for is counted before a strip is read.
//
// The walk goes forward from the stream header, not through the stream's
// index: the decoder reads each block header where the data before it ends,
// whatever the index at the end says. A block's compressed data is LZMA2,
// whose chunks give their own packed sizes, so where a block ends is known
// without decoding it: after the end marker, padding to four bytes and the
// stream's check, the next block's header or the index follows.

namespace xz {

// Reads a strip's bytes forward, as its decoder will see them, a small
// window at a time: a walk touches only the headers.
class StripReader {
 public:
  StripReader(int fd, std::uint64_t offset, std::uint64_t size, bool reversed)
      : fd_(fd), offset_(offset), size_(size), reversed_(reversed) {}

  // The `count` bytes at `at` (at most a window), or null where the strip
  // ends first or cannot be read.
  const std::uint8_t* At(std::uint64_t at, std::size_t count) {
    if (at >= from_ && at - from_ + count <= held_) return window_ + (at - from_);
    if (count > sizeof window_ || at > size_ || count > size_ - at) return nullptr;
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof window_, size_ - at));
    std::size_t got = 0;
    while (got < wanted) {
      const ssize_t n = pread(fd_, window_ + got, wanted - got, static_cast<off_t>(offset_ + at + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    from_ = at;
    held_ = got;
    // The library reverses the bits of a strip stored in the other fill
    // order before its decoder sees them.
    if (reversed_) TIFFReverseBits(window_, static_cast<tmsize_t>(got));
    return got >= count ? window_ : nullptr;
  }

 private:
  int fd_;
  std::uint64_t offset_, size_;
  bool reversed_;
  std::uint8_t window_[4096];
  std::uint64_t from_ = 0;
  std::size_t held_ = 0;
};

// LZMA2 chunk controls: the end of the data, chunks stored as they are
// (with or without a dictionary reset), and the first control of a
// compressed chunk, which from `kWithProperties` on carries a byte of
// properties in its header.
constexpr std::uint8_t kEnd = 0x00, kStoredLast = 0x02, kCompressed = 0x80, kWithProperties = 0xC0;

// Where the LZMA2 data starting at `at` ends, just after its end marker; 0
// where the strip ends first or a chunk's control is one the decoder
// refuses.
std::uint64_t Lzma2End(StripReader& in, std::uint64_t at) {
  for (;;) {
    const std::uint8_t* control = in.At(at, 1);
    if (!control) return 0;
    if (*control == kEnd) return at + 1;
    if (*control < kCompressed) {
      if (*control > kStoredLast) return 0;
      const std::uint8_t* header = in.At(at, 3);
      if (!header) return 0;
      at += 3 + (static_cast<std::uint64_t>(header[1]) << 8 | header[2]) + 1;
    } else {
      const std::uint8_t* header = in.At(at, 5);
      if (!header) return 0;
      at += (header[0] >= kWithProperties ? 6 : 5) + (static_cast<std::uint64_t>(header[3]) << 8 | header[4]) + 1;
    }
  }
}

// The most memory the decoder takes for any block of the stream the strip
// holds, by liblzma's own count (the dictionary, and the filters' state).
// False where the blocks cannot be walked as the decoder walks them: a
// damaged or unknown header, a filter chain that does not end in LZMA2 (the
// only one whose data gives its own length), or data that ends first.
bool LargestBlockMemory(StripReader& in, std::uint64_t& most) {
  const std::uint8_t* header = in.At(0, LZMA_STREAM_HEADER_SIZE);
  lzma_stream_flags flags{};
  if (!header || lzma_stream_header_decode(&flags, header) != LZMA_OK) return false;
  const std::uint64_t checkBytes = lzma_check_size(flags.check);
  std::uint64_t at = LZMA_STREAM_HEADER_SIZE;
  for (;;) {
    const std::uint8_t* first = in.At(at, 1);
    if (!first) return false;
    if (*first == 0) return true;  // the index: no block follows
    lzma_block block{};
    lzma_filter filters[LZMA_FILTERS_MAX + 1];
    block.version = 1;
    block.check = flags.check;
    block.header_size = lzma_block_header_size_decode(*first);
    block.filters = filters;
    const std::uint8_t* blockHeader = in.At(at, block.header_size);
    if (!blockHeader || lzma_block_header_decode(&block, nullptr, blockHeader) != LZMA_OK) return false;
    std::size_t last = 0;
    while (filters[last + 1].id != LZMA_VLI_UNKNOWN) ++last;
    const bool lzma2 = filters[last].id == LZMA_FILTER_LZMA2;
    const std::uint64_t memory = lzma_raw_decoder_memusage(filters);
    lzma_filters_free(filters, nullptr);
    if (!lzma2 || memory == UINT64_MAX) return false;
    most = std::max(most, memory);
    const std::uint64_t end = Lzma2End(in, at + block.header_size);
    if (end == 0) return false;
    at = (end + 3) / 4 * 4 + checkBytes;
  }
}

// The most memory the library's decoder takes for any strip or tile of the
// picture. False where one that holds data cannot be walked.
bool LargestDecoderMemory(TIFF* tif, int fd, std::uint64_t fileSize, unsigned long long& most) {
  std::uint16_t fillOrder = FILLORDER_MSB2LSB;
  TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
  const std::uint32_t count = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  most = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t bytes = BytesGivenToCoder(tif, i);
    // The library refuses a strip of no bytes before its decoder starts.
    if (bytes == 0) continue;
    const std::uint64_t offset = TIFFGetStrileOffset(tif, i);
    if (offset > fileSize || bytes > fileSize - offset) return false;
    StripReader in(fd, offset, bytes, fillOrder == FILLORDER_LSB2MSB);
    std::uint64_t memory = 0;
    if (!LargestBlockMemory(in, memory)) return false;
    most = std::max<unsigned long long>(most, memory);
  }
  return true;
}

}  // namespace xz

}  // namespace

void* DecodeTiff(std::FILE* file, const LoadMonitor& monitor) {
  struct stat st;
  if (fstat(fileno(file), &st) != 0) return nullptr;
  Source src;
  src.fd = fileno(file);
  src.size = static_cast<std::uint64_t>(st.st_size);
  TIFFOpenOptions* options = QuietOptions();
  if (!options) return nullptr;
  TIFF* tif = TIFFClientOpenExt("picture", "r", &src, SourceRead, SourceWrite, SourceSeek, SourceClose, SourceSize,
                                SourceMap, SourceUnmap, options);
  TIFFOpenOptionsFree(options);
  if (!tif) return nullptr;
  void* bitmap = nullptr;
  uint32_t w = 0, h = 0;
  char message[1024];
  const unsigned long long usable = UsableMemoryBytes();
  // The buffers of the read beside the picture, the coders' included, are
  // counted here from the file's tags and headers before anything large is
  // allocated: the library's own cap (set at the open, before the header is
  // read) bounds only one allocation at a time. They are weighed twice.
  // Against the budget: the read holds them beside the decoded picture, the
  // open's first layer, and frees them before the open makes its other
  // layers, so they may take the room those take after it (`room`). And
  // against what the picture warrants (`warranted`), with a coder's window
  // up to kCoderWindowBytes beside it.
  unsigned long long room = 0, warranted = 0;
  std::uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  bool sound = TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) && TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h) &&
               PictureFitsBudget(w, h, usable) && DataCanHoldRaster(tif, src.size, w, h) &&
               TIFFRGBAImageOK(tif, message);
  if (sound) {
    const unsigned long long layer = static_cast<unsigned long long>(packed::Stride24(w)) * h;
    room = usable - layer;  // the budget holds five layers (PictureFitsBudget)
    warranted = PictureAllowance(w, h);
    const unsigned long long coder = CoderBytes(tif, w, h);
    sound = coder <= std::min(room, warranted);
    if (sound) {
      room -= coder;
      warranted -= coder;
    }
  }
  if (sound && compression == COMPRESSION_LZMA) {
    unsigned long long dictionary = 0;
    sound = xz::LargestDecoderMemory(tif, src.fd, src.size, dictionary) && dictionary <= room &&
            dictionary <= Plus(warranted, kCoderWindowBytes);
    if (sound) {
      room -= dictionary;
      warranted -= dictionary > kCoderWindowBytes ? dictionary - kCoderWindowBytes : 0;
    }
  }
  unsigned long long allowance = std::min(room, warranted);
  if (sound && compression == COMPRESSION_JBIG) {
    unsigned long long need = 0;
    sound = jbig::HeaderFitsStrip(tif, src.size, allowance, need) && need <= allowance;
    if (sound) allowance -= need;
  }
  if (sound)
    bitmap = TallStrips(tif, static_cast<int>(w), static_cast<int>(h))
                 ? DecodeTallStrips(tif, static_cast<int>(w), static_cast<int>(h), allowance, monitor)
                 : DecodeBands(tif, static_cast<int>(w), static_cast<int>(h), allowance, monitor);
  TIFFClose(tif);
  return bitmap;
}

bool EncodeTiff(int fd, const char* name, const void* bitmap, bool packBits) {
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return false;
  TIFF* tif = OpenQuiet(name, "w", copy);
  if (!tif) {
    ::close(copy);
    return false;
  }
  const int width = packed::Width(bitmap);
  const int height = packed::Height(bitmap);
  bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width)) &&
            TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height)) &&
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) &&
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3) &&
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
            TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
            TIFFSetField(tif, TIFFTAG_COMPRESSION, packBits ? COMPRESSION_PACKBITS : COMPRESSION_NONE) &&
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  if (ok) {
    const long long stride = packed::Stride24(width);
    const std::uint8_t* rows = packed::Rows(bitmap);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(width) * 3);
    for (int y = 0; ok && y < height; ++y) {
      const std::uint8_t* src = rows + (height - 1 - y) * stride;
      for (int x = 0; x < width; ++x) {
        line[x * 3 + 0] = src[x * 3 + 2];
        line[x * 3 + 1] = src[x * 3 + 1];
        line[x * 3 + 2] = src[x * 3 + 0];
      }
      ok = TIFFWriteScanline(tif, line.data(), static_cast<uint32_t>(y), 0) == 1;
    }
  }
  // Closing flushes the last strip and the directory; a failure there is a
  // failed save too.
  if (ok) ok = TIFFFlush(tif) == 1;
  TIFFClose(tif);
  return ok;
}

}  // namespace imagekit
