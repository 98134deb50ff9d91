// The play and stop commands and the play/stop toggle of the pedal, the
// space bar and the button view.
#include <QDate>
#include <utility>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/WindowUtilities.h"
#include "engine/AudioEndingTimer.h"
#include "engine/SoundLooper.h"
#include "hotkeys/HotkeySender.h"
#include "midi/MIDIPlayer.h"
#include "midi/MIDISongPlayerState.h"
#include "platform/Clock.h"
#include "platform/widgets/ListBox.h"
#include "platform/PreciseWake.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// A Play that waited in vain for what its song needs: the musician can press
// it again once the player has ended or the song is read.
void TellPlayCannotStart(const QString& title, bool playerEnding) {
  const QString big = QStringLiteral("%1 did not start.").arg(QChar(0x201C) + title + QChar(0x201D));
  const int seconds = int(PlayCommands::kPlayWaitMicros / 1'000'000);
  const QString small =
      playerEnding ? QStringLiteral("The MIDI song before it had not ended after %1 seconds. Press Play to try again.").arg(seconds)
                   : QStringLiteral("Its MIDI file was still being read after %1 seconds. Press Play to try again.").arg(seconds);
  ShowStageNotice(big, small);
}

}  // namespace

void RunWindowShowEngine::PlayButtonPressed() {
  const QDate today = QDate::currentDate();
  int R = Playlist->ListIndex();
  if (R == -1) {
    if (Playlist->ListCount() == 0) return;
    R = 0;
    if (Self().ShowingButtonView) {
      // The button view starts at its first button in position order.
      Self().SelectFirstButtonInButtonView();
      if (Playlist->ListIndex() >= 0) R = Playlist->ListIndex();
    }
  }
  if (HandlingPlayStopButton) return;
  // Every song of a show sounds under the looper, which would only make the
  // selected one ready in its silent player: the show goes on with it, as
  // a double press on its button does.
  if (ShowIsRunning && !TuningLoopPlaying) {
    if (PlayCommands::DuringShow(R, IndexOfPlayingSong) == PlayCommands::PlayDuringShow::TakesPlace) {
      GoOnWithSelectedSong();
      return;
    }
    // The song asked for plays already: it goes on, and the selection moves
    // on to the song after it, as the Play that started it did.
    if (Self().ShowingButtonView)
      Self().SelectNextSongInButtonView();
    else
      Playlist->SetListIndex(ShowEngine::RowAfter(R, Playlist->ListCount()));
    return;
  }
  const ShowEngine::Held command = Show.BeginCommand();
  FindEventPositions();
  // A MIDI song for the MIDI song destination chosen just now may not be
  // read yet: the Play waits for the worker's reading rather than read it.
  const auto songUnread = [this](int row) {
    return (PlaysMIDIExternally(row) && !ExternalMIDISongs.Ready(SongRows.ExternalMIDICellsOf(row))) || IdleSongUnopened(row);
  };
  if (songUnread(R)) AskExternalMIDISong(R);
  if ((MIDIPlayer::MIDIFileDestination >= 0 && MIDIPlayer::MIDIIsPlaying.load()) || songUnread(R)) {
    // An earlier MIDI song player is still ending, or the song's reading is
    // on its way: wait for it without holding up the screen.
    if (!PlayWaitTimer) {
      PlayWaitTimer = new platform::Timer(this, platform::Timer::ModeOff, 10);
      PlayWaitTimer->Action = [this, songUnread] {
        const bool playerEnding = MIDIPlayer::MIDIIsPlaying.load();
        const int row = Show.PlayWaitRow();
        const PlayCommands::Look look =
            Show.LookAtPlayWait(!playerEnding && !songUnread(row), platform::Clock::NowMicroseconds());
        if (look == PlayCommands::Look::Waits) return;
        PlayWaitTimer->SetMode(platform::Timer::ModeOff);
        if (look == PlayCommands::Look::Start) StartSongAfterWait(row, QDate::fromJulianDay(Show.PlayWaitDay()));
        // Nothing started: Play is offered again, and the musician is told why.
        if (look == PlayCommands::Look::GiveUp) TellPlayCannotStart(Playlist->Cell(row, PlaylistRow::Song), playerEnding);
      };
    }
    Show.WaitToPlay(R, today.toJulianDay(), platform::Clock::NowMicroseconds());
    PlayWaitTimer->SetMode(platform::Timer::ModeMultiple);
    return;
  }
  StartSongAfterWait(R, today);
}

