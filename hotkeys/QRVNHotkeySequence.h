#pragma once
// The hotkey cue list of a song: one row per timed keystroke.
#include "platform/ListBox.h"

class QRVNHotkeySequence : public platform::ListBox {
  Q_OBJECT
 public:
  explicit QRVNHotkeySequence(QWidget* parent = nullptr, int columns = 2) : platform::ListBox(parent, columns) {}
};
