#pragma once
// A song's cue list that the show's main loop steps through: a hidden list,
// one row per timed cue, that each kind of cue (MIDI events, hotkeys) fills
// with its own columns. Its opening puts its columns back and hides it;
// selecting a row fires that row's cue, and no selection fires nothing.
#include "platform/ListBox.h"

namespace platform {

class CueList : public ListBox {
  Q_OBJECT
 public:
  // How a kind of cue fires the cue of a row of its list.
  using Fire = void (*)(const ListBox& list, int row);
  CueList(QWidget* parent, int columns, Fire fire);

 private:
  // The list handles its own Open and Change; the public events stay unused.
  void HandleOpen() final;
  void HandleChange() final;

  int columns_;
  Fire fire_;
};

}  // namespace platform
