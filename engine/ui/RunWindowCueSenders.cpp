// The single cues the main window fires: a pedal's light scene, MIDI event
// and hotkey, and the three ending cues of the row whose song stopped.
// Every failure is silent: a show goes on whatever a cue could not do.
#include "engine/CueSenders.h"
#include "platform/Clock.h"
#include "platform/ListBox.h"
#include "platform/Timer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Only the stored reference itself: a stop must never search or ask.
platform::FolderItem EndingCueFile(const platform::ListBox& playlist, int row, int column) {
  return ResolveSavedFileReference(playlist.Cell(row, column), false);
}

}  // namespace

void RunWindowShowEngine::SendEndingEvents() {
  const int row = IndexOfPlayingSong;
  if (row < 0) return;
  // Each cell is read when its turn comes, after the cue before has fired.
  SendLightSceneFromFile(EndingCueFile(*Playlist, row, PlaylistRow::LightSceneEnding));
  SendMIDIEventFromFile(EndingCueFile(*Playlist, row, PlaylistRow::MIDIEventEnding));
  SendHotkeyEventFromFile(EndingCueFile(*Playlist, row, PlaylistRow::HotkeyEventEnding));
}

void RunWindowShowEngine::SendLightSceneFromFile(const platform::FolderItem& file) {
  const qint64 now = platform::Clock::NowMicroseconds();
  if (CueSenders::ApplyEndingScene(CueSenders::ReadSceneCue(file), now)) StartLightshowSender(now);
}

void RunWindowShowEngine::SendMIDIEventFromFile(const platform::FolderItem& file) {
  if (const std::optional<QStringList> lines = CueSenders::ReadMIDIEventLines(file))
    CueSenders::SendMIDI(CueSenders::MIDISendsOf(*lines));
}

void RunWindowShowEngine::SendHotkeyEventFromFile(const platform::FolderItem& file) {
  CueSenders::SendHotkeyCue(CueSenders::ReadHotkeyCue(file));
}

void RunWindowShowEngine::SendLightScene(int slot) {
  const qint64 now = platform::Clock::NowMicroseconds();
  if (CueSenders::ApplyPedalScene(slot, now)) StartLightshowSender(now);
}

void RunWindowShowEngine::SendMIDISequence(int slot) {
  CueSenders::SendMIDI(CueSenders::MIDISendsOf(CueSenders::PedalMIDIEventLines(slot)));
}

void RunWindowShowEngine::SendHotkey(int slot) { CueSenders::SendHotkeyCue(CueSenders::PedalHotkeyCue(slot)); }
