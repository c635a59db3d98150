// Every effect command and every region edit through the program's own
// command path, on a 6000 x 4000 photo-like picture: the row's dialog
// answered OK at its start values (colour choosers with their preset
// colour), the flow with its base copy, engine call, history file and
// repaint of the fitted main view. Not a Google Benchmark program: it prints
// one table (`make bench-effects`, bench/README.md).
//
// For each command, best of `repeats` runs each (the picture restored,
// untimed, before every run):
//   1 thr ms    wall time with the row pool on one thread;
//   all ms      wall time with one thread per hardware thread;
//   speed-up    1 thr over all;
//   cpu/wall    processor time of the whole process over wall time in the
//               fastest all-threads run (1.0: one core busy);
//   copies ms   the same flow around an engine call that does nothing: the
//               layer copies the flow makes (base copy, history file, the
//               cut image's base for a region edit) and its repaint. Copies
//               an engine call makes inside itself are not in it;
//   goals       a: all threads >= 1000 ms; b: one thread > 150 ms and a
//               speed-up below 3.0;
//   note        "no step" when a flow that records a step recorded none,
//               "message" when the command showed a message box (the
//               first one goes to the error stream; the commands that show
//               the picture at its actual size tell so from the fitted view).
// Sorted by the all-threads time, slowest first.
//
// Options (arguments or environment):
//   --filter=A,B   EFFECTS_FILTER   only commands whose id, text or handler
//                                   contains one of the comma-separated parts;
//   --repeats=N    EFFECTS_REPEATS  runs per thread count (default 2).
#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/CMainFrame.h"
#include "bench/BenchShapes.h"
#include "bench/ProgramBench.h"
#include "effects/commands/EffectCommand.h"
#include "effects/commands/EffectFamilies.h"
#include "effects/commands/EffectFlow.h"
#include "effects/commands/RegionEditCommand.h"
#include "effects/commands/RegionEditFlow.h"
#include "model/image/CQvImage.h"
#include "model/image/RowPool.h"
#include "platform/qt/SurfaceWidget.h"
#include "platform/ui/Modal.h"
#include "views/CDKPView.h"
#include "views/CSorrelinView.h"

