// The single cues below the main window: a scene's lines and the fade tables
// they set, a pedal's scene, the messages of a MIDI event and how they reach
// the MIDI destinations, and the hotkey of an event file, a pedal or a row of
// the show's hotkey cues.
#include "engine/CueSenders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <limits>
#include <ostream>
#include <vector>

#include "app/PrefsStore.h"
#include "engine/PedalCueTables.h"
#include "engine/ShowCueList.h"
#include "lighting/LightFades.h"
#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "tests/support/RecordingKeySender.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/DeliveredMessages.h"

using namespace CueSenders;
using GlobalMethods::LightChangeStartTime;
using GlobalMethods::LightComplete;
using GlobalMethods::LightEndValue;
using GlobalMethods::LightsAreStreaming;
using GlobalMethods::LightSpeed;
using GlobalMethods::LightStartValue;
using GlobalMethods::LightType;
using GlobalMethods::PedalCues;

namespace CueSenders {
// Lets GoogleTest print the messages and hotkeys in failure messages.
void PrintTo(const MIDISend& s, std::ostream* os) {
  *os << (s.kind == MIDISend::ProgramChange ? "PC" : "CC") << " dest " << s.destination << " ch " << s.channel
      << " " << s.number << " " << s.value;
}
// GoogleTest finds a PrintTo by argument-dependent lookup, so an overload has to sit in the
// namespace of the type it prints.
void PrintTo(const HotkeyCue& h, std::ostream* os) {
  *os << h.Application.toStdString() << " / " << h.KeyText.toStdString() << (h.ReturnWhenDone ? " / back" : "");
}
}  // namespace CueSenders

