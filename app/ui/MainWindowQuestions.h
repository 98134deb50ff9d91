#pragma once
// The question windows' ties to the main window: where they put their
// answers and the playlist library they delete from.
#include "app/ui/QuestionWindows.h"

namespace platform {
class ListBox;
}

// The main window's properties (UseSubstituteFile, SubstituteAllFiles,
// ManuallyReplacedFile); all null while there is no main window.
FileReplaceAnswers MainWindowReplaceAnswers();

// The main window's playlist library, or null while there is none.
platform::ListBox* MainWindowPlaylistLibrary();
