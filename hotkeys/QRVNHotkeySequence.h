#pragma once
// The hotkey cue list of a song: a hidden list, one row per timed hotkey,
// that the show's main loop steps through. Selecting a row sends its hotkey.
//
// Columns: 0 empty, 1 time code, 2 time in seconds, 3 target application,
// 4 key text, 5 "Yes"/"No" (bring this program back afterwards), 6 target
// window title (carried, never used for sending here).
#include "platform/CueList.h"

class QRVNHotkeySequence : public platform::CueList {
  Q_OBJECT
 public:
  static constexpr int Columns = 7;

  explicit QRVNHotkeySequence(QWidget* parent = nullptr);
};
