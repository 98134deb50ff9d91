// MIDI songs the program's own MIDI song player sends to the MIDI song
// destination are found and parsed by a worker when their rows are chosen:
// at a Play and at every hand-over into one (the song player's, the looper's,
// the MIDI song player's own chain) the show's thread makes no call on a song
// file, and the song that sounds is the row's, as its file is now.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QtTest/qtestkeyboard.h>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/ReadAheadLooks.h"
#include "midi/MIDIPlayer.h"
#include "midi/MIDISongPlayerState.h"
#include "midi/MidiSystem.h"
#include "platform/widgets/ListBox.h"
#include "platform/media/BackgroundJobs.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/SmfWriter.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// A song of a case's playlist: a MIDI song of four notes from `firstNote`,
// a WAV song of 0.3 s (firstNote 0), or a damaged MIDI song (below 0).
struct CaseSong {
  const char* title;
  int firstNote;
  const char* ending;
  // The row's kind cell says it is a MIDI song (the MIDI song player's own
  // chain goes on only into such a row; the show starts any other).
  bool midiRow = true;
  quint32 step = 120;  // ticks between its notes, 480 to a half second
  double seconds = 0.3;  // a WAV song's length
};

class ExternalMIDIReadAheadTest : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    SendMIDISongsToASynthesizer();
  }

  QString SongPath(const QString& name) const {
    return QDir(testsupport::TestHome()).filePath(QStringLiteral("Songs/") + name);
  }
  // A row for a MIDI song of four notes from `firstNote`.
  void AddMIDISong(const QString& title, int firstNote, const QString& ending) {
    AddMIDISongFile(title, testsupport::FourNotes(firstNote, 120), ending);
  }
  void AddMIDISongFile(const QString& title, const QByteArray& bytes, const QString& ending) {
    const QString path = testsupport::WriteFile(QStringLiteral("Songs/%1.mid").arg(title), bytes);
    AddFileSong(title, ending, path);
    window->Playlist->SetCell(window->Playlist->ListCount() - 1, PlaylistRow::FileTypeString, "MIDI");
  }
  void AddAudioSong(const QString& title, const QString& ending, double seconds) {
    const QString path = testsupport::WriteFile(
        QStringLiteral("Songs/%1.wav").arg(title),
        mediatest::MakeWav(static_cast<int64_t>(seconds * platform::media::kSampleRate), platform::media::kSampleRate, 2));
    AddFileSong(title, ending, path);
  }

  // A playlist of these songs, its first row chosen and read, no MIDI sent yet.
  void MakePlaylist(const std::vector<CaseSong>& songs) {
    window->Playlist->DeleteAllRows();
    for (const CaseSong& song : songs) {
      if (song.firstNote > 0)
        AddMIDISongFile(song.title, testsupport::FourNotes(song.firstNote, song.step), song.ending);
      else if (song.firstNote < 0)
        AddMIDISongFile(song.title, "This is no MIDI file, only text.", song.ending);
      else
        AddAudioSong(song.title, song.ending, song.seconds);
      if (!song.midiRow) window->Playlist->SetCell(window->Playlist->ListCount() - 1, PlaylistRow::FileTypeString, "");
    }
    window->Playlist->SetListIndex(0);
    Play(200);  // what choosing the row reads is read before Play
    MidiSystem::Virtual::ClearDelivered();
  }

  void Play(int ms) { RunWithMIDIClock(ms); }
  // Until `row` plays through the MIDI song player (at most `limitMs`).
  bool PlayUntilExternal(int row, int limitMs) {
    for (int ms = 0; ms < limitMs; ms += 5) {
      if (window->IndexOfPlayingSong == row && window->ExternalMIDIPlayer) return true;
      Play(5);
    }
    return window->IndexOfPlayingSong == row && window->ExternalMIDIPlayer;
  }
  static std::vector<int> NotesOn() {
    std::vector<int> notes;
    for (const auto& m : MidiSystem::Virtual::Delivered())
      if (m.Bytes.size() == 3 && (m.Bytes[0] & 0xF0) == 0x90 && m.Bytes[2] > 0) notes.push_back(m.Bytes[1]);
    return notes;
  }
  // The song that started plays to its end; the last four notes sent (the
  // song's, the show's last), then the show is stopped.
  std::vector<int> LastNotesOfTheSong() {
    Play(2500);
    std::vector<int> notes = NotesOn();
    if (notes.size() > 4) notes.erase(notes.begin(), notes.end() - 4);
    window->StopButtonPressed();
    Play(100);
    return notes;
  }
  // Calls on a file of the songs' folder.
  std::function<bool(const std::string&)> SongFolderCalls() const {
    const std::string songs = SongPath(QString()).toStdString();
    return [songs](const std::string& path) { return path.rfind(songs, 0) == 0; };
  }
};


