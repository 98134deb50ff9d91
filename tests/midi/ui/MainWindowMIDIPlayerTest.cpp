// The main window playing MIDI songs to the song destination: the run of a
// song and of the MIDI songs after it, play counts, the end of the run, the
// header following the playing row and the play button's flash.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSlider>
#include <thread>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "engine/ui/SongVolumePopups.h"
#include "midi/CoreMIDI.h"
#include "midi/MIDIPlayer.h"
#include "midi/MIDISongPlayerState.h"
#include "midi/MidiSystem.h"
#include "midi/PlayMIDI.h"
#include "platform/widgets/Canvas.h"
#include "platform/FileReference.h"
#include "platform/FolderItem.h"
#include "platform/Timer.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "tests/support/midi/SmfWriter.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;

namespace {

// Four quarter notes from middle C at 120 a minute, on channel 1.
QByteArray FourNotes(int firstNote) { return testsupport::FourNotes(firstNote); }

class MainWindowMIDIPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    responder = testsupport::ScriptedResponder::Install();
    MidiSystem::SelectBackend(MidiSystem::Backend::Virtual);
    MidiSystem::Virtual::Reset();
    CoreMIDI::SetCurrentDest(MidiSystem::Virtual::AddDestination(QStringLiteral("Synth")));
    CoreMIDI::CMInitMIDI();
    w = std::make_unique<RunWindow>();
    GlobalMethods::PlayListEditor = w.get();
  }
  void TearDown() override {
    w.reset();
    GlobalMethods::PlayListEditor = nullptr;
  }

  void AddSong(const QString& title, const QByteArray& smf, const QString& ending, const QString& kind = "MIDI") {
    const FolderItem file(testsupport::WriteFile(QStringLiteral("Songs/") + title + ".mid", smf));
    QStringList cells;
    for (int c = 0; c <= PlaylistRow::FileTypeString; ++c) cells << QString();
    cells[PlaylistRow::Song] = title;
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(file);
    cells[PlaylistRow::Vol] = "100";
    cells[PlaylistRow::StopOnOff] = ending;
    cells[PlaylistRow::Count] = "4";
    cells[PlaylistRow::FileTypeString] = kind;
    w->Playlist->AddRow(cells);
  }
  // The Play command on row 0, MIDI songs going to the destination named.
  void PlayRowZeroOn(const QString& destination) {
    PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), destination);
    MIDIPlayer::MIDIFileDestination = 0;
    w->Playlist->SetListIndex(0);
    // What choosing the row has the worker read is read before Play.
    w->ExternalMIDISongs.Worker().WaitUntilIdle();
    w->PlayButtonPressed();
  }
  // What the show does before it starts the player: the song of row 0 live,
  // the selection on the song that follows.
  void StartRowZero() {
    w->Playlist->SetListIndex(0);  // loads the song, parsing it
    ASSERT_TRUE(MIDIPlayer::SwitchBuffer(MIDIPlayer::BufferedSong()->File));
    w->Show.SetPlayingRow(0);
    w->Show.Start(StartReason::Play);
    w->Playlist->SetListIndex(w->Playlist->ListCount() > 1 ? 1 : 0);
    w->StartMIDISongPlayer(0);
  }
  // One 20 ms step of the MIDI clock, with a moment for the player's thread
  // and the window's events.
  static void Step() {
    MidiSystem::Virtual::AdvanceClock(20000000);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    QCoreApplication::processEvents();
  }
  // Lets the MIDI clock run for `steps` steps of 20 ms.
  static void RunFor(int steps) {
    for (int i = 0; i < steps; ++i) Step();
  }
  // Lets the MIDI clock run until the player is done (or `limitMs` of song).
  // Returns the last row that played meanwhile (-2: none).
  int RunUntilDone(int limitMs = 30000) {
    int played = w->IndexOfPlayingSong;
    for (int ms = 0; ms < limitMs && w->ExternalMIDIPlayer; ms += 20) {
      Step();
      if (w->IndexOfPlayingSong >= 0) played = w->IndexOfPlayingSong;
    }
    return played;
  }
  std::vector<int> NotesOn() const {
    std::vector<int> notes;
    for (const auto& m : MidiSystem::Virtual::Delivered())
      if (m.Bytes.size() == 3 && (m.Bytes[0] & 0xF0) == 0x90 && m.Bytes[2] > 0) notes.push_back(m.Bytes[1]);
    return notes;
  }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
  std::unique_ptr<RunWindow> w;
};

}  // namespace

