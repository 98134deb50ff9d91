// The song volume and tuning pop-ups on an open main window: what a slider
// move, by the user or by code, does to the rows, the players, the modified
// mark, the song database and an external MIDI song, and how the pop-ups
// go away.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QSlider>
#include <QtTest/qtestmouse.h>
#include <memory>

#include "tests/engine/ui/BothPlayers.h"
#include "app/GlobalState.h"
#include "engine/ui/SongVolumePopups.h"
#include "midi/CoreMIDI.h"
#include "midi/MIDIPlayer.h"
#include "midi/MIDISongPlayerState.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "midi/PlayMIDI.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "playlist/SongWrites.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/DeliveredMessages.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/controls/SkinnedButtons.h"

namespace {

namespace db = DatabaseModule;

// Four songs; a playlist file (library row 4) is open.
class SongPopupsTest : public OpenedMainWindow {
 protected:
  // The base window must be open before rows can be added. The four rows give each test distinct
  // volumes and tunings, with zero spelled both "+" and "+0". Saved() comes last, so a test starts
  // with the modified mark clear after all this filling.
  void SetUp() override {
    OpenedMainWindow::SetUp();
    w = window;
    const QStringList volumes{"100", "80", "60", "40"};
    const QStringList tunings{"+", "+5", "-3", "+0"};
    for (int r = 0; r < volumes.size(); ++r) {
      QStringList cells;
      for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
      cells[PlaylistRow::Song] = QStringLiteral("Song %1").arg(r);
      cells[PlaylistRow::Vol] = volumes[r];
      cells[PlaylistRow::Tun] = tunings[r];
      w->Playlist->AddRow(cells);
    }
    w->PlayListLibraryList->Change = nullptr;  // choosing a view must not switch playlists here
    for (const char* name : {"All Songs in Library", "All Audio in Library", "All MIDI in Library",
                             "Top 25 Most Played", "Show"})
      w->PlayListLibraryList->AddRow(QString::fromLatin1(name));
    // Index 4 is "Show", the row added last. The built-in views are rows 0 to 3, so a test that
    // wants one of them has to select it itself.
    w->PlayListLibraryList->SetListIndex(4);
    testsupport::SilenceSongStartHandling(*w);
    volume = w->VolumeControlWindow->Slider1;
    tuning = w->TuningControlWindow->Slider1;
    Saved();
  }
  // Rates read 0 while a player is stopped.
  void LoadAndPlay() { testsupport::PlayOneToneInBothPlayers(*w); }
  void Select(int row) {
    // The flag is up only around this one call, so the selection moves without being handled as a
    // user's choice of song. Left up, it would affect later selections too.
    w->IgnorePlaylistChangeEvent = true;
    w->Playlist->SetListIndex(row);
    w->IgnorePlaylistChangeEvent = false;
  }
  void Saved() {
    w->WindowSaved();
    app.FileSaveMenuState = false;
  }
  // True only when both flags are set, so a false result does not prove that both are clear. Tests
  // that need that check the flags one by one.
  bool Modified() const { return w->WindowNeedsSaving && app.FileSaveMenuState; }
  // Returns the whole column rather than one cell, so a comparison also catches a write that
  // landed in a wrong row.
  QStringList Column(int column) const {
    QStringList cells;
    for (int r = 0; r < w->Playlist->ListCount(); ++r) cells << w->Playlist->Cell(r, column);
    return cells;
  }
  // Tests pass 7 as a marker. At 2.56 per volume step no whole volume gives it (2 gives 5, 3 gives
  // 8), so a player still at 7 was not written to.
  void SetPlayerVolumes(int v) {
    w->WaveformPlayer1->SetVolume(v);
    w->MovieLooper2->SetVolume(v);
  }

  RunWindow* w = nullptr;
  // The slider runs upside down: position = 100 - volume, so 20 stands for volume 80 and 0 for
  // full volume. The window owns the slider; this is only a shortcut to it.
  QSlider* volume = nullptr;
  // The sign is turned round here: position -5 stands for a tuning of +5.
  QSlider* tuning = nullptr;
};

}  // namespace

