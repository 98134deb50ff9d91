#include "midievents/MIDISequenceRow.h"

#include "platform/NumberText.h"

MIDISequenceRow::MIDISequenceRow() : fields_(FieldCount, QString()) {}

MIDISequenceRow::MIDISequenceRow(QStringList fields) : fields_(std::move(fields)) { fields_.resize(FieldCount); }

MIDISequenceRow MIDISequenceRow::FromFileLine(const QString& line) {
  QStringList fields = line.split(QLatin1Char('\t'));
  fields.resize(StoredFieldCount);
  return MIDISequenceRow(std::move(fields));
}

QString MIDISequenceRow::FileLine() const { return fields_.mid(0, StoredFieldCount).join(QLatin1Char('\t')); }

QStringList MIDISequenceRow::CueCells() const { return fields_.mid(0, CueFieldCount); }

QString MIDISequenceRow::Field(int index) const {
  return index >= 0 && index < FieldCount ? fields_[index] : QString();
}

void MIDISequenceRow::SetField(int index, const QString& text) {
  if (index >= 0 && index < FieldCount) fields_[index] = text;
}

MIDISubEvent MIDISequenceRow::SubEvent(int k) const {
  if (k < 1 || k > MIDIEventPanel::SubEventCount) return MIDISubEvent{};
  return MIDISubEvent::FromFields(fields_.mid(SubEventField(k), MIDISubEvent::FieldCount));
}

double MIDISequenceRow::Seconds() const { return platform::Val(Field(SecondsField)); }

qint32 MIDISequenceRow::Color() const {
  const qint32 color = platform::ValInt(Field(ColorField));
  return color >= 0 && color <= MaxColorIndex ? color : 0;
}

bool IsUsableMIDISequenceField(const QString& text) {
  for (const QChar c : text)
    if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) return false;
  return true;
}
