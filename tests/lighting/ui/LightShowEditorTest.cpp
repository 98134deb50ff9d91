// The light-show editor window: its layout, the channel strips, the light
// configuration in them, what reaches the lights, and its life beside the
// main window.
#include <algorithm>
#include <map>

#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include "engine/ShowCueList.h"
#include "app/ui/WindowUtilities.h"
#include "lighting/DeviceValueTable.h"
#include "lighting/LightConfiguration.h"
#include "lighting/LightOutputState.h"
#include "tests/lighting/ui/LightShowEditorFixture.h"
#include "platform/MenuModel.h"
#include "platform/Timer.h"
#include "app/MainMenu.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "tests/support/MediaTestAudio.h"
#include "ui/controls/BevelButton.h"
#include "lighting/ui/DeviceEditor.h"
#include "timeline/ui/ProgressWheel.h"
#include "ui/mainwindow/EditorEntry.h"

using SliderValueHolder::SliderValues;

namespace {

using Sent = testsupport::RecordingLightOutput::MIDILight;

QStringList AlertsShown(const testsupport::ScriptedResponder& responder) {
  QStringList alerts;
  for (const auto& shown : responder.shown)
    if (shown.window == "GeneralAlertBox") alerts << shown.texts.join(" / ");
  return alerts;
}

const QString kDamaged = "The file is either damaged, missing, or of the wrong format.";

QRect At(const Window1& e, const QString& name) {
  const QWidget* w = e.Control(name);
  return w ? w->geometry() : QRect();
}

// ---- layout ----------------------------------------------------------------------

class LightShowEditorLayout : public LightShowEditorFixture {};

TEST_F(LightShowEditorLayout, AtTheDesignSizeEveryControlStandsWhereTheDesignPutsIt) {
  ASSERT_TRUE(Open());
  editor->SetContentSize(1280, 724);
  QApplication::processEvents();
  ASSERT_EQ(editor->Width(), 1280);
  ASSERT_EQ(editor->Height(), 724);
  const struct {
    const char* name;
    QRect rect;
  } controls[] = {
      {"LyricDisplay", {0, 0, 1085, 283}},
      {"WaveformCanvas1", {0, 283, 1085, 130}},
      {"EventTrack1", {0, 413, 1085, 30}},
      {"PlayButton", {0, 443, 30, 15}},
      {"ScrollBar1", {30, 443, 998, 15}},
      {"ZoomButton1", {1028, 443, 57, 15}},
      {"LightshowEditorToolbarFiller", {0, 458, 1085, 22}},
      {"TimeCodeList", {1084, 0, 196, 458}},
      {"AddToTimeCodeListButton", {1084, 458, 30, 22}},
      {"TimeCodeListActionButton", {1114, 458, 31, 22}},
      {"MIDIEdiorToolbarFiller11", {1145, 458, 135, 22}},
      {"SavedScenesList", {1084, 480, 196, 222}},
      {"AddMIDIEventButton", {1084, 702, 30, 22}},
      {"SceneActionButton", {1114, 702, 31, 22}},
      {"MarkerColorButton", {1145, 702, 25, 22}},
      {"MIDIEdiorToolbarFiller1", {1170, 702, 110, 22}},
      {"StaticText4", {6, 487, 42, 16}},
      {"StaticText5", {6, 506, 56, 16}},
      {"StaticText6", {6, 526, 66, 16}},
      {"SpeedText", {6, 593, 59, 16}},
      {"StaticText1", {6, 703, 45, 16}},
      {"SeparatingLine(0)", {0, 504, 1084, 2}},
      {"SeparatingLine(1)", {0, 523, 1084, 2}},
      {"SeparatingLine(2)", {0, 543, 1084, 2}},
      {"SeparatingLine(3)", {0, 611, 1084, 2}},
  };
  for (const auto& c : controls) EXPECT_EQ(At(*editor, c.name), c.rect) << c.name;
  // The wheel lies inside the waveform, 1028, 337 in the window.
  ASSERT_TRUE(editor->SongPart().Wheel());
  EXPECT_EQ(editor->SongPart().Wheel()->mapTo(editor->Content(), QPoint(0, 0)), QPoint(1028, 337));
  EXPECT_EQ(editor->SongPart().Wheel()->size(), QSize(36, 36));

  // The strips: a column every 29 pixels; the sliders 3 pixels in.
  const struct {
    const char* family;
    int dx, top, width, height;
  } strips[] = {
      {"NameField", 0, 486, 24, 16},     {"DeviceButton", 0, 506, 24, 16}, {"AddressButton", 0, 526, 24, 16},
      {"SpeedSlider", 3, 547, 20, 42},   {"SpeedReadout", 0, 594, 24, 16}, {"ChannelSlider", 3, 618, 20, 81},
      {"ValueReadout", 0, 704, 24, 16},
  };
  for (const auto& f : strips)
    for (int i = 0; i < 32; ++i) {
      const QString name = QStringLiteral("%1(%2)").arg(f.family).arg(i);
      EXPECT_EQ(At(*editor, name), QRect(75 + 29 * i + f.dx, f.top, f.width, f.height)) << name.toStdString();
    }
  EXPECT_EQ(At(*editor, "ValueReadout(31)").right() + 1, 998);
  EXPECT_FALSE(editor->Control("NameField(32)"));
}

TEST_F(LightShowEditorLayout, ResizingMovesTheRightColumnAndTheStripsWithTheBottomEdgeOnly) {
  ASSERT_TRUE(Open());
  const struct {
    int width, height;
  } sizes[] = {{1196, 441}, {1280, 724}, {1600, 900}};
  for (const auto& s : sizes) {
    editor->SetContentSize(s.width, s.height);
    QApplication::processEvents();
    ASSERT_EQ(editor->Width(), s.width);
    ASSERT_EQ(editor->Height(), s.height);
    const int dx = s.width - 1280, dy = s.height - 724;
    const std::string at = std::to_string(s.width) + "x" + std::to_string(s.height);
    EXPECT_EQ(At(*editor, "LyricDisplay"), QRect(0, 0, 1085 + dx, 283 + dy)) << at;
    EXPECT_EQ(At(*editor, "WaveformCanvas1"), QRect(0, 283 + dy, 1085 + dx, 130)) << at;
    EXPECT_EQ(At(*editor, "ScrollBar1"), QRect(30, 443 + dy, 998 + dx, 15)) << at;
    EXPECT_EQ(At(*editor, "ZoomButton1"), QRect(1028 + dx, 443 + dy, 57, 15)) << at;
    EXPECT_EQ(At(*editor, "TimeCodeList"), QRect(1084 + dx, 0, 196, 458 + dy)) << at;
    EXPECT_EQ(At(*editor, "SavedScenesList"), QRect(1084 + dx, 480 + dy, 196, 222)) << at;
    EXPECT_EQ(At(*editor, "MIDIEdiorToolbarFiller1"), QRect(1170 + dx, 702 + dy, 110, 22)) << at;
    EXPECT_EQ(At(*editor, "SeparatingLine(3)"), QRect(0, 611 + dy, 1084 + dx, 2)) << at;
    // The strips stay at the left and keep their size.
    EXPECT_EQ(At(*editor, "NameField(0)"), QRect(75, 486 + dy, 24, 16)) << at;
    EXPECT_EQ(At(*editor, "ChannelSlider(31)"), QRect(977, 618 + dy, 20, 81)) << at;
    EXPECT_EQ(At(*editor, "ValueReadout(31)"), QRect(974, 704 + dy, 24, 16)) << at;
    EXPECT_EQ(At(*editor, "StaticText1"), QRect(6, 703 + dy, 45, 16)) << at;
  }
  // At the minimum the lyrics have no height and the right column starts
  // two pixels right of the last strip.
  editor->SetContentSize(1196, 441);
  QApplication::processEvents();
  EXPECT_EQ(At(*editor, "LyricDisplay").height(), 0);
  EXPECT_EQ(At(*editor, "TimeCodeList").left(), 1000);
  EXPECT_EQ(At(*editor, "TimeCodeList").height(), 175);
}

TEST_F(LightShowEditorLayout, TabRunsThroughTheFadesThenHalfTheValuesAndNamesAtATime) {
  ASSERT_TRUE(Open());
  const auto next = [](QWidget* w) { return w->nextInFocusChain(); };
  // The next focusable control after each one.
  auto after = [&](QWidget* w) {
    QWidget* n = next(w);
    while (n != w && !(n->focusPolicy() & Qt::TabFocus)) n = next(n);
    return n;
  };
  EXPECT_EQ(after(editor->SpeedSlider[0]), editor->SpeedSlider[1]);
  EXPECT_EQ(after(editor->SpeedSlider[31]), editor->ChannelSlider[0]);  // the scene list takes no focus
  EXPECT_EQ(after(editor->ChannelSlider[15]), editor->NameField[0]);
  EXPECT_EQ(after(editor->NameField[15]), editor->ChannelSlider[16]);
  EXPECT_EQ(after(editor->ChannelSlider[31]), editor->NameField[16]);
}

TEST_F(LightShowEditorLayout, ASavedFrameSmallerThanTheMinimumGrowsToIt) {
  PrefsStore::SetPrefString("LightShowWindow", "10,60,900,300");
  ASSERT_TRUE(Open());
  EXPECT_GE(editor->Width(), 1196);
  EXPECT_GE(editor->Height(), 441);
}

// ---- the strips ------------------------------------------------------------------

class LightShowEditorStrips : public LightShowEditorFixture {};

TEST_F(LightShowEditorStrips, OpeningFillsNamesAddressesAndDevicesFromTheConfiguration) {
  ConfigStore::SetConfigString("Name1", "FRT");
  ConfigStore::SetConfigString("Channel1", "12");
  ConfigStore::SetConfigString("Device1", "Dimmer");
  ConfigStore::SetConfigString("Device2", "Fog & Haze");
  ConfigStore::SetConfigString("Channel3", "200");
  ConfigStore::SetConfigString("Device4", "Gone Away");
  ASSERT_TRUE(Open());

  EXPECT_EQ(editor->NameField[0]->text(), "FRT");
  EXPECT_EQ(editor->NameField[0]->toolTip(), "FRT");
  // No name: "---" shown in the empty field, and the channel's name.
  EXPECT_EQ(editor->NameField[1]->text(), "");
  EXPECT_EQ(editor->NameField[1]->placeholderText(), "---");
  EXPECT_EQ(editor->NameField[1]->Name(), "---");
  EXPECT_EQ(editor->AddressButton[0]->Caption(), "12");
  EXPECT_EQ(editor->AddressButton[0]->MenuValue(), 12);
  EXPECT_EQ(editor->AddressButton[0]->RowCount(), 128);
  EXPECT_EQ(editor->AddressButton[1]->Caption(), "2");  // no entry: the channel's number
  // An address the menu cannot show keeps its caption, no row selected.
  EXPECT_EQ(editor->AddressButton[2]->Caption(), "200");
  EXPECT_EQ(editor->AddressButton[2]->MenuValue(), -1);

  // The device menus: "None" and one row per device file, "&" doubled.
  const QStringList rows = {"None", "Dimmer", "Fog && Haze", "Icon Only"};
  QStringList shown;
  for (int r = 0; r < editor->DeviceButton[0]->RowCount(); ++r) shown << editor->DeviceButton[0]->List(r);
  EXPECT_EQ(shown, rows);
  EXPECT_EQ(editor->DeviceButton[0]->MenuValue(), 1);
  EXPECT_EQ(editor->DeviceButton[1]->MenuValue(), 2);
  EXPECT_EQ(editor->DeviceButton[1]->HelpTag(), "Fog & Haze");
  // A configured device without a file comes up as "None", without an alert.
  EXPECT_EQ(editor->DeviceButton[3]->MenuValue(), 0);
  EXPECT_TRUE(AlertsShown(*responder).isEmpty());

  // Dimmer: "Previous" at rest, three steps, its icon.
  EXPECT_EQ(editor->ChannelSlider[0]->maximum(), 3);
  EXPECT_EQ(editor->ChannelSlider[0]->value(), 3);
  EXPECT_TRUE(editor->ChannelSlider[0]->isEnabled());
  EXPECT_EQ(editor->ValueReadout[0]->Caption(), "Previous");
  EXPECT_FALSE(editor->DeviceButton[0]->Icon().isNull());
  EXPECT_EQ(editor->SliderDictionary[1].value("255", -1), 3);
  EXPECT_EQ(editor->SliderDictionary[1].value("999", -1), 0);
  EXPECT_EQ(editor->SliderDictionary[2].value("127C", -1), 2);
  // No device: "0" at rest, both sliders off, no icon.
  EXPECT_EQ(editor->ChannelSlider[4]->maximum(), 1);
  EXPECT_FALSE(editor->ChannelSlider[4]->isEnabled());
  EXPECT_FALSE(editor->SpeedSlider[4]->isEnabled());
  EXPECT_EQ(editor->ValueReadout[4]->Caption(), "0");
  EXPECT_TRUE(editor->DeviceButton[4]->Icon().isNull());
  // Every fade read-out shows fade 0.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(editor->SpeedReadout[i]->Caption(), "0") << i;
}

TEST_F(LightShowEditorStrips, ChoosingADeviceLoadsItIntoItsChannelOnly) {
  ASSERT_TRUE(Open());
  lights.writes.clear();
  ChooseInMenus("Dimmer");
  editor->DeviceButton[5]->PopUpMenu();

  EXPECT_EQ(editor->DeviceButton[5]->MenuValue(), 1);
  EXPECT_EQ(editor->ChannelSlider[5]->maximum(), 3);
  EXPECT_TRUE(editor->ChannelSlider[5]->isEnabled());
  EXPECT_TRUE(editor->SpeedSlider[5]->isEnabled());
  EXPECT_EQ(editor->ValueReadout[5]->Caption(), "Previous");
  EXPECT_EQ(SliderValues[SliderValueHolder::LabelRow(6)][4], "Full");
  EXPECT_EQ(editor->DeviceButton[5]->HelpTag(), "Dimmer");
  // "Previous" sends nothing; the other channels stayed without a device.
  EXPECT_TRUE(lights.writes.empty());
  EXPECT_FALSE(editor->ChannelSlider[6]->isEnabled());

  // Back to "None": DMX 0 goes to the channel's address at once.
  ChooseInMenus("None");
  editor->DeviceButton[5]->PopUpMenu();
  EXPECT_EQ(editor->ChannelSlider[5]->maximum(), 1);
  EXPECT_FALSE(editor->ChannelSlider[5]->isEnabled());
  EXPECT_EQ(editor->ValueReadout[5]->Caption(), "0");
  ASSERT_EQ(lights.writes.size(), 1u);
  EXPECT_EQ(lights.writes[0], QByteArray::fromHex("0600"));
}

TEST_F(LightShowEditorStrips, ADeviceFileThatCannotBeReadIsReportedAndTheMenuGoesBackToNone) {
  ASSERT_TRUE(Open());
  ChooseInMenus("Dimmer");
  editor->DeviceButton[0]->PopUpMenu();
  ASSERT_TRUE(QFile::remove(QDir(devices.Path()).filePath("Dimmer.dmx")));
  editor->DeviceButton[1]->PopUpMenu();

  EXPECT_EQ(AlertsShown(*responder), QStringList{"Could not open the file Dimmer.dmx. / " + kDamaged});
  EXPECT_EQ(editor->DeviceButton[1]->MenuValue(), 0);
  EXPECT_FALSE(editor->ChannelSlider[1]->isEnabled());
  EXPECT_EQ(editor->ValueReadout[1]->Caption(), "0");
  // The channel loaded before keeps its device.
  EXPECT_EQ(editor->ChannelSlider[0]->maximum(), 3);
}

TEST_F(LightShowEditorStrips, TheAddressMenuSetsTheChannelsAddressWithoutSending) {
  ASSERT_TRUE(Open());
  lights.writes.clear();
  ChooseInMenus("12");
  editor->AddressButton[3]->PopUpMenu();
  EXPECT_EQ(editor->AddressButton[3]->Caption(), "12");
  EXPECT_EQ(app.Channel[4], 12);
  EXPECT_TRUE(lights.writes.empty());
}

TEST_F(LightShowEditorStrips, ReadOutsTakeEveryPressAndASliderPressFocusesIt) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(editor->ValueReadout[0]->MouseDown);
  EXPECT_TRUE(editor->ValueReadout[0]->MouseDown(3, 3));
  EXPECT_TRUE(editor->SpeedReadout[0]->MouseDown(3, 3));
  EXPECT_FALSE(editor->ChannelSlider_MouseDown(7, 1, 1));
  EXPECT_EQ(editor->FocusedSlider, 7);
}

