#pragma once
// The hotkey cue list of a song: a hidden list, one row per timed hotkey,
// that the show's main loop steps through. Selecting a row sends its hotkey.
//
// Columns: 0 empty, 1 time code, 2 time in seconds, 3 target application,
// 4 key text, 5 "Yes"/"No" (bring this program back afterwards), 6 target
// window title (carried, never used for sending here).
#include "platform/ListBox.h"

class QRVNHotkeySequence : public platform::ListBox {
  Q_OBJECT
 public:
  static constexpr int Columns = 7;

  explicit QRVNHotkeySequence(QWidget* parent = nullptr) : platform::ListBox(parent, Columns) {}

 protected:
  // The list handles its own Open and Change; the public events stay unused.
  void HandleOpen() override { Event_Open(); }
  void HandleChange() override { Event_Change(); }

 private:
  void Event_Open();
  void Event_Change();
};
