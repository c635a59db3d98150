// The photo mosaic's material list: appended materials with tile files of
// their own, folders of pictures added through the folder command, tile
// loading and the colour statistics over the enabled materials.
#include <QDir>
#include <QFile>
#include <sys/stat.h>

#include "model/image/CQvImage.h"
#include "platform/ui/Modal.h"
#include "res/CaptureResources.h"
#include "res/DocumentResources.h"
#include "tests/tools/CaptureFixture.h"

namespace {

std::string Tail(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

void Touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

}  // namespace

TEST_F(CaptureTest, TileFilesAreNamedAfterTheMaterialAndNeverShared) {
  const struct {
    const char* name;
    const char* tile;
  } cases[] = {
      {"pic_000001.jpg", "mmp_pic_000001.tmp"},  {"a.jpeg", "mmp_a.jtmp"},
      {"000001.jpg", "mmp_000001.tmp"},          {"pic_000001.jpg", "mmp_2_pic_000001.tmp"},
      {"pic_000001.jpg", "mmp_3_pic_000001.tmp"}, {"2_pic_000001.jpg", "mmp_2_2_pic_000001.tmp"},
  };
  for (const auto& c : cases) {
    const int n = doc->AppendMaterial("/pictures/" + std::string(c.name), c.name);
    EXPECT_EQ(Tail(doc->m_materialTempPaths[n]), c.tile) << c.name;
    EXPECT_EQ(doc->m_materialTempPaths[n], doc->m_strScratchFolder + "/" + c.tile);
  }
  // After the list is emptied the names are free again.
  doc->ResetMaterialLists();
  doc->AppendMaterial("/pictures/pic_000001.jpg", "pic_000001.jpg");
  EXPECT_EQ(Tail(doc->m_materialTempPaths[0]), "mmp_pic_000001.tmp");
}

TEST_F(CaptureTest, FolderCommandAddsEveryJpegOfTheChosenFolder) {
  QDir dir(workDir.path());
  for (const char* name : {"b.jpg", "A.JPG", "c.jpeg", "d.png"}) Touch(dir.filePath(name));
  // Only regular files are pictures to take: a folder or a pipe whose name
  // matches is passed over (a pipe would block the tile's read).
  ASSERT_TRUE(dir.mkdir("sub.jpg"));
  ASSERT_EQ(mkfifo(dir.filePath("pipe.jpg").toStdString().c_str(), 0600), 0);
  std::string asked;
  ui::ScopedResponder answer([&](ui::ModalRequest& q) {
    if (q.kind != ui::ModalKind::Folder) return ui::IDCANCEL;
    asked = q.title;
    q.path = WorkFolder();
    return ui::IDOK;
  });
  view->m_nFrameCount = 4;

  ASSERT_TRUE(ui::router().ExecuteIfEnabled(res::ID_MOSAIC_ADD_FOLDER));
  EXPECT_EQ(asked, res::kAddFolderTitle);
  EXPECT_EQ(view->m_strAddFolder, WorkFolder());
  EXPECT_EQ(doc->m_materialNames, (std::vector<std::string>{"A.JPG", "b.jpg"}));
  EXPECT_EQ(doc->m_materialPaths[1], WorkFolder() + "/b.jpg");
  EXPECT_EQ(frame->GetHistoryCount(), 2);
  EXPECT_EQ(frame->GetHistoryItemText(0), "○   000000   b.jpg");
  EXPECT_EQ(frame->GetHistoryCurSel(), 0);  // the newest material's line
  EXPECT_EQ(view->m_nFrameCount, 4);

  // The same folder again: every picture twice, each with its own tile.
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(res::ID_MOSAIC_ADD_FOLDER));
  ASSERT_EQ(doc->m_materialNames.size(), 4u);
  EXPECT_EQ(doc->m_materialPaths[3], doc->m_materialPaths[1]);
  EXPECT_NE(doc->m_materialTempPaths[3], doc->m_materialTempPaths[1]);

  // Cancelled, or a folder without pictures: nothing.
  {
    ui::ScopedResponder cancel([](ui::ModalRequest&) { return ui::IDCANCEL; });
    doc->OnAddMaterialFolder();
  }
  view->m_strAddFolder = WorkFolder() + "/sub.jpg";
  view->AddFramesFromFolder();
  EXPECT_EQ(doc->m_materialNames.size(), 4u);
}

TEST_F(CaptureTest, LoadMaterialTileFillsTheScratchImageOrLeavesItEmpty) {
  doc->AppendMaterial(WorkFolder() + "/a.jpg", "a.jpg");
  doc->AppendMaterial(WorkFolder() + "/b.jpg", "b.jpg");
  std::unique_ptr<CQvImage> tile(MakeImage(7, 5, 3));
  ASSERT_TRUE(tile->SaveJpeg(doc->m_materialTempPaths[0].c_str()));
  doc->m_bBusy = 1;  // the photo mosaic's run sets it around the loads
  doc->m_pScratchImage = MakeImage(2, 2, 0);

  ASSERT_TRUE(doc->LoadMaterialTile(0));
  ASSERT_NE(doc->m_pScratchImage, nullptr);
  EXPECT_EQ(doc->m_pScratchImage->width, 7);
  EXPECT_EQ(doc->m_pScratchImage->height, 5);
  for (int n : {1, 2, -1}) {  // no tile file yet, past the end, before the start
    EXPECT_FALSE(doc->LoadMaterialTile(n)) << n;
    EXPECT_EQ(doc->m_pScratchImage, nullptr);
  }
}

TEST_F(CaptureTest, ColourStatisticsTakeOnlyTheEnabledMaterials) {
  const struct {
    std::vector<int> enabled;
    std::vector<double> values;
    double mean, max, min;
  } cases[] = {
      {{1, 0, 1}, {10.0, 200.0, 30.0}, 20.0, 30.0, 10.0},
      {{0, 0}, {10.0, 200.0}, 0.0, 0.0, 255.0},  // none enabled
      {{1, 1, 1}, {5.0, 7.0}, 6.0, 7.0, 5.0},    // a run cut short: only the measured ones
      {{1}, {0.0}, 0.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    doc->m_materialEnabled = c.enabled;
    doc->m_materialMeanR = doc->m_materialMeanG = doc->m_materialMeanB = c.values;
    for (double v : {doc->AverageMaterialRed(), doc->AverageMaterialGreen(), doc->AverageMaterialBlue()})
      EXPECT_DOUBLE_EQ(v, c.mean);
    for (double v : {doc->MaxMaterialRed(), doc->MaxMaterialGreen(), doc->MaxMaterialBlue()}) EXPECT_DOUBLE_EQ(v, c.max);
    for (double v : {doc->MinMaterialRed(), doc->MinMaterialGreen(), doc->MinMaterialBlue()}) EXPECT_DOUBLE_EQ(v, c.min);
  }
  // Each colour reads its own list.
  doc->m_materialEnabled = {1};
  doc->m_materialMeanR = {1.0};
  doc->m_materialMeanG = {2.0};
  doc->m_materialMeanB = {3.0};
  EXPECT_EQ(doc->MaxMaterialRed() + 10 * doc->MaxMaterialGreen() + 100 * doc->MaxMaterialBlue(), 321.0);
  EXPECT_EQ(doc->MinMaterialRed() + 10 * doc->MinMaterialGreen() + 100 * doc->MinMaterialBlue(), 321.0);
  EXPECT_EQ(doc->AverageMaterialRed() + 10 * doc->AverageMaterialGreen() + 100 * doc->AverageMaterialBlue(), 321.0);
}
