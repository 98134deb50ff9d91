// The show's MIDI cues: a song's sequence file read into cue rows, and each
// row sending its sub-events through the MIDI output layer (checked on the
// Virtual back-end).
#include <gtest/gtest.h>

#include "app/PrefsStore.h"
#include "midievents/MIDICue.h"
#include "midievents/MIDISequenceFile.h"
#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/DeliveredMessages.h"

using platform::FolderItem;

namespace {

using testsupport::Bytes;
using testsupport::Delivered;
using testsupport::Sent;

QString Fixture(const QString& name) {
  return testsupport::TestFixture(QStringLiteral("midievents/sequences/") + name);
}

// A cue row whose sub-event 1 is the given one and the other five send nothing.
QStringList Row(const char* type, const char* destination, const char* channel, const char* p1, const char* p2) {
  QStringList cells{"Cue", "00:00:01:000", type, destination, channel, p1, p2};
  for (int i = 0; i < 5; ++i) cells << "0" << "Synth A" << "0" << "0" << "0";
  return cells << "1";
}

class MIDICueListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MidiSystem::Virtual::AddDestination(QStringLiteral("Synth A"));
    MidiSystem::Virtual::AddDestination(QStringLiteral("Synth B"));
    MidiLink::MidiLinkInitialize();
    GlobalMethods::SetupMIDIDestinations();
    // The sending makes the layer's client itself when none exists.
    MidiLink::MidiLinkCloseMIDIDestination(0);
    MidiLink::WaitForPendingJobs();
  }
};

}  // namespace

// A song's sequence file reads as cue rows of 33 cells in file order, and
// each row sends its MIDI.
TEST_F(MIDICueListTest, ASequenceFileReadsAsCueRowsThatSendTheirMIDI) {
  const MIDISequenceFile::Reading reading = MIDISequenceFile::Load(FolderItem(Fixture("Show.mds")));
  ASSERT_EQ(reading.outcome, platform::FileReading::Read);
  ASSERT_EQ(reading.rows.size(), 3u);
  std::vector<QStringList> cells;
  for (const MIDISequenceRow& row : reading.rows) cells.push_back(row.CueCells());
  for (const QStringList& row : cells) EXPECT_EQ(row.size(), 33);
  EXPECT_EQ(cells[0][0], "Intro");
  EXPECT_EQ(cells[0][32], "5.25");
  EXPECT_EQ(cells[1][0], QString::fromUtf8("Chorus Été"));
  EXPECT_EQ(cells[2][32], "0");  // file order, not sorted
  EXPECT_TRUE(Delivered().empty());
  EXPECT_FALSE(MidiLink::MidiLinkClientIsInitialized);

  // Types 1, 2, 3, 4, then a type 0 on a known destination and a program
  // change to "None Selected": four messages in sub-event order. The client
  // is made for the first of them.
  SendMIDICueRow(cells[0]);
  EXPECT_TRUE(MidiLink::MidiLinkClientIsInitialized);
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Synth A", {0xC0, 0x05}},
                                            {"Synth B", {0xBF, 0x07, 0x64}},
                                            {"Synth A", {0x99, 0x3C, 0x7F}},
                                            {"Synth A", {0x89, 0x3C, 0x00}}}));
  SendMIDICueRow(cells[1]);
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Synth B", {0xB0, 0x40, 0x7F}}}));
  // An unknown destination is skipped; the rest of the row still goes.
  SendMIDICueRow(cells[2]);
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Synth A", {0x80, 0x0A, 0x00}}}));
  // Sent anew, a row goes again.
  SendMIDICueRow(cells[1]);
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Synth B", {0xB0, 0x40, 0x7F}}}));

  // A file that cannot be read gives no rows.
  for (const FolderItem& gone : {FolderItem(Fixture("Gone.mds")), FolderItem()}) {
    const MIDISequenceFile::Reading none = MIDISequenceFile::Load(gone);
    EXPECT_EQ(none.outcome, platform::FileReading::CannotOpen);
    EXPECT_TRUE(none.rows.empty());
  }
  EXPECT_TRUE(Delivered().empty());
}

// Each kind of sub-event against the bytes on the wire. Values the output
// layer cannot send (a channel outside 1-16 once 1 is added, data outside
// 0-127) are handed to it as they are, and it sends nothing for them.
TEST_F(MIDICueListTest, EachSubEventKindSendsItsBytes) {
  PrefsStore::SetPrefString(QStringLiteral("MIDIPatchStart"), QStringLiteral("1"));
  const struct {
    const char* type;
    const char* channel;
    const char* p1;
    const char* p2;
    Bytes bytes;  // empty: nothing sent
  } cases[] = {
      {"1", "0", "0", "99", {0xC0, 0x00}},  // programs go out as stored
      {"1", "15", "127", "0", {0xCF, 0x7F}},
      {"2", "9", "7", "100", {0xB9, 0x07, 0x64}},
      {"3", "0", "60", "100", {0x90, 0x3C, 0x64}},
      {"3", "15", "60", "0", {0x9F, 0x3C, 0x00}},
      {"4", "3", "60", "64", {0x83, 0x3C, 0x00}},  // note off velocity is always 0
      {"4", "3", "60", "200", {0x83, 0x3C, 0x00}},  // ... and its parameter 2 is not sent
      {"1", "2.9", "5.7", "0", {0xC2, 0x05}},       // fractions are dropped
      {"2", "", "", "", {0xB0, 0x00, 0x00}},       // no number reads 0
      {"3", "x", "60", "1", {0x90, 0x3C, 0x01}},
      {"0", "0", "60", "100", {}},
      {"7", "0", "60", "100", {}},
      {"abc", "0", "60", "100", {}},
      {"", "0", "60", "100", {}},
      {"1.5", "0", "60", "100", {}},
      {"-1", "0", "60", "100", {}},
      // Out of range: skipped by the output layer, never turned into another message.
      {"3", "16", "60", "100", {}},  // would be status 0xA0
      {"3", "-1", "60", "100", {}},
      {"3", "99999999999", "60", "100", {}},
      {"3", "2147483647", "60", "100", {}},
      {"3", "0", "128", "100", {}},  // would be a status byte
      {"3", "0", "60", "128", {}},
      {"2", "0", "-1", "0", {}},
      {"1", "0", "255", "0", {}},
      {"4", "0", "300", "0", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " ch " + c.channel + " " + c.p1 + " " + c.p2);
    SendMIDICueRow(Row(c.type, "Synth B", c.channel, c.p1, c.p2));
    const std::vector<Sent> sent = Delivered();
    if (c.bytes.empty()) {
      EXPECT_TRUE(sent.empty());
    } else {
      EXPECT_EQ(sent, (std::vector<Sent>{{"Synth B", c.bytes}}));
    }
  }
}

// A row whose later sub-events go to the other destination: every known
// destination gets its message, whichever destination opened the client.
TEST_F(MIDICueListTest, EverySubEventGoesToItsOwnDestination) {
  QStringList cells{"Six", "00:00:00:000"};
  const char* destinations[] = {"Synth B", "Synth A", "None Selected", "Synth B", "Synth A", "Gone"};
  for (int k = 0; k < 6; ++k) cells << "1" << destinations[k] << QString::number(k) << QString::number(10 + k) << "0";
  cells << "0";
  SendMIDICueRow(cells);
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Synth B", {0xC0, 10}},
                                            {"Synth A", {0xC1, 11}},
                                            {"Synth B", {0xC3, 13}},
                                            {"Synth A", {0xC4, 14}}}));
}
