#pragma once
// The main window's facet of the button view: switching views, paging, its
// keys, and the button layout kept in the playlist rows.
#include <QList>
#include <QString>
#include <QStringList>

class QPainter;

#include "lyrics/ui/RunWindowLyrics.h"
#include "playlist/ButtonViewGrid.h"

class RunWindowButtonView : public RunWindowLyrics {
 public:
  using RunWindowLyrics::RunWindowLyrics;

  bool ShowingButtonView = false;
  // The hidden directory's rows as last read (ButtonViewDirectory).
  QList<ButtonViewGrid::DirectoryEntry> ButtonDirectory();
  QList<ButtonViewGrid::DirectoryEntry> ButtonDirectoryInPositionOrder();
  ButtonViewGrid::DirectoryReading ButtonDirectoryReading;
  void ShowButtonView();
  void ShowPlaylistView();
  void HandlePageUpKeypress();
  void HandlePageDownKeypress();
  bool HandlePlayListKeypress(const QString& key);
  // Selects the first song at or after startIndex, in the shown view's
  // order, whose title begins with searchText (letter case aside).
  void MovePlayListToSong(const QString& searchText, int startIndex);
  // Type-ahead: the clock reading of the last typed key and the text so far.
  qint64 TimeOfLastKeypress = 0;
  QString SongSearchString;

  // The handlers of the button view's controls (InstallButtonViewHandlers
  // binds them).
  void InstallButtonViewHandlers();
  void ShowButtonViewButton_Action() { ShowButtonView(); }
  void ShowPlayListButton_Action() { ShowPlaylistView(); }
  void ShowButtonViewButton_Open();
  void ButtonViewCanvas1_SongButtonPressed(qint32 buttonNumber);
  void ButtonViewCanvas1_DoubleClick();
  void ButtonViewCanvas1_ButtonLayoutChanged();
  void ButtonViewCanvas1_GotFocus();
  void ButtonViewDoubleClickTimer_Action();
  void LockBtn_Action();
  void ButtonViewToolbarFiller_Paint(QPainter& g);
  void ButtonViewActionButton_Action();
  void PageUpBtn_Action();
  void PageDownBtn_Action();
  void SelectFirstItemOnPage_Action();
  // Marks the selected row's button and shows its page (the end of the
  // selection-change handling in the button view).
  void MarkSelectedButton();
  // Shows the page of the selected song's button (the first song's when none
  // is selected, page 1 for an empty playlist) and updates the page buttons.
  void ShowSelectedSongsPage();
  // The button number of a playlist row, -1 when none; rebuilds the buttons
  // first when the directory no longer matches the playlist.
  qint32 GetButtonIndexForPlaylistRow(int row);
  // Positions in playlist order ("Match Playlist Order").
  void ReorderButtonViewToMatchPlaylist();
  // Keeps a layout change: in the song database for the built-in views,
  // else by marking the playlist to be saved.
  void SaveButtonLayout();
  // "highest position,button size,columns" of a playlist file's button layout.
  static QString GetMaxButtonViewPositionUsed(const platform::FolderItem& file);

  // Button-view services of the playlist (rows' column 22 and the directory).
  void SetupButtonViewButtons();
  // The same build in parts, for a view too large for one turn of the event
  // loop: each row's button read in playlist order, the canvas made from
  // them (with the selected and the playing mark), the directory's rows
  // added in playlist order after it was emptied.
  struct ButtonViewRows {
    QStringList titles;
    QList<qint32> positions;
    QList<qint32> colours;
    qint32 defaultColour = 0;
  };
  ButtonViewRows StartButtonViewRows() const;
  void ReadButtonViewRow(int row, ButtonViewRows& rows) const;
  void SetupButtonViewButtons(const ButtonViewRows& rows);
  void AddButtonViewDirectoryRow(int row);
  void SetupButtonViewDirectory();
  void SelectFirstButtonInButtonView();
  qint32 GetMaxButtonViewPositionCurrentlyUsed();
  bool CheckForDuplicateButtonViewPosition(qint32 position) const;
  void AddDefaultButtonViewConfigToDefaultPlaylist();

  // --- song stepping ---------------------------------------------------------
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
};