// ---- what reaches the lights -------------------------------------------------------

class LightShowEditorOutput : public LightShowEditorFixture {};

TEST_F(LightShowEditorOutput, MovingAChannelSliderSendsItsStepToTheChannelsAddress) {
  ConfigStore::SetConfigString("Device1", "Dimmer");
  ConfigStore::SetConfigString("Channel1", "7");
  ConfigStore::SetConfigString("Device2", "Fog & Haze");
  ConfigStore::SetConfigString("Channel2", "40");
  // The addresses as the start-up's configuration set them.
  app.Channel[1] = 7;
  app.Channel[2] = 40;
  ASSERT_TRUE(Open());
  lights.writes.clear();

  // Value 0 is the top step, Full.
  editor->ChannelSlider[0]->setValue(0);
  EXPECT_EQ(editor->ValueReadout[0]->Caption(), "Full");
  EXPECT_EQ(editor->ValueReadout[0]->HelpTag(), "Full");
  editor->ChannelSlider[0]->setValue(2);
  EXPECT_EQ(editor->ValueReadout[0]->Caption(), "Off");
  GlobalMethods::FootControllerHasLumivexCard = true;
  editor->ChannelSlider[0]->setValue(1);
  const std::vector<QByteArray> serial = {QByteArray::fromHex("07ff"), QByteArray::fromHex("0700"), "007128*"};
  EXPECT_EQ(lights.writes, serial);

  // A MIDI device's step goes out as its message.
  editor->ChannelSlider[1]->setValue(0);
  ASSERT_EQ(lights.midi.size(), 1u);
  EXPECT_EQ(lights.midi[0], (Sent{LightFrames::LightMessage::ControlChange, 40, 127}));
  EXPECT_EQ(editor->ValueReadout[1]->Caption(), "On");
}

