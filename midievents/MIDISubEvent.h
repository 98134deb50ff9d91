#pragma once
// A MIDI event is a named set of six MIDI messages (its sub-events) sent
// together. Each sub-event has five text fields. They are stored (in event
// files, sequence rows and the cue list) in one form and shown in the
// editor's sub-event panel in another:
//
//   field        stored                     shown
//   type         "0".."4"                   "None", "Program Chg", "Control Msg", "Note On", "Note Off"
//   destination  a destination name         the same text
//   channel      "0".."15"                  stored + 1
//   parameter 1  "0".."127"                 stored, a program number + 1 while programs count from 1
//   parameter 2  "0".."127"                 stored
#include <QString>
#include <QStringList>
#include <array>

enum class MIDISubEventType : int { None = 0, ProgramChange = 1, ControlChange = 2, NoteOn = 3, NoteOff = 4 };

// The caption the panel shows for a stored type number 0-4 ("" for any other).
QString MIDISubEventTypeCaption(int type);
// The stored type of a caption; -1 for a text that is no caption.
int MIDISubEventTypeOfCaption(const QString& caption);

// One sub-event in stored form.
struct MIDISubEvent {
  static constexpr int FieldCount = 5;

  QString Type = QStringLiteral("0");
  QString Destination = QStringLiteral("None Selected");
  QString Channel = QStringLiteral("0");
  QString Parameter1 = QStringLiteral("0");
  QString Parameter2 = QStringLiteral("0");

  // The five fields in file order; missing ones read as "".
  static MIDISubEvent FromFields(const QStringList& fields);
  QStringList Fields() const;

  bool operator==(const MIDISubEvent&) const = default;
};

// The destination text of a sub-event that goes nowhere.
QString NoDestinationSelected();  // "None Selected"

// Whether the panel shows program numbers one higher than stored: the
// preference "MIDIPatchStart" (default "1") is not 0.
bool ProgramNumbersShownFromOne();

// The five buttons of one sub-event row of the panel: their texts and
// whether each can be used. The type button itself is always enabled.
struct PanelSubEvent {
  QString Type = QStringLiteral("None");
  QString Destination = QStringLiteral("None Selected");
  QString Channel = QStringLiteral("1");
  QString Parameter1 = QStringLiteral("0");
  QString Parameter2 = QStringLiteral("0");
  bool DestinationEnabled = false;
  bool ChannelEnabled = false;
  bool Parameter1Enabled = false;
  bool Parameter2Enabled = false;
  bool TestEnabled = false;

  bool operator==(const PanelSubEvent&) const = default;
};

// The event being edited: the six sub-event rows and the marker colour
// (a marker colour index 0-15). A new panel is all "None".
struct MIDIEventPanel {
  static constexpr int SubEventCount = 6;
  std::array<PanelSubEvent, SubEventCount> SubEvents{};
  qint32 SelectedMarkerColor = 0;

  bool operator==(const MIDIEventPanel&) const = default;
};

// Shown to stored, as the event file writer converts.
MIDISubEvent StoredSubEvent(const PanelSubEvent& shown, bool programsFromOne);

// Stored to shown, as the event file reader applies a sub-event's lines to
// the panel: a type outside 0-4 leaves the type button and the enabling as
// they were (the other four fields are still applied).
void ApplyStoredSubEvent(PanelSubEvent& panel, const MIDISubEvent& stored, bool programsFromOne);
