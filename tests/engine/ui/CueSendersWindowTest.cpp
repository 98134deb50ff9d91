// The main window's single cues: the ending cues of the playing row when its
// song stops, and the pedal cues of a slot, through the light sender on the
// hand clock, the Virtual MIDI destinations and the recording key sender.
#include <gtest/gtest.h>

#include <vector>

#include "engine/PedalCueTables.h"
#include "lighting/LightFades.h"
#include "lighting/LightFrames.h"
#include "lighting/LightOutputState.h"
#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "platform/Clock.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/RecordingKeySender.h"
#include "tests/support/TestSupport.h"
#include "tests/support/lighting/RecordingLightOutput.h"
#include "tests/support/midi/DeliveredMessages.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/mainwindow/RunWindow.h"

using GlobalMethods::LightChangeStartTime;
using GlobalMethods::LightEndValue;
using GlobalMethods::LightSpeed;
using GlobalMethods::LightStartValue;
using GlobalMethods::PedalCues;
using testsupport::RecordingKeySender;
using testsupport::Sent;
using Step = RecordingKeySender::Step;

namespace {

// The serial frames of one pass with channel c at values[c - 1] (address c).
QByteArray Pass(const std::vector<int>& values) {
  QByteArray frames;
  for (int c = 1; c <= 32; ++c) frames += LightFrames::SerialLightFrame(c, values[c - 1], true);
  return frames;
}

std::vector<int> AllAt(int value) { return std::vector<int>(32, value); }

class CueSendersWindowTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    clock = &platform::Clock::InstallHandClock(0);
    for (int i = 1; i <= 32; ++i) app.Channel[i] = i;
    GlobalMethods::FootControllerHasLumivexCard = true;
    MidiSystem::Virtual::AddDestination("Synth");
    MidiLink::MidiLinkInitialize();
    GlobalMethods::SetupMIDIDestinations();
    keys.running = {"Editor"};

    // The three cue files of a song's end.
    QByteArray scene = "Channels=32\r";
    for (int c = 1; c <= 32; ++c) scene += (c == 5 ? QByteArray("999") : QByteArray::number(10 + c)) + "\r";
    for (int c = 1; c <= 32; ++c) scene += (c == 2 ? "4" : "0") + QByteArray("\r");
    scene += "3\r";
    sceneFile = testsupport::WriteFile("Cues/End.scn", scene);
    // A program change, a note on and a control change.
    QByteArray event = "1\rSynth\r15\r0\r0\r3\rSynth\r0\r60\r100\r2\rsynth\r0\r7\r90\r";
    for (int k = 3; k < 6; ++k) event += "0\rNone Selected\r0\r0\r0\r";
    eventFile = testsupport::WriteFile("Cues/End.mev", event + "2\r");
    hotkeyFile = testsupport::WriteFile("Cues/End.htk", "QRVNHotkeySequenceV1\rEditor\rMain\rs\rYES\r");
  }

  // A row whose three ending cells hold these texts.
  void AddRow(const QString& scene, const QString& event, const QString& hotkey) {
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = "Song";
    cells[PlaylistRow::LightSceneEnding] = scene;
    cells[PlaylistRow::MIDIEventEnding] = event;
    cells[PlaylistRow::HotkeyEventEnding] = hotkey;
    window->Playlist->AddRow(cells);
  }
  static QString Ref(const QString& path) { return MakeSavedFileReference(platform::FolderItem(path)); }

  // Channel 1 fading from 0 to 200 over 10 s, the sender running, 5 s in.
  void HalfwayFade() {
    PedalCues().LightScene[1].fill("200");
    PedalCues().LightSceneSpeed[1].fill("10");
    window->SendLightScene(1);
    clock->AdvanceMilliseconds(5005);
    ASSERT_EQ(window->LightshowSender->Mode(), platform::Timer::ModeMultiple);
    ASSERT_EQ(recording.writes.back(), Pass(AllAt(100)));
  }

  static std::vector<Step> KeysOfTheEndingHotkey() {
    return {RecordingKeySender::Activated("Editor"), RecordingKeySender::Pressed(0x01),
            RecordingKeySender::SelfActivated()};
  }
  static std::vector<Sent> MessagesOfTheEndingEvent() { return {{"Synth", {0xCF, 0x00}}, {"Synth", {0xB0, 7, 90}}}; }

  platform::HandClock* clock = nullptr;
  testsupport::RecordingLightOutput recording;
  RecordingKeySender keys;
  QString sceneFile, eventFile, hotkeyFile;
};

