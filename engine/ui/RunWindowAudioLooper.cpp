// The audio looper's handlers: every song of a show plays under it on one of
// the two players. It loops the loop endings (the media engine wraps without
// a gap), resets the cue lists at each wrap, plays the last pass out after a
// stop request and starts the next song, preloaded in the idle player, at the
// frame after the last pass's last.
#include <QDate>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "app/ui/WindowUtilities.h"
#include "engine/AudioEndingTimer.h"
#include "engine/HeaderReadouts.h"
#include "engine/LooperRules.h"
#include "engine/SongSettingRules.h"
#include "engine/ui/SongVolumePopups.h"
#include "engine/SoundLooper.h"
#include "engine/SongReadAhead.h"
#include "midi/MIDIPlayer.h"
#include "engine/ShowCueList.h"
#include "lyrics/LyricDisplays.h"
#include "platform/widgets/Canvas.h"
#include "platform/Clock.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/PictureRegistry.h"
#include "platform/PreciseWake.h"
#include "platform/Timer.h"
#include "platform/media/BackgroundJobs.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/media/Movie.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Every assignment wakes the player's decoder: the looper sets it only when it changes.
void SetLooping(platform::media::MoviePlayer* player, bool on) {
  if (player && bool(player->Looping) != on) player->Looping = on;
}

}  // namespace

platform::media::MoviePlayer* RunWindowShowEngine::SoundingPlayer() const {
  return PlayerOf(Show.Players().Sounding());
}

void ShowHandlers::InstallLooper(RunWindowShowEngine& w) {
  w.LoopAudio->InitializeLooper = [&w] { w.LoopAudio_InitializeLooper(); };
  w.LoopAudio->LoopingStarted = [&w] { w.LoopAudio_LoopingStarted(); };
  w.LoopAudio->Action = [&w] { w.LoopAudio_Action(); };
  w.LoopAudio->AudioIsStopping = [&w] { w.LoopAudio_AudioIsStopping(); };
  w.LoopAudio->AudioLoopInstanceComplete = [&w] { w.LoopAudio_AudioLoopInstanceComplete(); };
  w.LoopAudio->LooperIsFinishing = [&w] { w.LoopAudio_LooperIsFinishing(); };
  w.LoopAudio->ResetEventListsEvent = [&w] { w.LoopAudio_ResetEventLists(); };
  w.LoopAudio->LoopingOff = [&w] {
    SetLooping(w.LoopAudio->mPlayer1, false);
    SetLooping(w.LoopAudio->mPlayer2, false);
  };
  w.MovieLooper2->Play = [&w] { w.MovieLooper2_Play(); };
  w.MovieLooper2->Stop = [&w] { w.MovieLooper2_Stop(); };
}

void RunWindowShowEngine::LoopAudio_InitializeLooper() {
  RunWindow& w = Self();
  LoopAudio->Overlap = 0.01;
  LoopAudio->InitializedInThisLoop = true;
  const int volumeSlider = w.VolumeControlWindow ? w.VolumeControlWindow->Slider1->value() : 100 - LoadedSongVolume;
  const int tuningSlider = w.TuningControlWindow ? w.TuningControlWindow->Slider1->value() : -LoadedSongTuning;
  WaveformPlayer1->SetVolume(SongSettingRules::PlayerVolume(100 - volumeSlider));
  WaveformPlayer1->SetRate(HeaderReadouts::TunedRate(-tuningSlider, GlobalTuningSetting));
  Show.SetLooperPlays(true);
  if (LoopAudio->LoopEnabledLate) {
    // The song already plays: the looper only takes it over.
    LoopAudio->LoopEnabledLate = false;
    StopLoopedAudio = false;
  } else {
    WaveformPlayer1->PlayMovie();
  }
  Show.Start(StartReason::Looper);
  LoopAudio->RowBeingPlayed = IndexOfPlayingSong;
  LoopAudio->StartLooping();
}

