#pragma once
// The MP3 tag reader: one module-wide record filled from a song file's ID3v1
// tag (the last 128 bytes), its ID3v2 tag (2.2, 2.3 or 2.4, at the start) and
// its first MPEG audio frame header. It only reads.
//
// Each version is read by its own rules: 2.4 frame sizes and extended header
// size are syncsafe integers (the latter counting its own four bytes), 2.3
// frame sizes and extended header size are plain 32-bit numbers (the latter
// counting the bytes behind it), 2.2 frame sizes plain 24-bit numbers. The
// bytes that frame flags add before a frame's data (a group byte, a 2.4 data
// length indicator) are passed over, and a compressed or encrypted frame is
// passed over whole. Major versions 5 and above use the 2.2 frame layout, as
// the program always had them. Unsynchronisation is undone (the whole tag for
// 2.2 and 2.3, each flagged frame for 2.4), since its texts would otherwise
// come out garbled.
// Every size read from the file is bounded by the bytes that remain, so a
// damaged file only yields the fields read before the damage. An empty frame
// is passed over, and an extended-header flag without an extended header
// that fits the tag is ignored, so that the frames after them still count.
// A 2.4 recording time gives the year; a genre written as a bare number
// ("35") is a genre number like "(35)".
// The first frame header is looked for from the end of the tag (from the
// start of a file without one), and only a header whose version, layer,
// bit rate and sample rate are all valid is taken.
//
// The module's record and the genre table are used from the user-interface
// thread only; Read() fills a record of the caller's own, on any thread (the
// genre table, filled at start-up, is only read).
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include "platform/FolderItem.h"

namespace platform {
class BinaryStream;
}

namespace MP3Info {

// One reading's fields; texts are empty when nothing supplies them.
struct Record {
  platform::FolderItem file;  // the file read (none when none was given)
  QString Title;              // display name, then ID3v1 title, then ID3v2 title
  QString Artist;
  QString Album;
  QString Year;
  QString comment;  // ID3v1 comment only
  QString Track;
  qint32 Genre = -1;    // -1 when none
  QString GenreString;  // empty whenever Genre lies outside 0-80
  QString encoder;
  QString TagVersion;  // "", "ID3v1" or "ID3v2"
  QString UnsynchronizedLyrics;
  QImage Songpicture;  // never filled: pictures are passed over
  QString MPEGVersion;
  QString layer;
  QString bitrate;
  QString frequency;
  QString ChannelMode;
  qint32 filesize = 0;  // low 32 bits of the file's length
  bool ok = false;      // an ID3v1 tag, or an ID3v2 tag of major version 2 or more
};

// What `f` holds, in a record of its own (none gives a cleared record).
// Never fails: a bad, short or tagless file gives what could be read.
Record Read(const platform::FolderItem& f);

// The record of the last reading (the fields of Record). MP3Info() clears
// every field and fills it again.
extern platform::FolderItem& file;    // the file last read (none when none was given)
extern QString& Title;                // display name, then ID3v1 title, then ID3v2 title
extern QString& Artist;
extern QString& Album;
extern QString& Year;
extern QString& comment;              // ID3v1 comment only
extern QString& Track;
extern qint32& Genre;                 // -1 when none
extern QString& GenreString;          // empty whenever Genre lies outside 0-80
extern QString& encoder;
extern QString& TagVersion;           // "", "ID3v1" or "ID3v2"
extern QString& UnsynchronizedLyrics;
extern QImage& Songpicture;           // never filled: pictures are passed over
extern QString& MPEGVersion;
extern QString& layer;
extern QString& bitrate;
extern QString& frequency;
extern QString& ChannelMode;
extern qint32& filesize;              // low 32 bits of the file's length
extern bool& ok;                      // an ID3v1 tag, or an ID3v2 tag of major version 2 or more

// Genre names by number (0-80); empty until CreateGenreArray has run.
extern QStringList& GenreArray;

// Appends the 81 genre names to GenreArray (again on every call).
void CreateGenreArray();

// Replaces the whole module record with Read(f).
void MP3Info(const platform::FolderItem& f);

// The steps of a reading, used by MP3Info() and by the tests.
void ResetInfo();
// Title := display name of `file`; opens it and parses it when it opens.
void read();
// Size, ID3v1 tag, ID3v2 tag and first frame header from an open stream.
void parse(platform::BinaryStream& stream);
// The text of an ID3v2 text frame's body: one trailing zero byte dropped,
// then the first byte picks ISO-8859-1 (0), UTF-16 (1, 2) or UTF-8 (3);
// any other first byte keeps the whole body as it is.
QString decode(const QByteArray& body);
// An ID3v1 field without its trailing blanks, zero bytes and control characters.
QString Clear(const QByteArray& field);
// The value of a syncsafe integer: b0 + b1 * 2^7 + b2 * 2^14 + b3 * 2^21
// (b0 the lowest byte), each byte counted with all eight bits.
qint32 unsnyc(qint32 n);

}  // namespace MP3Info
