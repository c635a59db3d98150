/*
 * Answers the image code's save-option questions with modal dialogs. Each Ask method opens its
 * dialog over the stored parent and fills the out-parameters only on OK, returning false
 * otherwise. Install registers one function-static instance through SetSaveOptionsAsker.
 */
#include "model/document/SaveOptionDialogs.h"

#include "model/document/CJpegSaveDlg.h"
#include "model/document/CPngSaveDlg.h"
#include "model/document/CTiffSaveDlg.h"

bool SaveOptionDialogs::AskJpeg(int& quality, BOOL& progressive) {
  CJpegSaveDlg dlg(parent_);
  if (dlg.DoModal() != ui::IDOK) return false;
  quality = dlg.m_nQuality;
  progressive = dlg.m_bProgressive ? TRUE : FALSE;
  return true;
}

bool SaveOptionDialogs::AskPng(BOOL& interlace) {
  CPngSaveDlg dlg(parent_);
  if (dlg.DoModal() != ui::IDOK) return false;
  interlace = dlg.m_bInterlace ? TRUE : FALSE;
  return true;
}

bool SaveOptionDialogs::AskTiff(int& choice) {
  CTiffSaveDlg dlg(parent_);
  if (dlg.DoModal() != ui::IDOK) return false;
  choice = dlg.m_nCompression;
  return true;
}

// Repeated calls reuse the same instance and only change its parent.
void SaveOptionDialogs::Install(QWidget* parent) {
  static SaveOptionDialogs dialogs(nullptr);
  dialogs.parent_ = parent;
  SetSaveOptionsAsker(&dialogs);
}
