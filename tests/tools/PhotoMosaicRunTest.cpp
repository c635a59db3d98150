// The photo-mosaic run end to end on small JPEG materials: the result byte
// for byte against the reference, the tile order, the use counts and the
// history lines, a cancel at a chosen tile row and at every pump, the run
// without a usable material, tiles of the wrong size, the states kept apart
// from the undo history, and the run's own files on a disk that fills up.
#include <QFileInfo>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "app/CMainFrame.h"
#include "model/image/RowFrame.h"
#include "platform/ui/Modal.h"
#include "res/PhotoMosaicResources.h"
#include "res/CutOutResources.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PoolThreads.h"
#include "tests/support/Watchdog.h"
#include "tests/tools/PhotoMosaicFixture.h"
#include "views/CDKPView.h"

using namespace res::mosaic;

namespace {

bool FileExists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

std::vector<std::string> MessageTexts(const ui::TestHost& host) {
  std::vector<std::string> texts;
  for (const auto& m : host.messages) texts.push_back(m.text);
  return texts;
}

}  // namespace

class PhotoMosaicRun : public PhotoMosaicTest {
 protected:
  // Six pictures: five colours (one smaller than a tile, so enlarged) and a
  // file that is no picture; tiles of 10 x 8 on a 64 x 48 background, 12 x 9
  // tiles.
  void Materials() {
    AddMaterial("red.jpg", 37, 29, RGB(200, 30, 20));
    AddMaterial("green.jpg", 40, 33, RGB(20, 180, 40));
    AddBrokenMaterial("broken.jpg");
    AddMaterial("blue.jpg", 25, 31, RGB(30, 40, 210));
    AddMaterial("small.jpg", 8, 6, RGB(120, 120, 120));
    AddMaterial("light.jpg", 50, 20, RGB(230, 220, 150));
    SetBackground(64, 48);
    Settings(10, 8, 12, 9, 0);
  }
};

TEST_F(PhotoMosaicRun, BuildsTheMosaicByteForByte) {
  Materials();
  doc->m_nWeightR = 50, doc->m_nWeightG = 60, doc->m_nWeightB = 40;
  doc->m_nCandidateCount = 3;
  doc->m_bCorrectTiles = 1;
  doc->m_nTileCorrection = 60;
  doc->m_nBackCorrection = 80;
  const PixelLayer background(*doc->m_pWorkImage, doc->m_pWorkImage->pixels);
  const Expected expected = Reference(background);

  ASSERT_TRUE(Run());
  const CQvImage& mosaic = *doc->m_pWorkImage;
  ASSERT_EQ(mosaic.width, 120);
  ASSERT_EQ(mosaic.height, 72);
  EXPECT_TRUE(enginetest::SameLayer(expected.mosaic, mosaic.pixels));
  EXPECT_EQ(doc->m_tileMaterial, expected.tileMaterial) << "display order, the top-left tile first";
  EXPECT_EQ(doc->m_materialUseCount, expected.useCount);
  EXPECT_EQ(doc->m_materialEnabled, (std::vector<int>{1, 1, 0, 1, 1, 1})) << "the file that is no picture";
  EXPECT_EQ(doc->m_tileMeanR.size(), 108u);

  // One line per material, the newest at the top, with its use count; the
  // line of the picture that could not be read was rewritten before the
  // read, so it keeps its mark until it is next rewritten.
  EXPECT_EQ(HistoryLines(), MaterialLines(expected.useCount));
  EXPECT_EQ(frame->GetHistoryCurSel(), 5 - doc->m_tileMaterial.front()) << "the top-left tile's material";

  EXPECT_EQ(MessageTexts(host), std::vector<std::string>{kDoneMessage});
  EXPECT_EQ(doc->m_bBusy, 0);
  EXPECT_EQ(doc->m_bShowingOriginal, 0);
  EXPECT_EQ(doc->m_bOriginalSaved, 1);
  EXPECT_EQ(doc->m_bMosaicSaved, 1);
  for (const std::string& tile : doc->m_materialTempPaths) EXPECT_FALSE(FileExists(tile)) << tile;
  // The image holds the last material at its full size; the background
  // before the run and the mosaic are kept.
  EXPECT_EQ(doc->m_pImage->width, 50);
  EXPECT_EQ(doc->m_pImage->height, 20);
  CQvImage before, after;
  before.LoadHistoryFile(doc->GetMosaicStateFileName(0).c_str());
  after.LoadHistoryFile(doc->GetMosaicStateFileName(1).c_str());
  EXPECT_TRUE(enginetest::SameLayer(background, before.pixels));
  EXPECT_TRUE(enginetest::SameLayer(expected.mosaic, after.pixels));

  // The same run again gives the same mosaic: the generator is seeded.
  SetBackground(64, 48);
  ASSERT_TRUE(Run());
  EXPECT_TRUE(enginetest::SameLayer(expected.mosaic, doc->m_pWorkImage->pixels));
}

