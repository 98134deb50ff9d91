#pragma once
// The timed events of a timeline editor: its time-code rows and the markers
// of its marker track, held together so that they cannot drift apart.
//
// - Rows are cells of text laid out by a RowSchema. They stay in one order
//   at all times: by time-code text, then by seconds, rows of equal key in
//   the order they came.
// - Every row has exactly one marker and every marker one row. A marker's id
//   is its index among the markers: a new marker is appended (the highest
//   id); removing a marker lowers every id above it by one (RenumberMarkers).
//   The row's marker-id cell always reads its marker's id, and the marker's
//   time and colour are the row's.
// - One selection serves both views: a row is selected exactly when its
//   marker is, whichever side set it. Every edit reports whether the set of
//   selected rows changed, so the window raises the list's Change once.
//
// Times are seconds. Nothing here shows anything or knows of a window; the
// marker track, the list and the editors are views and wiring on top.
#include <QString>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "timeline/DueRows.h"
#include "timeline/RowSchema.h"

namespace timeline {

using Row = std::vector<QString>;

// Lowers by one every id above the removed one (ids of rows, in any order).
void RenumberMarkers(std::vector<int>& ids, int removedId);

// What an edit did, for the window to follow it.
struct Edit {
  bool rowsChanged = false;       // rows added, removed, re-timed or moved
  bool selectionChanged = false;  // the set of selected rows changed
  // The current row must run its change handling even though the selection
  // ends where it was (the selection was cleared and set again).
  bool fireCurrentRow = false;
  bool modified = false;          // the document changed
  int listIndex = -1;             // the lowest selected row afterwards, -1 for none
  bool eventAdded = false;        // an event was placed (AddRow), not pasted nor loaded

  // What the views follow, in this order: the rows that went (their places
  // before the edit, ascending) with their markers (ids before the edit,
  // ascending: every id above one goes one lower), then the rows that came
  // (their places after the edit, ascending; their markers are the highest
  // ids, one each).
  std::vector<int> rowsGone, markersGone, rowsCame;
  // Markers (ids after the edit) whose time, colour or selection changed,
  // besides those that came; ascending.
  std::vector<int> markersChanged;
  // Rows moved or had cells rewritten: every row is drawn again.
  bool rowsRedrawn = false;
  // The rows were put in place whole (or the edits joined could not be
  // told apart): a view starts again from the rows.
  bool anew = false;
  // The rows' edit stamps before and after the edit (TimelineRows::
  // EditStamp; 0: an edit the rows did not make). A view that did not show
  // the edit ending at `from` missed one, and starts again from the rows.
  quint64 from = 0, to = 0;

  // This edit followed by `next`, as one edit.
  Edit& Then(const Edit& next);
};

struct AddResult {
  bool added = false;  // false: the source was incomplete and nothing changed
  int row = -1;        // the new row's place
  int markerId = -1;   // the new marker's id
  int replaced = 0;    // rows (and markers) the add replaced
  Edit edit;
};

struct MarkerInfo {
  double time = 0;  // seconds
  int colour = 0;   // MarkerColorIndex
  bool selected = false;
};

class TimelineRows {
 public:
  explicit TimelineRows(RowSchema schema);

  const RowSchema& Schema() const { return schema_; }

  // ---- reading
  int RowCount() const { return static_cast<int>(rows_.size()); }
  int MarkerCount() const { return static_cast<int>(markerRow_.size()); }
  QString Cell(int row, int column) const;
  Row RowCells(int row) const;
  QString RowText(int row) const;  // the cells joined by tabs
  double Time(int row) const { return times_[row]; }
  // The rows' times in list order, for the due-row functions.
  Times RowTimes() const { return times_; }
  int MarkerOfRow(int row) const { return rows_[row].marker; }
  // -1 for an id without a marker
  int RowOfMarker(int markerId) const;
  // A key naming a row's event for as long as it lives, whatever its place
  // in the list and its marker's id (both change as rows come and go).
  quint64 RowKey(int row) const { return rowKey_[row]; }
  // Every row's key in list order, and every marker's row key by id: what a
  // view keeps to follow the rows, read without a pass over the rows.
  std::span<const quint64> RowKeys() const { return rowKey_; }
  std::span<const quint64> MarkerKeys() const { return markerKey_; }
  int RowOfKey(quint64 key) const;  // -1 once that row has gone
  // (read for every marker when the track is shown)
  MarkerInfo Marker(int markerId) const {
    if (markerId < 0 || markerId >= MarkerCount()) return {};
    const auto id = static_cast<size_t>(markerId);
    const RowData& row = rows_[static_cast<size_t>(markerRow_[id])];
    return {row.time, row.colour, selected_[id] != 0};
  }
  bool IsRowSelected(int row) const { return selected_[rows_[row].marker] != 0; }
  bool IsMarkerSelected(int markerId) const;
  int ListIndex() const;  // the lowest selected row, -1 for none
  // Counts the edits of the rows' contents (every edit that reports
  // rowsChanged): a view read at one revision is current while it stays.
  quint64 Revision() const { return revision_; }
  // Counts every edit (each Edit tells the stamps before and after it),
  // from a base of this set's own, so that no other set's stamp matches.
  quint64 EditStamp() const { return stamp_; }
  // The rows less than `tolerance` from `time` (strictly), in list order:
  // the rows an add at `time` replaces. While the rows' times stand in list
  // order (time codes written from the seconds) it is a binary search; rows
  // out of time order (a time code typed or read out of step with its
  // seconds) are each looked at.
  std::vector<int> RowsNear(double time, double tolerance) const;
  std::vector<int> SelectedRows() const;     // list order
  std::vector<int> SelectedMarkers() const;  // id order

