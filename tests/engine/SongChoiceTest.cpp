// The selection's decisions without a window: what a change of it does in
// which state and order, what it makes ready, how rows passed over are
// told, and what a load takes, where it puts the song and what it tells.
#include <gtest/gtest.h>

#include <QString>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/IdleSong.h"
#include "engine/LoadedSong.h"
#include "engine/ShowEngine.h"
#include "engine/SongChoice.h"
#include "platform/media/Movie.h"
#include "playlist/PlaylistRow.h"

namespace {

// Notes nothing, so the lists compared below hold the choice's own requests to the window and not
// what the show does when it starts.
class QuietShow final : public ShowEngine::Host {
 public:
  void FireRemainingCues(int) override {}
  void EndPlayback(const StopReport&) override {}
  void QuietShowTimers() override {}
  void DrawStoppedShow(const StopReport&) override {}
};

// Stands for an opened song by its path; it has no sound to read. The length of 3 that the load
// test expects comes from the host's duration, not from the number given here.
class TestMovie final : public platform::media::Movie {
 public:
  explicit TestMovie(const QString& path) : Movie(path, Kind::Audio, 44100 * 3) {}
  std::unique_ptr<platform::media::AudioSource> CreateSource() const override { return nullptr; }
};

std::string PlayerName(ShowPlayer player) { return player == ShowPlayer::Song ? "song" : "looper"; }

// Notes the steps the choice asks of the window, in order, and answers from
// a playlist of rows (title, file reference, volume, tuning).
class RecordingChoiceHost final : public SongChoice::Host {
 public:
  // A row written with title and reference alone gets volume 100 and tuning 0. The second row of
  // Choice has 80 and -2 instead, so a load that read the wrong row or the defaults shows in its
  // numbers.
  struct Row {
    QString title, reference, vol = QStringLiteral("100"), tun = QStringLiteral("0");
  };
  std::vector<Row> rows;
  int selected = -1;
  std::vector<std::string> steps;
  // What the load is given.
  std::shared_ptr<platform::media::Movie> readyMovie;  // the idle player's, for any row
  bool external = false;
  MIDISongReadAhead::Song destinationSong;
  CueReading cues;
  bool idleHoldsIt = false;  // the idle player has the movie, silent
  bool loadWaits = false;    // a load would wait for the worker's opening
  double duration = 3;
  std::vector<std::pair<QString, QString>> told;

