// The play and stop commands' and the main loop's steps on the main window.
#include "engine/ui/ShowCommandsWiring.h"

#include <QDate>
#include <utility>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/WindowUtilities.h"
#include "engine/SoundLooper.h"
#include "hotkeys/HotkeySender.h"
#include "midi/MIDIPlayer.h"
#include "midi/MIDISongPlayerState.h"
#include "platform/Clock.h"
#include "platform/PreciseWake.h"
#include "platform/Timer.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

RunWindow& CommandsWindow(RunWindowShowEngine& w) { return static_cast<RunWindow&>(w); }

}  // namespace

// --- the playlist and the button view ----------------------------------------

int ShowCommandsWiring::SelectedRow() { return w.Playlist->ListIndex(); }
int ShowCommandsWiring::RowCount() { return w.Playlist->ListCount(); }
void ShowCommandsWiring::SelectRow(int row) { w.Playlist->SetListIndex(row); }
void ShowCommandsWiring::RedrawRow(int row) { w.Playlist->InvalidateCell(row, -1); }
void ShowCommandsWiring::RedrawPlaylist() { w.Playlist->update(); }
QString ShowCommandsWiring::EndingModeOf(int row) { return w.Playlist->Cell(row, PlaylistRow::StopOnOff); }
bool ShowCommandsWiring::ShowsButtonView() { return CommandsWindow(w).ShowingButtonView; }
void ShowCommandsWiring::SelectFirstButton() { CommandsWindow(w).SelectFirstButtonInButtonView(); }
void ShowCommandsWiring::SelectNextButton() { CommandsWindow(w).SelectNextSongInButtonView(); }

// --- a Play that waits ------------------------------------------------------------

int64_t ShowCommandsWiring::Today() { return QDate::currentDate().toJulianDay(); }
int64_t ShowCommandsWiring::NowMicros() { return platform::Clock::NowMicroseconds(); }
void ShowCommandsWiring::PlaceCuesBeforeStart() { w.FindEventPositions(); }

bool ShowCommandsWiring::SongUnread(int row) {
  return (w.PlaysMIDIExternally(row) && !w.ExternalMIDISongs.Ready(w.SongRows.ExternalMIDICellsOf(row))) ||
         w.IdleSongUnopened(row);
}

void ShowCommandsWiring::AskForSong(int row) { w.AskExternalMIDISong(row); }

bool ShowCommandsWiring::MIDISongPlayerSounds(bool onDestination) {
  if (onDestination && MIDIPlayer::MIDIFileDestination < 0) return false;
  return MIDIPlayer::MIDIIsPlaying.load();
}

void ShowCommandsWiring::LookAtPlayWaitEvery(bool on) {
  if (!on) {
    if (w.PlayWaitTimer) w.PlayWaitTimer->SetMode(platform::Timer::ModeOff);
    return;
  }
  if (!w.PlayWaitTimer) {
    w.PlayWaitTimer = new platform::Timer(&w, platform::Timer::ModeOff, 10);
    w.PlayWaitTimer->Action = [this] { w.Commands.LookAtPlayWait(); };
  }
  w.PlayWaitTimer->SetMode(platform::Timer::ModeMultiple);
}

void ShowCommandsWiring::TellPlayCannotStart(int row, bool playerEnding) {
  // The musician can press Play again once the player has ended or the song is read.
  const QString title = w.Playlist->Cell(row, PlaylistRow::Song);
  const QString big = QStringLiteral("%1 did not start.").arg(QChar(0x201C) + title + QChar(0x201D));
  const int seconds = int(PlayCommands::kPlayWaitMicros / 1'000'000);
  const QString small =
      playerEnding ? QStringLiteral("The MIDI song before it had not ended after %1 seconds. Press Play to try again.").arg(seconds)
                   : QStringLiteral("Its MIDI file was still being read after %1 seconds. Press Play to try again.").arg(seconds);
  ShowStageNotice(big, small);
}

QString ShowCommandsWiring::SongKeyOf(int row) { return w.SongKeyOf(row); }
QString ShowCommandsWiring::TitleOf(int row) { return w.Playlist->Cell(row, PlaylistRow::Song); }

void ShowCommandsWiring::TellWaitedSongGone(const QString& title) {
  ShowStageNotice(QStringLiteral("%1 did not start.").arg(QChar(0x201C) + title + QChar(0x201D)),
                  QStringLiteral("It was taken out of the playlist while it waited to start."));
}

// --- a start -------------------------------------------------------------------------

