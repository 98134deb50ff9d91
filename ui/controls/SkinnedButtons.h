#pragma once
// The program's own buttons, drawn entirely from pictures: push buttons,
// two-state buttons, act-on-press buttons that open a menu, a text pop-up
// button and an icon button. `Type` picks the picture set (SetType, or the
// layout before the control opens).
//
// Events: the window sets `Action`, `Open` and (UtilityButton,
// UtilityButtonToggle) `Paint`. The mouse, key and focus events end at the
// button: the window never sees them. Setting `Value` from code is silent.
#include <QPixmap>
#include <QString>
#include <functional>

#include "platform/widgets/Canvas.h"

class QMouseEvent;

// The mouse tracking every skinned button shares: MouseIn and Pressed, the
// inside test of a release, enter and exit reports while the button is held.
class SkinnedButtonBase : public platform::Canvas {
  Q_OBJECT
 public:
  explicit SkinnedButtonBase(QWidget* parent = nullptr);

  int Type = 0;
  bool MouseIn = false;
  bool Pressed = false;

  // Raised when the user operates the button.
  std::function<void()> Action;
  // Raised at the end of the button's opening, once its pictures are chosen.
  // (Hides Canvas::Open: the button's own opening runs first.)
  std::function<void()> Open;

  void SetHelpTag(const QString& text) { setToolTip(text); }

  // Stores `type`, chooses the pictures for it and repaints.
  virtual void SetType(int type);

  // A release at (x, y) counts as inside: 0 <= x < width, 0 <= y < height.
  bool IsInside(int x, int y) const;

 protected:
  // Chooses the pictures for Type and sizes the control to NormalPicture.
  virtual void Prepare() {}
  // The part of the opening between Prepare and the Open event.
  virtual void Opening();

  bool HandleKeyDown(QKeyEvent& event) override;
  void HandleMouseEnter() override;
  void HandleMouseExit() override;
  void HandleMouseDrag(int x, int y) override;
  void mouseMoveEvent(QMouseEvent* event) override;

  // Mouse-enter repaints for act-on-release buttons only.
  bool repaintOnEnter_ = true;
  void SizeToPicture(const QPixmap& picture);
  void RaiseAction();
};

class UtilityButton : public SkinnedButtonBase {
  Q_OBJECT
 public:
  explicit UtilityButton(QWidget* parent = nullptr);

 protected:
  void Prepare() override;
  void HandlePaint(QPainter& g) override;
  bool HandleMouseDown(int x, int y) override;
  void HandleMouseUp(int x, int y) override;
  // The face for the current state.
  virtual const QPixmap& Face() const;

  QPixmap DisabledPicture, NormalPicture, PressedPicture;
};

class UtilityButtonToggle : public UtilityButton {
  Q_OBJECT
 public:
  explicit UtilityButtonToggle(QWidget* parent = nullptr);

  bool Value() const { return value_; }
  // Silent: no Action, no repaint (the window repaints when it wants to).
  void SetValue(bool value) { value_ = value; }

 protected:
  void Prepare() override;
  void HandleMouseUp(int x, int y) override;
  const QPixmap& Face() const override;

  QPixmap NormalToggledPicture, PressedToggledPicture, DisabledToggledPicture;
  bool value_ = false;
};

// Acts at the press: the window opens its pop-up menu while the face shows pressed.
class ActButton : public SkinnedButtonBase {
  Q_OBJECT
 public:
  explicit ActButton(QWidget* parent = nullptr);

 protected:
  void Prepare() override;
  void HandlePaint(QPainter& g) override;
  bool HandleMouseDown(int x, int y) override;
  void HandleMouseUp(int x, int y) override;
  const QPixmap& Face() const;

  QPixmap DisabledPicture, NormalPicture, PressedPicture;
};

// An act-on-press button with a text on its face (the font menus).
class ActionTextButton : public ActButton {
  Q_OBJECT
 public:
  explicit ActionTextButton(QWidget* parent = nullptr);
  QString DisplayText;

 protected:
  void Prepare() override;
  void HandlePaint(QPainter& g) override;
};

// A two-state button with a picture centred on one fixed face.
class IconButton : public UtilityButtonToggle {
  Q_OBJECT
 public:
  explicit IconButton(QWidget* parent = nullptr);
  QPixmap Icon;

 protected:
  void Prepare() override;
  void HandlePaint(QPainter& g) override;
};

// A canvas that tells a double click from a single click by time alone:
// a press less than 0.3 s after the last release on it is a double click.
class DoubleClickCanvas : public platform::Canvas {
  Q_OBJECT
 public:
  explicit DoubleClickCanvas(QWidget* parent = nullptr);

  // Microsecond clock at the last release on the control (0 at creation).
  double LastClickTime = 0;

  // Raised instead of MouseDown for the second press of a double click.
  std::function<void(int x, int y)> DoubleClicked;

  // The microsecond clock; tests replace it.
  std::function<double()> Microseconds;

 protected:
  bool HandleMouseDown(int x, int y) override;
  void HandleMouseUp(int x, int y) override;
};
