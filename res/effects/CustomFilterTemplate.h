// The custom filter dialog: the 11 x 11 grid of kernel cells with the
// weight and the reset button under it, the thumbnail and the preview on the
// right. The thumbnail and preview frames carry ids of their own, since 1063
// and 1064 are cells of the grid here.
#pragma once

#include "res/effects/EffectDialogIds.h"

namespace res::effects {

constexpr UINT IDD_CUSTOM_FILTER = 139;
constexpr int IDC_CUSTOM_THUMBNAIL = 1177;
constexpr int IDC_CUSTOM_PREVIEW = 1178;
constexpr int IDC_CUSTOM_WEIGHT = 1182;
constexpr int IDC_CUSTOM_RESET = 1183;

// The cells' edit ids in grid order: index row x 11 + column, top row first.
inline constexpr int kCustomCellIds[121] = {
    1055, 1056, 1057, 1061, 1062, 1063, 1064, 1065, 1066, 1067, 1068,
    1070, 1071, 1072, 1073, 1074, 1075, 1076, 1077, 1078, 1079, 1080,
    1081, 1082, 1083, 1084, 1085, 1086, 1087, 1088, 1089, 1090, 1091,
    1092, 1093, 1094, 1095, 1096, 1097, 1098, 1099, 1100, 1101, 1102,
    1103, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112, 1113,
    1114, 1115, 1116, 1117, 1118, 1119, 1120, 1121, 1122, 1123, 1124,
    1125, 1126, 1127, 1128, 1129, 1130, 1131, 1132, 1133, 1134, 1135,
    1136, 1137, 1138, 1139, 1140, 1141, 1142, 1143, 1144, 1145, 1146,
    1147, 1148, 1149, 1150, 1151, 1152, 1153, 1154, 1155, 1156, 1157,
    1158, 1159, 1160, 1161, 1162, 1163, 1164, 1165, 1166, 1167, 1168,
    1169, 1170, 1171, 1172, 1173, 1174, 1175, 1176, 1179, 1180, 1181,
};

inline DialogTemplate MakeCustomFilterTemplate() {
  DialogTemplate t = {IDD_CUSTOM_FILTER, "カスタムフィルタ", {0, 0, 447, 293}, DS_MODALFRAME | DS_SYSMENU, {}};
  for (int i = 0; i < 121; ++i)
    t.controls.push_back(
        {kCustomCellIds[i], Edit, ES_RIGHT | WS_BORDER | WS_TABSTOP, "", {7 + (i % 11) * 25, 7 + (i / 11) * 16, 23, 13}});
  const std::vector<Control> rest = {
      Label(-1, "重み係数", {7, 189, 34, 8}),
      {IDC_CUSTOM_WEIGHT, Edit, ES_RIGHT | WS_BORDER | WS_TABSTOP, "", {43, 186, 40, 13}},
      {IDC_CUSTOM_RESET, PushButton, WS_TABSTOP, "リセット", {95, 185, 50, 14}},
      PictureFrame(IDC_CUSTOM_THUMBNAIL, {289, 7, 118, 116}),
      PictureFrame(IDC_CUSTOM_PREVIEW, {289, 130, 117, 95}),
      PreviewCheck({289, 232, 60, 10}),
      Hidden(ProgressBar({289, 247, 117, 8})),
      OkButton({330, 272}),
      CancelButton({390, 272}),
  };
  t.controls.insert(t.controls.end(), rest.begin(), rest.end());
  return t;
}

inline const DialogTemplate kCustomFilterTemplate = MakeCustomFilterTemplate();

}  // namespace res::effects
