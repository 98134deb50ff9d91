#pragma once
// The six cue files of a playlist row as the song information window shows
// and edits them: which cell holds each, which of them the main window keeps
// as a hidden cue list of the loaded song, and the text that names a cell's
// file.
#include <QString>
#include <array>

namespace CueFileCells {

enum class CueFile { LightShow, MIDISequence, HotkeySequence, LightScene, MIDIEvent, HotkeyEvent };

struct Slot {
  CueFile file;
  int column;            // the PlaylistRow cell holding the file's reference
  bool runningSequence;  // fires while the song plays, from a cue list of the main window
};

// In the order of the Events page, from the light show to the ending hotkey.
const std::array<Slot, 6>& Slots();
const Slot& SlotOf(CueFile file);

// The name shown for a cue-file cell: the name (extension included) of the
// file its reference resolves to directly, when that is an existing file;
// "None" for an empty cell, a reference to nothing, a missing file or a
// folder. A plain path is no reference. While a show plays the disk is not
// looked at (the show's thread draws the page): the name the reference
// gives, "None" when it gives none.
QString Label(const QString& cell, bool showPlays);

// A removal empties the main window's cue list only for a running sequence
// of the loaded song: the list of another row holds some other song's cues.
bool RemovalEmptiesCueList(CueFile file, bool rowIsLoadedSong);

}  // namespace CueFileCells