namespace {

// `count` lines holding first, first + 1, ...
QStringList Numbers(int count, int first) {
  // Consecutive numbers let a failure show which line was read: in Numbers(32, 101) channel 16
  // must hold "116", and "117" would mean the reader is one line off.
  QStringList lines;
  for (int i = 0; i < count; ++i) lines << QString::number(first + i);
  return lines;
}

// `count` fade-time lines holding 1, 2, ... 20, 0, 1, ... (channel c: c % 21).
QStringList Speeds(int count) {
  // The modulus keeps each time within the 0-20 s a fade may last, and well below the values from
  // 101 up, so a fade time read from a value line shows at once. Channel 21 gives 0 and channel 32
  // gives 11.
  QStringList lines;
  for (int c = 1; c <= count; ++c) lines << QString::number(c % 21);
  return lines;
}

// Every channel heading for `target`, its fade finished.
void SettleAt(qint32 target) {
  // The tables are used from index 1. The output kind, the start time and the streaming flag are
  // not touched here, so a test that depends on them sets them itself or takes them as they start.
  for (int c = 1; c <= 32; ++c) {
    LightStartValue[c] = target;
    LightEndValue[c] = target;
    LightSpeed[c] = 0;
    LightComplete[c] = true;
  }
}

// ---------------------------------------------------------------------------
// Scene lines

TEST(SceneCueFromLines, ReadsValuesAndFadeTimesFromTheirOwnLines) {
  // The header stays in the list handed over, so the reader has to step over it before counting
  // channels. Without a header the first line is already the value of channel 1.
  const QStringList header{"Channels=32"};
  const struct {
    const char* name;
    QStringList lines;
    qint32 announced;
    // The count the cue should end up with, held to 0-32: 40 becomes 32 and -3 becomes 0.
    int channels;
    // Only samples, mostly the first and last channel and those on either side of a boundary. A
    // channel that is not listed is not checked.
    std::vector<std::pair<int, QString>> values;  // channel, value text
    std::vector<std::pair<int, qint32>> speeds;   // channel, fade time
  } cases[] = {
      {"32 channels with header", header + Numbers(32, 101) + Speeds(32) + QStringList{"4"}, 32, 32,
       {{1, "101"}, {32, "132"}}, {{1, 1}, {20, 20}, {21, 0}, {32, 11}}},
      {"a header in another case", QStringList{"CHANNELS=32"} + Numbers(32, 101) + Speeds(32), 32, 32,
       {{1, "101"}, {32, "132"}}, {{1, 1}, {32, 11}}},
      {"16 channels without header", Numbers(16, 101) + Speeds(16) + QStringList{"4"}, 16, 16,
       {{1, "101"}, {16, "116"}, {17, ""}}, {{1, 1}, {16, 16}, {17, 0}}},
      {"values kept as their lines stand", header + QStringList{"127N", "999", " 64C"}, 32, 32,
       {{1, "127N"}, {2, "999"}, {3, " 64C"}}, {{1, 0}}},
      {"values without fade-time lines", header + Numbers(32, 101), 32, 32, {{32, "132"}}, {{1, 0}, {32, 0}}},
      {"a file that ends inside its values", header + Numbers(10, 101), 32, 32, {{10, "110"}, {11, ""}, {32, ""}},
       {{1, 0}}},
      {"a file that ends inside its fade times", header + Numbers(32, 101) + Speeds(5), 32, 32, {{32, "132"}},
       {{5, 5}, {6, 0}, {32, 0}}},
      // The values of channels 33-40 are passed over, and the fade times
      // start after them.
      {"more than 32 channels announced", QStringList{"Channels=40"} + Numbers(40, 101) + Speeds(40), 40, 32,
       {{1, "101"}, {32, "132"}}, {{1, 1}, {32, 11}}},
      {"more than 32 channels and no fade times", QStringList{"Channels=40"} + Numbers(40, 101), 40, 32,
       {{32, "132"}}, {{1, 0}, {32, 0}}},
      {"a header naming fewer channels", QStringList{"Channels=24"} + Numbers(24, 101) + Speeds(24), 24, 24,
       {{1, "101"}, {24, "124"}, {25, ""}}, {{1, 1}, {24, 3}, {25, 0}}},
      {"a header naming 16 channels", QStringList{"Channels=16"} + Numbers(16, 101) + Speeds(16), 16, 16,
       {{1, "101"}, {16, "116"}}, {{1, 1}, {16, 16}}},
      {"a count no file can hold", QStringList{"Channels=2147483647", "5"}, std::numeric_limits<qint32>::max(), 32,
       {{1, "5"}, {2, ""}}, {{1, 0}}},
      {"no channels", QStringList{"Channels=0", "5", "6"}, 0, 0, {{1, ""}}, {{1, 0}}},
      {"a negative count", QStringList{"Channels=-3", "5", "6"}, -3, 0, {{1, ""}}, {{1, 0}}},
      {"an empty file", QStringList{}, 16, 16, {{1, ""}}, {{1, 0}}},
  };
  // The largest qint32 as a count is the case to watch when changing the line arithmetic: header
  // plus count no longer fits in 32 bits, yet channel 1 must still read "5" and its fade time must
  // be 0, not a line found through a wrapped index.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SceneCue cue = SceneCueFromLines(c.lines, c.announced);
    EXPECT_EQ(cue.Channels, c.channels);
    // Channels past the cue's count are looked up too, such as 17 in a 16-channel scene. They must
    // hold the defaults, an empty value and a fade time of 0.
    for (const auto& [channel, value] : c.values) EXPECT_EQ(cue.Values[channel], value) << "value of " << channel;
    for (const auto& [channel, speed] : c.speeds) EXPECT_EQ(cue.Speeds[channel], speed) << "speed of " << channel;
  }
}

TEST(SceneCueFromFile, ReadsTheFileAndRefusesWhatIsNoFile) {
  // Here nobody passes a count: the reader has to settle on 16 itself because the file has no
  // header. The lines end in a bare carriage return, the last one included.
  const QString path =
      testsupport::WriteFile("Scenes/Old.scn", (Numbers(16, 101) + Speeds(16)).join("\r").toUtf8() + "\r");
  const std::optional<SceneCue> cue = ReadSceneCue(platform::FolderItem(path));
  ASSERT_TRUE(cue);
  EXPECT_EQ(cue->Channels, 16);
  EXPECT_EQ(cue->Values[16], "116");
  EXPECT_EQ(cue->Speeds[16], 16);

  // Three ways of having no file: an item without a path, a path where nothing exists, and a
  // folder, which does exist because the file above was written into it.
  EXPECT_FALSE(ReadSceneCue(platform::FolderItem()));
  EXPECT_FALSE(ReadSceneCue(platform::FolderItem(testsupport::TestHome() + "/Scenes/Missing.scn")));
  EXPECT_FALSE(ReadSceneCue(platform::FolderItem(testsupport::TestHome() + "/Scenes")));
}

// ---------------------------------------------------------------------------
// Fade tables

