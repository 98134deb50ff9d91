// Folder items, colon paths, text and binary streams, special folders and
// persistent file references.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "platform/BinaryStream.h"
#include "platform/FileErrors.h"
#include "platform/FileReference.h"
#include "platform/FileWrites.h"
#include "platform/FolderItem.h"
#include "platform/UserFolders.h"
#include "platform/TextStreams.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;

namespace {

// Tests call this again wherever they need the folder, since an item is just a path built afresh.
// They count on the folder holding no leftovers: ExistenceLengthCreateAndDelete, for one, expects
// "Sub" to be absent when it starts.
FolderItem Home() { return FolderItem(testsupport::TestHome()); }


// Hidden entries are listed too, so a temporary file whose name begins with a dot cannot slip past
// the checks that a writer left nothing behind. Sorting by name lets the result be compared with a
// fixed list.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// ---------------------------------------------------------------- FolderItem

TEST(FolderItemTest, PathsAreAbsoluteAndCleaned) {
  // "b/.." cancels out, "." drops out and the trailing slash goes, which leaves a, c and d.
  EXPECT_EQ(FolderItem("/a/b/../c/./d/").Path(), "/a/c/d");
  EXPECT_EQ(FolderItem("//a//b").Path(), "/a/b");
  EXPECT_EQ(FolderItem("/").Path(), "/");
  // A relative path is taken from the process's current folder, so the expected value has to be
  // computed when the test runs.
  EXPECT_EQ(FolderItem("rel/x").Path(), QDir::current().absoluteFilePath("rel/x"));
  // A missing or null path gives the null item, not the current folder that an empty relative path
  // could be read as.
  EXPECT_TRUE(FolderItem().IsNull());
  EXPECT_TRUE(FolderItem(QString()).IsNull());

  const FolderItem root("/");
  // The root has no last component, so its name is empty. Its parent is null, which gives code
  // that climbs with Parent a place to stop.
  EXPECT_EQ(root.Name(), "");
  EXPECT_TRUE(root.Parent().IsNull());
  // Cutting "/a" at its last slash would leave an empty string, so a first-level item needs the
  // root as its parent explicitly.
  EXPECT_EQ(FolderItem("/a").Parent().Path(), "/");
  EXPECT_EQ(FolderItem("/a/b c/Song.mp3").Parent().Path(), "/a/b c");
  EXPECT_EQ(FolderItem("/a/b c/Song.mp3").Name(), "Song.mp3");
  // The root's path already ends in a slash; plain joining with another one would give "//etc".
  EXPECT_EQ(root.Child("etc").Path(), "/etc");
  // Null carries through Child, so a chain of calls can be checked once at its end.
  EXPECT_TRUE(FolderItem().Child("x").IsNull());
}

// Above the root is the root: each place has one path, so a folder stored as
// "/.." reads back as the root and "/../x" is the same item as "/x".
TEST(FolderItemTest, NothingLiesAboveTheRoot) {
  // In "/../../a/../b" the two leading ".." stay at the root and "a/.." cancels, leaving "/b".
  // "/..x" and "/..." merely begin with dots: they are ordinary names, so testing for a leading
  // ".." alone would damage them.
  const struct {
    const char* path;
    const char* clean;
  } cases[] = {
      {"/..", "/"},          {"/../", "/"},       {"/../..", "/"},       {"/../x", "/x"},
      {"/../../a/../b", "/b"}, {"/a/../../x", "/x"}, {"/..x", "/..x"},     {"/../..x", "/..x"},
      {"/...", "/..."},
  };
  for (const auto& c : cases) {
    const FolderItem item(QString::fromLatin1(c.path));
    EXPECT_EQ(item.Path(), c.clean) << c.path;
    // Equality is checked apart from the path text, because callers compare items directly and two
    // spellings of one place must match.
    EXPECT_EQ(item, FolderItem(QString::fromLatin1(c.clean))) << c.path;
    // The trip through the colon form must end at the same item. For the rows that clean to "/"
    // this runs through the root's own form, which has no colon.
    EXPECT_EQ(platform::FromColonPath(platform::ColonPath(item)), item) << c.path;
  }

  // A name beginning with ":" is a relative path like any other, not one of
  // Qt's built-in resources.
  const FolderItem colon(QStringLiteral(":x"));
  // The expected path is joined by hand because QDir takes a leading ":" as the mark of a resource
  // path and would not put the current folder before it.
  EXPECT_EQ(colon.Path(), QDir::cleanPath(QDir::currentPath() + QStringLiteral("/:x")));
  EXPECT_TRUE(colon.Path().startsWith(QLatin1Char('/')));

  // A saved folder reference that read back as the default folder.
  const QByteArray saved = testsupport::ReadFile(testsupport::TestFixture("reproducers/savedref/slash-dotdot.txt"));
  // The comparison is exact because a trailing newline in the fixture would count as part of the
  // name, and the test would then be about a different path.
  ASSERT_EQ(saved, "/..");
  const FolderItem folder(QString::fromUtf8(saved));
  EXPECT_EQ(folder, FolderItem("/"));
  EXPECT_TRUE(folder.IsFolder());
  EXPECT_TRUE(folder.Parent().IsNull());
  EXPECT_EQ(platform::ColonPath(folder), "/");
  // A reference is the Base64 of the path's bytes, here "Ly4u" for "/..". Decoding has to pass
  // through the same cleaning as the constructor, or the stored text would name a place unequal to
  // "/".
  EXPECT_EQ(platform::ResolvePersistentReference(QString::fromLatin1(saved.toBase64())), FolderItem("/"));
}

// IsUsableName and Child have to agree on each name. An accepted name leads exactly one level
// down, so Parent of the child is the folder again; a refused one gives the null item.
TEST(FolderItemTest, ChildRefusesNamesThatAreNotOneComponent) {
  const FolderItem home = Home();
  // Joined to the folder, these would land elsewhere: an empty name or "." on the folder itself,
  // ".." on its parent, "a/b" two levels down. A NUL would end the path early in system calls that
  // take C strings.
  for (const QString& bad : {QString(), QString("."), QString(".."), QString("a/b"), QString("/"),
                             QString("../etc"), QString("a") + QChar(0) + "b"}) {
    EXPECT_FALSE(FolderItem::IsUsableName(bad)) << bad.toStdString();
    EXPECT_TRUE(home.Child(bad).IsNull()) << bad.toStdString();
  }
  // Three dots form an ordinary name, and ":" and "%" are legal on the disk; escaping them is left
  // to ColonPath. Leading and trailing spaces belong to the name and must not be trimmed.
  for (const QString& good : {QString("..."), QString(".hidden"), QString("a:b"), QString("100% Live"),
                              QString("Müsik ♫"), QString(" x ")}) {
    EXPECT_TRUE(FolderItem::IsUsableName(good)) << good.toStdString();
    EXPECT_EQ(home.Child(good).Parent(), home) << good.toStdString();
    EXPECT_EQ(home.Child(good).Name(), good);
  }
}

// The steps build on one another: the folder must exist before the file can be saved in it, and
// the file must go before the folder can be deleted.
TEST(FolderItemTest, ExistenceLengthCreateAndDelete) {
  const FolderItem home = Home();
  const FolderItem folder = home.Child("Sub");
  EXPECT_FALSE(folder.Exists());
  EXPECT_TRUE(folder.CreateAsFolder());
  EXPECT_TRUE(folder.IsFolder());
  EXPECT_TRUE(folder.CreateAsFolder());  // already there counts
  // CreateAsFolder makes one level and no missing parents: "no" does not exist, so "deeper" cannot
  // be made.
  EXPECT_FALSE(home.Child("no").Child("deeper").CreateAsFolder());

  const FolderItem file = folder.Child("Song.mp3");
  ASSERT_TRUE(platform::SaveBytes(file, "12345"));
  EXPECT_TRUE(file.Exists());
  EXPECT_FALSE(file.IsFolder());
  EXPECT_EQ(file.Length(), 5);
  // Zero is the answer for a folder and for a missing item as well as for an empty file, so Length
  // cannot be used to tell whether something exists.
  EXPECT_EQ(folder.Length(), 0);
  EXPECT_EQ(folder.Child("missing").Length(), 0);
  EXPECT_TRUE(file.ModificationDate().isValid());
  // An existing folder counts as success, but a plain file under that name does not, since the
  // caller would then try to put things inside a file.
  EXPECT_FALSE(file.CreateAsFolder());

  EXPECT_FALSE(folder.Delete()) << "a folder that holds something stays";
  EXPECT_TRUE(folder.Exists());
  EXPECT_TRUE(file.Delete());
  EXPECT_FALSE(file.Exists());
  // Deleting what is already gone reports failure, so true means that this very call removed
  // something.
  EXPECT_FALSE(file.Delete());
  EXPECT_TRUE(folder.Delete());
  EXPECT_FALSE(folder.Exists());
}

TEST(FolderItemTest, ChildrenAreSortedLikeAFileBrowser) {
  const FolderItem home = Home();
  const FolderItem folder = home.Child("List");
  ASSERT_TRUE(folder.CreateAsFolder());
  // The names are created out of order and in mixed case, so neither creation order nor byte order
  // gives the expected list; by bytes "Zeta.pls" would come before "apple.pls".
  for (const char* name : {"banana.pls", "Apple.pls", "cherry.pls", "apple2.pls", "Zeta.pls", "apple.pls"})
    ASSERT_TRUE(platform::SaveBytes(folder.Child(name), "x"));
  ASSERT_TRUE(folder.Child("Middle").CreateAsFolder());

  QStringList names;
  for (const FolderItem& item : folder.Children()) {
    EXPECT_EQ(item.Parent(), folder);
    names << item.Name();
  }
  // Case is ignored at first, and between two names equal but for case the capital comes first.
  // "apple.pls" precedes "apple2.pls" because "." sorts before "2". The folder "Middle" takes its
  // place among the files instead of being grouped apart.
  EXPECT_EQ(names, QStringList({"Apple.pls", "apple.pls", "apple2.pls", "banana.pls", "cherry.pls", "Middle",
                                "Zeta.pls"}));
  // Six files and one folder: Count includes subfolders.
  EXPECT_EQ(folder.Count(), 7);
  // An empty folder, a plain file and a missing item give no children and no error, so a caller
  // can loop over the result without asking first what the item is.
  EXPECT_TRUE(folder.Child("Middle").Children().empty());
  EXPECT_TRUE(folder.Child("Apple.pls").Children().empty());
  EXPECT_EQ(folder.Child("nothing").Count(), 0);
}

// Names whose bytes are not UTF-8 (Latin-1 written by another system) cannot
// be named as items: they are left out of the children and handed back as
// far as they can be read; the readable ones stay in their order, and each
// is the name on the disk, character for character.
TEST(FolderItemTest, ChildrenLeaveOutAndNameTheEntriesWhoseNamesCannotBeRead) {
  const FolderItem folder(QDir(testsupport::TestHome()).filePath("Mixed"));
  ASSERT_TRUE(folder.CreateAsFolder());
  // The names are built as raw bytes and handed to the standard library and mkdir, because a
  // QString cannot carry a byte sequence that is not valid UTF-8 through to the disk unchanged.
  const std::string base = QFile::encodeName(folder.Path()).toStdString() + '/';
  const struct {
    std::string raw;
    bool readable;
  } entries[] = {
      {"caf\xe9.mds", false},           // Latin-1 e-acute
      {"\xff\xfe", false},              // never UTF-8
      {"half\xc3.txt", false},          // a sequence cut short
      {"caf\xc3\xa9.mds", true},        // the same name in UTF-8
      {"plain.mds", true},
      {"\xef\xbb\xbfSong.mp3", true},   // a byte order mark first is a character of the name
  };
  // The stream closes at the end of each pass, which leaves an empty file; the name is what
  // matters here, not the content.
  for (const auto& e : entries) {
    std::ofstream out(base + e.raw);
    ASSERT_TRUE(out.good()) << e.raw;
  }
  // A folder with an unreadable name is left out just like a file, and makes the fourth entry in
  // the unreadable list.
  ASSERT_EQ(::mkdir((base + "Sub\xe9").c_str(), 0700), 0);

  QStringList unreadable;
  QStringList names;
  for (const FolderItem& item : folder.Children(&unreadable)) {
    // Looking the item up again shows that its name still leads to the real entry. If decoding
    // dropped the leading U+FEFF of the last name, the item would point to a file that is not
    // there.
    EXPECT_TRUE(item.Exists()) << item.Path().toStdString();
    names << item.Name();
  }
  EXPECT_EQ(names, (QStringList{QString::fromUtf8("caf\xc3\xa9.mds"), "plain.mds", QStringLiteral("\uFEFFSong.mp3")}));
  // Three files from the table are marked unreadable, and the folder made with mkdir is the
  // fourth.
  EXPECT_EQ(unreadable.size(), 4);
  // The single byte E9 has become U+FFFD, which is EF BF BD in UTF-8, while the characters around
  // it are kept. Such a text is fit for showing to the user but does not open the file.
  EXPECT_TRUE(unreadable.contains(QString::fromUtf8("caf\xef\xbf\xbd.mds")))
      << unreadable.join(" | ").toStdString();
  // Without a list the readable ones are the same.
  EXPECT_EQ(folder.Children().size(), 3u);
}

// Nothing left out gives an empty note. The count of one changes the noun, the verb and the
// pronoun, so the singular is a sentence of its own.
TEST(FolderItemTest, UnreadableNamesNoteCountsThem) {
  EXPECT_EQ(platform::UnreadableNamesNote(0), QString());
  EXPECT_EQ(platform::UnreadableNamesNote(1), "1 file was left out because its name cannot be read.");
  EXPECT_EQ(platform::UnreadableNamesNote(3), "3 files were left out because their names cannot be read.");
}

TEST(FolderItemTest, Extensions) {
  struct Case {
    const char* name;
    const char* extension;
    const char* stem;
  };
  // The last dot decides: "a.b.Lsh" splits into "a.b" and ".lsh". The extension is lower-cased for
  // comparison while the stem keeps its case. A dot at the very start or very end begins no
  // extension, so the whole name is then the stem.
  const Case cases[] = {
      {"Song.mp3", ".mp3", "Song"},   {"Song.MIDI", ".midi", "Song"}, {"a.b.Lsh", ".lsh", "a.b"},
      {"NoDot", "", "NoDot"},         {".hidden", "", ".hidden"},     {"Trailing.", "", "Trailing."},
      {"My Show.ly4", ".ly4", "My Show"},
  };
  for (const Case& c : cases) {
    // No file is created, so both answers have to come from the name alone.
    const FolderItem item = Home().Child(c.name);
    EXPECT_EQ(item.Extension(), c.extension) << c.name;
    EXPECT_EQ(item.NameWithoutExtension(), c.stem) << c.name;
  }
}

TEST(FolderItemTest, CopyFileToReplacesSafelyAndCopiesIntoFolders) {
  const FolderItem home = Home();
  const FolderItem source = home.Child("source.txt");
  ASSERT_TRUE(platform::SaveBytes(source, "new content"));

  const FolderItem target = home.Child("target.txt");
  ASSERT_TRUE(platform::SaveBytes(target, "old"));
  // An existing target is replaced, not refused.
  EXPECT_TRUE(source.CopyFileTo(target));
  EXPECT_EQ(testsupport::ReadFile(target.Path()), "new content");

  const FolderItem folder = home.Child("Into");
  ASSERT_TRUE(folder.CreateAsFolder());
  // When the target is a folder, the copy goes inside it under the source's own name.
  EXPECT_TRUE(source.CopyFileTo(folder));
  EXPECT_EQ(testsupport::ReadFile(folder.Child("source.txt").Path()), "new content");
  EXPECT_EQ(Entries(folder.Path()), QStringList({"source.txt"})) << "no temporary file left behind";

  EXPECT_FALSE(home.Child("missing").CopyFileTo(home.Child("x")));
  EXPECT_FALSE(folder.CopyFileTo(home.Child("folder copy"))) << "folders are not copied";
  EXPECT_FALSE(source.CopyFileTo(home.Child("no such folder").Child("x")));
  // Copying a file onto itself must be refused before anything is opened for writing. The check
  // after it shows that the content was not lost.
  EXPECT_FALSE(source.CopyFileTo(source));
  EXPECT_EQ(testsupport::ReadFile(source.Path()), "new content");
}

// Every writer that puts a finished file in place notes it as written, so
// that what holds the file's contents in memory reads it again; a write
// that failed notes nothing.
TEST(FileWritesTest, EveryWriterOfAFinishedFileNotesIt) {
  const FolderItem home = Home();
  const FolderItem source = home.Child("source.hks");
  const FolderItem target = home.Child("target.hks");
  ASSERT_TRUE(platform::SaveBytes(source, "new"));
  // In each case write returns true when the step went as planned, so the failing copy is negated.
  // Whether a note is expected is held separately in noted.
  const struct {
    const char* what;
    std::function<bool()> write;
    bool noted;
  } cases[] = {
      {"a text stream's close",
       [&] {
         const auto out = platform::TextOutputStream::Create(target);
         if (!out) return false;
         out->Write("new");
         return out->Close();
       },
       true},
      {"SaveBytes", [&] { return platform::SaveBytes(target, "new"); }, true},
      {"a scratch file", [&] { return platform::SaveScratchBytes(target, "new"); }, true},
      {"a copy", [&] { return source.CopyFileTo(target); }, true},
      {"a copy into its folder",
       [&] {
         const FolderItem folder = home.Child("Copies");
         // The question asked below is about the target's path, so the note has to come from the
         // second copy, out of the folder and over the target. The first copy only has to succeed.
         return folder.CreateAsFolder() && source.CopyFileTo(folder) &&
                platform::FolderItem(folder.Child("source.hks")).CopyFileTo(target);
       },
       true},
      {"a rename over it",
       [&] {
         const FolderItem fresh = home.Child("fresh.hks");
         // SaveBytes writes under the fresh name, which the check does not ask about. The rename
         // itself therefore has to note its destination.
         return platform::SaveBytes(fresh, "new") && platform::RenameFileOver(fresh.Path(), target.Path());
       },
       true},
      {"a copy that failed", [&] { return !home.Child("missing").CopyFileTo(target); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(platform::SaveBytes(target, "old"));
    // The mark is taken after the old content is saved, because that save is noted too. Taken
    // earlier, it would make the failed copy look as if it had written the target.
    const std::uint64_t mark = platform::FileWriteMark();
    ASSERT_TRUE(c.write());
    EXPECT_EQ(platform::WrittenSince(mark, [&](const QString& path) { return path == target.Path(); }), c.noted);
  }
}

// What the disk says of a file changes with another program's write in
// place or a file renamed over it, not with a read.
TEST(FileWritesTest, AFilesStampChangesWithEveryWriteOfIt) {
  // A missing file still has a stamp, with exists false, so a file that appears later compares as
  // changed.
  const FolderItem file = Home().Child("stamped.lsh");
  EXPECT_FALSE(platform::StampOf(file.Path()).exists);
  ASSERT_TRUE(platform::SaveBytes(file, "first"));
  const platform::FileStamp first = platform::StampOf(file.Path());
  EXPECT_TRUE(first.exists);
  EXPECT_EQ(testsupport::ReadFile(file.Path()), "first");
  // A read must leave the stamp equal; otherwise loading a file would itself look like a reason to
  // load it again.
  EXPECT_EQ(platform::StampOf(file.Path()), first);
  {
    // QFile writes into the existing file, as another program might, so the file itself is not
    // swapped. The length goes from 5 to 11 bytes, which is a difference even if the clock is too
    // coarse to show one. The block closes the file before the next stamp is taken.
    QFile inPlace(file.Path());
    ASSERT_TRUE(inPlace.open(QIODevice::WriteOnly | QIODevice::Truncate));
    inPlace.write("longer text");
  }
  const platform::FileStamp second = platform::StampOf(file.Path());
  EXPECT_NE(second, first);
  // The second file has the same text and so the same length of 11 bytes; size alone could not
  // tell the two apart. Both files exist at once, so their inodes differ, and the rename carries
  // the new inode to the old name.
  ASSERT_TRUE(platform::SaveBytes(Home().Child("other.lsh"), "longer text"));
  ASSERT_EQ(std::rename(QFile::encodeName(Home().Child("other.lsh").Path()).constData(),
                        QFile::encodeName(file.Path()).constData()),
            0);
  EXPECT_NE(platform::StampOf(file.Path()).inode, second.inode);
}

TEST(FolderItemTest, DefaultFolderHoldsTheProgram) {
  // Qt can name the program's folder only once an application object exists, so the test stops
  // here without one.
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  const FolderItem folder = FolderItem::DefaultFolder();
  EXPECT_TRUE(folder.IsFolder());
  EXPECT_EQ(folder.Path(), QDir::cleanPath(QCoreApplication::applicationDirPath()));
  EXPECT_TRUE(QFileInfo(QCoreApplication::applicationFilePath()).absoluteDir() == QDir(folder.Path()));
}

// ---------------------------------------------------------------- colon paths

TEST(ColonPathTest, KnownForms) {
  struct Case {
    QString path;
    QString colon;
  };
  // "%" is escaped as well as ":", which keeps the form reversible: the name "a%3Ab" is written
  // "a%253Ab" and cannot be mistaken for "a:b", which is written "a%3Ab". The root is a bare "/",
  // with no colon after it.
  const Case cases[] = {
      {"/", "/"},
      {"/home/me/Audio/Song.mp3", "/:home:me:Audio:Song.mp3"},
      {"/home/me/Live: 2024", "/:home:me:Live%3A 2024"},
      {"/home/100% Hits/a%3Ab", "/:home:100%25 Hits:a%253Ab"},
      {"/Müsik/♫ 日本/x y.ly4", "/:Müsik:♫ 日本:x y.ly4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ColonPath(FolderItem(c.path)), c.colon) << c.path.toStdString();
    EXPECT_EQ(platform::FromColonPath(c.colon), FolderItem(c.path)) << c.colon.toStdString();
  }
  // The null item is written as an empty text, and an empty text reads back as the null item, so
  // an unset path survives being stored.
  EXPECT_EQ(platform::ColonPath(FolderItem()), "");
  // Lower-case escapes from a hand-edited file read the same.
  EXPECT_EQ(platform::FromColonPath("/:a%3ab").Path(), "/a:b");
  // A "%" that starts no escape of ours is taken as it stands.
  EXPECT_EQ(platform::FromColonPath("/:50%:%41").Path(), "/50%/%41");
}

TEST(ColonPathTest, RoundTripsEveryName) {
  // The hard names are those that contain the separator, the escape sign or a complete escape.
  // Names of dots, spaces, a tab or a line break must pass through unchanged too.
  const QStringList names = {"plain", "with space", " lead", "trail ", "a:b", "::", "%", "%%3A%25", "%3A",
                             "100%", "ü", "日本語", "♫", "a.b.c", "...", ".hidden", "tab\there", "emoji 🎸",
                             "back\\slash", "semi;colon", "new\nline"};
  for (const QString& a : names) {
    for (const QString& b : {QString("x"), QString("y:z%")}) {
      // Two levels are used so that a name's last character meets the separator. With "::" above
      // "y:z%" the colon form is "/:%3A%3A:y%3Az%25".
      const FolderItem item(QStringLiteral("/") + a + QStringLiteral("/") + b);
      const QString colon = platform::ColonPath(item);
      EXPECT_TRUE(colon.startsWith("/:")) << colon.toStdString();
      // Any colon left unescaped in a name would raise this count and be read back as an extra
      // level.
      EXPECT_EQ(colon.count(':'), 2) << "one separator per level: " << colon.toStdString();
      EXPECT_EQ(platform::FromColonPath(colon), item) << colon.toStdString();
    }
  }
}

TEST(ColonPathTest, TextsThatNameNothing) {
  // These fail in one of three ways: they do not begin with "/:", they have an empty component, or
  // a component is "." or "..". An ordinary slash path is refused too, so the two notations are
  // not mixed up, and a leading space is not trimmed away.
  for (const QString& text : {QString(), QString("Disk:Users:me"), QString("home:me"), QString("/home/me"),
                              QString("/:"), QString("/::a"), QString("/:a::b"), QString("/:a:"),
                              QString("/:a:.."), QString("/:.:a"), QString(":/"), QString(" /:a")}) {
    EXPECT_TRUE(platform::FromColonPath(text).IsNull()) << text.toStdString();
  }
}

// ---------------------------------------------------------------- text streams

TEST(TextDecodeTest, Utf8BomAndMacRomanFallback) {
  // The bytes are valid UTF-8, so they are read as such and never reach the Mac Roman table.
  EXPECT_EQ(platform::DecodeText("Caf\xC3\xA9"), QString::fromUtf8("Café"));
  EXPECT_EQ(platform::DecodeText("\xEF\xBB\xBFName"), "Name");
  EXPECT_EQ(platform::DecodeText("\xF0\x9F\x8E\xB8"), QString::fromUtf8("🎸"));
  // Not UTF-8: read as Mac Roman.
  EXPECT_EQ(platform::DecodeText("Caf\x8E"), QString::fromUtf8("Café"));
  // One invalid sequence sends the whole text to Mac Roman, not just the bad byte, so the quotes,
  // the bullet and the euro sign are all read from the same table.
  EXPECT_EQ(platform::DecodeText("\xD2Hi\xD3 \xA5 \xDB"), QString::fromUtf8("“Hi” • €"));
  // Byte sequences that look like UTF-8 but are not.
  const QByteArray notUtf8[] = {"\xC0\x80",          // overlong NUL
                                "\xE0\x80\xAF",      // overlong "/"
                                "\xED\xA0\x80",      // a surrogate
                                "\xF4\x90\x80\x80",  // above U+10FFFF
                                "ok\xE2\x82",        // cut short at the end
                                "\xC3(",             // broken continuation
                                "\xFF"};
  for (const QByteArray& bytes : notUtf8) {
    // One character per byte, none of them a replacement character.
    const QString decoded = platform::DecodeText(bytes);
    // Mac Roman gives one character for one byte: "ok" with two stray bytes is four bytes and has
    // to give four characters. A lenient UTF-8 decoder would give replacement characters or a
    // different length.
    EXPECT_EQ(decoded.size(), bytes.size()) << bytes.toHex().toStdString();
    EXPECT_FALSE(decoded.contains(QChar(QChar::ReplacementCharacter))) << bytes.toHex().toStdString();
  }
}

// The mark belongs to the file, not to its text: a UTF-8 file with one stray
// byte falls back to Mac Roman without its mark turning into "Ôªø".
TEST(TextDecodeTest, AByteOrderMarkNeverReachesTheMacRomanFallback) {
  // The byte 8E is not valid UTF-8 here, so the whole text falls back. The mark has to be removed
  // before that choice is made, or the first line would no longer equal the expected version text.
  const auto playlist = platform::TextInputStream::FromBytes("\xEF\xBB\xBFQRVNVersion4\nCaf\x8E\tx\n");
  EXPECT_EQ(playlist->ReadLine(), "QRVNVersion4");
  EXPECT_EQ(playlist->ReadLine(), QString::fromUtf8("Café\tx"));
  // The final "\n" ends the second line and does not start an empty third one.
  EXPECT_TRUE(playlist->EndOfFile());

  EXPECT_EQ(platform::DecodeText("\xEF\xBB\xBF\xA5"), QString::fromUtf8("•"));
  // Only a mark at the very start is one: the same bytes later are letters.
  EXPECT_EQ(platform::DecodeText("\xA5\xEF\xBB\xBF"), QString::fromUtf8("•Ôªø"));
}

TEST(TextDecodeTest, MacRomanTable) {
  // A sample across the table, checked against Apple's published mapping.
  const struct {
    unsigned char byte;
    char16_t code;
  } samples[] = {{0x80, 0x00C4}, {0x8E, 0x00E9}, {0x9F, 0x00FC}, {0xA0, 0x2020}, {0xA5, 0x2022}, {0xAA, 0x2122},
                 {0xB0, 0x221E}, {0xBD, 0x03A9}, {0xC6, 0x2206}, {0xC9, 0x2026}, {0xCA, 0x00A0}, {0xD0, 0x2013},
                 {0xD1, 0x2014}, {0xD5, 0x2019}, {0xD9, 0x0178}, {0xDB, 0x20AC}, {0xDE, 0xFB01}, {0xE4, 0x2030},
                 {0xF0, 0xF8FF}, {0xF5, 0x0131}, {0xFF, 0x02C7}};
  for (const auto& s : samples) {
    // A lone high byte is never valid UTF-8, so the fallback decides.
    const QString text = platform::DecodeText(QByteArray(1, static_cast<char>(s.byte)));
    // The size is asserted first because indexing an empty string on the next line would be out of
    // range.
    ASSERT_EQ(text.size(), 1);
    EXPECT_EQ(text[0].unicode(), s.code) << std::hex << int(s.byte);
  }
  // Every byte of the upper half maps to its own character.
  QByteArray all;
  // The counter is an int because an unsigned char would wrap from FF to 0 and the loop would not
  // end. The text starts with 80, which cannot begin a UTF-8 sequence, so the fallback reads all
  // of it.
  for (int b = 0x80; b <= 0xFF; ++b) all += static_cast<char>(b);
  const QString decoded = platform::DecodeText(all);
  ASSERT_EQ(decoded.size(), 128);
  QSet<QChar> distinct(decoded.begin(), decoded.end());
  // Comparing the number of distinct characters catches an entry repeated by mistake anywhere in
  // the upper half, also outside the samples above.
  EXPECT_EQ(distinct.size(), 128);
}

TEST(TextLinesTest, SplitAndReadAgree) {
  // A line end closes a line and does not open another, so "a" and "a\n" both give one line.
  // "\r\n" is a single end, but "\n\r" is two: in "a\r\r\nb\n\rc" the ends fall after "a", after
  // an empty line, after "b" and after another empty line.
  const struct {
    QByteArray bytes;
    QStringList lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"\n", {""}},
      {"a\n\n", {"a", ""}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\r\r\nb\n\rc", {"a", "", "b", "", "c"}},
      {"\xEF\xBB\xBFx\r\ny\r\n", {"x", "y"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::SplitLines(platform::DecodeText(c.bytes)), c.lines) << c.bytes.toStdString();
    // The stream and SplitLines reach the lines by different routes, one from the bytes and one
    // from decoded text. Both have to match the same list.
    const auto stream = platform::TextInputStream::FromBytes(c.bytes);
    QStringList read;
    while (!stream->EndOfFile()) read << stream->ReadLine();
    EXPECT_EQ(read, c.lines) << c.bytes.toStdString();
    // Reading past the end gives an empty text, the same as a blank line. A reading loop must
    // therefore ask EndOfFile and not wait for an empty line.
    EXPECT_EQ(stream->ReadLine(), "");
    EXPECT_TRUE(stream->EndOfFile());
  }
}

TEST(TextInputStreamTest, OpenReadLineAndReadAll) {
  const FolderItem file = Home().Child("lines.txt");
  ASSERT_TRUE(platform::SaveBytes(file, "first\r\nsecond\rthird"));
  const auto stream = platform::TextInputStream::Open(file);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->ReadLine(), "first");
  EXPECT_FALSE(stream->EndOfFile());
  // ReadAll goes on from where ReadLine stopped and leaves the line ends as they are in the file.
  // The "\r\n" after "first" was used up as a pair, so no stray "\n" comes first.
  EXPECT_EQ(stream->ReadAll(), "second\rthird");
  EXPECT_TRUE(stream->EndOfFile());
  EXPECT_EQ(stream->ReadAll(), "");

  EXPECT_EQ(platform::TextInputStream::Open(Home().Child("missing.txt")), nullptr);
  // A folder and the null item are refused with a null pointer like a missing file, so one check
  // after Open covers them.
  EXPECT_EQ(platform::TextInputStream::Open(Home()), nullptr);
  EXPECT_EQ(platform::TextInputStream::Open(FolderItem()), nullptr);
}

TEST(TextOutputStreamTest, WritesUtf8WithTheChosenLineEnd) {
  const FolderItem file = Home().Child("out.txt");
  auto stream = platform::TextOutputStream::Create(file);
  ASSERT_NE(stream, nullptr);
  stream->SetDelimiter("\r");
  stream->WriteLine(QString::fromUtf8("Café"));
  stream->Write("a");
  // Write adds no line end, so "a" and "b" share one line; the delimiter follows the "b".
  stream->WriteLine("b");
  EXPECT_FALSE(file.Exists()) << "nothing appears before Close";
  EXPECT_TRUE(stream->Close());
  EXPECT_FALSE(stream->Failed());
  EXPECT_EQ(testsupport::ReadFile(file.Path()), "Caf\xC3\xA9\rab\r");
  // The filter matches anywhere in a name and the listing includes hidden entries, so a temporary
  // file named after the target would show up here.
  EXPECT_EQ(Entries(Home().Path()).filter("out.txt"), QStringList({"out.txt"}));
}

// What is written reads back as it was, whatever number of U+FEFF a text
// begins with: the reader drops one mark at the start as the file's own, so
// the writer puts one before a text that begins with U+FEFF.
TEST(TextOutputStreamTest, TextsBeginningWithByteOrderMarksReadBackEqual) {
  const QChar mark(0xFEFF);
  const QString texts[] = {QString(),
                           QString(mark),
                           QString(2, mark),
                           QString(3, mark),
                           mark + QStringLiteral("QRVNVersion4\nline"),
                           QString(2, mark) + QStringLiteral("\n") + mark,
                           QStringLiteral("x") + mark,
                           QString::fromUtf8("Café")};
  const FolderItem file = Home().Child("marks.txt");
  for (const QString& text : texts) {
    const std::string trace = text.toUtf8().toHex().toStdString();
    auto out = platform::TextOutputStream::Create(file);
    ASSERT_NE(out, nullptr);
    out->Write(QString());  // nothing written yet: the text still comes first
    out->Write(text);
    ASSERT_TRUE(out->Close()) << trace;
    const auto in = platform::TextInputStream::Open(file);
    ASSERT_NE(in, nullptr);
    // A text of one mark is stored as two marks, and reading drops the first. Without the added
    // mark the file would hold one, and the text would read back empty.
    EXPECT_EQ(in->ReadAll(), text) << trace;
  }
  // Other texts get no mark.
  ASSERT_TRUE(platform::SaveBytes(file, ""));
  auto out = platform::TextOutputStream::Create(file);
  ASSERT_NE(out, nullptr);
  // The text begins with "x", so no mark is added even though the second line begins with one.
  // What counts is the start of the file, not the start of a line.
  out->WriteLine(QStringLiteral("x") + mark);
  out->WriteLine(QString(mark));
  ASSERT_TRUE(out->Close());
  EXPECT_EQ(testsupport::ReadFile(file.Path()), "x\xEF\xBB\xBF\n\xEF\xBB\xBF\n");

  // A file of three marks: the first is the file's, two are text, and saved
  // again it is the same file.
  const QByteArray threeMarks =
      testsupport::ReadFile(testsupport::TestFixture("reproducers/text/three-byte-order-marks.txt"));
  ASSERT_EQ(threeMarks, QByteArray("\xEF\xBB\xBF").repeated(3));
  const QString read = platform::TextInputStream::FromBytes(threeMarks)->ReadAll();
  EXPECT_EQ(read, QString(2, mark));
  out = platform::TextOutputStream::Create(file);
  ASSERT_NE(out, nullptr);
  // The text begins with U+FEFF, so the writer puts one mark before it: one added and two written
  // make the three of the original file.
  out->Write(read);
  ASSERT_TRUE(out->Close());
  EXPECT_EQ(testsupport::ReadFile(file.Path()), threeMarks);
}

TEST(TextOutputStreamTest, UnclosedStreamLeavesOldFile) {
  const FolderItem file = Home().Child("keep.txt");
  ASSERT_TRUE(platform::SaveBytes(file, "old\n"));
  {
    // The stream goes out of scope without Close, which means the save is given up: the old file
    // stays and the temporary one is cleared away.
    auto stream = platform::TextOutputStream::Create(file);
    ASSERT_NE(stream, nullptr);
    stream->WriteLine("new");
  }
  EXPECT_EQ(testsupport::ReadFile(file.Path()), "old\n");
  EXPECT_EQ(Entries(Home().Path()).filter("keep"), QStringList({"keep.txt"})) << "temporary file removed";
}

TEST(TextOutputStreamTest, FailedWriteKeepsOldFileByteForByte) {
  const FolderItem file = Home().Child("settings.txt");
  const QByteArray old = "name\nvalue\r\n\xC3\xA9\n";
  ASSERT_TRUE(platform::SaveBytes(file, old));
  const QString big(200000, QLatin1Char('x'));
  bool closed = true;
  {
    // The limit lasts as long as this object, so it ends with the block and the later save can
    // succeed.
    testsupport::FileSizeLimit limit(4096);
    auto stream = platform::TextOutputStream::Create(file);
    ASSERT_NE(stream, nullptr);
    // About a million characters against a limit of 4096 bytes means that writing is bound to
    // fail. Close has to report it even if the failure was met in an earlier WriteLine.
    for (int i = 0; i < 5; ++i) stream->WriteLine(big);
    closed = stream->Close();
    EXPECT_TRUE(stream->Failed());
  }
  EXPECT_FALSE(closed);
  EXPECT_EQ(testsupport::ReadFile(file.Path()), old);
  EXPECT_EQ(Entries(Home().Path()).filter("settings"), QStringList({"settings.txt"}));

  // The same write succeeds once the disk has room again.
  auto stream = platform::TextOutputStream::Create(file);
  ASSERT_NE(stream, nullptr);
  stream->WriteLine(big);
  EXPECT_TRUE(stream->Close());
  // The extra byte is the default line end, a single "\n".
  EXPECT_EQ(testsupport::ReadFile(file.Path()).size(), big.size() + 1);
}

// A short write still sits in the file's buffer when the save finishes; a
// disk that takes only part of it must fail the save, not put a cut-short file
// in place of the old one.
TEST(TextOutputStreamTest, SmallWritesCutShortByTheDiskFail) {
  const FolderItem file = Home().Child("small.txt");
  const QByteArray old = "the old content\n";
  ASSERT_TRUE(platform::SaveBytes(file, old));
  const QByteArray bytes(3000, 'y');
  const FolderItem copySource = Home().Child("source.bin");
  // The copy's source is saved before the limit is set, so that only the copying itself can run
  // out of room.
  ASSERT_TRUE(platform::SaveBytes(copySource, bytes));
  const FolderItem copy = Home().Child("copy.bin");
  ASSERT_TRUE(platform::SaveBytes(copy, old));
  // The flags start as true, the wrong answer, so a result that was never set would fail the
  // checks below.
  bool saved = true, closed = true, copied = true, scratch = true;
  {
    // Half of the 3000 bytes fit. That is the awkward case, since the first part can be written
    // without an error and the failure shows only when the rest is flushed.
    testsupport::FileSizeLimit limit(1500);
    saved = platform::SaveBytes(file, bytes);
    scratch = platform::SaveScratchBytes(file, bytes);
    auto stream = platform::TextOutputStream::Create(file);
    ASSERT_NE(stream, nullptr);
    stream->Write(QString::fromLatin1(bytes));
    closed = stream->Close();
    copied = copySource.CopyFileTo(copy);
  }
  EXPECT_FALSE(saved);
  EXPECT_FALSE(closed);
  EXPECT_FALSE(copied);
  EXPECT_FALSE(scratch);
  // Three failed writers have aimed at this file by now: SaveBytes, SaveScratchBytes and the text
  // stream. None of them may have touched the old content.
  EXPECT_EQ(testsupport::ReadFile(file.Path()), old);
  EXPECT_EQ(testsupport::ReadFile(copy.Path()), old);
  EXPECT_EQ(Entries(Home().Path()).filter("small"), QStringList({"small.txt"})) << "temporary file removed";
}

// A scratch file takes the new content whole in place of the old, with
// nothing left beside it; a folder in its place is refused.
TEST(TextOutputStreamTest, AScratchFileIsReplacedWhole) {
  const FolderItem file = Home().Child("scratch.mid");
  // The first text is longer than the second on purpose: writing over it without cutting it short
  // would leave its tail behind "second".
  ASSERT_TRUE(platform::SaveScratchBytes(file, "first, and longer"));
  ASSERT_TRUE(platform::SaveScratchBytes(file, "second"));
  EXPECT_EQ(testsupport::ReadFile(file.Path()), "second");
  EXPECT_EQ(Entries(Home().Path()).filter("scratch"), QStringList({"scratch.mid"}));
  const FolderItem folder = Home().Child("scratch folder");
  ASSERT_TRUE(folder.CreateAsFolder());
  EXPECT_FALSE(platform::SaveScratchBytes(folder, "x"));
  // The refusal also has to leave a reason, as FileErrorsTest expects of the other writers.
  EXPECT_FALSE(platform::LastFileError().isEmpty());
  EXPECT_TRUE(QFileInfo(folder.Path()).isDir());
}

TEST(TextOutputStreamTest, SaveFailsWhenNoTemporaryNameFits) {
  // A name so long that the temporary name beside it exceeds the file
  // system's limit: even root cannot make the temporary file.
  const FolderItem file = Home().Child(QString(250, QLatin1Char('n')));
  {
    // The old file is made directly with QFile, because SaveBytes is expected to fail for this
    // very name.
    QFile direct(file.Path());
    ASSERT_TRUE(direct.open(QIODevice::WriteOnly));
    direct.write("old");
  }
  auto stream = platform::TextOutputStream::Create(file);
  // The failure may come from Create or from Close; the test accepts either, as long as the old
  // content stays.
  if (stream) {
    stream->WriteLine("new");
    EXPECT_FALSE(stream->Close());
  }
  EXPECT_FALSE(platform::SaveBytes(file, "new"));
  EXPECT_EQ(testsupport::ReadFile(file.Path()), "old");

  EXPECT_EQ(platform::TextOutputStream::Create(Home().Child("no folder").Child("x.txt")), nullptr);
  // A folder cannot be replaced by a file, and the try must not remove it; the last line of the
  // test checks that the folder is still there.
  EXPECT_EQ(platform::TextOutputStream::Create(Home()), nullptr);
  EXPECT_FALSE(platform::SaveBytes(Home(), "x"));
  EXPECT_TRUE(Home().IsFolder());
}

// ---------------------------------------------------------------- binary streams

TEST(BinaryStreamTest, ReadsBothByteOrders) {
  // The size is given explicitly, so the stream's length does not depend on where a C string would
  // end.
  platform::BinaryStream s(QByteArray("\x01\x02\x03\x04\xFF\xFE\x80", 7));
  EXPECT_EQ(s.Length(), 7);
  // A new stream is little-endian: the bytes 01 02 read as 0x0201. Changing the order affects the
  // reads that follow, so 03 04 then reads as 0x0304, and FF FE as 0xFFFE, which is -2 when
  // signed.
  EXPECT_EQ(s.ReadUInt16(), 0x0201);
  s.SetBigEndian(true);
  EXPECT_EQ(s.ReadUInt16(), 0x0304);
  EXPECT_EQ(s.ReadInt16(), -2);
  EXPECT_EQ(s.ReadInt8(), -128);
  // The end is reported as soon as the last byte has been taken, and reaching it is no failure;
  // only a read that asks for more is.
  EXPECT_TRUE(s.EndOfFile());
  EXPECT_FALSE(s.Failed());

  ASSERT_TRUE(s.SetPosition(0));
  EXPECT_EQ(s.ReadUInt32(), 0x01020304u);
  s.SetBigEndian(false);
  ASSERT_TRUE(s.SetPosition(0));
  EXPECT_EQ(s.ReadUInt32(), 0x04030201u);
  // After the four-byte number the position is 4, where the byte FF stands.
  EXPECT_EQ(s.ReadUInt8(), 0xFF);
  EXPECT_EQ(s.ReadBytes(2), QByteArray("\xFE\x80", 2));
  EXPECT_FALSE(s.Failed());
}

TEST(BinaryStreamTest, NeverReadsPastTheEnd) {
  platform::BinaryStream s(QByteArray("\x11\x22\x33", 3));
  ASSERT_TRUE(s.SetPosition(1));
  // From position 1 of 3 only two of the four bytes are there. The result is zero and not a number
  // made from half the data, and the position moves to the end, so a loop on EndOfFile still
  // finishes.
  EXPECT_EQ(s.ReadUInt32(), 0u) << "two bytes left: no number";
  EXPECT_TRUE(s.Failed());
  EXPECT_TRUE(s.EndOfFile());
  EXPECT_EQ(s.Position(), 3);
  // Zero is also a possible value in the data, so Failed is what tells a real zero from a read
  // past the end.
  EXPECT_EQ(s.ReadUInt8(), 0);

  platform::BinaryStream t(QByteArray("abc"));
  ASSERT_TRUE(t.SetPosition(1));
  // ReadBytes differs from the number reads: it hands over the two bytes that are left, and marks
  // the stream as failed because ten were asked for.
  EXPECT_EQ(t.ReadBytes(10), "bc");
  EXPECT_TRUE(t.Failed());
  EXPECT_EQ(t.Position(), 3);

  platform::BinaryStream u(QByteArray("abc"));
  // A position outside the data is refused and not moved to the nearest end. The stream stays
  // where it was, but the attempt still counts as a failure.
  EXPECT_FALSE(u.SetPosition(4));
  EXPECT_FALSE(u.SetPosition(-1));
  EXPECT_EQ(u.Position(), 0);
  EXPECT_TRUE(u.Failed());
  EXPECT_EQ(u.ReadBytes(-5), "");
}

TEST(BinaryStreamTest, FileStreamReadsWhereAsked) {
  QByteArray bytes(1000, '\0');
  // Replacing three bytes by three keeps the length at 1000, so "TAG" starts at 872, exactly 128
  // bytes from the end.
  bytes.replace(1000 - 128, 3, "TAG");
  bytes.replace(0, 4, "MThd");
  const FolderItem file = Home().Child("song.mid");
  ASSERT_TRUE(platform::SaveBytes(file, bytes));

  const auto s = platform::BinaryStream::Open(file);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Length(), 1000);
  EXPECT_EQ(s->ReadBytes(4), "MThd");
  ASSERT_TRUE(s->SetPosition(s->Length() - 128));
  EXPECT_EQ(s->ReadBytes(3), "TAG");
  ASSERT_TRUE(s->SetPosition(998));
  // Two bytes remain from 998, so the four-byte read fails in a stream opened from a file just as
  // it does in one held in memory.
  s->SetBigEndian(true);
  EXPECT_EQ(s->ReadUInt32(), 0u);
  EXPECT_TRUE(s->Failed());
  EXPECT_TRUE(s->EndOfFile());
  s->WriteUInt8(1);
  EXPECT_EQ(testsupport::ReadFile(file.Path()), bytes) << "a read stream does not write";
  // Close succeeds although an earlier read failed, because a read stream has nothing to save.
  EXPECT_TRUE(s->Close());

  EXPECT_EQ(platform::BinaryStream::Open(Home().Child("missing")), nullptr);
  EXPECT_EQ(platform::BinaryStream::Open(Home()), nullptr);
}

TEST(BinaryStreamTest, WritesAndSavesOnClose) {
  const FolderItem file = Home().Child("out.bin");
  {
    const auto s = platform::BinaryStream::Create(file);
    ASSERT_NE(s, nullptr);
    s->SetBigEndian(true);
    s->WriteBytes("MTrk");
    s->WriteUInt32(0x00000006);
    s->WriteUInt16(0xABCD);
    // The order can change between writes: 0xABCD is stored as AB CD before this line and as CD AB
    // after it.
    s->SetBigEndian(false);
    s->WriteUInt16(0xABCD);
    s->WriteUInt8(7);
    ASSERT_TRUE(s->SetPosition(4));
    // The stream is little-endian by now, so the big-endian 00 00 00 06 at bytes 4 to 7 becomes 09
    // 00 00 00. Nothing after it moves, and Close saves all 13 bytes although the position is back
    // at 8.
    s->WriteUInt32(9);  // overwrites the length in place
    EXPECT_FALSE(file.Exists());
    EXPECT_TRUE(s->Close());
  }
  // The length is given because the expected bytes contain NULs, at which a plain C string would
  // end.
  EXPECT_EQ(testsupport::ReadFile(file.Path()), QByteArray("MTrk\x09\x00\x00\x00\xAB\xCD\xCD\xAB\x07", 13));

  {
    const auto s = platform::BinaryStream::Create(Home().Child("dropped.bin"));
    ASSERT_NE(s, nullptr);
    s->WriteUInt8(1);
  }
  EXPECT_FALSE(Home().Child("dropped.bin").Exists()) << "an unclosed stream writes nothing";
  EXPECT_EQ(platform::BinaryStream::Create(Home()), nullptr);
}

// ---------------------------------------------------------------- special folders

TEST(SpecialFolderTest, DocumentsAndPreferencesFollowTheEnvironment) {
  const QString home = testsupport::TestHome();
  EXPECT_EQ(platform::SpecialFolder::Documents().Path(), home + "/Documents");
  EXPECT_EQ(platform::SpecialFolder::Preferences().Path(), home + "/.config");

  // The user's XDG documents folder counts when it is set.
  QDir(home).mkpath("My Docs");
  // The "$HOME" in the entry has to be expanded to the test home. The documents folder was asked
  // for once already, so the second answer shows that the first was not kept.
  testsupport::WriteFile(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/My Docs\"\n");
  EXPECT_EQ(platform::SpecialFolder::Documents().Path(), home + "/My Docs");

  // The variable belongs to the whole process, so its value is kept here and put back at the end
  // for the tests that run afterwards.
  const QByteArray config = qgetenv("XDG_CONFIG_HOME");
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(platform::SpecialFolder::Preferences().Path(), home + "/.config");
  qputenv("XDG_CONFIG_HOME", (home + "/elsewhere").toUtf8());
  EXPECT_EQ(platform::SpecialFolder::Preferences().Path(), home + "/elsewhere");
  qputenv("XDG_CONFIG_HOME", config);
}

TEST(SpecialFolderTest, TemporaryIsOnePrivateFolderMadeAgainWhenGone) {
  const FolderItem temp = platform::SpecialFolder::Temporary();
  ASSERT_TRUE(temp.IsFolder());
  // The slash in the prefix makes sure that the folder lies inside the system's temporary folder
  // and is not that folder itself.
  EXPECT_TRUE(temp.Path().startsWith(QDir::tempPath() + "/")) << temp.Path().toStdString();
  EXPECT_EQ(platform::SpecialFolder::Temporary(), temp);

  // Removing the folder between calls shows that a remembered path is checked against the disk
  // before it is handed out. The new folder need not have the old name, but it must then stay the
  // same from call to call.
  ASSERT_TRUE(QDir(temp.Path()).removeRecursively());
  const FolderItem again = platform::SpecialFolder::Temporary();
  EXPECT_TRUE(again.IsFolder());
  EXPECT_EQ(platform::SpecialFolder::Temporary(), again);
}

// The probe is a plain function and cannot capture anything, so the path it was given is passed to
// the test through this variable.
QString probedPath;
qint64 FakeProbe(const QString& path) {
  probedPath = path;
  return 7;
}

TEST(SpecialFolderTest, FreeSpaceOfNearestExistingFolder) {
  const FolderItem home = Home();
  const qint64 real = platform::VolumeFreeSizeKB(home);
  EXPECT_GT(real, 0);
  // No item gives -1, which cannot be confused with a full disk at 0.
  EXPECT_EQ(platform::VolumeFreeSizeKB(FolderItem()), -1);

  platform::SetFreeSpaceProbeForTesting(&FakeProbe);
  // The probe sees the nearest folder that exists.
  EXPECT_EQ(platform::VolumeFreeSizeKB(home.Child("not").Child("yet").Child("there")), 7);
  EXPECT_EQ(probedPath, home.Path());
  // The fake probe would otherwise stay in place for later calls, as the setting is not tied to
  // this test.
  platform::SetFreeSpaceProbeForTesting(nullptr);
  const qint64 restored = platform::VolumeFreeSizeKB(home.Child("not").Child("yet"));
  // Other programs may use the disk between the two measurements, so the values may differ by up
  // to 102400 KB.
  EXPECT_NEAR(static_cast<double>(restored), static_cast<double>(real), 1024.0 * 100);
}

// ---------------------------------------------------------------- persistent references

TEST(FileReferenceTest, RoundTripAndRefusals) {
  EXPECT_EQ(platform::MakePersistentReference(FolderItem("/tmp/a")), "L3RtcC9h");
  EXPECT_EQ(platform::MakePersistentReference(FolderItem()), "");

  const FolderItem folder = Home().Child(QString::fromUtf8("Müsik ♫ with a rather long name to pass 76 chars"));
  ASSERT_TRUE(folder.CreateAsFolder());
  const FolderItem song = folder.Child("Song: One.mp3");
  ASSERT_TRUE(platform::SaveBytes(song, "x"));
  const QString reference = platform::MakePersistentReference(song);
  // Some Base64 encoders break lines after 76 characters, as MIME does. The long folder name takes
  // the reference past that length, so the next check would find such a break.
  EXPECT_GT(reference.size(), 76);
  EXPECT_FALSE(reference.contains('\n'));
  // The colon in the song's name needs no escaping here, since a reference holds the plain path
  // and not its colon form.
  EXPECT_EQ(platform::ResolvePersistentReference(reference), song);
  EXPECT_EQ(platform::ResolvePersistentReference(platform::MakePersistentReference(folder)), folder);

  ASSERT_TRUE(song.Delete());
  // A reference resolves only to something that exists, so the text that worked a moment ago now
  // gives the null item.
  EXPECT_TRUE(platform::ResolvePersistentReference(reference).IsNull()) << "a vanished file";
  // The refusals cover text that does not decode and text that decodes to no usable path. A
  // relative path must not be tied to whatever the current folder happens to be, and the one with
  // a NUL is given its length so that the NUL is really inside.
  const QString refusals[] = {
      "",
      "!!not base64!!",
      QString::fromLatin1(QByteArray("song.mp3").toBase64()),               // relative
      QString::fromLatin1(QByteArray("/tmp/\xFF\xFE").toBase64()),          // not UTF-8
      QString::fromLatin1(QByteArray("/tmp\0/x", 7).toBase64()),            // NUL inside
      QString::fromLatin1(QByteArray("Disk:Users:me").toBase64()),          // another platform's form
  };
  for (const QString& text : refusals) EXPECT_TRUE(platform::ResolvePersistentReference(text).IsNull()) << text.toStdString();
  // The root always exists, so a refusal above is not just a missing file.
  EXPECT_EQ(platform::ResolvePersistentReference(QString::fromLatin1(QByteArray("/").toBase64())), FolderItem("/"));
}

// ---------------------------------------------------------------- reasons of failures

QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Each writer that fails leaves the system's reason, from the file operation
// that met the failure; one that succeeds leaves none.
TEST(FileErrorsTest, FailedWritesLeaveTheSystemsReason) {
  const FolderItem home = Home();
  const FolderItem plain = home.Child("plain file");
  ASSERT_TRUE(platform::SaveBytes(plain, "x"));
  const FolderItem source = home.Child("source.bin");
  ASSERT_TRUE(platform::SaveBytes(source, QByteArray(3000, 'y')));
  // Nothing can be made below a plain file, not even by root.
  const FolderItem below = plain.Child("below");
  const QString big(200000, QLatin1Char('x'));

  // The expected reason is kept as an error number and turned into text when compared, because the
  // wording of strerror depends on the system and its language.
  const struct {
    const char* what;
    std::function<bool()> write;
    int error;
  } cases[] = {
      {"a text file below a plain file", [&] { return platform::TextOutputStream::Create(below) != nullptr; },
       ENOTDIR},
      {"bytes below a plain file", [&] { return platform::SaveBytes(below, "x"); }, ENOTDIR},
      {"a folder below a plain file", [&] { return below.CreateAsFolder(); }, ENOTDIR},
      {"a copy below a plain file", [&] { return source.CopyFileTo(below); }, ENOTDIR},
      {"a copy of a missing file", [&] { return home.Child("missing").CopyFileTo(home.Child("copy")); }, ENOENT},
      {"bytes in place of a folder", [&] { return platform::SaveBytes(home, "x"); }, EISDIR},
      {"a text file past the disk's room",
       [&] {
         // The limit is local to the case, so it is lifted before the reason is read and before
         // the next case saves its file.
         testsupport::FileSizeLimit limit(4096);
         auto stream = platform::TextOutputStream::Create(home.Child("big.txt"));
         // Returning true makes the case fail if the stream cannot even be opened, as the failure
         // being tested has to come from the writing.
         if (!stream) return true;
         for (int i = 0; i < 3; ++i) stream->WriteLine(big);
         return stream->Close();
       },
       EFBIG},
      {"a small text file past the disk's room",
       [&] {
         testsupport::FileSizeLimit limit(1500);
         auto stream = platform::TextOutputStream::Create(home.Child("small.txt"));
         if (!stream) return true;
         // The text is small enough to wait in a buffer, so the error may not show until Close,
         // which then has to keep the system's reason.
         stream->Write(QString(3000, QLatin1Char('y')));
         return stream->Close();
       },
       EFBIG},
      {"a copy past the disk's room",
       [&] {
         testsupport::FileSizeLimit limit(1500);
         return source.CopyFileTo(home.Child("copy.bin"));
       },
       EFBIG},
  };
  for (const auto& c : cases) {
    // A successful save first clears the reason left by the case before. Without it, two cases in
    // a row with the same error could pass on the old text.
    ASSERT_TRUE(platform::SaveBytes(home.Child("ok.txt"), "fine"));
    EXPECT_EQ(platform::LastFileError(), "") << c.what;
    EXPECT_FALSE(c.write()) << c.what;
    EXPECT_EQ(platform::LastFileError().toStdString(), SystemText(c.error).toStdString()) << c.what;
  }
  // A writer that succeeds forgets the last failure.
  EXPECT_TRUE(home.Child("made").CreateAsFolder());
  EXPECT_EQ(platform::LastFileError(), "");
}

// A worker's failure is its own: the user interface never shows it as the
// reason of another failure.
TEST(FileErrorsTest, EachThreadKeepsItsOwnReason) {
  const FolderItem plain = Home().Child("plain file");
  ASSERT_TRUE(platform::SaveBytes(plain, "x"));
  QString workerReason;
  std::thread worker([&] {
    plain.Child("x").CreateAsFolder();
    // The reason is read on the worker itself, since it is kept per thread and would not be found
    // from the main one.
    workerReason = platform::LastFileError();
  });
  // The join has to come before workerReason is read; without it both threads could use the string
  // at once.
  worker.join();
  EXPECT_EQ(workerReason, SystemText(ENOTDIR));
  // The main thread's last file operation was the successful save, and the worker's failure must
  // not show through here.
  EXPECT_EQ(platform::LastFileError(), "");
}

TEST(FileErrorsTest, MessagesTakeTheReasonOnALineOfTheirOwn) {
  EXPECT_EQ(platform::WithReason("A disk error has occurred.", "No space left on device"),
            "A disk error has occurred.\nNo space left on device");
  // With no reason known the message stands alone, without a trailing line break.
  EXPECT_EQ(platform::WithReason("A disk error has occurred.", ""), "A disk error has occurred.");
  const FolderItem plain = Home().Child("plain file");
  ASSERT_TRUE(platform::SaveBytes(plain, "x"));
  EXPECT_EQ(platform::UnreachableReason(plain.Path()), "");
  // A missing name and a path that runs through a plain file are told apart: the first gives
  // ENOENT, the second ENOTDIR.
  EXPECT_EQ(platform::UnreachableReason(Home().Child("missing").Path()), SystemText(ENOENT));
  EXPECT_EQ(platform::UnreachableReason(plain.Child("x").Path()), SystemText(ENOTDIR));
}

}  // namespace