TEST_F(LightShowEditorOutput, SelectingAnEventFadesTheChannelsItChangesAtThePlayhead) {
  ConfigStore::SetConfigString("Device1", "Dimmer");
  ConfigStore::SetConfigString("Device2", "Dimmer");
  ConfigStore::SetConfigString("Device3", "Dimmer");
  ASSERT_TRUE(Open());
  // Channel 0 to Full at once; channel 1 from Off to Full over 4 s (the
  // stopped playhead at 0 shows its start); channel 2 left as it is.
  PlaceEvents({{0.0, Event("Up", 0.0, {{0, "255"}, {1, "255"}}, {{1, 4}})}});

  Select(0);
  EXPECT_TRUE(editor->Faders().Running(0));
  EXPECT_TRUE(editor->Faders().Running(1));
  EXPECT_FALSE(editor->Faders().Running(2));
  EXPECT_EQ(editor->SpeedReadout[1]->Caption(), "4");
  Advance(20);
  EXPECT_EQ(editor->ValueReadout[0]->Caption(), "Full");
  EXPECT_EQ(editor->ValueReadout[1]->Caption(), "Off");
  EXPECT_EQ(editor->ValueReadout[2]->Caption(), "Previous");
  // While stopped a fader shows one tick and goes off.
  EXPECT_FALSE(editor->Faders().Running(0));
  EXPECT_FALSE(editor->Faders().Running(1));
  const std::vector<QByteArray> serial = {QByteArray::fromHex("01ff"), QByteArray::fromHex("0200")};
  EXPECT_EQ(lights.writes, serial);
}

