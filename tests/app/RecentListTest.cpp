/*
 * Drives the recent playlists kept by Main and checks them in two places: the five RecentFile
 * slots in the preferences file and the items of the open-recent submenu. TidyRecentList puts a
 * file first, drops its older entry and those that no longer name a file, closes the gaps and
 * writes the slots. BuildOpenRecentMenu makes the submenu from the slots without compacting them.
 * PrefsStore and MainMenu are reached through static calls, so the tests and Main work on the same
 * data.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/RecentList.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;

namespace {

class RecentListTest : public ::testing::Test {
 protected:
  // Runs after the fixture's members are built, so Main is constructed before the store is bound.
  // The slots must be readable before a test records anything.
  void SetUp() override { PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs")); }

  // A playlist file below the test home.
  static FolderItem Playlist(const QString& name) {
    // The file is really created, because an entry whose file does not exist would be dropped from
    // the list.
    return FolderItem(testsupport::WriteFile(QStringLiteral("Lists/") + name, "QRVNVersion4\n"));
  }

  // The file names in slots 1 to 5 ("" for an empty slot), read back from
  // the preferences file on disk.
  static QStringList SlotsOnDisk() {
    // Throws away the table in memory, so a slot that was set but not saved cannot pass. The store
    // is left bound again for the steps that follow.
    PrefsStore::Reset();
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    QStringList names;
    for (int k = 1; k <= 5; ++k) {
      const FolderItem f = PrefsStore::GetPrefFolderItem(QStringLiteral("RecentFile%1").arg(k), {});
      // An unused slot holds a folder, not an empty text, so existing is not enough: a folder
      // counts as empty too.
      names << (f.Exists() && !f.IsFolder() ? f.Name() : QString());
    }
    return names;
  }

  struct Shown {
    QString caption;
    QKeySequence keys;
    int index;
    // The defaulted comparison lets two whole vectors be compared with ==, covering caption, key
    // and index in one check.
    bool operator==(const Shown&) const = default;
  };
  // Only EXPECT checks can be used here, since the fatal kind needs a function that returns
  // nothing.
  static std::vector<Shown> Submenu() {
    std::vector<Shown> items;
    platform::MenuItem* sub = MainMenu::Menu().Find(QStringLiteral("FileOpenRecentPlaylist"));
    for (int i = 0; i < sub->Count(); ++i) {
      const platform::MenuItem* item = sub->Item(i);
      EXPECT_EQ(item->Name, QStringLiteral("OpenRecentMenu"));
      EXPECT_TRUE(item->AutoEnable);
      items.push_back({item->Caption, item->Shortcut, item->Index});
    }
    return items;
  }
  static QKeySequence CtrlDigit(int k) {
    // Qt's digit keys have consecutive codes, so slot 1 gives Ctrl+1 and slot 5 gives Ctrl+5.
    return QKeySequence(QKeyCombination(Qt::ControlModifier, static_cast<Qt::Key>(Qt::Key_0 + k)));
  }

  Main app;
};

}  // namespace

TEST_F(RecentListTest, SixthPlaylistPushesTheOldestOffAndEveryRecordIsWritten) {
  // Recorded oldest first, so the slots come out reversed, with E in slot 1. Adding F then pushes
  // A out of slot 5.
  for (const char* name : {"A.pls", "B.pls", "C.pls", "D.pls", "E.pls"}) app.TidyRecentList(Playlist(name));
  EXPECT_EQ(SlotsOnDisk(), QStringList({"E.pls", "D.pls", "C.pls", "B.pls", "A.pls"}));

  app.TidyRecentList(Playlist("F.pls"));
  EXPECT_EQ(SlotsOnDisk(), QStringList({"F.pls", "E.pls", "D.pls", "C.pls", "B.pls"}));
  const std::vector<Shown> expected = {{"F.pls", CtrlDigit(1), 0},
                                      {"E.pls", CtrlDigit(2), 1},
                                      {"D.pls", CtrlDigit(3), 2},
                                      {"C.pls", CtrlDigit(4), 3},
                                      {"B.pls", CtrlDigit(5), 4}};
  EXPECT_TRUE(Submenu() == expected);
  EXPECT_TRUE(app.OpenRecentMenuState);
}

TEST_F(RecentListTest, SameFileMovesToTheFront) {
  for (const char* name : {"A.pls", "B.pls", "C.pls", "D.pls", "E.pls"}) app.TidyRecentList(Playlist(name));
  // Slot 3 holds C: it comes first, E and D move down, B and A stay.
  app.TidyRecentList(Playlist("C.pls"));
  EXPECT_EQ(SlotsOnDisk(), QStringList({"C.pls", "E.pls", "D.pls", "B.pls", "A.pls"}));
}

// Whether a new entry replaces an older one is decided by the file it names:
// two spellings of one file are one entry, names that differ in letter case
// are two files on this file system, and a file that is gone drops out.
TEST_F(RecentListTest, EntriesAreTheSameFileWhenTheirCanonicalPathsAre) {
  const QString lists = QDir(testsupport::TestHome()).filePath("Lists");
  // Files are made by functions rather than in the table itself, because each round wipes the
  // Lists folder and anything created earlier would be gone. The slot keeps the spelling recorded
  // last, so a link to Show.pls replaces it under the link's own name.
  const struct {
    const char* name;
    std::function<FolderItem()> older;  // recorded first
    std::function<FolderItem()> newer;  // recorded after "Other.pls"
    QStringList expected;
  } cases[] = {
      {"same spelling", [] { return Playlist("Show.pls"); }, [] { return Playlist("Show.pls"); },
       {"Show.pls", "Other.pls", "", "", ""}},
      {"through a linked folder", [] { return Playlist("Show.pls"); },
       [lists] {
         Playlist("Show.pls");
         QFile::link(lists, lists + "-link");
         return FolderItem(lists + "-link/Show.pls");
       },
       {"Show.pls", "Other.pls", "", "", ""}},
      {"through a linked file", [] { return Playlist("Show.pls"); },
       [lists] {
         Playlist("Show.pls");
         QFile::link(lists + "/Show.pls", lists + "/Alias.pls");
         return FolderItem(lists + "/Alias.pls");
       },
       {"Alias.pls", "Other.pls", "", "", ""}},
      {"linked file recorded first", [lists] {
         Playlist("Show.pls");
         QFile::link(lists + "/Show.pls", lists + "/Alias.pls");
         return FolderItem(lists + "/Alias.pls");
       },
       [] { return Playlist("Show.pls"); }, {"Show.pls", "Other.pls", "", "", ""}},
      {"letter case differs", [] { return Playlist("Show.pls"); }, [] { return Playlist("show.pls"); },
       {"show.pls", "Other.pls", "Show.pls", "", ""}},
      {"older file vanished", [] { return Playlist("Show.pls"); },
       [lists] {
         // Removed after it was recorded but before the next entry, so the call that adds New.pls
         // is the one that has to drop it.
         QFile::remove(lists + "/Show.pls");
         return Playlist("New.pls");
       },
       {"New.pls", "Other.pls", "", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(lists).removeRecursively();
    // The linked folder lies beside Lists, not in it, so wiping Lists leaves it behind and the
    // link could not be made again. Only the link is removed, not what it points to.
    QFile::remove(lists + "-link");
    PrefsStore::Reset();
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    // Binding reads back the slots saved by the previous case, so all five are set to the
    // program's folder, which stands for an empty slot.
    for (int k = 1; k <= 5; ++k) PrefsStore::SetPrefFolderItem(RecentList::SlotKey(k), FolderItem::DefaultFolder());
    app.TidyRecentList(c.older());
    app.TidyRecentList(Playlist("Other.pls"));
    app.TidyRecentList(c.newer());
    EXPECT_EQ(SlotsOnDisk(), c.expected);
  }
  QFile::remove(lists + "-link");
}

TEST_F(RecentListTest, MissingFileAndFolderAreSkippedThenDropped) {
  const FolderItem a = Playlist("A.pls");
  const FolderItem gone = Playlist("Gone.pls");
  const FolderItem c = Playlist("C.pls");
  const FolderItem folder(QDir(testsupport::TestHome()).filePath("Lists"));
  PrefsStore::SetPrefFolderItem("RecentFile1", a);
  PrefsStore::SetPrefFolderItem("RecentFile2", gone);
  PrefsStore::SetPrefFolderItem("RecentFile3", c);
  PrefsStore::SetPrefFolderItem("RecentFile4", folder);
  // Deleted only after it was stored, so slot 2 names a file that has since vanished, while slot 4
  // names something that exists but is a folder.
  ASSERT_TRUE(gone.Delete());

  // Key and index follow the slot, not the place in the submenu.
  app.BuildOpenRecentMenu();
  const std::vector<Shown> shown = {{"A.pls", CtrlDigit(1), 0}, {"C.pls", CtrlDigit(3), 2}};
  EXPECT_TRUE(Submenu() == shown);

  // Recording is what closes the gaps: C moves from slot 3 to slot 3 by way of New in front and
  // Gone dropped, and the folder in slot 4 goes.
  app.TidyRecentList(Playlist("New.pls"));
  EXPECT_EQ(SlotsOnDisk(), QStringList({"New.pls", "A.pls", "C.pls", "", ""}));
  // Empty slots hold the program's folder, as the list always did.
  EXPECT_EQ(PrefsStore::GetPrefString("RecentFile4", {}), Main::CreateFilename(FolderItem::DefaultFolder()));
}

TEST_F(RecentListTest, RecordingNoFileOnlyCompactsTheList) {
  const FolderItem a = Playlist("A.pls");
  const FolderItem gone = Playlist("Gone.pls");
  PrefsStore::SetPrefFolderItem("RecentFile1", gone);
  PrefsStore::SetPrefFolderItem("RecentFile2", a);
  ASSERT_TRUE(gone.Delete());
  // A folder is not a playlist, so nothing is added, yet the call still drops Gone from slot 1 and
  // moves A up. The missing file passed next adds nothing either and finds the list already
  // compact.
  app.TidyRecentList(FolderItem(QDir(testsupport::TestHome()).filePath("Lists")));
  EXPECT_EQ(SlotsOnDisk(), QStringList({"A.pls", "", "", "", ""}));
  app.TidyRecentList(gone);
  EXPECT_EQ(SlotsOnDisk(), QStringList({"A.pls", "", "", "", ""}));
}

TEST_F(RecentListTest, EmptyListEmptiesTheSubmenuAndItsState) {
  // Set to true beforehand, so the false below shows that building an empty submenu clears it.
  app.OpenRecentMenuState = true;
  app.BuildOpenRecentMenu();
  EXPECT_TRUE(Submenu().empty());
  EXPECT_FALSE(app.OpenRecentMenuState);
}

TEST_F(RecentListTest, AmpersandInAFileNameIsShownNotTakenAsAccessKey) {
  app.TidyRecentList(Playlist("Rock & Roll.pls"));
  ASSERT_EQ(Submenu().size(), 1u);
  // In menu text a single ampersand marks the next character as the access key; a doubled one is
  // shown as a plain ampersand.
  EXPECT_EQ(Submenu()[0].caption, QStringLiteral("Rock && Roll.pls"));
}
