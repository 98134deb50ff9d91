#pragma once
// The application object's events that show windows: the opening that brings
// up every subsystem and the main window, the closing, the report of an
// exception that nothing handled, and the Lyric Window command.
#include "app/Main.h"

namespace MainEvents {

// Start-up, in the order the program depends on; see MainStartup.cpp.
Main::Startup Event_Open(Main& app);
// Writes the preferences file when the application closes.
void Event_Close(Main& app);
// An exception that nothing handled: offers to save an error report; the
// program goes on. Returns true (handled) on every path.
bool Event_UnhandledException(Main& app, const ErrorReport::UnhandledError& error);
// The Lyric Window command, answered whichever window is in front: opens a
// new lyric window. Returns false.
bool LyricsSeparateWindow_Action(Main& app);

}  // namespace MainEvents
