#pragma once
// A drawing surface with the mouse events the windows' custom controls use.
// A MouseDown handler that returns true claims the press; only a claimed
// press receives MouseDrag and MouseUp.
#include <QPixmap>
#include <QWidget>
#include <functional>

class QPainter;

namespace platform {

class Canvas : public QWidget {
  Q_OBJECT
 public:
  explicit Canvas(QWidget* parent = nullptr);

  // Its painter is clipped to the part being painted.
  std::function<void(QPainter&)> Paint;
  std::function<bool(int x, int y)> MouseDown;
  std::function<void(int x, int y)> MouseDrag;
  std::function<void(int x, int y)> MouseUp;
  std::function<void()> MouseEnter;
  std::function<void()> MouseExit;
  std::function<void()> Open;
  // Returns true when the key was handled.
  std::function<bool(QKeyEvent&)> KeyDown;

  // Picture drawn behind whatever Paint draws; none by default.
  void SetBackdrop(const QPixmap& picture);
  const QPixmap& Backdrop() const { return backdrop_; }

  // Whether the control's area is cleared before it paints (the default).
  void SetEraseBackground(bool erase);
  bool EraseBackground() const { return erase_; }

  // Raises the Open event once; the window calls it after creating its controls.
  void RaiseOpen();

  bool MouseIsDown() const { return claimed_; }

 protected:
  // Subclasses handle the events here; the defaults raise the public events.
  virtual void HandlePaint(QPainter& g);
  virtual bool HandleMouseDown(int x, int y);
  virtual void HandleMouseDrag(int x, int y);
  virtual void HandleMouseUp(int x, int y);
  virtual void HandleMouseEnter();
  virtual void HandleMouseExit();
  virtual bool HandleKeyDown(QKeyEvent& event);

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPixmap backdrop_;
  bool erase_ = true;
  bool claimed_ = false;
  bool opened_ = false;
};

}  // namespace platform
