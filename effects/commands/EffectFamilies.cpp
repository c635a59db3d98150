/*
 * Gathers every family's rows into one list, built once on first call. EffectFamilyList.inc is
 * expanded twice: first to declare each family function, then to call each one in turn.
 */
#include "effects/commands/EffectFamilies.h"

#include <utility>

namespace effects {

#define ZANTHORP_EFFECT_FAMILY(name) EffectCommandList name();
#include "EffectFamilyList.inc"
#undef ZANTHORP_EFFECT_FAMILY

const std::vector<EffectCommand>& AllEffectCommands() {
  static const std::vector<EffectCommand> rows = [] {
    std::vector<EffectCommand> all;
    const auto add = [&all](EffectCommandList family) {
      for (EffectCommand& row : family) all.push_back(std::move(row));
    };
#define ZANTHORP_EFFECT_FAMILY(name) add(name());
#include "EffectFamilyList.inc"
#undef ZANTHORP_EFFECT_FAMILY
    return all;
  }();
  return rows;
}

// A linear search: if two rows share an id, the first one in family order wins.
const EffectCommand* FindEffectCommand(UINT id) {
  for (const EffectCommand& row : AllEffectCommands())
    if (row.id == id) return &row;
  return nullptr;
}

}  // namespace effects
