#include "midievents/MIDISequenceFile.h"

#include <memory>

#include "platform/TextStreams.h"
#include "timeline/TimelineRows.h"

namespace MIDISequenceFile {

QString Extension() { return QStringLiteral(".mds"); }

namespace {

// The rows of the text's lines, and whether they are a MIDI event sequence.
std::vector<MIDISequenceRow> RowsOf(const QString& text, bool& isSequence) {
  const QStringList lines = platform::SplitLines(text);
  std::vector<MIDISequenceRow> rows;
  rows.reserve(static_cast<size_t>(lines.size()));
  platform::KindCheck check(platform::HoldsOnlyText(text));
  for (const QString& line : lines) {
    QStringList fields = line.split(QLatin1Char('\t'));
    const bool eventLine = MIDISequenceRow::IsFileLine(fields);
    rows.push_back(MIDISequenceRow::FromFileFields(std::move(fields)));
    // A line of empty fields (an empty row as the writer writes it) is no text.
    check.Line(eventLine, line.size() > line.count(QLatin1Char('\t')),
               !rows.back().Field(MIDISequenceRow::TimeCodeField).isEmpty() ||
                   !rows.back().Field(MIDISequenceRow::SecondsField).isEmpty());
  }
  isSequence = check.OfItsKind();
  return rows;
}

}  // namespace

Reading Load(const platform::FolderItem& file) {
  if (file.IsNull() || file.IsFolder()) return Reading{};
  return platform::ReadRowsChecked(file, Reading{}, RowsOf);
}

std::optional<std::vector<MIDISequenceRow>> Read(const platform::FolderItem& file) {
  if (file.IsNull() || file.IsFolder()) return std::nullopt;
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return std::nullopt;
  bool isSequence = false;
  return RowsOf(in->ReadAll(), isSequence);
}

bool Write(const platform::FolderItem& file, const std::vector<MIDISequenceRow>& rows) {
  const std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return false;
  out->SetDelimiter(QStringLiteral("\r"));
  for (const MIDISequenceRow& row : rows) out->WriteLine(row.FileLine());
  return out->Close();
}

}  // namespace MIDISequenceFile

MIDISequenceDocument::MIDISequenceDocument(timeline::TimelineRows& rows, timeline::DocumentHost* host)
    : RowFormDocument(rows, host, CurrentlyOpenedMIDI, MIDIEventFileExists) {}

bool MIDISequenceDocument::LoadMIDISequence(const platform::FolderItem& file) {
  // The whole file is read before anything is emptied.
  const MIDISequenceFile::Reading reading = MIDISequenceFile::Load(file);
  return ShowRead(file, reading.outcome, reading.rows, &MIDISequenceRow::Fields);
}
