#pragma once
// The main window's facet of the show engine: the song being performed, the
// loaded song, the transport, the cue files of the selected row and the pedal
// settings the engine loads.
#include <QDate>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

class Main;
class QPainter;

#include "engine/AudioLooper.h"
#include "engine/CueReadAhead.h"
#include "engine/CueStepping.h"
#include "engine/HeaderPicture.h"
#include "engine/IdlePlayerFeed.h"
#include "engine/IdleSong.h"
#include "engine/LightSender.h"
#include "engine/LoadedSong.h"
#include "engine/MIDISongReadAhead.h"
#include "engine/ShowCueFiles.h"
#include "engine/ShowCueLoop.h"
#include "engine/ShowEngine.h"
#include "engine/ShowRowCells.h"
#include "engine/SongReadAhead.h"
#include "engine/SystemVolumeLink.h"
#include "engine/Transport.h"
#include "engine/Tuner.h"
#include "engine/ui/CueListFillingWiring.h"
#include "engine/ui/DestinationPlaybackWiring.h"
#include "engine/ui/LooperWiring.h"
#include "engine/ui/ShowCommandsWiring.h"
#include "engine/ui/ShowEngineWiring.h"
#include "engine/ui/ShowSoundOutputWiring.h"
#include "engine/ui/SongChoiceWiring.h"
#include "engine/ui/SongPlayerEventsWiring.h"
#include "engine/ui/SongSettingsWiring.h"
#include "engine/ui/TuningLoopWiring.h"
#include "midi/ui/RunWindowMIDIPlayer.h"
#include "platform/media/SoundOutputWatch.h"

namespace platform {
class PreciseWake;
}  // namespace platform

namespace platform::media {
class Movie;
class MovieOpening;
class MoviePlayer;
}  // namespace platform::media

class RunWindowShowEngine : public RunWindowMIDIPlayer {
  friend class ShowWiring;
  friend class LooperWiring;

 public:
  using RunWindowMIDIPlayer::RunWindowMIDIPlayer;

  // --- the show --------------------------------------------------------------
  // The show's state and its one stop; the window carries out the steps the
  // engine asks for (ShowWiring, in the engine's order) and is the only one
  // to drive it.
  ShowWiring ShowWires{*this};
  ShowEngine Show{ShowWires};
  // A song is being performed (read only: Show.Start and Show.Stop set it).
  const bool& ShowIsRunning = Show.RunningFlag();
  // Its playlist row, -2 for none (read only: Show.SetPlayingRow sets it).
  const int& IndexOfPlayingSong = Show.PlayingRowFlag();
  bool StopLoopedAudio = false;          // asks the audio looper to stop
  // What is under way, read only (the engine writes each: ShowEngine's Held
  // for a start, the Play's load and a command, its transport move).
  const bool& IsStartingPlayback = Show.StartingFlag();         // a song is being started: no stop command meanwhile
  const bool& LoadingToPlay = Show.LoadingToPlayFlag();         // the song is loaded to sound at once
  const bool& HandlingPlayStopButton = Show.CommandUnderWayFlag();  // the play or stop command is running
  const bool& TransportMoving = Show.TransportMovingFlag();     // rewind or fast forward moves a player
  // The tuning loop plays part of the song (read only: Show.SetTuningLoopPlays
  // sets it, every stop clears it).
  const bool& TuningLoopPlaying = Show.TuningLoopFlag();
  // The transport offers play (read only: the engine derives it from the show).
  const bool& PlayButtonIconStatus = Show.OffersPlayFlag();
  bool IgnorePlaylistChangeEvent = false;  // the next selection change is the engine's own
  // An auto-scroll moves the selection: its changes are not applied (no song
  // loads) until the scroll stops on a row.
  bool PlayListScrolling = false;
  int ScrollStartRow = -1;  // the row selected when the scroll started, -1 for none

  // --- the main loop: follows the sounding player and steps the cue lists ----
  // The light sender and the loop's steps over the cue lists.
  LightSender Lights{Show.RunningFlag()};
  ShowCueLoop CueLoop{Show.RunningFlag(), Lights};
  // Wakes the loop when the next cue falls due between two periods, at its
  // time to the microsecond.
  platform::PreciseWake* CueWake = nullptr;
  void MainEventLoop_Action();
  // The cue lists placed at the player's position before a song starts, and
  // the cues still due at a stop.
  void FindEventPositions();
  void FinalEventCheck();

