// The document's life cycle, temporary folder, history names, undo and
// redo, the photo mosaic's list commands and the command map.
#include <sys/stat.h>

#include <QFileInfo>

#include <cstdio>
#include <fstream>

#include "app/CMainFrame.h"
#include "platform/core/Paths.h"
#include "tests/model/document/DocumentFixture.h"
#include "platform/ui/Commands.h"
#include "res/DocumentResources.h"
#include "res/ShellResources.h"
#include "views/CSorrelinView.h"

namespace {

// This makes a small placeholder file, so the cleanup checks have real files to remove.
void WriteFile(const std::string& path, const char* text = "x") {
  std::ofstream(path, std::ios::binary) << text;
}

bool Exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

}  // namespace

// Construction registers the document in g_pDoc and reads the sensitivity and colours from the
// empty profile. Destroying the document clears g_pDoc.
TEST_F(DocumentTest, ConstructionReadsTheProfileAndSetsEveryDefault) {
  {
    CSorrelinDoc& d = MakeDocument();
    EXPECT_EQ(g_pDoc, &d);
    EXPECT_EQ(d.m_nLimitDistance, 10);
    EXPECT_EQ(d.m_backColor.ToColorRef(), 0xFFFFFFu);
    EXPECT_EQ(d.m_pointColor.ToColorRef(), 0xFFFFFFu);
    EXPECT_EQ(d.m_lineColor.ToColorRef(), 0u);
    EXPECT_EQ(d.m_nCurPoint, -1);
    EXPECT_EQ(d.m_nHistoryPos, -1);
    EXPECT_EQ(d.m_nHistoryLast, -1);
    EXPECT_EQ(d.m_bBusy, 0);
    EXPECT_EQ(d.m_bCutDone, 0);
    EXPECT_EQ(d.m_bShowingOriginal, 1);
    EXPECT_EQ(d.m_nRegionEditState, 0);
    EXPECT_EQ(d.m_bSolidSizeEnabled, 1);
    EXPECT_EQ(d.m_pImage, nullptr);
    EXPECT_EQ(d.m_pWorkImage, nullptr);
    EXPECT_EQ(d.m_pScratchImage, nullptr);
    // The scratch folder starts out as the document's own temporary folder.
    EXPECT_EQ(d.m_strScratchFolder, d.m_strTempFolder);
    EXPECT_EQ(d.m_strWorkFolder, "");
    EXPECT_TRUE(d.m_rgnHitBand.IsEmpty());
    // Photo-mosaic settings.
    EXPECT_EQ(d.m_nMosaicMode, 0);
    // Only the sums are checked: each of the three flags is 1, and the weights add up to 150.
    EXPECT_EQ(d.m_bKeepBackAspect + d.m_bKeepTileAspect + d.m_bCorrectBack, 3);
    EXPECT_EQ(d.m_bCorrectTiles, 0);
    EXPECT_EQ(d.m_nWeightR + d.m_nWeightG + d.m_nWeightB, 150);
    EXPECT_EQ(d.m_nCandidateCount, 20);
    EXPECT_EQ(d.m_nTileCorrection, 100);
    EXPECT_EQ(d.m_nBackCorrection, 100);
  }
  doc.reset();
  EXPECT_EQ(g_pDoc, nullptr);

  // Colours come from the profile with red in the low byte.
  ui::WriteProfileInt("c_limit_distance", "c_limit_distance", 4);
  // Red is the low byte: 0x00332211 reads as red 0x11, green 0x22 and blue 0x33. 0xFF gives pure
  // red, and 0xFF0000 gives blue 255.
  ui::WriteProfileInt("color", "back_color", 0x00332211);
  ui::WriteProfileInt("color", "point_base", 0x000000FF);
  ui::WriteProfileInt("color", "line_base", 0x00FF0000);
  CSorrelinDoc& d = MakeDocument();
  EXPECT_EQ(d.m_nLimitDistance, 4);
  EXPECT_EQ(d.m_backColor.red, 0x11);
  EXPECT_EQ(d.m_backColor.green, 0x22);
  EXPECT_EQ(d.m_backColor.blue, 0x33);
  EXPECT_EQ(d.m_pointColor.red, 255);
  EXPECT_EQ(d.m_pointColor.blue, 0);
  EXPECT_EQ(d.m_lineColor.blue, 255);
}

