// The song writer through a long lock: 20 songs' play counts handed over
// while another program (python3's sqlite3) holds the song database's write
// lock for the given seconds, then written once it ends. Prints how long the
// writes took to go through after the lock ended. Meant to be watched from
// outside, e.g. the writer's file calls over the lock:
//   strace -f -c -e trace=access bench_songdb_locked_writes 140
// With "start" first, the database is opened again while the lock is held,
// as a start meets it: prints how long the opening took and what it told.
// Run: bench_songdb_locked_writes [start] [seconds, default 140]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <memory>

#include "bench/FreshHome.h"
#include "app/GlobalState.h"
#include "app/Main.h"
#include "platform/FolderItem.h"
#include "playlist/DatabaseModule.h"
#include "playlist/SavedFileReference.h"
#include "playlist/SongDatabase.h"
#include "playlist/SongWrites.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QStringList arguments = application.arguments().mid(1);
  const bool atStart = !arguments.isEmpty() && arguments.front() == QLatin1String("start");
  if (atStart) arguments.removeFirst();
  const int seconds = arguments.isEmpty() ? 140 : arguments.front().toInt();
  QTemporaryDir home;
  benchhome::Use(home.path());
  const platform::FolderItem audio(home.path() + QStringLiteral("/Music"));
  audio.CreateAsFolder();
  GlobalMethods::TheAudioFolder = audio;
  auto app = std::make_unique<Main>();
  DatabaseModule::CreateNewDatabase();
  DatabaseModule::OpenDatabase();

  std::vector<QStringList> rows;
  for (int i = 0; i < 20; ++i) {
    const QString path = audio.Path() + QStringLiteral("/Song %1.wav").arg(i);
    QFile song(path);
    if (!song.open(QIODevice::WriteOnly) || song.write("RIFF") != 4) return 1;
    song.close();
    QStringList row(DatabaseModule::kPlaylistColumnCount, QString());
    row[2] = QStringLiteral("Song %1").arg(i);
    row[6] = MakeSavedFileReference(platform::FolderItem(path));
    row[31] = QStringLiteral("Wave");
    row[DatabaseModule::RowColumnForPosition(DatabaseModule::ColCount)] = QStringLiteral("0");
    // Through the writer, as the program writes every record.
    DatabaseModule::KeepSongRow(row);
    rows.push_back(row);
  }
  if (!DatabaseModule::FlushSongWrites()) return 1;

  QProcess locker;
  locker.start(QStringLiteral("python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sqlite3,sys,time\n"
                               "c=sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                               "c.execute('begin exclusive')\n"
                               "print('locked', flush=True)\n"
                               "time.sleep(float(sys.argv[2]))\n"
                               "c.execute('rollback')\n"),
                DatabaseModule::SongDatabaseFile().Path(), QString::number(seconds)});
  if (!locker.waitForReadyRead(10000)) return 1;
  if (atStart) {
    // What the start tells of goes to the log (qWarning) as to the user.
    DatabaseModule::CloseDatabase();
    QElapsedTimer opening;
    opening.start();
    DatabaseModule::PrepareDatabaseAhead();
    DatabaseModule::OpenDatabase();
    std::printf("opening with the file locked: %lld ms, database %s\n", static_cast<long long>(opening.elapsed()),
                DatabaseModule::SongDatabase() ? "open" : "not open");
  }
  for (QStringList& row : rows) {
    row[DatabaseModule::RowColumnForPosition(DatabaseModule::ColCount)] = QStringLiteral("1");
    DatabaseModule::KeepSongColumns(row, {DatabaseModule::ColCount, DatabaseModule::ColLast});
  }
  locker.waitForFinished(seconds * 1000 + 10000);
  QElapsedTimer sinceEnd;
  sinceEnd.start();
  while (DatabaseModule::SongWritesPending() && sinceEnd.elapsed() < 20000) QThread::msleep(5);
  std::printf("lock held %d s; writes %s %lld ms after it ended\n", seconds,
              DatabaseModule::SongWritesPending() ? "still kept" : "written", static_cast<long long>(sinceEnd.elapsed()));
  DatabaseModule::CloseDatabase();
  app.reset();
  return 0;
}
