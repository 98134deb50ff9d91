#pragma once
// Which widgets paint: the tests that pin that an edit draws again only what
// it changed watch the widgets with it.
#include <QEvent>
#include <QObject>
#include <QSet>
#include <QWidget>

namespace testsupport {

class PaintWatch : public QObject {
 public:
  // Watches each of `widgets` from now on.
  template <class Widgets>
  void Watch(const Widgets& widgets) {
    for (QWidget* w : widgets) w->installEventFilter(this);
  }
  void Watch(QWidget* widget) { widget->installEventFilter(this); }

  // The watched widgets that painted since the last Clear.
  QSet<QObject*> painted;
  void Clear() { painted.clear(); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted.insert(watched);
    return false;
  }
};

}  // namespace testsupport
