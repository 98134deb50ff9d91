#pragma once
// A scroll bar drawn again only when what it shows changes: a row added to a
// long list, or a line sliced off a long lyric, changes the bar's range but
// seldom moves its slider by a pixel, and a plain QScrollBar redraws itself
// whole at every such change. When the slider alone moves, only the strip
// it left and the strip it covers now are drawn.
#include <QRect>
#include <QScrollBar>
#include <QStyle>
#include <optional>

namespace platform {

class QuietScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  void sliderChange(SliderChange change) override;
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // What a paint shows: the slider, whether the end arrows can act, the state.
  struct Look {
    QRect slider;
    bool atStart = false;
    bool atEnd = false;
    bool enabled = false;
    bool down = false;
    bool operator==(const Look&) const = default;
  };
  Look Now() const;
  // Not pressed: no part of the bar is drawn sunken.
  bool Idle() const;

  std::optional<Look> drawn_;  // as last painted; none when it must be drawn whole
  bool pressed_ = false;       // a press on the bar whose release is pending
  QStyle::SubControl hovered_ = QStyle::SC_None;  // the part under the pointer
};

}  // namespace platform
