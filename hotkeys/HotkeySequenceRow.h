#pragma once
// One timed hotkey of a hotkey sequence: eight text fields. A sequence file
// line is the fields joined by TAB, with no quoting, so no field may hold a
// TAB, CR or LF; every place that makes a row from typed or read values asks
// IsUsableHotkeyField first.
#include <QString>
#include <QStringList>
#include <optional>

#include "timeline/FieldRow.h"

// Field 0 the event's name (its file name without ".htk"), 1 the
// GlobalMethods::TimeCode of the seconds, 2 the seconds (the key the show
// steps by), 7 the marker colour 0-15: their reads are FieldRow's.
class HotkeySequenceRow : public timeline::FieldRow</*seconds*/ 2, /*colour*/ 7> {
 public:
  static constexpr int ApplicationField = 3;  // the running application that gets the keys
  static constexpr int KeyTextField = 4;
  static constexpr int ReturnField = 5;       // "Yes": come back to the front afterwards
  static constexpr int WindowTitleField = 6;  // carried, never used for sending
  static constexpr int FieldCount = 8;

  // Eight empty fields.
  HotkeySequenceRow();
  // Exactly eight fields: missing ones empty, later ones dropped.
  explicit HotkeySequenceRow(QStringList fields);

  // A line of a sequence file, split at TAB: a line of fewer fields reads
  // them as empty, a ninth field (left by the re-saved event update) is dropped.
  static HotkeySequenceRow FromFileLine(const QString& line);
  // Whether the fields of a file line, as split at TAB, can be one of a
  // sequence's hotkeys: an empty line, or at most nine fields (the ninth
  // left by the re-saved event update) with a time code of digits, ":" and
  // "."; the seconds empty (0) or a number, the return flag empty, "Yes" or
  // "No" (any letter case) and the colour empty or a whole number.
  static bool IsFileLine(const QStringList& fields);
  // Whether a row with these fields (0-7) is written and read back as it
  // is: no field holds a control character (a TAB would shift the later
  // fields, a line end split the line, any other make the file no
  // sequence), and the line passes IsFileLine. A row that fails would make
  // its whole file refused, or read differently. (A file also needs a time
  // on one of its lines, which every placed row has.)
  static bool IsSavable(const QStringList& fields);
  // The eight fields joined by TAB: seven TABs, none at the end.
  QString FileLine() const;

  // A row for an event placed at a time: the time code and the seconds of
  // max(seconds, 0), the other fields as given (the return flag and colour as
  // the event's texts). Nothing when any field holds a TAB, CR or LF.
  static std::optional<HotkeySequenceRow> Make(const QString& name, double seconds, const QString& application,
                                               const QString& keyText, const QString& returnFlag,
                                               const QString& windowTitle, const QString& color);

  const QStringList& Fields() const { return fields_; }
  // A field number outside 0-7 reads as empty text (Field) and is not set.
  void SetField(int index, const QString& text);

  QString Application() const { return Field(ApplicationField); }
  QString KeyText() const { return Field(KeyTextField); }
  QString WindowTitle() const { return Field(WindowTitleField); }
  // Field 5 equals "Yes" without regard to case.
  bool ReturnWhenDone() const;
};

// Whether a text can be a field of a row or a line of an event file: a TAB
// would shift the later fields, a CR or LF would split the line.
bool IsUsableHotkeyField(const QString& text);

// "Yes" or "No", as the files write a return flag.
QString HotkeyReturnFlagText(bool returnWhenDone);
// A return flag read from a file: "Yes" in any letter case is true.
bool HotkeyReturnFlagValue(const QString& text);
