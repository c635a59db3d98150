// Our side of the side-by-side comparison run by scripts/bench-compare.
//
//   bench_compare photo OUT.ppm
//       writes the deterministic 6000 x 4000 test photo (smooth gradients,
//       a fine texture and noise) as a binary PPM.
//   bench_compare run KITDIR PHOTO.jpg REPEATS BUDGET_MS THREADS [CASE ...]
//       loads the photo once through the image kit in KITDIR, then times each
//       case (all, or those named) on the engine directly, best of REPEATS
//       (fewer once a case has used BUDGET_MS, at least one), with the row
//       pool at THREADS threads (0: one per hardware thread), and prints one
//       line "case milliseconds" per case. Untimed work between
//       runs puts the picture back, so every run starts from the same layers.
//   bench_compare check KIND ORIGINAL.ppm RESULT.ppm [WIDTH HEIGHT]
//       checks that another tool's output is a sane result of KIND (blur,
//       median, paint, resize, gamma, contrast, same): the expected size, a
//       mean close to the original's (higher for gamma) and, for the
//       smoothing kinds, less fine detail (more for contrast).
//       Prints "ok" or the reason and exits non-zero when it is not sane.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "model/image/CQvImage.h"
#include "model/image/KitBinding.h"
#include "model/image/RowPool.h"
#include "platform/gdi/CRgn.h"
#include "platform/ui/Host.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// ---- the test photo --------------------------------------------------------

// Top-down RGB rows. Every term is separable or a table look-up, so the 24
// megapixels take a fraction of a second, and the noise comes from a fixed
// linear congruential sequence, so every run writes the same bytes.
std::vector<unsigned char> MakePhoto() {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
  std::vector<float> gx[3], gy[3];
  std::vector<float> tx(kWidth), ty(kHeight);
  for (int c = 0; c < 3; ++c) {
    gx[c].resize(kWidth);
    gy[c].resize(kHeight);
    for (int x = 0; x < kWidth; ++x)
      gx[c][x] = 60.0f * std::sin(static_cast<float>(x) / (900.0f + 250.0f * c) + c) +
                 40.0f * static_cast<float>(x) / kWidth;
    for (int y = 0; y < kHeight; ++y)
      gy[c][y] = 50.0f * std::cos(static_cast<float>(y) / (700.0f - 120.0f * c) + 2 * c) +
                 30.0f * static_cast<float>(y) / kHeight;
  }
  for (int x = 0; x < kWidth; ++x) tx[x] = std::sin(static_cast<float>(x) * 0.37f);
  for (int y = 0; y < kHeight; ++y) ty[y] = std::sin(static_cast<float>(y) * 0.29f);
  std::uint32_t state = 20261214u;
  unsigned char* p = rgb.data();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) {
        state = state * 1664525u + 1013904223u;
        const float noise = static_cast<float>(static_cast<int>(state >> 28) - 8);
        const float v = 128.0f + gx[c][x] + gy[c][y] + 14.0f * tx[x] * ty[y] + noise;
        *p++ = static_cast<unsigned char>(std::clamp(v, 0.0f, 255.0f));
      }
  return rgb;
}

bool WritePpm(const char* path, const std::vector<unsigned char>& rgb, int width, int height) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  const bool ok = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
  return std::fclose(f) == 0 && ok;
}

// Reads a binary 8-bit PPM (comments allowed in the header).
bool ReadPpm(const char* path, std::vector<unsigned char>& rgb, int& width, int& height) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  auto token = [f]() -> long {
    int ch = std::fgetc(f);
    while (ch == '#' || std::isspace(ch)) {
      if (ch == '#')
        while (ch != '\n' && ch != EOF) ch = std::fgetc(f);
      ch = std::fgetc(f);
    }
    long value = 0;
    bool any = false;
    while (ch >= '0' && ch <= '9') {
      value = value * 10 + (ch - '0');
      if (value > 1000000) return -1;
      any = true;
      ch = std::fgetc(f);
    }
    return any ? value : -1;
  };
  const bool magic = std::fgetc(f) == 'P' && std::fgetc(f) == '6';
  const long w = magic ? token() : -1;
  const long h = w > 0 ? token() : -1;
  const long maxval = h > 0 ? token() : -1;
  bool ok = maxval == 255;
  if (ok) {
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    rgb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    ok = std::fread(rgb.data(), 1, rgb.size(), f) == rgb.size();
  }
  std::fclose(f);
  return ok;
}

