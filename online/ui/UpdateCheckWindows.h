#pragma once
// What the update check shows (VersionChecker): the update window for a
// newer version, and the messages of a check the user asked for.
namespace UpdateCheckWindows {

// Installs them as VersionChecker::ShowUpdateWindow (the update window,
// modal) and VersionChecker::ShowMessage (an alert that waits for OK).
void Install();

}  // namespace UpdateCheckWindows
