// The photo-mosaic run on a 6000 x 4000 background from 200 materials of
// 320 x 240 with tiles of 30 x 30 (200 x 133 tiles), in the program as it
// runs: the Qt host, the frame with its views and the 200 material lines of
// the history bar, the remainder view fitted. Reported per stage, each the
// fastest run:
//   preparation: the materials read, resized, measured and written as tiles
//                (and the background kept as the state before the run);
//   correction:  the background's channel remaps and tint, and its resize
//                to whole tiles;
//   tile stage:  the tile means, the choice of every tile's material, its
//                tile read (from the file the first time) and tinted, and
//                the placing, with the history lines and the repaints;
//   completion:  the mosaic kept as the state after the run, tile files
//                deleted.
// x_goal is the tile stage over 3 memory passes of the mosaic (one memcpy of
// its layer into a block already touched) plus the selection alone (every
// tile's nearest-colour choice, timed on its own).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "bench/ProgramBench.h"
#include "bench/QtBenchMain.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "model/image/KitBinding.h"
#include "platform/core/Random.h"
#include "platform/qt/QtHost.h"
#include "platform/ui/Profile.h"
#include "views/CDKPView.h"
#include "views/CSorrelinView.h"

namespace {

using bench::Clock;
using bench::kHeight;
using bench::kWidth;
using bench::Since;

constexpr int kMaterials = 200;
constexpr int kTile = 30;

// A photo-like picture: gradients, fine texture and noise.
CQvImage* Photo(int width, int height, unsigned seed) {
  auto* image = new CQvImage();
  image->width = width;
  image->height = height;
  image->bytesPerPixel = 3;
  image->pixels = image->AllocLayer(true);
  crt::srand(seed);
  const int tint = crt::rand() & 255;
  for (int y = 0; y < height; ++y) {
    BYTE* p = image->pixels + y * image->Stride();
    for (int x = 0; x < width; ++x, p += 3) {
      const int texture = ((x * 7) ^ (y * 13)) & 31, noise = crt::rand() & 15;
      p[0] = static_cast<BYTE>((x * 255 / width + tint + noise) & 255);
      p[1] = static_cast<BYTE>((y * 255 / height + texture) & 255);
      p[2] = static_cast<BYTE>(((x + y) * 255 / (width + height) + tint / 2 + texture + noise) & 255);
    }
  }
  return image;
}

// The host of the program, marking the run's stages by the calls it makes
// between them: the frame disabled for the correction and enabled after
// it, and the message that ends the run (answered at once).
class StageHost : public qtui::QtHost {
 public:
  void EnableFrame(bool enable) override {
    QtHost::EnableFrame(enable);
    (enable ? correctionEnd : correctionStart) = Clock::now();
  }
  int MessageBox(const std::string&, unsigned, const std::string&) override {
    end = Clock::now();
    return ui::IDOK;
  }
  Clock::time_point correctionStart, correctionEnd, end;
};

struct Scene {
  Scene() {
    LoadIk5Libraries();
    ui::SetProfile(&profile);
    frame.LoadFrame();
    frame.resize(1600, 1000);
    frame.show();
    doc = std::make_unique<CSorrelinDoc>();
    for (int i = 0; i < kMaterials; ++i) {
      std::unique_ptr<CQvImage> picture(Photo(320, 240, 100 + i));
      const std::string name = "pic_" + std::to_string(i) + ".jpg";
      const std::string path = folder.path().toStdString() + "/" + name;
      picture->SaveJpeg(path.c_str());
      doc->AppendMaterial(path, name);
    }
    background.reset(Photo(kWidth, kHeight, 7));
    doc->m_nTileWidth = doc->m_nTileHeight = kTile;
    doc->m_nTileCols = kWidth / kTile;
    doc->m_nTileRows = kHeight / kTile;
    doc->m_nMosaicWidth = doc->m_nTileCols * kTile;
    doc->m_nMosaicHeight = doc->m_nTileRows * kTile;
    doc->m_bMosaicSettingsDone = 1;
    QApplication::processEvents();
  }
  ~Scene() {
    doc.reset();
    ui::SetProfile(nullptr);
  }