  // ---- whole list
  // Empties the list and the markers (a new or opened document).
  Edit Clear();
  // Puts the rows of an opened document in place of the old ones, each with
  // a new marker (ids in the order given), nothing selected. Rows shorter
  // than the schema's get empty cells; the time is the seconds cell's number.
  Edit Load(std::vector<Row> rows);

  // ---- adding
  // The row for the event being placed: the name and the source's entries
  // where the schema puts them; nothing when the source is incomplete.
  std::optional<Row> BuildRow(const QString& name, std::span<const QString> source) const;
  // Adds the event at a time (rounded to the millisecond by the caller) with
  // a new marker. `replace` asks for the rows already less than the schema's
  // tolerance away to go (every one of them, with their markers); a schema
  // may replace always. The row's time code, seconds and marker id are
  // written here. The selection follows the schema's add rule, stopped or,
  // where the schema says so, playing. An incomplete source adds nothing.
  AddResult Add(double time, const QString& name, std::span<const QString> source, bool replace, bool playing);
  // `selectTolerance`, when given, stands in for the schema's
  // addSelectTolerance (for an editor whose recorded steps select more
  // narrowly).
  AddResult AddRow(double time, Row row, bool replace, bool playing,
                   std::optional<double> selectTolerance = std::nullopt);

  // ---- removing
  Edit RemoveSelected();
  Edit RemoveRows(std::vector<int> rows);
  Edit RemoveMarkers(std::vector<int> markerIds);

  // ---- selection (one change each)
  Edit SelectRows(const std::vector<int>& rows);        // exactly these
  Edit SelectMarkers(const std::vector<int>& markerIds);  // exactly these
  Edit SetRowSelected(int row, bool selected);
  Edit SetMarkerSelected(int markerId, bool selected);
  Edit SelectOnly(int row);  // -1 clears
  Edit ClearSelection() { return SelectOnly(-1); }

  // ---- re-timing and other cells
  // New times of markers (from a drag): their rows get the seconds and the
  // time code, the list is put in order again and the rows of these markers
  // are selected beside the rows selected before.
  Edit RetimeMarkers(const std::vector<std::pair<int, double>>& markerTimes);
  // A time code typed into a row's cell: rejected (nothing changes) unless
  // it passes CheckTimeCode; applied, the row keeps the text as typed and
  // gets its seconds, its marker the time, and the list is put in order.
  struct CellEditResult {
    bool accepted = false;
    double time = 0;
    int row = -1;  // where the edited row stands afterwards
    Edit edit;
  };
  CellEditResult ApplyTimeCodeEdit(int row, const QString& text);
  Edit SetMarkerColour(int markerId, int colour);
  // Any cell that is not the time code, seconds, colour or marker id.
  Edit SetCell(int row, int column, const QString& text);

  // ---- playback
  // The follow timer's tick: the row to select, or nothing when the list
  // stays (-1 clears the selection). While stopped it moves only when the
  // schema follows a stopped song and the position changed.
  std::optional<int> FollowTick(double position, bool playing, bool positionChanged) const;
  // The start of play: the last row strictly before the position, alone or
  // joining the selection, as the schema says.
  Edit SelectAtPlay(double position);
  // The stop: the schema's stop row (row 0 when none is due), the current
  // row fired again; nothing for a schema that leaves its list alone.
  Edit SelectAtStop(double position);

  // ---- pasting rows made elsewhere (the marker clipboard)
  // Adds rows at the given times with new markers in the order given; no
  // replacement. Selects exactly the pasted rows when the schema says so.
  Edit PasteRows(const std::vector<std::pair<double, Row>>& rows);

 private:
  struct RowData {
    Row cells;  // the marker-id cell is not kept: it is the marker's id
    double time = 0;
    int marker = -1;
    int colour = 0;      // the colour cell's number, read once
    quint64 serial = 0;  // which event this is, whatever its place and id
  };

  int InsertSorted(RowData row);  // the row's place
  void InsertMarkerRow(int row);
  // A new row's cells; its marker's selection goes after the last id.
  void SetNewRowCells(RowData& row, Row cells);
  // Neighbouring rows whose times stand the other way round (or are not a
  // number): none, and the times can be searched.
  bool TimesInOrder() const;
  void SortRows();
  void RebuildMarkerRows();
  void RemoveRowsAt(const std::vector<int>& sortedRows);
  void SetTimeCells(RowData& row, double time) const;
  // The edit under way's changes, told in the Edit it returns (and cleared).
  Edit Told(Edit edit);
  void SetSelectedFlag(int markerId, bool selected);  // told when it flips
  void ClearSelectedFlags(int keep = -1);
  // Calls f with every selected marker's id, ascending.
  template <typename F>
  void ForEachSelected(F&& f) const;
  bool SelectAddRow(double time, double tolerance);  // whether the selection changed
  Row Normalised(Row row) const;

  RowSchema schema_;
  std::vector<RowData> rows_;  // list order
  // Side by side in list order: the times for the due-row functions and the
  // keys for the views.
  std::vector<double> times_;
  std::vector<quint64> rowKey_;
  // By marker id: its row, its row's key, whether it is selected.
  std::vector<int> markerRow_;
  std::vector<quint64> markerKey_;
  std::vector<unsigned char> selected_;
  int selectedCount_ = 0;  // the flags that are set
  quint64 nextSerial_ = 1;
  quint64 revision_ = 0;
  // What the edit under way changed so far (see Edit), until Told.
  Edit change_;
  quint64 stamp_;
};

}  // namespace timeline
