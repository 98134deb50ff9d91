// The four built-in views of the song library, and the button-layout row
// arithmetic they rely on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <cstdio>
#include <string>
#include <memory>

#include "app/util/MP3Info.h"
#include "app/ui/AudioFolderWindow.h"
#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/util/SystemFacts.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "platform/media/Movie.h"
#include "playlist/DatabaseModule.h"
#include "playlist/LibraryScan.h"
#include "playlist/SongWrites.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SongDatabase.h"
#include "tests/playlist/ui/SongLibraryFixture.h"
#include "tests/support/LockingProgram.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/SongRecordWrites.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/buttonview/ButtonViewLayout.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;
namespace db = DatabaseModule;
namespace col = PlaylistRow;


namespace {

// Where a song is opened, on whichever thread.
constexpr char kOpening[] = "platform::media::Movie::Open";

FolderItem Song(const QString& relativePath) { return songfiles::WriteSong(relativePath, 0.5); }

class LibraryViews : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    audio = songlibrary::Fresh();
    ASSERT_TRUE(db::SongDatabase());
    window = std::make_unique<RunWindow>();
    GlobalMethods::PlayListEditor = window.get();
    // The tests choose which list is shown; choosing must not switch playlists.
    window->PlayListLibraryList->Change = nullptr;
    window->PlayListLibraryList->DeleteAllRows();
    for (const char* name : {"All Songs in Library", "All Audio in Library", "All MIDI in Library",
                             "Top 25 Most Played", "Show"})
      window->PlayListLibraryList->AddRow(QString::fromLatin1(name));
  }
  void TearDown() override { window.reset(); }
  // Builds the view of library row 0-3 the way selecting that row does.
  void Build(int libraryRow) {
    window->PlayListLibraryList->SetListIndex(libraryRow);
    switch (libraryRow) {
      case 0: window->AddEntireLibraryToPlayList(); break;
      case 1: window->AddAllAudioFilesToPlaylist(); break;
      case 2: window->AddAllMIDIFilesToPlaylist(); break;
      default: window->AddTop25FilesToPlaylist(); break;
    }
    // A view built from a scan stands once its last turn has run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->LibraryViewBeingBuilt(); }, 60000));
  }
  // The song files below the audio folder that the window's thread opened
  // or read while `calls` recorded, one line for each (a look at a file's
  // state is no reading of it).
  QStringList SongFilesReadHere(const testsupport::FileCalls& calls) const {
    const std::string songs = audio.Path().toStdString() + "/";
    const QString report = QString::fromStdString(
        calls.Report([&](const std::string& path) { return path.rfind(songs, 0) == 0; }));
    QStringList read;
    for (const QString& line : report.split(QLatin1Char('\n')))
      if (!line.startsWith(QLatin1Char(' ')) &&
          (line.contains(QLatin1String(" x open ")) || line.contains(QLatin1String(" x read "))))
        read << line;
    return read;
  }
  // How often a file of these bytes is opened by one opening as a movie:
  // what a song read once costs (here on the test's thread, from a copy
  // outside the audio folder). Only the opens inside an opening count: a
  // look at a file's kind is no reading of the song.
  static int OpensOfOneOpening(const QByteArray& bytes) {
    const QString copy = testsupport::WriteFile(QStringLiteral("Elsewhere/Copy"), bytes);
    testsupport::FileOpenings opens(copy.toStdString(), kOpening);
    EXPECT_TRUE(opens.IsWatching());
    platform::media::Movie::Open(copy);
    return opens.Count();
  }
  // A reading of the file more makes as many opens again as a whole one.
  static bool OpenedOnce(int opens, int one) { return opens > 0 && opens == one; }
  // Builds All Songs from a scan, as the first start does; gives the song
  // files the window's thread opened or read meanwhile.
  QStringList BuildFromScanReadingHere() {
    testsupport::FileCalls calls;
    Build(0);
    calls.Stop();
    return SongFilesReadHere(calls);
  }
  platform::ListBox& Playlist() { return *window->Playlist; }
  QString Cell(int row, int column) { return window->Playlist->Cell(row, column); }
  QStringList Column(int column) {
    QStringList cells;
    for (int row = 0; row < Playlist().ListCount(); ++row) cells << Cell(row, column);
    return cells;
  }

  FolderItem audio;
  Main app;
  std::unique_ptr<RunWindow> window;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