class SceneFades : public ::testing::Test {
 protected:
  // Builds a cue directly, without the line reader, so the fade tests depend only on the fade
  // code. Both lists start at index 0 while channels start at 1, hence the c - 1.
  static SceneCue Scene(const QStringList& values, const std::vector<qint32>& speeds, int channels = 32) {
    SceneCue cue;
    cue.Channels = channels;
    for (int c = 1; c <= channels; ++c) {
      // A channel without a value heads for 0; it does not keep its old target, which takes "999".
      // Channels above the count stay as a new SceneCue has them.
      cue.Values[c] = c <= values.size() ? values[c - 1] : QStringLiteral("0");
      cue.Speeds[c] = c <= int(speeds.size()) ? speeds[c - 1] : 0;
    }
    return cue;
  }
};

TEST_F(SceneFades, AnEndingSceneFadesFromThePreviousTargetsAtItsFadeTimes) {
  SettleAt(100);
  // One channel has an output kind and the other has none, while the scene gives them "127N" and
  // "64C". That shows the letter in a value is neither stored as the kind nor needed for the
  // number to be read.
  LightType[4] = "N";
  LightType[5] = "";
  ASSERT_TRUE(ApplyEndingScene(Scene({"255", "999", "0", "127N", "64C", "300"}, {3, 5, 0, 2, 25, -4}), 7000000));
  EXPECT_EQ(LightStartValue[1], 100);
  EXPECT_EQ(LightEndValue[1], 255);
  EXPECT_EQ(LightSpeed[1], 3);
  // 999 keeps the target it had.
  EXPECT_EQ(LightStartValue[2], 100);
  // Start and end are equal, so the channel holds 100 throughout its fade. Taken as a plain
  // number, 999 would have become the target, since values are not limited at this stage.
  EXPECT_EQ(LightEndValue[2], 100);
  EXPECT_EQ(LightEndValue[3], 0);
  EXPECT_EQ(LightSpeed[3], 0);
  // A device letter is dropped, and the channel's output kind stays.
  EXPECT_EQ(LightEndValue[4], 127);
  EXPECT_EQ(LightType[4], "N");
  EXPECT_EQ(LightEndValue[5], 64);
  EXPECT_EQ(LightType[5], "");
  // Fade times hold to 0-20 s: a negative one would never finish.
  EXPECT_EQ(LightSpeed[5], 20);
  // Channel 6 asked for -4 and channel 5 for 25, so the two ends of the range are both covered.
  EXPECT_EQ(LightSpeed[6], 0);
  EXPECT_EQ(LightEndValue[6], 300);  // the sender holds values to the output's range
  // All 32 channels share one start time and count as unfinished, even those with a fade time of 0
  // or an unchanged target. SettleAt had marked them complete, so the call itself must have
  // reopened them.
  for (int c = 1; c <= 32; ++c) {
    EXPECT_EQ(LightChangeStartTime[c], 7000000.0) << c;
    EXPECT_FALSE(LightComplete[c]) << c;
  }
  EXPECT_TRUE(LightsAreStreaming);
}

// The order matters: every channel is first put at its old target with a fade time of 0, then the
// scene is laid over the channels it has. Cutting short afterwards would wipe out the new fade of
// channel 1 as well.
TEST_F(SceneFades, AnEndingSceneCutsARunningFadeShortFirst) {
  // Channels 1 and 20 halfway through a 10 s fade from 0 to 200.
  for (int c : {1, 20}) {
    LightStartValue[c] = 0;
    LightEndValue[c] = 200;
    LightSpeed[c] = 10;
    // Times are in microseconds. From a start of 0, the 5000000 passed below is 5 s into a 10 s
    // fade, where the output would be 100. The new fade is nevertheless expected to start from
    // 200.
    LightChangeStartTime[c] = 0;
  }
  // A 16-channel scene: channel 1 takes the scene, channel 20 is not in it.
  ASSERT_TRUE(ApplyEndingScene(Scene({"50"}, {4}, 16), 5000000));
  EXPECT_EQ(LightStartValue[1], 200) << "from the target, not from halfway";
  EXPECT_EQ(LightEndValue[1], 50);
  EXPECT_EQ(LightSpeed[1], 4);
  EXPECT_EQ(LightStartValue[20], 200);
  EXPECT_EQ(LightEndValue[20], 200);
  EXPECT_EQ(LightSpeed[20], 0) << "reaches its target at once";
  EXPECT_EQ(LightChangeStartTime[20], 5000000.0);
}

