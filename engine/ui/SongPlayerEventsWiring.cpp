/*
 * Carries out on the main window what the engine asks for when a song player stops, loops or runs
 * out. A stop event is first turned into a StoppedPlayer by Stopped, and the engine's later
 * requests come back through the other methods, which read or change the window's players, looper,
 * playlist, timers and transport buttons. Nearly all state lives in the window, so the order in
 * which the engine calls these steps decides the result.
 */
#include "engine/ui/SongPlayerEventsWiring.h"

#include <QImage>
#include <QPainter>

#include "app/ShowSettings.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/WindowUtilities.h"
#include "engine/AudioEndingTimer.h"
#include "engine/SoundLooper.h"
#include "midi/PlayMIDI.h"
#include "platform/Clock.h"
#include "platform/PictureRegistry.h"
#include "platform/PreciseWake.h"
#include "platform/Timer.h"
#include "platform/media/Movie.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// The cast is unchecked: it holds only while the engine object is the base part of a RunWindow.
RunWindow& MainWindowOf(RunWindowShowEngine& w) { return static_cast<RunWindow&>(w); }

// The looper's own player comes first, and the song player stands in while the looper has none.
// Position and playing state are both asked through here, so they follow the same choice.
platform::media::MoviePlayer& LoopingPlayerOf(const RunWindowShowEngine& w) {
  return w.LoopAudio->mPlayer1 ? *w.LoopAudio->mPlayer1 : *w.WaveformPlayer1;
}

}  // namespace

// `p` must not be null. Any player other than MovieLooper2 is reported as the song player, and the
// path is empty when the player holds no movie.
SongPlayerEvents::StoppedPlayer SongPlayerEventsWiring::Stopped(platform::media::MoviePlayer* p) {
  const bool isSecond = p == w.MovieLooper2;
  return {isSecond ? static_cast<Transport::Player&>(second) : song, isSecond, p->EndedShort(),
          p == w.SoundingPlayer(), p->GetMovie() ? p->GetMovie()->Path() : QString()};
}

QString SongPlayerEventsWiring::Cell(int row, int column) const { return w.Playlist->Cell(row, column); }
void SongPlayerEventsWiring::SetCell(int row, int column, const QString& text) {
  w.Playlist->SetCell(row, column, text);
}
int SongPlayerEventsWiring::SelectedRow() const { return w.Playlist->ListIndex(); }
int SongPlayerEventsWiring::RowCount() const { return w.Playlist->ListCount(); }

void SongPlayerEventsWiring::SelectOwn(int row) {
  // The flag is raised before the index moves, so it already stands if the list reports the change
  // during the call. Select moves the index without it.
  w.IgnorePlaylistChangeEvent = true;
  w.Playlist->SetListIndex(row);
}

void SongPlayerEventsWiring::Select(int row) { w.Playlist->SetListIndex(row); }

void SongPlayerEventsWiring::RedrawRow(int row) {
  w.Playlist->InvalidateCell(row, -1);
  w.Playlist->update();
}

void SongPlayerEventsWiring::KeepPlayCount(int row) { DatabaseModule::SaveCountAndDateToDatabase(row); }

void SongPlayerEventsWiring::RunSongTimers() {
  // The period is worked out from the event lists at each start, since QuietSongTimers leaves a
  // fixed one behind.
  w.MainEventLoop->SetPeriod(w.GetEventCheckingPeriodBasedonEventLists());
  w.MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  w.RefreshTimcodeTimer->SetPeriod(100);
  w.RefreshTimcodeTimer->SetMode(platform::Timer::ModeMultiple);
}

void SongPlayerEventsWiring::QuietSongTimers() {
  // The main loop goes on at five passes a second between songs, while the timecode refresh stops
  // altogether. Cancelling the wake keeps one armed during the song from firing after it.
  w.MainEventLoop->SetPeriod(200);
  w.MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  w.RefreshTimcodeTimer->SetMode(platform::Timer::ModeOff);
  w.CueWake->Cancel();
}