  int SelectedRow() const override { return selected; }
  int RowCount() const override { return int(rows.size()); }
  QString CellOf(int row, int column) const override {
    // The cast turns -1 into a huge index, which at refuses by throwing. A choice that asks for
    // the cells of no row therefore fails the test and does not get an empty text.
    const Row& r = rows.at(size_t(row));
    if (column == PlaylistRow::Song) return r.title;
    if (column == PlaylistRow::SongFilename) return r.reference;
    if (column == PlaylistRow::Vol) return r.vol;
    if (column == PlaylistRow::Tun) return r.tun;
    return QString();
  }
  // The key is derived from the title: the second row's is key Second, the text the tests give to
  // the idle song when it has to match.
  QString SongKeyOf(int row) const override { return QStringLiteral("key ") + rows.at(size_t(row)).title; }
  void ClearLyrics() override { Note("clear lyrics"); }
  void DrawSelectionReadouts() override { Note("readouts"); }
  void OfferIdleCommands() override { Note("idle commands"); }
  void MarkSelectedButton() override { Note("mark button"); }
  void AskCuesOf(int row) override { Note("ask cues " + std::to_string(row)); }
  bool PlaysMIDIExternally(int) override { return external; }
  void AskDestinationSong(int row) override { Note("ask destination " + std::to_string(row)); }
  void AskIdleSongOf(int row, bool parse) override {
    Note("ask idle " + std::to_string(row) + (parse ? " parsed" : " unparsed"));
  }
  void TellPassedOver(const QString& big, const QString& small) override {
    Note("passed over notice");
    told.emplace_back(big, small);
  }
  void TellChosenSong(const QString& big, const QString& small) override {
    Note("chosen notice");
    told.emplace_back(big, small);
  }
  void EndChosenSongNotice() override { Note("end chosen notice"); }
  void EmptyCueLists() override { Note("empty lists"); }
  CueReading TakeCuesOf(int row, ReadAheadLook look) override {
    // The look is part of the step. In the tables a load while stopped or for a Play reads now,
    // and one in a running show reads as looked; a mix-up of the two fails the comparison.
    Note("take cues " + std::to_string(row) + (look == ReadAheadLook::Now ? " now" : " as looked"));
    return cues;
  }
  MIDISongReadAhead::Song TakeDestinationSong(int row, ReadAheadLook look) override {
    Note("take destination " + std::to_string(row) + (look == ReadAheadLook::Now ? " now" : " as looked"));
    return destinationSong;
  }
  // The first two steps leave a note when they run, while the third just answers whether a movie
  // is there. In the cases where the idle song already holds the row's key, neither note is
  // expected. The functions keep the host's address and so must not outlive it.
  IdleSong::LoadSteps IdleLoadSteps(int) override {
    return {[this] { Note("idle read ahead"); }, [this] { Note("idle take opening"); return readyMovie != nullptr; },
            [this] { return readyMovie != nullptr; }};
  }
  bool LoadWaitsForOpening(int) override { return loadWaits; }
  std::shared_ptr<SongChoice::Movie> ReadyIdleMovieOf(int) override { return readyMovie; }
  void AdoptMIDIParse(MIDIPlayer::RowParse) override { Note("adopt parse"); }
  void TickEndingMenu() override { Note("ending menu"); }
  bool TakeIdleMovieInto(ShowPlayer into, const std::shared_ptr<SongChoice::Movie>&) override {
    Note("take idle into " + PlayerName(into));
    // False makes the choice go on to PutMovieInto, so take idle into song is then followed by put
    // into song.
    return idleHoldsIt;
  }
  void PutMovieInto(ShowPlayer into, const std::shared_ptr<SongChoice::Movie>&) override {
    Note("put into " + PlayerName(into));
  }
  double DurationOf(ShowPlayer) const override { return duration; }
  void EnablePlayer(ShowPlayer player) override { Note("enable " + PlayerName(player)); }
  void ShowSongSliders(int volume, int tuning) override {
    Note("sliders " + std::to_string(volume) + " " + std::to_string(tuning));
  }
  void FillLyrics(const CueReading&) override { Note("lyrics"); }
  void DrawHeader() override { Note("header"); }
  void CureKaraokeBug(const platform::FolderItem& file) override { Note("karaoke " + file.Path().toStdString()); }
  void RepairMissingCueFiles(CueReading&) override { Note("repair cues"); }
  void FillCueLists(const CueReading&) override { Note("fill lists"); }
  // Keeping and taking are alternatives: loads in a running show and a Play that opens keep the
  // record, while a load when stopped and a Play that fails take it for the row at once. A Play
  // that opens also keeps its cues in place of filling the lists.
  void KeepPlayRecord(const DatabaseModule::RecordReading&) override { Note("keep play record"); }
  void TakeSongRecord(int row, const DatabaseModule::RecordReading&) override {
    Note("take record " + std::to_string(row));
  }
  void KeepPlayCues(CueReading) override { Note("keep play cues"); }

 private:
  void Note(const std::string& step) { steps.push_back(step); }
};

using Steps = std::vector<std::string>;

// The choice stands last because it is built from the members above it. The tests set ignoreNext
// and scrolling after it is built and read ignoreNext back after the call, so these have to be the
// very flags the choice works on.
struct Choice {
  QuietShow showHost;
  ShowEngine show{showHost};
  IdleSong idle;
  LoadedSong loaded;
  bool ignoreNext = false;
  bool scrolling = false;
  RecordingChoiceHost host;
  SongChoice choice{host, show, idle, loaded, ignoreNext, scrolling};
  Choice() {
    host.rows = {{QStringLiteral("First"), QStringLiteral("ref1")},
                 {QStringLiteral("Second"), QStringLiteral("ref2"), QStringLiteral("80"), QStringLiteral("-2")},
                 {QStringLiteral("Third"), QStringLiteral("ref3")}};
  }
};

}  // namespace

