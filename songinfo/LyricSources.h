#pragma once
// The lyric and chord sources of a playlist row as the song information
// window offers them: the entries of its two pop-ups, the cell a choice
// writes, which lyric assembly builds the sample, the sample's size and the
// slider that pages through its screens.
//
// Column 16 names a track of the song's MIDI file (0: the lyric file),
// column 17 a MIDI channel for chord names (0: none). Both are read as
// numbers: an empty cell or text without a number counts as 0.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace LyricSources {

struct PopUpFill {
  QStringList entries;
  int selected = 0;
};

// The lyric pop-up of a MIDI song: "None", then "Track n" once for each
// track n from 1 to 16 that holds a lyric or text event (`lyricTracks` lists
// each event's track, entry 0 a placeholder), n ascending; the entry whose n
// is the value of `lyricCell` is selected, else "None". The lyrics come from
// a track, not a channel, so the entry names the track.
PopUpFill LyricSourceEntries(const std::vector<qint32>& lyricTracks, const QString& lyricCell);
// The lyric pop-up of any other song: "None" alone.
PopUpFill NoLyricSource();
// The chord pop-up: "None" and the channels "1" to "16", the value of
// `chordCell` selected when it is one of them, else "None".
PopUpFill ChordSourceEntries(const QString& chordCell);

// The value an entry stands for: the number after "Track ", the chord
// entry's own number; "None" gives 0.
int LyricSourceValue(const QString& entry);
int ChordSourceValue(const QString& entry);

// The text a choice writes into its cell, or none when the cell already
// holds that value (an empty cell already holds 0).
std::optional<QString> ChangedCell(const QString& cell, int value);

// How the sample of a row is built: only a MIDI song (column 31 "MIDI") whose
// file resolves has screens; a name ending ".kar" (any case, as the main
// window decides) is assembled as karaoke.
enum class Assembly { None, Lyrics, Karaoke };
Assembly SampleAssembly(const QString& fileKindCell, const QString& songFileName);

// The sample's point size: three quarters of the lyric size, the fraction dropped.
int SamplePointSize(int lyricPointSize);

// The slider after the sample was rebuilt with `screenCount` screens: on
// screen 1 of 1..count, enabled only when there is a screen.
struct SliderState {
  bool enabled = false;
  int minimum = 1;
  int value = 1;
  int maximum = 0;
};
SliderState SliderAfterRebuild(int screenCount);

// Screen n of `screens` (entry 0 a placeholder) at the sample's size; none
// when n names no screen.
std::optional<QString> SampleScreen(const std::vector<QString>& screens, int n);

}  // namespace LyricSources
