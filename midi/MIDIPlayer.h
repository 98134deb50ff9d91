#pragma once
// The MIDI song player module: the parsed tables (a Standard MIDI File read
// into time-ordered events), the temporary copy the movie player plays, the
// hand-over to the live tables, and the messages it sends outside a song.
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

#include "midi/StandardMIDIFile.h"
#include "platform/FolderItem.h"

namespace MIDIPlayer {

// --- buffered tables: filled by ParseMIDIFile ----------------------------
extern std::vector<qint32> MIDIClockBuffered;
extern std::vector<double> TimesBuffered;
extern std::vector<qint32> EventTypeBuffered;
extern std::vector<qint32> ChannelsBuffered;
extern std::vector<qint32> MIDIParam1Buffered;
extern std::vector<qint32> MIDIParam2Buffered;
extern std::vector<qint32> ConductorTimeBuffered;
extern std::vector<qint32> TempoListBuffered;
extern std::vector<double> TempoTimeBuffered;
extern qint32 MIDIFileTypeBuffered;
extern qint32 TrackCountBuffered;
extern qint32 TimeIncrementBuffered;
extern std::vector<qint32> ChannelVolumeBuffered;

// Lyric and text events of the last parse, in file order (entry 0 a dummy).
extern std::vector<QString> Lyric;
extern std::vector<double> LyricTimes;
extern std::vector<qint32> LyricEventClock;
extern std::vector<qint32> LyricChannel;

// --- live tables: copied from the buffered set by SwitchBuffer -------------
extern std::vector<double> Times;
extern std::vector<qint32> EventType;
extern std::vector<qint32> Channels;
extern std::vector<qint32> MIDIParam1;
extern std::vector<qint32> MIDIParam2;
extern std::vector<qint32> MIDIClock;
extern std::vector<qint32> TempoList;
extern std::vector<double> TempoTime;
extern std::vector<qint32> ConductorTime;
extern std::vector<qint32> ChannelVolume;
extern qint32 MIDIFileType;
extern qint32 TimeIncrement;

// --- coordination ---------------------------------------------------------
extern QString CurrentParsedMIDIFile;  // reference of the file parsed last to its end
extern std::atomic<bool> Parsing;
extern std::atomic<bool> BufferSwapIncomplete;
extern qint32 IndexOfWaitingSong;
// Why the last parse failed ("" when it succeeded or was skipped).
extern QString LastParseError;

// The song of the buffered tables as one immutable object, identified by
// its file; the player takes this, never a playlist row index.
std::shared_ptr<const ParsedSong> BufferedSong();
// The song the live tables hold (set by SwitchBuffer); null before the first switch.
std::shared_ptr<const ParsedSong> LiveSong();

// Reads the file into the buffered tables. A malformed file leaves an empty
// song (dummy entries and the default tempo) and sets LastParseError.
void ParseMIDIFile(const platform::FolderItem& file);
// Same as above with the channel volumes given (the main window passes its
// selected row's volumes); used where there is no main window.
void ParseMIDIFile(const platform::FolderItem& file, const QString& channelVolumesText);
// The parse of a playlist row's song: as above, and a song that parsed
// becomes CurrentParsedMIDIFile, so that asking again reads nothing.
void ParseMIDIFileOfRow(const platform::FolderItem& file, const QString& channelVolumesText);

// For channel 1-16, from the buffered tables (see the overload on ParsedSong).
int GetTracksInstrument(int channel);

// Writes "Temp" + title + ".mid" into the program's private temporary folder
// from the buffered tables and the row settings. Returns the file, or none
// when the title cannot be part of a file name or the write failed.
platform::FolderItem CreateMIDIFile(const QString& songTitle, const MIDIRowSettings& settings);
// Writes the copy for the main window's selected row.
void CreateMIDIFile();
// Deletes the temporary copies ("Temp*.mid") of the private temporary folder.
void DeleteTemporaryMIDIFiles();

// Copies the buffered set over the live set.
void SwitchBuffer();
// Copies it only when the buffered song was read from the file with that
// persistent reference; false (and nothing copied) when another song, or
// none, is buffered. The player uses this so that it never starts a song
// other than the one it was asked to play.
bool SwitchBuffer(const QString& expectedFile);

// --- the song destination and the song-start and panic messages ----------

// Destination index of MIDI songs in the MIDI output layer; -1 when MIDI
// songs are played by the movie player.
extern std::atomic<qint32> MIDIFileDestination;
extern std::atomic<bool> SendMIDIPreEventsFlag;
extern std::atomic<bool> SendMIDINotesOffFlag;

// Looks the preferred song destination up by name (without regard to case)
// in the destination dictionary and reads the two playback switches.
void SetMIDIFileDestination();

// Note-off for every note on every channel to the MIDI song destination.
void SendAllMIDINotesOff();
// Reset-all-controllers on channels 1 to 16 to the MIDI song destination.
void SendMIDIChannelResets();
// Silences and resets the destination and starts the MIDI output layer again.
void ResetMIDISystem();

// Controller 7 on channels 1-16 to the song destination: ChannelVolume(k)
// scaled by volume percent. Nothing when there is no song destination.
void SetMIDIChannelVolumes(qint32 volume);
// Sends again every control change and program change of the live tables
// before event startEvent, through the song player's output, at once;
// controller 7 scaled by the playing row's volume (column 5).
void SendMIDIPreEvents(qint32 startEvent);
// The same, with the playing row's volume given.
void SendMIDIPreEvents(qint32 startEvent, double rowVolume);
// Two passes of note-off for every note on every channel, then the controller
// reset, through the song player's output; nothing when it is not set up.
void SendAllMIDINotesOffCM();

}  // namespace MIDIPlayer
