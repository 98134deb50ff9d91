#pragma once
// What a song file is: its media kind, whether it is playable at all, the
// channel count, sample size and sample rate of AIFF and WAVE files, and its
// name without extension.
//
// Kinds are told by the name's extension and, failing that, by the file-type
// entries the file fits. Linux files carry no type codes, so nothing here
// compares one.
#include <QString>

#include "platform/FolderItem.h"

namespace GlobalMethods {

// Facts of the last GetAIFFInfo or GetWAVEInfo call; all 0 when nothing
// could be read. Written and read on the user-interface thread only.
extern qint32& NumberOfAudioChannelsInfo;
extern qint32& AudioSampleSizeInfo;
extern double& AudioSampleRateInfo;

// "MIDI", "MP3", "AIFF", "Wave", "Movie" or "Unknown": the first of the kind
// tests below that holds, in that order ("Unknown" for none). These texts are
// part of the song database's key, letter for letter.
QString GetFileType(const platform::FolderItem& item);

// Kind tests: the name ends with one of the kind's endings, or else the file
// fits one of the kind's file-type entries (letter case ignored everywhere).
// None is false; folders are not excluded. A ".m4a" name is never MIDI.
// These keep no state and may be called from any thread.
bool IsLibraryFileMIDI(const platform::FolderItem& item);
bool IsLibraryFileMP3(const platform::FolderItem& item);
bool IsLibraryFileAIFF(const platform::FolderItem& item);
bool IsLibraryFileWave(const platform::FolderItem& item);
bool IsLibraryFileMovie(const platform::FolderItem& item);

// A reject test: true when the item is NOT a playable media file. Folders are
// never rejected. A file is kept when its last four or last five characters
// are, whole, one of the playable extensions (".qt" is therefore never
// matched by a longer name).
bool VerifyFileType(const platform::FolderItem& item);

// Read the first 41 bytes of an AIFF (big-endian) or WAVE (little-endian)
// file into the three facts above, taking the format chunk to start right
// after the 12-byte file header. Bytes past the end count as 0. A file that
// does not begin with the format's file header, or whose sample rate lies
// outside 1 kHz to 768 kHz (a damaged header), gives no facts.
void GetAIFFInfo(const platform::FolderItem& item);
void GetWAVEInfo(const platform::FolderItem& item);

// The name without a three-character extension ("Intro.mp3" -> "Intro",
// "Intro.aiff" stays whole). "" for none and for a folder, except an
// application package ("Player.app" -> "Player").
QString ExtensionStripped(const platform::FolderItem& item);

}  // namespace GlobalMethods
