#pragma once
// The audio looper's decisions: every song of a show plays under it on one
// of the two players. It loops the loop endings (the media engine wraps
// without a gap), resets the cue lists at each wrap, plays the last pass out
// after a stop request, arms the next song, waiting in the idle player, to
// start at the frame after the last pass's last, and hands the show over to
// it (or to the external MIDI destination). The looper's timer
// (SoundLooper) raises the events; the window carries out the steps on its
// players (ShowPlayers) and controls (Host).
#include <QString>
#include <cstdint>
#include <optional>

#include "engine/PlayerRoles.h"
#include "engine/ShowPlayers.h"
#include "engine/ShowEngine.h"

class AudioEndingTimer;
class IdleSong;
class SoundLooper;

class AudioLooper {
 public:
  class Host {
   public:
    // The end of a song on `player`, once the looper has let go of it.
    virtual void PlayerStopped(ShowPlayer player) = 0;

    // --- the looper's two seats (its timer's players) --------------------------
    // None before the looper first started.
    virtual std::optional<ShowPlayer> SoundingSeat() const = 0;
    virtual std::optional<ShowPlayer> NextSeat() const = 0;
    virtual void Seat(ShowPlayer sounding, ShowPlayer next) = 0;

    // --- the playlist and the window's other steps ---------------------------
    virtual QString EndingModeOf(int row) const = 0;
    virtual int SelectedRow() const = 0;
    virtual int RowCount() const = 0;
    virtual void SelectRow(int row) = 0;
    virtual QString SongKeyOf(int row) const = 0;
    // The selected row's song goes to the external MIDI destination.
    virtual bool PlaysMIDIExternally() = 0;
    // The song player takes the loaded song's volume and tuning as the
    // song pop-ups show them.
    virtual void ApplyLoadedSongSettings() = 0;
    // The stop command, as the transport gives it.
    virtual void StopCommand() = 0;
    virtual void EndPlayButtonFlash() = 0;
    // The song handed over to is made ready in the idle player (false: it
    // cannot be opened), and the rows passed over on the way told.
    virtual bool HoldInIdlePlayer(int row) = 0;
    virtual void TellPassedOver(int row, const ShowEngine::PassedOver& passed) = 0;
    // `row` shows as playing (its button), `oldRow` (-1 for none) no more.
    virtual void ShowPlayingRow(int row, int oldRow) = 0;
    // `row` loses its playing colour.
    virtual void RedrawRow(int row) = 0;
    virtual void CountPlay(int row) = 0;
    virtual void CheckEndingMenu() = 0;
    // The song `player` sounds is the loaded one: the row's key and its length.
    virtual void SongLoadedFrom(int row, ShowPlayer player) = 0;
    // The cue lists and lyrics of the selected row, for the song handed
    // over to; the line of the song before stays until this one is heard.
    virtual void ReadCuesOfHandedOver() = 0;
    virtual void UpdateDisplayInfo() = 0;
    // False when it cannot sound (the musician has been told why).
    virtual bool StartMIDIExternally() = 0;
    virtual void StopShowFrom(int row, StopReason reason) = 0;

   protected:
    ~Host() = default;
  };

  // `looper` and `ending` are the window's timers, made after this;
  // `stopRequested` is the stop command's ask to the looper.
  AudioLooper(ShowPlayers& players, Host& host, ShowEngine& show, IdleSong& idle, SoundLooper* const& looper,
              AudioEndingTimer* const& ending, bool& stopRequested)
      : players_(players), host_(host), show_(show), idle_(idle), looper_(looper), ending_(ending), stopRequested_(stopRequested) {}
  AudioLooper(const AudioLooper&) = delete;
  AudioLooper& operator=(const AudioLooper&) = delete;

  // --- the looper's events ----------------------------------------------------
  // The playing song (or one started now) is taken over.
  void InitializeLooper();
  // Its seats follow the show's roles; a pass begins.
  void LoopingStarted();
  // One tick while a song plays under it.
  void Action();
  void AudioIsStopping();
  // The pass is over: the song stops, or the show hands over to the next.
  void AudioLoopInstanceComplete();
  // The looper lets go: the song player takes the song back, and the stop
  // command ends it by its ending mode.
  void LooperIsFinishing();
  void LoopingOff();

  // Arms or disarms the idle player's start right after the sounding song's last frame.
  void FollowOnWithNextSong(bool playerStopped);
  // The same for a song just put into `idle` while the looper owns playback.
  void ArmNewIdleSong(ShowPlayer idle);
  // `player` ran out, and the next song, armed to follow it, sounds from the
  // next frame: the show hands over now. False when that is not so.
  bool HandOverAtRunOut(ShowPlayer player);
  // The song stops after its pass.
  void FinishLoop();
  // Stops the sounding player; while the looper finishes, a player that has
  // already run out is ended as if it had stopped now.
  void StopSongPlayer();
  // The player the song handed over to waits in (none before the looper first started).
  std::optional<ShowPlayer> NextSeat() const { return host_.NextSeat(); }

 private:
  void SetSeatsLooping(bool on);
  void StartIdlePlayer(const ShowEngine::NextSong& next, int oldRow);
  void HandOverToExternalMIDI(const ShowEngine::NextSong& next, int oldRow);

  ShowPlayers& players_;
  Host& host_;
  ShowEngine& show_;
  IdleSong& idle_;
  SoundLooper* const& looper_;
  AudioEndingTimer* const& ending_;
  bool& stopRequested_;
};
