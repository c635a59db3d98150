#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "platform/ui/Commands.h"

namespace {

// Records which target ran a command, in a shared log.
struct Target : ui::CommandTarget {
  Target(std::string n, std::vector<std::string>& log) : name(std::move(n)), log_(log) {}
  void Handle(UINT id) { BindCommand(id, [this, id] { log_.push_back(name + ":" + std::to_string(id)); }); }
  std::string name;
  std::vector<std::string>& log_;
};

class Routing : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::router().SetActiveView(&view);
    ui::router().SetDocument(&doc);
    ui::router().SetFrame(&frame);
    ui::router().SetApplication(&app);
  }
  void TearDown() override {
    ui::router().SetActiveView(nullptr);
    ui::router().SetDocument(nullptr);
    ui::router().SetFrame(nullptr);
    ui::router().SetApplication(nullptr);
  }
  std::vector<std::string> log;
  Target view{"view", log}, doc{"doc", log}, frame{"frame", log}, app{"app", log};
};

}  // namespace

TEST_F(Routing, FirstTargetOnTheRouteWins) {
  view.Handle(32880);
  doc.Handle(32880);
  doc.Handle(32884);
  frame.Handle(32884);
  frame.Handle(ui::ID_NEXT_PANE);
  app.Handle(ui::ID_NEXT_PANE);
  app.Handle(ui::ID_APP_ABOUT);

  EXPECT_TRUE(ui::router().Execute(32880));
  EXPECT_TRUE(ui::router().Execute(32884));
  EXPECT_TRUE(ui::router().Execute(ui::ID_NEXT_PANE));
  EXPECT_TRUE(ui::router().Execute(ui::ID_APP_ABOUT));
  EXPECT_FALSE(ui::router().Execute(12345));
  const std::vector<std::string> expected = {"view:32880", "doc:32884", "frame:57680", "app:57664"};
  EXPECT_EQ(log, expected);
}

TEST_F(Routing, UpdateHandlersAndAutomaticDisabling) {
  bool fit = true;
  view.BindCommand(32880, [] {});
  view.BindUpdate(32880, [&](ui::CmdUI& cmd) { cmd.SetCheck(fit); cmd.Enable(false); });
  doc.BindUpdate(32880, [&](ui::CmdUI& cmd) { ADD_FAILURE() << "shadowed by the view"; });
  doc.BindCommand(33145, [] {});              // a handler and no update handler: enabled
  frame.BindUpdate(33146, [](ui::CmdUI& cmd) { cmd.SetText("切り抜き"); });

  ui::CmdUI fitState = ui::router().Update(32880);
  EXPECT_TRUE(fitState.handled);
  EXPECT_FALSE(fitState.enabled);
  EXPECT_TRUE(fitState.checkSet);
  EXPECT_EQ(fitState.checked, 1);

  EXPECT_TRUE(ui::router().Update(33145).enabled);
  EXPECT_FALSE(ui::router().Update(40000).enabled);  // nobody handles it

  ui::CmdUI textState = ui::router().Update(33146);
  EXPECT_TRUE(textState.textSet);
  EXPECT_EQ(textState.text, "切り抜き");

  // A disabled command never runs through ExecuteIfEnabled.
  int runs = 0;
  app.BindCommand(33147, [&] { ++runs; });
  app.BindUpdate(33147, [](ui::CmdUI& cmd) { cmd.Enable(false); });
  EXPECT_FALSE(ui::router().ExecuteIfEnabled(33147));
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(ui::router().Execute(33147));
  EXPECT_EQ(runs, 1);
}

TEST_F(Routing, RangesLaterBindingsAndGoneTargets) {
  std::vector<UINT> seen;
  doc.BindCommandRange(33000, 33010, [&](UINT id) { seen.push_back(id); });
  doc.BindCommand(33005, [&] { seen.push_back(1); });  // rebinding wins
  EXPECT_TRUE(ui::router().Execute(33000));
  EXPECT_TRUE(ui::router().Execute(33005));
  EXPECT_TRUE(ui::router().Execute(33010));
  EXPECT_FALSE(ui::router().Execute(33011));
  EXPECT_EQ(seen, (std::vector<UINT>{33000, 1, 33010}));

  {
    std::vector<std::string> own;
    Target temporary("temporary", own);
    temporary.Handle(50000);
    ui::router().SetActiveView(&temporary);
    EXPECT_TRUE(ui::router().Execute(50000));
  }
  EXPECT_EQ(ui::router().ActiveView(), nullptr);  // forgotten when destroyed
  EXPECT_FALSE(ui::router().Execute(50000));
}

// A command that runs out of memory ends in the router's handler, told
// whether it was the outermost command; the targets after it are not asked.
// Without a handler the exception goes on to the caller, as before.
TEST_F(Routing, MemoryShortageEndsInTheHandler) {
  std::vector<bool> calls;
  view.BindCommand(1, [] { throw std::bad_alloc(); });
  doc.Handle(1);
  // A command that runs another which fails: the inner one is not outermost.
  view.BindCommand(2, [] { ui::router().Execute(1); });

  EXPECT_THROW(ui::router().Execute(1), std::bad_alloc);
  EXPECT_EQ(ui::router().ExecuteDepth(), 0);

  ui::router().SetOutOfMemoryHandler([&](bool outermost) { calls.push_back(outermost); });
  EXPECT_TRUE(ui::router().Execute(1));
  EXPECT_TRUE(ui::router().Execute(2));
  ui::router().SetOutOfMemoryHandler(nullptr);
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ui::router().ExecuteDepth(), 0);
}
