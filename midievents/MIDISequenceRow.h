#pragma once
// One timed MIDI event of a song's sequence: text fields by number.
//
//   0       event name (its event file's name without ".mev")
//   1       time code of the time
//   2-31    the six sub-events in stored form, sub-event k (1-6) at
//           2+5(k-1) .. 6+5(k-1): type, destination, channel 0-15,
//           parameter 1, parameter 2
//   32      time in seconds, the key by which rows are due
//   33      marker colour 0-15
//   34      the editor's marker id (never stored)
//
// A sequence file line is fields 0-33 joined by TAB, with no quoting, so no
// field may hold a TAB, CR or LF (IsUsableMIDISequenceField). The main
// window's cue list holds fields 0-32.
#include <QString>
#include <QStringList>

#include "midievents/MIDISubEvent.h"
#include "timeline/FieldRow.h"

// Name, time code, seconds (32), colour (33) and the field reads: FieldRow's.
class MIDISequenceRow : public timeline::FieldRow</*seconds*/ 32, /*colour*/ 33> {
 public:
  static constexpr int MarkerIdField = 34;
  static constexpr int FieldCount = 35;
  static constexpr int StoredFieldCount = 34;  // fields 0-33, a file line
  static constexpr int CueFieldCount = 33;     // fields 0-32, a cue list row

  // The first field of sub-event k (1-6).
  static constexpr int SubEventField(int k) { return 2 + MIDISubEvent::FieldCount * (k - 1); }

  // 35 empty fields.
  MIDISequenceRow();
  // Exactly 35 fields: missing ones empty, later ones dropped.
  explicit MIDISequenceRow(QStringList fields);

  // A file line split at TAB: fields 0-33, missing ones empty; a 35th field
  // (left by the rewrite of saved sequences) and any later are dropped. The
  // marker id stays empty.
  static MIDISequenceRow FromFileLine(const QString& line);
  // The same for a line already split at TAB.
  static MIDISequenceRow FromFileFields(QStringList fields);
  // Whether the fields of a file line, as split, can be one of a sequence's
  // events: an empty line, or at most 35 fields (the 35th carried by the
  // rewrite of saved sequences) with a time code of digits, ":" and "."; the
  // type (0-4), channel (0-15) and parameters (0-127) of each sub-event
  // empty or whole numbers in their ranges, the colour empty or a whole
  // number, and the seconds empty (0) or a number.
  static bool IsFileLine(const QStringList& fields);
  // Whether a row with these fields is written and read back as it is: no
  // field of the file line (0-33) holds a control character (a TAB would
  // shift the later fields, a line end split the line, any other make the
  // file no sequence), and the line passes IsFileLine. A row that fails
  // would make its whole file refused, or read differently. (A file also
  // needs a time on one of its lines, which every placed row has.)
  static bool IsSavable(const QStringList& fields);
  // Fields 0-33 joined by TAB: 33 TABs, none at the end.
  QString FileLine() const;
  // Fields 0-32, the cells of a cue list row.
  QStringList CueCells() const;

  const QStringList& Fields() const { return fields_; }
  // Outside 0-34: reads "" (Field), writes are ignored.
  void SetField(int index, const QString& text);

  MIDISubEvent SubEvent(int k) const;
};

// A field of a row, or a line of an event file: a TAB would shift the later
// fields, a CR or LF would split the line.
bool IsUsableMIDISequenceField(const QString& text);
// A text a sequence file keeps as it is: one without any control character.
bool IsSavableMIDISequenceText(const QString& text);
