#include "lighting/LightEventRow.h"

#include <algorithm>

#include "platform/NumberText.h"
#include "platform/TextFileChecks.h"

LightEventRow LightEventRow::FromMemoryText(const QString& text) {
  return LightEventRow(text.split(QLatin1Char(',')));
}

LightEventRow LightEventRow::FromFileLine(const QString& line) {
  return LightEventRow(line.split(QLatin1Char('\t')));
}

QString LightEventRow::MemoryText() const { return fields_.join(QLatin1Char(',')); }

QString LightEventRow::FileLine() const { return fields_.join(QLatin1Char('\t')); }

LightEventRow LightEventRow::FromFileLine(const QString& line, int version,
                                          const std::bitset<Channels>& disabledChannels) {
  return FromFileFields(FromFileLine(line), version, disabledChannels);
}

LightEventRow LightEventRow::FromFileFields(LightEventRow row, int version,
                                            const std::bitset<Channels>& disabledChannels) {
  row.Resize(ReadFieldCount);
  // Files before version 3 held 16 channels and the seconds right after them.
  constexpr int kOldSecondsField = FirstValueField + 16;
  if (version < 3) {
    row.fields_[SecondsField] = row.fields_[kOldSecondsField];
    row.fields_[kOldSecondsField].clear();
  }
  if (version < 4) {
    // Older files stored a value even for channels without a device; such a
    // channel must not be driven by the event.
    const int channels = version < 3 ? 16 : Channels;
    for (int c = 0; c < channels; ++c) {
      if (disabledChannels.test(static_cast<size_t>(c))) row.fields_[FirstValueField + c] = Unchanged();
    }
  }
  return row;
}

bool LightEventRow::IsValueText(const QString& text) {
  // The number readers take blanks around a number, a TAB among them.
  if (!IsUsableEventName(text)) return false;
  if (text.isEmpty() || platform::IsDecimalNumber(text)) return true;
  const QStringView digits = QStringView(text).chopped(1);
  return text.back().isLetter() && text.back().unicode() < 0x80 && platform::IsWholeNumber(digits);
}

bool LightEventRow::IsWholeText(const QString& text) {
  return text.isEmpty() || (IsUsableEventName(text) && platform::IsWholeNumber(text));
}

bool LightEventRow::IsEventLine(const QStringList& fields, int version) {
  // Only the fields a reader keeps are looked at: whatever follows them (the
  // marker id, which a load assigns again, an added scene's empty field, or
  // more) carries nothing the program reads.
  if (fields.size() > TimeCodeField && !platform::IsTimeCodeText(fields[TimeCodeField])) return false;
  const int secondsField = SecondsFieldOf(version);
  const qsizetype read = std::min<qsizetype>(fields.size(), ReadFieldCount);
  for (int i = FirstValueField; i < read; ++i) {
    const QString& field = fields[i];
    if (i == secondsField || i == SecondsField) {
      // Empty reads as 0, as a row of empty fields (an empty line) has it.
      if (!field.isEmpty() && !platform::IsDecimalNumber(field)) return false;
    } else if (i < SecondsField) {
      if (!IsValueText(field)) return false;
    } else if (!IsWholeText(field)) {
      return false;
    }
  }
  return true;
}

int LightEventRow::SecondsFieldOf(int version) { return version < 3 ? FirstValueField + 16 : SecondsField; }

bool LightEventRow::IsTimedLine(const QStringList& fields, int version) {
  const int secondsField = SecondsFieldOf(version);
  return (fields.size() > TimeCodeField && !fields[TimeCodeField].isEmpty()) ||
         (fields.size() > secondsField && !fields[secondsField].isEmpty());
}

int LightEventRow::CueFieldCount(int version) {
  if (version < 3) return FirstValueField + 16 + 1;
  if (version < 5) return SecondsField + 1;
  return CueListColumns;
}

QStringList LightEventRow::CueCells(int version) const {
  QStringList cells;
  cells.reserve(CueListColumns);
  const int taken = CueFieldCount(version);
  for (int i = 0; i < CueListColumns; ++i) {
    // Below version 3 the seconds have already moved to field 34.
    const bool carried = i < taken || (version < 3 && i == SecondsField);
    cells << (carried ? Field(i) : QString());
  }
  return cells;
}

void LightEventRow::SetField(int index, const QString& text) {
  if (index < 0) return;
  if (index >= fields_.size()) Resize(index + 1);
  fields_[index] = text;
}

void LightEventRow::Resize(int count) {
  count = std::max(count, 0);
  while (fields_.size() > count) fields_.removeLast();
  while (fields_.size() < count) fields_.append(QString());
}

int LightEventRow::Speed(int channel) const {
  if (channel < 0 || channel >= Channels) return 0;
  return std::clamp(platform::ValInt(Field(FirstSpeedField + channel)), 0, MaxFadeSpeed);
}

bool IsUsableEventName(const QString& name) {
  for (const QChar c : name) {
    if (c == QLatin1Char(',') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
      return false;
  }
  return true;
}