TEST_F(LibraryViews, ScannedViewsTakeTheirKindsOfFile) {
  const struct {
    QStringList files;
    int libraryRow;
    QStringList titles;
  } cases[] = {
      {{"Deep/Down/Only.wav", "notes.txt"}, 0, {"Only"}},
      {{"a.mid", "b.mid"}, 1, {}},
      {{"a.mid", "b.mid"}, 2, {"a", "b"}},
      {{"x.wav", "y.mid", "z.aiff"}, 1, {"x", "z"}},
      {{"x.wav", "y.mid", "z.aiff"}, 2, {"y"}},
      {{"x.wav", "y.mid", "z.aiff"}, 0, {"x", "y", "z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.files.join(" ") + " view " + QString::number(c.libraryRow)).toStdString());
    QDir(audio.Path()).removeRecursively();
    audio.CreateAsFolder();
    for (const QString& file : c.files) {
      if (file.endsWith(QLatin1String(".txt")))
        testsupport::WriteFile("Music/" + file, "text");
      else
        Song("Music/" + file);
    }
    window->PlaylistFilename = FolderItem(testsupport::WriteFile(QStringLiteral("Old.pls"), "QRVNVersion4\n"));
    Build(c.libraryRow);
    EXPECT_TRUE(window->PlaylistFilename.IsNull());
    EXPECT_EQ(Column(col::Song), c.titles);
    QStringList layouts;
    for (int i = 1; i <= c.titles.size(); ++i) layouts << QStringLiteral("42,3,%1,0").arg(i);
    EXPECT_EQ(Column(col::ButtonViewConfig), layouts);
    EXPECT_EQ(Playlist().ListIndex(), c.titles.isEmpty() ? -1 : 0);
    EXPECT_FALSE(window->WindowNeedsSaving);
  }
}

// Songs of the audio folder whose names another system wrote in Latin-1 are
// not in the scanned views; building one says how many were left out.
TEST_F(LibraryViews, ScannedViewsCountTheSongsWhoseNamesCannotBeRead) {
  const FolderItem song = Song(QStringLiteral("Music/Song.wav"));
  const std::string base = QFile::encodeName(audio.Path()).toStdString();
  ASSERT_TRUE(QFile::copy(song.Path(), audio.Path() + QStringLiteral("/copy")));
  ASSERT_EQ(std::rename((base + "/copy").c_str(), (base + "/Caf\xe9.wav").c_str()), 0);
  for (int libraryRow : {0, 1}) {
    SCOPED_TRACE(libraryRow);
    responder->shown.clear();
    Build(libraryRow);
    EXPECT_EQ(Column(col::Song), QStringList{"Song"});
    EXPECT_EQ(responder->ShownTexts(),
              (QStringList{"Could not add 1 file.", "1 file was left out because its name cannot be read."}));
  }
  // Without such names nothing is said.
  ASSERT_EQ(std::remove((base + "/Caf\xe9.wav").c_str()), 0);
  responder->shown.clear();
  Build(0);
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(LibraryViews, NoAudioFolderGivesAnEmptyView) {
  Song(QStringLiteral("Music/Song.wav"));
  GlobalMethods::TheAudioFolder = FolderItem();
  Build(0);
  EXPECT_EQ(Playlist().ListCount(), 0);
}

// A view is built while the show's loops go on (the rows come in turns of
// the event loop), and an "OK for All" holds for one build only.
TEST_F(LibraryViews, BuildLeavesTheLoopsRunningAndForgetsOkForAll) {
  Song(QStringLiteral("Music/Song.wav"));
  for (int volumeCheck : {platform::Timer::ModeOff, platform::Timer::ModeMultiple}) {
    SCOPED_TRACE(volumeCheck);
    window->MainEventLoop->SetPeriod(5);
    window->MainEventLoop->SetMode(platform::Timer::ModeMultiple);
    window->SystemVolumeCheck->SetMode(volumeCheck);
    window->SubstituteAllFiles = true;
    int modeWhileAdding = -1;
    Playlist().Change = [&] { modeWhileAdding = window->MainEventLoop->Mode(); };
    Build(0);
    EXPECT_EQ(Playlist().ListCount(), 1);
    EXPECT_EQ(modeWhileAdding, platform::Timer::ModeMultiple);  // row 0 is selected inside the build
    EXPECT_FALSE(window->SubstituteAllFiles);
    EXPECT_EQ(window->MainEventLoop->Mode(), platform::Timer::ModeMultiple);
    EXPECT_EQ(window->MainEventLoop->Period(), 5);
    EXPECT_EQ(window->SystemVolumeCheck->Mode(), volumeCheck);
    Playlist().Change = nullptr;
  }
}

TEST_F(LibraryViews, StoredLayoutsComeBackAndAClaimedPositionGoesToTheFirst) {
  for (const char* name : {"a", "b", "c", "d"}) Song(QStringLiteral("Music/%1.wav").arg(QLatin1String(name)));
  Build(0);  // all new: default layouts 1-4
  ASSERT_EQ(Column(col::ButtonViewConfig), (QStringList{"42,3,1,0", "42,3,2,0", "42,3,3,0", "42,3,4,0"}));
  // a and b both store position 3, c stores 7, d stores no position.
  const QStringList stored = {"65,4,3,2", "65,4,3,1", "65,4,7,5", "65,4"};
  std::vector<QStringList> rows;
  for (int row = 0; row < 4; ++row) {
    Playlist().SetCell(row, col::ButtonViewConfig, stored[row]);
    rows.push_back(Playlist().RowCells(row));
  }
  ASSERT_TRUE(testsupport::WriteViewLayout(0, rows));

  Build(0);
  EXPECT_EQ(Column(col::ButtonViewConfig), (QStringList{"65,4,3,2", "65,4,8,0", "65,4,7,5", "65,4,9,0"}));
  // Another view keeps layouts of its own.
  Build(1);
  EXPECT_EQ(Column(col::ButtonViewConfig), (QStringList{"42,3,1,0", "42,3,2,0", "42,3,3,0", "42,3,4,0"}));
}

TEST_F(LibraryViews, FileThatGivesNoRowLeavesTheRowBeforeItAlone) {
  Song(QStringLiteral("Music/a.wav"));
  Build(0);
  ASSERT_EQ(Playlist().ListCount(), 1);
  Playlist().SetCell(0, col::ButtonViewConfig, QStringLiteral("42,3,7,0"));
  ASSERT_TRUE(testsupport::WriteViewLayout(0, {Playlist().RowCells(0)}));
  testsupport::WriteFile(QStringLiteral("Music/b.wav"), "not audio");
  Build(0);
  ASSERT_EQ(Playlist().ListCount(), 1);
  EXPECT_EQ(Cell(0, col::ButtonViewConfig), "42,3,7,0");
}

TEST_F(LibraryViews, Top25KeepsTheMostPlayedAndTies) {
  auto descending = [](int from, int count) {
    std::vector<int> counts;
    for (int i = 0; i < count; ++i) counts.push_back(from - i);
    return counts;
  };
  std::vector<int> ties = descending(40, 23);  // 40..18
  for (int i = 0; i < 5; ++i) ties.push_back(5);  // 24th to 28th
  ties.push_back(1);
  ties.push_back(0);
  const struct {
    const char* name;
    std::vector<int> counts;  // play counts in file order
    int rows;
    int lowestKept;
  } cases[] = {
      {"30 down to 1", descending(30, 30), 25, 6},
      {"ties at the 25th", ties, 28, 5},
      {"20 songs", descending(20, 20), 20, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db::CloseDatabase();
    QFile::remove(db::SongDatabaseFile().Path());
    db::CreateNewDatabase();
    db::OpenDatabase();
    QDir(audio.Path()).removeRecursively();
    audio.CreateAsFolder();
    // Reversed in the file list, so the sort has work to do.
    const int n = int(c.counts.size());
    for (int i = 0; i < n; ++i) Song(QStringLiteral("Music/Song%1.wav").arg(n - 1 - i, 2, 10, QLatin1Char('0')));
    Build(0);
    ASSERT_EQ(Playlist().ListCount(), n);
    for (int row = 0; row < n; ++row) {
      const int index = Cell(row, col::Song).mid(4).toInt();
      Playlist().SetCell(row, col::Count, QString::number(c.counts[size_t(n - 1 - index)]));
      db::SaveCountAndDateToDatabase(row);
    }

    Build(3);

    ASSERT_EQ(Playlist().ListCount(), c.rows);
    for (int row = 0; row < c.rows; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(Cell(row, col::SavedSortOrder), QString::number(row + 1));
      EXPECT_EQ(Cell(row, col::ButtonViewConfig), QStringLiteral("42,3,%1,0").arg(row + 1));
      if (row > 0) {
        EXPECT_GE(Cell(row - 1, col::Count).toInt(), Cell(row, col::Count).toInt());
      }
    }
    EXPECT_EQ(Cell(0, col::Count).toInt(), c.counts.front());
    EXPECT_EQ(Cell(c.rows - 1, col::Count).toInt(), c.lowestKept);
    EXPECT_EQ(Playlist().SortedColumn(), col::Count);
    EXPECT_EQ(Playlist().ColumnSortDirection(col::Count), platform::ListBox::SortDescending);
    EXPECT_EQ(Playlist().ListIndex(), 0);
  }
}

// The Top 25 view is built from the library scan as the other views are:
// the window's thread opens no song file for it (here a song new to the
// library since the last view, whose length is read through the file), the
// window answers while the rows come, and the rows are the ranking's.
TEST_F(LibraryViews, Top25IsBuiltFromTheScanOffTheWindowsThread) {
  for (int i = 0; i < 30; ++i) Song(QStringLiteral("Music/Song%1.wav").arg(i, 2, 10, QLatin1Char('0')));
  Build(0);
  ASSERT_EQ(Playlist().ListCount(), 30);
  for (int row = 0; row < 30; ++row) {
    Playlist().SetCell(row, col::Count, QString::number(row + 1));  // Song29 played most
    db::SaveCountAndDateToDatabase(row);
  }
  db::FlushSongWrites();
  // Added since: never played, so not among the 25, but the view reads it.
  const FolderItem added = Song(QStringLiteral("Music/New.wav"));
  testsupport::FileOpenings addedOpens(added.Path().toStdString(), kOpening);
  ASSERT_TRUE(addedOpens.IsWatching());

  testsupport::FileCalls calls;
  window->PlayListLibraryList->SetListIndex(3);
  window->AddTop25FilesToPlaylist();
  EXPECT_TRUE(window->LibraryViewBeingBuilt()) << "the window's thread built the view at once";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->LibraryViewBeingBuilt(); }, 60000));
  calls.Stop();
  EXPECT_EQ(SongFilesReadHere(calls), QStringList());

  ASSERT_EQ(Playlist().ListCount(), 25);
  for (int row = 0; row < 25; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Cell(row, col::Song), QStringLiteral("Song%1").arg(29 - row, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(Cell(row, col::Count).toInt(), 30 - row);
    EXPECT_EQ(Cell(row, col::SavedSortOrder), QString::number(row + 1));
    EXPECT_EQ(Cell(row, col::ButtonViewConfig), QStringLiteral("42,3,%1,0").arg(row + 1));
  }
  EXPECT_EQ(Playlist().ListIndex(), 0);
  // The new song went into the library all the same.
  EXPECT_TRUE(db::IsSongInDatabase(added));
  const int one = OpensOfOneOpening(testsupport::ReadFile(added.Path()));
  EXPECT_TRUE(OpenedOnce(addedOpens.Count(), one)) << addedOpens.Count() << " opens, one reading " << one;
  EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join(" | ").toStdString();
}

// The views the user chooses (the library's rows, the preferences' change of
// the audio folder: each calls one of these) are built from the scan as the
// first start's is: the window's thread opens and reads no song file (here a
// song new to the library, of the view's kind, and the songs known since the
// view before), the view is not there at once, and its rows are the view's.
TEST_F(LibraryViews, ChosenViewsAreBuiltFromTheScanOffTheWindowsThread) {
  Song(QStringLiteral("Music/Known.wav"));
  Song(QStringLiteral("Music/Known.mid"));
  Build(0);
  ASSERT_EQ(Playlist().ListCount(), 2);
  db::FlushSongWrites();
  const struct {
    int libraryRow;
    const char* newSong;
    QStringList titles;
  } cases[] = {
      {0, "Music/New0.wav", {"Known", "Known", "New0"}},
      {1, "Music/New1.aiff", {"Known", "New0", "New1"}},
      {2, "Music/New2.mid", {"Known", "New2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.libraryRow);
    const FolderItem added = Song(QLatin1String(c.newSong));
    testsupport::FileCalls calls;
    window->PlayListLibraryList->SetListIndex(c.libraryRow);
    switch (c.libraryRow) {
      case 0: window->AddEntireLibraryToPlayList(); break;
      case 1: window->AddAllAudioFilesToPlaylist(); break;
      default: window->AddAllMIDIFilesToPlaylist(); break;
    }
    EXPECT_TRUE(window->LibraryViewBeingBuilt()) << "the window's thread built the view at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->LibraryViewBeingBuilt(); }, 60000));
    calls.Stop();
    EXPECT_EQ(SongFilesReadHere(calls), QStringList());
    EXPECT_EQ(Column(col::Song), c.titles);
    EXPECT_EQ(Playlist().ListIndex(), 0);
    EXPECT_TRUE(db::IsSongInDatabase(added));
    db::FlushSongWrites();
  }
  EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join(" | ").toStdString();
}

// A file of a song's kind that the scan could not open gives no row, and
// the window's thread does not open it again (nor the songs that open).
TEST_F(LibraryViews, AFileTheScanCouldNotOpenIsNotOpenedAgainOnTheWindowsThread) {
  Song(QStringLiteral("Music/a.wav"));
  testsupport::FileOpenings unplayableOpens(
      testsupport::WriteFile(QStringLiteral("Music/b.wav"), "not audio").toStdString(), kOpening);
  ASSERT_TRUE(unplayableOpens.IsWatching());
  Song(QStringLiteral("Music/c.wav"));
  EXPECT_EQ(BuildFromScanReadingHere(), QStringList());
  const int one = OpensOfOneOpening("not audio");
  EXPECT_TRUE(OpenedOnce(unplayableOpens.Count(), one)) << unplayableOpens.Count() << " opens, one reading " << one;
  EXPECT_EQ(Column(col::Song), (QStringList{"a", "c"}));
  EXPECT_EQ(Column(col::SongLength), (QStringList{"0.5", "0.5"}));
  EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join(" | ").toStdString();
}

// A MIDI song new to the library is read by the scan whole, its instruments
// too: the window's thread reads nothing of it, and its row holds what its
// file gives, as a song added to a playlist gets.
TEST_F(LibraryViews, ANewMIDISongsInstrumentsAreReadByTheScan) {
  Song(QStringLiteral("Music/Groove.mid"));
  Song(QStringLiteral("Music/Opener.wav"));
  EXPECT_EQ(BuildFromScanReadingHere(), QStringList());
  ASSERT_EQ(Column(col::Song), (QStringList{"Groove", "Opener"}));
  const QString programs = QStringLiteral("5,-1,-1,-1,-1,-1,-1,-1,-1,0,-1,-1,-1,-1,-1,-1");
  EXPECT_EQ(Cell(0, col::MIDITrackEnableString), QStringList(16, QStringLiteral("1")).join(','));
  EXPECT_EQ(Cell(0, col::OriginalMIDIInstrumentString), programs);
  EXPECT_EQ(Cell(0, col::ModifiedMIDIInstrumentString), programs);
  EXPECT_EQ(Cell(0, col::MIDITransposeString), QStringList(16, QStringLiteral("0")).join(','));
  EXPECT_EQ(Cell(0, col::FileTypeString), "MIDI");
  for (int c = col::MIDITrackEnableString; c <= col::MIDITransposeString; ++c) EXPECT_EQ(Cell(1, c), "") << c;
}

// So is a new MP3 song, its tags too: its row takes the genre and artist its
// tag names, as a song added to a playlist gets.
TEST_F(LibraryViews, ANewMP3SongsTagsAreReadByTheScan) {
  if (mediatest::MakeMp3(4410, 44100).isEmpty()) GTEST_SKIP() << "no MP3 encoder";
  Song(QStringLiteral("Music/Tagged.mp3"));
  MP3Info::CreateGenreArray();  // as the program's start does
  Song(QStringLiteral("Music/Untagged.wav"));
  EXPECT_EQ(BuildFromScanReadingHere(), QStringList());
  ASSERT_EQ(Column(col::Song), (QStringList{"Tagged", "Untagged"}));
  EXPECT_EQ(Column(col::Artist), (QStringList{"The Band", ""}));
  EXPECT_EQ(Column(col::Category), (QStringList{"Rock", ""}));
}

// --- the button-layout row arithmetic --------------------------------------------

std::unique_ptr<platform::ListBox> PlaylistWithLayouts(const QStringList& layouts) {
  auto list = std::make_unique<platform::ListBox>(nullptr, col::ColumnCount);
  for (const QString& layout : layouts) {
    QStringList row;
    for (int c = 0; c < col::ColumnCount; ++c) row << QString();
    row[col::Song] = QStringLiteral("Song %1").arg(list->ListCount() + 1);
    row[col::ButtonViewConfig] = layout;
    list->AddRow(row);
  }
  return list;
}

QStringList Layouts(const platform::ListBox& list) {
  QStringList layouts;
  for (int row = 0; row < list.ListCount(); ++row) layouts << list.Cell(row, col::ButtonViewConfig);
  return layouts;
}

TEST(ButtonLayoutRows, MissingLayoutsContinueAfterTheHighestPosition) {
  const struct {
    QStringList before, after;
  } cases[] = {
      {{"", "65,4,3,1", "", ""}, {"65,4,4,0", "65,4,3,1", "65,4,5,0", "65,4,6,0"}},
      {{"", "", ""}, {"42,3,1,0", "42,3,2,0", "42,3,3,0"}},
      {{"abc", "", ""}, {"abc", "42,3,1,0", "42,3,2,0"}},
      {{"0,0,5,1", ""}, {"0,0,5,1", "42,3,6,0"}},
      {{"30,2", "", "12,1,9,3"}, {"30,2", "30,2,10,0", "12,1,9,3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.join("|").toStdString());
    const auto list = PlaylistWithLayouts(c.before);
    ButtonViewLayout::FillMissingLayouts(*list, "42", "3", "0");
    EXPECT_EQ(Layouts(*list), c.after);
    // The same fill in steps, as a large view's build takes it over turns:
    // a step writes one row at most.
    const auto stepped = PlaylistWithLayouts(c.before);
    ButtonViewLayout::MissingLayoutFill fill("42", "3", "0");
    QStringList before = Layouts(*stepped);
    for (int step = 0; fill.Step(*stepped); ++step) {
      ASSERT_LT(step, 4 * c.before.size()) << "the fill never ends";
      const QStringList now = Layouts(*stepped);
      int written = 0;
      for (int row = 0; row < now.size(); ++row) written += now[row] != before[row] ? 1 : 0;
      EXPECT_LE(written, 1);
      before = now;
    }
    EXPECT_EQ(Layouts(*stepped), c.after);
  }
}

TEST(ButtonLayoutRows, FieldsOfALayout) {
  const struct {
    QString layout;
    int n;
    QString field;
    qint32 number;
  } cases[] = {
      {"42,3,17,2", 1, "42", 42},   {"42,3,17,2", 3, "17", 17}, {"42,3,17,2", 4, "2", 2},
      {"42,3,17,2", 5, "", 0},      {"42,3,17,2", 0, "", 0},    {"", 1, "", 0},
      {",,5", 3, "5", 5},           {",,5", 2, "", 0},          {"65,4", 3, "", 0},
      {"30x,2,9y,1", 1, "30x", 30}, {"42,3,9y,1", 3, "9y", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.layout + " field " + QString::number(c.n)).toStdString());
    EXPECT_EQ(ButtonViewLayout::Field(c.layout, c.n), c.field);
    EXPECT_EQ(ButtonViewLayout::FieldNumber(c.layout, c.n), c.number);
  }
}

TEST(ButtonLayoutRows, PositionTakenReadsEveryRowOnce) {
  const auto list = PlaylistWithLayouts({"42,3,1,0", "42,3,5,0", "42,3,2,0", "", "42,3,12,1"});
  const struct {
    int position;
    bool taken;
  } cases[] = {{1, true}, {5, true}, {2, true}, {12, true}, {3, false}, {0, true}, {7, false}, {-1, false}};
  for (const auto& c : cases) EXPECT_EQ(ButtonViewLayout::PositionTaken(*list, c.position), c.taken) << c.position;
  const auto full = PlaylistWithLayouts({"42,3,1,0", "42,3,2,0"});
  EXPECT_FALSE(ButtonViewLayout::PositionTaken(*full, 0));
}

TEST(ButtonLayoutRows, DirectoryGivesTheHighestPositionAndKeepsPlaylistOrder) {
  const auto playlist = PlaylistWithLayouts({"42,3,4,0", "42,3,9,0", "42,3,2,0", ""});
  platform::ListBox directory(nullptr, 4);
  ButtonViewLayout::FillDirectory(directory, *playlist);
  ASSERT_EQ(directory.ListCount(), 4);
  EXPECT_EQ(directory.RowCells(3), (QStringList{"4", "4", "Song 4", "3"}));  // no layout: its row number
  EXPECT_EQ(ButtonViewLayout::HighestPosition(directory), 9);
  QStringList rows;
  for (int r = 0; r < 4; ++r) rows << directory.Cell(r, 3);
  EXPECT_EQ(rows, (QStringList{"0", "1", "2", "3"}));
  EXPECT_EQ(ButtonViewLayout::RowOfLowestPosition(directory), 2);

  platform::ListBox empty(nullptr, 4);
  EXPECT_EQ(ButtonViewLayout::HighestPosition(empty), 0);
  EXPECT_EQ(ButtonViewLayout::RowOfLowestPosition(empty), -1);
}

TEST(ButtonLayoutRows, NumberCellsSortAsNumbers) {
  platform::ListBox list(nullptr, 1);
  for (const char* cell : {"10", "0", "2", "9", "2"}) list.AddRow(QString::fromLatin1(cell));
  ButtonViewLayout::UseCellComparison(list);
  list.SetSortedColumn(0);
  list.Sort();
  QStringList order;
  for (int r = 0; r < list.ListCount(); ++r) order << list.Cell(r, 0);
  EXPECT_EQ(order, (QStringList{"0", "2", "2", "9", "10"}));
}

TEST(ButtonLayoutRows, GridOfPlaylistAsTheCanvasTakesIt) {
  const struct {
    QStringList layouts;
    int size, columns;
  } cases[] = {
      {{}, 42, 3},           {{"65,4,1,0"}, 65, 4}, {{"250,0,1,0"}, 63, 1},
      {{"10,2,1,0"}, 43, 2}, {{""}, 43, 1},         {{"200,-2,1,0", "30,5,2,0"}, 200, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layouts.join("|").toStdString());
    const ButtonViewLayout::Grid grid = ButtonViewLayout::GridOfPlaylist(*PlaylistWithLayouts(c.layouts));
    EXPECT_EQ(grid.size, c.size);
    EXPECT_EQ(grid.columns, c.columns);
  }
}


}  // namespace

// The first start with a large song folder: the start-up's view is built
// from a scan on a thread of its own. The window's thread comes back at once
// (it does not wait for the walk or for the songs to be opened), and with no
// click the list fills with every song and selects the first. Choosing
// another view meanwhile ends the scan: no row of it comes later.
TEST(FirstStartLibrary, TwoThousandSongsShowWithoutAClickAndTheWindowDoesNotWaitForTheScan) {
  const std::shared_ptr<testsupport::ScriptedResponder> responder = testsupport::ScriptedResponder::Install();
  const FolderItem audio = songlibrary::Fresh();
  ASSERT_TRUE(db::SongDatabase());
  constexpr int kSongs = 2000;
  const QByteArray tiny = mediatest::MakeWav(64, 44100, 1);
  for (int i = 0; i < kSongs; ++i) {
    QFile file(QDir(audio.Path()).filePath(QStringLiteral("Song %1.wav").arg(i, 4, 10, QLatin1Char('0'))));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(tiny), tiny.size());
  }
  enum class Meanwhile { Nothing, ASongChosen, AnotherViewChosen };
  struct Case {
    const char* name;
    Meanwhile meanwhile;
  };
  for (const Case c : {Case{"left to fill", Meanwhile::Nothing}, Case{"a song chosen", Meanwhile::ASongChosen},
                       Case{"another view chosen", Meanwhile::AnotherViewChosen}}) {
    SCOPED_TRACE(c.name);
    auto window = std::make_unique<RunWindow>();
    GlobalMethods::PlayListEditor = window.get();
    window->FillPlayListLibrary();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // As the opening's timer does, half a second after the window opened.
    window->PlayListLibrarySetup->Fire();
    EXPECT_EQ(window->PlayListLibraryList->ListIndex(), 0);
    EXPECT_EQ(window->windowTitle(), "All Songs in Library[*]");
    EXPECT_EQ(window->Playlist->ListCount(), 0) << "the window's thread waited for the scan";
    EXPECT_TRUE(window->LibraryViewBeingBuilt());
    if (c.meanwhile != Meanwhile::AnotherViewChosen) {
      int chosen = 0;
      if (c.meanwhile == Meanwhile::ASongChosen) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Playlist->ListCount() > 0; }, 60000));
        chosen = window->Playlist->LastIndex();
        window->Playlist->SetListIndex(chosen);
      }
      ASSERT_TRUE(QTest::qWaitFor([&] { return !window->LibraryViewBeingBuilt(); }, 120000));
      ASSERT_EQ(window->Playlist->ListCount(), kSongs);
      EXPECT_EQ(window->Playlist->Cell(0, col::Song), "Song 0000");
      EXPECT_EQ(window->Playlist->Cell(kSongs - 1, col::Song), "Song 1999");
      // The first song, as after any view; a song chosen while the rows came stays.
      EXPECT_EQ(window->Playlist->ListIndex(), chosen);
      EXPECT_EQ(window->MostRecentSongTitle, window->Playlist->Cell(chosen, col::Song));
      // Each new song went into the library, as a view built at once puts it.
      EXPECT_TRUE(db::IsSongInDatabase(FolderItem(QDir(audio.Path()).filePath(QStringLiteral("Song 1999.wav")))));
    } else {
      ASSERT_TRUE(QTest::qWaitFor([&] { return window->Playlist->ListCount() > 0; }, 60000));
      window->PlayListLibraryList->SetListIndex(2);  // All MIDI: there is none
      ASSERT_TRUE(QTest::qWaitFor([&] { return !window->LibraryViewBeingBuilt(); }, 60000));
      QTest::qWait(300);
      EXPECT_EQ(window->Playlist->ListCount(), 0) << "rows of the ended scan came after all";
      EXPECT_EQ(window->windowTitle(), "All MIDI in Library[*]");
    }
    EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join(" | ").toStdString();
    window.reset();
  }
}

