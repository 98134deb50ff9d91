#pragma once
// The chord-name tables used to name chords in MIDI lyrics: one table per key
// (major keys A to G are 1 to 7, minor keys A to G are 8 to 14), each mapping
// a chord key to the chord's name as that key spells its notes.
//
// A chord key is the chord's pitch classes (note number modulo 12, 0 = C) in
// ascending numeric order joined by ",", repeats kept: "0,4,7".
#include <QHash>
#include <QString>
#include <array>
#include <memory>

namespace MIDIPlayer {

// Chord key -> chord name.
using ChordNameTable = QHash<QString, QString>;

inline constexpr qint32 kFirstKey = 1;
inline constexpr qint32 kLastKey = 14;

// Index 0 holds no table; 1 to 14 the keys' tables once they are built.
// Built once when the main window opens and only read afterwards.
extern std::array<std::unique_ptr<ChordNameTable>, 15>& ChordDictionary;
// The altered shapes (minor, augmented, seventh, major, diminished triads
// spelled from the root) on every degree of every key. Built beside the key
// tables; chord naming never reads them.
extern std::array<std::unique_ptr<ChordNameTable>, 15>& ChordNonKeyDictionary;

// Puts fresh tables at 1 to 14 of both dictionaries and enters every shape.
void CreateAllChordDictionaries();

// Enters one shape ("1,3,5": scale steps counted from the degree) on every
// degree of every key of ChordDictionary. A root-only shape names the chord
// by the degree's root (its letter and accidental) instead of the degree's
// full name; the suffix follows the name.
void CreateChordDictionaryEntry(const QString& shape, const QString& suffix, bool rootOnly);
// The same into ChordNonKeyDictionary, where a step may end in "+" or "-"
// to raise or lower its note by a semitone (not brought back into 0..11).
void CreateChordNonKeyDictionaryEntry(const QString& shape, const QString& suffix, bool rootOnly);

// The chord key of a list of pitch classes separated by ",": "7,4,0" ->
// "0,4,7", "11,2" -> "2,11", "4,0,4" -> "0,4,4".
QString SortChord(const QString& notes);

}  // namespace MIDIPlayer
