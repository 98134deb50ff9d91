// The transport buttons on the main window: what each shows, which presses
// it takes, back to the start, and rewind and fast forward moving the
// sounding player muted and giving it back at the release.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "app/GlobalState.h"
#include "engine/SoundLooper.h"
#include "midi/MIDIPlayer.h"
#include "midi/MIDISongPlayerState.h"
#include "platform/widgets/Canvas.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/PictureRegistry.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/mainwindow/RunWindow.h"

using platform::Canvas;
using platform::media::Movie;
using platform::media::MoviePlayer;
using platform::media::NullOutput;

namespace {

constexpr int kRate = 44100;
constexpr double kSongSeconds = 4.0;
constexpr double kFrame = 1.0 / kRate;

class TransportTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    w = window;
    const QString song =
        mediatest::WriteTestFile(QStringLiteral("song.wav"), mediatest::MakeWav(int64_t(kSongSeconds * kRate), kRate, 2));
    for (MoviePlayer* p : {w->WaveformPlayer1, w->MovieLooper2}) {
      p->SetOutput(&out);
      p->SetMovie(Movie::Open(song));
      ASSERT_TRUE(p->HasMovie());
    }
    // The pressed pictures, as the show's opening makes them.
    w->makeAlternateButtonStates();
    w->EnableTransport();
  }

  void Send(Canvas* c, QEvent::Type type, int x, int y) {
    const QPointF at(x, y);
    QMouseEvent e(type, at, c->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c, &e);
  }
  void Press(Canvas* c, int x = 5, int y = 5) { Send(c, QEvent::MouseButtonPress, x, y); }
  void Drag(Canvas* c, int x, int y) { Send(c, QEvent::MouseMove, x, y); }
  void Release(Canvas* c, int x = 5, int y = 5) { Send(c, QEvent::MouseButtonRelease, x, y); }

  // What an immediate redraw puts on a canvas: the picture over the
  // window's background colour.
  QImage Composed(Canvas* c, const QPixmap& picture) const {
    QImage img(c->size(), QImage::Format_ARGB32);
    img.fill(w->Content()->palette().color(QPalette::Window));
    QPainter g(&img);
    g.drawPixmap(0, 0, picture);
    return img;
  }
  QImage Backdrop(Canvas* c) const { return c->Backdrop().toImage().convertToFormat(QImage::Format_ARGB32); }
  // What the canvas paints when asked (its Paint, from the state).
  QImage Painted(Canvas* c) const { return c->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
  void ExpectShows(Canvas* c, const QPixmap& picture, const char* what) {
    EXPECT_FALSE(picture.isNull()) << what;
    const QImage expected = Composed(c, picture);
    EXPECT_TRUE(Backdrop(c) == expected) << what << ": drawn at once";
    EXPECT_TRUE(Painted(c) == expected) << what << ": painted";
  }

  // Plays `p` from `at` at `rate` and volume `volume`.
  static void Playing(MoviePlayer* p, double at, double rate, int volume) {
    p->SetPosition(at);
    p->SetVolume(volume);
    p->SetRate(rate);
    p->PlayMovie();
    p->SetRate(rate);
  }

  NullOutput out{NullOutput::Clock::Hand};
  RunWindow* w = nullptr;
};

}  // namespace