void SongPlayerEventsWiring::WakeCueLoop() { w.CueWake->ArmIn(1000); }

void SongPlayerEventsWiring::LoadNextSongSoon() {
  // A single shot after 1 ms lets the current event finish before the next song is loaded.
  w.LoadNextSongTimer->SetPeriod(1);
  w.LoadNextSongTimer->SetMode(platform::Timer::ModeSingle);
}

void SongPlayerEventsWiring::TellEarlyEndLater(const SongEndRules::EarlyEndNotice& notice) {
  // Of this song alone: a later notice of another song or a device stands
  // above it, never in its place.
  if (!w.EarlyEndNoticeTimer)
    w.EarlyEndNoticeTimer = new platform::Timer(&w, platform::Timer::ModeOff, SongEndRules::kEarlyEndNoticeDelayMs);
  // The notice is captured by copy, because the caller's object may be gone by the time the timer
  // fires.
  w.EarlyEndNoticeTimer->Action = [notice] { ShowStageNotice(notice.big, notice.small); };
  w.EarlyEndNoticeTimer->SetPeriod(SongEndRules::kEarlyEndNoticeDelayMs);
  w.EarlyEndNoticeTimer->SetMode(platform::Timer::ModeSingle);
}

bool SongPlayerEventsWiring::SongPlayerHoldsSong() const { return w.WaveformPlayer1->HasMovie(); }
double SongPlayerEventsWiring::SongPlayerPosition() const { return w.WaveformPlayer1->Position(); }
void SongPlayerEventsWiring::SetSongPlayerLooping(bool looping) { w.WaveformPlayer1->Looping = looping; }

void SongPlayerEventsWiring::SetPlayerSound(ShowPlayer player, int volume, double rate) {
  platform::media::MoviePlayer* p = w.PlayerOf(player);
  p->SetVolume(volume);
  p->SetRate(rate);
}

void SongPlayerEventsWiring::PlaySongPlayer() { w.WaveformPlayer1->PlayMovie(); }
void SongPlayerEventsWiring::KeepLooping() { w.StopLoopedAudio = false; }
void SongPlayerEventsWiring::InitializeLooper() { w.LoopAudio->Initialize(); }

// Turns the record made by Stopped back into the player it came from, by the same two-way choice.
bool SongPlayerEventsWiring::HandsOverAtRunOut(const SongPlayerEvents::StoppedPlayer& stopped) {
  return w.HandOverAtRunOut(stopped.secondPlayer ? w.MovieLooper2 : w.WaveformPlayer1);
}

double SongPlayerEventsWiring::LoopingPlayerPosition() const { return LoopingPlayerOf(w).Position(); }
bool SongPlayerEventsWiring::LoopingPlayerPlays() const { return LoopingPlayerOf(w).isPlaying(); }

SongPlayerEvents::Host::LoopPass SongPlayerEventsWiring::LooperPass() const {
  const SoundLooper& looper = *w.LoopAudio;
  // The braces fill LoopPass by position, so this order has to match the order of its members.
  return {looper.RowBeingPlayed, looper.SongLength, looper.Overlap, looper.StopAction};
}

void SongPlayerEventsWiring::EndAudioEndWait() { w.WaitForAudioToEnd->SetMode(platform::Timer::ModeOff); }
void SongPlayerEventsWiring::EndLoopPass() { w.LoopAudio->EndOfAudioReached(); }

void SongPlayerEventsWiring::ResumeLoop() {
  // Set before StartLooping, so that the start already finds the pass marked as initialized.
  w.LoopAudio->InitializedInThisLoop = true;
  w.LoopAudio->StartLooping();
}

