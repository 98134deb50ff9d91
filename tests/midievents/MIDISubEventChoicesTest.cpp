// The sub-event panel's rules: what each value button of a row offers, what
// a choice and a type change set, and the test send of one row (checked on
// the Virtual MIDI back-end).
#include <gtest/gtest.h>

#include <ostream>

#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "midievents/MIDISubEventChoices.h"
#include "tests/midievents/PanelSubEventPrinting.h"
#include "tests/support/midi/DeliveredMessages.h"

namespace {

using testsupport::Delivered;
using testsupport::Numbers;
using testsupport::Sent;

// Takes the values as the panel shows them, so the channel is 1 to 16 and not the 0 to 15 of the
// file. The Enabled flags keep their defaults, and tests that check them set them on their own.
PanelSubEvent Row(const char* type, const char* destination, const char* channel, const char* p1, const char* p2) {
  PanelSubEvent row;
  row.Type = QString::fromUtf8(type);
  row.Destination = QString::fromUtf8(destination);
  row.Channel = QString::fromUtf8(channel);
  row.Parameter1 = QString::fromUtf8(p1);
  row.Parameter2 = QString::fromUtf8(p2);
  return row;
}

}  // namespace

TEST(MIDISubEventChoicesTest, EachButtonOffersItsValuesAndProgramsCountFromOneOnlyForAProgramChange) {
  // The names are out of alphabetical order on purpose for the check: the menu has to give the
  // list back as it was passed, unsorted.
  const QStringList destinations{"Synth B", "Synth A"};
  // Counting from 1 changes one chooser for one type: Parameter1 of a program change, 1 to 128
  // instead of 0 to 127. Parameter2 of the same type stays at 0 to 127, and so does Parameter1 of
  // the other types, even with fromOne set.
  const struct {
    SubEventChooser chooser;
    const char* type;
    bool fromOne;
    QStringList items;
  } cases[] = {
      {SubEventChooser::Destination, "Note On", true, destinations},
      {SubEventChooser::Channel, "Control Msg", true, Numbers(1, 16)},
      {SubEventChooser::Parameter1, "Program Chg", true, Numbers(1, 128)},
      {SubEventChooser::Parameter1, "Program Chg", false, Numbers(0, 127)},
      {SubEventChooser::Parameter1, "Control Msg", true, Numbers(0, 127)},
      {SubEventChooser::Parameter1, "Note On", true, Numbers(0, 127)},
      {SubEventChooser::Parameter1, "Note Off", true, Numbers(0, 127)},
      {SubEventChooser::Parameter2, "Note On", true, Numbers(0, 127)},
      {SubEventChooser::Parameter2, "Program Chg", true, Numbers(0, 127)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.chooser) << " " << c.type << " " << c.fromOne);
    EXPECT_EQ(SubEventChoices(c.chooser, Row(c.type, "Synth A", "1", "5", "0"), c.fromOne, destinations), c.items);
  }
}