TEST_F(TransportTest, EnableAndDisableDrawEveryButtonAtOnce) {
  struct Case {
    Canvas* canvas;
    int* state;
    int enabled;
    const char* active;
    const char* inactive;
  } cases[] = {
      {w->RewindAll, &w->TransportPanel.RewindAllButtonState, 1, "RewindAllButton", "RewindAllInactive"},
      {w->Rewind, &w->TransportPanel.RewindButtonState, 1, "RewindButton", "RewindButtonInactive"},
      {w->PlayButton, &w->PlayButtonState, 3, "PlayButtonOff", "PlayButtonInactive"},
      {w->StopButton, &w->StopButtonState, 1, "StopButtonOn", "StopButtonInactive"},
      {w->FastForward, &w->TransportPanel.FastForwardButtonState, 1, "FastForwardButton", "FastForwardButtonInactive"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(*c.state, c.enabled) << c.active;
    ExpectShows(c.canvas, Pictures::Get(c.active), c.active);
  }
  EXPECT_TRUE(w->PlayButtonEnabledState);
  EXPECT_FALSE(w->TransportDisabled);

  w->DisableTransport();
  for (const Case& c : cases) {
    EXPECT_EQ(*c.state, 0) << c.inactive;
    ExpectShows(c.canvas, Pictures::Get(c.inactive), c.inactive);
  }
  EXPECT_FALSE(w->PlayButtonEnabledState);
  EXPECT_TRUE(w->TransportDisabled);
  EXPECT_TRUE(Pictures::MissingNames().isEmpty()) << Pictures::MissingNames().join(", ").toStdString();
}

TEST_F(TransportTest, PaintShowsTheStateWhateverTheCanvasHeld) {
  // Where the picture is opaque the paint leaves nothing of what was below.
  auto paintsOver = [this](Canvas* c, const QPixmap& picture) {
    const QImage got = Painted(c);
    const QImage want = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < want.height(); ++y)
      for (int x = 0; x < want.width(); ++x)
        if (qAlpha(want.pixel(x, y)) == 255) {
          ++opaque;
          if (got.pixel(x, y) != want.pixel(x, y)) return false;
        }
    return opaque > 0;
  };
  // A state set without a redraw.
  w->PlayButtonState = 1;
  EXPECT_TRUE(paintsOver(w->PlayButton, Pictures::Get("PlayButtonOn")));
  // A picture put on the canvas by other code.
  w->DrawStopButton(1);
  w->StopButton->SetBackdrop(Pictures::Get("StopButtonOff"));
  EXPECT_TRUE(paintsOver(w->StopButton, Pictures::Get("StopButtonOn")));
  // The pressed picture while the button is held.
  w->WaveformPlayer1->SetPosition(2.0);
  Press(w->Rewind);
  ASSERT_EQ(w->TransportPanel.RewindButtonState, 2);
  w->Rewind->SetBackdrop(QPixmap());
  EXPECT_TRUE(paintsOver(w->Rewind, w->RewindSelected));
  Release(w->Rewind);
}

TEST_F(TransportTest, AnInactiveButtonTakesNoPress) {
  w->DisableTransport();
  w->WaveformPlayer1->SetPosition(2.0);
  w->TransportPanel.CancelTransportMove = false;
  for (Canvas* c : {w->RewindAll, w->Rewind, w->PlayButton, w->StopButton, w->FastForward}) {
    Press(c);
    EXPECT_FALSE(c->MouseIsDown());
    Drag(c, 6, 6);
    Release(c);
  }
  for (int s : {w->TransportPanel.RewindAllButtonState, w->TransportPanel.RewindButtonState, w->PlayButtonState, w->StopButtonState,
                w->TransportPanel.FastForwardButtonState})
    EXPECT_EQ(s, 0);
  ExpectShows(w->Rewind, Pictures::Get("RewindButtonInactive"), "rewind");
  EXPECT_DOUBLE_EQ(w->WaveformPlayer1->Position(), 2.0);
  EXPECT_FALSE(w->WaveformPlayer1->isPlaying());
  EXPECT_FALSE(w->TransportMoving);
  EXPECT_FALSE(w->TransportPanel.CancelTransportMove);
}

TEST_F(TransportTest, PlayPressedDraggedOutAndReleasedThereStartsNothing) {
  Press(w->PlayButton);
  EXPECT_EQ(w->PlayButtonState, 4);
  ExpectShows(w->PlayButton, w->PlayButtonOffSelected, "pressed");
  Drag(w->PlayButton, 109, 10);  // one past the right edge
  EXPECT_EQ(w->PlayButtonState, 3);
  ExpectShows(w->PlayButton, Pictures::Get("PlayButtonOff"), "dragged out");
  Drag(w->PlayButton, 108, 29);  // the corner itself is on the button
  EXPECT_EQ(w->PlayButtonState, 4);
  Drag(w->PlayButton, 50, 30);
  Release(w->PlayButton, 50, 30);
  EXPECT_EQ(w->PlayButtonState, 3);
  EXPECT_TRUE(w->PlayButtonIconStatus);
  EXPECT_FALSE(w->WaveformPlayer1->isPlaying());

  // While a song is performed play is not pressed; a drag out shows it lit.
  w->Show.Start(StartReason::Play);
  ASSERT_FALSE(w->PlayButtonIconStatus);
  w->DrawPlayButton(1);
  Press(w->PlayButton);
  EXPECT_FALSE(w->PlayButton->MouseIsDown());
  EXPECT_EQ(w->PlayButtonState, 1);
  w->PlayButton_MouseDrag(-1, 5);
  EXPECT_EQ(w->PlayButtonState, 1);
  ExpectShows(w->PlayButton, Pictures::Get("PlayButtonOn"), "lit");
}