TEST_F(PhotoMosaicRun, ListOrderRepeatsTheEnabledMaterials) {
  Materials();
  doc->m_materialEnabled[0] = 0;  // switched off in the history bar
  Settings(10, 8, 5, 2, 2);
  doc->m_bCorrectBack = 0;
  const PixelLayer background(*doc->m_pWorkImage, doc->m_pWorkImage->pixels);
  const Expected expected = Reference(background);
  ASSERT_TRUE(Run());
  EXPECT_EQ(doc->m_tileMaterial, (std::vector<int>{1, 3, 4, 5, 1, 3, 4, 5, 1, 3}));
  EXPECT_TRUE(enginetest::SameLayer(expected.mosaic, doc->m_pWorkImage->pixels));
  EXPECT_EQ(doc->m_materialUseCount, (std::vector<int>{0, 3, 0, 3, 2, 2}));
}

TEST_F(PhotoMosaicRun, TileThatCannotBeReadIsDisabledAtItsFirstChoice) {
  Materials();
  Settings(10, 8, 12, 40, 0);  // 40 tile rows, more than one group of rows worked out ahead
  doc->m_nWeightR = 50, doc->m_nWeightG = 60, doc->m_nWeightB = 40;
  doc->m_nCandidateCount = 3;
  doc->m_bCorrectBack = 0;
  doc->m_bCorrectTiles = 1;
  doc->m_nTileCorrection = 70;
  // A background of gradients, so no two tiles have the same means.
  const auto gradients = [this] {
    SetBackground(64, 48);
    CQvImage& picture = *doc->m_pWorkImage;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        BYTE* p = picture.pixels + y * picture.Stride() + 3 * x;
        p[0] = static_cast<BYTE>(2 * x + y), p[1] = static_cast<BYTE>(200 - x - 2 * y), p[2] = static_cast<BYTE>(x + 2 * y);
      }
  };
  gradients();
  const PixelLayer background(*doc->m_pWorkImage, doc->m_pWorkImage->pixels);
  const int green = 1;
  const Expected expected = Reference(background, {green});
  ASSERT_GT(std::count(expected.tileMaterial.begin(), expected.tileMaterial.end(), 3), 0) << "blue is placed";

  // The green tile file is replaced by a picture of another size once the
  // tile means are being measured, before any tile is read; the history
  // lines are brought up to date every tile row or only at the end.
  const struct {
    int threads;
    bool pumpDue;
  } runs[] = {{1, true}, {2, false}, {0, true}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.threads);
    testsupport::PoolThreads pool(run.threads);
    gradients();
    std::fill(doc->m_materialEnabled.begin(), doc->m_materialEnabled.end(), 1);
    HookHost swapping;
    swapping.pumpDue = run.pumpDue;
    bool swapped = false;
    swapping.onPump = [&] {
      if (swapped || doc->m_tileMeanR.empty()) return;
      std::unique_ptr<CQvImage> other(Uniform(9, 8, RGB(1, 2, 3)));
      ASSERT_TRUE(other->SaveJpeg(doc->m_materialTempPaths[green].c_str()));
      swapped = true;
    };
    ASSERT_TRUE(Run());
    EXPECT_EQ(MessageTexts(swapping), std::vector<std::string>{kDoneMessage});
    EXPECT_TRUE(enginetest::SameLayer(expected.mosaic, doc->m_pWorkImage->pixels));
    EXPECT_EQ(doc->m_tileMaterial, expected.tileMaterial);
    EXPECT_EQ(doc->m_materialUseCount, expected.useCount);
    EXPECT_EQ(doc->m_materialEnabled, (std::vector<int>{1, 0, 0, 1, 1, 1}));
    EXPECT_EQ(doc->m_materialDistance, expected.distance) << "the last pick's working lists";
    EXPECT_EQ(doc->m_candidateMaterials, expected.candidates);
    ASSERT_NE(doc->m_pScratchImage, nullptr);
    EXPECT_TRUE(enginetest::SameLayer(expected.lastTile, doc->m_pScratchImage->pixels)) << "the last tile, tinted";
    // Every line with its count; green's was last written before it was
    // disabled, so it keeps its mark.
    EXPECT_EQ(HistoryLines(), MaterialLines(expected.useCount));
    EXPECT_EQ(frame->GetHistoryCurSel(), 5 - doc->m_tileMaterial.front());
  }
}

