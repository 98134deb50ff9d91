// The temporary folders that killed runs leave behind, between real
// processes: the helper program makes its run's folder as the program does
// (tests/platform/helper) in the test's own TMPDIR, and is killed with SIGKILL.
#include <csignal>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "platform/UserFolders.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TestSupport.h"

namespace {

// A run that made its temporary folder and waits.
class HelperRun {
 public:
  HelperRun() : process_(QStringLiteral(QUORVANE_INSTANCE_HELPER), {QStringLiteral("temporary")}) {
    const QString line = QString::fromLocal8Bit(process_.ReadLine(30000)).trimmed();
    if (line.startsWith(QLatin1String("temporary "))) folder_ = line.mid(10);
  }
  QString Folder() const { return folder_; }
  void KillHard() { process_.End(SIGKILL, 10000); }

 private:
  testsupport::ChildProgram process_;  // killed when it goes
  QString folder_;
};

// The next start's clean-up, in a process of its own.
QString NextStartSweep() {
  QByteArray said;
  if (testsupport::RunProgram(QStringLiteral(QUORVANE_INSTANCE_HELPER), {QStringLiteral("sweep")}, 30000, &said) < 0)
    return QString();
  return QString::fromLocal8Bit(said).trimmed();
}

QString InTempFolder(const QString& name) { return QDir(QDir::tempPath()).filePath(name); }

TEST(TemporaryFolders, AKilledRunsFolderGoesAtTheNextStartARunningCopysStays) {
  HelperRun killed;
  HelperRun running;
  ASSERT_FALSE(killed.Folder().isEmpty());
  ASSERT_FALSE(running.Folder().isEmpty());
  ASSERT_EQ(QFileInfo(killed.Folder()).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
  // Each had written its temporary MIDI file.
  const auto home = QDir(testsupport::TestHome());
  testsupport::WriteFile(home.relativeFilePath(killed.Folder() + "/TempSong.mid"), "MThd");
  const QString playing = testsupport::WriteFile(home.relativeFilePath(running.Folder() + "/TempPlaying.mid"), "MThd");
  killed.KillHard();
  ASSERT_TRUE(QFileInfo::exists(killed.Folder()));

  EXPECT_EQ(NextStartSweep(), QStringLiteral("removed 1"));
  EXPECT_FALSE(QFileInfo::exists(killed.Folder()));
  EXPECT_TRUE(QFileInfo::exists(running.Folder()));
  EXPECT_EQ(testsupport::ReadFile(playing), QByteArray("MThd"));
  EXPECT_TRUE(QFileInfo::exists(QDir(running.Folder()).filePath(platform::SpecialFolder::TemporaryOwnerFile)));

  // Once the running copy is killed too, its folder goes at the start after.
  running.KillHard();
  EXPECT_EQ(NextStartSweep(), QStringLiteral("removed 1"));
  EXPECT_FALSE(QFileInfo::exists(running.Folder()));
}

// The start sweeps on a worker: a killed run's folder goes as in place, also
// when the program ends at once, and a running copy's folder stays.
TEST(TemporaryFolders, TheStartsSweepOnAWorkerIsFinishedByAnEarlyEnd) {
  HelperRun killed;
  HelperRun running;
  ASSERT_FALSE(killed.Folder().isEmpty());
  ASSERT_FALSE(running.Folder().isEmpty());
  const auto home = QDir(testsupport::TestHome());
  testsupport::WriteFile(home.relativeFilePath(killed.Folder() + "/TempSong.mid"), "MThd");
  killed.KillHard();
  ASSERT_TRUE(QFileInfo::exists(killed.Folder()));

  QByteArray said;
  ASSERT_EQ(testsupport::RunProgram(QStringLiteral(QUORVANE_INSTANCE_HELPER), {QStringLiteral("sweep-in-background")},
                                    30000, &said),
            0);
  EXPECT_EQ(QString::fromLocal8Bit(said).trimmed(), QStringLiteral("posted"));
  EXPECT_FALSE(QFileInfo::exists(killed.Folder()));
  EXPECT_TRUE(QFileInfo::exists(running.Folder()));
}

// Only the folders that name a run which has ended go; whatever else lies
// in the temporary folder is not the program's to remove.
TEST(TemporaryFolders, NothingButAnEndedRunsFolderIsRemoved) {
  QString stale;
  {
    HelperRun killed;
    stale = killed.Folder();
    ASSERT_FALSE(stale.isEmpty());
  }
  const QString ownerFile = QString::fromLatin1(platform::SpecialFolder::TemporaryOwnerFile);
  const QString staleOwner = QDir(stale).filePath(ownerFile);
  ASSERT_TRUE(QFile::exists(staleOwner));

  // A run's folder without an owner file (a copy that is starting, or an
  // older version's), a name of another shape, a plain file of the
  // pattern, and a link of the pattern to a folder with a stale owner file.
  QDir(QDir::tempPath()).mkpath(QStringLiteral("quorvane-nOwner/keep"));
  QDir(QDir::tempPath()).mkpath(QStringLiteral("quorvane-songdb"));
  QDir(QDir::tempPath()).mkpath(QStringLiteral("Quorvane-Abc123"));
  testsupport::WriteFile(QDir(testsupport::TestHome()).relativeFilePath(InTempFolder("quorvane-AFiLe1")), "x");
  const QString linked = QDir(testsupport::TestHome()).filePath(QStringLiteral("elsewhere"));
  QDir().mkpath(linked);
  ASSERT_TRUE(QFile::copy(staleOwner, QDir(linked).filePath(ownerFile)));
  ASSERT_TRUE(QFile::link(linked, InTempFolder("quorvane-Linked")));

  EXPECT_EQ(NextStartSweep(), QStringLiteral("removed 1"));
  EXPECT_FALSE(QFileInfo::exists(stale));
  for (const QString& kept : {QStringLiteral("quorvane-nOwner/keep"), QStringLiteral("quorvane-songdb"),
                              QStringLiteral("Quorvane-Abc123"), QStringLiteral("quorvane-AFiLe1")})
    EXPECT_TRUE(QFileInfo::exists(InTempFolder(kept))) << kept.toStdString();
  EXPECT_TRUE(QFileInfo(InTempFolder("quorvane-Linked")).isSymLink());
  EXPECT_TRUE(QFile::exists(QDir(linked).filePath(ownerFile)));
}

}  // namespace