  // --- the song player's events and the end of a song ------------------------
  void WaveformPlayer1_Open();
  bool WaveformPlayer1_KeyDown(const QString& key);
  void WaveformPlayer1_Play();
  void WaveformPlayer1_Stop();
  void LoadNextSongTimer_Action();
  void LoadSongAndWait_Action();
  // One more play of the row today: its count and date, in the playlist and
  // the song database.
  void CountPlay(int row, const QDate& date);
  // A song ran to its end: the next song follows, or the show ends and the
  // selected song is made ready.
  void ContinueWithNextSong();
  // Add or delete of each cue file kind, by what the row has.
  void OfferCueFileCommands(Main& app, int row);
  // The show stops for `reason` (its end, no song left that can sound, the
  // musician): `row`, the row that played, loses its playing colour.
  void StopShowFrom(int row, StopReason reason);
  // The selected song cannot be opened while a show plays: it is passed
  // over and told in the stage notice. Returns the row to go on with, the
  // next one not yet passed over (-1: none is left); the caller selects it.
  // (The engine holds the rows passed over since a song last opened.)
  int PassOver(int row);
  // The stage notice of the rows passed over, `row` the last of them.
  void TellPassedOver(int row, const ShowEngine::PassedOver& passed);
  // The sounding song's file gave out before its end (cut, or no longer
  // readable): where its sound ended, in seconds, until the next song
  // starts; -1 when it did not.
  const double& SongEndedEarlyAt = Show.EarlyEndFlag();  // read only: Show.NoteEarlyEnd notes it
  void NoteEarlyEnd(platform::media::MoviePlayer* P);
  platform::Timer* EarlyEndNoticeTimer = nullptr;
  void WaitForAudioToEnd_Action();
  void WaitForAudioToEnd_FlashPlayButton();
  // The pulse of a loop played out ends: the button shows its state again.
  void EndPlayButtonFlash();

  // The end of a song on either player, once the looper has let go of it.
  void PlayerStopped(platform::media::MoviePlayer* P);

