// Choosing a song in the playlist loads it while no show runs; loading puts
// the selected row's song into a player with its settings, lyrics and cues.
#include <QSlider>

#include "app/ui/AlertWindows.h"
#include "app/ui/WindowUtilities.h"
#include "engine/SongReadAhead.h"
#include "engine/ui/SongVolumePopups.h"
#include "platform/widgets/Canvas.h"
#include "midi/MIDIPlayer.h"
#include "platform/widgets/ListBox.h"
#include "platform/UserFolders.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "ui/mainwindow/RunWindow.h"

// Hands playlist changes and load requests to Choice, and gives it, through SongChoiceWiring, the
// steps it needs on the window: reading rows, filling lists, moving movies between players and
// showing notices. Requests about the idle player's song go on to IdleFeed, whether they come from
// the window or from the wiring. Cues and destination songs are asked for by row first and taken
// later, with a ReadAheadLook passed along at the taking. What belongs to the song being played is
// kept in w.Cues, apart from the lists on screen.
void RunWindowShowEngine::Playlist_Change() { Choice.Changed(); }

void RunWindowShowEngine::PlayListRowChanged() { Choice.RowChanged(); }

void RunWindowShowEngine::PreloadSelectedSong() { Choice.PreloadSelected(); }

void RunWindowShowEngine::AskIdleSongOf(int row, bool parse) { IdleFeed.AskIdleSongOf(row, parse); }

std::shared_ptr<platform::media::Movie> RunWindowShowEngine::ReadyIdleMovieOf(int row) {
  return IdleFeed.ReadyIdleMovieOf(row);
}

int RunWindowShowEngine::PassOver(int row) { return Choice.PassOver(row); }

void RunWindowShowEngine::TellPassedOver(int row, const ShowEngine::PassedOver& passed) {
  Choice.TellPassedOver(row, passed.rows);
}

// Only names the file and writes nothing. WriteTemporaryMIDIFile starts from the same
// SongRows.CopyNameOf(row), so a change to the naming must reach both, or the file looked for is
// not the one written.
platform::FolderItem RunWindowShowEngine::TemporaryMIDIFileOf(int row) const {
  return platform::SpecialFolder::Temporary().Child(MIDIPlayer::CopyFileName(SongRows.CopyNameOf(row)));
}

platform::FolderItem RunWindowShowEngine::WriteTemporaryMIDIFile(int row) {
  return MIDIPlayer::CreateMIDIFile(SongRows.CopyNameOf(row), SongRows.MIDISettingsOf(row));
}

bool RunWindowShowEngine::LoadSong() { return Choice.Load(); }

bool RunWindowShowEngine::LoadSong(const SongLoadReport& report) { return Choice.Load(report); }

void RunWindowShowEngine::LoadSongOnceOpened() { Choice.LoadOnceOpened(); }

// --- the window's steps of the selection's decisions ------------------------------

namespace {

// The cast is unchecked: it holds only because the facet handed in is the base part of a whole
// RunWindow. A RunWindowShowEngine standing alone must not be passed here.
RunWindow& WholeWindow(RunWindowShowEngine& facet) { return static_cast<RunWindow&>(facet); }

}  // namespace

int SongChoiceWiring::SelectedRow() const { return w.Playlist->ListIndex(); }

int SongChoiceWiring::RowCount() const { return w.Playlist->ListCount(); }

QString SongChoiceWiring::CellOf(int row, int column) const { return w.Playlist->Cell(row, column); }

QString SongChoiceWiring::SongKeyOf(int row) const { return w.SongKeyOf(row); }

void SongChoiceWiring::ClearLyrics() { WholeWindow(w).ClearLyricDisplays(); }

void SongChoiceWiring::DrawSelectionReadouts() {
  WholeWindow(w).UpdateTimeRemaining();
  w.PlaylistToolbarFiller->update();
}

void SongChoiceWiring::OfferIdleCommands() {
  WholeWindow(w).ActivateAppropriateButtons();
  WholeWindow(w).ActivateAppropriateMenus();
}

void SongChoiceWiring::MarkSelectedButton() { WholeWindow(w).MarkSelectedButton(); }

void SongChoiceWiring::AskCuesOf(int row) { w.Cues.AskCuesOf(row); }

bool SongChoiceWiring::PlaysMIDIExternally(int row) { return w.PlaysMIDIExternally(row); }

void SongChoiceWiring::AskDestinationSong(int row) { w.AskExternalMIDISong(row); }

void SongChoiceWiring::AskIdleSongOf(int row, bool parse) { w.AskIdleSongOf(row, parse); }

void SongChoiceWiring::TellPassedOver(const QString& bigText, const QString& smallText) {
  ShowStageNotice(NoticeCause::PassedOverSong, bigText, smallText);
}

