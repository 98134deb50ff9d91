/*
 * Exercises PrefsStore, a static table of names and text values that can be bound to one file in
 * the preferences folder, and checks both the table and the bytes on disk. The file holds a name
 * on one line and its value on the next. Setters change only the table; WritePrefsFile and
 * SavePrefs carry it to disk, while InitPrefFile binds the file and appends its entries to those
 * already held. The table is shared, so a test that loads another file has to call Reset first, as
 * Load does. Typed getters parse the stored text when asked and return the caller's default if the
 * name is absent.
 */
#include "app/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <algorithm>
#include <optional>
#include <QWidget>

#include "platform/FolderItem.h"
#include "platform/UserFolders.h"
#include "platform/TextStreams.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;

namespace {

const QString kPrefsName = QStringLiteral("Quorvane Prefs");

// Nothing here binds the store up front. A test that needs the file calls InitPrefFile or Load
// itself; the others work on an unbound table, which still stores and returns values.
class PrefsStoreTest : public ::testing::Test {
 protected:
  static QString PrefsPath() { return platform::SpecialFolder::Preferences().Child(kPrefsName).Path(); }
  // Takes a path relative to the test home, while PrefsPath asks the platform for the folder. The
  // tests hold only as long as both lead to the same file.
  static void WritePrefs(const QByteArray& bytes) { testsupport::WriteFile(".config/" + kPrefsName, bytes); }
  static QByteArray ReadPrefs() { return testsupport::ReadFile(PrefsPath()); }
  // Loads a file's bytes into a fresh store.
  static void Load(const QByteArray& bytes) {
    // Must come first, because InitPrefFile appends: entries of an earlier load would otherwise
    // stay in front of the new ones. The bytes are written before binding since the file is read
    // at that moment.
    PrefsStore::Reset();
    WritePrefs(bytes);
    PrefsStore::InitPrefFile(kPrefsName);
    // A fatal assertion leaves only this helper, not the test that called it, so the caller still
    // runs its own checks after a failed load.
    ASSERT_TRUE(PrefsStore::IsBound());
  }
};


// Binding to a missing file creates it at once, empty, without waiting for a save.
TEST_F(PrefsStoreTest, FirstStartCreatesAnEmptyFile) {
  EXPECT_FALSE(QFile::exists(PrefsPath()));
  PrefsStore::InitPrefFile(kPrefsName);
  EXPECT_TRUE(PrefsStore::IsBound());
  EXPECT_EQ(PrefsStore::PrefFile().Path(), PrefsPath());
  EXPECT_TRUE(QFile::exists(PrefsPath()));
  EXPECT_EQ(ReadPrefs(), "");
  EXPECT_TRUE(PrefsStore::Names().isEmpty());

  EXPECT_TRUE(PrefsStore::GetPrefBoolean("ShowClock", true));
  // The value stored is the opposite of the default passed below, so a getter that ignored the
  // entry would return true and be caught.
  PrefsStore::SetPrefBoolean("ShowClock", false);
  EXPECT_FALSE(PrefsStore::GetPrefBoolean("ShowClock", true));
  EXPECT_EQ(PrefsStore::Names(), QStringList({"ShowClock"}));
  EXPECT_EQ(PrefsStore::Values(), QStringList({"false"}));
}

TEST_F(PrefsStoreTest, MissingPreferencesFolderIsCreated) {
  // With the parent folder gone, InitPrefFile has to make the folder before it can create the
  // file.
  ASSERT_TRUE(QDir(testsupport::TestHome() + "/.config").removeRecursively());
  PrefsStore::InitPrefFile(kPrefsName);
  EXPECT_TRUE(PrefsStore::IsBound());
  EXPECT_TRUE(QFile::exists(PrefsPath()));
}

// Lookup ignores letter case. Setting an existing name under another spelling replaces its value
// in place and keeps the spelling it was first stored with.
TEST_F(PrefsStoreTest, KeysIgnoreCaseAndKeepTheirFirstName) {
  PrefsStore::SetPrefString("LightShowFolder", "a");
  PrefsStore::SetPrefString("lightshowfolder", "b");
  EXPECT_EQ(PrefsStore::Names(), QStringList({"LightShowFolder"}));
  EXPECT_EQ(PrefsStore::GetPrefString("LIGHTSHOWFOLDER", "x"), "b");
  EXPECT_EQ(PrefsStore::GetPrefString("Other", "x"), "x");

  // A file written by other means may hold a name twice: the first wins.
  Load("Key\nfirst\nKEY\nsecond\n");
  EXPECT_EQ(PrefsStore::GetPrefString("key", ""), "first");
  // A set changes the first match only: the values go from first, second to changed, second. The
  // duplicate stays in the table, and neither name takes on the new spelling.
  PrefsStore::SetPrefString("kEy", "changed");
  EXPECT_EQ(PrefsStore::Values(), QStringList({"changed", "second"}));
  EXPECT_EQ(PrefsStore::Names(), QStringList({"Key", "KEY"}));
}

// Numbers are read from the leading part of the text and cut toward zero: "-12.9x" gives -12.9 as
// a double and -12 as a number. Only "true", in either letter case shown, counts as true, so "yes"
// and "1" are false. Text that does not parse gives 0, not the default, which is reserved for
// names that are absent.
TEST_F(PrefsStoreTest, TypedValuesReadBackFromStoredText) {
  const struct {
    const char* text;
    qint32 number;
    bool boolean;
    double real;
  } cases[] = {
      {"12.9", 12, false, 12.9}, {"-3", -3, false, -3},   {"abc", 0, false, 0},  {"", 0, false, 0},
      {"TRUE", 0, true, 0},      {"true", 0, true, 0},    {"yes", 0, false, 0},  {"1", 1, false, 1},
      {"-12.9x", -12, false, -12.9}, {" 7", 7, false, 7}, {"1e3", 1000, false, 1000},
  };
  // The defaults 99, 99.5 and the negated boolean differ from what each case expects, so a getter
  // that fell back to its default for unparsable or empty text would fail.
  for (const auto& c : cases) {
    PrefsStore::SetPrefString("Value", c.text);
    EXPECT_EQ(PrefsStore::GetPrefNumber("value", 99), c.number) << c.text;
    EXPECT_EQ(PrefsStore::GetPrefBoolean("VALUE", !c.boolean), c.boolean) << c.text;
    EXPECT_EQ(PrefsStore::GetPrefDouble("Value", 99.5), c.real) << c.text;
  }
  EXPECT_EQ(PrefsStore::GetPrefNumber("Missing", -7), -7);
  EXPECT_EQ(PrefsStore::GetPrefDouble("Missing", 2.25), 2.25);
  EXPECT_FALSE(PrefsStore::GetPrefBoolean("Missing", false));

  // Written as a subtraction because 2147483648 does not fit an int; the literal would take a
  // wider type before the minus sign applied. This is the lowest 32-bit value, so it also covers
  // the end of the range.
  PrefsStore::SetPrefNumber("N", -2147483647 - 1);
  EXPECT_EQ(PrefsStore::GetPrefString("N", ""), "-2147483648");
  EXPECT_EQ(PrefsStore::GetPrefNumber("N", 0), -2147483647 - 1);
  PrefsStore::SetPrefDouble("D", 62.034);
  EXPECT_EQ(PrefsStore::GetPrefString("D", ""), "62.034");
  EXPECT_EQ(PrefsStore::GetPrefDouble("D", 0), 62.034);
  // The sum is 0.30000000000000004, a different double from 0.3. Storing it with 15 or 16
  // significant digits would round it to 0.3 and lose the value, yet 62.034 above must still be
  // written without surplus digits.
  PrefsStore::SetPrefDouble("D", 0.1 + 0.2);
  EXPECT_EQ(PrefsStore::GetPrefDouble("D", 0), 0.1 + 0.2);
  PrefsStore::SetPrefBoolean("B", true);
  EXPECT_EQ(PrefsStore::GetPrefString("B", ""), "true");
}

// A colour is stored as decimal red, green and blue. On reading, a missing or unparsable part is
// 0, a fourth part is ignored, fractions are cut and each part is held to 0 to 255, so
// "300,-5,12.7" becomes 255, 0, 12.
TEST_F(PrefsStoreTest, Colours) {
  PrefsStore::SetPrefColor("Lyrics", QColor(255, 128, 0));
  EXPECT_EQ(PrefsStore::GetPrefString("lyrics", ""), "255,128,0");
  EXPECT_EQ(PrefsStore::GetPrefColor("Lyrics", Qt::black), QColor(255, 128, 0));

  const struct {
    const char* text;
    QColor colour;
  } cases[] = {
      {"255", QColor(255, 0, 0)},      {"10,20", QColor(10, 20, 0)},    {"1,2,3,4", QColor(1, 2, 3)},
      {"", QColor(0, 0, 0)},           {"a,b,c", QColor(0, 0, 0)},      {"300,-5,12.7", QColor(255, 0, 12)},
  };
  for (const auto& c : cases) {
    PrefsStore::SetPrefString("C", c.text);
    // White matches none of the expected colours. An empty text is still a stored entry and reads
    // as black; the default applies only when the name itself is absent.
    const QColor read = PrefsStore::GetPrefColor("C", Qt::white);
    EXPECT_TRUE(read.isValid()) << c.text;
    EXPECT_EQ(read, c.colour) << c.text;
  }
  EXPECT_EQ(PrefsStore::GetPrefColor("Missing", QColor(1, 2, 3)), QColor(1, 2, 3));
}

TEST_F(PrefsStoreTest, FolderItems) {
  const FolderItem docs = platform::SpecialFolder::Documents();
  // The name contains a colon, which also separates the parts of the stored path, along with a
  // percent sign and a non-ASCII letter. The stored text has to keep that colon apart from the
  // separators, or the path would be split in the wrong place when read back.
  const FolderItem folder = docs.Child("Live: 100% Müsik");
  ASSERT_TRUE(folder.CreateAsFolder());
  const FolderItem fallback = FolderItem::DefaultFolder();

  PrefsStore::SetPrefFolderItem("PlaylistFolder", folder);
  EXPECT_EQ(PrefsStore::GetPrefString("PlaylistFolder", ""), platform::ColonPath(folder));
  EXPECT_EQ(PrefsStore::GetPrefFolderItem("playlistfolder", fallback), folder);

  // A file works as well as a folder.
  const FolderItem file = folder.Child("Set 1.pls");
  ASSERT_TRUE(platform::SaveBytes(file, "x"));
  PrefsStore::SetPrefFolderItem("RecentFile1", file);
  EXPECT_EQ(PrefsStore::GetPrefFolderItem("RecentFile1", FolderItem()), file);

  // Deleted since: the default, and the stored text stays.
  ASSERT_TRUE(file.Delete());
  ASSERT_TRUE(folder.Delete());
  // Whether the item exists is decided at each read, not when it is stored. Falling back to the
  // default leaves the entry alone, so the saved location is not lost while its target is missing.
  EXPECT_EQ(PrefsStore::GetPrefFolderItem("PlaylistFolder", fallback), fallback);
  EXPECT_TRUE(PrefsStore::GetPrefFolderItem("RecentFile1", FolderItem()).IsNull());
  EXPECT_EQ(PrefsStore::GetPrefString("PlaylistFolder", ""), platform::ColonPath(folder));

  // Texts that name nothing, or nothing any more.
  for (const char* text : {"", "Macintosh HD:Users:me:Playlists", "/:no such:folder", "garbage"}) {
    PrefsStore::SetPrefString("LyricsFolder", text);
    EXPECT_EQ(PrefsStore::GetPrefFolderItem("LyricsFolder", docs), docs) << text;
  }
  // Missing entry: the default, also none.
  EXPECT_TRUE(PrefsStore::GetPrefFolderItem("Nothing", FolderItem()).IsNull());

  // Storing a null item removes the entry rather than leaving an empty value behind.
  PrefsStore::SetPrefFolderItem("PlaylistFolder", FolderItem());
  EXPECT_FALSE(PrefsStore::Names().contains("PlaylistFolder"));
  EXPECT_TRUE(PrefsStore::GetPrefFolderItem("PlaylistFolder", FolderItem()).IsNull());
}

// A folder saved as "/.." is the root, and reads back as the root rather than
// as the default; "/../x" is stored as the same folder as "/x".
TEST_F(PrefsStoreTest, AFolderAboveTheRootIsStoredAsTheRoot) {
  const QByteArray saved = testsupport::ReadFile(testsupport::TestFixture("reproducers/savedref/slash-dotdot.txt"));
  // Pins the fixture to exactly three characters. A newline added at its end would name a
  // different path, and the test would no longer cover the root.
  ASSERT_EQ(saved, "/..");
  const FolderItem fallback = platform::SpecialFolder::Documents();
  PrefsStore::SetPrefFolderItem("AudioFileFolder", FolderItem(QString::fromUtf8(saved)));
  EXPECT_EQ(PrefsStore::GetPrefFolderItem("AudioFileFolder", fallback), FolderItem("/"));

  const FolderItem home(testsupport::TestHome());
  // With an absolute home path this text begins with "/..//", so the step above the root and the
  // doubled slash both have to vanish before the path is stored.
  PrefsStore::SetPrefFolderItem("LyricsFolder", FolderItem("/../" + home.Path()));
  EXPECT_EQ(PrefsStore::GetPrefString("LyricsFolder", ""), platform::ColonPath(home));
  EXPECT_EQ(PrefsStore::GetPrefFolderItem("LyricsFolder", fallback), home);
}

// A frame is stored as x, y, width and height of the window's geometry. GetPrefWindow applies it
// to the window it is given and leaves that window untouched when there is no entry.
TEST_F(PrefsStoreTest, WindowFrames) {
  QWidget window;
  window.setGeometry(15, 25, 400, 300);
  PrefsStore::SetPrefWindow("LyricDisplayWindow", &window);
  EXPECT_EQ(PrefsStore::GetPrefString("LyricDisplayWindow", ""), "15,25,400,300");

  QWidget other;
  other.setGeometry(1, 1, 50, 50);
  PrefsStore::GetPrefWindow("lyricdisplaywindow", other);
  EXPECT_EQ(other.geometry(), QRect(15, 25, 400, 300));

  // No entry: the window keeps its frame.
  QWidget untouched;
  untouched.setGeometry(3, 4, 120, 90);
  PrefsStore::GetPrefWindow("Nothing", untouched);
  EXPECT_EQ(untouched.geometry(), QRect(3, 4, 120, 90));

  // Fields are parsed one by one, so a bad one does not spoil the rest: 7.9 is cut to 7, "abc"
  // becomes 0 and the width of 200 still applies.
  PrefsStore::SetPrefString("Odd", "7.9,abc,200");
  PrefsStore::GetPrefWindow("Odd", other);
  EXPECT_EQ(other.geometry().topLeft(), QPoint(7, 0));
  EXPECT_EQ(other.geometry().width(), 200);

  // A null window deletes the entry, just as a null folder item does.
  PrefsStore::SetPrefWindow("LyricDisplayWindow", nullptr);
  EXPECT_FALSE(PrefsStore::Names().contains("LyricDisplayWindow"));

  // The frame as plain data, as code without a window keeps it.
  PrefsStore::SetPrefFrame("Editor", QRect(-20, 5, 640, 480));
  EXPECT_EQ(PrefsStore::GetPrefString("Editor", ""), "-20,5,640,480");
  EXPECT_EQ(PrefsStore::GetPrefFrame("editor", QRect()), QRect(-20, 5, 640, 480));
  EXPECT_EQ(PrefsStore::GetPrefFrame("None", QRect(1, 2, 3, 4)), QRect(1, 2, 3, 4));
}

// Stored numbers far outside what a window can take ("2e51") are brought into
// its range before they become whole numbers: sizes 0 to the largest widget,
// positions as far either way, so the frame's right and bottom edges never
// overflow.
TEST_F(PrefsStoreTest, StoredFramesAreClampedToAWindowsRange) {
  // QWIDGETSIZE_MAX is 16777215. The fourth case straddles it: 16777216 is brought down by one,
  // while 16777214.9 is in range and merely cut to 16777214. Clamping has to come before the
  // conversion to int, because a double such as 2e51 has no int value and converting it is
  // undefined. "1e999" exceeds even a double, yet must still end at a limit.
  constexpr int kMost = QWIDGETSIZE_MAX;
  const struct {
    const char* stored;
    QRect frame;
  } cases[] = {
      {"2e51,-2e51,1e300,-5", QRect(kMost, -kMost, kMost, 0)},
      {"-1e999,1e999,-1e999,1e999", QRect(-kMost, kMost, 0, kMost)},
      {"2147483647,2147483648,4294967296,-2147483649", QRect(kMost, kMost, kMost, 0)},
      {"16777216,-16777216,16777216,16777214.9", QRect(kMost, -kMost, kMost, kMost - 1)},
      {"-0.9,10.9,100.5,50.2", QRect(0, 10, 100, 50)},
  };
  for (const auto& c : cases) {
    PrefsStore::SetPrefString("RunWindow", QString::fromLatin1(c.stored));
    QWidget window;
    PrefsStore::GetPrefWindow("RunWindow", window);
    EXPECT_EQ(window.geometry(), c.frame) << c.stored;
    // Kept as it now is, it reads back the same.
    PrefsStore::SetPrefWindow("RunWindow", &window);
    // The second trip goes through the text written from the clamped frame, for the first case
    // "16777215,-16777215,16777215,0". Its numbers are already in range, so nothing may move any
    // further.
    QWidget again;
    PrefsStore::GetPrefWindow("RunWindow", again);
    EXPECT_EQ(again.geometry(), c.frame) << c.stored;
  }

  // A preferences file whose one entry has a width of 2e51.
  const QByteArray reproducer =
      testsupport::ReadFile(testsupport::TestFixture("reproducers/prefs/window-width-2e51.prefs"));
  // The first line, which is the name, is blank, and the value has only three fields. They read as
  // x 5, y 0 for the blank field and the width cut to the limit; the absent height becomes 0.
  ASSERT_EQ(reproducer, "\n5,,2e51");
  Load(reproducer);
  QWidget window;
  // Each number differs from the expected frame, so a window that was left alone or only partly
  // set would show up.
  window.setGeometry(1, 2, 3, 4);
  PrefsStore::GetPrefWindow("", window);
  EXPECT_EQ(window.geometry(), QRect(5, 0, kMost, 0));
  // QRect's right edge is left + width - 1, here 5 + 16777215 - 1 = 16777219. With a width near
  // the largest int that sum would overflow, and the edge could land left of the window.
  EXPECT_GT(window.geometry().right(), window.geometry().left());
}

// DeletePref removes every entry whose name matches without regard to case, along with its value,
// and the remaining pairs keep their order.
TEST_F(PrefsStoreTest, DeletePref) {
  Load("A\n1\nDup\n2\ndup\n3\nB\n4\nC\n5\n");
  // Dup and dup sit next to each other. A loop that stepped on after removing the first would skip
  // the second, which has just moved into its place.
  PrefsStore::DeletePref("DUP");
  EXPECT_EQ(PrefsStore::Names(), QStringList({"A", "B", "C"}));
  EXPECT_EQ(PrefsStore::Values(), QStringList({"1", "4", "5"}));

  PrefsStore::DeletePref("Nope");
  EXPECT_EQ(PrefsStore::Names(), QStringList({"A", "B", "C"}));

  Load("First\n1\nTwo\n2\nThree\n3\nFour\n4\nFive\n5\n");
  // Removing the entry at the very front shifts all the others, so names and values must shift
  // together or 2 would no longer belong to Two.
  PrefsStore::DeletePref("first");
  EXPECT_EQ(PrefsStore::Names(), QStringList({"Two", "Three", "Four", "Five"}));
  EXPECT_EQ(PrefsStore::Values(), QStringList({"2", "3", "4", "5"}));

  // Apart, not neighbours: both go as well.
  Load("X\n1\nY\n2\nx\n3\n");
  PrefsStore::DeletePref("x");
  EXPECT_EQ(PrefsStore::Names(), QStringList({"Y"}));
}

// Entries are written in the order they were first set, not sorted, as UTF-8 with a line feed
// after each line, including the last.
TEST_F(PrefsStoreTest, FileFormatRoundTrip) {
  PrefsStore::InitPrefFile(kPrefsName);
  PrefsStore::SetPrefString("Name", QString::fromUtf8("Café ♫"));
  PrefsStore::SetPrefNumber("Count", -3);
  // An empty value still takes up a line of its own. Without it "Colour" would be read as the
  // value of "Empty", and every later pair would be off by one.
  PrefsStore::SetPrefString("Empty", "");
  PrefsStore::SetPrefColor("Colour", QColor(1, 2, 3));
  PrefsStore::SetPrefFolderItem("Docs", platform::SpecialFolder::Documents());
  ASSERT_TRUE(PrefsStore::WritePrefsFile());

  const QByteArray expected = "Name\nCaf\xC3\xA9 \xE2\x99\xAB\nCount\n-3\nEmpty\n\nColour\n1,2,3\nDocs\n" +
                              platform::ColonPath(platform::SpecialFolder::Documents()).toUtf8() + "\n";
  EXPECT_EQ(ReadPrefs(), expected);
  // Five entries make ten lines; the final line feed ends the tenth and does not begin an
  // eleventh.
  EXPECT_EQ(platform::SplitLines(QString::fromUtf8(ReadPrefs())).size(), 10);

  const QStringList names = PrefsStore::Names();
  const QStringList values = PrefsStore::Values();
  // Without this the second bind would append the file to the entries still in the table, and each
  // name would appear twice.
  PrefsStore::Reset();
  PrefsStore::InitPrefFile(kPrefsName);
  EXPECT_EQ(PrefsStore::Names(), names);
  EXPECT_EQ(PrefsStore::Values(), values);
  EXPECT_EQ(PrefsStore::GetPrefFolderItem("docs", FolderItem()), platform::SpecialFolder::Documents());
}

TEST_F(PrefsStoreTest, ReadingFiles) {
  // LF, CR and CRLF each end a line, even mixed in one file. A last name without a value gets an
  // empty one, whether or not a line end follows it. A leading byte order mark is not part of the
  // first name; its literal is split in two because a hex escape takes in every hex digit after
  // it, and the A would be swallowed.
  const struct {
    QByteArray bytes;
    QStringList names;
    QStringList values;
  } cases[] = {
      {"", {}, {}},
      {"A\n1\nB", {"A", "B"}, {"1", ""}},
      {"A\n1\nB\n", {"A", "B"}, {"1", ""}},
      {"A\n1\nB\n2", {"A", "B"}, {"1", "2"}},
      {"A\r1\rB\r2\r", {"A", "B"}, {"1", "2"}},
      {"A\r\n1\r\nB\r\n2\r\n", {"A", "B"}, {"1", "2"}},
      {"A\r\n1\nB\r2", {"A", "B"}, {"1", "2"}},
      {"A\n\nB\n2\n", {"A", "B"}, {"", "2"}},
      {"\xEF\xBB\xBF" "A\n1\n", {"A"}, {"1"}},
      {"Font\nGen\x8Ava\n", {"Font"}, {QString::fromUtf8("Genäva")}},  // an old Mac Roman file
  };
  for (const auto& c : cases) {
    Load(c.bytes);
    EXPECT_EQ(PrefsStore::Names(), c.names) << c.bytes.toStdString();
    EXPECT_EQ(PrefsStore::Values(), c.values) << c.bytes.toStdString();
  }
}

// Values set before start-up reaches InitPrefFile survive it and stay ahead of those from the
// file.
TEST_F(PrefsStoreTest, ReadingAppendsToTheTable) {
  PrefsStore::SetPrefString("Early", "1");
  WritePrefs("Late\n2\n");
  PrefsStore::InitPrefFile(kPrefsName);
  EXPECT_EQ(PrefsStore::Names(), QStringList({"Early", "Late"}));
}

TEST_F(PrefsStoreTest, LineEndsCannotSplitAnEntry) {
  PrefsStore::InitPrefFile(kPrefsName);
  // Each line end becomes one space as the value is set, with CR LF counting as a single end. In
  // the file, a line feed left in a value would add a line and turn every following name into a
  // value.
  PrefsStore::SetPrefString("Note", "two\nlines\r\nand\rmore");
  PrefsStore::SetPrefString("Bad\nName", "v");
  // Comes last so that it exposes any such shift: one extra line before it would make "After" a
  // value and "kept" a name.
  PrefsStore::SetPrefString("After", "kept");
  EXPECT_EQ(PrefsStore::GetPrefString("Note", ""), "two lines and more");
  // The lookup finds the entry under the original name although it is stored as "Bad Name", so
  // names are converted on reading just as on setting.
  EXPECT_EQ(PrefsStore::GetPrefString("Bad\nName", ""), "v");
  ASSERT_TRUE(PrefsStore::WritePrefsFile());

  PrefsStore::Reset();
  PrefsStore::InitPrefFile(kPrefsName);
  EXPECT_EQ(PrefsStore::Names(), QStringList({"Note", "Bad Name", "After"}));
  EXPECT_EQ(PrefsStore::GetPrefString("After", ""), "kept");
}

TEST_F(PrefsStoreTest, FailedWriteKeepsTheOldFile) {
  const QByteArray old = "Volume\n80\nPlaylistFolder\n/:home:me\n";
  Load(old);
  PrefsStore::SetPrefString("Big", QString(100000, QLatin1Char('x')));
  {
    // The limit lasts only for this block. The value of 100000 characters cannot fit in 4096
    // bytes, so the write fails partway; once the limit is lifted, the same table is written
    // without being set again.
    testsupport::FileSizeLimit limit(4096);
    EXPECT_FALSE(PrefsStore::WritePrefsFile());
  }
  EXPECT_EQ(ReadPrefs(), old);
  // Hidden files are listed too, because a temporary file could begin with a dot and escape a
  // plain listing.
  EXPECT_EQ(QDir(platform::SpecialFolder::Preferences().Path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({kPrefsName}))
      << "no temporary file left behind";
  EXPECT_EQ(PrefsStore::Names(), QStringList({"Volume", "PlaylistFolder", "Big"})) << "the table is unchanged";

  EXPECT_TRUE(PrefsStore::WritePrefsFile());
  EXPECT_TRUE(ReadPrefs().startsWith(old + "Big\nxxx"));
}

// Without a bound file the table works in memory alone: a save reports failure and does not create
// the file.
TEST_F(PrefsStoreTest, UnboundStoreWritesNothing) {
  PrefsStore::SetPrefString("A", "1");
  EXPECT_FALSE(PrefsStore::IsBound());
  EXPECT_FALSE(PrefsStore::WritePrefsFile());
  EXPECT_FALSE(QFile::exists(PrefsPath()));
  EXPECT_EQ(PrefsStore::GetPrefString("A", ""), "1");
}

TEST_F(PrefsStoreTest, UnreadableFileIsNeverReplaced) {
  // Something that exists under the name but cannot be read as text.
  ASSERT_TRUE(QDir().mkpath(PrefsPath()));
  testsupport::WriteFile(".config/" + kPrefsName + "/inside", "keep me");
  // Set before the bind, to show that a failed InitPrefFile neither empties the table nor adds to
  // it.
  PrefsStore::SetPrefString("Before", "1");
  PrefsStore::InitPrefFile(kPrefsName);
  EXPECT_FALSE(PrefsStore::IsBound());
  EXPECT_EQ(PrefsStore::Names(), QStringList({"Before"}));
  PrefsStore::SetPrefString("Volume", "80");
  // Binding failed, so the save is refused even though the table has entries. That refusal is what
  // keeps the folder and its content in place.
  EXPECT_FALSE(PrefsStore::WritePrefsFile());
  EXPECT_TRUE(QFileInfo(PrefsPath()).isDir());
  EXPECT_EQ(testsupport::ReadFile(PrefsPath() + "/inside"), "keep me");
}

// Reset drops the table and the binding but does not touch the disk, so binding again brings back
// the entry that was there.
TEST_F(PrefsStoreTest, ResetUnbindsAndEmpties) {
  Load("A\n1\n");
  PrefsStore::Reset();
  EXPECT_FALSE(PrefsStore::IsBound());
  EXPECT_TRUE(PrefsStore::PrefFile().IsNull());
  EXPECT_TRUE(PrefsStore::Names().isEmpty());
  EXPECT_EQ(PrefsStore::GetPrefString("A", "default"), "default");
  // Binding again reads exactly the file.
  PrefsStore::InitPrefFile(kPrefsName);
  EXPECT_EQ(PrefsStore::Names(), QStringList({"A"}));
}

}  // namespace

// --- why a write failed, and a damaged file ------------------------------------

TEST_F(PrefsStoreTest, AFailedWriteSaysWhyAndKeepsTheOldFile) {
  const QByteArray old = "Volume\n80\n";
  // The reasons are the system's own texts for EPERM and EFBIG, so they must match letter for
  // letter what the platform reports.
  const struct {
    const char* name;
    bool readOnly;
    const char* reason;
  } cases[] = {
      // The folder cannot take the file the safe write makes beside the old one.
      {"a read-only folder", true, "Operation not permitted"},
      // The new file is cut off as a full disk cuts it.
      {"a full disk", false, "File too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Run for each case, since it restores the old file and empties the table of the entry added
    // by the case before.
    Load(old);
    PrefsStore::SetPrefString("Big", QString(100000, QLatin1Char('x')));
    platform::SaveOutcome saved;
    {
      // Optionals let one of the two guards be chosen at run time and both end with this block.
      // The save has to happen inside it and the checks after it; a guard that lasted longer would
      // also stop the next case from writing its file.
      std::optional<testsupport::ImmutableFolder> locked;
      std::optional<testsupport::FileSizeLimit> full;
      if (c.readOnly) {
        locked.emplace(platform::SpecialFolder::Preferences().Path());
        // A skip returns from the whole test, so the full-disk case after it does not run either.
        // The guard is still released on the way out.
        if (!locked->Held()) GTEST_SKIP() << "the file system cannot make a folder read-only here";
      } else {
        full.emplace(4096);
      }
      saved = PrefsStore::SavePrefs();
    }
    EXPECT_TRUE(saved.IsFailed());
    EXPECT_EQ(saved.reason, QString::fromLatin1(c.reason));
    EXPECT_EQ(ReadPrefs(), old);
    EXPECT_EQ(QDir(platform::SpecialFolder::Preferences().Path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({kPrefsName}));
  }
}

// An unbound store has two causes, and SavePrefs tells them apart. If no bind was tried the save
// counts as cancelled; if a bind failed it counts as failed and repeats the reason InitPrefFile
// met, since settings would otherwise be lost without a word.
TEST_F(PrefsStoreTest, AnUnboundStoreSaysWhyOnlyWhenAFileWasThere) {
  // Never bound (start-up stopped before the settings): nothing to write, nothing to tell.
  EXPECT_TRUE(PrefsStore::SavePrefs().IsCancelled());
  ASSERT_TRUE(QDir().mkpath(PrefsPath()));
  const PrefsStore::Opened opened = PrefsStore::InitPrefFile(kPrefsName);
  EXPECT_EQ(opened.kind, PrefsStore::Opened::Kind::Unreadable);
  EXPECT_EQ(opened.reason, "Is a directory");
  const platform::SaveOutcome saved = PrefsStore::SavePrefs();
  EXPECT_TRUE(saved.IsFailed());
  EXPECT_TRUE(saved.reason.contains("could not be read when the program started (Is a directory)"))
      << saved.reason.toStdString();
}

// Only a NUL byte marks a file as damaged, wherever it stands. Unknown names, bytes that are not
// UTF-8 and an odd number of lines are all read as usual. The zeros are built by count because a
// string literal converted to a QByteArray would end at its first NUL.
TEST_F(PrefsStoreTest, OnlyAFileWithANulByteIsDamagedAndItIsKeptBesideIt) {
  const struct {
    const char* name;
    QByteArray bytes;
    bool damaged;
  } cases[] = {
      {"a file of zeros", QByteArray(512, '\0'), true},
      {"a zeroed block amid the entries", "Volume\n80\n" + QByteArray(4096, '\0') + "\nShowClock\ntrue\n", true},
      {"unknown names", "NoSuchSetting\n1\nVolume\n80\n", false},
      {"text that is not UTF-8", "Font\nGen\x8Ava\n", false},
      {"a name without its value", "Volume\n80\nShowClock\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrefsStore::Reset();
    // Clears out kept copies of earlier cases, which would upset the count below. WritePrefs then
    // has to bring the folder back along with the file.
    QDir(platform::SpecialFolder::Preferences().Path()).removeRecursively();
    WritePrefs(c.bytes);
    const PrefsStore::Opened opened = PrefsStore::InitPrefFile(kPrefsName);
    const QStringList kept =
        QDir(platform::SpecialFolder::Preferences().Path()).entryList({kPrefsName + ".damaged *"}, QDir::Files);
    EXPECT_TRUE(PrefsStore::IsBound());
    if (!c.damaged) {
      EXPECT_EQ(opened.kind, PrefsStore::Opened::Kind::Read);
      EXPECT_TRUE(kept.isEmpty());
      EXPECT_FALSE(PrefsStore::Names().isEmpty());
      // Binding to a readable file does not rewrite it, so its bytes are unchanged until a save.
      EXPECT_EQ(ReadPrefs(), c.bytes);
      continue;
    }
    EXPECT_EQ(opened.kind, PrefsStore::Opened::Kind::Damaged);
    // Fatal on a wrong count, because the next line indexes the list and would fail on an empty
    // one.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(opened.keptCopy.Name(), kept[0]);
    EXPECT_EQ(testsupport::ReadFile(opened.keptCopy.Path()), c.bytes);
    // A first start: nothing of it taken, and it is read again as an empty file.
    EXPECT_TRUE(PrefsStore::Names().isEmpty());
    EXPECT_EQ(ReadPrefs(), "");
    // The store is bound to the emptied file, so saving works again at once. The result holds only
    // this entry: neither the old Volume of 80 nor ShowClock is salvaged from the damaged file.
    PrefsStore::SetPrefString("Volume", "70");
    EXPECT_TRUE(PrefsStore::SavePrefs().IsWritten());
    EXPECT_EQ(ReadPrefs(), "Volume\n70\n");
  }
}

TEST_F(PrefsStoreTest, AnEarlierKeptCopyIsNeverReplaced) {
  const QByteArray first = QByteArray(100, '\0') + "first";
  const QByteArray second = QByteArray(100, '\0') + "second";
  // Both files are damaged and bound one after the other under one name, so the second copy has to
  // find a name that the first has not taken.
  for (const QByteArray& bytes : {first, second}) {
    PrefsStore::Reset();
    WritePrefs(bytes);
    EXPECT_EQ(PrefsStore::InitPrefFile(kPrefsName).kind, PrefsStore::Opened::Kind::Damaged);
  }
  const QDir folder(platform::SpecialFolder::Preferences().Path());
  QList<QByteArray> kept;
  for (const QString& name : folder.entryList({kPrefsName + ".damaged *"}, QDir::Files))
    kept << testsupport::ReadFile(folder.filePath(name));
  // The listing follows the file names, whose endings are not fixed here, so the contents are
  // sorted before comparing. After 100 equal bytes, "first" comes before "second".
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, QList<QByteArray>({first, second}));
}

TEST_F(PrefsStoreTest, ADamagedFileThatCannotBeKeptIsLeftAsItIs) {
  const QByteArray damaged = QByteArray(100, '\0');
  // Written before the folder is locked, as the lock would refuse the file. The lock then lasts to
  // the end of the test and still allows reading.
  WritePrefs(damaged);
  testsupport::ImmutableFolder locked(platform::SpecialFolder::Preferences().Path());
  if (!locked.Held()) GTEST_SKIP() << "the file system cannot make a folder read-only here";
  const PrefsStore::Opened opened = PrefsStore::InitPrefFile(kPrefsName);
  EXPECT_EQ(opened.kind, PrefsStore::Opened::Kind::Damaged);
  EXPECT_TRUE(opened.keptCopy.IsNull());
  EXPECT_EQ(opened.reason, "Operation not permitted");
  // When no copy can be made the store stays unbound, though the kind is still Damaged. Binding
  // would let the next save overwrite the only copy of those bytes.
  EXPECT_FALSE(PrefsStore::IsBound());
  EXPECT_TRUE(PrefsStore::SavePrefs().IsFailed());
  EXPECT_EQ(ReadPrefs(), damaged);
}