struct PathCase {
  const char* name;
  // The playlist; the MIDI song whose start is watched is at `row`.
  std::vector<CaseSong> songs;
  int row;
  // Pressed Stop in the loop's second pass, so that it plays out and goes on.
  bool stopTheLoop = false;
  // The worker answers only a while after the Play, as on a loaded machine.
  bool slowWorker = false;
};

}  // namespace

// Each way into a MIDI song for the destination: its notes are the row's,
// and from the start of the song before it (or the Play) to its own start
// the show's thread made no call on a song file.
TEST_F(ExternalMIDIReadAheadTest, TheShowsThreadTouchesNoSongFileWhereAMIDISongForTheDestinationStarts) {
  const std::vector<PathCase> cases = {
      {"a Play from stopped", {{"Seq", 60, "On"}}, 0},
      // A song that continues is handed to the looper, which hands over.
      {"the looper's hand-over", {{"Opener", 0, "Off"}, {"Seq", 60, "On"}}, 1},
      {"the looper's hand-over after a loop", {{"Vamp", 0, "LoopGo"}, {"Seq", 60, "On"}}, 1, true},
      // A song after a run of MIDI songs is started by the song player; the
      // looper hands over from it to the MIDI song after it.
      {"the looper's hand-over after a run of MIDI songs",
       {{"First", 48, "Off"}, {"Middle", 0, "Off"}, {"Seq", 60, "On"}},
       2},
      // A row the MIDI song player's chain does not take: the song player's
      // hand-over starts it.
      {"the song player's hand-over", {{"First", 48, "Off"}, {"Seq", 60, "On", false}}, 1},
      {"the MIDI song player's chain", {{"First", 48, "Off"}, {"Seq", 60, "On"}}, 1},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh playlist of the case's songs.
    MakePlaylist(c.songs);

    // Recorded from the start of the song before it (from Play for the first).
    std::optional<testsupport::FileCalls> calls;
    if (c.row == 0) calls.emplace();
    window->PlayButtonPressed();
    bool loopStopped = false;
    bool started = false;
    for (int ms = 0; ms < 5000 && !started; ms += 5) {
      if (!calls && window->IndexOfPlayingSong == c.row - 1) calls.emplace();
      Play(5);
      started = window->IndexOfPlayingSong == c.row && window->ExternalMIDIPlayer;
      if (c.stopTheLoop && !loopStopped && window->LoopPlaying && ms > 450) {
        window->StopButtonPressed();
        loopStopped = true;
      }
    }
    ASSERT_TRUE(calls) << "the song before it never played";
    calls->Stop();
    ASSERT_TRUE(started) << "the MIDI song never started through the MIDI song player";
    EXPECT_EQ(calls->Report(SongFolderCalls()), "");
    EXPECT_EQ(LastNotesOfTheSong(), (std::vector<int>{60, 61, 62, 63})) << "the song that sounded is not the row's";
    EXPECT_FALSE(window->ShowIsRunning);
  }
}

