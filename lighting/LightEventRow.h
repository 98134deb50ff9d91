#pragma once
// One timed light event as text fields. It travels in three forms: the
// fields joined by "," (the light-show editor's memory), joined by TAB (a
// line of a light-show file) and one field per cell (the main window's cue
// list). There is no quoting, so no field may hold "," or TAB.
#include <QString>
#include <QStringList>
#include <bitset>

#include "timeline/FieldRow.h"

// Name, time code, seconds (34), colour (67) and the field reads: FieldRow's.
class LightEventRow : public timeline::FieldRow</*seconds*/ 34, /*colour*/ 67> {
 public:
  // The field numbers are fixed: they do not move with the channel count.
  static constexpr int Channels = 32;
  static constexpr int FirstValueField = 2;    // channel index c is field c + 2
  static constexpr int FirstSpeedField = 35;   // channel index c is field c + 35
  static constexpr int MarkerIdField = 68;
  // What a reader keeps of a file line: fields 0-67.
  static constexpr int ReadFieldCount = 68;
  // What the main window's cue list holds of a row: fields 0-66.
  static constexpr int CueListColumns = 67;
  // The most fields a line of a version-6 file has (the marker id last).
  static constexpr int FileFieldCount = 69;
  // The files written since this version have a header line and 32 channels.
  static constexpr int CurrentVersion = 6;

  static constexpr int MaxFadeSpeed = 20;      // seconds

  // "999": the event leaves the channel as it is.
  static QString Unchanged() { return QStringLiteral("999"); }

  LightEventRow() = default;
  explicit LightEventRow(QStringList fields) : FieldRow(std::move(fields)) {}

  // The three forms. Splitting keeps every field, empty ones at the end too.
  static LightEventRow FromMemoryText(const QString& text);
  static LightEventRow FromFileLine(const QString& line);
  static LightEventRow FromCells(const QStringList& cells) { return LightEventRow(cells); }
  QString MemoryText() const;
  QString FileLine() const;
  const QStringList& Cells() const { return fields_; }

  // A line of a light-show file of `version` as the editor reads it: fields
  // 0-67 (missing ones empty, later ones dropped). Below version 3 the
  // seconds stand in field 18 and move to field 34; below version 4 every
  // channel set in `disabledChannels` (index 0 = channel 1) of the channels
  // such a file holds (16 below version 3, else 32) reads "999". Versions
  // above 6 read as 6.
  static LightEventRow FromFileLine(const QString& line, int version, const std::bitset<Channels>& disabledChannels);
  // The same for a line already split (FromFileLine(line)).
  static LightEventRow FromFileFields(LightEventRow fields, int version, const std::bitset<Channels>& disabledChannels);

  // Whether the fields of a line of a light-show file of `version`, as split
  // and before anything is moved, can be one of its events. Only the fields
  // a reader keeps (0-67) are looked at, however many follow: a time code of
  // digits, ":" and "."; channel values empty or a number with at most one
  // letter after it; the seconds empty (0) or a number; the fade speeds and
  // colour empty or whole numbers. Fields a short line lacks read as empty,
  // so an empty line is an (empty) event.
  static bool IsEventLine(const QStringList& fields, int version);
  // The rules of one field's text, which a scene's lines keep as well: a
  // channel value is empty, a number, or digits with one letter after them
  // (the kind of a MIDI light channel); a fade speed, a colour and a marker
  // id are empty or a whole number. Neither holds a "," or a TAB.
  static bool IsValueText(const QString& text);
  static bool IsWholeText(const QString& text);
  // Whether such a line gives its event a time: its time code or its seconds
  // (field 18 below version 3, else 34) are not empty.
  static bool IsTimedLine(const QStringList& fields, int version);
  // Where a line of `version` holds its seconds: 18 below version 3, else 34.
  static int SecondsFieldOf(int version);

  // How many fields of a line of `version` the main window's cue list
  // takes: 19 (16 channels) below version 3, 35 for versions 3 and 4, 67
  // (with the fade speeds) from version 5 on.
  static int CueFieldCount(int version);
  // The cells of the cue list (fields 0-66) of a row read with
  // FromFileLine(line, version, ...): the fields the version's lines do not
  // carry for the show are empty, so a header-less line of a later form
  // gives only its 16 channels and its seconds, and a line below version 5
  // no fade speeds.
  QStringList CueCells(int version) const;

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  // A field the row does not have reads as empty text (Field).
  void SetField(int index, const QString& text);  // grows the row as needed
  // Exactly `count` fields: missing ones empty, later ones dropped.
  void Resize(int count);
  void Append(const QString& text) { fields_.append(text); }

  QString Value(int channel) const { return Field(FirstValueField + channel); }
  // The fade speed of a channel in whole seconds, 0-20; empty gives 0.
  int Speed(int channel) const;
};

// Whether a name can become field 0 of a row: a "," or TAB would shift every
// later field, a line end would split the file line. Every place where a name
// enters a row (scene names, chase steps, imported names) asks this first.
bool IsUsableEventName(const QString& name);
