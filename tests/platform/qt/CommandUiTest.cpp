/*
 * Checks that menus, toolbars, accelerators and popup menus built from resource tables send their
 * command ids to handlers bound on a frame, and that update handlers set check, enable and text
 * state before the user sees it. Each test builds a Frame first, because its constructor registers
 * it with the router that every action's trigger goes through. Menus refresh when they emit
 * aboutToShow, toolbars refresh on the idle updater's timer, and popup menus go through the modal
 * responder.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include "platform/qt/CommandUi.h"
#include "platform/ui/Modal.h"
#include "tests/support/Waits.h"

namespace {

constexpr UINT kFit = 32880;
constexpr UINT kActual = 32881;
constexpr UINT kCut = 33145;
constexpr UINT kNoHandler = 33999;

const res::Menu kMenu = {
    {"表示(&V)", 0,
     {{"画面にフィット", kFit}, {"等倍で表示", kActual}, res::Separator(),
      {"その他", 0, {{"なし", kNoHandler}}}}},
    {"切り抜き(&C)", 0, {{"切り抜き\tCtrl+K", kCut}}},
};

// Binds command and update handlers for three ids and leaves kNoHandler unbound, so that item has
// no handler anywhere. The router keeps a pointer to this object, so it must outlive every trigger
// in the test.
struct Frame : ui::CommandTarget {
  Frame() {
    BindCommand(kFit, [this] { fit = true; ++runs; });
    BindUpdate(kFit, [this](ui::CmdUI& c) { c.SetCheck(fit); });
    BindCommand(kActual, [this] { fit = false; ++runs; });
    // At the start fit and hasImage are both false, so this item is checked and disabled.
    BindUpdate(kActual, [this](ui::CmdUI& c) { c.SetCheck(!fit); c.Enable(hasImage); });
    BindCommand(kCut, [this] { ++cuts; });
    BindUpdate(kCut, [this](ui::CmdUI& c) { c.SetText(hasImage ? "切り抜き" : "切り抜き (画像なし)"); });
    ui::router().SetFrame(this);
  }
  bool fit = false;
  bool hasImage = false;
  int runs = 0;
  int cuts = 0;
};

}  // namespace

TEST(CommandUi, MenusCarryIdsAndRunUpdateHandlersBeforeShowing) {
  Frame frame;
  QMenuBar bar;
  qtui::BuildMenuBar(&bar, kMenu);
  QAction* fit = qtui::FindCommandAction(&bar, kFit);
  QAction* actual = qtui::FindCommandAction(&bar, kActual);
  QAction* none = qtui::FindCommandAction(&bar, kNoHandler);
  ASSERT_TRUE(fit && actual && none);
  EXPECT_EQ(fit->text(), "画面にフィット");

  // The first top-level action holds the view menu, whose aboutToShow is emitted by hand so the
  // update handlers run without showing anything.
  QMenu* view = bar.actions().front()->menu();
  emit view->aboutToShow();
  EXPECT_TRUE(actual->isCheckable());
  EXPECT_TRUE(actual->isChecked());
  EXPECT_FALSE(actual->isEnabled());  // its update handler disables it
  EXPECT_FALSE(fit->isChecked());
  EXPECT_TRUE(none->isEnabled());     // submenus update when they show
  // The action's parent is the submenu, which refreshes only when it is shown itself.
  QMenu* other = qobject_cast<QMenu*>(qtui::FindCommandAction(&bar, kNoHandler)->parent());
  ASSERT_NE(other, nullptr);
  emit other->aboutToShow();
  EXPECT_FALSE(none->isEnabled());    // no handler anywhere

  fit->trigger();
  EXPECT_EQ(frame.runs, 1);
  frame.hasImage = true;
  emit view->aboutToShow();
  EXPECT_TRUE(fit->isChecked());
  EXPECT_TRUE(actual->isEnabled());

  // A command whose update handler disables it does not run, even when
  // something triggers its action before the menu was refreshed.
  frame.hasImage = false;
  // Re-enabling the action by hand makes its state stale; the expectations below show the command
  // is still refused while its update handler would disable it.
  actual->setEnabled(true);
  actual->trigger();
  EXPECT_TRUE(frame.fit);
  EXPECT_EQ(frame.runs, 1);
}

TEST(CommandUi, ToolbarUpdatesOnIdleAndAcceleratorsFireCommands) {
  Frame frame;
  QMainWindow window;
  QToolBar* tools = window.addToolBar("標準");
  qtui::FillToolBar(tools, {{kFit, "画面にフィット", ""}, {0, "", ""}, {kActual, "等倍で表示", ""}});
  qtui::InstallAccelerators(&window, {{"Ctrl+K", kCut}, {"F6", kFit}});
  qtui::IdleUpdater updater(&window, 10);
  updater.Watch(tools);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, testsupport::kWaitMs));

  QAction* actual = qtui::FindCommandAction(tools, kActual);
  ASSERT_NE(actual, nullptr);
  // hasImage is false, so the idle updater disables the action; qWaitFor polls until that happens
  // or kWaitMs runs out.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !actual->isEnabled(); }, testsupport::kWaitMs));
  frame.hasImage = true;
  EXPECT_TRUE(QTest::qWaitFor([&] { return actual->isEnabled(); }, testsupport::kWaitMs));

  QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(frame.cuts, 1);
  QTest::keyClick(&window, Qt::Key_F6);
  EXPECT_TRUE(frame.fit);
}

TEST(CommandUi, ContextMenuAnsweredByTheResponder) {
  Frame frame;
  frame.hasImage = true;
  const res::MenuItem popup = {"ポイント", 0, {{"等倍で表示", kActual}, {"切り抜き", kCut}}};
  UINT offered = 0;
  {
    // Answers the popup in place of showing it, reporting kCut as the chosen item.
    ui::ScopedResponder answer([&](ui::ModalRequest& q) {
      EXPECT_EQ(q.kind, ui::ModalKind::PopupMenu);
      EXPECT_EQ(q.text, "ポイント");
      q.commandId = kCut;
      offered = kCut;
      return ui::IDOK;
    });
    // The chosen id is returned and its command is also run, which is why cuts becomes 1.
    EXPECT_EQ(qtui::TrackPopupMenu(popup, QPoint(10, 10), nullptr), kCut);
  }
  EXPECT_EQ(offered, kCut);
  EXPECT_EQ(frame.cuts, 1);
  // A cancelled popup returns 0 and runs nothing.
  ui::ScopedResponder dismiss([](ui::ModalRequest&) { return ui::IDCANCEL; });
  EXPECT_EQ(qtui::TrackPopupMenu(popup, QPoint(10, 10), nullptr), 0u);
  EXPECT_EQ(frame.cuts, 1);
}