TEST_F(SceneFades, NoSceneOnlyCutsTheFadesShort) {
  LightStartValue[3] = 10;
  LightEndValue[3] = 90;
  LightSpeed[3] = 8;
  // Set to finished beforehand so that the last check can tell whether the call reopened the
  // channel. The streaming flag is not set here; the test relies on it being false at the start.
  LightComplete.fill(true);
  EXPECT_FALSE(ApplyEndingScene(std::nullopt, 2000000));
  // The start moves up to the target, 10 to 90, and the target itself stays. The false result only
  // says that no scene was applied, not that the tables are unchanged.
  EXPECT_EQ(LightStartValue[3], 90);
  EXPECT_EQ(LightEndValue[3], 90);
  EXPECT_EQ(LightSpeed[3], 0);
  EXPECT_EQ(LightChangeStartTime[3], 2000000.0);
  // The sender is not started: whatever it was doing goes on.
  EXPECT_FALSE(LightsAreStreaming);
  EXPECT_TRUE(LightComplete[3]);
}

TEST_F(SceneFades, APedalSceneComesFromItsSlotsTables) {
  SettleAt(100);
  LightType[4] = "C";
  // Pedal scenes are kept as text, so reading the numbers is part of what is tested: "64C" gives
  // 64, "12.7" gives 12 and "abc" gives 0. Among the fade times "3.9" gives 3 and "-1" is raised
  // to 0.
  const QStringList values{"255", "999", "0", "64C", "12.7", "abc"};
  const QStringList speeds{"2", "7", "0", "1", "3.9", "-1"};
  for (int c = 1; c <= 32; ++c) {
    PedalCues().LightScene[3][c] = c <= values.size() ? values[c - 1] : QStringLiteral("0");
    PedalCues().LightSceneSpeed[3][c] = c <= speeds.size() ? speeds[c - 1] : QStringLiteral("0");
  }
  // If the slot number were off by one, the targets would come out as 1.
  PedalCues().LightScene[2].fill("1");  // the slot next to it takes no part
  ASSERT_TRUE(ApplyPedalScene(3, 4000000));
  const struct {
    int channel;
    // Channel 2 holds "999": its target stays at 100, but the fade time 7 is still taken over.
    qint32 end, speed;
  } expected[] = {{1, 255, 2}, {2, 100, 7}, {3, 0, 0}, {4, 64, 1}, {5, 12, 3}, {6, 0, 0}, {32, 0, 0}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.channel);
    EXPECT_EQ(LightStartValue[e.channel], 100);
    EXPECT_EQ(LightEndValue[e.channel], e.end);
    EXPECT_EQ(LightSpeed[e.channel], e.speed);
    EXPECT_EQ(LightChangeStartTime[e.channel], 4000000.0);
  }
  EXPECT_EQ(LightType[4], "C");
  EXPECT_TRUE(LightsAreStreaming);
  EXPECT_FALSE(LightComplete[1]);
}

TEST_F(SceneFades, APedalSceneRestartsAHalfwayFadeFromItsTarget) {
  LightStartValue[1] = 0;
  LightEndValue[1] = 200;
  LightSpeed[1] = 10;
  PedalCues().LightScene[1].fill("50");
  PedalCues().LightSceneSpeed[1].fill("4");
  ASSERT_TRUE(ApplyPedalScene(1, 5000000));
  // The same rule as for an ending scene: the new fade starts from the old target 200, not from
  // the level reached so far.
  EXPECT_EQ(LightStartValue[1], 200);
  EXPECT_EQ(LightEndValue[1], 50);
}

TEST_F(SceneFades, ASlotOutsideTheTwelveChangesNothing) {
  SettleAt(100);
  // Valid slots are 1 to 12, so 0 and 13 are the nearest numbers outside on either side. A refused
  // slot must not start the sender either.
  for (int slot : {0, 13, -1}) {
    EXPECT_FALSE(ApplyPedalScene(slot, 1000000)) << slot;
  }
  EXPECT_EQ(LightEndValue[1], 100);
  EXPECT_TRUE(LightComplete[1]);
  EXPECT_FALSE(LightsAreStreaming);
}