TEST_F(MainWindowMIDIPlayerTest, ASongThatContinuesIsFollowedByTheNextMIDISong) {
  AddSong("First", FourNotes(60), "Off");
  AddSong("Second", FourNotes(72), "On");
  StartRowZero();
  EXPECT_TRUE(w->LoopPlaying);
  const int played = RunUntilDone();
  ASSERT_FALSE(w->ExternalMIDIPlayer) << "the run did not end";
  EXPECT_EQ(NotesOn(), (std::vector<int>{60, 61, 62, 63, 72, 73, 74, 75}));
  // The second song became the playing row, with one more play; its end
  // ended the show.
  EXPECT_EQ(played, 1);
  EXPECT_EQ(w->IndexOfPlayingSong, -2);
  EXPECT_EQ(w->Playlist->Cell(1, PlaylistRow::Count), "5");
  EXPECT_FALSE(w->Playlist->Cell(1, PlaylistRow::LastDate).isEmpty());
  EXPECT_EQ(w->Playlist->Cell(0, PlaylistRow::Count), "4");
  EXPECT_EQ(w->Playlist->ListIndex(), 0);  // after the last row, the first
  EXPECT_EQ(w->MostRecentSongTitle, "Second");
  EXPECT_FALSE(w->LoopPlaying);
  EXPECT_FALSE(w->ShowIsRunning);
  EXPECT_FALSE(MIDIPlayer::MIDIIsPlaying);
}

// A chained song whose cells hold numbers far outside any int: its play
// count, volume and transposition are held to the int range on the way, so the count goes up by one and what cannot be a MIDI message is not
// sent (its note-ons at that volume), while the rest of the show goes on.
TEST_F(MainWindowMIDIPlayerTest, ACellFarOutsideAnyIntIsHeldToItOnTheWay) {
  AddSong("First", FourNotes(60), "Off");
  AddSong("Second", FourNotes(72), "On");
  w->Playlist->SetCell(1, PlaylistRow::Count, "1e300");
  w->Playlist->SetCell(1, PlaylistRow::Vol, "1e10");
  w->Playlist->SetCell(1, PlaylistRow::MIDITransposeString, "1e19");
  StartRowZero();
  EXPECT_EQ(RunUntilDone(), 1);
  ASSERT_FALSE(w->ExternalMIDIPlayer) << "the run did not end";
  EXPECT_EQ(w->Playlist->Cell(1, PlaylistRow::Count), "2147483648");
  EXPECT_EQ(NotesOn(), (std::vector<int>{60, 61, 62, 63}));  // the first song's only
  for (const auto& m : MidiSystem::Virtual::Delivered()) {
    for (size_t k = 1; k < m.Bytes.size(); ++k) ASSERT_LT(m.Bytes[k], 0x80) << "a data byte out of range";
  }
}

TEST_F(MainWindowMIDIPlayerTest, ASongFileThatIsGoneIsPassedOverAndTheRunGoesOn) {
  AddSong("First", FourNotes(60), "Off");
  AddSong("Gone", FourNotes(72), "Off");
  AddSong("Last", FourNotes(48), "On");
  QFile::remove(ResolveSavedFileReference(w->Playlist->Cell(1, PlaylistRow::SongFilename)).Path());
  // The show starts the songs it loads itself on the song destination.
  MIDIPlayer::MIDIFileDestination = 0;
  PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("synth"));
  StartRowZero();
  // The show goes on to open it, cannot, says so and goes on with the song after it.
  EXPECT_EQ(RunUntilDone(), 2);
  ASSERT_FALSE(w->ExternalMIDIPlayer);
  MidiSystem::Virtual::AdvanceClock(1000000000);  // what was sent ahead sounds
  // The first song is not played again in place of the missing one.
  EXPECT_EQ(NotesOn(), (std::vector<int>{60, 61, 62, 63, 48, 49, 50, 51}));
  for (int i = 0; i < 50 && w->ShowIsRunning; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(w->IndexOfPlayingSong, -2);
  EXPECT_FALSE(w->ShowIsRunning);
  EXPECT_TRUE(responder->ShownTexts().join("|").contains("Could not open the file"));
  EXPECT_TRUE(responder->ShownTexts().join("|").contains("Gone"));
  EXPECT_EQ(w->Playlist->Cell(1, PlaylistRow::Count), "4");
}

