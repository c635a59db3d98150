/*
 * Defines four dialog layouts as DialogTemplate data: the choice of an image to composite, a
 * capture-area window, a child part for the file dialog, and the choice of how to merge a mask.
 * Control ids come from the header, with 1 and 2 as the OK and cancel buttons and -1 for fixed
 * labels.
 */
#include "res/CompositionResources.h"

namespace res::compose {

// A history list box sits on the right, beside a black-framed preview picture that fills the left
// side.
const DialogTemplate kCompositeSelectTemplate = {
    IDD_COMPOSITE_SELECT, "合成画像の設定", {0, 0, 323, 213}, DS_MODALFRAME | DS_SYSMENU,
    {
        {1, PushButton, BS_DEFAULT | WS_GROUP | WS_TABSTOP, "OK", {210, 192, 50, 14}},
        {2, PushButton, WS_TABSTOP, "ｷｬﾝｾﾙ", {266, 192, 50, 14}},
        {IDC_HISTORY_LIST, ListBox, WS_BORDER | WS_TABSTOP, "", {212, 7, 104, 152}},
        {IDC_PREVIEW, Picture, SS_BLACKFRAME, "", {7, 7, 195, 179}},
        {-1, Static, 0, "現在編集中の画像に合成する\n画像を選んでください。", {217, 165, 92, 19}},
    }};

// As in the range panel, the confirm (確定) and cancel buttons are hidden, leaving only the start
// and test-shot buttons to press.
const DialogTemplate kCaptureAreaTemplate = {
    IDD_CAPTURE_AREA, "", {0, 0, 177, 162}, DS_THICKFRAME,
    {
        {1, PushButton, WS_HIDDEN | BS_DEFAULT | WS_TABSTOP, "確定", {7, 141, 50, 14}},
        {2, PushButton, WS_HIDDEN | WS_TABSTOP, "ｷｬﾝｾﾙ", {7, 122, 50, 14}},
        {-1, Static, 0, "このウィンドウをコマドリしたい部分に移動して、コマドリスタートボタンを押してください。",
         {39, 50, 89, 29}},
        {IDC_CAPTURE_START, PushButton, WS_TABSTOP, "コマドリスタート", {7, 7, 50, 14}},
        {IDC_AREA_TEST_SHOT, PushButton, WS_TABSTOP, "試し撮り", {71, 113, 50, 14}},
    }};

// A child part of the file dialog, shown with it (not on its own).
const DialogTemplate kCustomFileTemplate = {
    IDD_CUSTOM_FILE, "", {0, 0, 271, 68}, DS_CHILD,
    {
        {IDC_COLOR_DEPTH, Edit, WS_BORDER | ES_READONLY | WS_TABSTOP, "", {7, 7, 94, 14}},
        {IDC_SELECTED_SIZE, Edit, WS_BORDER | ES_READONLY | WS_TABSTOP, "", {7, 27, 257, 14}},
        {IDC_CURRENT_SIZE, Edit, WS_BORDER | ES_READONLY | WS_TABSTOP, "", {7, 47, 257, 14}},
    }};

// WS_GROUP on the first radio button starts the group, so the three merge choices act as one set
// in which only one is chosen.
const DialogTemplate kOpenMaskTemplate = {
    IDD_OPEN_MASK, "マスクを開く", {0, 0, 179, 94}, DS_MODALFRAME | DS_SYSMENU,
    {
        {1, PushButton, BS_DEFAULT | WS_TABSTOP, "OK", {122, 7, 50, 14}},
        {2, PushButton, WS_TABSTOP, "ｷｬﾝｾﾙ", {122, 24, 50, 14}},
        {-1, GroupBox, 0, "現在のマスクとの合成方法", {7, 7, 99, 75}},
        {IDC_MERGE_NEW, RadioButton, WS_GROUP | WS_TABSTOP, "新規に開く", {24, 24, 47, 10}},
        {IDC_MERGE_LIGHTER, RadioButton, 0, "明るい方を採用", {24, 44, 61, 10}},
        {IDC_MERGE_DARKER, RadioButton, 0, "暗い方を採用", {24, 63, 55, 10}},
    }};

}  // namespace res::compose
