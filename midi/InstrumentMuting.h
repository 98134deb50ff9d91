#pragma once
// Muting a MIDI song's channels by General MIDI instrument: each channel
// follows the box of the program it starts with, the drum channel follows
// the drum box, and the result is the playlist row's channel enable text
// (16 fields "1" or "0" joined by ","). The passes read each song into a
// song of their own, so the player's buffered song stays as it was.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <vector>

#include "midi/StandardMIDIFile.h"
#include "platform/FolderItem.h"

namespace platform {
class CellTable;
}

namespace InstrumentMuting {

constexpr int kInstrumentCount = 128;
constexpr int kChannelCount = 16;
constexpr qint32 kDrumChannel = 10;

// The playlist row's cells the passes use: the song file's saved reference
// and the channel enable text.
constexpr int kSongFileColumn = 6;
constexpr int kTrackEnableColumn = 12;

// The 128 General MIDI instrument names, program 0 first, as one text with
// the names separated by "%".
const QString& InstrumentNameText();
// That text split at "%": entry i names program i.
QStringList InstrumentNames();

// Which boxes are checked: one per program, and the drum channel's.
struct InstrumentChoice {
  std::array<bool, kInstrumentCount> Instrument;
  bool DrumTrack = true;

  InstrumentChoice() { Instrument.fill(true); }
};

// For channels 1-16 at index channel - 1: the program the channel starts
// with. A channel that plays without any program change plays the default
// program 0, and so does the drum channel once it has any event; -1 for a
// channel without events.
std::array<qint32, kChannelCount> ChannelStartPrograms(const MIDIPlayer::ParsedSong& song);

// The channel enable text: channel 10 follows the drum box whatever its
// program; every other channel follows the box of its program; a channel
// without a program (no events) is "0".
QString ChannelEnableText(const std::array<qint32, kChannelCount>& startPrograms, const InstrumentChoice& choice);

// The file a playlist row's saved reference names, taken as the persistent
// reference alone (no path, no same-named file, no question); none when it
// does not lead to an existing file.
platform::FolderItem ResolveSongFile(const QString& savedReference);
// True for a song file whose kind is MIDI.
bool IsMIDISong(const platform::FolderItem& file);

// Reads the song file and builds its enable text. A file that cannot be
// read, or that is not a valid MIDI file, reads as a song without events.
QString SongEnableText(const platform::FolderItem& file, const InstrumentChoice& choice);

// What a pass did to the playlist.
struct PassResult {
  std::vector<int> changedRows;  // rows whose enable text is now different
  bool reloadSelectedSong = false;
};

// The selected row's enable text from its song; the selected song is to be
// reloaded. No selected row: nothing is written or reloaded.
PassResult SetSelectedSong(platform::CellTable& playlist, const InstrumentChoice& choice);
// The enable text of every row whose song file resolves and is a MIDI file,
// in row order; other rows keep theirs. The selected song is to be reloaded
// when it is a MIDI file.
PassResult SetEntirePlaylist(platform::CellTable& playlist, const InstrumentChoice& choice);

}  // namespace InstrumentMuting