TEST_F(CueSendersWindowTest, EachEndingCueOfThePlayingRowFires) {
  AddRow("", "", "");
  AddRow(Ref(sceneFile), Ref(eventFile), Ref(hotkeyFile));
  window->Show.SetPlayingRow(1);
  window->SendEndingEvents();

  // The note on is not sent; channel 15 goes out as 16, program 0 as 0.
  EXPECT_EQ(testsupport::Delivered(), MessagesOfTheEndingEvent());
  EXPECT_EQ(keys.Steps(), KeysOfTheEndingHotkey());
  EXPECT_EQ(window->LightshowSender->Mode(), platform::Timer::ModeMultiple);
  EXPECT_EQ(window->LightshowSender->Period(), 35);
  EXPECT_EQ(LightEndValue[1], 11);
  EXPECT_EQ(LightEndValue[2], 12);
  EXPECT_EQ(LightSpeed[2], 4);
  EXPECT_EQ(LightEndValue[5], 0) << "999 keeps the target it had";

  // The first pass goes out with the scene, before the clock moves: every
  // channel but the fading one stands at its target.
  std::vector<int> expected;
  for (int c = 1; c <= 32; ++c) expected.push_back(c == 5 ? 0 : 10 + c);
  expected[1] = 0;  // channel 2 has just begun its 4 s fade from 0
  ASSERT_FALSE(recording.writes.empty());
  EXPECT_EQ(recording.writes.back(), Pass(expected));
  // The next, a period later, sends only the fading channel.
  clock->AdvanceMilliseconds(35);
  EXPECT_EQ(recording.writes.back(), QByteArray("002000*"));
}

TEST_F(CueSendersWindowTest, NoPlayingRowFiresNothingAndLeavesTheFadesAlone) {
  AddRow(Ref(sceneFile), Ref(eventFile), Ref(hotkeyFile));
  window->Playlist->SetListIndex(0);
  HalfwayFade();
  for (int playing : {-2, -1}) {
    window->Show.SetPlayingRow(playing);
    window->SendEndingEvents();
  }
  EXPECT_EQ(LightStartValue[1], 0);
  EXPECT_EQ(LightEndValue[1], 200);
  EXPECT_EQ(LightSpeed[1], 10);
  EXPECT_EQ(LightChangeStartTime[1], 0.0);
  EXPECT_TRUE(testsupport::Delivered().empty());
  EXPECT_TRUE(keys.Steps().empty());
  clock->AdvanceMilliseconds(35);
  EXPECT_EQ(recording.writes.back(), Pass(AllAt(100))) << "the fade goes on";
}

TEST_F(CueSendersWindowTest, EmptyCellsOnlyCutTheRunningFadesShort) {
  AddRow("", "", "");
  HalfwayFade();
  window->Show.SetPlayingRow(0);
  window->SendEndingEvents();
  EXPECT_TRUE(testsupport::Delivered().empty());
  EXPECT_TRUE(keys.Steps().empty());
  clock->AdvanceMilliseconds(35);
  EXPECT_EQ(recording.writes.back(), Pass(AllAt(200))) << "every fade jumps to its target";
}

TEST_F(CueSendersWindowTest, NoSceneDoesNotStartTheLightSender) {
  AddRow("", "", "");
  window->Show.SetPlayingRow(0);
  window->SendEndingEvents();
  EXPECT_EQ(window->LightshowSender->Mode(), platform::Timer::ModeOff);
  clock->AdvanceMilliseconds(100);
  EXPECT_TRUE(recording.writes.empty());
}

