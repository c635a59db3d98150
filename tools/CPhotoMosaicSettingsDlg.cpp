/*
 * Photo mosaic settings. The exchange moves sizes, boxes, the method radio and the sliders between
 * the controls and the members, and checks the size ranges on the way back. Editing a size box
 * keeps its partner in proportion to the source when that pair's keep-aspect box is ticked, and
 * recomputes the tile total. The method radios enable the material list and the scatter and weight
 * sliders. Each correction box enables its own slider. m_bInitializing keeps the correct-tiles
 * notice quiet while OnInitDialog sets the controls.
 */
#include "tools/CPhotoMosaicSettingsDlg.h"

#include <string>

#include "model/document/CSorrelinDoc.h"
#include "platform/core/Numbers.h"
#include "platform/ui/Host.h"
#include "res/PhotoMosaicResources.h"

using namespace res::mosaic;

namespace {

// Each slider and the box that shows its position.
constexpr struct {
  int slider;
  int valueBox;
} kSliderBoxes[] = {{IDC_TILE_CORRECTION, IDC_TILE_CORRECTION_VALUE}, {IDC_BACK_CORRECTION, IDC_BACK_CORRECTION_VALUE},
                    {IDC_SCATTER, IDC_SCATTER_VALUE},                 {IDC_WEIGHT_RED, IDC_WEIGHT_RED_VALUE},
                    {IDC_WEIGHT_GREEN, IDC_WEIGHT_GREEN_VALUE},       {IDC_WEIGHT_BLUE, IDC_WEIGHT_BLUE_VALUE}};

}  // namespace

CPhotoMosaicSettingsDlg::CPhotoMosaicSettingsDlg(QWidget* parent) : CDialog(kPhotoMosaicSettingsTemplate, parent) {
  OnChanged(IDC_BACK_WIDTH, [this] { OnChangeBackWidth(); });
  OnChanged(IDC_BACK_HEIGHT, [this] { OnChangeBackHeight(); });
  OnChanged(IDC_TILE_WIDTH, [this] { OnChangeTileWidth(); });
  OnChanged(IDC_TILE_HEIGHT, [this] { OnChangeTileHeight(); });
  // All three method buttons share one handler, which reads which one is checked.
  for (int id : {IDC_METHOD_NEAREST, IDC_METHOD_SPREAD, IDC_METHOD_LIST_REPEAT})
    OnClicked(id, [this] { OnSelectMethod(); });
  OnClicked(IDC_CORRECT_TILES, [this] { OnCorrectTiles(); });
  OnClicked(IDC_CORRECT_BACK, [this] { OnCorrectBack(); });
  for (const auto& pair : kSliderBoxes) {
    const int slider = pair.slider, box = pair.valueBox;
    // The slider and box ids are captured by value, so each handler keeps its own pair after the
    // loop ends.
    OnChanged(slider, [this, slider, box] { SetDlgItemInt(box, GetTrackbarPos(slider)); });
  }
}

void CPhotoMosaicSettingsDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SOURCE_WIDTH, m_nSrcWidth);
  DDX_Text(pDX, IDC_SOURCE_HEIGHT, m_nSrcHeight);
  // Background sides must be 500 to 10000, tile sides 10 to 500.
  DDX_TextMinMax(pDX, IDC_BACK_WIDTH, m_nBackWidth, 500, 10000);
  DDX_TextMinMax(pDX, IDC_BACK_HEIGHT, m_nBackHeight, 500, 10000);
  DDX_Text(pDX, IDC_TILE_SOURCE_WIDTH, m_nTileSrcWidth);
  DDX_Text(pDX, IDC_TILE_SOURCE_HEIGHT, m_nTileSrcHeight);
  DDX_TextMinMax(pDX, IDC_TILE_WIDTH, m_nTileWidth, 10, 500);
  DDX_TextMinMax(pDX, IDC_TILE_HEIGHT, m_nTileHeight, 10, 500);
  DDX_Check(pDX, IDC_KEEP_BACK_ASPECT, m_bKeepBackAspect);
  DDX_Check(pDX, IDC_KEEP_TILE_ASPECT, m_bKeepTileAspect);
  DDX_Check(pDX, IDC_CORRECT_TILES, m_bCorrectTiles);
  DDX_Check(pDX, IDC_CORRECT_BACK, m_bCorrectBack);
  // m_nSelectMethod is the index within the group that starts at IDC_METHOD_NEAREST.
  DDX_Radio(pDX, IDC_METHOD_NEAREST, m_nSelectMethod);
  DDX_Text(pDX, IDC_USABLE_MATERIALS, m_nUsableTiles);
  DDX_Slider(pDX, IDC_TILE_CORRECTION, m_nTileCorrection);
  DDX_Slider(pDX, IDC_BACK_CORRECTION, m_nBackCorrection);
  DDX_Slider(pDX, IDC_SCATTER, m_nScatter);
  DDX_Slider(pDX, IDC_WEIGHT_BLUE, m_nBlueWeight);
  DDX_Slider(pDX, IDC_WEIGHT_GREEN, m_nGreenWeight);
  DDX_Slider(pDX, IDC_WEIGHT_RED, m_nRedWeight);
}

