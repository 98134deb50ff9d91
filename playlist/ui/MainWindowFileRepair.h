#pragma once
// Repairs of missing files tied to the main window: its answers, its
// floating windows, and its playlist, marked for saving when a repair
// changed it.
#include "playlist/SavedFileReference.h"

// The repair context of the main window: its answers (all null while there
// is no main window), its floating windows closed around a question, and its
// open playlist (a file, not a built-in view) marked modified by a
// substitution.
FileRepairContext MainWindowFileRepairContext();

// ValidateEventFiles on the main window's Playlist with its repair context:
// a change is written to the song database while a built-in view (library
// row below 4, or none) is shown, else the open playlist is marked modified.
void ValidateEventFilesOnPlaylist(int row);
