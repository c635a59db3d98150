// The glass effect dialog (ガラス効果): facet width (幅) and length (長さ),
// 3 .. 30 at 10, and the facet shape (形状: 三角形 m_nShape 0, ひし形 1,
// 六角形 2; 三角形 at first), previewed on a region; a shape button
// repaints the preview at once. The caller reads m_nShape, m_nWidth and
// m_nLength after IDOK.
#pragma once

#include "effects/dialogs/CEffectPreviewDlg.h"

class CGlassEffectDlg : public CEffectPreviewDlg {
 public:
  explicit CGlassEffectDlg(QWidget* parent = nullptr);

  int m_nLength = 0;  // slider 1067
  int m_nWidth = 0;   // slider 1066
  int m_nShape = -1;  // radio group 1059

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;
};
