#include "engine/ShowCommands.h"

#include <algorithm>
#include <array>

#include "engine/IdleSong.h"

namespace {

using C = ShowCommands::Control;

constexpr std::array<ShowCommands::ControlState, 14> kButtonsWhilePlaying{{
    {C::AddToPlaylistMenu, false},
    {C::RemoveFromPlaylistMenu, false},
    {C::EditLyricsMenu, false},
    {C::AddMIDIEventsMenu, false},
    {C::BuildMIDIEventsMenu, false},
    {C::DeleteMIDIEventsMenu, false},
    {C::AddLightshowMenu, false},
    {C::BuildLightshowMenu, false},
    {C::DeleteLightshowMenu, false},
    {C::AddHotkeysMenu, false},
    {C::DeleteHotkeysMenu, false},
    {C::BuildHotkeysMenu, false},
    {C::ActionButton, false},
    {C::AddPlaylistButton, false},
}};

constexpr std::array<ShowCommands::ControlState, 25> kMenusWhilePlaying{{
    {C::EditPreferencesMenu, false},
    {C::AboutMenu, false},
    {C::EditMenu, false},
    {C::AddToPlaylistMenu, false},
    {C::AddFolderToPlaylistMenu, false},
    {C::RemoveFromPlaylistMenu, false},
    {C::SaveDefaultMenu, false},
    {C::SupressMidiTracksMenu, false},
    // The lyrics are stepped by hand during the show.
    {C::LyricsMenu, true},
    {C::LightsMenu, false},
    {C::HelpMenu, false},
    {C::EditLyricsMenu, false},
    {C::ImportLRCMenu, false},
    {C::UpdateCheckMenu, false},
    {C::NewMenu, false},
    {C::OpenPlaylistMenu, false},
    {C::FileSaveMenu, false},
    {C::FileSavePlaylistAsMenu, false},
    {C::OpenRecentMenu, false},
    {C::OpenRecentArrayMenu, false},
    {C::PrintPlayListMenu, false},
    {C::HotkeyMenu, false},
    {C::MIDIMenu, false},
    {C::GetInfoMenu, false},
    {C::ConvertEmbeddedLyricsMenu, false},
}};

bool IsControlButton(C c) { return c == C::ActionButton || c == C::AddPlaylistButton; }

}  // namespace

std::span<const ShowCommands::ControlState> ShowCommands::ButtonsWhilePlaying() { return kButtonsWhilePlaying; }
std::span<const ShowCommands::ControlState> ShowCommands::MenusWhilePlaying() { return kMenusWhilePlaying; }

ShowCommands::Sound ShowCommands::SoundOf(bool externalMIDI, const QString& endingMode) {
  if (externalMIDI) return Sound::ExternalMIDI;
  if (endingMode.left(4).compare(QLatin1String("Loop"), Qt::CaseInsensitive) == 0) return Sound::Looped;
  return Sound::Played;
}

bool ShowCommands::StopEndsShow(const QString& endingMode) {
  return endingMode == QLatin1String("On") || endingMode.endsWith(QLatin1String("Stop"));
}

bool ShowCommands::MustWait(int row) {
  // A MIDI song for the MIDI song destination chosen just now may not be
  // read yet: the Play waits for the worker's reading rather than read it.
  if (host_.SongUnread(row)) host_.AskForSong(row);
  // An earlier MIDI song player still ending is waited for too.
  return host_.MIDISongPlayerSounds(true) || host_.SongUnread(row);
}

