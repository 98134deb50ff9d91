/*
 * Checks the exact bytes that reach each destination, mostly through the in-process MIDI system.
 * The MidiOutput fixture adds three destinations and then initializes MidiLink, so indexes 0, 1
 * and 2 start out as "Synth A", "Synth B" and "Lights". MidiLink hands its sends to a worker, so
 * tests read them with the helper Delivered(), which lets the worker finish and returns what
 * arrived since the last read. SongOutput adds the CoreMIDI path, whose messages can carry a time
 * stamp and leave as the virtual clock is advanced. The last test talks to a real ALSA sequencer
 * and is skipped where there is none.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <future>
#include <stdexcept>

#include "app/PrefsStore.h"
#include "midi/CoreMIDI.h"
#include "midi/MIDIDestinations.h"
#include "midi/MIDIPlayer.h"
#include "midi/MidiJobs.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "platform/EventGuard.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/DeliveredMessages.h"
#include "tests/support/midi/SetUpFailureRecorder.h"

using MidiSystem::Virtual::Message;
using namespace MidiLink;

namespace {

using testsupport::Bytes;
using testsupport::Delivered;
using testsupport::Sent;

class MidiOutput : public ::testing::Test {
 protected:
  // The destinations come first because MidiLinkInitialize() reads the list; one added later is
  // not seen until the next call. The order of adding sets the indexes used in the tests.
  void SetUp() override {
    synthA = MidiSystem::Virtual::AddDestination(QStringLiteral("Synth A"));
    synthB = MidiSystem::Virtual::AddDestination(QStringLiteral("Synth B"));
    lights = MidiSystem::Virtual::AddDestination(QStringLiteral("Lights"));
    MidiLinkInitialize();
  }

  QString synthA, synthB, lights;
};

TEST_F(MidiOutput, DestinationsAreListedByName) {
  EXPECT_TRUE(MidiLinkClientIsInitialized);
  EXPECT_EQ(MidiLinkGetNumberOfDestinations(), 3);
  EXPECT_EQ(MidiLinkGetMidiDestinationName(0), QStringLiteral("Synth A"));
  EXPECT_EQ(MidiLinkGetMidiDestinationName(2), QStringLiteral("Lights"));
  // One past the end and -1 both give an empty name instead of failing.
  EXPECT_EQ(MidiLinkGetMidiDestinationName(3), QString());
  EXPECT_EQ(MidiLinkGetMidiDestinationName(-1), QString());

  GlobalMethods::SetupMIDIDestinations();
  EXPECT_EQ(GlobalMethods::NumberOfMIDIDestinations, 3);
  // The default of -1 keeps a name that is not found apart from index 0, a real destination.
  EXPECT_EQ(GlobalMethods::DestinationDictionary.value(QStringLiteral("Synth B"), -1), 1);
  // The list of names begins with an empty entry, so a name stands one place later here than its
  // index: "Synth B" has index 1 but position 2.
  EXPECT_EQ(GlobalMethods::MIDIDestinationNames, (QStringList{QString(), "Synth A", "Synth B", "Lights"}));
}

TEST_F(MidiOutput, EveryOperationSendsItsBytes) {
  // One open is enough for sends to all destinations: each message goes to the index passed with
  // it, not to the one opened.
  EXPECT_EQ(MidiLinkOpenMidiDestination(2), 1);
  EXPECT_EQ(MidiLinkNoteOn(2, 60, 1, 100), 0);
  EXPECT_EQ(MidiLinkNoteOff(1, 60, 16), 0);
  EXPECT_EQ(MidiLinkSendPolyAT(0, 3, 64, 90), 0);
  EXPECT_EQ(MidiLinkSendCtlMsg(0, 10, 7, 127), 0);
  EXPECT_EQ(MidiLinkSendPgm(1, 2, 5), 0);
  // MidiLink counts channels from 1 and the status byte from 0: channel 1 gives 0x90 and channel
  // 16 gives 0x8F. A note-off has velocity 0, and the program number is sent as given.
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Lights", {0x90, 0x3C, 0x64}},
                                            {"Synth B", {0x8F, 0x3C, 0x00}},
                                            {"Synth A", {0xA2, 0x40, 0x5A}},
                                            {"Synth A", {0xB9, 0x07, 0x7F}},
                                            {"Synth B", {0xC1, 0x05}}}));
}

TEST_F(MidiOutput, BadIndexesAndOutOfRangeValuesSendNothing) {
  // Three destinations make 3 the first index past the end.
  for (qint32 d : {-1, 3, 100}) {
    EXPECT_EQ(MidiLinkOpenMidiDestination(d), -1) << d;
    EXPECT_EQ(MidiLinkNoteOn(d, 60, 1, 100), -1) << d;
    EXPECT_EQ(MidiLinkNoteOff(d, 60, 1), -1) << d;
    EXPECT_EQ(MidiLinkSendPolyAT(d, 1, 60, 1), -1) << d;
    EXPECT_EQ(MidiLinkSendCtlMsg(d, 1, 7, 1), -1) << d;
    EXPECT_EQ(MidiLinkSendPgm(d, 1, 1), -1) << d;
    EXPECT_EQ(MidiLinkReset(d), -1) << d;
  }
  // Channels run from 1 to 16 and data bytes from 0 to 127. The calls below step outside one limit
  // at a time and must return -1 without sending.
  EXPECT_EQ(MidiLinkNoteOn(0, 60, 0, 100), -1);
  EXPECT_EQ(MidiLinkNoteOn(0, 60, 17, 100), -1);
  EXPECT_EQ(MidiLinkNoteOn(0, 128, 1, 100), -1);
  EXPECT_EQ(MidiLinkNoteOn(0, 60, 1, -1), -1);
  EXPECT_EQ(MidiLinkSendCtlMsg(0, 17, 7, 1), -1);
  EXPECT_EQ(MidiLinkSendCtlMsg(0, 1, 7, 200), -1);
  EXPECT_EQ(MidiLinkSendPgm(0, 1, 128), -1);
  EXPECT_EQ(MidiLinkSendPolyAT(0, 1, 60, 128), -1);
  EXPECT_TRUE(Delivered().empty());
}

TEST_F(MidiOutput, NoDestinationsRefusesEverything) {
  // Clears the destinations, but MidiLink keeps its old list until it is initialized again.
  MidiSystem::Virtual::Reset();
  MidiLinkInitialize();
  EXPECT_EQ(MidiLinkGetNumberOfDestinations(), 0);
  EXPECT_EQ(MidiLinkOpenMidiDestination(0), -1);
  EXPECT_EQ(MidiLinkSendPgm(0, 1, 1), -1);
  EXPECT_EQ(MidiLinkGetMidiDestinationName(0), QString());
}

TEST_F(MidiOutput, ACloseNeverCutsOffMessagesAskedForBeforeOrAfterTheNextOpen) {
  // Two cues in a row, each open, send, close, without waiting in between.
  EXPECT_EQ(MidiLinkOpenMidiDestination(0), 1);
  EXPECT_EQ(MidiLinkSendPgm(0, 1, 1), 0);
  EXPECT_EQ(MidiLinkCloseMIDIDestination(0), 0);
  EXPECT_EQ(MidiLinkOpenMidiDestination(1), 1);
  EXPECT_EQ(MidiLinkSendPgm(1, 1, 2), 0);
  EXPECT_EQ(MidiLinkSendCtlMsg(1, 1, 64, 127), 0);
  EXPECT_EQ(MidiLinkCloseMIDIDestination(1), 0);
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Synth A", {0xC0, 0x01}},
                                            {"Synth B", {0xC0, 0x02}},
                                            {"Synth B", {0xB0, 0x40, 0x7F}}}));
  // No open follows the second close, so the client is gone; the first close did not harm the cue
  // opened after it.
  EXPECT_FALSE(MidiLinkClientIsInitialized);

  // After the close a send without an open goes nowhere; an open makes a new client.
  EXPECT_EQ(MidiLinkSendPgm(0, 1, 3), 0);
  // The send above returned 0 all the same: 0 means that the index and values were accepted, not
  // that the message was delivered.
  EXPECT_TRUE(Delivered().empty());
  EXPECT_EQ(MidiLinkOpenMidiDestination(0), 1);
  EXPECT_TRUE(MidiLinkClientIsInitialized);
  EXPECT_EQ(MidiLinkSendPgm(0, 1, 4), 0);
  // Program 3, sent while closed, was dropped and not kept for the next open.
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Synth A", {0xC0, 0x04}}}));
}

TEST_F(MidiOutput, ACueOpenedWhileTheLastOnesCloseRunsKeepsItsMessage) {
  // Cue after cue, as a blackout sends its channels: each open may come while
  // the worker runs the close asked for just before it.
  constexpr int kCues = 50000;
  for (int cue = 0; cue < kCues; ++cue) {
    MidiLinkOpenMidiDestination(2);
    // The remainder keeps the program within 0 to 127, as a larger one would be refused; cue 128
    // sends 0 again.
    MidiLinkSendPgm(2, 1, cue % 128);
    MidiLinkCloseMIDIDestination(2);
  }
  const std::vector<Sent> sent = Delivered();
  // Not an ASSERT, so that with a wrong count the loop still runs and shows where the first
  // message went astray.
  EXPECT_EQ(sent.size(), size_t(kCues));
  // Every one, in order (the first that differs is shown).
  for (size_t cue = 0; cue < sent.size(); ++cue) {
    // Neighbouring cues carry different numbers, so a loss shows at its place: without cue 5,
    // entry 5 would hold program 6.
    const Sent expected{"Lights", {0xC0, quint8(cue % 128)}};
    if (!(sent[cue] == expected)) {
      ADD_FAILURE() << "cue " << cue << " sent " << ::testing::PrintToString(sent[cue]);
      // One lost message shifts all that follow, and each would be reported as well.
      break;
    }
  }
}

TEST_F(MidiOutput, SendsCallNeverWaitForTheWorker) {
  std::promise<void> release;
  // A shared future can be copied into the job, which a plain future cannot.
  std::shared_future<void> gate = release.get_future().share();
  MidiJobs::Post([gate] { gate.wait(); });
  EXPECT_EQ(MidiLinkNoteOn(0, 60, 1, 100), 0);  // returns although the worker is held
  // Read from the MIDI system directly, since the helper Delivered() waits for the worker and
  // would hang while the gate is shut.
  EXPECT_TRUE(MidiSystem::Virtual::Delivered().empty());
  release.set_value();
  EXPECT_EQ(Delivered().size(), 1u);
}

// A job of the worker that throws ends neither the program nor the worker:
// it is reported, and the messages asked for after it still go out.
TEST_F(MidiOutput, AJobThatThrowsOnTheWorkerLeavesTheLaterMessagesGoingOut) {
  int reported = 0;
  platform::SetUnhandledExceptionHandler([&](const QString&, const QString&) { ++reported; });
  EXPECT_EQ(MidiLinkNoteOn(0, 60, 1, 100), 0);
  // Queued between two sends, so the second one arrives only if the worker outlives the exception.
  MidiJobs::Post([] { throw std::runtime_error("a send failed"); });
  EXPECT_EQ(MidiLinkNoteOff(0, 60, 1), 0);
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Synth A", {0x90, 0x3C, 0x64}}, {"Synth A", {0x80, 0x3C, 0x00}}}));
  // Read after Delivered() has let the worker finish, so the throwing job has already run.
  EXPECT_EQ(reported, 1);
}

TEST_F(MidiOutput, AMessageKeepsItsDestinationWhenTheListIsReadAgain) {
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  // Holds the worker, so that both messages below are still waiting when the list changes.
  MidiJobs::Post([gate] { gate.wait(); });
  // Asked for with the old list: index 0 "Synth A", index 2 "Lights".
  EXPECT_EQ(MidiLinkNoteOn(0, 60, 1, 100), 0);
  EXPECT_EQ(MidiLinkSendCtlMsg(2, 1, 1, 1), 0);
  // The device is unplugged and plugged in again; another takes position 2.
  MidiSystem::Virtual::RemoveDestination(synthA);
  // After the removal "Synth B" and "Lights" are 0 and 1, so "Synth C" becomes 2 and the returning
  // "Synth A" 3.
  MidiSystem::Virtual::AddDestination(QStringLiteral("Synth C"));
  MidiSystem::Virtual::AddDestination(QStringLiteral("Synth A"));
  // Has to return while the worker is still held, or the test would never reach the release.
  MidiLinkInitialize();
  EXPECT_EQ(MidiLinkGetMidiDestinationName(2), QStringLiteral("Synth C"));
  release.set_value();
  // The destination is settled when the send is asked for. Looked up by index only now, the note
  // would go to "Synth B" and the controller to "Synth C".
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Synth A", {0x90, 0x3C, 0x64}}, {"Lights", {0xB0, 0x01, 0x01}}}));
}

TEST_F(MidiOutput, ResetSendsControllerResetOnEveryChannel) {
  EXPECT_EQ(MidiLinkReset(1), 0);
  const std::vector<Sent> sent = Delivered();
  ASSERT_EQ(sent.size(), 16u);
  // Controller 0x79 is Reset All Controllers; it goes out once per channel, in channel order.
  for (int c = 0; c < 16; ++c) EXPECT_EQ(sent[size_t(c)], (Sent{"Synth B", {quint8(0xB0 + c), 0x79, 0x00}}));
}

TEST_F(MidiOutput, PanicMessagesGoToTheSongDestination) {
  MIDIPlayer::MIDIFileDestination = 2;
  MIDIPlayer::SendAllMIDINotesOff();
  const std::vector<Sent> off = Delivered();
  ASSERT_EQ(off.size(), 2048u);
  // 16 channels times 128 notes make 2,048 messages, channel by channel: i = 130 is note 2 on the
  // second channel, {0x81, 2, 0}.
  for (size_t i = 0; i < off.size(); ++i)
    ASSERT_EQ(off[i], (Sent{"Lights", {quint8(0x80 + i / 128), quint8(i % 128), 0}})) << i;

  MIDIPlayer::SendMIDIChannelResets();
  const std::vector<Sent> resets = Delivered();
  ASSERT_EQ(resets.size(), 16u);
  EXPECT_EQ(resets.front(), (Sent{"Lights", {0xB0, 0x79, 0x00}}));
  EXPECT_EQ(resets.back(), (Sent{"Lights", {0xBF, 0x79, 0x00}}));

  // Before the first song every channel is at full level (127 at 80 %: 101),
  // and a song that is only buffered changes nothing.
  auto song = std::make_shared<MIDIPlayer::ParsedSong>();
  // Gives each channel its own volume, 0 to 105, so that mixed-up channels would show.
  for (size_t k = 0; k < 16; ++k) song->ChannelVolume[k] = qint32(k * 7);
  for (bool buffered : {false, true}) {
    if (buffered) MIDIPlayer::PublishBufferedSong(song);
    MIDIPlayer::SetMIDIChannelVolumes(80);
    const std::vector<Sent> volumes = Delivered();
    ASSERT_EQ(volumes.size(), 16u);
    // 127 * 80 / 100 is 101.6, cut and not rounded to 101, which is 0x65.
    for (int c = 0; c < 16; ++c) EXPECT_EQ(volumes[size_t(c)], (Sent{"Lights", {quint8(0xB0 + c), 0x07, 0x65}}));
  }
  // Once live, the song's channel volumes, scaled.
  MIDIPlayer::SwitchBuffer();
  MIDIPlayer::SetMIDIChannelVolumes(80);
  // Cut down here too: the second channel has 7 * 8 / 10 = 5, the last 105 * 8 / 10 = 84.
  const std::vector<Sent> volumes = Delivered();
  ASSERT_EQ(volumes.size(), 16u);
  for (size_t k = 0; k < 16; ++k)
    EXPECT_EQ(volumes[k], (Sent{"Lights", {quint8(0xB0 + k), 0x07, quint8(k * 7 * 8 / 10)}})) << k;

  // Without a song destination all three calls must do nothing.
  MIDIPlayer::MIDIFileDestination = -1;
  MIDIPlayer::SendAllMIDINotesOff();
  MIDIPlayer::SendMIDIChannelResets();
  MIDIPlayer::SetMIDIChannelVolumes(80);
  EXPECT_TRUE(Delivered().empty());
}

TEST_F(MidiOutput, SongDestinationIsFoundByNameWithoutRegardToCase) {
  GlobalMethods::SetupMIDIDestinations();
  PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("synth b"));
  MIDIPlayer::SetMIDIFileDestination();
  EXPECT_EQ(MIDIPlayer::MIDIFileDestination, 1);
  EXPECT_TRUE(MIDIPlayer::SendMIDIPreEventsFlag);
  EXPECT_TRUE(MIDIPlayer::SendMIDINotesOffFlag);
  PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("QuickTime Audio"));
  MIDIPlayer::SetMIDIFileDestination();
  // A name that matches no destination clears the earlier index 1 instead of leaving it in use.
  EXPECT_EQ(MIDIPlayer::MIDIFileDestination, -1);
}

TEST_F(MidiOutput, ResetMIDISystemSeesDestinationsThatCameAndWent) {
  GlobalMethods::SetupMIDIDestinations();
  PrefsStore::SetPrefString(QStringLiteral("MIDIFileDestination"), QStringLiteral("Lights"));
  MIDIPlayer::SetMIDIFileDestination();
  ASSERT_EQ(MIDIPlayer::MIDIFileDestination, 2);
  // "Lights" moves from index 2 to 1, but MidiLink's list still has it at 2 until the reset reads
  // the destinations again.
  MidiSystem::Virtual::RemoveDestination(synthA);  // unplugged since start-up
  MIDIPlayer::ResetMIDISystem();
  const std::vector<Sent> sent = Delivered();
  // 2,048 note-offs, 16 resets, then 16 resets to the destination found again.
  ASSERT_EQ(sent.size(), 2048u + 16u + 16u);
  EXPECT_EQ(sent[2048], (Sent{"Lights", {0xB0, 0x79, 0x00}}));
  EXPECT_EQ(sent.back(), (Sent{"Lights", {0xBF, 0x79, 0x00}}));
  // The index is looked up again by name, so the song output follows "Lights" to its new position.
  EXPECT_EQ(MIDIPlayer::MIDIFileDestination, 1);
  EXPECT_FALSE(GlobalMethods::DestinationDictionary.contains(QStringLiteral("Synth A")));
  EXPECT_TRUE(MidiLinkClientIsInitialized);
}

TEST_F(MidiOutput, ARefusedClientIsToldOnceAndLeavesMIDIOff) {
  testsupport::SetUpFailureRecorder told;
  // SetUp() already opened a client, so the refusal strikes on initializing again.
  MidiSystem::Virtual::RefuseClients(true);
  MidiLinkInitialize();
  EXPECT_FALSE(MidiLinkClientIsInitialized);
  EXPECT_EQ(MidiLinkGetNumberOfDestinations(), 3);  // the lists stay as they were
  // 0 means a valid index but no client, unlike -1 for a bad index and 1 for success.
  EXPECT_EQ(MidiLinkOpenMidiDestination(0), 0);
  CoreMIDI::CMInitMIDI();
  EXPECT_FALSE(CoreMIDI::IsSetUp());
  MidiLinkInitialize();
  MIDIPlayer::SendAllMIDINotesOffCM();  // must not fail without a song output
  // Told once, not once per attempt or per output, with the system's reason.
  EXPECT_EQ(told.errors, QStringList{"the MIDI system refused the client"});
  EXPECT_TRUE(Delivered().empty());
  MidiSystem::Virtual::RefuseClients(false);
}

// --- the song player's output ---------------------------------------------

class SongOutput : public MidiOutput {
 protected:
  // The base set-up must run first, since CMInitMIDI() reads the destinations it adds. The size is
  // asserted before element 1 is used, and a failure there keeps the test body from running.
  void SetUp() override {
    MidiOutput::SetUp();
    CoreMIDI::CMInitMIDI();
    ASSERT_EQ(CoreMIDI::realDestinations.size(), 3u);
    CoreMIDI::SetCurrentDest(CoreMIDI::realDestinations[1].Id);
    EXPECT_EQ(CoreMIDI::GetDeviceNames(CoreMIDI::realDestinations[1]), QStringLiteral("Synth B"));
  }
};

TEST_F(SongOutput, StampedMessagesLeaveAtTheirStamps) {
  // The virtual clock moves only when advanced, so every time below can be checked to the
  // nanosecond.
  const quint64 start = MidiSystem::HostTimeNs();
  CoreMIDI::SendNoteOn(60, 100, 9, start + 500000000ull);
  CoreMIDI::SendNoteOff(60, 9, start + 750000000ull);
  CoreMIDI::SendPgm(0, 5, 0);  // no stamp: at once
  CoreMIDI::SendChannelAT(15, 64, start + 500000000ull);
  // This list is not emptied by reading, so the sizes below add up: 1, 3, then 4.
  std::vector<Message> sent = MidiSystem::Virtual::Delivered();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Bytes, (Bytes{0xC0, 0x05}));
  EXPECT_EQ(sent[0].TimeNs, start);

  // One nanosecond short of the first stamp, so nothing more may leave yet; the next step reaches
  // it exactly.
  MidiSystem::Virtual::AdvanceClock(499999999ull);
  EXPECT_EQ(MidiSystem::Virtual::Delivered().size(), 1u);
  MidiSystem::Virtual::AdvanceClock(1ull);
  sent = MidiSystem::Virtual::Delivered();
  ASSERT_EQ(sent.size(), 3u);
  // CoreMIDI counts channels from 0, unlike MidiLink: channel 9 gives 0x99.
  EXPECT_EQ(sent[1].Bytes, (Bytes{0x99, 0x3C, 0x64}));
  EXPECT_EQ(sent[1].TimeNs, start + 500000000ull);
  EXPECT_EQ(sent[2].Bytes, (Bytes{0xDF, 0x40}));  // same stamp: asked-for order
  MidiSystem::Virtual::AdvanceClock(250000000ull);
  sent = MidiSystem::Virtual::Delivered();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[3].Bytes, (Bytes{0x89, 0x3C, 0x00}));
  EXPECT_EQ(sent[3].TimeNs, start + 750000000ull);
  EXPECT_EQ(sent[3].Destination, QStringLiteral("Synth B"));
}

TEST_F(SongOutput, MessageBytesAndRangeChecks) {
  // The low seven bits come first, so 0 and 64 stand for 64 * 128 = 8192, the centre of the wheel.
  CoreMIDI::SendPitchWheel(2, 0, 64);
  CoreMIDI::SendPolyAfterTouch(1, 60, 3);
  CoreMIDI::SendCtlMsg(16, 7, 100);   // channel out of range
  CoreMIDI::SendNoteOn(128, 1, 0);    // note out of range
  CoreMIDI::SendPgm(-1, 1);
  CoreMIDI::SendReset();
  const std::vector<Sent> sent = Delivered();
  // Two valid messages and 16 resets; the three calls with a value out of range add nothing.
  ASSERT_EQ(sent.size(), 18u);
  EXPECT_EQ(sent[0], (Sent{"Synth B", {0xE2, 0x00, 0x40}}));
  EXPECT_EQ(sent[1], (Sent{"Synth B", {0xA1, 0x3C, 0x03}}));
  for (int c = 0; c < 16; ++c) EXPECT_EQ(sent[size_t(2 + c)], (Sent{"Synth B", {quint8(0xB0 + c), 0x79, 0x00}}));
}

TEST_F(SongOutput, AllNotesOffThroughTheSongOutput) {
  MIDIPlayer::SendAllMIDINotesOffCM();
  const std::vector<Sent> sent = Delivered();
  // Two full rounds of 2,048 note-offs, then one reset per channel. Message 2,048 starts again at
  // note 0 on the first channel, hence the remainder below.
  ASSERT_EQ(sent.size(), 4096u + 16u);
  for (size_t i = 0; i < 4096; ++i)
    ASSERT_EQ(sent[i], (Sent{"Synth B", {quint8(0x80 + (i % 2048) / 128), quint8(i % 128), 0}})) << i;
  EXPECT_EQ(sent[4096], (Sent{"Synth B", {0xB0, 0x79, 0x00}}));
}

TEST_F(SongOutput, PreEventsResendEarlierControllersAndPrograms) {
  MIDIPlayer::SendMIDIPreEvents(5, 50);  // no live song yet
  EXPECT_TRUE(Delivered().empty());
  auto song = std::make_shared<MIDIPlayer::ParsedSong>();
  // The lists run in parallel: one index describes one event in all of them, and they must have
  // the same length. Index 0 is a filler, with events from 1 on.
  song->MIDIClock = {0, 0, 10, 20, 30, 40};
  song->EventType = {0, 2, 4, 5, 4, 7};
  song->Channels = {0, 3, 3, 3, 3, 3};
  song->MIDIParam1 = {0, 60, 7, 5, 64, 0};
  song->MIDIParam2 = {0, 100, 100, 0, 127, 64};
  MIDIPlayer::PublishBufferedSong(song);
  MIDIPlayer::SwitchBuffer();
  // Nothing comes before event 1, and index 0 is only the filler, so neither call sends anything.
  MIDIPlayer::SendMIDIPreEvents(1, 50);
  MIDIPlayer::SendMIDIPreEvents(0, 50);
  EXPECT_TRUE(Delivered().empty());
  MIDIPlayer::SendMIDIPreEvents(5, 50);
  // Of the events before index 5, types 4 and 5 go out again as controllers and programs, and the
  // type 2 event is left out. Channel 3 becomes 2 in the status byte. Only controller 7 is scaled,
  // 100 * 50 / 100 = 50 or 0x32; controller 64 keeps its 127.
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Synth B", {0xB2, 0x07, 0x32}},
                                            {"Synth B", {0xC2, 0x05}},
                                            {"Synth B", {0xB2, 0x40, 0x7F}}}));
}

// --- the ALSA sequencer, where the machine has one --------------------------

TEST(AlsaSequencer, ClientListsDestinationsAndSends) {
  if (!QFileInfo::exists(QStringLiteral("/dev/snd/seq"))) GTEST_SKIP() << "no /dev/snd/seq on this machine";
  // Chosen in the program, so that the environment cannot direct the test to another system.
  MidiSystem::SelectBackend(MidiSystem::Backend::Alsa);
  QString error;
  std::unique_ptr<MidiSystem::Client> client = MidiSystem::OpenClient(QStringLiteral("Quorvane"), &error);
  ASSERT_NE(client, nullptr) << error.toStdString();
  for (const MidiSystem::Endpoint& e : client->Destinations()) {
    EXPECT_TRUE(e.Name.contains(QStringLiteral(": "))) << e.Name.toStdString();
    EXPECT_TRUE(e.Id.contains(QLatin1Char(':')));
  }
  const std::vector<MidiSystem::Endpoint> list = client->Destinations();
  // A sequencer without destinations is no failure; the sends are then left out.
  if (!list.empty()) {
    // Through the kernel's loop-back client when there is one, else the first port.
    MidiSystem::Endpoint target = list.front();
    for (const auto& e : list)
      if (e.Name.startsWith(QStringLiteral("Midi Through"))) target = e;
    EXPECT_TRUE(client->Send(target.Id, {0xB0, 0x79, 0x00}, 0));
    // Stamped 100 ms ahead. Only the acceptance of the two sends is checked, not their arrival.
    EXPECT_TRUE(client->Send(target.Id, {0xB0, 0x79, 0x00}, MidiSystem::HostTimeNs() + 100000000ull));
  }
  // An id that cannot be read as an address makes the send return false.
  EXPECT_FALSE(client->Send(QStringLiteral("not an address"), {0xB0, 0x79, 0x00}, 0));
}

}  // namespace