TEST_F(SongPopupsTest, CodeSettingTheSelectedRowsOwnVolumeChangesNothingButTheLoadedVolume) {
  Select(1);
  SetPlayerVolumes(7);
  // 33 belongs to no row. Its change to 80 proves that the slider move was handled, so the
  // unchanged cells and players below are a decision and not a missed signal.
  w->LoadedSongVolume = 33;
  volume->setValue(20);  // volume 80, as row 1 has it
  EXPECT_EQ(Column(PlaylistRow::Vol), QStringList({"100", "80", "60", "40"}));
  EXPECT_EQ(w->WaveformPlayer1->Volume(), 7);
  EXPECT_EQ(w->MovieLooper2->Volume(), 7);
  EXPECT_FALSE(w->WindowNeedsSaving);
  EXPECT_FALSE(app.FileSaveMenuState);
  EXPECT_EQ(w->LoadedSongVolume, 80);
}

TEST_F(SongPopupsTest, MovingTheVolumeWritesTheSelectedRowAndBothPlayers) {
  Select(1);
  // A QSlider reports a change only when its value differs. Starting from 20 makes the first case,
  // a move to 0, a real move.
  volume->setValue(20);  // where row 1 puts it
  const struct {
    int slider;
    const char* cell;
    int playerVolume;
  } cases[] = {{0, "100", 256}, {100, "0", 0}, {43, "57", 146}};
  // The row gets 100 - slider and the players get 2.56 times that, rounded: slider 43 gives "57",
  // and 57 * 2.56 = 145.92 gives 146.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slider);
    // Clears the mark in each round, so that Modified() below can only come from this round's
    // move.
    Saved();
    volume->setValue(c.slider);
    EXPECT_EQ(Column(PlaylistRow::Vol), QStringList({"100", c.cell, "60", "40"}));
    EXPECT_EQ(w->WaveformPlayer1->Volume(), c.playerVolume);
    EXPECT_EQ(w->MovieLooper2->Volume(), c.playerVolume);
    EXPECT_TRUE(Modified());
    EXPECT_EQ(w->LoadedSongVolume, 100 - c.slider);
  }
}

TEST_F(SongPopupsTest, MovingTheTuningWritesSignedStepsAndSetsBothRates) {
  LoadAndPlay();
  Select(3);
  const struct {
    int slider, global;
    const char* cell;
    double rate;
  } cases[] = {{-5, 0, "+5", 1.015}, {20, 0, "-20", 0.94}, {0, 0, "+", 1.0}, {-5, 2, "+5", 1.021}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slider);
    Saved();
    // Has to be set before the move, since the slider's change is what brings the rates up to
    // date. Each step of song and global tuning together adds 0.003: 5 + 2 gives 1.021, while the
    // cell and LoadedSongTuning keep only the song's 5.
    w->GlobalTuningSetting = c.global;
    tuning->setValue(c.slider);
    EXPECT_EQ(Column(PlaylistRow::Tun), QStringList({"+", "+5", "-3", c.cell}));
    EXPECT_NEAR(w->WaveformPlayer1->Rate(), c.rate, 1e-12);
    EXPECT_NEAR(w->MovieLooper2->Rate(), c.rate, 1e-12);
    EXPECT_TRUE(Modified());
    EXPECT_EQ(w->LoadedSongTuning, -c.slider);
  }
}

TEST_F(SongPopupsTest, CodeSettingTheSelectedRowsOwnTuningStillSetsTheRates) {
  LoadAndPlay();
  Select(1);
  // 1.3 matches no row's tuning, so finding 1.015 afterwards shows that the rates were set even
  // though the cell already held +5. The volume differs here: outside a show, a row's own volume
  // leaves the players alone.
  w->WaveformPlayer1->SetRate(1.3);
  w->MovieLooper2->SetRate(1.3);
  tuning->setValue(-5);  // +5, as row 1 has it
  EXPECT_EQ(Column(PlaylistRow::Tun), QStringList({"+", "+5", "-3", "+0"}));
  EXPECT_NEAR(w->WaveformPlayer1->Rate(), 1.015, 1e-12);
  EXPECT_NEAR(w->MovieLooper2->Rate(), 1.015, 1e-12);
  EXPECT_FALSE(w->WindowNeedsSaving);
  EXPECT_EQ(w->LoadedSongTuning, 5);

  // Selecting a row whose zero another writer spelled "+0" is no edit either.
  Select(3);
  // The slider comes from -5, so this is a real change. The row's tuning counts by value and not
  // by spelling: "+0" stays, although a real edit to zero writes "+".
  tuning->setValue(0);
  EXPECT_EQ(w->Playlist->Cell(3, PlaylistRow::Tun), "+0");
  EXPECT_FALSE(w->WindowNeedsSaving);
  EXPECT_NEAR(w->WaveformPlayer1->Rate(), 1.0, 1e-12);
}

