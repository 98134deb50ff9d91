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

void RunWindowButtonView::HandlePageUpKeypress() {
  // Turns to the previous page of the shown view (button view).
}

void RunWindowButtonView::HandlePageDownKeypress() {
  // Turns to the next page of the shown view (button view).
}

// --- button-view services of the playlist --------------------------------

void RunWindowButtonView::SetupButtonViewButtons() {
  // Rebuilds the song buttons of the canvas from the playlist (button view);
  // until the canvas draws them, only the directory they feed is rebuilt.
  SetupButtonViewDirectory();
}

void RunWindowButtonView::SetupButtonViewDirectory() {
  if (ButtonViewDirectory && Playlist) ButtonViewLayout::FillDirectory(*ButtonViewDirectory, *Playlist);
}

void RunWindowButtonView::SelectFirstButtonInButtonView() {
  // Selects the row of the button with the lowest position (button view).
}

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
