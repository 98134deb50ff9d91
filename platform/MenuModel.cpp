#include "platform/MenuModel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "platform/EventGuard.h"
#include "platform/widgets/Window.h"

namespace platform {

MenuItem::MenuItem(QString name, QString caption, QKeySequence shortcut)
    : Name(std::move(name)), Caption(std::move(caption)), Shortcut(std::move(shortcut)) {}

MenuItem* MenuItem::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

int MenuItem::IndexOf(const MenuItem* child) const {
  for (int i = 0; i < Count(); ++i)
    if (children_[static_cast<size_t>(i)].get() == child) return i;
  return -1;
}

MenuItem* MenuItem::Append(std::unique_ptr<MenuItem> child) {
  child->parent_ = this;
  HoldsMenu = true;
  children_.push_back(std::move(child));
  return children_.back().get();
}

MenuItem* MenuItem::Append(const QString& name, const QString& caption, QKeySequence shortcut) {
  return Append(std::make_unique<MenuItem>(name, caption, shortcut));
}

MenuItem* MenuItem::AppendSeparator() {
  auto sep = std::make_unique<MenuItem>(QString(), QStringLiteral("-"));
  sep->IsSeparator = true;
  return Append(std::move(sep));
}

void MenuItem::Insert(int index, std::unique_ptr<MenuItem> child) {
  child->parent_ = this;
  HoldsMenu = true;
  index = std::clamp(index, 0, Count());
  children_.insert(children_.begin() + index, std::move(child));
}

void MenuItem::Remove(int index) {
  if (index < 0 || index >= Count()) return;
  children_.erase(children_.begin() + index);
}

void MenuItem::RemoveAll() { children_.clear(); }

MenuItem* MenuItem::Find(const QString& name) {
  // Names that differ in length never match (the comparison folds one
  // character at a time); the length test spares the enabling passes'
  // dozens of look-ups most of the folding.
  if (!name.isEmpty() && Name.size() == name.size() && Name.compare(name, Qt::CaseInsensitive) == 0) return this;
  for (auto& c : children_)
    if (MenuItem* found = c->Find(name)) return found;
  return nullptr;
}

MenuModel::MenuModel() : root_(QString(), QString()) {}

void MenuModel::SetEnabled(const QString& name, bool enabled) { SetEnabled(Find(name), enabled); }

void MenuModel::SetEnabled(MenuItem* item, bool enabled) {
  if (!item || item->Enabled == enabled) return;
  item->Enabled = enabled;
  Notify();
}

void MenuModel::SetChecked(const QString& name, bool checked) { SetChecked(Find(name), checked); }

void MenuModel::SetChecked(MenuItem* item, bool checked) {
  if (!item || item->Checked == checked) return;
  item->Checked = checked;
  Notify();
}

void MenuModel::SetCaption(MenuItem* item, const QString& caption) {
  if (!item || item->Caption == caption) return;
  item->Caption = caption;
  Notify();
}

void MenuModel::Changed() { Notify(); }

void MenuModel::Notify() {
  if (batchDepth_ > 0) {
    pending_ = true;
    return;
  }
  Publish();
}

std::vector<MenuModel::Shown> MenuModel::Snapshot() const {
  std::vector<Shown> out;
  out.reserve(shown_.size());
  SnapshotBelow(root_, out);
  return out;
}

void MenuModel::SnapshotBelow(const MenuItem& item, std::vector<Shown>& out) {
  for (int i = 0; i < item.Count(); ++i) {
    const MenuItem& c = *item.Item(i);
    const unsigned flags = unsigned(c.Enabled) | unsigned(c.Checked) << 1 | unsigned(c.Checkable) << 2 |
                           unsigned(c.Visible) << 3 | unsigned(c.IsSeparator) << 4 |
                           unsigned(c.FieldCommand) << 5 | unsigned(c.ItemKind) << 6;
    out.push_back({&c, c.Name, c.Caption, c.Shortcut, c.Index, c.Count(), flags});
    SnapshotBelow(c, out);
  }
}

void MenuModel::Publish() {
  std::vector<Shown> now = Snapshot();
  if (shownKnown_ && now == shown_) return;
  shown_ = std::move(now);
  shownKnown_ = true;
  emit ModelChanged();
}

MenuModel::Batch::Batch(MenuModel& model) : model_(model) { ++model_.batchDepth_; }

MenuModel::Batch::~Batch() {
  if (--model_.batchDepth_ > 0 || !model_.pending_) return;
  model_.pending_ = false;
  model_.Publish();
}

void MenuModel::Clear() {
  root_.RemoveAll();
  appHandlers_.clear();
  EnableMenuItems = nullptr;
  shownKnown_ = false;
}

namespace {

void ApplyAutoEnableBelow(MenuItem& item) {
  for (int i = 0; i < item.Count(); ++i) {
    MenuItem& child = *item.Item(i);
    if (!child.IsSeparator) child.Enabled = child.AutoEnable;
    ApplyAutoEnableBelow(child);
  }
}

void DisableUnhandledBelow(const MenuModel& model, MenuItem& item, const Window* front, bool& changed) {
  for (int i = 0; i < item.Count(); ++i) {
    MenuItem& child = *item.Item(i);
    if (child.IsSeparator) continue;
    if (child.HoldsMenu) {
      DisableUnhandledBelow(model, child, front, changed);
    } else if (child.Enabled && !model.Handles(child.Name, front)) {
      child.Enabled = false;
      changed = true;
    }
  }
}

}  // namespace

void MenuModel::ApplyAutoEnable() {
  ApplyAutoEnableBelow(root_);
  Notify();
}

bool MenuModel::Handles(const QString& name, const Window* front) const {
  if (front && front->HasMenuHandler(name)) return true;
  for (const auto& h : appHandlers_)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0 && h.second) return true;
  return false;
}

void MenuModel::DisableUnhandled(const Window* front) {
  // The top-level items are menus; only the commands in them are looked at.
  bool changed = false;
  for (int i = 0; i < root_.Count(); ++i) DisableUnhandledBelow(*this, *root_.Item(i), front, changed);
  if (changed) Notify();
}

void MenuModel::UpdateMenus() {
  Batch batch(*this);
  ApplyAutoEnable();
  if (EnableMenuItems) GuardedCall(EnableMenuItems);
  Changed();
}

void MenuModel::SetApplicationHandler(const QString& name, std::function<bool(int)> handler) {
  for (auto& h : appHandlers_) {
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
      h.second = std::move(handler);
      return;
    }
  }
  appHandlers_.emplace_back(name, std::move(handler));
}

bool MenuModel::Dispatch(const QString& name, int index) {
  if (auto* front = qobject_cast<Window*>(QApplication::activeWindow())) {
    if (front->HandleMenuCommand(name, index)) return true;
  }
  for (auto& h : appHandlers_) {
    if (h.first.compare(name, Qt::CaseInsensitive) == 0 && h.second)
      return GuardedCallOr(false, [&] { return h.second(index); });
  }
  return false;
}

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

void MenuModel::AttachMenuBar(QMenuBar* bar) {
  Rebuild(*this, bar);
  QPointer<QMenuBar> guard(bar);
  connect(this, &MenuModel::ModelChanged, bar, [this, guard] {
    if (!guard) return;
    if (SyncBar(*this, guard)) return;
    // A structure change (the recent list, say) while a menu is open waits
    // for the next update rather than closing the menu under the pointer.
    if (guard->activeAction()) {
      shownKnown_ = false;  // so the next change, whatever it is, rebuilds it
      return;
    }
    Rebuild(*this, guard);
  });
}

}  // namespace platform
