/*
 * Carries out the looper's requests on the window: a ShowPlayer value is turned into one of the
 * two players through PlayerOf, and most calls are then passed straight on. Which player sounds
 * and which comes next is held in LoopAudio as two pointers, which Seat writes and SoundingSeat
 * and NextSeat translate back. A song due to follow on takes its volume and tuning from its
 * playlist row, while ApplyLoadedSongSettings takes them from the open sliders or the loaded
 * song's values. Two timers kept in the window are made on first need and used again after that.
 */
#include "engine/ui/LooperWiring.h"

#include <QDate>
#include <QSlider>

#include "app/ui/WindowUtilities.h"
#include "engine/HeaderReadouts.h"
#include "engine/SongSettingRules.h"
#include "engine/SoundLooper.h"
#include "engine/ui/SongVolumePopups.h"
#include "platform/NumberText.h"
#include "platform/Timer.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// There are just two players, so whatever follows on always follows the other one.
ShowPlayer Other(ShowPlayer player) { return player == ShowPlayer::Song ? ShowPlayer::Looper : ShowPlayer::Song; }

}  // namespace

double LooperWiring::Position(ShowPlayer player) const { return w.PlayerOf(player)->Position(); }
double LooperWiring::Duration(ShowPlayer player) const { return w.PlayerOf(player)->Duration(); }
// Judged by the rate alone, whereas Plays asks the player itself.
bool LooperWiring::Stopped(ShowPlayer player) const { return w.PlayerOf(player)->Rate() == 0; }
uint32_t LooperWiring::LoopWraps(ShowPlayer player) const { return w.PlayerOf(player)->LoopWraps(); }
bool LooperWiring::Plays(ShowPlayer player) const { return w.PlayerOf(player)->isPlaying(); }
std::shared_ptr<ShowPlayers::Movie> LooperWiring::SongOf(ShowPlayer player) const { return w.PlayerOf(player)->GetMovie(); }

void LooperWiring::SetSong(ShowPlayer player, std::shared_ptr<Movie> movie) {
  w.PlayerOf(player)->SetMovie(std::move(movie));
}

void LooperWiring::SetLooping(ShowPlayer player, bool on) {
  // Every assignment wakes the player's decoder: set only when it changes.
  platform::media::MoviePlayer* P = w.PlayerOf(player);
  if (bool(P->Looping) != on) P->Looping = on;
}

void LooperWiring::Play(ShowPlayer player) { w.PlayerOf(player)->PlayMovie(); }
void LooperWiring::StopPlayer(ShowPlayer player) { w.PlayerOf(player)->StopMovie(); }

// True only when this player is set to start after the other one, not merely when it holds a song.
bool LooperWiring::FollowsOn(ShowPlayer next) const {
  return w.PlayerOf(next)->PlaysAfter(*w.PlayerOf(Other(next)));
}

// Volume and rate are set before PlayAfter, because the player then starts by itself when the
// other ends and must already have its own row's settings. The row's cells are text, which ValInt
// turns into numbers.
void LooperWiring::FollowOn(ShowPlayer next, int row) {
  platform::media::MoviePlayer* P = w.PlayerOf(next);
  P->SetVolume(SongSettingRules::PlayerVolume(platform::ValInt(w.Playlist->Cell(row, PlaylistRow::Vol))));
  P->SetRate(HeaderReadouts::TunedRate(platform::ValInt(w.Playlist->Cell(row, PlaylistRow::Tun)), w.GlobalTuningSetting));
  P->PlayAfter(*w.PlayerOf(Other(next)));
}

void LooperWiring::CancelFollowOn(ShowPlayer player) { w.PlayerOf(player)->CancelPlayAfter(); }

// Both players then refer to the same movie. The position is set after the movie, since it applies
// to the song the player now holds; without one, no position is set here.
void LooperWiring::SongPlayerTakesSecondsSong(std::optional<double> position) {
  w.WaveformPlayer1->SetMovie(w.MovieLooper2->GetMovie());
  if (position) w.WaveformPlayer1->SetPosition(*position);
}

void LooperWiring::ShowSounding(ShowPlayer sounding) {
  w.ShowSoundingPlayer(w.PlayerOf(sounding), w.PlayerOf(Other(sounding)));
}

void LooperWiring::PlayerStopped(ShowPlayer player) { w.PlayerStopped(w.PlayerOf(player)); }

// An empty seat gives no value, so callers must check before using the result as a player.
std::optional<ShowPlayer> LooperWiring::SoundingSeat() const {
  if (!w.LoopAudio->mPlayer1) return std::nullopt;
  return w.PartOf(w.LoopAudio->mPlayer1);
}

std::optional<ShowPlayer> LooperWiring::NextSeat() const {
  if (!w.LoopAudio->mPlayer2) return std::nullopt;
  return w.PartOf(w.LoopAudio->mPlayer2);
}

// Both seats are written together, so the sounding player and the next one change places in a
// single call.
void LooperWiring::Seat(ShowPlayer sounding, ShowPlayer next) {
  w.LoopAudio->mPlayer1 = w.PlayerOf(sounding);
  w.LoopAudio->mPlayer2 = w.PlayerOf(next);
}