TEST_F(TransportTest, StopPressLooksPressedOnlyDuringAPerformance) {
  // Idle: taken, not drawn; a drag out shows it stopped.
  Press(w->StopButton);
  EXPECT_TRUE(w->StopButton->MouseIsDown());
  EXPECT_EQ(w->StopButtonState, 1);
  Drag(w->StopButton, 5, 5);
  EXPECT_EQ(w->StopButtonState, 1);
  Release(w->StopButton, 70, 5);

  // Performing: pressed, offered again outside, pressed again on the edge.
  w->Show.Start(StartReason::Play);
  ASSERT_FALSE(w->PlayButtonIconStatus);
  w->DrawStopButton(3);
  Press(w->StopButton);
  EXPECT_EQ(w->StopButtonState, 4);
  ExpectShows(w->StopButton, w->StopButtonOffSelected, "pressed");
  Drag(w->StopButton, 5, 30);
  EXPECT_EQ(w->StopButtonState, 3);
  ExpectShows(w->StopButton, Pictures::Get("StopButtonOff"), "offered");
  Drag(w->StopButton, 62, 29);
  EXPECT_EQ(w->StopButtonState, 4);
  Release(w->StopButton, 63, 29);  // outside: the stop command does not run
  EXPECT_FALSE(w->StopButtonWasPressed);
}

TEST_F(TransportTest, ReleaseOnTheRightOrBottomEdgeGivesTheCommand) {
  const platform::FolderItem song(testsupport::WriteFile(
      QStringLiteral("Songs/edge.wav"), mediatest::MakeWav(int64_t(kSongSeconds * kRate), kRate, 2)));
  QStringList cells;
  for (int c = 0; c <= PlaylistRow::FileTypeString; ++c) cells << QString();
  cells[PlaylistRow::Song] = QStringLiteral("edge");
  cells[PlaylistRow::SongFilename] = MakeSavedFileReference(song);
  cells[PlaylistRow::Vol] = QStringLiteral("100");
  cells[PlaylistRow::StopOnOff] = QStringLiteral("On");
  cells[PlaylistRow::FileTypeString] = QStringLiteral("WAVE");
  w->Playlist->AddRow(cells);

  // Play, released on its bottom right corner.
  Press(w->PlayButton);
  Release(w->PlayButton, w->PlayButton->width(), w->PlayButton->height());
  EXPECT_FALSE(w->PlayButtonIconStatus);
  EXPECT_EQ(w->PlayButtonState, 1);
  EXPECT_EQ(w->IndexOfPlayingSong, 0);

  // Stop, the same way, during the song.
  ASSERT_EQ(w->StopButtonState, 3);
  Press(w->StopButton);
  Release(w->StopButton, w->StopButton->width(), w->StopButton->height());
  EXPECT_TRUE(w->StopButtonWasPressed);
}

TEST_F(TransportTest, BackToTheStart) {
  MoviePlayer* p1 = w->WaveformPlayer1;
  MoviePlayer* p2 = w->MovieLooper2;

  // Already at the start: no pressed picture, and the release does nothing.
  p1->SetPosition(0.0003);
  Press(w->RewindAll);
  EXPECT_TRUE(w->RewindAll->MouseIsDown());
  EXPECT_TRUE(w->TransportPanel.CancelTransportMove);
  EXPECT_EQ(w->TransportPanel.RewindAllButtonState, 1);
  p2->SetPosition(1.0);
  Release(w->RewindAll);
  EXPECT_NEAR(p1->Position(), 0.0003, kFrame);
  EXPECT_DOUBLE_EQ(p2->Position(), 1.0);

  // A drag onto the button arms the release.
  Press(w->RewindAll);
  Drag(w->RewindAll, 62, 29);
  EXPECT_EQ(w->TransportPanel.RewindAllButtonState, 2);
  EXPECT_FALSE(w->TransportPanel.CancelTransportMove);
  Release(w->RewindAll);
  EXPECT_DOUBLE_EQ(p1->Position(), 0.0);
  EXPECT_DOUBLE_EQ(p2->Position(), 0.0);
  EXPECT_EQ(w->TransportPanel.RewindAllButtonState, 1);

  // A playing song plays on from 0; both players go to 0.
  Playing(p1, 2.5, 1.0, 256);
  p2->SetPosition(3.0);
  Press(w->RewindAll);
  EXPECT_EQ(w->TransportPanel.RewindAllButtonState, 2);
  ExpectShows(w->RewindAll, w->RewindAllSelected, "pressed");
  Release(w->RewindAll, 200, 200);  // wherever the pointer is
  EXPECT_EQ(w->TransportPanel.RewindAllButtonState, 1);
  ExpectShows(w->RewindAll, Pictures::Get("RewindAllButton"), "released");
  EXPECT_TRUE(p1->isPlaying());
  EXPECT_NEAR(p1->Position(), 0.0, kFrame);
  EXPECT_DOUBLE_EQ(p2->Position(), 0.0);

  // Dragged out and released there: nothing moves.
  p1->SetPosition(2.0);
  Press(w->RewindAll);
  Drag(w->RewindAll, 70, 5);
  EXPECT_EQ(w->TransportPanel.RewindAllButtonState, 1);
  EXPECT_TRUE(w->TransportPanel.CancelTransportMove);
  Release(w->RewindAll, 70, 5);
  EXPECT_NEAR(p1->Position(), 2.0, kFrame);
}