void RunWindowShowEngine::LoopAudio_LoopingStarted() {
  SoundLooper& L = *LoopAudio;
  L.mPlayer1 = SoundingPlayer();
  L.mPlayer2 = IdlePlayer();
  L.StopAction = Playlist->Cell(L.RowBeingPlayed, PlaylistRow::StopOnOff);
  // The media engine itself starts a looping song again at its end, without a gap.
  const bool loops = LooperRules::IsLoop(L.StopAction);
  SetLooping(L.mPlayer1, loops);
  SetLooping(L.mPlayer2, loops);
  if (L.InitializedInThisLoop)
    L.InitializedInThisLoop = false;
  else
    L.ResetEventLists();
  L.LastPosition = 0;
  L.LastWraps = L.mPlayer1->LoopWraps();
  L.SetPeriod(3);
  L.SetMode(platform::Timer::ModeMultiple);
}

void RunWindowShowEngine::LoopAudio_Action() {
  SoundLooper& L = *LoopAudio;
  platform::media::MoviePlayer* P = L.mPlayer1 ? L.mPlayer1 : WaveformPlayer1;
  const bool stopped = P->Rate() == 0;
  if (!stopped) {
    const double position = P->Position();
    // The player went back to the start of the song: a new pass. A jump
    // back of the transport is no new pass: the engine counts real wraps.
    if (position < L.LastPosition && P->LoopWraps() != L.LastWraps) {
      L.LastWraps = P->LoopWraps();
      L.ResetEventLists();
    }
    L.LastPosition = position;
  }
  L.StopAction = Playlist->Cell(L.RowBeingPlayed, PlaylistRow::StopOnOff);
  FollowOnWithNextSong(stopped);
  if (stopped) {
    switch (LooperRules::OnTick(true, L.StopAction, StopLoopedAudio, L.RowBeingPlayed)) {
      case LooperRules::Tick::SinglePassEnded:
        L.SetMode(platform::Timer::ModeOff);
        L.StopLooping();
        break;
      case LooperRules::Tick::CutNow:
        L.SetMode(platform::Timer::ModeOff);
        L.stopTheAudio();
        break;
      default:
        break;
    }
    return;
  }
  // A mode changed away from a loop makes this pass the last.
  const bool loops = LooperRules::IsLoop(L.StopAction);
  SetLooping(L.mPlayer1, loops);
  SetLooping(L.mPlayer2, loops);
  switch (LooperRules::OnTick(false, L.StopAction, StopLoopedAudio, L.RowBeingPlayed)) {
    case LooperRules::Tick::CutNow:
      P->StopMovie();
      L.SetMode(platform::Timer::ModeOff);
      L.stopTheAudio();
      break;
    case LooperRules::Tick::OrdinaryStop:
      Show.SetLooperPlays(false);
      StopButtonPressed();
      L.SetMode(platform::Timer::ModeOff);
      L.StopLooping();
      break;
    case LooperRules::Tick::PlayOutLastPass:
      L.SetMode(platform::Timer::ModeOff);
      L.StopLooping();
      break;
    case LooperRules::Tick::None:
    case LooperRules::Tick::SinglePassEnded:
      break;
  }
}

void RunWindowShowEngine::FollowOnWithNextSong(bool playerStopped) {
  SoundLooper& L = *LoopAudio;
  platform::media::MoviePlayer* sounding = L.mPlayer1;
  platform::media::MoviePlayer* next = L.mPlayer2;
  if (!sounding || !next) return;
  const LooperRules::FollowOn what = LooperRules::NextSongFollowOn(playerStopped, L.StopAction, StopLoopedAudio);
  if (what == LooperRules::FollowOn::Keep) return;
  // Only the song the hand-over is going to play: the selected row's, in
  // the idle player already and not about to be replaced there.
  const int row = Playlist->ListIndex() < 0 ? 0 : Playlist->ListIndex();
  if (what == LooperRules::FollowOn::Cancel || !Idle.MayFollowOn(SongKeyOf(row), PartOf(next), next->HasMovie())) {
    next->CancelPlayAfter();
    return;
  }
  if (next->PlaysAfter(*sounding) || PlayMIDIExternally()) return;
  // It may sound before the hand-over gives it the row's settings: it starts with them.
  next->SetVolume(SongSettingRules::PlayerVolume(platform::ValInt(Playlist->Cell(row, PlaylistRow::Vol))));
  next->SetRate(HeaderReadouts::TunedRate(platform::ValInt(Playlist->Cell(row, PlaylistRow::Tun)), GlobalTuningSetting));
  next->PlayAfter(*sounding);
}

