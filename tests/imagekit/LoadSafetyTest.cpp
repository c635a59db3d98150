// Reading what the user chose when it is no regular file, and stopping a
// decode. A named pipe without a writer, a folder and a device chosen as a
// picture, a mask, an over layer, a composition (history) file or in the
// mask dialog's panel are refused at once with the reader's usual failure
// (a watchdog aborts the run should any call hang). The kit's monitored
// load asks its monitor while it decodes and stops as soon as it answers 0;
// through LoadImageFile that is the processing flag, so a cancel during the
// decode stops it, is reported once and leaves the image as it was.
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <cstring>

#include "imagekit/BmpFormat.h"
#include "imagekit/PackedBitmap.h"
#include "model/image/FileException.h"
#include "platform/ui/TestHost.h"
#include "tests/imagekit/KitTestSupport.h"
#include "tests/support/Watchdog.h"

using namespace kittest;

namespace {

class LoadSafety : public KitTest {
 protected:
  // A pipe named like a picture, a folder named like one, and a device.
  std::vector<std::string> NotRegular() {
    const std::string pipe = temp.Path("pipe.bmp");
    if (access(pipe.c_str(), F_OK) != 0) {
      EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    }
    const std::string folder = temp.Path("folder.jpg");
    mkdir(folder.c_str(), 0700);
    return {pipe, folder, "/dev/zero"};
  }
  ui::TestHost host;
};

struct Counter {
  int calls = 0;
  int stopAt = -1;  // the call that answers 0; -1: never
};

int Count(void* context) {
  Counter& c = *static_cast<Counter*>(context);
  ++c.calls;
  return c.calls == c.stopAt ? 0 : 1;
}

}  // namespace

TEST_F(LoadSafety, WhatIsNoRegularFileIsRefusedAtOnceByEveryReader) {
  testsupport::Watchdog watchdog("reading a pipe, a folder or a device", std::chrono::seconds(20));
  for (const std::string& path : NotRegular()) {
    SCOPED_TRACE(path);
    const char* p = path.c_str();
    EXPECT_EQ(g_pfnIK5FileLoad(p, 0, 0, "", "", ""), nullptr);
    Counter counter;
    EXPECT_EQ(g_pfnIK5FileLoadMonitored(p, Count, &counter), nullptr);
    EXPECT_EQ(counter.calls, 0);

    auto img = PatternImage(5, 3, 1);
    img->FillMask(66);
    img->overPixels = PatternLayer(*img, 2);
    BYTE* pixels = img->pixels;
    BYTE* mask = img->maskPixels;
    BYTE* over = img->overPixels;
    EXPECT_FALSE(img->LoadImageFile(p));
    EXPECT_THROW(img->LoadMaskBmp(p), FileException);
    EXPECT_THROW(img->LoadMask(p, TRUE), FileException);
    EXPECT_THROW(img->LoadOverBmp(p), FileException);
    EXPECT_THROW(img->ReadHistoryWidth(p), FileException);
    EXPECT_EQ(img->pixels, pixels);
    EXPECT_EQ(img->maskPixels, mask);
    EXPECT_EQ(img->overPixels, over);
    EXPECT_EQ(img->width, 5);
    CQvImage fresh;
    EXPECT_THROW(fresh.LoadBmp24(p), FileException);
    EXPECT_EQ(fresh.basePixels, nullptr);
    bmp::DeclaredHeaders headers;
    EXPECT_FALSE(bmp::PeekHeaderFile(p, headers));
  }
  EXPECT_TRUE(host.messages.empty());
}

