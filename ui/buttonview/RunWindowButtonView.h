#pragma once
// The main window's facet of the button view: switching views, paging, its
// keys, and the button layout kept in the playlist rows.
#include <QString>

#include "lyrics/RunWindowLyrics.h"

class RunWindowButtonView : public RunWindowLyrics {
 public:
  using RunWindowLyrics::RunWindowLyrics;

  bool ShowingButtonView = false;
  void ShowButtonView();
  void ShowPlaylistView();
  void HandlePageUpKeypress();
  void HandlePageDownKeypress();
  bool HandlePlayListKeypress(const QString& key);
  // "highest position,button size,columns" of a playlist file's button layout.
  static QString GetMaxButtonViewPositionUsed(const platform::FolderItem& file);

  // Button-view services of the playlist (rows' column 22 and the directory).
  void SetupButtonViewButtons();
  void SetupButtonViewDirectory();
  void SelectFirstButtonInButtonView();
  qint32 GetMaxButtonViewPositionCurrentlyUsed();
  bool CheckForDuplicateButtonViewPosition(qint32 position) const;
  void AddDefaultButtonViewConfigToDefaultPlaylist();

  // --- members of song stepping (own block) ---
  // One song back / forward in the shown view's order, wrapping at the ends.
  void MoveSelectionUp();
  void MoveSelectionDown();
  // After a song started in the button view: the next button's song, no wrap.
  void SelectNextSongInButtonView();
  // First / last song of the shown view; the button view shows its page.
  void HandleHomeKeypress();
  void HandleEndKeypress();
  // The bodies of SelectFirstButtonInButtonView, HandlePageUpKeypress and
  // HandlePageDownKeypress.
  void SongSteppingSelectFirstButton();
  void SongSteppingPageUp();
  void SongSteppingPageDown();

 private:
  int SelectedSongRow() const;
  int SongRowCount() const;
  void SelectSongRow(int row);
  void DisplayButtonPage(qint32 page);
  void FollowSelectedButtonPage();
  void ArmSelectFirstItemOnPage();
  void TurnButtonPage(qint32 page);

 public:
  // --- end of song stepping's block ---
};
