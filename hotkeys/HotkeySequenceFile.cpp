#include "hotkeys/HotkeySequenceFile.h"

#include <memory>

#include "platform/TextStreams.h"

namespace HotkeySequenceFile {

Reading Load(const platform::FolderItem& file) {
  Reading reading;
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return reading;
  const QString text = in->ReadAll();
  reading.outcome = platform::FileReading::NotOfItsKind;
  if (!platform::HoldsOnlyText(text)) return reading;
  const QStringList lines = platform::SplitLines(text);
  std::vector<HotkeySequenceRow> rows;
  rows.reserve(static_cast<size_t>(lines.size()));
  bool someText = false, someTime = false;
  for (const QString& line : lines) {
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (!HotkeySequenceRow::IsFileLine(fields)) return reading;
    rows.emplace_back(fields);
    someText = someText || !line.isEmpty();
    someTime = someTime || !rows.back().Field(HotkeySequenceRow::TimeCodeField).isEmpty() ||
               !rows.back().Field(HotkeySequenceRow::SecondsField).isEmpty();
  }
  // Lines of text none of which has a time are no events (a text file).
  if (someText && !someTime) return reading;
  reading.rows = std::move(rows);
  reading.outcome = platform::FileReading::Read;
  return reading;
}

std::optional<std::vector<HotkeySequenceRow>> Read(const platform::FolderItem& file) {
  Reading reading = Load(file);
  if (reading.outcome != platform::FileReading::Read) return std::nullopt;
  return std::move(reading.rows);
}

bool Write(const platform::FolderItem& file, const std::vector<HotkeySequenceRow>& rows) {
  const std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return false;
  out->SetDelimiter(QStringLiteral("\r"));
  for (const HotkeySequenceRow& row : rows) out->WriteLine(row.FileLine());
  return out->Close();
}

}  // namespace HotkeySequenceFile
