// The pedals' playlist auto-scroll in a real main window on the hand clock:
// when the selection moves, where the scroll stops, and that only the row it
// stops on is applied (its song loaded), once.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "playlist/PlaylistRow.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/buttonview/ButtonViewCanvas.h"

namespace {

// Builds playlists whose rows can be told apart by their alerts, starts a scroll through the
// window's own methods, then drives the hand clock and compares what was selected when and which
// rows were applied. A test fills the list first, then selects a start row, then scrolls, because
// filling clears the selection and both helpers empty the recorded alerts. The first step happens
// inside the scroll call itself, so the recorded moves begin with the second step.
class AutoScroll : public OpenedMainWindow {
 protected:
  void SetUp() override {
    // The hand clock goes in before the base class opens the window, and TearDown undoes the two
    // in reverse, so the window never lives on the real clock.
    clock = &platform::Clock::InstallHandClock(0);
    OpenedMainWindow::SetUp();
  }
  void TearDown() override {
    OpenedMainWindow::TearDown();
    platform::Clock::UseRealClock();
  }

  // One song per position, in row order; each names a song file that is not
  // there, so applying a row shows that song's "could not open" alert.
  void Fill(const QList<qint32>& positions, bool buttons = false) {
    platform::ListBox& list = *window->Playlist;
    window->IgnorePlaylistChangeEvent = false;
    list.SetListIndex(-1);
    list.DeleteAllRows();
    QStringList titles;
    for (qsizetype r = 0; r < positions.size(); ++r) {
      QStringList cells(PlaylistRow::ColumnCount);
      cells[PlaylistRow::Song] = QStringLiteral("Song %1").arg(r);
      cells[PlaylistRow::SongFilename] = QString::fromLatin1(SongPath(int(r)).toUtf8().toBase64());
      // The volume identifies the row: row 4 gets 14, which a test later reads back from the
      // loaded settings.
      cells[PlaylistRow::Vol] = QString::number(10 + r);
      // The third value is the row's button position; 50 and 2 are the same values SetupButtons
      // gets below.
      cells[PlaylistRow::ButtonViewConfig] = QStringLiteral("50,2,%1,0").arg(positions.at(r));
      list.AddRow(cells);
      titles << cells[PlaylistRow::Song];
    }
    window->SetupButtonViewDirectory();
    if (buttons) {
      window->ButtonViewCanvas1->resize(300, 100);
      window->ButtonViewCanvas1->SetupButtons(titles, positions, QList<qint32>(positions.size(), 0), 50, 2);
    }
    // Alerts raised while filling must not count as applied rows.
    responder->shown.clear();
  }
  void FillRows(int count) {
    QList<qint32> positions;
    // Positions 1, 2, 3 and so on make position order equal row order.
    for (int r = 0; r < count; ++r) positions << r + 1;
    Fill(positions);
  }
  static QString SongPath(int row) { return QStringLiteral("/no/such/folder/song%1.mp3").arg(row); }
  // Selects without applying, as if the row had been applied before.
  void Select(int row) {
    // The flag is up only for this one selection change. It has to be down again before a scroll,
    // or the row the scroll stops on could not show up as applied.
    window->IgnorePlaylistChangeEvent = true;
    window->Playlist->SetListIndex(row);
    window->IgnorePlaylistChangeEvent = false;
    responder->shown.clear();
  }
  int selected() const { return window->Playlist->ListIndex(); }
  // The rows applied so far, in order (each shows its song's alert).
  QList<int> Applied() const {
    // A row applied twice is listed twice, so comparing with a one-element list also proves it was
    // applied only once.
    QList<int> rows;
    for (const QString& text : responder->ShownTexts())
      for (int r = 0; r < window->Playlist->ListCount(); ++r)
        if (text == QStringLiteral("Could not open the file ") + SongPath(r) + QStringLiteral(".")) rows << r;
    return rows;
  }
  bool TimersOff() const {
    return window->PlayListScrollTimer->Mode() == platform::Timer::ModeOff &&
           window->PlaylistScrollUpTimer->Mode() == platform::Timer::ModeOff;
  }
  struct Move {
    qint64 ms;
    int row;
    bool operator==(const Move&) const = default;
  };
  // Runs the clock on by 1 ms steps until `untilMs`, noting every move of
  // the selection with its time.
  QList<Move> RunUntil(qint64 untilMs) {
    // The limit is an absolute clock time, not a duration, so tests that loop over cases add their
    // own start time.
    QList<Move> moves;
    int last = selected();
    while (clock->NowMicroseconds() / 1000 < untilMs) {
      clock->AdvanceMilliseconds(1);
      // Braced initialisers are evaluated left to right: the time is read first, then the new row
      // is stored both in the move and in `last`.
      if (selected() != last) moves << Move{clock->NowMicroseconds() / 1000, last = selected()};
    }
    return moves;
  }
  void Scroll(bool down) { down ? window->ScrollPlayListDown() : window->ScrollPlayListUp(); }

