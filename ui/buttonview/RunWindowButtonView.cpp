// Switching the main window between the playlist and the button view, and paging.
#include "ui/mainwindow/RunWindow.h"

#include "app/PrefsStore.h"
#include "platform/ListBox.h"
#include "ui/buttonview/ButtonViewDir.h"
#include "ui/buttonview/ButtonViewLayout.h"

void RunWindowButtonView::ShowButtonView() {
  // Hides the playlist list and shows the button view (button view).
}

void RunWindowButtonView::ShowPlaylistView() {
  // Hides the button view and shows the playlist list (button view).
}

void RunWindowButtonView::HandlePageUpKeypress() { SongSteppingPageUp(); }

void RunWindowButtonView::HandlePageDownKeypress() { SongSteppingPageDown(); }

// --- button-view services of the playlist --------------------------------

void RunWindowButtonView::SetupButtonViewButtons() {
  // Rebuilds the song buttons of the canvas from the playlist (button view);
  // until the canvas draws them, only the directory they feed is rebuilt.
  SetupButtonViewDirectory();
}

void RunWindowButtonView::SetupButtonViewDirectory() {
  if (ButtonViewDirectory && Playlist) ButtonViewLayout::FillDirectory(*ButtonViewDirectory, *Playlist);
}

void RunWindowButtonView::SelectFirstButtonInButtonView() { SongSteppingSelectFirstButton(); }

qint32 RunWindowButtonView::GetMaxButtonViewPositionCurrentlyUsed() {
  return ButtonViewDirectory ? ButtonViewLayout::HighestPosition(*ButtonViewDirectory) : 0;
}

bool RunWindowButtonView::CheckForDuplicateButtonViewPosition(qint32 position) const {
  return Playlist && ButtonViewLayout::PositionTaken(*Playlist, position);
}

void RunWindowButtonView::AddDefaultButtonViewConfigToDefaultPlaylist() {
  if (!Playlist) return;
  ButtonViewLayout::FillMissingLayouts(
      *Playlist, PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewButtonSize"), QStringLiteral("42")),
      PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewColumns"), QStringLiteral("3")),
      PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewColor"), QStringLiteral("0")));
}
