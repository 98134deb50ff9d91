// The light configuration store and its file.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "app/PrefsStore.h"
#include "lighting/ConfigStore.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;

namespace {

// Paths are taken relative to the test home, the same root testsupport::WriteFile uses, so
// HomeFile("Configs") is the folder that holds a file written as "Configs/read.cfg".
FolderItem HomeFile(const QString& relativePath) {
  return FolderItem(QDir(testsupport::TestHome()).filePath(relativePath));
}

FolderItem Fixture(const QString& name) { return FolderItem(testsupport::TestFixture("lighting/config/" + name)); }

// Joins the store's two parallel lists by index into "name=value" texts, so one comparison covers
// names, values, order and count. The loop runs over ConfigNames alone, so ConfigItems must be at
// least as long. An empty name with an empty value shows as "=".
QStringList Pairs() {
  QStringList pairs;
  for (qsizetype k = 0; k < ConfigStore::ConfigNames.size(); ++k)
    pairs << ConfigStore::ConfigNames[k] + "=" + ConfigStore::ConfigItems[k];
  return pairs;
}

// --- Reading ------------------------------------------------------------------

TEST(ConfigStore, StartUpReadsTheFileThePreferenceNamesAndLooksKeysUpIgnoringCase) {
  const FolderItem file = Fixture("stage.cfg");
  // InitConfigFile takes the file from this preference, so it must be set before the call.
  PrefsStore::SetPrefFolderItem("ConfigFile", file);
  ConfigStore::InitConfigFile();

  EXPECT_EQ(ConfigStore::ConfigFile, file);
  // Both Name1 entries are part of the thirteen: the store keeps duplicates instead of merging
  // them. The assertion is fatal because front() below must not run on an empty list.
  ASSERT_EQ(ConfigStore::ConfigNames.size(), 13);
  ASSERT_EQ(ConfigStore::ConfigItems.size(), 13);
  // The first entry of the file counts like every other.
  EXPECT_EQ(ConfigStore::ConfigNames.front(), "Name1");
  // Two entries of one name: the first answers.
  EXPECT_EQ(ConfigStore::GetConfigString("Name1", "---"), "Front Wash");
  EXPECT_EQ(ConfigStore::GetConfigString("NAME1", "---"), "Front Wash");
  // Written in small letters in the file, asked for with capitals.
  EXPECT_EQ(ConfigStore::GetConfigString("Name3", "---"), "Back Light");
  EXPECT_EQ(ConfigStore::GetConfigString("Tempo", ""), "120");
  // The doubled ampersand is kept as stored. It is the menu spelling of a device name, and it
  // turns into a single one only when a file name is made from it.
  EXPECT_EQ(ConfigStore::GetConfigString("Device2", "None"), "Fog && Haze");
  // With no entry to answer, the caller's second argument comes back unchanged.
  EXPECT_EQ(ConfigStore::GetConfigString("Name2", "---"), "---");
  EXPECT_EQ(ConfigStore::GetConfigString("Channel3", "3"), "3");
}

TEST(ConfigStore, ReadingTakesLinesInPairsWhateverTheLineEnds) {
  const struct {
    const char* bytes;
    QStringList pairs;
  } cases[] = {
      {"Name1\rA\rDevice1\rDimmer\r", {"Name1=A", "Device1=Dimmer"}},
      {"Name1\nA\nDevice1\nDimmer\n", {"Name1=A", "Device1=Dimmer"}},
      {"Name1\r\nA\r\nDevice1\r\nDimmer\r\n", {"Name1=A", "Device1=Dimmer"}},
      {"Name1\rA\nDevice1\r\nDimmer", {"Name1=A", "Device1=Dimmer"}},
      // A file that ends after a name line gives that name an empty value.
      {"Name1\rA\rChannel1\r", {"Name1=A", "Channel1="}},
      {"Name1", {"Name1="}},
      {"", {}},
      // Empty lines are names and values like any other.
      {"\r\rName1\r\r", {"=", "Name1="}},
  };
  for (const auto& c : cases) {
    const FolderItem file(testsupport::WriteFile("Configs/read.cfg", c.bytes));
    // InitOpenConfig reads whatever ConfigFile points to, so the assignment comes first. Every
    // pass rewrites the same path and must replace the entries of the pass before.
    ConfigStore::ConfigFile = file;
    ConfigStore::InitOpenConfig();
    // Comparing the whole store also catches an extra pair. In the last case the lines are "", "",
    // "Name1" and "", which pair up as "=" and "Name1="; the final line end does not open a fifth
    // line.
    EXPECT_EQ(Pairs(), c.pairs) << c.bytes;
  }
}

TEST(ConfigStore, NoUsableFileLeavesTheStoreEmptyWithoutAWord) {
  const FolderItem folder = HomeFile("Configs");
  ASSERT_TRUE(folder.CreateAsFolder());
  const FolderItem deleted(testsupport::WriteFile("Configs/gone.cfg", "Name1\rA\r"));
  ASSERT_TRUE(deleted.Delete());

  // Each case carries its set-up as a function, because the preference must be changed inside the
  // loop, after the leftover entry has been put in.
  struct Case {
    const char* what;
    std::function<void()> setUp;
  };
  const Case cases[] = {
      {"no preference", [] { PrefsStore::DeletePref("ConfigFile"); }},
      {"a folder", [&] { PrefsStore::SetPrefFolderItem("ConfigFile", folder); }},
      {"a deleted file", [&] { PrefsStore::SetPrefString("ConfigFile", platform::ColonPath(deleted)); }},
  };
  for (const Case& c : cases) {
    // Without this entry the store could be empty simply because nothing had filled it. With it,
    // the checks prove that InitConfigFile clears old entries even when it finds no file to read.
    ConfigStore::SetConfigString("Name1", "Left over");
    c.setUp();
    ConfigStore::InitConfigFile();
    EXPECT_TRUE(ConfigStore::ConfigNames.isEmpty()) << c.what;
    EXPECT_TRUE(ConfigStore::ConfigItems.isEmpty()) << c.what;
    EXPECT_EQ(ConfigStore::GetConfigString("Name1", "---"), "---") << c.what;
  }
}

TEST(ConfigStore, ReadConfigFileRefusesWhatCannotBeRead) {
  const FolderItem folder = HomeFile("Configs");
  ASSERT_TRUE(folder.CreateAsFolder());
  // A null item, a folder and a path with nothing behind it all give a plain false.
  EXPECT_FALSE(ConfigStore::ReadConfigFile(FolderItem()));
  EXPECT_FALSE(ConfigStore::ReadConfigFile(folder));
  EXPECT_FALSE(ConfigStore::ReadConfigFile(folder.Child("missing.cfg")));

  // Loading such a file keeps the store and its file as they were.
  const FolderItem current(testsupport::WriteFile("Configs/current.cfg", "Name1\rKeep\r"));
  // This load has to succeed first, so that the two failing loads have a file and an entry they
  // could wrongly replace.
  ASSERT_TRUE(ConfigStore::LoadConfigFile(current));
  EXPECT_FALSE(ConfigStore::LoadConfigFile(folder.Child("missing.cfg")));
  EXPECT_FALSE(ConfigStore::LoadConfigFile(folder));
  EXPECT_EQ(ConfigStore::ConfigFile, current);
  // This is where LoadConfigFile differs from InitConfigFile: a failed load keeps the entries,
  // while a failed start-up empties the store.
  EXPECT_EQ(Pairs(), QStringList{"Name1=Keep"});
}

// --- Updating and writing ----------------------------------------------------

TEST(ConfigStore, AnUpdateChangesTheFirstMatchAndEveryEntryIsWrittenBackInOrder) {
  ASSERT_TRUE(ConfigStore::LoadConfigFile(Fixture("stage.cfg")));
  ConfigStore::SetConfigString("NAME1", "Spot");   // the first of the two Name1 entries
  ConfigStore::SetConfigString("Name3", "Rear");   // the entry written "name3" keeps its spelling
  ConfigStore::SetConfigString("Name32", "Last");  // new: appended
  EXPECT_EQ(ConfigStore::GetConfigString("Name1", ""), "Spot");

  const FolderItem target = HomeFile("out.cfg");
  // WriteConfigFile writes to ConfigFile, so it is pointed at a new path here; otherwise the
  // fixture itself would be overwritten.
  ConfigStore::ConfigFile = target;
  ASSERT_TRUE(ConfigStore::WriteConfigFile().IsWritten());

  // The expected bytes are the fixture's own with three edits, so any entry that is lost, moved or
  // respelled makes the comparison fail.
  QByteArray expected = testsupport::ReadFile(Fixture("stage.cfg").Path());
  // QByteArray::replace changes every match, so the old value is part of the pattern. Only the
  // first Name1 entry holds "Front Wash"; the one holding "Shadow" does not match.
  expected.replace("Name1\rFront Wash\r", "Name1\rSpot\r");
  expected.replace("name3\rBack Light\r", "name3\rRear\r");
  expected.append("Name32\rLast\r");
  EXPECT_EQ(testsupport::ReadFile(target.Path()), expected);
  // The duplicate and the key of no channel are still there.
  EXPECT_TRUE(expected.contains("Name1\rShadow\r"));
  // These two checks look at the expected text, not at the output. They make sure the fixture
  // still contains the entries that the comparison above is meant to cover.
  EXPECT_TRUE(expected.contains("Tempo\r120\r"));
}

TEST(ConfigStore, TheFileGetsTheExtensionBeforeItIsWritten) {
  const struct {
    const char* chosen;
    const char* written;
  } cases[] = {
      {"Rig", "Rig.cfg"},
      {"Rig.CFG", "Rig.CFG"},
      {"Rig.cfg", "Rig.cfg"},
      {"Rig.txt", "Rig.txt.cfg"},
  };
  ConfigStore::SetConfigString("Name1", "A");
  for (const auto& c : cases) {
    // Each case has a folder of its own, because "Rig" and "Rig.cfg" both end up as Rig.cfg and
    // the count below must see one case's file only.
    const FolderItem folder = HomeFile(QString("Case ") + c.chosen);
    ASSERT_TRUE(folder.CreateAsFolder());
    ConfigStore::ConfigFile = folder.Child(c.chosen);
    ASSERT_TRUE(ConfigStore::WriteConfigFile().IsWritten()) << c.chosen;
    // The write changes ConfigFile itself to the final name. An extension in capitals is accepted
    // as it stands, and a different one is kept with ".cfg" added behind it.
    EXPECT_EQ(ConfigStore::ConfigFile, folder.Child(c.written)) << c.chosen;
    EXPECT_EQ(testsupport::ReadFile(folder.Child(c.written).Path()), QByteArray("Name1\rA\r")) << c.chosen;
    // Written once, under its final name: nothing else is left in the folder.
    EXPECT_EQ(folder.Count(), 1) << c.chosen;
  }
}

// A failed write says why, shows nothing, and leaves the old file as it was
// (the Lights menu reports it: tests/lighting/ui/LightConfigurationMenuTest).
TEST(ConfigStore, AFailedWriteLeavesTheOldFileAndSaysWhy) {
  const QByteArray old = "Name1\rOld\r";
  const FolderItem target(testsupport::WriteFile("Configs/Rig.cfg", old));
  // Thirty-two entries of a 40-character value take far more than the 256 bytes allowed below:
  // Name1 alone needs 5 + 1 + 40 + 1 = 47 bytes.
  for (int n = 1; n <= 32; ++n) ConfigStore::SetConfigString(QString("Name%1").arg(n), QString(40, QChar('x')));
  ConfigStore::ConfigFile = target;
  // Declared outside the block so that the outcome outlives the size limit, which is meant for the
  // write alone.
  platform::SaveOutcome outcome;
  {
    testsupport::FileSizeLimit limit(256);
    outcome = ConfigStore::WriteConfigFile();
  }
  EXPECT_EQ(testsupport::ReadFile(target.Path()), old);
  EXPECT_EQ(outcome.kind, platform::SaveOutcome::Kind::Failed);
  // "File too large" is the system's own text for exceeding the size limit, so the reason passes
  // on the actual cause.
  EXPECT_TRUE(outcome.reason.contains("File too large")) << outcome.reason.toStdString();
}

TEST(ConfigStore, AFileThatCannotBeCreatedFails) {
  ConfigStore::SetConfigString("Name1", "A");
  ConfigStore::ConfigFile = HomeFile("No Such Folder/Rig.cfg");
  const platform::SaveOutcome outcome = ConfigStore::WriteConfigFile();
  EXPECT_EQ(outcome.kind, platform::SaveOutcome::Kind::Failed);
  EXPECT_FALSE(outcome.reason.isEmpty());
  // The write does not create the missing parent folder on its way to failing.
  EXPECT_FALSE(HomeFile("No Such Folder").Exists());
}

// --- Folder items stored by path -------------------------------------------------

TEST(ConfigStore, AFolderItemComesBackOnlyWhenItsPathStillResolves) {
  const FolderItem shows = HomeFile("Shows");
  ASSERT_TRUE(shows.CreateAsFolder());
  const FolderItem fallback = HomeFile("Fallback");
  ConfigStore::SetConfigString("ShowFolder", platform::ColonPath(shows));
  // A well-formed path to a folder that was never created, so only the check for existence can
  // turn it down.
  ConfigStore::SetConfigString("GoneFolder", platform::ColonPath(HomeFile("Gone")));
  ConfigStore::SetConfigString("Empty", "");
  // The folder Shows does exist, but a bare name is not a path as ColonPath writes it, so the
  // lookup must not find the folder by name.
  ConfigStore::SetConfigString("NotAPath", "Shows");

  EXPECT_EQ(ConfigStore::GetConfigFolderItem("showfolder", fallback), shows);
  EXPECT_EQ(ConfigStore::GetConfigFolderItem("GoneFolder", fallback), fallback);
  EXPECT_EQ(ConfigStore::GetConfigFolderItem("Empty", fallback), fallback);
  EXPECT_EQ(ConfigStore::GetConfigFolderItem("NotAPath", fallback), fallback);
  EXPECT_EQ(ConfigStore::GetConfigFolderItem("Missing", fallback), fallback);
  // A null fallback is handed back as it is, which lets a caller tell that nothing was found.
  EXPECT_TRUE(ConfigStore::GetConfigFolderItem("Missing", FolderItem()).IsNull());
}

}  // namespace