// An event's value takes the step of the channel's own device: the number
// with the device's letter, whatever letter the value has or lacks. A scene
// made on strips before any device was set holds plain numbers.
TEST_F(LightShowEditorOutput, AnEventsValueTakesTheStepOfTheChannelsDevice) {
  testsupport::WriteFile("Documents/Devices/Strobe Note.dmx", "5\rOff\t0N\rOn\t127N\r");
  struct Case {
    const char* device;
    const char* value;
    const char* readout;
  };
  const Case cases[] = {
      {"Strobe Note", "0", "Off"},
      {"Strobe Note", "127", "On"},
      {"Fog & Haze", "127", "On"},
      {"Dimmer", "128N", "Half"},
      {"Dimmer", "128", "Half"},
  };
  std::map<int, QString> values;
  for (int c = 0; c < int(std::size(cases)); ++c) {
    ConfigStore::SetConfigString(QStringLiteral("Device%1").arg(c + 1), QString::fromLatin1(cases[c].device));
    ConfigStore::SetConfigString(QStringLiteral("Channel%1").arg(c + 1), QString::number(40 + c));
    app.Channel[size_t(c + 1)] = 40 + c;
    values[c] = QString::fromLatin1(cases[c].value);
  }
  GlobalMethods::FootControllerHasLumivexCard = true;
  ASSERT_TRUE(Open());
  PlaceEvents({{0.0, Event("Scene", 0.0, values)}});
  Select(0);
  Advance(20);
  for (int c = 0; c < int(std::size(cases)); ++c)
    EXPECT_EQ(editor->ValueReadout[size_t(c)]->Caption(), cases[c].readout) << cases[c].device << " " << cases[c].value;
  std::vector<Sent> midi = lights.midi;
  std::sort(midi.begin(), midi.end(), [](const Sent& a, const Sent& b) { return a.address < b.address; });
  EXPECT_EQ(midi, (std::vector<Sent>{{LightFrames::LightMessage::NoteOn, 40, 0},
                                     {LightFrames::LightMessage::NoteOn, 41, 127},
                                     {LightFrames::LightMessage::ControlChange, 42, 127}}));
  std::vector<QByteArray> writes = lights.writes;
  std::sort(writes.begin(), writes.end());
  EXPECT_EQ(writes, (std::vector<QByteArray>{"043128*", "044128*"}));
}