// ---- sanity of another tool's output ---------------------------------------

struct Stats {
  double mean = 0;       // of all samples
  double roughness = 0;  // mean absolute difference of horizontal neighbours
};

Stats Measure(const std::vector<unsigned char>& rgb, int width, int height) {
  Stats s;
  double sum = 0, rough = 0;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = rgb.data() + static_cast<std::size_t>(y) * width * 3;
    for (int i = 0; i < width * 3; ++i) {
      sum += row[i];
      if (i >= 3) rough += std::abs(row[i] - row[i - 3]);
    }
  }
  const double samples = static_cast<double>(width) * height * 3;
  s.mean = sum / samples;
  s.roughness = rough / (static_cast<double>(width - 1) * height * 3);
  return s;
}

int Check(int argc, char** argv) {
  if (argc < 5) return 2;
  const std::string kind = argv[2];
  std::vector<unsigned char> original, result;
  int ow = 0, oh = 0, rw = 0, rh = 0;
  if (!ReadPpm(argv[3], original, ow, oh)) {
    std::printf("cannot read %s\n", argv[3]);
    return 1;
  }
  if (!ReadPpm(argv[4], result, rw, rh)) {
    std::printf("cannot read %s\n", argv[4]);
    return 1;
  }
  const int ew = argc >= 7 ? std::atoi(argv[5]) : ow;
  const int eh = argc >= 7 ? std::atoi(argv[6]) : oh;
  if (rw != ew || rh != eh) {
    std::printf("size %d x %d, expected %d x %d\n", rw, rh, ew, eh);
    return 1;
  }
  const Stats a = Measure(original, ow, oh);
  const Stats b = Measure(result, rw, rh);
  char why[200] = "";
  if (kind == "gamma") {
    // A gamma above 1 lifts the mid-tones.
    if (b.mean < a.mean + 5) std::snprintf(why, sizeof why, "mean %.1f not above %.1f", b.mean, a.mean);
  } else if (kind == "contrast") {
    // A narrower input range spreads neighbouring values further apart.
    if (b.roughness < 1.2 * a.roughness)
      std::snprintf(why, sizeof why, "roughness %.2f, original %.2f: no more contrast", b.roughness, a.roughness);
  } else if (std::fabs(b.mean - a.mean) > 4) {
    std::snprintf(why, sizeof why, "mean %.1f, original %.1f", b.mean, a.mean);
  } else if ((kind == "blur" || kind == "median" || kind == "paint") && b.roughness > 0.8 * a.roughness) {
    std::snprintf(why, sizeof why, "roughness %.2f, original %.2f: not smoothed", b.roughness, a.roughness);
  } else if (kind == "same" && b.roughness < 0.9 * a.roughness) {
    std::snprintf(why, sizeof why, "roughness %.2f, original %.2f", b.roughness, a.roughness);
  }
  if (why[0]) {
    std::printf("%s\n", why);
    return 1;
  }
  std::printf("ok\n");
  return 0;
}

// ---- our side ---------------------------------------------------------------

// A host with nothing on screen: progress held in memory, the processing flag
// set, so cancellable operations run to the end and the per-row calls cost
// what they cost in the program between two repaints.
class BenchHost : public ui::Host {
 public:
  int MessageBox(const std::string&, unsigned, const std::string&) override { return ui::IDOK; }
  void PumpMessages() override {}
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  void EnableFrame(bool) override {}
  void SetProgressRange(int, int) override {}
  void SetProgressPos(int position) override { pos_ = position; }
  int GetProgressPos() override { return pos_; }
  void ShowProgress() override { visible_ = true; }
  bool IsProgressVisible() override { return visible_; }
  void SetOperationText(const std::string&) override {}
  bool IsProcessing() override { return true; }
  void Sleep(int) override {}

 private:
  int pos_ = 0;
  bool visible_ = false;
};

