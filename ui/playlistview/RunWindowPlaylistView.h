#pragma once
// The main window's facet of the playlist views: the events of the playlist
// library list, the playlist's contextual click and the library buttons.
#include <QPoint>
#include <functional>

#include "ui/buttonview/RunWindowButtonView.h"

class QKeyEvent;
class QPainter;
namespace platform {
class FolderItem;
}

class RunWindowPlaylistView : public RunWindowButtonView {
 public:
  using RunWindowButtonView::RunWindowButtonView;

  bool PlayListNameIsBeingEdited = false;
  // The name being typed was confirmed (Return, Tab, a click elsewhere), not
  // abandoned with Escape.
  bool PlayListNameConfirmed = false;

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
  // A new playlist, once named, is the one shown: what is added next goes
  // into it. Selected from the event loop, after the name editor has closed;
  // never during a show.
  void SelectNewPlaylist(const platform::FolderItem& file);
  void ActionButton_Action();       // the library menu

  // --- the list view's columns and painting ----------------------------------
  // Hooks the playlist's set-up and cell painting; the end of OpenControls calls it.
  void InstallPlaylistPainting();

  // --- the playlist's clicks, sorting and drag -------------------------------
  // Hooks the playlist's clicks, edits, selection, sorting and drags.
  void InstallPlaylistEditing();
  bool Playlist_CellClick(int row, int column, int x, int y);
  bool Playlist_SortColumn(int column);
  bool Playlist_CompareRows(int row1, int row2, int column, int& result);
  bool Playlist_DragRow(int row);
  bool Playlist_DragReorderRows(int newPosition, int parentRow);
  void Playlist_MouseUp(int x, int y);
  void RenumberTimer_Action();
  void NoteDragImage_Open();
  // One click on the End cell of `row`.
  void StepEndingOfRow(int row);
  // The rating of the row being rated, from the pointer's screen x.
  void RateFromPointer(int screenX);
  int RatingDragRow = -1;   // the row a held press rates, -1 for none
  int RatingDragLeft = 0;   // the left edge of its Rating cell, screen x
  // The pointer over the playlist in window coordinates, as the last mouse
  // event there left it, and whether the last release was inside the rows.
  QPoint PlaylistPointer;
  bool PlaylistReleaseInside = true;
  // The playing song (and the looper's row) after the rows were rearranged:
  // found again by the row itself, not by its old place.
  void FollowPlayingSong(const std::function<void()>& rearrange);

  // --- the library list, switching and toolbar -------------------------------
  // Keys go to the playlist; the list itself never moves by keys.
  bool PlayListLibraryList_KeyDown(QKeyEvent& key);
  // The library rows' look: the views' colours, the arrow, the drop target.
  bool PlayListLibraryList_CellBackgroundPaint(QPainter& g, int row, int column);
  bool PlayListLibraryList_CellTextPaint(QPainter& g, int row, int column, int x, int y);
  void LockButton_Action();  // unlocking writes the open playlist at once
  void PlayListExpandButton_Action();
  void PlayListExpandButton_Open();

  // --- the action and contextual menus and printing --------------------------
  // Hooks the playlist's action and contextual menus.
  void InstallPlaylistMenus();
  void PlaylistActionButton_Action();  // the playlist action menu
  // Builds the action menu (or, contextual, the list's contextual menu) for
  // the current selection, pops it up at the pointer and runs the command
  // chosen; an empty menu does not pop up.
  void PopUpPlaylistMenu(bool contextual);
  // Puts the rows into the order of their song buttons' positions, numbers
  // them from 1 in that order and marks the playlist modified.
  void ReorderPlaylistToMatchButtonView();

  // --- the playlist auto-scroll ----------------------------------------------
  // Hooks the two scroll timers; the end of OpenControls calls it.
  void InstallPlaylistAutoScroll();
  // Start a scroll of that direction, or stop a running one of either
  // direction without applying the row reached.
  void ScrollPlayListDown();
  void ScrollPlayListUp();
  // Stops a running scroll and applies the row reached.
  void ScrollPlayListStop();
  // One step of the scroll (a tick of the direction's timer).
  void LoopPlayList();
  void LoopPlayListUp();
  void PlayListScrollTimer_Action();
  void PlaylistScrollUpTimer_Action();
};
