// The document's region-edit commands: the edits and quick fixes bound to
// the region-edit flow, 編集を確定 and 確定の取り消し, the saves of the left
// (the image) and right (the cut image) pictures, and their update handlers.
// None of them records an undo step; their lines go to the top of the
// history list.
#include "app/CMainFrame.h"
#include "effects/commands/RegionEditCommand.h"
#include "effects/commands/RegionEditFlow.h"
#include "model/document/CSorrelinDoc.h"
#include "model/document/CutOutViews.h"
#include "model/document/SaveWithDialog.h"
#include "model/image/CQvImage.h"
#include "res/RegionEditResources.h"

using namespace res::region_edit;

namespace {

void AddLine(const std::string& text) {
  if (g_pMainFrame) g_pMainFrame->AddHistoryText(text);
}

bool SameSize(const CQvImage& a, const CQvImage& b) { return a.width == b.width && a.height == b.height; }

}  // namespace

void CSorrelinDoc::BindRegionEditCommands() {
  for (const effects::RegionEditCommand& row : effects::AllRegionEditCommands()) {
    BindCommand(row.id, [this, &row] { effects::RunRegionEdit(*this, row); });
    if (row.area == effects::EditArea::Region)
      BindUpdate(row.id, [this](ui::CmdUI& cmd) { OnUpdateRegionEdit(cmd); });
    else
      BindUpdate(row.id, [this](ui::CmdUI& cmd) { OnUpdateQuickFix(cmd); });
  }
  BindCommand(ID_CONFIRM_EDIT, [this] { OnConfirmEdit(); });
  BindUpdate(ID_CONFIRM_EDIT, [this](ui::CmdUI& cmd) { OnUpdateConfirmEdit(cmd); });
  BindCommand(ID_UNDO_CONFIRM, [this] { OnUndoConfirm(); });
  BindUpdate(ID_UNDO_CONFIRM, [this](ui::CmdUI& cmd) { OnUpdateUndoConfirm(cmd); });
  BindCommand(ID_SAVE_RIGHT_IMAGE, [this] { OnSaveRightImage(); });
  BindUpdate(ID_SAVE_RIGHT_IMAGE, [this](ui::CmdUI& cmd) { OnUpdateSaveRightImage(cmd); });
  BindCommand(ID_SAVE_LEFT_IMAGE, [this] { OnSaveLeftImage(); });
  BindUpdate(ID_SAVE_LEFT_IMAGE, [this](ui::CmdUI& cmd) { OnUpdateSaveLeftImage(cmd); });
}

void CSorrelinDoc::BuildEditRegion(CRgn& region, CRect& box) const {
  BuildCutRegion(m_pWorkImage ? m_pWorkImage->height : 0, region, box);
}

// ---- confirmation ------------------------------------------------------------------

namespace {

// The cut image of a picture whose size has since changed holds nothing the
// image can take: it is rebuilt at the image's size (which ends the edit
// state) and shown, and the command does nothing else.
bool DropStaleEdit(CSorrelinDoc& doc) {
  if (SameSize(*doc.m_pImage, *doc.m_pWorkImage)) return false;
  doc.RestoreWorkPixels();
  cutout_views::InvalidateWhole({g_pDKPView, g_pCenterView});
  return true;
}

}  // namespace

void CSorrelinDoc::OnConfirmEdit() {
  if (m_bBusy || !m_pWorkImage || !m_pImage || !m_pImage->pixels || DropStaleEdit(*this)) return;
  m_bBusy = 1;
  CopySourceToWorkBase();
  CopyWorkPixelsToSource();
  cutout_views::InvalidateVisibleImage(g_pMainView);
  m_nRegionEditState = -1;
  m_bBusy = 0;
  AddLine(kConfirmLine);
}

void CSorrelinDoc::OnUndoConfirm() {
  if (m_bBusy || !m_pWorkImage || !m_pImage || !m_pImage->pixels || DropStaleEdit(*this)) return;
  m_bBusy = 1;
  CopyWorkBaseToSource();
  cutout_views::InvalidateVisibleImage(g_pMainView);
  m_nRegionEditState = 1;
  m_bBusy = 0;
  AddLine(kUndoConfirmLine);
}

void CSorrelinDoc::OnUpdateConfirmEdit(ui::CmdUI& cmd) const {
  cmd.Enable(!m_bBusy && m_pWorkImage && m_nRegionEditState > 0);
}

void CSorrelinDoc::OnUpdateUndoConfirm(ui::CmdUI& cmd) const {
  cmd.Enable(!m_bBusy && m_pWorkImage && m_nRegionEditState < 0);
}

void CSorrelinDoc::OnUpdateRegionEdit(ui::CmdUI& cmd) const { cmd.Enable(GetPointCount() >= 3 && m_pWorkImage); }

void CSorrelinDoc::OnUpdateQuickFix(ui::CmdUI& cmd) const { cmd.Enable(!m_bBusy && m_pWorkImage); }

// ---- saves of the left and right pictures --------------------------------------------

namespace {

const document_saves::SaveDialog kSaveDialog{kSaveDefaultExt, kSaveDefaultName, kSaveFilter};

// Writes the pixels of `image` as JPEG (quality 100); the line names the path.
void SavePicture(CSorrelinDoc& doc, CQvImage* image, PointEditView* shownIn, const char* line) {
  if (doc.m_bBusy || !image) return;
  document_saves::SaveThroughDialog(
      doc, kSaveDialog, [image](const char* path) { return image->SaveJpeg(path); }, shownIn,
      [line](const std::string& path) { AddLine(std::string(line) + " ( " + path + " )"); });
}

}  // namespace

void CSorrelinDoc::OnSaveRightImage() { SavePicture(*this, m_pWorkImage, g_pDKPView, kSaveRightLine); }

void CSorrelinDoc::OnSaveLeftImage() { SavePicture(*this, m_pImage, g_pMainView, kSaveLeftLine); }

void CSorrelinDoc::OnUpdateSaveRightImage(ui::CmdUI& cmd) const {
  cmd.Enable(!m_bBusy && m_pWorkImage && m_nRegionEditState != 0);
}

void CSorrelinDoc::OnUpdateSaveLeftImage(ui::CmdUI& cmd) const {
  cmd.Enable(!m_bBusy && m_pImage && m_nRegionEditState != 0);
}