TEST(MIDISubEventChoicesTest, AChoiceBecomesThatButtonsCaptionAlone) {
  const PanelSubEvent before = Row("Control Msg", "Synth A", "3", "7", "100");
  const struct {
    SubEventChooser chooser;
    const char* chosen;
    PanelSubEvent after;
  } cases[] = {
      {SubEventChooser::Destination, "Synth B", Row("Control Msg", "Synth B", "3", "7", "100")},
      {SubEventChooser::Channel, "16", Row("Control Msg", "Synth A", "16", "7", "100")},
      {SubEventChooser::Parameter1, "64", Row("Control Msg", "Synth A", "3", "64", "100")},
      {SubEventChooser::Parameter2, "0", Row("Control Msg", "Synth A", "3", "7", "0")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    // A fresh copy for each case keeps one choice from carrying over into the next. The whole row
    // is compared, so a choice that also touched a neighbouring caption would fail.
    PanelSubEvent row = before;
    ChooseSubEventValue(row, c.chooser, QString::fromUtf8(c.chosen));
    EXPECT_EQ(row, c.after);
  }
}

TEST(MIDISubEventChoicesTest, TheDestinationMenuListsEachDestinationOnceInTheOutputLayersOrder) {
  // The destinations have to exist before the link is initialised and the list set up from them.
  // "Alpha" is added twice and keeps its first place, so the menu reads Zeta, Alpha, Mid: neither
  // sorted nor doubled.
  for (const char* name : {"Zeta", "Alpha", "Mid", "Alpha"}) MidiSystem::Virtual::AddDestination(QString::fromUtf8(name));
  MidiLink::MidiLinkInitialize();
  GlobalMethods::SetupMIDIDestinations();
  EXPECT_EQ(SubEventDestinationChoices(), (QStringList{"Zeta", "Alpha", "Mid"}));
}

// A type change sets the row's state, and what the row keeps is always a
// value the new type can send: a program 128 left by a program change
// counted from 1 is no note or controller number.
TEST(MIDISubEventChoicesTest, ATypeChangeSetsTheRowStateAndKeepsEveryValueInTheTypesRange) {
  // Values are brought to the nearest end of the range: channel 17 becomes 16, channel 0 becomes
  // 1, -3 becomes 0, and 200 becomes 127. A program change counted from 1 is different: it goes
  // back to program 1 even though 60 would be valid, while counted from 0 it keeps 60.
  const struct {
    const char* name;
    PanelSubEvent before;
    const char* type;
    bool fromOne;
    PanelSubEvent after;
    bool p2Enabled;
  } cases[] = {
      {"none resets a filled row", Row("Note On", "Synth A", "5", "60", "100"), "None", true,
       PanelSubEvent(), false},
      {"program change from 1 starts at 1", Row("Program Chg", "Synth A", "5", "60", "0"), "Program Chg", true,
       Row("Program Chg", "Synth A", "5", "1", "0"), false},
      {"program change from 0 keeps its program", Row("Program Chg", "Synth A", "5", "60", "0"), "Program Chg",
       false, Row("Program Chg", "Synth A", "5", "60", "0"), false},
      {"a control's value stays as a velocity", Row("Control Msg", "Synth A", "2", "7", "100"), "Note On", true,
       Row("Note On", "Synth A", "2", "7", "100"), true},
      {"a note off has no velocity", Row("Control Msg", "Synth A", "2", "7", "100"), "Note Off", true,
       Row("Note Off", "Synth A", "2", "7", "0"), false},
      {"program 128 is no controller", Row("Program Chg", "Synth A", "1", "128", "0"), "Control Msg", true,
       Row("Control Msg", "Synth A", "1", "127", "0"), true},
      {"program 128 is no note", Row("Program Chg", "Synth A", "1", "128", "0"), "Note On", true,
       Row("Note On", "Synth A", "1", "127", "0"), true},
      {"program 128 is no note to stop", Row("Program Chg", "Synth A", "1", "128", "0"), "Note Off", true,
       Row("Note Off", "Synth A", "1", "127", "0"), false},
      {"program 128 from 0 is out of range", Row("Program Chg", "Synth A", "1", "128", "0"), "Program Chg", false,
       Row("Program Chg", "Synth A", "1", "127", "0"), false},
      {"values read from a file come into range", Row("Note On", "Synth A", "17", "-3", "200"), "Note On", true,
       Row("Note On", "Synth A", "16", "0", "127"), true},
      {"a channel below 1", Row("None", "None Selected", "0", "0", "0"), "Control Msg", true,
       Row("Control Msg", "None Selected", "1", "0", "0"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PanelSubEvent row = c.before;
    ApplySubEventType(row, QString::fromUtf8(c.type), c.fromOne);
    const bool none = QString::fromUtf8(c.type) == "None";
    // The rows in the table don't carry the flags, so they are filled in here. Destination,
    // channel, first parameter and test button go together and are off for "None" alone. The
    // second parameter has its own column because it is on for Note On and Control Msg, but off
    // for Program Chg and Note Off.
    PanelSubEvent expected = c.after;
    expected.DestinationEnabled = expected.ChannelEnabled = expected.Parameter1Enabled = expected.TestEnabled = !none;
    expected.Parameter2Enabled = c.p2Enabled;
    EXPECT_EQ(row, expected);
  }
}

// Gives each test two known destinations, no open client and an empty record of messages, so that
// what a test finds delivered is its own.
class MIDISubEventTestSendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MidiSystem::Virtual::AddDestination(QStringLiteral("Synth A"));
    MidiSystem::Virtual::AddDestination(QStringLiteral("Synth B"));
    MidiLink::MidiLinkInitialize();
    GlobalMethods::SetupMIDIDestinations();
    // The link was opened just to build the destination list. It is closed again because the tests
    // must start without a client: one of them checks that a row with nothing to send doesn't open
    // it.
    MidiLink::MidiLinkCloseMIDIDestination(0);
    // Lets the queued work finish before the record is emptied, so that nothing late turns up in a
    // test.
    MidiLink::WaitForPendingJobs();
    // The result is dropped on purpose: calling this empties the record. The table test relies on
    // that too, as it expects just the current case's messages after each send.
    Delivered();
  }
};

// The row's one message, with the channel as shown (1-16) in the status byte
// less 1 and a program as shown less 1 while programs count from 1.
TEST_F(MIDISubEventTestSendTest, TheRowsMessageGoesOutOnItsDestination) {
  // For example, channel 16 with controller 7 and value 100 gives 0xB0 + 15 = 0xBF, then 0x07 and
  // 0x64. Program "1" is sent as 0x00 when counted from 1 and as 0x01 when counted from 0. The
  // last three rows send nothing: no type, no destination chosen, or a destination that is not
  // there.
  const struct {
    PanelSubEvent row;
    bool fromOne;
    std::vector<Sent> sent;
  } cases[] = {
      {Row("Program Chg", "Synth A", "1", "1", "0"), true, {{"Synth A", {0xC0, 0x00}}}},
      {Row("Program Chg", "Synth A", "1", "1", "0"), false, {{"Synth A", {0xC0, 0x01}}}},
      {Row("Program Chg", "Synth B", "3", "128", "0"), true, {{"Synth B", {0xC2, 0x7F}}}},
      {Row("Control Msg", "Synth B", "16", "7", "100"), true, {{"Synth B", {0xBF, 0x07, 0x64}}}},
      {Row("Note On", "Synth A", "10", "60", "127"), true, {{"Synth A", {0x99, 0x3C, 0x7F}}}},  // no note off
      {Row("Note Off", "Synth A", "2", "60", "0"), true, {{"Synth A", {0x81, 0x3C, 0x00}}}},
      {Row("None", "Synth A", "1", "0", "0"), true, {}},
      {Row("Note On", "None Selected", "1", "60", "100"), true, {}},
      {Row("Note On", "Gone Synth", "1", "60", "100"), true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row.Type.toStdString() << " " << c.row.Destination.toStdString() << " "
                                    << c.row.Parameter1.toStdString() << " " << c.fromOne);
    SendPanelSubEvent(c.row, c.fromOne);
    EXPECT_EQ(Delivered(), c.sent);
  }
}

// The test send uses the layer's client as it is: it makes one when there is
// none and closes nothing, so songs and cues in flight go on.
TEST_F(MIDISubEventTestSendTest, ATestSendOpensTheClientOnlyWhenNeededAndLeavesItOpen) {
  SendPanelSubEvent(Row("Note On", "None Selected", "1", "60", "100"), true);
  // Waits first, so that a client opened by a late job would still be noticed.
  MidiLink::WaitForPendingJobs();
  EXPECT_FALSE(MidiLink::MidiLinkClientIsInitialized);

  // Both messages go out before the one check. It shows that they arrive in order, and that the
  // second send neither closes nor resets what the first one opened.
  SendPanelSubEvent(Row("Note On", "Synth A", "1", "60", "100"), true);
  SendPanelSubEvent(Row("Note Off", "Synth A", "1", "60", "0"), true);
  MidiLink::WaitForPendingJobs();
  EXPECT_TRUE(MidiLink::MidiLinkClientIsInitialized);
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Synth A", {0x90, 0x3C, 0x64}}, {"Synth A", {0x80, 0x3C, 0x00}}}));
}
