// The mask open dialog: the file dialog with an information panel under its
// standard controls (template 171) that shows the size of the image being
// edited and, for the file that is selected, the size and colour depth its
// BMP headers declare, so the user sees before opening whether it fits.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Types.h"
#include "platform/qt/CDialog.h"

class QWidget;

class CCustomFileDialog {
 public:
  // The file dialog's arguments: open or save, default extension (may be
  // null), initial file name (may be null), flags (platform/ui/Choosers.h),
  // filter string, parent window.
  CCustomFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, unsigned flags,
                    const char* filter, QWidget* parent = nullptr);
  ~CCustomFileDialog();

  int DoModal();
  // The chosen path after OK; while the dialog runs, the selected one.
  std::string GetPathName() const { return m_strPath; }

  // The panel's initialisation: the current image's size.
  BOOL OnInitDialog();
  // The dialog reports a new selection: the panel shows what the file's
  // headers declare; a path that cannot be read as far as the headers (a
  // folder, a short file) changes nothing.
  void OnFileNameChange();

  // The information panel; its controls exist while the dialog runs.
  CDialog& Panel() { return *m_pPanel; }

 private:
  BOOL m_bOpen;
  std::string m_strDefaultExt;
  std::string m_strFileName;
  unsigned m_nFlags;
  std::string m_strFilter;
  std::string m_strPath;
  std::unique_ptr<CDialog> m_pPanel;
};

// The colour-depth text of the panel for a bit count; nullptr for a count
// it has no text for (the field then keeps what it shows).
const char* ColourDepthText(int bitCount);
