#pragma once
// The song information window's MIDI page: one line per MIDI channel of a
// MIDI song (on/off, instrument, transposition, volume). What the user
// changes goes into the edited row when the page is left and when the window
// closes; the closing also renders the song again for the main window's
// player when that player holds it and is not playing it.
#include <array>

#include "songinfo/ui/InfoPages.h"
#include "songinfo/MidiChannelSettings.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class SuperSlider;

class InfoMidiPage : public InfoPage {
 public:
  InfoMidiPage(InfoWindow* window, QWidget* content);

  // The readouts and sliders show the row's values.
  void Open() override;
  // The lines are filled from the row.
  void Shown() override;
  // The user's changes go into the row.
  void Left() override;
  // The user's changes go into the row; the main player's copy of the song
  // is rendered again.
  void Closing() override;

  // Writes the page's settings into the edited row, only when the user
  // changed something, and only the cells whose settings changed.
  void SaveMIDISettings();

  // Index k is MIDI channel k + 1.
  static constexpr int kLines = MidiChannelSettings::kChannelCount;
  std::array<QCheckBox*, kLines> TrackEnabled{};
  std::array<QComboBox*, kLines> MIDIInstrument{};
  std::array<SuperSlider*, kLines> TransposeSlider{};
  std::array<QLabel*, kLines> TransposeText{};
  std::array<SuperSlider*, kLines> VolumeSlider{};
  std::array<QLabel*, kLines> VolumeText{};
  std::array<QLabel*, kLines> ChannelLabel{};  // StaticText27 ... StaticText42
  std::array<QFrame*, kLines> Separator{};     // Separator2 ... Separator17

  // The user's changes (the controls' handlers).
  void TrackEnabled_Action(int k);
  void MIDIInstrument_Change(int k);
  void TransposeSlider_ValueChanged(int k);
  void VolumeSlider_ValueChanged(int k);

  // The settings the page shows.
  const MidiChannelSettings::Channels& Settings() const { return settings_; }

 private:
  MidiChannelSettings::Cells RowCells() const;
  bool RowExists() const;
  void ShowLine(int k);
  void MarkChanged();
  // The edited row's song, when it is the one in the main player and that
  // player is not playing: rendered again with the row's settings on the
  // media worker, and put into the player once there.
  void RenderLoadedSongAgain();

  MidiChannelSettings::Channels settings_{};
  MidiChannelSettings::Programs filePrograms_{};
  bool songIsMIDI_ = false;
  bool filled_ = false;       // the lines hold the row's settings
  bool userChanged_ = false;  // the user changed a setting since the last save
  // The row was the main window's loaded song before a save changed its
  // settings (which makes it a different song to the main window).
  bool wasLoadedSong_ = false;
};
