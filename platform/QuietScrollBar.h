#pragma once
// A scroll bar drawn again only when what it shows changes: a row added to a
// long list, or a line sliced off a long lyric, changes the bar's range but
// seldom moves its slider by a pixel, and a plain QScrollBar redraws itself
// whole at every such change.
#include <QRect>
#include <QScrollBar>
#include <optional>

namespace platform {

class QuietScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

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

  std::optional<Look> drawn_;  // as last painted; none when it must be drawn whole
};

}  // namespace platform
