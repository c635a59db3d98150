// The document's effect commands: the command map built from the family
// tables, the effect items' update handler, the switch to 1:1 after the
// printed-matter effects, and the repaint of all views.
#include "effects/commands/EffectFamilies.h"
#include "effects/commands/EffectFlow.h"
#include "model/document/CSorrelinDoc.h"
#include "platform/ui/Host.h"
#include "res/EffectCommandResources.h"
#include "views/CCenterView.h"
#include "views/CDKPView.h"
#include "views/CSorrelinView.h"

void CSorrelinDoc::BindEffectCommands() {
  for (const effects::EffectCommand& row : effects::AllEffectCommands())
    BindCommand(row.id, [this, &row] { effects::RunEffectCommand(*this, row); });
  for (const res::effect::IdRange& range : res::effect::kFilterCommandRanges)
    BindUpdateRange(range.first, range.last, [this](ui::CmdUI& cmd) { OnUpdateFilterCommand(cmd); });
}

void CSorrelinDoc::OnUpdateFilterCommand(ui::CmdUI& cmd) const {
  if (m_bBusy) {
    cmd.Enable(false);
    return;
  }
  OnUpdateComposeMode(cmd);
}

void CSorrelinDoc::EnsureActualSizeView() {
  CSorrelinView* view = g_pMainView;
  if (!view || !view->m_bFit || !(view->m_fScale < 1.0f)) return;
  ui::host().MessageBox(res::effect::kActualSizeNotice, ui::MB_OK);
  view->m_bFit = false;
  view->UpdateFitScale();
  view->UpdateScrollSizes();
  UpdateAllViews();
}

void CSorrelinDoc::UpdateAllViews() {
  for (PointEditView* view : {static_cast<PointEditView*>(g_pMainView), static_cast<PointEditView*>(g_pCenterView),
                              static_cast<PointEditView*>(g_pDKPView)})
    if (view) view->Invalidate(TRUE);
}
