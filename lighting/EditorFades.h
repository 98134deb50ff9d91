#pragma once
// The light-show editor's channel fades. Each channel's fader puts its
// slider where the fade stands at the song player's position, not by adding
// a step to the last value: a late or skipped tick loses nothing, a stopped
// song shows the fade at the playhead, and a jump of the playhead makes the
// fade jump with it. A fade only gives slider values; the slider's own
// handling shows and sends them.
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "lighting/LightEventRow.h"

namespace EditorFades {

struct Fade {
  int row = -1;            // the started event's row
  double startTime = 0;    // the event's time: the song position where the fade begins
  qint32 startValue = 0;   // the channel's value in the event before (999 passed over)
  qint32 endValue = 0;     // the channel's value in the started event
  qint32 fadeTime = 0;     // the channel's fade time in the started event, whole seconds
  QString eventValue;      // the started event's value text: its letter picks the slider steps
};

// The fade of channel `channel` (0-31) for the event at `row` of `events`,
// which lie at `times` (seconds); none when the row is not one of them. The
// start value is the channel's number in the nearest earlier event that
// does not leave it unchanged ("999"); 0 when there is none. Numbers are
// the fields' leading decimal numbers ("64N" is 64, "" is 0).
std::optional<Fade> StartFade(const std::vector<LightEventRow>& events, const std::vector<double>& times, int row,
                              int channel);

struct Tick {
  std::optional<qint32> value;  // for the slider at this tick; none leaves it where it is
  double deltaTime = 0;         // song position - start time, for the next tick
  bool last = false;            // the fader goes off after this tick
};

// One tick at the song position `position`; `playing` is false while the
// player's rate is 0; `previousDelta` is the deltaTime of the tick before
// (0 at the first). The end is tested before the division, so a fade time
// of 0 puts the event's value at once; a negative one ends at the first
// tick untouched. While stopped, one tick shows the fade at the playhead.
Tick FaderTick(const Fade& fade, double previousDelta, double position, bool playing);

// The key of a value in a channel's slider dictionary: its decimal text,
// followed by the letter ("N", "A", "C" or "P") that ends the event's value.
QString SliderKey(qint32 value, const QString& eventValue);

}  // namespace EditorFades