TEST_F(CueSendersWindowTest, ACueThatCannotFireDoesNotStopTheOthers) {
  const QString folder = testsupport::TestHome() + "/Cues";
  const QString missing = Ref(testsupport::TestHome() + "/Cues/Gone.scn");
  const QString shortEvent = Ref(testsupport::WriteFile("Cues/Short.mev", QByteArray("1\rSynth\r0\r5\r0\r").repeated(5) + "0\rNone Selected\r0\r0"));
  const QString otherHeader = Ref(testsupport::WriteFile("Cues/Other.htk", "QRVNHotkeySequenceV0\rEditor\rMain\rs\rYes\r"));
  const struct {
    const char* name;
    QString scene, event, hotkey;
    bool sceneFires, eventFires, hotkeyFires;
  } cases[] = {
      {"a scene that is gone", missing, Ref(eventFile), Ref(hotkeyFile), false, true, true},
      // Only the stored reference counts: no path, no search, no question.
      {"a scene named by its path", sceneFile, Ref(eventFile), Ref(hotkeyFile), false, true, true},
      {"a scene cell naming a folder", Ref(folder), Ref(eventFile), Ref(hotkeyFile), false, true, true},
      {"a MIDI event that is no reference", Ref(sceneFile), "not a reference!", Ref(hotkeyFile), true, false, true},
      {"a MIDI event of 29 lines", Ref(sceneFile), shortEvent, Ref(hotkeyFile), true, false, true},
      {"a hotkey with another header", Ref(sceneFile), Ref(eventFile), otherHeader, true, true, false},
      {"a hotkey that is a scene", Ref(sceneFile), Ref(eventFile), Ref(sceneFile), true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->Playlist->DeleteAllRows();
    AddRow(c.scene, c.event, c.hotkey);
    window->Show.SetPlayingRow(0);
    window->LightshowSender->SetMode(platform::Timer::ModeOff);
    LightEndValue[1] = 77;
    keys.ClearSteps();
    window->SendEndingEvents();
    EXPECT_EQ(window->LightshowSender->Mode() == platform::Timer::ModeMultiple, c.sceneFires);
    EXPECT_EQ(LightEndValue[1], c.sceneFires ? 11 : 77);
    EXPECT_EQ(testsupport::Delivered(), c.eventFires ? MessagesOfTheEndingEvent() : std::vector<Sent>{});
    EXPECT_EQ(keys.Steps(), c.hotkeyFires ? KeysOfTheEndingHotkey() : std::vector<Step>{});
  }
  EXPECT_TRUE(responder->shown.empty()) << "every failure is silent";
}

TEST_F(CueSendersWindowTest, APedalFiresItsSlotsScene) {
  // Every channel fades over 2 s, so each pass sends all of them.
  PedalCues().LightScene[7].fill("999");
  PedalCues().LightSceneSpeed[7].fill("2");
  PedalCues().LightScene[7][1] = "255";
  PedalCues().LightScene[7][3] = "40";
  window->SendLightScene(7);
  EXPECT_EQ(window->LightshowSender->Mode(), platform::Timer::ModeMultiple);
  EXPECT_EQ(window->LightshowSender->Period(), 35);
  // The first pass leaves with the press, every fade at its start.
  ASSERT_FALSE(recording.writes.empty());
  std::vector<int> expected = AllAt(0);
  EXPECT_EQ(recording.writes.back(), Pass(expected));
  clock->AdvanceMilliseconds(1015);  // 29 ticks: 1.015 s of the 2 s fade
  expected[0] = 129;  // 255 x 1.015 / 2, the fraction dropped
  expected[2] = 20;
  EXPECT_EQ(recording.writes.back(), Pass(expected));
  clock->AdvanceMilliseconds(1050);
  expected[0] = 255;
  expected[2] = 40;
  EXPECT_EQ(recording.writes.back(), Pass(expected));

  // A slot outside the twelve starts nothing.
  window->LightshowSender->SetMode(platform::Timer::ModeOff);
  window->SendLightScene(13);
  EXPECT_EQ(window->LightshowSender->Mode(), platform::Timer::ModeOff);
}

// A scene that fades every channel down from the 255 the scene before left
// it at: on a clock that moves while the program works, the pass that leaves
// with the scene still has every channel at 255, not a step below.
TEST_F(CueSendersWindowTest, AScenesFirstPassSendsItsFadesStartsExactly) {
  QByteArray down = "Channels=32\r";
  for (int c = 1; c <= 32; ++c) down += "0\r";
  for (int c = 1; c <= 32; ++c) down += "10\r";
  down += "3\r";
  const platform::FolderItem downFile(testsupport::WriteFile("Cues/Down.scn", down));
  PedalCues().LightScene[5].fill("0");
  PedalCues().LightSceneSpeed[5].fill("10");
  const struct {
    const char* writer;
    std::function<void()> fire;
  } cases[] = {
      {"a pedal's scene", [&] { window->SendLightScene(5); }},
      {"the song's ending scene", [&] { window->SendLightSceneFromFile(downFile); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.writer);
    PedalCues().LightScene[6].fill("255");
    PedalCues().LightSceneSpeed[6].fill("0");
    window->SendLightScene(6);
    clock->AdvanceMilliseconds(100);
    ASSERT_EQ(recording.writes.back(), Pass(AllAt(255)));
    clock->MoveOnEachReading(1);
    c.fire();
    clock->MoveOnEachReading(0);
    EXPECT_EQ(recording.writes.back(), Pass(AllAt(255)));
    clock->AdvanceMilliseconds(1020);
    EXPECT_EQ(recording.writes.back(), Pass(AllAt(229))) << "229.1 at the pass of 1,015 ms";
  }
}

TEST_F(CueSendersWindowTest, APedalSendsItsSlotsMIDIEventAndHotkey) {
  const QStringList event{"1", "Synth", "0", "5", "0",   "2", "None Selected", "0", "7", "1",
                          "2", "Synth", "9", "7", "127", "3", "Synth",         "0", "60", "1"};
  for (int k = 1; k <= 33; ++k) PedalCues().MIDIEventPedal[2][k] = k <= event.size() ? event[k - 1] : QString();
  window->SendMIDISequence(2);
  EXPECT_EQ(testsupport::Delivered(), (std::vector<Sent>{{"Synth", {0xC0, 5}}, {"Synth", {0xB9, 7, 127}}}));
  window->SendMIDISequence(3);  // an empty slot
  EXPECT_TRUE(testsupport::Delivered().empty());

  PedalCues().HotKeyWindow[2] = "editor";
  PedalCues().Hotkey[2] = "s";
  PedalCues().HotkeyReturn[2] = false;
  window->SendHotkey(2);
  EXPECT_EQ(keys.Steps(), (std::vector<Step>{RecordingKeySender::Activated("editor"), RecordingKeySender::Pressed(0x01)}));
}

// A hotkey's keys go out on the key worker: the pedal's call returns while
// the target is still on its way to the front, and the fades go on.
TEST_F(CueSendersWindowTest, AHotkeyWhoseTargetIsSlowToComeForwardHoldsUpNeitherThePedalNorTheLights) {
  testsupport::BlockingKeySender slow;
  slow.running = {"Editor"};
  PedalCues().HotKeyWindow[4] = "Editor";
  PedalCues().Hotkey[4] = "s";
  PedalCues().HotkeyReturn[4] = false;
  PedalCues().LightScene[1].fill("200");
  PedalCues().LightSceneSpeed[1].fill("10");
  window->SendLightScene(1);
  window->SendHotkey(4);
  ASSERT_TRUE(slow.WaitUntilBlocked()) << "the pedal's hotkey came back only once its target was in front";

  clock->AdvanceMilliseconds(5005);
  EXPECT_EQ(recording.writes.back(), Pass(AllAt(100))) << "the light sender ran on";
  EXPECT_EQ(slow.StepsSoFar(), std::vector<Step>{RecordingKeySender::Activated("Editor")});

  slow.Release();
  EXPECT_EQ(slow.Steps(), (std::vector<Step>{RecordingKeySender::Activated("Editor"), RecordingKeySender::Pressed(0x01)}));
  EXPECT_FALSE(slow.TimedOut());
}

}  // namespace