TEST_F(LightShowEditorOutput, ALostSelectionBlacksEveryChannelOut) {
  ConfigStore::SetConfigString("Device1", "Dimmer");
  ConfigStore::SetConfigString("Device2", "Fog & Haze");
  ConfigStore::SetConfigString("Channel2", "40");
  app.Channel[2] = 40;
  ASSERT_TRUE(Open());
  PlaceEvents({{0.0, Event("Up", 0.0, {{0, "255"}}, {{0, 3}})}});
  Select(0);
  Advance(20);
  editor->ChannelSlider[0]->setValue(0);
  lights.writes.clear();
  lights.midi.clear();

  editor->ShowEdit(editor->Rows()->ClearSelection());

  // One write per DMX channel (32 channels, one of them MIDI), a CC 0 for the MIDI one.
  ASSERT_EQ(lights.writes.size(), 31u);
  EXPECT_EQ(lights.writes[0], QByteArray::fromHex("0100"));
  EXPECT_EQ(lights.writes[1], QByteArray::fromHex("0300"));
  EXPECT_EQ(lights.midi, std::vector<Sent>{(Sent{LightFrames::LightMessage::ControlChange, 40, 0})});
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(editor->ChannelSlider[i]->value(), editor->ChannelSlider[i]->maximum()) << i;
    EXPECT_EQ(editor->SpeedReadout[i]->Caption(), "0") << i;
  }
  EXPECT_EQ(editor->ValueReadout[0]->Caption(), "Previous");
  EXPECT_EQ(editor->ValueReadout[4]->Caption(), "0");
}