  // --- the audio looper: every song of a show plays under it -----------------
  // The player whose song is heard (the looper swaps them at each hand-over).
  platform::media::MoviePlayer* SoundingPlayer() const;
  void LoopAudio_InitializeLooper();
  void LoopAudio_LoopingStarted();
  void LoopAudio_Action();
  void LoopAudio_AudioIsStopping();
  void LoopAudio_AudioLoopInstanceComplete();
  void LoopAudio_LooperIsFinishing();
  void LoopAudio_ResetEventLists();
  // Arms or disarms the idle player's start right after the sounding song's last frame.
  void FollowOnWithNextSong(bool playerStopped);
  // The same for a song just put into the idle player while the looper owns playback.
  void ArmNewIdleSong(platform::media::MoviePlayer* idle);
  // The sounding song ran out and the next one, armed to follow it, sounds
  // from the next frame: the show hands over now. False when that is not so.
  bool HandOverAtRunOut(platform::media::MoviePlayer* P);
  // The song stops after its pass: the looper lets go and the stop command ends it.
  void FinishLoop();
  // The cue lists and lyrics of the selected row, for the song handed over to.
  void UpdateEventSequences();
  void MovieLooper2_Play();
  void MovieLooper2_Stop();
  // Stops the sounding player; while the looper finishes, a player that has
  // already run out is ended as if it had stopped now.
  void StopSongPlayer();
  // The looper lets go of a song that stops after its pass (read only:
  // Show.FinishLoop sets it while the stop runs).
  const bool& FinishingLoop = Show.FinishingLoopFlag();
  // The song handed over to is made ready in the looper's idle player: the
  // song the worker is opening for it taken, or its song opened now (false:
  // it cannot be opened; the engine passes it over).
  bool HoldInIdlePlayer(int row);
  // What the idle player holds or will, and the song being opened for it.
  IdleSong Idle;
  IdleSong::Player PartOf(const platform::media::MoviePlayer* player) const;
  platform::media::MoviePlayer* PlayerOf(IdleSong::Player part) const;
  platform::media::MoviePlayer* IdlePlayer() const;
  // `parsed`: a MIDI song's parse was made the module's with it.
  void PutIntoIdlePlayer(platform::media::MoviePlayer* idle, std::shared_ptr<platform::media::Movie> movie,
                         const QString& songKey, const platform::FolderItem& songFile, bool parsed);
  void TakePendingIdleMovie(platform::media::MoviePlayer* stopped);
  // What the idle player is to hold once the show ends: the song kept for
  // it, else its own; the kept one is let go (not a song still being opened).
  std::shared_ptr<platform::media::Movie> TakeFollowingMovie(platform::media::MoviePlayer* idle);
  platform::Timer* IdleLoadTimer = nullptr;
  // The song for the idle player is opened on the media worker, in a show
  // or not (reading through its file would hold up the cues of the song
  // that sounds); it goes into the idle player once opened, or at the
  // hand-over to it (or the load of it) at the latest.
  // `parse`: a MIDI song is parsed and its copy written too (not for a song
  // taken in place of no selection).
  void ReadAheadForIdlePlayer(int row, bool parse);
  // What the media worker is asked for to make the row's song ready (`parse`:
  // a MIDI song played through the players is parsed and copied there too).
  SongReadAhead::Request IdleSongRequestOf(int row, bool parse);
  // The row's song asked of the media worker for the idle player as a choice
  // of it asks (`parse` as above), unless it is asked for so already (the
  // player holds it, or the worker opens it): a song asked for ahead of its
  // choice (a library view's end) is then opened once. Never the sounding
  // player's.
  void AskIdleSongOf(int row, bool parse);
  // The row's song as the idle player holds it for a load of it; none when
  // it holds another or nothing ready.
  std::shared_ptr<platform::media::Movie> ReadyIdleMovieOf(int row);
  void IdleOpeningTimer_Action();
  // Puts the song the worker opened into the idle player; one that cannot be
  // opened is passed over and the song after it made ready in its place.
  void AdoptIdleOpening();
  // The same without the pass-over: false when the selected row's song
  // cannot be opened.
  bool TakeIdleOpening();
  // The row's song as the worker opened it, into the idle player: a MIDI
  // song's parse made the module's and its lyrics made ready. False: none.
  bool PutOpenedIntoIdlePlayer(int row, IdleSong::Opened opened);
  // What the idle song's look made ready anew (its file changed since it was
  // opened) goes into the idle player, while the hand-over into it is far
  // enough off; `wait`: a Play's, which waits for the look (the show's
  // thread itself touches no file). Whether it went in.
  bool AdoptReopenedIdleSong(bool wait);
  // The worker is still opening the row's song for the idle player: a Play
  // of it waits for that opening (the screen going on) rather than open it.
  bool IdleSongUnopened(int row) const;
  platform::Timer* IdleOpeningTimer = nullptr;
  void ShowSoundingPlayer(platform::media::MoviePlayer* sounding, platform::media::MoviePlayer* idle);
  // The looper's decisions and what goes into its idle player; the
  // handlers above forward to them.
  LooperWiring LooperWires{*this};
  AudioLooper Looper{LooperWires, LooperWires, Show, Idle, LoopAudio, WaitForAudioToEnd, StopLoopedAudio};
  IdlePlayerFeed IdleFeed{LooperWires, LooperWires, Show, Idle};

  // --- light fades: the show's light cue and the 35 ms light sender ----------
  // (Lights above holds the sender's state and passes.)
  void LightShowSequence_Change();
  void LightshowSender_Action() { Lights.Tick(); }

  // --- transport buttons, rewind and fast forward ------------------------------
  // The window's side of the transport and the tuner (ShowEngineWiring.h).
  TransportWiring TransportWires{*this};
  // The buttons' states and what the mouse on them does; the window
  // hit-tests and paints.
  Transport TransportPanel{TransportWires, Show};
  void RewindAll_Open();
  void RewindAll_Paint(QPainter& g);
  bool RewindAll_MouseDown(int x, int y);
  void RewindAll_MouseDrag(int x, int y);
  void RewindAll_MouseUp(int x, int y);
  void PlayButton_Open();
  void PlayButton_Paint(QPainter& g);
  bool PlayButton_MouseDown(int x, int y);
  void PlayButton_MouseDrag(int x, int y);
  void PlayButton_MouseUp(int x, int y);
  bool PlayButton_KeyDown(const QString& key);
  void StopButton_Open();
  void StopButton_Paint(QPainter& g);
  bool StopButton_MouseDown(int x, int y);
  void StopButton_MouseDrag(int x, int y);
  void StopButton_MouseUp(int x, int y);
  void Rewind_Open();
  void Rewind_Paint(QPainter& g);
  bool Rewind_MouseDown(int x, int y);
  void Rewind_MouseDrag(int x, int y);
  void Rewind_MouseUp(int x, int y);
  void FastForward_Open();
  void FastForward_Paint(QPainter& g);
  bool FastForward_MouseDown(int x, int y);
  void FastForward_MouseDrag(int x, int y);
  void FastForward_MouseUp(int x, int y);
  // Sets a play or stop button's state and draws its picture at once.
  void DrawPlayButton(int state);
  void DrawStopButton(int state);

