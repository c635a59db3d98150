// The photo-mosaic settings dialog (フォトモザイク設定): the mosaic's and one
// tile's size, each pair kept in proportion on request, the total of tiles,
// the colour corrections with their strengths, and the selection method with
// its scatter and colour weights. The settings command fills the value
// members before it runs the dialog and takes them back after OK.
//
// Typing a size rewrites the other size of its pair in the proportions of
// the picture it comes from (when its 縦横比を保つ box is ticked) and then
// the total, (mosaic height / tile height) x (mosaic width / tile width),
// from the four boxes; the products are taken in 64 bits.
#pragma once

#include "platform/qt/CDialog.h"

class CPhotoMosaicSettingsDlg : public CDialog {
  Q_OBJECT

 public:
  explicit CPhotoMosaicSettingsDlg(QWidget* parent = nullptr);

  void OnChangeBackWidth();
  void OnChangeBackHeight();
  void OnChangeTileWidth();
  void OnChangeTileHeight();
  void OnSelectMethod();
  // The list follows リスト順繰返し, the scatter and weight sliders follow
  // 最適画像; a list method without tile correction ticks it after a notice
  // (not while the dialog opens).
  void UpdateSelectionControls();
  void OnCorrectTiles();
  void OnCorrectBack();

  int m_nSrcWidth = 0;
  int m_nSrcHeight = 0;
  int m_nBackWidth = 0;
  int m_nBackHeight = 0;
  int m_nTileSrcWidth = 0;
  int m_nTileSrcHeight = 0;
  int m_nTileWidth = 0;
  int m_nTileHeight = 0;
  int m_bKeepBackAspect = 0;
  int m_bKeepTileAspect = 0;
  int m_bCorrectTiles = 0;
  int m_bCorrectBack = 0;
  int m_nSelectMethod = -1;
  int m_nUsableTiles = 0;
  int m_nTileCorrection = 0;
  int m_nBackCorrection = 0;
  int m_nScatter = 0;
  int m_nBlueWeight = 0;
  int m_nGreenWeight = 0;
  int m_nRedWeight = 0;

  int m_bUpdatingBack = 0;
  int m_bUpdatingTile = 0;
  int m_bInitializing = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  // One size box changed: with keep-aspect ticked the other box of the pair
  // becomes typed x otherSide / ownSide (nothing while ownSide, the picture's
  // side, is 0), then the total follows.
  void SizeChanged(int typedId, int otherId, int ownSideId, int otherSideId, int keepId, int& guard);
  void UpdateTotal();
  // Enables a strength slider and its value box by their check box.
  void FollowCheck(int checkId, int sliderId, int valueBoxId);
  int BoxNumber(int id) const;
};