BOOL CPhotoMosaicSettingsDlg::OnInitDialog() {
  // The exchange writes the size boxes before the keep-aspect boxes are
  // ticked, so their change handlers only bring the total up to date.
  CDialog::OnInitDialog();
  // Both guards start clear, so the first change the user types is not taken as one already under
  // way.
  m_bUpdatingBack = 0;
  m_bUpdatingTile = 0;

  // The materials, newest at the top; the first material's line selected.
  ResetContent(IDC_MATERIAL_LIST);
  const CSorrelinDoc* doc = g_pDoc;
  if (doc)
    for (auto name = doc->m_materialNames.rbegin(); name != doc->m_materialNames.rend(); ++name)
      AddString(IDC_MATERIAL_LIST, *name);
  SetCurSel(IDC_MATERIAL_LIST, GetCount(IDC_MATERIAL_LIST) - 1);

  // While this is set, UpdateSelectionControls shows no notice and does not force tile correction
  // for the loaded method.
  m_bInitializing = 1;
  UpdateSelectionControls();
  SetTrackbarRange(IDC_BACK_CORRECTION, 0, 100);
  SetTrackbarRange(IDC_TILE_CORRECTION, 0, 100);
  SetTrackbarRange(IDC_SCATTER, 1, 100);
  SetTrackbarRange(IDC_WEIGHT_RED, 0, 100);
  SetTrackbarRange(IDC_WEIGHT_GREEN, 0, 100);
  SetTrackbarRange(IDC_WEIGHT_BLUE, 0, 100);
  // Each value box is filled from its slider's position as it stands after the ranges are set.
  for (const auto& pair : kSliderBoxes) SetDlgItemInt(pair.valueBox, GetTrackbarPos(pair.slider));
  OnCorrectTiles();
  OnCorrectBack();
  UpdateSelectionControls();
  m_bInitializing = 0;
  return TRUE;
}

int CPhotoMosaicSettingsDlg::BoxNumber(int id) const { return TypedNumber(GetDlgItemText(id)); }

void CPhotoMosaicSettingsDlg::SizeChanged(int typedId, int otherId, int ownSideId, int otherSideId, int keepId,
                                          int& guard) {
  const long long ownSide = BoxNumber(ownSideId);
  // A zero source side would divide by zero, so nothing is done. The guard stops the partner box's
  // handler, set off by SetDlgItemText, from adjusting this box in turn.
  if (ownSide == 0 || guard) return;
  guard = 1;
  if (IsDlgButtonChecked(keepId)) {
    const long long typed = BoxNumber(typedId);
    // The typed side times the other source side, divided by this source side, in 64 bits and
    // rounded down. A 1600×1200 source with 800 typed as width gives a height of 800×1200/1600 =
    // 600.
    SetDlgItemText(otherId, std::to_string(typed * BoxNumber(otherSideId) / ownSide));
  }
  UpdateTotal();
  guard = 0;
}

