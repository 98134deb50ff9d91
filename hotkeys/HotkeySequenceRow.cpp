#include "hotkeys/HotkeySequenceRow.h"

#include <algorithm>
#include <cmath>

#include "app/util/TextRoutines.h"
#include "platform/NumberText.h"
#include "platform/TextFileChecks.h"

HotkeySequenceRow::HotkeySequenceRow() : FieldRow(QStringList(FieldCount, QString())) {}

HotkeySequenceRow::HotkeySequenceRow(QStringList fields) : FieldRow(std::move(fields)) {
  fields_.resize(FieldCount);
}

HotkeySequenceRow HotkeySequenceRow::FromFileLine(const QString& line) {
  return HotkeySequenceRow(line.split(QLatin1Char('\t')));
}

bool HotkeySequenceRow::IsFileLine(const QStringList& fields) {
  if (fields.size() == 1 && fields[0].isEmpty()) return true;
  if (fields.size() > FieldCount + 1) return false;
  const auto field = [&](int i) { return i < fields.size() ? fields[i] : QString(); };
  if (!platform::IsTimeCodeText(field(TimeCodeField))) return false;
  if (!field(SecondsField).isEmpty() && !platform::IsDecimalNumber(field(SecondsField))) return false;
  const QString returnFlag = field(ReturnField);
  if (!returnFlag.isEmpty() && returnFlag.compare(QLatin1String("Yes"), Qt::CaseInsensitive) != 0 &&
      returnFlag.compare(QLatin1String("No"), Qt::CaseInsensitive) != 0)
    return false;
  return field(ColorField).isEmpty() || platform::IsWholeNumber(field(ColorField));
}

bool HotkeySequenceRow::IsSavable(const QStringList& fields) {
  const QStringList line = fields.mid(0, FieldCount);
  for (const QString& field : line)
    for (const QChar c : field)
      if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  return IsFileLine(line);
}

QString HotkeySequenceRow::FileLine() const { return fields_.join(QLatin1Char('\t')); }

std::optional<HotkeySequenceRow> HotkeySequenceRow::Make(const QString& name, double seconds,
                                                         const QString& application, const QString& keyText,
                                                         const QString& returnFlag, const QString& windowTitle,
                                                         const QString& color) {
  for (const QString* text : {&name, &application, &keyText, &returnFlag, &windowTitle, &color})
    if (!IsUsableHotkeyField(*text)) return std::nullopt;
  // A time before the song's start (or no number at all) is the start.
  const double time = std::isnan(seconds) ? 0.0 : std::max(seconds, 0.0);
  HotkeySequenceRow row;
  row.fields_[NameField] = name;
  row.fields_[TimeCodeField] = GlobalMethods::TimeCode(time);
  row.fields_[SecondsField] = platform::Str(time);
  row.fields_[ApplicationField] = application;
  row.fields_[KeyTextField] = keyText;
  row.fields_[ReturnField] = returnFlag;
  row.fields_[WindowTitleField] = windowTitle;
  row.fields_[ColorField] = color;
  return row;
}

void HotkeySequenceRow::SetField(int index, const QString& text) {
  if (index >= 0 && index < FieldCount) fields_[index] = text;
}

bool HotkeySequenceRow::ReturnWhenDone() const { return HotkeyReturnFlagValue(Field(ReturnField)); }

bool IsUsableHotkeyField(const QString& text) {
  for (const QChar c : text)
    if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) return false;
  return true;
}

QString HotkeyReturnFlagText(bool returnWhenDone) {
  return returnWhenDone ? QStringLiteral("Yes") : QStringLiteral("No");
}

bool HotkeyReturnFlagValue(const QString& text) { return text.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0; }
