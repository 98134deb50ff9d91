// A show run from the button view: switching views, the buttons built from
// the playlist, presses and double presses on the buttons starting and
// changing songs, Play stepping in position order, the lock, the page
// buttons, the action menu's layout commands and where they are kept, and
// the keys with type-ahead. Songs are generated WAV files played on the hand
// clock.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTableView>
#include <QtTest/qtestkeyboard.h>
#include <tuple>

#include "app/PrefsStore.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/Keys.h"
#include "platform/PictureRegistry.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "platform/media/Movie.h"
#include "playlist/ButtonViewGrid.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SongButtonLook.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/buttonview/ButtonViewDir.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

class ButtonViewShow : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    window->resize(1000, 700);
    window->Playlist->setGeometry(200, 84, 600, 300);
  }
  void TearDown() override {
    platform::ContextualMenu::SetChooser({});
    ShowFixture::TearDown();
  }

  // Songs with the layout "size,columns,position,colour"; "" for none.
  void AddLaidOut(const QStringList& layouts, double seconds = 1.0) {
    for (const QString& layout : layouts) {
      AddSong(QStringLiteral("Song %1").arg(songs + 1), "Off", seconds);
      window->Playlist->SetCell(window->Playlist->ListCount() - 1, PlaylistRow::ButtonViewConfig, layout);
    }
  }
  ButtonViewCanvas& canvas() { return *window->ButtonViewCanvas1; }
  ButtonViewGrid::ButtonGrid& grid() { return canvas().Grid(); }
  int selected() const { return window->Playlist->ListIndex(); }
  QString LayoutOf(int row) const { return window->Playlist->Cell(row, PlaylistRow::ButtonViewConfig); }
  void Key(int code) { window->HandlePlayListKeypress(QString(QChar(code))); }
  void Type(const QString& text) {
    for (const QChar c : text) window->HandlePlayListKeypress(QString(c));
  }
  // Lets the window's one-shot timers fire.
  void Settle(int milliseconds = 5) { Run(milliseconds / 1000.0); }
};

TEST_F(ButtonViewShow, ShowingTheButtonViewBuildsTheButtonsAndTurnsToTheSelectedSongsPage) {
  // 300 - 2 px high canvas, 65 px buttons: 4 rows x 2 columns, 8 a page.
  QStringList layouts;
  for (int p = 1; p <= 20; ++p) layouts << QStringLiteral("65,2,%1,%2").arg(p).arg(p % 6);
  AddLaidOut(layouts);
  window->Playlist->SetListIndex(18);
  window->ShowButtonView();
  EXPECT_TRUE(window->ShowingButtonView);
  EXPECT_FALSE(window->Playlist->isVisibleTo(window));
  EXPECT_TRUE(canvas().isVisibleTo(window));
  EXPECT_EQ(canvas().geometry(), QRect(201, 85, 598, 298));
  ASSERT_EQ(grid().PerPage(), 8);
  EXPECT_EQ(grid().ButtonCount(), 20);
  EXPECT_EQ(grid().DisplayedPage, 3) << "the page of the selected song";
  EXPECT_TRUE(window->PageUpBtn->isEnabled());
  EXPECT_FALSE(window->PageDownBtn->isEnabled());
  EXPECT_EQ(canvas().SelectedButtonNumber(), 19);
  EXPECT_EQ(grid().Button(5)->ButtonColor, 5);

  window->FileToggleView_Action();
  EXPECT_FALSE(window->ShowingButtonView);
  EXPECT_TRUE(window->Playlist->isVisibleTo(window));
  EXPECT_FALSE(canvas().isVisibleTo(window));
  window->FileToggleView_Action();
  EXPECT_TRUE(window->ShowingButtonView);

  // No selection: the page of the first row's button.
  window->Playlist->SetCell(0, PlaylistRow::ButtonViewConfig, "65,2,12,0");
  window->Playlist->SetListIndex(-1);
  window->ShowButtonView();
  EXPECT_EQ(grid().DisplayedPage, 2);
}