TEST_F(SongPopupsTest, DuringAShowThePlayingRowChangesNotTheSelectedOne) {
  LoadAndPlay();
  Select(3);  // the selection has moved on to the next song
  w->Show.Start(StartReason::Play);
  w->Show.SetPlayingRow(2);

  // The playing row's own volume is applied to the players, but nothing
  // changed in the playlist.
  SetPlayerVolumes(7);
  // Position 40 is volume 60, which row 2 already has. During a show this still reaches the
  // playing player, unlike the same move on a selected row with no show running.
  volume->setValue(40);
  EXPECT_EQ(Column(PlaylistRow::Vol), QStringList({"100", "80", "60", "40"}));
  EXPECT_EQ(w->WaveformPlayer1->Volume(), 154);  // 153.6
  // The idle player holds no song of the playing row: it keeps its own.
  EXPECT_EQ(w->MovieLooper2->Volume(), 7);
  EXPECT_FALSE(Modified());
  EXPECT_EQ(w->LoadedSongVolume, 60);

  volume->setValue(43);
  EXPECT_EQ(Column(PlaylistRow::Vol), QStringList({"100", "80", "57", "40"}));
  EXPECT_TRUE(Modified());

  // Row 2 goes from "-3" to "+7", and 1 + 7 * 0.003 = 1.021. Row 3, though selected, keeps "+0".
  tuning->setValue(-7);
  EXPECT_EQ(Column(PlaylistRow::Tun), QStringList({"+", "+5", "+7", "+0"}));
  EXPECT_NEAR(w->WaveformPlayer1->Rate(), 1.021, 1e-12);
  EXPECT_EQ(w->LoadedSongTuning, 7);

  // While the tuning loop plays, the tuning goes to the selected song.
  w->Show.SetTuningLoopPlays(true);
  // Now row 3 takes "+2" and the rate follows it to 1.006, while playing row 2 keeps the "+7" from
  // the step before.
  tuning->setValue(-2);
  EXPECT_EQ(Column(PlaylistRow::Tun), QStringList({"+", "+5", "+7", "+2"}));
  EXPECT_NEAR(w->WaveformPlayer1->Rate(), 1.006, 1e-12);
  // The volume still goes to the playing row.
  volume->setValue(10);
  EXPECT_EQ(Column(PlaylistRow::Vol), QStringList({"100", "80", "90", "40"}));
}

// In the two show cases row 1 is selected and valid, so falling back to the selection would show
// up as a change to its "80" or "+5". Row 9 lies beyond the four rows and must be treated like no
// row at all.
TEST_F(SongPopupsTest, WithoutARowToWorkOnNothingChanges) {
  LoadAndPlay();
  const struct {
    const char* what;
    bool show;
    int playing, selected;
  } cases[] = {{"nothing selected", false, -2, -1},
               {"show between songs", true, -2, 1},
               {"playing row gone", true, 9, 1}};
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Select(c.selected);
    // Not running: the song has ended and the player is still at it.
    if (c.show)
      w->Show.Start(StartReason::Play);
    else
      w->Show.SongEnded();
    w->Show.SetPlayingRow(c.playing);
    // 55 and 11 match none of the slider positions used below, so they survive only if the moves
    // leave the loaded values alone.
    w->LoadedSongVolume = 55;
    w->LoadedSongTuning = 11;
    SetPlayerVolumes(7);
    w->WaveformPlayer1->SetRate(1.3);
    // Gives each round new positions (41 and -6, then 42 and -7, then 43 and -8). With a repeated
    // value the slider would send no change and the round would test nothing.
    ++step;
    volume->setValue(40 + step);
    tuning->setValue(-5 - step);
    EXPECT_EQ(Column(PlaylistRow::Vol), QStringList({"100", "80", "60", "40"}));
    EXPECT_EQ(Column(PlaylistRow::Tun), QStringList({"+", "+5", "-3", "+0"}));
    EXPECT_EQ(w->WaveformPlayer1->Volume(), 7);
    EXPECT_NEAR(w->WaveformPlayer1->Rate(), 1.3, 1e-12);
    EXPECT_FALSE(w->WindowNeedsSaving);
    EXPECT_EQ(w->LoadedSongVolume, 55);
    EXPECT_EQ(w->LoadedSongTuning, 11);
  }
}

