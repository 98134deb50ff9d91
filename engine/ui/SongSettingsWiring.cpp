// A song's settings' steps on the main window.
#include "engine/ui/SongSettingsWiring.h"

#include <algorithm>
#include <memory>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/ui/WindowUtilities.h"
#include "engine/SoundLooper.h"
#include "midi/MIDIPlayer.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "ui/controls/NextSongWindow.h"
#include "ui/mainwindow/RunWindow.h"

SongSettingRules::Situation SongSettingsWiring::Situation() {
  SongSettingRules::Situation s;
  s.showIsRunning = w.ShowIsRunning;
  s.tuningLoopPlaying = w.TuningLoopPlaying;
  s.indexOfPlayingSong = w.IndexOfPlayingSong;
  s.selectedRow = w.Playlist ? w.Playlist->ListIndex() : -1;
  s.rowCount = w.Playlist ? w.Playlist->ListCount() : 0;
  s.libraryRow = w.PlayListLibraryList ? w.PlayListLibraryList->ListIndex() : -1;
  s.globalTuning = w.GlobalTuningSetting;
  s.externalMIDI = MIDIPlayer::MIDIFileDestination >= 0;
  return s;
}

QString SongSettingsWiring::Cell(int row, int column) { return w.Playlist->Cell(row, column); }
void SongSettingsWiring::SetCell(int row, int column, const QString& text) { w.Playlist->SetCell(row, column, text); }
void SongSettingsWiring::RedrawCell(int row, int column) { w.Playlist->InvalidateCell(row, column); }

void SongSettingsWiring::SetPlayerVolume(ShowPlayer player, int volume) { w.PlayerOf(player)->SetVolume(volume); }
void SongSettingsWiring::SetPlayerRate(ShowPlayer player, double rate) { w.PlayerOf(player)->SetRate(rate); }
ShowPlayer SongSettingsWiring::SoundingPlayer() { return w.Show.Players().Sounding(); }

bool IdlePlayerHoldsRow(const RunWindowShowEngine& w, int row) {
  // The idle player is filled for the selected row (the first with none
  // selected). Its song's key, or even its movie, may be another row's too:
  // the same file listed twice with the same settings is one song to open,
  // but the row waiting to follow on keeps its own settings.
  if (row < 0 || row != std::max(w.Playlist->ListIndex(), 0)) return false;
  // One song in both players (a loop's pass, the song player given the
  // second's song), or the idle one made ready with this row's song.
  const std::shared_ptr<platform::media::Movie> idle = w.IdlePlayer()->GetMovie();
  return (idle && idle == w.SoundingPlayer()->GetMovie()) || w.Idle.Holds(w.SongKeyOf(row));
}

bool SongSettingsWiring::IdlePlayerHolds(int row) { return IdlePlayerHoldsRow(w, row); }

int SongSettingsWiring::IdleSongRow() {
  // The selected row first: the one the idle player is filled for.
  const int selected = w.Playlist->ListIndex();
  if (selected >= 0 && w.Idle.Holds(w.SongKeyOf(selected))) return selected;
  for (int row = 0; row < w.Playlist->ListCount(); ++row)
    if (w.Idle.Holds(w.SongKeyOf(row))) return row;
  return -1;
}

bool SongSettingsWiring::SongPlayerHoldsSong() { return w.WaveformPlayer1->HasMovie(); }
void SongSettingsWiring::SetLoadedVolume(int value) { w.LoadedSongVolume = value; }
void SongSettingsWiring::SetLoadedTuning(int value) { w.LoadedSongTuning = value; }
void SongSettingsWiring::SetGlobalTuning(int steps) { w.GlobalTuningSetting = steps; }
void SongSettingsWiring::MarkToBeSaved() { w.MarkToBeSaved(); }
void SongSettingsWiring::SaveToDatabase(int row) { DatabaseModule::SaveSongToDatabase(row); }
void SongSettingsWiring::DrawVolume() { static_cast<RunWindow&>(w).DrawVolumeSetting(); }
void SongSettingsWiring::DrawTuning() { static_cast<RunWindow&>(w).DrawTuningSetting(); }
void SongSettingsWiring::DrawHeader() { w.HeaderControlsBackground->update(); }
bool SongSettingsWiring::ExternalMIDIPlays() { return bool(w.ExternalMIDIPlayer); }
void SongSettingsWiring::RefreshPlayingRow() { w.RefreshPlayingRow(); }
void SongSettingsWiring::MIDINotesOff() { MIDIPlayer::SendAllMIDINotesOffCM(); }

int SongSettingsWiring::EndingMenuRow() {
  return GlobalMethods::EndingMenuRow(w.ShowIsRunning, w.IndexOfPlayingSong, w.Playlist->ListIndex());
}

void SongSettingsWiring::CheckEndingMenu(int row) { GlobalMethods::CheckEndingMenuIn(MainMenu::Menu(), *w.Playlist, row); }
bool SongSettingsWiring::LooperPlays() { return w.LoopPlaying; }

void SongSettingsWiring::LooperTakesLoopOver() {
  w.LoopAudio->LoopEnabledLate = true;
  w.LoopAudio->Initialize();
}

void SongSettingsWiring::RefreshNextSongDisplay() {
  if (static_cast<RunWindow&>(w).ShowNextSongDisplay)
    if (NextSongWindow* next = NextSongWindow::Existing()) next->Refresh();
}

void SongSettingsWiring::OfferSave() {
  w.WindowModified();
  if (Main* app = App()) app->FileSaveMenuState = true;
  MainMenu::Menu().UpdateMenus();
}
