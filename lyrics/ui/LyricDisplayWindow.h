#pragma once
// The separate lyric window: one read-only lyric field filling the window,
// mirroring the main window's current lyric at full-screen size. It stays
// above the main window and never takes the keyboard from it, so the pedal
// and the shortcuts keep reaching the show while the lyrics are on a
// projector or a second monitor.
#include <QPointer>

#include "platform/widgets/Window.h"

namespace platform {
class RichTextField;
}

class LyricDisplayWindow : public platform::Window {
  Q_OBJECT
 public:
  // Creating one opens and shows it.
  explicit LyricDisplayWindow(QWidget* parent = nullptr);

  static constexpr int DesignWidth = 510;
  static constexpr int DesignHeight = 400;

  platform::RichTextField* LyricDisplay = nullptr;

  // Greys every menu but Window while this window is in front.
  void ActivateAppropriateMenus();
  // Lays the lyric out again for the field's new size.
  void ResizeWindow();
  void Event_EnableMenuItems() override;

 protected:
  void LyricDisplay_Open();
  bool LyricDisplay_MouseDown(int x, int y);

  void Event_Open() override;
  void Event_Close() override;
  void Event_Activate() override;
  void Event_Resized() override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // No frame saved yet: on a second screen, when there is one (false: none).
  bool PlaceOnFreeScreen();
  void StayAboveMainWindow();
};

namespace GlobalMethods {
// The lyric window the Lyric Window command opened last (kept after it
// closed: users test AltLyricDisplayShown or LyricsWindowIsOpen first).
extern QPointer<LyricDisplayWindow>& AltLyricDisplay;
}  // namespace GlobalMethods
