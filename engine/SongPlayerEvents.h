#pragma once
// The song player's events and the end of a song, as the show decides them:
// the Play event sets the show's pace and places the cue lists, the Stop
// event fires the last cues and decides by the song's ending mode whether
// the show stops or goes on, and the next song is started once the event
// has returned. The window carries out each step (Host) and draws.
#include <QDate>
#include <QString>

#include "engine/PlayerRoles.h"
#include "engine/ShowEngine.h"
#include "engine/SongEndRules.h"
#include "engine/Transport.h"

class IdleSong;
class LyricCueList;
class ShowCueFiles;
class ShowCueList;
class ShowCueLoop;

class SongPlayerEvents {
 public:
  // The cue lists of the loaded song, as the window holds them.
  struct CueLists {
    ShowCueList* lyrics = nullptr;
    ShowCueList* lights = nullptr;
    ShowCueList* midi = nullptr;
    ShowCueList* hotkeys = nullptr;
  };

  // A player that stopped, as its event finds it.
  struct StoppedPlayer {
    Transport::Player& player;  // probed for its end
    bool secondPlayer = false;  // the looper's second player, not the song player
    bool endedShort = false;    // its file gave out before the song's end
    bool sounding = false;                // it is the player heard
    QString path;                         // the file it holds
  };

  class Host {
   public:
    // --- the playlist
    virtual QString Cell(int row, int column) const = 0;
    virtual void SetCell(int row, int column, const QString& text) = 0;
    virtual int SelectedRow() const = 0;
    virtual int RowCount() const = 0;
    // The selection moved by the show itself to another row: no song is
    // loaded for it (its change is marked as the show's own).
    virtual void SelectOwn(int row) = 0;
    // The selection moved as the musician's would be: its song is read ahead.
    virtual void Select(int row) = 0;
    // The row is drawn again (its playing colour follows the show).
    virtual void RedrawRow(int row) = 0;
    // The row's count and date made to last in the song database.
    virtual void KeepPlayCount(int row) = 0;

    // --- the show's timers
    // The main loop at the period the cue lists need, the time code shown
    // every tenth of a second.
    virtual void RunSongTimers() = 0;
    // The main loop at an idle window's period, the time code and the cue
    // wake off.
    virtual void QuietSongTimers() = 0;
    // The main loop looks at once, and wakes for each cue as it falls due.
    virtual void WakeCueLoop() = 0;
    // The next song is loaded and started once this event has returned.
    virtual void LoadNextSongSoon() = 0;
    // The stage notice of a song that ended early, told a moment later.
    virtual void TellEarlyEndLater(const SongEndRules::EarlyEndNotice& notice) = 0;

    // --- the song player and the looper
    virtual bool SongPlayerHoldsSong() const = 0;
    virtual double SongPlayerPosition() const = 0;
    virtual void SetSongPlayerLooping(bool looping) = 0;
    virtual void SetPlayerSound(ShowPlayer player, int volume, double rate) = 0;
    virtual void PlaySongPlayer() = 0;
    // The looper is asked to go on (not to stop after its pass), and takes
    // the song that starts.
    virtual void KeepLooping() = 0;
    virtual void InitializeLooper() = 0;
    // The song that ran out was handed over to the one armed to follow it.
    virtual bool HandsOverAtRunOut(const StoppedPlayer& stopped) = 0;
    // The looping player: where it stands and whether it plays.
    virtual double LoopingPlayerPosition() const = 0;
    virtual bool LoopingPlayerPlays() const = 0;
    // What the looper plays: its row, the pass's length and overlap, the
    // ending it stopped with.
    struct LoopPass {
      int row = -1;
      double songLength = 0;
      double overlap = 0;
      QString stopAction;
    };
    virtual LoopPass LooperPass() const = 0;
    // The end-of-audio wait ends; the looper is told its pass ended.
    virtual void EndAudioEndWait() = 0;
    virtual void EndLoopPass() = 0;
    // The looper goes on with the pass where it is (its cues fired already).
    virtual void ResumeLoop() = 0;
    virtual void FlashPlayButton() = 0;
    virtual void EndPlayButtonFlash() = 0;
    // The next song played on the external MIDI destination: whether it is,
    // and its start (false: it cannot sound, and the musician was told).
    virtual bool PlaysMIDIExternally() = 0;
    virtual bool StartMIDIExternally() = 0;
    // The row's song opened to sound (false: it cannot be; told to the show).
    virtual bool OpenSong(int row) = 0;
    virtual void TellPassedOver(int row, const ShowEngine::PassedOver& passed) = 0;

    // --- the cues at a song's end
    // The cues still due, then the row's ending cues.
    virtual void FireLastCues() = 0;
    virtual void CheckEndingMenu() = 0;

    // --- the window's controls
    virtual void UpdateSystemActivity() = 0;
    // The play button's state, and the transport drawn idle (play, stop and
    // the pedal's light).
    virtual int PlayButtonState() const = 0;
    virtual void DrawIdleTransport() = 0;
    virtual void DrawStopButton(int state) = 0;
    // The song's button shown playing in the button view.
    virtual void ShowPlayingButton(int row) = 0;
    // The idle buttons and menus, and the playlist enabled again.
    virtual void ActivateIdleControls() = 0;
    virtual void EnablePlaylist() = 0;
    virtual CueLists Lists() const = 0;
    // The settings and state a stop reads.
    virtual bool StopLeavesSongSelected() const = 0;
    virtual bool ToneSounds() const = 0;
    // The loaded song's volume and tuning, and the global tuning.
    virtual int LoadedVolume() const = 0;
    virtual int LoadedTuning() const = 0;
    virtual int GlobalTuning() const = 0;

   protected:
    ~Host() = default;
  };

  SongPlayerEvents(Host& host, ShowEngine& show, ShowCueFiles& cues, ShowCueLoop& loop, IdleSong& idle)
      : host_(host), show_(show), cues_(cues), loop_(loop), idle_(idle) {}
  SongPlayerEvents(const SongPlayerEvents&) = delete;
  SongPlayerEvents& operator=(const SongPlayerEvents&) = delete;

  // A player began to sound: the song player, or the looper's second player
  // (whose song and row the looper chose; it takes the show's pace and the
  // loaded song's sound as the song player does).
  void PlayerPlays(ShowPlayer player);
  // The song's file gave out before its end: noted, and told a moment later.
  void NoteEarlyEnd(const StoppedPlayer& stopped);
  // A player stopped (the song player, or the looper's second player).
  void PlayerStopped(const StoppedPlayer& stopped);
  void ContinueWithNextSong();
  // The next song of the show, chosen, opened and started (on `today`).
  void LoadNextSong(const QDate& today);
  void CountPlay(int row, const QDate& date);
  // The show stops for `reason`; `row`, which played, loses its colour.
  void StopShowFrom(int row, StopReason reason);
  // One look of the wait for a loop's last pass to play out.
  void LookAtLastPass();

 private:
  void SetLoadedSound(ShowPlayer player);
  void PlaceCueLists(double position);
  void SelectOwn(int row);

  Host& host_;
  ShowEngine& show_;
  ShowCueFiles& cues_;
  ShowCueLoop& loop_;
  IdleSong& idle_;
};