bool ShowCommandsWiring::MakeReadyToPlay(int row) {
  w.Cues.PlayRecord.reset();  // only this Play's load gives one
  // The song made ready in the idle player plays as its file is now: the
  // worker looks at it (a Play waits for that look), and one written since
  // it was opened is made ready anew there and loaded from it.
  w.Idle.LookAgain(true);
  const bool reopened = w.AdoptReopenedIdleSong(true);
  if (reopened || !w.Loaded.Holds(w.SongKeyOf(row))) {
    const ShowEngine::Held loading = w.Show.BeginLoadToPlay();
    return w.LoadSong();  // LoadSong tells the musician why it could not
  }
  if (w.Cues.LoadedCuesChanged(row)) {
    // A cue or lyric file of the loaded song was written since its lists
    // were filled (an editor's save, an event's update of the sequences,
    // another program): the song plays what the files hold now.
    w.Cues.PlayCues = w.Cues.TakeCuesOf(row);
    w.Show.KeepPlayCues();
  }
  return true;
}

void ShowCommandsWiring::TellStartOfShow(bool externalMIDI) {
  // No hotkey target of the show told missing yet. (A notice still in
  // sight stays, until its OK: nothing it told is lost unread.)
  GlobalMethods::ForgetMissingHotkeyTargets();
  if (!externalMIDI) w.TellPlayWithoutSound();
}

bool ShowCommandsWiring::PlaysMIDIExternally() { return w.PlayMIDIExternally(); }
bool ShowCommandsWiring::SongPlayerAtStart() { return w.WaveformPlayer1->Position() == 0.0; }

void ShowCommandsWiring::MarkPlaying(int row) {
  CommandsWindow(w).ButtonViewCanvas1->SetButtonPlaying(row + 1);
  GlobalMethods::CheckEndingMenu();
}

bool ShowCommandsWiring::StartMIDIExternally() { return w.StartMIDIExternally(); }

void ShowCommandsWiring::StartLooped() {
  w.WaveformPlayer1->Looping = true;
  if (!w.LoopPlaying && w.WaveformPlayer1->HasMovie()) {
    w.StopLoopedAudio = false;
    w.LoopAudio->Initialize();
  }
}

void ShowCommandsWiring::PlaySong() { w.WaveformPlayer1->PlayMovie(); }

void ShowCommandsWiring::FillCueLists() {
  RunWindow& window = CommandsWindow(w);
  window.FillLyricList(false, &w.Cues.PlayCues);
  w.FillCueLists(w.Cues.PlayCues);
  window.DisplayTimeZeroLyric();
  w.Cues.PlayCues = {};
}

void ShowCommandsWiring::CountPlay(int row, int64_t day) { w.CountPlay(row, QDate::fromJulianDay(day)); }

void ShowCommandsWiring::TakeSongRecord(int row) {
  if (w.Cues.PlayRecord) w.Cues.TakeSongRecord(row, *std::exchange(w.Cues.PlayRecord, std::nullopt));
}

// --- the transport, the pedal and the controls --------------------------------------

void ShowCommandsWiring::DrawPlayButton(int state) { w.DrawPlayButton(state); }
void ShowCommandsWiring::DrawStopButton(int state) { w.DrawStopButton(state); }
void ShowCommandsWiring::EnablePlayButton(bool enabled) { w.PlayButton->setEnabled(enabled); }
void ShowCommandsWiring::PedalShowsPlay() { w.FootControllerTogglePlay(); }

void ShowCommandsWiring::SetControl(ShowCommands::Control control, bool enabled) {
  using C = ShowCommands::Control;
  RunWindow& window = CommandsWindow(w);
  if (control == C::ActionButton) return window.ActionButton->setEnabled(enabled);
  if (control == C::AddPlaylistButton) return window.AddPlayListButton->setEnabled(enabled);
  Main* app = App();
  if (!app) return;
  bool Main::*state = nullptr;
  switch (control) {
    case C::ActionButton:
    case C::AddPlaylistButton: return;
    case C::AddToPlaylistMenu: state = &Main::AddToPlaylistMenuState; break;
    case C::AddFolderToPlaylistMenu: state = &Main::AddFolderToPlaylistMenuState; break;
    case C::RemoveFromPlaylistMenu: state = &Main::RemoveFromPlaylistMenuState; break;
    case C::EditLyricsMenu: state = &Main::EditLyricsMenuState; break;
    case C::AddMIDIEventsMenu: state = &Main::AddMIDIEventsMenuState; break;
    case C::BuildMIDIEventsMenu: state = &Main::BuildMIDIEventsMenuState; break;
    case C::DeleteMIDIEventsMenu: state = &Main::DeleteMIDIEventsMenuState; break;
    case C::AddLightshowMenu: state = &Main::AddLightshowMenuState; break;
    case C::BuildLightshowMenu: state = &Main::BuildLightshowMenuState; break;
    case C::DeleteLightshowMenu: state = &Main::DeleteLightshowMenuState; break;
    case C::AddHotkeysMenu: state = &Main::AddHotkeysMenuState; break;
    case C::DeleteHotkeysMenu: state = &Main::DeleteHotkeysMenuState; break;
    case C::BuildHotkeysMenu: state = &Main::BuildHotkeysMenuState; break;
    case C::EditPreferencesMenu: state = &Main::EditPreferencesMenuState; break;
    case C::AboutMenu: state = &Main::AppleAboutMenuState; break;
    case C::EditMenu: state = &Main::EditMenuMenuState; break;
    case C::SaveDefaultMenu: state = &Main::SaveDefaultMenuState; break;
    case C::SupressMidiTracksMenu: state = &Main::SupressMidiTracksMenuState; break;
    case C::LyricsMenu: state = &Main::LyricsMenuMenuState; break;
    case C::LightsMenu: state = &Main::LightsMenuMenuState; break;
    case C::HelpMenu: state = &Main::HelpMenuMenuState; break;
    case C::ImportLRCMenu: state = &Main::ImportLRCMenuState; break;
    case C::UpdateCheckMenu: state = &Main::UpdateCheckMenuState; break;
    case C::NewMenu: state = &Main::NewMenuState; break;
    case C::OpenPlaylistMenu: state = &Main::OpenPlaylistMenuState; break;
    case C::FileSaveMenu: state = &Main::FileSaveMenuState; break;
    case C::FileSavePlaylistAsMenu: state = &Main::FileSavePlaylistAsMenuState; break;
    case C::OpenRecentMenu: state = &Main::OpenRecentMenuState; break;
    case C::OpenRecentArrayMenu: state = &Main::OpenRecentArrayMenuState; break;
    case C::PrintPlayListMenu: state = &Main::PrintPlayListMenuState; break;
    case C::HotkeyMenu: state = &Main::HotkeyMenuState; break;
    case C::MIDIMenu: state = &Main::MIDIMenuState; break;
    case C::GetInfoMenu: state = &Main::GetInfoMenuState; break;
    case C::ConvertEmbeddedLyricsMenu: state = &Main::ConvertEmbeddedLyricsMenuState; break;
  }
  app->*state = enabled;
}

