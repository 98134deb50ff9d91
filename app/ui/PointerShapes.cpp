#include "app/ui/PointerShapes.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace PointerShapes {

namespace {

// The shapes the program's windows take: the program's own (the wait cursor,
// the link cursor of an alert, the lyric display's arrow) and the toolkit's
// widgets' (text fields, the playlist's column dividers and the help's
// splitter, drag and drop).
constexpr Qt::CursorShape kShapes[] = {
    Qt::ArrowCursor,     Qt::IBeamCursor,    Qt::WaitCursor,    Qt::PointingHandCursor, Qt::SplitHCursor,
    Qt::SplitVCursor,    Qt::ForbiddenCursor, Qt::DragMoveCursor, Qt::DragCopyCursor,     Qt::DragLinkCursor,
};

}  // namespace

void LoadAhead() {
  // A shape is loaded the first time a window of the screen takes it; the
  // platform keeps it for the screen from then on. A window that is never
  // shown takes each in turn.
  for (QScreen* screen : QGuiApplication::screens()) {
    QWindow probe(screen);
    probe.create();
    for (const Qt::CursorShape shape : kShapes) probe.setCursor(QCursor(shape));
    probe.unsetCursor();
  }
}

}  // namespace PointerShapes
