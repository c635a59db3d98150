// The modal responder: the one seam through which tests answer modal
// interaction. DoModal, message boxes and the file, folder and colour
// choosers ask the installed responder first; when it answers, nothing is
// shown. It may set control values of a dialog (through DialogControls) or
// the chosen path or colour, and returns IDOK, IDCANCEL, IDYES or IDNO.
// Returning kNotAnswered lets the real user interface run.
//
//   ui::ScopedResponder answer([](ui::ModalRequest& q) {
//     if (q.kind == ui::ModalKind::Dialog && q.templateId == 137) {
//       q.dialog->SetTrackbarPos(1066, 5);
//       return ui::IDOK;
//     }
//     return ui::IDCANCEL;
//   });
#pragma once

#include <functional>
#include <string>

#include "platform/core/Types.h"
#include "platform/ui/Host.h"

namespace ui {

constexpr int kNotAnswered = 0;

// What a test can do to an open dialog, by control id.
class DialogControls {
 public:
  virtual ~DialogControls() = default;
  virtual int TemplateId() const = 0;
  virtual void SetDlgItemText(int id, const std::string& text) = 0;
  virtual std::string GetDlgItemText(int id) const = 0;
  // 0 unchecked, 1 checked.
  virtual void CheckDlgButton(int id, int check) = 0;
  virtual int IsDlgButtonChecked(int id) const = 0;
  virtual void SetTrackbarPos(int id, int position) = 0;
  virtual int GetTrackbarPos(int id) const = 0;
  // Clicks a button as the user would (its click handlers run).
  virtual void ClickDlgButton(int id) = 0;
};

enum class ModalKind { Dialog, MessageBox, FileOpen, FileSave, Folder, Colour, PopupMenu };

struct ModalRequest {
  ModalKind kind = ModalKind::Dialog;
  int attempt = 0;  // DoModal asks again when OK was refused by validation

  // Dialog
  int templateId = 0;
  DialogControls* dialog = nullptr;

  // Message box
  std::string text;
  std::string caption;
  unsigned type = 0;

  // File and folder choosers: the filter string ("label|pattern|...||"),
  // default extension, title; path in: initial name or folder, out: chosen.
  std::string filter;
  std::string defaultExt;
  std::string title;
  std::string path;
  int filterIndex = 1;  // 1-based, as the program's callers count
  unsigned flags = 0;   // kOverwritePrompt, kFileMustExist (Choosers.h)
  // A file dialog may carry a part of its own under its standard controls
  // (`dialog`, with its `templateId`), told the path of each new selection
  // in the dialog (a folder too) through selectionChanged.
  std::function<void(const std::string&)> selectionChanged;

  // Colour chooser: in: initial colour, out: chosen (0x00BBGGRR).
  COLORREF colour = 0;

  // Context menu: text is the popup's title; out: the chosen command id
  // (answer IDOK), or IDCANCEL for none.
  UINT commandId = 0;
};

using ModalResponder = std::function<int(ModalRequest&)>;

void SetModalResponder(ModalResponder responder);
// The responder's answer, or kNotAnswered when none is installed or it
// declines. Once modal interaction has ended, the cancelling answer.
int AskResponder(ModalRequest& request);
bool HasResponder();

// The program is being ended (a termination signal): from now on nothing is
// shown and every dialog, message box, chooser and context menu answers at
// once as cancelled, as if its responder had said so. There is no way back.
void EndModalInteraction();
// The answer that cancels a request: IDCANCEL, but for message boxes the
// one that declines (IDNO for yes/no, IDOK where OK is the only button).
int CancellingAnswer(const ModalRequest& request);

// Installs a responder for its lifetime and restores the previous one.
class ScopedResponder {
 public:
  explicit ScopedResponder(ModalResponder responder);
  ~ScopedResponder();
  ScopedResponder(const ScopedResponder&) = delete;
  ScopedResponder& operator=(const ScopedResponder&) = delete;

 private:
  ModalResponder previous_;
};

}  // namespace ui