TEST_F(MainWindowMIDIPlayerTest, TheStopCommandEndsALoopedSong) {
  AddSong("Loop", FourNotes(60), "LoopPartialStop");
  StartRowZero();
  RunFor(200);  // four seconds: two passes and more
  EXPECT_TRUE(w->ExternalMIDIPlayer);
  EXPECT_GE(NotesOn().size(), 8u);
  w->StopMIDISongPlayer();
  RunUntilDone();
  EXPECT_FALSE(w->ExternalMIDIPlayer);
  EXPECT_FALSE(w->LoopPlaying);
}

TEST_F(MainWindowMIDIPlayerTest, TheSelectedMIDISongStartsOnTheChosenDestination) {
  AddSong("First", FourNotes(60), "On");
  AddSong("Audio", "not a MIDI file", "On", "AUDIO");
  w->Playlist->SetListIndex(0);
  // No destination chosen for MIDI songs: the movie player plays them.
  MIDIPlayer::MIDIFileDestination = -1;
  EXPECT_FALSE(w->PlayMIDIExternally());
  MIDIPlayer::MIDIFileDestination = 0;
  EXPECT_TRUE(w->PlayMIDIExternally());

  // A destination name nothing has: the user is told and the show stays idle.
  PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("Unplugged"));
  w->StartMIDIExternally();
  EXPECT_FALSE(w->ShowIsRunning);
  EXPECT_FALSE(w->ExternalMIDIPlayer);
  EXPECT_FALSE(MIDIPlayer::MIDIIsInitialized);
  EXPECT_EQ(responder->ShownTexts().value(0), "The MIDI destination \"Unplugged\" was not found.");

  PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("synth"));
  w->StartMIDIExternally();
  ASSERT_TRUE(w->ExternalMIDIPlayer);
  EXPECT_TRUE(MIDIPlayer::MIDIIsInitialized);
  RunUntilDone();
  MidiSystem::Virtual::AdvanceClock(1000000000);
  EXPECT_EQ(NotesOn(), (std::vector<int>{60, 61, 62, 63}));
}

// Play with the destination for MIDI songs gone: the user is told, and no
// show is left running without a sound: the transport offers Play again,
// the playlist and the menus are the idle ones, no row plays.
TEST_F(MainWindowMIDIPlayerTest, APlayWhoseDestinationIsGoneLeavesNoShowRunningWithoutASound) {
  AddSong("First", FourNotes(60), "Off");
  AddSong("Second", FourNotes(72), "On");
  PlayRowZeroOn(QStringLiteral("Unplugged"));
  EXPECT_EQ(responder->ShownTexts().value(0), "The MIDI destination \"Unplugged\" was not found.");
  EXPECT_FALSE(w->ExternalMIDIPlayer);
  EXPECT_FALSE(w->ShowIsRunning);
  EXPECT_FALSE(w->Show.Active());
  EXPECT_EQ(w->IndexOfPlayingSong, -2);
  EXPECT_TRUE(w->PlayButtonIconStatus);
  EXPECT_EQ(w->PlayButtonState, 3);
  EXPECT_TRUE(w->PlayButton->isEnabled());
  EXPECT_TRUE(w->Playlist->isEnabled());
  EXPECT_EQ(w->Playlist->Cell(0, PlaylistRow::Count), "4");  // nothing was played
  RunFor(10);
  EXPECT_FALSE(w->ShowIsRunning);
  // With the destination back, Play plays.
  PlayRowZeroOn(QStringLiteral("Synth"));
  EXPECT_TRUE(w->ExternalMIDIPlayer);
  EXPECT_TRUE(w->ShowIsRunning);
  w->StopButtonPressed();
  RunUntilDone();
  EXPECT_FALSE(w->ShowIsRunning);
}

