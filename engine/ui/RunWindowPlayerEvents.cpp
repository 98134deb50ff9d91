// The song player's events and the end of a song: the Play event sets the
// show's pace and places the cue lists, the Stop event fires the last cues and
// decides by the song's ending mode whether the show stops or goes on; the
// one-shot timers load and start the next song after the event has returned.
#include <QDate>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/ShowSettings.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/WindowUtilities.h"
#include "engine/AudioEndingTimer.h"
#include "engine/ShowCueList.h"
#include "engine/CueStepping.h"
#include "engine/HeaderReadouts.h"
#include "engine/LooperRules.h"
#include "engine/SongEndRules.h"
#include "engine/SongSettingRules.h"
#include "engine/ui/SongVolumePopups.h"
#include "engine/SoundLooper.h"
#include "midi/PlayMIDI.h"
#include "platform/widgets/Canvas.h"
#include "platform/Clock.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/PictureRegistry.h"
#include "platform/PreciseWake.h"
#include "platform/Timer.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/PlaylistRow.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindowShowEngine::WaveformPlayer1_Open() {
  // Only the program starts, stops and moves the song player.
  WaveformPlayer1->setEnabled(false);
}

bool RunWindowShowEngine::WaveformPlayer1_KeyDown(const QString&) { return false; }

void RunWindowShowEngine::WaveformPlayer1_Play() {
  Show.ForgetEarlyEnd();
  MainEventLoop->SetPeriod(GetEventCheckingPeriodBasedonEventLists());
  MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  RefreshTimcodeTimer->SetPeriod(100);
  RefreshTimcodeTimer->SetMode(platform::Timer::ModeMultiple);
  if (LoopPlaying) {
    Show.SetPlayingRow(Playlist->ListIndex());
    CueWake->ArmIn(1000);
    return;
  }
  if (IndexOfPlayingSong == -2) return;
  const double position = WaveformPlayer1->Position();
  // Every song of a show plays under the audio looper, whatever its ending,
  // and the player loops only as the song's ending says (as the looper sets
  // it once it starts): its decoder sees the flag at once, and a song it has
  // decoded to its end would go round again, opening its file anew, were
  // the flag raised even for a moment.
  WaveformPlayer1->Looping = LooperRules::IsLoop(Playlist->Cell(IndexOfPlayingSong, PlaylistRow::StopOnOff));
  if (WaveformPlayer1->HasMovie()) {
    StopLoopedAudio = false;
    LoopAudio->Initialize();
    Show.Start(StartReason::PlayerStarted);
  }
  if (!WaveformPlayer1->HasMovie() || TransportMoving) return;
  if (!TuningLoopPlaying && PlayButtonIconStatus) {
    DrawPlayButton(3);
    DrawStopButton(1);
    FootControllerToggleStop();
  }
  Self().UpdateSystemActivity();
  WaveformPlayer1->SetVolume(SongSettingRules::PlayerVolume(LoadedSongVolume));
  WaveformPlayer1->SetRate(HeaderReadouts::TunedRate(LoadedSongTuning, GlobalTuningSetting));

  // A row exactly at the position is left to the main loop's next tick.
  PLLyricList->SetListIndex(-1);
  PLLyricList->SetListIndex(CueStepping::LastRowBefore(CueLoop.LyricTimes.Get(), position));
  if (!PlayButtonIconStatus) {
    LightShowSequence->SetListIndex(CueStepping::LastRowBefore(CueLoop.LightTimes.Get(), position));
    MIDIEventSequence->SetListIndex(CueStepping::LastRowBefore(CueLoop.MIDITimes.Get(), position));
    HotkeySequence->SetListIndex(CueStepping::LastRowBefore(CueLoop.HotkeyTimes.Get(), position));
  }
  // The loop looks at once, and from then on wakes for each cue as it falls due.
  CueWake->ArmIn(1000);
}

void RunWindowShowEngine::WaveformPlayer1_Stop() {
  NoteEarlyEnd(WaveformPlayer1);
  TakePendingIdleMovie(WaveformPlayer1);
  PlayerStopped(WaveformPlayer1);
}

void RunWindowShowEngine::NoteEarlyEnd(platform::media::MoviePlayer* P) {
  if (!SongEndRules::NotesEarlyEnd({P->EndedShort(), P == SoundingPlayer(), IndexOfPlayingSong, SongEndedEarlyAt >= 0}))
    return;
  // The song ends where its sound ended: the end of the song is handled
  // from there, its ending goes on, and the musician learns why it was short.
  Show.NoteEarlyEnd(P->Position());
  const SongEndRules::EarlyEndNotice notice =
      SongEndRules::EarlyEndNoticeOf(Playlist->Cell(IndexOfPlayingSong, PlaylistRow::Song), SongEndedEarlyAt,
                                     P->Duration(), P->GetMovie() ? P->GetMovie()->Path() : QString());
  // Told a moment later: the next song's start and its first cues come first.
  // Of this song alone: a later notice of another song or a device stands
  // above it, never in its place.
  if (!EarlyEndNoticeTimer)
    EarlyEndNoticeTimer = new platform::Timer(this, platform::Timer::ModeOff, SongEndRules::kEarlyEndNoticeDelayMs);
  EarlyEndNoticeTimer->Action = [notice] { ShowStageNotice(notice.big, notice.small); };
  EarlyEndNoticeTimer->SetPeriod(SongEndRules::kEarlyEndNoticeDelayMs);
  EarlyEndNoticeTimer->SetMode(platform::Timer::ModeSingle);
}

