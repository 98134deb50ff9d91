#include "timeline/RowChanges.h"

#include <algorithm>
#include <unordered_set>

namespace timeline {

namespace {

// A step joins the one before when it continues it.
void Push(std::vector<RowChange>& steps, RowChange::Kind kind, int at) {
  if (!steps.empty()) {
    RowChange& last = steps.back();
    if (last.kind == kind && kind == RowChange::Kind::Remove && last.first == at) {
      ++last.count;
      return;
    }
    if (last.kind == kind && kind == RowChange::Kind::Insert && last.first + last.count == at) {
      ++last.count;
      return;
    }
  }
  steps.push_back({kind, at, 1});
}

}  // namespace

std::vector<RowChange> RowChangesBetween(std::span<const quint64> before, std::span<const quint64> after) {
  const size_t nb = before.size(), na = after.size();
  // The common head and tail stay; most edits touch one place between them.
  size_t head = 0;
  while (head < nb && head < na && before[head] == after[head]) ++head;
  size_t tail = 0;
  while (tail < nb - head && tail < na - head && before[nb - 1 - tail] == after[na - 1 - tail]) ++tail;
  const std::span<const quint64> b = before.subspan(head, nb - head - tail);
  const std::span<const quint64> a = after.subspan(head, na - head - tail);
  std::vector<RowChange> steps;
  const int at = static_cast<int>(head);
  if (b.empty() && a.empty()) return steps;
  if (b.empty()) return {{RowChange::Kind::Insert, at, static_cast<int>(a.size())}};
  if (a.empty()) return {{RowChange::Kind::Remove, at, static_cast<int>(b.size())}};

  const std::unordered_set<quint64> inAfter(a.begin(), a.end());
  const std::unordered_set<quint64> inBefore(b.begin(), b.end());
  std::unordered_set<quint64> moved;  // removed where they were, inserted where they are
  size_t i = 0, j = 0;
  int position = at;
  while (i < b.size() || j < a.size()) {
    if (i < b.size() && j < a.size() && b[i] == a[j]) {
      ++i, ++j, ++position;
    } else if (i < b.size() && (j == a.size() || !inAfter.contains(b[i]))) {
      Push(steps, RowChange::Kind::Remove, position);
      ++i;
    } else if (j < a.size() && (i == b.size() || !inBefore.contains(a[j]) || moved.contains(a[j]))) {
      Push(steps, RowChange::Kind::Insert, position);
      ++j, ++position;
    } else {
      // Both entries are on the other side too, further on: this one moved.
      moved.insert(b[i]);
      Push(steps, RowChange::Kind::Remove, position);
      ++i;
    }
  }
  return steps;
}

}  // namespace timeline
