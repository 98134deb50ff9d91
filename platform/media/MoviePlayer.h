#pragma once
// The song player control. It shows a position strip when placed in a window.
// Playback itself is added by the media engine; this holds the design
// settings the windows give their players.
#include <QWidget>
#include <functional>

namespace platform::media {

class MoviePlayer : public QWidget {
  Q_OBJECT
 public:
  explicit MoviePlayer(QWidget* parent = nullptr);

  // Design settings.
  int PlayerType = 1;
  int Controller = 2;      // 2: the controller strip is shown
  bool Speaker = true;
  bool HasStep = true;
  bool HasBorder = false;
  bool AutoResize = false;
  bool AutoPlay = false;
  bool Looping = false;
  bool Palindrome = false;

  std::function<void()> Open;
  std::function<void()> Play;
  std::function<void()> Stop;

  void RaiseOpen();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool opened_ = false;
};

}  // namespace platform::media
