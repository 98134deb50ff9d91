#pragma once
// Lyrics of a MIDI song from the lyric and text events of one of its tracks:
// the events are gathered into lines, the chords of the chord channel are
// named and placed above the lines, blank lines are dropped, and the lines
// become screens (lyrics/LyricScreens.h). Two flavours of line building:
// lines ended by a carriage return or line feed at the end of the gathered
// text, and karaoke lines cut at events that begin with "/" or "\".
//
// The results are the module tables of lyrics/ChordDetection.h and
// lyrics/LyricScreens.h, rebuilt whole by each assembly. The caller pauses
// and restarts its own timers around an assembly.
#include <QtGlobal>

namespace MIDIPlayer {

struct ParsedSong;

// Step 4, lyric-event flavour: a gap line before each text line, a text line
// when the gathered text ends with CR (kept) or LF (dropped, end of page).
// `track` counts the file's tracks from 1; text after the last line end
// makes no line.
void BuildLyricEventLines(const ParsedSong& song, qint32 track);
// Step 4, karaoke flavour: "@" events are ignored, "/" closes a line, "\"
// closes a line as the last of its page; the table's last entry closes the
// last line. Every line ends with CR.
void BuildKaraokeLines(const ParsedSong& song, qint32 track);

// Step 5: one empty line holding the chords played after the last line.
void AddChordTailLine();
// Removes line n when both it and its chords are blank; then lets a blank
// lyric line n take over the next line when that line has no chords.
void EliminateDuplicateBlankLyricLines(qint32 line);
// The same for every line from the last to the first, in one pass: the
// tables end as that walk leaves them.
void EliminateDuplicateBlankLyricLines();

// The whole assembly over `song`: lines from track `lyricTrack`, chords from
// `chordChannel` (1 to 16; anything else is no chords), then the screens.
void AssembleLyricLines(const ParsedSong& song, qint32 lyricTrack, qint32 chordChannel);
void AssembleKaraokeLyrics(const ParsedSong& song, qint32 lyricTrack, qint32 chordChannel);
// The same over the song parsed last.
void AssembleLyricLines(qint32 lyricTrack, qint32 chordChannel);
void AssembleKaraokeLyrics(qint32 lyricTrack, qint32 chordChannel);

}  // namespace MIDIPlayer
