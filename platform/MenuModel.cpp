/*
 * Holds the menus as a tree of items under a nameless root and tells listeners of changes through
 * one signal. The setters write a field and go through Notify, which publishes at once or, while a
 * batch is open, leaves that to the end of the outermost batch. Publish compares a flat snapshot
 * of the tree with the last one told and stays silent when they are equal. The enabling pass and
 * command dispatch look handlers up by name without regard to case.
 */
#include "platform/MenuModel.h"

#include "platform/EventGuard.h"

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

// The child must not be null. The returned pointer survives later appends, since the vector moves
// only the owning pointers, and dies with the item's removal.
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
  // With three children, -1 inserts in front and 9 becomes 3, the end.
  index = std::clamp(index, 0, Count());
  children_.insert(children_.begin() + index, std::move(child));
}

void MenuItem::Remove(int index) {
  if (index < 0 || index >= Count()) return;
  // Destroys the child with everything below it, so pointers to any of those items dangle.
  // HoldsMenu stays set even when the last child goes.
  children_.erase(children_.begin() + index);
}

void MenuItem::RemoveAll() { children_.clear(); }

MenuItem* MenuItem::Find(const QString& name) {
  // Names that differ in length never match (the comparison folds one
  // character at a time); the length test spares the enabling passes'
  // dozens of look-ups most of the folding.
  if (!name.isEmpty() && Name.size() == name.size() && Name.compare(name, Qt::CaseInsensitive) == 0) return this;
  // Depth first in menu order: of several items sharing a name, the first one is found.
  for (auto& c : children_)
    if (MenuItem* found = c->Find(name)) return found;
  return nullptr;
}

MenuModel::MenuModel() : root_(QString(), QString()) {}

void MenuModel::SetEnabled(const QString& name, bool enabled) { SetEnabled(Find(name), enabled); }

void MenuModel::SetEnabled(MenuItem* item, bool enabled) {
  // A name that Find did not know arrives here as null and changes nothing.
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
    // One bit per flag, with the kind from bit 6 up, so it must stay topmost. An enabled, visible,
    // normal item gives 1 + 8 = 9; as QuitMenuItem (3) it gives 9 + 192 = 201. AutoEnable and
    // HoldsMenu are left out, so a change to them alone is not told.
    const unsigned flags = unsigned(c.Enabled) | unsigned(c.Checked) << 1 | unsigned(c.Checkable) << 2 |
                           unsigned(c.Visible) << 3 | unsigned(c.IsSeparator) << 4 |
                           unsigned(c.FieldCommand) << 5 | unsigned(c.ItemKind) << 6;
    // The child count keeps the nesting in the flat list: an item followed by its child differs
    // from two neighbours.
    out.push_back({&c, c.Name, c.Caption, c.Shortcut, c.Index, c.Count(), flags});
    SnapshotBelow(c, out);
  }
}

void MenuModel::Publish() {
  std::vector<Shown> now = Snapshot();
  if (shownKnown_ && now == shown_) return;
  // Stored before the signal, so a slot that changes the model is compared with the state just
  // told.
  shown_ = std::move(now);
  shownKnown_ = true;
  emit ModelChanged();
}

MenuModel::Batch::Batch(MenuModel& model) : model_(model) { ++model_.batchDepth_; }

MenuModel::Batch::~Batch() {
  if (--model_.batchDepth_ > 0 || !model_.pending_) return;
  // Cleared first, so that a batch opened by a slot starts with nothing pending.
  model_.pending_ = false;
  model_.Publish();
}

void MenuModel::Clear() {
  root_.RemoveAll();
  appHandlers_.clear();
  EnableMenuItems = nullptr;
  // Emits nothing itself. The old snapshot still holds addresses of destroyed items, which a new
  // item may reuse, so the next comparison must not count.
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

void DisableUnhandledBelow(const MenuModel& model, MenuItem& item, const MenuTarget* front, bool& changed) {
  for (int i = 0; i < item.Count(); ++i) {
    MenuItem& child = *item.Item(i);
    if (child.IsSeparator) continue;
    // Tests HoldsMenu rather than the count, so an emptied submenu is not disabled as a command
    // without a handler.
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

bool MenuModel::Handles(const QString& name, const MenuTarget* front) const {
  if (front && front->HasMenuHandler(name)) return true;
  for (const auto& h : appHandlers_)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0 && h.second) return true;
  return false;
}

void MenuModel::DisableUnhandled(const MenuTarget* front) {
  // The top-level items are menus; only the commands in them are looked at.
  bool changed = false;
  for (int i = 0; i < root_.Count(); ++i) DisableUnhandledBelow(*this, *root_.Item(i), front, changed);
  if (changed) Notify();
}

void MenuModel::UpdateMenus() {
  // Without the batch, an item with AutoEnable off that the hook enables would be told as off,
  // then on. With it only the end result is compared, and an unchanged one sends no signal.
  Batch batch(*this);
  ApplyAutoEnable();
  if (EnableMenuItems) GuardedCall(EnableMenuItems);
  Changed();
}

// Replaces in place, so a name has at most one entry. An empty handler keeps its entry but counts
// as none in Handles and Dispatch.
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
  if (MenuTarget* front = FrontMenuTarget()) {
    // A false from the front target passes the command on to the application's handler.
    if (front->HandleMenuCommand(name, index)) return true;
  }
  for (auto& h : appHandlers_) {
    if (h.first.compare(name, Qt::CaseInsensitive) == 0 && h.second)
      return GuardedCallOr(false, [&] { return h.second(index); });
  }
  return false;
}

}  // namespace platform
