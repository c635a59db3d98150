// Ids and texts the effect commands share: the effect menu's items that the
// shared update handler serves, and the messages and status texts of the
// effect command flow. The effect menu itself (206) is not loaded: the
// commands are reached by their ids through the command router.
#pragma once

#include "platform/core/Types.h"

namespace res::effect {

struct IdRange {
  UINT first;
  UINT last;  // inclusive
};

// Every effect item of the effect menu, 181 ids, and 33066, a second id of
// the pastel command that stands in no menu; OnUpdateFilterCommand serves
// exactly these, whether or not a command stands behind the id, so none of
// them runs without an image or in composition mode.
inline constexpr IdRange kFilterCommandRanges[] = {
    {32803, 32803}, {32805, 32805}, {32807, 32807}, {32809, 32809}, {32818, 32820}, {32822, 32823},
    {32830, 32837}, {32842, 32842}, {32844, 32844}, {32853, 32853}, {32855, 32856}, {32858, 32864},
    {32866, 32875}, {32879, 32879}, {32909, 32914}, {32917, 32938}, {32940, 32948}, {32957, 32969},
    {32972, 32972}, {32981, 32994}, {32996, 32998}, {33000, 33022}, {33025, 33065}, {33066, 33066}, {33067, 33069},
    {33071, 33071}, {33073, 33077},
};

// Shown by EnsureActualSizeView before a fitted main view goes to 1:1.
inline constexpr const char* kActualSizeNotice = "等倍表示に切り替えます。";

// Status texts of the composition commands: the command's name followed by
// one of these.
inline constexpr const char* kPreparingSuffix = "　：　編集の準備をしています。";
inline constexpr const char* kMaskSuffix = "　：　マスクを初期化しています。";
inline constexpr const char* kRefreshSuffix = "　：　表示を更新しています。";

// A size-changing operation that could not get the memory for its result,
// or a copy of the picture that could not be made.
inline constexpr const char* kOutOfMemoryMessage = "メモリが不足しているため、処理できませんでした。";

}  // namespace res::effect
