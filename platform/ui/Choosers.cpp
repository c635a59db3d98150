/*
 * Implements the choosers and the filter-string helpers behind them. Each request goes first to
 * AskResponder, then to the installed Choosers, and any answer other than IDOK becomes IDCANCEL.
 * Filter strings are split on "|" into label and pattern pairs, then on ";" into globs, which are
 * either rewritten case-insensitively for Qt or matched directly by MatchesPattern. ChooseFile
 * loops for save dialogs: it appends the default extension and asks about overwriting, showing the
 * dialog again when the user declines, up to 100 times.
 */
#include "platform/ui/Choosers.h"

#include <sys/stat.h>

#include <cctype>

#include "platform/core/Paths.h"

namespace ui {
namespace {

Choosers* g_choosers = nullptr;

// Always yields at least one part: "" gives {""} and "a||b" gives {"a", "", "b"}. A trailing
// separator adds an empty last part, which ParseFilterString relies on to find the closing "||".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}

// Strips only spaces and tabs, so " *.bmp " becomes "*.bmp"; an all-blank string becomes empty and
// is then dropped by ParseFilterString.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t") + 1 - b);
}

// Anything stat can reach counts, a folder too; a stat failure for any reason reads as "does not
// exist".
bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Asks, then the real dialog; a declined or missing answer is a cancel.
int Ask(ModalRequest& request) {
  int answer = AskResponder(request);
  // kNotAnswered means the responder had nothing to say; with no Choosers installed the request is
  // cancelled.
  if (answer == kNotAnswered) answer = g_choosers ? g_choosers->Choose(request) : IDCANCEL;
  // Any other answer, IDYES included, is reported as a cancel.
  return answer == IDOK ? IDOK : IDCANCEL;
}

}  // namespace

std::vector<FileFilter> ParseFilterString(const std::string& filter) {
  std::vector<FileFilter> filters;
  const std::vector<std::string> fields = Split(filter, '|');
  // Walks the fields in pairs, ignoring an odd last field. For "Bitmap|*.bmp|All|*.*||" the fields
  // are {"Bitmap", "*.bmp", "All", "*.*", "", ""}: i = 0 and 2 make two filters, and i = 4 meets
  // the empty pair and stops.
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    if (fields[i].empty() && fields[i + 1].empty()) break;  // the closing "||"
    FileFilter f;
    f.label = fields[i];
    for (const std::string& p : Split(fields[i + 1], ';')) {
      const std::string glob = Trim(p);
      if (!glob.empty()) f.patterns.push_back(glob);
    }
    // A filter whose globs all trimmed away is still kept, with no patterns.
    filters.push_back(f);
  }
  return filters;
}

std::string CaseInsensitivePattern(const std::string& pattern) {
  std::string out;
  // Each byte is read as unsigned char so std::isalpha is never handed a negative value; '*', '?',
  // '.' and digits pass through unchanged.
  for (unsigned char c : pattern) {
    if (std::isalpha(c)) {
      out += '[';
      out += static_cast<char>(std::tolower(c));
      out += static_cast<char>(std::toupper(c));
      out += ']';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::vector<std::string> QtNameFilters(const std::string& filter) {
  std::vector<std::string> out;
  for (const FileFilter& f : ParseFilterString(filter)) {
    std::string globs;
    for (const std::string& p : f.patterns) {
      if (!globs.empty()) globs += ' ';
      globs += CaseInsensitivePattern(p);
    }
    // "JPEG" with "*.jpg;*.jpeg" gives "JPEG (*.[jJ][pP][gG] *.[jJ][pP][eE][gG])".
    out.push_back(f.label + " (" + globs + ")");
  }
  return out;
}

// Only the most recent '*' is remembered. On a mismatch the pattern restarts just after it and the
// star swallows one more name character. An empty pattern matches only an empty name.
bool MatchesPattern(const std::string& name, const std::string& pattern) {
  // Iterative glob with one backtrack point: linear in practice.
  std::size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      // Backtrack: "a.jpg" against "*.jpg" fails '.' against 'a', so the star takes "a" and the
      // match resumes at the '.'.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Trailing stars match an empty rest, so "a*" matches "a"; the match succeeds only when the
  // whole pattern is used up.
  return p == pattern.size();
}

// Only the file name part is checked for a dot, so a dot in a folder name does not count, and a
// leading dot on the extension is dropped. ("pics/shot", ".png") gives "pics/shot.png", while
// "x.bmp" stays unchanged.
std::string ApplyDefaultExtension(const std::string& path, const std::string& extension) {
  if (extension.empty() || path.empty()) return path;
  const std::string name = FileNamePart(path);
  if (name.empty() || name.find('.') != std::string::npos) return path;
  const std::string ext = extension[0] == '.' ? extension.substr(1) : extension;
  return path + "." + ext;
}

std::string OverwriteQuestion(const std::string& path) {
  return path + " は既に存在します。\n上書きしますか?";
}

// The pointer is stored, not owned; nullptr makes Ask cancel whenever the responder has no answer.
void SetChoosers(Choosers* choosers) { g_choosers = choosers; }

int ChooseFile(ModalRequest& request) {
  // request.attempt counts the dialogs already shown for this request, so a responder can answer
  // each one differently.
  for (request.attempt = 0; request.attempt < 100; ++request.attempt) {
    if (Ask(request) != IDOK) return IDCANCEL;
    // Open dialogs return at once; only save dialogs get the extension and the overwrite check.
    if (request.kind != ModalKind::FileSave) return IDOK;
    request.path = ApplyDefaultExtension(request.path, request.defaultExt);
    // Existence is tested on the path after the extension is added, so a chosen "shot" is checked
    // as "shot.png".
    if (!(request.flags & kOverwritePrompt) || !Exists(request.path)) return IDOK;
    // A No shows the dialog again, starting from the path it last returned.
    if (host().MessageBox(OverwriteQuestion(request.path), MB_YESNO | MB_ICONEXCLAMATION,
                          request.title) == IDYES) {
      return IDOK;
    }
  }
  return IDCANCEL;
}

int ChooseFolder(ModalRequest& request) {
  request.kind = ModalKind::Folder;
  return Ask(request);
}

int ChooseColor(ModalRequest& request) {
  request.kind = ModalKind::Colour;
  // The top byte is cleared both before and after the dialog, so neither the chooser nor the
  // caller sees anything but the 0x00BBGGRR colour bits.
  request.colour &= 0x00FFFFFF;
  const int answer = Ask(request);
  request.colour &= 0x00FFFFFF;
  return answer;
}

}  // namespace ui