TEST_F(SceneFades, ThePedalFadeTimesAreLoadedFromThePreferences) {
  PrefsStore::Reset();
  // The file holds a key line followed by its value line. A key ends in slot and channel, so
  // LightSceneSpeed3_2 is slot 3, channel 2. The second key is in lower case to show that case
  // does not count.
  testsupport::WriteFile(".config/Quorvane Prefs", "LightSceneSpeed3_2\n7\nlightscenespeed12_32\n20\nLightScene3_2\n40\n");
  PrefsStore::InitPrefFile("Quorvane Prefs");
  // Text that no preference holds. If loading skipped the missing keys, "stale" would remain and
  // the loop at the end would find it.
  for (auto& slot : PedalCues().LightSceneSpeed) slot.fill("stale");
  GlobalMethods::LoadPedalLightScenes();
  EXPECT_EQ(PedalCues().LightSceneSpeed[3][2], "7");
  EXPECT_EQ(PedalCues().LightSceneSpeed[12][32], "20");
  EXPECT_EQ(PedalCues().LightScene[3][2], "40");
  // Every entry without a key must be "0", not an empty string. The two entries that were in the
  // file are left out of the check.
  for (int n = 1; n <= 12; ++n)
    for (int c = 1; c <= 32; ++c)
      if (!(n == 3 && c == 2) && !(n == 12 && c == 32)) {
        EXPECT_EQ(PedalCues().LightSceneSpeed[n][c], "0") << n << "_" << c;
      }
}

// ---------------------------------------------------------------------------
// MIDI events

// A MIDI event's 30 lines from the sub-events given, the rest empty ones.
QStringList Event(const std::vector<QStringList>& subEvents) {
  // Six sub-events of five lines each: kind, destination name, channel, number and value. Each
  // list passed in needs exactly five entries, because one too few would shift all the lines after
  // it. Sub-events past the sixth are dropped.
  QStringList lines;
  for (int k = 0; k < 6; ++k)
    lines += k < int(subEvents.size()) ? subEvents[k] : QStringList{"0", "None Selected", "0", "0", "0"};
  return lines;
}

// The channel is the one to be sent, counted from 1, while event lines store it from 0. A program
// change has no second data value, so the last field is 0.
MIDISend Program(qint32 destination, qint32 channel, qint32 program) {
  return {MIDISend::ProgramChange, destination, channel, program, 0};
}
MIDISend Control(qint32 destination, qint32 channel, qint32 controller, qint32 value) {
  return {MIDISend::ControlChange, destination, channel, controller, value};
}

TEST(MIDISendsOf, SendsProgramAndControlChangesToKnownDestinationsOnly) {
  // Maps a destination's name to its index, and the index is what a message carries.
  GlobalMethods::DestinationDictionary = {{"Synth", 0}, {"Pads", 1}};
  const struct {
    const char* name;
    // Kind "1" forms a program change and "2" a control change; other kinds send nothing. The
    // sub-event 1, Synth, 2, 10, 99 becomes Program(0, 3, 10): the stored channel 2 goes up by one
    // and the 99 is dropped.
    QStringList lines;
    // Compared as a whole list, so the order of the sub-events has to be kept, with skipped ones
    // leaving no gap.
    std::vector<MIDISend> sends;
  } cases[] = {
      {"program, note on, control",
       Event({{"1", "Synth", "2", "10", "99"}, {"3", "Synth", "0", "60", "100"}, {"2", "Pads", "3", "7", "90"}}),
       {Program(0, 3, 10), Control(1, 4, 7, 90)}},
      {"six of every kind",
       Event({{"1", "Synth", "0", "1", "0"},
              {"2", "Synth", "0", "11", "64"},
              {"3", "Synth", "0", "60", "100"},
              {"0", "Synth", "0", "0", "0"},
              {"2", "None Selected", "0", "7", "1"},
              {"1", "Pads", "0", "2", "0"}}),
       {Program(0, 1, 1), Control(0, 1, 11, 64), Program(1, 1, 2)}},
      {"stored channel 15 and program 0", Event({{"1", "Synth", "15", "0", "0"}}), {Program(0, 16, 0)}},
      {"a name in another case", Event({{"2", "PADS", "0", "1", "2"}}), {Control(1, 1, 1, 2)}},
      {"an unknown destination is skipped, the next is sent",
       Event({{"1", "Gone", "0", "1", "0"}, {"1", "Synth", "0", "2", "0"}}), {Program(0, 1, 2)}},
      {"note off, a fraction, no type", Event({{"4", "Synth", "0", "60", "0"}, {"1.5", "Synth", "0", "1", "0"},
                                               {"", "Synth", "0", "1", "0"}, {"x", "Synth", "0", "1", "0"}}),
       {}},
      // The output layer refuses what is out of range; it is formed as read.
      {"fields out of range", Event({{"2", "Synth", "16", "200", "-1"}}), {Control(0, 17, 200, -1)}},
      {"the largest channel does not wrap", Event({{"1", "Synth", "99999999999", "1", "0"}}),
       {Program(0, std::numeric_limits<qint32>::max(), 1)}},
      {"empty lines", QStringList{}, {}},
      {"only the first sub-event's lines", QStringList{"1", "Synth", "4"}, {Program(0, 5, 0)}},
  };
  // Two cases guard the number reading. "99999999999" is held at the largest qint32, and adding
  // one for the channel must not wrap it to a negative. With only three lines present, the missing
  // program number reads as 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MIDISendsOf(c.lines), c.sends);
  }
}

