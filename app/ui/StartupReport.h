#pragma once
// A start-up timing report for the benchmarks. With QUORVANE_STARTUP_REPORT
// set in the environment the program watches its own start-up and, once the
// main window has been drawn for the first time, writes one line to its
// standard output and quits:
//   startup main=<ns> splash-shown=<ns> splash-closed=<ns> window-drawn=<ns>
// each the monotonic clock (CLOCK_MONOTONIC, nanoseconds) when that stage was
// reached; a stage not seen reads -1. Set to "keep", it writes the line and
// goes on running. Without the variable it does nothing.
#include <QtGlobal>

namespace StartupReport {

// The monotonic clock now, in nanoseconds.
qint64 Now();
// Call once the application object exists; `mainEntered` is Now() read as
// main() began.
void InstallIfAsked(qint64 mainEntered);

}  // namespace StartupReport