  // --- play and stop commands ----------------------------------------------
  void PlayButtonPressed();
  void StopButtonPressed();
  void PedalPlayStopButtonPressed();
  // During a show the selected song takes the place of the one that plays:
  // that one is stopped, and the selected one starts once the stop has come
  // (at once, or from the stop's report when the looper or the player ends
  // it later); a stop command meanwhile calls it off. The Play command during
  // a show and a double press on a song's button both come here.
  void GoOnWithSelectedSong();
  // The start the engine has due after that stop (none: nothing happens).
  void StartAfterStop();
  platform::Timer* StartAfterStopTimer = nullptr;
  void ActivatePlayButton();
  void DisableStopButton();
  void DisableButtonsWhilePlaying();
  void DisableMenusWhilePlaying();
  // The play command after the wait for an earlier MIDI song player (or the
  // song's reading), which the engine keeps; one that did not come in time
  // is told in the stage notice, and Play is offered again.
  void StartSongAfterWait(int row, const QDate& today);
  platform::Timer* PlayWaitTimer = nullptr;
  // The decisions of the commands above and of the main loop, below the
  // window; the methods above forward to them.
  ShowCommandsWiring CommandWires{*this};
  ShowCommands Commands{CommandWires, Show, Idle};
  ShowMainLoopWiring MainLoopWires{*this};
  ShowMainLoop MainLoop{MainLoopWires, Show, CueLoop, Idle};
  // What the show reads of the playlist's rows: their songs' keys, their
  // MIDI copies' names, what the read-aheads ask for.
  ShowRowCells SongRows{[this](int row, int column) { return PlaylistCellOf(*this, row, column); }};
  // What identifies the loaded song: its file and the row's settings.
  QString SongKeyOf(int row) const { return SongRows.SongKeyOf(row); }

  // --- header, system volume, global tuning, tuner and song buttons ----------
  void HeaderControlsBackground_Open();
  void HeaderControlsBackground_Paint(QPainter& g);
  bool HeaderControlsBackground_MouseDown(int x, int y);
  void RefreshTimcodeTimer_Action();
  void SystemVolume_Open();
  void SystemVolume_ValueChanged();
  void GlobalTuning_ValueChanged();
  void SystemVolumeCheck_Action();
  // The slider's values to the system's mixer and the poll's readings back.
  SystemVolumeLink SystemVolumeLinkage;
  void PlayTunerButton_Action();
  void TunerTimer_Action();
  void TunerOptionsButton_Action();
  void VolumeSliderButton_Open();
  void VolumeSliderButton_Action();
  void TunerSliderButton_Open();
  void TunerSliderButton_Action();
  void PlayTuner();
  void StopTuner();
  void PlayTuningLoop();
  TunerWiring TunerWires{*this};
  Tuner TunerTone{TunerWires};
  bool& TunerStatus = TunerTone.toneSounds;  // the reference tone sounds

  // State of the loaded song (the add and remove commands reset it).
  LoadedSong Loaded;
  double& MovieLength = Loaded.length;                 // seconds
  double& TuningLoopLeftPosition = Loaded.loopLeft;    // seconds
  double& TuningLoopRightPosition = Loaded.loopRight;  // seconds
  QString& MostRecentSongTitle = Loaded.title;         // "" when no song is loaded
  int& LoadedSongVolume = Loaded.volume;
  int& LoadedSongTuning = Loaded.tuning;

  // Transport state the opening and the enabling set (the engine draws it).
  bool& PlayButtonEnabledState = TransportPanel.PlayButtonEnabledState;
  int& PlayButtonState = TransportPanel.PlayButtonState;
  int& StopButtonState = TransportPanel.StopButtonState;
  bool& TransportDisabled = TransportPanel.TransportDisabled;
  // A loop ending waits for its pass to play out (read only: the engine
  // sets it at each waiting tick; every start and stop clears it).
  const bool& LoopEndWait = Show.LoopEndingFlag();
  void EnableTransport();
  void DisableTransport();
  void CreateTransportMasks();
  int GetEventCheckingPeriodBasedonEventLists();

