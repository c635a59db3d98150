/*
 * Checks the history-file format of CQvImage: an eight-byte header of width and height, low byte
 * first, followed by every stored row of the pixels layer with its padding. Saving, full loading,
 * preview loading and reading the header alone are checked against each other, and so are the
 * scratch files that hold only the base rows. Loads of bad or missing files must throw
 * FileException and leave width, height and every layer as they were. Each test gets a fresh
 * temporary directory from SetUp, which TearDown removes, and a TestHost that counts pumps,
 * progress and messages.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/image/CQvImage.h"
#include "model/image/FileException.h"
#include "platform/ui/TestHost.h"

namespace {

class HistoryFiles : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so tmpl holds the new directory's name
    // afterwards.
    char tmpl[] = "/tmp/zanthorp-history-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  // Removes the directory with whatever a test wrote into it, so no test sees another's files.
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  static std::vector<BYTE> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty vector.
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteAll(const std::string& path, const std::vector<BYTE>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // A picture whose every byte, padding included, differs from its neighbours.
  static void PatternPixels(CQvImage& img, BYTE seed) {
    img.EnsurePixels();
    // Every byte, padding included, gets seed + 7 * i modulo 256, so comparing the file also
    // checks that padding bytes were written.
    for (long long i = 0; i < img.LayerBytes(); ++i) img.pixels[i] = static_cast<BYTE>(seed + i * 7);
  }

  ui::TestHost host_;
  std::string dir_;
};

TEST_F(HistoryFiles, FileIsHeaderAndRowsPaddingIncluded) {
  CQvImage img(5, 2, 0, 0, 0);
  PatternPixels(img, 3);
  host_.SetProgressRange(0, 100);
  const long long pumps = host_.pumpCalls;
  img.SaveHistoryFile(Path("zbwpx_temp_0.tmp").c_str());
  EXPECT_EQ(host_.GetProgressPos(), 0) << "saving a history file steps no progress";
  // The 2-row image pumps once per row while the progress position stays at 0.
  EXPECT_EQ(host_.pumpCalls - pumps, 2) << "one pump per row";

  const std::vector<BYTE> bytes = ReadAll(Path("zbwpx_temp_0.tmp"));
  // 5 pixels take 15 bytes, padded to 16 per stored row: 8 header bytes plus 2 * 16 gives 40.
  ASSERT_EQ(bytes.size(), 40u);
  const std::vector<BYTE> header = {5, 0, 0, 0, 2, 0, 0, 0};
  EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
  EXPECT_TRUE(std::equal(bytes.begin() + 8, bytes.end(), img.pixels));

  EXPECT_EQ(img.ReadHistoryWidth(Path("zbwpx_temp_0.tmp").c_str()), 5);
  EXPECT_EQ(img.ReadHistoryHeight(Path("zbwpx_temp_0.tmp").c_str()), 2);
}

TEST_F(HistoryFiles, RoundTripsIntoAnotherImageAndDropsLayersOfTheOldSize) {
  CQvImage source(7, 3, 0, 0, 0);
  PatternPixels(source, 11);
  source.SaveHistoryFile(Path("a.tmp").c_str());

  // The target's layers are of a 4 x 4 size, so after the 7 x 3 load only the loaded pixels layer
  // may remain.
  CQvImage target(4, 4, 1, 2, 3);  // base of another size
  target.BaseToOver();
  target.PixelsToMask();
  target.EnsurePixels();
  target.PixelsToMask();
  target.LoadHistoryFile(Path("a.tmp").c_str());
  EXPECT_EQ(target.width, 7);
  EXPECT_EQ(target.height, 3);
  ASSERT_NE(target.pixels, nullptr);
  EXPECT_TRUE(std::equal(source.pixels, source.pixels + source.LayerBytes(), target.pixels));
  EXPECT_EQ(target.basePixels, nullptr);
  EXPECT_EQ(target.overPixels, nullptr);
  EXPECT_EQ(target.maskPixels, nullptr);

  // Same size: the other layers stay.
  CQvImage same(7, 3, 9, 9, 9);
  // The same-size image keeps its base layer while its pixels layer takes the file's rows.
  same.LoadHistoryFile(Path("a.tmp").c_str());
  EXPECT_NE(same.basePixels, nullptr);
  EXPECT_TRUE(std::equal(source.pixels, source.pixels + source.LayerBytes(), same.pixels));

  // The preview load fills the base layer instead.
  CQvImage preview;
  preview.LoadHistoryPreview(Path("a.tmp").c_str());
  EXPECT_EQ(preview.pixels, nullptr);
  ASSERT_NE(preview.basePixels, nullptr);
  EXPECT_TRUE(std::equal(source.pixels, source.pixels + source.LayerBytes(), preview.basePixels));
}

TEST_F(HistoryFiles, BadFilesFailAndLeaveTheImageUnchanged) {
  CQvImage source(5, 2, 0, 0, 0);
  PatternPixels(source, 1);
  source.SaveHistoryFile(Path("good.tmp").c_str());
  std::vector<BYTE> good = ReadAll(Path("good.tmp"));

  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  };
  std::vector<BYTE> shortFile(good.begin(), good.end() - 1);
  std::vector<BYTE> longFile = good;
  longFile.push_back(0);
  std::vector<BYTE> negative = good;
  // Byte 7 is the high byte of the height, so 0x80 makes it negative.
  negative[7] = 0x80;  // height < 0
  std::vector<BYTE> huge = good;
  // Byte 3 is the high byte of the width, giving 0x7f000005 pixels per row.
  huge[3] = 0x7f;  // width far beyond the file
  std::vector<BYTE> zeroWidth = {0, 0, 0, 0, 2, 0, 0, 0};
  const Case cases[] = {{"short", shortFile},  {"long", longFile},        {"negative height", negative},
                        {"huge width", huge},  {"zero width", zeroWidth}, {"header cut", {5, 0, 0}},
                        {"empty", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(Path("bad.tmp"), c.bytes);
    CQvImage img(3, 3, 10, 20, 30);
    PatternPixels(img, 50);
    const BYTE* pixelsBefore = img.pixels;
    const BYTE* baseBefore = img.basePixels;
    const BYTE first = img.pixels[0];
    // Both loads must throw and leave the size, the layer pointers and the first pixel byte as
    // they were.
    EXPECT_THROW(img.LoadHistoryFile(Path("bad.tmp").c_str()), FileException);
    EXPECT_THROW(img.LoadHistoryPreview(Path("bad.tmp").c_str()), FileException);
    EXPECT_EQ(img.width, 3);
    EXPECT_EQ(img.height, 3);
    EXPECT_EQ(img.pixels, pixelsBefore);
    EXPECT_EQ(img.basePixels, baseBefore);
    EXPECT_EQ(img.pixels[0], first);
  }
  CQvImage img;
  EXPECT_THROW(img.LoadHistoryFile(Path("missing.tmp").c_str()), FileException);
  EXPECT_THROW(img.ReadHistoryWidth(Path("missing.tmp").c_str()), FileException);
  img.SaveHistoryFile(Path("none.tmp").c_str());  // no pixels: nothing is written
  EXPECT_FALSE(std::ifstream(Path("none.tmp")).good());
  PatternPixels(source, 2);
  // The directory does not exist, so opening the file fails and the save throws.
  EXPECT_THROW(source.SaveHistoryFile((dir_ + "/no/such/dir.tmp").c_str()), FileException);
}

TEST_F(HistoryFiles, ScratchFileHoldsTheBaseRowsAlone) {
  CQvImage img(5, 2, 0, 0, 0);
  for (long long i = 0; i < img.LayerBytes(); ++i) img.basePixels[i] = static_cast<BYTE>(i * 5 + 1);
  const std::vector<BYTE> saved(img.basePixels, img.basePixels + img.LayerBytes());
  host_.SetProgressRange(0, 100);
  // The scratch file holds the base rows alone, no header, so its bytes equal the base layer with
  // padding; save and load each step the progress once per row, 2 each here.
  img.SaveBaseToFile(Path("zbwpx_temp_-1.tmp").c_str());
  EXPECT_EQ(host_.GetProgressPos(), 2);
  EXPECT_EQ(ReadAll(Path("zbwpx_temp_-1.tmp")), saved);

  std::fill(img.basePixels, img.basePixels + img.LayerBytes(), 0);
  img.LoadBaseFromFile(Path("zbwpx_temp_-1.tmp").c_str());
  EXPECT_EQ(host_.GetProgressPos(), 4);
  EXPECT_EQ(host_.waitCursorDepth, 0);
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), img.basePixels));

  // A scratch file of another image's size is refused before any row is read.
  CQvImage other(4, 2, 7, 7, 7);
  // The 5 x 2 file holds 32 bytes while a 4 x 2 image has 24, so the load must throw and leave
  // base byte 0 at 7.
  EXPECT_THROW(other.LoadBaseFromFile(Path("zbwpx_temp_-1.tmp").c_str()), FileException);
  EXPECT_EQ(other.basePixels[0], 7);
}

TEST_F(HistoryFiles, DeleteFileIfPresent) {
  // A missing file is passed over without a message; an existing one is removed.
  CQvImage::DeleteFileIfPresent(Path("never-there.tmp").c_str());
  WriteAll(Path("there.tmp"), {1, 2, 3});
  CQvImage::DeleteFileIfPresent(Path("there.tmp").c_str());
  EXPECT_FALSE(std::ifstream(Path("there.tmp")).good());
  EXPECT_TRUE(host_.messages.empty());
}

}  // namespace
