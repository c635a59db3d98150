// Files that declare far more than they hold, or ask for far more work than
// their size suggests, and damaged JPEG data: each file is made here in code.
// The hostile ones are loaded in a forked child under resource limits (its
// memory may grow by a fixed amount, it may use a few seconds of processor
// time), which must end normally with the file refused and its resident set
// grown by no more than the case allows. The decoders' row-by-row paths
// (Adam7 passes, TIFF bands in both row orders) are checked byte for byte.
#include <lzma.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <tiffio.h>

#include <cstring>
#include <functional>

#include "imagekit/MemoryBudget.h"
#include "imagekit/PackedBitmap.h"
#include "tests/imagekit/KitTestSupport.h"

using namespace kittest;
using Bytes = std::vector<std::uint8_t>;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr unsigned long long kMB = 1ULL << 20;

void* Load(const std::string& path) { return g_pfnIK5FileLoad(path.c_str(), 0, 0, "", "", ""); }

// True when the bitmap is a sound 24-bit one whose padding bytes are zero.
bool SoundBitmap(const void* dib) {
  if (!packed::IsValid24(dib)) return false;
  const int w = packed::Width(dib);
  const long long stride = packed::Stride24(w);
  for (int row = 0; row < packed::Height(dib); ++row)
    for (long long i = w * 3LL; i < stride; ++i)
      if (packed::Rows(dib)[row * stride + i] != 0) return false;
  return true;
}

// ---- running a load under limits ---------------------------------------------------

struct Outcome {
  bool ended = false;  // the child ran to its end; otherwise `signal` killed it
  int signal = 0;
  bool loaded = false;
  bool sound = false;
  long long grewMB = 0;  // growth of the resident set at its peak
  std::uint64_t digest = 0;  // of the loaded bitmap, header and rows
};

// A digest of the bitmap's bytes, to compare a load in a child with one
// made here.
std::uint64_t Digest(const void* dib) {
  if (!dib) return 0;
  const std::uint8_t* p = static_cast<const std::uint8_t*>(dib);
  const std::size_t size = packed::kHeaderBytes + static_cast<std::size_t>(packed::RowBytes(dib));
  std::uint64_t h = 1469598103934665603ULL;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ULL;
  return h;
}

void StatmBytes(unsigned long long& vm, unsigned long long& resident) {
  unsigned long long v = 0, r = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%llu %llu", &v, &r) != 2) v = r = 0;
    std::fclose(f);
  }
  const unsigned long long page = static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
  vm = v * page;
  resident = r * page;
}

// How a child that loads a file is held.
struct Hold {
  // Its address space is limited too (where the address sanitizer does not
  // reserve its own), not only its resident set.
  bool addressSpace = true;
  // Memory it is given is filled at once (as MALLOC_PERTURB_ does), so
  // what a decoder reserves is resident whether it is used or not.
  bool fillNewMemory = false;
};

// Loads `path` in a forked child whose memory may grow by `memory` bytes:
// its address space and its resident set, the limit the kit's budget reads.
// The child may use `cpuSeconds` of processor time; past that the kernel
// ends it.
Outcome LoadUnderLimits(const std::string& path, unsigned long long memory, int cpuSeconds, Hold hold = {}) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (hold.fillNewMemory) mallopt(M_PERTURB, 0x5A);
    unsigned long long vm = 0, resident = 0;
    StatmBytes(vm, resident);
    if (hold.addressSpace && !kAddressSanitizer) {
      const rlimit as{vm + memory, vm + memory};
      setrlimit(RLIMIT_AS, &as);
    }
    const rlimit rss{resident + memory, resident + memory};
    setrlimit(RLIMIT_RSS, &rss);
    const rlimit cpu{static_cast<rlim_t>(cpuSeconds), static_cast<rlim_t>(cpuSeconds + 1)};
    setrlimit(RLIMIT_CPU, &cpu);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    void* dib = Load(path);
    getrusage(RUSAGE_SELF, &after);
    Outcome out;
    out.ended = true;
    out.loaded = dib != nullptr;
    out.sound = SoundBitmap(dib);
    out.grewMB = (after.ru_maxrss - before.ru_maxrss) / 1024;
    out.digest = Digest(dib);
    g_pfnIK5FreeMemory(dib);
    const ssize_t written = write(fds[1], &out, sizeof out);
    _exit(written == sizeof out ? 0 : 1);
  }
  close(fds[1]);
  Outcome out;
  const ssize_t got = read(fds[0], &out, sizeof out);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got != sizeof out) out = Outcome();
  if (WIFSIGNALED(status)) out.signal = WTERMSIG(status);
  return out;
}

// ---- JPEG files made in code -------------------------------------------------------

std::uint16_t Be16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]); }

// The file's segments in order: each marker's start, and where the segment
// ends (for a scan, after its entropy-coded data).
struct Segment {
  int marker;
  std::size_t start, end;
};

std::vector<Segment> Segments(const Bytes& b) {
  std::vector<Segment> out;
  std::size_t i = 2;  // after SOI
  while (i + 2 <= b.size() && b[i] == 0xFF) {
    const int marker = b[i + 1];
    if (marker == 0xD9) {
      out.push_back({marker, i, i + 2});
      break;
    }
    if (i + 4 > b.size()) break;
    std::size_t end = i + 2 + Be16(b, i + 2);
    if (marker == 0xDA) {
      // Entropy data runs to the next marker that is not a stuffed zero
      // or a restart marker.
      while (end + 1 < b.size() && !(b[end] == 0xFF && b[end + 1] != 0 && (b[end + 1] < 0xD0 || b[end + 1] > 0xD7)))
        ++end;
    }
    out.push_back({marker, i, end});
    i = end;
  }
  return out;
}

Bytes Slice(const Bytes& b, std::size_t from, std::size_t to) { return Bytes(b.begin() + from, b.begin() + to); }

Bytes WithEndMarker(Bytes b) {
  b.push_back(0xFF);
  b.push_back(0xD9);
  return b;
}

const Segment& LastScan(const std::vector<Segment>& segments) {
  for (auto it = segments.rbegin(); it != segments.rend(); ++it)
    if (it->marker == 0xDA) return *it;
  ADD_FAILURE() << "no scan";
  return segments.front();
}

// The file cut inside its last scan's data, then ended cleanly.
Bytes ScanStopsEarly(const Bytes& good, double kept) {
  const std::vector<Segment> segments = Segments(good);
  const Segment& scan = LastScan(segments);
  const std::size_t dataStart = scan.start + 2 + Be16(good, scan.start + 2);
  return WithEndMarker(Slice(good, 0, dataStart + static_cast<std::size_t>((scan.end - dataStart) * kept)));
}

// The file without its last scan (and the tables just before it).
Bytes LastScanDropped(const Bytes& good) {
  const std::vector<Segment> segments = Segments(good);
  std::size_t cut = LastScan(segments).start;
  for (const Segment& s : segments)
    if (s.end == cut && s.marker == 0xC4) cut = s.start;
  return WithEndMarker(Slice(good, 0, cut));
}

// The file's frame header declaring width x height.
Bytes Declaring(Bytes b, int width, int height) {
  for (const Segment& s : Segments(b))
    if (s.marker == 0xC0 || s.marker == 0xC1 || s.marker == 0xC2) {
      b[s.start + 5] = static_cast<std::uint8_t>(height >> 8);
      b[s.start + 6] = static_cast<std::uint8_t>(height);
      b[s.start + 7] = static_cast<std::uint8_t>(width >> 8);
      b[s.start + 8] = static_cast<std::uint8_t>(width);
    }
  return b;
}

// The last scan repeated `copies` more times (its tables stay defined).
Bytes LastScanRepeated(const Bytes& good, int copies) {
  const std::vector<Segment> segments = Segments(good);
  const Segment& scan = LastScan(segments);
  Bytes out = Slice(good, 0, scan.end);
  const Bytes chunk = Slice(good, scan.start, scan.end);
  for (int i = 0; i < copies; ++i) out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), good.begin() + scan.end, good.end());
  return out;
}

// A JPEG of the pattern through the kit's own saver.
Bytes SavedJpeg(const TempFolder& temp, int width, int height, int quality, bool progressive) {
  auto img = PatternImage(width, height);
  void* dib = g_pfnIK5CreateImage(width, height, 24, 0, 0, 0, 0, "", "", "");
  std::memcpy(packed::Rows(dib), img->pixels, static_cast<std::size_t>(img->LayerBytes()));
  const std::string path = temp.Path("saved.jpg");
  EXPECT_TRUE(g_pfnIK5JpegFileSave(path.c_str(), dib, progressive ? 1 : 0, quality, 0, "", 0, "", "", ""));
  g_pfnIK5FreeMemory(dib);
  return ReadAll(path);
}

// One scan of a scan script: the components it carries and its band.
struct Scan {
  std::vector<int> components;
  int ss, se;
};

// A JPEG written with the given scan script (progressive as soon as a scan
// carries a band other than 0..63), every pixel of one colour, so a scan
// of AC coefficients is a few bytes of end-of-band runs.
Bytes ScriptedJpeg(int width, int height, const std::vector<Scan>& script) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  std::vector<jpeg_scan_info> scans;
  for (const Scan& s : script) {
    jpeg_scan_info info{};
    info.comps_in_scan = static_cast<int>(s.components.size());
    for (std::size_t i = 0; i < s.components.size(); ++i) info.component_index[i] = s.components[i];
    info.Ss = s.ss;
    info.Se = s.se;
    scans.push_back(info);
  }
  cinfo.scan_info = scans.data();
  cinfo.num_scans = static_cast<int>(scans.size());
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3, 120);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&cinfo, &line, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

// ---- PNG and TIFF files made in code -----------------------------------------------