bool ShowCommandsWiring::HasMenus() { return App() != nullptr; }
void ShowCommandsWiring::UpdateMenus() { MainMenu::Menu().UpdateMenus(); }

// --- a stop -----------------------------------------------------------------------------

void ShowCommandsWiring::StopSongPlayerAlone() {
  w.WaveformPlayer1->StopMovie();
  MIDIPlayer::StopPlaying = true;
}

void ShowCommandsWiring::AskLooperToStop() { w.StopLoopedAudio = true; }
bool ShowCommandsWiring::ExternalMIDIPlays() { return bool(w.ExternalMIDIPlayer); }
void ShowCommandsWiring::StopMIDISongPlayer() { w.StopMIDISongPlayer(); }

void ShowCommandsWiring::StopSoundingPlayer() {
  // After a hand-over the second player sounds the song.
  w.StopSongPlayer();
  MIDIPlayer::StopPlaying = true;
}

void ShowCommandsWiring::PlayTuningLoop() { w.PlayTuningLoop(); }

// --- the main loop ------------------------------------------------------------------------
// Called on the show's thread once a period: only reads of the players and
// arms of timers, nothing that allocates once the timers exist.

double ShowMainLoopWiring::HeardPosition(ShowPlayer player) { return w.PlayerOf(player)->HeardPosition(); }
double ShowMainLoopWiring::Position(ShowPlayer player) { return w.PlayerOf(player)->Position(); }
bool ShowMainLoopWiring::Plays(ShowPlayer player) { return w.PlayerOf(player)->isPlaying(); }
double ShowMainLoopWiring::Rate(ShowPlayer player) { return w.PlayerOf(player)->Rate(); }
bool ShowMainLoopWiring::HeardPositionKnown(ShowPlayer player) { return w.PlayerOf(player)->HeardPositionKnown(); }
int ShowMainLoopWiring::PeriodMs() { return w.MainEventLoop->Period(); }
bool ShowMainLoopWiring::ExternalMIDIPlays() { return MIDIPlayer::MIDIIsPlaying.load(); }

void ShowMainLoopWiring::PreloadSoon() {
  if (!w.IdlePreloadTimer) {
    w.IdlePreloadTimer = new platform::Timer(&w, platform::Timer::ModeOff, IdleSong::kPreloadDelayMs);
    w.IdlePreloadTimer->Action = [this] {
      // A show that has ended meanwhile loads its selection itself.
      if (!w.ShowIsRunning) return;
      w.PreloadSelectedSong();
    };
  }
  w.IdlePreloadTimer->SetPeriod(IdleSong::kPreloadDelayMs);
  w.IdlePreloadTimer->SetMode(platform::Timer::ModeSingle);
}

void ShowMainLoopWiring::LookAgainAtReadAheads() {
  w.ExternalMIDISongs.LookAgainSoon();
  w.Cues.Ahead.LookAgainSoon();
  w.Idle.LookAgain();
}

void ShowMainLoopWiring::AdoptReopenedSong() { w.AdoptReopenedIdleSong(false); }
void ShowMainLoopWiring::WakeIn(qint64 microseconds) { w.CueWake->ArmIn(microseconds); }