TEST_F(PhotoMosaicRun, CancelAtATileRowShowsTheBackgroundAgain) {
  Materials();
  const PixelLayer background(*doc->m_pWorkImage, doc->m_pWorkImage->pixels);
  HookHost cancelling;
  cancelling.pumpDue = false;  // the history lines are brought up to date only as the run ends
  // The processing dialog's cancel once three tile rows are placed.
  cancelling.onPump = [&] {
    if (doc->m_tileMaterial.size() == 3u * 12) cancelling.processing = false;
  };
  ASSERT_TRUE(Run());
  EXPECT_EQ(MessageTexts(cancelling), std::vector<std::string>{kCancelledMessage});
  ASSERT_EQ(doc->m_pWorkImage->width, 64);
  ASSERT_EQ(doc->m_pWorkImage->height, 48);
  EXPECT_TRUE(enginetest::SameLayer(background, doc->m_pWorkImage->pixels));
  EXPECT_EQ(doc->m_bShowingOriginal, 1);
  EXPECT_EQ(doc->m_bMosaicSaved, 0);
  EXPECT_EQ(doc->m_bBusy, 0);
  EXPECT_EQ(doc->m_tileMaterial.size(), 36u);
  int placed = 0;
  for (int n : doc->m_materialUseCount) placed += n;
  EXPECT_EQ(placed, 36);
  EXPECT_EQ(HistoryLines(), MaterialLines(doc->m_materialUseCount)) << "the counts reached";
  EXPECT_EQ(frame->GetHistoryCurSel(), 5 - doc->m_tileMaterial.back()) << "the last tile's material";
  for (const std::string& tile : doc->m_materialTempPaths) EXPECT_FALSE(FileExists(tile));
  EXPECT_FALSE(Enabled(ID_MOSAIC_BACK));
  EXPECT_FALSE(Enabled(ID_MOSAIC_FORWARD));
}

