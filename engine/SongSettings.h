#pragma once
// A song's settings changed while the window shows it: its volume and tuning
// from their pop-ups' sliders, the global tuning from the header's slider,
// its ending mode from the Ending menu. SongSettingRules works out what
// changes; this carries it out in its order through the window's steps: the
// row's cell, the players, the external MIDI song, the modified mark, the
// song database and the drawing.
#include <QString>

#include "engine/PlayerRoles.h"
#include "engine/SongSettingRules.h"

class SongSettings {
 public:
  class Host {
   public:
    // The window's state a change depends on.
    virtual SongSettingRules::Situation Situation() = 0;
    virtual QString Cell(int row, int column) = 0;
    virtual void SetCell(int row, int column, const QString& text) = 0;
    virtual void RedrawCell(int row, int column) = 0;
    // The show's two movie players (the song player and the looper's
    // second), the one heard, and whether the idle one holds `row`'s song
    // too (a loop's pass) rather than the song that waits to follow on: a
    // song listed twice is another row's song on its other row.
    virtual void SetPlayerVolume(ShowPlayer player, int volume) = 0;
    virtual void SetPlayerRate(ShowPlayer player, double rate) = 0;
    virtual ShowPlayer SoundingPlayer() = 0;
    virtual bool IdlePlayerHolds(int row) = 0;
    // The row whose song waits in the idle player; -1: none.
    virtual int IdleSongRow() = 0;
    virtual bool SongPlayerHoldsSong() = 0;
    // What the window holds of the loaded song, and the global tuning.
    virtual void SetLoadedVolume(int value) = 0;
    virtual void SetLoadedTuning(int value) = 0;
    virtual void SetGlobalTuning(int steps) = 0;
    // The open playlist has changes to save.
    virtual void MarkToBeSaved() = 0;
    virtual void SaveToDatabase(int row) = 0;
    virtual void DrawVolume() = 0;
    virtual void DrawTuning() = 0;
    virtual void DrawHeader() = 0;
    // The external MIDI song player plays (it reads the playing row's
    // settings anew when told).
    virtual bool ExternalMIDIPlays() = 0;
    virtual void RefreshPlayingRow() = 0;
    virtual void MIDINotesOff() = 0;
    // The Ending menu's row, its checks, and the looper taking a loop over.
    virtual int EndingMenuRow() = 0;
    virtual void CheckEndingMenu(int row) = 0;
    virtual bool LooperPlays() = 0;
    virtual void LooperTakesLoopOver() = 0;
    virtual void RefreshNextSongDisplay() = 0;
    // The window is marked modified and Save offered.
    virtual void OfferSave() = 0;

   protected:
    ~Host() = default;
  };

  explicit SongSettings(Host& host) : host_(host) {}
  SongSettings(const SongSettings&) = delete;
  SongSettings& operator=(const SongSettings&) = delete;

  void ApplyVolume(int sliderValue);
  void ApplyTuning(int sliderValue);
  void GlobalTuningChanged(int steps);
  void SetEndingMode(const QString& mode);
  // The volume pedals' step on `row`'s volume (0-256), in the players that
  // hold that row's song.
  void SetRowVolume(int row, int volume);

 private:
  // The players a change of `row` is heard in: outside a show both; during
  // one the sounding player, and the idle one only when it holds that song.
  using Players = FollowingPlayers;
  Players PlayersOf(const SongSettingRules::Situation& s, int row);
  void SetVolume(Players players, int volume);
  void SetRate(Players players, double rate);
  void WriteCell(const SongSettingRules::Change& c, int column);
  void RetuneExternalMIDI();
  Host& host_;
};