QString LooperWiring::EndingModeOf(int row) const { return w.Playlist->Cell(row, PlaylistRow::StopOnOff); }
int LooperWiring::SelectedRow() const { return w.Playlist->ListIndex(); }
int LooperWiring::RowCount() const { return w.Playlist->ListCount(); }
void LooperWiring::SelectRow(int row) { w.Playlist->SetListIndex(row); }
QString LooperWiring::SongKeyOf(int row) const { return w.SongKeyOf(row); }
bool LooperWiring::PlaysMIDIExternally() { return w.PlayMIDIExternally(); }

// An open slider wins over the stored value, so a setting being adjusted is the one heard. The
// sliders run the other way round from the settings: a stored volume of 80 stands for slider 20,
// and 100 - 20 gives 80 again; a stored tuning of -5 stands for slider 5, which is negated back to
// -5. The same formula therefore serves both sources.
void LooperWiring::ApplyLoadedSongSettings() {
  RunWindow& window = w.Self();
  const int volumeSlider =
      window.VolumeControlWindow ? window.VolumeControlWindow->Slider1->value() : 100 - w.LoadedSongVolume;
  const int tuningSlider = window.TuningControlWindow ? window.TuningControlWindow->Slider1->value() : -w.LoadedSongTuning;
  w.WaveformPlayer1->SetVolume(SongSettingRules::PlayerVolume(100 - volumeSlider));
  w.WaveformPlayer1->SetRate(HeaderReadouts::TunedRate(-tuningSlider, w.GlobalTuningSetting));
}

void LooperWiring::StopCommand() { w.StopButtonPressed(); }
void LooperWiring::EndPlayButtonFlash() { w.EndPlayButtonFlash(); }
bool LooperWiring::HoldInIdlePlayer(int row) { return w.HoldInIdlePlayer(row); }
void LooperWiring::TellPassedOver(int row, const ShowEngine::PassedOver& passed) { w.TellPassedOver(row, passed); }

void LooperWiring::ShowPlayingRow(int row, int oldRow) {
  // The button view counts from 1 and the playlist from 0, so row 0 lights button 1.
  w.Self().ButtonViewCanvas1->SetButtonPlaying(row + 1);
  // A negative old row means there is none to redraw.
  if (oldRow >= 0) RedrawRow(oldRow);
}

void LooperWiring::RedrawRow(int row) { w.Playlist->InvalidateCell(row, -1); }
void LooperWiring::CountPlay(int row) { w.CountPlay(row, QDate::currentDate()); }
void LooperWiring::CheckEndingMenu() { GlobalMethods::CheckEndingMenu(); }

void LooperWiring::SongLoadedFrom(int row, ShowPlayer player) {
  // The key comes from the row but the length from the player, so the player must already hold
  // that row's song when this is called.
  w.Loaded.key = w.SongKeyOf(row);
  w.MovieLength = w.PlayerOf(player)->Duration();
}

void LooperWiring::ReadCuesOfHandedOver() {
  // The song before is still heard for the output's latency: its line stays
  // on show until this song is.
  w.CueLoop.LyricClearDue = true;
  // Called after the flag is raised, so that the flag already stands while the sequences are
  // brought up to date.
  w.UpdateEventSequences();
}

void LooperWiring::UpdateDisplayInfo() { w.UpdateDisplayInfo(); }
bool LooperWiring::StartMIDIExternally() { return w.StartMIDIExternally(); }
void LooperWiring::StopShowFrom(int row, StopReason reason) { w.StopShowFrom(row, reason); }

QString LooperWiring::CopyNameOf(int row) const { return w.SongRows.CopyNameOf(row); }

bool LooperWiring::RowPlaysMIDIExternally(int row) { return w.PlaysMIDIExternally(row); }

SongReadAhead::Request LooperWiring::ReadAheadRequestOf(int row, bool parse, bool open) {
  return w.SongRows.ReadAheadRequestOf(row, parse, open);
}

void LooperWiring::PrepareFollowingLyrics(int row, const QString& songFileName) {
  w.Self().PrepareFollowingLyrics(row, songFileName);
}

int LooperWiring::PassOver(int row) { return w.PassOver(row); }
void LooperWiring::ArmFollowOn(ShowPlayer idle) { w.Looper.ArmNewIdleSong(idle); }

void LooperWiring::LookAtOpening(bool on) {
  if (!w.IdleOpeningTimer) {
    // Switching off a timer that was never made needs no work, so none is created for it.
    if (!on) return;
    // Made switched off, so it cannot fire before its action is set. The action captures this
    // object, which must therefore live as long as the timer can fire.
    w.IdleOpeningTimer = new platform::Timer(&w, platform::Timer::ModeOff, 1);
    w.IdleOpeningTimer->Action = [this] { w.IdleOpeningTimer_Action(); };
  }
  if (on) w.IdleOpeningTimer->SetPeriod(1);
  // Repeats until a call with false switches it off, and the timer itself is kept for the next
  // time.
  w.IdleOpeningTimer->SetMode(on ? platform::Timer::ModeMultiple : platform::Timer::ModeOff);
}

void LooperWiring::LoadSelectedSong() { w.LoadSong(); }

void LooperWiring::TakeKeptSongSoon() {
  if (!w.IdleLoadTimer) {
    w.IdleLoadTimer = new platform::Timer(&w, platform::Timer::ModeOff, 1);
    w.IdleLoadTimer->Action = [this] { w.IdleFeed.TakeKeptSong(); };
  }
  w.IdleLoadTimer->SetPeriod(1);
  // A single shot: the kept song is taken once, after this call has returned, and each further
  // request must arm the timer again.
  w.IdleLoadTimer->SetMode(platform::Timer::ModeSingle);
}
