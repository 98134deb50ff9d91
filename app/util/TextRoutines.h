#pragma once
// Time codes and small text routines shared by every subsystem. None of them
// keeps state, so they may be called from any thread.
#include <QString>
#include <vector>

namespace GlobalMethods {

// Long time code "hh:mm:ss:mmm". Hours, minutes and seconds are truncated;
// each of their texts that is not exactly two characters long gets one "0"
// in front, so 100 hours and more read "0100". The milliseconds are the
// fraction of the second times 1000, rounded half away from zero and capped
// at 999: they never carry into the seconds (59.9996 -> "00:00:59:999").
// Negative times (and NaN) count as 0; times of 2^31 s and more are written
// as the last representable moment, 2^31 s minus a fraction.
QString TimeCode(double seconds);

// Short time code "m:ss" for song lengths: whole minutes without padding,
// then the remaining seconds rounded half away from zero, at most 59, with
// two digits (59.6 -> "0:59", 6000.2 -> "100:00"). Negative times count as
// 0; times of 2^31 s and more are clamped as for TimeCode.
QString AbridgedTimeCode(double seconds);

// Menu captions mark their access letter with "&": a name put into a menu
// item has every "&" doubled, and a text read back from a menu has every
// "&&" made one "&" again (left to right, "&&&" -> "&&").
QString StripAmpersand(const QString& text);
QString RestoreAmpersands(const QString& text);

// Escapes single quotes exactly once: "it's" -> "it''s", and "it''s" stays
// "it''s". Only for the song database's historical key format, which stores
// keys in this form; every SQL statement passes its values as bound
// parameters, never spliced between quotes.
QString SQLify(const QString& text);

// Removes leading characters while the first one has a code below 65 ("A"):
// "01 - Intro" -> "Intro", "1999" -> "".
QString StripLeadingNumbers(const QString& text);

// Keeps only the characters of code below 127 ("Café" -> "Caf").
QString RemoveHighAsciiFromString(const QString& text);

// The last three characters of "000" followed by n: 7 -> "007", 1234 -> "234".
QString MakeThreeDigitNumber(qint32 n);

// Replaces field `index` (counted from 1) of a list split at `separator`.
// A list with fewer fields comes back unchanged, and so does any list for
// an index below 1. An empty list counts as one empty field, so index 1
// replaces it; an empty separator makes the whole list one field.
QString SetField(const QString& list, const QString& separator, qint32 index, const QString& value);

// The largest element; 0 for an empty array.
qint32 ArrayMaxInt(const std::vector<qint32>& values);

// The last ":"-separated field of a colon path ("Disk:Music:Song.mp3" ->
// "Song.mp3"); a text without ":" comes back whole, "Disk:Folder:" gives "".
QString StripDirectoryFromFilename(const QString& path);

}  // namespace GlobalMethods
