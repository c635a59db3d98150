// The image's file operations through the kit: byte-exact round trips, the
// JPEG error bound, cancellable loading, the option table of the asking
// saves, releasing the kit image once, and running without the kit.
#include <cstring>

#include "model/image/ImageKitHandle.h"
#include "model/image/SaveOptions.h"
#include "platform/ui/TestHost.h"
#include "tests/imagekit/KitTestSupport.h"

using namespace kittest;

namespace {

// Answers the option questions from its fields and records which were asked.
class ScriptedAsker : public SaveOptionsAsker {
 public:
  // Every Ask method returns this, so setting it to false makes the asking saves fail, as the
  // cancel test relies on.
  bool confirm = true;
  int quality = 75;
  BOOL progressive = FALSE;
  BOOL interlace = FALSE;
  int tiffChoice = -1;
  // Names are appended in the order the questions come, so several saves produce one concatenated
  // string.
  std::string asked;

  // Registering in the constructor and clearing in the destructor ties the asker to this object's
  // lifetime; a save made after it is destroyed sees no asker.
  ScriptedAsker() { SetSaveOptionsAsker(this); }
  ~ScriptedAsker() override { SetSaveOptionsAsker(nullptr); }
  bool AskJpeg(int& q, BOOL& p) override {
    asked += "jpeg";
    q = quality;
    p = progressive;
    return confirm;
  }
  bool AskPng(BOOL& i) override {
    asked += "png";
    i = interlace;
    return confirm;
  }
  bool AskTiff(int& c) override {
    asked += "tiff";
    c = tiffChoice;
    return confirm;
  }
};

// Stand-ins for the kit's save functions that record what they receive.
struct KitCall {
  std::string function;
  int option1 = -1;  // progressive, interlace or compression
  int option2 = -1;  // JPEG quality
  int reserved = -1;  // the JPEG save's first reserved argument
};
// One record shared by all four recording savers; each call overwrites it completely.
KitCall g_call;

int RecordJpeg(const char*, void*, int progressive, int quality, int reserved, const char*, int, const char*,
               const char*, const char*) {
  g_call = {"jpeg", progressive, quality, reserved};
  // The recording savers report success without writing a file.
  return 1;
}
int RecordPng(const char*, void*, int interlace, int, int, int, int, const char*, int, const char*,
              const char*, const char*) {
  // PNG records only interlace, so option2 and reserved stay at -1.
  g_call = {"png", interlace, -1};
  return 1;
}
int RecordBmp(const char*, void*, int, int, const char*, const char*, const char*) {
  g_call = {"bmp", -1, -1};
  return 1;
}
int RecordTiff(const char*, void*, int compression, int, int, const char*, int, const char*,
               const char*, const char*) {
  g_call = {"tiff", compression, -1};
  return 1;
}

// Puts the recording stand-ins in place of the kit's savers for its lifetime.
class RecordingSaves {
 public:
  // The originals are captured in the initialiser list before they are replaced, and the
  // destructor puts them back.
  RecordingSaves()
      : jpeg_(g_pfnIK5JpegFileSave), png_(g_pfnIK5PngFileSave), bmp_(g_pfnIK5BmpFileSave),
        tiff_(g_pfnIK5TiffFileSave) {
    g_pfnIK5JpegFileSave = RecordJpeg;
    g_pfnIK5PngFileSave = RecordPng;
    g_pfnIK5BmpFileSave = RecordBmp;
    g_pfnIK5TiffFileSave = RecordTiff;
    // The record is cleared so that nothing from an earlier save shows through.
    g_call = {};
  }
  ~RecordingSaves() {
    g_pfnIK5JpegFileSave = jpeg_;
    g_pfnIK5PngFileSave = png_;
    g_pfnIK5BmpFileSave = bmp_;
    g_pfnIK5TiffFileSave = tiff_;
  }