TEST_F(PhotoMosaicRun, EndsWithAMessageWhenNoMaterialCanBePlaced) {
  SetBackground(64, 48);
  Settings(10, 8, 6, 6, 0);
  const PixelLayer background(*doc->m_pWorkImage, doc->m_pWorkImage->pixels);
  // No material at all, then only pictures the kit cannot read: the
  // background stays as it is, for every method.
  ASSERT_TRUE(Run());
  AddBrokenMaterial("a.jpg");
  AddBrokenMaterial("b.jpg");
  ASSERT_TRUE(Run());
  // Materials that are no regular files (a pipe without a writer, a folder,
  // a device) are refused at once, not waited for.
  doc->ResetMaterialLists();
  const std::string pipe = WorkFolder() + "/pipe.jpg";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  doc->AppendMaterial(pipe, "pipe.jpg");
  doc->AppendMaterial(WorkFolder(), "folder.jpg");
  doc->AppendMaterial("/dev/zero", "zero.jpg");
  {
    testsupport::Watchdog watchdog("a pipe, a folder and a device as materials", std::chrono::seconds(30));
    ASSERT_TRUE(Run());
  }
  EXPECT_EQ(doc->m_materialEnabled, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(MessageTexts(host), (std::vector<std::string>(3, kNoMaterialMessage)));
  EXPECT_TRUE(enginetest::SameLayer(background, doc->m_pWorkImage->pixels));
  EXPECT_EQ(doc->m_bBusy, 0);

  // Tiles that cannot be read at the placing (a tile file of another size)
  // disable their materials until none is left, whatever the method.
  for (int mode : {0, 1, 2}) {
    doc->ResetMaterialLists();
    frame->ClearHistory();
    AddMaterial("x.jpg", 30, 20, RGB(10, 20, 30));
    AddMaterial("y.jpg", 30, 20, RGB(90, 20, 30));
    Settings(10, 8, 6, 6, mode);
    doc->m_nWeightR = doc->m_nWeightG = doc->m_nWeightB = 100;  // distances of 255 and more
    host.messages.clear();
    // The tile files are written as the preparation ends; each is replaced
    // by a picture of another size before the first tile is read.
    HookHost swapping;
    swapping.onPump = [&] {
      if (doc->m_tileMeanR.empty()) return;
      for (const std::string& tile : doc->m_materialTempPaths) {
        std::unique_ptr<CQvImage> other(Uniform(9, 8, RGB(1, 2, 3)));
        other->SaveJpeg(tile.c_str());
      }
    };
    ASSERT_TRUE(Run());
    EXPECT_EQ(MessageTexts(swapping), std::vector<std::string>{kNoMaterialMessage}) << mode;
    EXPECT_EQ(doc->m_materialEnabled, (std::vector<int>{0, 0})) << mode;
    EXPECT_TRUE(doc->m_tileMaterial.empty()) << mode;
    EXPECT_EQ(doc->m_pWorkImage->width, 64) << "the background again";
    EXPECT_EQ(doc->m_bBusy, 0);
  }
}

TEST_F(PhotoMosaicRun, StatesStayApartFromTheUndoHistory) {
  Materials();
  // Two undo steps recorded before the run.
  std::unique_ptr<CQvImage> step0(MakeImage(32, 24, 40)), step1(MakeImage(32, 24, 80));
  step0->SaveHistoryFile(doc->GetHistoryFileName(0).c_str());
  step1->SaveHistoryFile(doc->GetHistoryFileName(1).c_str());
  doc->m_nHistoryLast = doc->m_nHistoryPos = 1;
  ASSERT_TRUE(Run());
  const PixelLayer mosaic(*doc->m_pWorkImage, doc->m_pWorkImage->pixels);

  // Undo and redo still find their own steps...
  doc->OnEditUndo();
  EXPECT_TRUE(PixelsAre(*doc->m_pImage, 40));
  doc->OnEditRedo();
  EXPECT_TRUE(PixelsAre(*doc->m_pImage, 80));
  // ...and a step recorded after the run leaves the mosaic's states alone.
  step0->SaveHistoryFile(doc->GetHistoryFileName(0).c_str());
  ASSERT_TRUE(Enabled(ID_MOSAIC_BACK));
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_MOSAIC_BACK));
  EXPECT_EQ(doc->m_pWorkImage->width, 64);
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_MOSAIC_FORWARD));
  EXPECT_TRUE(enginetest::SameLayer(mosaic, doc->m_pWorkImage->pixels));
  EXPECT_EQ(doc->m_nHistoryLast, 1);

  // Closing the document removes the states with the history.
  const std::string folder = doc->m_strTempFolder;
  doc.reset();
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder)));
}

