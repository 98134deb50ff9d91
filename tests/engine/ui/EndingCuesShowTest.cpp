// A song's ending cues (a light scene, a MIDI event, a hotkey) are read with
// its other cue files when its row is chosen and sent from memory when the
// song stops in a show: the scene's bytes reach the light line's far end,
// the event's messages their destination and the keys the key sender, and
// the stop goes to no file on the show's thread.
#include <gtest/gtest.h>

#include <vector>

#include "lighting/LightFrames.h"
#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/engine/ui/LightLineShow.h"
#include "tests/support/TestSupport.h"
#include "hotkeys/HotkeySender.h"
#include "platform/KeySender.h"
#include "tests/support/midi/DeliveredMessages.h"
#include "tests/support/windows/ScriptedResponder.h"

using testsupport::RecordingKeySender;
using testsupport::Sent;

namespace {

// The serial frames of one pass with channel c at 10 + c: the ending scene.
QByteArray ScenePass() {
  QByteArray frames;
  for (int c = 1; c <= 32; ++c) frames += LightFrames::SerialLightFrame(c, 10 + c, true);
  return frames;
}

class EndingCuesShowTest : public LightLineShow {
 protected:
  void SetUp() override {
    LightLineShow::SetUp();
    MidiSystem::Virtual::AddDestination("Synth");
    MidiLink::MidiLinkInitialize();
    GlobalMethods::SetupMIDIDestinations();
    keys.running = {"Editor"};
    // Every channel to 10 + its number at once (no fade-time lines).
    QByteArray scene = "Channels=32\r";
    for (int c = 1; c <= 32; ++c) scene += QByteArray::number(10 + c) + "\r";
    sceneFile = testsupport::WriteFile("Cues/End.scn", scene);
    QByteArray event = "2\rSynth\r0\r7\r90\r";
    for (int k = 1; k < 6; ++k) event += "0\rNone Selected\r0\r0\r0\r";
    eventFile = testsupport::WriteFile("Cues/End.mev", event + "2\r");
    hotkeyFile = testsupport::WriteFile("Cues/End.htk", "QRVNHotkeySequenceV1\rEditor\rMain\rs\rNo\r");
  }

  void GiveEndingCues(int row) {
    const auto ref = [](const QString& path) { return MakeSavedFileReference(platform::FolderItem(path)); };
    window->Playlist->SetCell(row, PlaylistRow::LightSceneEnding, ref(sceneFile));
    window->Playlist->SetCell(row, PlaylistRow::MIDIEventEnding, ref(eventFile));
    window->Playlist->SetCell(row, PlaylistRow::HotkeyEventEnding, ref(hotkeyFile));
  }

  // Runs the show, reading the light line as it goes.
  void RunReading(double seconds) {
    for (int i = 0; i < int(seconds * 1000 + 0.5); ++i) {
      Run(0.001);
      line += pty.ReadNow();
    }
  }