void RunWindowShowEngine::StartSongAfterWait(int R, const QDate& today) {
  RunWindow& w = Self();
  const ShowEngine::Held command = Show.BeginCommand();
  const ShowEngine::Held starting = Show.BeginStart(StartReason::Play);
  if (R >= Playlist->ListCount()) return;
  if (Playlist->ListIndex() == -1) Playlist->SetListIndex(R);
  if (Playlist->ListIndex() != R) Playlist->SetListIndex(R);
  Cues.PlayRecord.reset();  // only this Play's load gives one
  // The song made ready in the idle player plays as its file is now: the
  // worker looks at it (a Play waits for that look), and one written since
  // it was opened is made ready anew there and loaded from it.
  Idle.LookAgain(true);
  const bool reopened = AdoptReopenedIdleSong(true);
  if (reopened || !Loaded.Holds(SongKeyOf(R))) {
    const ShowEngine::Held loading = Show.BeginLoadToPlay();
    if (!LoadSong()) return;  // LoadSong has told the musician why; nothing starts
  } else if (Cues.LoadedCuesChanged(R)) {
    // A cue or lyric file of the loaded song was written since its lists
    // were filled (an editor's save, an event's update of the sequences,
    // another program): the song plays what the files hold now.
    Cues.PlayCues = Cues.TakeCuesOf(R);
    Show.KeepPlayCues();
  }
  // A show starts: no song of it has been passed over yet (the engine
  // forgets them), no hotkey target of it told missing. (A notice still in
  // sight stays, until its OK: nothing it told is lost unread.)
  GlobalMethods::ForgetMissingHotkeyTargets();
  if (!PlayMIDIExternally()) TellPlayWithoutSound();
  const ShowEngine::NextSong first =
      Show.StartShowWith(R, Playlist->ListCount(), WaveformPlayer1->Position() == 0.0);
  w.ButtonViewCanvas1->SetButtonPlaying(R + 1);
  GlobalMethods::CheckEndingMenu();

  if (PlayMIDIExternally()) {
    if (!StartMIDIExternally()) {
      // The user is told why it cannot sound; no show runs without a sound,
      // and a song that never sounded sends none of its cues.
      Show.SetPlayingRow(-2);
      Show.Stop(StopReason::ExternalSynth);
      Playlist->InvalidateCell(R, -1);
      return;
    }
  } else if (Playlist->Cell(R, PlaylistRow::StopOnOff).left(4).compare(QLatin1String("Loop"), Qt::CaseInsensitive) == 0) {
    WaveformPlayer1->Looping = true;
    if (!LoopPlaying && WaveformPlayer1->HasMovie()) {
      StopLoopedAudio = false;
      LoopAudio->Initialize();
    }
  } else {
    WaveformPlayer1->PlayMovie();
  }
  // The song sounds first; its cue lists, read ahead, are filled from memory
  // right after, before this returns to the event loop, where the main loop
  // looks at them first (from the song's first millisecond on): no cue at
  // 0 s fires before the sound, and none is missed.
  if (Show.TakePlayCues()) {
    w.FillLyricList(false, &Cues.PlayCues);
    FillCueLists(Cues.PlayCues);
    w.DisplayTimeZeroLyric();
    Cues.PlayCues = {};
  }
  if (first.countsPlay) CountPlay(R, today);
  if (Cues.PlayRecord) Cues.TakeSongRecord(R, *std::exchange(Cues.PlayRecord, std::nullopt));

  // The next song goes into the idle player once this one is heard: opening
  // it meanwhile would take the machine from the start of this one.
  {
    const IdleSong::Deferral deferred = Idle.DeferPreload(!PlayMIDIExternally());
    if (w.ShowingButtonView)
      w.SelectNextSongInButtonView();  // no wrap after the last button
    else
      Playlist->SetListIndex(first.afterNext);
  }
  Playlist->update();
  ActivatePlayButton();
  DisableStopButton();
  FootControllerTogglePlay();
  DisableButtonsWhilePlaying();
  DisableMenusWhilePlaying();
  Playlist->InvalidateCell(R, -1);
}

void RunWindowShowEngine::DisableButtonsWhilePlaying() {
  RunWindow& w = Self();
  if (Main* app = App()) {
    app->AddToPlaylistMenuState = false;
    app->RemoveFromPlaylistMenuState = false;
    app->EditLyricsMenuState = false;
    app->AddMIDIEventsMenuState = false;
    app->BuildMIDIEventsMenuState = false;
    app->DeleteMIDIEventsMenuState = false;
    app->AddLightshowMenuState = false;
    app->BuildLightshowMenuState = false;
    app->DeleteLightshowMenuState = false;
    app->AddHotkeysMenuState = false;
    app->DeleteHotkeysMenuState = false;
    app->BuildHotkeysMenuState = false;
  }
  w.ActionButton->setEnabled(false);
  w.AddPlayListButton->setEnabled(false);
}