bool RunWindowShowEngine::HandOverAtRunOut(platform::media::MoviePlayer* P) {
  SoundLooper& L = *LoopAudio;
  if (!P) return false;
  IdleSong::RunOut runOut;
  runOut.looperPlays = LoopPlaying;
  runOut.isSoundingPlayer = P == L.mPlayer1;
  runOut.nextArmed = L.mPlayer2 && L.mPlayer2->PlaysAfter(*P);
  runOut.endedEarly = SongEndedEarlyAt >= 0;
  runOut.position = P->Position();
  runOut.duration = P->Duration();
  if (!IdleSong::RanOutArmed(runOut)) return false;
  L.StopAction = Playlist->Cell(L.RowBeingPlayed, PlaylistRow::StopOnOff);
  if (!LooperRules::Continues(L.StopAction)) return false;
  // The next song is heard from the frame after this one's last: its cue
  // lists and the loop's position follow it from that frame, not from the
  // looper's next look at a stopped player.
  L.SetMode(platform::Timer::ModeOff);
  WaitForAudioToEnd->SetMode(platform::Timer::ModeOff);
  SetLooping(L.mPlayer1, false);
  SetLooping(L.mPlayer2, false);
  L.EndOfAudioReached();
  return true;
}

void RunWindowShowEngine::LoopAudio_AudioIsStopping() {
  SoundLooper& L = *LoopAudio;
  L.StopAction = Playlist->Cell(L.RowBeingPlayed, PlaylistRow::StopOnOff);
  switch (LooperRules::OnAudioStopping(IndexOfPlayingSong, L.StopAction)) {
    case LooperRules::Stopping::Finish:
      L.FinalCleanup();
      break;
    case LooperRules::Stopping::WaitForEnd:
      L.SongLength = L.mPlayer1 ? L.mPlayer1->Duration() : 0;
      WaitForAudioToEnd->SetPeriod(1);
      WaitForAudioToEnd->SetMode(platform::Timer::ModeMultiple);
      break;
    case LooperRules::Stopping::NextSongNow:
      StopLoopedAudio = false;
      L.EndOfAudioReached();
      break;
  }
}

void RunWindowShowEngine::ShowSoundingPlayer(platform::media::MoviePlayer* sounding,
                                             platform::media::MoviePlayer* idle) {
  // The position strip shown is the sounding player's; none over full-screen lyrics.
  if (idle) idle->setVisible(false);
  if (sounding) sounding->setVisible(!GlobalMethods::FullScreenLyrics);
}

void RunWindowShowEngine::LoopAudio_AudioLoopInstanceComplete() {
  SoundLooper& L = *LoopAudio;
  EndPlayButtonFlash();
  Show.LoopEndingOver();
  const int oldRow = IndexOfPlayingSong;

  if (!LooperRules::Continues(L.StopAction)) {
    // The song stops after this pass.
    FinishLoop();
    return;
  }
  // The show's one hand-over chooses the song: the looper's idle player is
  // made to hold it, and a song that cannot be opened is passed over and
  // told as the song player tells it; none left, the show stops.
  ShowEngine::HandOverSteps steps;
  steps.holdInIdlePlayer = [this](int row) { return HoldInIdlePlayer(row); };
  steps.tellPassedOver = [this](int row, const ShowEngine::PassedOver& passed) { TellPassedOver(row, passed); };
  const ShowEngine::NextSong next = Show.HandOver(Playlist->ListIndex(), Playlist->ListCount(), steps);
  if (next.stopped || next.row < 0) {
    if (oldRow >= 0) Playlist->InvalidateCell(oldRow, -1);
    return;
  }
  L.RowBeingPlayed = next.row;
  if (PlayMIDIExternally())
    HandOverToExternalMIDI(next, oldRow);
  else
    StartIdlePlayer(next, oldRow);
}