TEST(SongChoice, AChangeOfTheSelectionInEachState) {
  enum class State { Stopped, Playing, PlayingDeferred };
  // The second row's load, its song not opened: told, its lists filled all the same.
  const Steps loadOfSecond{"empty lists",   "take cues 1 now", "idle read ahead", "idle take opening",
                           "chosen notice", "repair cues",     "take record 1",   "fill lists"};
  const struct {
    const char* name;
    State state;
    int selected;
    bool ignoreNext, scrolling;
    bool empty = false;
    // Holds the steps up to the load; for a row chosen while stopped the load's steps are added in
    // the loop.
    Steps steps;
  } cases[] = {
      {"the engine's own move", State::Stopped, 1, true, false, false, {}},
      {"a scroll passing over the row", State::Stopped, 1, false, true, false, {}},
      {"chosen while stopped: made ready, then loaded",
       State::Stopped,
       1,
       false,
       false,
       false,
       {"clear lyrics", "readouts", "ask cues 1", "ask destination 1", "ask idle 1 parsed", "idle commands"}},
      {"none chosen while stopped: the first row stands for it, unparsed, nothing loaded",
       State::Stopped,
       -1,
       false,
       false,
       false,
       {"clear lyrics", "readouts", "ask cues 0", "ask destination 0", "ask idle 0 unparsed", "idle commands",
        "mark button"}},
      {"an empty playlist: the idle song is let go",
       State::Stopped,
       -1,
       false,
       false,
       true,
       {"clear lyrics", "readouts", "ask cues 0", "ask destination 0", "idle commands", "mark button"}},
      {"chosen during a show: made ready for the idle player, the lyrics and the song played stay",
       State::Playing,
       2,
       false,
       false,
       false,
       {"readouts", "ask cues 2", "ask destination 2", "ask idle 2 parsed", "mark button"}},
      {"chosen while the song that starts is not heard yet: its preload waits",
       State::PlayingDeferred,
       2,
       false,
       false,
       false,
       {"readouts", "mark button"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Choice t;
    if (c.empty) t.host.rows.clear();
    t.host.selected = c.selected;
    t.ignoreNext = c.ignoreNext;
    t.scrolling = c.scrolling;
    // Another song is held from the start: the emptied playlist has something to let go, and the
    // second row finds no song of its own ready, so its load has to read ahead.
    t.idle.Hold(QStringLiteral("key Other"), platform::FolderItem(QStringLiteral("/music/other.wav")), false);
    if (c.state != State::Stopped) t.show.Start(StartReason::Play);
    {
      // The deferral lives to the end of this block, so the change and the check of the pending
      // preload both happen while it is in force. In the other states false is passed, and the
      // check expects no preload to be due.
      IdleSong::Deferral deferral = t.idle.DeferPreload(c.state == State::PlayingDeferred);
      t.choice.Changed();
      EXPECT_EQ(t.idle.PreloadDue(true), c.state == State::PlayingDeferred) << "the deferred preload is not pending";
    }
    Steps expected = c.steps;
    // Selected row 1 alone does not mean a load: the first two cases have it too, with a flag that
    // makes the change pass without a step.
    if (c.state == State::Stopped && c.selected >= 0 && !c.ignoreNext && !c.scrolling) {
      // The load asks for the song as it needs it (the real host asks no second time).
      expected.push_back("ask idle 1 parsed");
      expected.insert(expected.end(), loadOfSecond.begin(), loadOfSecond.end());
      // The button is marked after the load. The full list for the chosen row is 6 steps of making
      // ready, 1 ask, 8 of the load and this one, 16 in all.
      expected.push_back("mark button");
    }
    EXPECT_EQ(t.host.steps, expected);
    EXPECT_FALSE(t.ignoreNext) << "the engine's own move is passed only once";
    if (c.empty) {
      EXPECT_TRUE(t.idle.Key().isEmpty()) << "the idle song of the emptied playlist was kept";
    }
    if (c.state == State::Stopped && c.selected == 1 && !c.ignoreNext && !c.scrolling) {
      // The row's volume and tuning are taken even though its song did not open: no movie is ready
      // here, and no sliders step is in the list.
      EXPECT_EQ(t.loaded.volume, 80);
      EXPECT_EQ(t.loaded.tuning, -2);
    }
  }
}

// One row is named by the path of its file, two or more by their titles, joined with commas and a
// final and. An empty list gives no notice.
TEST(SongChoice, RowsPassedOverAreToldInOneNoticeNamingThemAll) {
  const struct {
    std::vector<int> rows;
    QString big, small;
  } cases[] = {
      {{}, QString(), QString()},
      {{1},
       QStringLiteral("Could not open the file /music/second.wav."),
       QStringLiteral("\u201CSecond\u201D is passed over: the file is damaged, missing, or of the wrong format.")},
      {{0, 1, 2},
       QStringLiteral("Could not open the files of \u201C" "First\u201D, \u201CSecond\u201D and \u201CThird\u201D."),
       QStringLiteral("They are passed over: the files are damaged, missing, or of the wrong format.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows.size());
    Choice t;
    // A reference with no persistent form names its path in base64.
    t.host.rows[1].reference = QString::fromLatin1(QByteArray("/music/second.wav").toBase64());
    t.choice.TellPassedOver(1, c.rows);
    if (c.rows.empty()) {
      EXPECT_TRUE(t.host.told.empty());
      continue;
    }
    ASSERT_EQ(t.host.told.size(), 1u);
    EXPECT_EQ(t.host.told[0].first, c.big);
    EXPECT_EQ(t.host.told[0].second, c.small);
  }
  // A show passes over the rows one by one: the notice names all of them so far.
  Choice t;
  t.show.Start(StartReason::Play);
  // PassOver gives the row to try next: 0 leads to 1, and 1 to 2. The second notice names both
  // rows, so those passed over have to be remembered between the calls.
  EXPECT_EQ(t.choice.PassOver(0), 1);
  EXPECT_EQ(t.choice.PassOver(1), 2);
  ASSERT_EQ(t.host.told.size(), 2u);
  EXPECT_EQ(t.host.told[1].first,
            QStringLiteral("Could not open the files of \u201C" "First\u201D and \u201CSecond\u201D."));
}

// Where a load takes the song from, what it tells when it cannot be opened
// (which file it names), into which player it goes and where its reading
// goes, by the show's state.
TEST(SongChoice, ALoadInEachState) {
  // Play is a load made while a start is being carried out, Show one in a show already running, as
  // at a hand-over.
  enum class State { Stopped, Play, Show, ShowUnderLooper };
  // Three different paths, so the text of a failure and the karaoke step show which source the
  // choice took the file from: the opened song, the cue reading or the playlist's reference.
  const QString songPath = QStringLiteral("/music/song.mid");
  const QString cuePath = QStringLiteral("/music/as-the-cues-found-it.mid");
  const QString referencePath = QStringLiteral("/music/as-referenced.mid");
  const struct {
    const char* name;
    State state;
    bool external;
    bool destinationFound;  // its read-ahead found the file
    // Also the result expected of Load: a case opens exactly when its told is empty.
    bool opens;             // the media worker opened it for the idle player
    bool idleHoldsIt = false;
    Steps steps;
    QString told;  // the file the failure names
  } cases[] = {
      {"an audio song chosen while stopped",
       State::Stopped,
       false,
       false,
       true,
       false,
       {"empty lists", "take cues 1 now", "ending menu", "put into song", "enable song", "sliders 80 -2", "lyrics",
        "header", "karaoke /music/song.mid", "repair cues", "take record 1", "fill lists"},
       QString()},
      {"a song for the destination chosen while stopped: its reading taken, waited for",
       State::Stopped,
       true,
       true,
       true,
       false,
       {"empty lists", "take cues 1 now", "take destination 1 now", "adopt parse", "ending menu", "put into song",
        "enable song", "sliders 80 -2", "lyrics", "header", "karaoke /music/song.mid", "repair cues",
        "take record 1", "fill lists"},
       QString()},
      {"a song for the destination gone, while stopped: the cue reading's file is named",
       State::Stopped,
       true,
       false,
       false,
       false,
       {"empty lists", "take cues 1 now", "idle read ahead", "idle take opening", "take destination 1 now",
        "chosen notice", "karaoke /music/as-the-cues-found-it.mid", "repair cues", "take record 1", "fill lists"},
       cuePath},
      {"a song for the destination gone, at a hand-over: the reference's path is named",
       State::Show,
       true,
       false,
       false,
       false,
       {"empty lists", "take cues 1 as looked", "idle read ahead", "idle take opening",
        "take destination 1 as looked", "chosen notice", "repair cues", "keep play record", "fill lists"},
       referencePath},
      {"a Play takes the idle player's song with what it decoded",
       State::Play,
       false,
       false,
       true,
       true,
       {"empty lists", "take cues 1 now", "ending menu", "take idle into song", "enable song", "sliders 80 -2",
        "header", "karaoke /music/song.mid", "repair cues", "keep play record", "keep play cues"},
       QString()},
      {"a Play whose idle player does not hold it puts it in",
       State::Play,
       false,
       false,
       true,
       false,
       {"empty lists", "take cues 1 now", "ending menu", "take idle into song", "put into song", "enable song",
        "sliders 80 -2", "header", "karaoke /music/song.mid", "repair cues", "keep play record", "keep play cues"},
       QString()},
      {"a Play of a song that cannot be opened fills the lists at once",
       State::Play,
       false,
       false,
       false,
       false,
       {"empty lists", "take cues 1 now", "idle read ahead", "idle take opening", "chosen notice",
        "karaoke /music/as-the-cues-found-it.mid", "repair cues", "take record 1", "fill lists"},
       cuePath},
      {"under the looper the song goes into the idle player",
       State::ShowUnderLooper,
       false,
       false,
       true,
       false,
       {"empty lists", "take cues 1 as looked", "ending menu", "put into looper", "enable looper", "sliders 80 -2",
        "lyrics", "header", "karaoke /music/song.mid", "repair cues", "keep play record", "fill lists"},
       QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Choice t;
    t.host.selected = 1;
    t.host.rows[1].reference = QString::fromLatin1(referencePath.toUtf8().toBase64());
    t.host.external = c.external;
    if (c.destinationFound) t.host.destinationSong.file = platform::FolderItem(songPath);
    // Set in each case, yet the hand-over case expects the reference's path and no karaoke step:
    // in a running show the failure is not named by this file.
    t.host.cues.songFile = platform::FolderItem(cuePath);
    t.host.idleHoldsIt = c.idleHoldsIt;
    // Movie and idle song go together: the host gives the movie out, and the idle song holds the
    // row's key, so the load finds it without the read ahead and take opening steps.
    if (c.opens) {
      t.host.readyMovie = std::make_shared<TestMovie>(songPath);
      t.idle.Hold(t.host.SongKeyOf(1), platform::FolderItem(songPath), true);
    }
    if (c.state == State::Show || c.state == State::ShowUnderLooper) t.show.Start(StartReason::Play);
    if (c.state == State::ShowUnderLooper) t.show.SetLooperPlays(true);
    bool loaded = false;
    if (c.state == State::Play) {
      // Both Held values are kept in named locals across the load. Dropped at once, they would no
      // longer hold the start and the load to play when Load runs.
      ShowEngine::Held start = t.show.BeginStart(StartReason::Play);
      ShowEngine::Held toPlay = t.show.BeginLoadToPlay();
      loaded = t.choice.Load();
    } else {
      loaded = t.choice.Load();
    }
    EXPECT_EQ(loaded, c.opens);
    Steps expected = c.steps;
    // A load that succeeds ends the chosen song's notice as its last step; one that fails has just
    // told it and gives no such step.
    if (c.opens) expected.push_back("end chosen notice");
    EXPECT_EQ(t.host.steps, expected);
    if (!c.told.isEmpty()) {
      ASSERT_EQ(t.host.told.size(), 1u);
      EXPECT_EQ(t.host.told[0].first, SongChoice::CouldNotOpen(c.told));
      EXPECT_EQ(t.host.told[0].second, QStringLiteral("The file is either damaged, missing, or of the wrong format."));
    }
    if (c.opens) {
      EXPECT_EQ(t.loaded.title, QStringLiteral("Second"));
      EXPECT_EQ(t.loaded.key, t.host.SongKeyOf(1));
      EXPECT_DOUBLE_EQ(t.loaded.length, 3);
      EXPECT_DOUBLE_EQ(t.loaded.loopRight, 3);
      // With idleHoldsIt the movie was taken out of the idle player, so the key must no longer be
      // held. When PutMovieInto did the work the key stays held.
      EXPECT_EQ(t.idle.Holds(t.host.SongKeyOf(1)), !c.idleHoldsIt) << "a song taken out of the idle player is still held";
    } else {
      EXPECT_TRUE(t.loaded.title.isEmpty());
    }
  }
}

// The load of a choice or of the show's end, while no show runs, waits for
// no opening: while the worker still opens the song it is put off (nothing
// of the load is done, the song asked for as the load needs it), and the
// look at the opening carries it out later; otherwise, and in a show, it
// loads at once.
TEST(SongChoice, ALoadWhileNoShowRunsIsPutOffUntilTheWorkerHasOpenedTheSong) {
  // The opening under way is what the load takes (no second ask).
  const Steps load{"empty lists", "take cues 1 now", "idle take opening", "chosen notice",
                   "repair cues", "take record 1",   "fill lists"};
  const struct {
    const char* name;
    bool showRuns;
    bool loadWaits;
    bool putOff;
  } cases[] = {
      {"the worker still opening it", false, true, true},
      {"opened already", false, false, false},
      {"in a show", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Choice t;
    t.host.selected = 1;
    t.host.loadWaits = c.loadWaits;
    // An opening under way for the idle player (of no file).
    t.idle.ReadAhead(SongReadAhead::Request{}, QStringLiteral("key Second"));
    // Started before the load is asked for, since the show's state decides whether it may be put
    // off: the last case has loadWaits set and still loads at once.
    if (c.showRuns) t.show.Start(StartReason::Play);
    t.choice.LoadOnceOpened();
    Steps expected;
    // With no show running the song is asked for first, whether the load is then put off or done.
    // In a show this ask is missing.
    if (!c.showRuns) expected.push_back("ask idle 1 parsed");
    if (!c.putOff) {
      Steps loaded = load;
      // Two steps differ in a show: the cues are taken as looked, and the play record is kept
      // instead of the row's being taken.
      if (c.showRuns) loaded = {"empty lists", "take cues 1 as looked", "idle take opening", "chosen notice",
                                "repair cues", "keep play record", "fill lists"};
      expected.insert(expected.end(), loaded.begin(), loaded.end());
    }
    EXPECT_EQ(t.host.steps, expected);
    // Tells whether a load is still waiting. For the two cases that loaded at once none may
    // remain, or the same load would be carried out a second time.
    EXPECT_EQ(t.idle.TakeLoadOnceOpened(), c.putOff);
  }
  // A load that comes meanwhile (a Play's) takes the place of the one put off.
  Choice t;
  t.host.selected = 1;
  t.host.loadWaits = true;
  t.idle.ReadAhead(SongReadAhead::Request{}, QStringLiteral("key Second"));
  t.choice.LoadOnceOpened();
  // loadWaits is still true, so the load put off has to go because of this one and not because the
  // worker has finished.
  t.choice.Load();
  EXPECT_FALSE(t.idle.TakeLoadOnceOpened()) << "a load put off stays after another load";
}
