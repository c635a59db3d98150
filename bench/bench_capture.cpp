// One capture tick at full HD: grab 1920 x 1080 of a real screen (an X
// server of its own when none is given), write it as a JPEG file at quality
// value 100 and list it. The shortest interval is 100 ms, so a tick must
// stay well under it; the goal is 50 ms. The grab and the write are also
// timed alone. The screen shows a photo-like picture (gradients, fine
// texture and noise), so the encoder does a photo's work.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "model/image/KitBinding.h"
#include "platform/core/Random.h"
#include "platform/qt/QtScreenGrabber.h"
#include "platform/ui/ScreenGrab.h"
#include "tests/support/XvfbServer.h"
#include "views/CSorrelinView.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

QImage PhotoLikeScreen() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  crt::srand(7);
  for (int y = 0; y < kHeight; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      const int texture = ((x * 7) ^ (y * 13)) & 31;
      const int noise = crt::rand() & 15;
      row[x] = qRgb((x * 255 / kWidth + texture + noise) & 255, (y * 255 / kHeight + noise) & 255,
                    ((x + y) * 255 / (kWidth + kHeight) + texture) & 255);
    }
  }
  return image;
}

// The document, the main view set up for an endless run over the whole
// screen, and the picture shown full-screen.
struct Scene {
  Scene() {
    LoadIk5Libraries();
    screen.setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    screen.setPixmap(QPixmap::fromImage(PhotoLikeScreen()));
    screen.setGeometry(0, 0, kWidth, kHeight);
    screen.show();
    (void)QTest::qWaitForWindowExposed(&screen);
    QTest::qWait(200);
    doc->m_strWorkFolder = folder.path().toStdString();
    view->OnInitialUpdate();
    view->m_rcCapture = CRect(0, 0, kWidth, kHeight);
    view->m_bFrameLimit = view->m_bTimeLimit = view->m_bDiskLimit = 0;
    view->m_nIntervalMs = 100;
    view->m_bCaptureRunning = view->m_bCapturing = 1;
    view->m_bRestartClock = 0;
  }
  QLabel screen;
  QTemporaryDir folder;
  qtui::QtScreenGrabber grabber;
  std::unique_ptr<CSorrelinDoc> doc = std::make_unique<CSorrelinDoc>();
  std::unique_ptr<CSorrelinView> view = std::make_unique<CSorrelinView>();
};

// Made on first use, gone before the application.
std::unique_ptr<Scene> g_scene;
Scene& TheScene() {
  if (!g_scene) g_scene = std::make_unique<Scene>();
  return *g_scene;
}

bool HasScreen(benchmark::State& state) {
  if (QGuiApplication::platformName() == "xcb") return true;
  state.SkipWithError("no X server: Xvfb could not be started");
  return false;
}

void BM_CaptureTick(benchmark::State& state) {
  if (!HasScreen(state)) return;
  Scene& scene = TheScene();
  for (auto _ : state) {
    scene.view->OnTimer(kCaptureTimerId);
    if (!scene.view->m_bCapturing) {
      state.SkipWithError("the tick stopped the run");
      break;
    }
  }
  state.counters["frames"] = scene.view->m_nFrameCount;
}

void BM_GrabScreen(benchmark::State& state) {
  if (!HasScreen(state)) return;
  Scene& scene = TheScene();
  for (auto _ : state) scene.view->GrabScreenRect();
}

void BM_WriteFrameJpeg(benchmark::State& state) {
  if (!HasScreen(state)) return;
  Scene& scene = TheScene();
  scene.view->GrabScreenRect();
  const std::string path = scene.folder.filePath("frame.jpg").toStdString();
  for (auto _ : state) {
    if (!scene.doc->m_pImage->SaveJpeg(path.c_str())) state.SkipWithError("the frame could not be written");
  }
}

}  // namespace

BENCHMARK(BM_CaptureTick)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GrabScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFrameJpeg)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // A real screen: the one given in DISPLAY, or an X server of our own.
  std::unique_ptr<XvfbServer> server;
  if (!std::getenv("DISPLAY")) {
    server = std::make_unique<XvfbServer>(kWidth, kHeight);
    if (server->Running()) setenv("DISPLAY", server->Display().toLocal8Bit().constData(), 1);
  }
  setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_scene.reset();
  return 0;
}