void RunWindowShowEngine::PlayerStopped(platform::media::MoviePlayer* P) {
  RunWindow& w = Self();
  const int R = IndexOfPlayingSong;
  if (HandOverAtRunOut(P)) return;
  // While the looper owns playback it deals with every pass itself.
  if (LoopPlaying || R < 0) return;
  MainEventLoop->SetPeriod(200);
  MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  RefreshTimcodeTimer->SetMode(platform::Timer::ModeOff);
  CueWake->Cancel();
  FinalEventCheck();
  SendEndingEvents();
  const QString M = Playlist->Cell(R, PlaylistRow::StopOnOff);
  if (TransportMoving) return;
  GlobalMethods::CheckEndingMenu();

  // A stop that nobody asked for, away from the end, is not acted on; a
  // song whose file gave out has ended where its sound ended.
  SongEndRules::PlayerStop stop;
  stop.mode = M;
  stop.playButtonLit = PlayButtonState == 1;
  stop.stopAsked = StopButtonWasPressed;
  stop.endedEarly = SongEndedEarlyAt >= 0;
  stop.position = P->Position();
  stop.duration = P->Duration();
  const auto drawIdleTransport = [this] {
    DrawPlayButton(3);
    DrawStopButton(1);
    FootControllerToggleStop();
  };
  SongEndRules::StopSteps steps;
  steps.player = {[P] { return P->Position(); }, [P](double s) { P->SetPosition(s); }};
  steps.songEnded = [this] { Show.SongEnded(); };
  steps.offersPlay = [this] { return PlayButtonIconStatus; };
  steps.playlistRows = Playlist->ListCount();
  steps.drawIdleTransport = drawIdleTransport;
  // Stopped by the stop command away from the end: the transport is drawn
  // idle here, and the stop below ends the show.
  steps.drawStoppedMidSong = [this, &w, R, &drawIdleTransport] {
    if (GlobalMethods::StopButtonBehavior1) {
      IgnorePlaylistChangeEvent = true;
      Playlist->SetListIndex(R);
    } else {
      Show.SetPlayingRow(-2);
      Playlist->InvalidateCell(R, -1);
      Playlist->update();
    }
    drawIdleTransport();
    w.ActivateAppropriateButtons();
    w.ActivateAppropriateMenus();
    if (!TunerStatus && !Playlist->isEnabled()) Playlist->setEnabled(true);
  };
  steps.playButtonLit = [this] { return PlayButtonState == 1; };
  const std::optional<SongEndRules::Outcome> outcome = SongEndRules::PlayerStopped(stop, steps);
  if (!outcome) return;
  switch (*outcome) {
    case SongEndRules::Outcome::NextSong:
      ContinueWithNextSong();
      return;
    case SongEndRules::Outcome::ShowEnded:
      StopShowFrom(R, StopReason::End);
      return;
    case SongEndRules::Outcome::Stopped:
      // Stopped by the musician (or by the looper at its last pass's end).
      StopShowFrom(R, StopReason::User);
      return;
  }
}

void RunWindowShowEngine::OfferCueFileCommands(Main& app, int row) {
  // One of each pair: add when the row has no such file, delete when it has.
  (Playlist->Cell(row, PlaylistRow::LightshowFilename).isEmpty() ? app.AddLightshowMenuState
                                                                   : app.DeleteLightshowMenuState) = true;
  (Playlist->Cell(row, PlaylistRow::MIDIEventsFilename).isEmpty() ? app.AddMIDIEventsMenuState
                                                                    : app.DeleteMIDIEventsMenuState) = true;
  (Playlist->Cell(row, PlaylistRow::HotkeyEventsFilename).isEmpty() ? app.AddHotkeysMenuState
                                                                      : app.DeleteHotkeysMenuState) = true;
}

void RunWindowShowEngine::ContinueWithNextSong() {
  LoadNextSongTimer->SetPeriod(1);
  LoadNextSongTimer->SetMode(platform::Timer::ModeSingle);
  DrawStopButton(3);
}

