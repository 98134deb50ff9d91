// The preferences window's frame: one window for every command, the toolbar's
// four pictures per button and the page it chooses, the menus and show
// timers while it is in front, and what its closing stores.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "engine/PedalCueTables.h"
#include "platform/widgets/Canvas.h"
#include "platform/Clock.h"
#include "platform/PictureRegistry.h"
#include "platform/Timer.h"
#include "preferences/ui/PreferencesWindow.h"
#include "preferences/ui/PrefsPage.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Calls the window's mouse, activation and close handling directly and reads the result from its
// toolbar pictures, its pages, the main window's menus and timers, and PrefsStore. SetUp makes the
// shared window on a hand clock, so it stays in its opening state until a test advances the time.
// Shown and VisiblePage reduce the toolbar and the page panel to values that can be compared after
// each press and release. The closing tests rely on the order of PrefsStore's name list to see in
// which order values were stored.
class PreferencesFrame : public OpenedMainWindow {
 protected:
  void SetUp() override {
    clock = &platform::Clock::InstallHandClock(0);
    OpenedMainWindow::SetUp();
    // The tests work on the shared instance itself, so a menu command can be checked to bring up
    // this same window.
    prefs = PreferencesWindow::Shared();
  }
  void TearDown() override {
    if (prefs) prefs->close();
    OpenedMainWindow::TearDown();
  }
  // Which of the four pictures button i shows: "", "Bold", "Selected",
  // "SelectedBold" or "?" for none of them.
  QString Shown(int i) const {
    static const char* families[] = {"GeneralPref", "FilesNFolders", "FontsColors",
                                     "MIDIToolBar", "TuningFog",     "PedalMapping"};
    // A Qt picture and its unaltered copies share one cache key, so equal keys identify the
    // registry's picture without comparing pixels.
    const qint64 key = prefs->ToolbarButton1[size_t(i)]->Backdrop().cacheKey();
    for (const char* suffix : {"", "Bold", "Selected", "SelectedBold"})
      if (Pictures::Get(QString::fromLatin1(families[i]) + suffix).cacheKey() == key) return suffix;
    return "?";
  }
  QStringList Toolbar() const {
    QStringList out;
    for (int i = 0; i < PreferencesWindow::kPages; ++i) out << Shown(i);
    return out;
  }
  // Gives the index of the one page shown, -1 for none and -2 for more than one. With pages 0 and
  // 3 both showing, 0 is taken first and page 3 turns it into -2, which no later page can change
  // back.
  int VisiblePage() const {
    int visible = -1;
    for (int i = 0; i < PreferencesWindow::kPages; ++i)
      if (prefs->Pages[size_t(i)]->isVisibleTo(prefs->PagePanel1)) visible = visible == -1 ? i : -2;
    return visible;
  }

  QPointer<PreferencesWindow> prefs;
  platform::HandClock* clock = nullptr;
};

TEST_F(PreferencesFrame, OneWindowServesEveryCommandAndOpensOnTheGeneralPage) {
  EXPECT_EQ(PreferencesWindow::Shared(), prefs.data());
  window->EditPreferences_Action();
  EXPECT_EQ(PreferencesWindow::Shared(), prefs.data()) << "the menu command shows the same window";
  EXPECT_EQ(prefs->windowTitle(), "Preferences");
  EXPECT_EQ(prefs->Width(), 481);
  EXPECT_EQ(prefs->Height(), 690);
  EXPECT_EQ(prefs->PagePanel1Value(), 0);
  EXPECT_EQ(VisiblePage(), 0);
  EXPECT_EQ(Toolbar(), (QStringList{"Selected", "", "", "", "", ""}));
  // The flag marks the end of set-up: it is false until the window's timer fires, and the hand
  // clock keeps that from happening before the next line.
  EXPECT_FALSE(prefs->ControllerFunctionListSetup) << "still opening";
  clock->AdvanceMilliseconds(2);
  EXPECT_TRUE(prefs->ControllerFunctionListSetup);
  prefs->close();
  // Closing leaves the deletion to a posted event, and no event loop runs here to deliver it.
  // Sending it by hand destroys the window, which turns prefs null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(prefs.isNull());
  PreferencesWindow* again = PreferencesWindow::Shared();
  EXPECT_NE(again, nullptr) << "a closed window is made anew";
  // prefs turned null with the old window, so it is pointed at the new one for TearDown to close.
  prefs = again;
}

