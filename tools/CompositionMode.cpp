// Composition mode: the image blended with another state of its undo
// history through a mask. Entering (the picker, then base = the chosen
// step, over = the picture as it was, mask 128, pixels their composite and
// the floating window), leaving (the over layer becomes the picture again,
// the other layers go), inverting and resetting the mask, and the command
// map of the composition, mask-file, capture-test and new-solid-image
// commands. Composition mode records no history step.
#include <new>

#include "app/CMainFrame.h"
#include "effects/commands/BusyFrameScope.h"
#include "model/document/CSorrelinDoc.h"
#include "model/document/CutOutViews.h"
#include "model/image/CQvImage.h"
#include "platform/ui/Host.h"
#include "res/CompositionResources.h"
#include "res/DocumentResources.h"
#include "res/EffectCommandResources.h"
#include "tools/CCaptureAreaDlg.h"
#include "tools/CCompositeSelectDlg.h"
#include "views/CSorrelinView.h"

using namespace res::compose;

namespace {

// The main view shows the composite of the visible picture again.
void ShowComposite() {
  if (!g_pMainView) return;
  g_pMainView->m_nDisplayMode = DISPLAY_COMPOSITE;
  cutout_views::InvalidateVisibleImage(g_pMainView);
}

}  // namespace

void CSorrelinDoc::OnComposeMode() {
  // The mode blends the picture in the pixels layer; a solid image, which
  // has only its base layer, has nothing to blend and would be lost.
  if (!m_pImage || m_bComposeMode || m_bBusy || !m_pImage->pixels) return;
  CCompositeSelectDlg picker;
  if (picker.DoModal() != ui::IDOK) return;
  if (picker.m_nSelectedStep == m_nHistoryPos) {
    ui::host().MessageBox(kSameStepMessage, ui::MB_OK);
    return;
  }

  effects::BusyFrameScope busy;
  if (m_pComposeWnd) {
    CCaptureAreaDlg* earlier = m_pComposeWnd;
    m_pComposeWnd = nullptr;
    delete earlier;
  }
  CQvImage& img = *m_pImage;
  const bool hadOver = img.overPixels != nullptr;
  const bool hadMask = img.maskPixels != nullptr;
  try {
    img.FreeBase();
    img.basePixels = picker.TakeStepLayer();
    img.FillMask(128);
    img.SnapshotOver();
    img.Compose();
  } catch (const std::bad_alloc&) {
    // The picture in the pixels layer is untouched; the layers the mode had
    // begun to build go again, and the mode stays off.
    img.FreeBase();
    if (!hadMask) img.FreeMask();
    if (!hadOver) img.FreeOver();
    busy.EnableFrame();
    ui::host().MessageBox(res::effect::kOutOfMemoryMessage, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return;
  }
  // The composite is up to date: the first draw need not make it again.
  img.maskChanged = 0;
  img.overChanged = 0;
  ShowComposite();
  busy.EnableFrame();

  m_pComposeWnd = new CCaptureAreaDlg(g_pMainFrame);
  m_pComposeWnd->Create();
  m_pComposeWnd->ShowWindow(SW_SHOW);
  m_bComposeMode = 1;
}

void CSorrelinDoc::LeaveComposeMode() {
  if (m_pImage) {
    CQvImage& img = *m_pImage;
    if (img.overPixels) img.RestoreFromOver();
    img.FreeBase();
    img.FreeOver();
    img.FreeMask();
  }
  ShowComposite();
}

void CSorrelinDoc::EndComposeMode() {
  LeaveComposeMode();
  m_bComposeMode = 0;
  if (g_pMainFrame) g_pMainFrame->m_nComposeDirection = 0;
}

void CSorrelinDoc::OnInvertMask() {
  if (!m_bComposeMode || !m_pImage) return;
  m_pImage->InvertMask();
  ShowComposite();
}

void CSorrelinDoc::OnResetMask() {
  if (!m_bComposeMode || !m_pImage) return;
  m_pImage->FillMask(128);
  ShowComposite();
}

void CSorrelinDoc::OnUpdateComposeCommand(ui::CmdUI& cmd) const { UpdateComposeCommandUI(cmd); }

void CSorrelinDoc::UpdateComposeCommandUI(ui::CmdUI& cmd) const { cmd.Enable(m_bComposeMode != 0); }

void CSorrelinDoc::BindCompositionCommands() {
  BindCommand(res::ID_COMPOSE_MODE, [this] { OnComposeMode(); });
  const struct {
    UINT id;
    void (CSorrelinDoc::*handler)();
  } composeOnly[] = {{ID_COMPOSE_INVERT_MASK, &CSorrelinDoc::OnInvertMask},
                     {ID_COMPOSE_RESET_MASK, &CSorrelinDoc::OnResetMask},
                     {ID_COMPOSE_OPEN_MASK, &CSorrelinDoc::OnOpenMask},
                     {ID_COMPOSE_SAVE_MASK, &CSorrelinDoc::OnSaveMask}};
  for (const auto& c : composeOnly) {
    const auto handler = c.handler;
    BindCommand(c.id, [this, handler] { (this->*handler)(); });
    BindUpdate(c.id, [this](ui::CmdUI& cmd) { OnUpdateComposeCommand(cmd); });
  }
  // Without update handlers: always enabled.
  const struct {
    UINT id;
    void (CSorrelinDoc::*handler)();
  } always[] = {{ID_LOAD_MASK_BMP, &CSorrelinDoc::OnLoadMaskBmp},
                {ID_LOAD_OVER_BMP, &CSorrelinDoc::OnLoadOverBmp},
                {ID_BASE_TO_OVER, &CSorrelinDoc::OnBaseToOver},
                {ID_NEW_SOLID_IMAGE, &CSorrelinDoc::OnNewSolidImage},
                {ID_TIMELAPSE_TEST_WINDOW, &CSorrelinDoc::OnTimeLapseTestWindow},
                {ID_TIMELAPSE_WORK_FOLDER, &CSorrelinDoc::OnWorkFolder},
                {ID_TIMELAPSE_TEST, &CSorrelinDoc::OnTimeLapseTest},
                {ID_TIMELAPSE_TEST_STOP, &CSorrelinDoc::OnTimeLapseTestStop},
                {ID_TIMELAPSE_TEST_PAUSE, &CSorrelinDoc::OnTimeLapseTestPause}};
  for (const auto& c : always) {
    const auto handler = c.handler;
    BindCommand(c.id, [this, handler] { (this->*handler)(); });
  }
}