TEST_F(DocumentTest, ProfileValuesOutsideTheirRangesAreHeldInside) {
  // The sensitivity bounds the hit bands every press in a point view tries:
  // unbounded, 2147483647 froze the program at the first missed click.
  const struct {
    const char* stored;
    int sensitivity;
    COLORREF colour;
  } cases[] = {
      {"2147483647", 50, 0xFFFFFF},
      {"51", 50, 51},
      {"-7", 1, 0xFFFFF9},
      {"0", 1, 0},
      {"0x10", 10, 0xFFFFFF},  // no whole number: the defaults
      {"ten", 10, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // WriteString stores the raw text, so values that are not numbers reach the document's parser.
    profile.WriteString("c_limit_distance", "c_limit_distance", c.stored);
    profile.WriteString("color", "back_color", c.stored);
    // Only construction reads the profile, so each case needs a new document.
    doc.reset();
    CSorrelinDoc& d = MakeDocument();
    EXPECT_EQ(d.m_nLimitDistance, c.sensitivity);
    EXPECT_EQ(d.m_backColor.ToColorRef(), c.colour);
  }
}

TEST_F(DocumentTest, TemporaryFolderIsPrivateAndNamesTheHistoryFiles) {
  CSorrelinDoc& d = MakeDocument();
  ASSERT_FALSE(d.m_strTempFolder.empty());
  const QFileInfo folder(QString::fromStdString(d.m_strTempFolder));
  EXPECT_TRUE(folder.isDir());
  // The folder sits directly under the fixture's tempRoot, and 0700 gives access to the owner
  // alone.
  EXPECT_EQ(folder.absolutePath(), QFileInfo(tempRoot.path()).absoluteFilePath());
  EXPECT_TRUE(folder.fileName().startsWith(QStringLiteral("Zanthorp-")));
  struct stat st {};
  ASSERT_EQ(stat(d.m_strTempFolder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // History files are named folder + "/zbwpx_temp_" + step + ".tmp" for any int step, -1 included.
  EXPECT_EQ(d.GetHistoryFileName(3), d.m_strTempFolder + "/zbwpx_temp_3.tmp");
  EXPECT_EQ(d.GetHistoryFileName(-1), d.m_strTempFolder + "/zbwpx_temp_-1.tmp");
  EXPECT_EQ(d.GetHistoryFileName(0), d.m_strTempFolder + "/zbwpx_temp_0.tmp");

  // A second document never shares the folder.
  CSorrelinDoc other;
  // Each document makes its own folder, and the newest document takes over g_pDoc.
  EXPECT_NE(other.m_strTempFolder, d.m_strTempFolder);
  EXPECT_EQ(g_pDoc, &other);
}

TEST_F(DocumentTest, ClosingLeavesNoHistoryFileAndNoFolder) {
  // Each case writes history files for steps firstFile..lastFile, which includes the scratch file
  // -1. It also writes both mosaic states and one tile file listed in m_materialTempPaths beside a
  // path with no file. Closing must still leave tempRoot empty.
  struct Case {
    int last;         // m_nHistoryLast at close
    int firstFile;    // files written for steps firstFile..lastFile
    int lastFile;
  };
  // Steps 0 to 5; no step but the scratch file. The photo mosaic's states
  // and a tile file besides.
  for (const Case& c : {Case{5, -1, 5}, Case{-1, -1, -1}}) {
    CSorrelinDoc& d = MakeDocument();
    for (int step = c.firstFile; step <= c.lastFile; ++step) WriteFile(d.GetHistoryFileName(step));
    for (int which : {0, 1}) WriteFile(d.GetMosaicStateFileName(which));
    // Setting m_nHistoryLast and m_nHistoryPos tells closing which steps to delete.
    d.m_nHistoryLast = c.last;
    d.m_nHistoryPos = c.last;
    const std::string tile = JoinPath(d.m_strScratchFolder, "mmp_pic_000001.tmp");
    WriteFile(tile);
    d.m_materialTempPaths = {tile, JoinPath(d.m_strScratchFolder, "mmp_missing.tmp")};
    doc.reset();
    EXPECT_TRUE(TempEntries().isEmpty()) << "last " << c.last << ": " << TempEntries().join(' ').toStdString();
  }
}

TEST_F(DocumentTest, DeleteMosaicTempFilesKeepsTheList) {
  CSorrelinDoc& d = MakeDocument();
  const std::string a = JoinPath(d.m_strScratchFolder, "mmp_a.jtmp");
  const std::string b = JoinPath(d.m_strScratchFolder, "mmp_b.tmp");
  WriteFile(a);
  // The list has a repeated path and a path with no file. Deleting still removes a and leaves the
  // three entries in place.
  d.m_materialTempPaths = {a, b, a};
  d.DeleteMosaicTempFiles();
  EXPECT_FALSE(Exists(a));
  EXPECT_EQ(d.m_materialTempPaths.size(), 3u);
}

TEST_F(DocumentTest, FreshDocumentRefusesUndoAndRedoWithTheirMessages) {
  CSorrelinDoc& d = MakeDocument();
  // A new document has no steps, so both commands refuse with their messages and the positions
  // stay at -1.
  d.OnEditUndo();
  d.OnEditRedo();
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].text, "初期状態です。元に戻せません。");
  EXPECT_EQ(host.messages[1].text, "最新状態です。やり直せません。");
  EXPECT_EQ(d.m_nHistoryPos, -1);
  EXPECT_EQ(d.m_nHistoryLast, -1);
}

namespace {

// Records step `seed` of a w x h image the way an effect command does.
void RecordStep(CSorrelinDoc& d, int w, int h, int seed) {
  delete d.m_pImage;
  d.m_pImage = MakeImage(w, h, seed);
  // An effect sets m_nHistoryLast to the new position, so any redo steps past it are dropped. The
  // file is then written under that step's name.
  ++d.m_nHistoryPos;
  d.m_nHistoryLast = d.m_nHistoryPos;
  d.m_pImage->SaveHistoryFile(d.GetHistoryFileName(d.m_nHistoryLast).c_str());
}

}  // namespace

TEST_F(DocumentTest, UndoAndRedoWalkThreeStepsAndSelectTheirLines) {
  CMainFrame frame;
  ASSERT_TRUE(frame.LoadFrame());
  CSorrelinDoc& d = MakeDocument();
  for (int step = 0; step < 3; ++step) {
    RecordStep(d, 5, 2, 10 * step);
    frame.InsertHistoryStep("step " + std::to_string(step), step);
  }
  frame.AddHistoryText("opened");  // a line at the top must not shift the steps
  ASSERT_EQ(d.m_nHistoryPos, 2);

  struct Move {
    bool undo;
    int pos;          // position afterwards
    const char* msg;  // message shown, or nullptr
  };
  // Undo goes 2 to 1 to 0, and a third undo is refused. Redo goes back to 2, and a third redo is
  // refused.
  const Move moves[] = {{true, 1, nullptr}, {true, 0, nullptr}, {true, 0, "初期状態です。元に戻せません。"},
                        {false, 1, nullptr}, {false, 2, nullptr}, {false, 2, "最新状態です。やり直せません。"}};
  ASSERT_NE(g_pMainView, nullptr);
  for (const Move& m : moves) {
    host.messages.clear();
    // This is reset on each move, so the check below shows a successful step switches the view to
    // DISPLAY_COMPOSITE, while a refused one leaves it alone.
    g_pMainView->m_nDisplayMode = DISPLAY_BASE;
    m.undo ? d.OnEditUndo() : d.OnEditRedo();
    EXPECT_EQ(g_pMainView->m_nDisplayMode, m.msg ? DISPLAY_BASE : DISPLAY_COMPOSITE);
    EXPECT_EQ(d.m_nHistoryPos, m.pos);
    // Step pos was recorded with seed 10 * pos, so this shows the image was read back from that
    // step's file.
    EXPECT_TRUE(PixelsAre(*d.m_pImage, 10 * m.pos)) << "at " << m.pos;
    EXPECT_EQ(frame.GetHistoryItemText(frame.GetHistoryCurSel()), "step " + std::to_string(m.pos));
    if (m.msg) {
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].text, m.msg);
    } else {
      EXPECT_TRUE(host.messages.empty());
    }
    // The three step lines plus "opened" stay in the list. Moving only changes the selection.
    EXPECT_EQ(frame.GetHistoryCount(), 4);
  }
  doc.reset();
}