TEST(FindMIDIDestination, AnExactNameWinsOverOneInAnotherCase) {
  // Three spellings of one name, with the exact match deliberately not at the lowest index.
  // "Synth" must give 2 although "SYNTH" has 1; only when no spelling fits exactly does the lowest
  // index decide.
  GlobalMethods::DestinationDictionary = {{"synth", 4}, {"Synth", 2}, {"SYNTH", 1}, {"Pads", 3}};
  EXPECT_EQ(FindMIDIDestination("Synth"), 2);
  EXPECT_EQ(FindMIDIDestination("sYnTh"), 1) << "the lowest index of the names that match";
  EXPECT_EQ(FindMIDIDestination("pads"), 3);
  EXPECT_EQ(FindMIDIDestination("None Selected"), std::nullopt);
  EXPECT_EQ(FindMIDIDestination(""), std::nullopt);
}

TEST(MIDIEventLines, OnlyAFileWithAllThirtyLinesIsRead) {
  // The lines are joined without a line end after the last one, so the file holds exactly
  // lineCount lines and the limit of 30 is tested to the line.
  const auto write = [](const QString& name, int lineCount) {
    return platform::FolderItem(testsupport::WriteFile("Events/" + name, Numbers(lineCount, 1).join("\r").toUtf8()));
  };
  // One line short refuses the whole file; the complete sub-events in it are not used.
  EXPECT_FALSE(ReadMIDIEventLines(write("29.mev", 29)));
  const std::optional<QStringList> thirty = ReadMIDIEventLines(write("30.mev", 30));
  ASSERT_TRUE(thirty);
  EXPECT_EQ(*thirty, Numbers(30, 1));
  const std::optional<QStringList> more = ReadMIDIEventLines(write("33.mev", 33));
  ASSERT_TRUE(more);
  EXPECT_EQ(*more, Numbers(30, 1)) << "the colour and what follows are not read";
  EXPECT_FALSE(ReadMIDIEventLines(platform::FolderItem()));
  // This folder exists, since the files above were written into it, so it is refused for being a
  // folder.
  EXPECT_FALSE(ReadMIDIEventLines(platform::FolderItem(testsupport::TestHome() + "/Events")));
  EXPECT_FALSE(ReadMIDIEventLines(platform::FolderItem(testsupport::TestHome() + "/Events/none.mev")));
}

TEST(PedalMIDIEventLines, TakesLinesOneToThirtyOfTheSlot) {
  // Entries 31 to 33 are filled as well, so that a copy running past the thirtieth would show.
  for (int k = 1; k <= 33; ++k) PedalCues().MIDIEventPedal[5][k] = QString::number(k);
  EXPECT_EQ(PedalMIDIEventLines(5), Numbers(30, 1));
  // A valid slot that was never filled gives thirty empty lines, whereas a slot number outside 1
  // to 12 gives no lines at all.
  EXPECT_EQ(PedalMIDIEventLines(6), QStringList(30, QString()));
  EXPECT_TRUE(PedalMIDIEventLines(0).isEmpty());
  EXPECT_TRUE(PedalMIDIEventLines(13).isEmpty());
}