bool RunWindowShowEngine::HoldInIdlePlayer(int row) {
  SoundLooper& L = *LoopAudio;
  // A row after one passed over is made ready as a row chosen is: its cues
  // asked for, its song given to the worker. (No selection stands for the
  // first row, which the idle player holds already.)
  if (std::max(Playlist->ListIndex(), 0) != row) Playlist->SetListIndex(row);
  // A song still being opened for the idle player is needed now: the
  // hand-over waits for the worker to finish it (why, at IdleSong::OpenNow). A
  // MIDI song for the external destination plays without it.
  if (Idle.Opening() && !TakeIdleOpening()) return PlayMIDIExternally();
  // The next song waits in the idle player; one the selection could not put
  // there is opened now rather than leave the show silent.
  const IdleSong::Player next = PartOf(L.mPlayer2);
  if (Idle.WaitsFor(next) && !L.mPlayer2->isPlaying()) {
    L.mPlayer2->SetMovie(Idle.TakeWaiting(next));
    Idle.DropWaiting();
  }
  // The idle player must hold this row's song, never an older one that the
  // selection could not replace.
  if (L.mPlayer2->HasMovie() && Idle.Holds(SongKeyOf(row))) return true;
  // Made ready as the read-ahead makes it: a MIDI song parsed (its lyrics
  // and the MIDI side follow it) and played from its copy with the row's
  // settings.
  IdleSong::Opened opened = IdleSong::OpenNow(IdleSongRequestOf(row, true), SongKeyOf(row));
  // A MIDI song for the external destination plays without it.
  if (!opened.movie) return PlayMIDIExternally();
  Idle.DropWaiting();
  if (L.mPlayer2->isPlaying()) L.mPlayer2->StopMovie();
  return PutOpenedIntoIdlePlayer(row, std::move(opened));
}

void RunWindowShowEngine::StartIdlePlayer(const ShowEngine::NextSong& next, int oldRow) {
  RunWindow& w = Self();
  SoundLooper& L = *LoopAudio;
  const int row = next.row;
  const QDate today = QDate::currentDate();
  L.mPlayer2->PlayMovie();
  ShowSoundingPlayer(L.mPlayer2, L.mPlayer1);
  Show.HandOverPlayers();
  Show.SetLooperPlays(true);
  Show.StartHandedOver(next, StartReason::HandOver);
  CountPlay(row, today);
  w.ButtonViewCanvas1->SetButtonPlaying(row + 1);
  if (oldRow >= 0) Playlist->InvalidateCell(oldRow, -1);
  GlobalMethods::CheckEndingMenu();
  // The sounding player now holds this row's song.
  Loaded.key = SongKeyOf(row);
  MovieLength = L.mPlayer2->Duration();
  // The song before is still heard for the output's latency: its line stays
  // on show until this song is.
  CueLoop.LyricClearDue = true;
  UpdateEventSequences();
  UpdateDisplayInfo();
  {
    const IdleSong::Deferral deferred = Idle.DeferPreload(true);
    Playlist->SetListIndex(next.afterNext);
  }
  StopLoopedAudio = false;
  L.StartLooping();
}

void RunWindowShowEngine::HandOverToExternalMIDI(const ShowEngine::NextSong& next, int oldRow) {
  RunWindow& w = Self();
  SoundLooper& L = *LoopAudio;
  const int row = next.row;
  // The MIDI song player takes over and the song player keeps its position.
  L.mPlayer2->CancelPlayAfter();
  Show.SetPlayingRow(row);
  w.ButtonViewCanvas1->SetButtonPlaying(row + 1);
  if (oldRow >= 0) Playlist->InvalidateCell(oldRow, -1);
  if (!Show.Players().SecondSounds()) {
    WaveformPlayer1->SetMovie(MovieLooper2->GetMovie());
    ShowSoundingPlayer(WaveformPlayer1, MovieLooper2);
  }
  SetLooping(WaveformPlayer1, false);
  SetLooping(MovieLooper2, false);
  Show.SetLooperPlays(false);
  Show.SongPlayerSounds();
  Loaded.key = SongKeyOf(row);
  MovieLength = WaveformPlayer1->Duration();
  UpdateDisplayInfo();
  Show.StartHandedOver(next, StartReason::HandOver);
  // Told why it cannot sound: the show ends rather than run without a sound,
  // and a song that never sounded is not counted.
  if (!StartMIDIExternally()) {
    StopShowFrom(row, StopReason::ExternalSynth);
    return;
  }
  CountPlay(row, QDate::currentDate());
  Playlist->SetListIndex(next.afterNext);
}

