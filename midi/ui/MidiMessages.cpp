/*
 * Alerts for two MIDI failures: Install hands ShowSetUpFailure to MidiSystem as a callback, while
 * LaunchMIDIControlPanel checks its own call's result.
 */
#include "midi/ui/MidiMessages.h"

#include "app/ui/AlertWindows.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"

namespace MidiMessages {

void ShowSetUpFailure(const QString& error) {
  ShowAlert(QStringLiteral("Couldn't create a MIDI Client..."),
            QStringLiteral("The MIDI system could not be opened (%1). The program goes on without MIDI output.").arg(error));
}

void Install() { MidiSystem::InstallSetUpFailureNotice(&ShowSetUpFailure); }

void LaunchMIDIControlPanel() {
  // A result of 0 ends the method silently; any other value brings up the alert.
  if (MidiLink::MidiLinkControlPanel(0) == 0) return;
  ShowAlert(QStringLiteral("No MIDI set-up program is installed."),
            QStringLiteral("Install a MIDI patch-bay program (patchage, qjackctl or aconnectgui) to connect MIDI devices."));
}

}  // namespace MidiMessages