// A double press on a MIDI song's button during a show stops the song that
// plays and starts the pressed one on the destination, read when the first
// press chose it: from that press to the song's start the show's thread
// makes no call on a song file.
TEST_F(ExternalMIDIReadAheadTest, ADoublePressOnAMIDISongsButtonDuringAShowTouchesNoSongFile) {
  window->Playlist->DeleteAllRows();
  AddAudioSong("Long", "On", 60.0);
  AddMIDISong("Seq", 60, "On");
  AddAudioSong("After", "On", 0.3);
  window->ShowButtonView();
  window->Playlist->SetListIndex(0);
  Play(200);
  window->PlayButtonPressed();
  Play(300);
  ASSERT_EQ(window->IndexOfPlayingSong, 0);
  MidiSystem::Virtual::ClearDelivered();
  testsupport::FileCalls calls;
  // Two presses on the song's button, a moment apart.
  window->ButtonViewCanvas1_SongButtonPressed(2);
  Play(50);
  window->ButtonViewCanvas1_DoubleClick();
  ASSERT_TRUE(PlayUntilExternal(1, 2000)) << "the pressed song never started on the destination";
  calls.Stop();
  EXPECT_EQ(calls.Report(SongFolderCalls()), "");
  EXPECT_EQ(LastNotesOfTheSong(), (std::vector<int>{60, 61, 62, 63})) << "the song that sounded is not the row's";
}

// A MIDI song that is no Standard MIDI File at a hand-over is passed over
// and told in a stage notice, and the show goes on with the song after it,
// as when the show's thread read it.
TEST_F(ExternalMIDIReadAheadTest, ADamagedMIDISongAtAHandOverIsPassedOverAndTold) {
  struct DamagedCase {
    PathCase path;
    std::vector<int> notes;  // all the show sent
  };
  const std::vector<DamagedCase> cases = {
      {{"the MIDI song player's chain", {{"First", 48, "Off"}, {"Broken", -1, "Off"}, {"Seq", 60, "On"}}, 2},
       {48, 49, 50, 51, 60, 61, 62, 63}},
      {{"the looper's hand-over", {{"Opener", 0, "Off"}, {"Broken", -1, "Off"}, {"Seq", 60, "On"}}, 2},
       {60, 61, 62, 63}},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.path.name);
    MakePlaylist(c.path.songs);
    const size_t shownBefore = responder->shown.size();
    window->PlayButtonPressed();
    bool broken = false, last = false;
    for (int ms = 0; ms < 8000 && window->ShowIsRunning; ms += 5) {
      Play(5);
      broken = broken || window->IndexOfPlayingSong == 1;
      last = last || window->IndexOfPlayingSong == c.path.row;
    }
    EXPECT_FALSE(window->ShowIsRunning) << "the show did not end after the last song";
    EXPECT_FALSE(broken) << "the damaged song became the playing song";
    EXPECT_TRUE(last) << "the show did not go on with the song after it";
    EXPECT_EQ(NotesOn(), c.notes);
    ASSERT_EQ(responder->shown.size(), shownBefore + 1) << "the damaged song was not told once";
    const auto& told = responder->shown.back();
    EXPECT_EQ(told.window, "StageNotice");
    EXPECT_EQ(told.texts.join(" / "), QStringLiteral("Could not open the file ") + SongPath("Broken.mid") +
                                          QStringLiteral(". / \u201CBroken\u201D is passed over: the file is "
                                                         "damaged, missing, or of the wrong format."));
  }
}

