#pragma once
// The rows a show's typed cue list holds, as the read-ahead hands them over,
// for comparing with what a file reads as.
#include <vector>

#include "engine/ShowCueList.h"

namespace testsupport {

template <class Cue>
std::vector<TimedCue<Cue>> RowsOf(const TypedCueList<Cue>& list) {
  std::vector<TimedCue<Cue>> rows;
  for (int r = 0; r < list.ListCount(); ++r)
    rows.push_back({list.Times()[size_t(r)], list.TimeTexts()[size_t(r)], list.CueAt(r)});
  return rows;
}

}  // namespace testsupport
