/*
 * Once the user agrees, goes through the sequences folder and rewrites the lines that name a
 * re-saved event. Each file is read whole, changed in memory and written only if a line matched.
 * The outcomes are gathered in a result, from which SavedSequencesReport makes at most one
 * message. The reason of a failure passes through the platform's last file error, which the next
 * file's update clears, so it has to be fetched in between.
 */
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

// The text split at CR, LF or CRLF, keeping the empty piece after a final
// line end, so that joining the pieces with CR ends with CR exactly when the
// text ended with a line end.
QStringList SplitAtLineEnds(const QString& text) {
  QStringList lines = platform::SplitLines(text);
  // "a\nb\n" has to give "a", "b" and an empty piece, which join again as "a\rb\r".
  if (text.isEmpty() || text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n'))) lines.append(QString());
  return lines;
}

}  // namespace

namespace timeline {

std::vector<std::pair<int, int>> FieldsKeptInPlace(std::initializer_list<int> fields) {
  std::vector<std::pair<int, int>> kept;
  kept.reserve(fields.size());
  for (int field : fields) kept.emplace_back(field, field);
  return kept;
}

ResavedEventKind EventFileKind(QString openRowsQuestion, SequenceFileFormat format, ResavedFileRule openRows) {
  return {std::move(openRowsQuestion),
          QStringLiteral("Would you like to update all occurences of this event in all of the saved sequences?"),
          std::move(format), std::move(openRows)};
}

bool NamesEvent(const QString& field, const QString& eventName) {
  return !eventName.isEmpty() && field.compare(eventName, Qt::CaseInsensitive) == 0;
}

SavedSequencesResult UpdateEventInAllSavedSequences(QStringList eventArray, const ResavedEventKind& kind,
                                                    const AskUpdate& ask) {
  SavedSequencesResult result;
  if (!ask || !ask(kind.SavedSequencesQuestion)) return result;
  const SequenceFileFormat& format = kind.Format;
  // Set before the folder is looked up, so an agreed update without a folder still reads as
  // accepted, with nothing updated or failed.
  result.Accepted = true;

  // No fallback: without its own folder no sequence is touched.
  const platform::FolderItem folder = PrefsStore::GetPrefFolderItem(format.FolderPreference, platform::FolderItem());
  if (folder.IsNull() || !folder.IsFolder()) return result;

  QStringList unreadable;
  const std::vector<platform::FolderItem> items = folder.Children(&unreadable);
  // A file of the type whose name cannot be read can be neither read nor
  // rewritten; the user hears how many there were.
  for (const QString& name : unreadable) {
    // The item serves only to test the file's type; an unreadable name of another type is not
    // counted.
    const platform::FolderItem named = folder.Child(name);
    if (FileTypes::Matches(format.FileTypeName, named)) ++result.UnreadableNames;
  }
  for (const platform::FolderItem& item : items) {
    if (item.IsFolder() || !FileTypes::Matches(format.FileTypeName, item)) continue;
    // One array serves all files. Its kept fields are filled anew for each matching line, so
    // values from an earlier file do not reach the next.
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
        // Fetched at once, before the next update clears it; after several failures the last one's
        // reason remains.
        result.LastReason = platform::LastFileError();
        break;
    }
  }
  return result;
}

std::optional<std::pair<QString, QString>> SavedSequencesReport(const SavedSequencesResult& result,
                                                                const QString& fileKind) {
  const QString unreadable = platform::UnreadableNamesNote(result.UnreadableNames);
  if (result.Failed.empty()) {
    // Nothing failed and no name was unreadable, so there is nothing to tell, also when the user
    // declined.
    if (unreadable.isEmpty()) return std::nullopt;
    return std::make_pair(QStringLiteral("Could not update every %1 file.").arg(fileKind), unreadable);
  }
  const auto withNote = [&unreadable](const QString& text) {
    return unreadable.isEmpty() ? text : text + QLatin1Char(' ') + unreadable;
  };
  // LastReason belongs to one file, so it is quoted only when a single file failed; the message
  // for several lists their names instead.
  if (result.Failed.size() == 1) {
    return std::make_pair(
        QStringLiteral("Could not update the %1 file ").arg(fileKind) + result.Failed.front().Name() + QLatin1Char('.'),
        withNote(platform::WithReason(QStringLiteral("A disk error has occurred."), result.LastReason)));
  }
  QStringList names;
  for (const platform::FolderItem& file : result.Failed) names << file.Name();
  return std::make_pair(QStringLiteral("Could not update %1 %2 files.").arg(result.Failed.size()).arg(fileKind),
                        withNote(QStringLiteral("They were left as they were: ") + names.join(QStringLiteral(", ")) +
                                 QLatin1Char('.')));
}

SequenceUpdate UpdateEventInSavedSequence(const platform::FolderItem& file, QStringList& eventArray,
                                          const SequenceFileFormat& format) {
  // Cuts a long array and pads a short one with empty fields, so every written row has RowSize
  // fields. RowSize must be at least 1, since element 0 is the name compared below, and greater
  // than every element index in KeptFields.
  eventArray.resize(format.RowSize);
  // Keeps a reason left by an earlier file from being reported for this one.
  platform::ClearLastFileError();
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) {
    platform::SetLastFileError(platform::UnreachableReason(file.Path()));
    return SequenceUpdate::NotRead;
  }
  if (format.RewritesFile && !format.RewritesFile(file)) return SequenceUpdate::Skipped;
  QStringList lines = SplitAtLineEnds(in->ReadAll());

  bool changed = false;
  // A negative HeaderLines counts as 0, and one beyond the last line leaves nothing to match.
  for (qsizetype i = std::max<qsizetype>(format.HeaderLines, 0); i < lines.size(); ++i) {
    QString& line = lines[i];
    const QStringList fields = line.split(QLatin1Char('\t'));
    // Splitting gives at least one piece even for a blank line, so front() is valid.
    if (!NamesEvent(fields.front(), eventArray[0])) continue;
    // The array still holds the previous match's kept fields, so all of them are set again here. A
    // field the line lacks becomes empty: with the pair {4, 4}, a line of three fields gives an
    // empty element 4.
    for (const auto& [element, field] : format.KeptFields) eventArray[element] = fields.value(field);
    line = eventArray.join(QLatin1Char('\t'));
    changed = true;
  }
  // Returning before any output is opened leaves an unaffected file with its own line ends, not
  // the CRs a rewrite would give it.
  if (!changed) return SequenceUpdate::Unchanged;
  // A file that no one may write (made read-only) is not replaced, also
  // where the system would let this user do it (root): the new file would
  // lose the mark. Otherwise the system decides.
  constexpr QFileDevice::Permissions anyWrite =
      QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  if (!(QFileInfo(file.Path()).permissions() & anyWrite)) {
    // No system call has failed at this point, so the reason is put there by hand, in the system's
    // own words for a denied access.
    platform::SetLastFileError(QString::fromLocal8Bit(std::strerror(EACCES)));
    return SequenceUpdate::NotWritten;
  }

  const std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return SequenceUpdate::NotWritten;
  out->Write(lines.join(QLatin1Char('\r')));
  // The result of Close decides whether the file counts as updated.
  return out->Close() ? SequenceUpdate::Updated : SequenceUpdate::NotWritten;
}

}  // namespace timeline
