#pragma once
// Song files and a fresh song library for the playlist tests.
#include <QByteArray>
#include <QString>

#include "platform/FolderItem.h"

namespace songfiles {
// A format-0 Standard MIDI File: program 5 on channel 1, a drum note on
// channel 10, a note on channel 1; nothing on the other channels.
QByteArray MakeMidi();
// Writes a song of `seconds` below the test home: ".wav" and ".aiff" exact,
// ".mp3" encoded with an ID3v1 tag (artist "The Band", genre 17), ".mid" the
// MIDI file above. Returns the file.
platform::FolderItem WriteSong(const QString& relativePath, double seconds = 2.0);
}  // namespace songfiles

namespace songlibrary {
// Makes <home>/Music the audio folder and creates and opens a new database
// there. Returns the audio folder.
platform::FolderItem Fresh();
}  // namespace songlibrary
