/*
 * Turns TAB-separated text into hotkey rows and back. Load and Read share RowsOf, which builds the
 * rows and judges the whole text in one pass; Load passes it to the checked reader, while Read
 * ignores the verdict.
 */
#include "hotkeys/HotkeySequenceFile.h"

#include <memory>

#include "platform/TextStreams.h"

namespace HotkeySequenceFile {

namespace {

// The rows of the text's lines, and whether they are a hotkey sequence.
std::vector<HotkeySequenceRow> RowsOf(const QString& text, bool& isSequence) {
  const QStringList lines = platform::SplitLines(text);
  std::vector<HotkeySequenceRow> rows;
  rows.reserve(static_cast<size_t>(lines.size()));
  platform::KindCheck check(platform::HoldsOnlyText(text));
  for (const QString& line : lines) {
    // Empty parts are kept, so columns hold their positions; an empty line gives one empty field
    // and still becomes a row.
    const QStringList fields = line.split(QLatin1Char('\t'));
    const bool eventLine = HotkeySequenceRow::IsFileLine(fields);
    // Added even when eventLine is false, since the verdict comes only after the last line.
    rows.emplace_back(fields);
    // A line of empty fields (an empty row as the writer writes it) is no text.
    check.Line(eventLine, line.size() > line.count(QLatin1Char('\t')),
               !rows.back().Field(HotkeySequenceRow::TimeCodeField).isEmpty() ||
                   !rows.back().Field(HotkeySequenceRow::SecondsField).isEmpty());
  }
  isSequence = check.OfItsKind();
  return rows;
}

}  // namespace

Reading Load(const platform::FolderItem& file) { return platform::ReadRowsChecked(file, Reading{}, RowsOf); }

std::optional<std::vector<HotkeySequenceRow>> Read(const platform::FolderItem& file) {
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return std::nullopt;
  bool isSequence = false;
  return RowsOf(in->ReadAll(), isSequence);
}

bool Write(const platform::FolderItem& file, const std::vector<HotkeySequenceRow>& rows) {
  const std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return false;
  out->SetDelimiter(QStringLiteral("\r"));
  for (const HotkeySequenceRow& row : rows) out->WriteLine(row.FileLine());
  // WriteLine's outcome is not looked at in the loop, so Close alone decides what the caller
  // hears.
  return out->Close();
}

}  // namespace HotkeySequenceFile
