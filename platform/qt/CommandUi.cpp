/*
 * Builds Qt menus, menu bars, toolbars and window shortcuts from the resource tables, turning each
 * command entry into a QAction that carries its numeric id in a dynamic property. Triggering an
 * action sends its id to router().ExecuteIfEnabled. State flows the other way through
 * UpdateActions, which asks router().Update(id) and hands the result to ApplyUpdate. That happens
 * just before a filled menu shows, and on IdleUpdater's timer for the widgets it watches.
 * TrackPopupMenu gives the modal responder the first answer before it shows a real context menu.
 */
#include "platform/qt/CommandUi.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QWidget>

#include "platform/ui/Modal.h"

namespace qtui {
namespace {

// CommandId reads back this same property, so actions that never had it set, such as separators
// and submenu actions, report 0.
const char* kIdProperty = "zanthorpCommandId";

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

void WatchMenu(QMenu* menu) {
  // The menu is the connection's context, so the connection goes away with the menu. Since
  // actions() is read at show time, items added after filling are updated too.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { UpdateActions(menu->actions()); });
}

}  // namespace

UINT CommandId(const QAction* action) {
  if (!action) return 0;
  const QVariant v = action->property(kIdProperty);
  return v.isValid() ? v.toUInt() : 0;
}

QAction* MakeCommandAction(const QString& text, UINT id, QObject* parent) {
  auto* action = new QAction(text, parent);
  action->setProperty(kIdProperty, id);
  // Only the id is captured, not the action, and the router decides whether the command runs.
  QObject::connect(action, &QAction::triggered, action, [id] { ui::router().ExecuteIfEnabled(id); });
  return action;
}

void FillMenu(QMenu* menu, const std::vector<res::MenuItem>& items) {
  for (const res::MenuItem& item : items) {
    if (item.IsSeparator()) {
      menu->addSeparator();
    } else if (item.IsPopup()) {
      QMenu* sub = menu->addMenu(Q(item.text));
      // The recursive call watches the submenu itself, so every level refreshes its own items when
      // it opens.
      FillMenu(sub, item.items);
    } else {
      menu->addAction(MakeCommandAction(Q(item.text), item.id, menu));
    }
  }
  WatchMenu(menu);
}

void BuildMenuBar(QMenuBar* bar, const res::Menu& menu) {
  for (const res::MenuItem& item : menu) {
    if (item.IsPopup()) {
      QMenu* sub = bar->addMenu(Q(item.text));
      FillMenu(sub, item.items);
    } else if (!item.IsSeparator()) {
      bar->addAction(MakeCommandAction(Q(item.text), item.id, bar));
    }
  }
}

void FillToolBar(QToolBar* bar, const res::Toolbar& buttons) {
  for (const res::ToolbarButton& b : buttons) {
    // An id of 0 in a toolbar table marks a separator.
    if (b.id == 0) {
      bar->addSeparator();
      continue;
    }
    // The tip serves as the action's text as well, since a button entry has no other label.
    QAction* action = MakeCommandAction(Q(b.tip), b.id, bar);
    if (!b.icon.empty()) action->setIcon(QIcon(Q(b.icon)));
    action->setToolTip(Q(b.tip));
    action->setStatusTip(Q(b.tip));
    bar->addAction(action);
  }
}

void InstallAccelerators(QWidget* window, const res::AcceleratorTable& table) {
  for (const res::Accelerator& a : table) {
    QAction* action = MakeCommandAction(QString(), a.id, window);
    action->setShortcut(QKeySequence(Q(a.keys)));
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
  }
}

void ApplyUpdate(QAction* action, const ui::CmdUI& state) {
  // The enabled state is set only when it differs, so unchanged actions are left alone on every
  // idle tick.
  if (action->isEnabled() != state.enabled) action->setEnabled(state.enabled);
  if (state.checkSet) {
    // An action becomes checkable only once a handler sets a check, and stays checkable
    // afterwards.
    action->setCheckable(true);
    action->setChecked(state.checked != 0);
  }
  if (state.textSet) action->setText(Q(state.text));
}

void UpdateActions(const QList<QAction*>& actions) {
  for (QAction* action : actions) {
    const UINT id = CommandId(action);
    if (id != 0) ApplyUpdate(action, ui::router().Update(id));
  }
}

QAction* FindCommandAction(QWidget* widget, UINT id) {
  if (!widget) return nullptr;
  for (QAction* action : widget->actions()) {
    if (CommandId(action) == id) return action;
    if (QMenu* sub = action->menu()) {
      if (QAction* found = FindCommandAction(sub, id)) return found;
    }
  }
  return nullptr;
}

UINT TrackPopupMenu(const res::MenuItem& popup, const QPoint& globalPos, QWidget* parent) {
  ui::ModalRequest request;
  request.kind = ui::ModalKind::PopupMenu;
  request.text = popup.text;
  const int answer = ui::AskResponder(request);
  if (answer != ui::kNotAnswered) {
    // A responder answer other than IDOK, or an IDOK without a chosen id, counts as dismissal.
    // Otherwise the id is returned only if the router actually ran it.
    if (answer != ui::IDOK || request.commandId == 0) return 0;
    return ui::router().ExecuteIfEnabled(request.commandId) ? request.commandId : 0;
  }
  // The menu lives on the stack and is destroyed, with its actions, when this function returns.
  QMenu menu(parent);
  FillMenu(&menu, popup.items);
  // The actions run their command when triggered; exec only reports which.
  QAction* chosen = menu.exec(globalPos);
  // exec returns nullptr when the menu is dismissed, and CommandId turns that into 0.
  return CommandId(chosen);
}

IdleUpdater::IdleUpdater(QObject* parent, int intervalMs) : QObject(parent) {
  timer_.setInterval(intervalMs);
  connect(&timer_, &QTimer::timeout, this, &IdleUpdater::UpdateNow);
  timer_.start();
}

void IdleUpdater::Watch(QWidget* widget) {
  watched_.append(widget);
  // Dropping the pointer on destruction keeps UpdateNow from touching a deleted widget. removeAll
  // also clears a widget that was watched twice.
  connect(widget, &QObject::destroyed, this, [this, widget] { watched_.removeAll(widget); });
}

void IdleUpdater::UpdateNow() {
  for (QWidget* w : watched_) UpdateActions(w->actions());
}

}  // namespace qtui
