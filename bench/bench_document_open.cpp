// The document's whole open of a 6000 x 4000 photo (a JPEG at quality 100,
// as the program saves one) beside the image kit's decode of the same file,
// in the same run: the open decodes the file once under the processing
// dialog and copies the picture into the cut image (its pixels and its
// piece layer) and the scratch image, then drops the pictures it replaces.
// The ratio open / decode is printed at the end; the goal is at most 1.2.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchShapes.h"
#include "bench/ProgramBench.h"
#include "bench/RatioReporter.h"
#include "model/image/CQvImage.h"
#include "model/image/KitBinding.h"

namespace {

// The program as it runs (the frame not shown) and the photo as a file.
struct Scene : bench::ProgramScene {
  std::string folder;
  std::string jpeg;
  Scene() : ProgramScene(false) {
    LoadIk5Libraries();
    char pattern[] = "/tmp/zanthorp-bench-XXXXXX";
    folder = mkdtemp(pattern) ? pattern : "/tmp";
    jpeg = folder + "/photo.jpg";
    const std::unique_ptr<CQvImage> photo(bench::PhotoPicture(bench::kWidth, bench::kHeight));
    if (!photo->SaveJpeg(jpeg.c_str())) std::abort();
  }
  ~Scene() {
    std::remove(jpeg.c_str());
    std::remove(folder.c_str());
  }
};

// Made on first use; ended in main while the application still exists.
std::unique_ptr<Scene> g_scene;

Scene& TheScene() {
  if (!g_scene) g_scene = std::make_unique<Scene>();
  return *g_scene;
}

}  // namespace

static void BM_KitDecode(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    void* decoded = CQvImage::DecodeImageFile(scene.jpeg.c_str());
    if (!decoded) state.SkipWithError("decode failed");
    g_pfnIK5FreeMemory(decoded);
  }
}
BENCHMARK(BM_KitDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_DocumentOpen(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state)
    if (!scene.doc->LoadImageSlots(scene.jpeg)) state.SkipWithError("open failed");
}
BENCHMARK(BM_DocumentOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::PrintRatio(reporter, "BM_DocumentOpen", "BM_KitDecode");
  g_scene.reset();
  benchmark::Shutdown();
  return 0;
}
