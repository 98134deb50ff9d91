#include "lighting/LightEventRow.h"

#include <algorithm>

#include "platform/NumberText.h"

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
  LightEventRow row = FromFileLine(line);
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

QString LightEventRow::Field(int index) const {
  if (index < 0 || index >= fields_.size()) return QString();
  return fields_[index];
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

double LightEventRow::Seconds() const { return platform::Val(Field(SecondsField)); }

int LightEventRow::Speed(int channel) const {
  if (channel < 0 || channel >= Channels) return 0;
  return std::clamp(platform::ValInt(Field(FirstSpeedField + channel)), 0, MaxFadeSpeed);
}

int LightEventRow::Color() const {
  const int color = platform::ValInt(Field(ColorField));
  return color >= 0 && color <= MaxColorIndex ? color : 0;
}

bool IsUsableEventName(const QString& name) {
  for (const QChar c : name) {
    if (c == QLatin1Char(',') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
      return false;
  }
  return true;
}
