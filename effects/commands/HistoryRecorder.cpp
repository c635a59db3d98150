/*
 * Keeps the undo history as numbered files plus lines in the main frame's list. CutOffRedo removes
 * the files and lines above the shown position and lowers the last counter to it. RecordStep and
 * RecordSilentStep share Record, which writes the next step's file first and only then advances
 * both counters, stores the profile counter and adds the line.
 */
#include "effects/commands/HistoryRecorder.h"

#include "app/CMainFrame.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "model/image/FileException.h"
#include "platform/ui/Host.h"
#include "platform/ui/Profile.h"
#include "res/CutOutResources.h"

namespace effects {

namespace {

void DeleteQuietly(const std::string& path) {
  // An empty name has no file; deletion errors are swallowed so trimming or a failed save goes on.
  if (path.empty()) return;
  try {
    CQvImage::DeleteFileIfPresent(path.c_str());
  } catch (const FileException&) {
    // A file that cannot be deleted is written over by the step that takes
    // its number next, and removed with the folder at the end.
  }
}

}  // namespace

void HistoryRecorder::CutOffRedo() {
  if (doc_.m_nHistoryPos == doc_.m_nHistoryLast) return;
  for (int step = doc_.m_nHistoryPos + 1; step <= doc_.m_nHistoryLast; ++step)
    DeleteQuietly(doc_.GetHistoryFileName(step));
  if (g_pMainFrame) {
    for (int step = doc_.m_nHistoryLast; step > doc_.m_nHistoryPos; --step) g_pMainFrame->DeleteHistoryStep(step);
  }
  doc_.m_nHistoryLast = doc_.m_nHistoryPos;
}

bool HistoryRecorder::RecordStep(const std::string& lineText) { return Record(&lineText); }

bool HistoryRecorder::RecordSilentStep() { return Record(nullptr); }

bool HistoryRecorder::Record(const std::string* lineText) {
  const int step = doc_.m_nHistoryLast + 1;
  const std::string path = doc_.GetHistoryFileName(step);
  CQvImage* image = doc_.m_pImage;
  bool written = false;
  // No image, no pixels layer or no file name counts as a failed write.
  if (image && image->pixels && !path.empty()) {
    try {
      image->SaveHistoryFile(path.c_str());
      written = true;
    } catch (const FileException&) {
      DeleteQuietly(path);
    }
  }
  if (!written) {
    ui::host().MessageBox(res::cutout::IDS_SAVE_FAILED, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return false;
  }

  // Example: last 5 makes step 6 both the last and the shown position.
  doc_.m_nHistoryLast = step;
  doc_.m_nHistoryPos = step;
  ui::WriteProfileInt("counter", "temp_file", step);
  if (g_pMainFrame) {
    if (lineText) {
      g_pMainFrame->InsertHistoryStep(*lineText, step);
      g_pMainFrame->SelectHistoryStep(step);
    } else {
      g_pMainFrame->InsertHistoryStepWithoutLine(step);
    }
  }
  return true;
}

}  // namespace effects