TEST(SendMIDI, EveryMessageReachesItsDestinationInOrder) {
  // The order of the setup counts: the destinations must exist before the link is initialised, and
  // the name table is built after that. Only then can the indexes be looked up.
  MidiSystem::Virtual::AddDestination("Synth");
  MidiSystem::Virtual::AddDestination("Pads");
  MidiLink::MidiLinkInitialize();
  GlobalMethods::SetupMIDIDestinations();
  // The index is looked up by name, so the test does not depend on the order in which the
  // destinations are numbered.
  const qint32 synth = GlobalMethods::DestinationDictionary.value("Synth");
  const qint32 pads = GlobalMethods::DestinationDictionary.value("Pads");
  // Each message is opened and closed on its own: a close must not cut off
  // the messages after it. One the layer refuses does not stop the next.
  SendMIDI({Program(synth, 16, 0), Control(pads, 1, 7, 100), Control(pads, 17, 7, 1), Program(99, 1, 1),
            Program(pads, 2, 127)});
  using testsupport::Sent;
  // Channels go out counted from 0 in the low half of the status byte: program change on channel
  // 16 is 0xC0 + 15 = 0xCF, and on channel 2 it is 0xC1. Channel 17 and destination 99 are the two
  // refused messages, which leaves three of five.
  EXPECT_EQ(testsupport::Delivered(), (std::vector<Sent>{{"Synth", {0xCF, 0x00}},
                                                         {"Pads", {0xB0, 7, 100}},
                                                         {"Pads", {0xC1, 127}}}));
}

// ---------------------------------------------------------------------------
// Hotkeys