void RunWindowShowEngine::DisableMenusWhilePlaying() {
  Main* app = App();
  if (!app) return;
  app->EditPreferencesMenuState = false;
  app->AppleAboutMenuState = false;
  app->EditMenuMenuState = false;
  app->AddToPlaylistMenuState = false;
  app->AddFolderToPlaylistMenuState = false;
  app->RemoveFromPlaylistMenuState = false;
  app->SaveDefaultMenuState = false;
  app->SupressMidiTracksMenuState = false;
  app->LyricsMenuMenuState = true;
  app->LightsMenuMenuState = false;
  app->HelpMenuMenuState = false;
  app->EditLyricsMenuState = false;
  app->ImportLRCMenuState = false;
  app->UpdateCheckMenuState = false;
  app->NewMenuState = false;
  app->OpenPlaylistMenuState = false;
  app->FileSaveMenuState = false;
  app->FileSavePlaylistAsMenuState = false;
  app->OpenRecentMenuState = false;
  app->OpenRecentArrayMenuState = false;
  app->PrintPlayListMenuState = false;
  app->HotkeyMenuState = false;
  app->MIDIMenuState = false;
  app->GetInfoMenuState = false;
  app->ConvertEmbeddedLyricsMenuState = false;
  MainMenu::Menu().UpdateMenus();
}

void RunWindowShowEngine::ActivatePlayButton() {
  DrawPlayButton(1);
  PlayButton->setEnabled(false);
  FootControllerTogglePlay();
}

void RunWindowShowEngine::DisableStopButton() { DrawStopButton(3); }

void RunWindowShowEngine::StopButtonPressed() {
  // The musician's stop calls off a song waiting to take the place of the
  // one that played: they asked for silence.
  Show.StopCommandGiven();
  // A Play that waits for the external MIDI player to end is called off:
  // the musician asked for silence before the song was heard.
  if (Show.EndPlayWait()) {
    if (PlayWaitTimer) PlayWaitTimer->SetMode(platform::Timer::ModeOff);
    return;
  }
  if (HandlingPlayStopButton) return;
  const ShowEngine::Held command = Show.BeginCommand();
  if (IsStartingPlayback || IndexOfPlayingSong < 0) return;
  const QString E = Playlist->Cell(IndexOfPlayingSong, PlaylistRow::StopOnOff);
  Show.NoteStopCommand();
  // A move of rewind or fast forward under way ends with the stop: the
  // player's stop event then ends the song, and the release starts nothing.
  Show.EndTransportMove();
  PlayButton->setEnabled(true);
  if (PlayButtonIconStatus) {
    WaveformPlayer1->StopMovie();
    MIDIPlayer::StopPlaying = true;
    return;
  }
  if (LoopPlaying) {
    StopLoopedAudio = true;
    Show.StopHandedToLooper();
    if (ExternalMIDIPlayer) StopMIDISongPlayer();
    return;
  }
  // The player that sounds the song: after a hand-over that is the second one.
  StopSongPlayer();
  MIDIPlayer::StopPlaying = true;
  // The player's stop has ended the show (its stop event came at once);
  // one that had stopped already is ended here, by its ending mode.
  if (IndexOfPlayingSong >= 0 && (E == QLatin1String("On") || E.endsWith(QLatin1String("Stop"))))
    Show.Stop(StopReason::User);
}

// --- the steps of the one stop ----------------------------------------------

void ShowWiring::FireRemainingCues(int) {
  w.FinalEventCheck();
  w.SendEndingEvents();
}

void ShowWiring::EndPlayback(const StopReport&) {
  SoundLooper& L = *w.LoopAudio;
  platform::media::MoviePlayer* song = w.WaveformPlayer1;
  platform::media::MoviePlayer* second = w.MovieLooper2;
  const double position = w.SoundingPlayer()->Position();
  // (The engine gives the sound back to the song player once this is done.)
  const bool secondSounded = w.Show.Players().SecondSounds();
  // The players' stop events below find no song to end and none to follow on
  // with (the engine has let go of the looper already).
  w.StopLoopedAudio = false;
  L.SetMode(platform::Timer::ModeOff);
  w.WaitForAudioToEnd->SetMode(platform::Timer::ModeOff);
  w.LoadNextSongTimer->SetMode(platform::Timer::ModeOff);
  song->CancelPlayAfter();
  second->CancelPlayAfter();
  // The song made ready to follow stays ready for the next Play: a double
  // press on its button goes on with it at once.
  platform::media::MoviePlayer* idle = w.IdlePlayer();
  const std::shared_ptr<platform::media::Movie> following = w.TakeFollowingMovie(idle);
  for (platform::media::MoviePlayer* player : {song, second})
    if (bool(player->Looping)) player->Looping = false;
  if (second->isPlaying()) second->StopMovie();
  if (song->isPlaying()) song->StopMovie();
  if (secondSounded) {
    // The song player takes the song back where it stands, so that Play
    // goes on with it.
    song->SetMovie(second->GetMovie());
    song->SetPosition(position);
    w.ShowSoundingPlayer(song, second);
  }
  // The player idle from now on holds the song that was to follow.
  if (following && second->GetMovie() != following)
    second->SetMovie(following);
  else if (!following && secondSounded)
    w.Idle.Forget();
}