void ShowCommands::PlayPressed() {
  const int64_t today = host_.Today();
  int row = host_.SelectedRow();
  if (row == -1) {
    if (host_.RowCount() == 0) return;
    row = 0;
    if (host_.ShowsButtonView()) {
      // The button view starts at its first button in position order.
      host_.SelectFirstButton();
      if (host_.SelectedRow() >= 0) row = host_.SelectedRow();
    }
  }
  if (show_.CommandUnderWay()) return;
  // Every song of a show sounds under the looper, which would only make the
  // selected one ready in its silent player: the show goes on with it, as
  // a double press on its button does.
  if (show_.Running() && !show_.TuningLoopPlays()) {
    if (PlayCommands::DuringShow(row, show_.PlayingRow()) == PlayCommands::PlayDuringShow::TakesPlace) {
      GoOnWithSelectedSong();
      return;
    }
    // The song asked for plays already: it goes on, and the selection moves
    // on to the song after it, as the Play that started it did.
    if (host_.ShowsButtonView())
      host_.SelectNextButton();
    else
      host_.SelectRow(ShowEngine::RowAfter(row, host_.RowCount()));
    return;
  }
  const ShowEngine::Held command = show_.BeginCommand();
  host_.PlaceCuesBeforeStart();
  if (MustWait(row)) {
    // Waited for without holding up the screen. The song is held, not its
    // row: rows may be removed or moved meanwhile.
    waitKey_ = host_.SongKeyOf(row);
    waitTitle_ = host_.TitleOf(row);
    waitRowCount_ = host_.RowCount();
    show_.WaitToPlay(row, today, host_.NowMicros());
    host_.LookAtPlayWaitEvery(true);
    return;
  }
  StartSong(row, today);
}

int ShowCommands::WaitedRow() {
  const int count = host_.RowCount();
  const int row = show_.PlayWaitRow();
  if (row >= 0 && row < count && host_.SongKeyOf(row) == waitKey_) return row;
  for (int r = 0; r < count; ++r)
    if (host_.SongKeyOf(r) == waitKey_) return r;
  // Its own row with a setting changed meanwhile (the volume pop-up) is
  // still the song asked for.
  if (row >= 0 && row < count && count == waitRowCount_ && host_.TitleOf(row) == waitTitle_) return row;
  return -1;
}

void ShowCommands::LookAtPlayWait() {
  const bool playerEnding = host_.MIDISongPlayerSounds(false);
  const int row = WaitedRow();
  if (row < 0) {
    // Nothing starts in its place: Play is offered again, and the musician
    // is told why.
    show_.EndPlayWait();
    host_.LookAtPlayWaitEvery(false);
    host_.TellWaitedSongGone(waitTitle_);
    return;
  }
  const PlayCommands::Look look = show_.LookAtPlayWait(!playerEnding && !host_.SongUnread(row), host_.NowMicros());
  if (look == PlayCommands::Look::Waits) return;
  host_.LookAtPlayWaitEvery(false);
  if (look == PlayCommands::Look::Start) StartSong(row, show_.PlayWaitDay());
  // Nothing started: Play is offered again, and the musician is told why.
  if (look == PlayCommands::Look::GiveUp) host_.TellPlayCannotStart(row, playerEnding);
}

void ShowCommands::StartSong(int row, int64_t day) {
  const ShowEngine::Held command = show_.BeginCommand();
  const ShowEngine::Held starting = show_.BeginStart(StartReason::Play);
  if (row >= host_.RowCount()) return;
  if (host_.SelectedRow() == -1) host_.SelectRow(row);
  if (host_.SelectedRow() != row) host_.SelectRow(row);
  if (!host_.MakeReadyToPlay(row)) return;  // the musician has been told why; nothing starts
  host_.TellStartOfShow(host_.PlaysMIDIExternally());
  const ShowEngine::NextSong first = show_.StartShowWith(row, host_.RowCount(), host_.SongPlayerAtStart());
  host_.MarkPlaying(row);

  switch (SoundOf(host_.PlaysMIDIExternally(), host_.EndingModeOf(row))) {
    case Sound::ExternalMIDI:
      if (!host_.StartMIDIExternally()) {
        // The musician is told why it cannot sound; no show runs without a
        // sound, and a song that never sounded sends none of its cues.
        show_.SetPlayingRow(-2);
        show_.Stop(StopReason::ExternalSynth);
        host_.RedrawRow(row);
        return;
      }
      break;
    case Sound::Looped:
      host_.StartLooped();
      break;
    case Sound::Played:
      host_.PlaySong();
      break;
  }
  // The song sounds first; its cue lists, read ahead, are filled from memory
  // right after, before this returns to the event loop, where the main loop
  // looks at them first (from the song's first millisecond on): no cue at
  // 0 s fires before the sound, and none is missed.
  if (show_.TakePlayCues()) host_.FillCueLists();
  if (first.countsPlay) host_.CountPlay(row, day);
  host_.TakeSongRecord(row);

  // The next song goes into the idle player once this one is heard: opening
  // it meanwhile would take the machine from the start of this one.
  {
    const IdleSong::Deferral deferred = idle_.DeferPreload(!host_.PlaysMIDIExternally());
    if (host_.ShowsButtonView())
      host_.SelectNextButton();
    else
      host_.SelectRow(first.afterNext);
  }
  host_.RedrawPlaylist();
  ActivatePlayButton();
  DisableStopButton();
  host_.PedalShowsPlay();
  DisableButtonsWhilePlaying();
  DisableMenusWhilePlaying();
  host_.RedrawRow(row);
}