TEST_F(DocumentTest, UnreadableStepChangesNothing) {
  CSorrelinDoc& d = MakeDocument();
  for (int step = 0; step < 3; ++step) RecordStep(d, 4, 3, step);
  // Step 1 gone, step 0 cut short.
  std::remove(d.GetHistoryFileName(1).c_str());
  std::ofstream(d.GetHistoryFileName(0), std::ios::binary | std::ios::trunc) << "short";

  d.OnEditUndo();
  EXPECT_EQ(d.m_nHistoryPos, 2);
  EXPECT_TRUE(PixelsAre(*d.m_pImage, 2));
  d.m_nHistoryPos = 1;  // as if step 1 were shown, then undo to the short step 0
  d.OnEditUndo();
  EXPECT_EQ(d.m_nHistoryPos, 1);
  EXPECT_TRUE(PixelsAre(*d.m_pImage, 2));
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].text, "ファイルを開けませんでした。");
  EXPECT_EQ(host.messages[1].text, "ファイルを開けませんでした。");
}

TEST_F(DocumentTest, StepOfAnotherSizeBringsTheCutImageToTheImageSize) {
  CSorrelinDoc& d = MakeDocument();
  // Undoing from the 6 x 4 step 1 to the 2 x 3 step 0 changes the size.
  RecordStep(d, 2, 3, 7);  // step 0: 2 x 3
  RecordStep(d, 6, 4, 9);  // step 1: 6 x 4, shown now
  d.m_pImage->basePixels = d.m_pImage->AllocLayer(true);
  d.m_pImage->overPixels = d.m_pImage->AllocLayer(true);
  d.m_pWorkImage = MakeImage(6, 4, 1);
  d.m_pWorkImage->basePixels = d.m_pWorkImage->AllocLayer(true);
  d.m_pWorkImage->overPixels = d.m_pWorkImage->AllocLayer(true);
  d.m_pScratchImage = MakeImage(6, 4, 1);
  d.m_bCutDone = 1;
  d.m_nRegionEditState = -1;  // a confirmed edit of the 6 x 4 picture

  // The image comes back at 2 x 3 without base or over layers. The work image is rebuilt at that
  // size from the image, with no base layer. The scratch image is resized with its pixels freed.
  // The cut and the region-edit state are cleared.
  d.OnEditUndo();
  ASSERT_EQ(d.m_nHistoryPos, 0);
  const CQvImage& image = *d.m_pImage;
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 3);
  EXPECT_TRUE(PixelsAre(image, 7));
  EXPECT_EQ(image.basePixels, nullptr);
  EXPECT_EQ(image.overPixels, nullptr);
  const CQvImage& work = *d.m_pWorkImage;
  EXPECT_EQ(work.width, 2);
  EXPECT_EQ(work.height, 3);
  EXPECT_EQ(work.basePixels, nullptr);
  EXPECT_TRUE(PixelsAre(work, 7));
  ASSERT_NE(work.overPixels, nullptr);
  // The piece layer is a copy of the whole picture, as before any cut.
  EXPECT_EQ(std::memcmp(work.overPixels, image.pixels, image.LayerBytes()), 0);
  EXPECT_EQ(d.m_pScratchImage->width, 2);
  EXPECT_EQ(d.m_pScratchImage->pixels, nullptr);
  EXPECT_EQ(d.m_bCutDone, 0);
  EXPECT_EQ(d.m_nRegionEditState, 0);  // nothing of it is left to take back

  // A step of the same size keeps the cut.
  d.m_bCutDone = 1;
  // This records a new step 1 at the same 2 x 3, so undoing back to step 0 keeps m_bCutDone.
  RecordStep(d, 2, 3, 11);
  d.OnEditUndo();
  EXPECT_EQ(d.m_bCutDone, 1);
  EXPECT_TRUE(PixelsAre(*d.m_pWorkImage, 7));
}