TEST_F(TransportTest, BackToTheStartTestsTheLoopersSecondPlayerWhileItSounds) {
  w->Show.HandOverPlayers();  // the looper's second player sounds
  w->WaveformPlayer1->SetPosition(2.0);
  w->MovieLooper2->SetPosition(0.0001);
  Press(w->RewindAll);
  EXPECT_TRUE(w->TransportPanel.CancelTransportMove);
  Release(w->RewindAll);
  EXPECT_DOUBLE_EQ(w->WaveformPlayer1->Position(), 2.0);

  w->MovieLooper2->SetPosition(1.0);
  Press(w->RewindAll);
  EXPECT_FALSE(w->TransportPanel.CancelTransportMove);
  Release(w->RewindAll);
  EXPECT_DOUBLE_EQ(w->WaveformPlayer1->Position(), 0.0);
  EXPECT_DOUBLE_EQ(w->MovieLooper2->Position(), 0.0);
}

TEST_F(TransportTest, MovesAreRefusedAtTheirBounds) {
  struct Case {
    const char* name;
    bool fastForward;
    double position;
    bool refused;
    double rate;
  } cases[] = {
      {"rewind at 0", false, 0.0, true, 0},
      {"rewind at 0.0001", false, 0.0001, false, -8.0},
      {"fast forward 0.0004 s before the end", true, kSongSeconds - 0.0004, true, 0},
      {"fast forward 0.001 s before the end", true, kSongSeconds - 0.001, false, 8.0},
  };
  for (const Case& c : cases) {
    Canvas* button = c.fastForward ? w->FastForward : w->Rewind;
    const int& state = c.fastForward ? w->TransportPanel.FastForwardButtonState : w->TransportPanel.RewindButtonState;
    MoviePlayer* p = w->WaveformPlayer1;
    p->SetPosition(c.position);
    p->SetVolume(200);
    Press(button);
    EXPECT_TRUE(button->MouseIsDown()) << c.name;
    EXPECT_EQ(w->TransportPanel.CancelTransportMove, c.refused) << c.name;
    EXPECT_EQ(w->TransportMoving, !c.refused) << c.name;
    EXPECT_EQ(state, c.refused ? 1 : 2) << c.name;
    EXPECT_EQ(p->isPlaying(), !c.refused) << c.name;
    EXPECT_EQ(p->Rate(), c.rate) << c.name;
    EXPECT_EQ(p->Volume(), c.refused ? 200 : 0) << c.name;
    if (c.refused) {
      // A refused press's drag and release do nothing at all.
      Drag(button, 70, 5);
      EXPECT_EQ(state, 1) << c.name;
    }
    Release(button);
    EXPECT_FALSE(w->TransportMoving) << c.name;
    EXPECT_FALSE(p->isPlaying()) << c.name;
    EXPECT_EQ(p->Volume(), 200) << c.name;
    EXPECT_EQ(state, 1) << c.name;
  }
  ExpectShows(w->FastForward, Pictures::Get("FastForwardButton"), "fast forward");
}

