// The tuning loop without a window: what its command does in each state,
// the order of its start and its end, what is told when it cannot play,
// and what the locators' menu items do.
#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "engine/LoadedSong.h"
#include "engine/ShowEngine.h"
#include "engine/TuningLoop.h"
#include "platform/media/Movie.h"

namespace {

class TestMovie final : public platform::media::Movie {
 public:
  TestMovie() : Movie(QStringLiteral("/music/song.wav"), Kind::Audio, 44100 * 8) {}
  std::unique_ptr<platform::media::AudioSource> CreateSource() const override { return nullptr; }
};

using Steps = std::vector<std::string>;

// Notes the show's stop steps in the same list as the loop's.
class StopSteps final : public ShowEngine::Host {
 public:
  explicit StopSteps(Steps& steps) : steps_(steps) {}
  // Noted although the tuner's stop is not to fire cues: a call would put a line into the list
  // that the expected steps lack.
  void FireRemainingCues(int) override { steps_.push_back("show: cues"); }
  void EndPlayback(const StopReport&) override { steps_.push_back("show: playback"); }
  void QuietShowTimers() override { steps_.push_back("show: timers"); }
  void DrawStoppedShow(const StopReport& stop) override {
    steps_.push_back(std::string("show: draw") + (stop.reason == StopReason::Tuner ? " (tuner)" : ""));
  }

 private:
  // The loop host's own list, by reference, so that the order between the show's steps and the
  // loop's can be checked; the host has to outlive this object.
  Steps& steps_;
};

class RecordingLoopHost final : public TuningLoop::Host {
 public:
  Steps steps;
  // Set by Loop's constructor, as the show is built after this host; PutIntoSongPlayer reads
  // through it, so it must be set before a start.
  const ShowEngine* show = nullptr;
  int selected = 0;
  bool opens = true;
  QString fileName = QStringLiteral("song.wav");
  // Lies between the locators 2 and 5 of Loop, so either can be set here without pushing the
  // other.
  double position = 2.5;
  double length = 8;
  std::shared_ptr<TestMovie> movie = std::make_shared<TestMovie>();
  std::vector<std::pair<QString, QString>> alerts;

  int SelectedRow() const override { return selected; }
  QString TitleOf(int) const override { return QStringLiteral("Song"); }
  Opened ReadySongOf(int row) override {
    steps.push_back("open " + std::to_string(row));
    return {opens ? movie : nullptr, fileName};
  }
  void Alert(const QString& big, const QString& small) override {
    steps.push_back("alert");
    alerts.emplace_back(big, small);
  }
  void PutIntoSongPlayer(const std::shared_ptr<TuningLoop::Movie>&) override {
    // The loop is noted as playing before its song is heard: the player's
    // events read it.
    steps.push_back(std::string("song player") + (show->TuningLoopPlays() ? " (loop noted)" : ""));
  }
  void ClearLyrics() override { steps.push_back("clear lyrics"); }
  void DrawHeader() override { steps.push_back("header"); }
  void HoldControls() override { steps.push_back("hold controls"); }
  void ReleaseControls() override { steps.push_back("release controls"); }
  // Seconds are cut to whole ones in the text (2.5 would read as 2), so the locators used with it
  // are whole.
  void SelectFrom(double seconds) override { steps.push_back("select from " + std::to_string(int(seconds))); }
  double MeasureLength() override {
    steps.push_back("measure");
    return length;
  }
  void PlaySelection(double seconds) override { steps.push_back("play " + std::to_string(int(seconds))); }
  void EndSelectionPlay() override { steps.push_back("end selection"); }
  double PlayerPosition() const override { return position; }
  void MovePlayerTo(double seconds) override { steps.push_back("move to " + std::to_string(int(seconds))); }
};

// The order of the members matters: stopSteps refers to host.steps, show to stopSteps, and loop to
// host, show and loaded. They are destroyed in reverse, so none outlives what it refers to.
struct Loop {
  RecordingLoopHost host;
  StopSteps stopSteps{host.steps};
  ShowEngine show{stopSteps};
  LoadedSong loaded;
  TuningLoop loop{host, show, loaded};
  Loop() {
    host.show = &show;
    loaded.length = 8;
    loaded.loopLeft = 2;
    loaded.loopRight = 5;
  }
};

}  // namespace

