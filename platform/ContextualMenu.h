#pragma once
// A pop-up menu built anew for each use by its Open handler.
#include <QMenu>
#include <QObject>
#include <functional>

namespace platform {

class ContextualMenu : public QObject {
  Q_OBJECT
 public:
  explicit ContextualMenu(QObject* parent = nullptr) : QObject(parent) {}

  QMenu& Menu() { return menu_; }
  bool UseMacCMM = false;

  std::function<void()> Open;                         // fill the menu here
  std::function<void(QAction* chosen)> Action;        // the item chosen

  // Builds the menu through Open, pops it up at the global position and
  // raises Action with the chosen item (nothing when dismissed).
  void Popup(const QPoint& globalPosition);

 private:
  QMenu menu_;
};

}  // namespace platform
