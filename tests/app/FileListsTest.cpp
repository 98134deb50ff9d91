/*
 * Runs the folder walk, the name lookup, the folder copy and the relative path conversion of
 * GlobalMethods, the first three on real files below testsupport::TestHome() and the last on plain
 * strings. The walk leaves its result in the shared FileList and its count of skipped names in
 * FileListUnreadableNames, so a test calls GetFileList first and then reads those two. Home, Item
 * and Link place names in the test home. Several tests reuse folders such as Lib, Old and
 * Elsewhere while expecting exact contents, so each needs a home without the files of another.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <string>

#include "app/util/FileLists.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::FolderItem;

QString Home(const QString& relative) { return QDir(testsupport::TestHome()).filePath(relative); }

FolderItem Item(const QString& relative) { return FolderItem(Home(relative)); }

// The target is taken as given, so callers pass it through Home, while the link's own name is
// relative to the test home. The folder that takes the link must exist already; the target need
// not. A failed ASSERT_TRUE returns from this helper only: the failure is recorded, but the
// calling test goes on.
void Link(const QString& target, const QString& linkRelative) {
  ASSERT_TRUE(QFile::link(target, Home(linkRelative))) << linkRelative.toStdString();
}

// Paths of the listed files relative to `base`, in list order.
QStringList ListedBelow(const QString& base) {
  QStringList names;
  // Path() keeps the names of links on the way, so a file reached through a linked folder shows
  // under the link's name. An item outside the base would show up with a leading "..".
  for (const FolderItem& item : GlobalMethods::FileList) names << QDir(Home(base)).relativeFilePath(item.Path());
  return names;
}

class FileListWalk : public ::testing::Test {
 protected:
  // The stale entry makes a walk that appends to the list, instead of replacing it, fail the
  // comparisons.
  void SetUp() override { GlobalMethods::FileList = {FolderItem(QStringLiteral("/stale/entry"))}; }
};

TEST_F(FileListWalk, DepthFirstTopLevelInOrderSubFoldersReversed) {
  for (const char* file : {"Lib/A.mp3", "Lib/Live/L1.mp3", "Lib/Live/L2.mp3", "Lib/Live/Old/O1.mp3", "Lib/Z.mp3"})
    testsupport::WriteFile(file, "x");
  GlobalMethods::GetFileList(Item("Lib"));
  EXPECT_EQ(ListedBelow("Lib"),
            (QStringList{"A.mp3", "Live/Old/O1.mp3", "Live/L2.mp3", "Live/L1.mp3", "Z.mp3"}));
  // The wait cursor is gone again.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FileListWalk, HiddenFilesAreListedFoldersNever) {
  testsupport::WriteFile("Lib/.hidden.mp3", "x");
  testsupport::WriteFile("Lib/.config/deep.mid", "x");
  // An empty folder would show in the list only if folders were entered as items themselves.
  QDir().mkpath(Home("Lib/Empty Folder"));
  GlobalMethods::GetFileList(Item("Lib"));
  QStringList listed = ListedBelow("Lib");
  // Only membership matters in this test, so sorting keeps it independent of the walk's order.
  listed.sort();
  EXPECT_EQ(listed, (QStringList{".config/deep.mid", ".hidden.mp3"}));
}

TEST_F(FileListWalk, NothingToWalkLeavesTheListEmpty) {
  QDir().mkpath(Home("Empty"));
  const QString file = testsupport::WriteFile("file.mp3", "x");
  // The four cases are a null item, an empty folder, a path that does not exist and a plain file
  // given in place of a folder.
  for (const FolderItem& folder : {FolderItem(), Item("Empty"), Item("Missing"), FolderItem(file)}) {
    // Filled again for each case; otherwise the empty list left by one case would hide a call that
    // returns early without clearing it.
    GlobalMethods::FileList = {FolderItem(file)};
    GlobalMethods::GetFileList(folder);
    EXPECT_TRUE(GlobalMethods::FileList.empty()) << folder.Path().toStdString();
  }
}

// A folder is entered once, by the first way that reaches it: one.mp3 is listed under "a" and not
// again under "c same as a" or "back to top". Files are not merged that way: far.mp3 appears both
// through the linked folder, as "d outside/far.mp3", and through its own link, as "e.mp3". The
// dangling f.mp3 is dropped.
TEST_F(FileListWalk, LinksCountAsWhatTheyLeadToAndCyclesEnd) {
  testsupport::WriteFile("Lib/a/one.mp3", "x");
  testsupport::WriteFile("Lib/b/two.mp3", "x");
  testsupport::WriteFile("Elsewhere/far.mp3", "x");
  Link(Home("Lib"), "Lib/a/back to top");         // cycle through the top
  Link(Home("Lib/b"), "Lib/b/me again");          // cycle on itself
  Link(Home("Lib/a"), "Lib/c same as a");         // a second way into one folder
  Link(Home("Elsewhere"), "Lib/d outside");       // a folder outside the tree
  Link(Home("Elsewhere/far.mp3"), "Lib/e.mp3");   // a link to a file
  Link(Home("Nowhere/gone.mp3"), "Lib/f.mp3");    // leads nowhere
  GlobalMethods::GetFileList(Item("Lib"));
  QStringList listed = ListedBelow("Lib");
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"a/one.mp3", "b/two.mp3", "d outside/far.mp3", "e.mp3"}));
}

// Files and folders named in Latin-1 among UTF-8 names, at the top and
// below: left out of the list, and counted, one for each such entry (a
// folder's content with it); the next walk counts afresh.
TEST_F(FileListWalk, EntriesWhoseNamesCannotBeReadAreCountedNotListed) {
  testsupport::WriteFile("Lib/A.mp3", "x");
  testsupport::WriteFile("Lib/Live/B.mp3", "x");
  // The paths are built as bytes and opened with fopen, because a QString would encode the
  // accented letter as two UTF-8 bytes and lose the single byte the test needs.
  const std::string base = QFile::encodeName(Home("Lib")).toStdString() + '/';
  // A name that starts with a byte order mark is UTF-8 like any other.
  for (const std::string& raw :
       {std::string("caf\xe9.mp3"), std::string("Live/Cr\xe8me.wav"), std::string("Live/\xef\xbb\xbfSong.mp3")}) {
    std::FILE* f = std::fopen((base + raw).c_str(), "w");
    ASSERT_NE(f, nullptr) << raw;
    std::fclose(f);
  }
  // The literal is split because a hex escape takes in every hex digit that follows: the "e" after
  // \xe9 would become part of the escape.
  ASSERT_EQ(::mkdir((base + "Ann\xe9" "e").c_str(), 0700), 0);
  std::FILE* inside = std::fopen((base + "Ann\xe9" "e/C.mp3").c_str(), "w");
  ASSERT_NE(inside, nullptr);
  std::fclose(inside);

  GlobalMethods::GetFileList(Item("Lib"));
  QStringList listed = ListedBelow("Lib");
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"A.mp3", "Live/B.mp3", QStringLiteral("Live/\uFEFFSong.mp3")}));
  // The three are the mp3 at the top, the wav in Live and the accented folder; C.mp3 inside that
  // folder adds nothing to the count.
  EXPECT_EQ(GlobalMethods::FileListUnreadableNames, 3);

  // Live alone holds one such name, so 1 and not 4 shows that the count starts again. A null
  // folder resets it to 0 as well.
  GlobalMethods::GetFileList(Item("Lib/Live"));
  EXPECT_EQ(GlobalMethods::FileListUnreadableNames, 1);
  GlobalMethods::GetFileList(FolderItem());
  EXPECT_EQ(GlobalMethods::FileListUnreadableNames, 0);
}

TEST(IsFileInFolder, NamesCompareIgnoringCase) {
  testsupport::WriteFile("Playlists/Untitled Play List.pls", "QRVNVersion4\n");
  const FolderItem folder = Item("Playlists");
  EXPECT_TRUE(GlobalMethods::IsFileInFolder("untitled play list.pls", folder));
  // One character more than the existing name: a comparison by prefix would wrongly accept it.
  EXPECT_FALSE(GlobalMethods::IsFileInFolder("Untitled Play List2.pls", folder));
  EXPECT_FALSE(GlobalMethods::IsFileInFolder("Untitled Play List.pls", FolderItem()));
  EXPECT_FALSE(GlobalMethods::IsFileInFolder("Untitled Play List.pls", Item("Missing")));
  // The folder argument is itself a file here, which answers false like a null or missing folder.
  EXPECT_FALSE(GlobalMethods::IsFileInFolder("x", Item("Playlists/Untitled Play List.pls")));
}

TEST(IsFileInFolder, ALinkAnswersToBothNames) {
  testsupport::WriteFile("Elsewhere/Real Set.pls", "QRVNVersion4\n");
  QDir().mkpath(Home("Playlists"));
  Link(Home("Elsewhere/Real Set.pls"), "Playlists/Shortcut.pls");
  // Real Set.pls lies in Elsewhere; Playlists answers for it because the name of the link's target
  // is compared too.
  EXPECT_TRUE(GlobalMethods::IsFileInFolder("real set.pls", Item("Playlists")));
  // The link's own name is taken too: a new file of that name would write through it.
  EXPECT_TRUE(GlobalMethods::IsFileInFolder("SHORTCUT.pls", Item("Playlists")));
}

class CopyFilesTest : public ::testing::Test {};

TEST_F(CopyFilesTest, CopiesEveryItemAndNeverReplacesOne) {
  testsupport::WriteFile("Old/a.scn", "old a");
  testsupport::WriteFile("Old/b.scn", "old b");
  testsupport::WriteFile("Old/Sub/c.scn", "old c");
  testsupport::WriteFile("Old/Sub/d.scn", "old d");
  testsupport::WriteFile("Elsewhere/target.scn", "target");
  Link(Home("Elsewhere/target.scn"), "Old/link.scn");
  // What the destination holds already is newer and stays.
  testsupport::WriteFile("New/b.scn", "newer b");
  // New/Sub exists before the copy, so the two folders must be merged: c.scn is added beside the
  // d.scn that stays.
  testsupport::WriteFile("New/Sub/d.scn", "newer d");

  GlobalMethods::CopyFiles(Item("Old"), Item("New"));

  EXPECT_EQ(testsupport::ReadFile(Home("New/a.scn")), "old a");
  EXPECT_EQ(testsupport::ReadFile(Home("New/b.scn")), "newer b");
  EXPECT_EQ(testsupport::ReadFile(Home("New/Sub/c.scn")), "old c");
  EXPECT_EQ(testsupport::ReadFile(Home("New/Sub/d.scn")), "newer d");
  // The link is copied as a link to the same target, not as a file with the target's content.
  const QFileInfo link(Home("New/link.scn"));
  EXPECT_TRUE(link.isSymLink());
  EXPECT_EQ(link.symLinkTarget(), Home("Elsewhere/target.scn"));
  // The originals are untouched.
  EXPECT_EQ(testsupport::ReadFile(Home("Old/b.scn")), "old b");
  EXPECT_EQ(testsupport::ReadFile(Home("Old/Sub/d.scn")), "old d");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CopyFilesTest, AFailedItemIsSkippedAndTheRestCopied) {
  testsupport::WriteFile("Old/a.txt", "a");
  testsupport::WriteFile("Old/z.txt", "z");
  // A named pipe is no file to copy, and opening it for reading would block while nothing writes
  // to it. By name it falls between a.txt and z.txt.
  ASSERT_EQ(::mkfifo(QFile::encodeName(Home("Old/m.fifo")).constData(), 0600), 0);
  QDir().mkpath(Home("New"));
  GlobalMethods::CopyFiles(Item("Old"), Item("New"));
  EXPECT_EQ(testsupport::ReadFile(Home("New/a.txt")), "a");
  EXPECT_EQ(testsupport::ReadFile(Home("New/z.txt")), "z");
  EXPECT_FALSE(QFileInfo::exists(Home("New/m.fifo")));
}

TEST_F(CopyFilesTest, NeedsBothFoldersAndNeverCopiesAFolderIntoItself) {
  testsupport::WriteFile("Old/a.txt", "a");
  GlobalMethods::CopyFiles(Item("Old"), Item("Missing"));
  GlobalMethods::CopyFiles(Item("Missing"), Item("Old"));
  GlobalMethods::CopyFiles(FolderItem(), Item("Old"));
  EXPECT_FALSE(QFileInfo::exists(Home("Missing")));
  // Neither the missing nor the null source may have added anything to Old.
  EXPECT_EQ(QDir(Home("Old")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"a.txt"});

  QDir().mkpath(Home("Old/Inner"));
  // The destination lies inside the source. Its a.txt arrives, but Inner must be left out of the
  // copy, or it would be nested in itself.
  GlobalMethods::CopyFiles(Item("Old"), Item("Old/Inner"));
  EXPECT_EQ(testsupport::ReadFile(Home("Old/Inner/a.txt")), "a");
  EXPECT_FALSE(QFileInfo::exists(Home("Old/Inner/Inner")));
}

// The way back has its own column because it need not give the first path again.
struct PathCase {
  const char* absolute;
  const char* relative;
  const char* backAgain;  // what GetAbsolutePath gives for `relative`
};

TEST(RelativePaths, AgainstTheAudioFolder) {
  const QString base = QStringLiteral("Stage HD:Music:Backing:");
  // The base has three fields. Demos shares two of them, so one ".." leaves Backing; Archive
  // shares none and needs three. Fields compare ignoring case, and the way back takes the base's
  // spelling. A slash inside a name turns into a colon, so AC/DC comes back as two fields.
  const PathCase cases[] = {
      {"Stage HD:Music:Backing:Intro.mp3", "Intro.mp3", "Stage HD:Music:Backing:Intro.mp3"},
      {"Stage HD:Music:Backing:Set 1:Intro.mp3", "Set 1:Intro.mp3", "Stage HD:Music:Backing:Set 1:Intro.mp3"},
      {"Stage HD:Music:Demos:Take.aif", "..:Demos:Take.aif", "Stage HD:Music:Demos:Take.aif"},
      {"Stage HD:Take.aif", "..:..:Take.aif", "Stage HD:Take.aif"},
      {"Archive:Songs:Take.aif", "..:..:..:Archive:Songs:Take.aif", "Archive:Songs:Take.aif"},
      {"stage hd:MUSIC:backing:Intro.mp3", "Intro.mp3", "Stage HD:Music:Backing:Intro.mp3"},
      {"Stage HD:Music", "..", "Stage HD:Music"},
      {"Stage HD:Music:Backing:", "", "Stage HD:Music:Backing:"},
      {"Stage HD:Music:Backing:AC/DC Intro.mp3", "AC:DC Intro.mp3", "Stage HD:Music:Backing:AC:DC Intro.mp3"},
  };
  for (const PathCase& c : cases) {
    const QString relative = GlobalMethods::GetRelativePath(base, QString::fromUtf8(c.absolute));
    EXPECT_EQ(relative, QString::fromUtf8(c.relative)) << c.absolute;
    EXPECT_EQ(GlobalMethods::GetAbsolutePath(base, relative), QString::fromUtf8(c.backAgain)) << c.absolute;
  }
}

TEST(RelativePaths, AbsoluteFromOddRelativePaths) {
  const QString base = QStringLiteral("Stage HD:Music:Backing:");
  // The base already ends in a colon, so a leading colon makes a pair, which is reduced to one.
  // Three ".." use up the base's fields, and a fourth has no further effect.
  const std::pair<const char*, const char*> cases[] = {
      {":Intro.mp3", "Stage HD:Music:Backing:Intro.mp3"},
      {"..:..:..:..:Take.aif", "Take.aif"},
      {"..:..:..:Take.aif", "Take.aif"},
      {"Set 1::Intro.mp3", "Stage HD:Music:Backing:Set 1:Intro.mp3"},
  };
  for (auto [relative, absolute] : cases)
    EXPECT_EQ(GlobalMethods::GetAbsolutePath(base, QString::fromUtf8(relative)), QString::fromUtf8(absolute))
        << relative;
  // Three colons in a row become two in the one pass.
  EXPECT_EQ(GlobalMethods::GetAbsolutePath("A:", "::x"), "A::x");
}

TEST(RelativePaths, RebasingAKeyAndPosixPaths) {
  const QString oldBase = QStringLiteral("Stage HD:Music:Backing:");
  const QString newBase = QStringLiteral("Stage HD:Music:");
  // The key is made absolute against the old base and relative to the new one, so it still names
  // the same file: Backing moves from the base into the key.
  EXPECT_EQ(GlobalMethods::GetRelativePath(newBase, GlobalMethods::GetAbsolutePath(oldBase, "Set 1:Intro.mp3")),
            "Backing:Set 1:Intro.mp3");
  // A POSIX path turns into fields the same way (its first field is empty).
  EXPECT_EQ(GlobalMethods::GetRelativePath("/home/me/Music/", "/home/me/Music/Set 1/Intro.mp3"), "Set 1:Intro.mp3");
  EXPECT_EQ(GlobalMethods::GetRelativePath("/home/me/Music/", "/home/me/Demos/Take.aif"), "..:Demos:Take.aif");
  // The result is joined with colons even for a POSIX base; the empty first field leaves the
  // leading colon.
  EXPECT_EQ(GlobalMethods::GetAbsolutePath("/home/me/Music/", "..:Demos:Take.aif"), ":home:me:Demos:Take.aif");
}

}  // namespace
