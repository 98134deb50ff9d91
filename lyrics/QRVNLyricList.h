#pragma once
// The lyric cue list of a song: one row per timed lyric line.
#include "platform/ListBox.h"

class QRVNLyricList : public platform::ListBox {
  Q_OBJECT
 public:
  explicit QRVNLyricList(QWidget* parent = nullptr, int columns = 2) : platform::ListBox(parent, columns) {}
};
