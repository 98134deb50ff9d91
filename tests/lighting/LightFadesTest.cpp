// The show's light fades: what one pass of the light sender sends as the
// fades run, and how a light cue row sets the fades up.
#include <gtest/gtest.h>

#include "lighting/LightFades.h"
#include "lighting/LightOutputState.h"
#include "lighting/LightShowFile.h"
#include "platform/Clock.h"
#include "platform/FolderItem.h"
#include "tests/support/ModuleResetCheck.h"
#include "tests/support/TestSupport.h"

using namespace GlobalMethods;
using LightFades::MIDILight;
using LightFades::RunSenderPass;
using LightFrames::LightMessage;

namespace {

constexpr qint64 kSecond = 1000000;

// Channel i has the address 100 + i, so a frame tells its channel.
LightChannelArray<qint32> Addresses() {
  LightChannelArray<qint32> a{};
  for (int i = 1; i <= 32; ++i) a[i] = 100 + i;
  return a;
}

// The text-form frames of a pass, one "AAAVVV*" per channel sent.
QStringList Frames(const QByteArray& serial) {
  QStringList frames;
  for (qsizetype i = 0; i + 7 <= serial.size(); i += 7) frames << QString::fromLatin1(serial.mid(i, 7));
  return frames;
}

void SetFade(int channel, qint32 start, qint32 end, qint32 speed, double startTime, const QString& type = {}) {
  LightStartValue[channel] = start;
  LightEndValue[channel] = end;
  LightSpeed[channel] = speed;
  LightChangeStartTime[channel] = startTime;
  LightType[channel] = type;
}

// Every channel other than `except` has reached its target.
void CompleteAllBut(int except) {
  for (int i = 1; i <= 32; ++i) LightComplete[i] = i != except;
}

class LightFadesTest : public ::testing::Test {
 protected:
  void SetUp() override { FootControllerHasLumivexCard = true; }
  const LightChannelArray<qint32> addresses = Addresses();
};

TEST_F(LightFadesTest, AFadeIsSentAtTheTruncatedShareOfItsWay) {
  const struct {
    qint32 start, end, speed;
    qint64 elapsed;
    const char* frame;
    bool complete;
  } cases[] = {
      {0, 255, 10, 2500000, "101063*", false},     // 63.75
      {0, 255, 10, 9999499, "101254*", false},       // short of the end by more than the show's margin
      {0, 255, 10, 9999500, "101255*", true},        // within it: the end is reached
      {0, 255, 10, 9999999, "101255*", true},
      {0, 255, 10, 10 * kSecond, "101255*", true},
      {0, 255, 10, 12 * kSecond, "101255*", true},  // no further than the target
      {200, 0, 4, kSecond, "101150*", false},
      {200, 0, 3, kSecond, "101133*", false},       // 133.33, toward zero
      {40, 90, 0, 0, "101090*", true},              // speed 0: the target at once
      {100, 200, 10, -5 * kSecond, "101050*", false},  // a start still ahead goes below the start value
      {0, 300, 0, 0, "101255*", true},              // DMX values are held to 0-255
      {0, -20, 0, 0, "101000*", true},
      {0, 2000000000, 1, -20 * kSecond, "101000*", false},  // far below 32 bits still sends 0
  };
  for (const auto& c : cases) {
    SetUp();
    LightsAreStreaming = true;
    CompleteAllBut(1);
    SetFade(1, c.start, c.end, c.speed, 1000.0 * kSecond);
    const auto pass = RunSenderPass(1000 * kSecond + c.elapsed, addresses);
    EXPECT_EQ(Frames(pass.serial), QStringList{c.frame}) << c.start << "->" << c.end << " at " << c.elapsed;
    EXPECT_EQ(LightComplete[1], c.complete) << c.start << "->" << c.end << " at " << c.elapsed;
  }
}

TEST_F(LightFadesTest, SerialFramesComeInTheFormTheLineNeeds) {
  const LightChannelArray<qint32> five = [] {
    LightChannelArray<qint32> a{};
    a[1] = 5;
    return a;
  }();
  for (const bool sevenByteForm : {true, false}) {
    FootControllerHasLumivexCard = sevenByteForm;
    LightsAreStreaming = true;
    CompleteAllBut(1);
    SetFade(1, 0, 7, 0, 0);
    EXPECT_EQ(RunSenderPass(0, five).serial, sevenByteForm ? QByteArray("005007*") : QByteArray("\x05\x07", 2));
  }
  // The seven-byte form holds the value to 0-255 too.
  FootControllerHasLumivexCard = true;
  LightsAreStreaming = true;
  CompleteAllBut(1);
  SetFade(1, 0, 1300, 0, 0);
  EXPECT_EQ(RunSenderPass(0, five).serial, QByteArray("005255*"));
}

TEST_F(LightFadesTest, MIDIChannelsBecomeMessagesInChannelOrderAndLeaveTheSerialLineAlone) {
  LightsAreStreaming = true;
  const char* kinds[] = {"N", "A", "C", "P", "c"};
  for (int i = 1; i <= 32; ++i) SetFade(i, 0, 10 + i, 0, 0, QString::fromLatin1(kinds[(i - 1) % 5]));
  SetFade(3, 0, 200, 0, 0, "C");  // MIDI data bytes are held to 0-127
  SetFade(4, 0, -3, 0, 0, "P");
  const auto pass = RunSenderPass(0, addresses);
  EXPECT_TRUE(pass.serial.isEmpty());
  ASSERT_EQ(pass.midi.size(), 32u);
  EXPECT_EQ(pass.midi[0], (MIDILight{LightMessage::NoteOn, 101, 11}));
  EXPECT_EQ(pass.midi[1], (MIDILight{LightMessage::PolyPressure, 102, 12}));
  EXPECT_EQ(pass.midi[2], (MIDILight{LightMessage::ControlChange, 103, 127}));
  EXPECT_EQ(pass.midi[3], (MIDILight{LightMessage::ProgramChange, 104, 0}));
  EXPECT_EQ(pass.midi[4], (MIDILight{LightMessage::ControlChange, 105, 15}));
  EXPECT_EQ(pass.midi[31], (MIDILight{LightMessage::PolyPressure, 132, 42}));

  // DMX channels among them still go to the serial line, in channel order.
  LightFades::StartLightFades();
  LightType[2] = "9";
  LightType[7] = "";
  const auto mixed = RunSenderPass(0, addresses);
  EXPECT_EQ(Frames(mixed.serial), (QStringList{"102012*", "107017*"}));
  EXPECT_EQ(mixed.midi.size(), 30u);
}

TEST_F(LightFadesTest, AChannelIsSentWhileItFadesOnceAtItsTargetThenOnlyOnTheFinalPass) {
  for (int i = 1; i <= 32; ++i) SetFade(i, 0, i, 0, 0);
  SetFade(1, 0, 100, 1, 0);
  SetFade(2, 0, 200, 2, 0);
  LightFades::StartLightFades();

  auto pass = RunSenderPass(0, addresses);  // speed-0 channels reach their targets at once
  EXPECT_EQ(Frames(pass.serial).size(), 32);
  EXPECT_FALSE(pass.switchOff);
  pass = RunSenderPass(kSecond / 2, addresses);
  EXPECT_EQ(Frames(pass.serial), (QStringList{"101050*", "102050*"}));
  pass = RunSenderPass(kSecond, addresses);
  EXPECT_EQ(Frames(pass.serial), (QStringList{"101100*", "102100*"}));
  pass = RunSenderPass(kSecond + kSecond / 2, addresses);
  EXPECT_EQ(Frames(pass.serial), QStringList{"102150*"});
  EXPECT_TRUE(LightsAreStreaming);

  // The pass that completes the last channel ends the streaming, but the
  // sender keeps running for exactly one more pass, which sends every
  // channel at its target.
  pass = RunSenderPass(2 * kSecond, addresses);
  EXPECT_EQ(Frames(pass.serial), QStringList{"102200*"});
  EXPECT_FALSE(pass.switchOff);
  EXPECT_FALSE(LightsAreStreaming);

  pass = RunSenderPass(2 * kSecond + 35000, addresses);
  EXPECT_TRUE(pass.switchOff);
  const QStringList all = Frames(pass.serial);
  ASSERT_EQ(all.size(), 32);
  EXPECT_EQ(all[0], "101100*");
  EXPECT_EQ(all[1], "102200*");
  EXPECT_EQ(all[31], "132032*");
  for (int i = 1; i <= 32; ++i) EXPECT_TRUE(LightComplete[i]) << i;
  EXPECT_FALSE(LightsAreStreaming);
}

TEST_F(LightFadesTest, TheStreamingEndsOnlyWhenEveryChannelIsAtItsTargetOnTheSamePass) {
  // A channel completed earlier whose fade still runs (a writer left it as
  // it was) keeps the streaming on although nothing more is sent.
  for (int i = 1; i <= 32; ++i) SetFade(i, 0, 0, 0, 0);
  SetFade(9, 0, 100, 10, 0);
  LightFades::StartLightFades();
  LightComplete[9] = true;
  const auto pass = RunSenderPass(kSecond, addresses);
  EXPECT_EQ(Frames(pass.serial).size(), 31);
  EXPECT_TRUE(LightsAreStreaming);
}

// A cue row's cells: 32 values, 32 speeds and the event time.
LightEventRow Row(const QStringList& values, const QStringList& speeds, const QString& seconds = "0") {
  LightEventRow row;
  row.Resize(67);
  for (int c = 0; c < values.size(); ++c) row.SetField(LightEventRow::FirstValueField + c, values[c]);
  for (int c = 0; c < speeds.size(); ++c) row.SetField(LightEventRow::FirstSpeedField + c, speeds[c]);
  row.SetField(LightEventRow::SecondsField, seconds);
  return row;
}

// The show fires a cue up to its loop's margin (half a millisecond) before
// the cue's time. When that cue meets the end of the previous cue's fade, the
// pass it sends must put the channel at its target, not one step below.
TEST_F(LightFadesTest, ANextCueThatMeetsAFadesEndSendsItsTarget) {
  const struct {
    const char* when;
    qint64 nextCueAfter;  // microseconds after the fade began; the fade lasts 1 s
    const char* frame;
    bool complete;
  } cases[] = {
      {"at the end", kSecond, "101255*", true},
      {"just before, within the margin", kSecond - 300, "101255*", true},
      {"at the margin's edge", kSecond - 500, "101255*", true},
      {"just outside the margin", kSecond - 501, "101254*", false},
      {"well before", kSecond / 10 * 9, "101229*", false},  // 229.5, truncated
  };
  for (const auto& c : cases) {
    SetUp();
    platform::HandClock& clock = platform::Clock::InstallHandClock(100 * kSecond);
    ASSERT_TRUE(LightFades::ApplyLightCue(0, Row({"255", "0"}, {"1", "0"}), platform::Clock::NowMicroseconds(), true, 0));
    RunSenderPass(platform::Clock::NowMicroseconds(), addresses);
    clock.Advance(c.nextCueAfter);
    // The next cue leaves channel 1 alone and changes channel 2.
    ASSERT_TRUE(LightFades::ApplyLightCue(1, Row({"999", "40"}, {"0", "0"}), platform::Clock::NowMicroseconds(), true, 0));
    const QStringList frames = Frames(RunSenderPass(platform::Clock::NowMicroseconds(), addresses).serial);
    EXPECT_EQ(frames.value(0), c.frame) << c.when;
    EXPECT_EQ(frames.value(1), "102040*") << c.when;
    EXPECT_EQ(LightComplete[1], c.complete) << c.when;
    platform::Clock::UseRealClock();
  }
}

class LightCueTest : public LightFadesTest {
 protected:
  struct Fade {
    qint32 start, end, speed;
    double startTime;
    QString type;
    bool operator==(const Fade&) const = default;
  };
  static Fade FadeOf(int channel) {
    return {LightStartValue[channel], LightEndValue[channel], LightSpeed[channel], LightChangeStartTime[channel],
            LightType[channel]};
  }
};

TEST_F(LightCueTest, TheFirstRowFadesEveryChannelUpFromZero) {
  for (int i = 1; i <= 32; ++i) SetFade(i, 5, 80, 3, 0, "C");  // the previous song's last levels
  EXPECT_TRUE(LightFades::ApplyLightCue(0, Row({"255", "128C", "", "abc", "12.9"}, {"10", "3", "", "7", "25"}),
                                        50 * kSecond, true, 0));
  EXPECT_EQ(FadeOf(1), (Fade{0, 255, 10, 50.0 * kSecond, "5"}));
  EXPECT_EQ(FadeOf(2), (Fade{0, 128, 3, 50.0 * kSecond, "C"}));
  EXPECT_EQ(FadeOf(3), (Fade{0, 0, 0, 50.0 * kSecond, ""}));   // an empty cell: level 0 at once
  EXPECT_EQ(FadeOf(4), (Fade{0, 0, 7, 50.0 * kSecond, "c"}));
  EXPECT_EQ(FadeOf(5), (Fade{0, 12, 20, 50.0 * kSecond, "9"}));  // speeds stay within 0-20
  EXPECT_EQ(FadeOf(32), (Fade{0, 0, 0, 50.0 * kSecond, ""}));
  EXPECT_TRUE(LightsAreStreaming);
  for (int i = 1; i <= 32; ++i) EXPECT_FALSE(LightComplete[i]) << i;
}

TEST_F(LightCueTest, UnchangedChannelsOnTheFirstRowGoToZeroAndKeepTheirKind) {
  SetFade(1, 5, 80, 3, 0, "C");
  SetFade(2, 5, 80, 3, 0, "");
  EXPECT_TRUE(LightFades::ApplyLightCue(0, Row({"999", "999"}, {"10", "10"}), 7 * kSecond, true, 0));
  EXPECT_EQ(FadeOf(1), (Fade{0, 0, 0, 7.0 * kSecond, "C"}));
  EXPECT_EQ(FadeOf(2), (Fade{0, 0, 0, 7.0 * kSecond, "9"}));  // no kind yet: DMX
  const auto pass = RunSenderPass(7 * kSecond, addresses);
  EXPECT_EQ(Frames(pass.serial).value(0), "102000*");
  EXPECT_EQ(pass.midi.front(), (MIDILight{LightMessage::ControlChange, 101, 0}));
}

TEST_F(LightCueTest, UnchangedChannelsOnALaterRowKeepTheirFadeAndKind) {
  SetFade(1, 10, 200, 4, 1.0 * kSecond, "C");   // still fading
  SetFade(2, 0, 90, 2, 0, "");                   // finished long ago
  for (int i = 1; i <= 32; ++i) LightComplete[i] = true;
  LightsAreStreaming = false;
  EXPECT_TRUE(LightFades::ApplyLightCue(3, Row({"999", "999"}, {"10", "10"}), 3 * kSecond, true, 0));
  EXPECT_EQ(FadeOf(1), (Fade{10, 200, 4, 1.0 * kSecond, "C"}));
  EXPECT_EQ(FadeOf(2), (Fade{0, 90, 2, 0, ""}));
  EXPECT_TRUE(LightsAreStreaming);

  // Sent again from the fade they had, each as its own kind; the finished
  // one completes on this first pass.
  const auto pass = RunSenderPass(3 * kSecond, addresses);
  EXPECT_EQ(pass.midi, (std::vector<MIDILight>{{LightMessage::ControlChange, 101, 105}}));
  EXPECT_EQ(Frames(pass.serial).value(0), "102090*");
  EXPECT_FALSE(LightComplete[1]);
  EXPECT_TRUE(LightComplete[2]);
}

TEST_F(LightCueTest, ALaterRowFadesFromThePreviousTargetNotTheLevelReached) {
  SetFade(1, 0, 40, 10, 0, "9");  // a quarter of the way at 2.5 s
  EXPECT_TRUE(LightFades::ApplyLightCue(4, Row({"128C"}, {"3"}), 2500000, true, 0));
  EXPECT_EQ(FadeOf(1), (Fade{40, 128, 3, 2500000.0, "C"}));
  auto pass = RunSenderPass(2500000 + 3 * kSecond / 2, addresses);
  EXPECT_EQ(pass.midi.front(), (MIDILight{LightMessage::ControlChange, 101, 84}));
  pass = RunSenderPass(2500000 + 3 * kSecond, addresses);
  EXPECT_EQ(pass.midi.front(), (MIDILight{LightMessage::ControlChange, 101, 127}));  // 128 held to MIDI's range
  EXPECT_TRUE(LightComplete[1]);
}

TEST_F(LightCueTest, ClearingTheSelectionOnlyMakesEveryChannelGoOutAgain) {
  SetFade(1, 10, 200, 4, 1.0 * kSecond, "C");
  for (int i = 1; i <= 32; ++i) LightComplete[i] = true;
  LightsAreStreaming = true;
  EXPECT_FALSE(LightFades::ApplyLightCue(-1, LightEventRow(), 9 * kSecond, true, 0));
  EXPECT_EQ(FadeOf(1), (Fade{10, 200, 4, 1.0 * kSecond, "C"}));
  EXPECT_TRUE(LightsAreStreaming);
  const auto pass = RunSenderPass(9 * kSecond, addresses);
  EXPECT_EQ(Frames(pass.serial).size(), 31);
  EXPECT_EQ(pass.midi.size(), 1u);

  // With no sender running nothing starts it.
  LightsAreStreaming = false;
  EXPECT_FALSE(LightFades::ApplyLightCue(-1, LightEventRow(), 9 * kSecond, true, 0));
  EXPECT_FALSE(LightsAreStreaming);
}

TEST_F(LightCueTest, ACuePositionedWhileStoppedStartsWhereTheEventLiesBeforeThePlayer) {
  const struct {
    bool showIsRunning;
    double position;
    const char* firstPass;
    const char* fiveSecondsOn;
  } cases[] = {
      {false, 30.0, "101100*", "101200*"},  // 5 s past a 10 s fade: half way
      {false, 25.0, "101000*", "101100*"},  // at the event: from the start
      {false, 20.0, "101000*", "101000*"},  // still 5 s ahead: below the start, sent as 0
      {true, 30.0, "101000*", "101100*"},   // during a show the fade starts now
  };
  for (const auto& c : cases) {
    SetUp();
    EXPECT_TRUE(LightFades::ApplyLightCue(2, Row({"200"}, {"10"}, "25"), 100 * kSecond, c.showIsRunning,
                                          c.position));
    EXPECT_EQ(Frames(RunSenderPass(100 * kSecond, addresses).serial).value(0), c.firstPass) << c.position;
    EXPECT_EQ(Frames(RunSenderPass(105 * kSecond, addresses).serial).value(0), c.fiveSecondsOn) << c.position;
    LightEndValue[1] = 0;
  }
}

// A row due at an infinite second, positioned while stopped, starts its
// fades at no finite time: a channel that does not change stays where it is
// (0 times infinity is no number), one that changes is held to its range.
TEST_F(LightCueTest, ARowDueAtAnInfiniteSecondSendsNoValueOutsideItsRange) {
  EXPECT_TRUE(LightFades::ApplyLightCue(0, Row({"200", "200", "10"}, {"0", "0", "0"}), 100 * kSecond, true, 0));
  RunSenderPass(100 * kSecond, addresses);
  EXPECT_TRUE(LightFades::ApplyLightCue(1, Row({"200", "50", "250"}, {"4", "4", "4"}, "1e999"), 101 * kSecond, false,
                                        30.0));
  const QStringList frames = Frames(RunSenderPass(101 * kSecond, addresses).serial);
  EXPECT_EQ(frames.value(0), "101200*");  // 200 to 200: stays
  EXPECT_EQ(frames.value(1), "102255*");  // falling, infinitely far before its start
  EXPECT_EQ(frames.value(2), "103000*");  // rising, likewise
  EXPECT_TRUE(LightsAreStreaming);

  // The reproducer, through the light-show reader, as the first row.
  const auto rows = LightShowFile::Read(
      platform::FolderItem(testsupport::TestFixture("reproducers/lightshow/light-row-seconds-1e999-nan-fade.lsh")),
      {});
  ASSERT_TRUE(rows.has_value());
  ASSERT_FALSE(rows->empty());
  SetUp();
  EXPECT_TRUE(LightFades::ApplyLightCue(0, rows->front(), 5 * kSecond, false, 0));
  const QStringList first = Frames(RunSenderPass(5 * kSecond, addresses).serial);
  ASSERT_EQ(first.size(), 32);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(first[i], QString::number(101 + i) + QStringLiteral("000*")) << i;
}

TEST(LightFadesState, TheOneResetPutsEveryChannelBackToRest) {
  testsupport::ExpectFreshChangedAndResetBack({
      {"GlobalMethods.LightFades",
       [] {
         SetFade(32, 1, 2, 3, 4.0, "N");
         LightComplete[1] = true;
         LightsAreStreaming = true;
       },
       [] {
         QStringList differences;
         for (int i = 0; i <= 32; ++i) {
           if (LightStartValue[i] || LightEndValue[i] || LightSpeed[i] || LightChangeStartTime[i] != 0 ||
               !LightType[i].isEmpty() || LightComplete[i])
             differences << QStringLiteral("channel %1").arg(i);
         }
         if (LightsAreStreaming) differences << QStringLiteral("LightsAreStreaming");
         return differences;
       }},
  });
}

}  // namespace
