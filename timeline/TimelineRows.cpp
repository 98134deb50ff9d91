#include "timeline/TimelineRows.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cmath>
#include <utility>

#include "app/util/TextRoutines.h"
#include "platform/NumberText.h"
#include "timeline/TimeCodeEdit.h"

namespace timeline {

void RenumberMarkers(std::vector<int>& ids, int removedId) {
  for (int& id : ids)
    if (id > removedId) --id;
}

Edit& Edit::Then(const Edit& next) {
  const bool consecutive = to == 0 ? !anew && rowsGone.empty() && rowsCame.empty() && markersChanged.empty()
                                   : next.from == to;
  if (to == 0) from = next.from;
  to = next.to;
  if (!consecutive) anew = true;
  rowsChanged = rowsChanged || next.rowsChanged;
  selectionChanged = selectionChanged || next.selectionChanged;
  fireCurrentRow = fireCurrentRow || next.fireCurrentRow;
  modified = modified || next.modified;
  eventAdded = eventAdded || next.eventAdded;
  listIndex = next.listIndex;
  rowsRedrawn = rowsRedrawn || next.rowsRedrawn;
  const bool nextMoves = !next.rowsGone.empty() || !next.rowsCame.empty();
  if (nextMoves && (!rowsGone.empty() || !rowsCame.empty() || !markersChanged.empty())) {
    // Two edits that both moved rows: told as rows put in place whole.
    anew = true;
    rowsGone.clear();
    markersGone.clear();
    rowsCame.clear();
    markersChanged.clear();
    return *this;
  }
  anew = anew || next.anew;
  if (nextMoves) {
    rowsGone = next.rowsGone;
    markersGone = next.markersGone;
    rowsCame = next.rowsCame;
  }
  // The next edit's ids are those after this one: nothing moved in between.
  std::vector<int> joined;
  std::set_union(markersChanged.begin(), markersChanged.end(), next.markersChanged.begin(),
                 next.markersChanged.end(), std::back_inserter(joined));
  markersChanged = std::move(joined);
  return *this;
}

namespace {

// Two neighbouring rows' times out of order (a time that is not a number
// is out of order with any other).
bool Descends(double earlier, double later) { return !(earlier <= later); }

// The list's order: time-code text, then seconds.
template <typename A, typename B>
bool Before(const A& a, const B& b, int timeCodeColumn) {
  const int text = QString::compare(a.cells[timeCodeColumn], b.cells[timeCodeColumn]);
  if (text != 0) return text < 0;
  return a.time < b.time;
}

// Removes the items at the given places (ascending, each once), the others
// kept in order; nothing before the first place moves.
template <typename T>
void EraseAt(std::vector<T>& items, const std::vector<int>& places) {
  size_t next = 0;
  size_t out = static_cast<size_t>(places.front());
  for (size_t in = out; in < items.size(); ++in) {
    if (next < places.size() && static_cast<size_t>(places[next]) == in) {
      ++next;
      continue;
    }
    items[out++] = std::move(items[in]);
  }
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(out), items.end());
}


}  // namespace

namespace {

quint64 NewStampBase() {
  static std::atomic<quint64> next{0};
  return (next.fetch_add(1) + 1) << 40;
}

}  // namespace

TimelineRows::TimelineRows(RowSchema schema) : schema_(std::move(schema)), stamp_(NewStampBase()) {}

QString TimelineRows::Cell(int row, int column) const {
  const RowData& data = rows_[row];
  if (column == schema_.markerIdColumn) return platform::Str(data.marker);
  if (column < 0 || column >= static_cast<int>(data.cells.size())) return {};
  return data.cells[column];
}

Row TimelineRows::RowCells(int row) const {
  Row cells = rows_[row].cells;
  if (schema_.markerIdColumn < static_cast<int>(cells.size()))
    cells[schema_.markerIdColumn] = platform::Str(rows_[row].marker);
  return cells;
}

QString TimelineRows::RowText(int row) const {
  const Row cells = RowCells(row);
  QString text;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i != 0) text += QLatin1Char('\t');
    text += cells[i];
  }
  return text;
}


int TimelineRows::RowOfMarker(int markerId) const {
  if (markerId < 0 || markerId >= MarkerCount()) return -1;
  return markerRow_[static_cast<size_t>(markerId)];
}

bool TimelineRows::IsMarkerSelected(int markerId) const {
  return markerId >= 0 && markerId < MarkerCount() && selected_[static_cast<size_t>(markerId)] != 0;
}

