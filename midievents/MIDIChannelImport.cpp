#include "midievents/MIDIChannelImport.h"

#include <algorithm>

#include "app/util/TextRoutines.h"
#include "midi/ChannelMessages.h"
#include "midi/StandardMIDIFile.h"
#include "midievents/MIDISequenceRow.h"
#include "midievents/MIDISubEvent.h"
#include "platform/NumberText.h"

namespace MIDIChannelImport {

namespace {

// The four kinds of message that are listed and imported; every other kind
// is passed over.
struct Kind {
  qint32 parserType;
  const char* caption;        // the dialog's "Event" column
  const char* namePrefix;     // the row's event name, before the number
  MIDISubEventType type;      // the row's sub-event type
  bool keepsParameter2;       // whether the row's parameter 2 is set
  bool namedFromPatchStart;   // a program number, counted from the patch start in the name
};

constexpr Kind kKinds[] = {
    {MIDIPlayer::kNoteOff, "Note Off", "NoteOff", MIDISubEventType::NoteOff, false, false},
    {MIDIPlayer::kNoteOn, "Note On", "NoteOn", MIDISubEventType::NoteOn, true, false},
    {MIDIPlayer::kControlChange, "Ctl Chng", "CtlMsg", MIDISubEventType::ControlChange, true, false},
    {MIDIPlayer::kProgramChange, "Prg Chng", "PrgChng", MIDISubEventType::ProgramChange, false, true},
};

const Kind* KindOf(qint32 parserType) {
  for (const Kind& kind : kKinds)
    if (kind.parserType == parserType) return &kind;
  return nullptr;
}

// Calls `take(i, kind, seconds)` for each listed message of `channel`, in
// the song's order. Entry 0, the placeholder, has channel 0 and never matches.
template <class Take>
void ForEachMessage(const MIDIPlayer::ParsedSong& song, int channel, Take take) {
  MIDIPlayer::ForEachChannelMessage(song, channel, [&](size_t i, double seconds) {
    if (const Kind* kind = KindOf(song.EventType[i])) take(i, *kind, seconds);
  });
}

}  // namespace

std::vector<ListRow> ChannelListRows(const MIDIPlayer::ParsedSong& song, int channel, Listed listed) {
  std::vector<ListRow> rows;
  if (listed == Listed::ImportedKinds) {
    ForEachMessage(song, channel, [&](size_t i, const Kind& kind, double seconds) {
      rows.push_back({GlobalMethods::TimeCode(seconds), QString::fromLatin1(kind.caption),
                      QString::number(song.MIDIParam1[i]), QString::number(song.MIDIParam2[i])});
    });
    return rows;
  }
  // Every kind the event tables hold, by the parser's type 1-7.
  static const char* const kAllCaptions[] = {"Note Off", "Note On", "Poly AT", "Ctl Chng", "Prg Chng", "AT",
                                             "Pitch W"};
  MIDIPlayer::ForEachChannelMessage(song, channel, [&](size_t i, double seconds) {
    const int type = song.EventType[i];
    if (type < 1 || type > 7) return;
    rows.push_back({GlobalMethods::TimeCode(seconds), QString::fromLatin1(kAllCaptions[type - 1]),
                    QString::number(song.MIDIParam1[i]), QString::number(song.MIDIParam2[i])});
  });
  return rows;
}

bool IsImportable(const Choice& choice) { return IsSavableMIDISequenceText(choice.destination); }

std::vector<TimedRow> ImportedRows(const MIDIPlayer::ParsedSong& song, const Choice& choice, int patchStart,
                                   int markerColor) {
  std::vector<TimedRow> rows;
  const QString destinationChannel = QString::number(choice.destinationChannel);
  const QString color = QString::number(markerColor);
  const int first = MIDISequenceRow::SubEventField(1);
  ForEachMessage(song, choice.channel, [&](size_t i, const Kind& kind, double seconds) {
    const int p1 = song.MIDIParam1[i];
    timeline::Row row(MIDISequenceRow::FieldCount);
    row[MIDISequenceRow::NameField] =
        QString::fromLatin1(kind.namePrefix) + QString::number(kind.namedFromPatchStart ? p1 + patchStart : p1);
    row[MIDISequenceRow::TimeCodeField] = GlobalMethods::TimeCode(seconds);
    row[first] = QString::number(static_cast<int>(kind.type));
    row[first + 1] = choice.destination;
    row[first + 2] = destinationChannel;
    row[first + 3] = QString::number(p1);
    if (kind.keepsParameter2) row[first + 4] = QString::number(song.MIDIParam2[i]);
    row[MIDISequenceRow::SecondsField] = platform::Str(seconds);
    row[MIDISequenceRow::ColorField] = color;
    rows.emplace_back(seconds, std::move(row));
  });
  return rows;
}

}  // namespace MIDIChannelImport
