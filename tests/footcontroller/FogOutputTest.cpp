// The fog machine's commands: what the preferences make of them, the bytes of
// both encodings, commands that cannot be encoded, and the pacing of the
// writes on the line.
#include <gtest/gtest.h>

#include <QStringList>
#include <limits>

#include "app/PrefsStore.h"
#include "footcontroller/FogOutput.h"
#include "platform/Clock.h"
#include "tests/support/TestSupport.h"

namespace {

using FogOutput::Command;

// Writes and waits in the order they happened: the bytes as hex ("20"),
// "sent" for a transmit wait, "tick" for a tick wait.
class RecordingLine : public FogOutput::Line {
 public:
  void Write(const QByteArray& bytes) override { events << QString::fromLatin1(bytes.toHex()); }
  void WaitUntilSent() override { events << QStringLiteral("sent"); }
  void WaitOneTick() override { events << QStringLiteral("tick"); }
  QStringList events;
};

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

}  // namespace

TEST(FogOutputTest, PreferenceTextsBecomeChannelsAndValues) {
  const struct {
    const char* text;
    qint32 channel;
    qint32 value;
  } cases[] = {
      {"31", 32, 31},  {"0", 1, 0},      {"", 1, 0},       {"abc", 1, 0},
      {"7.9", 8, 7},   {"-0.5", 0, 0},   {"-3", -2, -3},   {"12abc", 13, 12},
      {"1e300", std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FogOutput::ChannelFromPref(QString::fromLatin1(c.text)), c.channel);
    EXPECT_EQ(FogOutput::ValueFromPref(QString::fromLatin1(c.text)), c.value);
  }
}

TEST(FogOutputTest, DefaultPreferencesAddressChannel32) {
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  EXPECT_EQ(FogOutput::SetupCommands(), (std::vector<Command>{{32, 0}, {32, 0}, {32, 0}, {32, 0}}));
  EXPECT_EQ(FogOutput::FogOnCommand(), (Command{32, 255}));
  EXPECT_EQ(FogOutput::FogOffCommand(), (Command{32, 0}));
}

TEST(FogOutputTest, StoredPreferencesAreReadAtEveryCall) {
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  const struct {
    const char* key;
    const char* value;
  } prefs[] = {{"SetupChannel1", "0"}, {"SetupValue1", "10"}, {"SetupChannel2", "4"}, {"SetupValue2", "20"},
               {"SetupChannel3", "9"}, {"SetupValue3", "30"}, {"FogAddress", "15"}, {"FogOn", "200"},
               {"FogOff", "5"}};
  for (const auto& p : prefs) PrefsStore::SetPrefString(QString::fromLatin1(p.key), QString::fromLatin1(p.value));
  EXPECT_EQ(FogOutput::SetupCommands(), (std::vector<Command>{{1, 10}, {5, 20}, {10, 30}, {16, 5}}));
  EXPECT_EQ(FogOutput::FogOnCommand(), (Command{16, 200}));
  EXPECT_EQ(FogOutput::FogOffCommand(), (Command{16, 5}));

  PrefsStore::SetPrefString(QStringLiteral("fogaddress"), QStringLiteral("2"));  // keys ignore case
  EXPECT_EQ(FogOutput::FogOnCommand(), (Command{3, 200}));
}

TEST(FogOutputTest, PairsInBothEncodings) {
  const struct {
    Command command;
    bool card;
    QByteArray channel;
    QByteArray value;
  } cases[] = {
      {{32, 255}, true, "032", "255*"},   {{32, 0}, true, "032", "000*"},
      {{1, 7}, true, "001", "007*"},      {{32, 255}, false, Hex("20"), Hex("ff")},
      {{32, 0}, false, Hex("20"), Hex("00")}, {{1, 128}, false, Hex("01"), Hex("80")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 card %3").arg(c.command.channel).arg(c.command.value).arg(c.card).toStdString());
    const std::optional<FogOutput::Pair> pair = FogOutput::Encode(c.command, c.card);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->channel, c.channel);
    EXPECT_EQ(pair->value, c.value);
  }
}

TEST(FogOutputTest, ValuesOutsideTheirRangesHaveNoBytes) {
  const Command cases[] = {{0, 10}, {33, 10}, {256, 10}, {-2, 10}, {32, -1}, {32, 256}, {32, 1000}, {1, -3}};
  for (const Command& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.channel).arg(c.value).toStdString());
    EXPECT_FALSE(FogOutput::Encode(c, true));
    EXPECT_FALSE(FogOutput::Encode(c, false));
  }
}

TEST(FogOutputTest, EachPairIsTwoWritesWithTheirWaits) {
  // A fog command: a tick wait after both writes.
  RecordingLine command;
  EXPECT_EQ(FogOutput::Send(command, {{32, 255}}, false, true), 1);
  EXPECT_EQ(command.events, (QStringList{"20", "sent", "tick", "ff", "sent", "tick"}));

  // The set-up: no tick wait after its last write, seven in all.
  RecordingLine setup;
  EXPECT_EQ(FogOutput::Send(setup, {{1, 10}, {2, 20}, {3, 30}, {32, 0}}, true, false), 4);
  EXPECT_EQ(setup.events, (QStringList{"303031", "sent", "tick", "3031302a", "sent", "tick",  //
                                       "303032", "sent", "tick", "3032302a", "sent", "tick",  //
                                       "303033", "sent", "tick", "3033302a", "sent", "tick",  //
                                       "303332", "sent", "tick", "3030302a", "sent"}));
  EXPECT_EQ(setup.events.count("tick"), 7);
}

TEST(FogOutputTest, APairThatCannotBeEncodedIsLeftOutWhole) {
  // Neither its channel nor its value goes out, so the pairs after it are
  // still read as pairs; the last pair written keeps the closing waits.
  RecordingLine line;
  EXPECT_EQ(FogOutput::Send(line, {{1, 10}, {40, 20}, {3, 300}}, false, false), 1);
  EXPECT_EQ(line.events, (QStringList{"01", "sent", "tick", "0a", "sent"}));

  RecordingLine nothing;
  EXPECT_EQ(FogOutput::Send(nothing, {{0, 255}}, true, true), 0);
  EXPECT_TRUE(nothing.events.isEmpty());
}

TEST(FogOutputTest, TheTickWaitReturnsAtOnceOnTheHandClock) {
  platform::HandClock& clock = platform::Clock::InstallHandClock(5000);
  FogOutput::WaitForNextTick();
  EXPECT_EQ(clock.NowMicroseconds(), 5000);
}

