#pragma once
// The image-skinned buttons of the windows' toolbars. Each draws the picture
// set its type selects and raises Action when clicked.
#include <QString>
#include <functional>

#include "platform/Canvas.h"

class UtilityButton : public platform::Canvas {
  Q_OBJECT
 public:
  explicit UtilityButton(QWidget* parent = nullptr);

  int Type = 0;  // selects the button's picture set
  void SetHelpTag(const QString& text) { setToolTip(text); }

  std::function<void()> Action;

 protected:
  void HandlePaint(QPainter& g) override;
  bool HandleMouseDown(int x, int y) override;
  void HandleMouseUp(int x, int y) override;
  bool pressed_ = false;
};

// A button that stays in or out; Value is its state.
class UtilityButtonToggle : public UtilityButton {
  Q_OBJECT
 public:
  explicit UtilityButtonToggle(QWidget* parent = nullptr) : UtilityButton(parent) {}
  bool Value() const { return value_; }
  // Setting the state from code is silent.
  void SetValue(bool value);

 protected:
  void HandlePaint(QPainter& g) override;
  void HandleMouseUp(int x, int y) override;

 private:
  bool value_ = false;
};

// A button that opens an action menu.
class ActButton : public UtilityButton {
  Q_OBJECT
 public:
  explicit ActButton(QWidget* parent = nullptr) : UtilityButton(parent) {}
};

// A canvas that also reports double clicks (the splitter strips).
class DoubleClickCanvas : public platform::Canvas {
  Q_OBJECT
 public:
  explicit DoubleClickCanvas(QWidget* parent = nullptr) : platform::Canvas(parent) {}
  std::function<void()> DoubleClicked;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};
