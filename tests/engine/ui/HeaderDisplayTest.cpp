// The header as painted: which texts appear for the playlist's and the
// player's state, the narrow layout, the click on the time readout and the
// 100 ms refresh.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QtTest/qtestmouse.h>
#include <memory>

#include "app/PrefsStore.h"
#include "engine/HeaderReadouts.h"
#include "midi/PlayMIDI.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/controls/SuperSlider.h"

namespace {

class HeaderDisplayTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    w = window;
    w->WaveformPlayer1->Play = nullptr;
    w->WaveformPlayer1->Stop = nullptr;
    w->MostRecentSongTitle = QStringLiteral("Night Train");
  }
  void AddRows(int count) {
    for (int r = 0; r < count; ++r) {
      QStringList cells(PlaylistRow::ColumnCount, QString());
      cells[PlaylistRow::Song] = QStringLiteral("Song %1").arg(r);
      cells[PlaylistRow::Vol] = QStringLiteral("100");
      w->Playlist->AddRow(cells);
    }
  }
  void LoadMovie() {
    const QString path = mediatest::WriteTestFile(QStringLiteral("song.wav"), mediatest::MakeWav(44100 * 3, 44100, 2));
    w->WaveformPlayer1->SetMovie(platform::media::Movie::Open(path));
    ASSERT_TRUE(w->WaveformPlayer1->HasMovie());
  }
  // The header as it paints now (without its child controls), and what of
  // an area differs from its artwork.
  void Paint() {
    shot = QImage(w->HeaderControlsBackground->size(), QImage::Format_RGB32);
    shot.fill(Qt::magenta);
    w->HeaderControlsBackground->render(&shot, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  }
  int Changed(const QRect& area) const {
    const QImage art = w->DisplayedHeaderBarImage.toImage().convertToFormat(QImage::Format_RGB32);
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (shot.pixel(x, y) != art.pixel(x, y)) ++changed;
    return changed;
  }
  // Pixels light enough to read on the dark header.
  int Light(const QRect& area) const {
    int light = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (qGray(shot.pixel(x, y)) > 170) ++light;
    return light;
  }

  const QRect title{25, 12, 480, 55};
  const QRect timeAndLocators{520, 6, 244, 60};
  const QRect wideVolume{845, 4, 34, 20};
  RunWindow* w = nullptr;
  QImage shot;
};

}  // namespace

TEST_F(HeaderDisplayTest, AnEmptyPlaylistShowsOnlyTheReadouts) {
  LoadMovie();  // a movie still loaded does not count
  Paint();
  EXPECT_EQ(Changed(title), 0);
  EXPECT_EQ(Changed(timeAndLocators), 0);
  EXPECT_GT(Light(wideVolume), 0);
}

TEST_F(HeaderDisplayTest, SongsWithoutAMovieShowTheTitleButNoTime) {
  AddRows(2);
  Paint();
  EXPECT_GT(Light(title), 0);
  EXPECT_EQ(Changed(timeAndLocators), 0);

  LoadMovie();
  Paint();
  EXPECT_GT(Light(timeAndLocators), 0);
}

// The 100 ms refresh repaints the time readout alone, while cues fire on the
// same thread: only that part of the header is made again, and it shows what
// a paint of the whole header shows there.
TEST_F(HeaderDisplayTest, ARepaintOfTheTimeReadoutMakesOnlyThatPartAgain) {
  AddRows(1);
  LoadMovie();
  Paint();
  const QImage before = shot;
  const QImage scratchBefore = w->HeaderPaint.Scratch().toImage();
  w->MostRecentSongTitle = QStringLiteral("A Title Long Enough To Show Anywhere");
  w->WaveformPlayer1->SetPosition(1.5);
  const QRect readout = HeaderReadouts::TimeReadoutRect();
  QImage part(w->HeaderControlsBackground->size(), QImage::Format_RGB32);
  part.fill(Qt::magenta);
  w->HeaderControlsBackground->render(&part, readout.topLeft(), QRegion(readout), QWidget::DrawWindowBackground);
  EXPECT_EQ(w->HeaderPaint.Scratch().toImage().copy(title), scratchBefore.copy(title))
      << "the title, outside the readout, was made again";
  EXPECT_NE(part.copy(readout), before.copy(readout)) << "the time readout shows the new position";
  Paint();
  int differ = 0;
  QRect where;
  for (int y = readout.top(); y <= readout.bottom(); ++y)
    for (int x = readout.left(); x <= readout.right(); ++x)
      if (part.pixel(x, y) != shot.pixel(x, y)) {
        ++differ;
        where |= QRect(x, y, 1, 1);
      }
  EXPECT_EQ(differ, 0) << "differing pixels within " << where.x() << "," << where.y() << " " << where.width() << "x"
                       << where.height();
}

