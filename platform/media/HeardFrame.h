#pragma once
// Which frame of a song is heard at a given moment, from the block an output
// callback last handed over: when the callback ran and how long after that
// the block's first frame sounds (the lead the device timed it with). A host
// that splits its period into several callbacks runs them back to back and
// times each block further ahead, so the last one's lead carries the
// position through the whole period, whatever the host's period.
#include <cstdint>

namespace platform::media {

struct HandedBlock {
  double start = 0;        // song frame of the block's first frame
  double span = 0;         // song frames the block played (rate x frames mixed)
  double rate = 1;         // song frames per output frame
  int64_t handedNs = 0;    // the callback's moment, steady clock
  double leadSeconds = 0;  // from then until the block's first frame sounds
};

// The song frame heard at `nowNs`: the block's first frame once it sounds,
// and on at the rate, up to the block's end (nothing after it has been handed
// over yet: a late callback or a lost period holds the position there).
// Before the block sounds it is the frames still on their way before it: a
// block that starts a play gives a frame before its start until its start is
// heard. A moment before the callback counts as the callback's own.
double HeardFrame(const HandedBlock& block, int64_t nowNs);

}  // namespace platform::media