TEST_F(MainWindowMIDIPlayerTest, ASongFileThatIsGoneIsReportedAndNothingStarts) {
  AddSong("Gone", FourNotes(60), "On");
  w->Playlist->SetListIndex(0);
  QFile::remove(ResolveSavedFileReference(w->Playlist->Cell(0, PlaylistRow::SongFilename)).Path());
  PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("Synth"));
  w->StartMIDIExternally();
  EXPECT_FALSE(w->ShowIsRunning);
  EXPECT_FALSE(w->ExternalMIDIPlayer);
  EXPECT_EQ(responder->ShownTexts().value(0), "Could not open the file of Gone.");
}

TEST_F(MainWindowMIDIPlayerTest, AJumpOfTheTransportStartsTheSongAgainAndEndsTheLoopBeforeIt) {
  AddSong("Loop", FourNotes(60), "LoopPartialStop");
  StartRowZero();
  RunFor(50);
  const std::shared_ptr<MIDIPlayer::PlayMIDI> before = w->ExternalMIDIPlayer;
  ASSERT_TRUE(before);
  PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("Synth"));
  MIDIPlayer::StopPlaying = true;  // the transport's button went down
  w->TransportReStartMIDI();
  ASSERT_TRUE(w->ExternalMIDIPlayer);
  EXPECT_NE(w->ExternalMIDIPlayer, before);
  EXPECT_FALSE(MIDIPlayer::StopPlaying);
  // The replaced player's end does not end the run.
  QCoreApplication::processEvents();
  EXPECT_TRUE(w->ExternalMIDIPlayer);
  EXPECT_TRUE(w->LoopPlaying);
  w->StopMIDISongPlayer();
  RunUntilDone();
  EXPECT_FALSE(w->ExternalMIDIPlayer);
}

// The destination gone at a jump of the transport ends the show as every
// stop does: no row plays, the transport offers Play, the playlist can be
// chosen from, the header's clock stops and the song player is still.
TEST_F(MainWindowMIDIPlayerTest, ADestinationGoneAtAJumpEndsTheShowAsEveryStopDoes) {
  AddSong("Song", FourNotes(60), "LoopPartialStop");
  AddSong("Next", FourNotes(72), "On");
  PlayRowZeroOn(QStringLiteral("Synth"));
  ASSERT_TRUE(w->ExternalMIDIPlayer);
  ASSERT_TRUE(w->ShowIsRunning);
  ASSERT_EQ(w->IndexOfPlayingSong, 0);
  ASSERT_FALSE(w->PlayButtonIconStatus);
  RunFor(5);

  PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("Unplugged"));
  w->TransportReStartMIDI();
  RunUntilDone();
  EXPECT_EQ(responder->ShownTexts().value(0), "The MIDI destination \"Unplugged\" was not found.");
  EXPECT_FALSE(w->ShowIsRunning);
  EXPECT_FALSE(w->LoopPlaying);
  EXPECT_EQ(w->IndexOfPlayingSong, -2);
  EXPECT_TRUE(w->PlayButtonIconStatus);
  EXPECT_TRUE(w->Playlist->isEnabled());
  EXPECT_EQ(w->RefreshTimcodeTimer->Mode(), platform::Timer::ModeOff);
  EXPECT_FALSE(w->WaveformPlayer1->isPlaying());
}

