// The four built-in views of the song library.
#include "app/ui/AlertWindows.h"
#include "app/ui/AudioFolderWindow.h"
#include "app/PrefsStore.h"
#include "app/util/FileLists.h"
#include "app/util/MediaFacts.h"
#include "platform/ListBox.h"
#include "platform/NumberText.h"
#include "playlist/AddSongsReport.h"
#include "playlist/EventFileValidation.h"
#include "playlist/ui/MainWindowFileRepair.h"
#include "playlist/PlaylistRow.h"
#include "ui/buttonview/ButtonViewLayout.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;

namespace {

enum class ScannedView { AllSongs, AllAudio, AllMIDI };

bool TakesFile(ScannedView view, const FolderItem& file) {
  switch (view) {
    case ScannedView::AllAudio:
      return !GlobalMethods::IsLibraryFileMIDI(file);
    case ScannedView::AllMIDI:
      return GlobalMethods::IsLibraryFileMIDI(file);
    case ScannedView::AllSongs:
      break;
  }
  return true;
}

const QString& StoredLayout(ScannedView view, const RunWindow::AddedSong& song) {
  switch (view) {
    case ScannedView::AllAudio:
      return song.allAudioLayout;
    case ScannedView::AllMIDI:
      return song.allMIDILayout;
    case ScannedView::AllSongs:
      break;
  }
  return song.allSongsLayout;
}

// Selects the first song of a freshly built view, in the list or in the grid.
void SelectFirstSong(RunWindow& window) {
  if (window.ShowingButtonView)
    window.SelectFirstButtonInButtonView();
  else if (window.Playlist->ListCount() > 0)
    window.Playlist->SetListIndex(0);
}

// Builds one of the three views scanned from the audio folder.
void BuildScannedView(RunWindow& window, ScannedView view) {
  if (!window.Playlist) return;
  RunWindow::MainLoopPause pause(window);
  window.PlaylistFilename = FolderItem();
  window.HeldSongLines.clear();
  window.Playlist->DeleteAllRows();
  // No audio folder gives an empty view.
  GlobalMethods::GetFileList(GlobalMethods::TheAudioFolder);
  const int unreadableNames = GlobalMethods::FileListUnreadableNames;
  GlobalMethods::BusyCursor busy;
  const std::vector<FolderItem> files = GlobalMethods::FileList;
  bool defaultsNeeded = false;
  for (const FolderItem& file : files) {
    if (file.IsFolder() || GlobalMethods::VerifyFileType(file) || !TakesFile(view, file)) continue;
    const RunWindow::AddedSong song = window.AppendSongRow(file);
    // A file that gave no row must not touch the row of the song before it.
    if (!song.added) continue;
    const int row = window.Playlist->LastIndex();
    ValidateEventFilesOnPlaylist(row);
    // Only a song the database knows has a stored layout for the view; the
    // first song to claim a position keeps it.
    QString layout = song.known ? StoredLayout(view, song) : QString();
    if (!layout.isEmpty() &&
        window.CheckForDuplicateButtonViewPosition(ButtonViewLayout::FieldNumber(layout, 3)))
      layout.clear();
    window.Playlist->SetCell(row, PlaylistRow::ButtonViewConfig, layout);
    if (layout.isEmpty()) defaultsNeeded = true;
  }
  // "OK for All" holds for one build only.
  window.SubstituteAllFiles = false;
  if (defaultsNeeded) window.AddDefaultButtonViewConfigToDefaultPlaylist();
  window.SetupButtonViewButtons();
  SelectFirstSong(window);
  if (const auto message = AddSongsReport::NotAddedMessage({}, unreadableNames)) {
    pause.Resume();
    ShowAlert(message->first, message->second);
  }
}

}  // namespace

void RunWindowPlaylist::AddEntireLibraryToPlayList() { BuildScannedView(Self(), ScannedView::AllSongs); }

void RunWindowPlaylist::AddAllAudioFilesToPlaylist() { BuildScannedView(Self(), ScannedView::AllAudio); }

void RunWindowPlaylist::AddAllMIDIFilesToPlaylist() { BuildScannedView(Self(), ScannedView::AllMIDI); }

void RunWindowPlaylist::AddTop25FilesToPlaylist() {
  using namespace PlaylistRow;
  if (!Playlist) return;
  GlobalMethods::BusyCursor busy;
  Playlist->DeleteAllRows();
  AddEntireLibraryToPlayList();

  // Most played first; the counts compare as numbers.
  const bool ownComparison = !Playlist->CompareRows;
  if (ownComparison) ButtonViewLayout::UseCellComparison(*Playlist);
  Playlist->SetSortedColumn(Count);
  Playlist->SetColumnSortDirection(Count, platform::ListBox::SortDescending);
  Playlist->Sort();
  if (ownComparison) Playlist->CompareRows = nullptr;
  for (int row = 0; row < Playlist->ListCount(); ++row) Playlist->SetCell(row, SavedSortOrder, QString::number(row + 1));

  // Songs played as often as the 25th stay too.
  if (Playlist->ListCount() > 25) {
    const double least = platform::Val(Playlist->Cell(24, Count));
    for (int row = Playlist->LastIndex(); row >= 25; --row)
      if (platform::Val(Playlist->Cell(row, Count)) < least) Playlist->RemoveRow(row);
  }
  if (Playlist->ListCount() > 0) Playlist->SetScrollPosition(0);

  const QString size = PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewButtonSize"), QStringLiteral("42"));
  const QString columns = PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewColumns"), QStringLiteral("3"));
  const QString colour = PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewColor"), QStringLiteral("0"));
  for (int row = 0; row < Playlist->ListCount(); ++row)
    Playlist->SetCell(row, ButtonViewConfig, ButtonViewLayout::Make(size, columns, row + 1, colour));
  Self().SetupButtonViewButtons();
  SelectFirstSong(Self());
}
