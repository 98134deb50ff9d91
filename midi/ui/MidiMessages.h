#pragma once
// What the user is told about the MIDI system: the MIDI layer itself shows
// nothing and reports what happened; these are its messages.
#include <QString>

namespace MidiMessages {

// The refused client, once per run (MidiSystem::ReportSetUpFailure):
// "Couldn't create a MIDI Client..." over the system's reason.
void ShowSetUpFailure(const QString& error);
// Installs ShowSetUpFailure as the MIDI system's set-up failure notice.
void Install();

// The MIDI menu's "Launch MIDI Control Panel": starts the MIDI set-up
// program (MidiLink::MidiLinkControlPanel); when none is installed, says
// so ("No MIDI set-up program is installed.") and which to install.
void LaunchMIDIControlPanel();

}  // namespace MidiMessages