TEST_F(ButtonViewShow, ButtonsOfRowsWithoutALayoutStandInRowOrderInThePreferredColour) {
  PrefsStore::SetPrefString("DefaultButtonViewColor", "4");
  AddLaidOut({"", "", ""});
  window->ShowButtonView();
  EXPECT_EQ(grid().ButtonHeight, 43) << "size 0 raised by the grid";
  EXPECT_EQ(grid().ColumnCount, 1);
  for (qint32 n = 1; n <= 3; ++n) {
    EXPECT_EQ(grid().Button(n)->ButtonPositionNumber, n);
    EXPECT_EQ(grid().Button(n)->ButtonColor, 4);
  }

  // Only the first row's size and columns count; an empty playlist takes the
  // preferences.
  window->Playlist->DeleteAllRows();
  AddLaidOut({"30,4,1,0", "65,2,2,0"});
  window->SetupButtonViewButtons();
  EXPECT_EQ(grid().ButtonHeight, 30);
  EXPECT_EQ(grid().ColumnCount, 4);
  window->Playlist->DeleteAllRows();
  PrefsStore::SetPrefString("DefaultButtonViewButtonSize", "65");
  PrefsStore::SetPrefString("DefaultButtonViewColumns", "5");
  window->ShowButtonView();
  EXPECT_EQ(grid().ButtonCount(), 0);
  EXPECT_EQ(grid().ButtonHeight, 65);
  EXPECT_EQ(grid().ColumnCount, 5);
  EXPECT_EQ(grid().DisplayedPage, 1);
}

TEST_F(ButtonViewShow, APressSelectsTheSongAndADoublePressStartsIt) {
  AddLaidOut({"42,2,1,0", "42,2,2,0", "42,2,3,0"});
  window->ShowButtonView();
  window->ButtonViewCanvas1_SongButtonPressed(2);
  EXPECT_EQ(selected(), 1);
  EXPECT_FALSE(window->ShowIsRunning) << "a single press only selects";
  EXPECT_EQ(canvas().SelectedButtonNumber(), 2);

  window->ButtonViewCanvas1_DoubleClick();
  EXPECT_FALSE(window->ShowIsRunning) << "the start waits for the press to end";
  Settle();
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(window->IndexOfPlayingSong, 1);
  EXPECT_TRUE(grid().Button(2)->PlayingSong);
  EXPECT_EQ(selected(), 2) << "the next button in position order waits";

  // During the show: a press only changes what comes next; a double press
  // stops the running song and starts the pressed one.
  window->ButtonViewCanvas1_SongButtonPressed(1);
  Run(0.1);
  EXPECT_EQ(window->IndexOfPlayingSong, 1);
  window->ButtonViewCanvas1_DoubleClick();
  Run(0.1);
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(window->IndexOfPlayingSong, 0);
  EXPECT_TRUE(grid().Button(1)->PlayingSong);
  EXPECT_FALSE(grid().Button(2)->PlayingSong);

  window->ButtonViewCanvas1_SongButtonPressed(99);
  EXPECT_EQ(selected(), -1) << "a number no button carries clears the selection";
}

TEST_F(ButtonViewShow, PlayStartsAtTheLowestPositionAndStepsByPositionWithoutWrapping) {
  AddLaidOut({"42,2,4,0", "42,2,1,0", "42,2,3,0", "42,2,2,0"});
  for (int row = 0; row < 4; ++row) window->Playlist->SetCell(row, PlaylistRow::StopOnOff, "On");
  window->ShowButtonView();
  window->Playlist->SetListIndex(-1);
  window->PlayButtonPressed();
  EXPECT_EQ(window->IndexOfPlayingSong, 1) << "position 1 is row 1";
  EXPECT_EQ(selected(), 3) << "position 2 comes next, not row 2";
  window->StopButtonPressed();
  Run(0.05);
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  EXPECT_EQ(window->IndexOfPlayingSong, 0);
  EXPECT_EQ(selected(), 0) << "after the last button the selection stays";
}