void RunWindowShowEngine::FinishLoop() {
  const QString& mode = LoopAudio->StopAction;
  if (mode == QLatin1String("LoopStop") || mode == QLatin1String("On")) {
    EndPlayButtonFlash();
    Show.LoopEndingOver();
  }
  LoopAudio->FinalCleanup();
}

void RunWindowShowEngine::LoopAudio_LooperIsFinishing() {
  SoundLooper& L = *LoopAudio;
  // No song follows on any more.
  WaveformPlayer1->CancelPlayAfter();
  MovieLooper2->CancelPlayAfter();
  if (Show.Players().SecondSounds()) {
    // The song player takes the song back where it stands, so that the stop
    // and a later Play act on it.
    const double position = MovieLooper2->Position();
    if (MovieLooper2->isPlaying()) MovieLooper2->StopMovie();
    WaveformPlayer1->SetMovie(MovieLooper2->GetMovie());
    WaveformPlayer1->SetPosition(position);
    ShowSoundingPlayer(WaveformPlayer1, MovieLooper2);
  }
  // (A song the worker is still opening stays on its way, for the next Play.)
  Idle.DropWaitingMovie();
  SetLooping(L.mPlayer1, false);
  SetLooping(L.mPlayer2, false);
  Show.SetLooperPlays(false);
  Show.SongPlayerSounds();
  // The stop that follows ends the song by its ending mode, also when the
  // player has already run out by itself.
  Show.FinishLoop([this, &L] {
    if (L.StopAction.startsWith(QLatin1Char('O'))) StopSongPlayer();
    StopButtonPressed();
  });
}

void RunWindowShowEngine::StopSongPlayer() {
  platform::media::MoviePlayer* P = SoundingPlayer();
  if (P->isPlaying())
    P->StopMovie();
  else if (FinishingLoop)
    PlayerStopped(P);
}

void RunWindowShowEngine::LoopAudio_ResetEventLists() {
  PLLyricList->SetListIndex(-1);
  LightShowSequence->SetListIndex(-1);
  MIDIEventSequence->SetListIndex(-1);
  HotkeySequence->SetListIndex(-1);
  // The first cues of the new pass are due soon: the loop looks at once.
  CueWake->ArmIn(1000);
}

void RunWindowShowEngine::UpdateEventSequences() {
  RunWindow& w = Self();
  LightShowSequence->DeleteAllRows();
  MIDIEventSequence->DeleteAllRows();
  HotkeySequence->DeleteAllRows();
  // Read ahead when the row was chosen: filled from memory.
  const CueReading cues = Cues.TakeCuesOf(Playlist->ListIndex(), Show.StartLook());
  w.FillLyricList(true, &cues);
  FillCueLists(cues);
  w.DisplayTimeZeroLyric();
  // Its record too, as every song's start takes it.
  Cues.TakeSongRecord(Playlist->ListIndex(), cues.record);
}

void RunWindowShowEngine::MovieLooper2_Play() {
  Show.ForgetEarlyEnd();
  MainEventLoop->SetPeriod(GetEventCheckingPeriodBasedonEventLists());
  MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  RefreshTimcodeTimer->SetPeriod(100);
  RefreshTimcodeTimer->SetMode(platform::Timer::ModeMultiple);
  MovieLooper2->SetVolume(SongSettingRules::PlayerVolume(LoadedSongVolume));
  MovieLooper2->SetRate(HeaderReadouts::TunedRate(LoadedSongTuning, GlobalTuningSetting));
  // The cues of the new song are looked at from its first millisecond.
  CueWake->ArmIn(1000);
}

void RunWindowShowEngine::MovieLooper2_Stop() {
  NoteEarlyEnd(MovieLooper2);
  TakePendingIdleMovie(MovieLooper2);
  PlayerStopped(MovieLooper2);
}