// Every format asks the monitor while it decodes, gives the same picture as
// the plain load when let run, and stops at the call that answers 0.
TEST_F(LoadSafety, TheMonitorIsAskedWhileDecodingAndStopsTheLoadAtOnce) {
  auto img = PatternImage(300, 200, 5);
  const struct {
    const char* name;
    std::function<int(const char*, void*)> save;
  } formats[] = {
      {"a.jpg", [](const char* f, void* d) { return g_pfnIK5JpegFileSave(f, d, 0, 90, 0, "", 0, "", "", ""); }},
      {"p.jpg", [](const char* f, void* d) { return g_pfnIK5JpegFileSave(f, d, 1, 90, 0, "", 0, "", "", ""); }},
      {"a.png", [](const char* f, void* d) { return g_pfnIK5PngFileSave(f, d, 0, 0, 0, 0, 0, "", 0, "", "", ""); }},
      {"i.png", [](const char* f, void* d) { return g_pfnIK5PngFileSave(f, d, 1, 0, 0, 0, 0, "", 0, "", "", ""); }},
      {"a.tif", [](const char* f, void* d) { return g_pfnIK5TiffFileSave(f, d, 0, 0, 0, "", 0, "", "", ""); }},
      {"p.tif", [](const char* f, void* d) { return g_pfnIK5TiffFileSave(f, d, 5, 0, 0, "", 0, "", "", ""); }},
      {"a.bmp", [](const char* f, void* d) { return g_pfnIK5BmpFileSave(f, d, 0, 0, "", "", ""); }},
  };
  void* source = g_pfnIK5CreateImage(300, 200, 24, 0, 0, 0, 0, "", "", "");
  ASSERT_NE(source, nullptr);
  std::memcpy(packed::Rows(source), img->pixels, static_cast<std::size_t>(img->LayerBytes()));
  for (const auto& f : formats) {
    SCOPED_TRACE(f.name);
    const std::string path = temp.Path(f.name);
    ASSERT_TRUE(f.save(path.c_str(), source));
    void* plain = g_pfnIK5FileLoad(path.c_str(), 0, 0, "", "", "");
    ASSERT_NE(plain, nullptr);
    Counter all;
    void* monitored = g_pfnIK5FileLoadMonitored(path.c_str(), Count, &all);
    ASSERT_NE(monitored, nullptr);
    EXPECT_EQ(std::memcmp(plain, monitored, packed::kHeaderBytes + packed::RowBytes(plain)), 0);
    EXPECT_GE(all.calls, 1);
    g_pfnIK5FreeMemory(plain);
    g_pfnIK5FreeMemory(monitored);

    Counter stop;
    stop.stopAt = all.calls;  // the last call: everything decoded but the end
    EXPECT_EQ(g_pfnIK5FileLoadMonitored(path.c_str(), Count, &stop), nullptr);
    EXPECT_EQ(stop.calls, all.calls);
    if (all.calls > 2) {
      Counter early;
      early.stopAt = 2;
      EXPECT_EQ(g_pfnIK5FileLoadMonitored(path.c_str(), Count, &early), nullptr);
      EXPECT_EQ(early.calls, 2) << "no call after the stop";
    }
  }
  g_pfnIK5FreeMemory(source);
}

// A cancel while the kit decodes stops the decode itself: the flag is seen
// at the pump it was cleared at, reported once, and the image keeps its
// picture. Let run, the load pumps while the kit decodes and once per row
// after.
TEST_F(LoadSafety, ACancelDuringTheDecodeStopsItAndLeavesTheImage) {
  auto picture = PatternImage(320, 240, 3);
  const std::string path = temp.Path("big.jpg");
  ASSERT_TRUE(picture->SaveJpeg(path.c_str()));

  auto img = PatternImage(4, 2, 9);
  BYTE* pixels = img->pixels;
  host.clearProcessingAfterPumps = 3;
  EXPECT_FALSE(img->LoadImageFile(path.c_str()));
  EXPECT_EQ(host.pumpCalls, 3);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "処理を中止しました。");
  EXPECT_EQ(img->pixels, pixels);
  EXPECT_EQ(img->width, 4);
  EXPECT_EQ(img->dibHandle, nullptr);

  host.messages.clear();
  host.processing = true;
  host.clearProcessingAfterPumps = -1;
  host.pumpCalls = 0;
  ASSERT_TRUE(img->LoadImageFile(path.c_str()));
  EXPECT_EQ(img->width, 320);
  // A baseline file reads at most 16 rows per call of the library.
  EXPECT_GE(host.pumpCalls, 240 + 240 / 16);
  EXPECT_TRUE(host.messages.empty());
}