TEST_F(DocumentTest, NewDocumentKeepsPointsImagesAndHistory) {
  CSorrelinDoc& d = MakeDocument();
  d.AppendPoint(1, 2, 3, 4, 5);
  RecordStep(d, 3, 3, 5);
  CQvImage* image = d.m_pImage;
  // g_pDoc is cleared so the check below shows that OnNewDocument registers the document again.
  g_pDoc = nullptr;
  EXPECT_TRUE(d.OnNewDocument());
  EXPECT_EQ(g_pDoc, &d);
  EXPECT_EQ(d.GetTitle(), "無題");
  EXPECT_EQ(d.GetPointCount(), 1);
  EXPECT_EQ(d.m_pImage, image);
  // Points, image and history position survive OnNewDocument. Only the title is set, to "無題".
  EXPECT_EQ(d.m_nHistoryPos, 0);
}

TEST_F(DocumentTest, CommandMapRoutesTheCoreIdsAndTheirUpdates) {
  CSorrelinDoc& d = MakeDocument();
  ui::router().SetDocument(&d);
  auto enabled = [](UINT id) { return ui::router().Update(id).enabled; };

  // Undo and redo reach the document through the router and give a new document's two refusal
  // messages.
  EXPECT_TRUE(ui::router().Execute(res::ID_EDIT_UNDO_STEP));
  EXPECT_TRUE(ui::router().Execute(res::ID_EDIT_REDO_STEP));
  EXPECT_EQ(host.messages.size(), 2u);
  // Each of these ids runs without adding a message.
  for (UINT id : res::kDocumentEmptyHookIds) EXPECT_TRUE(ui::router().Execute(id)) << id;
  EXPECT_EQ(host.messages.size(), 2u);
  EXPECT_TRUE(enabled(65535));
  EXPECT_TRUE(enabled(res::ID_POINT_REINSERT));

  // Without an image: compose mode, undo and redo off; no points: delete all off.
  EXPECT_FALSE(enabled(res::ID_COMPOSE_MODE));
  EXPECT_FALSE(enabled(res::ID_EDIT_UNDO_STEP));
  EXPECT_FALSE(enabled(res::ID_POINT_DELETE_ALL));
  d.AppendPoint(0, 0, 0, 0, 0);
  EXPECT_TRUE(enabled(res::ID_POINT_DELETE_ALL));

  for (int step = 0; step < 2; ++step) RecordStep(d, 2, 2, step);
  EXPECT_TRUE(enabled(res::ID_COMPOSE_MODE));
  EXPECT_TRUE(enabled(res::ID_EDIT_UNDO_STEP));
  EXPECT_FALSE(enabled(res::ID_EDIT_REDO_STEP));  // at the last step
  // Compose mode disables both its own command and undo.
  d.m_bComposeMode = 1;
  EXPECT_FALSE(enabled(res::ID_COMPOSE_MODE));
  EXPECT_FALSE(enabled(res::ID_EDIT_UNDO_STEP));
  d.m_bComposeMode = 0;
  d.m_nHistoryPos = 0;
  // At step 0 nothing is left to undo, and step 1 is there to redo.
  EXPECT_FALSE(enabled(res::ID_EDIT_UNDO_STEP));  // at step 0
  EXPECT_TRUE(enabled(res::ID_EDIT_REDO_STEP));

  // Open-image family: off while busy or capturing.
  CSorrelinView view;
  for (UINT id : {res::ID_FILE_OPEN_BACK_IMAGE, res::ID_MOSAIC_ADD_FOLDER, res::ID_MOSAIC_CLEAR_MATERIALS}) {
    EXPECT_TRUE(enabled(id));
    d.m_bBusy = 1;
    EXPECT_FALSE(enabled(id));
    d.m_bBusy = 0;
    view.m_bCapturing = 1;
    EXPECT_FALSE(enabled(id));
    view.m_bCapturing = 0;
  }
  ui::router().SetDocument(nullptr);
}