IdleSong::Player RunWindowShowEngine::PartOf(const platform::media::MoviePlayer* player) const {
  return player == MovieLooper2 ? IdleSong::Player::Looper : IdleSong::Player::Song;
}

platform::media::MoviePlayer* RunWindowShowEngine::PlayerOf(IdleSong::Player part) const {
  return part == IdleSong::Player::Looper ? MovieLooper2 : WaveformPlayer1;
}

platform::media::MoviePlayer* RunWindowShowEngine::IdlePlayer() const {
  return PlayerOf(Show.Players().Idle());
}

void RunWindowShowEngine::PutIntoIdlePlayer(platform::media::MoviePlayer* idle,
                                            std::shared_ptr<platform::media::Movie> movie, const QString& songKey,
                                            const platform::FolderItem& songFile, bool parsed) {
  // The player still playing the last moments of the song before takes the
  // next song once it has played them out.
  const IdleSong::Put put = Idle.PutInto(PartOf(idle), movie, songKey, songFile, parsed, idle->isPlaying() && LoopPlaying);
  if (put == IdleSong::Put::Nothing) return;
  // A song opened to follow: the songs passed over before it are behind.
  Show.ForgetPassedOver();
  if (put == IdleSong::Put::Later) return;
  idle->SetMovie(std::move(movie));
  ArmNewIdleSong(idle);
}

void RunWindowShowEngine::ArmNewIdleSong(platform::media::MoviePlayer* idle) {
  // While a last pass plays out the looper's timer is off: a song put into
  // the looper's idle player meanwhile follows on from the pass all the same.
  // (In the middle of a hand-over the roles are changing: the looper's next
  // start arms it then.)
  const SoundLooper& L = *LoopAudio;
  if (!LoopPlaying || !L.mPlayer1 || idle != L.mPlayer2 || idle->isPlaying() || !L.mPlayer1->isPlaying()) return;
  FollowOnWithNextSong(false);
}

void RunWindowShowEngine::TakePendingIdleMovie(platform::media::MoviePlayer* stopped) {
  if (!Idle.WaitsFor(PartOf(stopped))) return;
  // Not inside the player's own stop: the song is changed once it has returned.
  if (!IdleLoadTimer) {
    IdleLoadTimer = new platform::Timer(this, platform::Timer::ModeOff, 1);
    IdleLoadTimer->Action = [this] {
      const IdleSong::Player part = Idle.WaitingPlayer();
      platform::media::MoviePlayer* player = PlayerOf(part);
      std::shared_ptr<platform::media::Movie> movie = Idle.TakeWaiting(part);
      // Only while it is still the idle one: a player that sounds keeps its song.
      if (movie && LoopPlaying && player != SoundingPlayer() && !player->isPlaying()) {
        player->SetMovie(movie);
        ArmNewIdleSong(player);
      }
    };
  }
  IdleLoadTimer->SetPeriod(1);
  IdleLoadTimer->SetMode(platform::Timer::ModeSingle);
}

std::shared_ptr<platform::media::Movie> RunWindowShowEngine::TakeFollowingMovie(platform::media::MoviePlayer* idle) {
  std::shared_ptr<platform::media::Movie> following = Idle.WaitsFor(PartOf(idle)) ? Idle.Waiting() : idle->GetMovie();
  // A song the worker is still opening stays on its way: the next Play of it
  // takes it.
  Idle.DropWaitingMovie();
  return following;
}

void RunWindowShowEngine::ReadAheadForIdlePlayer(int row, bool parse) {
  // Until it is opened the idle player holds no song the show may follow on with.
  IdlePlayer()->CancelPlayAfter();
  Idle.ReadAhead(IdleSongRequestOf(row, parse), SongKeyOf(row));
  if (!IdleOpeningTimer) {
    IdleOpeningTimer = new platform::Timer(this, platform::Timer::ModeOff, 1);
    IdleOpeningTimer->Action = [this] { IdleOpeningTimer_Action(); };
  }
  IdleOpeningTimer->SetPeriod(1);
  IdleOpeningTimer->SetMode(platform::Timer::ModeMultiple);
}

