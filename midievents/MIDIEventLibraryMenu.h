#pragma once
// The MIDI events editor's library menu and the deletion of an event file:
// which items the menu offers, what each one stands for, and removing an
// event's file from the events folder. Nothing is shown here; the window
// pops the menu up, asks before deleting and reports a failure.
#include <QString>
#include <optional>
#include <vector>

#include "platform/FileErrors.h"

namespace MIDIEventLibraryMenu {

enum class Command { Open, New, Delete };

struct Item {
  QString caption;  // begins with two blanks
  QString picture;  // the menu icon's picture name
  Command command;
};

// "  Open Event" and "  Delete Event" only while a library row is selected;
// "  New Event" always, between them.
std::vector<Item> Items(bool rowSelected);

// The command of a chosen item, found by its caption; nothing for any other text.
std::optional<Command> CommandFor(const QString& caption);

// The question asked before an event file is deleted.
QString DeleteQuestion(const QString& name);
QString DeleteDetail();  // "This action can not be undone."

// Deletes the event `name`'s file (name + ".mev" in the events folder).
// Written when the file is gone afterwards (a file already missing counts
// as gone); Failed, with the system's reason, when it is still there or the
// name is a folder's.
platform::SaveOutcome DeleteEventFile(const QString& name);

// The failure message for a file that could not be deleted.
QString DeleteFailureText(const QString& name);
QString DeleteFailureDetail();

}  // namespace MIDIEventLibraryMenu