  platform::HandClock* clock = nullptr;
};

TEST_F(AutoScroll, LeftRunningGoesOnceRoundFasterAndAppliesTheStartRow) {
  struct Case {
    bool down;
    int firstRow;
    QList<Move> timed;
  };
  // Each wait is 80% of the one before: 1000, 800, 640 and 512 ms, which add up to 1000, 1800,
  // 2440 and 2952. Down from row 2 gives 3 at once, then 4, 0 after the wrap, 1, and 2 again,
  // where it ends.
  const Case cases[] = {
      {true, 3, {{1000, 4}, {1800, 0}, {2440, 1}, {2952, 2}}},
      {false, 1, {{1000, 0}, {1800, 4}, {2440, 3}, {2952, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.down ? "down" : "up");
    FillRows(5);
    Select(2);
    const qint64 start = clock->NowMicroseconds() / 1000;
    Scroll(c.down);
    EXPECT_EQ(selected(), c.firstRow) << "the first step comes at once";
    EXPECT_TRUE(window->PlayListScrolling);
    EXPECT_EQ(window->ScrollStartRow, 2);
    platform::Timer* timer = c.down ? window->PlayListScrollTimer : window->PlaylistScrollUpTimer;
    platform::Timer* other = c.down ? window->PlaylistScrollUpTimer : window->PlayListScrollTimer;
    EXPECT_EQ(timer->Mode(), platform::Timer::ModeMultiple);
    EXPECT_EQ(timer->Period(), 1000);
    EXPECT_EQ(other->Mode(), platform::Timer::ModeOff);

    // One millisecond before the last move at 2952, so the scroll is still under way when the
    // alerts are checked.
    QList<Move> moves = RunUntil(start + 2951);
    EXPECT_TRUE(Applied().isEmpty()) << "no song loads while the selection moves";
    moves << RunUntil(start + 6000);
    for (Move& m : moves) m.ms -= start;
    ASSERT_EQ(moves.size(), c.timed.size());
    for (qsizetype i = 0; i < moves.size(); ++i) {
      EXPECT_EQ(moves.at(i).ms, c.timed.at(i).ms) << "move " << i;
      EXPECT_EQ(moves.at(i).row, c.timed.at(i).row) << "move " << i;
    }
    EXPECT_FALSE(window->PlayListScrolling);
    EXPECT_TRUE(TimersOff());
    EXPECT_EQ(Applied(), QList<int>{2}) << "back on its start row: applied once";
  }
}

TEST_F(AutoScroll, ScrollStopAppliesTheRowReachedOnce) {
  FillRows(5);
  Select(2);
  window->ScrollPlayListDown();
  RunUntil(1000);
  ASSERT_EQ(selected(), 4);
  window->ScrollPlayListStop();
  EXPECT_FALSE(window->PlayListScrolling);
  EXPECT_TRUE(TimersOff());
  EXPECT_EQ(Applied(), QList<int>{4});
  EXPECT_EQ(window->LoadedSongVolume, 14) << "row 4's settings";
  RunUntil(8000);
  window->ScrollPlayListStop();
  EXPECT_EQ(selected(), 4);
  EXPECT_EQ(Applied(), QList<int>{4}) << "no scroll runs: Scroll Stop does nothing";
}

TEST_F(AutoScroll, AScrollPedalDuringAScrollHaltsItWithoutApplying) {
  struct Case {
    bool first, second;
  };
  // Both directions against both: a second pedal halts the scroll whether it points the same way
  // or the other.
  for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
    SCOPED_TRACE(testing::Message() << "first down " << c.first << ", then down " << c.second);
    FillRows(5);
    Select(2);
    const qint64 start = clock->NowMicroseconds() / 1000;
    Scroll(c.first);
    RunUntil(start + 1000);
    const int reached = selected();
    ASSERT_EQ(reached, c.first ? 4 : 0);
    Scroll(c.second);
    EXPECT_FALSE(window->PlayListScrolling);
    EXPECT_TRUE(TimersOff());
    EXPECT_EQ(selected(), reached) << "stopped, not reversed";
    RunUntil(start + 9000);
    EXPECT_EQ(selected(), reached);
    EXPECT_TRUE(Applied().isEmpty());
    // The next scroll starts again from the first wait.
    Scroll(true);
    EXPECT_EQ(window->PlayListScrollTimer->Period(), 1000);
    // Ends this scroll, since the next case's first pedal would otherwise halt it instead of
    // starting one.
    window->ScrollPlayListStop();
  }
}

TEST_F(AutoScroll, ShortPlaylistsEndAtTheFirstStep) {
  // One row, selected: the step keeps it, which is where it began.
  FillRows(1);
  Select(0);
  window->ScrollPlayListDown();
  EXPECT_FALSE(window->PlayListScrolling);
  EXPECT_TRUE(TimersOff()) << "no timer starts";
  EXPECT_EQ(Applied(), QList<int>{0});

  FillRows(0);
  window->ScrollPlayListUp();
  EXPECT_FALSE(window->PlayListScrolling);
  EXPECT_TRUE(TimersOff());
  EXPECT_EQ(selected(), -1);
  EXPECT_TRUE(Applied().isEmpty());
}

TEST_F(AutoScroll, WithoutASelectionItRunsUntilStopped) {
  // Nothing is selected after filling, so the start row is -1. No step can land on that, and the
  // scroll has no row to end at.
  FillRows(3);
  window->ScrollPlayListDown();
  EXPECT_EQ(window->ScrollStartRow, -1);
  EXPECT_EQ(selected(), 0);
  RunUntil(20000);
  EXPECT_TRUE(window->PlayListScrolling);
  // Six cuts of 20% would bring 1000 ms down to about 262, so the wait is held at 300.
  EXPECT_EQ(window->PlayListScrollTimer->Period(), 300) << "at the top speed";
  EXPECT_TRUE(Applied().isEmpty());
  window->ScrollPlayListStop();
  // The row reached after 20 seconds does not matter, only that it is the one applied.
  EXPECT_EQ(Applied(), QList<int>{selected()});
}

TEST_F(AutoScroll, PlaylistEmptiedDuringAScrollEndsItAtTheNextStep) {
  FillRows(3);
  Select(0);
  window->ScrollPlayListDown();
  window->Playlist->DeleteAllRows();
  responder->shown.clear();
  RunUntil(1000);
  EXPECT_FALSE(window->PlayListScrolling);
  EXPECT_TRUE(TimersOff());
  EXPECT_TRUE(Applied().isEmpty());
}

TEST_F(AutoScroll, PreferencesSetTheWaits) {
  // The waits are stored as text in seconds: ".500" gives 500 ms. With acceleration 0 each wait
  // stays the same, hence moves at 500, 1000 and 1500.
  PrefsStore::SetPrefString(QStringLiteral("PlayListScrollSpeed"), QStringLiteral(".500"));
  PrefsStore::SetPrefString(QStringLiteral("PlayListScrollAcceleration"), QStringLiteral("0"));
  PrefsStore::SetPrefString(QStringLiteral("PlayListScrollMaxSpeed"), QStringLiteral("0.100"));
  // Eight rows keep the scroll from coming back to row 0 within the five steps made here.
  FillRows(8);
  Select(0);
  window->ScrollPlayListDown();
  const QList<Move> moves = RunUntil(1600);
  ASSERT_EQ(moves.size(), 3);
  EXPECT_EQ(moves.at(0).ms, 500);
  EXPECT_EQ(moves.at(1).ms, 1000);
  EXPECT_EQ(moves.at(2).ms, 1500);
  // A faster acceleration applies from the next wait on.
  PrefsStore::SetPrefString(QStringLiteral("PlayListScrollAcceleration"), QStringLiteral("50"));
  clock->AdvanceMilliseconds(400);  // the step at 2000 ms
  // 50 takes half off the 500 ms wait; 250 is still above the 100 ms limit.
  EXPECT_EQ(window->PlayListScrollTimer->Period(), 250);
  window->ScrollPlayListStop();
}

TEST_F(AutoScroll, ButtonViewStepsByPositionAndMarksTheButton) {
  // Rows 0-3 at positions 3, 1, 4, 2: position order is rows 1, 3, 0, 2.
  Fill({3, 1, 4, 2}, true);
  window->ShowingButtonView = true;
  Select(0);
  window->ScrollPlayListDown();
  EXPECT_EQ(selected(), 2);
  // Button numbers follow the row, not the position: row 2 sits at position 4 but is button 3.
  EXPECT_EQ(window->ButtonViewCanvas1->SelectedButtonNumber(), 3) << "row 2's button";
  QList<int> visited{selected()};
  for (const Move& m : RunUntil(6000)) visited << m.row;
  // Row 0 is at position 3, so the scroll goes to position 4 (row 2), wraps to 1 (row 1), then 2
  // (row 3), and ends back at row 0.
  EXPECT_EQ(visited, (QList<int>{2, 1, 3, 0}));
  EXPECT_FALSE(window->PlayListScrolling);
  EXPECT_EQ(window->ButtonViewCanvas1->SelectedButtonNumber(), 1);
  EXPECT_EQ(Applied(), QList<int>{0});
}

}  // namespace
