#include "lighting/MIDILightTrackImport.h"

#include <algorithm>
#include <cmath>

#include "app/util/TextRoutines.h"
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
  LightEventRow row;
  row.Resize(LightEventRow::FileFieldCount);
  row.SetField(LightEventRow::NameField, name);
  row.SetField(LightEventRow::TimeCodeField, GlobalMethods::TimeCode(seconds));
  for (int c = 0; c < LightEventRow::Channels; ++c) {
    row.SetField(LightEventRow::FirstValueField + c, LightEventRow::Unchanged());
    row.SetField(LightEventRow::FirstSpeedField + c, QStringLiteral("0"));
  }
  row.SetField(LightEventRow::SecondsField, platform::Str(seconds));
  row.SetField(LightEventRow::ColorField, QString::number(markerColor));
  return row;
}

}  // namespace

Result Import(const MIDIPlayer::ParsedSong& song, int channel, const LightChannels& lights,
              std::vector<TimedEvent> events, int markerColor) {
  Result result;
  result.changed.assign(events.size(), false);
  const size_t existingCount = events.size();
  if (channel >= 1 && channel <= 16) {
    MIDIPlayer::EventTimeCursor times(song);
    const size_t count = std::min({song.MIDIClock.size(), song.Channels.size(), song.EventType.size(),
                                   song.MIDIParam1.size(), song.MIDIParam2.size()});
    // Entry 0, the placeholder, has channel 0 and never matches.
    for (size_t i = 0; i < count; ++i) {
      if (song.Channels[i] != channel) continue;
      const Kind* kind = KindOf(song.EventType[i]);
      if (!kind) continue;
      const double seconds = times.At(i) / 1000000.0;
      const int p1 = song.MIDIParam1[i];
      const QString value = ValueOf(*kind, p1, song.MIDIParam2[i]);
      for (int c = 0; c < LightEventRow::Channels; ++c) {
        const LightChannel& light = lights[static_cast<size_t>(c)];
        if (light.letter.toUpper() != kind->letter) continue;
        if (kind->matchesAddress && light.address != p1) continue;
        const int field = LightEventRow::FirstValueField + c;
        // The first event near enough that still leaves this channel as it is.
        auto near = std::find_if(events.begin(), events.end(), [&](const TimedEvent& e) {
          return std::fabs(e.seconds - seconds) < MergeWindow && e.row.Field(field) == LightEventRow::Unchanged();
        });
        if (near != events.end()) {
          near->row.SetField(field, value);
          near->row.SetField(LightEventRow::NameField,
                             near->row.Name() + QLatin1Char('+') + QString::number(light.address));
          const size_t at = static_cast<size_t>(near - events.begin());
          if (at < existingCount) result.changed[at] = true;
          continue;
        }
        // None: a new event at the message's time, which later messages (and
        // the other channels of this one) find like any other.
        const int number = kind->matchesAddress ? light.address : p1;
        LightEventRow row = NewEvent(QString::fromLatin1(kind->namePrefix) + QString::number(number), seconds,
                                     markerColor);
        row.SetField(field, value);
        events.push_back({row.Seconds(), row});
      }
    }
  }
  result.existing.assign(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(existingCount));
  result.added.assign(events.begin() + static_cast<std::ptrdiff_t>(existingCount), events.end());
  return result;
}

}  // namespace MIDILightTrackImport
