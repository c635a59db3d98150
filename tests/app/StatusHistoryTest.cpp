// The status bar's progress and texts and the history list: list-box
// semantics, undo steps addressed by step number, and the frame entries of
// the photo mosaic and capture.
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

#include "model/document/CSorrelinDoc.h"
#include "res/ShellResources.h"
#include "tests/app/ShellFixture.h"
#include "views/CDKPView.h"

namespace {

// Collects every history line from top to bottom.
std::vector<std::string> Lines(const CMainFrame* frame) {
  std::vector<std::string> lines;
  for (int i = 0; i < frame->GetHistoryCount(); ++i) lines.push_back(frame->GetHistoryItemText(i));
  return lines;
}

// Gives the index of the one selected line, or -1 when none is selected. It also fails the test
// when more than one line is selected, so every caller checks the single-selection rule.
int Selected(const CMainFrame* frame) {
  int selected = -1;
  for (int i = 0; i < frame->GetHistoryCount(); ++i) {
    if (frame->IsHistoryItemSelected(i)) {
      EXPECT_EQ(selected, -1) << "more than one line selected";
      selected = i;
    }
  }
  return selected;
}

// Fills the document's three per-material vectors. The enabled flags are sized from the use
// counts, so all three stay the same length and start enabled.
void SetMaterials(const std::vector<int>& useCounts, const std::vector<std::string>& names) {
  g_pDoc->m_materialUseCount = useCounts;
  g_pDoc->m_materialNames = names;
  g_pDoc->m_materialEnabled.assign(useCounts.size(), 1);
}

}  // namespace

// The position is kept inside the range each time the range changes. With 150 in range 0–200 it
// stays 150. Narrowing to 0–100 lowers it to 100. Moving to 300–400 raises it to 300. Setting 1000
// then gives the new maximum, 400.
TEST_F(ShellTest, ProgressRangeKeepsThePositionLimited) {
  CMainFrame* frame = Start();
  frame->SetProgressRange(0, 200);
  frame->SetProgressPos(150);
  frame->SetProgressRange(0, 200);
  EXPECT_EQ(frame->GetProgressPos(), 150);
  EXPECT_EQ(frame->m_progress->value(), 150);
  frame->SetProgressRange(0, 100);
  EXPECT_EQ(frame->GetProgressPos(), 100);
  EXPECT_EQ(frame->m_progress->value(), 100);
  frame->SetProgressRange(300, 400);
  EXPECT_EQ(frame->GetProgressPos(), 300);
  frame->SetProgressPos(1000);
  EXPECT_EQ(frame->GetProgressPos(), 400);
  EXPECT_EQ(frame->m_progress->maximum(), 400);
}

TEST_F(ShellTest, ShowProgressRevealsTheBarAndEmptiesTheTilePosition) {
  CMainFrame* frame = Start();
  EXPECT_FALSE(frame->IsProgressVisible());
  // y counts from the bottom row: with 10 rows, row 0 shows as 10 − 1 − 0 = 9, while x is the
  // column as is.
  g_pDoc->m_nTileRows = 10;
  g_pDKPView->m_nTileCol = 3;
  g_pDKPView->m_nTileRow = 0;
  frame->ShowTilePosition();
  EXPECT_EQ(frame->m_positionText->text().toStdString(), "x=3 , y=9");

  frame->SetOperationText("ぼかし");
  frame->ShowProgress();
  EXPECT_TRUE(frame->m_positionText->text().isEmpty());
  EXPECT_TRUE(frame->IsProgressVisible());
  EXPECT_EQ(frame->m_operationText->text().toStdString(), "ぼかし");

  // A hidden status bar hides the progress with it.
  ui::router().Execute(res::ID_VIEW_STATUSBAR_SHOW);
  EXPECT_FALSE(frame->IsProgressVisible());
}

