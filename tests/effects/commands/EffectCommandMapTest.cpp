// The document's command map as the family tables make it: the shared
// update handler over the effect menu's ids, and what every row must do
// whatever its family (one test over the whole table).
#include <map>
#include <set>
#include <sstream>

#include "effects/commands/EffectFamilies.h"
#include "tests/effects/commands/EffectCommandFixture.h"

namespace {

// The effect menu's items, as listed for the update handler.
std::set<UINT> EffectMenuIds() {
  const char* list =
      "32803, 32805, 32807, 32809, 32818-32820, 32822-32823, 32830-32837, 32842, 32844, 32853, "
      "32855-32856, 32858-32864, 32866-32875, 32879, 32909-32914, 32917-32938, 32940-32948, 32957-32969, "
      "32972, 32981-32994, 32996-32998, 33000-33022, 33025-33065, 33067-33069, 33071, 33073-33077";
  std::set<UINT> ids;
  std::istringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    const auto dash = item.find('-');
    const UINT first = static_cast<UINT>(std::stoul(item));
    const UINT last = dash == std::string::npos ? first : static_cast<UINT>(std::stoul(item.substr(dash + 1)));
    for (UINT id = first; id <= last; ++id) ids.insert(id);
  }
  return ids;
}

}  // namespace

// Served: enabled with an image, disabled without one, in composition mode
// and while a long operation runs. Exactly the 181 menu ids and the pastel
// command's second id 33066 are served, whether or not a command stands
// behind them yet.
TEST_F(EffectCommandTest, UpdateHandlerServesExactlyTheEffectMenuIds) {
  std::set<UINT> menu = EffectMenuIds();
  ASSERT_EQ(menu.size(), 181u);
  menu.insert(33066);
  std::unique_ptr<CQvImage> image(doc->m_pImage);
  std::set<UINT> served;
  for (UINT id = 32768; id < 33400; ++id) {
    doc->m_pImage = image.get();
    const bool on = ui::router().Update(id).enabled;
    doc->m_bComposeMode = 1;
    const bool inCompose = ui::router().Update(id).enabled;
    doc->m_bComposeMode = 0;
    doc->m_bBusy = 1;
    const bool whileBusy = ui::router().Update(id).enabled;
    doc->m_bBusy = 0;
    doc->m_pImage = nullptr;
    const bool withoutImage = ui::router().Update(id).enabled;
    if (on && !inCompose && !whileBusy && !withoutImage) served.insert(id);
    if (menu.count(id)) {
      EXPECT_TRUE(doc->HandlesUpdate(id)) << id;
      EXPECT_TRUE(on) << id;
    }
  }
  doc->m_pImage = image.release();
  EXPECT_EQ(served, menu);
  // The commands that stand in no menu have no update handler at all.
  for (const effects::EffectCommand& row : effects::AllEffectCommands())
    if (!menu.count(row.id)) {
      EXPECT_FALSE(doc->HandlesUpdate(row.id)) << row.id;
    }
}

// Every row of every family: a unique id, and a handler name that only a
// second id of the same command (the same text) shares; with no image,
// or while a long operation runs, the command does nothing and shows
// nothing; a cancelled dialog changes nothing.
TEST_F(EffectCommandTest, EveryRowOfTheTableKeepsTheCommonRules) {
  const std::vector<effects::EffectCommand>& rows = effects::AllEffectCommands();
  ASSERT_FALSE(rows.empty());
  std::set<UINT> ids;
  std::map<std::string, std::string> handlers;  // handler name -> text
  for (const effects::EffectCommand& row : rows) {
    SCOPED_TRACE(row.handler);
    EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " twice";
    const auto [named, first] = handlers.emplace(row.handler, row.text);
    EXPECT_TRUE(first || named->second == row.text) << row.handler << " names two commands";
    EXPECT_EQ(row.handler.rfind("On", 0), 0u);
    EXPECT_TRUE(static_cast<bool>(row.engine));
    EXPECT_EQ(effects::FindEffectCommand(row.id), &row);
    EXPECT_TRUE(doc->HandlesCommand(row.id));
  }

  std::unique_ptr<CQvImage> image(doc->m_pImage);
  for (const effects::EffectCommand& row : rows) {
    SCOPED_TRACE(row.handler);
    doc->m_pImage = nullptr;
    Dispatch(row.id);
    doc->m_pImage = image.get();
    doc->m_bBusy = 1;
    Dispatch(row.id);
    doc->m_bBusy = 0;
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_TRUE(host.log.empty());
  }
  const std::vector<BYTE> before = LayerBytes(*image, image->pixels);
  for (const effects::EffectCommand& row : rows) {
    if (!row.HasDialog() || row.flow == effects::Flow::LayerTool) continue;
    SCOPED_TRACE(row.handler);
    Dispatch(row.id);  // every dialog is cancelled
    EXPECT_EQ(LayerBytes(*image, image->pixels), before);
  }
  doc->m_pImage = image.release();
  EXPECT_EQ(doc->m_nHistoryLast, -1);
  EXPECT_TRUE(HistoryLines().empty());
  EXPECT_TRUE(host.frameEnabled);
  EXPECT_EQ(host.waitCursorDepth, 0);
}
