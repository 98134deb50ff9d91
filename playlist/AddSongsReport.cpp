/*
 * Turns the names of files that could not be added, and the number of files whose names cannot be
 * read, into a pair of headline and detail text. The note about unreadable names is the whole
 * detail when there are no names, and otherwise follows the detail as a further sentence.
 */
#include "playlist/AddSongsReport.h"

#include "platform/FolderItem.h"

namespace AddSongsReport {

namespace {
constexpr qsizetype kNamesShown = 8;  // enough to recognise, short enough to read on stage
}  // namespace

std::optional<std::pair<QString, QString>> NotAddedMessage(const QStringList& names, int unreadableNames) {
  const QString unreadable = platform::UnreadableNamesNote(unreadableNames);
  if (names.isEmpty()) {
    // The note's text decides here, not the number: no names and an empty note give no message at
    // all.
    if (unreadable.isEmpty()) return std::nullopt;
    return std::make_pair(unreadableNames == 1 ? QStringLiteral("Could not add 1 file.")
                                               : QStringLiteral("Could not add %1 files.").arg(unreadableNames),
                          unreadable);
  }
  const auto withNote = [&unreadable](const QString& text) {
    return unreadable.isEmpty() ? text : text + QLatin1Char(' ') + unreadable;
  };
  const QString reason = QStringLiteral("They are either damaged or not audio or MIDI files: ");
  if (names.size() == 1)
    return std::make_pair(QStringLiteral("Could not add the file ") + names.first() + QStringLiteral("."),
                          withNote(QStringLiteral("The file is either damaged or not an audio or MIDI file.")));
  QStringList shown = names.mid(0, kNamesShown);
  QString list = shown.join(QStringLiteral(", "));
  // With 11 names the first 8 are listed, followed by "and 3 more"; with exactly 8 nothing is
  // appended.
  if (names.size() > kNamesShown)
    list += QStringLiteral(" and ") + QString::number(names.size() - kNamesShown) + QStringLiteral(" more");
  return std::make_pair(QStringLiteral("Could not add ") + QString::number(names.size()) + QStringLiteral(" files."),
                        withNote(reason + list + QLatin1Char('.')));
}

}  // namespace AddSongsReport
