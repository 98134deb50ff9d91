#pragma once
// A pop-up menu built anew for each use by its Open handler.
#include <QMenu>
#include <QObject>
#include <QStringList>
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

  // Pops any menu up at the global position and waits: the item chosen, or
  // nullptr when the menu was dismissed. Every pop-up menu of the program
  // goes through here, so that tests can answer for the user.
  static QAction* Exec(QMenu& menu, const QPoint& globalPosition);

  // Tests: the chooser sees each menu instead of the user (nothing is shown)
  // and returns the item to choose, or nullptr to dismiss. An empty function
  // goes back to real pop-ups.
  using Chooser = std::function<QAction*(QMenu& menu)>;
  static void SetChooser(Chooser chooser);

  // The item reached through the captions, one per menu level (submenu
  // titles first); nullptr when there is none.
  static QAction* FindItem(const QMenu& menu, const QStringList& captionPath);

 private:
  QMenu menu_;
};

}  // namespace platform
