#include "playlist/ui/SongDatabaseMessage.h"

#include "app/ui/AlertWindows.h"
#include "platform/FileErrors.h"
#include "playlist/SongDatabase.h"
#include "playlist/SongWrites.h"
#include "playlist/ui/MainWindowDatabase.h"

void SongDatabaseMessage::Show(const QString& text) {
  ShowStageNotice(NoticeCause::SongDatabase, text.section(QLatin1Char('\n'), 0, 0), text.section(QLatin1Char('\n'), 1));
}

void SongDatabaseMessage::Install() {
  DatabaseModule::InstallProblemNotice(&SongDatabaseMessage::Show);
  DatabaseModule::InstallKeptWritesNotice(&SongDatabaseMessage::Show);
  // Every kept write has gone through: a notice that still says the file is
  // locked or cannot be written would no longer be true.
  DatabaseModule::InstallKeptWritesWrittenNotice([] { EndStageNotice(NoticeCause::SongDatabase); });
  DatabaseModule::InstallStoredCountsNotice(&DatabaseModule::ShowStoredCounts);
}

namespace {
// A few songs named, and the number of the rest.
QString NamedSongs(const QStringList& names) {
  constexpr qsizetype kNamed = 4;
  QStringList quoted;
  for (const QString& song : names.mid(0, names.size() > kNamed + 1 ? kNamed : kNamed + 1))
    quoted.append(QStringLiteral("\u201C%1\u201D").arg(song));
  QString songs = quoted.join(QStringLiteral(", "));
  if (names.size() > quoted.size()) songs += QStringLiteral(" and %1 other songs").arg(names.size() - quoted.size());
  return songs;
}
}  // namespace

SongDatabaseMessage::Texts SongDatabaseMessage::LostAtQuitTexts(const DatabaseModule::WritesLeft& left) {
  const QString songs = NamedSongs(left.songs);
  // What an earlier run left in a file that stays is not lost with this run.
  const QString stillKept =
      left.stillKeptSongs.isEmpty()
          ? QString()
          : QStringLiteral(" Those an earlier run left of %1 are still kept in %2 and are written at the next start.")
                .arg(NamedSongs(left.stillKeptSongs), left.stillKeptFile);
  const QString cause = left.locked ? QStringLiteral("The song database is locked by another program, and the file "
                                                     "that keeps them for the next start cannot be written.")
                                    : QStringLiteral("Neither the song database nor the file that keeps them for "
                                                     "the next start can be written.");
  const QString where =
      left.kept.reason.isEmpty() ? left.keptFile : left.keptFile + QStringLiteral(": ") + left.kept.reason;
  return {QStringLiteral("Play counts and song settings could not be saved."),
          platform::WithReason(cause + QStringLiteral(" Unless there is room for them when you press OK, the play "
                                                      "counts and settings of ") +
                                   songs + QStringLiteral(" are lost.") + stillKept,
                               where)};
}

void SongDatabaseMessage::EndWritesAtQuit() {
  const DatabaseModule::WritesLeft left = DatabaseModule::StopSongWriter();
  if (!left.Lost()) return;
  const Texts texts = LostAtQuitTexts(left);
  ShowAlertAndWait(texts.text, texts.detail);
  // What was kept in their place (room made, the lock gone) is written or
  // kept now; what is not is named on stderr.
  (void)DatabaseModule::StopSongWriter();
}
