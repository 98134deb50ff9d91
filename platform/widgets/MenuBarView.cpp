#include "platform/widgets/MenuBarView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "platform/MenuModel.h"

namespace platform {

const char* const kFieldCommandProperty = "fieldCommand";

namespace {

void FillMenu(MenuModel& model, QMenu* menu, MenuItem& item);

// What a chosen item tells its handler: its Index, else its position.
int DispatchIndex(const MenuItem& item) {
  if (item.Index >= 0) return item.Index;
  const MenuItem* parent = item.Parent();
  return parent ? parent->IndexOf(&item) : -1;
}

QAction::MenuRole RoleOf(const MenuItem& item) {
  switch (item.ItemKind) {
    case MenuItem::Kind::AppleMenuItem: return QAction::AboutRole;
    case MenuItem::Kind::PrefsMenuItem: return QAction::PreferencesRole;
    case MenuItem::Kind::QuitMenuItem: return QAction::QuitRole;
    case MenuItem::Kind::Normal: break;
  }
  return QAction::NoRole;
}

QAction* MakeAction(MenuModel& model, QWidget* owner, MenuItem& item) {
  if (item.IsSeparator) {
    auto* sep = new QAction(owner);
    sep->setSeparator(true);
    return sep;
  }
  auto* action = new QAction(item.Caption, owner);
  action->setShortcut(item.Shortcut);
  action->setEnabled(item.Enabled);
  action->setCheckable(item.Checkable || item.Checked);
  action->setChecked(item.Checked);
  action->setVisible(item.Visible);
  action->setMenuRole(RoleOf(item));
  action->setProperty(kFieldCommandProperty, item.FieldCommand);
  if (item.Count() > 0) {
    auto* sub = new QMenu(item.Caption, owner);
    FillMenu(model, sub, item);
    action->setMenu(sub);
  } else {
    // The name and index are read when the item is chosen: an item the model
    // replaced in place (a rebuilt recent list) keeps its action.
    action->setObjectName(item.Name);
    action->setProperty("menuIndex", DispatchIndex(item));
    QObject::connect(action, &QAction::triggered, &model, [&model, action] {
      model.Dispatch(action->objectName(), action->property("menuIndex").toInt());
    });
  }
  return action;
}

void FillMenu(MenuModel& model, QMenu* menu, MenuItem& item) {
  for (int i = 0; i < item.Count(); ++i) menu->addAction(MakeAction(model, menu, *item.Item(i)));
  // The states are brought up to date before a menu opens.
  QObject::connect(menu, &QMenu::aboutToShow, &model, [&model] { model.UpdateMenus(); });
}

void Rebuild(MenuModel& model, QMenuBar* bar) {
  bar->clear();
  MenuItem& root = model.Root();
  for (int i = 0; i < root.Count(); ++i) {
    MenuItem& top = *root.Item(i);
    if (!top.Visible) continue;
    QMenu* menu = bar->addMenu(top.Caption);
    menu->setEnabled(top.Enabled);
    FillMenu(model, menu, top);
  }
}

// Brings existing actions in step with the model; false when the structure
// no longer matches and the menu must be built again.
bool SyncActions(const QList<QAction*>& actions, MenuItem& item) {
  if (actions.size() != item.Count()) return false;
  for (int i = 0; i < item.Count(); ++i) {
    MenuItem& child = *item.Item(i);
    QAction* action = actions[i];
    if (child.IsSeparator != action->isSeparator()) return false;
    if (child.IsSeparator) continue;
    if ((child.Count() > 0) != (action->menu() != nullptr)) return false;
    action->setText(child.Caption);
    action->setShortcut(child.Shortcut);
    action->setEnabled(child.Enabled);
    action->setCheckable(child.Checkable || child.Checked);
    action->setChecked(child.Checked);
    action->setVisible(child.Visible);
    action->setMenuRole(RoleOf(child));
    action->setProperty(kFieldCommandProperty, child.FieldCommand);
    if (!action->menu()) {
      action->setObjectName(child.Name);
      action->setProperty("menuIndex", DispatchIndex(child));
    }
    if (action->menu() && !SyncActions(action->menu()->actions(), child)) return false;
  }
  return true;
}

bool SyncBar(MenuModel& model, QMenuBar* bar) {
  MenuItem& root = model.Root();
  QList<QAction*> tops = bar->actions();
  int visible = 0;
  for (int i = 0; i < root.Count(); ++i)
    if (root.Item(i)->Visible) ++visible;
  if (tops.size() != visible) return false;
  int t = 0;
  for (int i = 0; i < root.Count(); ++i) {
    MenuItem& top = *root.Item(i);
    if (!top.Visible) continue;
    QAction* action = tops[t++];
    if (!action->menu()) return false;
    action->setText(top.Caption);
    action->menu()->setEnabled(top.Enabled);
    if (!SyncActions(action->menu()->actions(), top)) return false;
  }
  return true;
}

}  // namespace

void AttachMenuBar(MenuModel& model, QMenuBar* bar) {
  Rebuild(model, bar);
  QPointer<QMenuBar> guard(bar);
  QObject::connect(&model, &MenuModel::ModelChanged, bar, [&model, guard] {
    if (!guard) return;
    if (SyncBar(model, guard)) return;
    // A structure change (the recent list, say) while a menu is open waits
    // for the next update rather than closing the menu under the pointer.
    if (guard->activeAction()) {
      model.ForgetShown();  // so the next change, whatever it is, rebuilds it
      return;
    }
    Rebuild(model, guard);
  });
}

}  // namespace platform
