#pragma once
// Walking the messages of one MIDI channel of a parsed song, as the editors'
// imports of a channel do (the MIDI events editor's rows, the light-show
// editor's light events).
#include <algorithm>
#include <cstddef>

#include "midi/StandardMIDIFile.h"

namespace MIDIPlayer {

// Calls `take(i, seconds)` for each entry `i` of the song's event tables
// whose channel is `channel`, in the song's order, `seconds` its time.
// Entry 0, the placeholder, is no message; entries past the shortest of the
// tables (clock, kind, channel, data bytes) are not looked at.
template <class Take>
void ForEachChannelMessage(const ParsedSong& song, int channel, Take take) {
  EventTimeCursor times(song);
  const size_t count = std::min({song.MIDIClock.size(), song.Channels.size(), song.EventType.size(),
                                 song.MIDIParam1.size(), song.MIDIParam2.size()});
  for (size_t i = 1; i < count; ++i)
    if (song.Channels[i] == channel) take(i, times.At(i) / 1000000.0);
}

}  // namespace MIDIPlayer
