// The library views (the first start's and those the user chooses) and the
// songs added to a playlist, built from a scan while the window answers, as
// a user meets them: the rows, then a view's layouts, buttons and directory,
// come in turns of the event loop, and what the user does meanwhile
// (choosing a song, Play, removing a row, another view, another add) holds.
// The scan runs on its thread; the window's turns are cut by the hand clock.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <chrono>
#include <functional>
#include <thread>

#include "app/GlobalState.h"
#include "platform/Clock.h"
#include "platform/widgets/ListBox.h"
#include "playlist/ButtonViewGrid.h"
#include "playlist/DatabaseModule.h"
#include "playlist/SongWrites.h"
#include "playlist/PlaylistRow.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/buttonview/ButtonViewDir.h"
#include "ui/buttonview/ButtonViewLayout.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

constexpr int kSongs = 120;
// Where a song is opened, on whichever thread.
constexpr char kOpening[] = "platform::media::Movie::Open";

class LibraryViewShow : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    OpenSongLibrary();
    const QByteArray song = mediatest::MakeWav(platform::media::kSampleRate, platform::media::kSampleRate, 2);
    for (int i = 0; i < kSongs; ++i) {
      QFile file(QDir(GlobalMethods::TheAudioFolder.Path()).filePath(QStringLiteral("Song %1.wav").arg(i, 3, 10, QLatin1Char('0'))));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      ASSERT_EQ(file.write(song), song.size());
    }
  }
  void TearDown() override {
    window->EndLibraryViewBuild();
    platform::Clock::InstallHandClock(0);
    DatabaseModule::CloseDatabase();
    ShowFixture::TearDown();
  }
  void StartView() {
    window->AddEntireLibraryToPlayList();
  }
  // Turns the event loop (the scan's batches come on its thread) until
  // `done` holds; false when it never does.
  static bool TurnUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  platform::ListBox& Playlist() { return *window->Playlist; }
  int LaidOutRows() {
    int laidOut = 0;
    for (int row = 0; row < Playlist().ListCount(); ++row)
      if (!Playlist().Cell(row, PlaylistRow::ButtonViewConfig).isEmpty()) ++laidOut;
    return laidOut;
  }
  ButtonViewGrid::ButtonGrid& Grid() { return window->ButtonViewCanvas1->Grid(); }
  // The view as it stands at its end: every row has a layout, one button and
  // one directory entry, in playlist order, positions in row order.
  void ExpectFinishedView(int rows) {
    ASSERT_EQ(Playlist().ListCount(), rows);
    ASSERT_EQ(Grid().ButtonCount(), rows);
    const QList<ButtonViewGrid::DirectoryEntry> directory = ButtonViewGrid::ReadDirectory(*window->ButtonViewDirectory);
    ASSERT_EQ(directory.size(), rows);
    for (int row = 0; row < rows; ++row) {
      SCOPED_TRACE(row);
      const QString layout = Playlist().Cell(row, PlaylistRow::ButtonViewConfig);
      EXPECT_FALSE(layout.isEmpty());
      const qint32 position = ButtonViewLayout::FieldNumber(layout, 3);
      EXPECT_EQ(Grid().Button(row + 1)->Title, Playlist().Cell(row, PlaylistRow::Song));
      EXPECT_EQ(Grid().Button(row + 1)->ButtonPositionNumber, position);
      EXPECT_EQ(directory[row], (ButtonViewGrid::DirectoryEntry{row + 1, position, Playlist().Cell(row, PlaylistRow::Song), row}));
    }
  }
};

// Once the last row stands, the view's layouts, buttons and directory are
// made over several turns, the window drawn and answering between them; the
// view at the end is the one a build at once gives.
TEST_F(LibraryViewShow, TheLayoutsAndButtonsOfAFullViewComeInTurns) {
  clock->MoveOnEachReading(1000);  // a turn holds about eight rows' work
  StartView();
  ASSERT_TRUE(TurnUntil([&] { return Playlist().ListCount() == kSongs; }));
  // What the user can see between two turns once every row stands.
  bool someLaidOut = false;
  bool buttonsWithoutDirectory = false;
  ASSERT_TRUE(TurnUntil([&] {
    const int laidOut = LaidOutRows();
    if (laidOut > 0 && laidOut < kSongs) someLaidOut = true;
    const int entries = window->ButtonViewDirectory->ListCount();
    if (Grid().ButtonCount() == kSongs && entries < kSongs) buttonsWithoutDirectory = true;
    return !window->LibraryViewBeingBuilt();
  }));
  EXPECT_TRUE(someLaidOut) << "the layouts were filled in one turn";
  EXPECT_TRUE(buttonsWithoutDirectory) << "the directory was written in one turn";
  ExpectFinishedView(kSongs);
  for (int row = 0; row < kSongs; ++row)
    EXPECT_EQ(Playlist().Cell(row, PlaylistRow::ButtonViewConfig), QStringLiteral("42,3,%1,0").arg(row + 1));
  EXPECT_EQ(Playlist().ListIndex(), 0) << "the first song, as after any view";
  EXPECT_EQ(window->MostRecentSongTitle, "Song 000");
}