TEST_F(DocumentTest, BusyDocumentIgnoresCommandsThatChangeIt) {
  CSorrelinDoc& d = MakeDocument();
  for (int step = 0; step < 2; ++step) RecordStep(d, 2, 2, step);
  d.m_nHistoryPos = 0;
  d.AppendPoint(1, 1, 0, 0, 0);
  d.AppendPoint(2, 2, 0, 0, 0);
  d.m_materialPaths = {"a.jpg"};
  d.m_materialNames = {"a.jpg"};
  // m_bBusy is set only after the set-up, so the set-up itself is not ignored.
  d.m_bBusy = 1;

  d.OnEditRedo();
  d.OnEditUndo();
  d.OnReinsertPoint();
  d.OnDeleteAllPoints();
  d.OnClearMaterials();
  // None of the five commands changed the history, the image, the points or the material lists,
  // and none showed a message.
  EXPECT_EQ(d.m_nHistoryPos, 0);
  EXPECT_TRUE(PixelsAre(*d.m_pImage, 1));
  EXPECT_EQ(d.GetPointCount(), 2);
  EXPECT_EQ(d.m_materialPaths.size(), 1u);
  EXPECT_NE(d.m_pImage, nullptr);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(DocumentTest, ClearMaterialsEmptiesTheListsTheHistoryAndTheImage) {
  CMainFrame frame;
  ASSERT_TRUE(frame.LoadFrame());
  CSorrelinDoc& d = MakeDocument();
  RecordStep(d, 2, 2, 0);
  d.m_materialNames = {"a.jpg", "b.jpg"};
  d.m_materialPaths = {"/x/a.jpg", "/x/b.jpg"};
  d.m_materialTempPaths = {"t1", "t2"};
  d.m_materialEnabled = {1, 0};
  d.m_materialUseCount = {3, 4};
  d.m_materialMeanR = {1.0, 2.0};
  // These two lines stand for the two materials, the only lines in the history list.
  frame.AddHistoryEntry(0);
  frame.AddHistoryEntry(1);

  // The folder command selects the newest material's line, the top one
  // while the list holds only material lines.
  d.OnAddMaterialFolder();
  EXPECT_EQ(frame.GetHistoryCurSel(), 0);

  d.OnClearMaterials();
  EXPECT_TRUE(d.m_materialNames.empty() && d.m_materialPaths.empty() && d.m_materialTempPaths.empty() &&
              d.m_materialEnabled.empty() && d.m_materialUseCount.empty());
  EXPECT_EQ(d.m_materialMeanR.size(), 2u);  // the next run empties it
  // Clearing empties the history list and deletes the image, leaving m_pImage null.
  EXPECT_EQ(frame.GetHistoryCount(), 0);
  EXPECT_EQ(d.m_pImage, nullptr);
  d.OnAddMaterialFolder();  // nothing to select
  // With the list empty, the selection is -1.
  EXPECT_EQ(frame.GetHistoryCurSel(), -1);
  doc.reset();
}
