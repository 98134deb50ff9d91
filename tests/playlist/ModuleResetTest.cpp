// The song database and the migration go back to their start-up state with
// the one reset every test begins with.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>
#include <iterator>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "playlist/Migration.h"
#include "platform/FolderItem.h"
#include "platform/ModuleState.h"
#include "playlist/DatabaseModule.h"
#include "playlist/SongDatabase.h"
#include "playlist/SavedFileReference.h"
#include "playlist/SongDatabaseCheck.h"
#include "playlist/SongWrites.h"
#include "tests/support/ModuleResetCheck.h"
#include "tests/support/TestSupport.h"

namespace {

namespace db = DatabaseModule;
using platform::FolderItem;

using testsupport::ModuleCase;

// The song-database connections this thread holds open.
int OpenConnections() {
  int open = 0;
  for (const QString& name : QSqlDatabase::connectionNames())
    if (name.startsWith(QLatin1String("quorvane-songdb-"))) ++open;
  return open;
}

QString* const kRecordTexts[] = {
    &db::SongName,          &db::SongFileName,     &db::Length,          &db::DurationDisplay,
    &db::SongFileType,      &db::Count,            &db::Last,            &db::Category,
    &db::Artist,            &db::Tuning,           &db::VolumeLevel,     &db::StopAfter,
    &db::LightshowFile,     &db::HotkeyFile,       &db::MIDIFile,        &db::TrackEnabled,
    &db::OriginalMIDIInstrument, &db::MIDIInstrument, &db::Transpose,    &db::EndingLightScene,
    &db::EndingMIDIEvent,   &db::EndingHotkey,     &db::MIDITrackVolume, &db::SongRating,
    &db::AllSongsButtonViewConfig, &db::AllAudioButtonViewConfig, &db::AllMIDIButtonViewConfig,
    &db::TopSongsButtonViewConfig,
};

// Another program's connection that holds the song database locked while the
// song writer's case keeps a write back.
const QString kLockHolder = QStringLiteral("another program");

QString AheadPath() { return QDir(testsupport::TestHome()).filePath(QStringLiteral("ahead.db")); }

std::vector<ModuleCase> Cases() {
  return {
      {"DatabaseModule",
       [] {
         GlobalMethods::TheAudioFolder = FolderItem(QDir(testsupport::TestHome()).filePath(QStringLiteral("Music")));
         GlobalMethods::TheAudioFolder.CreateAsFolder();
         db::CreateNewDatabase();
         db::OpenDatabase();
         db::SongRecord record;
         for (int position = 1; position <= db::kSongColumnCount; ++position)
           record.values.append(QStringLiteral("%1").arg(position));
         db::SetRecordValues(record);
         db::LastError = true;
       },
       [] {
         QStringList found;
         if (db::SongDatabase()) found << "open database";
         if (OpenConnections() > 0) found << "open connection";
         if (!db::DatabaseFields.isEmpty()) found << "DatabaseFields";
         for (size_t i = 0; i < std::size(kRecordTexts); ++i)
           if (!kRecordTexts[i]->isEmpty()) found << QStringLiteral("record value %1").arg(i + 1);
         if (db::LyricTrack != 0) found << "LyricTrack";
         if (db::ChordTrack != 0) found << "ChordTrack";
         if (db::LastError) found << "LastError";
         return found;
       }},
      // A write kept back by another program's lock (the database opened by
      // the first case); the reset drops it and ends the writer's thread.
      {"DatabaseModule.SongWrites",
       [] {
         QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kLockHolder);
         holder.setDatabaseName(db::SongDatabaseFile().Path());
         holder.open();
         QSqlQuery(holder).exec(QStringLiteral("begin exclusive"));
         QStringList row(db::kPlaylistColumnCount, QString());
         row[6] = MakeSavedFileReference(FolderItem(testsupport::WriteFile("Music/Kept.wav", "RIFF")));
         row[db::RowColumnForPosition(db::ColCount)] = QStringLiteral("1");
         db::KeepSongColumns(row, {db::ColCount});
       },
       [] { return db::SongWritesPending() ? QStringList{"a kept write"} : QStringList{}; }},
      {"DatabaseModule.SongDatabase", [] { db::PerformanceIsRunning = [] { return true; }; },
       [] { return db::PerformanceIsRunning ? QStringList{"PerformanceIsRunning"} : QStringList{}; }},
      // A check made ahead is held until the opening takes it; the reset
      // drops it (waiting for it to end).
      {"DatabaseModule.SongDatabaseCheck",
       [] {
         testsupport::WriteFile(QStringLiteral("ahead.db"),
                                testsupport::ReadFile(testsupport::TestFixture(
                                    QStringLiteral("reproducers/songdb/song-database-one-byte-changed.sdb"))));
         db::PrepareFileAhead(AheadPath());
       },
       [] {
         return db::IsPreparedAhead(AheadPath()) ? QStringList{"the check made ahead"} : QStringList{};
       }},
      {"Migration", [] { Main::OlderInstallationFolder = FolderItem(testsupport::TestHome()); },
       [] { return Main::OlderInstallationFolder.IsNull() ? QStringList{} : QStringList{"OlderInstallationFolder"}; }},
  };
}

TEST(ModuleReset, SongDatabaseModulesStartFreshAndReturnToTheirStartState) {
  const std::vector<ModuleCase> cases = Cases();
  testsupport::ExpectFreshChangedAndResetBack(cases);
  QSqlDatabase::database(kLockHolder, false).close();
  QSqlDatabase::removeDatabase(kLockHolder);
}

// The notice the window layer would install, for one test: it records what
// reaches the user and puts the notice installed before back.
class RecordedProblems {
 public:
  RecordedProblems() : previous_(db::InstallProblemNotice([this](const QString& text) { texts << text; })) {}
  ~RecordedProblems() { db::InstallProblemNotice(std::move(previous_)); }
  QStringList texts;

 private:
  db::ProblemNotice previous_;
};

TEST(ModuleReset, AProblemIsToldOncePerRunAndAgainAfterAReset) {
  const QString problem = QStringLiteral("Song Database file is missing.");
  RecordedProblems told;
  const auto reportAndCount = [&] {
    told.texts.clear();
    db::ReportDatabaseProblem(problem);
    // Never inside the operation: the notice hears it from the event loop.
    EXPECT_TRUE(told.texts.isEmpty());
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    return told.texts;
  };
  EXPECT_EQ(reportAndCount(), QStringList{problem});
  EXPECT_EQ(reportAndCount(), QStringList{});
  // The reset forgets what was told but keeps the notice (wiring, not state).
  platform::ResetAllModules();
  EXPECT_EQ(reportAndCount(), QStringList{problem});
}

}  // namespace