// The last button has no button after it, so the selection stays on the
// song that plays: the button must still look like the playing song.
TEST_F(ButtonViewShow, TheLastSongPlayingLooksPlayingThoughItStaysSelected) {
  AddLaidOut({"42,2,1,0", "42,2,2,1"}, 5.0);
  window->ShowButtonView();
  window->Playlist->SetListIndex(1);
  window->PlayButtonPressed();
  ASSERT_EQ(window->IndexOfPlayingSong, 1);
  ASSERT_EQ(selected(), 1) << "after the last button the selection stays";
  ASSERT_TRUE(grid().Button(2)->PlayingSong);
  ASSERT_TRUE(grid().Button(2)->Selected);
  const QImage picture = canvas().Picture(2);
  ASSERT_FALSE(picture.isNull());
  // Left of the title, clear of the rounded end.
  const QColor body =
      picture.pixelColor(int(SongButtonLook::EndWidth(picture.height())) + 2, picture.height() / 2);
  const QColor playing = SongButtonLook::LookOf(1, true, false).body;
  const QColor chosen = SongButtonLook::LookOf(1, false, true).body;
  const auto near = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
           std::abs(a.blue() - b.blue()) <= 12;
  };
  EXPECT_TRUE(near(body, playing)) << body.name().toStdString();
  EXPECT_FALSE(near(body, chosen)) << body.name().toStdString();
  window->StopButtonPressed();
  Run(0.05);
}

// Building the buttons for a playlist while the playlist view is shown (as
// every open does) paints nothing; the shown view holds only its page's
// pictures, and lets them go when the playlist view returns.
TEST_F(ButtonViewShow, OnlyTheShownButtonViewHoldsPicturesAndOnlyOfItsPage) {
  // 300 - 2 px high canvas, 65 px buttons: 4 rows x 2 columns, 8 a page.
  QStringList layouts;
  for (int p = 1; p <= 20; ++p) layouts << QStringLiteral("65,2,%1,%2").arg(p).arg(p % 6);
  AddLaidOut(layouts);
  window->SetupButtonViewButtons();
  ASSERT_EQ(grid().ButtonCount(), 20);
  EXPECT_EQ(canvas().PictureCount(), 0);
  EXPECT_EQ(canvas().PictureBytes(), 0);
  window->Playlist->SetListIndex(18);
  window->ShowButtonView();
  const QImage shot = canvas().grab().toImage();
  QList<qint32> shown;
  for (qint32 n = 1; n <= grid().ButtonCount(); ++n)
    if (grid().Button(n)->Visible) shown << n;
  ASSERT_GT(grid().PageCount, 1);
  EXPECT_EQ(canvas().PictureCount(), shown.size()) << "the pictures of the shown page only";
  for (const qint32 n : shown) {
    const ButtonViewGrid::ButtonViewButton* b = grid().Button(n);
    if (b->Selected) continue;
    const QRect r = ButtonViewGrid::PictureRect(b->x, b->y, grid().ButtonWidth, grid().ButtonHeight);
    const QColor body = shot.pixelColor(r.left() + int(SongButtonLook::EndWidth(r.height())) + 2, r.center().y());
    const QColor expected = SongButtonLook::LookOf(b->ButtonColor, false, false).body;
    EXPECT_LE(std::abs(body.red() - expected.red()) + std::abs(body.green() - expected.green()) +
                  std::abs(body.blue() - expected.blue()),
              24)
        << n << " " << body.name().toStdString();
  }
  window->ShowPlaylistView();
  EXPECT_EQ(canvas().PictureCount(), 0);
}

TEST_F(ButtonViewShow, TheLockSwitchesMovableButtonsAndItsHelpTag) {
  AddLaidOut({"42,2,1,0"});
  window->ShowButtonView();
  EXPECT_TRUE(window->LockBtn->Value());
  EXPECT_FALSE(canvas().PositionEditingEnabled);
  window->LockBtn->SetValue(false);
  window->LockBtn_Action();
  EXPECT_TRUE(canvas().PositionEditingEnabled);
  EXPECT_EQ(window->LockBtn->toolTip(), "Buttons are Movable");
  window->ShowPlaylistView();
  window->ShowButtonView();
  EXPECT_TRUE(canvas().PositionEditingEnabled) << "switching views keeps the lock";
  window->LockBtn->SetValue(true);
  window->LockBtn_Action();
  EXPECT_FALSE(canvas().PositionEditingEnabled);
  EXPECT_EQ(window->LockBtn->toolTip(), "Button Positions are Locked");
}

