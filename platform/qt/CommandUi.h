// Menus, toolbars and accelerators built from the resource tables
// (res/ResourceFormat.h). Every command action carries its id (CommandId)
// and, when triggered, runs the command through ui::router() if its update
// handler leaves it enabled. Update handlers (enable, check, text) run for a
// menu's items just before it shows and, through IdleUpdater, for toolbar
// buttons and accelerators whenever the program is idle.
//
// A frame builds its bars like this:
//
//   qtui::BuildMenuBar(menuBar(), kMainMenu);
//   QToolBar* tools = addToolBar("標準");
//   qtui::FillToolBar(tools, kMainToolbar);
//   qtui::InstallAccelerators(this, kMainAccelerators);
//   m_updater.Watch(tools);                 // qtui::IdleUpdater m_updater{this};
//   m_updater.Watch(this);                  // the accelerators
//
// and a view opens a context menu with
//
//   qtui::TrackPopupMenu(kPointMenu.front(), QCursor::pos(), this);
//
// which asks the modal responder first (ModalKind::PopupMenu), so tests can
// choose an item.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/Commands.h"
#include "res/ResourceFormat.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace qtui {

// The command id an action carries; 0 for separators and popups.
UINT CommandId(const QAction* action);
// A command action: triggering it runs router().ExecuteIfEnabled(id).
QAction* MakeCommandAction(const QString& text, UINT id, QObject* parent);

void BuildMenuBar(QMenuBar* bar, const res::Menu& menu);
// Appends items to a menu; popups become submenus; every menu built here
// runs its items' update handlers on aboutToShow.
void FillMenu(QMenu* menu, const std::vector<res::MenuItem>& items);
void FillToolBar(QToolBar* bar, const res::Toolbar& buttons);
// Window-wide shortcuts, one action each, added to window.
void InstallAccelerators(QWidget* window, const res::AcceleratorTable& table);

// Applies the routed update state of id to an action.
void ApplyUpdate(QAction* action, const ui::CmdUI& state);
// Runs the update handlers of every command action in the list.
void UpdateActions(const QList<QAction*>& actions);

// The first command action with id inside widget (menus are searched
// recursively); nullptr when none.
QAction* FindCommandAction(QWidget* widget, UINT id);

// Shows popup's items as a context menu at a global position and runs the
// chosen command; returns its id, 0 when the menu was dismissed.
UINT TrackPopupMenu(const res::MenuItem& popup, const QPoint& globalPos, QWidget* parent);

// Runs the update handlers of watched widgets' actions when the program is
// idle (a short timer that only fires while the event loop is free).
class IdleUpdater : public QObject {
  Q_OBJECT

 public:
  explicit IdleUpdater(QObject* parent = nullptr, int intervalMs = 200);
  void Watch(QWidget* widget);  // its actions (a toolbar, a window's accelerators)
  void UpdateNow();

 private:
  QList<QWidget*> watched_;
  QTimer timer_;
};

}  // namespace qtui
