#include "timeline/SavedSequenceUpdate.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "platform/FileErrors.h"
#include "platform/TextStreams.h"

namespace {

// Lines are found by the event's name; an event named by the extension
// alone uses nothing (nor may the empty last piece after a final line end
// count as a use).
bool NamesEvent(const QString& field, const QString& eventName) {
  return !eventName.isEmpty() && field.compare(eventName, Qt::CaseInsensitive) == 0;
}

// The text split at CR, LF or CRLF, keeping the empty piece after a final
// line end, so that joining the pieces with CR ends with CR exactly when the
// text ended with a line end.
QStringList SplitAtLineEnds(const QString& text) {
  QStringList lines = platform::SplitLines(text);
  if (text.isEmpty() || text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n'))) lines.append(QString());
  return lines;
}

}  // namespace

namespace timeline {

SavedSequencesResult UpdateEventInAllSavedSequences(QStringList eventArray, const SequenceFileFormat& format,
                                                    const QString& question, const AskUpdate& ask) {
  SavedSequencesResult result;
  if (!ask || !ask(question)) return result;
  result.Accepted = true;

  // No fallback: without its own folder no sequence is touched.
  const platform::FolderItem folder = PrefsStore::GetPrefFolderItem(format.FolderPreference, platform::FolderItem());
  if (folder.IsNull() || !folder.IsFolder()) return result;

  for (const platform::FolderItem& item : folder.Children()) {
    if (item.IsFolder() || !FileTypes::Matches(format.FileTypeName, item)) continue;
    switch (UpdateEventInSavedSequence(item, eventArray, format)) {
      case SequenceUpdate::Unchanged:
      case SequenceUpdate::Skipped:
        break;
      case SequenceUpdate::Updated:
        result.Updated.push_back(item);
        break;
      case SequenceUpdate::NotRead:
      case SequenceUpdate::NotWritten:
        result.Failed.push_back(item);
        result.LastReason = platform::LastFileError();
        break;
    }
  }
  return result;
}

SequenceUpdate UpdateEventInSavedSequence(const platform::FolderItem& file, QStringList& eventArray,
                                          const SequenceFileFormat& format) {
  eventArray.resize(format.RowSize);
  platform::ClearLastFileError();
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) {
    platform::SetLastFileError(platform::UnreachableReason(file.Path()));
    return SequenceUpdate::NotRead;
  }
  if (format.RewritesFile && !format.RewritesFile(file)) return SequenceUpdate::Skipped;
  QStringList lines = SplitAtLineEnds(in->ReadAll());

  bool changed = false;
  for (qsizetype i = std::max<qsizetype>(format.HeaderLines, 0); i < lines.size(); ++i) {
    QString& line = lines[i];
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (!NamesEvent(fields.front(), eventArray[0])) continue;
    for (const auto& [element, field] : format.KeptFields) eventArray[element] = fields.value(field);
    line = eventArray.join(QLatin1Char('\t'));
    changed = true;
  }
  if (!changed) return SequenceUpdate::Unchanged;
  // A file that no one may write (made read-only) is not replaced, also
  // where the system would let this user do it (root): the new file would
  // lose the mark. Otherwise the system decides.
  constexpr QFileDevice::Permissions anyWrite =
      QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  if (!(QFileInfo(file.Path()).permissions() & anyWrite)) {
    platform::SetLastFileError(QString::fromLocal8Bit(std::strerror(EACCES)));
    return SequenceUpdate::NotWritten;
  }

  const std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return SequenceUpdate::NotWritten;
  out->Write(lines.join(QLatin1Char('\r')));
  return out->Close() ? SequenceUpdate::Updated : SequenceUpdate::NotWritten;
}

}  // namespace timeline