TEST_F(ButtonViewShow, PageButtonsTurnPagesAndTheFirstSongOfThePageIsSelectedLater) {
  QStringList layouts;
  for (int p : {1, 2, 3, 10, 11, 20}) layouts << QStringLiteral("65,2,%1,0").arg(p);  // pages of 8
  AddLaidOut(layouts);
  window->Playlist->SetListIndex(0);
  window->ShowButtonView();
  ASSERT_EQ(grid().PageCount, 3);
  EXPECT_FALSE(window->PageUpBtn->isEnabled());
  window->PageDownBtn_Action();
  EXPECT_EQ(grid().DisplayedPage, 2);
  EXPECT_TRUE(window->PageUpBtn->isEnabled());
  EXPECT_EQ(selected(), 0) << "not before the timer";
  Run(0.12);
  EXPECT_EQ(selected(), 3) << "position 10, the lowest of page 2";
  window->PageDownBtn_Action();
  EXPECT_FALSE(window->PageDownBtn->isEnabled());
  Run(0.12);
  EXPECT_EQ(selected(), 5);
  window->PageUpBtn_Action();
  Run(0.12);
  EXPECT_EQ(selected(), 3);
}

TEST_F(ButtonViewShow, TheActionMenuChangesTheLayoutAndKeepsItByTheLibraryRow) {
  AddLaidOut({"42,3,1,0", "42,3,2,1", "42,3,3,2"});
  window->ShowButtonView();
  QStringList path;
  QStringList root;
  platform::ContextualMenu::SetChooser([&](QMenu& menu) -> QAction* {
    root.clear();
    for (QAction* a : menu.actions()) root << (a->isSeparator() ? "-" : a->text());
    return platform::ContextualMenu::FindItem(menu, path);
  });

  path = QStringList{"Button Size", "Large"};
  window->ButtonViewActionButton_Action();
  EXPECT_EQ(root, (QStringList{"Button Size", "Columns", "-", "Match Playlist Order"})) << "no button selected";
  EXPECT_EQ(grid().ButtonHeight, 65);
  EXPECT_EQ(LayoutOf(0), "65,3,1,0");
  EXPECT_EQ(LayoutOf(2), "65,3,3,2");
  ASSERT_EQ(window->PlayListLibraryList->ListIndex(), -1);
  EXPECT_FALSE(window->WindowNeedsSaving) << "no library row: the change stays in the rows";

  window->Playlist->SetListIndex(1);
  path = QStringList{"Columns", "1"};
  window->ButtonViewActionButton_Action();
  EXPECT_EQ(root.mid(0, 4), (QStringList{"Button Size", "Columns", "-", "Match Playlist Order"}))
      << "one page: no page moves";
  EXPECT_EQ(root.size(), 11) << "a separator and six swatches follow";
  EXPECT_EQ(grid().ColumnCount, 1);
  EXPECT_EQ(LayoutOf(1), "65,1,2,1");

  // Swap two songs' places, then put the buttons back into playlist order.
  canvas().MoveButtonPosition(3, 1);
  EXPECT_EQ(LayoutOf(2), "65,1,1,2");
  EXPECT_TRUE(window->WindowNeedsSaving) << "a position change marks the playlist in every case";
  path = QStringList{"Match Playlist Order"};
  window->ButtonViewActionButton_Action();
  EXPECT_EQ(LayoutOf(0), "65,1,1,0");
  EXPECT_EQ(LayoutOf(2), "65,1,3,2");
  EXPECT_EQ(grid().Button(3)->ButtonPositionNumber, 3);
  EXPECT_EQ(canvas().SelectedButtonNumber(), 2) << "the rebuilt view keeps the selected song marked";
}

TEST_F(ButtonViewShow, MatchingTheListToTheButtonsSortsRowsByPositionAndRebuildsTheButtons) {
  AddLaidOut({"42,3,10,0", "42,3,2,0", "", "42,3,1,0"});
  window->Playlist->SetListIndex(0);  // "Song 1", at position 10
  window->ReorderPlaylistToMatchButtonView();
  QStringList titles;
  for (int row = 0; row < 4; ++row) titles << window->Playlist->Cell(row, PlaylistRow::Song);
  EXPECT_EQ(titles, (QStringList{"Song 4", "Song 2", "Song 3", "Song 1"}))
      << "a row without a layout stands where its button does: at its row number";
  EXPECT_EQ(window->Playlist->Cell(3, PlaylistRow::RowNumber), "4");
  EXPECT_TRUE(window->WindowNeedsSaving);
  for (qint32 n = 1; n <= 4; ++n) EXPECT_EQ(grid().Button(n)->Title, titles.at(n - 1)) << "button " << n;
  EXPECT_EQ(window->ButtonViewDirectory->Cell(3, 2), "Song 1");
}

