/*
 * Fills the menus of a sub-event row's value buttons and keeps the row's captions in step with
 * what is picked. A row holds its values as text: ApplySubEventType enables the buttons and pulls
 * the values into range, ChooseSubEventValue stores a single pick unchecked, and SendPanelSubEvent
 * turns the row into cue cells that go out as a cue list row does.
 */
#include "midievents/MIDISubEventChoices.h"

#include <algorithm>

#include "midi/MIDIDestinations.h"
#include "midievents/MIDICue.h"
#include "midievents/MIDISequenceRow.h"
#include "platform/NumberText.h"

namespace {

QStringList Numbers(int first, int last) {
  QStringList items;
  for (int n = first; n <= last; ++n) items << QString::number(n);
  return items;
}

// The row keeps its type as a caption, so the test compares text with the caption of the enum
// value.
bool IsProgramChange(const PanelSubEvent& row) {
  return row.Type == MIDISubEventTypeCaption(int(MIDISubEventType::ProgramChange));
}

// The number a caption reads as, within [low, high], as text.
QString InRange(const QString& caption, int low, int high) {
  // For example, "200" within 0 to 127 comes back as "127".
  return QString::number(std::clamp<qint32>(platform::ValInt(caption), low, high));
}

}  // namespace

QStringList SubEventDestinationChoices() {
  QStringList names;
  // The name list sets the order and the dictionary decides membership; a name listed twice keeps
  // its first place.
  for (const QString& name : GlobalMethods::MIDIDestinationNames)
    if (GlobalMethods::DestinationDictionary.contains(name) && !names.contains(name)) names << name;
  return names;
}

QStringList SubEventChoices(SubEventChooser chooser, const PanelSubEvent& row, bool programsFromOne,
                            const QStringList& destinations) {
  switch (chooser) {
    case SubEventChooser::Destination:
      return destinations;
    case SubEventChooser::Channel:
      return Numbers(1, 16);
    case SubEventChooser::Parameter1:
      return programsFromOne && IsProgramChange(row) ? Numbers(1, 128) : Numbers(0, 127);
    case SubEventChooser::Parameter2:
      return Numbers(0, 127);
  }
  return {};
}

void ChooseSubEventValue(PanelSubEvent& row, SubEventChooser chooser, const QString& chosen) {
  switch (chooser) {
    case SubEventChooser::Destination:
      row.Destination = chosen;
      break;
    case SubEventChooser::Channel:
      row.Channel = chosen;
      break;
    case SubEventChooser::Parameter1:
      row.Parameter1 = chosen;
      break;
    case SubEventChooser::Parameter2:
      row.Parameter2 = chosen;
      break;
  }
}

void ApplySubEventType(PanelSubEvent& row, const QString& typeCaption, bool programsFromOne) {
  const int type = MIDISubEventTypeOfCaption(typeCaption);
  // The cast below is reached only with a number above None.
  if (type <= int(MIDISubEventType::None)) {
    row = PanelSubEvent();  // the initial choices
    return;
  }
  const auto t = static_cast<MIDISubEventType>(type);
  row.Type = typeCaption;
  if (row.Destination.isEmpty()) row.Destination = NoDestinationSelected();
  // A channel picked earlier survives a change of type: "12" stays "12".
  row.Channel = InRange(row.Channel, 1, 16);
  // The earlier first value is dropped here even if it was in range, also when program change is
  // chosen again.
  if (t == MIDISubEventType::ProgramChange && programsFromOne)
    row.Parameter1 = QStringLiteral("1");
  else
    row.Parameter1 = InRange(row.Parameter1, 0, 127);
  // Program changes and note offs carry no second value.
  const bool secondValue = t == MIDISubEventType::ControlChange || t == MIDISubEventType::NoteOn;
  row.Parameter2 = secondValue ? InRange(row.Parameter2, 0, 127) : QStringLiteral("0");
  row.DestinationEnabled = row.ChannelEnabled = row.Parameter1Enabled = row.TestEnabled = true;
  row.Parameter2Enabled = secondValue;
}

void SendPanelSubEvent(const PanelSubEvent& row, bool programsFromOne) {
  // A cue row whose first sub-event is this one and whose others send nothing.
  QStringList cells(MIDISequenceRow::CueFieldCount, QStringLiteral("0"));
  // The second cell of a sub-event's run is its destination. The "0" fill would stand there as a
  // destination name, so sub-events 2 and up get the no-destination text instead.
  for (int k = 2; k <= MIDIEventPanel::SubEventCount; ++k)
    cells[MIDISequenceRow::SubEventField(k) + 1] = NoDestinationSelected();
  // Parameter1 alone does not tell whether programs count from 0 or 1, so the flag goes along.
  const QStringList stored = StoredSubEvent(row, programsFromOne).Fields();
  for (int j = 0; j < stored.size(); ++j) cells[MIDISequenceRow::SubEventField(1) + j] = stored[j];
  SendMIDICueRow(cells);
}