TEST(HotkeyCueOfFile, TakesApplicationKeysAndReturnFlag) {
  // The lines are the header, the application, one line that does not reach the cue, the keys and
  // the return answer. The header must match in full apart from letter case, and both carriage
  // returns and line feeds end a line.
  const struct {
    const char* name;
    QByteArray content;
    // No value means the file is refused. A file with the right header that breaks off is still
    // accepted, with empty keys and no return.
    std::optional<HotkeyCue> cue;
  } cases[] = {
      {"Yes in any case", "QRVNHotkeySequenceV1\rEditor\rMain\r<command>s\ryEs\r", HotkeyCue{"Editor", "<command>s", true}},
      {"No", "QRVNHotkeySequenceV1\rEditor\rMain\rs\rNo\r", HotkeyCue{"Editor", "s", false}},
      {"a colour line and LF line ends", "qrvnhotkeysequencev1\nEditor\nMain\ns\nYes\n3\n", HotkeyCue{"Editor", "s", true}},
      {"a file that ends early", "QRVNHotkeySequenceV1\rEditor", HotkeyCue{"Editor", "", false}},
      {"another header", "QRVNHotkeySequenceV2\rEditor\rMain\rs\rYes\r", std::nullopt},
      {"no header", "Editor\rMain\rs\rYes\r", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same path is written anew for each case, so a reader that kept earlier contents would
    // fail from the second case on.
    const QString path = testsupport::WriteFile("Hotkeys/Event.htk", c.content);
    EXPECT_EQ(ReadHotkeyCue(platform::FolderItem(path)), c.cue);
  }
  EXPECT_FALSE(ReadHotkeyCue(platform::FolderItem()));
  EXPECT_FALSE(ReadHotkeyCue(platform::FolderItem(testsupport::TestHome() + "/Hotkeys")));
}

TEST(HotkeyCueOfPedal, SendsTheSlotsKeysAndComesBackOnlyWhenAsked) {
  using R = testsupport::RecordingKeySender;
  // SendHotkeyCue is given only the cue, yet its steps arrive here, so the recorder has to exist
  // before anything is sent.
  R keys;
  // The target must be listed as running, because keys for an application that is not running are
  // not sent.
  keys.running = {"Editor"};
  PedalCues().HotKeyWindow[4] = "Editor";
  PedalCues().Hotkey[4] = "<command>s";
  PedalCues().HotkeyReturn[4] = false;
  ASSERT_EQ(PedalHotkeyCue(4), (HotkeyCue{"Editor", "<command>s", false}));
  SendHotkeyCue(PedalHotkeyCue(4));
  // The application comes to the front before the key is pressed, otherwise the key would go to
  // whichever one is in front. The last flag of Pressed is the command key, and 0x01 is the key
  // for "s".
  EXPECT_EQ(keys.Steps(), (std::vector<R::Step>{R::Activated("Editor"), R::Pressed(0x01, false, true)}));

  keys.ClearSteps();
  PedalCues().HotkeyReturn[4] = true;
  SendHotkeyCue(PedalHotkeyCue(4));
  // Coming back is the last step, after the key; any earlier and the key would miss its target.
  EXPECT_EQ(keys.Steps(),
            (std::vector<R::Step>{R::Activated("Editor"), R::Pressed(0x01, false, true), R::SelfActivated()}));

  keys.ClearSteps();
  // A slot outside 1 to 12 gives no cue, and sending no cue does nothing, so a caller can pass the
  // result straight on without checking it.
  EXPECT_EQ(PedalHotkeyCue(0), std::nullopt);
  EXPECT_EQ(PedalHotkeyCue(13), std::nullopt);
  SendHotkeyCue(std::nullopt);
  EXPECT_TRUE(keys.Steps().empty());
}

// The show's hotkey cues: a row's cells read once, and the move onto a row
// sending its keys.
class HotkeyCueRows : public ::testing::Test {
 protected:
  // "Target" is the only application running, which lets a row naming any other one stand for a
  // missing target.
  HotkeyCueRows() { keys.running = {"Target"}; }
  void AddCue(const QString& application, const QString& keyText, const QString& returnFlag) {
    // The cells are turned into a cue here, when the row is added, not when the list moves onto
    // it. The time cell "00:00:01.00" becomes 1.0 second.
    list.AddRow(HotkeyCueRowOf({"", "00:00:01.00", "1", application, keyText, returnFlag, "Untitled"}));
  }
  // The steps expected for a row whose target is running: bring it to the front, press the keys,
  // and come back if the row says so.
  std::vector<testsupport::RecordingKeySender::Step> Typed(std::initializer_list<testsupport::RecordingKeySender::Step> k,
                                                           bool returned) {
    using R = testsupport::RecordingKeySender;
    std::vector<R::Step> steps{R::Activated("Target")};
    steps.insert(steps.end(), k);
    if (returned) steps.push_back(R::SelfActivated());
    return steps;
  }
  // Declared before the list on purpose: members are built in this order and destroyed in reverse,
  // so the recorder is there for as long as the list is.
  testsupport::RecordingKeySender keys;
  // The list gets the sending function as a pointer and calls it for the row it moves onto.
  HotkeyCueList list{nullptr, &SendHotkey};
};

TEST_F(HotkeyCueRows, MovingOntoARowSendsItsHotkey) {
  using R = testsupport::RecordingKeySender;
  AddCue("Target", "<command>s", "Yes");
  AddCue("Target", "Hi", "No");
  AddCue("Absent", "x", "Yes");
  EXPECT_EQ(list.CueAt(0), (HotkeyCue{"Target", "<command>s", true}));
  EXPECT_EQ(list.Times()[0], 1.0);

  list.SetListIndex(0);
  EXPECT_EQ(keys.Steps(), Typed({R::Pressed(0x01, false, true)}, true));

  keys.ClearSteps();
  list.SetListIndex(1);
  // Text is typed one key at a time. The capital H needs shift, the second argument of Pressed,
  // and the i goes without it.
  EXPECT_EQ(keys.Steps(), Typed({R::Pressed(0x04, true), R::Pressed(0x22)}, false));

  // A target that is not running: nothing, and the list stays on the row.
  keys.ClearSteps();
  // This row asks to come back, but as nothing was brought to the front there is no return step
  // either.
  list.SetListIndex(2);
  EXPECT_TRUE(keys.Steps().empty());
  EXPECT_EQ(list.ListIndex(), 2);

  // No row: nothing is sent.
  keys.ClearSteps();
  list.SetListIndex(-1);
  EXPECT_TRUE(keys.Steps().empty());
}

TEST_F(HotkeyCueRows, TheReturnFlagIsYesInAnyLetterCase) {
  const struct {
    const char* cell;
    // Only the whole word counts. "Y" is not enough, and "Yes " with its trailing space is a no,
    // because the cell is not trimmed.
    bool returned;
  } cases[] = {
      {"Yes", true}, {"yes", true}, {"YES", true}, {"yEs", true},
      {"No", false}, {"", false},   {"Y", false},  {"Yes ", false}, {"True", false},
  };
  for (const auto& c : cases) {
    // Emptying the list makes the new cue row 0 again. The recorder is cleared after the row is
    // added, so only the move onto the row is measured.
    list.DeleteAllRows();
    AddCue("Target", "s", c.cell);
    keys.ClearSteps();
    list.SetListIndex(0);
    EXPECT_EQ(keys.Steps(), Typed({testsupport::RecordingKeySender::Pressed(0x01)}, c.returned)) << '"' << c.cell << '"';
  }
}

}  // namespace
