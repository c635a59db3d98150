// The program's one document: the container of the working state (images,
// points, colours, history, tool state). It stores nothing in a file, so
// opening a document file reads nothing: only its name changes.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/Commands.h"

// Commands reach it second on the route, after the active view.
class CSorrelinDoc : public ui::CommandTarget {
 public:
  CSorrelinDoc();
  ~CSorrelinDoc() override;

  // The framework's new-document step: makes this the process-wide document.
  virtual BOOL OnNewDocument();
  // The framework's open step: the file must be readable, nothing is read.
  virtual BOOL OnOpenDocument(const std::string& path);

  // Name handling of the framework: the title is "無題" for a new document
  // and the file name for an opened one.
  void SetPathName(const std::string& path);
  void SetTitle(const std::string& title) { m_strTitle = title; }
  const std::string& GetPathName() const { return m_strPathName; }
  const std::string& GetTitle() const { return m_strTitle; }

  // Processing flag: set while a cancellable workflow command runs.
  int m_bBusy = 0;
  // Composition mode is on.
  int m_bComposeMode = 0;

  // Photo-mosaic materials and capture frames, indexed by entry number.
  std::vector<int> m_materialEnabled;
  std::vector<int> m_materialUseCount;
  std::vector<std::string> m_materialNames;
  int m_nTileRows = 0;

 private:
  std::string m_strPathName;
  std::string m_strTitle;
};

extern CSorrelinDoc* g_pDoc;
