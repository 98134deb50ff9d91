// The single cues the main window fires: a pedal's light scene, MIDI event
// and hotkey, and the three ending cues of the row whose song stopped, those
// from what was read ahead. Every failure is silent: a show goes on whatever
// a cue could not do.
#include "engine/CueSenders.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindowShowEngine::SendEndingEvents() {
  const int row = IndexOfPlayingSong;
  if (row < 0) return;
  // Read with the song's other cue files and taken at its start: the stop
  // goes to no disk. Without such a reading a show's stop sends none of
  // them (the scene still cuts the running fades short); with no show
  // running the files are read now.
  std::optional<EndingCues> ending = Cues.TakenEndingCuesOf(row);
  if (!ending && !ShowIsRunning) ending = ReadEndingCues(CueCellsOf(row));
  if (!ending) ending.emplace();
  SendEndingScene(ending->scene);
  if (ending->midiEventLines) CueSenders::SendMIDI(CueSenders::MIDISendsOf(*ending->midiEventLines));
  CueSenders::SendHotkeyCue(ending->hotkey);
}

void RunWindowShowEngine::SendEndingScene(const std::optional<CueSenders::SceneCue>& scene) {
  const qint64 now = platform::Clock::NowMicroseconds();
  if (CueSenders::ApplyEndingScene(scene, now)) Lights.Start(now);
}

void RunWindowShowEngine::SendLightSceneFromFile(const platform::FolderItem& file) {
  SendEndingScene(CueSenders::ReadSceneCue(file));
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
  if (CueSenders::ApplyPedalScene(slot, now)) Lights.Start(now);
}

void RunWindowShowEngine::SendMIDISequence(int slot) {
  CueSenders::SendMIDI(CueSenders::MIDISendsOf(CueSenders::PedalMIDIEventLines(slot)));
}

void RunWindowShowEngine::SendHotkey(int slot) { CueSenders::SendHotkeyCue(CueSenders::PedalHotkeyCue(slot)); }
