// Settings that cannot be written are told, with the system's reason, by
// every place that writes them, through the real start-up, preferences
// window, playlist opening and quit; the old settings file stays whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <optional>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/MainEvents.h"
#include "platform/UserFolders.h"
#include "playlist/PlaylistFile.h"
#include "preferences/ui/PreferencesWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

QString ConfigFolder() { return qEnvironmentVariable("XDG_CONFIG_HOME"); }
QString PrefsPath() { return QDir(ConfigFolder()).filePath("Quorvane Prefs"); }

qint64 PlentyOfSpace(const QString&) { return 1 << 20; }

// What the settings folder does to a write. A read-only folder, made so in
// the file system for root too: the safe write cannot create its file
// beside the old one. A full disk: the write of the new file is cut off
// (RLIMIT_FSIZE, below the size of the settings and above every other file
// the program writes meanwhile).
struct Refusal {
  const char* name;
  bool readOnly;
  const char* reason;
};
const Refusal kRefusals[] = {
    {"a read-only settings folder", true, "Operation not permitted"},
    {"a full disk", false, "File too large"},
};
constexpr unsigned long long kRoomOnTheDisk = 1 << 20;

class Refused {
 public:
  explicit Refused(const Refusal& r) {
    if (r.readOnly)
      locked_.emplace(ConfigFolder());
    else
      full_.emplace(kRoomOnTheDisk);
  }
  bool Held() const { return !locked_ || locked_->Held(); }

 private:
  std::optional<testsupport::ImmutableFolder> locked_;
  std::optional<testsupport::FileSizeLimit> full_;
};

// The program's start-up over a settings file of the last run, which holds
// more than the full disk has room for.
class SettingsNotSaved : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetFreeSpaceProbeForTesting(&PlentyOfSpace);
    responder = testsupport::ScriptedResponder::Install();
    ASSERT_TRUE(QDir().mkpath(ConfigFolder()));
    old = "Volume\n80\nNotes\n" + QByteArray(2 * kRoomOnTheDisk, 'x') + "\n";
    testsupport::WriteFile(".config/Quorvane Prefs", old);
    ASSERT_EQ(testsupport::ReadFile(PrefsPath()), old);
  }
  void TearDown() override {
    if (GlobalMethods::PlayListEditor) delete GlobalMethods::PlayListEditor.data();
  }

  // The message about the settings, if one was shown.
  std::optional<platform::Dialogs::Shown> Told() const {
    for (const auto& s : responder->shown)
      if (s.texts.value(0) == QStringLiteral("Your settings could not be saved.")) return s;
    return std::nullopt;
  }

  Main app;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
  QByteArray old;
};

// Each place that writes the settings, from a running program.
struct Writer {
  const char* name;
  std::function<void(Main&)> write;
  bool waits;           // the message waits for OK
  const char* window;   // the window it is shown in
  const char* lost;     // what it says is lost
};

void OpenAPlaylist(Main&) {
  const QString path = testsupport::WriteFile("Documents/Set.pls", QByteArray());
  ASSERT_TRUE(PlaylistFile::Write(platform::FolderItem(path), std::vector<QStringList>{}, Main::MajorVersion));
  GlobalMethods::PlayListEditor->OpenPlaylist(platform::FolderItem(path));
}

const Writer kWriters[] = {
    {"the preferences window closed",
     [](Main&) {
       PreferencesWindow::Shared()->show();
       PreferencesWindow::Shared()->close();
     },
     false, "GeneralAlertBox", "will be lost then"},
    {"a playlist opened (the recent list)", OpenAPlaylist, false, "StageNotice", "list of recent files"},
    {"the program quitting", [](Main& app) { MainEvents::Event_Close(app); }, true, "GeneralAlertBox",
     "are lost"},
};

}  // namespace

TEST_F(SettingsNotSaved, EveryWriterTellsWithTheReasonAndTheOldFileStaysWhole) {
  for (const Refusal& refusal : kRefusals) {
    for (const Writer& writer : kWriters) {
      SCOPED_TRACE(std::string(refusal.name) + ", " + writer.name);
      PrefsStore::Reset();
      Main run;
      ASSERT_EQ(MainEvents::Event_Open(run), Main::Startup::Running);
      responder->shown.clear();
      {
        Refused refused(refusal);
        if (!refused.Held()) GTEST_SKIP() << "the file system cannot make a folder read-only here";
        writer.write(run);
      }
      const auto told = Told();
      ASSERT_TRUE(told) << responder->ShownTexts().join(" | ").toStdString();
      EXPECT_EQ(told->window, QString::fromLatin1(writer.window));
      EXPECT_EQ(told->modal, writer.waits);
      const QString detail = told->texts.value(1);
      EXPECT_TRUE(detail.contains(QString::fromLatin1(writer.lost))) << detail.toStdString();
      EXPECT_TRUE(detail.contains(PrefsPath() + ": " + refusal.reason)) << detail.toStdString();
      EXPECT_TRUE(testsupport::ReadFile(PrefsPath()).startsWith(old)) << "the old settings file was not kept whole";
      delete GlobalMethods::PlayListEditor.data();
    }
  }
}