  QString sceneFile, eventFile, hotkeyFile;
  QByteArray line;
};

TEST_F(EndingCuesShowTest, TheEndingCuesGoOutFromMemoryWhenTheSongStops) {
  const struct Case {
    const char* name;
    const char* ending;  // of the song with the ending cues
    double seconds;      // its length
    bool stop;           // Stop pressed half a second in
    bool fires;          // whether its ending cues go out
    bool newVolume;      // the song's volume set while it plays
  } cases[] = {
      // The looper carries the song over into the next: it has not stopped.
      {"the song ends and the next one follows", "Off", 0.5, false, false, false},
      {"the song ends and the show stops", "On", 0.5, false, true, false},
      {"Stop", "On", 2.0, true, true, false},
      {"Stop after the song's volume was set", "On", 2.0, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->Playlist->DeleteAllRows();
    keys.ClearSteps();
    (void)testsupport::Delivered();
    line.clear();
    AddSong("Ends", c.ending, c.seconds);
    GiveEndingCues(0);
    AddSong("Next", "On", 1.0);
    window->Playlist->SetListIndex(0);
    RunReading(0.2);  // what choosing the row reads is read before Play
    window->PlayButtonPressed();
    ASSERT_TRUE(window->ShowIsRunning);
    RunReading(0.3);
    ASSERT_TRUE(keys.Steps().empty()) << "an ending cue went out before the song ended";
    if (c.newVolume) window->Playlist->SetCell(0, PlaylistRow::Vol, "80");
    std::string report;
    int calls = 0;
    {
      // From just before the song's stop until the show has left it.
      testsupport::FileCalls atTheStop;
      if (c.stop) window->StopButtonPressed();
      for (int ms = 0; ms < 2000 && window->ShowIsRunning && window->IndexOfPlayingSong == 0; ++ms) RunReading(0.001);
      atTheStop.Stop();
      report = atTheStop.Report();
      calls = atTheStop.Count();
    }
    EXPECT_NE(window->ShowIsRunning && window->IndexOfPlayingSong == 0, true) << "the song never ended";
    EXPECT_EQ(calls, 0) << "the show's thread went to the disk at the song's stop:\n" << report;
    RunReading(0.3);
    if (c.fires) {
      EXPECT_EQ(testsupport::Delivered(), (std::vector<Sent>{{"Synth", {0xB0, 7, 90}}}));
      EXPECT_EQ(keys.Steps(), (std::vector<RecordingKeySender::Step>{RecordingKeySender::Activated("Editor"),
                                                                     RecordingKeySender::Pressed(0x01)}));
    } else {
      EXPECT_EQ(testsupport::Delivered(), std::vector<Sent>());
      EXPECT_EQ(keys.Steps(), std::vector<RecordingKeySender::Step>());
    }
    line += pty.ReadAvailable(100);
    EXPECT_EQ(line.contains(ScenePass()), c.fires) << "the ending scene on the light line";
    if (window->ShowIsRunning) window->StopButtonPressed();
    RunReading(0.2);
  }
}

// While a show plays, nothing of a hotkey's is told in the middle of the
// stage: whatever fired it, a hotkey that cannot be sent, or whose target is
// not running, is told on the stage notice, which waits for nobody.
TEST_F(EndingCuesShowTest, DuringAShowEveryHotkeyMessageIsAStageNotice) {
  AddSong("Long", "On", 3.0);
  window->Playlist->SetListIndex(0);
  RunReading(0.2);
  window->PlayButtonPressed();
  RunReading(0.2);
  ASSERT_TRUE(window->ShowIsRunning);
  const struct Case {
    const char* name;
    const char* target;
    bool comesToTheFront;
    GlobalMethods::HotkeyFiredFrom from;
  } cases[] = {
      {"the target does not come to the front, from the stage", "Editor", false, GlobalMethods::HotkeyFiredFrom::Stage},
      {"the target does not come to the front, from the editor", "Editor", false,
       GlobalMethods::HotkeyFiredFrom::Editor},
      {"the target is not running, from the editor", "Absent", true, GlobalMethods::HotkeyFiredFrom::Editor},
      {"the target is not running, from the stage", "Gone", true, GlobalMethods::HotkeyFiredFrom::Stage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    responder->shown.clear();
    keys.activates = c.comesToTheFront;
    GlobalMethods::SendHotKeyOSX(c.target, "abc", false, c.from);
    platform::KeySender::WaitUntilIdle();
    RunReading(0.01);
    ASSERT_EQ(responder->shown.size(), 1u);
    EXPECT_EQ(responder->shown[0].window, "StageNotice");
    EXPECT_FALSE(responder->shown[0].modal);
    EXPECT_EQ(responder->shown[0].texts.value(0), QStringLiteral("The hotkey could not be sent to %1.").arg(c.target));
  }
  EXPECT_TRUE(window->ShowIsRunning);
}

}  // namespace