double Milliseconds(const std::function<void()>& op) {
  const auto t0 = std::chrono::steady_clock::now();
  op();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// libjpeg-turbo used directly, as its own benchmark decodes: the whole file
// read into memory first, decoded to blue, green, red rows into a buffer that
// is kept from run to run, so only the decoding is timed.
double DecodeWithLibrary(const std::vector<unsigned char>& file, std::vector<unsigned char>& out) {
  return Milliseconds([&] {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = (static_cast<std::size_t>(cinfo.output_width) * 3 + 3) & ~std::size_t{3};
    out.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = out.data() + stride * (cinfo.output_height - 1 - cinfo.output_scanline);
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
  });
}

struct Runner {
  CQvImage& img;
  std::vector<BYTE> original;  // basePixels of the loaded photo
  int repeats;
  double budgetMs;
  std::vector<std::string> only;
  bool keepOver = false;  // a cut made again keeps the over layer it made

  bool Wanted(const std::string& name) const {
    return only.empty() || std::find(only.begin(), only.end(), name) != only.end();
  }

  // Puts the photo back at its size: basePixels the original, pixels a copy,
  // no over layer (as after opening and the document's first copy).
  void Restore() {
    if (img.width != kWidth || img.height != kHeight || !img.basePixels) {
      CQvImage::FreeLayer(img.basePixels);
      CQvImage::FreeLayer(img.pixels);
      img.width = kWidth;
      img.height = kHeight;
      img.basePixels = img.AllocLayer(false);
    }
    if (!keepOver) CQvImage::FreeLayer(img.overPixels);
    std::memcpy(img.basePixels, original.data(), original.size());
    if (!img.pixels) img.pixels = img.AllocLayer(false);
    std::memcpy(img.pixels, original.data(), original.size());
  }

  void Case(const std::string& name, const std::function<void()>& op) {
    if (!Wanted(name)) return;
    double best = 1e300, spent = 0;
    for (int i = 0; i < repeats && spent < budgetMs; ++i) {
      Restore();
      const double ms = Milliseconds(op);
      best = std::min(best, ms);
      spent += ms;
    }
    Restore();
    std::printf("%s %.2f\n", name.c_str(), best);
    std::fflush(stdout);
  }
};

// A 100-point star around the picture's centre, in (column, stored row)
// coordinates, reaching close to the edges: the shape of a careful cut-out.
std::vector<CPoint> StarPolygon() {
  std::vector<CPoint> points;
  for (int i = 0; i < 100; ++i) {
    const double angle = 2 * M_PI * i / 100;
    const double radius = (i % 2 ? 0.78 : 0.98) * 0.5;
    points.emplace_back(static_cast<int>(kWidth * (0.5 + radius * std::cos(angle))),
                        static_cast<int>(kHeight * (0.5 + radius * std::sin(angle))));
  }
  return points;
}

int Run(int argc, char** argv) {
  if (argc < 7) return 2;
  BenchHost host;
  ui::SetHost(&host);
  LoadIk5Libraries(argv[2]);
  const char* photo = argv[3];
  const int repeats = std::max(1, std::atoi(argv[4]));
  RowPool::Shared().SetThreads(std::atoi(argv[6]));

  CQvImage img;
  if (!img.LoadImageFile(photo) || img.width != kWidth || img.height != kHeight) {
    std::fprintf(stderr, "cannot load %s through the image kit in %s\n", photo, argv[2]);
    return 1;
  }
  Runner r{img, {}, repeats, std::max(0.0, std::atof(argv[5])), {}};
  for (int i = 7; i < argc; ++i) r.only.emplace_back(argv[i]);
  r.original.assign(img.pixels, img.pixels + img.LayerBytes());
  img.basePixels = img.AllocLayer(false);

  // B1: opening a JPEG, and the library's own decode of the same bytes.
  if (r.Wanted("open") || r.Wanted("decode")) {
    std::vector<unsigned char> file;
    if (std::FILE* f = std::fopen(photo, "rb")) {
      unsigned char buffer[1 << 16];
      std::size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) file.insert(file.end(), buffer, buffer + n);
      std::fclose(f);
    }
    double open = 1e300, decode = 1e300;
    std::vector<unsigned char> decoded;
    for (int i = 0; i < repeats; ++i) {
      CQvImage fresh;
      if (r.Wanted("open")) open = std::min(open, Milliseconds([&] { fresh.LoadImageFile(photo); }));
      if (r.Wanted("decode")) decode = std::min(decode, DecodeWithLibrary(file, decoded));
    }
    if (r.Wanted("open")) std::printf("open %.2f\n", open);
    if (r.Wanted("decode")) std::printf("decode %.2f\n", decode);
    std::fflush(stdout);
  }

  // B2: the Gaussian blur.
  for (int sigma : {3, 10, 30})
    r.Case("blur" + std::to_string(sigma), [&] { img.GaussianBlur(sigma); });

  // B3: the 3 x 3 median and the retouch median of radius 13.
  r.Case("median3", [&] { img.RemoveNoise(); });
  r.Case("median13", [&] { img.RetouchMedian(13, 128); });

  // B4: the oil painting at the dialog's defaults (radius 1, roughness 10).
  r.Case("paint", [&] { img.OilPainting(1, 10); });

  // B5: halving and doubling.
  r.Case("nearest50", [&] { img.ResizeNearest(kWidth / 2, kHeight / 2); });
  r.Case("nearest200", [&] { img.ResizeNearest(kWidth * 2, kHeight * 2); });
  r.Case("bilinear50", [&] { img.ResizeBilinear(kWidth / 2, kHeight / 2); });
  r.Case("bilinear200", [&] { img.ResizeBilinear(kWidth * 2, kHeight * 2); });
  r.Case("shrink50", [&] { img.ShrinkClean(kWidth / 2, kHeight / 2, RGB(255, 255, 255)); });

  // B6: one-pass effects, the cut, and the floor they are measured against.
  r.Case("levels", [&] { img.MapLevels(0.0f, 255.0f, 50.0f, 205.0f, 0); });
  r.Case("gamma", [&] { img.CorrectGamma(1.5, 1.5, 1.5); });
  r.Case("grey", [&] { img.ToGrayscale(); });
  r.Case("flip", [&] { img.FlipHorizontal(); });
  r.Case("turn", [&] { img.RotateClockwise90(); });
  const std::vector<CPoint> star = StarPolygon();
  r.Case("cut", [&] {
    CRgn region;
    region.CreatePolygonRgn(star.data(), static_cast<int>(star.size()), ALTERNATE);
    CRect box;
    region.GetRgnBox(&box);
    img.CutOut(&region, &box, 255, 255, 255);
  });
  // The same cut made again, so the over layer of the first is reused.
  r.keepOver = true;
  r.Case("cutagain", [&] {
    CRgn region;
    region.CreatePolygonRgn(star.data(), static_cast<int>(star.size()), ALTERNATE);
    CRect box;
    region.GetRgnBox(&box);
    img.CutOut(&region, &box, 255, 255, 255);
  });
  r.keepOver = false;
  // The cut's two halves: scan-converting the polygon, and the split alone.
  r.Case("cutregion", [&] {
    CRgn region;
    region.CreatePolygonRgn(star.data(), static_cast<int>(star.size()), ALTERNATE);
  });
  CRgn starRegion;
  starRegion.CreatePolygonRgn(star.data(), static_cast<int>(star.size()), ALTERNATE);
  CRect starBox;
  starRegion.GetRgnBox(&starBox);
  r.Case("cutsplit", [&] { img.CutOut(&starRegion, &starBox, 255, 255, 255); });
  r.Case("memcpy", [&] {
    std::memcpy(img.pixels, img.basePixels, static_cast<std::size_t>(img.LayerBytes()));
  });
  ui::SetHost(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "photo" && argc == 3) {
    const std::vector<unsigned char> rgb = MakePhoto();
    if (WritePpm(argv[2], rgb, kWidth, kHeight)) return 0;
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  if (mode == "run" && argc >= 7) return Run(argc, argv);
  if (mode == "check" && (argc == 5 || argc == 7)) return Check(argc, argv);
  std::fprintf(stderr,
               "usage: bench_compare photo OUT.ppm\n"
               "       bench_compare run KITDIR PHOTO.jpg REPEATS BUDGET_MS THREADS [CASE ...]\n"
               "       bench_compare check KIND ORIGINAL.ppm RESULT.ppm [WIDTH HEIGHT]\n");
  return 2;
}
