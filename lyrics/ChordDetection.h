#pragma once
// Chords for MIDI lyrics: the chords of the chord channel's note-ons, the key
// they vote for, their names in that key and the chord lines placed above
// the lyric lines. The MIDI lyric assembly calls the steps in this order:
// MakeChordArrays before it builds the lines; VoteForKey, AssignChordNames
// and AssembleChordLines once every line has its times and a chord line;
// then EliminateWhiteSpaceInChordLine for each line from the last to the first.
//
// Every table here is used from index 1; index 0 is a placeholder that no
// step reads. Times are microseconds from the start of the song. The tables
// are rebuilt by each assembly, which runs on the user interface's thread.
#include <QString>
#include <vector>

namespace MIDIPlayer {

struct ParsedSong;

// Chords: chord key, time of its note-ons, name ("?" until named).
extern std::vector<QString>& Chord;
extern std::vector<double>& ChordTime;
extern std::vector<QString>& ChordText;
// The key the chords voted for, 1 to 14, or 0 when no chord is in any key.
extern qint32& KeyOfTheSong;

// Lyric lines, filled by the MIDI lyric assembly: the line's text, the chord
// names above it, and the start and end of its time span.
extern std::vector<QString>& LyricLine;
extern std::vector<QString>& ChordLine;
extern std::vector<double>& LyricLineFirstTime;
extern std::vector<double>& LyricLineLastTime;

// A repeat of the chord before it is dropped when it comes sooner than this.
inline constexpr double kChordRepeatWindow = 5000000.0;
// A chord line starts as this many spaces; a chord's column runs from 0 at
// the line's first time to this at its last.
inline constexpr int kChordLineWidth = 100;

// Detects the chords of the chord channel (1 to 16; anything else is no
// channel) from the note-ons of the song read last: note-ons at exactly one
// instant form a chord, whatever their velocity.
void MakeChordArrays(qint32 chordChannel);
// The same over the given song's tables.
void MakeChordArrays(const ParsedSong& song, qint32 chordChannel);

// Counts for each key the chords its table holds; the most votes win, the
// lower key number among equals.
void VoteForKey();
// Names each chord from the winning key's table; the others keep "?".
void AssignChordNames();
// Sets every chord line to 100 spaces and writes each chord's name into the
// first line whose span holds the chord's time, at the column of its time.
void AssembleChordLines();
// Scales the runs of spaces before each name of chord line `line` to the
// length of its lyric line, keeping at least two spaces.
void EliminateWhiteSpaceInChordLine(qint32 line);

}  // namespace MIDIPlayer
