// Point-set files: the bytes of a saved file, the round trip through the
// save and load commands, the overwrite question, and bad files refused
// before the polygon changes.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CutOutFixture.h"
#include "model/document/PointSetFile.h"
#include "res/DocumentResources.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Watchdog.h"

namespace {

namespace fs = std::filesystem;

std::vector<BYTE> ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<BYTE>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::vector<BYTE>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

const std::vector<BYTE> kThreePoints = {
    'K', 'W', 'O', 'T', 3, 0, 0, 0,                             //
    10,  0,   0,   0,   20, 0, 0, 0, 30, 0, 0, 0, 40, 0, 0, 0,  //
    50,  0,   0,   0,   60, 0, 0, 0,                            //
    255, 0,   0,   0,   255, 0, 0, 0, 255};

}  // namespace

using PointSetFile = CutOutFixture;

TEST_F(PointSetFile, SavesTheFieldsByteForByteAndLoadsThemBack) {
  ui::ScopedResponder answer(Chooser());
  OpenDirect(10, 10);
  doc->AppendPoint(10, 20, 255, 0, 0);
  doc->AppendPoint(30, 40, 0, 255, 0);
  doc->AppendPoint(50, 60, 0, 0, 255);
  files = {Path("shape")};
  doc->OnSavePoints();
  EXPECT_EQ(lastFileRequest.defaultExt, ".pts");
  EXPECT_EQ(lastFileRequest.path, "切り抜き範囲");
  EXPECT_EQ(lastFileRequest.filter, "ポイントセットファイル(*.pts)|*.pts||");
  EXPECT_EQ(ReadAll(Path("shape.pts")), kThreePoints);

  doc->RemoveAllPoints();
  doc->AppendPoint(1, 1, 1, 1, 1);
  doc->m_nCurPoint = 0;
  files = {Path("shape.pts")};
  doc->OnLoadPoints();
  ASSERT_EQ(doc->GetPointCount(), 3);
  EXPECT_EQ(doc->m_points[2], CPoint(50, 60));
  EXPECT_EQ(doc->m_pointG[1], 255);
  EXPECT_EQ(doc->m_pointB[2], 255);
  EXPECT_EQ(doc->m_nCurPoint, 0);  // still names a point
  EXPECT_TRUE(host.messages.empty());

  // n = 0 empties the polygon.
  WriteAll(Path("none.pts"), {'K', 'W', 'O', 'T', 0, 0, 0, 0});
  files = {Path("none.pts")};
  doc->OnLoadPoints();
  EXPECT_EQ(doc->GetPointCount(), 0);
  EXPECT_EQ(doc->m_nCurPoint, -1);
}

TEST_F(PointSetFile, BadFilesAreRefusedAndThePolygonStays) {
  const std::vector<BYTE> truncated(kThreePoints.begin(), kThreePoints.end() - 1);
  std::vector<BYTE> negative = kThreePoints;
  negative[4] = negative[5] = negative[6] = negative[7] = 0xFF;
  std::vector<BYTE> wrongMagic = kThreePoints;
  wrongMagic[0] = 'X';
  std::vector<BYTE> huge = {'K', 'W', 'O', 'T', 0xFF, 0xFF, 0xFF, 0x7F};
  std::vector<BYTE> farAway = kThreePoints;
  farAway[8 + 3] = 0x40;  // x of the first point far outside any picture
  const struct {
    const char* name;
    std::vector<BYTE> bytes;
  } cases[] = {{"truncated", truncated}, {"negative", negative}, {"magic", wrongMagic},
               {"huge", huge},           {"far", farAway},       {"short", {'K', 'W'}}};

  ui::ScopedResponder answer(Chooser());
  OpenDirect(10, 10);
  SetPoints({{1, 2}, {3, 4}, {5, 6}, {7, 8}});
  for (const auto& c : cases) {
    PointSet decoded;
    EXPECT_FALSE(DecodePointSet(c.bytes, decoded)) << c.name;
    WriteAll(Path(c.name), c.bytes);
    files = {Path(c.name)};
    host.messages.clear();
    doc->OnLoadPoints();
    ASSERT_EQ(host.messages.size(), 1u) << c.name;
    EXPECT_EQ(host.messages[0].text, "ファイル形式が無効です。");
    ASSERT_EQ(doc->GetPointCount(), 4) << c.name;
    EXPECT_EQ(doc->m_points[3], CPoint(7, 8));
  }
}

