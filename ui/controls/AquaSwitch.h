#pragma once
// A small two-position switch drawn from a strip of four frames (on, on
// pressed, off, off pressed). Every click flips it and raises Action; the
// release position is not tested. Writing Value from code is silent.
#include <functional>

#include "platform/widgets/Canvas.h"

class AquaSwitch : public platform::Canvas {
  Q_OBJECT
 public:
  explicit AquaSwitch(QWidget* parent = nullptr);

  // 1 graphite, any other value blue.
  int Variation = 0;

  bool Value() const { return State; }
  // An equal value changes nothing; another one repaints. Raises nothing.
  void SetValue(bool value);

  std::function<void()> Action;
  std::function<void()> Open;                      // hides Canvas::Open
  std::function<void(int x, int y)> MouseDown;     // hides Canvas::MouseDown

  // Left edge of the frame a paint draws now.
  int FrameX() const;

 protected:
  bool HandleMouseDown(int x, int y) override;
  void HandleMouseUp(int x, int y) override;
  void HandlePaint(QPainter& g) override;

  bool Pressed = false;
  bool State = false;

 private:
  void Opening();
};