TEST_F(ButtonViewShow, KeysStepThroughTheGridAndTypedTitlesFindSongsInPositionOrder) {
  // 2 columns of 4 rows: row 0 at 1, row 1 at 5 (next column), row 2 at 2.
  AddLaidOut({"65,2,1,0", "65,2,5,0", "65,2,2,0"});
  window->Playlist->SetCell(0, PlaylistRow::Song, "Bravo");
  window->Playlist->SetCell(1, PlaylistRow::Song, "alpha");
  window->Playlist->SetCell(2, PlaylistRow::Song, "Alpine");
  window->ShowButtonView();
  window->Playlist->SetListIndex(0);
  Key(platform::Keys::Right);
  EXPECT_EQ(selected(), 1);
  Key(platform::Keys::Right);
  EXPECT_EQ(selected(), 1) << "an empty cell: nothing changes";
  Key(platform::Keys::Left);
  EXPECT_EQ(selected(), 0);
  Key(platform::Keys::Left);
  EXPECT_EQ(selected(), 0) << "nothing before the first column";

  clock->Advance(2'000'000);
  Type("AL");
  EXPECT_EQ(selected(), 2) << "position 2 comes before position 5";
  Key(platform::Keys::Tab);
  EXPECT_EQ(selected(), 1) << "Tab finds the next match after the selected button";
  clock->Advance(2'000'000);
  Type("b");
  EXPECT_EQ(selected(), 0);
  Type("x");
  EXPECT_EQ(selected(), 0) << "no match: the selection stays";

  window->ShowPlaylistView();
  window->Playlist->SetListIndex(0);
  Key(platform::Keys::Right);
  EXPECT_EQ(selected(), 0) << "Left and Right do nothing in the list view";
  clock->Advance(2'000'000);
  Type("al");
  EXPECT_EQ(selected(), 1) << "the list view searches in row order";
  Key(platform::Keys::Tab);
  EXPECT_EQ(selected(), 2) << "Tab finds the next match below the selected row";
  Key(platform::Keys::Tab);
  EXPECT_EQ(selected(), 2) << "none below the last row: the selection stays";
  Type("x");
  EXPECT_EQ(selected(), 2) << "no match: the selection stays";
  EXPECT_EQ(window->ButtonViewDirectory->Cell(0, 3), "0") << "the directory is back in row order";
}

TEST_F(ButtonViewShow, AKeyPressedInTheListMovesTheSelectionOnceAndWraps) {
  AddLaidOut({"42,2,1,0", "42,2,2,0", "42,2,3,0"});
  window->Playlist->SetListIndex(2);
  QTableView* view = window->Playlist->View();
  ASSERT_NE(view, nullptr);
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(selected(), 0) << "one step, wrapping at the end";
  QTest::keyClick(view, Qt::Key_End);
  EXPECT_EQ(selected(), 2);
  QTest::keyClick(view, Qt::Key_S);
  EXPECT_EQ(selected(), 0) << "type-ahead from the list";
}

TEST_F(ButtonViewShow, TheToolbarStripRepeatsItsPicturesThirdColumn) {
  const QImage art = Pictures::Get("ToolbarFillerImage").toImage();
  ASSERT_GE(art.width(), 3);
  platform::Canvas* strip = window->ButtonViewToolbarFiller;
  strip->resize(300, 22);
  const QImage shot = strip->grab().toImage();
  const int y = 11;
  EXPECT_EQ(shot.pixel(0, y), art.pixel(0, y));
  EXPECT_EQ(shot.pixel(1, y), art.pixel(1, y));
  for (int x : {2, 150, 299}) EXPECT_EQ(shot.pixel(x, y), art.pixel(2, y)) << x;
}

TEST_F(ButtonViewShow, SpaceStartsAndStopsOnlyWithSongs) {
  window->ShowButtonView();
  Key(platform::Keys::Space);
  EXPECT_FALSE(window->ShowIsRunning);
  AddLaidOut({"42,2,1,0"});
  window->SetupButtonViewButtons();
  window->Playlist->SetListIndex(0);
  Key(platform::Keys::Space);
  EXPECT_TRUE(window->ShowIsRunning);
  Key(platform::Keys::Space);
  Run(0.05);
  EXPECT_FALSE(window->ShowIsRunning);
}