// A MIDI song's file written again by another program after its row was
// chosen plays what it holds now: at a Play (which waits for the worker's
// look), and at each hand-over into it. A hand-over waits for no look: the
// show has its read-ahead look again while the song before plays, so that a
// worker held from then until after the hand-over (busy elsewhere, or slow
// on a loaded machine) still leaves the new reading in place for it.
TEST_F(ExternalMIDIReadAheadTest, AMIDISongWrittenAgainAfterItWasChosenPlaysItsNewNotes) {
  const std::vector<PathCase> cases = {
      {"a Play from stopped", {{"Seq", 60, "On"}}, 0},
      // The show counts as running from the Play's start on: the Play still
      // waits for the worker's look, however long the worker takes.
      {"a Play from stopped, the worker slow", {{"Seq", 60, "On"}}, 0, false, true},
      {"the looper's hand-over", {{"Opener", 0, "Off", true, 120, 1.0}, {"Seq", 60, "On"}}, 1},
      // The next song of a looped song: the write comes during its passes.
      {"the looper's hand-over after a loop", {{"Vamp", 0, "LoopGo"}, {"Seq", 60, "On"}}, 1, true},
      {"the song player's hand-over", {{"First", 48, "Off", true, 480}, {"Seq", 60, "On", false}}, 1},
      {"the MIDI song player's chain", {{"First", 48, "Off", true, 480}, {"Seq", 60, "On"}}, 1},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakePlaylist(c.songs);
    platform::WorkQueue& worker = window->ExternalMIDISongs.Worker();
    if (c.row > 0) {
      window->PlayButtonPressed();
      // The song that follows is chosen, and read, while the first plays.
      for (int ms = 0; ms < 500 && window->IndexOfPlayingSong != 0; ms += 5) Play(5);
      Play(100);
      worker.WaitUntilIdle();
      ASSERT_EQ(window->Playlist->ListIndex(), c.row);
    }
    // Another program writes the file again: the same length, other notes
    // (later than the file system's clock can tell apart from the first).
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    testsupport::WriteFile(QStringLiteral("Songs/Seq.mid"), testsupport::FourNotes(72, 120));
    if (c.row == 0) {
      std::thread release;
      if (c.slowWorker) {
        worker.SetHeld(true);
        release = std::thread([&worker] {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          worker.SetHeld(false);
        });
      }
      window->PlayButtonPressed();
      if (release.joinable()) release.join();
      ASSERT_TRUE(PlayUntilExternal(c.row, 5000)) << "the song never started";
    } else {
      // The show's look, and what it read, come while the song before plays;
      // from then on until after the hand-over the worker answers nothing.
      // (A period, and the show's next tick after it, at most 200 ms on.)
      Play(static_cast<int>(2 * ShowLooks::kShowLookPeriod.count()) + 20);
      worker.WaitUntilIdle();
      ASSERT_EQ(window->IndexOfPlayingSong, 0) << "the song before ended before the show's look";
      worker.SetHeld(true);
      bool loopStopped = false, started = false;
      for (int ms = 0; ms < 5000 && !started; ms += 5) {
        Play(5);
        started = window->IndexOfPlayingSong == c.row && window->ExternalMIDIPlayer;
        // In the loop's next pass Stop is pressed: it plays out and goes on.
        if (c.stopTheLoop && !loopStopped && window->LoopPlaying) {
          window->StopButtonPressed();
          loopStopped = true;
        }
      }
      worker.SetHeld(false);
      ASSERT_TRUE(started) << "the song never started through the MIDI song player";
    }
    EXPECT_EQ(LastNotesOfTheSong(), (std::vector<int>{72, 73, 74, 75})) << "the song played its notes of before";
  }
}

// A Play of a MIDI song the worker has not read yet (none was chosen, so
// the Play takes the first row, whose reading it asks for): the Play waits
// for the worker, the window's thread parsing nothing meanwhile (a song
// chosen is read by the worker at its choice, see below), and the song
// starts once it is read.
TEST_F(ExternalMIDIReadAheadTest, APlayOfAMIDISongNotReadYetWaitsForTheWorker) {
  window->Playlist->DeleteAllRows();
  AddMIDISong("Seq", 60, "On");
  AddMIDISong("Other", 48, "On");
  window->Playlist->SetListIndex(-1);
  Play(50);
  window->ExternalMIDISongs.Worker().SetHeld(true);
  MidiSystem::Virtual::ClearDelivered();
  testsupport::FileCalls calls;
  window->PlayButtonPressed();
  Play(50);
  EXPECT_FALSE(window->ExternalMIDIPlayer) << "the song started before it was read";
  EXPECT_TRUE(MidiSystem::Virtual::Delivered().empty());
  window->ExternalMIDISongs.Worker().SetHeld(false);
  ASSERT_TRUE(PlayUntilExternal(0, 5000)) << "the Play never started the song once it was read";
  calls.Stop();
  EXPECT_EQ(calls.Report(SongFolderCalls()).find("ReadMIDIFileOfRow"), std::string::npos)
      << "the window's thread parsed the song itself:\n" << calls.Report(SongFolderCalls());
  Play(2500);
  EXPECT_EQ(NotesOn(), (std::vector<int>{60, 61, 62, 63}));
  window->StopButtonPressed();
  Play(100);
}

