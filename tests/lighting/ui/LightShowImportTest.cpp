// Lights > Import MIDI Track in the light-show editor: a channel of a MIDI
// file the test writes becomes light events with markers on the time line.
#include <QDir>

#include "tests/lighting/ui/LightShowEditorFixture.h"
#include "tests/support/midi/SmfWriter.h"
#include "platform/widgets/ListBox.h"

namespace {

using Events = std::multimap<quint32, QByteArray>;

QByteArray Msg(const char* hex) { return QByteArray::fromHex(hex); }

class LightShowImport : public LightShowEditorFixture {
 protected:
  // A MIDI file of a millisecond a tick; its path.
  QString MidiFile(Events events) {
    events.emplace(0, testsupport::Tempo(1000000));
    return testsupport::WriteFile("Cues.mid", testsupport::SmfOf(events, 1000));
  }
  QStringList Alerts() const {
    QStringList alerts;
    for (const auto& shown : responder->shown)
      if (shown.window == "GeneralAlertBox") alerts << shown.texts.join(" / ");
    return alerts;
  }
};

TEST_F(LightShowImport, AChannelsControlChangesBecomeEventsOfTheMatchingLightChannel) {
  // Channel 2 is the fog machine: a MIDI control device at address 7.
  ConfigStore::SetConfigString("Device2", "Fog & Haze");
  ConfigStore::SetConfigString("Channel2", "7");
  ConfigStore::SetConfigString("Device1", "Dimmer");
  ASSERT_TRUE(Open());
  PlaceEvents({{1.02, Event("Look", 1.02, {{0, "255"}})}});
  const QString file = MidiFile({{1000, Msg("B0077F")},    // fog on, near "Look": merged into it
                                 {1050, Msg("B00700")},    // fog off: "Look" has its value, a new event
                                 {2000, Msg("B00840")},    // another controller: no channel
                                 {2500, Msg("B1077F")}});  // another MIDI channel
  responder->files.push_back(file);
  responder->answers.push_back("OK");
  ASSERT_TRUE(editor->HandleMenuCommand("LightsImportMIDITrack", 0));

  EXPECT_EQ(editor->LightImportChannel, 1);
  timeline::TimelineRows& rows = *editor->Rows();
  ASSERT_EQ(rows.RowCount(), 2);
  EXPECT_EQ(rows.Cell(0, 0), "Look+7");
  EXPECT_EQ(rows.Cell(0, 2), "255");
  EXPECT_EQ(rows.Cell(0, 3), "127C");
  EXPECT_EQ(rows.Cell(1, 0), "CtlMsg7");
  EXPECT_EQ(rows.Cell(1, 1), "00:00:01:050");
  EXPECT_EQ(rows.Cell(1, 3), "0C");
  EXPECT_EQ(rows.Cell(1, 2), "999");
  EXPECT_EQ(rows.Cell(1, 35), "0");
  // Every event has its own marker; the show is changed; nothing reached the lights.
  EXPECT_EQ(rows.MarkerCount(), 2);
  EXPECT_NE(rows.MarkerOfRow(0), rows.MarkerOfRow(1));
  EXPECT_TRUE(editor->WindowNeedsSaving);
  EXPECT_TRUE(lights.writes.empty());
  EXPECT_TRUE(lights.midi.empty());
  EXPECT_EQ(editor->TimeCodeList->RowCount(), 2);
}

TEST_F(LightShowImport, ACancelledChoiceOrAFileThatIsNoMIDIFileChangesNothing) {
  ConfigStore::SetConfigString("Device2", "Fog & Haze");
  ConfigStore::SetConfigString("Channel2", "7");
  ASSERT_TRUE(Open());
  const QString file = MidiFile({{1000, Msg("B0077F")}});
  // The file dialog cancelled, then the channel dialog.
  responder->files.push_back(std::nullopt);
  editor->ImportMIDILightTrack();
  responder->files.push_back(file);
  responder->answers.push_back("Cancel");
  editor->ImportMIDILightTrack();
  EXPECT_EQ(editor->LightImportChannel, 0);
  // A file that is no MIDI file.
  responder->files.push_back(testsupport::WriteFile("Not.mid", "not a MIDI file"));
  editor->ImportMIDILightTrack();
  EXPECT_EQ(Alerts(),
            QStringList{"Invalid MIDI File! / The file Not.mid is either damaged, missing, or of the wrong format."});
  EXPECT_EQ(editor->Rows()->RowCount(), 0);
  EXPECT_FALSE(editor->WindowNeedsSaving);
}

}  // namespace