std::vector<int> TimelineRows::RowsNear(double time, double tolerance) const {
  std::vector<int> near;
  const auto isNear = [&](double t) { return std::abs(t - time) < tolerance; };
  if (!TimesInOrder()) {
    for (int row = 0; row < RowCount(); ++row)
      if (isNear(times_[row])) near.push_back(row);
    return near;
  }
  // t - time grows with t, so the near rows are one run: from the first row
  // not a tolerance or more before the time, while they stay near.
  const auto first = std::partition_point(times_.begin(), times_.end(),
                                          [&](double t) { return !(t - time > -tolerance); });
  for (auto t = first; t != times_.end() && isNear(*t); ++t) near.push_back(static_cast<int>(t - times_.begin()));
  return near;
}

bool TimelineRows::TimesInOrder() const {
  return std::adjacent_find(times_.begin(), times_.end(), Descends) == times_.end();
}

template <typename F>
void TimelineRows::ForEachSelected(F&& f) const {
  // The scan stops at the last of the flags that are set.
  const auto begin = selected_.begin();
  for (auto [at, left] = std::pair(begin, selectedCount_); left > 0; ++at, --left) {
    at = std::find(at, selected_.end(), 1);
    f(static_cast<int>(at - begin));
  }
}

int TimelineRows::ListIndex() const {
  int lowest = -1;
  ForEachSelected([&](int id) {
    const int row = markerRow_[static_cast<size_t>(id)];
    if (lowest < 0 || row < lowest) lowest = row;
  });
  return lowest;
}

