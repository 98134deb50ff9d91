// The modules that hold windows go back to their start-up state with the one
// reset every test begins with.
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/ui/AboutBox.h"
#include "app/GlobalState.h"
#include "app/ui/HelpViewer.h"
#include "app/MainMenu.h"
#include "app/ui/WindowUtilities.h"
#include "lighting/ConfigStore.h"
#include "lighting/ui/DeviceEditor.h"
#include "lighting/DeviceValueTable.h"
#include "lighting/LightConfiguration.h"
#include "lighting/LightOutputState.h"
#include "lyrics/ChordDetection.h"
#include "lyrics/ChordNames.h"
#include "lyrics/ui/LyricDisplayWindow.h"
#include "online/ui/JoinMailingList.h"
#include "platform/MenuModel.h"
#include "platform/ModuleState.h"
#include "preferences/ui/PreferencesWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/controls/WindowMenuItem.h"
#include "ui/mainwindow/RunWindow.h"
#include "tests/support/ModuleResetCheck.h"

namespace {

using testsupport::ModuleCase;

// What the changes made. The main window, the device editor and the lyric
// window are the user's: a reset lets go of them without closing them.
struct Made {
  // Owned here because GlobalMethods keeps only a plain pointer to the window. It has to outlive
  // the reset, which clears that pointer and leaves the window itself alone.
  std::unique_ptr<RunWindow> mainWindow;
  std::unique_ptr<DeviceEditor> deviceEditor;
  std::unique_ptr<LyricDisplayWindow> lyricWindow;
  // The reset itself destroys this window and the preferences window, so they are watched rather
  // than owned. A QPointer turns null when its widget is deleted, and the checks below use that to
  // tell a destroyed window from a forgotten one.
  QPointer<aboutDlog> aboutBox;
  QPointer<PreferencesWindow> preferences;
};

// Each case is a name, a change that moves the module away from its start state, and a check that
// names whatever is not at its start value. An empty list from the check means fresh. The lambdas
// hold a reference to made, so it must live longer than the returned cases.
std::vector<ModuleCase> Cases(Made& made) {
  return {
      {"GlobalMethods.GlobalState",
       [&] {
         made.mainWindow = std::make_unique<RunWindow>();
         GlobalMethods::PlayListEditor = made.mainWindow.get();
       },
       [] { return GlobalMethods::PlayListEditor ? QStringList{"PlayListEditor"} : QStringList{}; }},
      {"RunWindow.Opening", [] { RunWindow::OpenForTheShow = true; },
       [] { return RunWindow::OpenForTheShow ? QStringList{"OpenForTheShow"} : QStringList{}; }},
      {"RunWindow.Shell", [] { RunWindow::QuitApplication = [] {}; },
       [] { return RunWindow::QuitApplication ? QStringList{"QuitApplication"} : QStringList{}; }},
      {"GlobalMethods.WindowUtilities", [] { GlobalMethods::WindowsAreClosing = true; },
       [] { return GlobalMethods::WindowsAreClosing ? QStringList{"WindowsAreClosing"} : QStringList{}; }},
      {"GlobalMethods.LightOutputState",
       [] {
         // Each value differs from the start value tested below (32, "None", 1 and false). A
         // change that repeated a start value would go unnoticed by the check and prove nothing
         // about the reset.
         GlobalMethods::NumberOfDMXChannels = 512;
         GlobalMethods::MIDILightDevice = QStringLiteral("Light Desk");
         GlobalMethods::MIDILightChannel = 9;
         GlobalMethods::FootControllerHasLumivexCard = true;
       },
       [] {
         QStringList found;
         if (GlobalMethods::NumberOfDMXChannels != 32) found << "NumberOfDMXChannels";
         if (GlobalMethods::MIDILightDevice != QLatin1String("None")) found << "MIDILightDevice";
         if (GlobalMethods::MIDILightChannel != 1) found << "MIDILightChannel";
         if (GlobalMethods::FootControllerHasLumivexCard) found << "FootControllerHasLumivexCard";
         return found;
       }},
      {"ConfigStore",
       [] {
         ConfigStore::SetConfigString(QStringLiteral("Name1"), QStringLiteral("Front Wash"));
         ConfigStore::ConfigFile = platform::FolderItem(QStringLiteral("/Stage.cfg"));
       },
       [] {
         QStringList found;
         // Names, items and file are reported one by one, so a reset that forgets only one of them
         // is named in the failure.
         if (!ConfigStore::ConfigNames.isEmpty()) found << "ConfigNames";
         if (!ConfigStore::ConfigItems.isEmpty()) found << "ConfigItems";
         if (!ConfigStore::ConfigFile.IsNull()) found << "ConfigFile";
         return found;
       }},
      {"SliderValueHolder",
       [] {
         // Two separate stores are changed: one cell of the slider table and the device loaded
         // under number 32. The check has to find both.
         SliderValueHolder::SliderValues[64][512] = QStringLiteral("Full");
         SliderValueHolder::LoadDevice(32, DeviceFile::Content{0, {{QStringLiteral("On"), QStringLiteral("127N")}}});
       },
       [] {
         QStringList found;
         // Walks the whole table, so the filled cell is found wherever it sits. The
         // found.isEmpty() test keeps the name from being listed once for each filled cell.
         for (const auto& row : SliderValueHolder::SliderValues)
           for (const QString& text : row)
             if (!text.isEmpty() && found.isEmpty()) found << "SliderValues";
         // Devices are counted from 1, and the number goes into the report: after the change above
         // the entry reads ChannelDeviceOutput32.
         for (int n = 1; n <= 32; ++n)
           if (SliderValueHolder::ChannelDeviceOutput(n).device) found << QStringLiteral("ChannelDeviceOutput%1").arg(n);
         return found;
       }},
      {"GlobalMethods.DeviceEditor",
       [&] {
         made.deviceEditor = std::make_unique<DeviceEditor>();
         GlobalMethods::devicewin = made.deviceEditor.get();
       },
       [] { return GlobalMethods::devicewin ? QStringList{"devicewin"} : QStringList{}; }},
      {"GlobalMethods.LyricDisplayWindow",
       [&] {
         made.lyricWindow = std::make_unique<LyricDisplayWindow>();
         GlobalMethods::AltLyricDisplay = made.lyricWindow.get();
       },
       [] { return GlobalMethods::AltLyricDisplay ? QStringList{"AltLyricDisplay"} : QStringList{}; }},
      {"UniHelpGlobals", [] { UniHelpGlobals::UniHelp = std::make_unique<UniHelpEngine>(); },
       [] { return UniHelpGlobals::UniHelp ? QStringList{"UniHelp"} : QStringList{}; }},
      {"AboutBox", [&] { made.aboutBox = new aboutDlog; },
       [&] {
         // Two different failures are told apart: the module may still point to the box, or it may
         // have dropped its pointer while the widget lives on. The QPointer catches the second,
         // which TheBox() alone would not show.
         QStringList found;
         if (aboutDlog::TheBox()) found << "the box";
         if (made.aboutBox) found << "the box still alive";
         return found;
       }},
      {"PreferencesWindow", [&] { made.preferences = PreferencesWindow::Shared(); },
       [&] { return made.preferences ? QStringList{"the window still alive"} : QStringList{}; }},
      {"JoinMailingList", [] { JoinMailingList::Offer = [] { return true; }; },
       [] {
         // The sign-up form does not exist yet: the offer is never made.
         return JoinMailingList::Offer && !JoinMailingList::Offer() ? QStringList{} : QStringList{"Offer"};
       }},
      {"MIDIPlayer.ChordNames", [] { MIDIPlayer::CreateAllChordDictionaries(); },
       [] {
         QStringList found;
         for (const auto& table : MIDIPlayer::ChordDictionary)
           if (table) found << "ChordDictionary";
         for (const auto& table : MIDIPlayer::ChordNonKeyDictionary)
           if (table) found << "ChordNonKeyDictionary";
         // Each table that is still allocated adds the name of its array again, so the list is cut
         // down to one entry for each array.
         found.removeDuplicates();
         return found;
       }},
      {"MIDIPlayer.ChordDetection",
       [] {
         // Each list already holds its placeholder, so the push makes a second entry: Chord
         // becomes {"", "0,4,7"}.
         MIDIPlayer::Chord.push_back(QStringLiteral("0,4,7"));
         MIDIPlayer::ChordTime.push_back(1000000.0);
         MIDIPlayer::ChordText.push_back(QStringLiteral("C"));
         MIDIPlayer::KeyOfTheSong = 3;
         MIDIPlayer::LyricLine.push_back(QStringLiteral("Hello"));
         MIDIPlayer::ChordLine.push_back(QStringLiteral("C"));
         // The value equals the placeholder, but the list still differs from its start state by
         // length: {0.0, 0.0} against {0.0}.
         MIDIPlayer::LyricLineFirstTime.push_back(0.0);
         MIDIPlayer::LyricLineLastTime.push_back(2000000.0);
       },
       [] {
         // Only the placeholder entry 0 is left after a reset.
         QStringList found;
         // Compares with a list of one blank entry, not with an empty list. A reset that merely
         // cleared the vector would be reported too.
         if (MIDIPlayer::Chord != std::vector<QString>{QString()}) found << "Chord";
         if (MIDIPlayer::ChordTime != std::vector<double>{0.0}) found << "ChordTime";
         if (MIDIPlayer::ChordText != std::vector<QString>{QString()}) found << "ChordText";
         if (MIDIPlayer::KeyOfTheSong != 0) found << "KeyOfTheSong";
         if (MIDIPlayer::LyricLine != std::vector<QString>{QString()}) found << "LyricLine";
         if (MIDIPlayer::ChordLine != std::vector<QString>{QString()}) found << "ChordLine";
         if (MIDIPlayer::LyricLineFirstTime != std::vector<double>{0.0}) found << "LyricLineFirstTime";
         if (MIDIPlayer::LyricLineLastTime != std::vector<double>{0.0}) found << "LyricLineLastTime";
         return found;
       }},
  };
}

TEST(ModuleReset, WindowModulesStartFreshAndReturnToTheirStartState) {
  testsupport::ScriptedResponder::Install();
  // Declared before the cases so that it is destroyed after them, since their lambdas refer to it.
  // Its owned windows stay alive through the resets and go only at the end of the test.
  Made made;
  const std::vector<ModuleCase> cases = Cases(made);
  testsupport::ExpectFreshChangedAndResetBack(cases);
}

// The Window menu's command lives in the menu model, which a reset fills
// afresh: the Window menu must install it again.
TEST(ModuleReset, TheWindowMenuWorksAgainAfterAReset) {
  // Stays alive across the reset, so the empty menu found afterwards comes from the reset and not
  // from the widget's destruction.
  QWidget before;
  before.setWindowTitle(QStringLiteral("Before"));
  GlobalMethods::AddToWindowMenu(&before);
  platform::ResetAllModules();
  // Looked up only after the reset, because the model's items are made afresh and a pointer taken
  // earlier need not refer to the present item.
  platform::MenuItem* windowMenu = MainMenu::Menu().Find(QStringLiteral("WindowMenu"));
  ASSERT_NE(windowMenu, nullptr);
  EXPECT_EQ(windowMenu->Count(), 0);

  QWidget after;
  after.setWindowTitle(QStringLiteral("After"));
  GlobalMethods::AddToWindowMenu(&after);
  ASSERT_EQ(windowMenu->Count(), 1);
  // Makes sure the window starts hidden, so that its being visible at the end can come only from
  // the dispatched command.
  ASSERT_FALSE(after.isVisible());
  // Index 0 picks the first entry of the Window menu, which is the one for this window, as the
  // count of 1 has just shown.
  MainMenu::Menu().Dispatch(QString::fromLatin1(WindowMenuItem::ItemName), 0);
  EXPECT_TRUE(after.isVisible());
}

}  // namespace