// The recent list not saved on a full disk is told on the stage; the next
// save that succeeds takes the notice down, and leaves another standing.
TEST_F(SettingsNotSaved, TheStageNoticeGoesOnceTheSettingsAreSavedAgain) {
  Main run;
  ASSERT_EQ(MainEvents::Event_Open(run), Main::Startup::Running);
  {
    Refused refused(kRefusals[1]);
    OpenAPlaylist(run);
  }
  ASSERT_TRUE(Told()) << responder->ShownTexts().join(" | ").toStdString();
  ASSERT_NE(StageNotice::Open(), nullptr);
  EXPECT_EQ(StageNotice::Open()->BigText->text(), "Your settings could not be saved.");
  // Room on the disk again: the next playlist opened saves the list.
  const QString other = testsupport::WriteFile("Documents/Other.pls", QByteArray());
  ASSERT_TRUE(PlaylistFile::Write(platform::FolderItem(other), std::vector<QStringList>{}, Main::MajorVersion));
  GlobalMethods::PlayListEditor->OpenPlaylist(platform::FolderItem(other));
  EXPECT_EQ(StageNotice::Open(), nullptr) << "the notice still says the settings could not be saved";

  // Told again under a passed-over song's notice: the save takes down only
  // its own.
  {
    Refused refused(kRefusals[1]);
    OpenAPlaylist(run);
  }
  ShowStageNotice(NoticeCause::PassedOverSong, QStringLiteral("Could not open the file Gone.wav."), QString());
  GlobalMethods::PlayListEditor->OpenPlaylist(platform::FolderItem(other));
  ASSERT_NE(StageNotice::Open(), nullptr);
  EXPECT_EQ(StageNotice::Open()->BigText->text(), "Could not open the file Gone.wav.");
  StageNotice::Open()->CancelButton->click();
  EXPECT_EQ(StageNotice::Open(), nullptr);
  delete GlobalMethods::PlayListEditor.data();
}

TEST_F(SettingsNotSaved, StartUpTellsWithTheReasonAndWaitsAndTheOldSettingsAreUsed) {
  for (const Refusal& refusal : kRefusals) {
    SCOPED_TRACE(refusal.name);
    PrefsStore::Reset();
    responder->shown.clear();
    Main run;
    {
      Refused refused(refusal);
      if (!refused.Held()) GTEST_SKIP() << "the file system cannot make a folder read-only here";
      ASSERT_EQ(MainEvents::Event_Open(run), Main::Startup::Running);
    }
    const auto told = Told();
    ASSERT_TRUE(told) << responder->ShownTexts().join(" | ").toStdString();
    EXPECT_TRUE(told->modal);
    EXPECT_TRUE(told->texts.value(1).contains("will be lost when the program ends")) << told->texts.value(1).toStdString();
    EXPECT_TRUE(told->texts.value(1).contains(PrefsPath() + ": " + refusal.reason));
    EXPECT_EQ(testsupport::ReadFile(PrefsPath()), old);
    // The old settings are in use.
    EXPECT_EQ(PrefsStore::GetPrefString("Volume", ""), "80");
    delete GlobalMethods::PlayListEditor.data();
  }
}

// --- a settings file that cannot be read, or is damaged -------------------------

TEST_F(SettingsNotSaved, AnUnreadableFileIsToldAtStartAndAtQuitAndLeftAsItIs) {
  // Something under the name that cannot be read as a file.
  ASSERT_TRUE(QFile::remove(PrefsPath()));
  ASSERT_TRUE(QDir().mkpath(PrefsPath()));
  testsupport::WriteFile(".config/Quorvane Prefs/inside", "keep me");
  ASSERT_EQ(MainEvents::Event_Open(app), Main::Startup::Running);
  ASSERT_EQ(responder->shown.size(), 1u) << responder->ShownTexts().join(" | ").toStdString();
  EXPECT_EQ(responder->shown[0].texts.value(0), "Your settings could not be read.");
  EXPECT_TRUE(responder->shown[0].texts.value(1).contains(PrefsPath() + ": Is a directory"));
  responder->shown.clear();
  MainEvents::Event_Close(app);
  const auto told = Told();
  ASSERT_TRUE(told);
  EXPECT_TRUE(told->texts.value(1).contains("could not be read when the program started (Is a directory)"))
      << told->texts.value(1).toStdString();
  EXPECT_EQ(testsupport::ReadFile(PrefsPath() + "/inside"), "keep me");
}

TEST_F(SettingsNotSaved, ADamagedFileIsKeptAsideToldOnceAndTheProgramStartsAfresh) {
  // What a crash leaves of a settings file: its blocks zeroed.
  const QByteArray damaged = QByteArray(4096, '\0') + "PlaylistFolder\n/:home:me\n";
  testsupport::WriteFile(".config/Quorvane Prefs", damaged);
  ASSERT_EQ(MainEvents::Event_Open(app), Main::Startup::Running);
  QStringList told;
  for (const auto& s : responder->shown)
    if (s.texts.value(0) == "Your settings file was damaged.") told << s.texts.value(1);
  ASSERT_EQ(told.size(), 1) << responder->ShownTexts().join(" | ").toStdString();
  const QStringList kept = QDir(ConfigFolder()).entryList({"Quorvane Prefs.damaged *"}, QDir::Files);
  ASSERT_EQ(kept.size(), 1) << kept.join(", ").toStdString();
  EXPECT_EQ(testsupport::ReadFile(QDir(ConfigFolder()).filePath(kept[0])), damaged);
  EXPECT_TRUE(told[0].contains(QString::fromUtf8("\u201C") + kept[0] + QString::fromUtf8("\u201D in ") + ConfigFolder()))
      << told[0].toStdString();
  // The settings of this run are written again, and the next start is a plain one.
  MainEvents::Event_Close(app);
  EXPECT_FALSE(testsupport::ReadFile(PrefsPath()).contains('\0'));
  delete GlobalMethods::PlayListEditor.data();
  PrefsStore::Reset();
  responder->shown.clear();
  Main again;
  ASSERT_EQ(MainEvents::Event_Open(again), Main::Startup::Running);
  EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join(" | ").toStdString();
  EXPECT_EQ(QDir(ConfigFolder()).entryList({"Quorvane Prefs.damaged *"}, QDir::Files).size(), 1);
}