TEST_F(TransportTest, TheReleaseGivesBackVolumeAndRateAndPlaysOnOnlyIfItPlayed) {
  struct Case {
    const char* name;
    bool fastForward;
    bool playing;
    double rate;
    int volume;
  } cases[] = {
      {"rewind a tuned song", false, true, 0.97, 200},
      {"fast forward a tuned song", true, true, 1.006, 180},
      {"rewind a song standing still", false, false, 0, 150},
      {"fast forward a song standing still", true, false, 0, 100},
  };
  for (const Case& c : cases) {
    Canvas* button = c.fastForward ? w->FastForward : w->Rewind;
    MoviePlayer* p = w->WaveformPlayer1;
    p->StopMovie();
    if (c.playing) {
      Playing(p, 2.0, c.rate, c.volume);
    } else {
      p->SetPosition(2.0);
      p->SetVolume(c.volume);
    }
    Press(button);
    EXPECT_EQ(p->Volume(), 0) << c.name;
    EXPECT_EQ(w->TransportPanel.MoviePlayerPrevVolume, c.volume) << c.name;
    EXPECT_DOUBLE_EQ(w->TransportPanel.MoviePlayerPrevRate, c.rate) << c.name;
    out.Advance(0.1);  // 0.8 s of song at 8 times the speed
    EXPECT_NEAR(p->Position(), c.fastForward ? 2.8 : 1.2, 0.01) << c.name;
    Release(button);
    EXPECT_FALSE(w->TransportMoving) << c.name;
    EXPECT_EQ(p->isPlaying(), c.playing) << c.name;
    EXPECT_DOUBLE_EQ(p->Rate(), c.rate) << c.name;
    EXPECT_EQ(p->Volume(), c.volume) << c.name;
    EXPECT_NEAR(p->Position(), c.fastForward ? 2.8 : 1.2, 0.01) << c.name;
    if (c.playing) {
      // It plays on from there at its own speed.
      out.Advance(0.1);
      EXPECT_NEAR(p->Position(), (c.fastForward ? 2.8 : 1.2) + 0.1 * c.rate, 0.01) << c.name;
    }
  }
}

TEST_F(TransportTest, RewindHeldPastTheStartRestsThereAndPlaysOnFromIt) {
  MoviePlayer* p = w->WaveformPlayer1;
  Playing(p, 0.2, 1.0, 256);
  Press(w->Rewind);
  out.Advance(0.1);  // 0.8 s back from 0.2 s
  EXPECT_DOUBLE_EQ(p->Position(), 0.0);
  Release(w->Rewind);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_DOUBLE_EQ(p->Rate(), 1.0);
  out.Advance(0.1);
  EXPECT_NEAR(p->Position(), 0.1, 0.01);
}

TEST_F(TransportTest, FastForwardSlowsToSixAtTheFirstDrag) {
  MoviePlayer* p = w->WaveformPlayer1;
  Playing(p, 1.0, 1.0, 256);
  Press(w->FastForward);
  EXPECT_EQ(p->Rate(), 8.0);
  Drag(w->FastForward, 10, 10);
  EXPECT_EQ(p->Rate(), 6.0);
  EXPECT_EQ(w->TransportPanel.FastForwardButtonState, 2);
  ExpectShows(w->FastForward, w->FastForwardButtonSelected, "held");
  out.Advance(0.1);
  EXPECT_NEAR(p->Position(), 1.6, 0.01);
  Release(w->FastForward);
  EXPECT_DOUBLE_EQ(p->Rate(), 1.0);
}

TEST_F(TransportTest, DraggingOffPausesTheMoveAndBackOnResumesIt) {
  MoviePlayer* p = w->WaveformPlayer1;
  MoviePlayer* looper = w->MovieLooper2;
  looper->SetVolume(220);
  Playing(p, 3.0, 1.0, 256);
  Press(w->Rewind);
  EXPECT_EQ(looper->Volume(), 0);  // muted with the song player
  MIDIPlayer::StopPlaying = false;
  Drag(w->Rewind, -1, 5);
  EXPECT_EQ(w->TransportPanel.RewindButtonState, 1);
  ExpectShows(w->Rewind, Pictures::Get("RewindButton"), "off the button");
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(w->TransportMoving);
  EXPECT_TRUE(MIDIPlayer::StopPlaying);
  const double paused = p->Position();
  out.Advance(0.1);
  EXPECT_DOUBLE_EQ(p->Position(), paused);

  Drag(w->Rewind, 0, 0);
  EXPECT_EQ(w->TransportPanel.RewindButtonState, 2);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->Rate(), -8.0);
  EXPECT_EQ(p->Volume(), 0);

  Drag(w->Rewind, 100, 100);
  Release(w->Rewind, 100, 100);  // off the button it still gives the player back
  EXPECT_TRUE(p->isPlaying());
  EXPECT_DOUBLE_EQ(p->Rate(), 1.0);
  EXPECT_EQ(p->Volume(), 256);
  // The looper's second player gets the song player's volume of the press.
  EXPECT_EQ(looper->Volume(), 256);
  EXPECT_FALSE(w->TransportMoving);
}

