/*
 * Builds the six context menus that ViewResources.h declares, as trees of MenuItem, where an item
 * with id 0 and children is a popup. ViewItems gives the three view menus a shared body: zoom, a
 * points popup, point save, load and delete-all, and refresh. Each view supplies its own zoom,
 * show/hide and refresh ids. The piece and remainder view menus then append save-image popups.
 * PointItems gives the three selected-point menus their colour, delete and snap commands.
 */
#include "res/ViewResources.h"

namespace res {
namespace {

// A leaf command: the empty brace list leaves it without a submenu.
MenuItem Item(const char* text, UINT id) { return MenuItem{text, id, {}}; }

// The items every view menu starts with: zoom, points shown or hidden,
// point-set file, delete all, refresh.
std::vector<MenuItem> ViewItems(UINT fit, UINT actual, UINT show, UINT hide, UINT refresh) {
  // Point save, load and delete-all use the same three ids in every menu built here; only the five
  // parameters differ per view.
  return {
      Item("画面にフィット", fit),
      Item("等倍で表示", actual),
      Separator(),
      MenuItem{"ポイント", 0, {Item("ポイントを表示する", show), Item("ポイントを表示しない", hide)}},
      Separator(),
      Item("ポイントの保存", ID_POINT_SAVE),
      Item("ポイントの読み込み", ID_POINT_LOAD),
      Separator(),
      Item("全削除", ID_POINT_DELETE_ALL),
      Item("表示の更新", refresh),
  };
}

std::vector<MenuItem> PointItems(UINT color, UINT remove, UINT snap) {
  return {Item("色変更", color), Separator(), Item("削除", remove), Item("最も近い点に重ねる", snap)};
}

std::vector<MenuItem> CenterViewItems() {
  std::vector<MenuItem> items = ViewItems(ID_CENTERVIEW_FIT, ID_CENTERVIEW_ACTUAL_SIZE, ID_CENTERVIEW_SHOW_POINTS,
                                          ID_CENTERVIEW_HIDE_POINTS, ID_CENTERVIEW_REFRESH);
  // The saves are appended after refresh, behind a separator of their own.
  items.push_back(Separator());
  // Full range and smallest range differ only in ids: ID_SAVE_PIECE_* versus
  // ID_SAVE_PIECE_CROPPED_*.
  items.push_back(MenuItem{"画像の保存（全範囲）", 0,
                           {Item("JPEG形式で保存", cutout::ID_SAVE_PIECE_JPEG), Item("PNG形式で保存", cutout::ID_SAVE_PIECE_PNG)}});
  items.push_back(MenuItem{"画像の保存（最小範囲）", 0,
                           {Item("JPEG形式で保存", cutout::ID_SAVE_PIECE_CROPPED_JPEG),
                            Item("PNG形式で保存", cutout::ID_SAVE_PIECE_CROPPED_PNG)}});
  return items;
}

std::vector<MenuItem> DKPViewItems() {
  std::vector<MenuItem> items = ViewItems(ID_DKPVIEW_FIT, ID_DKPVIEW_ACTUAL_SIZE, ID_DKPVIEW_SHOW_POINTS,
                                          ID_DKPVIEW_HIDE_POINTS, ID_DKPVIEW_REFRESH);
  items.push_back(Separator());
  // The remainder view gets the full-range save only, with no smallest-range popup.
  items.push_back(MenuItem{"画像の保存（全範囲）", 0,
                           {Item("JPEG形式で保存", cutout::ID_SAVE_REMAINDER_JPEG),
                            Item("PNG形式で保存", cutout::ID_SAVE_REMAINDER_PNG)}});
  return items;
}

}  // namespace

const Menu kViewMenu = {MenuItem{"View", 0,
                                 ViewItems(ID_VIEW_FIT, ID_VIEW_ACTUAL_SIZE, ID_VIEW_SHOW_POINTS,
                                           ID_VIEW_HIDE_POINTS, ID_VIEW_REFRESH)}};
const Menu kCenterViewMenu = {MenuItem{"中央のビュー", 0, CenterViewItems()}};
const Menu kDKPViewMenu = {MenuItem{"DKPVIEW", 0, DKPViewItems()}};
// Colour comes from the cut-out ids, while delete and snap are the main view's ids.
const Menu kPointMenu = {MenuItem{"Point", 0, PointItems(cutout::ID_POINT_COLOR, ID_POINT_DELETE, ID_POINT_SNAP)}};
const Menu kCenterPointMenu = {
    MenuItem{"CENTER_POINT", 0, PointItems(cutout::ID_CENTER_POINT_COLOR, ID_CENTER_POINT_DELETE, ID_CENTER_POINT_SNAP)}};
const Menu kDKPPointMenu = {
    MenuItem{"DKP_POINT", 0, PointItems(cutout::ID_DKP_POINT_COLOR, ID_DKP_POINT_DELETE, ID_DKP_POINT_SNAP)}};

}  // namespace res
