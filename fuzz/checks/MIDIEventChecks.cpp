// Promises of the MIDI event readers: event and sequence files read back as
// they were written, colours stay in range, no field holds a separator.
#include <algorithm>

#include "midievents/MIDIEventFile.h"
#include "midievents/MIDISequenceFile.h"
#include "midievents/MIDISequenceRow.h"
#include "midievents/MIDITrackTool.h"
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
  // A file the show takes for a sequence holds only rows a save keeps, and
  // written again it is still taken.
  if (MIDISequenceFile::Load(file).outcome == platform::FileReading::Read) {
    for (const MIDISequenceRow& row : *rows)
      if (!MIDISequenceRow::IsSavable(row.Fields()))
        return QStringLiteral("a sequence's row that a save would not keep");
    if (MIDISequenceFile::Load(copy).outcome != platform::FileReading::Read)
      return QStringLiteral("a sequence written again is refused");
  }
  return {};
}

namespace {

qint32 BigEndian(const QByteArray& b, qsizetype at, int width) {
  qint32 v = 0;
  for (int i = 0; i < width; ++i) v = (v << 8) | quint8(b[at + i]);
  return v;
}

}  // namespace

// The track tool: a file it lists gives as many rows as its count says, and
// every copy of it can be built; a copy is the header with the kept count
// and whole chunks, and keeping everything gives the file up to its last
// counted chunk.
QString CheckMIDITracks(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<MIDITrackTool::TrackListing> listing = MIDITrackTool::ReadTracks(bytes);
  const int rows = listing ? std::max(listing->count, 0) : 0;
  // The keep flags come from the bytes themselves, so that many choices are tried.
  std::vector<bool> keep(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) keep[size_t(r)] = size > 0 && (data[size_t(r) % size] & 1);
  const MIDITrackTool::Block copy = MIDITrackTool::ReducedCopy(bytes, keep);
  if (!listing) return {};
  if (listing->count > MIDITrackTool::kMaxTracks) return QStringLiteral("a count above the limit was listed");
  if (listing->rows.size() != rows) return QStringLiteral("not one row per counted track");
  if (copy.status != MIDITrackTool::Status::Done) return QStringLiteral("a listed file gave no copy");
  const qsizetype header = 8 + BigEndian(bytes, 4, 4);
  if (copy.bytes.size() < header || copy.bytes.left(10) != bytes.left(10) ||
      copy.bytes.mid(12, header - 12) != bytes.mid(12, header - 12))
    return QStringLiteral("the copy's header differs from the file's");
  const int kept = int(std::count(keep.begin(), keep.end(), true));
  if (BigEndian(copy.bytes, 10, 2) != kept) return QStringLiteral("the copy's count is not the kept chunks'");
  qsizetype at = header;
  for (int k = 0; k < kept; ++k) {
    if (at + 8 > copy.bytes.size()) return QStringLiteral("the copy ends inside a chunk");
    at += 8 + qsizetype(quint32(BigEndian(copy.bytes, at + 4, 4)));
  }
  if (at != copy.bytes.size()) return QStringLiteral("the copy is not whole chunks");
  const MIDITrackTool::Block all = MIDITrackTool::ReducedCopy(bytes, std::vector<bool>(size_t(rows), true));
  if (all.status != MIDITrackTool::Status::Done || all.bytes.size() > bytes.size() ||
      all.bytes.mid(12) != bytes.mid(12, all.bytes.size() - 12))
    return QStringLiteral("keeping every track is not the file up to its last counted chunk");
  return {};
}

}  // namespace fuzzchecks
