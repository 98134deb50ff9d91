#pragma once
// The song information window's Events page: the cue files of the row: the six files, each with Change... and Remove.
#include <array>

#include "songinfo/CueFileCells.h"
#include "songinfo/ui/InfoPages.h"

class QLabel;
class QPushButton;

class InfoEventsPage : public InfoPage {
 public:
  InfoEventsPage(InfoWindow* window, QWidget* content);

  // The page's share of the window's opening: the six names, from the
  // edited row's cells.
  void Fill() override;

  // The six value labels, in the order of CueFileCells::Slots().
  QLabel* Lightshow = nullptr;
  QLabel* MIDISequence = nullptr;
  QLabel* HotkeySequence = nullptr;
  QLabel* LightSceneEndText = nullptr;
  QLabel* MIDIEventEndText = nullptr;
  QLabel* HotkeyEventEndText = nullptr;

  QPushButton* ChangeLightshowButton = nullptr;
  QPushButton* ChangeMIDISeqButton = nullptr;
  QPushButton* ChangeHotkeySeqButton = nullptr;
  QPushButton* ChangeSceneButton = nullptr;
  QPushButton* ChangeMIDIEventButton = nullptr;
  QPushButton* ChangeHotkeyButton = nullptr;
  QPushButton* RemoveLightShowButton = nullptr;
  QPushButton* RemoveMIDISequenceButton = nullptr;
  QPushButton* RemoveHotkeySequenceButton = nullptr;
  QPushButton* RemoveEndingLightSceneButton = nullptr;
  QPushButton* RemoveEndingMIDIEventButton = nullptr;
  QPushButton* RemoveEndingHotkeyButton = nullptr;

  QLabel* ValueLabel(CueFileCells::CueFile file) const;

  // A Change... button: the main window's attach operation for the edited
  // row, then the name the row's cell now gives, and the change kept.
  // Nothing while a show plays: the file dialog and the reading of the
  // chosen file would run on the show's thread.
  void Change(CueFileCells::CueFile file);
  // The Change... buttons are off while a show plays, as the main window's
  // Add commands are; the main window's menu changes tell of its start and stop.
  void FollowShow();
  // A Remove button: the row's cell emptied (and the loaded song's cue list
  // of a running sequence), then the change kept.
  void Remove(CueFileCells::CueFile file);

  void ChangeLightshowButton_Action() { Change(CueFileCells::CueFile::LightShow); }
  void ChangeMIDISeqButton_Action() { Change(CueFileCells::CueFile::MIDISequence); }
  void ChangeHotkeySeqButton_Action() { Change(CueFileCells::CueFile::HotkeySequence); }
  void ChangeSceneButton_Action() { Change(CueFileCells::CueFile::LightScene); }
  void ChangeMIDIEventButton_Action() { Change(CueFileCells::CueFile::MIDIEvent); }
  void ChangeHotkeyButton_Action() { Change(CueFileCells::CueFile::HotkeyEvent); }
  void RemoveLightShowButton_Action() { Remove(CueFileCells::CueFile::LightShow); }
  void RemoveMIDISequenceButton_Action() { Remove(CueFileCells::CueFile::MIDISequence); }
  void RemoveHotkeySequenceButton_Action() { Remove(CueFileCells::CueFile::HotkeySequence); }
  void RemoveEndingLightSceneButton_Action() { Remove(CueFileCells::CueFile::LightScene); }
  void RemoveEndingMIDIEventButton_Action() { Remove(CueFileCells::CueFile::MIDIEvent); }
  void RemoveEndingHotkeyButton_Action() { Remove(CueFileCells::CueFile::HotkeyEvent); }

 private:
  void ShowCell(CueFileCells::CueFile file);
  bool ShowPlays() const;
  std::array<QLabel*, 6> values_{};
};