std::vector<int> TimelineRows::SelectedRows() const {
  std::vector<int> rows;
  rows.reserve(static_cast<size_t>(selectedCount_));
  ForEachSelected([&](int id) { rows.push_back(markerRow_[static_cast<size_t>(id)]); });
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::vector<int> TimelineRows::SelectedMarkers() const {
  std::vector<int> ids;
  ForEachSelected([&](int id) { ids.push_back(id); });
  return ids;
}

// ---- internal upkeep

Edit TimelineRows::Told(Edit edit) {
  edit.rowsGone = std::move(change_.rowsGone);
  edit.markersGone = std::move(change_.markersGone);
  edit.rowsCame = std::move(change_.rowsCame);
  std::vector<int>& changed = change_.markersChanged;
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  edit.markersChanged = std::move(changed);
  edit.rowsRedrawn = edit.rowsRedrawn || change_.rowsRedrawn;
  edit.anew = edit.anew || change_.anew;
  change_ = Edit();
  edit.from = stamp_;
  edit.to = ++stamp_;
  return edit;
}

void TimelineRows::SetSelectedFlag(int markerId, bool selected) {
  unsigned char& flag = selected_[static_cast<size_t>(markerId)];
  if ((flag != 0) == selected) return;
  flag = selected ? 1 : 0;
  selectedCount_ += selected ? 1 : -1;
  change_.markersChanged.push_back(markerId);
}

void TimelineRows::ClearSelectedFlags(int keep) {
  // Ascending ids, each noted, all but `keep` (whose flag stays as it is).
  std::vector<int> cleared;
  ForEachSelected([&](int id) {
    if (id != keep) cleared.push_back(id);
  });
  for (int id : cleared) SetSelectedFlag(id, false);
}

void TimelineRows::RebuildMarkerRows() {
  markerRow_.assign(rows_.size(), -1);
  markerKey_.assign(rows_.size(), 0);
  rowKey_.resize(rows_.size());
  times_.resize(rows_.size());
  for (size_t row = 0; row < rows_.size(); ++row) {
    const RowData& data = rows_[row];
    markerRow_[static_cast<size_t>(data.marker)] = static_cast<int>(row);
    markerKey_[static_cast<size_t>(data.marker)] = data.serial;
    rowKey_[row] = data.serial;
    times_[row] = data.time;
  }
}

int TimelineRows::InsertSorted(RowData row) {
  const int column = schema_.timeCodeColumn;
  auto at = std::upper_bound(rows_.begin(), rows_.end(), row,
                             [column](const RowData& a, const RowData& b) { return Before(a, b, column); });
  const int place = static_cast<int>(at - rows_.begin());
  rows_.insert(at, std::move(row));
  return place;
}

// What RebuildMarkerRows would make after one row came in at `row` with the
// highest marker id.
void TimelineRows::InsertMarkerRow(int row) {
  const RowData& data = rows_[static_cast<size_t>(row)];
  times_.insert(times_.begin() + row, data.time);
  rowKey_.insert(rowKey_.begin() + row, data.serial);
  for (int& place : markerRow_) place += place >= row ? 1 : 0;
  markerRow_.push_back(row);
  markerKey_.push_back(data.serial);
  change_.rowsCame.push_back(row);
}

void TimelineRows::SortRows() {
  const int column = schema_.timeCodeColumn;
  std::stable_sort(rows_.begin(), rows_.end(),
                   [column](const RowData& a, const RowData& b) { return Before(a, b, column); });
}

void TimelineRows::RemoveRowsAt(const std::vector<int>& sortedRows) {
  if (sortedRows.empty()) return;
  std::vector<int> removedIds;
  removedIds.reserve(sortedRows.size());
  for (int row : sortedRows) removedIds.push_back(rows_[row].marker);
  std::sort(removedIds.begin(), removedIds.end());
  // An edit removes once, before anything else it changes; anything else
  // is told as rows put in place whole.
  if (!change_.rowsGone.empty() || !change_.rowsCame.empty() || !change_.markersChanged.empty()) change_.anew = true;
  change_.rowsGone = sortedRows;
  change_.markersGone = removedIds;
  EraseAt(rows_, sortedRows);
  // The removed markers' states go; those above them move down to their new ids.
  for (int id : removedIds) selectedCount_ -= selected_[static_cast<size_t>(id)] != 0 ? 1 : 0;
  EraseAt(selected_, removedIds);
  // One pass does what removing the markers one by one, each followed by
  // RenumberMarkers, does: every id drops by the number of removed ids below it.
  for (RowData& row : rows_) {
    const auto below = std::lower_bound(removedIds.begin(), removedIds.end(), row.marker) - removedIds.begin();
    row.marker -= static_cast<int>(below);
  }
}

void TimelineRows::SetTimeCells(RowData& row, double time) const {
  row.cells[schema_.timeCodeColumn] = GlobalMethods::TimeCode(time);
  row.cells[schema_.secondsColumn] = platform::Str(time);
  row.time = time;
}

Row TimelineRows::Normalised(Row row) const {
  if (static_cast<int>(row.size()) < schema_.columnCount) row.resize(schema_.columnCount);
  row[schema_.markerIdColumn].clear();
  return row;
}

void TimelineRows::SetNewRowCells(RowData& row, Row cells) {
  row.cells = Normalised(std::move(cells));
  row.colour = platform::ValInt(row.cells[schema_.colourColumn]);
  selected_.push_back(0);
}

// ---- whole list

Edit TimelineRows::Clear() {
  const bool hadSelection = ListIndex() >= 0;
  const bool hadRows = !rows_.empty();
  rows_.clear();
  selected_.clear();
  selectedCount_ = 0;
  RebuildMarkerRows();
  change_ = Edit();
  Edit edit;
  edit.rowsChanged = hadRows;
  if (edit.rowsChanged) ++revision_;
  edit.selectionChanged = hadSelection;
  edit.anew = true;
  return Told(edit);
}

Edit TimelineRows::Load(std::vector<Row> rows) {
  Edit edit = Clear();
  rows_.reserve(rows.size());
  for (Row& cells : rows) {
    RowData data;
    SetNewRowCells(data, std::move(cells));
    data.time = platform::Val(data.cells[schema_.secondsColumn]);
    data.marker = RowCount();
    data.serial = nextSerial_++;
    rows_.push_back(std::move(data));
  }
  SortRows();
  RebuildMarkerRows();
  edit.rowsChanged = edit.rowsChanged || !rows_.empty();
  if (edit.rowsChanged) ++revision_;
  edit.listIndex = -1;
  return Told(edit);
}

// ---- adding

std::optional<Row> TimelineRows::BuildRow(const QString& name, std::span<const QString> source) const {
  if (static_cast<int>(source.size()) < schema_.SourceLength()) return std::nullopt;
  Row row(schema_.columnCount);
  row[schema_.nameColumn] = name;
  for (const SourceCells& cells : schema_.sourceCells)
    for (int i = 0; i < cells.count; ++i) row[cells.firstColumn + i] = source[cells.firstSource + i];
  return row;
}

AddResult TimelineRows::Add(double time, const QString& name, std::span<const QString> source, bool replace,
                            bool playing) {
  std::optional<Row> row = BuildRow(name, source);
  if (!row) return {};
  return AddRow(time, std::move(*row), replace, playing);
}

bool TimelineRows::SelectAddRow(double time, double tolerance) {
  // The last row, in list order, at most the tolerance after the new time;
  // row 0 when none is.
  const auto due = [&](double t) { return t - tolerance <= time; };
  int chosen = 0;
  if (TimesInOrder()) {
    chosen = std::max(0, static_cast<int>(std::partition_point(times_.begin(), times_.end(), due) - times_.begin()) - 1);
  } else {
    for (int row = 0; row < RowCount(); ++row)
      if (due(times_[row])) chosen = row;
  }
  const int id = rows_[chosen].marker;
  const bool unchanged = selected_[id] != 0 && selectedCount_ == 1;
  ClearSelectedFlags(id);
  SetSelectedFlag(id, true);
  return !unchanged;
}

AddResult TimelineRows::AddRow(double time, Row cells, bool replace, bool playing,
                                std::optional<double> selectTolerance) {
  AddResult result;
  if (static_cast<int>(cells.size()) < schema_.columnCount) {
    result.edit = Told(result.edit);
    return result;
  }
  if (schema_.addClampsAtZero && time < 0) time = 0;
  // Every row less than the tolerance away goes, however many there are.
  bool selectedGone = false;
  if (replace || schema_.replace == ReplaceRule::Always) {
    const std::vector<int> near = RowsNear(time, schema_.replaceTolerance);
    result.replaced = static_cast<int>(near.size());
    for (int row : near) selectedGone = selectedGone || IsRowSelected(row);
    RemoveRowsAt(near);
  }

  RowData data;
  SetNewRowCells(data, std::move(cells));
  SetTimeCells(data, time);
  data.marker = static_cast<int>(rows_.size());
  data.serial = nextSerial_++;
  result.markerId = data.marker;
  const int row = InsertSorted(std::move(data));
  // Nothing replaced, the markers of the rows before the new one stay.
  if (result.replaced == 0)
    InsertMarkerRow(row);
  else
    RebuildMarkerRows();

  const bool selects = !playing || schema_.addSelectsWhilePlaying;
  // The set of selected events changes when the add selects another one or
  // replaces a selected one.
  const bool selectionChanged =
      (selects && SelectAddRow(time, selectTolerance.value_or(schema_.addSelectTolerance))) || selectedGone;

  result.added = true;
  result.edit.eventAdded = true;
  result.row = RowOfMarker(result.markerId);
  result.edit.rowsChanged = true;
  if (result.edit.rowsChanged) ++revision_;
  result.edit.modified = true;
  result.edit.listIndex = ListIndex();
  result.edit.selectionChanged = selectionChanged;
  result.edit.fireCurrentRow = selects;
  // The new row told where it stands now (the rows replaced went before it came).
  change_.rowsCame.assign(1, result.row);
  result.edit = Told(result.edit);
  return result;
}

// ---- removing

Edit TimelineRows::RemoveRows(std::vector<int> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int row) { return row < 0 || row >= RowCount(); }),
             rows.end());
  bool selectedGone = false;
  for (int row : rows) selectedGone = selectedGone || IsRowSelected(row);
  RemoveRowsAt(rows);
  RebuildMarkerRows();
  Edit edit;
  edit.rowsChanged = !rows.empty();
  if (edit.rowsChanged) ++revision_;
  edit.selectionChanged = selectedGone;
  // Removing marks the document changed even when nothing was removed.
  edit.modified = true;
  edit.listIndex = ListIndex();
  return Told(edit);
}

