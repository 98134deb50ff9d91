// The main window's operations on the cue files of the selected playlist row.
#include "ui/mainwindow/RunWindow.h"

void RunWindowShowEngine::AddLightShow() {
  // Asks for a light show and attaches it to the selected row (show playback engine).
}

void RunWindowShowEngine::AddMIDIEvents() {
  // Asks for a MIDI event sequence and attaches it to the selected row (show playback engine).
}

void RunWindowShowEngine::AddHotkeys() {
  // Asks for a hotkey sequence and attaches it to the selected row (show playback engine).
}

void RunWindowShowEngine::ClearLightShow() {
  // Detaches the selected row's light show (show playback engine).
}

void RunWindowShowEngine::ClearMIDIEvents() {
  // Detaches the selected row's MIDI event sequence (show playback engine).
}

void RunWindowShowEngine::ClearHotkey() {
  // Detaches the selected row's hotkey sequence (show playback engine).
}

void RunWindowShowEngine::BuildLightshow() {
  // Opens the light-show editor on the selected row (show playback engine).
}

void RunWindowShowEngine::BuildMIDI() {
  // Opens the MIDI-event editor on the selected row (show playback engine).
}

void RunWindowShowEngine::BuildHotkeys() {
  // Opens the hotkey editor on the selected row (show playback engine).
}
