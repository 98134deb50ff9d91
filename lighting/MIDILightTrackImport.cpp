#include "lighting/MIDILightTrackImport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "app/util/TextRoutines.h"
#include "midi/ChannelMessages.h"
#include "midi/StandardMIDIFile.h"
#include "platform/NumberText.h"

namespace MIDILightTrackImport {

namespace {

// The kinds of message that become light values.
struct Kind {
  qint32 parserType;
  QChar letter;           // the device letter a channel needs
  bool matchesAddress;    // the first data byte must be the channel's address
  const char* namePrefix;  // a new event's name, before the number
};

constexpr Kind kKinds[] = {
    {MIDIPlayer::kNoteOff, QLatin1Char('N'), true, "NoteOn"},
    {MIDIPlayer::kNoteOn, QLatin1Char('N'), true, "NoteOn"},
    {MIDIPlayer::kPolyAftertouch, QLatin1Char('A'), true, "PolyAT"},
    {MIDIPlayer::kControlChange, QLatin1Char('C'), true, "CtlMsg"},
    {MIDIPlayer::kProgramChange, QLatin1Char('P'), false, "PrgChng"},
};

const Kind* KindOf(qint32 parserType) {
  for (const Kind& kind : kKinds)
    if (kind.parserType == parserType) return &kind;
  return nullptr;
}

// The value a message writes: a note off is 0, a program change its program,
// the others their second data byte; each followed by the device's letter.
QString ValueOf(const Kind& kind, int param1, int param2) {
  int value = param2;
  if (kind.parserType == MIDIPlayer::kNoteOff) value = 0;
  if (kind.parserType == MIDIPlayer::kProgramChange) value = param1;
  return QString::number(value) + kind.letter;
}

LightEventRow NewEvent(const QString& name, double seconds, int markerColor) {
  // Made whole at once: an import makes tens of thousands of them.
  QStringList fields(LightEventRow::FileFieldCount);
  fields[LightEventRow::NameField] = name;
  fields[LightEventRow::TimeCodeField] = GlobalMethods::TimeCode(seconds);
  const QString unchanged = LightEventRow::Unchanged(), noFade = QStringLiteral("0");
  for (int c = 0; c < LightEventRow::Channels; ++c) {
    fields[LightEventRow::FirstValueField + c] = unchanged;
    fields[LightEventRow::FirstSpeedField + c] = noFade;
  }
  fields[LightEventRow::SecondsField] = platform::Str(seconds);
  fields[LightEventRow::ColorField] = QString::number(markerColor);
  return LightEventRow(std::move(fields));
}

// The events by their time, so that a message looks only at the events
// near it: the import stays n log n where a search through every event for
// every message and channel took half a minute for 16,000 notes.
class EventsByTime {
 public:
  void Add(double seconds, size_t at) {
    // A time that is no number is near nothing.
    if (!std::isnan(seconds)) index_.emplace(seconds, at);
  }
  // The places of the events that may lie less than the merge window from
  // `seconds`, lowest first. The range is twice the window wide, so that
  // rounding at its edges loses none; the caller applies the window itself.
  std::vector<size_t> Near(double seconds) const {
    std::vector<size_t> near;
    const auto end = index_.upper_bound(seconds + 2 * MergeWindow);
    for (auto it = index_.lower_bound(seconds - 2 * MergeWindow); it != end; ++it) near.push_back(it->second);
    std::sort(near.begin(), near.end());
    return near;
  }

 private:
  std::multimap<double, size_t> index_;
};

}  // namespace

Result Import(const MIDIPlayer::ParsedSong& song, int channel, const LightChannels& lights,
              std::vector<TimedEvent> events, int markerColor) {
  Result result;
  result.changed.assign(events.size(), false);
  const size_t existingCount = events.size();
  if (channel >= 1 && channel <= 16) {
    EventsByTime byTime;
    for (size_t at = 0; at < events.size(); ++at) byTime.Add(events[at].seconds, at);
    MIDIPlayer::ForEachChannelMessage(song, channel, [&](size_t i, double seconds) {
      const Kind* kind = KindOf(song.EventType[i]);
      if (!kind) return;
      const int p1 = song.MIDIParam1[i];
      const QString value = ValueOf(*kind, p1, song.MIDIParam2[i]);
      // The events this message may merge into, in the events' order; the
      // events its channels make join them.
      std::vector<size_t> near;
      bool looked = false;
      for (int c = 0; c < LightEventRow::Channels; ++c) {
        const LightChannel& light = lights[static_cast<size_t>(c)];
        if (light.letter.toUpper() != kind->letter) continue;
        if (kind->matchesAddress && light.address != p1) continue;
        if (!looked) near = byTime.Near(seconds);
        looked = true;
        const int field = LightEventRow::FirstValueField + c;
        // The first event, in the events' order, near enough that still
        // leaves this channel as it is.
        const auto first = std::find_if(near.begin(), near.end(), [&](size_t at) {
          const TimedEvent& e = events[at];
          return std::fabs(e.seconds - seconds) < MergeWindow && e.row.Field(field) == LightEventRow::Unchanged();
        });
        if (first != near.end()) {
          LightEventRow& row = events[*first].row;
          row.SetField(field, value);
          row.SetField(LightEventRow::NameField, row.Name() + QLatin1Char('+') + QString::number(light.address));
          if (*first < existingCount) result.changed[*first] = true;
          continue;
        }
        // None: a new event at the message's time, which later messages (and
        // the other channels of this one) find like any other.
        const int number = kind->matchesAddress ? light.address : p1;
        LightEventRow row = NewEvent(QString::fromLatin1(kind->namePrefix) + QString::number(number), seconds,
                                     markerColor);
        row.SetField(field, value);
        events.push_back({row.Seconds(), row});
        byTime.Add(events.back().seconds, events.size() - 1);
        near.push_back(events.size() - 1);
      }
    });
  }
  result.existing.assign(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(existingCount));
  result.added.assign(events.begin() + static_cast<std::ptrdiff_t>(existingCount), events.end());
  return result;
}

}  // namespace MIDILightTrackImport