// The rows of a view built from a scan are made from the records the scan
// read on its own connection: the window's thread does not ask the song
// database again, so another connection's lock (here another program holds
// the file whole while the rows are made) neither holds the window nor takes
// a known song's settings from its row. The new songs' records are kept and
// written once the lock ends.
TEST(FirstStartLibrary, RowsAreMadeFromTheScansRecordsWhileAnotherConnectionHoldsTheFile) {
  const std::shared_ptr<testsupport::ScriptedResponder> responder = testsupport::ScriptedResponder::Install();
  const FolderItem audio = songlibrary::Fresh();
  ASSERT_TRUE(db::SongDatabase());
  const QByteArray tiny = mediatest::MakeWav(64, 44100, 1);
  auto write = [&](const QString& name) {
    QFile file(QDir(audio.Path()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(tiny), tiny.size());
  };
  constexpr int kKnown = 30, kNew = 30;
  for (int i = 0; i < kKnown; ++i) write(QStringLiteral("Known %1.wav").arg(i, 2, 10, QLatin1Char('0')));
  auto window = std::make_unique<RunWindow>();
  GlobalMethods::PlayListEditor = window.get();
  // The known songs: each stored with a setting of its own.
  window->AddEntireLibraryToPlayList();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->LibraryViewBeingBuilt(); }, 60000));
  ASSERT_EQ(window->Playlist->ListCount(), kKnown);
  for (int row = 0; row < kKnown; ++row) {
    window->Playlist->SetCell(row, col::Category, QStringLiteral("Stored %1").arg(row));
    db::SaveCategoryToDatabase(row);
  }
  ASSERT_TRUE(db::FlushSongWrites());
  window->Playlist->DeleteAllRows();
  for (int i = 0; i < kNew; ++i) write(QStringLiteral("New %1.wav").arg(i, 2, 10, QLatin1Char('0')));

  std::vector<LibraryScan::Found> found;
  bool ended = false;
  {
    LibraryScan::Scan scan(
        audio, LibraryScan::View::AllSongs, window.get(),
        [&](std::vector<LibraryScan::Found> songs) {
          for (LibraryScan::Found& song : songs) found.push_back(std::move(song));
        },
        [&](int) { ended = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 60000));
  }
  ASSERT_EQ(int(found.size()), kKnown + kNew);
  // The rows are made as the view's build makes them, the file held whole
  // by another program meanwhile.
  testsupport::LockingProgram other(db::SongDatabaseFile().Path());
  ASSERT_TRUE(other.Locked()) << "python3 with its sqlite3 module is needed";
  for (LibraryScan::Found& song : found) {
    const RunWindow::AddedSong added = window->AppendSongRow(song.file, std::move(song.movie), &song.reading);
    EXPECT_TRUE(added.added) << song.file.Name().toStdString();
    EXPECT_FALSE(added.unread) << song.file.Name().toStdString() << ": the window asked the held file";
  }
  ASSERT_EQ(window->Playlist->ListCount(), kKnown + kNew);
  for (int row = 0; row < kKnown; ++row) {
    EXPECT_EQ(window->Playlist->Cell(row, col::Category), QStringLiteral("Stored %1").arg(row))
        << "the known song's row was made without its record";
  }
  QCoreApplication::processEvents();
  for (const QString& text : responder->ShownTexts()) EXPECT_FALSE(text.contains("Unable")) << text.toStdString();

  other.Release();
  ASSERT_TRUE(db::FlushSongWrites());
  for (int i = 0; i < kNew; ++i) {
    const FolderItem song(QDir(audio.Path()).filePath(QStringLiteral("New %1.wav").arg(i, 2, 10, QLatin1Char('0'))));
    EXPECT_TRUE(db::IsSongInDatabase(song)) << song.Name().toStdString();
  }
  GlobalMethods::PlayListEditor = nullptr;
  window.reset();
}
