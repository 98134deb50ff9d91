#include "midievents/MIDISequenceRow.h"

#include "platform/NumberText.h"
#include "platform/TextFileChecks.h"

MIDISequenceRow::MIDISequenceRow() : FieldRow(QStringList(FieldCount, QString())) {}

MIDISequenceRow::MIDISequenceRow(QStringList fields) : FieldRow(std::move(fields)) { fields_.resize(FieldCount); }

MIDISequenceRow MIDISequenceRow::FromFileLine(const QString& line) {
  return FromFileFields(line.split(QLatin1Char('\t')));
}

MIDISequenceRow MIDISequenceRow::FromFileFields(QStringList fields) {
  fields.resize(StoredFieldCount);
  return MIDISequenceRow(std::move(fields));
}

bool MIDISequenceRow::IsFileLine(const QStringList& fields) {
  if (fields.size() == 1 && fields[0].isEmpty()) return true;
  if (fields.size() > FieldCount) return false;
  const auto field = [&](int i) { return i < fields.size() ? fields[i] : QString(); };
  // Empty, or a whole number from 0 to `highest`.
  const auto emptyOrUpTo = [&](int i, int highest) {
    const QString text = field(i);
    if (text.isEmpty()) return true;
    if (!platform::IsWholeNumber(text)) return false;
    const qint64 value = text.trimmed().toLongLong();
    return value >= 0 && value <= highest;
  };
  if (!platform::IsTimeCodeText(field(TimeCodeField))) return false;
  for (int k = 1; k <= MIDIEventPanel::SubEventCount; ++k) {
    const int first = SubEventField(k);
    // Type, destination (any name), channel, parameter 1, parameter 2.
    if (!emptyOrUpTo(first, 4) || !emptyOrUpTo(first + 2, 15) || !emptyOrUpTo(first + 3, 127) ||
        !emptyOrUpTo(first + 4, 127))
      return false;
  }
  if (!field(SecondsField).isEmpty() && !platform::IsDecimalNumber(field(SecondsField))) return false;
  return field(ColorField).isEmpty() || platform::IsWholeNumber(field(ColorField));
}

bool MIDISequenceRow::IsSavable(const QStringList& fields) {
  const QStringList line = fields.mid(0, StoredFieldCount);
  for (const QString& field : line)
    if (!IsSavableMIDISequenceText(field)) return false;
  return IsFileLine(line);
}

QString MIDISequenceRow::FileLine() const { return fields_.mid(0, StoredFieldCount).join(QLatin1Char('\t')); }

QStringList MIDISequenceRow::CueCells() const { return fields_.mid(0, CueFieldCount); }

void MIDISequenceRow::SetField(int index, const QString& text) {
  if (index >= 0 && index < FieldCount) fields_[index] = text;
}

MIDISubEvent MIDISequenceRow::SubEvent(int k) const {
  if (k < 1 || k > MIDIEventPanel::SubEventCount) return MIDISubEvent{};
  return MIDISubEvent::FromFields(fields_.mid(SubEventField(k), MIDISubEvent::FieldCount));
}

bool IsSavableMIDISequenceText(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  return true;
}

bool IsUsableMIDISequenceField(const QString& text) {
  for (const QChar c : text)
    if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) return false;
  return true;
}