void ShowCommands::ActivatePlayButton() {
  host_.DrawPlayButton(1);
  host_.EnablePlayButton(false);
  host_.PedalShowsPlay();
}

void ShowCommands::DisableStopButton() { host_.DrawStopButton(3); }

void ShowCommands::DisableButtonsWhilePlaying() {
  // Without the program's menus the window's own buttons are still set.
  const bool menus = host_.HasMenus();
  for (const ControlState& s : ButtonsWhilePlaying())
    if (menus || IsControlButton(s.control)) host_.SetControl(s.control, s.enabled);
}

void ShowCommands::DisableMenusWhilePlaying() {
  if (!host_.HasMenus()) return;
  for (const ControlState& s : MenusWhilePlaying()) host_.SetControl(s.control, s.enabled);
  host_.UpdateMenus();
}

void ShowCommands::StopPressed() {
  // The musician's stop calls off a song waiting to take the place of the
  // one that played: they asked for silence.
  show_.StopCommandGiven();
  // A Play that waits for the external MIDI player to end is called off:
  // the musician asked for silence before the song was heard.
  if (show_.EndPlayWait()) {
    host_.LookAtPlayWaitEvery(false);
    return;
  }
  if (show_.CommandUnderWay()) return;
  const ShowEngine::Held command = show_.BeginCommand();
  const int row = show_.PlayingRow();
  if (show_.Starting() || row < 0) return;
  const QString ending = host_.EndingModeOf(row);
  show_.NoteStopCommand();
  // A move of rewind or fast forward under way ends with the stop: the
  // player's stop event then ends the song, and the release starts nothing.
  show_.EndTransportMove();
  host_.EnablePlayButton(true);
  if (show_.OffersPlay()) {
    host_.StopSongPlayerAlone();
    return;
  }
  if (show_.LooperPlays()) {
    host_.AskLooperToStop();
    show_.StopHandedToLooper();
    if (host_.ExternalMIDIPlays()) host_.StopMIDISongPlayer();
    return;
  }
  host_.StopSoundingPlayer();
  // The player's stop has ended the show (its stop event came at once);
  // one that had stopped already is ended here, by its ending mode.
  if (show_.PlayingRow() >= 0 && StopEndsShow(ending)) show_.Stop(StopReason::User);
}

void ShowCommands::PlayStopPressed() {
  if (show_.TuningLoopPlays()) {
    host_.PlayTuningLoop();
    return;
  }
  const int row = std::max(show_.PlayingRow(), -1);
  if (show_.OffersPlay())
    PlayPressed();
  else
    StopPressed();
  host_.RedrawRow(row);
}

void ShowCommands::GoOnWithSelectedSong() {
  // One song at a time takes the place of the one that plays.
  if (!show_.BeginSwitch(host_.SelectedRow())) return;
  PlayStopPressed();
  // A stop that came inside the command starts the song now; a later one
  // starts it from its report (the stopped show's drawing).
  if (show_.EndSwitchStop()) StartAfterStop();
}

void ShowCommands::StartAfterStop() {
  int row = -1;
  if (!show_.TakeSwitchStart(row)) return;
  // The stop may have put the selection back on the stopped song.
  if (row >= 0 && row < host_.RowCount() && host_.SelectedRow() != row) host_.SelectRow(row);
  PlayStopPressed();
}