// What the user does after the last row came and before the buttons stand:
// the song chosen stays chosen (its button marked), a show started goes on
// undisturbed and the view is finished once it stops, a row removed leaves a
// view of the rows that remain, and another view chosen is built whole in
// its place.
TEST_F(LibraryViewShow, WhatTheUserDoesWhileTheButtonsAreMadeHolds) {
  enum class Meanwhile { ChooseASong, PressPlay, RemoveARow, ChooseAnotherView };
  const struct {
    const char* name;
    Meanwhile meanwhile;
  } cases[] = {
      {"a song chosen", Meanwhile::ChooseASong},
      {"Play pressed", Meanwhile::PressPlay},
      {"a row removed", Meanwhile::RemoveARow},
      {"another view chosen", Meanwhile::ChooseAnotherView},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clock->MoveOnEachReading(1000);
    StartView();
    ASSERT_TRUE(TurnUntil([&] { return Playlist().ListCount() == kSongs && LaidOutRows() > 0; }));
    ASSERT_TRUE(window->LibraryViewBeingBuilt()) << "the view stood in the turn of its last row";
    ASSERT_LT(LaidOutRows(), kSongs);
    int rows = kSongs;
    int chosen = 7;
    switch (c.meanwhile) {
      case Meanwhile::ChooseASong:
        Playlist().SetListIndex(chosen);
        break;
      case Meanwhile::PressPlay: {
        Playlist().SetListIndex(chosen);
        clock->MoveOnEachReading(0);
        window->PlayButtonPressed();
        ASSERT_TRUE(window->ShowIsRunning);
        const int laidOut = LaidOutRows();
        // Longer than the build's wait for a show's end, shorter than the song.
        for (int i = 0; i < 30; ++i) {
          Run(0.01);
          QCoreApplication::processEvents();
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(window->ShowIsRunning);
        EXPECT_EQ(LaidOutRows(), laidOut) << "the view was built on while the show played";
        EXPECT_TRUE(window->LibraryViewBeingBuilt());
        window->StopButtonPressed();
        for (int i = 0; i < 5000 && window->ShowIsRunning; ++i) Run(0.001);
        ASSERT_FALSE(window->ShowIsRunning);
        // Play has moved the selection on to the next song; it stays there.
        chosen = Playlist().ListIndex();
        EXPECT_GE(chosen, 7);
        clock->MoveOnEachReading(1000);
        break;
      }
      case Meanwhile::RemoveARow:
        Playlist().RemoveRow(3);
        rows = kSongs - 1;
        chosen = 0;
        break;
      case Meanwhile::ChooseAnotherView:
        // Every song is audio: the other view holds them all again, made anew.
        window->AddAllAudioFilesToPlaylist();
        EXPECT_TRUE(window->LibraryViewBeingBuilt()) << "the other view was built at once";
        EXPECT_EQ(Playlist().ListCount(), 0);
        chosen = 0;
        break;
    }
    ASSERT_TRUE(TurnUntil([&] { return !window->LibraryViewBeingBuilt(); }));
    ExpectFinishedView(rows);
    EXPECT_EQ(Playlist().ListIndex(), chosen);
    // The button view shows the chosen song's button.
    window->ShowButtonView();
    EXPECT_EQ(window->ButtonViewCanvas1->SelectedButtonNumber(), chosen + 1);
    ExpectFinishedView(rows);
    window->ShowPlaylistView();
    if (c.meanwhile == Meanwhile::RemoveARow) {
      EXPECT_EQ(Playlist().Cell(3, PlaylistRow::Song), "Song 004");
      // Each button has a position of its own.
      QSet<qint32> positions;
      for (int row = 0; row < rows; ++row) positions.insert(Grid().Button(row + 1)->ButtonPositionNumber);
      EXPECT_EQ(positions.size(), rows);
    }
    clock->MoveOnEachReading(0);
  }
}

// Songs added as the user meets it while their rows come in turns (files
// outside the audio folder, so that a view holds none of them): a song
// chosen, Play pressed (the show goes on undisturbed: no row comes and the
// player is not readied for the add until it stops), a row removed, another
// view chosen (the add ends there: no row of it comes later) and Add Songs
// again (both adds are made, one after the other, each telling its end).
TEST_F(LibraryViewShow, WhatTheUserDoesWhileSongsAreAddedHolds) {
  enum class Meanwhile { ChooseASong, PressPlay, RemoveARow, ChooseAView, AddAgain };
  const struct {
    const char* name;
    Meanwhile meanwhile;
  } cases[] = {
      {"a song chosen", Meanwhile::ChooseASong},     {"Play pressed", Meanwhile::PressPlay},
      {"a row removed", Meanwhile::RemoveARow},      {"another view chosen", Meanwhile::ChooseAView},
      {"Add Songs again", Meanwhile::AddAgain},
  };
  const QByteArray song = mediatest::MakeWav(platform::media::kSampleRate, platform::media::kSampleRate, 2);
  const auto write = [&](const QString& prefix, int count, QStringList& titles) {
    std::vector<platform::FolderItem> files;
    for (int i = 0; i < count; ++i) {
      const QString title = QStringLiteral("%1 %2").arg(prefix).arg(i, 3, 10, QLatin1Char('0'));
      files.emplace_back(mediatest::WriteTestFile(QStringLiteral("Elsewhere/%1.wav").arg(title), song));
      titles << title;
    }
    return files;
  };
  const auto titles = [&] {
    QStringList shown;
    for (int row = 0; row < Playlist().ListCount(); ++row) shown << Playlist().Cell(row, PlaylistRow::Song);
    return shown;
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Playlist().DeleteAllRows();
    window->WindowSaved();
    responder->shown.clear();
    QStringList expected;
    const std::vector<platform::FolderItem> first = write(QStringLiteral("Add%1").arg(++n), 60, expected);
    clock->MoveOnEachReading(1000);
    window->AddChosenFilesToPlaylist(first);
    ASSERT_TRUE(TurnUntil([&] { return Playlist().ListCount() > 0; }));
    ASSERT_TRUE(window->LibraryViewBeingBuilt()) << "the songs were added at once";
    ASSERT_LT(Playlist().ListCount(), 60);
    int selected = -1;  // the last row, once every row stands
    QStringList said;
    switch (c.meanwhile) {
      case Meanwhile::ChooseASong:
        // A quit now asks to save the rows that stand.
        EXPECT_TRUE(window->WindowNeedsSaving) << "rows were added and the playlist was not marked";
        Playlist().SetListIndex(0);
        break;
      case Meanwhile::PressPlay: {
        Playlist().SetListIndex(0);
        clock->MoveOnEachReading(0);
        window->PlayButtonPressed();
        ASSERT_TRUE(window->ShowIsRunning);
        const int rows = Playlist().ListCount();
        for (int i = 0; i < 30; ++i) {
          Run(0.01);
          QCoreApplication::processEvents();
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(window->ShowIsRunning);
        EXPECT_EQ(Playlist().ListCount(), rows) << "songs were added while the show played";
        EXPECT_EQ(window->MostRecentSongTitle, expected.first());
        EXPECT_TRUE(window->LibraryViewBeingBuilt());
        window->StopButtonPressed();
        for (int i = 0; i < 5000 && window->ShowIsRunning; ++i) Run(0.001);
        ASSERT_FALSE(window->ShowIsRunning);
        clock->MoveOnEachReading(1000);
        break;
      }
      case Meanwhile::RemoveARow:
        Playlist().RemoveRow(0);
        expected.removeFirst();
        break;
      case Meanwhile::ChooseAView:
        window->AddEntireLibraryToPlayList();
        expected.clear();
        for (int i = 0; i < kSongs; ++i) expected << QStringLiteral("Song %1").arg(i, 3, 10, QLatin1Char('0'));
        selected = 0;
        break;
      case Meanwhile::AddAgain: {
        std::vector<platform::FolderItem> again = write(QStringLiteral("Again%1").arg(n), 30, expected);
        again.emplace_back(mediatest::WriteTestFile(QStringLiteral("Elsewhere/Again%1 000 Broken.wav").arg(n), "not audio"));
        window->AddChosenFilesToPlaylist(again);
        said = {QStringLiteral("Could not add the file Again%1 000 Broken.wav.").arg(n),
                QStringLiteral("The file is either damaged or not an audio or MIDI file.")};
        break;
      }
    }
    ASSERT_TRUE(TurnUntil([&] { return !window->LibraryViewBeingBuilt(); }));
    // Nothing of an ended add comes later.
    for (int i = 0; i < 20; ++i) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(titles(), expected);
    EXPECT_EQ(Playlist().ListIndex(), selected < 0 ? Playlist().LastIndex() : selected);
    EXPECT_EQ(responder->ShownTexts(), said);
    if (c.meanwhile != Meanwhile::ChooseAView) {
      EXPECT_EQ(Grid().ButtonCount(), expected.size()) << "the buttons were not made for the added rows";
    }
    clock->MoveOnEachReading(0);
  }
}

// The song the view chooses at its end is opened on the media worker: the
// window's thread opens no song file for it (an MP3's length is read through
// the whole file, 16 ms for five minutes), on the first start and when the
// view is built again with every song known, in the list and in the button
// view; the song is loaded all the same, from the one opening the view's
// end asked for: its choice opens it no second time (a second opening is a
// second wait of the window for the whole file).
TEST_F(LibraryViewShow, TheSongChosenAtTheViewsEndIsOpenedOffTheWindowsThread) {
  const struct {
    const char* name;
    bool buttonView;
    bool known;  // the first start's scan reads every new song itself
  } cases[] = {
      {"first start, the list", false, false},
      {"songs known, the list", false, true},
      {"songs known, the buttons", true, true},
  };
  const std::string songs = GlobalMethods::TheAudioFolder.Path().toStdString();
  const auto songPath = [](int song) {
    return QDir(GlobalMethods::TheAudioFolder.Path()).filePath(QStringLiteral("Song %1.wav").arg(song, 3, 10, QLatin1Char('0')));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.buttonView) window->ShowButtonView();
    DatabaseModule::FlushSongWrites();
    window->MovieLength = 0;
    testsupport::FileOpenings chosenOpens(songPath(0).toStdString(), kOpening);
    ASSERT_TRUE(chosenOpens.IsWatching());
    testsupport::FileCalls calls;
    StartView();
    ASSERT_TRUE(TurnUntil([&] { return !window->LibraryViewBeingBuilt(); }));
    calls.Stop();
    platform::media::WaitForBackgroundMediaJobs();
    QCoreApplication::processEvents();
    const int viewOpens = chosenOpens.Count();
    // The opens and reads of the song files (a look at a file's state is no
    // reading of it); each group of the report starts with its count.
    QStringList opened;
    const QString report = QString::fromStdString(calls.Report([&](const std::string& path) {
      return path.rfind(songs, 0) == 0;
    }));
    for (const QString& line : report.split(QLatin1Char('\n')))
      if (!line.startsWith(QLatin1Char(' ')) && (line.contains(QLatin1String(" x open ")) || line.contains(QLatin1String(" x read "))))
        opened << line;
    EXPECT_EQ(opened, QStringList()) << "the window's thread read a song file";
    EXPECT_EQ(Playlist().ListIndex(), 0);
    EXPECT_EQ(window->MostRecentSongTitle, "Song 000");
    EXPECT_DOUBLE_EQ(window->MovieLength, 1.0) << "the chosen song was not loaded";
    if (c.known) {
      // What one choice of a song opens of its file, nothing asked for it
      // before: the view's end opened its song as often. (The players' own
      // reading of a song, as they ready it, comes and goes with the
      // threads' timing: only the openings are counted.)
      testsupport::FileOpenings oneChoice(songPath(1).toStdString(), kOpening);
      ASSERT_TRUE(oneChoice.IsWatching());
      Playlist().SetListIndex(1);
      platform::media::WaitForBackgroundMediaJobs();
      QCoreApplication::processEvents();
      ASSERT_EQ(window->MostRecentSongTitle, "Song 001");
      const int choiceOpens = oneChoice.Count();
      EXPECT_GT(choiceOpens, 0);
      EXPECT_EQ(viewOpens, choiceOpens) << "the song chosen at the view's end was opened twice";
    }
  }
  window->ShowPlaylistView();
}

}  // namespace
