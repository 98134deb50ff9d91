// A song's record taken at its start while the song writer keeps writes it
// cannot make (another program in the middle of its own write holds the
// file: readers get in, writers do not): the record is read once and kept
// until the song's own writes have gone through, and the writer's passes for
// other songs' writes do not put the reading behind. No window: the engine's
// cue files through the real song database, writer and read-ahead. (Here for
// the file-call recorder this program links.)
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMutexLocker>
#include <QObject>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "app/AudioFolder.h"
#include "engine/ShowCueFiles.h"
#include "lyrics/LyricFile.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "playlist/SongWrites.h"
#include "tests/support/LockingProgram.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/SongRecordWrites.h"
#include "tests/support/TestSupport.h"

namespace {

namespace db = DatabaseModule;

class SongRecordAwait : public ::testing::Test {
 protected:
  void SetUp() override {
    audio = platform::FolderItem(QDir(testsupport::TestHome()).filePath(QStringLiteral("Songs")));
    ASSERT_TRUE(audio.CreateAsFolder());
    GlobalMethods::TheAudioFolder = audio;
    db::CreateNewDatabase();
    db::OpenDatabase();
    ASSERT_TRUE(db::SongDatabase());
    rows = {Song(QStringLiteral("Stored"), QStringLiteral("3")), Song(QStringLiteral("Other"), QStringLiteral("7"))};
    for (const QStringList& row : rows) ASSERT_TRUE(testsupport::WriteSongRow(row));
    files.SetRows({[this] { return int(rows.size()); }, [this](int row) { return CellsOf(row); },
                   [this](int row) { return rows[size_t(row)][PlaylistRow::SongFilename]; }});
  }
  void TearDown() override {
    other.reset();
    db::FlushSongWrites();
    db::CloseDatabase();
  }

  QStringList Song(const QString& title, const QString& count) {
    QStringList row(PlaylistRow::ColumnCount, QString());
    row[PlaylistRow::Song] = title;
    row[PlaylistRow::SongFilename] = MakeSavedFileReference(
        platform::FolderItem(testsupport::WriteFile(QStringLiteral("Songs/") + title + QStringLiteral(".wav"), "RIFF")));
    row[PlaylistRow::FileTypeString] = QStringLiteral("Wave");
    row[PlaylistRow::Count] = count;
    return row;
  }
  CueRowCells CellsOf(int row) const {
    CueRowCells cells;
    cells.title = rows[size_t(row)][PlaylistRow::Song];
    cells.songReference = rows[size_t(row)][PlaylistRow::SongFilename];
    cells.lyricSource = QStringLiteral("0");
    cells.lyricsFolderSetting = LyricFile::LyricsFolderSetting();
    cells.audioFolder = audio;
    return cells;
  }
  // Another play of the row counted, handed to the song writer.
  void CountPlay(int row, const QString& count) {
    rows[size_t(row)][PlaylistRow::Count] = count;
    db::KeepSongColumns(rows[size_t(row)], {db::ColCount});
  }
  // The other program's lock, taken once the row's write is kept by it.
  void HoldTheFileWhileWriting() {
    other = std::make_unique<testsupport::LockingProgram>(db::SongDatabaseFile().Path(),
                                                          testsupport::LockingProgram::Hold::Writing);
    ASSERT_TRUE(other->Locked()) << "python3 with its sqlite3 module is needed";
  }
  // Until the writer has made `passes` more passes (each a try of what it keeps).
  void AwaitWriterPasses(int passes) {
    const quint64 from = db::SongWritePassesDone();
    ASSERT_TRUE(mediatest::Eventually([&] { return db::SongWritePassesDone() >= from + quint64(passes); }))
        << "the writer made no passes";
  }
  static QString CountOf(const db::RecordReading& r) {
    return r.outcome == db::Lookup::Found ? r.record.Value(db::ColCount) : QStringLiteral("(none)");
  }
  static QString AdoptedCount() {
    QMutexLocker lock(&db::RecordLock());
    return db::Count;
  }

