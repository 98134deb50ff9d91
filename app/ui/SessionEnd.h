#pragma once
// The ways the program is asked to end from outside: the signals of a
// logout, a shutdown, a closed terminal or Ctrl+C take the path of File >
// Quit (what it saves is saved, the windows with unsaved work ask, the
// settings' lock and the temporary folder are freed); the desktop session's
// request to save is answered as a quit saves, without closing anything.
namespace SessionEnd {

// From the end of the opening on, while the main window exists.
void Install();

// The quit a signal asks for: File > Quit of the main window. A signal that
// comes while that quit asks its questions changes nothing (the question
// stays up); after a quit the user cancelled, the next signal asks again.
void QuitAsAsked();

// The desktop session's save request: the main window saves what a quit
// saves; with `mayAsk` (the session let the program ask) the windows with
// unsaved work ask, and the settings that cannot be written are told. False
// when the user keeps work and the session's end is to be refused.
bool SaveForSession(bool mayAsk);

}  // namespace SessionEnd
