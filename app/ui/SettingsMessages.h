#pragma once
// What the user is told when the settings file cannot be written, or was
// found damaged or unreadable at start-up: the settings store itself shows
// nothing (app/PrefsStore), its callers tell through here.
#include "app/PrefsStore.h"
#include "platform/FileErrors.h"

namespace SettingsMessages {

// The moment a write of the settings failed; each tells what is lost, and
// waits for the user only where nothing else can be going on.
enum class Moment {
  Startup,      // the program's opening: waits for OK
  Preferences,  // the preferences window closed: does not wait
  RecentList,   // a file added to a recent list, perhaps while a show plays:
                // the stage notice, which neither waits nor takes the keys
  Quit,         // the program's end: waits for OK, before the program ends
};

// The texts of the message for a failed write: what happened, what is lost,
// and on a line of its own the settings file and the system's reason.
struct Texts {
  QString text;
  QString detail;
};
Texts NotSavedTexts(const platform::SaveOutcome& outcome, Moment moment);

// Tells the user that the settings could not be saved, and why. Nothing for
// a write that succeeded or had nowhere to go.
void TellNotSaved(const platform::SaveOutcome& outcome, Moment moment);

// Tells the user, once, at start-up, that the settings file was damaged
// (and where the damaged file was kept) or could not be read; nothing for a
// file read or made afresh. Waits for OK.
void TellOpened(const PrefsStore::Opened& opened);

}  // namespace SettingsMessages
