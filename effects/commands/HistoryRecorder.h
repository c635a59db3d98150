// The undo history as every recording command keeps it: step n is the file
// GetHistoryFileName(n) (the pixels layer with its width and height) and, in
// the frame's history list, the line of step n (addressed by step number, so
// the lines added at the top never shift it). After a recording command,
// 0 <= m_nHistoryPos == m_nHistoryLast, a file exists for every step up to
// the last and none above it.
//
//   HistoryRecorder history(doc);
//   ...the effect...
//   history.CutOffRedo();            // once the effect has its result
//   history.RecordStep("反転");       // or RecordSilentStep()
//
// A step is recorded only once its file is written: when the file cannot be
// written the user is told "ファイルを保存できませんでした。", the partial
// file is removed, and the counters, "counter"/"temp_file" and the list stay
// as they were (the redo steps already cut stay cut; the picture keeps the
// effect's result).
#pragma once

#include <string>

class CSorrelinDoc;

namespace effects {

class HistoryRecorder {
 public:
  explicit HistoryRecorder(CSorrelinDoc& doc) : doc_(doc) {}

  // Drops the redo branch when the shown step is not the last: the files of
  // steps pos + 1 .. last (from the lowest; a missing or undeletable file is
  // skipped), their lines (from the highest down), then last := pos.
  void CutOffRedo();

  // Records the image's pixels as step last + 1 with its line, which is
  // selected. False (after telling the user) when the file was not written.
  bool RecordStep(const std::string& lineText);
  // The same without a line in the history list; the selection stays.
  bool RecordSilentStep();

 private:
  bool Record(const std::string* lineText);

  CSorrelinDoc& doc_;
};

}  // namespace effects