void PutBe32(Bytes& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PngChunk(Bytes& b, const char* type, const Bytes& data) {
  PutBe32(b, static_cast<std::uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  b.insert(b.end(), body.begin(), body.end());
  PutBe32(b, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A PNG declaring width x height whose image data is one short deflated
// row: a few dozen bytes in all.
Bytes TinyPng(std::uint32_t width, std::uint32_t height, int colorType) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  PutBe32(ihdr, width);
  PutBe32(ihdr, height);
  ihdr.insert(ihdr.end(), {8, static_cast<std::uint8_t>(colorType), 0, 0, 0});
  PngChunk(b, "IHDR", ihdr);
  const Bytes raw(11, 0);
  Bytes packed(64);
  uLongf packedSize = packed.size();
  compress(packed.data(), &packedSize, raw.data(), raw.size());
  packed.resize(packedSize);
  PngChunk(b, "IDAT", packed);
  PngChunk(b, "IEND", {});
  return b;
}

void PutLe16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutLe32(Bytes& b, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}

// How the pieces of a TIFF made by hand are laid out: 8-bit samples, one
// (grey) or three (RGB) per pixel, in strips of `rowsPerStrip` rows or, when
// `tileSide` is set, in square tiles of that side.
struct Layout {
  std::uint32_t width, height;
  std::uint16_t samples = 3;
  std::uint16_t compression = 1;
  std::uint32_t rowsPerStrip = 0;
  std::uint32_t tileSide = 0;
};

// A TIFF of the layout whose strip or tile i holds the bytes
// data[dataOfPiece[i]], so pieces may share data.
Bytes HandMadeTiff(const Layout& layout, const std::vector<Bytes>& data, const std::vector<std::size_t>& dataOfPiece) {
  const bool tiled = layout.tileSide > 0;
  const std::uint32_t pieces = static_cast<std::uint32_t>(dataOfPiece.size());
  const std::uint16_t entries = 10 + (tiled ? 1 : 0);
  const std::uint32_t ifd = 8;
  const std::uint32_t bitsAt = ifd + 2 + entries * 12 + 4;
  const std::uint32_t offsetsAt = bitsAt + 2 * layout.samples;
  const std::uint32_t countsAt = offsetsAt + 4 * pieces;
  std::vector<std::uint32_t> dataAt(data.size());
  std::uint32_t at = countsAt + 4 * pieces;
  for (std::size_t i = 0; i < data.size(); ++i) {
    dataAt[i] = at;
    at += static_cast<std::uint32_t>(data[i].size());
  }
  Bytes b = {'I', 'I', 42, 0};
  PutLe32(b, ifd);
  PutLe16(b, entries);
  // Values of four bytes or less are held in the entry itself.
  const auto entry = [&b](std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
    PutLe16(b, tag);
    PutLe16(b, type);
    PutLe32(b, count);
    if (type == 3 && count == 1) {
      PutLe16(b, static_cast<std::uint16_t>(value));
      PutLe16(b, 0);
    } else {
      PutLe32(b, value);
    }
  };
  const std::uint32_t firstOffset = pieces == 1 ? dataAt[dataOfPiece[0]] : offsetsAt;
  const std::uint32_t firstCount =
      pieces == 1 ? static_cast<std::uint32_t>(data[dataOfPiece[0]].size()) : countsAt;
  entry(256, 4, 1, layout.width);
  entry(257, 4, 1, layout.height);
  entry(258, 3, layout.samples, layout.samples == 1 ? 8 : bitsAt);
  entry(259, 3, 1, layout.compression);
  entry(262, 3, 1, layout.samples == 1 ? 1 : 2);  // black is zero, or RGB
  if (!tiled) entry(273, 4, pieces, firstOffset);
  entry(277, 3, 1, layout.samples);
  if (!tiled) {
    entry(278, 4, 1, layout.rowsPerStrip);
    entry(279, 4, pieces, firstCount);
  }
  entry(284, 3, 1, 1);
  if (tiled) {
    entry(322, 4, 1, layout.tileSide);
    entry(323, 4, 1, layout.tileSide);
    entry(324, 4, pieces, firstOffset);
    entry(325, 4, pieces, firstCount);
  }
  PutLe32(b, 0);
  for (int i = 0; i < layout.samples; ++i) PutLe16(b, 8);
  for (std::uint32_t i = 0; i < pieces; ++i) PutLe32(b, dataAt[dataOfPiece[i]]);
  for (std::uint32_t i = 0; i < pieces; ++i) PutLe32(b, static_cast<std::uint32_t>(data[dataOfPiece[i]].size()));
  for (const Bytes& d : data) b.insert(b.end(), d.begin(), d.end());
  return b;
}

// An 8-bit RGB TIFF of width x height in strips of `rowsPerStrip` rows:
// strip i holds the bytes data[dataOfStrip[i]], so strips may share data.
Bytes StripTiff(std::uint32_t width, std::uint32_t height, std::uint32_t rowsPerStrip, std::uint16_t compression,
                const std::vector<Bytes>& data, const std::vector<std::size_t>& dataOfStrip) {
  return HandMadeTiff({width, height, 3, compression, rowsPerStrip, 0}, data, dataOfStrip);
}

// PackBits runs repeating `value` for `bytes` bytes.
Bytes PackBitsRuns(unsigned long long bytes, std::uint8_t value) {
  Bytes strip;
  for (unsigned long long left = bytes; left > 0;) {
    const unsigned run = static_cast<unsigned>(std::min<unsigned long long>(left, 128));
    strip.push_back(static_cast<std::uint8_t>(257 - run));  // repeat the next byte `run` times
    strip.push_back(value);
    left -= run;
  }
  return strip;
}

// PackBits literals of the given bytes, 128 at a time.
Bytes PackBitsLiterals(const Bytes& raw) {
  Bytes strip;
  for (std::size_t at = 0; at < raw.size(); at += 128) {
    const std::size_t n = std::min<std::size_t>(128, raw.size() - at);
    strip.push_back(static_cast<std::uint8_t>(n - 1));
    strip.insert(strip.end(), raw.begin() + at, raw.begin() + at + n);
  }
  return strip;
}

// An RGB TIFF of width x height in strips of `rowsPerStrip` rows, every
// strip pointing at the one PackBits strip stored in the file: a few dozen
// kilobytes that declare the whole picture.
Bytes SharedStripTiff(std::uint32_t width, std::uint32_t height, std::uint32_t rowsPerStrip) {
  const std::uint32_t strips = (height + rowsPerStrip - 1) / rowsPerStrip;
  return StripTiff(width, height, rowsPerStrip, 32773, {PackBitsRuns(3ULL * width * rowsPerStrip, 90)},
                   std::vector<std::size_t>(strips, 0));
}

// True, and says which case is skipped, where this libtiff lacks the
// compression's coder.
bool LacksCoder(std::uint16_t compression, const char* name) {
  if (TIFFIsCODECConfigured(compression)) return false;
  std::printf("skipped: %s (this libtiff lacks the coder)\n", name);
  return true;
}

}  // namespace

class HostileFiles : public KitTest {};

// Each file is refused (or, for the one the budget admits, decoded) without
// the child being killed for its processor time, and with its resident set
// grown by little more than the picture it keeps.
TEST_F(HostileFiles, AreRefusedQuicklyWithMemoryBounded) {
  const Bytes progressive16 = SavedJpeg(temp, 16, 16, 75, true);
  const Bytes baseline16 = SavedJpeg(temp, 16, 16, 75, false);
  // DC of all components, then the AC bands one component at a time: the
  // luminance band, last, is the one repeated.
  const Bytes manyScans = LastScanRepeated(
      ScriptedJpeg(4096, 4096, {{{0, 1, 2}, 0, 0}, {{1}, 1, 63}, {{2}, 1, 63}, {{0}, 1, 63}}), 2000);
  struct Case {
    const char* name;
    Bytes file;
    bool loads;
    long long maxGrowthMB;
  };
  const Case cases[] = {
      {"JPEG of a few hundred bytes declaring 20000 x 33000",
       ScanStopsEarly(Declaring(baseline16, 20000, 33000), 0.5), false, 16},
      {"progressive JPEG declaring 65500 x 65500", Declaring(progressive16, 65500, 65500), false, 16},
      {"progressive JPEG of 4096 x 4096 with 2000 more scans", manyScans, false, 112},
      {"PNG declaring 714 x 1000000", TinyPng(714, 1000000, 2), false, 16},
      {"PNG with alpha declaring 714 x 1000000", TinyPng(714, 1000000, 6), false, 16},
      {"PNG declaring 714 x 60000 (inside the budget)", TinyPng(714, 60000, 2), false, 16},
      {"PNG with alpha declaring 714 x 60000", TinyPng(714, 60000, 6), false, 16},
      {"TIFF of 26000 x 27000 from one shared strip", SharedStripTiff(26000, 27000, 16), false, 16},
      // A picture of 72 MB is too small for its data to matter: it opens,
      // holding little more than itself.
      {"TIFF of 4000 x 6000 from one shared strip", SharedStripTiff(4000, 6000, 16), true, 112},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_LT(c.file.size(), 128u * 1024);
    const std::string path = temp.Path("hostile");
    WriteAll(path, c.file);
    const Outcome out = LoadUnderLimits(path, 1024 * kMB, 3);
    EXPECT_TRUE(out.ended) << "killed by signal " << out.signal;
    EXPECT_EQ(out.loaded, c.loads);
    if (c.loads) {
      EXPECT_TRUE(out.sound);
    }
    EXPECT_LE(out.grewMB, c.maxGrowthMB);
  }
}

TEST_F(HostileFiles, BudgetAdmitsCameraPicturesAndRefusesWhatMemoryCannotHold) {
  const unsigned long long GB = 1ULL << 30;
  struct Case {
    long long width, height;
    unsigned long long memory;
    bool fits;
  };
  const Case cases[] = {
      {16330, 12250, 4 * GB, true},    // 200 megapixels in five layers of 600 MB
      {16330, 12250, 2 * GB, false},
      {20000, 33000, 8 * GB, false},   // five layers of 1.98 GB
      {20000, 33000, 10 * GB, true},
      {65500, 65500, ~0ULL, false},    // more than a packed bitmap can describe
      {1, 1, 1024, true},
      {0, 5, 4 * GB, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(imagekit::PictureFitsBudget(c.width, c.height, c.memory), c.fits)
        << c.width << " x " << c.height << " in " << c.memory;
}

// A picture inside the budget loads under the same limits as the table
// above, so the refusals there are the files' and not the limits'.
TEST_F(HostileFiles, APictureInsideTheBudgetLoadsUnderTheSameLimits) {
  const std::string path = temp.Path("good.jpg");
  WriteAll(path, SavedJpeg(temp, 2000, 1500, 90, true));
  const Outcome out = LoadUnderLimits(path, 1024 * kMB, 3);
  EXPECT_TRUE(out.ended) << "killed by signal " << out.signal;
  EXPECT_TRUE(out.loaded);
  EXPECT_TRUE(out.sound);
}

class DamagedJpeg : public KitTest {};

TEST_F(DamagedJpeg, DataThatEndsEarlyIsRefusedWhateverTheLibrarySays) {
  const Bytes baseline = SavedJpeg(temp, 256, 128, 90, false);
  const Bytes progressive = SavedJpeg(temp, 256, 128, 90, true);
  // Three sequential scans, one component each.
  const Bytes separate = ScriptedJpeg(64, 48, {{{0}, 0, 63}, {{1}, 0, 63}, {{2}, 0, 63}});
  const std::vector<Segment> segments = Segments(baseline);
  Bytes strayBytes = Slice(baseline, 0, segments.back().start);
  strayBytes.insert(strayBytes.end(), {0x12, 0x34, 0x56});
  strayBytes = WithEndMarker(strayBytes);
  struct Case {
    const char* name;
    Bytes file;
    bool loads;
  };
  const Case cases[] = {
      {"baseline whole", baseline, true},
      {"baseline scan stops halfway, then the end marker", ScanStopsEarly(baseline, 0.5), false},
      {"baseline scan stops near its end", ScanStopsEarly(baseline, 0.9), false},
      {"progressive whole", progressive, true},
      {"progressive last scan stops halfway", ScanStopsEarly(progressive, 0.5), false},
      {"progressive without its last refinement scan", LastScanDropped(progressive), false},
      {"three single-component scans", separate, true},
      {"three single-component scans, the last missing", LastScanDropped(separate), false},
      {"stray bytes before the end marker", strayBytes, true},
  };
  for (const Case& c : cases) {
    const std::string path = temp.Path("case.jpg");
    WriteAll(path, c.file);
    void* dib = Load(path);
    EXPECT_EQ(dib != nullptr, c.loads) << c.name;
    if (dib) {
      EXPECT_TRUE(SoundBitmap(dib)) << c.name;
    }
    g_pfnIK5FreeMemory(dib);
  }
}

// The reader takes the file in blocks of 64 KB. A picture whose data runs
// over many blocks, behind metadata skipped across block ends, gives the
// bytes of the same picture without it; a file cut short without an end
// marker, in its picture data or in its headers, is refused.
TEST_F(DamagedJpeg, FileReadInBlocksGivesThePictureOrRefusesItsEnd) {
  const Bytes photo = SavedJpeg(temp, 900, 700, 95, false);
  ASSERT_GT(photo.size(), std::size_t{3} << 16);
  // Three application segments of 65533 bytes after the start marker.
  Bytes padded(photo.begin(), photo.begin() + 2);
  for (int i = 0; i < 3; ++i) {
    padded.insert(padded.end(), {0xFF, 0xE9, 0xFF, 0xFF});
    padded.insert(padded.end(), 65533, static_cast<std::uint8_t>(0x5A + i));
  }
  padded.insert(padded.end(), photo.begin() + 2, photo.end());
  const Bytes cut = Slice(photo, 0, photo.size() / 2);

  auto load = [&](const Bytes& file) {
    const std::string path = temp.Path("blocks.jpg");
    WriteAll(path, file);
    return Load(path);
  };
  void* plain = load(photo);
  ASSERT_NE(plain, nullptr);
  void* behind = load(padded);
  ASSERT_NE(behind, nullptr);
  const std::size_t bytes = static_cast<std::size_t>(packed::Stride24(900)) * 700;
  EXPECT_EQ(packed::Width(behind), 900);
  EXPECT_EQ(packed::Height(behind), 700);
  EXPECT_EQ(std::memcmp(packed::Rows(plain), packed::Rows(behind), bytes), 0);
  EXPECT_EQ(load(cut), nullptr);
  EXPECT_EQ(load(Slice(photo, 0, 300)), nullptr) << "cut inside the headers";
  for (void* dib : {plain, behind}) g_pfnIK5FreeMemory(dib);
}

class DecodeInParts : public KitTest {};

// Interlaced files are read pass by pass and each pixel placed where its
// pass puts it: the result equals the picture, for sizes where some passes
// are empty and for odd widths with padding.
TEST_F(DecodeInParts, InterlacedPngGivesThePictureExactly) {
  for (auto [w, h] : {std::pair{1, 1}, {2, 3}, {5, 9}, {17, 13}, {33, 40}}) {
    auto img = PatternImage(w, h, 3);
    ASSERT_TRUE(img->SavePng(temp.Path("plain.png").c_str()));
    // The kit's saver writes Adam7 when asked.
    void* src = g_pfnIK5CreateImage(w, h, 24, 0, 0, 0, 0, "", "", "");
    std::memcpy(packed::Rows(src), img->pixels, static_cast<std::size_t>(img->LayerBytes()));
    ASSERT_TRUE(g_pfnIK5PngFileSave(temp.Path("adam7.png").c_str(), src, 1, 0, 0, 0, 0, "", 0, "", "", ""));
    g_pfnIK5FreeMemory(src);
    void* dib = Load(temp.Path("adam7.png"));
    ASSERT_NE(dib, nullptr) << w << "x" << h;
    EXPECT_TRUE(SoundBitmap(dib));
    EXPECT_TRUE(SamePixels(packed::Rows(dib), img->pixels, w, h)) << w << "x" << h;
    g_pfnIK5FreeMemory(dib);

    // With alpha: each pixel laid over white, rounded.
    std::vector<BYTE> rgba;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c) rgba.push_back(PatternByte(x, y, c, 5));
    WriteRawPng(temp.Path("alpha.png"), w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba, {}, true);
    void* over = Load(temp.Path("alpha.png"));
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(SoundBitmap(over));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const BYTE* px = &rgba[(y * w + x) * 4];
        const BYTE* got = packed::Rows(over) + (h - 1 - y) * packed::Stride24(w) + x * 3;
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(got[c], (px[2 - c] * px[3] + 255 * (255 - px[3]) + 127) / 255) << x << "," << y;
      }
    g_pfnIK5FreeMemory(over);
  }
}

// A TIFF taller than one band, stored top-down (the kit's saver) and
// bottom-up, gives the picture exactly.
TEST_F(DecodeInParts, TiffReadInBandsGivesThePictureInBothRowOrders) {
  const int w = 1000, h = 5000;  // bands of 2096 rows: three of them
  auto img = PatternImage(w, h, 7);
  void* src = g_pfnIK5CreateImage(w, h, 24, 0, 0, 0, 0, "", "", "");
  std::memcpy(packed::Rows(src), img->pixels, static_cast<std::size_t>(img->LayerBytes()));
  ASSERT_TRUE(g_pfnIK5TiffFileSave(temp.Path("down.tif").c_str(), src, 5, 0, 0, "", 0, "", "", ""));
  g_pfnIK5FreeMemory(src);

  TIFF* tif = TIFFOpen(temp.Path("up.tif").c_str(), "w");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 7);
  std::vector<BYTE> line(w * 3);
  for (int row = 0; row < h; ++row) {  // the file's first row is the bottom row
    const BYTE* p = img->pixels + row * img->Stride();
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) line[x * 3 + c] = p[x * 3 + 2 - c];
    ASSERT_EQ(TIFFWriteScanline(tif, line.data(), row, 0), 1);
  }
  TIFFClose(tif);

  for (const char* name : {"down.tif", "up.tif"}) {
    void* dib = Load(temp.Path(name));
    ASSERT_NE(dib, nullptr) << name;
    EXPECT_TRUE(SoundBitmap(dib)) << name;
    EXPECT_TRUE(SamePixels(packed::Rows(dib), img->pixels, w, h)) << name;
    g_pfnIK5FreeMemory(dib);
  }
}

