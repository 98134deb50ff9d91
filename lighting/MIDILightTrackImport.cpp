#include "lighting/MIDILightTrackImport.h"

#include <algorithm>
#include <cmath>
#include <limits>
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
    {MIDIPlayer::kNoteOff, QLatin1Char('N'), true, "NoteOff"},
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

// The events that still leave a light channel unchanged, kept for each
// channel a message reaches and found by time: a message asks for the first
// of them, in the events' order, within the merge window around it. Every
// time an event will have is known before the first message (an event made
// by the import stands at its message's time), so the times are places in
// order, each place holds its free events first to last (events are only
// ever added after all others, and only the first of a place is ever taken),
// and for each channel a tree of minima over the places gives the first free
// event of a run of places. A question, a taking and an adding each walk up
// one tree: the import costs n log n however close together the messages and
// events lie, where a look through every event near a message made a
// thousand notes at one instant a second's work and four thousand twenty.
class FreeEvents {
 public:
  static constexpr quint32 kNone = std::numeric_limits<quint32>::max();

  // `times`: every time an event will have (those that are no number are
  // near nothing and left out); `channels`: how many channels are kept.
  FreeEvents(std::vector<double> times, size_t channels) : channels_(channels) {
    times.erase(std::remove_if(times.begin(), times.end(), [](double t) { return std::isnan(t); }), times.end());
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    times_ = std::move(times);
    places_ = times_.size();
    firsts_.assign(channels_ * 2 * places_, kNone);
    lasts_.assign(channels_ * places_, kNone);
  }

  // Puts event `at`, the next one, at its time; false for a time that is
  // near nothing (no number, or none of the times given).
  bool Place(size_t at, double seconds) {
    placeOf_.resize(at + 1, kNone);
    nexts_.resize((at + 1) * channels_, kNone);
    const auto it = std::lower_bound(times_.begin(), times_.end(), seconds);
    if (std::isnan(seconds) || it == times_.end() || !(*it == seconds)) return false;
    placeOf_[at] = static_cast<quint32>(it - times_.begin());
    return true;
  }

  // Event `at`, placed, is free for `channel`.
  void Add(size_t channel, size_t at) {
    const size_t place = placeOf_[at];
    quint32& last = lasts_[place * channels_ + channel];
    if (last == kNone)
      SetFirst(channel, place, static_cast<quint32>(at));
    else
      nexts_[last * channels_ + channel] = static_cast<quint32>(at);
    last = static_cast<quint32>(at);
  }

  // The places strictly less than the merge window from `seconds`, from
  // `first` to before `last`.
  struct Window {
    size_t first = 0, last = 0;
  };
  Window Around(double seconds) const {
    if (std::isnan(seconds)) return {};
    // The differences grow with the times, so the places in the window are
    // one run: from the first not a window or more before to the first a
    // window or more after (the test the merge states, as it states it).
    const auto from = std::partition_point(times_.begin(), times_.end(),
                                           [&](double t) { return !(t - seconds > -MergeWindow); });
    const auto to = std::partition_point(from, times_.end(), [&](double t) { return t - seconds < MergeWindow; });
    return {static_cast<size_t>(from - times_.begin()), static_cast<size_t>(to - times_.begin())};
  }

  // The first event, in the events' order, free for `channel` in the
  // window; kNone when there is none.
  quint32 First(size_t channel, const Window& window) const {
    quint32 first = kNone;
    for (size_t low = window.first + places_, high = window.last + places_; low < high; low /= 2, high /= 2) {
      if (low & 1) first = std::min(first, Node(low++, channel));
      if (high & 1) first = std::min(first, Node(--high, channel));
    }
    return first;
  }

  // Event `at`, which First gave for `channel`, is no longer free for it.
  void Take(size_t channel, size_t at) {
    const size_t place = placeOf_[at];
    const quint32 next = nexts_[at * channels_ + channel];
    if (next == kNone) lasts_[place * channels_ + channel] = kNone;
    SetFirst(channel, place, next);
  }

 private:
  // The channels' entries of one node lie together: the channels an event
  // is free for walk the same nodes.
  quint32& Node(size_t node, size_t channel) { return firsts_[node * channels_ + channel]; }
  quint32 Node(size_t node, size_t channel) const { return firsts_[node * channels_ + channel]; }

  void SetFirst(size_t channel, size_t place, quint32 at) {
    size_t node = place + places_;
    Node(node, channel) = at;
    for (node /= 2; node >= 1; node /= 2) {
      const quint32 first = std::min(Node(2 * node, channel), Node(2 * node + 1, channel));
      if (Node(node, channel) == first) break;  // nor do the nodes above change
      Node(node, channel) = first;
    }
  }