Edit TimelineRows::RemoveSelected() { return RemoveRows(SelectedRows()); }

Edit TimelineRows::RemoveMarkers(std::vector<int> markerIds) {
  std::vector<int> rows;
  rows.reserve(markerIds.size());
  for (int id : markerIds) {
    const int row = RowOfMarker(id);
    if (row >= 0) rows.push_back(row);
  }
  return RemoveRows(std::move(rows));
}

// ---- selection

namespace {

Edit SelectionEdit(bool changed, int listIndex) {
  Edit edit;  // (the markers told by the rows' Told)
  edit.selectionChanged = changed;
  edit.listIndex = listIndex;
  return edit;
}

}  // namespace

Edit TimelineRows::SelectRows(const std::vector<int>& rows) {
  std::vector<bool> wanted(selected_.size(), false);
  for (int row : rows)
    if (row >= 0 && row < RowCount()) wanted[rows_[row].marker] = true;
  bool changed = false;
  for (int id = 0; id < MarkerCount(); ++id) {
    changed = changed || (selected_[id] != 0) != wanted[id];
    SetSelectedFlag(id, wanted[id]);
  }
  return Told(SelectionEdit(changed, ListIndex()));
}

Edit TimelineRows::SelectMarkers(const std::vector<int>& markerIds) {
  std::vector<int> rows;
  rows.reserve(markerIds.size());
  for (int id : markerIds) {
    const int row = RowOfMarker(id);
    if (row >= 0) rows.push_back(row);
  }
  return SelectRows(rows);
}