namespace {

int CountCalls(void* calls) {
  ++*static_cast<int*>(calls);
  return 1;
}

}  // namespace

namespace {

// Writes a picture through libtiff itself: 8-bit RGB (or 1-bit white is
// zero when `bilevel`), in strips of `rowsPerStrip` rows or in 64 x 64
// tiles, with the given compression and the coder's options `tune` sets;
// every byte `value` or the pattern.
void WriteLibraryTiff(const std::string& path, std::uint32_t w, std::uint32_t h, std::uint16_t compression,
                      bool tiled, bool bilevel, int value, std::uint32_t rowsPerStrip = 0,
                      const std::function<void(TIFF*)>& tune = {}) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  const std::uint16_t samples = bilevel ? 1 : 3;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bilevel ? 1 : 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, bilevel ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  if (tune) tune(tif);
  // What `tune` set (another depth or kind of sample) decides a row's bytes.
  const tmsize_t rowBytes = TIFFScanlineSize(tif);
  const auto byteAt = [value](std::uint32_t x, std::uint32_t y) {
    return static_cast<std::uint8_t>(value >= 0 ? value : (x * 7 + y * 3) & 0xFF);
  };
  if (tiled) {
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, 64);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, 64);
    Bytes tile(static_cast<std::size_t>(TIFFTileSize(tif)));
    for (std::uint32_t ty = 0; ty < h; ty += 64)
      for (std::uint32_t tx = 0; tx < w; tx += 64) {
        for (std::uint32_t y = 0; y < 64; ++y)
          for (std::uint32_t i = 0; i < 64 * samples; ++i) tile[y * 64 * samples + i] = byteAt(tx * samples + i, ty + y);
        ASSERT_GE(TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0), 0);
      }
  } else {
    const std::uint32_t stripRows = rowsPerStrip ? rowsPerStrip : TIFFDefaultStripSize(tif, 0);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, stripRows);
    // Samples stored apart take a run of strips each.
    std::uint16_t planar = PLANARCONFIG_CONTIG, planes = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    if (planar == PLANARCONFIG_SEPARATE) TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &planes);
    const std::uint32_t stripsPerPlane = (h + stripRows - 1) / stripRows;
    // Whole strips at a time: some coders (JBIG) cannot take single rows.
    // A strip's size counts subsampled YCbCr in its blocks of rows.
    Bytes strip;
    for (std::uint16_t plane = 0; plane < planes; ++plane)
      for (std::uint32_t first = 0; first < h; first += stripRows) {
        const std::uint32_t rows = std::min(stripRows, h - first);
        strip.resize(static_cast<std::size_t>(TIFFVStripSize(tif, rows)));
        for (std::size_t at = 0, y = first; at < strip.size(); at += static_cast<std::size_t>(rowBytes), ++y)
          for (std::size_t i = 0; i < static_cast<std::size_t>(rowBytes) && at + i < strip.size(); ++i)
            strip[at + i] = byteAt(static_cast<std::uint32_t>(i + plane * 11), static_cast<std::uint32_t>(y));
        ASSERT_GE(TIFFWriteEncodedStrip(tif, plane * stripsPerPlane + first / stripRows, strip.data(),
                                        static_cast<tmsize_t>(strip.size())),
                  0);
      }
  }
  TIFFClose(tif);
}

