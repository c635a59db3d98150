// Resource ids and texts of the three views: their zoom, refresh and point
// commands, the commands their context menus carry for the document, and the
// view and selected-point context menus of each view.
#pragma once

#include "platform/core/Types.h"
#include "res/CutOutResources.h"
#include "res/ResourceFormat.h"
#include "res/ShellResources.h"

namespace res {

// Context menus.
constexpr UINT IDR_VIEW_MENU = 170;
constexpr UINT IDR_DKPVIEW_MENU = 207;
constexpr UINT IDR_POINT_MENU = 215;
constexpr UINT IDR_CENTERVIEW_MENU = 216;
constexpr UINT IDR_DKP_POINT_MENU = 217;
constexpr UINT IDR_CENTER_POINT_MENU = 218;

// Main view.
constexpr UINT ID_VIEW_FIT = 32880;
constexpr UINT ID_VIEW_ACTUAL_SIZE = 32881;
constexpr UINT ID_DISPLAY_COMPOSITE = 32787;
constexpr UINT ID_DISPLAY_OVER = 32788;
constexpr UINT ID_DISPLAY_MASK = 32789;
constexpr UINT ID_DISPLAY_BASE = 32790;
constexpr UINT ID_VIEW_REFRESH = 33155;
constexpr UINT ID_POINT_DELETE = 33125;
constexpr UINT ID_POINT_SNAP = 33179;
constexpr UINT ID_VIEW_SHOW_POINTS = 33167;
constexpr UINT ID_VIEW_HIDE_POINTS = 33168;
constexpr UINT ID_DRAW_REGION_POINTS = 33144;  // リージョンを囲む点を描画 (in no menu)

// Piece view.
constexpr UINT ID_CENTERVIEW_FIT = 33146;
constexpr UINT ID_CENTERVIEW_ACTUAL_SIZE = 33147;
constexpr UINT ID_CENTERVIEW_REFRESH = 33157;
constexpr UINT ID_CENTER_POINT_DELETE = 33158;
constexpr UINT ID_CENTER_POINT_SNAP = 33178;
constexpr UINT ID_CENTERVIEW_SHOW_POINTS = 33169;
constexpr UINT ID_CENTERVIEW_HIDE_POINTS = 33170;

// Remainder view.
constexpr UINT ID_DKPVIEW_FIT = 33095;
constexpr UINT ID_DKPVIEW_ACTUAL_SIZE = 33096;
constexpr UINT ID_DKPVIEW_REFRESH = 33156;
constexpr UINT ID_DKP_POINT_DELETE = 33161;
constexpr UINT ID_DKP_POINT_SNAP = 33177;
constexpr UINT ID_DKPVIEW_SHOW_POINTS = 33165;
constexpr UINT ID_DKPVIEW_HIDE_POINTS = 33166;

// The document commands the views' menus offer (point colour and the
// result saves) are the cut-out workflow's, in res/CutOutResources.h.

// The arrow-key prompt of a fitted view.
inline constexpr const char* kArrowKeyFitPrompt =
    "ポイントが選択された状態で矢印キーが押されました。\n"
    "矢印キーによるポイントの移動は等倍表示の時に限られます。\n"
    "等倍表示に切り替えますか？";

// Each menu is one popup whose items the view shows.
extern const Menu kViewMenu;         // 170 "View"
extern const Menu kCenterViewMenu;   // 216 "中央のビュー"
extern const Menu kDKPViewMenu;      // 207 "DKPVIEW"
extern const Menu kPointMenu;        // 215 "Point"
extern const Menu kCenterPointMenu;  // 218 "CENTER_POINT"
extern const Menu kDKPPointMenu;     // 217 "DKP_POINT"

}  // namespace res