TEST_F(PreferencesFrame, AClickOnAToolbarButtonChoosesItsPage) {
  // The arguments are the button's index and the pointer's place within that button.
  prefs->ToolbarButton1_MouseDown(3, 10, 10);
  EXPECT_EQ(Shown(3), "Bold") << "pressed while held";
  EXPECT_EQ(VisiblePage(), 0) << "a press alone changes no page";
  // The release makes the choice. It takes the selection away from button 0 and gives it to button
  // 3, and the page follows.
  prefs->ToolbarButton1_MouseUp(3, 51, 56);  // the last column and row still count as inside
  EXPECT_EQ(Toolbar(), (QStringList{"", "", "", "Selected", "", ""}));
  EXPECT_EQ(prefs->PagePanel1Value(), 3);
  EXPECT_EQ(VisiblePage(), 3);

  // The button of the page shown: pressed-selected while held, the page stays.
  prefs->ToolbarButton1_MouseDown(3, 5, 5);
  EXPECT_EQ(Shown(3), "SelectedBold");
  prefs->ToolbarButton1_MouseUp(3, 5, 5);
  EXPECT_EQ(Shown(3), "Selected");
  EXPECT_EQ(VisiblePage(), 3);
}

TEST_F(PreferencesFrame, AReleaseOutsideItsButtonChangesNoPage) {
  // Page 2 is neither the opening page nor the page of button 5, so staying on it cannot be
  // mistaken for a reset or a completed click.
  prefs->ShowPage(2);
  const struct {
    int button;
    int x, y;
    QStringList toolbar;
  } cases[] = {
      {5, 0, 10, {"", "", "Selected", "", "", ""}},   // the left column counts as outside
      {5, 10, 0, {"", "", "Selected", "", "", ""}},   // so does the top row
      {5, -3, 20, {"", "", "Selected", "", "", ""}},  // left of the button
      {5, 104, 20, {"", "", "Selected", "", "", ""}}, // past its right edge
      {2, 200, 20, {"", "", "Selected", "", "", ""}}, // the page's own button comes back selected
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.button << " at " << c.x << "," << c.y);
    // Every press lands inside the button at 10, 10, so the place of the release alone decides the
    // outcome. For button 5 the pressed picture must go away again, and button 2 must return to
    // "Selected".
    prefs->ToolbarButton1_MouseDown(c.button, 10, 10);
    prefs->ToolbarButton1_MouseUp(c.button, c.x, c.y);
    EXPECT_EQ(Toolbar(), c.toolbar);
    EXPECT_EQ(VisiblePage(), 2);
  }
}

TEST_F(PreferencesFrame, InFrontItDisablesTheMenusAndStopsTheIdleShowTimersButNeverAPlayingShow) {
  Main* main = App();
  ASSERT_NE(main, nullptr);
  // Both timers are set running first, since a timer that was already off could not show that
  // activation stops it.
  window->MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  window->LightshowSender->SetMode(platform::Timer::ModeMultiple);
  window->Show.Start(StartReason::Play);
  prefs->Event_Activate();
  EXPECT_FALSE(main->FileMenuMenuState);
  EXPECT_FALSE(main->EditPreferencesMenuState);
  EXPECT_EQ(window->MainEventLoop->Mode(), platform::Timer::ModeMultiple) << "a playing show keeps its cues";
  window->Show.Stop(StopReason::User);
  // The first activation found a show playing and left its timer alone, so the window is activated
  // again to test the idle case.
  prefs->Event_Activate();
  EXPECT_EQ(window->MainEventLoop->Mode(), platform::Timer::ModeOff);
  EXPECT_EQ(window->LightshowSender->Mode(), platform::Timer::ModeOff);
  // Leaving the front gives the menus back, including the File menu that activation had disabled.
  prefs->Event_Deactivate();
  EXPECT_TRUE(main->FileMenuMenuState);
  EXPECT_TRUE(main->AppleAboutMenuState);
}