// Starts a TIFF of w x h in one strip, written through libtiff, of RGB
// samples of `bits` bits and as many unspecified extra samples as make
// `samples`; the caller writes the strip and closes it.
TIFF* CreateOneStripTiff(const std::string& path, std::uint32_t w, std::uint32_t h, std::uint16_t samples,
                         std::uint16_t bits, std::uint16_t compression) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (!tif) return tif;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  if (samples > 3) {
    const std::vector<std::uint16_t> extra(samples - 3, EXTRASAMPLE_UNSPECIFIED);
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(extra.size()), extra.data());
  }
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
  return tif;
}

// Compares the bitmap with the library's own reader of the whole picture at
// `path` (premultiplied RGBA, laid over white here) and names the first
// difference.
::testing::AssertionResult SameAsLibraryReader(const std::string& path, const void* dib) {
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (!tif) return ::testing::AssertionFailure() << "the library cannot open " << path;
  std::uint32_t w = 0, h = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  std::vector<uint32_t> raster(static_cast<std::size_t>(w) * h);
  const int read = TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_BOTLEFT, 0);
  TIFFClose(tif);
  if (read != 1) return ::testing::AssertionFailure() << "the library's reader refuses " << path;
  if (packed::Width(dib) != static_cast<int>(w) || packed::Height(dib) != static_cast<int>(h))
    return ::testing::AssertionFailure() << "size " << packed::Width(dib) << " x " << packed::Height(dib);
  const long long stride = packed::Stride24(static_cast<int>(w));
  for (std::uint32_t row = 0; row < h; ++row)
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint32_t v = raster[static_cast<std::size_t>(row) * w + x];
      const int uncovered = 255 - static_cast<int>(TIFFGetA(v));
      const std::uint8_t* got = packed::Rows(dib) + row * stride + x * 3;
      const std::uint8_t want[3] = {static_cast<std::uint8_t>(std::min<int>(255, TIFFGetB(v) + uncovered)),
                                    static_cast<std::uint8_t>(std::min<int>(255, TIFFGetG(v) + uncovered)),
                                    static_cast<std::uint8_t>(std::min<int>(255, TIFFGetR(v) + uncovered))};
      if (std::memcmp(got, want, 3) != 0)
        return ::testing::AssertionFailure() << "pixel " << x << ", layer row " << row << ": " << int(got[0])
                                             << " " << int(got[1]) << " " << int(got[2]) << " instead of "
                                             << int(want[0]) << " " << int(want[1]) << " " << int(want[2]);
    }
  return ::testing::AssertionSuccess();
}

// ---- JBIG strips -------------------------------------------------------------------

// The one JBIG strip of a 1-bit picture the library writes (the pattern, or
// every byte `value`), as the file stores it.
Bytes LibraryJbigStrip(const std::string& scratch, std::uint32_t w, std::uint32_t h, int value) {
  WriteLibraryTiff(scratch, w, h, COMPRESSION_JBIG, false, true, value, h);
  Bytes strip;
  if (TIFF* tif = TIFFOpen(scratch.c_str(), "r")) {
    strip.resize(static_cast<std::size_t>(TIFFGetStrileByteCount(tif, 0)));
    if (TIFFReadRawStrip(tif, 0, strip.data(), static_cast<tmsize_t>(strip.size())) !=
        static_cast<tmsize_t>(strip.size()))
      strip.clear();
    TIFFClose(tif);
  }
  return strip;
}

// A 1-bit TIFF of w x h (white is zero) whose one strip holds `strip` as
// JBIG data, with the given fill order.
void WriteJbigTiff(const std::string& path, std::uint32_t w, std::uint32_t h, const Bytes& strip,
                   std::uint16_t fillOrder = FILLORDER_MSB2LSB) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  if (fillOrder != FILLORDER_MSB2LSB) TIFFSetField(tif, TIFFTAG_FILLORDER, fillOrder);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_JBIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
  ASSERT_EQ(TIFFWriteRawStrip(tif, 0, const_cast<std::uint8_t*>(strip.data()), static_cast<tmsize_t>(strip.size())),
            static_cast<tmsize_t>(strip.size()));
  TIFFClose(tif);
}

// Places of the JBIG header's fields, in the strip as its decoder sees it.
constexpr std::size_t kJbigPlanes = 2, kJbigWidth = 4, kJbigRows = 8, kJbigOptions = 19;
constexpr std::uint8_t kJbigVariableLength = 0x20;

void SetBe32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// The strip with the bits of every byte reversed: the library reverses
// them before decoding a JBIG strip of the default fill order (most
// significant bit first), and not in the other order.
Bytes BitsReversed(Bytes strip) {
  TIFFReverseBits(strip.data(), static_cast<tmsize_t>(strip.size()));
  return strip;
}

// The strip of the default fill order with `edit` made to its bytes as the
// decoder sees them.
Bytes EditedAsDecoded(const Bytes& strip, const std::function<void(Bytes&)>& edit) {
  Bytes decoded = BitsReversed(strip);
  edit(decoded);
  return BitsReversed(decoded);
}

}  // namespace

// True when every pixel byte of the bitmap is `value`.
bool EveryPixelIs(const void* dib, std::uint8_t value) {
  const int w = packed::Width(dib);
  const long long stride = packed::Stride24(w);
  for (int row = 0; row < packed::Height(dib); ++row) {
    const std::uint8_t* p = packed::Rows(dib) + row * stride;
    for (long long i = 0; i < w * 3LL; ++i)
      if (p[i] != value) return false;
  }
  return true;
}

