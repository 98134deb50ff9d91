/*
 * Runs the move of an older installation's documents into the documents tree on real files in a
 * test home, then reads the files back to judge it. The path helpers name the two sides, the old
 * folder and the new tree. A whole-run test prepares files, writes and loads the preferences,
 * migrates and then compares, in that order. PlaylistConversion reuses the same fixture to convert
 * one playlist at a time without a whole run, and the MigrationText tests call the text functions
 * alone, with no files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <map>

#include "app/Main.h"
#include "playlist/Migration.h"
#include "app/PrefsStore.h"
#include "platform/FileReference.h"
#include "platform/TextStreams.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::FolderItem;

QString Home(const QString& relative) { return QDir(testsupport::TestHome()).filePath(relative); }
// Old("") and Tree("") end in a slash, so a path compared with them as text has to be cleaned
// first.
QString Old(const QString& relative) { return Home(QStringLiteral("Applications/Quorvane/") + relative); }
QString Tree(const QString& relative) { return Home(QStringLiteral("Documents/Quorvane/") + relative); }
QString PrefsPath() { return QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("Quorvane Prefs"); }

// Ref and PathOf are opposites: a reference is decoded here as the Base64 form of the UTF-8 path.
// That lets a test see where a converted cell points without resolving it.
QString Ref(const QString& path) { return platform::MakePersistentReference(FolderItem(path)); }
// The path a reference names, whether or not that file exists.
QString PathOf(const QString& reference) {
  // An empty cell decodes to an empty path, so a cell that was emptied by mistake fails a
  // comparison with a real path.
  return QString::fromUtf8(QByteArray::fromBase64(reference.toLatin1()));
}
// The preferences hold paths in this form, with colons between the parts, as in
// /:home:me:Documents.
QString Colon(const QString& path) { return platform::ColonPath(FolderItem(path)); }

// One value for each of sixteen channels, with fifteen commas and none at the end.
QString Sixteen(const char* value) {
  QStringList values;
  for (int i = 0; i < 16; ++i) values << QString::fromLatin1(value);
  return values.join(',');
}

// A song line of `cells` (columns 2, 3, ...), each followed by a TAB as the
// current writer does; `trailingTab` false gives the bare fields of older files.
QByteArray Row(const QStringList& cells, bool trailingTab = true) {
  // The last TAB changes the field count: 22 cells give 22 TABs and split into 23 fields, but
  // without it 21 TABs and 22 fields. The conversion of version 2 rows depends on that difference.
  return (cells.join('\t') + (trailingTab ? "\t" : "")).toUtf8();
}

// Every file and link below `folder` with its content or link target.
std::map<QString, QByteArray> Snapshot(const QString& folder) {
  // Folders get an entry as well, so even a new empty folder makes two snapshots differ.
  std::map<QString, QByteArray> entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info(path);
    const QString key = QDir(folder).relativeFilePath(path);
    // Links are tested first because isDir follows a link and would record a link to a folder as a
    // plain folder.
    if (info.isSymLink())
      entries[key] = "-> " + info.symLinkTarget().toUtf8();
    else if (info.isDir())
      entries[key] = "<folder>";
    else
      entries[key] = testsupport::ReadFile(path);
  }
  return entries;
}

class MigrationRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // This folder is a static member and outlives each test, so it is set anew here; a test that
    // wants another value assigns it after SetUp.
    Main::OlderInstallationFolder = FolderItem(Old(""));
  }

  // The preferences file as the older installation left it, then read.
  void WritePrefs(const QStringList& lines) {
    // The file alternates key lines and value lines, so `lines` must hold pairs. An empty list
    // gives a file with a single line break.
    QFile f(PrefsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((lines.join('\n') + '\n').toUtf8());
    // Closing flushes the text to disk; InitPrefFile reads the file straight after.
    f.close();
    PrefsStore::InitPrefFile("Quorvane Prefs");
  }

  // The cells of every song line of a converted playlist, by column (index
  // 2 is column 2); line 0 is the header.
  static QStringList Lines(const QString& path) {
    return platform::SplitLines(QString::fromUtf8(testsupport::ReadFile(path)));
  }
  // The first field of a line is column 2, so column 7 is field 5. A column past the end gives an
  // empty string, the same as an empty cell, and for that reason the tests count the TABs as well.
  static QString Cell(const QString& line, int column) { return line.split('\t').value(column - 2); }

  // Runs the migration; its announcement counts and notes whether the copy
  // had already begun.
  void Migrate() {
    app.MigrateAppFolderFilesToDocumentsFolder([this] {
      ++announcements;
      // Looks at the disk at the moment of the call. The flag is only ever set, so one late
      // announcement is enough to show up at the end.
      if (QFileInfo::exists(Tree(""))) announcedAfterTheCopyBegan = true;
    });
  }

  Main app;
  int announcements = 0;
  bool announcedAfterTheCopyBegan = false;
};

// An older installation with something in most of its folders.
void PrepareOlderInstallation() {
  // Light Chases, MIDI Sequences and Hotkey Sequences are left out on purpose of this set: the new
  // tree must contain them even though the old folder has none.
  testsupport::WriteFile("Applications/Quorvane/Song Database", "old database");
  testsupport::WriteFile("Applications/Quorvane/Device Library/Par64.dmx", "0\n");
  testsupport::WriteFile("Applications/Quorvane/Help/001-Help System Introduction.html", "<p>old help</p>");
  testsupport::WriteFile("Applications/Quorvane/Configuration Files/Stage.cfg", "Channel1\n1\n");
  testsupport::WriteFile("Applications/Quorvane/Lyric Files/Opener.ly4", "lyrics");
  testsupport::WriteFile("Applications/Quorvane/Lightshows/Opener.lsh", "light show");
  testsupport::WriteFile("Applications/Quorvane/Lightshows/Tour/Encore.lsh", "encore show");
  testsupport::WriteFile("Applications/Quorvane/Scene Library/Blackout.scn", "scene");
  testsupport::WriteFile("Applications/Quorvane/MIDI Events/Start.mev", "events");
  testsupport::WriteFile("Applications/Quorvane/Hotkey Events/Next.htk", "hotkeys");
  testsupport::WriteFile("Music/Song.mp3", "not really audio");

  QByteArray set = "QRVNVersion3\n";
  // The cells run from column 2 to column 23. Gone.mev in column 19 is not created anywhere, so
  // its reference must come out empty, while Song.mp3 in column 6 lies outside the old folder and
  // must keep its path.
  set += Row({"Opener", "FX", "", "", Ref(Home("Music/Song.mp3")), Ref(Old("Lightshows/Opener.lsh")), "+3", "",
              Ref(Old("MIDI Events/Start.mev")), Ref(Old("Hotkey Events/Next.htk")), "1,0", "5,6", "5,6", "2,2", "0",
              "0", Ref(Old("Scene Library/Blackout.scn")), Ref(Old("MIDI Events/Gone.mev")), "", "50,50",
              "42,3,1,0", ""});
  set += "\n";
  testsupport::WriteFile("Applications/Quorvane/Playlists/Set.pls", set);

  // Version 2: plain paths in columns 6, 7, 10 and 11, and fewer fields.
  QByteArray older = "QRVNVersion2\r";
  // Ten fields, columns 2 to 11, with no TAB at the end. The conversion has to fill the row up to
  // the full 22 cells.
  older += Row({"Old Song", "", "", "80", Home("Music/Song.mp3"), Old("Lightshows/Tour/Encore.lsh"), "-2", "LoopGo",
                "", "/nowhere/Gone.htk"},
               false);
  // This file ends its lines with a bare carriage return, which must split into header and song
  // just as a line feed does.
  older += "\r";
  testsupport::WriteFile("Applications/Quorvane/Playlists/Old Set.pls", older);

  testsupport::WriteFile("Applications/Quorvane/Playlists/notes.txt", "not a playlist");
  // A folder whose name ends like a playlist's. It must be passed over, and the playlist inside it
  // as well.
  testsupport::WriteFile("Applications/Quorvane/Playlists/Archive.pls/Inner.pls", "QRVNVersion3\n");
}

TEST_F(MigrationRun, CopiesConvertsAndRedirectsOnceLeavingTheOldFilesAlone) {
  PrepareOlderInstallation();
  // Neighbour begins with the same letters as the old folder's parent but goes on with " Extra",
  // so it must stay. PlainPath is written with slashes and must be redirected like the colon
  // paths.
  WritePrefs({"RecentFile1", Colon(Old("Playlists/Set.pls")),
              "LightShowFolder", Colon(Old("Lightshows")),
              "AudioFolder", Colon(Home("Music")),
              "Neighbour", Colon(Home("Applications Extra/Show.pls")),
              "PlainPath", Old("Lyric Files"),
              "ShowClock", "true"});
  // Taken before the run and compared after each of the two runs, to prove that the old folder is
  // only read.
  const auto oldBefore = Snapshot(Old(""));

  Migrate();

  // The announcement, once, before anything is copied.
  EXPECT_EQ(announcements, 1);
  EXPECT_FALSE(announcedAfterTheCopyBegan);

  // The documents are in the tree, sub-folders included.
  EXPECT_EQ(testsupport::ReadFile(Tree("Song Database")), "old database");
  EXPECT_EQ(testsupport::ReadFile(Tree("Device Library/Par64.dmx")), "0\n");
  EXPECT_EQ(testsupport::ReadFile(Tree("Help/001-Help System Introduction.html")), "<p>old help</p>");
  EXPECT_EQ(testsupport::ReadFile(Tree("Lightshows/Tour/Encore.lsh")), "encore show");
  EXPECT_EQ(testsupport::ReadFile(Tree("Hotkey Events/Next.htk")), "hotkeys");
  // All twelve folders are expected, including the three for which the older installation had
  // nothing.
  for (const char* folder : {"Device Library", "Help", "Configuration Files", "Lyric Files", "Lightshows",
                             "Scene Library", "Light Chases", "MIDI Sequences", "MIDI Events", "Hotkey Sequences",
                             "Hotkey Events", "Playlists"})
    EXPECT_TRUE(QFileInfo(Tree(folder)).isDir()) << folder;

  // Only the playlists were rewritten; other items of the folder were passed over.
  EXPECT_EQ(QDir(Tree("Playlists")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList{"Old Set.pls", "Set.pls"}));

  const QStringList set = Lines(Tree("Playlists/Set.pls"));
  ASSERT_EQ(set.size(), 2);
  EXPECT_EQ(set[0], "QRVNVersion4");
  const QString row = set[1];
  // A TAB follows each cell, so 22 TABs stand for columns 2 to 23.
  EXPECT_EQ(row.count('\t'), 22);
  EXPECT_EQ(Cell(row, 2), "Opener");
  // The old cell was empty, and an empty volume becomes 100. In the same way "+3" loses its sign
  // in column 8 and an empty column 9 becomes "On".
  EXPECT_EQ(Cell(row, 5), "100");
  EXPECT_EQ(PathOf(Cell(row, 6)), Home("Music/Song.mp3"));  // outside the old folder: the same file
  EXPECT_EQ(PathOf(Cell(row, 7)), Tree("Lightshows/Opener.lsh"));
  EXPECT_EQ(Cell(row, 8), "3");
  EXPECT_EQ(Cell(row, 9), "On");
  EXPECT_EQ(PathOf(Cell(row, 10)), Tree("MIDI Events/Start.mev"));
  EXPECT_EQ(PathOf(Cell(row, 11)), Tree("Hotkey Events/Next.htk"));
  for (int column = 12; column <= 15; ++column) EXPECT_EQ(Cell(row, column), "") << column;  // an audio song
  EXPECT_EQ(PathOf(Cell(row, 18)), Tree("Scene Library/Blackout.scn"));
  EXPECT_EQ(Cell(row, 19), "");  // its file no longer exists
  // The old cell held only "50,50"; it is replaced by a full set of sixteen values, not filled up.
  EXPECT_EQ(Cell(row, 21), Sixteen("100"));
  EXPECT_EQ(Cell(row, 22), "42,3,1,0");

  const QStringList older = Lines(Tree("Playlists/Old Set.pls"));
  ASSERT_EQ(older.size(), 2);
  EXPECT_EQ(older[0], "QRVNVersion4");
  EXPECT_EQ(Cell(older[1], 2), "Old Song");
  EXPECT_EQ(Cell(older[1], 5), "80");
  EXPECT_EQ(PathOf(Cell(older[1], 6)), Home("Music/Song.mp3"));
  EXPECT_EQ(PathOf(Cell(older[1], 7)), Tree("Lightshows/Tour/Encore.lsh"));
  EXPECT_EQ(Cell(older[1], 8), "-2");
  EXPECT_EQ(Cell(older[1], 9), "LoopGo");
  EXPECT_EQ(Cell(older[1], 11), "");
  // Ten fields went in and 22 cells came out.
  EXPECT_EQ(older[1].count('\t'), 22);

  // The preferences were rewritten and read again.
  EXPECT_EQ(PrefsStore::GetPrefString("RecentFile1", ""), Colon(Tree("Playlists/Set.pls")));
  // The key was written as LightShowFolder and is asked for here in other letters; the lookup
  // finds it all the same.
  EXPECT_EQ(PrefsStore::GetPrefFolderItem("LightshowFolder", {}).Path(), Tree("Lightshows"));
  EXPECT_EQ(PrefsStore::GetPrefString("AudioFolder", ""), Colon(Home("Music")));
  EXPECT_EQ(PrefsStore::GetPrefString("Neighbour", ""), Colon(Home("Applications Extra/Show.pls")));
  EXPECT_EQ(PrefsStore::GetPrefString("PlainPath", ""), Tree("Lyric Files"));
  EXPECT_TRUE(PrefsStore::GetPrefBoolean("ShowClock", false));
  // The checks before this one ask the store in memory; this one makes sure that the new path
  // reached the file.
  EXPECT_TRUE(QString::fromUtf8(testsupport::ReadFile(PrefsPath())).contains(Colon(Tree("Lightshows"))));
  EXPECT_TRUE(PrefsStore::GetPrefBoolean("V3.6Migration", false));
  EXPECT_EQ(PrefsStore::PrefFile().Path(), PrefsPath());

  EXPECT_EQ(Snapshot(Old("")), oldBefore);

  // A second run does nothing.
  const auto treeAfter = Snapshot(Tree(""));
  // Taken after the first run, so the comparison shows that the second run rewrites neither the
  // tree nor the preferences.
  const QByteArray prefsAfter = testsupport::ReadFile(PrefsPath());
  Migrate();
  EXPECT_EQ(announcements, 1);
  EXPECT_EQ(Snapshot(Tree("")), treeAfter);
  EXPECT_EQ(testsupport::ReadFile(PrefsPath()), prefsAfter);
  EXPECT_EQ(Snapshot(Old("")), oldBefore);
}

TEST_F(MigrationRun, ARepeatedRunNeverReplacesWhatTheTreeHolds) {
  // A start-up that stopped before the marker was written repeats the
  // migration; by then the user may have changed the copies.
  PrepareOlderInstallation();
  WritePrefs({});
  Migrate();
  testsupport::WriteFile("Documents/Quorvane/Lightshows/Opener.lsh", "edited since");
  testsupport::WriteFile("Documents/Quorvane/Playlists/Set.pls", "QRVNVersion4\nedited since\t\n");
  testsupport::WriteFile("Documents/Quorvane/Song Database", "newer database");
  // The one change that a repeated run is expected to undo, since the copy is missing and not
  // merely different.
  QFile::remove(Tree("Device Library/Par64.dmx"));
  // Clearing the marker puts the store in the state of a start-up that was cut short.
  PrefsStore::SetPrefBoolean("V3.6Migration", false);

  Migrate();

  // One announcement from each run: the marker alone decides, not the tree that is already there.
  EXPECT_EQ(announcements, 2);
  EXPECT_EQ(testsupport::ReadFile(Tree("Lightshows/Opener.lsh")), "edited since");
  EXPECT_EQ(testsupport::ReadFile(Tree("Playlists/Set.pls")), "QRVNVersion4\nedited since\t\n");
  EXPECT_EQ(testsupport::ReadFile(Tree("Song Database")), "newer database");
  // What is missing is copied again.
  EXPECT_EQ(testsupport::ReadFile(Tree("Device Library/Par64.dmx")), "0\n");
  EXPECT_TRUE(PrefsStore::GetPrefBoolean("V3.6Migration", false));
}

TEST_F(MigrationRun, HelpPagesAreCopiedOnlyIntoAnEmptyHelpFolder) {
  testsupport::WriteFile("Applications/Quorvane/Help/old.html", "old");
  // One page is enough to count as filled. The old page has another name and would overwrite
  // nothing, yet it must not be added.
  testsupport::WriteFile("Documents/Quorvane/Help/new.html", "new");
  WritePrefs({});
  Migrate();
  EXPECT_EQ(QDir(Tree("Help")).entryList(QDir::Files), QStringList{"new.html"});
}

TEST_F(MigrationRun, AnEmptyOlderFolderStillAnnouncesAndBuildsTheTree) {
  // The folder exists but is empty, which differs from no older installation at all: here the
  // whole migration runs.
  QDir().mkpath(Old(""));
  WritePrefs({});
  Migrate();
  EXPECT_EQ(announcements, 1);
  EXPECT_EQ(QDir(Tree("")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 12);
  EXPECT_FALSE(QFileInfo::exists(Tree("Song Database")));
  EXPECT_TRUE(PrefsStore::GetPrefBoolean("V3.6Migration", false));
}

TEST_F(MigrationRun, NoOlderInstallationNothingHappensNothingIsShown) {
  testsupport::WriteFile("Applications/Quorvane/Lightshows/Opener.lsh", "light show");
  // The two ways of having no older installation: no folder set, and a folder set that is not on
  // disk.
  for (const FolderItem& older : {FolderItem(), FolderItem(Home("Nowhere/Quorvane"))}) {
    // The first round leaves the marker in the store. Without the reset the second round would
    // stop at the marker and not reach the missing folder.
    PrefsStore::Reset();
    WritePrefs({"LightShowFolder", Colon(Old("Lightshows"))});
    const QByteArray prefsBefore = testsupport::ReadFile(PrefsPath());
    Main::OlderInstallationFolder = older;

    Migrate();

    EXPECT_EQ(announcements, 0);
    EXPECT_FALSE(QFileInfo::exists(Tree("")));
    // The file keeps its bytes although the marker reads as true below, so at this point the
    // marker is held in the store alone.
    EXPECT_EQ(testsupport::ReadFile(PrefsPath()), prefsBefore);
    EXPECT_EQ(PrefsStore::GetPrefString("LightShowFolder", ""), Colon(Old("Lightshows")));
    // Found to have nothing to migrate: not looked for again.
    EXPECT_TRUE(PrefsStore::GetPrefBoolean("V3.6Migration", false));
  }
}

TEST_F(MigrationRun, TheMarkerStopsItEvenWithAnOlderFolder) {
  PrepareOlderInstallation();
  // The value is in capitals, and the marker must still read as true. A full older installation is
  // present, so only the marker can hold the run back.
  WritePrefs({"V3.6Migration", "TRUE"});
  Migrate();
  EXPECT_EQ(announcements, 0);
  EXPECT_FALSE(QFileInfo::exists(Tree("")));
}

TEST_F(MigrationRun, FilesArePointedIntoTheTreeOnlyFromInsideTheOldFolder) {
  // A path moves only if it starts with the old folder as a whole, letter case aside. "Quorvane
  // Extras" merely begins with the same name, and the /elsewhere path holds the old folder in its
  // middle, so both stay.
  const std::pair<QString, QString> cases[] = {
      {Old("Lightshows/Opener.lsh"), Tree("Lightshows/Opener.lsh")},
      {Old(""), Tree("")},
      {Home("applications/QUORVANE/Lightshows/Opener.lsh"), Tree("Lightshows/Opener.lsh")},
      {Home("Applications/Quorvane Extras/x.lsh"), Home("Applications/Quorvane Extras/x.lsh")},
      {Home("Music/Song.mp3"), Home("Music/Song.mp3")},
      {QStringLiteral("/elsewhere") + Old("x.lsh"), QStringLiteral("/elsewhere") + Old("x.lsh")},
  };
  // Tree("") ends in a slash that the returned path lacks; cleanPath removes it from the expected
  // side.
  for (const auto& [from, to] : cases)
    EXPECT_EQ(app.ConvertFileFromAppsToDocsFolder(FolderItem(from)).Path(), QDir::cleanPath(to)) << from.toStdString();
  EXPECT_TRUE(app.ConvertFileFromAppsToDocsFolder(FolderItem()).IsNull());
  // No migration has run in this test, so it is the conversion of a path that created the tree's
  // folder.
  EXPECT_TRUE(QFileInfo(Tree("")).isDir());
}

TEST(MigrationText, PathPrefixesAreReplacedOnlyAsWholePaths) {
  const QString from = QStringLiteral("/:home:me:Applications");
  const QString to = QStringLiteral("/:home:me:Documents");
  // A match must begin where a path can begin, such as at the start of a line or after "=" or ",",
  // and must end at a separator or at the end of the line. Letter case is ignored, and the new
  // prefix goes in with its own spelling.
  const std::pair<const char*, const char*> cases[] = {
      {"/:home:me:Applications:Quorvane:Set.pls", "/:home:me:Documents:Quorvane:Set.pls"},
      {"A\n/:HOME:me:applications\nB\n/:home:me:Applications:x\n", "A\n/:home:me:Documents\nB\n/:home:me:Documents:x\n"},
      {"/:home:me:Applications Extra:x", "/:home:me:Applications Extra:x"},
      {"/:mnt/:home:me:Applications:x", "/:mnt/:home:me:Applications:x"},
      {"list=/:home:me:Applications:a,/:home:me:Applications:b", "list=/:home:me:Documents:a,/:home:me:Documents:b"},
      {"", ""},
  };
  for (auto [text, expected] : cases)
    EXPECT_EQ(Migration::ReplacePathPrefix(text, from, to, ':'), QString::fromUtf8(expected)) << text;
  // Documents inside the old folder: paths already there stay.
  EXPECT_EQ(Migration::ReplacePathPrefix("/home/me/Documents/x\n/home/me/y\n", "/home/me", "/home/me/Documents", '/'),
            "/home/me/Documents/x\n/home/me/Documents/y\n");
}

TEST(MigrationText, PlaylistVersions) {
  // The whole line must be the header, letter case aside, so one extra TAB makes it unknown.
  // Everything unknown counts as 1, the version 4 header included, because only 2 and 3 mark older
  // files.
  const std::pair<const char*, int> cases[] = {{"QRVNVersion2", 2}, {"qrvnversion3", 3}, {"QRVNVersion4", 1},
                                               {"QRVNVersion", 1},  {"", 1},             {"QRVNVersion3\t", 1}};
  for (auto [line, version] : cases) EXPECT_EQ(Migration::PlaylistVersion(line), version) << line;
}

class PlaylistConversion : public MigrationRun {
 protected:
  void SetUp() override {
    // The base sets the older installation folder, which the conversion needs to work out where
    // the new file goes.
    MigrationRun::SetUp();
    QDir().mkpath(Old("Playlists"));
    // No whole run builds the tree in these tests, so the target folder is made by hand.
    QDir().mkpath(Tree("Playlists"));
  }
  // Converts a file of this content and returns the new file's lines.
  QStringList Convert(const QByteArray& content) {
    // Each call gets a new name, P1.pls, P2.pls and so on. With a repeated name the earlier result
    // in the tree would be kept, and the test would read that one.
    const QString name = QStringLiteral("P%1.pls").arg(++count_);
    testsupport::WriteFile("Applications/Quorvane/Playlists/" + name, content);
    app.ConvertPlaylistFromAppsToDocsFolder(FolderItem(Old("Playlists/" + name)));
    return Lines(Tree("Playlists/" + name));
  }
  int count_ = 0;
};

TEST_F(PlaylistConversion, HeadersAndEmptyFiles) {
  // The new header is written even when there is no song, and a header without a line break or
  // with a Windows one is recognised too.
  const std::pair<QByteArray, QStringList> cases[] = {
      {"", {"QRVNVersion4"}},
      {"QRVNVersion3\n", {"QRVNVersion4"}},
      {"QRVNVersion2", {"QRVNVersion4"}},
      {"qrvnversion3\r\n", {"QRVNVersion4"}},
  };
  for (const auto& [content, lines] : cases) EXPECT_EQ(Convert(content), lines) << content.toStdString();

  // Without a known header the first line is already a song.
  const QStringList tagless = Convert("First\t\t\t\t\nSecond\t\n");
  ASSERT_EQ(tagless.size(), 3);
  EXPECT_EQ(Cell(tagless[1], 2), "First");
  EXPECT_EQ(Cell(tagless[2], 2), "Second");
  // To the conversion this header is not one of the old ones, so the line is carried over as a
  // song and the file grows to three lines.
  const QStringList newer = Convert("QRVNVersion4\nSong\t\n");
  ASSERT_EQ(newer.size(), 3);
  EXPECT_EQ(Cell(newer[1], 2), "QRVNVersion4");
}

TEST_F(PlaylistConversion, CellDefaultsAndRowLength) {
  struct Case {
    const char* vol;
    const char* tun;
    const char* stop;
    const char* vol2;
    const char* tun2;
    const char* stop2;
  };
  // Only an empty volume becomes 100; "0" stays 0. The tuning keeps the number at its start, so
  // "1.5x" gives 1.5 and "abc" gives 0.
  const Case cases[] = {
      {"", "+3", "", "100", "3", "On"},
      {"75", "-2", "LoopGo", "75", "-2", "LoopGo"},
      {"0", "abc", "Off", "0", "0", "Off"},
      {"100", "", "On", "100", "0", "On"},
      {"50", "1.5x", "LoopStop", "50", "1.5", "LoopStop"},
  };
  for (const Case& c : cases) {
    // Eight cells fill columns 2 to 9, which puts the three values under test in columns 5, 8 and
    // 9.
    const QStringList lines = Convert("QRVNVersion3\n" + Row({"S", "", "", c.vol, "", "", c.tun, c.stop}));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(Cell(lines[1], 5), c.vol2);
    EXPECT_EQ(Cell(lines[1], 8), c.tun2);
    EXPECT_EQ(Cell(lines[1], 9), c.stop2);
    EXPECT_EQ(lines[1].count('\t'), 22);
    EXPECT_EQ(Cell(lines[1], 21), Sixteen("100"));
  }

  // Cells beyond column 32 are dropped; 22 cells are always written.
  QStringList many;
  // Each cell holds its own column number, 2 to 41, so a cell that moved to another column would
  // show at once.
  for (int i = 0; i < 40; ++i) many << QString::number(i + 2);
  const QStringList lines = Convert("QRVNVersion3\n" + Row(many));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[1].count('\t'), 22);
  EXPECT_EQ(Cell(lines[1], 23), "23");
  EXPECT_EQ(Cell(lines[1], 16), "16");
}

TEST_F(PlaylistConversion, OlderPathsBecomeReferencesOnlyInShortRowsOfOldVersions) {
  testsupport::WriteFile("Applications/Quorvane/Lightshows/Show.lsh", "x");
  const QString path = Old("Lightshows/Show.lsh");
  // Version 2 with 22 fields: paths. Version 3: already references, so a path
  // there resolves to nothing and is emptied. Version 2 with 23 fields: also
  // references.
  QStringList cells(22);
  cells[0] = "S";
  // Index 5 is column 7, the light show. With no TAB at the end the 22 cells make 22 fields, with
  // one they make 23, and `Row`'s second argument picks the case.
  cells[5] = path;
  EXPECT_EQ(PathOf(Cell(Convert("QRVNVersion2\n" + Row(cells, false))[1], 7)), Tree("Lightshows/Show.lsh"));
  EXPECT_EQ(Cell(Convert("QRVNVersion3\n" + Row(cells, false))[1], 7), "");
  EXPECT_EQ(Cell(Convert("QRVNVersion2\n" + Row(cells, true))[1], 7), "");
  // Tagless (version 1): line 1 is this row.
  EXPECT_EQ(PathOf(Cell(Convert(Row(cells, false))[1], 7)), Tree("Lightshows/Show.lsh"));
  // A relative path names no file.
  cells[5] = "Lightshows/Show.lsh";
  EXPECT_EQ(Cell(Convert("QRVNVersion2\n" + Row(cells, false))[1], 7), "");
}

TEST_F(PlaylistConversion, MidiSongsGetFreshChannelSettings) {
  const QString tune = Home("Music/Tune.mid");
  // QFile::copy does not create the folder it copies into, and it would fail without this.
  QDir().mkpath(Home("Music"));
  ASSERT_TRUE(QFile::copy(testsupport::SharedFixture("midi/test-all-gm-sounds.mid"), tune));
  // The song must be a real MIDI file: for the audio song in the whole-run test columns 12 to 15
  // come out empty, while here they are filled. The short lists given for those columns are there
  // to be replaced.
  const QStringList lines = Convert("QRVNVersion3\n" +
                                    Row({"Tune", "", "", "90", Ref(tune), "", "+0", "On", "", "", "0,0,1", "7,7",
                                         "9,9", "3,3", "1", "2", "", "", "", "80,80", "", ""}));
  ASSERT_EQ(lines.size(), 2);
  const QString row = lines[1];
  EXPECT_EQ(PathOf(Cell(row, 6)), tune);
  EXPECT_EQ(Cell(row, 12), Sixteen("1"));
  EXPECT_EQ(Cell(row, 15), Sixteen("0"));
  // The values themselves are left open. There must be sixteen, and column 14 must repeat them
  // although the old cells differed, "7,7" and "9,9".
  EXPECT_EQ(Cell(row, 13).split(',').size(), 16);
  EXPECT_EQ(Cell(row, 14), Cell(row, 13));
  EXPECT_EQ(Cell(row, 21), Sixteen("100"));
  // Columns 16 and 17 are not channel lists and pass through unchanged.
  EXPECT_EQ(Cell(row, 16), "1");
  EXPECT_EQ(Cell(row, 17), "2");
}

TEST_F(PlaylistConversion, NothingIsWrittenForWhatCannotBeConverted) {
  // A playlist of that name in the tree is kept.
  testsupport::WriteFile("Documents/Quorvane/Playlists/Mine.pls", "QRVNVersion4\nmine\t\n");
  testsupport::WriteFile("Applications/Quorvane/Playlists/Mine.pls", "QRVNVersion3\nolder\t\n");
  app.ConvertPlaylistFromAppsToDocsFolder(FolderItem(Old("Playlists/Mine.pls")));
  EXPECT_EQ(testsupport::ReadFile(Tree("Playlists/Mine.pls")), "QRVNVersion4\nmine\t\n");

  // A file outside the older installation would be pointed at itself: untouched.
  const QString outside = testsupport::WriteFile("Elsewhere/Set.pls", "QRVNVersion3\nsong\t\n");
  // Source and target would be the same path here, so a conversion would overwrite the user's own
  // file.
  app.ConvertPlaylistFromAppsToDocsFolder(FolderItem(outside));
  EXPECT_EQ(testsupport::ReadFile(outside), "QRVNVersion3\nsong\t\n");

  // No file, a folder, a missing file.
  QDir().mkpath(Old("Playlists/Folder.pls"));
  for (const FolderItem& item : {FolderItem(), FolderItem(Old("Playlists/Folder.pls")),
                                 FolderItem(Old("Playlists/Missing.pls"))})
    app.ConvertPlaylistFromAppsToDocsFolder(item);
  // Mine.pls was put there by the test, so a list with just that name shows that none of the three
  // items left a file or folder behind.
  EXPECT_EQ(QDir(Tree("Playlists")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Mine.pls"});
}

}  // namespace
