#pragma once
// Importing one channel of a Standard MIDI File as MIDI event rows: what the
// channel dialog lists of a channel, and the sequence rows its note-off,
// note-on, control-change and program-change messages become. Plain data in,
// plain rows out; the editor shows the dialog and adds the rows with their
// markers.
#include <QString>
#include <array>
#include <utility>
#include <vector>

#include "timeline/TimelineRows.h"

namespace MIDIPlayer {
struct ParsedSong;
}

namespace MIDIChannelImport {

// One listed message of the dialog: time code, "Note Off" / "Note On" /
// "Ctl Chng" / "Prg Chng", parameter 1 and parameter 2 in decimal.
using ListRow = std::array<QString, 4>;

// Which messages a channel dialog lists: the four kinds the MIDI events
// import takes, or all seven kinds (the light-track import's preview, where
// polyphonic aftertouch is "Poly AT", channel pressure "AT" and the pitch
// wheel "Pitch W").
enum class Listed { ImportedKinds, AllKinds };

// The dialog's rows for `channel` (1-16), in the song's order (ascending
// time). The data bytes are shown as stored (a program 0-127). With the
// imported kinds, aftertouch, channel pressure and the pitch wheel give no
// row; other channels never do.
std::vector<ListRow> ChannelListRows(const MIDIPlayer::ParsedSong& song, int channel,
                                     Listed listed = Listed::ImportedKinds);

// What the dialog's OK hands back.
struct Choice {
  int channel = 0;             // the file's channel, 1-16
  QString destination;         // the destination's name as shown, any text typed
  int destinationChannel = 0;  // the destination's channel, 0-15
};

// Whether the rows of a choice can be saved as they are: the destination,
// which the user may type, holds no TAB, line break or other control
// character (MIDISequenceRow::IsSavable); the editor refuses the import otherwise.
bool IsImportable(const Choice& choice);

// A row to add and its time in seconds (not rounded).
using TimedRow = std::pair<double, timeline::Row>;

// The sequence rows of the chosen channel's messages, one per message in the
// song's order: columns 0-33 of a MIDISequenceRow, the marker id (34) empty.
// Each row has one sub-event sending the message to the chosen destination
// and channel; `patchStart` (the "MIDIPatchStart" preference, 0 or 1) is
// added to a program number only in the row's name; `markerColor` goes into
// column 33.
std::vector<TimedRow> ImportedRows(const MIDIPlayer::ParsedSong& song, const Choice& choice, int patchStart,
                                   int markerColor);

}  // namespace MIDIChannelImport