TEST_F(PhotoMosaicRun, OneCancelGivesOneMessageWhateverTheRunIsDoing) {
  Materials();
  const PixelLayer background(*doc->m_pWorkImage, doc->m_pWorkImage->pixels);
  long long pumps = 0;
  {
    ui::TestHost counting;
    ASSERT_TRUE(Run());
    ASSERT_EQ(MessageTexts(counting), std::vector<std::string>{kDoneMessage});
    pumps = counting.pumpCalls;
  }
  // The processing dialog's cancel at every pump of the run in turn: before
  // a material, inside the decode of a picture or of a tile, at a tile row,
  // while a state is written.
  for (long long at = 1; at <= pumps; ++at) {
    SCOPED_TRACE(at);
    SetBackground(64, 48);
    std::fill(doc->m_materialEnabled.begin(), doc->m_materialEnabled.end(), 1);
    ui::TestHost cancelling;
    cancelling.clearProcessingAfterPumps = at;
    ASSERT_TRUE(Run());
    const std::vector<std::string> texts = MessageTexts(cancelling);
    ASSERT_EQ(texts.size(), 1u);
    if (texts[0] == kDoneMessage) continue;  // the cancel came after the last check
    EXPECT_EQ(texts[0], kCancelledMessage);
    EXPECT_TRUE(enginetest::SameLayer(background, doc->m_pWorkImage->pixels));
    // Only the file that is no picture is ever found unreadable.
    doc->m_materialEnabled[2] = 1;
    EXPECT_EQ(doc->m_materialEnabled, std::vector<int>(6, 1));
  }
}

// The run's own files in a temporary folder that fills up: the background
// before the run, the tiles and the finished mosaic each in turn find no room.
class PhotoMosaicFullDisk : public PhotoMosaicTest {
 protected:
  // Tiles of 40 x 40 from pictures of texture (JPEG files of a few KB) on a
  // background of 8 x 8 (a state file of 200 bytes); the mosaic of 2 x 2
  // tiles is a state file of 19208 bytes.
  void SetUp() override {
    PhotoMosaicTest::SetUp();
    AddMaterial("red.jpg", 50, 50, RGB(200, 30, 20));
    AddMaterial("green.jpg", 60, 45, RGB(20, 180, 40));
    AddMaterial("blue.jpg", 45, 60, RGB(30, 40, 210));
    SetBackground(8, 8);
    Settings(40, 40, 2, 2, 0);
    const QString probe = QString::fromStdString(WriteMaterial("tile-size.jpg", 40, 40, RGB(200, 30, 20)));
    ASSERT_GT(QFileInfo(probe).size(), static_cast<qint64>(kRoomForTheBackground));
    ASSERT_LT(QFileInfo(probe).size(), static_cast<qint64>(kRoomForTheTiles));
    QFile::remove(probe);
  }

  // Runs with no file allowed to grow past `bytes`.
  void RunWithRoomFor(rlim_t bytes) {
    testsupport::FileSizeLimit full(bytes);
    ASSERT_TRUE(Run());
  }

  static constexpr rlim_t kRoomForTheBackground = 600;
  static constexpr rlim_t kRoomForTheTiles = 12000;
};