 private:
  imagekit::JpegFileSaveFn jpeg_;
  imagekit::PngFileSaveFn png_;
  imagekit::BmpFileSaveFn bmp_;
  imagekit::TiffFileSaveFn tiff_;
};

int g_frees = 0;
// It still forwards to the kit's free, so memory is released while the calls are counted.
void CountingFree(void* bitmap) {
  ++g_frees;
  g_pfnIK5FreeMemory(bitmap);
}

}  // namespace

class ImageFiles : public KitTest {
 protected:
  void TearDown() override {
    // Tests that unload the kit or replace its free function restore both.
    if (!g_hImageKit || g_frees) LoadIk5Libraries(kKitFolder);
    // The counter is cleared after TearDown's check, so the frees of one test cannot trigger a
    // reload after the next.
    g_frees = 0;
  }
};

// Every lossless format gives back exactly the pixels it was given, for each
// width whose rows carry a different amount of padding; the padding marker
// never turns into a pixel.
TEST_F(ImageFiles, LosslessRoundTripsAreByteExactForWidthsOneToFive) {
  // The host records messages; the check after both loops requires that no save or load showed
  // one.
  ui::TestHost host;
  // The asker stays registered for the whole test, so the TIFF and PNG saves get their options
  // from the fields set in the loop.
  ScriptedAsker asker;
  struct Case {
    const char* name;
    int format;  // -1: SavePng, -2: SaveOverPng, -3: SaveMask as interlaced PNG
    int tiffChoice;
  };
  const Case cases[] = {{"png", -1, -1},     {"over png", -2, -1}, {"interlaced png", -3, -1},
                        {"bmp", 1, -1},      {"tiff", 3, 0},       {"tiff packbits", 3, 1}};
  for (const Case& c : cases) {
    // Each width gets its own seed, so a wrong row offset in one width cannot happen to match the
    // pattern of another.
    for (int width = 1; width <= 5; ++width) {
      auto img = PatternImage(width, 3, width);
      // The over and mask layers use seeds apart from the main pixels and from each other, so a
      // save that writes the wrong layer fails the comparison.
      img->overPixels = PatternLayer(*img, width + 7);
      img->maskPixels = PatternLayer(*img, width + 9);
      asker.tiffChoice = c.tiffChoice;
      // Interlace only matters to the SaveMask case, which passes 2 and so goes through the PNG
      // question; the image PNG saves ask nothing.
      asker.interlace = TRUE;
      const std::string path = temp.Path("round");
      BOOL saved = FALSE;
      // The layer to compare against defaults to the main pixels and is switched only by the two
      // cases that save another layer.
      const BYTE* expected = img->pixels;
      switch (c.format) {
        case -1: saved = img->SavePng(path.c_str()); break;
        case -2: saved = img->SaveOverPng(path.c_str()); expected = img->overPixels; break;
        case -3: saved = img->SaveMask(path.c_str(), 2); expected = img->maskPixels; break;
        default: saved = img->SaveImage(path.c_str(), c.format); break;
      }
      ASSERT_TRUE(saved) << c.name << " width " << width;
      // After a successful save the kit bitmap built for it has been released, so no handle is
      // left on the image.
      EXPECT_EQ(img->dibHandle, nullptr);
      CQvImage back;
      ASSERT_TRUE(back.LoadImageFile(path.c_str())) << c.name << " width " << width;
      ASSERT_EQ(back.width, width) << c.name;
      ASSERT_EQ(back.height, 3);
      EXPECT_EQ(back.bytesPerPixel, 3);
      EXPECT_EQ(back.name, path);
      EXPECT_TRUE(SamePixels(back.pixels, expected, width, 3)) << c.name << " width " << width;
    }
  }
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(ImageFiles, JpegAtQualityHundredReloadsWithinASmallError) {
  auto img = PatternImage(64, 48);
  // The reloaded image has the same width and so the same stride, which lets one offset index both
  // buffers.
  const long long stride = img->Stride();
  // A smooth picture, as photographs are; the over layer is another one.
  img->overPixels = img->AllocLayer(true);
  for (int row = 0; row < 48; ++row)
    for (int x = 0; x < 64; ++x)
      for (int c = 0; c < 3; ++c) {
        img->pixels[row * stride + x * 3 + c] = static_cast<BYTE>(x * 3 + row * 2 + c * 20);
        img->overPixels[row * stride + x * 3 + c] = static_cast<BYTE>(250 - x * 2 - row - c * 30);
      }
  for (bool over : {false, true}) {
    const std::string path = temp.Path(over ? "over.jpg" : "pixels.jpg");
    ASSERT_TRUE(over ? img->SaveOverJpeg(path.c_str()) : img->SaveJpeg(path.c_str()));
    CQvImage back;
    ASSERT_TRUE(back.LoadImageFile(path.c_str()));
    ASSERT_EQ(back.width, 64);
    const BYTE* expected = over ? img->overPixels : img->pixels;
    // Only the 64 * 3 pixel bytes of each row are compared, so padding never counts; the worst
    // absolute channel difference must stay at 3 or less.
    int worst = 0;
    for (int row = 0; row < 48; ++row)
      for (int i = 0; i < 64 * 3; ++i)
        worst = std::max(worst, std::abs(back.pixels[row * stride + i] - expected[row * stride + i]));
    EXPECT_LE(worst, 3) << (over ? "over" : "pixels");
  }
}

TEST_F(ImageFiles, FailedLoadReportsNothingAndLeavesTheImageAsItWas) {
  ui::TestHost host;
  auto img = PatternImage(4, 2);
  img->basePixels = PatternLayer(*img, 3);
  BYTE* before = img->pixels;
  // An eight-byte file named as a JPEG, which the loader must reject like the missing file on the
  // next line.
  WriteAll(temp.Path("junk.jpg"), {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F'});
  for (const std::string& path : {temp.Path("junk.jpg"), temp.Path("missing.png")}) {
    EXPECT_FALSE(img->LoadImageFile(path.c_str())) << path;
    EXPECT_EQ(img->pixels, before);
    EXPECT_EQ(img->width, 4);
    // A failed load keeps every layer. A successful load of another size drops them, as the next
    // test but one shows.
    EXPECT_NE(img->basePixels, nullptr);
    EXPECT_EQ(img->dibHandle, nullptr);
  }
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(ImageFiles, LoadPollsOncePerRowAndStopsWhenProcessingIsCleared) {
  auto src = PatternImage(6, 5);
  const std::string path = temp.Path("src.png");
  ASSERT_TRUE(src->SavePng(path.c_str()));

  {  // Flag set throughout: one poll per row while the kit decodes the PNG
     // and one per row after, no message.
    ui::TestHost host;
    CQvImage img;
    ASSERT_TRUE(img.LoadImageFile(path.c_str()));
    // With 5 rows, that is 5 polls during the decode plus 5 after, so 10.
    EXPECT_EQ(host.pumpCalls, 5 + 5);
    EXPECT_TRUE(host.messages.empty());
  }
  // Cleared before the load, and cleared by the cancel button mid-way.
  for (long long clearAfter : {0LL, 3LL}) {
    ui::TestHost host;
    host.processing = clearAfter != 0;
    host.clearProcessingAfterPumps = clearAfter;
    auto img = PatternImage(2, 2);
    BYTE* before = img->pixels;
    EXPECT_FALSE(img->LoadImageFile(path.c_str()));
    // Both ways of cancelling report exactly one message and leave the old pixels, width and
    // handle in place.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "処理を中止しました。");
    EXPECT_EQ(img->pixels, before);
    EXPECT_EQ(img->width, 2);
    EXPECT_EQ(img->dibHandle, nullptr);
  }
}

TEST_F(ImageFiles, LoadOfAnotherSizeDropsTheLayersOfTheOldSize) {
  auto src = PatternImage(3, 3);
  const std::string path = temp.Path("src.bmp");
  // Format 1 is BMP, as the option table below shows.
  ASSERT_TRUE(src->SaveImage(path.c_str(), 1));
  auto img = PatternImage(5, 2);
  img->basePixels = PatternLayer(*img, 1);
  img->maskPixels = PatternLayer(*img, 2);
  ASSERT_TRUE(img->LoadImageFile(path.c_str()));
  EXPECT_EQ(img->width, 3);
  // The old 5x2 base and mask layers do not fit a 3x3 picture, so a successful load leaves both
  // null.
  EXPECT_EQ(img->basePixels, nullptr);
  EXPECT_EQ(img->maskPixels, nullptr);
}

// What the kit receives from the asking saves, for each format and answer.
TEST_F(ImageFiles, OptionsReachTheKitAsTheDialogsAnswer) {
  ui::TestHost host;
  // Because the recording savers only record and return 1, the path "/x" is never written to disk.
  RecordingSaves recording;
  struct Case {
    const char* name;
    int format;
    bool mask;
    int quality;
    BOOL progressive;
    BOOL interlace;
    int tiffChoice;
    const char* asked;
    const char* function;
    int option1;
    int option2;
  };
  // What the kit receives: progressive gives 1 or 0 in option1. TIFF choice 1 arrives as 5, while
  // 0 and -1 both arrive as 0. The image PNG save asks nothing and passes 0 even though the asker
  // says interlace; BMP asks nothing and passes no options.
  const Case cases[] = {
      {"jpeg untouched", 0, false, 75, FALSE, FALSE, -1, "jpeg", "jpeg", 0, 75},
      {"jpeg left end, progressive", 0, false, 0, TRUE, FALSE, -1, "jpeg", "jpeg", 1, 0},
      {"mask jpeg", 0, true, 100, FALSE, FALSE, -1, "jpeg", "jpeg", 0, 100},
      {"bmp", 1, false, 0, FALSE, FALSE, -1, "", "bmp", -1, -1},
      {"image png: no dialog", 2, false, 0, FALSE, TRUE, -1, "", "png", 0, -1},
      {"mask png interlaced", 2, true, 0, FALSE, TRUE, -1, "png", "png", 1, -1},
      {"mask png plain", 2, true, 0, FALSE, FALSE, -1, "png", "png", 0, -1},
      {"tiff packbits", 3, false, 0, FALSE, FALSE, 1, "tiff", "tiff", 5, -1},
      {"tiff none", 3, false, 0, FALSE, FALSE, 0, "tiff", "tiff", 0, -1},
      {"tiff nothing chosen", 3, false, 0, FALSE, FALSE, -1, "tiff", "tiff", 0, -1},
  };
  for (const Case& c : cases) {
    // A new asker per case restarts the asked string and registers itself; the previous one has
    // already unregistered in its destructor.
    ScriptedAsker asker;
    asker.quality = c.quality;
    asker.progressive = c.progressive;
    asker.interlace = c.interlace;
    asker.tiffChoice = c.tiffChoice;
    // Clearing the record first means a save that reached no kit function would show an empty
    // function name.
    g_call = {};
    auto img = PatternImage(3, 2);
    img->maskPixels = PatternLayer(*img, 1);
    const BOOL ok = c.mask ? img->SaveMask("/x", c.format) : img->SaveImage("/x", c.format);
    EXPECT_TRUE(ok) << c.name;
    EXPECT_EQ(asker.asked, c.asked) << c.name;
    EXPECT_EQ(g_call.function, c.function) << c.name;
    EXPECT_EQ(g_call.option1, c.option1) << c.name;
    EXPECT_EQ(g_call.option2, c.option2) << c.name;
    EXPECT_EQ(img->dibHandle, nullptr) << c.name;
  }
}

// Only the program's scratch saves tell the kit to skip the flush; the file
// written is the same either way.
TEST_F(ImageFiles, OnlyScratchSavesReachTheKitMarkedAsScratch) {
  ui::TestHost host;
  auto img = PatternImage(5, 3);
  {
    RecordingSaves recording;
    // Each case calls one of three member functions through a pointer to member, all with the same
    // signature.
    const struct {
      const char* name;
      BOOL (CQvImage::*save)(const char*);
      int reserved;
    } cases[] = {{"result save", &CQvImage::SaveJpeg, 0},
                 {"over-layer save", &CQvImage::SaveOverJpeg, 0},
                 {"scratch save", &CQvImage::SaveScratchJpeg, IK5_SAVE_SCRATCH}};
    img->overPixels = PatternLayer(*img, 3);
    for (const auto& c : cases) {
      g_call = {};
      EXPECT_TRUE((img.get()->*c.save)("/x")) << c.name;
      EXPECT_EQ(g_call.function, "jpeg") << c.name;
      // All three saves hand the kit quality 100 without asking, since no asker is registered in
      // this test.
      EXPECT_EQ(g_call.option2, 100) << c.name;
      EXPECT_EQ(g_call.reserved, c.reserved) << c.name;
    }
  }
  // The recording scope has ended, so the real savers are back and these two saves write actual
  // files.
  const std::string user = temp.Path("user.jpg");
  const std::string scratch = temp.Path("scratch.jpg");
  ASSERT_TRUE(img->SaveJpeg(user.c_str()));
  ASSERT_TRUE(img->SaveScratchJpeg(scratch.c_str()));
  EXPECT_EQ(ReadAll(scratch), ReadAll(user));
}

TEST_F(ImageFiles, UnknownFormatCancelAndMissingLayerWriteNothing) {
  ui::TestHost host;
  ScriptedAsker asker;
  auto img = PatternImage(3, 2);
  const std::string path = temp.Path("out");

  // Format 4 matches no saver and fails before any question is asked.
  EXPECT_FALSE(img->SaveImage(path.c_str(), 4));
  EXPECT_EQ(asker.asked, "");
  EXPECT_EQ(img->dibHandle, nullptr);

  // Declining in every dialog must make each asking save fail without writing anything.
  asker.confirm = false;
  img->maskPixels = PatternLayer(*img, 1);
  for (auto [format, mask] : {std::pair{0, false}, {3, false}, {2, true}, {0, true}}) {
    EXPECT_FALSE(mask ? img->SaveMask(path.c_str(), format) : img->SaveImage(path.c_str(), format))
        << format;
  }
  // The questions come in call order: JPEG, TIFF, then the mask PNG and mask JPEG.
  EXPECT_EQ(asker.asked, "jpegtiffpngjpeg");
  EXPECT_FALSE(std::filesystem::exists(path));

  asker.confirm = true;
  asker.asked.clear();
  // The size is set but no pixel layer exists, so every save fails before asking anything.
  CQvImage empty;
  empty.width = 3;
  empty.height = 2;
  EXPECT_FALSE(empty.SaveImage(path.c_str(), 1));
  EXPECT_FALSE(empty.SaveMask(path.c_str(), 1));
  EXPECT_FALSE(empty.SaveJpeg(path.c_str()));
  EXPECT_FALSE(empty.SaveOverPng(path.c_str()));
  EXPECT_EQ(asker.asked, "");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ImageFiles, SavesShowTheirOperationTextAndOnlyTheMaskSaveMovesProgress) {
  ui::TestHost host;
  // Start from a range of 0..100 at position 10, so the later checks show that the save changed
  // both.
  host.progress.SetRange(0, 100);
  host.progress.SetPos(10);
  auto img = PatternImage(4, 7);
  img->maskPixels = PatternLayer(*img, 2);
  const std::string path = temp.Path("a.bmp");

  ASSERT_TRUE(img->SaveImage(path.c_str(), 1));
  EXPECT_EQ(host.operationText, "保存　：　”" + path + "”");
  EXPECT_EQ(host.progress.Pos(), 7);  // the new range 0..7 limits the position
  // The image save does not pump messages; only the mask save below pumps, once per row.
  EXPECT_EQ(host.pumpCalls, 0);

  host.progress.SetPos(0);
  ASSERT_TRUE(img->SaveMask(path.c_str(), 1));
  EXPECT_EQ(host.operationText, "マスクを保存　：　”" + path + "”");
  EXPECT_EQ(host.progress.Pos(), 7);
  // 7 pumps, one for each of the 7 rows.
  EXPECT_EQ(host.pumpCalls, 7);
  EXPECT_GE(host.showProgressCalls, 2);
  // Every wait cursor the saves turned on has been turned off again.
  EXPECT_EQ(host.waitCursorDepth, 0);
}

TEST_F(ImageFiles, AFailedSaveKeepsItsBitmapUntilTheNextSaveReleasesItOnce) {
  // From here on, every kit free is counted. TearDown reloads the kit because g_frees ends
  // nonzero, which puts the free function back.
  imagekit_handle::SetFreeFunction(CountingFree);
  g_frees = 0;
  const std::string bad = temp.Path("no/such/folder/a.jpg");
  const std::string good = temp.Path("a.jpg");
  {
    auto img = PatternImage(3, 3);
    EXPECT_FALSE(img->SaveJpeg(bad.c_str()));
    // The failed save keeps its kit bitmap on the image, and nothing has been released yet.
    EXPECT_NE(img->dibHandle, nullptr);
    EXPECT_EQ(g_frees, 0);
    EXPECT_TRUE(img->SaveJpeg(good.c_str()));
    EXPECT_EQ(img->dibHandle, nullptr);
    EXPECT_EQ(g_frees, 2);  // the failed save's bitmap, then this save's
  }
  // Destroying the image frees nothing more, because the successful save already cleared its
  // handle.
  EXPECT_EQ(g_frees, 2);
  {
    auto img = PatternImage(3, 3);
    EXPECT_FALSE(img->SavePng(bad.c_str()));
  }
  EXPECT_EQ(g_frees, 3);  // released by the image's end
}

TEST_F(ImageFiles, WithoutTheKitModuleEveryFileOperationFails) {
  TempFolder emptyFolder;
  // Loading from a folder without the module leaves the handle and every function pointer null.
  LoadIk5Libraries(emptyFolder.Folder());
  EXPECT_EQ(g_hImageKit, nullptr);
  for (void* fn : {reinterpret_cast<void*>(g_pfnIK5FreeMemory), reinterpret_cast<void*>(g_pfnIK5CreateImage),
                   reinterpret_cast<void*>(g_pfnIK5FileLoad), reinterpret_cast<void*>(g_pfnIK5JpegFileSave),
                   reinterpret_cast<void*>(g_pfnIK5PngFileSave), reinterpret_cast<void*>(g_pfnIK5BmpFileSave),
                   reinterpret_cast<void*>(g_pfnIK5TiffFileSave)})
    EXPECT_EQ(fn, nullptr);

  ui::TestHost host;
  auto img = PatternImage(3, 2);
  img->maskPixels = PatternLayer(*img, 1);
  const std::string path = temp.Path("a");
  EXPECT_FALSE(img->SaveJpeg(path.c_str()));
  EXPECT_FALSE(img->SavePng(path.c_str()));
  EXPECT_FALSE(img->SaveImage(path.c_str(), 1));
  EXPECT_FALSE(img->SaveMask(path.c_str(), 1));
  EXPECT_FALSE(img->LoadImageFile(path.c_str()));
  // Every operation fails without touching the image, so the width stays 3 and no file appears.
  EXPECT_EQ(img->width, 3);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(host.messages.empty());

  // Reloading restores the pointers and FreeIk5Libraries clears them again; TearDown reloads the
  // kit when the handle is null.
  LoadIk5Libraries(kKitFolder);
  EXPECT_NE(g_pfnIK5FileLoad, nullptr);
  FreeIk5Libraries();
  EXPECT_EQ(g_pfnIK5FileLoad, nullptr);
}
