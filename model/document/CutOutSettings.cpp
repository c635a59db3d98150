// The settings of the cut-out workflow: the colour of new points (which also
// recolours every point), the colour of the selected point, the background
// colour of the next cut, the line colour, the insertion sensitivity and the
// fine-adjust mode; and the binding of the workflow's commands.
#include "model/document/CPointSensitivityDlg.h"
#include "model/document/CSolidColorDlg.h"
#include "model/document/CSorrelinDoc.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Host.h"
#include "platform/ui/Profile.h"
#include "res/CutOutResources.h"
#include "res/ShellResources.h"
#include "model/document/CutOutViews.h"

namespace {

void RepaintAllViews() { cutout_views::InvalidateWhole({g_pMainView, g_pDKPView, g_pCenterView}); }

// Runs the colour chooser preset with `colour`; true with the choice on OK.
bool ChooseColour(COLORREF& colour) {
  ui::ModalRequest request;
  request.colour = colour;
  // Any result other than IDOK returns false before colour is written, so on Cancel the caller
  // keeps the preset value it passed in.
  if (ui::ChooseColor(request) != ui::IDOK) return false;
  colour = request.colour;
  return true;
}

// A colour setting kept in section "color": read with its default, chosen,
// written back. False on Cancel (the frame is enabled again then).
bool ChooseProfileColour(const char* key, int defaultValue, COLORREF& chosen) {
  // The stored int is read back through the same cast used when writing it below, so the last
  // colour chosen becomes the preset of the next choice.
  chosen = ui::GetProfileColour("color", key, static_cast<COLORREF>(defaultValue));
  if (!ChooseColour(chosen)) {
    ui::host().EnableFrame(true);
    return false;
  }
  ui::WriteProfileInt("color", key, static_cast<int>(chosen));
  return true;
}

}  // namespace

// Defined here, where CSolidColorDlg is a complete type, because deleting an incomplete type
// through the document's unique pointer would not run its destructor.
void CSorrelinDoc::SolidColorDlgDeleter::operator()(CSolidColorDlg* dlg) const { delete dlg; }

void CSorrelinDoc::OnSettingPointColor() {
  COLORREF chosen = 0;
  // Defaults to white (0xFFFFFF) when the profile has no point_base entry yet.
  if (!ChooseProfileColour("point_base", 0xFFFFFF, chosen)) return;
  m_pointColor = RgbBytes::FromColorRef(chosen);
  // Every existing point gets the new colour, which overwrites any single-point colour set earlier
  // through OnPointColor.
  for (int i = 0; i < GetPointCount(); ++i)
    SetPointColor(i, m_pointColor.red, m_pointColor.green, m_pointColor.blue);
  RepaintAllViews();
}

void CSorrelinDoc::OnPointColor() {
  // Does nothing when no point is selected (a negative index) or the index is past the last point.
  if (m_nCurPoint < 0 || m_nCurPoint >= GetPointCount()) return;
  // The chooser opens on the selected point's current colour, taken from the per-point colour
  // arrays.
  COLORREF colour = RGB(m_pointR[m_nCurPoint], m_pointG[m_nCurPoint], m_pointB[m_nCurPoint]);
  if (!ChooseColour(colour)) return;
  SetPointColor(m_nCurPoint, GetRValue(colour), GetGValue(colour), GetBValue(colour));
  // Each of the three views that exists repaints only the selected point's rectangle, and views
  // that are null are skipped.
  for (PointEditView* view : {static_cast<PointEditView*>(g_pMainView), static_cast<PointEditView*>(g_pDKPView),
                              static_cast<PointEditView*>(g_pCenterView)})
    if (view) {
      const CRect box = view->GetPointRect(m_nCurPoint);
      view->InvalidateRect(&box, TRUE);
    }
}

// The centre and remainder views' menu entries share one handler, so all three recolour the same
// selected point.
void CSorrelinDoc::OnCenterPointColor() { OnPointColor(); }
void CSorrelinDoc::OnDKPPointColor() { OnPointColor(); }

void CSorrelinDoc::OnBackgroundColor() {
  // The choice is refused while a cut or re-cut runs, since those read m_backColor as the fill
  // colour.
  if (m_bBusy) return;
  COLORREF chosen = 0;
  if (!ChooseProfileColour("back_color", 0xFFFFFF, chosen)) return;
  // Applies from the next cut or re-cut; nothing is redrawn now.
  m_backColor = RgbBytes::FromColorRef(chosen);
}

