#include "model/document/CSorrelinDoc.h"

#include <fstream>

#include "platform/core/Paths.h"

CSorrelinDoc* g_pDoc = nullptr;

CSorrelinDoc::CSorrelinDoc() {
  g_pDoc = this;
}

CSorrelinDoc::~CSorrelinDoc() {
  if (g_pDoc == this) g_pDoc = nullptr;
}

BOOL CSorrelinDoc::OnNewDocument() {
  m_strPathName.clear();
  m_strTitle = "無題";
  g_pDoc = this;
  return TRUE;
}

BOOL CSorrelinDoc::OnOpenDocument(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return file.is_open() ? TRUE : FALSE;
}

void CSorrelinDoc::SetPathName(const std::string& path) {
  m_strPathName = path;
  m_strTitle = FileNamePart(path);
}
