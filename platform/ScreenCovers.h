#pragma once
// The windows that stand over the others without taking the keyboard (the
// stage notice at the foot of the screen) tell where they cover the screen,
// so that a list keeps the rows the user follows out from under them.
#include <QObject>
#include <QRect>

namespace platform {

class ScreenCovers : public QObject {
  Q_OBJECT
 public:
  static ScreenCovers& Instance();

  // `owner` now covers `rect` (screen coordinates, its frame included); an
  // empty rectangle: it covers nothing any more.
  void Set(const void* owner, const QRect& rect);

  // The part of `shown` (a list's rows on the screen) that no cover hides
  // from its foot up: a cover over its foot leaves the rows above it; one
  // that leaves fewer than `leastHeight` pixels is taken for none, the rows
  // being then better read around it. `shown` itself when nothing covers it.
  QRect InSight(const QRect& shown, int leastHeight) const;

 signals:
  void Changed();
};

}  // namespace platform