  // A fresh copy of the background in the cut image, the remainder view fitted.
  void FreshBackground() {
    CQvImage* copy = bench::NewPicture(kWidth, kHeight);
    std::memcpy(copy->pixels, background->pixels, static_cast<std::size_t>(background->LayerBytes()));
    delete doc->m_pWorkImage;
    doc->m_pWorkImage = copy;
    g_pDKPView->m_bFit = true;
    g_pDKPView->UpdateFitScale();
    QApplication::processEvents();
  }

  StageHost host;
  ui::MemoryProfile profile;
  CMainFrame frame;
  QTemporaryDir folder;
  std::unique_ptr<CQvImage> background;
  std::unique_ptr<CSorrelinDoc> doc;
};

void RunMosaic(benchmark::State& state, bool correctTiles) {
  Scene scene;
  CSorrelinDoc& doc = *scene.doc;
  doc.m_bCorrectTiles = correctTiles;
  double preparation = 1e30, correction = 1e30, tiles = 1e30, completion = 1e30;
  for (auto _ : state) {
    scene.FreshBackground();
    const auto start = Clock::now();
    doc.OnPhotoMosaicRun();
    const auto& h = scene.host;
    preparation = std::min(preparation, std::chrono::duration<double>(h.correctionStart - start).count());
    correction = std::min(correction, std::chrono::duration<double>(h.correctionEnd - h.correctionStart).count());
    tiles = std::min(tiles, std::chrono::duration<double>(h.end - h.correctionEnd).count());
  }
  const CQvImage& mosaic = *doc.m_pWorkImage;
  if (mosaic.width != doc.m_nMosaicWidth || doc.m_tileMaterial.size() != 26600u) state.SkipWithError("no mosaic");
  const auto bytes = static_cast<std::size_t>(mosaic.LayerBytes());

  // The completion's state file alone, to tell it from the tile stage.
  const std::string statePath = doc.GetMosaicStateFileName(1);
  for (int i = 0; i < 3; ++i) {
    const auto start = Clock::now();
    CQvImage::DeleteFileIfPresent(statePath.c_str());
    CQvImage& written = *doc.m_pWorkImage;
    written.SaveHistoryFile(statePath.c_str());
    completion = std::min(completion, Since(start));
  }
  // One memory pass of the mosaic, and the selection of every tile alone.
  std::vector<BYTE> copy(bytes, 1);
  double pass = 1e30, selection = 1e30;
  for (int i = 0; i < 5; ++i) {
    const auto start = Clock::now();
    std::memcpy(copy.data(), mosaic.pixels, bytes);
    pass = std::min(pass, Since(start));
  }
  for (int i = 0; i < 3; ++i) {
    crt::srand(0);
    const auto start = Clock::now();
    int sum = 0;
    for (std::size_t t = 0; t < doc.m_tileMeanR.size(); ++t)
      sum += doc.PickNearestMaterial(doc.m_tileMeanR[t], doc.m_tileMeanG[t], doc.m_tileMeanB[t]);
    benchmark::DoNotOptimize(sum);
    selection = std::min(selection, Since(start));
  }
  const double placing = tiles - completion;
  state.counters["preparation_ms"] = preparation * 1e3;
  state.counters["correction_ms"] = correction * 1e3;
  state.counters["tile_stage_ms"] = placing * 1e3;
  state.counters["completion_ms"] = completion * 1e3;
  state.counters["selection_ms"] = selection * 1e3;
  state.counters["pass_ms"] = pass * 1e3;
  state.counters["x_goal"] = placing / (3 * pass + selection);
}

}  // namespace

static void BM_PhotoMosaicTilesAsRead(benchmark::State& state) { RunMosaic(state, false); }
static void BM_PhotoMosaicTintedTiles(benchmark::State& state) { RunMosaic(state, true); }

BENCHMARK(BM_PhotoMosaicTilesAsRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PhotoMosaicTintedTiles)->Unit(benchmark::kMillisecond)->Iterations(3);

ZANTHORP_QT_BENCHMARK_MAIN()
