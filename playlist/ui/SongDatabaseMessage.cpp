#include "playlist/ui/SongDatabaseMessage.h"

#include "app/ui/AlertWindows.h"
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