// The kit weighs the compressed data a file holds against the raster it
// declares before it decodes a row (so the monitor is never asked), where
// the picture is large enough to matter (more than 512 MB as a layer).
// Smaller pictures open whatever their data holds: files whose strips or
// tiles share their data, and flat pictures that a coder shrinks to a few
// hundred bytes. A PNG compressed close to deflate's greatest ratio opens
// too.
TEST_F(HostileFiles, DataThatCannotHoldALargeDeclaredRasterIsRefusedBeforeDecoding) {
  const std::uint32_t w = 600, h = 400, rows = 8;
  // Every other strip has rows of its own; the rest share one blank strip.
  std::vector<Bytes> data = {PackBitsRuns(3ULL * w * rows, 200)};
  std::vector<std::size_t> dataOfStrip;
  Bytes expected;  // the raster top-down, RGB
  for (std::uint32_t s = 0; s < h / rows; ++s) {
    Bytes raw(3ULL * w * rows, 200);
    if (s % 2 == 0) {
      for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>((i * 7 + s * 13) & 0xFF);
      data.push_back(PackBitsLiterals(raw));
      dataOfStrip.push_back(data.size() - 1);
    } else {
      dataOfStrip.push_back(0);
    }
    expected.insert(expected.end(), raw.begin(), raw.end());
  }
  const Bytes sharedButSound = StripTiff(w, h, rows, 32773, data, dataOfStrip);
  const Bytes hostileTiff = SharedStripTiff(26000, 27000, 16);
  EXPECT_LT(hostileTiff.size(), 40u * 1024);

  // All 64 tiles of 256 x 256 at one deflated stream of a flat tile.
  const Bytes flatTile(256 * 256 * 3, 90);
  Bytes deflated(compressBound(flatTile.size()));
  uLongf deflatedSize = deflated.size();
  ASSERT_EQ(compress2(deflated.data(), &deflatedSize, flatTile.data(), flatTile.size(), 9), Z_OK);
  deflated.resize(deflatedSize);
  const Bytes sharedTiles = HandMadeTiff({2048, 2048, 3, COMPRESSION_ADOBE_DEFLATE, 0, 256}, {deflated},
                                         std::vector<std::size_t>(64, 0));
  // 250 grey strips of 16 rows at one uncompressed strip.
  const Bytes sharedGreyStrips =
      HandMadeTiff({4000, 4000, 1, COMPRESSION_NONE, 16, 0}, {Bytes(4000 * 16, 77)}, std::vector<std::size_t>(250, 0));

  // Flat pictures in one strip through the library's own coders, where the
  // library has them.
  const std::string written = temp.Path("written.tif");
  const auto library = [&](std::uint16_t compression, std::uint32_t width, std::uint32_t height, bool bilevel,
                           int value, const std::function<void(TIFF*)>& tune = {}) {
    if (!TIFFIsCODECConfigured(compression)) return Bytes();
    WriteLibraryTiff(written, width, height, compression, false, bilevel, value, height, tune);
    return ReadAll(written);
  };
  // A blank A4 page at 1200 dpi.
  const Bytes jbigPage = library(COMPRESSION_JBIG, 9920, 14032, true, 0);
  const Bytes lerc = library(COMPRESSION_LERC, 1500, 1500, false, 200);
  const Bytes webp = library(COMPRESSION_WEBP, 4000, 3000, false, 120,
                             [](TIFF* tif) { TIFFSetField(tif, TIFFTAG_WEBP_LOSSLESS, 1); });

  const std::string zerosPng = temp.Path("zeros.png");
  WriteRawPng(zerosPng, 3000, 3000, PNG_COLOR_TYPE_RGB, 8, std::vector<BYTE>(3000ULL * 3000 * 3, 0));

  struct Case {
    const char* name;
    const Bytes& file;
    bool loads;
    int every = -1;  // the value of every pixel byte, where the picture is flat
  };
  const Bytes packBitsShared = SharedStripTiff(4000, 6000, 16);
  const Bytes largePackBitsShared = SharedStripTiff(14000, 14000, 16);
  const Bytes uncompressedShared =
      StripTiff(w, h, rows, 1, {Bytes(3ULL * w * rows, 7)}, std::vector<std::size_t>(h / rows, 0));
  const Bytes tinyPng = TinyPng(714, 60000, 2), tinyAlphaPng = TinyPng(5000, 5000, 6), zeros = ReadAll(zerosPng);
  const Case cases[] = {
      {"TIFF of 26000 x 27000 from one shared PackBits strip", hostileTiff, false},
      {"TIFF of 14000 x 14000 (588 MB) from one shared PackBits strip", largePackBitsShared, false},
      {"TIFF of 4000 x 6000 from one shared PackBits strip", packBitsShared, true, 90},
      {"uncompressed TIFF whose strips share one strip's bytes", uncompressedShared, true, 7},
      {"PackBits TIFF whose blank strips share their data", sharedButSound, true},
      {"deflate TIFF of 2048 x 2048, all 64 tiles at one stream", sharedTiles, true, 90},
      {"grey TIFF of 4000 x 4000, all 250 strips at one strip", sharedGreyStrips, true, 77},
      {"JBIG TIFF of a blank 9920 x 14032 page", jbigPage, true, 255},
      {"LERC TIFF of 1500 x 1500 in one strip", lerc, true, 200},
      {"lossless WebP TIFF of 4000 x 3000 in one strip", webp, true, 120},
      {"PNG declaring 714 x 60000", tinyPng, false},
      {"PNG with alpha declaring 5000 x 5000", tinyAlphaPng, false},
      {"PNG of 3000 x 3000 zeros", zeros, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.file.empty()) {
      std::printf("skipped: %s (this libtiff lacks the coder)\n", c.name);
      continue;
    }
    const std::string path = temp.Path("case");
    WriteAll(path, c.file);
    int calls = 0;
    void* dib = g_pfnIK5FileLoadMonitored(path.c_str(), CountCalls, &calls);
    EXPECT_EQ(dib != nullptr, c.loads);
    if (c.loads) {
      EXPECT_GT(calls, 0);
      EXPECT_TRUE(SoundBitmap(dib));
    } else {
      EXPECT_EQ(calls, 0) << "no row decoded";
    }
    if (dib && c.every >= 0) {
      EXPECT_TRUE(EveryPixelIs(dib, static_cast<std::uint8_t>(c.every)));
    }
    if (dib && &c.file == &sharedButSound) {
      // Layer rows bottom-up, blue green red.
      const long long stride = packed::Stride24(static_cast<int>(w));
      bool same = true;
      for (std::uint32_t y = 0; y < h && same; ++y)
        for (std::uint32_t x = 0; x < w && same; ++x)
          for (int ch = 0; ch < 3; ++ch)
            same = same && packed::Rows(dib)[(h - 1 - y) * stride + x * 3 + ch] == expected[(y * w + x) * 3 + 2 - ch];
      EXPECT_TRUE(same);
    }
    g_pfnIK5FreeMemory(dib);
  }
}

// Files the library writes with each compression it offers, at their most
// compressible (one value throughout, a blank fax page) and with detail,
// pass the data check and open.
TEST_F(HostileFiles, LegitimateFilesOfEveryCompressionOpen) {
  struct Case {
    const char* name;
    std::uint16_t compression;
    bool tiled, bilevel;
    int value;  // -1: the pattern
  };
  const Case cases[] = {
      {"none", COMPRESSION_NONE, false, false, -1},
      {"PackBits, one value", COMPRESSION_PACKBITS, false, false, 0},
      {"PackBits tiles", COMPRESSION_PACKBITS, true, false, -1},
      {"LZW, one value", COMPRESSION_LZW, false, false, 0},
      {"LZW tiles, one value", COMPRESSION_LZW, true, false, 255},
      {"deflate, one value", COMPRESSION_ADOBE_DEFLATE, false, false, 0},
      {"deflate tiles", COMPRESSION_ADOBE_DEFLATE, true, false, -1},
      {"JPEG, one value", COMPRESSION_JPEG, false, false, 128},
      {"JPEG tiles", COMPRESSION_JPEG, true, false, -1},
      {"LZMA", COMPRESSION_LZMA, false, false, -1},
      {"LZMA tiles, one value", COMPRESSION_LZMA, true, false, 0},
      {"ZSTD", COMPRESSION_ZSTD, false, false, -1},
      {"fax group 4, blank page", COMPRESSION_CCITTFAX4, false, true, 0},
      {"fax group 3, blank page", COMPRESSION_CCITTFAX3, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!TIFFIsCODECConfigured(c.compression)) continue;
    const std::string path = temp.Path("legit.tif");
    WriteLibraryTiff(path, 2000, 1500, c.compression, c.tiled, c.bilevel, c.value);
    void* dib = Load(path);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(packed::Width(dib), 2000);
    EXPECT_EQ(packed::Height(dib), 1500);
    EXPECT_TRUE(SoundBitmap(dib));
    if (c.bilevel) {
      EXPECT_EQ(packed::Rows(dib)[0], 255) << "white";
    }
    g_pfnIK5FreeMemory(dib);
  }
}