namespace {

// A show whose playing row (2) is a MIDI song at a virtual destination.
class SongPopupsMIDITest : public SongPopupsTest {
 protected:
  // The virtual destination has to exist before CMInitMIDI(), which is expected to find exactly
  // that one. The song, the playing row and the global tuning are in place before
  // RefreshPlayingRow().
  void SetUp() override {
    SongPopupsTest::SetUp();
    MidiSystem::Virtual::AddDestination(QStringLiteral("Synth"));
    MidiLink::MidiLinkInitialize();
    CoreMIDI::CMInitMIDI();
    // Guards the [0] on the next line; a fatal failure in SetUp also keeps the test body from
    // running.
    ASSERT_EQ(CoreMIDI::realDestinations.size(), 1u);
    CoreMIDI::SetCurrentDest(CoreMIDI::realDestinations[0].Id);
    LoadAndPlay();
    Select(3);
    w->Show.Start(StartReason::Play);
    w->Show.SetPlayingRow(2);
    w->GlobalTuningSetting = 2;
    w->ExternalMIDIPlayer = std::make_shared<MIDIPlayer::PlayMIDI>(MIDIPlayer::PlayMIDI::Host{});
    w->RefreshPlayingRow();
    // Takes away the messages sent during setup, so a test sees only those its own slider moves
    // cause.
    testsupport::Delivered();
  }
  // The window gives up its external player while it still exists, before the base class takes
  // things down.
  void TearDown() override {
    w->ExternalMIDIPlayer.reset();
    SongPopupsTest::TearDown();
  }
};

}  // namespace

TEST_F(SongPopupsMIDITest, TheTuningReachesTheRunningPlayerAndEndsTheSoundingNotes) {
  MIDIPlayer::MIDIFileDestination = 0;
  tuning->setValue(-5);
  ASSERT_TRUE(w->PlayingRowState);
  EXPECT_EQ(w->PlayingRowState->Settings().tuning, 7);  // song +5, global +2
  const std::vector<testsupport::Sent> sent = testsupport::Delivered();
  ASSERT_EQ(sent.size(), 4096u + 16u);
  // 0x80 is a note-off on the first MIDI channel, here for note 0 with velocity 0.
  EXPECT_EQ(sent.front(), (testsupport::Sent{"Synth", {0x80, 0x00, 0x00}}));
  EXPECT_EQ(w->Playlist->Cell(2, PlaylistRow::Tun), "+5");
}

TEST_F(SongPopupsMIDITest, WithoutAnExternalDestinationOnlyTheRatesChange) {
  MIDIPlayer::MIDIFileDestination = -1;
  // The song's +6 and the fixture's global +2 make 8 steps, hence the rate 1.024; the cell takes
  // only the +6.
  tuning->setValue(-6);
  EXPECT_TRUE(testsupport::Delivered().empty());
  EXPECT_NEAR(w->WaveformPlayer1->Rate(), 1.024, 1e-12);
  EXPECT_EQ(w->Playlist->Cell(2, PlaylistRow::Tun), "+6");
}

TEST_F(SongPopupsMIDITest, TheTuningLoopsSongAndTheVolumeDoNotReachTheMIDISong) {
  MIDIPlayer::MIDIFileDestination = 0;
  // Compared with itself later, so the test does not depend on which tuning the fixture's refresh
  // produced.
  const int before = w->PlayingRowState->Settings().tuning;
  w->Show.SetTuningLoopPlays(true);
  tuning->setValue(-4);
  volume->setValue(30);
  EXPECT_TRUE(testsupport::Delivered().empty());
  EXPECT_EQ(w->PlayingRowState->Settings().tuning, before);
  EXPECT_EQ(w->Playlist->Cell(3, PlaylistRow::Tun), "+4");
  EXPECT_EQ(w->Playlist->Cell(2, PlaylistRow::Vol), "70");
}

