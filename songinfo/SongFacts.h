#pragma once
// What the song information window's General page says about a song: the
// facts of its file (playing time, kind and the kind's own facts, size, date,
// location) and the play count, last play date, category and artist, from
// the song database when it holds the song, else from the playlist row.
// Reading the facts changes no row and no record.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include "platform/FolderItem.h"

namespace SongFacts {

// The text of a fact that does not apply to the file, or could not be read.
QString NotAvailable();

// A number with the pattern "#.##": at most two decimals, only those the
// value needs, and no decimal point for a whole number (1411.2, 4.77, 1024).
QString TwoDecimals(double value);

// "4.77 MB" from 0.9999 MB up (1 MB = 1,048,576 bytes), else "488.28 KB".
QString SizeText(qint64 bytes);

// AIFF and WAVE facts: "1411.2 kbps" (rate x channels x bits / 1000),
// "44100 Hz" (a rate in samples per second), and "Mono", "Stereo" or "6 Channels".
QString AudioBitRateText(double sampleRate, int channels, int sampleBits);
QString SampleRateText(double sampleRate);
QString ChannelText(int channels);

// The modification date in the locale's short date form, a space, and the
// time in its long time form.
QString DateModifiedText(const QDateTime& modified);

// The value texts of the General page's file facts. A fact left empty keeps
// the page's design text ("Label:").
struct FileFacts {
  QString PlayingTime, Kind, SongFormat, FileSize, DateModified, BitRate, SampleRate, Channels, ID3Tag,
      EncodedWith, FileLocation;
  // The file is an ordinary file: the window is titled after the song.
  bool OrdinaryFile = false;
  // The file is a MIDI file and MIDIPlayer's buffered song is now its parse
  // (its lyric tracks are what the lyric source offers).
  bool ParsedMIDI = false;
};

// Reads the facts of `file` with the kind readers (MP3 tags, AIFF and WAVE
// headers, the MIDI parse). No item: kind "Unknown", the kind facts "Not
// Available", the others left empty. A folder: nothing is filled. A MIDI
// file is parsed with the row's channel volumes (column 21).
// The MP3 kind is told by the name and takes in other files (an M4A, an
// MPEG program stream): only a file whose content is MPEG audio gets the MP3
// reader's facts; any other gets what its container and audio stream say
// (kind, codec, bit rate, sample rate, channels, encoder).
FileFacts ReadFileFacts(const platform::FolderItem& file, const QString& channelVolumes = QString());

// The four facts kept per song: play count, last play date, user category
// and artist.
struct KeptFacts {
  QString PlayCount, LastPlayed, Category, Artist;
  bool InDatabase = false;  // they came from the song's database record
};

// From the song database's record of the song the row's reference names,
// when the open database holds one; otherwise the row's own cells (an empty
// count reads "0", an empty date "Never").
KeptFacts ReadKeptFacts(const QString& songReference, const QString& rowCount, const QString& rowLastPlayed,
                        const QString& rowCategory, const QString& rowArtist);

}  // namespace SongFacts
