// The MIDI song destination's playback without a window: which rows go
// there, the order of a song's start and of its start again after a jump of
// the transport, and what is told when it cannot sound.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

#include "app/PrefsStore.h"
#include "engine/DestinationPlayback.h"
#include "engine/ShowEngine.h"
#include "playlist/PlaylistRow.h"

namespace {

using Steps = std::vector<std::string>;

// Records the show's callbacks in the same list as the destination host's, so a test can check the
// order of calls across both objects. The two empty overrides leave no trace: calls to them
// neither pass nor fail a test.
class ShowSteps final : public ShowEngine::Host {
 public:
  explicit ShowSteps(Steps& steps) : steps_(steps) {}
  void FireRemainingCues(int) override {}
  void EndPlayback(const StopReport&) override { steps_.push_back("show: playback"); }
  void QuietShowTimers() override {}
  // Only a stop for ExternalSynth gets the suffix, so the expected steps also pin the reason the
  // show was stopped with.
  void DrawStoppedShow(const StopReport& stop) override {
    steps_.push_back(std::string("show: draw") + (stop.reason == StopReason::ExternalSynth ? " (synth)" : ""));
  }

 private:
  // A reference, not a copy: the list must outlive this object.
  Steps& steps_;
};

// Stands in for the player, the song read-ahead and the output. Calls that act are logged as text
// in call order, while plain questions such as CellOf and PlayerRuns are answered silently.
class RecordingDestinationHost final : public DestinationPlayback::Host {
 public:
  Steps steps;
  // The answers the host will give, set by a test before the call. The defaults describe a start
  // that succeeds with the output not yet open.
  bool found = true, switches = true, open = false, destinationThere = true, runs = false;
  QString ending = QStringLiteral("Off");
  std::vector<std::pair<QString, QString>> alerts;

  // The row is ignored, so every row is called Seq and shares one ending.
  QString CellOf(int, int column) const override {
    if (column == PlaylistRow::Song) return QStringLiteral("Seq");
    if (column == PlaylistRow::StopOnOff) return ending;
    return QString();
  }
  // When nothing is found the song goes back with its file left as constructed, which is how the
  // failed read reaches the playback.
  MIDISongReadAhead::Song TakeSong(int row, ReadAheadLook look) override {
    steps.push_back("take " + std::to_string(row) + (look == ReadAheadLook::Now ? " now" : " as looked"));
    MIDISongReadAhead::Song song;
    if (found) song.file = platform::FolderItem(QStringLiteral("/music/seq.mid"));
    return song;
  }
  void AdoptParse(MIDIPlayer::RowParse) override { steps.push_back("adopt"); }
  double SongPlayerPosition() const override { return 12; }
  void NoteStartTime(double seconds) override { steps.push_back("start time " + std::to_string(int(seconds))); }
  // The factor shows which way the event was asked for: at the fixed position of 12 seconds a live
  // request gives 240, any other 120.
  int StartEventAt(double seconds, bool live) const override { return int(seconds) * (live ? 20 : 10); }
  bool PlayerRuns() const override { return runs; }
  void EndPlayerAtOnce() override { steps.push_back("end player"); }
  void EndLoopPulse() override { steps.push_back("end pulse"); }
  bool DestinationOpen() const override { return open; }
  bool OpenDestination(bool again) override {
    steps.push_back(again ? "open again" : "open");
    return destinationThere;
  }
  bool SwitchTo(const platform::FolderItem& file) override {
    steps.push_back("switch " + file.Path().toStdString());
    return switches;
  }
  void DrawPlayingRow(int row) override { steps.push_back("draw row " + std::to_string(row)); }
  void StartPlayer(int startEvent, bool preEvents) override {
    steps.push_back("start " + std::to_string(startEvent) + (preEvents ? " with pre-events" : ""));
  }
  // Only the first text is kept; the second of each pair stays empty, so no test can check the
  // smaller text through it.
  void Alert(const QString& big, const QString&) override {
    steps.push_back("alert");
    alerts.emplace_back(big, QString());
  }
};

// Members are built in the order declared, and each takes references to earlier ones: the step
// list must exist before the show's recorder, and the show before the playback. Reordering them
// would bind references to objects not yet constructed.
struct Destination {
  RecordingDestinationHost host;
  ShowSteps showSteps{host.steps};
  ShowEngine show{showSteps};
  DestinationPlayback playback{host, show};
};

}  // namespace

