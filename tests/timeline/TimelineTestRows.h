/*
 * Builds timeline rows from plain times, reads them back in row order, and checks that the model's
 * separate views of them agree. A test makes a list with MakeRows, edits it, compares Names or
 * MarkerIds with the order it expects, and calls Consistent to catch a row and its marker drifting
 * apart. Consistent only reads the model, so it can be called after each edit.
 */
#pragma once
// Rows for the timeline model's tests: events named by the test, laid out as
// an editor's schema lays them out.
#include <QString>
#include <vector>

#include "app/util/TextRoutines.h"
#include "platform/NumberText.h"
#include "timeline/TimelineRows.h"

namespace timeline::test {

// Both time cells come from the one `time`, so they agree from the start. The marker id cell is
// not written here, though Consistent later expects it to hold the row's id.
inline Row MakeRow(const RowSchema& schema, const QString& name, double time, int colour = 0) {
  Row row(schema.columnCount);
  row[schema.nameColumn] = name;
  row[schema.timeCodeColumn] = GlobalMethods::TimeCode(time);
  row[schema.secondsColumn] = platform::Str(time);
  row[schema.colourColumn] = platform::Str(colour);
  return row;
}

// A list whose markers were made in the order of `times` (marker i at
// times[i], named "E<i>").
inline TimelineRows MakeRows(const RowSchema& schema, const std::vector<double>& times) {
  TimelineRows rows(schema);
  std::vector<Row> loaded;
  // The name keeps the index in `times`, whatever row the event ends up in: times {5, 2} give E0
  // at 5 s and E1 at 2 s, so Names reads E1, E0 once the rows are in time order.
  for (size_t i = 0; i < times.size(); ++i) loaded.push_back(MakeRow(schema, QStringLiteral("E%1").arg(i), times[i]));
  rows.Load(std::move(loaded));
  return rows;
}

inline std::vector<QString> Names(const TimelineRows& rows) {
  std::vector<QString> names;
  for (int row = 0; row < rows.RowCount(); ++row) names.push_back(rows.Cell(row, rows.Schema().nameColumn));
  return names;
}

inline std::vector<int> MarkerIds(const TimelineRows& rows) {
  std::vector<int> ids;
  for (int row = 0; row < rows.RowCount(); ++row) ids.push_back(rows.MarkerOfRow(row));
  return ids;
}

// The model's promises, checked after any edit: rows in order, one marker
// per row and one row per marker with ids 0 to count - 1, each row's id
// cell, marker time, colour and selection those of its row.
inline ::testing::AssertionResult Consistent(const TimelineRows& rows) {
  const RowSchema& schema = rows.Schema();
  if (rows.MarkerCount() != rows.RowCount())
    return ::testing::AssertionFailure() << rows.MarkerCount() << " markers for " << rows.RowCount() << " rows";
  // Sized by rows but indexed by marker id, which works because the counts were just found equal.
  std::vector<bool> seen(rows.RowCount(), false);
  for (int row = 0; row < rows.RowCount(); ++row) {
    const int id = rows.MarkerOfRow(row);
    // The range is tested first because `seen[id]` must not be read outside the vector. With equal
    // counts and no id repeated, every id is used exactly once.
    if (id < 0 || id >= rows.MarkerCount() || seen[id])
      return ::testing::AssertionFailure() << "row " << row << " has id " << id;
    seen[id] = true;
    if (rows.RowOfMarker(id) != row) return ::testing::AssertionFailure() << "marker " << id << " points elsewhere";
    if (rows.Cell(row, schema.markerIdColumn) != platform::Str(id))
      return ::testing::AssertionFailure() << "row " << row << " id cell " << rows.Cell(row, schema.markerIdColumn).toStdString();
    const MarkerInfo marker = rows.Marker(id);
    // The comparison is exact, so the seconds cell's text must read back as the very same double.
    if (marker.time != rows.Time(row) || marker.time != platform::Val(rows.Cell(row, schema.secondsColumn)))
      return ::testing::AssertionFailure() << "row " << row << " time " << rows.Time(row) << " marker " << marker.time;
    if (marker.colour != platform::ValInt(rows.Cell(row, schema.colourColumn)))
      return ::testing::AssertionFailure() << "row " << row << " colour differs from its marker's";
    if (marker.selected != rows.IsRowSelected(row) || marker.selected != rows.IsMarkerSelected(id))
      return ::testing::AssertionFailure() << "row " << row << " selection differs from its marker's";
    if (row > 0) {
      // The time code text decides the order, and seconds only break a tie between equal codes.
      // Rows equal in both may stand either way round.
      const QString a = rows.Cell(row - 1, schema.timeCodeColumn), b = rows.Cell(row, schema.timeCodeColumn);
      if (a > b || (a == b && rows.Time(row - 1) > rows.Time(row)))
        return ::testing::AssertionFailure() << "rows " << row - 1 << " and " << row << " out of order";
    }
  }
  const std::vector<int> selected = rows.SelectedRows();
  std::vector<int> walked;
  for (int row = 0; row < rows.RowCount(); ++row)
    if (rows.IsRowSelected(row)) walked.push_back(row);
  // Vector equality also demands ascending order without duplicates from SelectedRows.
  if (selected != walked)
    return ::testing::AssertionFailure() << selected.size() << " selected rows listed, " << walked.size() << " selected";
  std::vector<int> selectedIds;
  for (int id = 0; id < rows.MarkerCount(); ++id)
    if (rows.IsMarkerSelected(id)) selectedIds.push_back(id);
  if (rows.SelectedMarkers() != selectedIds)
    return ::testing::AssertionFailure() << rows.SelectedMarkers().size() << " selected markers listed, "
                                         << selectedIds.size() << " selected";
  // The list index must be the topmost selected row: with rows 2 and 5 selected it is 2, with none
  // it is -1.
  const int listIndex = selected.empty() ? -1 : selected.front();
  if (rows.ListIndex() != listIndex) return ::testing::AssertionFailure() << "list index " << rows.ListIndex();
  return ::testing::AssertionSuccess();
}

}  // namespace timeline::test