  // --- the sound output: lost, missing, back ----------------------------------
  // The sound output is looked at four times a second (its device is found
  // again on a thread of its own): a lost one stops the show where the sound
  // stopped; every change is told in the stage notice.
  void SoundOutputTimer_Action();
  // The show stops at once: the song stays selected and loaded where it
  // was, its cues and ending cues as at a stop, the transport offering Play.
  // False when nothing sounded through the output.
  bool StopShowForLostSound();
  // A song about to sound through an output without its device: the output
  // looks for it at once, and the musician is told it plays in silence.
  void TellPlayWithoutSound();
  platform::Timer* SoundOutputTimer = nullptr;
  platform::media::SoundOutputWatch SoundOutput;

  // --- the looping player, the global tuning and external MIDI playback ------
  // The audio looper owns playback: the stop command goes to it (read only:
  // Show.SetLooperPlays sets it, every stop clears it).
  const bool& LoopPlaying = Show.LooperPlaysFlag();
  int GlobalTuningSetting = 0;       // semitones
  // External MIDI playback: whether the selected row's song goes to the MIDI
  // song destination (one is chosen and the song is a MIDI file), starting
  // the selected row's song there, and starting the playing song again at
  // the movie player's position after a jump of the transport.
  bool PlayMIDIExternally();
  // The same of any row: told by the row's cells and what the read-ahead
  // found, never by the disk.
  bool PlaysMIDIExternally(int row);
  // The songs for the MIDI song destination, found and parsed by a worker
  // when their rows are chosen (and the cells it reads of a row).
  MIDISongReadAhead ExternalMIDISongs;
  // The row's song for the destination is asked for when it is one.
  void AskExternalMIDISong(int row);
  // False when it cannot sound (the user is told why): nothing started.
  bool StartMIDIExternally();
  void TransportReStartMIDI();
  // Its start and its start again, decided below the window.
  DestinationPlaybackWiring DestinationPlayWires{*this};
  DestinationPlayback DestinationPlay{DestinationPlayWires, Show};
  // The stop command was given during this song (the method of the same
  // name is the command itself; read only: Show.NoteStopCommand sets it,
  // a song's start clears it).
  const bool& StopButtonWasPressed = Show.StopAskedFlag();

  // The Ending menu: sets the ending mode (column 9) of the playing row while
  // a show runs, else of the selected row, ticks its item, and hands a song
  // that plays to the audio looper when a loop mode is chosen.
  bool SetEndingMode(const QString& mode);

  // The playlist's selection changed; with no show running the selected
  // song is loaded, during a show it waits in the idle player.
  void Playlist_Change();
  void PlayListRowChanged();
  // The selected song to the media worker for the idle player, so that it is
  // ready to follow on or to be loaded (LoadSong takes it).
  void PreloadSelectedSong();
  // The song after the one that starts is loaded once that one is heard
  // (Idle.DeferPreload, Idle.PreloadDue).
  platform::Timer* IdlePreloadTimer = nullptr;
  // The row's MIDI song written with its channel settings for the media layer.
  platform::FolderItem WriteTemporaryMIDIFile(int row);
  platform::FolderItem TemporaryMIDIFileOf(int row) const;
  // Loads the selected row's song; false when its file could not be opened
  // (the musician has been told).
  bool LoadSong();
  // The same, with the file that could not be opened told to `report` (the
  // texts of its message) instead of the chosen song's stage notice.
  using SongLoadReport = std::function<void(const QString& bigText, const QString& smallText)>;
  bool LoadSong(const SongLoadReport& report);
  // The same while no show runs, without a wait for the media worker: once
  // it has opened the song (SongChoice::LoadOnceOpened).
  void LoadSongOnceOpened();

  // The selected row's cue files read into the three cue lists (a lost file
  // is looked for under the song's title, or the user is asked for it, while
  // no show runs). They come from the read-ahead.
  void FillLightshowSequence();
  void FillMIDIEventSequence();
  void FillHotkeySequence();

  // The cue files and lyric file of rows, read by a worker when the row is
  // chosen and taken at its start (a hand-over, a Play), with what a Play
  // took and the song records taken.
  ShowCueFiles Cues{this};
  // While no show runs, a file of the reading that is gone is looked for
  // under the song's title or asked for, as the song's loading always did,
  // and read here; the user is told when none is found.
  void RepairMissingCueFiles(CueReading& cues);
  // The three cue lists filled from the reading, with the failures told
  // (without a wait while a show runs).
  void FillCueLists(const CueReading& cues);
  // What a Play took in its load is Cues.PlayCues and Cues.PlayRecord.
  // The selection's change, preload, passed-over rows and load decided below
  // the window (after what they take by reference).
  SongChoiceWiring ChoiceWires{*this};
  SongChoice Choice{ChoiceWires, Show, Idle, Loaded, IgnorePlaylistChangeEvent, PlayListScrolling};

