// The single cues the main window fires: a pedal's light scene, MIDI event
// and hotkey, and the three ending cues of the row whose song stopped, those
// from what was read ahead. Every failure is silent: a show goes on whatever
// a cue could not do.
#include "engine/CueSenders.h"
#include "engine/LightSender.h"
#include "engine/ShowCueFiles.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindowShowEngine::SendEndingEvents() { Cues.SendEndingCuesOf(IndexOfPlayingSong, ShowIsRunning, Lights); }

void RunWindowShowEngine::SendLightSceneFromFile(const platform::FolderItem& file) {
  Lights.SendScene(CueSenders::ReadSceneCue(file));
}

void RunWindowShowEngine::SendMIDIEventFromFile(const platform::FolderItem& file) {
  if (const std::optional<QStringList> lines = CueSenders::ReadMIDIEventLines(file))
    CueSenders::SendMIDI(CueSenders::MIDISendsOf(*lines));
}

void RunWindowShowEngine::SendHotkeyEventFromFile(const platform::FolderItem& file) {
  CueSenders::SendHotkeyCue(CueSenders::ReadHotkeyCue(file));
}

void RunWindowShowEngine::SendLightScene(int slot) { Lights.SendPedalScene(slot); }

void RunWindowShowEngine::SendMIDISequence(int slot) {
  CueSenders::SendMIDI(CueSenders::MIDISendsOf(CueSenders::PedalMIDIEventLines(slot)));
}

void RunWindowShowEngine::SendHotkey(int slot) { CueSenders::SendHotkeyCue(CueSenders::PedalHotkeyCue(slot)); }