// The song loaded at a show's end, read ahead while the show played, is
// taken as read: the window's thread parses it no second time.
TEST_F(ExternalMIDIReadAheadTest, AMIDISongLoadedAtAShowsEndIsTakenAsRead) {
  const auto readsOf = [](const testsupport::FileCalls& calls, const std::string& path) {
    return calls.Report([path](const std::string& p) { return p == path; });
  };
  const std::string seq = SongPath(QStringLiteral("Seq.mid")).toStdString();

  // Read ahead during a show and loaded once it has ended.
  MakePlaylist({{"First", 48, "On"}, {"Seq", 60, "On"}});
  window->PlayButtonPressed();
  ASSERT_TRUE(PlayUntilExternal(0, 2000));
  {
    testsupport::FileCalls calls;
    for (int ms = 0; ms < 5000 && (window->ShowIsRunning || MIDIPlayer::MIDIIsPlaying.load()); ms += 10) Play(10);
    Play(200);
    calls.Stop();
    ASSERT_FALSE(window->ShowIsRunning);
    ASSERT_EQ(window->Playlist->ListIndex(), 1);
    EXPECT_EQ(window->MostRecentSongTitle, "Seq") << "the song after the show's end was not loaded";
    EXPECT_EQ(readsOf(calls, seq).find("ReadMIDIFileOfRow"), std::string::npos)
        << "the window's thread parsed it again:\n" << readsOf(calls, seq);
  }
  window->PlayButtonPressed();
  ASSERT_TRUE(PlayUntilExternal(1, 2000));
  EXPECT_EQ(LastNotesOfTheSong(), (std::vector<int>{60, 61, 62, 63}));
}



// A MIDI song for the destination chosen while no show runs is read by its
// worker alone, once, as a song for the players is opened by the media
// worker: the load waits for that reading and the window's thread opens no
// song file itself, the Play takes the reading and the destination gets the
// row's notes. A damaged or missing one is told at the stage's foot, as
// always, and does not start. One thread's calls are recorded at a time: the
// worker's in a run of the choice before the window's.
TEST_F(ExternalMIDIReadAheadTest, AMIDISongChosenWhileNoShowRunsIsReadOnlyByItsWorker) {
  enum class Kind { Sound, Damaged, Missing };
  // Chosen, or loaded again once its channel volumes changed (a reading of
  // those cells was never asked for).
  enum class Way { Chosen, SettingsChanged };
  const struct {
    const char* name;
    Kind kind;
    Way way;
  } cases[] = {{"a MIDI song", Kind::Sound, Way::Chosen},
               {"a MIDI song whose channel volumes changed", Kind::Sound, Way::SettingsChanged},
               {"a damaged MIDI song", Kind::Damaged, Way::Chosen},
               {"a missing MIDI song", Kind::Missing, Way::Chosen}};
  int run = 0;
  for (const auto& c : cases)
    for (const bool onWorker : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (onWorker ? ", its worker's calls" : ", the window's calls"));
      // A song of its own each run: the read-ahead keeps the rows it read.
      const std::string title = "Seq" + std::to_string(++run);
      const QString seq = SongPath(QString::fromStdString(title) + QStringLiteral(".mid"));
      MakePlaylist({{"Opener", 0, "On"}, {title.c_str(), c.kind == Kind::Damaged ? -1 : 60, "On"}});
      if (c.kind == Kind::Missing) {
        ASSERT_TRUE(QFile::remove(seq));
      }
      if (c.way == Way::SettingsChanged) {
        window->Playlist->SetListIndex(1);
        Play(200);
        QStringList volumes(16, QStringLiteral("100"));
        volumes[0] = QStringLiteral("40");
        window->Playlist->SetCell(1, PlaylistRow::MIDIChannelVolumes, volumes.join(','));
      }
      const auto takeTheWay = [&] {
        if (c.way == Way::Chosen)
          window->Playlist->SetListIndex(1);
        else
          window->LoadSong();
      };
      responder->shown.clear();
      if (onWorker) {
        platform::WorkQueue& worker = window->ExternalMIDISongs.Worker();
        std::optional<testsupport::FileCalls> calls;
        worker.Post([&] { calls.emplace(); });
        worker.WaitUntilIdle();
        ASSERT_TRUE(calls);
        takeTheWay();
        Play(100);
        worker.WaitUntilIdle();
        calls->Stop();
        EXPECT_EQ(testsupport::OpensWithin(calls->Report(), seq.toStdString(), "ReadMIDIFileOfRow"),
                  c.kind == Kind::Missing ? 0 : 1)
            << calls->Report();
        calls.reset();
        continue;
      }
      {
        testsupport::FileCalls calls;
        takeTheWay();
        calls.Stop();
        EXPECT_EQ(testsupport::OpensWithin(calls.Report(), seq.toStdString()), 0)
            << "the window's thread opened the song:\n" << calls.Report();
        EXPECT_EQ(calls.Report(SongFolderCalls()).find("ReadMIDIFileOfRow"), std::string::npos)
            << "the window's thread read the song:\n" << calls.Report(SongFolderCalls());
      }
      Play(50);
      if (c.kind != Kind::Sound) {
        EXPECT_EQ(responder->ShownTexts().join("|"),
                  QStringLiteral("Could not open the file ") + seq +
                      QStringLiteral(".|The file is either damaged, missing, or of the wrong format."));
        ASSERT_FALSE(responder->shown.empty());
        EXPECT_FALSE(responder->shown.back().modal);
        EXPECT_NE(window->MostRecentSongTitle, QString::fromStdString(title));
        continue;
      }
      EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join("|").toStdString();
      EXPECT_EQ(window->MostRecentSongTitle, QString::fromStdString(title));
      testsupport::FileCalls calls;
      window->PlayButtonPressed();
      ASSERT_TRUE(PlayUntilExternal(1, 2000)) << "the Play did not start the song";
      calls.Stop();
      EXPECT_EQ(calls.Report(SongFolderCalls()), "") << "the show's thread went to a song file";
      EXPECT_EQ(LastNotesOfTheSong(), (std::vector<int>{60, 61, 62, 63}));
    }
}

