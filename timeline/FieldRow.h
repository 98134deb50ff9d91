#pragma once
// One timed row of an editor's sequence as text fields by number, as its
// files, the editor's rows and the main window's cue list carry it: the
// event's name in field 0, its time
// code in field 1, and its time in seconds and marker colour in the fields
// the row's layout gives them. Each row kind keeps its own layout, its
// checks and how it grows.
#include <QString>
#include <QStringList>
#include <utility>

#include "platform/NumberText.h"

namespace timeline {

template <int SecondsAt, int ColorAt>
class FieldRow {
 public:
  static constexpr int NameField = 0;
  static constexpr int TimeCodeField = 1;
  static constexpr int SecondsField = SecondsAt;
  static constexpr int ColorField = ColorAt;
  static constexpr int MaxColorIndex = 15;  // marker colours 0-15

  // A field the row does not have reads as empty text.
  QString Field(int index) const { return index >= 0 && index < fields_.size() ? fields_[index] : QString(); }
  QString Name() const { return Field(NameField); }
  QString TimeCode() const { return Field(TimeCodeField); }
  // The number at the start of the seconds field; 0 when there is none.
  double Seconds() const { return platform::Val(Field(SecondsField)); }
  // The number at the start of the colour field; 0 when there is none or
  // it lies outside the colour table.
  int Color() const {
    const int color = platform::ValInt(Field(ColorField));
    return color >= 0 && color <= MaxColorIndex ? color : 0;
  }

  bool operator==(const FieldRow& other) const { return fields_ == other.fields_; }

 protected:
  FieldRow() = default;
  explicit FieldRow(QStringList fields) : fields_(std::move(fields)) {}

  QStringList fields_;
};

}  // namespace timeline
