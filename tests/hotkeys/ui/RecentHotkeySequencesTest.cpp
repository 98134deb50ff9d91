// The five hotkey sequences last saved or opened, kept in the preferences
// "RecentHotkeyEvent1" to "RecentHotkeyEvent5" (the keys say Event, the
// files are sequences) apart from the recent playlists, and the File menu's
// Open Recent submenu the hotkey editor's document binding builds from them.
#include <gtest/gtest.h>

#include <QDir>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/RecentList.h"
#include "hotkeys/ui/HotkeyEventEdit.h"
#include "platform/FolderItem.h"
#include "timeline/ui/DocumentBinding.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;

namespace {

class RecentHotkeySequencesTest : public ::testing::Test {
 protected:
  void SetUp() override { PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs")); }

  static FolderItem Sequence(const QString& name) {
    return FolderItem(testsupport::WriteFile(QStringLiteral("Hotkey Sequences/") + name, ""));
  }

  // The file names of slots 1 to 5 as the preferences file on disk holds them.
  static QStringList SlotsOnDisk(const QString& prefix = QStringLiteral("RecentHotkeyEvent")) {
    PrefsStore::Reset();
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    QStringList names;
    for (int k = 1; k <= 5; ++k) {
      const FolderItem f = PrefsStore::GetPrefFolderItem(prefix + QString::number(k), {});
      names << (f.Exists() && !f.IsFolder() ? f.Name() : QString());
    }
    return names;
  }

  // Caption, Ctrl+digit and index of each submenu item.
  static QStringList Submenu() {
    QStringList items;
    platform::MenuItem* sub = MainMenu::Menu().Find(QStringLiteral("FileOpenRecentPlaylist"));
    for (int i = 0; i < sub->Count(); ++i) {
      const platform::MenuItem* item = sub->Item(i);
      EXPECT_EQ(item->Name, "OpenRecentMenu");
      EXPECT_TRUE(item->AutoEnable);
      items << QStringLiteral("%1 %2 %3").arg(item->Caption, item->Shortcut.toString()).arg(item->Index);
    }
    return items;
  }

  // The hotkey editor's list, as its binding keeps it: made the most recent, then the submenu rebuilt.
  void Tidy(const FolderItem& file) {
    RecentList::Tidy(HotkeyEventEdit::Menus().recentPrefix, file);
    binding.BuildRecentMenu();
  }
  static QString SlotKey(int slot) { return RecentList::SlotKey(HotkeyEventEdit::Menus().recentPrefix, slot); }
  static FolderItem Entry(int index) { return RecentList::SlotFile(HotkeyEventEdit::Menus().recentPrefix, index + 1); }

  Main app;
  timeline::DocumentBinding binding{[] {
    timeline::BindingHost host;
    host.recentPrefix = HotkeyEventEdit::Menus().recentPrefix;
    return host;
  }()};
};

}  // namespace

TEST_F(RecentHotkeySequencesTest, TheNewestComesFirstAndASixthPushesTheOldestOut) {
  for (const char* name : {"A.hks", "B.hks", "C.hks", "D.hks", "E.hks"})
    Tidy(Sequence(name));
  EXPECT_EQ(SlotsOnDisk(), (QStringList{"E.hks", "D.hks", "C.hks", "B.hks", "A.hks"}));

  Tidy(Sequence("F.hks"));
  EXPECT_EQ(SlotsOnDisk(), (QStringList{"F.hks", "E.hks", "D.hks", "C.hks", "B.hks"}));
  EXPECT_EQ(Submenu(), (QStringList{"F.hks Ctrl+1 0", "E.hks Ctrl+2 1", "D.hks Ctrl+3 2", "C.hks Ctrl+4 3",
                                    "B.hks Ctrl+5 4"}));
  EXPECT_TRUE(app.OpenRecentMenuState);
  // The recent playlists are another list.
  EXPECT_EQ(SlotsOnDisk(QStringLiteral("RecentFile")), QStringList(5, QString()));
}

TEST_F(RecentHotkeySequencesTest, ASequenceAlreadyListedMovesToTheFront) {
  for (const char* name : {"A.hks", "B.hks", "C.hks", "D.hks", "E.hks"})
    Tidy(Sequence(name));
  Tidy(Sequence("C.hks"));
  EXPECT_EQ(SlotsOnDisk(), (QStringList{"C.hks", "E.hks", "D.hks", "B.hks", "A.hks"}));

  // A name differing only in letter case is another file on this file
  // system: both are listed, and the oldest falls off.
  Tidy(Sequence("b.hks"));
  EXPECT_EQ(SlotsOnDisk(), (QStringList{"b.hks", "C.hks", "E.hks", "D.hks", "B.hks"}));
}

TEST_F(RecentHotkeySequencesTest, FilesThatAreGoneAndFoldersShowNothingAndDropOut) {
  const FolderItem a = Sequence("A.hks");
  const FolderItem gone = Sequence("Gone.hks");
  const FolderItem c = Sequence("C.hks");
  PrefsStore::SetPrefFolderItem(SlotKey(1), a);
  PrefsStore::SetPrefFolderItem(SlotKey(2), gone);
  PrefsStore::SetPrefFolderItem(SlotKey(3), c);
  PrefsStore::SetPrefFolderItem(SlotKey(4), a.Parent());
  ASSERT_TRUE(gone.Delete());

  binding.BuildRecentMenu();
  // The items keep their slot's key and index.
  EXPECT_EQ(Submenu(), (QStringList{"A.hks Ctrl+1 0", "C.hks Ctrl+3 2"}));
  EXPECT_EQ(Entry(0), a);
  EXPECT_TRUE(Entry(1).IsNull());
  EXPECT_EQ(Entry(2), c);
  EXPECT_TRUE(Entry(3).IsNull());
  EXPECT_TRUE(Entry(4).IsNull());

  Tidy(Sequence("New.hks"));
  EXPECT_EQ(SlotsOnDisk(), (QStringList{"New.hks", "A.hks", "C.hks", "", ""}));
}

TEST_F(RecentHotkeySequencesTest, IndexesOutsideTheFiveGiveNothing) {
  for (const char* name : {"A.hks", "B.hks", "C.hks", "D.hks", "E.hks"})
    Tidy(Sequence(name));
  EXPECT_EQ(Entry(4).Name(), "A.hks");
  for (int index : {-1, 5, 6}) EXPECT_TRUE(Entry(index).IsNull()) << index;
}

TEST_F(RecentHotkeySequencesTest, WithNoEntryTheSubmenuIsEmptyAndDisabled) {
  app.OpenRecentMenuState = true;
  binding.BuildRecentMenu();
  EXPECT_TRUE(Submenu().isEmpty());
  EXPECT_FALSE(app.OpenRecentMenuState);
}
