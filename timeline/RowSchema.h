#pragma once
// What the timeline editors do differently with their time-code rows, as
// data: where a row keeps its time code, seconds, marker colour and marker
// id, how the event being placed becomes a row, when adding replaces and
// selects, whether a paste selects what it pasted and how playback steps the
// list. One algorithm (TimelineRows) reads these; each editor's folder
// defines its own schema.
#include <optional>
#include <vector>

namespace timeline {

// How the follow timer moves the list while the song plays: at most the
// next row per tick, or straight to the last due row (see DueRows).
enum class FollowRule { OneRowPerTick, LastDueRow };

enum class StoppedFollow { Never, OnPositionChange, EveryTick };

// When adding an event removes the rows already at its time: only when the
// caller asks (the Command key was down), or always.
enum class ReplaceRule { WhenAsked, Always };

// Cells of the event being placed that become cells of the new row: source
// entries [firstSource, firstSource + count) go to columns
// [firstColumn, firstColumn + count).
struct SourceCells {
  int firstColumn;
  int firstSource;
  int count;
  bool operator==(const SourceCells&) const = default;
};

struct RowSchema {
  int columnCount = 0;     // cells of a row in the editor's list, the marker id included
  int nameColumn = 0;      // the event's name (or the text the row shows)
  int timeCodeColumn = 1;  // hh:mm:ss:mmm text; with the seconds, the sort key
  int secondsColumn = 0;   // seconds as decimal text; every time comparison reads it
  int colourColumn = 0;    // MarkerColorIndex 0-15 as decimal text
  int markerIdColumn = 0;  // the row's marker's index among the markers

  // How the event being placed (a library event's parts, a scene's channel
  // values) fills the new row. A source shorter than the highest entry named
  // here is incomplete: adding from it adds nothing.
  std::vector<SourceCells> sourceCells;

  // Adding at a time replaces every row less than this far from it (strictly).
  double replaceTolerance = 0.001;
  ReplaceRule replace = ReplaceRule::WhenAsked;
  // A time handed to the add below 0 is taken as 0.
  bool addClampsAtZero = false;
  // An event placed on the time line takes the colour it was asked in (the
  // marker track's), not the one its cells hold.
  bool placedTakesAskedColour = false;

  // After an add the list selects the last row whose time minus this is at
  // most the new time (row 0 when none is) ...
  double addSelectTolerance = 0.004;
  // ... but only while the song is stopped, unless this is set.
  bool addSelectsWhilePlaying = false;

  // When the song stops, the list selects the last row whose time minus
  // this is at most the stop position (row 0 when none is); nothing when the
  // editor leaves its list alone at a stop.
  std::optional<double> stopSelectTolerance = 0.004;

  // A paste selects exactly the pasted rows; otherwise it keeps the selection.
  bool pasteSelects = true;

  FollowRule follow = FollowRule::OneRowPerTick;
  // While the song stands, the follow tick selects the last due row (none
  // when no row is due): never, when the position changed, or on every tick.
  StoppedFollow stoppedFollow = StoppedFollow::Never;
  // What the start of play does with the selection, given the last row
  // strictly before the position (the row already passed).
  enum class PlaySelect {
    PassedRow,       // that row alone
    PassedRowJoins,  // that row joins the selection (the first follow tick then selects the due row alone)
  };
  PlaySelect playSelect = PlaySelect::PassedRow;

  // The number of source entries a complete source has.
  int SourceLength() const;

  bool operator==(const RowSchema&) const = default;
};

}  // namespace timeline
