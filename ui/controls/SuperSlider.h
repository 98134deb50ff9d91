#pragma once
// The picture slider of the header (system volume, global tuning).
#include <QPixmap>
#include <functional>

#include "platform/Canvas.h"

class SuperSlider : public platform::Canvas {
  Q_OBJECT
 public:
  explicit SuperSlider(QWidget* parent = nullptr);

  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  int Value() const { return value_; }
  void SetMinimum(int v);
  void SetMaximum(int v);
  // Raises ValueChanged when the value (kept within the range) changes.
  void SetValue(int v);

  bool reverseDirection = false;
  bool small = false;
  bool LiveScroll = true;
  bool Round = true;
  bool TickMarks = false;
  int NumTickMarks = 0;
  bool PointsDownRight = false;
  bool AbortOnDragOut = false;
  bool HasBackground = true;
  QPixmap BackgroundImage;

  std::function<void()> ValueChanged;

 protected:
  void HandlePaint(QPainter& g) override;
  bool HandleMouseDown(int x, int y) override;
  void HandleMouseDrag(int x, int y) override;

 private:
  int ValueAt(int x) const;
  int minimum_ = 0;
  int maximum_ = 100;
  int value_ = 0;
};