void SongPlayerEventsWiring::FlashPlayButton() {
  const QPixmap on = Pictures::Get(QStringLiteral("PlayButtonOn"));
  // Without the lit picture the button keeps what it shows, and PlayButtonFlashing is left as it
  // was.
  if (on.isNull()) return;
  // The grey depends on the moment of the call, so one call paints one step of the pulse and the
  // pulse moves only while calls keep coming.
  const int grey = MIDIPlayer::PlayButtonFlashGrey(platform::Clock::NowMicroseconds());
  // The flash is the button's whole picture while it lasts: the lit picture
  // painted over it would hide the pulse that tells the stop was taken.
  // Composed on the window's background, as every transport picture is.
  QImage shown(w.PlayButton->size(), QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it is filled before the partly transparent picture can
  // be drawn over it.
  shown.fill(MainWindowOf(w).Content()->palette().color(QPalette::Window));
  {
    // The inner block ends the painter before the image is converted to a pixmap below.
    QPainter g(&shown);
    g.drawPixmap(0, 0, RunWindowShowEngine::FlashedPlayButton(on, grey));
  }
  w.PlayButtonFlashing = true;
  w.PlayButton->SetBackdrop(QPixmap::fromImage(shown));
}

void SongPlayerEventsWiring::EndPlayButtonFlash() {
  // The flash changed the backdrop but not PlayButtonState, so the stored state is enough to bring
  // the normal picture back.
  w.PlayButtonFlashing = false;
  w.DrawPlayButton(w.PlayButtonState);
}

bool SongPlayerEventsWiring::PlaysMIDIExternally() { return w.PlayMIDIExternally(); }
bool SongPlayerEventsWiring::StartMIDIExternally() { return w.StartMIDIExternally(); }
// The row is not passed on: LoadSong receives only a default report, so the window's own state
// decides which song opens.
bool SongPlayerEventsWiring::OpenSong(int) { return w.LoadSong(RunWindowShowEngine::SongLoadReport()); }

void SongPlayerEventsWiring::TellPassedOver(int row, const ShowEngine::PassedOver& passed) {
  w.TellPassedOver(row, passed);
}

void SongPlayerEventsWiring::FireLastCues() {
  // The last check of the cues runs before the ending events go out, so the ending events come
  // after any cue it still fires.
  w.FinalEventCheck();
  w.SendEndingEvents();
}

void SongPlayerEventsWiring::CheckEndingMenu() { GlobalMethods::CheckEndingMenu(); }
void SongPlayerEventsWiring::UpdateSystemActivity() { MainWindowOf(w).UpdateSystemActivity(); }
int SongPlayerEventsWiring::PlayButtonState() const { return w.PlayButtonState; }

void SongPlayerEventsWiring::DrawIdleTransport() {
  w.DrawPlayButton(3);
  w.DrawStopButton(1);
  w.FootControllerToggleStop();
}

void SongPlayerEventsWiring::DrawStopButton(int state) { w.DrawStopButton(state); }
// Playlist rows count from 0 and the canvas buttons from 1: row 0 marks button 1.
void SongPlayerEventsWiring::ShowPlayingButton(int row) { MainWindowOf(w).ButtonViewCanvas1->SetButtonPlaying(row + 1); }

void SongPlayerEventsWiring::ActivateIdleControls() {
  MainWindowOf(w).ActivateAppropriateButtons();
  MainWindowOf(w).ActivateAppropriateMenus();
}

void SongPlayerEventsWiring::EnablePlaylist() {
  if (!w.Playlist->isEnabled()) w.Playlist->setEnabled(true);
}

SongPlayerEvents::CueLists SongPlayerEventsWiring::Lists() const {
  return {w.PLLyricList, w.LightShowSequence, w.MIDIEventSequence, w.HotkeySequence};
}

bool SongPlayerEventsWiring::StopLeavesSongSelected() const { return GlobalMethods::StopButtonBehavior1; }
bool SongPlayerEventsWiring::ToneSounds() const { return w.TunerStatus; }
int SongPlayerEventsWiring::LoadedVolume() const { return w.LoadedSongVolume; }
int SongPlayerEventsWiring::LoadedTuning() const { return w.LoadedSongTuning; }
int SongPlayerEventsWiring::GlobalTuning() const { return w.GlobalTuningSetting; }