TEST(DestinationPlayback, WhichRowsPlayThere) {
  // The row's reference is the Base64 text of the path, so the kind of song has to be told from
  // the decoded name.
  const QString midi = QString::fromLatin1(QByteArray("/music/seq.mid").toBase64());
  const QString wav = QString::fromLatin1(QByteArray("/music/song.wav").toBase64());
  const struct {
    const char* name;
    bool chosen;
    QString reference;
    std::optional<bool> found;
    bool there;
  } cases[] = {
      {"a MIDI song, not read yet", true, midi, std::nullopt, true},
      {"a MIDI song its read-ahead found", true, midi, true, true},
      {"a MIDI song its read-ahead found missing", true, midi, false, false},
      {"no destination chosen", false, midi, true, false},
      {"an audio song", true, wav, std::nullopt, false},
      {"no song", true, QString(), std::nullopt, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DestinationPlayback::PlaysThere(c.chosen, c.reference, c.found), c.there) << c.name;
}

TEST(DestinationPlayback, ASongsStartInEachCase) {
  // The preference file is set up before the destination's name is stored; that name, Synth, is
  // what the alert for a missing destination quotes.
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("Synth"));
  const struct {
    const char* name;
    bool found = true, switches = true, open = false, destinationThere = true, runs = false;
    const char* ending = "Off";
    Steps steps;
    const char* told = "";
  } cases[] = {
      {"the first start: the output is made",
       true, true, false, true, false, "Off",
       {"take 1 now", "adopt", "start time 12", "open", "switch /music/seq.mid", "draw row 1", "start 120"}},
      {"the output made before",
       true, true, true, true, false, "Off",
       {"take 1 now", "adopt", "start time 12", "switch /music/seq.mid", "draw row 1", "start 120"}},
      {"a looped song starts from its first event",
       true, true, true, true, false, "Loop",
       {"take 1 now", "adopt", "start time 12", "switch /music/seq.mid", "draw row 1", "start 1"}},
      {"the player before ends first, with what it kept going",
       true, true, true, true, true, "Off",
       {"take 1 now", "adopt", "start time 12", "end player", "end pulse", "switch /music/seq.mid", "draw row 1",
        "start 120"}},
      {"nothing read: told, nothing started", false, true, false, true, false, "Off", {"take 1 now", "alert"},
       "Could not open the file of Seq."},
      {"no destination: told, nothing started",
       true, true, false, false, false, "Off",
       {"take 1 now", "adopt", "start time 12", "open", "alert"},
       "The MIDI destination \"Synth\" was not found."},
      {"the player cannot read it: told, nothing started",
       true, false, true, true, false, "Off",
       {"take 1 now", "adopt", "start time 12", "switch /music/seq.mid", "alert"},
       "Could not open the file /music/seq.mid."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh set for each case, so that neither steps nor the show's state carry over.
    Destination t;
    t.host.found = c.found;
    t.host.switches = c.switches;
    t.host.open = c.open;
    t.host.destinationThere = c.destinationThere;
    t.host.runs = c.runs;
    t.host.ending = QString::fromLatin1(c.ending);
    // Set beforehand so that finding it false after the start proves the start cleared it; this is
    // checked only where a player was running.
    t.show.SetLooperPlays(true);
    const bool started = t.playback.Start(1);
    EXPECT_EQ(t.host.steps, c.steps);
    // An empty text marks a case that must succeed; the result, the running state and the playing
    // row all follow from it.
    const bool tells = *c.told != '\0';
    EXPECT_EQ(started, !tells);
    EXPECT_EQ(t.show.Running(), !tells) << "the show runs without a sound, or does not run with one";
    // A failed start must leave the row at -2, not at the row that was asked for.
    EXPECT_EQ(t.show.PlayingRow(), tells ? -2 : 1);
    if (c.runs) {
      EXPECT_FALSE(t.show.LooperPlays()) << "what the player before kept going goes on";
    }
    if (tells) {
      // An assertion, not an expectation, because the next line reads the first element.
      ASSERT_EQ(t.host.alerts.size(), 1u);
      EXPECT_EQ(t.host.alerts[0].first, QString::fromLatin1(c.told));
    } else {
      EXPECT_EQ(t.show.StartedBy(), StartReason::ExternalMIDI);
    }
  }
}

TEST(DestinationPlayback, ItsStartAgainAfterAJump) {
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("Synth"));
  for (const bool there : {true, false}) {
    SCOPED_TRACE(there ? "the destination is there" : "the destination is gone");
    Destination t;
    t.host.destinationThere = there;
    // The show is started directly, without a song's start, so the steps hold only what the
    // restart does.
    t.show.Start(StartReason::ExternalMIDI);
    t.playback.Restart();
    // No take or switch appears: the restart keeps the song it has. The event is 12 times 20, the
    // live one, unlike the 120 of a first start.
    const Steps started{"start time 12", "end player", "open again", "start 240 with pre-events"};
    // The player has already ended when the destination proves gone, so the show is stopped and
    // drawn before the alert comes up.
    const Steps stopped{"start time 12", "end player", "open again", "show: playback", "show: draw (synth)", "alert"};
    EXPECT_EQ(t.host.steps, there ? started : stopped);
    EXPECT_EQ(t.show.Running(), there);
  }
}