TEST_F(LightShowEditorOutput, PerformanceModeKeepsTheSelectionAndPutsItBackWhenItEnds) {
  ASSERT_TRUE(Open());
  PlaceEvents({{0.0, Event("A", 0.0, {})}, {1.0, Event("B", 1.0, {})}, {2.0, Event("C", 2.0, {})}});
  Select(1);
  editor->HandleMenuCommand("LightsPerformancePlaybackMode", 0);
  EXPECT_TRUE(editor->PerformancePlaybackMode);
  EXPECT_EQ(editor->TCListIndex, 1);
  EXPECT_TRUE(MainMenu::Menu().Find("LightsPerformancePlaybackMode")->Checked);
  Select(2);
  editor->TCListIndex = 0;
  editor->HandleMenuCommand("LightsPerformancePlaybackMode", 0);
  EXPECT_FALSE(editor->PerformancePlaybackMode);
  EXPECT_FALSE(MainMenu::Menu().Find("LightsPerformancePlaybackMode")->Checked);
  EXPECT_EQ(editor->Rows()->ListIndex(), 0);
}

TEST_F(LightShowEditorOutput, PerformancePlaybackFiresEachDueRowOnceAndFadesTowardIt) {
  ConfigStore::SetConfigString("Device1", "Dimmer");
  ConfigStore::SetConfigString("Device2", "Dimmer");
  ASSERT_TRUE(Open());
  platform::media::NullOutput out(platform::media::NullOutput::Clock::Hand);
  editor->SongPart().Player()->SetOutput(&out);
  editor->SongPart().Player()->SetMovie(
      platform::media::Movie::Open(mediatest::WriteTestFile("Song.wav", mediatest::MakeWav(8000 * 8, 8000, 1))));
  // Channel 0 changes in every row, channel 1 only in the second.
  PlaceEvents({{0.5, Event("A", 0.5, {{0, "0"}})},
               {1.0, Event("B", 1.0, {{0, "128"}, {1, "255"}}, {{0, 4}})},
               {1.5, Event("C", 1.5, {{0, "255"}})}});
  editor->HandleMenuCommand("LightsPerformancePlaybackMode", 0);
  editor->SongPart().TogglePlay();
  ASSERT_TRUE(editor->SongPart().Player()->isPlaying());
  // Play placed the list before the first row: nothing is current yet.
  EXPECT_EQ(editor->TCListIndex, -1);
  editor->SongPart().Player()->SetPosition(2.0);
  // All three rows are due: one fires a tick, each once, in order.
  const struct {
    int tcListIndex;
    int channel0Row;  // the row channel 0's fade goes toward
    int channel1Row;  // -1: channel 1 has no fade yet
  } ticks[] = {{0, 0, -1}, {1, 1, 1}, {2, 2, 1}, {2, 2, 1}};
  for (const auto& t : ticks) {
    editor->Timer1->Fire();
    EXPECT_EQ(editor->TCListIndex, t.tcListIndex);
    ASSERT_TRUE(editor->Faders().CurrentFade(0));
    EXPECT_EQ(editor->Faders().CurrentFade(0)->row, t.channel0Row);
    EXPECT_EQ(editor->Faders().CurrentFade(1) ? editor->Faders().CurrentFade(1)->row : -1, t.channel1Row);
  }
  // The selection stayed where the start of play put it.
  EXPECT_EQ(editor->Rows()->ListIndex(), -1);
  editor->SongPart().TogglePlay();
  // The player goes before the output it plays through.
  delete editor.data();
}

// ---- the light configuration -------------------------------------------------------

class LightShowEditorConfiguration : public LightShowEditorFixture {};

TEST_F(LightShowEditorConfiguration, OpenConfigurationRebuildsTheStripsFromTheFile) {
  PrefsStore::SetPrefFolderItem("DeviceFolder", platform::FolderItem(testsupport::TestFixture("lighting/config/devices")));
  ASSERT_TRUE(Open());
  responder->files.push_back(testsupport::TestFixture("lighting/config/stage.cfg"));
  ASSERT_TRUE(editor->HandleMenuCommand("LightsOpenConfig", 0));

  EXPECT_EQ(editor->NameField[0]->text(), "Front Wash");  // kept whole, though longer than is typed
  EXPECT_EQ(editor->DeviceButton[0]->List(editor->DeviceButton[0]->MenuValue()), "Dimmer");
  EXPECT_EQ(editor->DeviceButton[2]->MenuValue(), 0);  // "none"
  EXPECT_EQ(editor->ChannelSlider[0]->maximum(), 3);
  EXPECT_EQ(editor->AddressButton[4]->Caption(), "17");
  EXPECT_EQ(app.Channel[5], 17);
}

