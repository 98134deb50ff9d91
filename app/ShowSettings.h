#pragma once
// Module switches of GlobalMethods that the main window's opening reads from
// the preferences and the rest of the program consults.
namespace GlobalMethods {

// "Show Time Remaining in Set List" (preference "ShowTimeRemaining").
extern bool& ShowTimeRemaining;
// The stop button's alternative behaviour (preference "StopBehavior1").
extern bool& StopButtonBehavior1;
// Set once the main window's quit has begun; never cleared.
extern bool& ProgramIsQuitting;

}  // namespace GlobalMethods