TEST_F(HeaderDisplayTest, TheNarrowHeaderMovesTheReadoutsAndMakesANewScratchPicture) {
  AddRows(1);
  Paint();
  EXPECT_EQ(w->HeaderPaint.Scratch().height(), 84);
  w->SetContentSize(1100, 558);
  w->SetupControlPositions();
  ASSERT_TRUE(w->ShowingNarrowHeader);
  // Painted straight from the handler: rendering the hidden window would
  // first deliver its pending resize from the opening, back to wide.
  shot = QImage(w->HeaderControlsBackground->size(), QImage::Format_RGB32);
  QPainter g(&shot);
  w->HeaderControlsBackground_Paint(g);
  g.end();
  EXPECT_EQ(w->HeaderPaint.Scratch().height(), 124);
  EXPECT_GT(Light(QRect(430, 88, 34, 18)), 0);  // volume
  EXPECT_GT(Light(QRect(606, 88, 34, 18)), 0);  // tuning
}

TEST_F(HeaderDisplayTest, APressOnTheTimeReadoutSwitchesItsDirection) {
  const struct {
    QPoint at;
    bool hits;
  } presses[] = {{{517, 28}, true}, {{761, 60}, true}, {{516, 40}, false},
                 {{762, 40}, false}, {{600, 27}, false}, {{600, 61}, false}};
  for (const auto& p : presses) {
    const bool before = w->TimeCounterReversed;
    QTest::mousePress(w->HeaderControlsBackground, Qt::LeftButton, {}, p.at);
    // The press is never claimed: no drag or release follows.
    EXPECT_FALSE(w->HeaderControlsBackground->MouseIsDown());
    QTest::mouseRelease(w->HeaderControlsBackground, Qt::LeftButton, {}, p.at);
    EXPECT_EQ(w->TimeCounterReversed, before != p.hits) << p.at.x() << "," << p.at.y();
    EXPECT_EQ(PrefsStore::GetPrefBoolean(QStringLiteral("TimeCounterDirection"), false), w->TimeCounterReversed);
  }
  // Two hits in all: back to the first direction.
  EXPECT_FALSE(w->TimeCounterReversed);
}

TEST_F(HeaderDisplayTest, TheRefreshTickReadsThePlayingRowOnlyForAMIDISongPlayer) {
  AddRows(3);
  w->Show.SetPlayingRow(1);
  w->Playlist->SetCell(1, PlaylistRow::Vol, QStringLiteral("40"));
  ASSERT_TRUE(w->RefreshTimcodeTimer->Action);
  w->RefreshTimcodeTimer->Fire();
  EXPECT_FALSE(w->PlayingRowState);

  w->ExternalMIDIPlayer = std::make_shared<MIDIPlayer::PlayMIDI>(MIDIPlayer::PlayMIDI::Host{});
  w->RefreshTimcodeTimer->Fire();
  ASSERT_TRUE(w->PlayingRowState);
  EXPECT_EQ(w->PlayingRowState->Settings().songVolume, 40);
  w->Playlist->SetCell(1, PlaylistRow::Vol, QStringLiteral("55"));
  w->RefreshTimcodeTimer->Fire();
  EXPECT_EQ(w->PlayingRowState->Settings().songVolume, 55);
  w->ExternalMIDIPlayer.reset();
}
