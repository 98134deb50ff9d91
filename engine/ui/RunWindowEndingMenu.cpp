// The Ending menu: how the playing or the selected song ends.
#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/ui/WindowUtilities.h"
#include "engine/SoundLooper.h"
#include "platform/widgets/ListBox.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/PlaylistRow.h"
#include "ui/controls/NextSongWindow.h"
#include "ui/mainwindow/RunWindow.h"

bool RunWindowShowEngine::SetEndingMode(const QString& mode) {
  RunWindow& w = Self();
  const int target = GlobalMethods::EndingMenuRow(ShowIsRunning, IndexOfPlayingSong, Playlist->ListIndex());
  if (target >= 0 && target < Playlist->ListCount()) {
    Playlist->SetCell(target, PlaylistRow::StopOnOff, mode);
    Playlist->InvalidateCell(target, PlaylistRow::End);
    GlobalMethods::CheckEndingMenuIn(MainMenu::Menu(), *Playlist, target);
    // A built-in view (or no entry) keeps its settings in the song database.
    if (PlayListLibraryList->ListIndex() < 4) DatabaseModule::SaveSongToDatabase(target);
    // A loop chosen for a song that plays: the looper takes it over as it is.
    // A MIDI song on the external destination is looped by the MIDI song
    // player, which reads the new mode below.
    if (ShowIsRunning && mode.startsWith(QLatin1String("Loop")) && !LoopPlaying && !ExternalMIDIPlayer) {
      LoopAudio->LoopEnabledLate = true;
      LoopAudio->Initialize();
    }
    // The MIDI song player reads the ending mode it plays by from here.
    if (ExternalMIDIPlayer) RefreshPlayingRow();
  }
  if (w.ShowNextSongDisplay)
    if (NextSongWindow* next = NextSongWindow::Existing()) next->Refresh();
  WindowModified();
  if (Main* app = App()) app->FileSaveMenuState = true;
  MainMenu::Menu().UpdateMenus();
  return true;
}