// A picture in one strip taller than a band is read row by row where its
// compression decodes rows and its samples are together, in any
// orientation, the monitor asked before each row; and a strip at a time
// converted band by band where it gives strips only whole, stores its
// samples apart or holds subsampled YCbCr. Either way it gives the bytes of
// the library's own reader of the whole picture.
TEST_F(HostileFiles, TallStripsAreReadInRowsWithTheLibraryReadersBytes) {
  const std::uint32_t w = 3000, h = 1000;
  enum Calls { kEveryRow, kStripsAndBands, kAnyNumber };
  struct Case {
    const char* name;
    std::uint16_t compression;
    bool bilevel;
    Calls calls;
    std::function<void(TIFF*)> tune = nullptr;
    std::uint32_t width = w, height = h;
  };
  const auto ycbcr = [](TIFF* tif) {
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  };
  // Samples the reader converts: 4-bit grey, a palette, 16 bits, alpha.
  const auto grey4 = [](TIFF* tif) {
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 4);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  };
  std::vector<std::uint16_t> red(256), green(256), blue(256);
  for (int i = 0; i < 256; ++i) {
    red[i] = static_cast<std::uint16_t>(i * 257);
    green[i] = static_cast<std::uint16_t>((255 - i) * 257);
    blue[i] = static_cast<std::uint16_t>((i * 7 % 256) * 257);
  }
  const auto palette = [&](TIFF* tif) {
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
  };
  const auto rgb16 = [](TIFF* tif) { TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16); };
  const auto stored = [](std::uint16_t orientation, std::function<void(TIFF*)> more = nullptr) {
    return [=](TIFF* tif) {
      if (more) more(tif);
      TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
    };
  };
  const auto apart = [](std::function<void(TIFF*)> more = nullptr) {
    return [=](TIFF* tif) {
      if (more) more(tif);
      TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE);
    };
  };
  const auto greyAlpha = [](TIFF* tif) {
    const std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 2);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
  };
  const auto cmyk = [](TIFF* tif) {
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
  };
  const auto rawYcbcr = [](std::uint16_t across, std::uint16_t down) {
    return [=](TIFF* tif) {
      TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
      TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, across, down);
    };
  };
  const auto rgba = [](TIFF* tif) {
    const std::uint16_t extra = EXTRASAMPLE_ASSOCALPHA;
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
  };
  const Case cases[] = {
      // Uncompressed single strips are cut into small ones by the library.
      {"none", COMPRESSION_NONE, false, kAnyNumber},
      {"PackBits", COMPRESSION_PACKBITS, false, kEveryRow},
      {"LZW", COMPRESSION_LZW, false, kEveryRow},
      {"deflate", COMPRESSION_ADOBE_DEFLATE, false, kEveryRow},
      {"LZMA", COMPRESSION_LZMA, false, kEveryRow},
      {"ZSTD", COMPRESSION_ZSTD, false, kEveryRow},
      {"JPEG, RGB", COMPRESSION_JPEG, false, kEveryRow},
      {"JPEG, subsampled YCbCr", COMPRESSION_JPEG, false, kEveryRow, ycbcr},
      {"WebP", COMPRESSION_WEBP, false, kEveryRow},
      {"LERC", COMPRESSION_LERC, false, kEveryRow},
      {"fax group 3", COMPRESSION_CCITTFAX3, true, kEveryRow},
      {"fax group 4", COMPRESSION_CCITTFAX4, true, kEveryRow},
      {"JBIG", COMPRESSION_JBIG, true, kStripsAndBands},
      {"LZW, 4-bit grey", COMPRESSION_LZW, false, kEveryRow, grey4},
      {"ZSTD, palette", COMPRESSION_ZSTD, false, kEveryRow, palette},
      {"LZMA, 16-bit RGB", COMPRESSION_LZMA, false, kEveryRow, rgb16},
      {"deflate, RGB with alpha", COMPRESSION_ADOBE_DEFLATE, false, kEveryRow, rgba},
      {"ZSTD, stored bottom-up", COMPRESSION_ZSTD, false, kEveryRow, stored(ORIENTATION_BOTLEFT)},
      {"deflate, stored right to left", COMPRESSION_ADOBE_DEFLATE, false, kEveryRow, stored(ORIENTATION_TOPRIGHT)},
      {"LZW, 16-bit RGB bottom-up right to left", COMPRESSION_LZW, false, kEveryRow,
       stored(ORIENTATION_BOTRIGHT, rgb16)},
      {"LERC, stored bottom-up", COMPRESSION_LERC, false, kEveryRow, stored(ORIENTATION_BOTLEFT)},
      {"fax group 4, stored bottom-up", COMPRESSION_CCITTFAX4, true, kEveryRow, stored(ORIENTATION_BOTLEFT)},
      {"ZSTD, samples apart", COMPRESSION_ZSTD, false, kStripsAndBands, apart()},
      {"deflate, RGB with alpha apart, bottom-up", COMPRESSION_ADOBE_DEFLATE, false, kStripsAndBands,
       stored(ORIENTATION_BOTLEFT, apart(rgba))},
      {"LZW, grey with alpha apart", COMPRESSION_LZW, false, kStripsAndBands, apart(greyAlpha)},
      {"deflate, CMYK apart", COMPRESSION_ADOBE_DEFLATE, false, kStripsAndBands, apart(cmyk)},
      {"ZSTD, YCbCr in 2 x 2 blocks", COMPRESSION_ZSTD, false, kStripsAndBands, rawYcbcr(2, 2)},
      {"LZW, YCbCr in 4 x 2 blocks, bottom-up right to left", COMPRESSION_LZW, false, kStripsAndBands,
       stored(ORIENTATION_BOTRIGHT, rawYcbcr(4, 2))},
      {"deflate, YCbCr in 1 x 1 blocks apart", COMPRESSION_ADOBE_DEFLATE, false, kStripsAndBands,
       apart(rawYcbcr(1, 1))},
      // Blocks of 4 x 4 take 18 bytes, so a block row's bytes divided by
      // its four rows is whole only for an even number of blocks across.
      // Bands of these widths are 696 rows (2996 and 2998) and 2056 rows
      // (1020).
      {"deflate, YCbCr in 4 x 4 blocks, 749 across", COMPRESSION_ADOBE_DEFLATE, false, kStripsAndBands,
       rawYcbcr(4, 4), 2996, 1000},
      {"LZW, YCbCr in 4 x 4 blocks, 255 across, bottom-up right to left", COMPRESSION_LZW, false,
       kStripsAndBands, stored(ORIENTATION_BOTRIGHT, rawYcbcr(4, 4)), 1020, 2100},
      {"ZSTD, YCbCr in 4 x 4 blocks, 750 across, bottom-up", COMPRESSION_ZSTD, false, kStripsAndBands,
       stored(ORIENTATION_BOTLEFT, rawYcbcr(4, 4)), 2998, 1000},
      {"ZSTD, YCbCr in 4 x 4 blocks, 749 across, a last block row of 3 rows", COMPRESSION_ZSTD, false,
       kStripsAndBands, rawYcbcr(4, 4), 2996, 1003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (LacksCoder(c.compression, c.name)) continue;
    const std::string tall = temp.Path("tall.tif");
    WriteLibraryTiff(tall, c.width, c.height, c.compression, false, c.bilevel, -1, c.height, c.tune);
    int calls = 0;
    void* dib = g_pfnIK5FileLoadMonitored(tall.c_str(), CountCalls, &calls);
    ASSERT_NE(dib, nullptr);
    EXPECT_TRUE(SoundBitmap(dib));
    EXPECT_TRUE(SameAsLibraryReader(tall, dib));
    if (c.calls == kEveryRow) {
      EXPECT_EQ(calls, static_cast<int>(c.height));
    } else if (c.calls == kStripsAndBands) {
      EXPECT_GE(calls, 3) << "each strip or plane and at least two bands";
      EXPECT_LT(calls, static_cast<int>(c.height) / 10);
    }
    g_pfnIK5FreeMemory(dib);
  }
}