Edit TimelineRows::SetRowSelected(int row, bool selected) {
  if (row < 0 || row >= RowCount() || IsRowSelected(row) == selected)
    return Told(SelectionEdit(false, ListIndex()));
  SetSelectedFlag(rows_[row].marker, selected);
  return Told(SelectionEdit(true, ListIndex()));
}

Edit TimelineRows::SetMarkerSelected(int markerId, bool selected) {
  return SetRowSelected(RowOfMarker(markerId), selected);
}

Edit TimelineRows::SelectOnly(int row) {
  if (row < 0 || row >= RowCount()) row = -1;
  const int id = row < 0 ? -1 : rows_[row].marker;
  const int count = selectedCount_;
  // Unchanged: nothing was selected and nothing is, or this row alone was.
  const bool changed = id < 0 ? count > 0 : !(count == 1 && selected_[id] != 0);
  ClearSelectedFlags(id);
  if (id >= 0) SetSelectedFlag(id, true);
  return Told(SelectionEdit(changed, row));
}

// ---- re-timing and other cells

Edit TimelineRows::RetimeMarkers(const std::vector<std::pair<int, double>>& markerTimes) {
  bool any = false;
  for (const auto& [id, time] : markerTimes) {
    const int row = RowOfMarker(id);
    if (row < 0) continue;
    SetTimeCells(rows_[row], time);
    change_.markersChanged.push_back(id);
    any = true;
  }
  Edit edit;
  if (!any) {
    edit.listIndex = ListIndex();
    return Told(edit);
  }
  SortRows();
  RebuildMarkerRows();
  // The rows of the moved markers are selected again; the others keep theirs.
  bool changed = false;
  for (const auto& [id, time] : markerTimes) {
    const int row = RowOfMarker(id);
    if (row < 0 || selected_[id] != 0) continue;
    SetSelectedFlag(id, true);
    changed = true;
  }
  edit.rowsChanged = true;
  if (edit.rowsChanged) ++revision_;
  edit.selectionChanged = changed;
  edit.modified = true;
  edit.listIndex = ListIndex();
  edit.rowsRedrawn = true;  // put in time order again
  return Told(edit);
}

int TimelineRows::RowOfKey(quint64 key) const {
  // The keys side by side, not through each row's own record.
  const auto at = std::find(rowKey_.begin(), rowKey_.end(), key);
  return at == rowKey_.end() ? -1 : static_cast<int>(at - rowKey_.begin());
}

TimelineRows::CellEditResult TimelineRows::ApplyTimeCodeEdit(int row, const QString& text) {
  CellEditResult result;
  if (row < 0 || row >= RowCount()) {
    result.edit = Told(result.edit);
    return result;
  }
  const std::optional<double> time = CheckTimeCode(text);
  if (!time) {
    result.row = row;
    result.edit.listIndex = ListIndex();
    result.edit = Told(result.edit);
    return result;
  }
  RowData& data = rows_[row];
  const int marker = data.marker;
  data.cells[schema_.secondsColumn] = platform::Str(*time);
  data.cells[schema_.timeCodeColumn] = text;  // kept as typed
  data.time = *time;
  SortRows();
  RebuildMarkerRows();
  result.accepted = true;
  result.time = *time;
  result.row = RowOfMarker(marker);
  result.edit.rowsChanged = true;
  if (result.edit.rowsChanged) ++revision_;
  result.edit.modified = true;
  result.edit.listIndex = ListIndex();
  result.edit.rowsRedrawn = true;  // put in time order again
  change_.markersChanged.push_back(marker);
  result.edit = Told(result.edit);
  return result;
}

Edit TimelineRows::SetMarkerColour(int markerId, int colour) {
  const int row = RowOfMarker(markerId);
  Edit edit;
  if (row >= 0) {
    rows_[row].cells[schema_.colourColumn] = platform::Str(colour);
    rows_[row].colour = colour;
    change_.markersChanged.push_back(markerId);
    edit.rowsChanged = true;
    if (edit.rowsChanged) ++revision_;
    edit.rowsRedrawn = true;  // its colour cell
  }
  // A colour change marks the document changed even when its row is gone.
  edit.modified = true;
  edit.listIndex = ListIndex();
  return Told(edit);
}

