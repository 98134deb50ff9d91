#include "engine/SongPlayerEvents.h"

#include <optional>
#include <utility>

#include "engine/CueStepping.h"
#include "engine/HeaderReadouts.h"
#include "engine/IdleSong.h"
#include "engine/LooperRules.h"
#include "engine/ShowCueFiles.h"
#include "engine/ShowCueList.h"
#include "engine/ShowCueLoop.h"
#include "engine/SongSettingRules.h"
#include "playlist/PlaylistRow.h"

void SongPlayerEvents::PlayerPlays(ShowPlayer player) {
  show_.ForgetEarlyEnd();
  host_.RunSongTimers();
  if (player == ShowPlayer::Looper) {
    // The looper started it on the song it handed over to.
    SetLoadedSound(player);
    host_.WakeCueLoop();
    return;
  }
  if (show_.LooperPlays()) {
    // The looper hands over to it: the selected row's song starts. The
    // transport starting it again where a move left it is the same song,
    // whatever row waits selected to follow on.
    if (show_.Players().Sounding() != ShowPlayer::Song) show_.SetPlayingRow(host_.SelectedRow());
    host_.WakeCueLoop();
    return;
  }
  const int row = show_.PlayingRow();
  if (row == -2) return;
  const double position = host_.SongPlayerPosition();
  // Every song of a show plays under the audio looper, whatever its ending,
  // and the player loops only as the song's ending says (as the looper sets
  // it once it starts): its decoder sees the flag at once, and a song it has
  // decoded to its end would go round again, opening its file anew, were
  // the flag raised even for a moment.
  host_.SetSongPlayerLooping(LooperRules::IsLoop(host_.Cell(row, PlaylistRow::StopOnOff)));
  if (host_.SongPlayerHoldsSong()) {
    host_.KeepLooping();
    host_.InitializeLooper();
    show_.Start(StartReason::PlayerStarted);
  }
  if (!host_.SongPlayerHoldsSong() || show_.TransportMovingFlag()) return;
  if (!show_.TuningLoopPlays() && show_.OffersPlay()) host_.DrawIdleTransport();
  host_.UpdateSystemActivity();
  SetLoadedSound(player);
  PlaceCueLists(position);
  // The loop looks at once, and from then on wakes for each cue as it falls due.
  host_.WakeCueLoop();
}

void SongPlayerEvents::SetLoadedSound(ShowPlayer player) {
  host_.SetPlayerSound(player, SongSettingRules::PlayerVolume(host_.LoadedVolume()),
                       HeaderReadouts::TunedRate(host_.LoadedTuning(), host_.GlobalTuning()));
}

void SongPlayerEvents::PlaceCueLists(double position) {
  const CueLists lists = host_.Lists();
  const auto place = [position](ShowCueList* list, const CueStepping::ColumnTimes& times) {
    if (list) list->SetListIndex(CueStepping::LastRowBefore(times.Get(), position));
  };
  // A row exactly at the position is left to the main loop's next tick.
  if (lists.lyrics) lists.lyrics->SetListIndex(-1);
  place(lists.lyrics, loop_.LyricTimes);
  // Only a show places the lists whose cues fire; outside one (the tuning
  // loop) the lyrics alone follow.
  if (show_.OffersPlay()) return;
  place(lists.lights, loop_.LightTimes);
  place(lists.midi, loop_.MIDITimes);
  place(lists.hotkeys, loop_.HotkeyTimes);
}

void SongPlayerEvents::NoteEarlyEnd(const StoppedPlayer& stopped) {
  const int row = show_.PlayingRow();
  if (!SongEndRules::NotesEarlyEnd({stopped.endedShort, stopped.sounding, row, show_.EarlyEndFlag() >= 0})) return;
  // The song ends where its sound ended: the end of the song is handled
  // from there, its ending goes on, and the musician learns why it was short.
  show_.NoteEarlyEnd(stopped.player.Position());
  host_.TellEarlyEndLater(SongEndRules::EarlyEndNoticeOf(host_.Cell(row, PlaylistRow::Song), show_.EarlyEndFlag(),
                                                         stopped.player.Duration(), stopped.path));
}

void SongPlayerEvents::PlayerStopped(const StoppedPlayer& stopped) {
  const int row = show_.PlayingRow();
  if (host_.HandsOverAtRunOut(stopped)) return;
  // While the looper owns playback it deals with every pass itself.
  if (show_.LooperPlays() || row < 0) return;
  host_.QuietSongTimers();
  host_.FireLastCues();
  const QString mode = host_.Cell(row, PlaylistRow::StopOnOff);
  if (show_.TransportMovingFlag()) return;
  host_.CheckEndingMenu();

  // A stop that nobody asked for, away from the end, is not acted on; a
  // song whose file gave out has ended where its sound ended.
  SongEndRules::PlayerStop stop;
  stop.mode = mode;
  stop.playButtonLit = host_.PlayButtonState() == 1;
  stop.stopAsked = show_.StopAsked();
  stop.endedEarly = show_.EarlyEndFlag() >= 0;
  stop.position = stopped.player.Position();
  stop.duration = stopped.player.Duration();
  Transport::Player& player = stopped.player;
  SongEndRules::StopSteps steps;
  steps.player = {[&player] { return player.Position(); }, [&player](double s) { player.SetPosition(s); }};
  steps.songEnded = [this] { show_.SongEnded(); };
  steps.offersPlay = [this] { return show_.OffersPlay(); };
  steps.playlistRows = host_.RowCount();
  steps.drawIdleTransport = [this] { host_.DrawIdleTransport(); };
  // Stopped by the stop command away from the end: the transport is drawn
  // idle here, and the stop below ends the show.
  steps.drawStoppedMidSong = [this, row] {
    if (host_.StopLeavesSongSelected()) {
      SelectOwn(row);
    } else {
      show_.SetPlayingRow(-2);
      host_.RedrawRow(row);
    }
    host_.DrawIdleTransport();
    host_.ActivateIdleControls();
    if (!host_.ToneSounds()) host_.EnablePlaylist();
  };
  steps.playButtonLit = [this] { return host_.PlayButtonState() == 1; };
  const std::optional<SongEndRules::Outcome> outcome = SongEndRules::PlayerStopped(stop, steps);
  if (!outcome) return;
  switch (*outcome) {
    case SongEndRules::Outcome::NextSong:
      ContinueWithNextSong();
      return;
    case SongEndRules::Outcome::ShowEnded:
      StopShowFrom(row, StopReason::End);
      return;
    case SongEndRules::Outcome::Stopped:
      // Stopped by the musician (or by the looper at its last pass's end).
      StopShowFrom(row, StopReason::User);
      return;
  }
}

