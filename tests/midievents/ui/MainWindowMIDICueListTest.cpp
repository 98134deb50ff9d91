// The main window's MIDI cue list: a song's sequence file read into it as the
// song's loading reads it, and the engine's move to each row sending that
// row's MIDI.
#include <gtest/gtest.h>

#include "engine/CueReadAhead.h"
#include "engine/ShowCueList.h"
#include "midievents/MIDISequenceFile.h"
#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/mainwindow/RunWindow.h"

// Registers two virtual MIDI destinations, builds the main window and fills its cue list from a
// fixture sequence file, then selects each row and compares what the destinations received.
// Reading and filling are separate steps: ReadCueFile returns rows with an outcome, and Assign
// hands them to the list. Selection is what triggers sending, and the sends are finished by
// MidiLink's pending jobs, so the delivered messages are read after those jobs are done.
TEST(MainWindowMIDICueList, ASongsSequenceLoadsAndSendsAsItsRowsAreSelected) {
  auto responder = testsupport::ScriptedResponder::Install();
  MidiSystem::Virtual::AddDestination(QStringLiteral("Synth A"));
  MidiSystem::Virtual::AddDestination(QStringLiteral("Synth B"));
  MidiLink::MidiLinkInitialize();
  GlobalMethods::SetupMIDIDestinations();

  RunWindow w;
  MIDICueList* list = w.MIDIEventSequence;
  ASSERT_NE(list, nullptr);
  // Nothing shows the rows: the window holds no widget of them.
  EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("MIDIEventSequence")), nullptr);

  const CueFileRows rows = ReadCueFile(
      CueFileKind::MIDIEvents, platform::FolderItem(testsupport::TestFixture("midievents/sequences/Show.mds")));
  ASSERT_EQ(rows.outcome, CueFileOutcome::Read);
  list->Assign(rows.midiEvents);
  ASSERT_EQ(list->ListCount(), 3);
  EXPECT_EQ(list->TimeTexts()[0], "5.25");

  std::vector<std::pair<QString, std::vector<quint8>>> sent;
  // Goes through the list's own index, with no send call here, so the messages can come from
  // nothing but the selection.
  for (int row = 0; row < list->ListCount(); ++row) list->SetListIndex(row);
  // Delivered() is read after this wait; without it the comparison could run while messages are
  // still queued.
  MidiLink::WaitForPendingJobs();
  for (const MidiSystem::Virtual::Message& m : MidiSystem::Virtual::Delivered()) sent.emplace_back(m.Destination, m.Bytes);
  // Three rows give six messages, so a row can send several. Order across both destinations
  // counts, as does length: a program change has two bytes (C0 05), a note-on three (99 3C 7F:
  // channel 10, note 60, velocity 127).
  EXPECT_EQ(sent, (std::vector<std::pair<QString, std::vector<quint8>>>{{"Synth A", {0xC0, 0x05}},
                                                                        {"Synth B", {0xBF, 0x07, 0x64}},
                                                                        {"Synth A", {0x99, 0x3C, 0x7F}},
                                                                        {"Synth A", {0x89, 0x3C, 0x00}},
                                                                        {"Synth B", {0xB0, 0x40, 0x7F}},
                                                                        {"Synth A", {0x80, 0x0A, 0x00}}}));
}
