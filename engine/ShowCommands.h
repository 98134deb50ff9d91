#pragma once
// The play and stop commands (the buttons, the pedal, the space bar, the
// button view) apart from the window: which song a Play starts, when it waits
// and for what, the order of a start's steps, what a stop does in each state
// of the show, and which controls a playing show offers. The window carries
// out each step through the Host; the show's state is the engine's.
#include <QString>
#include <cstdint>
#include <span>

#include "engine/ShowEngine.h"

class IdleSong;

class ShowCommands {
 public:
  // The controls and menu items a playing show takes from the musician (or
  // gives), each set by the window.
  enum class Control {
    ActionButton,
    AddPlaylistButton,
    AddToPlaylistMenu,
    AddFolderToPlaylistMenu,
    RemoveFromPlaylistMenu,
    EditLyricsMenu,
    AddMIDIEventsMenu,
    BuildMIDIEventsMenu,
    DeleteMIDIEventsMenu,
    AddLightshowMenu,
    BuildLightshowMenu,
    DeleteLightshowMenu,
    AddHotkeysMenu,
    DeleteHotkeysMenu,
    BuildHotkeysMenu,
    EditPreferencesMenu,
    AboutMenu,
    EditMenu,
    SaveDefaultMenu,
    SupressMidiTracksMenu,
    LyricsMenu,
    LightsMenu,
    HelpMenu,
    ImportLRCMenu,
    UpdateCheckMenu,
    NewMenu,
    OpenPlaylistMenu,
    FileSaveMenu,
    FileSavePlaylistAsMenu,
    OpenRecentMenu,
    OpenRecentArrayMenu,
    PrintPlayListMenu,
    HotkeyMenu,
    MIDIMenu,
    GetInfoMenu,
    ConvertEmbeddedLyricsMenu,
  };
  struct ControlState {
    Control control;
    bool enabled;
  };
  // While a show plays: the playlist's editing controls and their menu
  // items (the first table), the menus that would change the show or the
  // program under it (the second; the lyrics menu stays, to step lyrics).
  static std::span<const ControlState> ButtonsWhilePlaying();
  static std::span<const ControlState> MenusWhilePlaying();

  // How a song of a Play sounds.
  enum class Sound {
    ExternalMIDI,  // on the MIDI song destination
    Looped,        // the looper takes it over (its ending mode loops)
    Played,        // the song player plays it once
  };
  static Sound SoundOf(bool externalMIDI, const QString& endingMode);
  // Whether a stop command ends the show itself once the player is stopped,
  // by the playing song's ending mode (one whose player ended already sent
  // no stop event).
  static bool StopEndsShow(const QString& endingMode);

  class Host {
   public:
    // --- the playlist and the button view
    virtual int SelectedRow() = 0;  // -1: none
    virtual int RowCount() = 0;
    virtual void SelectRow(int row) = 0;
    virtual void RedrawRow(int row) = 0;  // the row's colours follow the show
    virtual void RedrawPlaylist() = 0;
    virtual QString EndingModeOf(int row) = 0;
    virtual bool ShowsButtonView() = 0;
    virtual void SelectFirstButton() = 0;  // the first in position order
    virtual void SelectNextButton() = 0;   // no wrap after the last

    // --- a Play that waits
    // Today (its Julian day) and the show's clock.
    virtual int64_t Today() = 0;
    virtual int64_t NowMicros() = 0;
    // The cue lists placed where the song player stands.
    virtual void PlaceCuesBeforeStart() = 0;
    // The row's MIDI song for the destination, or its idle opening, is not
    // read yet; asked for from the worker.
    virtual bool SongUnread(int row) = 0;
    virtual void AskForSong(int row) = 0;
    // The MIDI song player sounds a song still (`onDestination`: and a
    // destination is chosen).
    virtual bool MIDISongPlayerSounds(bool onDestination) = 0;
    // The wait's look, ten times a second, on or off.
    virtual void LookAtPlayWaitEvery(bool on) = 0;
    virtual void TellPlayCannotStart(int row, bool playerEnding) = 0;
    // What a wait holds of its song: the rows may be removed or moved
    // meanwhile. Its title, for telling it is gone from the playlist.
    virtual QString SongKeyOf(int row) = 0;
    virtual QString TitleOf(int row) = 0;
    virtual void TellWaitedSongGone(const QString& title) = 0;

    // --- a start
    // The row's song loaded (or its cue lists taken anew) to sound at once;
    // false: it could not be, and the musician was told why.
    virtual bool MakeReadyToPlay(int row) = 0;
    // The show's notices start afresh (a hotkey target, the sound output's).
    virtual void TellStartOfShow(bool externalMIDI) = 0;
    virtual bool PlaysMIDIExternally() = 0;
    // The song player stands at 0 s.
    virtual bool SongPlayerAtStart() = 0;
    virtual void MarkPlaying(int row) = 0;  // the button view and the Ending menu
    virtual bool StartMIDIExternally() = 0;
    virtual void StartLooped() = 0;
    virtual void PlaySong() = 0;
    // The song's cue lists, read ahead, filled from memory.
    virtual void FillCueLists() = 0;
    virtual void CountPlay(int row, int64_t day) = 0;
    virtual void TakeSongRecord(int row) = 0;

    // --- the transport, the pedal and the controls
    virtual void DrawPlayButton(int state) = 0;
    virtual void DrawStopButton(int state) = 0;
    virtual void EnablePlayButton(bool enabled) = 0;
    virtual void PedalShowsPlay() = 0;
    virtual void SetControl(Control control, bool enabled) = 0;
    // Whether the menus are there to set (not in a window without the program).
    virtual bool HasMenus() = 0;
    virtual void UpdateMenus() = 0;

    // --- a stop
    virtual void StopSongPlayerAlone() = 0;   // the song player, and the MIDI song player's song
    virtual void AskLooperToStop() = 0;
    virtual bool ExternalMIDIPlays() = 0;
    virtual void StopMIDISongPlayer() = 0;
    virtual void StopSoundingPlayer() = 0;    // after a hand-over the second one, and the MIDI song player's
    virtual void PlayTuningLoop() = 0;        // the tuning loop's command

   protected:
    ~Host() = default;
  };

  ShowCommands(Host& host, ShowEngine& show, IdleSong& idle) : host_(host), show_(show), idle_(idle) {}
  ShowCommands(const ShowCommands&) = delete;
  ShowCommands& operator=(const ShowCommands&) = delete;

  void PlayPressed();
  void StopPressed();
  // The pedal's, the space bar's and the button view's one command: play
  // or stop, whichever the transport offers.
  void PlayStopPressed();
  // A song chosen during the show takes the place of the one that plays.
  void GoOnWithSelectedSong();
  // The song asked for meanwhile, once the stop has come.
  void StartAfterStop();
  // A Play's start, on `day`, once what it waited for is there.
  void StartSong(int row, int64_t day);
  // One look of a Play that waits.
  void LookAtPlayWait();

  void ActivatePlayButton();
  void DisableStopButton();
  void DisableButtonsWhilePlaying();
  void DisableMenusWhilePlaying();

 private:
  bool MustWait(int row);
  // Where the waited-for song stands now; -1: no longer in the playlist.
  int WaitedRow();
  Host& host_;
  ShowEngine& show_;
  IdleSong& idle_;
  QString waitKey_;
  QString waitTitle_;
  int waitRowCount_ = 0;
};