TEST(TuningLoop, ItsCommandInEachState) {
  // With the locators at 2 and 5 the selection starts at 2 and plays 5 - 2 = 3 seconds. The length
  // is measured once the song is in the player, and the controls are held before the selection
  // plays.
  const Steps start{"open 0",        "song player (loop noted)", "clear lyrics", "header", "hold controls",
                    "select from 2", "measure",                  "play 3"};
  // No cues step: a tuner's stop fires none of the show's. The selection ends before the show's
  // stop, and the controls are released last.
  const Steps stop{"end selection", "show: playback", "show: timers", "show: draw (tuner)", "release controls"};
  enum class State { Idle, Looping, Performing };
  const struct {
    const char* name;
    State state;
    Steps steps;
    bool loops, runs;
  } cases[] = {
      {"no show: it starts", State::Idle, start, true, true},
      {"it plays: it stops, by the show's one stop", State::Looping, stop, false, false},
      {"a song is performed: nothing cuts it off", State::Performing, {}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Loop t;
    // The loop is brought to playing by its real start; were that to fail, Command would meet an
    // idle loop, so the test ends here.
    if (c.state == State::Looping) {
      ASSERT_TRUE(t.loop.Start());
    }
    if (c.state == State::Performing) t.show.Start(StartReason::Play);
    // Drops the steps of the setup, so the list holds Command's alone.
    t.host.steps.clear();
    t.loop.Command();
    EXPECT_EQ(t.host.steps, c.steps);
    EXPECT_EQ(t.show.TuningLoopPlays(), c.loops);
    EXPECT_EQ(t.show.Running(), c.runs);
  }
}

TEST(TuningLoop, ItsStartTakesTheSongAndTellsWhatStopsIt) {
  const struct {
    const char* name;
    int selected;
    bool opens;
    // Empty when the row refers to no file: the alert then names what TitleOf gives, Song.
    QString fileName;
    QString big, small;
  } cases[] = {
      {"no row selected", -1, true, QStringLiteral("song.wav"), QStringLiteral("Could not play the tuning loop."),
       QStringLiteral("Select the song to tune against in the playlist first.")},
      {"its file does not open", 0, false, QStringLiteral("song.wav"), QStringLiteral("Could not open the file song.wav."),
       QStringLiteral("The file is either damaged, missing, or of the wrong format.")},
      {"it refers to no file: the title is named", 0, false, QString(), QStringLiteral("Could not open the file Song."),
       QStringLiteral("The file is either damaged, missing, or of the wrong format.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Loop t;
    t.host.selected = c.selected;
    t.host.opens = c.opens;
    t.host.fileName = c.fileName;
    EXPECT_FALSE(t.loop.Start());
    ASSERT_EQ(t.host.alerts.size(), 1u);
    EXPECT_EQ(t.host.alerts[0].first, c.big);
    EXPECT_EQ(t.host.alerts[0].second, c.small);
    EXPECT_FALSE(t.show.TuningLoopPlays()) << "a loop that did not start is noted as playing";
    EXPECT_FALSE(t.show.Running());
    EXPECT_TRUE(t.loaded.title.isEmpty());
  }
  Loop t;
  // Differs from the 8 that Loop gives the loaded song, so 7 afterwards shows that the measured
  // length was taken over.
  t.host.length = 7;
  ASSERT_TRUE(t.loop.Start());
  EXPECT_EQ(t.host.movie->TimeScale, 1000);
  EXPECT_EQ(t.loaded.title, QStringLiteral("Song"));
  EXPECT_DOUBLE_EQ(t.loaded.length, 7);
  EXPECT_EQ(t.show.StartedBy(), StartReason::TuningLoop);
}

TEST(TuningLoop, TheMenusItemsMoveTheLocatorsAndThePlayer) {
  const struct {
    // Setting a locator takes the player's position, 2.5, and redraws the header; going to a
    // locator moves only the player and leaves 2 and 5 as they are.
    Tuner::Item item;
    Steps steps;
    double left, right;
  } cases[] = {
      {Tuner::Item::SetLeftLocator, {"header"}, 2.5, 5},
      {Tuner::Item::SetRightLocator, {"header"}, 2, 2.5},
      {Tuner::Item::GoToLeftLocator, {"move to 2"}, 2, 5},
      {Tuner::Item::GoToRightLocator, {"move to 5"}, 2, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.item));
    Loop t;
    t.loop.Chosen(c.item);
    EXPECT_EQ(t.host.steps, c.steps);
    EXPECT_DOUBLE_EQ(t.loaded.loopLeft, c.left);
    EXPECT_DOUBLE_EQ(t.loaded.loopRight, c.right);
  }
  // Its last item is the loop's command.
  Loop t;
  // The same item twice: the loop's state decides, so the first choice starts it and the second
  // stops it.
  t.loop.Chosen(Tuner::Item::PlayOrStopLoop);
  EXPECT_TRUE(t.show.TuningLoopPlays());
  t.loop.Chosen(Tuner::Item::PlayOrStopLoop);
  EXPECT_FALSE(t.show.TuningLoopPlays());
}
