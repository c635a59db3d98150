// Loading and saving a 6000 x 4000 JPEG through the image kit, each beside
// libjpeg-turbo used directly on the same file in the same run: decoding to
// blue, green, red rows, and encoding at quality 100 with the kit's settings
// (no chroma subsampling) and with the library's defaults (what its command
// line encoder does). The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "bench/BenchShapes.h"
#include "bench/RatioReporter.h"
#include "model/image/CQvImage.h"
#include "model/image/KitBinding.h"

namespace {

using bench::kHeight;
using bench::kWidth;

// Takes ownership of the picture PhotoPicture returns.
std::unique_ptr<CQvImage> Photo() { return std::unique_ptr<CQvImage>(bench::PhotoPicture(kWidth, kHeight)); }

// Holds the picture, a temporary folder and the JPEG path. The constructor saves the picture once
// as the file every load and decode benchmark reads.
struct Fixture {
  std::unique_ptr<CQvImage> image = Photo();
  std::string folder;
  std::string jpeg;
  Fixture() {
    LoadIk5Libraries();
    // mkdtemp replaces XXXXXX in the array itself, so pattern then names the created folder; if it
    // fails, /tmp is used.
    char pattern[] = "/tmp/zanthorp-bench-XXXXXX";
    folder = mkdtemp(pattern) ? pattern : "/tmp";
    jpeg = folder + "/photo.jpg";
    // Aborts when the save fails, since every benchmark here depends on the file.
    if (!image->SaveJpeg(jpeg.c_str())) std::abort();
  }
  // The files are removed before the folder, because removing a folder only succeeds once it is
  // empty.
  ~Fixture() {
    std::remove(jpeg.c_str());
    std::remove((folder + "/out.jpg").c_str());
    std::remove(folder.c_str());
  }
};

// A function-local static: built when the first benchmark calls it and destroyed at exit.
Fixture& Shared() {
  static Fixture f;
  return f;
}

void DirectDecode(const std::string& path, std::vector<BYTE>& out) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  FILE* f = std::fopen(path.c_str(), "rb");
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  // JCS_EXT_BGR makes libjpeg-turbo write each pixel as blue, green, red.
  cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  // Rows are padded to a multiple of 4 bytes: width 6000 gives 18000 bytes unchanged, while width
  // 5 would give 15 rounded up to 16.
  const std::size_t stride = ((cinfo.output_width * 3 + 3) / 4) * 4;
  out.resize(stride * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Scanline 0 goes to the last row, so rows are stored bottom-up, the same order DirectEncode
    // reads from img.pixels.
    JSAMPROW row = out.data() + (cinfo.output_height - 1 - cinfo.output_scanline) * stride;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(f);
}

void DirectEncode(const CQvImage& img, const std::string& path, bool fullChroma) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  FILE* f = std::fopen(path.c_str(), "wb");
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = img.width;
  cinfo.image_height = img.height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_EXT_BGR;
  // jpeg_set_defaults reads in_color_space, so that field is set first. Quality and the sampling
  // changes are applied after the defaults so they are not overwritten.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  // Sampling factors of 1 for every component mean no chroma subsampling. Without this, the
  // library's defaults apply.
  if (fullChroma)
    for (int c = 0; c < cinfo.num_components; ++c)
      cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&cinfo, TRUE);
  const long long stride = img.Stride();
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = img.pixels + (img.height - 1 - cinfo.next_scanline) * stride;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(f);
}

}  // namespace

static void BM_LoadImageFile(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    CQvImage img;
    if (!img.LoadImageFile(f.jpeg.c_str())) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(img.pixels);
  }
}
BENCHMARK(BM_LoadImageFile)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_LibjpegDecode(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    std::vector<BYTE> out;
    DirectDecode(f.jpeg, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_LibjpegDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_SaveJpeg100(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string out = f.folder + "/out.jpg";
  // Each iteration overwrites the same out.jpg, which the Fixture destructor removes.
  for (auto _ : state)
    if (!f.image->SaveJpeg(out.c_str())) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveJpeg100)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_LibjpegEncode100FullChroma(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string out = f.folder + "/out.jpg";
  for (auto _ : state) DirectEncode(*f.image, out, true);
}
BENCHMARK(BM_LibjpegEncode100FullChroma)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_LibjpegEncode100Defaults(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string out = f.folder + "/out.jpg";
  for (auto _ : state) DirectEncode(*f.image, out, false);
}
BENCHMARK(BM_LibjpegEncode100Defaults)->Unit(benchmark::kMillisecond)->UseRealTime();

// A custom main lets the RatioReporter collect every result, so the kit-against-library ratios can
// be printed once all benchmarks have run.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::PrintRatio(reporter, "BM_LoadImageFile", "BM_LibjpegDecode");
  bench::PrintRatio(reporter, "BM_SaveJpeg100", "BM_LibjpegEncode100FullChroma");
  bench::PrintRatio(reporter, "BM_SaveJpeg100", "BM_LibjpegEncode100Defaults");
  benchmark::Shutdown();
  return 0;
}
