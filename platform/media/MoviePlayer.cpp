#include "platform/media/MoviePlayer.h"

#include <QPainter>

#include "platform/EventGuard.h"

namespace platform::media {

MoviePlayer::MoviePlayer(QWidget* parent) : QWidget(parent) {}

void MoviePlayer::RaiseOpen() {
  if (opened_) return;
  opened_ = true;
  if (Open) GuardedCall(Open);
}

void MoviePlayer::paintEvent(QPaintEvent*) {
  if (Controller == 0) return;
  // The position strip: a dark track the show's position runs along.
  QPainter g(this);
  g.fillRect(rect(), QColor(0x1e, 0x1e, 0x1e));
  g.setPen(QColor(0x60, 0x60, 0x60));
  g.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace platform::media
