// Promises of the MIDI event readers: event and sequence files read back as
// they were written, colours stay in range, no field holds a separator.
#include "midievents/MIDIEventFile.h"
#include "midievents/MIDISequenceFile.h"
#include "midievents/MIDISequenceRow.h"
#include "fuzz/FuzzChecks.h"
#include "platform/FolderItem.h"

namespace fuzzchecks {

QString CheckMIDIEventFile(const uint8_t* data, size_t size) {
  const platform::FolderItem file(WriteScratchFile(QStringLiteral(".mev"), data, size));
  const auto contents = MIDIEventFile::Read(file);
  if (!contents) return QStringLiteral("an existing event file was not read");
  if (contents->Color() < 0 || contents->Color() > MIDIEventFile::MaxColorIndex)
    return QStringLiteral("a colour outside 0-15");
  MIDIEvent event;
  for (int k = 1; k <= MIDIEventPanel::SubEventCount; ++k) event.SubEvents[size_t(k - 1)] = contents->SubEvent(k);
  event.MarkerColor = contents->Color();
  const platform::FolderItem copy(WriteScratchFile(QStringLiteral("-copy.mev"), nullptr, 0));
  if (!MIDIEventFile::Write(copy, event)) return QStringLiteral("the event could not be written");
  const auto again = MIDIEventFile::Read(copy);
  if (!again) return QStringLiteral("a written event file was not read");
  MIDIEvent back;
  for (int k = 1; k <= MIDIEventPanel::SubEventCount; ++k) back.SubEvents[size_t(k - 1)] = again->SubEvent(k);
  back.MarkerColor = again->Color();
  if (!(back == event)) return QStringLiteral("the event differs after writing and reading");
  return {};
}

QString CheckMIDISequenceFile(const uint8_t* data, size_t size) {
  const platform::FolderItem file(WriteScratchFile(QStringLiteral(".mds"), data, size));
  const auto rows = MIDISequenceFile::Read(file);
  if (!rows) return QStringLiteral("an existing sequence file was not read");
  for (const MIDISequenceRow& row : *rows) {
    if (row.Fields().size() != MIDISequenceRow::FieldCount) return QStringLiteral("a row without its 35 fields");
    for (const QString& field : row.Fields())
      if (!IsUsableMIDISequenceField(field)) return QStringLiteral("a field holding a separator");
  }
  const platform::FolderItem copy(WriteScratchFile(QStringLiteral("-copy.mds"), nullptr, 0));
  if (!MIDISequenceFile::Write(copy, *rows)) return QStringLiteral("the sequence could not be written");
  const auto again = MIDISequenceFile::Read(copy);
  if (!again || *again != *rows) return QStringLiteral("the sequence differs after writing and reading");
  return {};
}

}  // namespace fuzzchecks