// While a MIDI song plays on the destination, and in the moment between its
// end and the start of the song after it (the MIDI song player has stopped,
// the song player has not started yet), the musician chooses other rows,
// each way the program offers, and the show goes on with the row chosen: a
// MIDI song for the destination or an audio song. From the first choice to
// that song's start the show's thread makes no file call, and the song that
// sounds is the one chosen.
TEST_F(ExternalMIDIReadAheadTest, ChoosingRowsWhileAMIDISongPlaysOnTheDestinationTouchesNoFile) {
  QTableView* list = window->Playlist->View();
  ASSERT_NE(list, nullptr);
  // Each way's steps, a moment apart while the MIDI song plays, at once in
  // the moment after its end.
  int pause = 20;
  const auto keys = [this, list, &pause](std::vector<Qt::Key> pressed) {
    return [this, list, pressed, &pause] {
      for (size_t i = 0; i < pressed.size(); ++i) {
        if (i > 0) Play(pause);
        QTest::keyClick(list, pressed[i]);
      }
    };
  };
  const auto select = [this, &pause](std::vector<int> rows) {
    return [this, rows, &pause] {
      for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) Play(pause);
        window->Playlist->SetListIndex(rows[i]);
      }
    };
  };
  const auto press = [this, &pause](std::vector<int> rows) {
    return [this, rows, &pause] {
      for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) Play(pause);
        window->ButtonViewCanvas1_SongButtonPressed(rows[i] + 1);
      }
    };
  };
  const auto doublePress = [this](int row) {
    return [this, row] {
      window->ButtonViewCanvas1_SongButtonPressed(row + 1);
      Play(50);
      window->ButtonViewCanvas1_DoubleClick();
    };
  };
  const auto scrollTo = [this](int row) {
    return [this, row] {
      window->ScrollPlayListDown();
      for (int ms = 0; ms < 3000 && window->Playlist->ListIndex() != row; ms += 5) Play(5);
      window->ScrollPlayListStop();
    };
  };
  enum class When { WhileItPlays, AtItsEnd };
  struct ChoiceCase {
    const char* name;
    When when;
    bool buttonView;
    std::function<void()> choose;  // with row 1 chosen (the row after the one that plays)
    int chosen;                    // 2: a MIDI song for the destination, 3: an audio song
  };
  const std::vector<ChoiceCase> cases = {
      {"the arrow keys", When::WhileItPlays, false, keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}), 2},
      {"the arrow keys", When::WhileItPlays, false, keys({Qt::Key_Down, Qt::Key_Down}), 3},
      {"the arrow keys", When::AtItsEnd, false, keys({Qt::Key_Down}), 2},
      {"the arrow keys", When::AtItsEnd, false, keys({Qt::Key_Down, Qt::Key_Down}), 3},
      {"a selection change", When::WhileItPlays, false, select({3, 2}), 2},
      {"a selection change", When::AtItsEnd, false, select({2, 3}), 3},
      {"a selection change", When::AtItsEnd, false, select({2}), 2},
      {"the scroll pedal", When::WhileItPlays, false, scrollTo(2), 2},
      // At the end, its first step alone (the row after), and its stop.
      {"the scroll pedal", When::AtItsEnd, false, scrollTo(2), 2},
      {"the button view", When::WhileItPlays, true, press({3, 2}), 2},
      {"the button view", When::WhileItPlays, true, press({2, 3}), 3},
      {"the button view", When::AtItsEnd, true, press({2, 3}), 3},
      {"the button view", When::AtItsEnd, true, press({2}), 2},
      // The chosen song takes the place of the one that plays at once.
      {"a double press on its button", When::WhileItPlays, true, doublePress(3), 3},
      {"a double press on its button", When::WhileItPlays, true, doublePress(2), 2},
      {"the Play pedal", When::WhileItPlays, false,
       [select, this] {
         select({3})();
         Play(50);
         window->PlayButtonPressed();
       },
       3},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.when == When::AtItsEnd ? " as the MIDI song ends" : " while it plays") +
                 (c.chosen == 2 ? ", a MIDI song chosen" : ", an audio song chosen"));
    window->Playlist->DeleteAllRows();
    // The row after it is of no MIDI kind: the MIDI song player's own chain
    // leaves the hand-over to the show.
    AddMIDISongFile("Seq", testsupport::FourNotes(60, 480), "Off");
    AddAudioSong("Audio", "On", 0.3);
    AddMIDISong("Keys", 72, "On");
    AddAudioSong("Other", "On", 0.3);
    if (c.buttonView)
      window->ShowButtonView();
    else
      window->ShowPlaylistView();
    window->Playlist->SetListIndex(0);
    Play(200);
    window->PlayButtonPressed();
    ASSERT_TRUE(PlayUntilExternal(0, 1000));
    Play(300);
    ASSERT_EQ(window->Playlist->ListIndex(), 1);
    if (c.when == When::AtItsEnd) {
      for (int ms = 0; ms < 5000 && !(window->ShowIsRunning && !window->LoopPlaying); ++ms) Play(1);
      ASSERT_TRUE(window->ShowIsRunning && !window->LoopPlaying && window->IndexOfPlayingSong == 0)
          << "no moment between the MIDI song's end and the next song's start";
    }
    MidiSystem::Virtual::ClearDelivered();
    pause = c.when == When::AtItsEnd ? 0 : 20;
    testsupport::FileCalls calls;
    c.choose();
    ASSERT_EQ(window->Playlist->ListIndex(), c.chosen);
    bool started = false;
    for (int ms = 0; ms < 5000 && !started; ms += 5) {
      Play(5);
      started = window->IndexOfPlayingSong == c.chosen &&
                (c.chosen == 2 ? window->ExternalMIDIPlayer != nullptr : window->SoundingPlayer()->isPlaying());
    }
    Play(20);
    calls.Stop();
    EXPECT_TRUE(started) << "the chosen song never started";
    EXPECT_EQ(calls.OnDisk(), 0) << "the show thread's file calls:\n" << calls.Report();
    if (c.chosen == 2) {
      EXPECT_EQ(LastNotesOfTheSong(), (std::vector<int>{72, 73, 74, 75})) << "the song that sounded is not the row's";
    } else {
      ASSERT_TRUE(window->SoundingPlayer()->HasMovie());
      EXPECT_EQ(window->SoundingPlayer()->GetMovie()->Path(), SongPath("Other.wav"));
    }
    window->StopButtonPressed();
    Play(100);
  }
  window->ShowPlaylistView();
}