void RunWindowShowEngine::LoadNextSongTimer_Action() {
  RunWindow& w = Self();
  const QDate today = QDate::currentDate();
  const ShowEngine::Held starting = Show.BeginStart(StartReason::NextSong);
  const int oldPlaying = IndexOfPlayingSong;
  if (Playlist->ListIndex() == -1) Playlist->SetListIndex(0);
  Cues.PlayRecord.reset();  // only the load of the song handed over to gives one
  // The engine picks the song that follows; a song not made ready ahead is
  // opened here, and one that cannot be is passed over and told without
  // holding up the stage or taking the pedals.
  ShowEngine::HandOverSteps steps;
  steps.open = [this](int row) {
    if (Playlist->ListIndex() != row) {
      IgnorePlaylistChangeEvent = true;
      Playlist->SetListIndex(row);
    }
    return LoadSong(SongLoadReport());
  };
  steps.tellPassedOver = [this](int row, const ShowEngine::PassedOver& passed) { TellPassedOver(row, passed); };
  const ShowEngine::NextSong next = Show.HandOver(Playlist->ListIndex(), Playlist->ListCount(), steps);
  if (next.stopped || next.row < 0) {
    if (next.stopped && oldPlaying >= 0) Playlist->InvalidateCell(oldPlaying, -1);
    return;
  }
  const int row = next.row;
  if (PlayMIDIExternally()) {
    // Told why it cannot sound: the show ends rather than run without a sound.
    if (!StartMIDIExternally()) {
      StopShowFrom(oldPlaying, StopReason::ExternalSynth);
      return;
    }
    Show.Start(StartReason::NextSong);
  } else if (!next.looperStarts) {
    Show.SetPlayingRow(row);
    WaveformPlayer1->PlayMovie();
    Show.Start(StartReason::NextSong);
  }
  Show.SetPlayingRow(row);
  w.ButtonViewCanvas1->SetButtonPlaying(IndexOfPlayingSong + 1);
  GlobalMethods::CheckEndingMenu();
  // The looper counts the songs it starts itself.
  if (next.countsPlay) CountPlay(row, today);
  if (Cues.PlayRecord) Cues.TakeSongRecord(row, *std::exchange(Cues.PlayRecord, std::nullopt));
  // The song after it is loaded once this one's first cues are out.
  {
    const IdleSong::Deferral deferred = Idle.DeferPreload(LoopPlaying);
    Playlist->SetListIndex(next.afterNext);
  }
  if (oldPlaying >= 0) Playlist->InvalidateCell(oldPlaying, -1);
}

void RunWindowShowEngine::CountPlay(int row, const QDate& date) {
  const SongSettingRules::CountedPlay counted =
      SongSettingRules::CountOnePlay(Playlist->Cell(row, PlaylistRow::Count), date);
  Playlist->SetCell(row, PlaylistRow::Count, counted.count);
  Playlist->SetCell(row, PlaylistRow::LastDate, counted.lastDate);
  DatabaseModule::SaveCountAndDateToDatabase(row);
}

void RunWindowShowEngine::StopShowFrom(int row, StopReason reason) {
  Show.Stop(reason);
  if (row >= 0) Playlist->InvalidateCell(row, -1);
}

void RunWindowShowEngine::LoadSongAndWait_Action() { LoadSong(); }

void RunWindowShowEngine::WaitForAudioToEnd_Action() {
  platform::media::MoviePlayer* player = LoopAudio->mPlayer1 ? LoopAudio->mPlayer1 : WaveformPlayer1;
  const QString mode = Playlist->Cell(LoopAudio->RowBeingPlayed, PlaylistRow::StopOnOff);
  const SongEndRules::LastPass look = SongEndRules::LookAtLastPass(
      player->Position(), LoopAudio->SongLength, LoopAudio->Overlap, player->isPlaying(), mode, LoopAudio->StopAction);
  if (look == SongEndRules::LastPass::Ended) {
    WaitForAudioToEnd->SetMode(platform::Timer::ModeOff);
    LoopAudio->EndOfAudioReached();
    return;
  }
  Show.LastPassPlaysOut();
  if (look == SongEndRules::LastPass::LoopsOn) {
    // The musician changed the ending while the last pass played: loop on.
    StopLoopedAudio = false;
    Show.LoopEndingOver();
    EndPlayButtonFlash();
    // The looper watches the song again; this wait would otherwise end the
    // resumed loop at the end of its next pass.
    WaitForAudioToEnd->SetMode(platform::Timer::ModeOff);
    // The pass goes on where it is: its cues have fired and must not again.
    LoopAudio->InitializedInThisLoop = true;
    LoopAudio->StartLooping();
    return;
  }
  if (look == SongEndRules::LastPass::Flashes) WaitForAudioToEnd->FlashThePlayButton();
}

void RunWindowShowEngine::WaitForAudioToEnd_FlashPlayButton() {
  const QPixmap on = Pictures::Get(QStringLiteral("PlayButtonOn"));
  if (on.isNull()) return;
  const int grey = MIDIPlayer::PlayButtonFlashGrey(platform::Clock::NowMicroseconds());
  // The flash is the button's whole picture while it lasts: the lit picture
  // painted over it would hide the pulse that tells the stop was taken.
  // Composed on the window's background, as every transport picture is.
  QImage shown(PlayButton->size(), QImage::Format_ARGB32);
  shown.fill(Self().Content()->palette().color(QPalette::Window));
  {
    QPainter g(&shown);
    g.drawPixmap(0, 0, FlashedPlayButton(on, grey));
  }
  PlayButtonFlashing = true;
  PlayButton->SetBackdrop(QPixmap::fromImage(shown));
}

void RunWindowShowEngine::EndPlayButtonFlash() {
  PlayButtonFlashing = false;
  DrawPlayButton(PlayButtonState);
}