TEST_F(PreferencesFrame, ClosingStoresThePedalCuesAndWritesTheFileButNoUnchangedFolder) {
  // Removed first, so that finding the name after the close would mean that closing had written
  // it.
  PrefsStore::DeletePref("AudioFileFolder");
  // These values are set in the tables alone. Closing has to carry them into the store under
  // flattened keys, so [12][32] becomes "LightSceneSpeed12_32".
  GlobalMethods::PedalCues().LightSceneSpeed[12][32] = "7";
  GlobalMethods::PedalCues().MIDIEventPedal[4][33] = "x";
  GlobalMethods::PedalCues().HotkeyReturn[3] = true;
  prefs->close();
  EXPECT_EQ(PrefsStore::GetPrefString("LightSceneSpeed12_32", "-"), "7");
  EXPECT_EQ(PrefsStore::GetPrefString("MIDIPedal4_33", "-"), "x");
  EXPECT_TRUE(PrefsStore::GetPrefBoolean("HotKeyReturn3", false));
  // The default "-" separates an empty stored value from a missing key, which an empty default
  // would hide.
  EXPECT_EQ(PrefsStore::GetPrefString("HotkeyWName12", "-"), "") << "read back case-blind";
  EXPECT_FALSE(PrefsStore::Names().contains("AudioFileFolder")) << "an unchanged folder is not written";
  const QStringList names = PrefsStore::Names();
  // A missing name has index -1 and would pass as the smaller side, but the read of this key above
  // has already shown that it is there.
  EXPECT_LT(names.indexOf("LightSceneSpeed12_32"), names.indexOf("HotKeyWindow1")) << "scenes, then hotkeys";
  EXPECT_LT(names.indexOf("HotKeyWName12"), names.indexOf("MIDIPedal1_1")) << "then the MIDI events";
  QFile file(PrefsStore::PrefFile().Path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file holds the key on one line and its value on the next. Looking in the file shows that
  // closing wrote to disk and did not merely change the store in memory.
  EXPECT_TRUE(file.readAll().contains("LightSceneSpeed12_32\n7\n"));
}

TEST_F(PreferencesFrame, ClosingStoresEveryPagesControlsInTheClosingsOrder) {
  const QStringList keys{"WaveformColor",        "WaveformBackgroundColor", "LyricDisplayColor",
                         "LyricDisplayTextColor", "ChordDisplayTextColor",   "PlaylistTextSize",
                         "ItalicNames",          "LyricFont",               "LyricSmallFontSize",
                         "FullscreenLyricScale", "DefaultButtonViewColor",  "DefaultButtonViewButtonSize",
                         "DefaultButtonViewColumns", "MIDIFileDestination", "MIDIReset",
                         "SendMIDIPreEvents",    "SendMIDINotesOff",        "MIDIPatchStart",
                         "TuningInstrument",     "TuningPitch",             "FogAddress",
                         "FogOn",                "FogOff",                  "SetupChannel1",
                         "SetupValue1",          "SetupChannel2",           "SetupValue2",
                         "SetupChannel3",        "SetupValue3"};
  // Every key is removed so that the closing has to add it anew, which makes its place in the name
  // list show when it was stored.
  for (const QString& key : keys) PrefsStore::DeletePref(key);
  prefs->close();
  const QStringList names = PrefsStore::Names();
  // Starting at -1 makes a missing first key fail as well: its index is -1, which is not greater
  // than -1.
  int last = -1;
  for (const QString& key : keys) {
    const int at = int(names.indexOf(key));
    EXPECT_GT(at, last) << key.toStdString() << " stored, after the row before it";
    // Moves on even after a failure, so each key is compared with the one just before it in the
    // list.
    last = at;
  }
  EXPECT_LT(last, names.indexOf("LightScene1_1")) << "the pedal cues come last";
}

}  // namespace