Edit TimelineRows::SetCell(int row, int column, const QString& text) {
  Edit edit;
  edit.listIndex = ListIndex();
  if (row < 0 || row >= RowCount() || column < 0 || column >= schema_.columnCount) return Told(edit);
  if (column == schema_.timeCodeColumn || column == schema_.secondsColumn || column == schema_.markerIdColumn ||
      column == schema_.colourColumn)
    return Told(edit);  // these have their own edits, which keep rows and markers in step
  if (column >= static_cast<int>(rows_[row].cells.size())) rows_[row].cells.resize(column + 1);
  rows_[row].cells[column] = text;
  edit.rowsRedrawn = true;
  edit.rowsChanged = true;
  if (edit.rowsChanged) ++revision_;
  edit.modified = true;
  return Told(edit);
}

// ---- playback

std::optional<int> TimelineRows::FollowTick(double position, bool playing, bool positionChanged) const {
  const int current = ListIndex();
  if (playing) {
    if (schema_.follow == FollowRule::OneRowPerTick) return OneRowStep(times_, current, position);
    const int due = DueWalk(times_, position);
    if (due == current) return std::nullopt;
    return due;
  }
  switch (schema_.stoppedFollow) {
    case StoppedFollow::Never:
      return std::nullopt;
    case StoppedFollow::OnPositionChange:
      if (!positionChanged) return std::nullopt;
      return LastDueRow(times_, position);
    case StoppedFollow::EveryTick: {
      const int due = DueWalk(times_, position);
      if (due == current) return std::nullopt;
      return due;
    }
  }
  return std::nullopt;
}

Edit TimelineRows::SelectAtPlay(double position) {
  const int passed = LastRowBefore(times_, position);
  if (schema_.playSelect == RowSchema::PlaySelect::PassedRow) return SelectOnly(passed);
  std::vector<int> selected = SelectedRows();
  if (passed >= 0 && !IsRowSelected(passed)) selected.push_back(passed);
  std::sort(selected.begin(), selected.end());
  return SelectRows(selected);
}

Edit TimelineRows::SelectAtStop(double position) {
  if (!schema_.stopSelectTolerance || rows_.empty()) return Told(SelectionEdit(false, ListIndex()));
  int chosen = 0;
  for (int row = 0; row < RowCount(); ++row)
    if (rows_[row].time - *schema_.stopSelectTolerance <= position) chosen = row;
  Edit edit = SelectOnly(chosen);
  // The list is cleared before the row is selected, so the row fires again.
  edit.fireCurrentRow = true;
  return edit;
}

// ---- pasting

Edit TimelineRows::PasteRows(const std::vector<std::pair<double, Row>>& pasted) {
  std::vector<int> newIds;
  newIds.reserve(pasted.size());
  const size_t existing = rows_.size();
  rows_.reserve(existing + pasted.size());
  for (const auto& [time, cells] : pasted) {
    RowData data;
    SetNewRowCells(data, cells);
    SetTimeCells(data, time);
    data.marker = static_cast<int>(rows_.size());
    data.serial = nextSerial_++;
    newIds.push_back(data.marker);
    rows_.push_back(std::move(data));
  }
  // One merge puts them where inserting them one by one would: after the
  // rows of an equal key already there, in the order pasted.
  const int column = schema_.timeCodeColumn;
  const auto before = [column](const RowData& a, const RowData& b) { return Before(a, b, column); };
  const auto middle = rows_.begin() + static_cast<std::ptrdiff_t>(existing);
  std::stable_sort(middle, rows_.end(), before);
  std::inplace_merge(rows_.begin(), middle, rows_.end(), before);
  RebuildMarkerRows();
  Edit edit;
  if (schema_.pasteSelects) edit = SelectMarkers(newIds);
  edit.rowsChanged = !pasted.empty();
  if (edit.rowsChanged) ++revision_;
  edit.modified = true;
  edit.listIndex = ListIndex();
  // Where the pasted rows stand, the rows that were there each below them.
  std::vector<int> came;
  came.reserve(newIds.size());
  for (int id : newIds) came.push_back(RowOfMarker(id));
  std::sort(came.begin(), came.end());
  Edit told = Told(Edit());  // (the selection, when it selects, was told on its own)
  edit.rowsCame = std::move(came);
  edit.to = told.to;
  if (edit.from == 0) edit.from = told.from;
  return edit;
}

}  // namespace timeline