void CSorrelinDoc::OnLineColor() {
  COLORREF chosen = 0;
  // Defaults to black (0) when the profile has no line_base entry.
  if (!ChooseProfileColour("line_base", 0, chosen)) return;
  m_lineColor = RgbBytes::FromColorRef(chosen);
  cutout_views::InvalidateWhole({g_pMainView});
}

// Only sets the cut-done flag, without running a cut.
void CSorrelinDoc::OnFineAdjustMode() { m_bCutDone = 1; }

void CSorrelinDoc::OnSettingPointSensitivity() {
  CPointSensitivityDlg dlg;
  // Any result other than Cancel takes the new sensitivity as the insertion distance limit.
  if (dlg.DoModal() != ui::IDCANCEL) m_nLimitDistance = dlg.m_nSensitivity;
}

// ---- command map ------------------------------------------------------------------

void CSorrelinDoc::BindCutOutCommands() {
  using namespace res::cutout;
  // reset deletes any dialog from an earlier binding through SolidColorDlgDeleter before it keeps
  // the new one.
  m_dlgSolidColor.reset(new CSolidColorDlg(this));

  BindCommand(res::ID_EDIT_CUT_OUT, [this] { OnCutOut(); });
  BindUpdate(res::ID_EDIT_CUT_OUT, [this](ui::CmdUI& cmd) { OnUpdateCutOut(cmd); });

  BindCommand(res::ID_FILE_OPEN_IMAGE, [this] { OnOpenImage(); });
  BindUpdate(res::ID_FILE_OPEN_IMAGE, [this](ui::CmdUI& cmd) { OnUpdateOpenImage(cmd); });
  BindCommand(ID_FILE_ADD_IMAGE, [this] { OnAddImage(); });

  const struct {
    UINT id;
    void (CSorrelinDoc::*handler)();
  } saves[] = {
      {ID_SAVE_REMAINDER_JPEG, &CSorrelinDoc::OnDKPViewSaveJpeg},
      {ID_SAVE_REMAINDER_PNG, &CSorrelinDoc::OnDKPViewSavePng},
      {ID_SAVE_PIECE_JPEG, &CSorrelinDoc::OnCenterViewSaveJpeg},
      {ID_SAVE_PIECE_PNG, &CSorrelinDoc::OnCenterViewSavePng},
      {ID_SAVE_PIECE_CROPPED_JPEG, &CSorrelinDoc::OnCenterViewSaveMinJpeg},
      {ID_SAVE_PIECE_CROPPED_PNG, &CSorrelinDoc::OnCenterViewSaveMinPng},
  };
  for (const auto& save : saves) {
    // The member pointer is copied out so the lambda captures it by value; the table is local and
    // goes away when this function returns.
    const auto handler = save.handler;
    BindCommand(save.id, [this, handler] { (this->*handler)(); });
    // All six saves share one update handler, so they are enabled or disabled together.
    BindUpdate(save.id, [this](ui::CmdUI& cmd) { OnUpdateSaveCutImage(cmd); });
  }
  BindCommand(ID_TEST_SAVE, [this] { OnTestSave(); });

  BindCommand(res::ID_POINT_SAVE, [this] { OnSavePoints(); });
  // Saving points is enabled only through the has-points check, while loading has its own check.
  BindUpdate(res::ID_POINT_SAVE, [this](ui::CmdUI& cmd) { OnUpdateHasPoints(cmd); });
  BindCommand(res::ID_POINT_LOAD, [this] { OnLoadPoints(); });
  BindUpdate(res::ID_POINT_LOAD, [this](ui::CmdUI& cmd) { OnUpdateLoadPoints(cmd); });

  BindCommand(res::ID_SETTING_POINT_COLOR, [this] { OnSettingPointColor(); });
  BindCommand(ID_POINT_COLOR, [this] { OnPointColor(); });
  BindCommand(ID_CENTER_POINT_COLOR, [this] { OnCenterPointColor(); });
  BindCommand(ID_DKP_POINT_COLOR, [this] { OnDKPPointColor(); });
  BindCommand(res::ID_SETTING_BACKGROUND_COLOR, [this] { OnBackgroundColor(); });
  BindCommand(res::ID_SETTING_POINT_SENSITIVITY, [this] { OnSettingPointSensitivity(); });
  BindCommand(ID_LINE_COLOR, [this] { OnLineColor(); });
  BindCommand(ID_FINE_ADJUST_MODE, [this] { OnFineAdjustMode(); });
}