  platform::FolderItem audio;
  std::vector<QStringList> rows;
  QObject home;
  ShowCueFiles files{&home};
  std::unique_ptr<testsupport::LockingProgram> other;
};

// The file calls of the read-ahead's worker, from the moment it takes this up.
std::unique_ptr<testsupport::FileCalls> RecordWorkerCalls(CueReadAhead& ahead) {
  std::unique_ptr<testsupport::FileCalls> calls;
  std::promise<void> armed;
  ahead.Worker().Post([&] {
    calls = std::make_unique<testsupport::FileCalls>();
    armed.set_value();
  });
  armed.get_future().wait();
  return calls;
}

bool OnTheDatabase(const std::string& path) {
  return QString::fromStdString(path).startsWith(db::SongDatabaseFile().Path());
}

TEST_F(SongRecordAwait, ARecordWhoseWriteIsKeptIsReadOnceAndTakenWhenTheWriteGoesThrough) {
  HoldTheFileWhileWriting();
  CountPlay(0, QStringLiteral("4"));
  AwaitWriterPasses(1);
  ASSERT_TRUE(db::SongWritesPendingFor(db::SongKeyIn(audio, db::ResolveSongReference(rows[0][PlaylistRow::SongFilename])),
                                       &rows[0][PlaylistRow::FileTypeString]))
      << "the write went through the other program's lock";

  // The song's start: its reading (read ahead, through the lock, as the
  // file holds it) is taken and the record that follows the write awaited.
  const CueReading taken = files.TakeCuesOf(0);
  ASSERT_FALSE(taken.record.busy);
  EXPECT_EQ(CountOf(taken.record), QStringLiteral("3"));
  std::unique_ptr<testsupport::FileCalls> calls = RecordWorkerCalls(files.Ahead);
  EXPECT_TRUE(files.TakeSongRecord(0, taken.record)) << "a record with its write still kept was not awaited";
  EXPECT_EQ(AdoptedCount(), QStringLiteral("3"));
  // Many tries of the write later, the worker has not read the record again.
  AwaitWriterPasses(4);
  const auto onTheFile = [&] { return calls->Report(OnTheDatabase); };
  EXPECT_EQ(onTheFile(), std::string()) << "the record was read again while its write stayed kept";

  // The other program is done: the write goes through and the record, read
  // once more, is what the record values hold.
  other->Release();
  EXPECT_TRUE(mediatest::Eventually([&] {
    QCoreApplication::processEvents();
    return AdoptedCount() == QStringLiteral("4");
  })) << "the record was never taken once its write went through: "
      << AdoptedCount().toStdString();
  calls->Stop();
}

TEST_F(SongRecordAwait, TheWritersPassesForAnotherSongsKeptWriteLeaveThisSongsReadingAsItIs) {
  HoldTheFileWhileWriting();
  // Another song's play, kept: the writer tries it again and again.
  CountPlay(1, QStringLiteral("8"));
  AwaitWriterPasses(1);
  const CueReading stored = files.TakeCuesOf(0);
  ASSERT_FALSE(stored.record.busy);
  EXPECT_EQ(CountOf(stored.record), QStringLiteral("3"));
  const db::RecordReading otherBefore = files.TakeCuesOf(1).record;
  AwaitWriterPasses(3);
  // The reading of the song with nothing kept is as the file holds it.
  EXPECT_FALSE(db::RecordReadingBehind(stored.record)) << "another song's kept write put this reading behind";
  EXPECT_FALSE(files.TakeSongRecord(0, stored.record)) << "the record was awaited";
  EXPECT_EQ(AdoptedCount(), QStringLiteral("3"));

  // The other song's own reading stays behind while its write is kept, and
  // after the write went through too, until it is read again.
  EXPECT_TRUE(db::RecordReadingBehind(otherBefore));
  other->Release();
  ASSERT_TRUE(db::FlushSongWrites());
  EXPECT_TRUE(db::RecordReadingBehind(otherBefore)) << "a reading from before its song's write counted as fresh";
  const db::RecordReading otherAfter = db::ReadRecordOf(rows[1][PlaylistRow::SongFilename], audio);
  EXPECT_EQ(CountOf(otherAfter), QStringLiteral("8"));
  EXPECT_FALSE(db::RecordReadingBehind(otherAfter));
  EXPECT_FALSE(db::RecordReadingBehind(stored.record)) << "this song's reading counted the other song's write";
}

}  // namespace