// A JBIG strip's own header declares the picture its decoder allocates for
// before it reads a row, and the decoder ends the process when it cannot
// have the memory. The header, as the decoder will see it (a page sent
// before its length was known takes its rows from its NEWLEN marker), must
// agree with the strip: its width, at most its rows, one plane. Each file
// is loaded in a forked child under limits, which must run to its end.
TEST_F(HostileFiles, JbigHeadersMustAgreeWithTheirStrip) {
  if (!TIFFIsCODECConfigured(COMPRESSION_JBIG)) GTEST_SKIP() << "this libtiff lacks the JBIG coder";
  const std::uint32_t w = 3000, h = 1000;
  const std::string scratch = temp.Path("scratch.tif");
  const Bytes page = LibraryJbigStrip(scratch, w, h, -1);
  const Bytes blankWide = LibraryJbigStrip(scratch, 70000, 33, 0);
  ASSERT_FALSE(page.empty());
  ASSERT_FALSE(blankWide.empty());
  const auto field = [](std::size_t at, std::uint32_t value) {
    return [=](Bytes& b) {
      if (at == kJbigPlanes)
        b[at] = static_cast<std::uint8_t>(value);
      else
        SetBe32(b, at, value);
    };
  };
  // The variable-length form: the header's rows as given, the page's real
  // rows in a NEWLEN marker segment after the last stripe (cut to `kept`
  // of its six bytes).
  const auto variableLength = [](std::uint32_t headerRows, std::uint32_t newRows, std::size_t kept = 6) {
    return [=](Bytes& b) {
      b[kJbigOptions] |= kJbigVariableLength;
      SetBe32(b, kJbigRows, headerRows);
      Bytes marker = {0xFF, 0x05, 0, 0, 0, 0};
      SetBe32(marker, 2, newRows);
      b.insert(b.end(), marker.begin(), marker.begin() + static_cast<std::ptrdiff_t>(kept));
    };
  };
  struct Case {
    const char* name;
    std::uint32_t width, height;
    Bytes strip;
    bool loads;
    std::uint16_t fillOrder = FILLORDER_MSB2LSB;
  };
  const Bytes hugeWide = EditedAsDecoded(blankWide, field(kJbigRows, 11796513));
  const Case cases[] = {
      {"the library's own page", w, h, page, true},
      {"the page stored least significant bit first", w, h, BitsReversed(page), true, FILLORDER_LSB2MSB},
      {"variable length, rows from NEWLEN", w, h, EditedAsDecoded(page, variableLength(0xFFFFFFFF, h)), true},
      {"a stray escape byte after the last stripe", w, h, EditedAsDecoded(page, [](Bytes& b) { b.push_back(0xFF); }),
       true},
      {"70000 x 33 whose header declares 11,796,513 rows (103 GB)", 70000, 33, hugeWide, false},
      {"the same stored least significant bit first", 70000, 33, BitsReversed(hugeWide), false, FILLORDER_LSB2MSB},
      {"header declaring 10,000,000 rows (3.7 GB)", w, h, EditedAsDecoded(page, field(kJbigRows, 10000000)), false},
      {"header declaring one row more than the strip", w, h, EditedAsDecoded(page, field(kJbigRows, h + 1)), false},
      {"header declaring a narrower picture", w, h, EditedAsDecoded(page, field(kJbigWidth, w - 8)), false},
      {"header declaring two planes", w, h, EditedAsDecoded(page, field(kJbigPlanes, 2)), false},
      {"variable length, NEWLEN declaring 10,000,000 rows", w, h,
       EditedAsDecoded(page, variableLength(0xFFFFFFFF, 10000000)), false},
      {"NEWLEN raising the header's rows", w, h, EditedAsDecoded(page, variableLength(h, 10000000)), false},
      {"variable length, NEWLEN cut short", w, h, EditedAsDecoded(page, variableLength(0xFFFFFFFF, h, 4)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = temp.Path("jbig.tif");
    WriteJbigTiff(path, c.width, c.height, c.strip, c.fillOrder);
    const Outcome out = LoadUnderLimits(path, 1024 * kMB, 5);
    EXPECT_TRUE(out.ended) << "killed by signal " << out.signal;
    EXPECT_EQ(out.loaded, c.loads);
    EXPECT_LE(out.grewMB, 48);
    if (c.loads) {
      void* dib = Load(path);
      ASSERT_NE(dib, nullptr);
      EXPECT_TRUE(SameAsLibraryReader(path, dib));
      g_pfnIK5FreeMemory(dib);
    }
  }
}

// A JBIG strip whose data holds fewer rows than the strip: the library
// warns and reports the strip read. The rows it did not write are blank, as
// in its own reader, whatever the memory held before: here a picture of the
// same size read just before. A strip taller than a band is read whole by
// the kit, a shorter one by the library's reader.
TEST_F(HostileFiles, RowsAShortJbigStripLacksAreBlank) {
  if (!TIFFIsCODECConfigured(COMPRESSION_JBIG)) GTEST_SKIP() << "this libtiff lacks the JBIG coder";
  const std::uint32_t w = 3000;
  for (const std::uint32_t h : {1000u, 600u}) {
    SCOPED_TRACE(h);
    const std::string full = temp.Path("full.tif"), shortStrip = temp.Path("short.tif");
    WriteLibraryTiff(full, w, h, COMPRESSION_JBIG, false, true, -1, h);
    WriteJbigTiff(shortStrip, w, h, LibraryJbigStrip(temp.Path("scratch.tif"), w, 10, -1));
    for (int i = 0; i < 2; ++i) g_pfnIK5FreeMemory(Load(full));
    void* dib = Load(shortStrip);
    ASSERT_NE(dib, nullptr);
    EXPECT_TRUE(SameAsLibraryReader(shortStrip, dib));
    g_pfnIK5FreeMemory(dib);
  }
}

// A strip whose rows hold many samples is read in a band of a few
// megabytes of decoded rows, or, where the coder gives the strip only
// whole, refused at once when the strip would take more than the budget
// allows beside the picture. A 100 x 21000 picture of 600 16-bit samples
// in one strip (2.5 GB decoded, 6 MB as a layer), in a child whose memory
// may grow by 3 GB: in ZSTD it opens holding little more than its layer;
// in JBIG (data of one row) it is refused.
TEST_F(HostileFiles, AStripOfManySamplesIsReadInASmallBandOrRefused) {
  const std::uint32_t w = 100, h = 21000;
  const std::uint16_t samples = 600;
  const auto create = [&](const std::string& path, std::uint16_t compression) {
    return CreateOneStripTiff(path, w, h, samples, 16, compression);
  };
  struct Case {
    const char* name;
    std::uint16_t compression;
    bool loads;
  };
  const Case cases[] = {{"ZSTD", COMPRESSION_ZSTD, true}, {"JBIG", COMPRESSION_JBIG, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (LacksCoder(c.compression, c.name)) continue;
    const std::string path = temp.Path("samples.tif");
    if (c.compression == COMPRESSION_JBIG) {
      const Bytes oneRow = LibraryJbigStrip(temp.Path("scratch.tif"), w, 1, 0);
      TIFF* tif = create(path, c.compression);
      ASSERT_NE(tif, nullptr);
      ASSERT_EQ(TIFFWriteRawStrip(tif, 0, const_cast<std::uint8_t*>(oneRow.data()), static_cast<tmsize_t>(oneRow.size())),
                static_cast<tmsize_t>(oneRow.size()));
      TIFFClose(tif);
    } else {
      TIFF* tif = create(path, c.compression);
      ASSERT_NE(tif, nullptr);
      std::vector<std::uint16_t> row(static_cast<std::size_t>(w) * samples, 0);
      for (std::uint32_t y = 0; y < h; ++y) ASSERT_EQ(TIFFWriteScanline(tif, row.data(), y, 0), 1);
      TIFFClose(tif);
    }
    EXPECT_LT(ReadAll(path).size(), 256u * 1024);

    const Outcome out = LoadUnderLimits(path, 3072 * kMB, 5);
    EXPECT_TRUE(out.ended) << "killed by signal " << out.signal;
    EXPECT_EQ(out.loaded, c.loads);
    if (c.loads) {
      EXPECT_TRUE(out.sound);
    }
    EXPECT_LE(out.grewMB, c.loads ? 48 : 16);
  }
}

// LERC and WebP decode a whole strip or tile into buffers of their own,
// and PixarLog keeps one for a whole strip, whatever rows are asked of
// them. That cost is weighed against the picture before the strip is read:
// all the read's buffers, the coder's and the layer included, may take
// four times the picture at 4 bytes a pixel plus 64 MB. Pictures of many
// 16-bit samples in one strip (a few kilobytes in either coder, 132 MB
// decoded for 8 MB as a layer) are refused at once, read row by row or in
// bands, in a child whose memory may grow by 3 GB; 8-bit RGB pictures in
// one strip open there, their growth within that bound, with the library
// reader's pixels. The coders' buffers are freed before the open makes its
// other layers, so the read may take the room those take after it: a
// 12000 x 9000 picture in one ZSTD-packed LERC strip (two buffers of
// 432 MB) and a 10000 x 10000 lossless WebP strip (700 MB) open there too.
TEST_F(HostileFiles, ACoderThatTakesAWholeStripIsWeighedAgainstThePicture) {
  const auto manySamples = [](std::uint16_t samples, std::uint16_t orientation) {
    return [=](TIFF* tif) {
      TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
      TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
      const std::vector<std::uint16_t> extra(samples - 3, EXTRASAMPLE_UNSPECIFIED);
      TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(extra.size()), extra.data());
      TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
    };
  };
  const auto bottomUp = [](TIFF* tif) { TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT); };
  const auto zstdPacked = [](TIFF* tif) { TIFFSetField(tif, TIFFTAG_LERC_ADD_COMPRESSION, LERC_ADD_COMPRESSION_ZSTD); };
  const auto lossless = [](TIFF* tif) { TIFFSetField(tif, TIFFTAG_WEBP_LOSSLESS, 1); };
  struct Case {
    const char* name;
    std::uint16_t compression;
    std::uint32_t width, height;
    std::function<void(TIFF*)> tune;
    bool loads;
  };
  const Case cases[] = {
      {"LERC, 30 samples", COMPRESSION_LERC, 1000, 2200, manySamples(30, ORIENTATION_TOPLEFT), false},
      {"LERC, 30 samples, bottom-up", COMPRESSION_LERC, 1000, 2200, manySamples(30, ORIENTATION_BOTLEFT), false},
      {"LERC, 600 samples, a strip shorter than a band", COMPRESSION_LERC, 100, 1000,
       manySamples(600, ORIENTATION_TOPLEFT), false},
      {"PixarLog, 30 samples", COMPRESSION_PIXARLOG, 1000, 2200, manySamples(30, ORIENTATION_TOPLEFT), false},
      {"PixarLog, 30 samples, bottom-up", COMPRESSION_PIXARLOG, 1000, 2200, manySamples(30, ORIENTATION_BOTLEFT),
       false},
      {"LERC, RGB, bottom-up", COMPRESSION_LERC, 2000, 1500, bottomUp, true},
      {"PixarLog, RGB, bottom-up", COMPRESSION_PIXARLOG, 2000, 1500, bottomUp, true},
      {"LERC packed with ZSTD, RGB, 12000 x 9000", COMPRESSION_LERC, 12000, 9000, zstdPacked, true},
      {"lossless WebP, RGB, 10000 x 10000", COMPRESSION_WEBP, 10000, 10000, lossless, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (LacksCoder(c.compression, c.name)) continue;
    const std::string path = temp.Path("whole.tif");
    WriteLibraryTiff(path, c.width, c.height, c.compression, false, false, 0, c.height, c.tune);
    if (!c.loads) {
      EXPECT_LT(ReadAll(path).size(), 1024u * 1024);
    }
    // A ceiling for the large pictures' decoding, not a measure of speed.
    const bool large = 1ULL * c.width * c.height > 50'000'000;
    const Outcome out = LoadUnderLimits(path, 3072 * kMB, large ? 60 : 5);
    EXPECT_TRUE(out.ended) << "killed by signal " << out.signal;
    EXPECT_EQ(out.loaded, c.loads);
    const long long pictureMB = static_cast<long long>(16ULL * c.width * c.height / kMB) + 64;
    EXPECT_LE(out.grewMB, c.loads ? pictureMB : 16);
    if (c.loads) {
      void* dib = Load(path);
      ASSERT_NE(dib, nullptr);
      EXPECT_EQ(out.digest, Digest(dib));
      EXPECT_TRUE(SameAsLibraryReader(path, dib));
      g_pfnIK5FreeMemory(dib);
    }
  }
}

// A legitimate picture in one large strip opens under a 3 GB limit on the
// address space whatever its row order, however its samples are stored,
// and in YCbCr: 12000 x 9000 RGB (324 MB as a layer) in one ZSTD strip,
// stored bottom-up or with its samples apart, and 14000 x 9000 in 2 x 2
// blocks of YCbCr. The child's picture is the one loaded here, which is
// the library reader's.
TEST_F(HostileFiles, LargeOneStripPicturesOpenUnderAnAddressSpaceLimit) {
  if (!TIFFIsCODECConfigured(COMPRESSION_ZSTD)) GTEST_SKIP() << "this libtiff lacks the ZSTD coder";
  struct Case {
    const char* name;
    std::uint32_t width, height;
    std::function<void(TIFF*)> tune;
  };
  const Case cases[] = {
      {"stored bottom-up", 12000, 9000,
       [](TIFF* tif) { TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT); }},
      {"samples apart", 12000, 9000,
       [](TIFF* tif) { TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE); }},
      {"YCbCr in 2 x 2 blocks", 14000, 9000,
       [](TIFF* tif) {
         TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
         TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, 2, 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = temp.Path("large.tif");
    WriteLibraryTiff(path, c.width, c.height, COMPRESSION_ZSTD, false, false, -1, c.height, c.tune);
    const Outcome out = LoadUnderLimits(path, 3072 * kMB, 20);
    EXPECT_TRUE(out.ended) << "killed by signal " << out.signal;
    EXPECT_TRUE(out.loaded);
    if (!out.loaded) continue;
    EXPECT_TRUE(out.sound);
    EXPECT_LE(out.grewMB, static_cast<long long>(16ULL * c.width * c.height / kMB) + 64);
    void* dib = Load(path);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(out.digest, Digest(dib));
    EXPECT_TRUE(SameAsLibraryReader(path, dib));
    g_pfnIK5FreeMemory(dib);
  }
}

namespace {

// An xz stream of `bytes` zeros in blocks of equal size (each a multiple of
// 2,000,000), one for each of `dictionaries`, whose header declares that
// dictionary whatever the data needs. Each block holds one LZMA2 chunk of
// 2,000,000 zeros, encoded once, and again and again with only its state
// reset (the dictionary already holds zeros), so gigabytes take a few
// hundred kilobytes and no time to make. Empty where liblzma does not give
// the one chunk this needs.
Bytes XzOfZeros(std::uint64_t bytes, const std::vector<std::uint32_t>& dictionaries) {
  constexpr std::size_t kChunk = 2'000'000;
  lzma_options_lzma options{};
  if (lzma_lzma_preset(&options, 0)) return {};
  lzma_filter filters[] = {{LZMA_FILTER_LZMA2, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  const Bytes zeros(kChunk, 0);
  Bytes raw(kChunk);
  std::size_t rawSize = 0;
  if (lzma_raw_buffer_encode(filters, nullptr, zeros.data(), kChunk, raw.data(), &rawSize, raw.size()) != LZMA_OK)
    return {};
  // A chunk that resets the dictionary and gives the properties (a header
  // of six bytes: control, unpacked and packed sizes less one, properties),
  // then the end marker.
  const std::size_t packed = (std::size_t{raw[3]} << 8 | raw[4]) + 1;
  const std::size_t unpacked = (std::size_t{raw[0] & 0x1Fu} << 16 | std::size_t{raw[1]} << 8 | raw[2]) + 1;
  if (raw[0] < 0xE0 || unpacked != kChunk || 6 + packed + 1 != rawSize) return {};
  const std::uint64_t blockBytes = bytes / dictionaries.size();
  Bytes data(raw.begin(), raw.begin() + 6 + static_cast<std::ptrdiff_t>(packed));
  Bytes again = {static_cast<std::uint8_t>(0xA0 | (raw[0] & 0x1F)), raw[1], raw[2], raw[3], raw[4]};
  again.insert(again.end(), raw.begin() + 6, raw.begin() + 6 + static_cast<std::ptrdiff_t>(packed));
  for (std::uint64_t done = kChunk; done < blockBytes; done += kChunk) data.insert(data.end(), again.begin(), again.end());
  data.push_back(0);

  lzma_stream_flags flags{};
  flags.check = LZMA_CHECK_NONE;
  Bytes xz(LZMA_STREAM_HEADER_SIZE);
  if (lzma_stream_header_encode(&flags, xz.data()) != LZMA_OK) return {};
  lzma_index* index = lzma_index_init(nullptr);
  if (!index) return {};
  bool ok = true;
  for (const std::uint32_t dictionary : dictionaries) {
    options.dict_size = dictionary;
    lzma_block block{};
    block.check = LZMA_CHECK_NONE;
    block.compressed_size = LZMA_VLI_UNKNOWN;
    block.uncompressed_size = LZMA_VLI_UNKNOWN;
    block.filters = filters;
    ok = ok && lzma_block_header_size(&block) == LZMA_OK;
    Bytes header(ok ? block.header_size : 0);
    ok = ok && lzma_block_header_encode(&block, header.data()) == LZMA_OK &&
         lzma_index_append(index, nullptr, header.size() + data.size(), blockBytes) == LZMA_OK;
    xz.insert(xz.end(), header.begin(), header.end());
    xz.insert(xz.end(), data.begin(), data.end());
    while (xz.size() % 4 != 0) xz.push_back(0);
  }
  Bytes tail(ok ? static_cast<std::size_t>(lzma_index_size(index)) + LZMA_STREAM_HEADER_SIZE : 0);
  std::size_t at = 0;
  flags.backward_size = lzma_index_size(index);
  ok = ok && lzma_index_buffer_encode(index, tail.data(), &at, tail.size()) == LZMA_OK &&
       lzma_stream_footer_encode(&flags, tail.data() + at) == LZMA_OK;
  lzma_index_end(index, nullptr);
  if (!ok) return {};
  xz.insert(xz.end(), tail.begin(), tail.end());
  return xz;
}

}  // namespace

// The library's LZMA decoder reserves the dictionary that a strip's own
// block headers declare (up to 4 GiB) before it decodes a byte. The largest
// one a strip declares is weighed with the read's other buffers before the
// strip is read: what standard encoders declare (up to a ZSTD window of
// 128 MiB) is allowed for any picture, and beyond that a dictionary is paid
// from what the picture warrants. In a child whose address space is not
// limited and whose new memory is filled, so that a reserved dictionary
// would be resident, these are refused: a 100 x 21000 picture of 600 16-bit
// samples whose one strip of zeros (450 KB) declares 1.5 GiB, and a
// 4000 x 3000 RGB one (7 KB) declaring 4 GiB in its only block or in the
// second of two. The same RGB picture in two blocks declaring 1 MiB opens
// there, and so do small pictures written at LZMA's largest preset (a
// 64 MiB dictionary, in strips and in tiles, bits stored in either order)
// and ZSTD's highest level (a 128 MiB window), with the library reader's
// pixels.
TEST_F(HostileFiles, AnLzmaStripIsWeighedWithTheDictionaryItDeclares) {
  if (!TIFFIsCODECConfigured(COMPRESSION_LZMA)) GTEST_SKIP() << "this libtiff lacks the LZMA coder";
  const auto declaring = [](std::uint32_t w, std::uint32_t h, std::uint16_t samples, std::uint16_t bits,
                            std::vector<std::uint32_t> dictionaries) {
    return [=](const std::string& path) {
      const Bytes strip = XzOfZeros(1ULL * w * h * samples * bits / 8, dictionaries);
      ASSERT_FALSE(strip.empty());
      TIFF* tif = CreateOneStripTiff(path, w, h, samples, bits, COMPRESSION_LZMA);
      ASSERT_NE(tif, nullptr);
      ASSERT_EQ(TIFFWriteRawStrip(tif, 0, const_cast<std::uint8_t*>(strip.data()), static_cast<tmsize_t>(strip.size())),
                static_cast<tmsize_t>(strip.size()));
      TIFFClose(tif);
    };
  };
  const auto written = [](std::uint16_t compression, bool tiled, const std::function<void(TIFF*)>& tune) {
    return [=](const std::string& path) {
      WriteLibraryTiff(path, 300, 200, compression, tiled, false, -1, tiled ? 0 : 200, tune);
    };
  };
  const auto extreme = [](TIFF* tif) {
    TIFFSetField(tif, TIFFTAG_LZMAPRESET, static_cast<int>(9 | LZMA_PRESET_EXTREME));
  };
  struct Case {
    const char* name;
    std::uint16_t compression;
    std::function<void(const std::string&)> write;
    bool loads;
  };
  const Case cases[] = {
      {"600 samples of 16 bits declaring 1.5 GiB", COMPRESSION_LZMA, declaring(100, 21000, 600, 16, {3u << 29}),
       false},
      {"RGB declaring 4 GiB", COMPRESSION_LZMA, declaring(4000, 3000, 3, 8, {UINT32_MAX}), false},
      {"RGB whose second block declares 4 GiB", COMPRESSION_LZMA, declaring(4000, 3000, 3, 8, {1u << 20, UINT32_MAX}),
       false},
      {"RGB in two blocks of 1 MiB dictionaries", COMPRESSION_LZMA, declaring(4000, 3000, 3, 8, {1u << 20, 1u << 20}),
       true},
      {"LZMA preset 9e", COMPRESSION_LZMA, written(COMPRESSION_LZMA, false, extreme), true},
      {"LZMA preset 9e, tiles", COMPRESSION_LZMA, written(COMPRESSION_LZMA, true, extreme), true},
      {"LZMA preset 9e, bits stored in reverse", COMPRESSION_LZMA,
       written(COMPRESSION_LZMA, false,
               [&](TIFF* tif) {
                 extreme(tif);
                 TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_LSB2MSB);
               }),
       true},
      {"ZSTD level 22", COMPRESSION_ZSTD,
       written(COMPRESSION_ZSTD, false, [](TIFF* tif) { TIFFSetField(tif, TIFFTAG_ZSTD_LEVEL, 22); }), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (LacksCoder(c.compression, c.name)) continue;
    const std::string path = temp.Path("window.tif");
    c.write(path);
    if (!c.loads) {
      EXPECT_LT(ReadAll(path).size(), 512u * 1024);
    }
    Hold hold;
    hold.addressSpace = false;
    hold.fillNewMemory = true;
    const Outcome out = LoadUnderLimits(path, 3072 * kMB, 30, hold);
    EXPECT_TRUE(out.ended) << "killed by signal " << out.signal;
    EXPECT_EQ(out.loaded, c.loads);
    if (!c.loads) {
      EXPECT_LE(out.grewMB, 16);
    } else {
      void* dib = Load(path);
      ASSERT_NE(dib, nullptr);
      // The picture's bound, and a coder's window.
      const unsigned long long pixels = 1ULL * packed::Width(dib) * packed::Height(dib);
      EXPECT_LE(out.grewMB, static_cast<long long>(16 * pixels / kMB) + 64 + 129);
      EXPECT_EQ(out.digest, Digest(dib));
      EXPECT_TRUE(SameAsLibraryReader(path, dib));
      g_pfnIK5FreeMemory(dib);
    }
  }
}