SongReadAhead::Request RunWindowShowEngine::IdleSongRequestOf(int row, bool parse) {
  // A MIDI song for the MIDI song destination is found and parsed by its own
  // read-ahead: the media worker only opens its file for the player, whose
  // position and length the show follows.
  const bool external = PlaysMIDIExternally(row);
  return SongRows.ReadAheadRequestOf(row, parse && !external, !external);
}

void RunWindowShowEngine::IdleOpeningTimer_Action() {
  if (!Idle.Opening()) {
    IdleOpeningTimer->SetMode(platform::Timer::ModeOff);
    return;
  }
  // On the hand clock nothing moves while the worker opens: the song is
  // taken at the first look, unless a test holds the worker back.
  const bool handClock = platform::Clock::IsHandClock() && !platform::media::OpeningJobs().Held();
  if (!Idle.OpeningReady() && !handClock) return;
  AdoptIdleOpening();
}

void RunWindowShowEngine::AdoptIdleOpening() {
  const int row = Playlist->ListIndex() < 0 ? 0 : Playlist->ListIndex();
  // It cannot be opened: the show goes on with the next song that can,
  // made ready in its place.
  if (!TakeIdleOpening() && ShowIsRunning) {
    const int next = PassOver(row);
    if (next >= 0) Playlist->SetListIndex(next);
  }
}

bool RunWindowShowEngine::TakeIdleOpening() {
  if (!Idle.Opening()) return true;
  // On the hand clock this is where the test waits for the worker.
  IdleSong::Opened opened = Idle.TakeOpening();
  // Only the song still selected: else the selection has gone past it. (A
  // show stopped meanwhile keeps it for the next Play.) With none, it stands
  // for the choice to come: the first row's, or the row a library view is
  // about to choose.
  const int row = Playlist->ListIndex() < 0 ? 0 : Playlist->ListIndex();
  if (Playlist->ListCount() == 0 || (Playlist->ListIndex() >= 0 && SongKeyOf(row) != opened.key)) return true;
  return PutOpenedIntoIdlePlayer(row, std::move(opened));
}

bool RunWindowShowEngine::IdleSongUnopened(int row) const {
  return row >= 0 && row < Playlist->ListCount() && Idle.OpeningOf(SongKeyOf(row)) && !Idle.OpeningReady();
}

bool RunWindowShowEngine::AdoptReopenedIdleSong(bool wait) {
  if (!wait && !Idle.ReopenedReady()) return false;
  platform::media::MoviePlayer* idle = IdlePlayer();
  const platform::media::MoviePlayer* sounding = SoundingPlayer();
  if (!wait && sounding != idle && sounding->isPlaying() &&
      sounding->Duration() - sounding->Position() < IdleSong::kReopenMarginSeconds)
    return false;
  std::optional<IdleSong::Opened> opened =
      Idle.TakeReopened(Idle.WaitsFor(PartOf(idle)) ? Idle.Waiting() : idle->GetMovie(), wait);
  if (!opened) return false;
  const int row = Playlist->ListIndex() < 0 ? 0 : Playlist->ListIndex();
  if (Playlist->ListCount() == 0 || SongKeyOf(row) != opened->key) return false;
  return PutOpenedIntoIdlePlayer(row, std::move(*opened));
}

bool RunWindowShowEngine::PutOpenedIntoIdlePlayer(int row, IdleSong::Opened opened) {
  // A MIDI song's parse becomes the module's here, on the thread that reads
  // it (the external player, the lyrics); its lyrics are made ready from it
  // for a hand-over (with no show the load fills them itself).
  const bool parsed = opened.parse.has_value();
  if (opened.parse) {
    MIDIPlayer::AdoptMIDIFileOfRow(std::move(*opened.parse));
    if (Playlist->ListIndex() >= 0 && (ShowIsRunning || LoopPlaying))
      Self().PrepareFollowingLyrics(row, opened.file.Name());
  }
  const bool isOpen = opened.movie != nullptr;
  PutIntoIdlePlayer(IdlePlayer(), std::move(opened.movie), opened.key, opened.file, parsed);
  return isOpen;
}