// A pipe without a writer, a folder or a device chosen as a point set is
// refused at once with the open failure, and the polygon stays.
TEST_F(PointSetFile, WhatIsNoRegularFileIsRefusedAtOnce) {
  ui::ScopedResponder answer(Chooser());
  OpenDirect(10, 10);
  SetPoints({{1, 2}, {3, 4}, {5, 6}});
  const std::string pipe = Path("pipe.pts");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  testsupport::Watchdog watchdog("a point set that is no regular file", std::chrono::seconds(20));
  for (const std::string& path : {pipe, Path(""), std::string("/dev/zero")}) {
    files = {path};
    host.messages.clear();
    doc->OnLoadPoints();
    ASSERT_EQ(host.messages.size(), 1u) << path;
    EXPECT_EQ(host.messages[0].text, res::kOpenFailedMessage) << path;
    EXPECT_EQ(doc->GetPointCount(), 3) << path;
  }
}

TEST_F(PointSetFile, OverwriteQuestionAndReportedFailures) {
  ui::ScopedResponder answer(Chooser());
  OpenDirect(10, 10);
  SetPoints({{1, 2}, {3, 4}, {5, 6}});
  const std::string path = Path("old.pts");
  WriteAll(path, {'o', 'l', 'd'});

  // Cancel asks again with a new save dialog; OK there replaces the file.
  host.answers = {ui::IDCANCEL, ui::IDOK};
  files = {path, path};
  doc->OnSavePoints();
  EXPECT_EQ(fileDialogs, 2);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].text, "ファイルが既に存在します。\n上書きしますか？");
  EXPECT_EQ(ReadAll(path).size(), 8u + 11u * 3u);

  host.messages.clear();
  files = {Path("missing/folder/x.pts")};
  doc->OnSavePoints();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "ファイルを保存できませんでした。");
}

// The old file goes only when the new one is complete: a disk that fills up
// during the save leaves it byte for byte, with nothing beside it.
TEST_F(PointSetFile, AFailedSaveOverAnExistingFileKeepsIt) {
  ui::ScopedResponder answer(Chooser());
  OpenDirect(10, 10);
  SetPoints({{1, 2}, {3, 4}, {5, 6}});
  const std::string path = Path("old.pts");
  WriteAll(path, {'o', 'l', 'd'});
  const std::vector<std::string> before = testsupport::FolderEntries(fs::path(path).parent_path().string());

  host.answers = {ui::IDOK};
  files = {path};
  {
    testsupport::FileSizeLimit full(16);  // the file takes 41 bytes
    doc->OnSavePoints();
  }
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].text, "ファイルが既に存在します。\n上書きしますか？");
  EXPECT_EQ(host.messages[1].text, "ファイルを保存できませんでした。");
  EXPECT_EQ(ReadAll(path), (std::vector<BYTE>{'o', 'l', 'd'}));
  EXPECT_EQ(testsupport::FolderEntries(fs::path(path).parent_path().string()), before);
}

TEST_F(PointSetFile, CommandsNeedPointsOrAnImage) {
  ui::CmdUI save(0), load(0);
  doc->OnUpdateHasPoints(save);
  doc->OnUpdateLoadPoints(load);
  EXPECT_FALSE(save.enabled);
  EXPECT_FALSE(load.enabled);
  OpenDirect(10, 10);
  doc->AppendPoint(1, 1, 0, 0, 0);
  doc->OnUpdateHasPoints(save);
  doc->OnUpdateLoadPoints(load);
  EXPECT_TRUE(save.enabled);
  EXPECT_TRUE(load.enabled);
}
