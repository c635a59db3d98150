// The ink and sketch dialog, shared by ten effects: the command sets m_mode
// (0 カラーインク, 1 水墨画, 2 黒インク, 3 トレース, 4 色鉛筆, 5 鉛筆, 6 ペン,
// 7 パステル画, 8 木炭画, 9 コンテ画), which sets the caption, the label,
// range and start of each slider and hides the ones the effect does not use
// (a hidden slider stays at 0). Every mode has the eight directions and the
// detection sensitivity and strength of the outline dialog; the preview
// runs the mode's pipeline (effects/edges/kernels/EdgePreviews.h). After OK
// the command reads the members, or Settings().
#pragma once

#include "effects/edges/CEdgeDirectionDlg.h"
#include "effects/edges/kernels/SketchEffects.h"

class CSketchDlg : public CEdgeDirectionDlg {
 public:
  explicit CSketchDlg(QWidget* parent = nullptr);

  int m_nBlur = 0;         // slider 1068: 曖昧さ, 筆圧 or 粗さ
  int m_nBrightness = 0;   // slider 1069: 明るさ or 濃度
  int m_nSharpness = 0;    // slider 1070: くっきり

  // The members as the ink and sketch effects take them.
  edges::SketchSettings Settings() const;

 protected:
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;
};