// The song player's hand-over after a MIDI song on the destination, to a MIDI
// song for the destination the media worker is still opening (its row is of
// no MIDI kind, so the MIDI song player's chain does not take it): the
// show's thread waits for the worker rather than open the song itself, and
// the song sounds.
TEST_F(ExternalMIDIReadAheadTest, TheSongPlayersHandOverToAMIDISongTheWorkerIsStillOpeningTouchesNoFile) {
  MakePlaylist({{"First", 48, "Off", true, 480}, {"Audio", 0, "On"}, {"Seq", 60, "On", false}});
  window->PlayButtonPressed();
  ASSERT_TRUE(PlayUntilExternal(0, 1000));
  Play(200);
  platform::media::OpeningJobs().SetHeld(true);
  window->Playlist->SetListIndex(2);
  Play(10);
  ASSERT_EQ(window->IndexOfPlayingSong, 0);
  ASSERT_TRUE(window->Idle.OpeningOf(window->SongKeyOf(2)));
  // The worker comes to it just after the MIDI song has ended.
  std::thread release = ReleaseOpeningsAfterTheMIDISong();
  testsupport::FileCalls calls;
  const bool handedOver = PlayUntilExternal(2, 5000);
  calls.Stop();
  platform::media::OpeningJobs().SetHeld(false);
  release.join();
  ASSERT_TRUE(handedOver) << "the hand-over never came";
  EXPECT_EQ(calls.OnDisk(), 0) << "the show thread's file calls:\n" << calls.Report();
  EXPECT_EQ(LastNotesOfTheSong(), (std::vector<int>{60, 61, 62, 63})) << "the song that sounded is not the row's";
}