void SongChoiceWiring::TellChosenSong(const QString& bigText, const QString& smallText) {
  ShowStageNotice(NoticeCause::ChosenSong, bigText, smallText);
}

// Ends the notice by its cause, so a passed-over notice, shown under a cause of its own, is not
// what this call names.
void SongChoiceWiring::EndChosenSongNotice() { EndStageNotice(NoticeCause::ChosenSong); }

// The lyric list is not among these three; lyrics have steps of their own in ClearLyrics and
// FillLyrics.
void SongChoiceWiring::EmptyCueLists() {
  w.LightShowSequence->DeleteAllRows();
  w.MIDIEventSequence->DeleteAllRows();
  w.HotkeySequence->DeleteAllRows();
}

CueReading SongChoiceWiring::TakeCuesOf(int row, ReadAheadLook look) { return w.Cues.TakeCuesOf(row, look); }

// The song is looked up by the row's external MIDI cells, not by the row number.
MIDISongReadAhead::Song SongChoiceWiring::TakeDestinationSong(int row, ReadAheadLook look) {
  return w.ExternalMIDISongs.Take(w.SongRows.ExternalMIDICellsOf(row), look);
}

IdleSong::LoadSteps SongChoiceWiring::IdleLoadSteps(int row) { return w.IdleFeed.LoadSteps(row); }

bool SongChoiceWiring::LoadWaitsForOpening(int row) { return w.IdleFeed.LoadWaitsForOpening(row); }

std::shared_ptr<SongChoice::Movie> SongChoiceWiring::ReadyIdleMovieOf(int row) { return w.ReadyIdleMovieOf(row); }

void SongChoiceWiring::AdoptMIDIParse(MIDIPlayer::RowParse parse) { MIDIPlayer::AdoptMIDIFileOfRow(std::move(parse)); }

void SongChoiceWiring::TickEndingMenu() { GlobalMethods::CheckEndingMenu(); }

// Moves the movie over only if the target is another player than the idle one, the idle player
// holds this very movie object (pointers are compared, not songs) and it is not playing.
// TakeMovieOf stands last, so a failed condition returns false with both players untouched.
bool SongChoiceWiring::TakeIdleMovieInto(ShowPlayer into, const std::shared_ptr<SongChoice::Movie>& movie) {
  platform::media::MoviePlayer* idle = w.IdlePlayer();
  platform::media::MoviePlayer* player = w.PlayerOf(into);
  return player != idle && idle->GetMovie() == movie && !idle->isPlaying() && player->TakeMovieOf(*idle);
}

void SongChoiceWiring::PutMovieInto(ShowPlayer into, const std::shared_ptr<SongChoice::Movie>& movie) {
  w.PlayerOf(into)->SetMovie(movie);
}

double SongChoiceWiring::DurationOf(ShowPlayer player) const { return w.PlayerOf(player)->Duration(); }

void SongChoiceWiring::EnablePlayer(ShowPlayer player) { w.PlayerOf(player)->setEnabled(true); }

void SongChoiceWiring::ShowSongSliders(int volume, int tuning) {
  RunWindow& window = WholeWindow(w);
  // The volume slider runs backwards: volume 80 puts it at 20, volume 100 at 0. A pop-up that does
  // not exist is passed by.
  if (window.VolumeControlWindow) window.VolumeControlWindow->Slider1->setValue(100 - volume);
  // Tuning is negated for its slider: a tuning of 3 puts it at -3, and 0 stays 0.
  if (window.TuningControlWindow) window.TuningControlWindow->Slider1->setValue(-tuning);
}

// The list is filled before the time-zero lyric is shown; the other way round, the display would
// run while the list still held its former rows.
void SongChoiceWiring::FillLyrics(const CueReading& cues) {
  WholeWindow(w).FillLyricList(false, &cues);
  WholeWindow(w).DisplayTimeZeroLyric();
}

void SongChoiceWiring::DrawHeader() { w.HeaderControlsBackground->update(); }

void SongChoiceWiring::CureKaraokeBug(const platform::FolderItem& songFile) { WholeWindow(w).CureKaraokeBug(songFile); }

// The reading comes by mutable reference, so repairs show in the caller's copy. They have to come
// before KeepPlayCues, which takes a reading of its own by value and would not see later ones.
void SongChoiceWiring::RepairMissingCueFiles(CueReading& cues) { w.RepairMissingCueFiles(cues); }

void SongChoiceWiring::FillCueLists(const CueReading& cues) { w.FillCueLists(cues); }

void SongChoiceWiring::KeepPlayRecord(const DatabaseModule::RecordReading& record) { w.Cues.PlayRecord = record; }

void SongChoiceWiring::TakeSongRecord(int row, const DatabaseModule::RecordReading& record) {
  w.Cues.TakeSongRecord(row, record);
}

void SongChoiceWiring::KeepPlayCues(CueReading cues) { w.Cues.PlayCues = std::move(cues); }