// A song started while the one before still plays ends that one at once, as
// a jump of the transport does: the window takes in no other event
// meanwhile (one that did could run the show in the middle of the start).
TEST_F(MainWindowMIDIPlayerTest, StartingASongEndsThePlayerBeforeItWithoutTakingInOtherEvents) {
  AddSong("Loop", FourNotes(60), "LoopPartialStop");
  StartRowZero();
  RunFor(50);
  const std::shared_ptr<MIDIPlayer::PlayMIDI> before = w->ExternalMIDIPlayer;
  ASSERT_TRUE(before);
  ASSERT_TRUE(MIDIPlayer::MIDIIsPlaying);
  PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("Synth"));
  bool starting = true;
  bool ranDuringStart = false;
  // Taken in during the start, this event would also end the looped song
  // that the start would otherwise wait for without end.
  QMetaObject::invokeMethod(
      w.get(),
      [&] {
        if (!starting) return;
        ranDuringStart = true;
        before->Abort = true;
      },
      Qt::QueuedConnection);
  w->StartMIDIExternally();
  starting = false;
  EXPECT_FALSE(ranDuringStart);
  EXPECT_TRUE(before->Abort);
  ASSERT_TRUE(w->ExternalMIDIPlayer);
  EXPECT_NE(w->ExternalMIDIPlayer, before);
  // The replaced player's end does not end the run.
  QCoreApplication::processEvents();
  EXPECT_TRUE(w->ExternalMIDIPlayer);
  EXPECT_TRUE(w->LoopPlaying);
  EXPECT_TRUE(w->ShowIsRunning);
  w->StopMIDISongPlayer();
  RunUntilDone();
  EXPECT_FALSE(w->ExternalMIDIPlayer);
}

// The player before is ended and the new song cannot start: nothing is left
// running for a stop command to wait on.
TEST_F(MainWindowMIDIPlayerTest, AStartThatFailsAfterEndingThePlayerBeforeItLeavesNothingRunning) {
  AddSong("Loop", FourNotes(60), "LoopPartialStop");
  StartRowZero();
  RunFor(20);
  ASSERT_TRUE(w->ExternalMIDIPlayer);
  ASSERT_EQ(w->RefreshTimcodeTimer->Mode(), platform::Timer::ModeMultiple);
  // The device for MIDI songs is not there any more.
  PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("Unplugged"));
  w->StartMIDIExternally();
  EXPECT_EQ(responder->ShownTexts().value(0), "The MIDI destination \"Unplugged\" was not found.");
  EXPECT_FALSE(w->ExternalMIDIPlayer);
  EXPECT_FALSE(w->LoopPlaying);
  EXPECT_EQ(w->RefreshTimcodeTimer->Mode(), platform::Timer::ModeOff);
  QCoreApplication::processEvents();  // the ended player's report changes nothing
  EXPECT_FALSE(w->ExternalMIDIPlayer);
  EXPECT_FALSE(w->LoopPlaying);
}

TEST_F(MainWindowMIDIPlayerTest, TheHeaderFollowsThePlayingRow) {
  w->VolumeControlWindow = new VolumeSliderPopupWindow(w.get());
  w->TuningControlWindow = new TunerSliderPopupWindow(w.get());
  AddSong("Tuned", FourNotes(60), "On");
  const struct {
    const char* volume;
    const char* tuning;
    int volumeSlider, tuningSlider;
  } cases[] = {{"80", "+3", 20, -3}, {"100", "-2", 0, 2}, {"50", "", 50, 0}};
  for (const auto& c : cases) {
    w->Playlist->SetCell(0, PlaylistRow::Vol, c.volume);
    w->Playlist->SetCell(0, PlaylistRow::Tun, c.tuning);
    w->Show.SetPlayingRow(0);
    w->UpdateDisplayInfo();
    EXPECT_EQ(w->VolumeControlWindow->Slider1->value(), c.volumeSlider) << c.volume;
    EXPECT_EQ(w->TuningControlWindow->Slider1->value(), c.tuningSlider) << c.tuning;
    EXPECT_EQ(w->MostRecentSongTitle, "Tuned");
  }
}