void SongPlayerEvents::SelectOwn(int row) {
  // A selection that does not move raises no change: the mark would then
  // swallow the musician's next choice.
  if (host_.SelectedRow() != row) host_.SelectOwn(row);
}

void SongPlayerEvents::ContinueWithNextSong() {
  host_.LoadNextSongSoon();
  host_.DrawStopButton(3);
}

void SongPlayerEvents::LoadNextSong(const QDate& today) {
  const ShowEngine::Held starting = show_.BeginStart(StartReason::NextSong);
  const int oldPlaying = show_.PlayingRow();
  if (host_.SelectedRow() == -1) host_.Select(0);
  cues_.PlayRecord.reset();  // only the load of the song handed over to gives one
  // The engine picks the song that follows; a song not made ready ahead is
  // opened here, and one that cannot be is passed over and told without
  // holding up the stage or taking the pedals.
  ShowEngine::HandOverSteps steps;
  steps.open = [this](int row) {
    SelectOwn(row);
    return host_.OpenSong(row);
  };
  steps.tellPassedOver = [this](int row, const ShowEngine::PassedOver& passed) { host_.TellPassedOver(row, passed); };
  const ShowEngine::NextSong next = show_.HandOver(host_.SelectedRow(), host_.RowCount(), steps);
  if (next.stopped || next.row < 0) {
    if (next.stopped && oldPlaying >= 0) host_.RedrawRow(oldPlaying);
    return;
  }
  const int row = next.row;
  if (host_.PlaysMIDIExternally()) {
    // Told why it cannot sound: the show ends rather than run without a sound.
    if (!host_.StartMIDIExternally()) {
      StopShowFrom(oldPlaying, StopReason::ExternalSynth);
      return;
    }
    show_.Start(StartReason::NextSong);
  } else if (!next.looperStarts) {
    show_.SetPlayingRow(row);
    host_.PlaySongPlayer();
    show_.Start(StartReason::NextSong);
  }
  show_.SetPlayingRow(row);
  host_.ShowPlayingButton(row);
  host_.CheckEndingMenu();
  // The looper counts the songs it starts itself.
  if (next.countsPlay) CountPlay(row, today);
  if (cues_.PlayRecord) cues_.TakeSongRecord(row, *std::exchange(cues_.PlayRecord, std::nullopt));
  // The song after it is loaded once this one's first cues are out.
  {
    const IdleSong::Deferral deferred = idle_.DeferPreload(show_.LooperPlays());
    host_.Select(next.afterNext);
  }
  if (oldPlaying >= 0) host_.RedrawRow(oldPlaying);
}

void SongPlayerEvents::CountPlay(int row, const QDate& date) {
  const SongSettingRules::CountedPlay counted =
      SongSettingRules::CountOnePlay(host_.Cell(row, PlaylistRow::Count), date);
  host_.SetCell(row, PlaylistRow::Count, counted.count);
  host_.SetCell(row, PlaylistRow::LastDate, counted.lastDate);
  host_.KeepPlayCount(row);
}

void SongPlayerEvents::StopShowFrom(int row, StopReason reason) {
  show_.Stop(reason);
  if (row >= 0) host_.RedrawRow(row);
}

void SongPlayerEvents::LookAtLastPass() {
  const Host::LoopPass pass = host_.LooperPass();
  const SongEndRules::LastPass look = SongEndRules::LookAtLastPass(
      host_.LoopingPlayerPosition(), pass.songLength, pass.overlap, host_.LoopingPlayerPlays(),
      host_.Cell(pass.row, PlaylistRow::StopOnOff), pass.stopAction);
  if (look == SongEndRules::LastPass::Ended) {
    host_.EndAudioEndWait();
    host_.EndLoopPass();
    return;
  }
  show_.LastPassPlaysOut();
  if (look == SongEndRules::LastPass::LoopsOn) {
    // The musician changed the ending while the last pass played: loop on.
    host_.KeepLooping();
    show_.LoopEndingOver();
    host_.EndPlayButtonFlash();
    // The looper watches the song again; this wait would otherwise end the
    // resumed loop at the end of its next pass.
    host_.EndAudioEndWait();
    // The pass goes on where it is: its cues have fired and must not again.
    host_.ResumeLoop();
    return;
  }
  if (look == SongEndRules::LastPass::Flashes) host_.FlashPlayButton();
}