TEST_F(PhotoMosaicFullDisk, NoRoomForTheBackgroundOrTheTilesStopsTheRunNamingTheFolder) {
  const PixelLayer background(*doc->m_pWorkImage, doc->m_pWorkImage->pixels);
  const struct {
    rlim_t room;
    std::string folder;
    int backgroundStored;
  } cases[] = {
      {100, doc->m_strTempFolder, 0},
      {kRoomForTheBackground, doc->m_strScratchFolder, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    host.messages.clear();
    RunWithRoomFor(c.room);
    EXPECT_EQ(MessageTexts(host),
              std::vector<std::string>{std::string(res::cutout::IDS_SAVE_FAILED) + "\n" + c.folder});
    // The background as it was, no material taken for unreadable, and no
    // file left behind.
    ASSERT_EQ(doc->m_pWorkImage->width, 8);
    EXPECT_TRUE(enginetest::SameLayer(background, doc->m_pWorkImage->pixels));
    EXPECT_EQ(doc->m_materialEnabled, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(doc->m_bBusy, 0);
    EXPECT_EQ(doc->m_bOriginalSaved, c.backgroundStored);
    EXPECT_EQ(FileExists(doc->GetMosaicStateFileName(0)), c.backgroundStored == 1);
    EXPECT_FALSE(FileExists(doc->GetMosaicStateFileName(1)));
    for (const std::string& tile : doc->m_materialTempPaths) EXPECT_FALSE(FileExists(tile)) << tile;
  }

  // With room again every material is used.
  host.messages.clear();
  ASSERT_TRUE(Run());
  EXPECT_EQ(MessageTexts(host), std::vector<std::string>{kDoneMessage});
  EXPECT_EQ(doc->m_materialEnabled, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(doc->m_tileMaterial.size(), 4u);
}

TEST_F(PhotoMosaicFullDisk, AMosaicThatCannotBeStoredIsReportedAndKeptForForward) {
  const PixelLayer background(*doc->m_pWorkImage, doc->m_pWorkImage->pixels);
  RunWithRoomFor(kRoomForTheTiles);
  EXPECT_EQ(MessageTexts(host),
            std::vector<std::string>{std::string(res::cutout::IDS_SAVE_FAILED) + "\n" + doc->m_strTempFolder});
  // The mosaic is on show; no partial state is left.
  ASSERT_EQ(doc->m_pWorkImage->width, 80);
  const PixelLayer mosaic(*doc->m_pWorkImage, doc->m_pWorkImage->pixels);
  EXPECT_EQ(doc->m_tileMaterial.size(), 4u);
  EXPECT_EQ(doc->m_bShowingOriginal, 0);
  EXPECT_EQ(doc->m_bMosaicSaved, 0);
  EXPECT_FALSE(FileExists(doc->GetMosaicStateFileName(1)));

  // Back and forward, twice: the mosaic comes back each time.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_MOSAIC_BACK));
    EXPECT_TRUE(enginetest::SameLayer(background, doc->m_pWorkImage->pixels));
    EXPECT_FALSE(Enabled(ID_MOSAIC_BACK));
    ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_MOSAIC_FORWARD)) << round;
    ASSERT_EQ(doc->m_pWorkImage->width, 80);
    EXPECT_TRUE(enginetest::SameLayer(mosaic, doc->m_pWorkImage->pixels));
    EXPECT_FALSE(Enabled(ID_MOSAIC_FORWARD));
  }
  EXPECT_EQ(MessageTexts(host).size(), 1u);

  // A cancelled run from the background keeps the way forward to that mosaic.
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_MOSAIC_BACK));
  {
    ui::TestHost cancelling;
    cancelling.clearProcessingAfterPumps = 3;
    ASSERT_TRUE(Run());
    EXPECT_EQ(MessageTexts(cancelling), std::vector<std::string>{kCancelledMessage});
  }
  EXPECT_TRUE(enginetest::SameLayer(background, doc->m_pWorkImage->pixels));
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_MOSAIC_FORWARD));
  EXPECT_TRUE(enginetest::SameLayer(mosaic, doc->m_pWorkImage->pixels));

  // A run that stores its mosaic replaces the one kept in memory.
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_MOSAIC_BACK));
  host.messages.clear();
  ASSERT_TRUE(Run());
  EXPECT_EQ(MessageTexts(host), std::vector<std::string>{kDoneMessage});
  EXPECT_EQ(doc->m_bMosaicSaved, 1);
  EXPECT_FALSE(doc->m_pMosaicAside);
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_MOSAIC_BACK));
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_MOSAIC_FORWARD));
  EXPECT_TRUE(enginetest::SameLayer(mosaic, doc->m_pWorkImage->pixels)) << "the same settings, the same mosaic";
}
