/*
 * Hands the shared delete confirmation its question, its failure text and a delete action that
 * holds its own copy of the name.
 */
#include "midievents/ui/AlertDeleteMIDI.h"

#include "midievents/MIDIEventLibraryMenu.h"

AlertDeleteMIDI::AlertDeleteMIDI(const QString& name, platform::ListBox* library)
    : DeleteConfirmation(QStringLiteral("AlertDeleteMIDI"),
                         {MIDIEventLibraryMenu::DeleteQuestion(name), MIDIEventLibraryMenu::DeleteFailureText(name)},
                         [name] { return MIDIEventLibraryMenu::DeleteEventFile(name); }, library) {}