  size_t channels_;
  size_t places_ = 0;
  std::vector<double> times_;
  std::vector<quint32> firsts_;   // per node and channel: the trees, their places from node places_ on
  std::vector<quint32> lasts_;    // per place and channel: its last free event
  std::vector<quint32> placeOf_;  // per event
  std::vector<quint32> nexts_;    // per event and channel: the next free event of its place
};

// A message of the chosen channel that reaches at least one light channel.
struct Message {
  const Kind* kind;
  size_t entry;  // in the song's tables
  double seconds;
  std::vector<int> lights;  // the light channels it reaches, in order
};

}  // namespace

Result Import(const MIDIPlayer::ParsedSong& song, int channel, const LightChannels& lights,
              std::vector<TimedEvent> events, int markerColor) {
  Result result;
  result.changed.assign(events.size(), false);
  const size_t existingCount = events.size();
  if (channel >= 1 && channel <= 16) {
    // The messages that reach a light channel, the light channels they
    // reach, and every time an event will have: an event's, or a message's
    // as a new event made at it reads back.
    std::vector<Message> messages;
    std::array<int, LightEventRow::Channels> kept;  // a light channel's place in FreeEvents; -1: none
    kept.fill(-1);
    int keptCount = 0;
    std::vector<double> times;
    for (const TimedEvent& e : events) times.push_back(e.seconds);
    MIDIPlayer::ForEachChannelMessage(song, channel, [&](size_t i, double seconds) {
      const Kind* kind = KindOf(song.EventType[i]);
      if (!kind) return;
      Message message{kind, i, seconds, {}};
      for (int c = 0; c < LightEventRow::Channels; ++c) {
        const LightChannel& light = lights[static_cast<size_t>(c)];
        if (light.letter.toUpper() != kind->letter) continue;
        if (kind->matchesAddress && light.address != song.MIDIParam1[i]) continue;
        message.lights.push_back(c);
        if (kept[static_cast<size_t>(c)] < 0) kept[static_cast<size_t>(c)] = keptCount++;
      }
      if (message.lights.empty()) return;
      times.push_back(platform::Val(platform::Str(seconds)));
      messages.push_back(std::move(message));
    });

    FreeEvents free(std::move(times), static_cast<size_t>(keptCount));
    const auto add = [&](size_t at) {
      if (!free.Place(at, events[at].seconds)) return;
      for (int c = 0; c < LightEventRow::Channels; ++c) {
        const int k = kept[static_cast<size_t>(c)];
        if (k >= 0 && events[at].row.Field(LightEventRow::FirstValueField + c) == LightEventRow::Unchanged())
          free.Add(static_cast<size_t>(k), at);
      }
    };
    for (size_t at = 0; at < events.size(); ++at) add(at);

    for (const Message& message : messages) {
      const int p1 = song.MIDIParam1[message.entry];
      const QString value = ValueOf(*message.kind, p1, song.MIDIParam2[message.entry]);
      const FreeEvents::Window window = free.Around(message.seconds);
      // The events this message makes join the others once its channels are
      // done: until then its other channels find them here, after every
      // event before them (which the trees hold), and an event that all of
      // them fill, as one note on every channel at its address does, never
      // goes in and out of the trees.
      const size_t madeFrom = events.size();
      const auto made = [&](int field) {
        for (size_t at = madeFrom; at < events.size(); ++at)
          if (std::fabs(events[at].seconds - message.seconds) < MergeWindow &&
              events[at].row.Field(field) == LightEventRow::Unchanged())
            return static_cast<quint32>(at);
        return FreeEvents::kNone;
      };
      for (const int c : message.lights) {
        const LightChannel& light = lights[static_cast<size_t>(c)];
        const size_t k = static_cast<size_t>(kept[static_cast<size_t>(c)]);
        const int field = LightEventRow::FirstValueField + c;
        // The first event, in the events' order, near enough that still
        // leaves this channel as it is.
        quint32 first = free.First(k, window);
        if (first != FreeEvents::kNone)
          free.Take(k, first);
        else
          first = made(field);
        if (first != FreeEvents::kNone) {
          LightEventRow& row = events[first].row;
          row.SetField(field, value);
          row.SetField(LightEventRow::NameField, row.Name() + QLatin1Char('+') + QString::number(light.address));
          if (first < existingCount) result.changed[first] = true;
          continue;
        }
        // None: a new event at the message's time, which later messages (and
        // the other channels of this one) find like any other.
        const int number = message.kind->matchesAddress ? light.address : p1;
        LightEventRow row = NewEvent(QString::fromLatin1(message.kind->namePrefix) + QString::number(number),
                                     message.seconds, markerColor);
        row.SetField(field, value);
        events.push_back({row.Seconds(), row});
      }
      for (size_t at = madeFrom; at < events.size(); ++at) add(at);
    }
  }
  result.existing.assign(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(existingCount));
  result.added.assign(events.begin() + static_cast<std::ptrdiff_t>(existingCount), events.end());
  return result;
}

}  // namespace MIDILightTrackImport
