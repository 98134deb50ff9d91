#pragma once
// One shared model of the program's menus: named items with caption ("&"
// marks the access key), shortcut, enabled and checked flags, and children.
// Every window's menu bar is a view of it (platform/widgets/MenuBarView). A
// command goes to the window in front first, then to the application.
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/MenuTarget.h"

namespace platform {

class MenuItem {
 public:
  MenuItem(QString name, QString caption, QKeySequence shortcut = {});
  virtual ~MenuItem() = default;

  QString Name;
  QString Caption;
  QKeySequence Shortcut;
  bool Enabled = true;
  bool Checked = false;
  bool Checkable = false;
  bool Visible = true;
  bool IsSeparator = false;
  // Set once the item has held a submenu: it stays a menu, not a command,
  // while its submenu is empty (an Open Recent list with no files yet).
  bool HoldsMenu = false;
  // On: each enabling pass enables the item before the enabling handlers
  // run. Off: the pass disables it, and only a handler can enable it.
  bool AutoEnable = true;
  // A focused text field answers this command itself (the Edit menu's text
  // commands): its key stays the field's, where every other item's key goes
  // to the menu first (Window::SetMenuKeysBeforeTextFields).
  bool FieldCommand = false;
  // Told to the handler when the item is chosen (the members of a group of
  // items share one name and differ by Index); -1: its position in its menu.
  int Index = -1;
  // The items that platforms with an application menu move there (About,
  // Preferences, Quit); elsewhere they stay in the menu that holds them.
  enum class Kind { Normal, AppleMenuItem, PrefsMenuItem, QuitMenuItem };
  Kind ItemKind = Kind::Normal;

  MenuItem* Parent() const { return parent_; }
  int Count() const { return static_cast<int>(children_.size()); }
  MenuItem* Item(int index) const;
  int IndexOf(const MenuItem* child) const;

  MenuItem* Append(std::unique_ptr<MenuItem> child);
  MenuItem* Append(const QString& name, const QString& caption, QKeySequence shortcut = {});
  MenuItem* AppendSeparator();
  void Insert(int index, std::unique_ptr<MenuItem> child);
  void Remove(int index);
  void RemoveAll();

  // The item of that name here or below (names compared without case).
  MenuItem* Find(const QString& name);

 private:
  MenuItem* parent_ = nullptr;
  std::vector<std::unique_ptr<MenuItem>> children_;
};

class MenuModel : public QObject {
  Q_OBJECT
 public:
  MenuModel();

  MenuItem& Root() { return root_; }
  MenuItem* Find(const QString& name) { return root_.Find(name); }

  // A change of an item's state made through these reaches every view at
  // once (a keyboard shortcut works the moment its item is enabled), or at
  // the end of the batch that is open. Writing an item's fields directly
  // needs a Changed() after it.
  void SetEnabled(const QString& name, bool enabled);
  void SetEnabled(MenuItem* item, bool enabled);
  void SetChecked(const QString& name, bool checked);
  void SetChecked(MenuItem* item, bool checked);
  void SetCaption(MenuItem* item, const QString& caption);

  // Asks every view to show the model's current state (call after edits).
  // The views are told only when that state differs from what they were
  // last told: an enabling pass that leaves every item as it was costs no
  // menu bar a walk over its actions.
  void Changed();

  // While one is alive the views are told of the changes once, when the
  // outermost one ends, rather than at each change.
  class Batch {
   public:
    explicit Batch(MenuModel& model);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    MenuModel& model_;
  };

  // Takes away every item, the application handlers and the enabling hook,
  // as a new model has them; the views stay attached.
  void Clear();

  // Runs the enabling pass: every item takes the state its AutoEnable flag
  // gives it, then the hook the application installs (it lets the front
  // window copy the menu states into the items) runs, then views refresh.
  void UpdateMenus();
  std::function<void()> EnableMenuItems;
  // The pass's first step: every item enabled or not as its AutoEnable flag says.
  void ApplyAutoEnable();
  // Whether a command of that name finds a handler with `front` in front:
  // the window's own, else the application's.
  bool Handles(const QString& name, const MenuTarget* front) const;
  // Disables every command that finds no handler with `front` in front:
  // choosing it would do nothing, so it is not offered.
  void DisableUnhandled(const MenuTarget* front);

  // Handlers of the application object, used when the front window has none.
  void SetApplicationHandler(const QString& name, std::function<bool(int index)> handler);
  // Routes a command: the front window's handler, then the application's.
  bool Dispatch(const QString& name, int index = -1);

  // The views are told of the next change whatever it is: a view that could
  // not follow the last one (a menu open under the pointer) is built anew then.
  void ForgetShown() { shownKnown_ = false; }

 signals:
  void ModelChanged();

 private:
  // What a view shows of one item, in the order the tree is walked.
  struct Shown {
    const MenuItem* item;
    QString name;
    QString caption;
    QKeySequence shortcut;
    int index;
    int count;
    unsigned flags;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> Snapshot() const;
  static void SnapshotBelow(const MenuItem& item, std::vector<Shown>& out);
  void Notify();
  // Tells the views, unless they already show the model as it is.
  void Publish();

  MenuItem root_;
  std::vector<std::pair<QString, std::function<bool(int)>>> appHandlers_;
  int batchDepth_ = 0;
  bool pending_ = false;  // a change made during the open batch
  std::vector<Shown> shown_;  // the state the views were last told
  bool shownKnown_ = false;   // off: the next change is told whatever it is
};

}  // namespace platform