TEST(PlayButtonFlash, TheTintPulsesEachSecond) {
  const struct {
    double micros;
    int grey;
  } cases[] = {{0, 255},        {40000, 255},   {100000, 235}, {400000, 178}, {450000, 159},
               {500000, 350},   {900000, 274},  {1000000, 255}, {7100000, 235}};
  for (const auto& c : cases) EXPECT_EQ(MIDIPlayer::PlayButtonFlashGrey(c.micros), c.grey) << c.micros;

  QPixmap on(40, 30);
  on.fill(Qt::black);
  const QImage none = RunWindow::FlashedPlayButton(on, 255).toImage();
  const QImage above = RunWindow::FlashedPlayButton(on, 300).toImage();
  const QImage tinted = RunWindow::FlashedPlayButton(on, 159).toImage();
  EXPECT_EQ(none, on.toImage());
  EXPECT_EQ(above, on.toImage());
  // Only the inner rectangle takes the orange.
  EXPECT_EQ(tinted.pixelColor(1, 1), QColor(Qt::black));
  const QColor inner = tinted.pixelColor(20, 15);
  EXPECT_GT(inner.red(), 80);
  EXPECT_GT(inner.red(), inner.blue() + 60);
}

// The play command starts a MIDI song on the chosen destination; when it
// has played, an audio song that follows is started by the show.
TEST_F(MainWindowMIDIPlayerTest, PlayStartsTheMIDISongOnItsDestinationAndAnAudioSongFollows) {
  AddSong("Sequenced", FourNotes(60), "Off");
  const FolderItem wav(testsupport::WriteFile(QStringLiteral("Songs/Band.wav"), mediatest::MakeWav(44100, 44100, 2)));
  QStringList cells;
  for (int c = 0; c <= PlaylistRow::FileTypeString; ++c) cells << QString();
  cells[PlaylistRow::Song] = "Band";
  cells[PlaylistRow::SongFilename] = MakeSavedFileReference(wav);
  cells[PlaylistRow::Vol] = "100";
  cells[PlaylistRow::StopOnOff] = "On";
  cells[PlaylistRow::Count] = "0";
  cells[PlaylistRow::FileTypeString] = "Wave";
  w->Playlist->AddRow(cells);
  PlayRowZeroOn(QStringLiteral("Synth"));
  ASSERT_TRUE(w->ExternalMIDIPlayer);
  EXPECT_TRUE(w->ShowIsRunning);
  EXPECT_EQ(w->IndexOfPlayingSong, 0);
  EXPECT_EQ(w->PlayButtonState, 1);
  EXPECT_EQ(w->Playlist->Cell(0, PlaylistRow::Count), "5");
  RunUntilDone();
  ASSERT_FALSE(w->ExternalMIDIPlayer);
  MidiSystem::Virtual::AdvanceClock(1000000000);
  EXPECT_EQ(NotesOn(), (std::vector<int>{60, 61, 62, 63}));
  for (int i = 0; i < 50 && w->IndexOfPlayingSong != 1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(w->IndexOfPlayingSong, 1);
  EXPECT_TRUE(w->ShowIsRunning);
  EXPECT_TRUE(w->WaveformPlayer1->isPlaying());
  EXPECT_EQ(w->Playlist->Cell(1, PlaylistRow::Count), "1");
}

// A MIDI song played on the destination that ends and goes on is followed
// by the next song of the show as the players follow theirs: a song that
// cannot be opened (its file gone or damaged) is passed over and told in one
// notice with the others passed over with it, and not counted; the last row
// goes round to the first; none left to open ends the show. Each song that
// plays is the playing row, on the button view too, and is counted once.
namespace {

enum class ChainFile { Fine, Gone, Damaged, LostAfterPlay };
struct ChainSong {
  const char* title;
  ChainFile file;
  const char* ending;
};
struct ChainCase {
  const char* name;
  std::vector<ChainSong> songs;
  int startRow;
  std::vector<int> played;
  QStringList counts;
  QString told;  // the notice of the songs passed over ("": none)
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class MIDIChainTest : public MainWindowMIDIPlayerTest, public ::testing::WithParamInterface<ChainCase> {};

const ChainCase kChainCases[] = {
    {"TheNextMIDISongFollows", {{"A", ChainFile::Fine, "Off"}, {"B", ChainFile::Fine, "On"}}, 0, {0, 1}, {"5", "5"}, ""},
    {"ANextSongWhoseFileIsGoneIsPassedOver",
     {{"A", ChainFile::Fine, "Off"}, {"B", ChainFile::Gone, "Off"}, {"C", ChainFile::Fine, "On"}},
     0, {0, 2}, {"5", "4", "5"}, QString::fromUtf8("\u201CB\u201D is passed over")},
    {"ANextSongWhoseFileWentWhileTheSongBeforePlayedIsPassedOver",
     {{"A", ChainFile::Fine, "Off"}, {"B", ChainFile::LostAfterPlay, "Off"}, {"C", ChainFile::Fine, "On"}},
     0, {0, 2}, {"5", "4", "5"}, QString::fromUtf8("\u201CB\u201D is passed over")},
    {"ANextSongWhoseFileIsDamagedIsPassedOver",
     {{"A", ChainFile::Fine, "Off"}, {"B", ChainFile::Damaged, "Off"}, {"C", ChainFile::Fine, "On"}},
     0, {0, 2}, {"5", "4", "5"}, QString::fromUtf8("\u201CB\u201D is passed over")},
    {"TheLastRowGoesRoundToTheFirst",
     {{"A", ChainFile::Fine, "On"}, {"B", ChainFile::Fine, "Off"}, {"C", ChainFile::Gone, "Off"}},
     1, {1, 0}, {"5", "5", "4"}, QString::fromUtf8("\u201CC\u201D is passed over")},
    {"TwoSongsPassedOverInARowAreToldInOneNotice",
     {{"A", ChainFile::Fine, "Off"}, {"B", ChainFile::Gone, "Off"}, {"C", ChainFile::Damaged, "Off"},
      {"D", ChainFile::Fine, "On"}},
     0, {0, 3}, {"5", "4", "4", "5"}, QString::fromUtf8("files of \u201CB\u201D and \u201CC\u201D")},
    {"NoSongLeftToOpenEndsTheShow",
     {{"A", ChainFile::LostAfterPlay, "Off"}, {"B", ChainFile::LostAfterPlay, "Off"}},
     0, {0}, {"5", "4"}, QString::fromUtf8("files of \u201CB\u201D and \u201CA\u201D")},
};

}  // namespace

TEST_P(MIDIChainTest, AMIDISongThatGoesOnIsFollowedByTheShowsNextSong) {
  const ChainCase& c = GetParam();
  std::vector<int> firstNotes;
  for (size_t i = 0; i < c.songs.size(); ++i) {
    const ChainSong& s = c.songs[i];
    firstNotes.push_back(40 + 8 * int(i));
    AddSong(s.title, s.file == ChainFile::Damaged ? QByteArray("not a MIDI file") : FourNotes(firstNotes.back()),
            s.ending);
    if (s.file == ChainFile::Gone)
      QFile::remove(ResolveSavedFileReference(w->Playlist->Cell(int(i), PlaylistRow::SongFilename)).Path());
  }
  PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("Synth"));
  MIDIPlayer::MIDIFileDestination = 0;
  w->Playlist->SetListIndex(c.startRow);
  w->ExternalMIDISongs.Worker().WaitUntilIdle();  // the chosen row's song is read before Play
  w->PlayButtonPressed();
  ASSERT_TRUE(w->ExternalMIDIPlayer);
  for (size_t i = 0; i < c.songs.size(); ++i)
    if (c.songs[i].file == ChainFile::LostAfterPlay)
      QFile::remove(ResolveSavedFileReference(w->Playlist->Cell(int(i), PlaylistRow::SongFilename)).Path());
  // The show's look at the songs to come, which its clock makes while the
  // song before plays (a hand-over takes what the last look found).
  w->ExternalMIDISongs.LookAgainSoon();
  w->ExternalMIDISongs.Worker().WaitUntilIdle();
  // The rows that play, one after the other, and whether the button view
  // marked each of them while it played.
  std::vector<int> played;
  int wrongButton = -1;
  for (int step = 0; step < 1000 && (w->Show.Active() || w->ExternalMIDIPlayer); ++step) {
    Step();
    const int row = w->IndexOfPlayingSong;
    if (row >= 0 && (played.empty() || played.back() != row)) played.push_back(row);
    if (w->ExternalMIDIPlayer && row >= 0 && w->ButtonViewCanvas1->PlayingButton != row + 1) wrongButton = row;
  }
  EXPECT_EQ(played, c.played);
  EXPECT_EQ(wrongButton, -1) << "the button view did not mark the playing row";
  // The show is over: nothing plays or is marked as playing, Play is offered.
  EXPECT_FALSE(w->ExternalMIDIPlayer);
  EXPECT_FALSE(w->Show.Active());
  EXPECT_FALSE(w->LoopPlaying);
  EXPECT_EQ(w->IndexOfPlayingSong, -2);
  EXPECT_EQ(w->ButtonViewCanvas1->PlayingButton, 0);
  EXPECT_TRUE(w->PlayButtonIconStatus);
  EXPECT_TRUE(w->Playlist->isEnabled());
  QStringList counts;
  for (int row = 0; row < w->Playlist->ListCount(); ++row) counts << w->Playlist->Cell(row, PlaylistRow::Count);
  EXPECT_EQ(counts, c.counts);
  // What was heard is the songs that played, each once, in their order.
  MidiSystem::Virtual::AdvanceClock(1000000000);
  std::vector<int> heard;
  for (int row : c.played)
    for (int k = 0; k < 4; ++k) heard.push_back(firstNotes[size_t(row)] + k);
  EXPECT_EQ(NotesOn(), heard);
  const QStringList shown = responder->ShownTexts();
  if (c.told.isEmpty())
    EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
  else  // told, and once: one notice stands for the songs passed over
    EXPECT_EQ(shown.filter(c.told).size(), 1) << shown.join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Chain, MIDIChainTest, ::testing::ValuesIn(kChainCases),
                         [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

// After a MIDI song that goes on, the next MIDI song cannot be opened any
// more and an audio song follows it: the audio song is started by the show,
// as after any song, with the one passed over told and not counted.
TEST_F(MainWindowMIDIPlayerTest, AnAudioSongAfterAMIDISongPassedOverIsStartedByTheShow) {
  AddSong("Sequenced", FourNotes(60), "Off");
  AddSong("Lost", FourNotes(72), "Off");
  const FolderItem wav(testsupport::WriteFile(QStringLiteral("Songs/Band.wav"), mediatest::MakeWav(44100, 44100, 2)));
  AddSong("Band", QByteArray(), "On", "Wave");
  w->Playlist->SetCell(2, PlaylistRow::SongFilename, MakeSavedFileReference(wav));
  PlayRowZeroOn(QStringLiteral("Synth"));
  ASSERT_TRUE(w->ExternalMIDIPlayer);
  QFile::remove(ResolveSavedFileReference(w->Playlist->Cell(1, PlaylistRow::SongFilename)).Path());
  // The show's look at the songs to come, which its clock makes while the
  // song before plays (the hand-over takes what the last look found).
  w->ExternalMIDISongs.LookAgainSoon();
  w->ExternalMIDISongs.Worker().WaitUntilIdle();
  RunUntilDone();
  for (int i = 0; i < 200 && !w->WaveformPlayer1->isPlaying(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(w->IndexOfPlayingSong, 2);
  EXPECT_TRUE(w->ShowIsRunning);
  EXPECT_TRUE(w->WaveformPlayer1->isPlaying());
  EXPECT_EQ(w->ButtonViewCanvas1->PlayingButton, 3);
  EXPECT_EQ(w->Playlist->Cell(1, PlaylistRow::Count), "4");
  EXPECT_EQ(w->Playlist->Cell(2, PlaylistRow::Count), "5");
  EXPECT_EQ(responder->ShownTexts().filter(QString::fromUtf8("\u201CLost\u201D is passed over")).size(), 1)
      << responder->ShownTexts().join("|").toStdString();
  MidiSystem::Virtual::AdvanceClock(1000000000);
  EXPECT_EQ(NotesOn(), (std::vector<int>{60, 61, 62, 63}));
  w->StopButtonPressed();
  for (int i = 0; i < 200 && w->ShowIsRunning; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    QCoreApplication::processEvents();
  }
  EXPECT_FALSE(w->ShowIsRunning);
}
