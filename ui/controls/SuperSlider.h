#pragma once
// The program's own horizontal slider, drawn from pictures: normal or small,
// with a square, small or round thumb, optionally over a stretched
// background strip. A press anywhere moves the thumb under the pointer.
//
// Writing the range or the value from code is silent: no ValueChanged, no
// repaint (the owner calls update()). ValueChanged reports the user's moves.
#include <QImage>
#include <QPixmap>
#include <functional>

#include "platform/widgets/Canvas.h"

class SuperSlider : public platform::Canvas {
  Q_OBJECT
 public:
  explicit SuperSlider(QWidget* parent = nullptr);

  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  int Value() const { return value_; }
  void SetMinimum(int v) { minimum_ = v; }
  void SetMaximum(int v) { maximum_ = v; }
  // A value outside the range is drawn where it falls.
  void SetValue(int v) { value_ = v; }

  bool small = false;
  bool LiveScroll = false;
  bool Round = false;
  bool AbortOnDragOut = false;
  bool HasBackground = false;
  QPixmap BackgroundImage;
  // Layout settings that change nothing here.
  bool reverseDirection = false;
  bool TickMarks = false;
  bool PointsDownRight = false;
  int NumTickMarks = 0;

  // Left edge of the thumb as last drawn.
  int XPos = 0;

  // Events (hiding the Canvas events of the same names).
  std::function<void()> ValueChanged;
  std::function<void()> Open;
  std::function<void()> MouseDown;
  std::function<void()> MouseUp;

  // The value for a pointer at (x, y), in control pixels.
  int GetValueFromCoords(int x, int y) const;
  int GetThumbWidth() const;
  // Composes the whole control; a call that follows a mouse step also
  // asks for the repaint.
  void RefreshSlider(bool paintFlag);
  // The control as last composed (what the screen shows).
  const QImage& Frame() const { return frame_; }

  bool ThumbPressed() const { return thumbPressed_; }

 protected:
  void HandlePaint(QPainter& g) override;
  bool HandleMouseDown(int x, int y) override;
  void HandleMouseDrag(int x, int y) override;
  void HandleMouseUp(int x, int y) override;

 private:
  void Opening();
  void Report();
  int ComputeXPos() const;

  int minimum_ = 0;
  int maximum_ = 100;
  int value_ = 0;
  int prevValue_ = 0;
  int startValue_ = 0;
  bool thumbPressed_ = false;
  bool refreshed_ = false;
  QImage frame_;
};