TEST_F(TransportTest, WhileTheLoopersSecondPlayerSoundsOnlyItMoves) {
  w->Show.HandOverPlayers();  // the looper's second player sounds
  MoviePlayer* p1 = w->WaveformPlayer1;
  MoviePlayer* p2 = w->MovieLooper2;
  p1->SetPosition(1.5);
  p1->SetVolume(256);
  // The second player takes the loaded song's volume whenever it starts.
  w->LoadedSongVolume = 94;
  Playing(p2, 2.0, 1.0, 241);
  struct Step {
    Canvas* button;
    double held;     // seconds
    double reached;  // the second player's position at the release
  } steps[] = {{w->Rewind, 0.05, 1.6}, {w->FastForward, 0.1, 2.4}};
  for (const Step& step : steps) {
    Canvas* button = step.button;
    Press(button);
    EXPECT_TRUE(p2->isPlaying());
    EXPECT_EQ(p2->Volume(), 0);
    out.Advance(step.held);
    EXPECT_NEAR(p2->Position(), step.reached, 0.01);
    Drag(button, 5, 5);
    Release(button);
    EXPECT_TRUE(p2->isPlaying());
    EXPECT_EQ(p2->Volume(), 241);
    EXPECT_DOUBLE_EQ(p2->Rate(), 1.0);
    // The song player is neither started, muted nor moved.
    EXPECT_FALSE(p1->isPlaying());
    EXPECT_EQ(p1->Volume(), 256);
    EXPECT_DOUBLE_EQ(p1->Position(), 1.5);
  }
}

TEST_F(TransportTest, AnExternalMIDISongIsAskedToStopAtThePress) {
  // The selected row is a MIDI song and songs go to a MIDI destination.
  const platform::FolderItem file(testsupport::WriteFile(
      QStringLiteral("Songs/tune.mid"),
      QByteArray::fromHex("4d546864000000060000000101e04d54726b0000000400ff2f00")));
  QStringList cells;
  for (int c = 0; c <= PlaylistRow::FileTypeString; ++c) cells << QString();
  cells[PlaylistRow::Song] = QStringLiteral("tune");
  cells[PlaylistRow::SongFilename] = MakeSavedFileReference(file);
  cells[PlaylistRow::StopOnOff] = QStringLiteral("On");
  cells[PlaylistRow::FileTypeString] = QStringLiteral("MIDI");
  w->Playlist->AddRow(cells);
  w->Show.Start(StartReason::Play);  // no song is loaded for the selection
  w->Playlist->SetListIndex(0);
  w->Show.Stop(StopReason::User);
  MIDIPlayer::MIDIFileDestination = 0;
  ASSERT_TRUE(w->PlayMIDIExternally());

  struct Case {
    const char* name;
    Canvas* button;
    double position;
  } cases[] = {
      {"rewind refused at 0", w->Rewind, 0.0},
      {"rewind", w->Rewind, 2.0},
      {"fast forward", w->FastForward, 2.0},
      {"back to the start", w->RewindAll, 2.0},
  };
  for (const Case& c : cases) {
    w->WaveformPlayer1->SetPosition(c.position);
    MIDIPlayer::StopPlaying = false;
    Press(c.button);
    EXPECT_TRUE(MIDIPlayer::StopPlaying) << c.name;
    // Released off the button: back to the start does not act; with no show
    // running rewind and fast forward start no new MIDI song (which would
    // clear the request).
    Drag(c.button, 100, 5);
    Release(c.button, 100, 5);
    EXPECT_TRUE(MIDIPlayer::StopPlaying) << c.name;
  }

  // An audio song asks nothing.
  MIDIPlayer::MIDIFileDestination = -1;
  MIDIPlayer::StopPlaying = false;
  w->WaveformPlayer1->SetPosition(2.0);
  Press(w->Rewind);
  Release(w->Rewind);
  EXPECT_FALSE(MIDIPlayer::StopPlaying);
}