namespace {

// Row 1's song lies in the audio folder, known to the song database.
class SongPopupsDatabaseTest : public SongPopupsTest {
 protected:
  // The file reference goes into row 1 before SaveSongToDatabase(1), so the stored record belongs
  // to this file. The last check confirms a starting volume of "80", without which the later
  // comparisons would mean little.
  void SetUp() override {
    SongPopupsTest::SetUp();
    const platform::FolderItem audio(QDir(testsupport::TestHome()).filePath(QStringLiteral("Music")));
    audio.CreateAsFolder();
    GlobalMethods::TheAudioFolder = audio;
    db::CreateNewDatabase();
    db::OpenDatabase();
    ASSERT_TRUE(db::SongDatabase());
    song = platform::FolderItem(
        testsupport::WriteFile(QStringLiteral("Music/Song.wav"), mediatest::MakeWav(4410, 44100, 2)));
    w->Playlist->SetCell(1, PlaylistRow::SongFilename, MakeSavedFileReference(song));
    db::SaveSongToDatabase(1);
    ASSERT_EQ(Stored(db::ColVolume), "80");
  }
  // What the file holds once the writes handed to the song writer (all of
  // them during a show) are made.
  QString Stored(int position) const {
    db::FlushSongWrites();
    db::SongRecord record;
    if (db::FindSong(db::SongKeyOf(song), nullptr, &record) != db::Lookup::Found) return QStringLiteral("(none)");
    return record.Value(position);
  }
  platform::FolderItem song;
};

}  // namespace

TEST_F(SongPopupsDatabaseTest, ABuiltInViewKeepsTheChangeInTheSongDatabase) {
  w->PlayListLibraryList->SetListIndex(0);  // "All Songs in Library"
  Select(3);
  w->Show.Start(StartReason::Play);
  w->Show.SetPlayingRow(1);
  volume->setValue(43);
  EXPECT_EQ(w->Playlist->Cell(1, PlaylistRow::Vol), "57");
  EXPECT_EQ(Stored(db::ColVolume), "57");
  EXPECT_EQ(w->WaveformPlayer1->Volume(), 146);
  EXPECT_EQ(w->LoadedSongVolume, 57);
  EXPECT_TRUE(Modified());

  // Outside a show the selected row's tuning goes there too.
  w->Show.Stop(StopReason::User);
  // Row 3 has no song file, so the selection must move to row 1 before the tuning can reach a
  // stored song.
  Select(1);
  tuning->setValue(-4);
  EXPECT_EQ(Stored(db::ColTuning), "+4");
}

TEST_F(SongPopupsDatabaseTest, APlaylistFileKeepsTheChangeOnlyInThePlaylist) {
  Select(3);
  w->Show.Start(StartReason::Play);
  w->Show.SetPlayingRow(1);
  volume->setValue(30);
  tuning->setValue(-4);
  EXPECT_EQ(w->Playlist->Cell(1, PlaylistRow::Vol), "70");
  EXPECT_EQ(w->Playlist->Cell(1, PlaylistRow::Tun), "+4");
  // "80" and "+5" are the values stored during setup; the row itself has moved on to "70" and
  // "+4".
  EXPECT_EQ(Stored(db::ColVolume), "80");
  EXPECT_EQ(Stored(db::ColTuning), "+5");
  EXPECT_TRUE(Modified());
}

TEST_F(SongPopupsTest, APopUpHidesWhenItLosesActivationAndNotForAClickBesideItsSlider) {
  const struct {
    UtilityButton* button;
    SongSettingPopupWindow* popup;
  } cases[] = {{w->VolumeSliderButton, w->VolumeControlWindow}, {w->TunerSliderButton, w->TuningControlWindow}};
  for (const auto& c : cases) {
    ASSERT_TRUE(c.button->Action);
    c.button->Action();
    ASSERT_TRUE(c.popup->isVisible());
    const int value = c.popup->Slider1->value();
    // The point is in the pop-up's own coordinates, so the click lands on the pop-up and not on
    // the slider.
    QTest::mouseClick(c.popup, Qt::LeftButton, {}, QPoint(4, 70));  // left of the slider
    EXPECT_TRUE(c.popup->isVisible());
    EXPECT_EQ(c.popup->Slider1->value(), value);

    QEvent deactivate(QEvent::WindowDeactivate);
    // sendEvent() delivers before it returns, so the pop-up's state can be checked at once and the
    // event may live on the stack.
    QCoreApplication::sendEvent(c.popup, &deactivate);
    EXPECT_FALSE(c.popup->isVisible());
    // Only its button brings it back.
    c.button->Action();
    EXPECT_TRUE(c.popup->isVisible());
    // Leaves no pop-up open for the next case.
    c.popup->hide();
  }
}