void ShowWiring::QuietShowTimers() {
  w.MainEventLoop->SetPeriod(200);
  w.MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  w.RefreshTimcodeTimer->SetMode(platform::Timer::ModeOff);
  w.CueWake->Cancel();
  // No pass pulses (none plays out: the engine's stop has ended it).
  w.PlayButtonFlashing = false;
}

void ShowWiring::DrawStoppedShow(const StopReport& stop) {
  RunWindow& window = w.Self();
  platform::ListBox& playlist = *w.Playlist;
  // The song stays the current one: Play goes on with it from where it stood.
  if (stop.keepsPlace && stop.row >= 0 && playlist.ListIndex() != stop.row) {
    w.IgnorePlaylistChangeEvent = true;
    playlist.SetListIndex(stop.row);
  }
  // Play ready, stop lit, the transport offering play again.
  w.DrawPlayButton(3);
  w.DrawStopButton(1);
  w.PlayButton->setEnabled(true);
  w.FootControllerToggleStop();
  window.ActivateAppropriateButtons();
  window.ActivateAppropriateMenus();
  if (Main* app = App(); app && !w.TunerStatus && playlist.ListIndex() != -1)
    w.OfferCueFileCommands(*app, playlist.ListIndex());
  // The tuner's tone keeps the playlist until it ends.
  if (!w.TunerStatus && !playlist.isEnabled()) playlist.setEnabled(true);
  GlobalMethods::CheckEndingMenu();
  MainMenu::Menu().UpdateMenus();
  // The row loses its playing colour on the screen too.
  if (stop.row >= 0) playlist.InvalidateCell(stop.row, -1);
  window.ButtonViewCanvas1->SetButtonPlaying(-1);
  // At the end of a show the selected song is loaded and waits for the next Play.
  if (stop.reason == StopReason::End && playlist.ListIndex() != -1) {
    w.LoadSongAndWait->SetPeriod(1);
    w.LoadSongAndWait->SetMode(platform::Timer::ModeSingle);
  }
  // A song asked for in the place of the one that played starts once the
  // stop's event has returned (the looper's and the players' stops end first).
  if (stop.startsAskedForSong) {
    if (!w.StartAfterStopTimer) {
      w.StartAfterStopTimer = new platform::Timer(&w, platform::Timer::ModeOff, 1);
      w.StartAfterStopTimer->Action = [this] { w.StartAfterStop(); };
    }
    w.StartAfterStopTimer->SetPeriod(1);
    w.StartAfterStopTimer->SetMode(platform::Timer::ModeSingle);
  }
}

void RunWindowShowEngine::PedalPlayStopButtonPressed() {
  if (TuningLoopPlaying) {
    PlayTuningLoop();
    return;
  }
  int R = IndexOfPlayingSong;
  if (R < -1) R = -1;
  if (PlayButtonIconStatus)
    PlayButtonPressed();
  else
    StopButtonPressed();
  Playlist->InvalidateCell(R, -1);
}

void RunWindowShowEngine::GoOnWithSelectedSong() {
  // One song at a time takes the place of the one that plays.
  if (!Show.BeginSwitch(Playlist->ListIndex())) return;
  PedalPlayStopButtonPressed();
  // A stop that came inside the command starts the song now; a later one
  // starts it from its report (DrawStoppedShow).
  if (Show.EndSwitchStop()) StartAfterStop();
}

void RunWindowShowEngine::StartAfterStop() {
  int row = -1;
  if (!Show.TakeSwitchStart(row)) return;
  // The stop may have put the selection back on the stopped song.
  if (row >= 0 && row < Playlist->ListCount() && Playlist->ListIndex() != row) Playlist->SetListIndex(row);
  PedalPlayStopButtonPressed();
}
