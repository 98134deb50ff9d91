#include "hotkeys/HotkeySequenceFile.h"

#include <memory>

#include "platform/TextStreams.h"

namespace HotkeySequenceFile {

std::optional<std::vector<HotkeySequenceRow>> Read(const platform::FolderItem& file) {
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return std::nullopt;
  const QStringList lines = platform::SplitLines(in->ReadAll());
  std::vector<HotkeySequenceRow> rows;
  rows.reserve(static_cast<size_t>(lines.size()));
  for (const QString& line : lines) rows.push_back(HotkeySequenceRow::FromFileLine(line));
  return rows;
}

bool Write(const platform::FolderItem& file, const std::vector<HotkeySequenceRow>& rows) {
  const std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return false;
  out->SetDelimiter(QStringLiteral("\r"));
  for (const HotkeySequenceRow& row : rows) out->WriteLine(row.FileLine());
  return out->Close();
}

}  // namespace HotkeySequenceFile
