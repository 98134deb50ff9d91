#pragma once
// A whole drag of some data over a list's rows, ending in a drop: the tests
// of what a list takes from a drag and drop send it with this.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTableView>
#include <utility>

namespace testsupport {

// The drag of `data` enters, moves and drops at `at` (viewport coordinates
// of `view`): whether the list accepted the drag and the drop.
inline std::pair<bool, bool> DropOnList(QTableView* view, const QMimeData& data, QPoint at,
                                        Qt::DropActions actions = Qt::CopyAction) {
  QWidget* viewport = view->viewport();
  QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, {});
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(at, actions, &data, Qt::LeftButton, {});
  QApplication::sendEvent(viewport, &move);
  QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, {});
  QApplication::sendEvent(viewport, &drop);
  return {enter.isAccepted() && move.isAccepted(), drop.isAccepted()};
}

}  // namespace testsupport