// What a user types into a strip's NAME field after clicking it, and the
// name the configuration then saves: "---" is no text to type past, a click
// selects the name so that typing replaces it, typing stops at three
// characters, a longer paste is refused whole and a longer configured name
// is kept, never cut.
TEST_F(LightShowEditorConfiguration, AStripsNameTakesWhatIsTypedAndIsNeverCut) {
  const struct {
    const char* what;
    const char* configured;  // Name1 in the configuration; nullptr for the unnamed "---"
    const char* typed;       // after a click into the field
    const char* pasted;      // then Ctrl+V of this; nullptr for none
    const char* shown;       // the field's text
    const char* saved;       // Name1 in the saved configuration
  } cases[] = {
      {"typed into an unnamed strip", nullptr, "Key", nullptr, "Key", "Key"},
      {"typed over a name", "FRT", "AB", nullptr, "AB", "AB"},
      {"typed past three characters", nullptr, "Keys", nullptr, "Key", "Key"},
      {"a longer name pasted", nullptr, "", "Spotlight", "", "---"},
      {"a short name pasted", nullptr, "", "Amb", "Amb", "Amb"},
      {"a longer configured name", "Spotlight", nullptr, nullptr, "Spotlight", "Spotlight"},
      {"a longer configured name shortened", "Spotlight", "\b", nullptr, "", "---"},
      {"an unnamed strip left alone", nullptr, nullptr, nullptr, "", "---"},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // (each case's save is loaded after it: the name is set for every case)
    ConfigStore::SetConfigString("Name1", c.configured ? c.configured : "---");
    ASSERT_TRUE(Open());
    auto* name = editor->NameField[0];
    if (c.typed) {
      QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(name->width() / 2, name->height() / 2));
      QApplication::processEvents();
      QTest::keyClicks(name, QString::fromUtf8(c.typed));
    }
    if (c.pasted) {
      QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
      QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(name->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(name->toolTip(), QString::fromUtf8(c.saved));
    const QString path = QDir(testsupport::TestHome()).filePath(QStringLiteral("Names%1.cfg").arg(round++));
    responder->files.push_back(path);
    ASSERT_TRUE(editor->HandleMenuCommand("LightsSaveConfig", 0));
    ConfigStore::LoadConfigFile(platform::FolderItem(path));
    EXPECT_EQ(ConfigStore::GetConfigString("Name1", ""), QString::fromUtf8(c.saved));
    editor->WindowNeedsSaving = false;
    delete editor.data();
  }
}

TEST_F(LightShowEditorConfiguration, SaveConfigurationWritesWhatTheStripsShow) {
  ASSERT_TRUE(Open());
  editor->NameField[0]->setText("BAK");
  ChooseInMenus("Dimmer");
  editor->DeviceButton[0]->PopUpMenu();
  ChooseInMenus("9");
  editor->AddressButton[0]->PopUpMenu();
  const QString path = QDir(testsupport::TestHome()).filePath("Saved.cfg");
  responder->files.push_back(path);
  ASSERT_TRUE(editor->HandleMenuCommand("LightsSaveConfig", 0));

  const std::optional<ConfigStore::Entries> saved = ConfigStore::ReadConfigFile(platform::FolderItem(path));
  ASSERT_TRUE(saved);
  ConfigStore::LoadConfigFile(platform::FolderItem(path));
  EXPECT_EQ(ConfigStore::GetConfigString("Name1", ""), "BAK");
  EXPECT_EQ(ConfigStore::GetConfigString("Device1", ""), "Dimmer");
  EXPECT_EQ(ConfigStore::GetConfigString("Channel1", ""), "9");
}

// ---- life beside the main window -----------------------------------------------------

class LightShowEditorLife : public LightShowEditorFixture {};

TEST_F(LightShowEditorLife, OpeningRestsTheShowAndClosingRestartsItsLoopOnly) {
  window->MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  window->LightshowSender->SetMode(platform::Timer::ModeMultiple);
  ASSERT_TRUE(Open());
  EXPECT_EQ(editor->windowTitle().remove("[*]"), "Lightshow Editor");
  EXPECT_TRUE(app.LightshowBuilderWindowOpen);
  EXPECT_EQ(GlobalMethods::LightshowEditor.data(), editor.data());
  // Activation: the show loop and the light sender rest; the editor's tick is 200 ms again.
  QApplication::setActiveWindow(editor);
  ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
  window->show();
  QApplication::setActiveWindow(window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  window->MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  window->LightshowSender->SetMode(platform::Timer::ModeMultiple);
  editor->Timer1->SetPeriod(5);
  QApplication::setActiveWindow(editor);
  ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
  EXPECT_EQ(window->MainEventLoop->Mode(), platform::Timer::ModeOff);
  EXPECT_EQ(window->LightshowSender->Mode(), platform::Timer::ModeOff);
  // Stopped, the follow gets one tick, not a repeating one.
  EXPECT_EQ(editor->Timer1->Mode(), platform::Timer::ModeSingle);
  EXPECT_EQ(editor->Timer1->Period(), 200);
  EXPECT_EQ(MainMenu::Menu().Find("FileSave")->Caption, "&Save Lightshow");

  QPointer<Window1> closing = editor;
  ASSERT_TRUE(editor->close());
  EXPECT_FALSE(Alive(closing));
  EXPECT_FALSE(GlobalMethods::LightshowEditor);
  EXPECT_FALSE(app.LightshowBuilderWindowOpen);
  EXPECT_EQ(window->MainEventLoop->Mode(), platform::Timer::ModeMultiple);
  EXPECT_EQ(window->MainEventLoop->Period(), 200);
  EXPECT_EQ(window->LightshowSender->Mode(), platform::Timer::ModeOff);
}

TEST_F(LightShowEditorLife, ClosingDuringAShowGivesTheLoopItsLightShowPaceAndTheCuesGoOn) {
  // A light show attached to the song being performed.
  QStringList cells;
  for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
  cells[PlaylistRow::Song] = "Encore";
  cells[PlaylistRow::LightshowFilename] = "Encore.lsh";
  window->Playlist->AddRow(cells);
  window->Playlist->SetListIndex(0);
  window->Show.Start(StartReason::Play);
  window->Show.SetPlayingRow(0);
  ASSERT_TRUE(Open());
  EXPECT_EQ(window->MainEventLoop->Mode(), platform::Timer::ModeOff);
  ASSERT_TRUE(editor->close());
  EXPECT_EQ(window->MainEventLoop->Mode(), platform::Timer::ModeMultiple);
  EXPECT_EQ(window->MainEventLoop->Period(), 5);
  // The next light cue of the show starts the light sender again.
  lights.writes.clear();
  QStringList cue;
  for (int c = 0; c < 67; ++c) cue << QString();
  for (int c = 0; c < 32; ++c) {
    cue[LightEventRow::FirstValueField + c] = "255";
    cue[LightEventRow::FirstSpeedField + c] = "0";
  }
  cue[LightEventRow::SecondsField] = "0";
  window->LightShowSequence->AddRow(LightCueRowOf(cue));
  window->LightShowSequence->SetListIndex(0);
  EXPECT_EQ(window->LightshowSender->Mode(), platform::Timer::ModeMultiple);
  ASSERT_FALSE(lights.writes.empty());
  EXPECT_EQ(lights.writes[0].left(2), QByteArray::fromHex("01ff"));
  window->Show.Stop(StopReason::User);
}

// Whether a strip's device menu offers `device`.
bool Offers(const BevelButton& menu, const QString& device) {
  for (int row = 0; row < menu.RowCount(); ++row)
    if (menu.List(row) == device) return true;
  return false;
}

// A device saved in a device editor the main window opened reaches the open
// editor's device menus, also after a close that was held, and not once the
// editor has closed.
TEST_F(LightShowEditorLife, ADeviceSavedThroughTheMainWindowRebuildsTheOpenEditorsDeviceMenus) {
  ASSERT_TRUE(Open());
  const std::shared_ptr<DeviceEditorHost> host = EditorEntry::DeviceHost(*window);
  const QString dimmer = testsupport::TestFixture("lighting/config/devices/Dimmer.dmx");
  ASSERT_TRUE(QFile::copy(dimmer, QDir(devices.Path()).filePath("Strobe.dmx")));
  EXPECT_FALSE(Offers(*editor->DeviceButton[0], "Strobe"));
  host->DeviceFileSaved();
  EXPECT_TRUE(Offers(*editor->DeviceButton[0], "Strobe"));

  editor->WindowNeedsSaving = true;
  responder->answers.push_back("Cancel");
  EXPECT_FALSE(editor->close());
  EXPECT_TRUE(Alive(editor));
  EXPECT_TRUE(app.LightshowBuilderWindowOpen);
  ASSERT_TRUE(QFile::copy(dimmer, QDir(devices.Path()).filePath("Haze.dmx")));
  host->DeviceFileSaved();
  EXPECT_TRUE(Offers(*editor->DeviceButton[0], "Haze"));

  editor->WindowNeedsSaving = false;
  ASSERT_TRUE(editor->close());
  EXPECT_FALSE(Alive(editor));
  host->DeviceFileSaved();  // nothing left to rebuild
}

TEST_F(LightShowEditorLife, ADeviceFileTheSetUpCannotFindClosesTheEditorWithOneAlert) {
  // Listed as a device (its type is known by its ending in any case) but not
  // found under its name with ".dmx".
  ASSERT_TRUE(QFile::copy(testsupport::TestFixture("lighting/config/devices/Dimmer.dmx"),
                          QDir(devices.Path()).filePath("Wash.DMX")));
  ConfigStore::SetConfigString("Device2", "Wash");
  Open();
  QPointer<Window1> failed = GlobalMethods::LightshowEditor;
  QApplication::processEvents();
  EXPECT_EQ(AlertsShown(*responder), QStringList{"Could not open the device file Wash.dmx. / " + kDamaged});
  EXPECT_FALSE(Alive(failed));
  EXPECT_FALSE(GlobalMethods::LightshowEditor);
  EXPECT_FALSE(app.LightshowBuilderWindowOpen);
  EXPECT_FALSE(QGuiApplication::overrideCursor());
}

}  // namespace
