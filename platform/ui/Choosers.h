// File, folder and colour choosers. Each asks the modal responder first,
// then the installed Choosers (the Qt dialogs, platform/qt/QtChoosers.h);
// with neither, it answers IDCANCEL.
//
// File dialogs take the program's filter strings, "label|pattern|label|
// pattern||", where a pattern may list several globs separated by ";".
// Patterns match case-insensitively ("*.jpg" also lists "PHOTO.JPG"). A save
// dialog appends the default extension to a name that has none and, with
// kOverwritePrompt, asks before choosing an existing file.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Modal.h"

namespace ui {

constexpr unsigned kOverwritePrompt = 0x2;
constexpr unsigned kHideReadOnly = 0x4;
constexpr unsigned kFileMustExist = 0x1000;

struct FileFilter {
  std::string label;
  std::vector<std::string> patterns;
};

std::vector<FileFilter> ParseFilterString(const std::string& filter);
// "*.jpg" -> "*.[jJ][pP][gG]": a glob that a case-sensitive matcher treats
// case-insensitively.
std::string CaseInsensitivePattern(const std::string& pattern);
// The filters as Qt's file dialog takes them: "label (glob glob)", with the
// globs made case-insensitive.
std::vector<std::string> QtNameFilters(const std::string& filter);
// Glob match (* and ?), ignoring ASCII case.
bool MatchesPattern(const std::string& name, const std::string& pattern);
// The path with "." + extension appended when its file name has none.
std::string ApplyDefaultExtension(const std::string& path, const std::string& extension);

// The overwrite question of a save dialog.
std::string OverwriteQuestion(const std::string& path);

class Choosers {
 public:
  virtual ~Choosers() = default;
  // Shows the dialog for request.kind (FileOpen, FileSave, Folder, Colour)
  // and fills request.path / filterIndex / colour; IDOK or IDCANCEL.
  virtual int Choose(ModalRequest& request) = 0;
};

void SetChoosers(Choosers* choosers);

// request.kind must be FileOpen or FileSave; request.filter, defaultExt,
// path (initial name), title and flags describe the dialog.
int ChooseFile(ModalRequest& request);
// request.path: initial folder in, chosen folder out.
int ChooseFolder(ModalRequest& request);
// request.colour: initial colour in, chosen colour out (0x00BBGGRR).
int ChooseColor(ModalRequest& request);

}  // namespace ui