  // Cue files of the selected row.
  void AddLightShow();
  void AddMIDIEvents();
  void AddHotkeys();
  void ClearLightShow();
  void ClearMIDIEvents();
  void ClearHotkey();
  void BuildLightshow();
  void BuildMIDI();
  void BuildHotkeys();

  // Pedal settings.
  void LoadHotKeySettings();
  void LoadLightSceneMappings();
  void LoadMIDISettings();

  // --- the header's drawing and the tuning loop ------------------------------
  // The header's paint buffers: its scratch picture, its mask's
  // transparency and the artwork the readable inks are chosen against.
  HeaderPicture HeaderPaint;
  // Starts the tuning loop on the selected row's song; false, after an
  // alert, when there is no row or its song does not open.
  bool StartTuningLoop();
  // Its command, start and menu items, decided below the window.
  TuningLoopWiring TuningLoopWires{*this};
  TuningLoop TuningLoopRun{TuningLoopWires, Show, Loaded};

  // --- the pedal cue senders and the ending cues ------------------------------
  // The ending cues of the playing row (Cues.SendEndingCuesOf).
  void SendEndingEvents();
  // The file senders; a null file item is "no file". The scene sender cuts
  // the running fades short even then.
  void SendLightSceneFromFile(const platform::FolderItem& file);
  void SendMIDIEventFromFile(const platform::FolderItem& file);
  void SendHotkeyEventFromFile(const platform::FolderItem& file);
  // The pedal senders, from the cue tables of slot 1-12.
  void SendLightScene(int slot);
  void SendMIDISequence(int slot);
  void SendHotkey(int slot);

  // --- the song volume and tuning pop-ups -------------------------------------
  // A move of the song volume or tuning pop-up's slider, by the user or by
  // code: the row being worked on, the players, the modified mark, the song
  // database and the button follow the new slider value.
  void ApplySongVolume(int sliderValue);
  void ApplySongTuning(int sliderValue);
  // They, the global tuning and the Ending menu, carried out below the window.
  SongSettingsWiring SettingWires{*this};
  SongSettings Settings{SettingWires};

  // --- a row's cue files and its edits ---------------------------------------
  // Ending cues of the selected row (a scene, a MIDI event, a hotkey event),
  // sent once when its song ends.
  void AddLightSceneEnding();
  void AddMIDIEventEnding();
  void AddHotkeyEventEnding();
  // The six attach operations for a given row: the song information window
  // edits the row it was opened on while a show moves the selection on.
  // Unless `rowIsLoadedSong`, the cue lists, the main loop and the menu
  // states stay with the loaded song (a chosen sequence is only read to learn
  // whether it can be).
  void AddLightShowToRow(int row, bool rowIsLoadedSong);
  void AddMIDIEventsToRow(int row, bool rowIsLoadedSong);
  void AddHotkeysToRow(int row, bool rowIsLoadedSong);
  void AddLightSceneEndingToRow(int row);
  void AddMIDIEventEndingToRow(int row);
  void AddHotkeyEventEndingToRow(int row);
  // The loaded song lost its running sequence of `column` (7, 10 or 11): its
  // cue list is emptied and the menus offer to add one; other columns: nothing.
  void EmptyLoadedCueSequence(int column);
  // Makes a change of a row's cells last: in the song database while a
  // built-in library view (or no entry) is selected, else as an unsaved
  // change of the open playlist.
  void KeepRowChange(int row);
  // The loaded song's row was edited and what the main window holds of the
  // song followed the edit: it stays the loaded song, so Play does not load
  // it again. Only for a row that was the loaded song before the edit.
  void LoadedSongRowEdited(int row);

  // --- the song player's events, the sound output and the cue lists' filling,
  // decided by the engine; the window's steps are its wiring.
  SongPlayerEventsWiring SongEventWires{*this};
  SongPlayerEvents SongEvents{SongEventWires, Show, Cues, CueLoop, Idle};
  ShowSoundOutputWiring SoundOutputWires{*this};
  ShowSoundOutput SoundOutputShow{SoundOutputWires, Show};
  CueListFillingWiring CueListWires{*this};
  CueListFilling LoadedCueLists{CueListWires, Show, Cues, Loaded, SongRows};
};