// With nothing selected, the media worker opens the first row's song for the
// idle player ahead of a choice; the button view's first button may stand on
// another row. The first choice (a press of that button, or Play) loads the
// button's own song, opening its file no more than the first choice of any
// song does, and a later choice of another row loads that row's song, never
// an opening made for another. Each song's length tells it apart.
TEST_F(ButtonViewShow, TheFirstButtonOffTheFirstRowLoadsItsOwnSongAndLaterChoicesTheirs) {
  enum class Choice { Press, Play };
  const struct {
    const char* name;
    Choice choice;
  } cases[] = {
      {"a press of the first button", Choice::Press},
      {"Play", Choice::Play},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->Playlist->SetListIndex(-1);
    window->Playlist->DeleteAllRows();
    AddLaidOut({"42,2,3,0"}, 1.0);  // row 0: the third button
    AddLaidOut({"42,2,1,0"}, 2.0);  // row 1: the first
    AddLaidOut({"42,2,2,0"}, 3.0);  // row 2: the second
    const auto fileOf = [this](int row) {
      return DatabaseModule::ResolveSongReference(window->Playlist->Cell(row, PlaylistRow::SongFilename)).Path();
    };
    // The openings of a song, on whichever thread: not the players' own
    // reading of it as they ready it, which comes and goes with the timing.
    constexpr char kOpening[] = "platform::media::Movie::Open";
    testsupport::FileOpenings rowZero(fileOf(0).toStdString(), kOpening);
    testsupport::FileOpenings firstButton(fileOf(1).toStdString(), kOpening);
    ASSERT_TRUE(rowZero.IsWatching() && firstButton.IsWatching());
    const auto settle = [] {
      platform::media::WaitForBackgroundMediaJobs();
      QCoreApplication::processEvents();
    };
    // A choice made and taken back: nothing is selected, and the worker has
    // opened the first row's song in the idle player for the choice to come.
    window->Playlist->SetListIndex(2);
    settle();
    window->Playlist->SetListIndex(-1);
    window->ShowButtonView();
    settle();
    ASSERT_GT(rowZero.Count(), 0) << "nothing was opened ahead for no selection";

    if (c.choice == Choice::Press)
      window->ButtonViewCanvas1_SongButtonPressed(2);
    else
      window->PlayButtonPressed();
    settle();
    if (c.choice == Choice::Play) {
      EXPECT_TRUE(window->ShowIsRunning);
      EXPECT_EQ(window->IndexOfPlayingSong, 1);
      Run(0.2);
      window->StopButtonPressed();
      Run(0.05);
      settle();
    } else {
      EXPECT_EQ(selected(), 1);
    }
    EXPECT_EQ(window->MostRecentSongTitle, window->Playlist->Cell(1, PlaylistRow::Song));
    EXPECT_DOUBLE_EQ(window->MovieLength, 2.0) << "the first button's choice loaded another row's song";
    const int firstButtonOpens = firstButton.Count();
    EXPECT_GT(firstButtonOpens, 0);

    // Later choices of the other rows load their own songs.
    for (const auto& [button, row, seconds] : {std::tuple{1, 0, 1.0}, std::tuple{3, 2, 3.0}}) {
      SCOPED_TRACE(row);
      window->ButtonViewCanvas1_SongButtonPressed(button);
      settle();
      ASSERT_EQ(selected(), row);
      EXPECT_EQ(window->MostRecentSongTitle, window->Playlist->Cell(row, PlaylistRow::Song));
      EXPECT_DOUBLE_EQ(window->MovieLength, seconds) << "a choice took an opening made for another row";
    }
    // What one opening of a song opens of its file (a copy, on the test's
    // thread): the first button's song was opened once.
    const QString copy = testsupport::WriteFile(QStringLiteral("Elsewhere/Copy.wav"), testsupport::ReadFile(fileOf(1)));
    testsupport::FileOpenings copyOpens(copy.toStdString(), kOpening);
    ASSERT_TRUE(platform::media::Movie::Open(copy));
    const int one = copyOpens.Count();
    EXPECT_GT(one, 0);
    EXPECT_EQ(firstButtonOpens, one) << "the first button's song was opened twice";
  }
}

}  // namespace