namespace {

using bench::kHeight;
using bench::kWidth;

struct Options {
  std::vector<std::string> filters;  // empty: every command
  int repeats = 2;
};

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::size_t end = comma == std::string::npos ? text.size() : comma;
    if (end > start) parts.push_back(text.substr(start, end - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

Options ReadOptions(int argc, char** argv) {
  Options o;
  if (const char* f = std::getenv("EFFECTS_FILTER")) o.filters = SplitCommas(f);
  if (const char* r = std::getenv("EFFECTS_REPEATS")) o.repeats = std::atoi(r);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--filter=", 0) == 0) {
      o.filters = SplitCommas(arg.substr(9));
    } else if (arg.rfind("--repeats=", 0) == 0) {
      o.repeats = std::atoi(arg.c_str() + 10);
    } else {
      std::fprintf(stderr, "usage: %s [--filter=A,B] [--repeats=N]\n", argv[0]);
      std::exit(2);
    }
  }
  o.repeats = std::max(1, o.repeats);
  return o;
}

bool Selected(const Options& o, UINT id, const std::string& text, const std::string& handler) {
  if (o.filters.empty()) return true;
  const std::string number = std::to_string(id);
  for (const std::string& f : o.filters)
    if (number.find(f) != std::string::npos || text.find(f) != std::string::npos ||
        handler.find(f) != std::string::npos)
      return true;
  return false;
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string LoadAverage() {
  std::string text;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    char line[128] = {};
    if (std::fgets(line, sizeof line, f)) text = line;
    std::fclose(f);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// The fastest run's wall time and the process's processor time in it.
struct Timing {
  double wall = 1e30;
  double cpu = 0;
};

struct Result {
  UINT id = 0;
  std::string text;
  Timing one, all;
  double copies = 0;
  std::string note;
};

// The program as it runs after a file was opened: the frame shown with its
// views, the picture in the image and the cut image (pixels and over), the
// main view fitted to it, the 100-point outline as the cut polygon.
class Bench : public bench::ProgramScene {
 public:
  Bench() : ProgramScene(true) {
    doc->m_pImage = bench::SawtoothPicture(kWidth, kHeight);
    const CQvImage& img = *doc->m_pImage;
    photo_.assign(img.pixels, img.pixels + img.LayerBytes());
    // Composition mode's earlier state in the base layer: noise.
    CQvImage noise;
    noise.width = kWidth;
    noise.height = kHeight;
    noise.bytesPerPixel = 3;
    noise.basePixels = noise.AllocLayer(false);
    bench::FillBaseWithNoise(noise);
    base_.assign(noise.basePixels, noise.basePixels + noise.LayerBytes());
    doc->m_pWorkImage = new CQvImage();
    doc->RestoreWorkPixels();
    doc->m_pWorkImage->SnapshotOver();
    for (const CPoint& p : bench::Outline()) doc->AppendPoint(p.x, p.y, 255, 0, 0);
    FitMainView();
  }

  // One memcpy of the layer into a block already touched.
  double LayerCopySeconds() {
    std::vector<BYTE> copy(photo_.size(), 1);
    return bench::BestSeconds([&] { std::memcpy(copy.data(), photo_.data(), photo_.size()); }, 5);
  }

  // The picture as opened: only its pixels layer, or, for the commands of
  // composition mode, with a base (noise), an over layer (the picture) and
  // a full mask; the main view fitted to it. The cut image follows a
  // picture that changed size.
  void Restore(bool layered) {
    CQvImage& img = *doc->m_pImage;
    if (img.width != kWidth || img.height != kHeight || !img.pixels) {
      CQvImage::FreeLayer(img.basePixels);
      CQvImage::FreeLayer(img.pixels);
      CQvImage::FreeLayer(img.overPixels);
      CQvImage::FreeLayer(img.maskPixels);
      img.width = kWidth;
      img.height = kHeight;
      img.bytesPerPixel = 3;
      img.pixels = img.AllocLayer(false);
      std::memcpy(img.pixels, photo_.data(), photo_.size());
      doc->FitWorkImagesToImage();
      FitMainView();
    }
    std::memcpy(img.pixels, photo_.data(), photo_.size());
    if (layered) {
      Fill(img, img.basePixels, base_.data());
      Fill(img, img.overPixels, photo_.data());
      if (!img.maskPixels) img.maskPixels = img.AllocLayer(false);
      std::memset(img.maskPixels, 255, photo_.size());
    } else {
      CQvImage::FreeLayer(img.basePixels);
      CQvImage::FreeLayer(img.overPixels);
      CQvImage::FreeLayer(img.maskPixels);
    }
    // Commands that want the picture at its actual size leave the view so.
    if (!g_pMainView->m_bFit) FitMainView();
    doc->m_bBusy = 0;
    doc->m_nRegionEditState = 0;
    QApplication::processEvents();
  }

  // Back to no history and no history file.
  void ForgetHistory() {
    for (int step = -1; step <= std::max(0, doc->m_nHistoryLast + 1); ++step)
      std::remove(doc->GetHistoryFileName(step).c_str());
    doc->m_nHistoryPos = doc->m_nHistoryLast = -1;
    frame.ClearHistory();
  }

  // Best of `repeats` runs of `run` on `threads` threads (0: all), the
  // picture restored before each; `after` looks at each run's outcome,
  // untimed, before its history is forgotten.
  Timing Time(int threads, int repeats, bool layered, const std::function<void()>& run,
              const std::function<void()>& after = {}) {
    RowPool::Shared().SetThreads(threads);
    Timing best;
    for (int r = 0; r < repeats; ++r) {
      Restore(layered);
      const double cpu0 = ProcessCpuSeconds();
      const auto start = bench::Clock::now();
      run();
      const double wall = bench::Since(start);
      const double cpu = ProcessCpuSeconds() - cpu0;
      if (wall < best.wall) best = {wall, cpu};
      if (after) after();
      ForgetHistory();
    }
    return best;
  }

  // Paints what the command invalidated in the main view and the cut view.
  static void Repaint() {
    if (g_pMainView) g_pMainView->Client()->PaintInvalid();
    if (g_pDKPView) g_pDKPView->Client()->PaintInvalid();
  }

  std::vector<BYTE> photo_;
  std::vector<BYTE> base_;

 private:
  void Fill(const CQvImage& img, BYTE*& layer, const BYTE* from) {
    if (!layer) layer = img.AllocLayer(false);
    std::memcpy(layer, from, photo_.size());
  }
};

// What was seen while a command ran: message boxes.
int g_messages = 0;

int Respond(ui::ModalRequest& q) {
  switch (q.kind) {
    case ui::ModalKind::Dialog:
      // OK at the start values; a dialog that refuses them is cancelled.
      return q.attempt == 0 ? ui::IDOK : ui::IDCANCEL;
    case ui::ModalKind::Colour:
      return ui::IDOK;  // the preset colour
    case ui::ModalKind::MessageBox:
      if (g_messages++ == 0) std::fprintf(stderr, "  message: %s\n", q.text.c_str());
      return ui::IDOK;
    default:
      return ui::IDCANCEL;
  }
}

bool Layered(const effects::EffectCommand& row) {
  return row.flow == effects::Flow::Composition || row.flow == effects::Flow::CompositionSilent ||
         row.flow == effects::Flow::LayerTool || (row.needs & (effects::kNeedsBase | effects::kNeedsOver)) != 0;
}

bool RecordsStep(const effects::EffectCommand& row) { return row.flow != effects::Flow::LayerTool; }

std::string Text(const effects::EffectCommand& row) { return row.text.empty() ? row.handler : row.text; }

// The flow of `row` without its dialog around an engine call that does
// nothing (one that makes its own base copy and frees it makes just those).
effects::EffectCommand NoOpFlow(const effects::EffectCommand& row) {
  effects::EffectCommand copy = row;
  copy.makeDialog = nullptr;
  copy.range = nullptr;  // a range may read the dialog
  const bool own = (row.variants & effects::kOwnLayerSteps) != 0;
  copy.engine = [own](CQvImage& img, effects::EffectDialog*) {
    if (own) {
      img.BackupPixels();
      img.FreeBase();
    }
    return true;
  };
  return copy;
}

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const Options options = ReadOptions(argc, argv);
  const auto started = bench::Clock::now();
  ui::ScopedResponder responder(Respond);
  Bench b;
  const double copySeconds = b.LayerCopySeconds();
  std::vector<Result> results;

  // The copies of each flow shape, measured once.
  std::map<std::tuple<int, bool, bool>, double> flowCopies;
  auto flowSeconds = [&](const effects::EffectCommand& row) {
    const auto key = std::make_tuple(static_cast<int>(row.flow), (row.variants & effects::kOwnLayerSteps) != 0,
                                     Layered(row));
    auto found = flowCopies.find(key);
    if (found != flowCopies.end()) return found->second;
    const effects::EffectCommand noOp = NoOpFlow(row);
    const double s = b.Time(0, std::max(2, options.repeats), Layered(row), [&] {
                        effects::RunEffectCommand(*b.doc, noOp);
                        Bench::Repaint();
                      }).wall;
    flowCopies.emplace(key, s);
    return s;
  };

  for (const effects::EffectCommand& row : effects::AllEffectCommands()) {
    const std::string text = Text(row);
    if (!Selected(options, row.id, text, row.handler)) continue;
    std::fprintf(stderr, "%u %s\n", row.id, text.c_str());
    Result r;
    r.id = row.id;
    r.text = text;
    const bool layered = Layered(row);
    bool stepped = true;
    g_messages = 0;
    auto run = [&] {
      effects::RunEffectCommand(*b.doc, row);
      Bench::Repaint();
    };
    auto after = [&] {
      if (b.doc->m_nHistoryLast < 0) stepped = false;
    };
    r.one = b.Time(1, options.repeats, layered, run, after);
    r.all = b.Time(0, options.repeats, layered, run, after);
    r.copies = flowSeconds(row);
    if (RecordsStep(row) && !stepped) r.note += "no step ";
    if (g_messages) r.note += "message ";
    results.push_back(r);
  }

  // Region edits and quick fixes: the cut image changes, the picture stays.
  std::map<bool, double> regionCopies;
  for (const effects::RegionEditCommand& row : effects::AllRegionEditCommands()) {
    if (!Selected(options, row.id, "", row.handler)) continue;
    std::fprintf(stderr, "%u %s\n", row.id, row.handler.c_str());
    Result r;
    r.id = row.id;
    r.text = row.handler;
    g_messages = 0;
    auto run = [&] {
      effects::RunRegionEdit(*b.doc, row);
      Bench::Repaint();
    };
    // The text is the history line the edit adds (its handler when it adds none).
    auto after = [&] {
      if (b.frame.GetHistoryCount() > 0) r.text = b.frame.GetHistoryItemText(0);
    };
    r.one = b.Time(1, options.repeats, false, run, after);
    r.all = b.Time(0, options.repeats, false, run, after);
    const bool inRegion = row.area == effects::EditArea::Region;
    if (!regionCopies.count(inRegion)) {
      effects::RegionEditCommand noOp = row;
      noOp.makeDialog = nullptr;
      noOp.writeProfile = nullptr;
      noOp.historyLine = nullptr;
      noOp.engine = [](CQvImage&, CRgn*, CRect*, effects::EffectDialog*) { return true; };
      regionCopies[inRegion] = b.Time(0, std::max(2, options.repeats), false, [&] {
                                  effects::RunRegionEdit(*b.doc, noOp);
                                  Bench::Repaint();
                                }).wall;
    }
    r.copies = regionCopies[inRegion];
    if (g_messages) r.note += "message ";
    results.push_back(r);
  }
  RowPool::Shared().SetThreads(0);

  std::sort(results.begin(), results.end(), [](const Result& x, const Result& y) { return x.all.wall > y.all.wall; });
  int missA = 0, missB = 0;
  std::printf("bench-effects: %d x %d picture, %u hardware threads, best of %d runs, one layer copy %.1f ms\n",
              kWidth, kHeight, std::thread::hardware_concurrency(), options.repeats, copySeconds * 1e3);
  std::printf("%-6s %9s %9s %8s %8s %9s %5s  %-8s %s\n", "id", "1 thr ms", "all ms", "speed-up", "cpu/wall",
              "copies ms", "goals", "note", "command");
  for (const Result& r : results) {
    const double one = r.one.wall * 1e3, all = r.all.wall * 1e3;
    const bool a = all >= 1000.0;
    const bool bMiss = one > 150.0 && one / all < 3.0;
    missA += a;
    missB += bMiss;
    std::string goals = std::string(a ? "a" : "") + (bMiss ? "b" : "");
    if (goals.empty()) goals = "-";
    std::string note = r.note.empty() ? "-" : r.note;
    if (note.back() == ' ') note.pop_back();
    std::printf("%-6u %9s %9s %8s %8s %9s %5s  %-8s %s\n", r.id, Fixed(one, 1).c_str(), Fixed(all, 1).c_str(),
                Fixed(one / all, 2).c_str(), Fixed(r.all.cpu / r.all.wall, 2).c_str(), Fixed(r.copies * 1e3, 1).c_str(),
                goals.c_str(), note.c_str(), r.text.c_str());
  }
  std::printf("%zu commands; goal a (all threads under 1000 ms) missed by %d; goal b (over 150 ms on one thread: "
              "3.0 x on all) missed by %d; run took %.0f s; load average %s\n",
              results.size(), missA, missB, bench::Since(started), LoadAverage().c_str());
  return 0;
}
