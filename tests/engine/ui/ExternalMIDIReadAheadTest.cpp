// MIDI songs the program's own MIDI song player sends to the MIDI song
// destination are found and parsed by a worker when their rows are chosen:
// at a Play and at every hand-over into one (the song player's, the looper's,
// the MIDI song player's own chain) the show's thread makes no call on a song
// file, and the song that sounds is the row's, as its file is now.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "midi/MIDIPlayer.h"
#include "midi/MIDISongPlayerState.h"
#include "midi/MidiSystem.h"
#include "platform/widgets/ListBox.h"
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
        AddMIDISong(song.title, song.firstNote, song.ending);
      else if (song.firstNote < 0)
        AddMIDISongFile(song.title, "This is no MIDI file, only text.", song.ending);
      else
        AddAudioSong(song.title, song.ending, 0.3);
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

// A MIDI song's file written again after its row was chosen plays what it
// holds now, whoever wrote it: at a Play, and at a hand-over into it.
TEST_F(ExternalMIDIReadAheadTest, AMIDISongWrittenAgainAfterItWasChosenPlaysItsNewNotes) {
  const std::vector<PathCase> cases = {
      {"a Play from stopped", {{"Seq", 60, "On"}}, 0},
      {"the looper's hand-over", {{"Opener", 0, "Off"}, {"Seq", 60, "On"}}, 1},
      // The show counts as running from the Play's start on: the Play still
      // waits for the worker's look, however long the worker takes.
      {"a Play from stopped, the worker slow", {{"Seq", 60, "On"}}, 0, false, true},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakePlaylist(c.songs);
    if (c.row > 0) {
      window->PlayButtonPressed();
      // The song that follows is chosen, and read, while the first plays.
      for (int ms = 0; ms < 500 && window->IndexOfPlayingSong != 0; ms += 5) Play(5);
      Play(100);
      ASSERT_EQ(window->Playlist->ListIndex(), c.row);
    }
    // Another program writes the file again: the same length, other notes
    // (later than the file system's clock can tell apart from the first).
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    testsupport::WriteFile(QStringLiteral("Songs/Seq.mid"), testsupport::FourNotes(72, 120));
    platform::WorkQueue& worker = window->ExternalMIDISongs.Worker();
    std::thread release;
    if (c.slowWorker) {
      worker.SetHeld(true);
      release = std::thread([&worker] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        worker.SetHeld(false);
      });
    }
    if (c.row == 0) window->PlayButtonPressed();
    if (release.joinable()) release.join();
    ASSERT_TRUE(PlayUntilExternal(c.row, 5000)) << "the song never started";
    EXPECT_EQ(LastNotesOfTheSong(), (std::vector<int>{72, 73, 74, 75})) << "the song played its notes of before";
  }
}

// A Play of a MIDI song the worker has not read yet (none was chosen, so
// the Play takes the first row, whose reading it asks for): the Play waits
// for the worker, the window's thread parsing nothing meanwhile (a song
// chosen while no show runs is read at its choice, see below), and the song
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

// A MIDI song for the destination chosen while no show runs is read once:
// the choice reads it (the window's thread may, with no show running) and
// the read-ahead keeps that reading, so that its worker does not read the
// file a second time (at the Play it only looks whether the file changed),
// and from the Play to the song's start the show's thread makes no call on
// it. The song loaded at a show's end, read ahead while the show played, is
// taken as read: the window's thread parses it no second time.
TEST_F(ExternalMIDIReadAheadTest, AMIDISongChosenWhileNoShowRunsIsReadOnce) {
  const auto readsOf = [](const testsupport::FileCalls& calls, const std::string& path) {
    return calls.Report([path](const std::string& p) { return p == path; });
  };
  const std::string seq = SongPath(QStringLiteral("Seq.mid")).toStdString();

  // Chosen while no show runs, then played.
  MakePlaylist({{"Opener", 0, "On"}, {"Seq", 60, "On"}});
  std::optional<testsupport::FileCalls> onWorker;
  platform::WorkQueue& worker = window->ExternalMIDISongs.Worker();
  worker.Post([&] { onWorker.emplace(); });
  worker.WaitUntilIdle();
  ASSERT_TRUE(onWorker);
  window->Playlist->SetListIndex(1);
  Play(200);
  worker.WaitUntilIdle();
  onWorker->Stop();
  EXPECT_EQ(onWorker->Count(testsupport::FileCalls::Open), 0)
      << "the worker read the chosen song as well:\n" << readsOf(*onWorker, seq);
  onWorker.reset();
  {
    testsupport::FileCalls calls;
    window->PlayButtonPressed();
    ASSERT_TRUE(PlayUntilExternal(1, 2000));
    calls.Stop();
    EXPECT_EQ(calls.Report(SongFolderCalls()), "");
  }
  EXPECT_EQ(LastNotesOfTheSong(), (std::vector<int>{60, 61, 62, 63}));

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
