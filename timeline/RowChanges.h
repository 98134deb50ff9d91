#pragma once
// How a view of an ordered store follows it without keeping a copy of it:
// the view keeps only the keys of the entries it shows (the rows' RowKey,
// say), and the steps below turn its old keys into the store's new ones, so
// that it inserts and removes just what changed and what stays keeps its
// place and state. An entry that moved (present before and after, out of
// order) is removed where it was and inserted where it is.
#include <QtGlobal>
#include <span>
#include <vector>

namespace timeline {

struct RowChange {
  enum class Kind { Insert, Remove };
  Kind kind = Kind::Insert;
  int first = 0;  // in the view as it stands when this step is applied
  int count = 0;
  bool operator==(const RowChange&) const = default;
};

// The steps, in the order they are applied, that turn `before` into
// `after` (keys unique within each). Equal sequences need none; a single
// insert or removal is one step.
std::vector<RowChange> RowChangesBetween(std::span<const quint64> before, std::span<const quint64> after);

}  // namespace timeline
