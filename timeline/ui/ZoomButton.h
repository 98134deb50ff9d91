#pragma once
// The zoom control of the timeline editors: five equal parts, left to right
// 1, 4, 8, 16 and 32 times, each level with its own picture. A release on
// the control chooses the level under it (the timeline model's ZoomLevelAt)
// and raises Action, also when the level stays; the window then zooms the
// view (the model's Zoomed). Disabled, the picture is shown under a pale veil.
#include <QWidget>

namespace timeline {

class ZoomButton : public QWidget {
  Q_OBJECT
 public:
  explicit ZoomButton(QWidget* parent = nullptr);

  int ZoomLevel() const { return level_; }
  // Sets the level from code: no Action.
  void SetZoomLevel(int level);

  // The picture name of a level; empty for a value that is not a level.
  static QString PictureName(int level);

 signals:
  void Action();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int level_ = 1;
  bool pressed_ = false;
};

}  // namespace timeline