// A MIDI song for the destination chosen during a show is parsed once, by
// its own read-ahead: the media worker, which opens its file for the song
// player's position, and the cue files' worker parse it no second time. The
// song chosen while an audio song plays under the looper, and while a MIDI
// song plays on the destination; each worker's calls are recorded in a run
// of their own.
TEST_F(ExternalMIDIReadAheadTest, AMIDISongChosenDuringAShowIsParsedOnceByItsReadAhead) {
  struct Worker {
    const char* name;
    std::function<platform::WorkQueue&()> queue;
    int parses;
  };
  const std::vector<Worker> workers = {
      {"the MIDI song read-ahead", [this]() -> platform::WorkQueue& { return window->ExternalMIDISongs.Worker(); }, 1},
      {"the media worker", []() -> platform::WorkQueue& { return platform::media::OpeningJobs(); }, 0},
      {"the cue files' worker", [this]() -> platform::WorkQueue& { return window->Cues.Ahead.Worker(); }, 0},
  };
  const struct {
    const char* name;
    CaseSong playing;
  } shows[] = {
      {"an audio song plays", {"Opener", 0, "Off"}},  // of 0.3 s
      {"a MIDI song plays on the destination", {"First", 48, "Off", true, 480}},
  };
  const std::string seq = SongPath(QStringLiteral("Seq.mid")).toStdString();
  for (const auto& show : shows)
    for (const Worker& worker : workers) {
      SCOPED_TRACE(std::string(show.name) + ", " + worker.name);
      MakePlaylist({show.playing, {"Audio", 0, "On"}, {"Seq", 60, "On"}});
      window->PlayButtonPressed();
      Play(100);
      ASSERT_TRUE(window->ShowIsRunning);
      std::optional<testsupport::FileCalls> calls;
      platform::WorkQueue& queue = worker.queue();
      queue.Post([&] { calls.emplace(); });
      queue.WaitUntilIdle();
      ASSERT_TRUE(calls);
      window->Playlist->SetListIndex(2);
      ASSERT_TRUE(PlayUntilExternal(2, 5000)) << "the show never went on with the chosen song";
      queue.WaitUntilIdle();
      calls->Stop();
      EXPECT_EQ(testsupport::OpensWithin(calls->Report(), seq, "ReadMIDIFileOfRow"), worker.parses) << calls->Report();
      EXPECT_EQ(LastNotesOfTheSong(), (std::vector<int>{60, 61, 62, 63})) << "the song that sounded is not the row's";
    }
}
