#pragma once
// The main window's facet of the playlist views: the events of the playlist
// library list, the playlist's contextual click and the library buttons.
#include "ui/buttonview/RunWindowButtonView.h"

class RunWindowPlaylistView : public RunWindowButtonView {
 public:
  using RunWindowButtonView::RunWindowButtonView;

  bool PlayListNameIsBeingEdited = false;

  // Hooks the events of the library list, of the playlist's contextual click
  // and of the library timers; the end of OpenControls calls it once.
  void InstallPlayListLibraryEvents();
  void PlayListLibraryList_Change();
  bool PlayListLibraryList_MouseDown(int x, int y);
  void PlayListLibraryList_DoubleClick();
  void PlayListLibraryList_CellGotFocus(int row, int column);
  void PlayListLibraryList_CellLostFocus(int row, int column);  // the rename step
  void ChangeLibraryRow_Action();
  void PlayListLibrarySetup_Action();
  bool Playlist_MouseDown(int x, int y);
  void AddPlayListButton_Action();  // a new playlist, unless just locked out
  void ActionButton_Action();       // the library menu
};