TEST_F(ShellTest, HistoryListKeepsListBoxSemantics) {
  CMainFrame* frame = Start();
  EXPECT_FALSE(frame->m_historyList->isEnabled());
  // Insertion follows list-box rules. Here a goes in at 0, c is appended for -1, and b goes in at
  // 1, giving a, b, c. Index 4 is past a count of 3 and -2 is below -1, so both are ignored.
  frame->InsertHistoryItem("a", 0);
  frame->InsertHistoryItem("c", -1);
  frame->InsertHistoryItem("b", 1);
  frame->InsertHistoryItem("past the end", 4);
  frame->InsertHistoryItem("below -1", -2);
  EXPECT_EQ(Lines(frame), (std::vector<std::string>{"a", "b", "c"}));

  frame->SetHistoryCurSel(2);
  EXPECT_EQ(Selected(frame), 2);
  frame->SetHistoryCurSel(-1);
  EXPECT_EQ(Selected(frame), -1);

  // Indexes 3 and -1 are out of range for three lines and delete nothing.
  frame->DeleteHistoryItem(3);
  frame->DeleteHistoryItem(-1);
  EXPECT_EQ(frame->GetHistoryCount(), 3);
  frame->DeleteHistoryItem(1);
  EXPECT_EQ(Lines(frame), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(frame->GetHistoryItemText(5), "");

  // Free text always goes in at the top, row 0.
  frame->AddHistoryText("top");
  EXPECT_EQ(frame->GetHistoryItemText(0), "top");
  frame->ClearHistory();
  EXPECT_EQ(frame->GetHistoryCount(), 0);
}

TEST_F(ShellTest, UndoStepsKeepTheirLinesWhenLinesAreAddedAtTheTop) {
  CMainFrame* frame = Start();
  // Step numbers are counted among the step lines only. "open b.jpg" added at the top shifts every
  // row down one, yet step 2 still lands right after step 1.
  frame->AddHistoryText("open a.jpg");
  frame->InsertHistoryStep("ぼかし", 0);
  frame->InsertHistoryStep("シャープ", 1);
  frame->AddHistoryText("open b.jpg");
  frame->InsertHistoryStep("モザイク", 2);
  EXPECT_EQ(Lines(frame),
            (std::vector<std::string>{"open b.jpg", "open a.jpg", "ぼかし", "シャープ", "モザイク"}));

  frame->SelectHistoryStep(1);
  EXPECT_EQ(frame->GetHistoryItemText(Selected(frame)), "シャープ");

  // Dropping the redo steps from the highest down removes exactly them.
  frame->DeleteHistoryStep(2);
  frame->DeleteHistoryStep(1);
  EXPECT_EQ(Lines(frame), (std::vector<std::string>{"open b.jpg", "open a.jpg", "ぼかし"}));
  frame->InsertHistoryStep("レベル補正", 1);
  frame->SelectHistoryStep(1);
  EXPECT_EQ(frame->GetHistoryItemText(Selected(frame)), "レベル補正");

  // A step beyond the recorded ones adds nothing.
  frame->InsertHistoryStep("gap", 5);
  EXPECT_EQ(frame->GetHistoryCount(), 4);

  // A top line removed by position moves the steps up with it.
  frame->DeleteHistoryItem(0);
  frame->SelectHistoryStep(0);
  EXPECT_EQ(frame->GetHistoryItemText(Selected(frame)), "ぼかし");
  frame->ClearHistory();
  frame->InsertHistoryStep("first", 0);
  EXPECT_EQ(Lines(frame), std::vector<std::string>{"first"});
}

TEST_F(ShellTest, TheHistoryListFillsItsBarWhenTheFrameIsResized) {
  CMainFrame* frame = Start();
  // After the bar is shown and the frame is un-maximized and resized, the list must fill the bar's
  // full height and all but its last 3 pixels of width.
  ui::router().Execute(res::ID_VIEW_HISTORY_SHOW);
  frame->setWindowState(Qt::WindowNoState);
  frame->resize(700, 500);
  QApplication::processEvents();
  const QWidget* bar = frame->m_wndHistoryBar->widget();
  EXPECT_EQ(frame->m_historyList->geometry(), QRect(0, 0, bar->width() - 3, bar->height()));
}

TEST_F(ShellTest, TheHistoryListFillsItsBarWhenTheBarIsShown) {
  CMainFrame* frame = Start();
  frame->setWindowState(Qt::WindowNoState);
  frame->resize(900, 600);
  QApplication::processEvents();
  ui::router().Execute(res::ID_VIEW_HISTORY_SHOW);
  QApplication::processEvents();
  const QWidget* bar = frame->m_wndHistoryBar->widget();
  // In a frame 600 high the bar must have a real height. A tiny bar would let the geometry check
  // pass trivially.
  EXPECT_GT(bar->height(), 300);
  EXPECT_EQ(frame->m_historyList->geometry(), QRect(0, 0, bar->width() - 3, bar->height()));
}

// ○ marks an enabled flag and × a disabled one. The count is zero-padded to six digits, so a
// seven-digit count such as 1234567 is shown whole. Three spaces separate the fields. The value 5
// passed as a BOOL counts as enabled like TRUE.
TEST_F(ShellTest, FormatHistoryEntryPadsTheUseCount) {
  Start();
  SetMaterials({42, 0, 1234567, 999999}, {"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
  const struct {
    int n;
    BOOL enabled;
    const char* line;
  } cases[] = {
      {0, TRUE, "○   000042   a.jpg"},
      {1, TRUE, "○   000000   b.jpg"},
      {2, FALSE, "×   1234567   c.jpg"},
      {3, 5, "○   999999   d.jpg"},
  };
  for (const auto& c : cases) EXPECT_EQ(g_pMainFrame->FormatHistoryEntry(c.n, c.enabled), c.line) << c.n;
}

TEST_F(ShellTest, FrameEntriesAreAddedAtTheTopAndAddressedFromTheEnd) {
  CMainFrame* frame = Start();
  SetMaterials({1, 2, 3}, {"f0.jpg", "f1.jpg", "f2.jpg"});
  // Each new entry goes to the top, so entry n sits n rows above the last row.
  // SelectHistoryFromEnd(0) therefore picks row 2 and SelectHistoryFromEnd(2) picks row 0.
  for (int n = 0; n < 3; ++n) frame->AddHistoryEntry(n);
  EXPECT_EQ(Lines(frame), (std::vector<std::string>{"○   000003   f2.jpg", "○   000002   f1.jpg",
                                                    "○   000001   f0.jpg"}));
  frame->SelectHistoryFromEnd(0);
  EXPECT_EQ(Selected(frame), 2);
  frame->SelectHistoryFromEnd(2);
  EXPECT_EQ(Selected(frame), 0);

  // Rewritten in place from the document's flag and count, then selected.
  g_pDoc->m_materialUseCount[1] = 17;
  g_pDoc->m_materialEnabled[1] = 0;
  frame->RefreshHistoryItem(1);
  EXPECT_EQ(frame->GetHistoryItemText(1), "×   000017   f1.jpg");
  EXPECT_EQ(Selected(frame), 1);
  EXPECT_EQ(frame->GetHistoryCount(), 3);
}

// An opened file's line and undo steps around the entries: each entry is
// still found by the entry it shows, never by its distance from the end.
TEST_F(ShellTest, EntriesAreFoundAmongInformationLinesAndSteps) {
  CMainFrame* frame = Start();
  SetMaterials({1, 2}, {"f0.jpg", "f1.jpg"});
  // The final rows are ぼかし, f1, f0, the open line and 反転. Entries 1 and 0 are at rows 1 and 2, and
  // the open line and step sit below them.
  frame->AddHistoryText("ファイルを開く ( a.jpg )");
  frame->InsertHistoryStep("反転", 0);
  frame->AddHistoryEntry(0);
  frame->AddHistoryEntry(1);
  frame->AddHistoryText("ぼかし");
  EXPECT_EQ(Lines(frame), (std::vector<std::string>{"ぼかし", "○   000002   f1.jpg", "○   000001   f0.jpg",
                                                    "ファイルを開く ( a.jpg )", "反転"}));
  frame->SelectHistoryFromEnd(0);
  EXPECT_EQ(Selected(frame), 2);
  g_pDoc->m_materialUseCount[1] = 9;
  frame->RefreshHistoryItem(1);
  EXPECT_EQ(frame->GetHistoryItemText(1), "○   000009   f1.jpg");
  EXPECT_EQ(Selected(frame), 1);
  // No entry 2 exists among the lines, so the call leaves row 1 selected.
  frame->SelectHistoryFromEnd(2);  // no such entry: the selection stays
  EXPECT_EQ(Selected(frame), 1);

  // A double click on a line that is no entry toggles nothing.
  frame->SelectHistoryStep(0);
  frame->OnHistoryDblClk();
  frame->SetHistoryCurSel(3);
  frame->OnHistoryDblClk();
  EXPECT_EQ(g_pDoc->m_materialEnabled, (std::vector<int>{1, 1}));
  EXPECT_EQ(frame->GetHistoryItemText(4), "反転");
  frame->SelectHistoryFromEnd(0);
  frame->OnHistoryDblClk();
  EXPECT_EQ(g_pDoc->m_materialEnabled, (std::vector<int>{0, 1}));
  EXPECT_EQ(frame->GetHistoryItemText(2), "×   000001   f0.jpg");
}

TEST_F(ShellTest, DoubleClickTogglesTheSelectedEntryUnlessBusy) {
  CMainFrame* frame = Start();
  SetMaterials({5, 6}, {"x.jpg", "y.jpg"});
  frame->AddHistoryEntry(0);
  frame->AddHistoryEntry(1);

  // With no line selected, a double click does nothing.
  frame->OnHistoryDblClk();  // nothing selected
  EXPECT_EQ(g_pDoc->m_materialEnabled, (std::vector<int>{1, 1}));

  frame->SelectHistoryFromEnd(0);
  frame->OnHistoryDblClk();
  EXPECT_EQ(frame->GetHistoryItemText(1), "×   000005   x.jpg");
  EXPECT_EQ(g_pDoc->m_materialEnabled, (std::vector<int>{0, 1}));
  EXPECT_EQ(Selected(frame), 1);

  // While the document's busy flag is nonzero, a double click toggles nothing. Clearing the flag
  // lets the next double click turn x.jpg back on.
  g_pDoc->m_bBusy = 1;
  frame->OnHistoryDblClk();
  EXPECT_EQ(g_pDoc->m_materialEnabled, (std::vector<int>{0, 1}));
  g_pDoc->m_bBusy = 0;
  frame->OnHistoryDblClk();
  EXPECT_EQ(frame->GetHistoryItemText(1), "○   000005   x.jpg");
  EXPECT_EQ(g_pDoc->m_materialEnabled, (std::vector<int>{1, 1}));

  // A selected line that names no entry changes nothing.
  frame->AddHistoryText("open c.jpg");
  // Row 0 now holds the free-text line "open c.jpg", which names no entry.
  frame->SetHistoryCurSel(0);
  frame->OnHistoryDblClk();
  EXPECT_EQ(frame->GetHistoryItemText(0), "open c.jpg");
}
