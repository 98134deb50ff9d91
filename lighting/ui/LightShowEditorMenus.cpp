// The light-show editor's keys and the parts of its menus that are its own:
// the key table (adding the selected scene, moving the clicked channel
// slider, playing, removing, nudging, and space for chase recording), the
// keys typed on a channel slider, the menus of an activation during the wave
// build and the two-way Lights > Undo Chase Record item.
#include <QEvent>
#include <QKeyEvent>
#include <QSlider>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/MenuEnabling.h"
#include "lighting/ui/LightShowEditor.h"
#include "platform/Keys.h"
#include "platform/MenuModel.h"

namespace {

// Sends the keys typed on a channel slider through the editor's table before
// the slider's own key handling, so that the arrows nudge and step as they do
// anywhere else in the window; a slider that gets the focus (by a click or by
// Tab) is the one the up and down arrows move.
class StripKeys : public QObject {
 public:
  StripKeys(Window1* editor, int index) : QObject(editor), editor_(editor), index_(index) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) editor_->FocusedSlider = index_;
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (editor_->HandleKeypresses(platform::Keys::KeyCode(*key))) {
        key->accept();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  Window1* editor_;
  int index_;
};

}  // namespace

void Window1::RouteStripKeys() {
  for (int i = 0; i < kStrips; ++i) ChannelSlider[static_cast<size_t>(i)]->installEventFilter(new StripKeys(this, i));
}

bool Window1::OwnKey(int keyCode) {
  namespace Keys = platform::Keys;
  if (keyCode == Keys::Space) {
    // Taken whether or not a chase is defined.
    InsertChaseStep();
    return true;
  }
  if (keyCode != Keys::Down && keyCode != Keys::Up) return false;
  if (FocusedSlider < 0 || FocusedSlider >= kStrips) return false;
  // Down adds one to the value, up takes one away; at either end the slider
  // stays and the key is still taken.
  QSlider& slider = *ChannelSlider[static_cast<size_t>(FocusedSlider)];
  const int value = slider.value() + (keyCode == Keys::Down ? 1 : -1);
  if (value >= slider.minimum() && value <= slider.maximum()) slider.setValue(value);
  return true;
}

void Window1::FinishActivationMenus() {
  Main* app = App();
  if (!app) return;
  Binding().BuildRecentMenu();
  // On after every activation, also when the submenu has no entries.
  app->OpenRecentMenuState = true;
  app->OpenRecentArrayMenuState = true;
  MenuEnabling::EnableMenuItems(this);
  MainMenu::Menu().Changed();
}

void Window1::EnableOwnMenuItems() {
  platform::MenuModel& menu = MainMenu::Menu();
  platform::MenuItem* undo = menu.Find(QStringLiteral("LightsUndoChaseRecord"));
  if (!undo) return;
  const bool redo = ChaseUndoMenuStatus.compare(QStringLiteral("Redo Ready"), Qt::CaseInsensitive) == 0;
  const bool ready = redo || ChaseUndoMenuStatus.compare(QStringLiteral("Undo Ready"), Qt::CaseInsensitive) == 0;
  menu.SetCaption(undo, redo ? QStringLiteral("&Redo Chase Record") : QStringLiteral("&Undo Chase Record"));
  menu.SetEnabled(undo, ready);
}
