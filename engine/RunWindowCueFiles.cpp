// The main window's operations on the cue files of the selected playlist row.
#include "ui/mainwindow/RunWindow.h"

void RunWindow::AddLightShow() {
  // Asks for a light show and attaches it to the selected row (show playback engine).
}

void RunWindow::AddMIDIEvents() {
  // Asks for a MIDI event sequence and attaches it to the selected row (show playback engine).
}

void RunWindow::AddHotkeys() {
  // Asks for a hotkey sequence and attaches it to the selected row (show playback engine).
}

void RunWindow::ClearLightShow() {
  // Detaches the selected row's light show (show playback engine).
}

void RunWindow::ClearMIDIEvents() {
  // Detaches the selected row's MIDI event sequence (show playback engine).
}

void RunWindow::ClearHotkey() {
  // Detaches the selected row's hotkey sequence (show playback engine).
}

void RunWindow::BuildLightshow() {
  // Opens the light-show editor on the selected row (show playback engine).
}

void RunWindow::BuildMIDI() {
  // Opens the MIDI-event editor on the selected row (show playback engine).
}

void RunWindow::BuildHotkeys() {
  // Opens the hotkey editor on the selected row (show playback engine).
}
