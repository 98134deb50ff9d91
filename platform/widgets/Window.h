#pragma once
// Base of the program's document windows. Controls are placed at their design
// bounds (Left, Top, Width, Height, in content coordinates) and keep their
// distance to the edges they are anchored to when the window is resized. The
// window raises the Open, Close, CancelClose, Activate, Deactivate, Resized
// and EnableMenuItems events as virtual methods, and answers menu commands
// through handlers registered by item name.
//
// A design larger than the screen the window opens on (a laptop screen, a
// desktop scaled to 150 %) is scrolled: the window itself never needs more
// than the screen's free area, frame and title bar included, and the content
// keeps its design size inside it.
#include <QHash>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <functional>
#include <vector>

#include "platform/MenuTarget.h"

class QKeyEvent;
class QScrollArea;

namespace platform {

class MenuModel;

// The window edges a control keeps its distance to.
struct Anchors {
  bool left = true;
  bool top = true;
  bool right = false;
  bool bottom = false;

  static Anchors None() { return {false, false, false, false}; }
  static Anchors Top() { return {false, true, false, false}; }
  static Anchors LeftTop() { return {true, true, false, false}; }
  static Anchors LeftTopBottom() { return {true, true, false, true}; }
  static Anchors LeftBottom() { return {true, false, false, true}; }
  static Anchors Bottom() { return {false, false, false, true}; }
  static Anchors RightBottom() { return {false, false, true, true}; }
  static Anchors LeftRightBottom() { return {true, false, true, true}; }
  static Anchors All() { return {true, true, true, true}; }
};

class Window : public QMainWindow, public MenuTarget {
  Q_OBJECT
 public:
  explicit Window(QWidget* parent = nullptr);
  ~Window() override;

  // The area below the menu bar that holds the controls.
  QWidget* Content() const { return content_; }

  // Size of the content area (what the design calls the window's size).
  int Width() const;
  int Height() const;
  void SetContentSize(int width, int height);
  void SetMinimumContentSize(int width, int height);
  // A design with a narrower form of its own (laid out again for any width
  // down to `width`): on a screen whose room is less than the minimum width
  // the window takes that room, down to this width, instead of scrolling
  // its content across. 0 (the default): the minimum width holds.
  void SetNarrowestContentWidth(int width);
  void SetMaximumContentSize(int width, int height);
  // The least size of the whole window (menu bar included, frame excluded)
  // that shows the design at its minimum, whatever the screen; a design with
  // a narrower form may be narrower than this on a screen with less room.
  QSize DesignMinimumSize() const;
  // Whether the content is larger than the window shows of it just now.
  bool ContentScrolled() const;
  // The scroller that holds the content once a screen was too small for the
  // design; nullptr before.
  QScrollArea* ContentScroller() const { return scroller_; }

  // Registers a control under its name and places it. `bounds` are in window
  // (content) coordinates even when the control lives inside another control.
  void PlaceControl(QWidget* control, const QString& name, const QRect& bounds, Anchors anchors,
                    QWidget* container = nullptr);
  // The control registered under that name, or nullptr.
  QWidget* Control(const QString& name) const;
  QStringList ControlNames() const;  // in creation order
  Anchors AnchorsOf(const QWidget* control) const;

  // Menu bar: a view of the shared model; handlers answer its commands.
  void InstallMenuBar(MenuModel& model);
  void AddMenuHandler(const QString& itemName, std::function<bool(int index)> handler);
  bool HandleMenuCommand(const QString& itemName, int index) override;
  // Whether a handler is registered under that name (it may still pass the
  // command on when it runs).
  bool HasMenuHandler(const QString& itemName) const override;
  // On: a key typed into a text field of this window (a line edit, a rich
  // text field) whose menu bar has an enabled command on that key runs the
  // command, as it does anywhere else in the window, and not the field's own
  // binding of the key (the end of the line, deleting the line). The field
  // keeps its typing, its cursor keys and the Edit menu's text commands
  // (MenuItem::FieldCommand), which it answers itself.
  void SetMenuKeysBeforeTextFields(bool on);
  bool MenuKeysBeforeTextFields() const { return menuKeysFirst_; }
  // Whether the menu bar's command on `key` takes it from a text field: an
  // enabled, visible command in an enabled menu, not one the field answers.
  bool MenuKeyWins(const QKeyEvent& key) const;
  // The window's own menu update, run by the enabling pass while the window
  // is in front (after the application's update).
  void Event_EnableMenuItems() override {}

  // The desktop session ends: the window asks about its unsaved work as its
  // close would (and saves it when told to) but stays open. True when the
  // user keeps the work (the session's end is then refused).
  bool KeepsWorkAtSessionEnd() { return CancelClose(true); }

  // True while the application is quitting (CancelClose gets it).
  static void SetAppQuitting(bool quitting);
  static bool AppQuitting();

 protected:
  virtual void Event_Open() {}
  virtual void Event_Close() {}
  // Return true to keep the window open.
  virtual bool CancelClose(bool appQuitting) {
    (void)appQuitting;
    return false;
  }
  virtual void Event_Activate() {}
  virtual void Event_Deactivate() {}
  virtual void Event_Resized() {}
  virtual void Event_Resizing() {}

  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Placed {
    QPointer<QWidget> control;
    QString name;
    Anchors anchors;
  };
  void ApplyAnchors(QWidget* container, QSize oldSize, QSize newSize);
  void WatchContainer(QWidget* container);
  void SyncContainer(QWidget* container);
  // The window's own size limits: the design's, brought within the room its
  // screen has for it (scroll bars added where the content scrolls).
  void ApplyScreenLimits();

  QScrollArea* scroller_ = nullptr;
  QWidget* content_;
  QSize designMinimum_{0, 0};
  int narrowestWidth_ = 0;
  QSize designMaximum_{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  // The frame the limits were worked out with; once the window manager has
  // framed the window they are worked out again with its own.
  QMargins limitsFrame_;
  bool framePending_ = false;
  std::vector<Placed> placed_;
  QHash<QWidget*, QSize> containerSizes_;
  std::vector<std::pair<QString, std::function<bool(int)>>> menuHandlers_;
  bool wasActive_ = false;
  bool menuKeysFirst_ = false;
};

}  // namespace platform