void CPhotoMosaicSettingsDlg::UpdateTotal() {
  const long long w = BoxNumber(IDC_TILE_WIDTH), h = BoxNumber(IDC_TILE_HEIGHT);
  // A tile side that is zero or not a number leaves the last total shown.
  if (w == 0 || h == 0) return;
  SetDlgItemText(IDC_TOTAL_TILES,
                 std::to_string(BoxNumber(IDC_BACK_HEIGHT) / h * (BoxNumber(IDC_BACK_WIDTH) / w)));
}

void CPhotoMosaicSettingsDlg::OnChangeBackWidth() {
  // The width and height handlers share one guard, so one side's update of the other does not come
  // back to it.
  SizeChanged(IDC_BACK_WIDTH, IDC_BACK_HEIGHT, IDC_SOURCE_WIDTH, IDC_SOURCE_HEIGHT, IDC_KEEP_BACK_ASPECT,
              m_bUpdatingBack);
}

void CPhotoMosaicSettingsDlg::OnChangeBackHeight() {
  SizeChanged(IDC_BACK_HEIGHT, IDC_BACK_WIDTH, IDC_SOURCE_HEIGHT, IDC_SOURCE_WIDTH, IDC_KEEP_BACK_ASPECT,
              m_bUpdatingBack);
}

void CPhotoMosaicSettingsDlg::OnChangeTileWidth() {
  SizeChanged(IDC_TILE_WIDTH, IDC_TILE_HEIGHT, IDC_TILE_SOURCE_WIDTH, IDC_TILE_SOURCE_HEIGHT, IDC_KEEP_TILE_ASPECT,
              m_bUpdatingTile);
}

void CPhotoMosaicSettingsDlg::OnChangeTileHeight() {
  SizeChanged(IDC_TILE_HEIGHT, IDC_TILE_WIDTH, IDC_TILE_SOURCE_HEIGHT, IDC_TILE_SOURCE_WIDTH, IDC_KEEP_TILE_ASPECT,
              m_bUpdatingTile);
}

void CPhotoMosaicSettingsDlg::OnSelectMethod() { UpdateSelectionControls(); }

void CPhotoMosaicSettingsDlg::UpdateSelectionControls() {
  const bool listRepeat = IsDlgButtonChecked(IDC_METHOD_LIST_REPEAT) != 0;
  EnableDlgItem(IDC_MATERIAL_LIST, listRepeat);
  // Spread and list-repeat need tile correction. Choosing either while it is off tells the user,
  // ticks the box, and lets OnCorrectTiles enable the slider.
  if (!m_bInitializing && (listRepeat || IsDlgButtonChecked(IDC_METHOD_SPREAD)) &&
      !IsDlgButtonChecked(IDC_CORRECT_TILES)) {
    ui::host().MessageBox(kCorrectTilesNotice, ui::MB_OK);
    CheckDlgButton(IDC_CORRECT_TILES, 1);
    OnCorrectTiles();
  }
  const bool nearest = IsDlgButtonChecked(IDC_METHOD_NEAREST) != 0;
  // The scatter and colour-weight sliders, with their value boxes, are enabled only for the
  // nearest method.
  for (int id : {IDC_SCATTER, IDC_SCATTER_VALUE, IDC_WEIGHT_RED, IDC_WEIGHT_RED_VALUE, IDC_WEIGHT_GREEN,
                 IDC_WEIGHT_GREEN_VALUE, IDC_WEIGHT_BLUE, IDC_WEIGHT_BLUE_VALUE})
    EnableDlgItem(id, nearest);
}

void CPhotoMosaicSettingsDlg::OnCorrectTiles() {
  FollowCheck(IDC_CORRECT_TILES, IDC_TILE_CORRECTION, IDC_TILE_CORRECTION_VALUE);
}

void CPhotoMosaicSettingsDlg::OnCorrectBack() {
  FollowCheck(IDC_CORRECT_BACK, IDC_BACK_CORRECTION, IDC_BACK_CORRECTION_VALUE);
}

void CPhotoMosaicSettingsDlg::FollowCheck(int checkId, int sliderId, int valueBoxId) {
  // A slider and its value box are enabled or disabled together, following the box.
  const bool on = IsDlgButtonChecked(checkId) != 0;
  EnableDlgItem(sliderId, on);
  EnableDlgItem(valueBoxId, on);
}
