// The foot controller status window on an opened main window: its pictures
// and readouts as the main window relabels them, the on-screen pedals, the
// contextual "Configure..." and the close box that only hides it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QtTest/qtestmouse.h>
#include <memory>

#include "app/GlobalState.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/ui/WindowUtilities.h"
#include "engine/PedalCueTables.h"
#include "footcontroller/ui/FootControllerStatusWindow.h"
#include "footcontroller/PedalMapping.h"
#include "online/ui/JoinMailingList.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/FolderItem.h"
#include "platform/MenuModel.h"
#include "platform/PictureRegistry.h"
#include "preferences/ui/PreferencesWindow.h"
#include "preferences/ui/PrefsPage.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/mainwindow/RunWindow.h"

using GlobalMethods::PedalCues;

namespace {

// The item must exist in the main menu, since the result of Find is used directly.
bool Ticked(const char* item) { return MainMenu::Menu().Find(item)->Checked; }

// The widget must be a platform::Canvas, as the cast is not checked. Equal cache keys mean that
// both pixmaps share the same data, not merely that they look alike, so this relies on the
// registry handing out one stored picture for a name. A picture drawn anew with the same pixels
// would not match.
bool Shows(const QWidget* canvas, const QString& picture) {
  const auto* c = static_cast<const platform::Canvas*>(canvas);
  return c->Backdrop().cacheKey() == Pictures::Get(picture).cacheKey();
}

// topLevelWidgets lists hidden windows too, so a preferences window that was created but not shown
// is counted as well.
int PreferencesWindows() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<PreferencesWindow*>(w)) ++n;
  return n;
}

// Index 0 is button 1. These are the pictures of slots 1 to 6, the buttons' first actions.
const char* kFactoryPictures[6] = {"ControllerButtonPlay",  "ControllerButtonScrollDown", "ControllerButtonVolDown",
                                   "ControllerButtonVolUp", "ControllerButtonLyricZoom",  "ControllerButtonFog"};
const char* kFactoryReadouts[6] = {"Play", "Scroll Dwn", "Vol Dwn", "Vol Up", "Lyric Zoom", "Fog On"};

// The main window with its status window and the factory mapping, labelled
// the way the opening labels it.
class StatusWindow : public OpenedMainWindow {
 protected:
  // The order matters: the main window must know the palette before it can relabel it, and the
  // mapping must be loaded before PedalChoice is read. Elements 1 to 6 hold the first actions of
  // the six buttons.
  void SetUp() override {
    OpenedMainWindow::SetUp();
    palette = new FootControllerStatusWindow;
    window->FootControllerStatusPalette = palette;
    GlobalMethods::LoadButtonMapping();
    for (int b = 1; b <= 6; ++b) window->UpdateControllerStatusBar(b, PedalCues().PedalChoice[size_t(b)]);
  }
  // The palette goes before the main window is taken down. The QPointer turns null if the window
  // was already deleted, and deleting null does nothing.
  void TearDown() override {
    delete palette.data();
    OpenedMainWindow::TearDown();
  }
  // The captions of each contextual menu shown; the answer is `choose`.
  void AnswerMenus(const QString& choose) {
    // The chooser receives the finished menu in place of a user. Captions are noted before the
    // answer, so menusShown gains one list for each menu, dismissed or not. A null action stands
    // for a menu closed without a choice.
    platform::ContextualMenu::SetChooser([this, choose](QMenu& menu) -> QAction* {
      QStringList captions;
      for (QAction* a : menu.actions()) captions << a->text();
      menusShown << captions;
      return choose.isEmpty() ? nullptr : platform::ContextualMenu::FindItem(menu, {choose});
    });
  }
  // Returns a copy, so a test can compare the state before and after a click. Buttons are indexed
  // by their own numbers, 1 to 6, which is why there are seven elements.
  std::array<bool, 7> Toggles() const { return window->ButtonToggleState; }

  // A guarded pointer, so that a test can tell a hidden window from a deleted one.
  QPointer<FootControllerStatusWindow> palette;
  QList<QStringList> menusShown;
};

// A main window opened the way the program's start-up opens it.
class ShowStart : public ::testing::Test {
 protected:
  // The preferences must be bound before a main window is made, because its opening reads the
  // mapping and the window's visibility from them. Offer is replaced by a function that just
  // returns true, so nobody has to answer it.
  void SetUp() override {
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    responder = testsupport::ScriptedResponder::Install();
    JoinMailingList::Offer = [] { return true; };
  }
  // One run of the program: construction is the start and the end of the scope is the exit.
  // Preferences outlive it, which lets a test start the program several times in a row.
  struct Opened {
    Opened() {
      // The constructor runs with this flag on. It is static, so it is switched off again at once
      // and does not affect windows made later.
      RunWindow::OpenForTheShow = true;
      window = std::make_unique<RunWindow>();
      RunWindow::OpenForTheShow = false;
    }
    ~Opened() {
      // The destructor body runs before the members are destroyed, so the palette is deleted while
      // the main window still exists.
      if (window && window->FootControllerStatusPalette) delete window->FootControllerStatusPalette.data();
    }
    std::unique_ptr<RunWindow> window;
  };
  Main app;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

}  // namespace

// Checks a bare window that no main window has labelled: the pictures already match the factory
// mapping, but the readouts are still empty. Equal minimum and maximum sizes are what make the bar
// fixed.
TEST(FootControllerStatusWindowDesign, AFixedFloatingBarOfSixPedals) {
  Main app;
  FootControllerStatusWindow w;
  EXPECT_EQ(w.Width(), 450);
  EXPECT_EQ(w.Height(), 48);
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
  EXPECT_EQ(w.windowType(), Qt::Tool);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // Without this flag a click on a pedal could take the keyboard focus away from the window the
  // user is working in.
  EXPECT_TRUE(w.windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_EQ(w.Canvas1->geometry(), QRect(0, 0, 450, 48));
  EXPECT_TRUE(w.Canvas1->Backdrop().isNull());  // the paint alone draws the bar
  // The first gap is 73 pixels and the others 74, so the positions are listed and not computed.
  const int lefts[6] = {53, 126, 200, 274, 348, 422};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(w.FootControllerIcon[size_t(i)]->parentWidget(), w.Canvas1);
    EXPECT_EQ(w.FootControllerIcon[size_t(i)]->geometry(), QRect(lefts[i], 8, 16, 16));
    EXPECT_TRUE(Shows(w.FootControllerIcon[size_t(i)], kFactoryPictures[i]));
    EXPECT_EQ(w.ControllerFunctionReadout[size_t(i)], "");
  }
}

TEST(FootControllerStatusWindowDesign, TheTitleSaysWhenTheLineIsNotConnected) {
  Main app;
  FootControllerStatusWindow w;
  EXPECT_FALSE(w.LineConnected());
  EXPECT_EQ(w.windowTitle(), "Foot Controller Button Status (not connected)");
  w.SetLineConnected(true);
  EXPECT_EQ(w.windowTitle(), "Foot Controller Button Status");
  // Going back to not connected must restore the suffix, so the title has to follow the state in
  // both directions.
  w.SetLineConnected(false);
  EXPECT_EQ(w.windowTitle(), "Foot Controller Button Status (not connected)");
}

TEST_F(StatusWindow, EachFunctionRelabelsOnlyItsOwnButton) {
  // Slot 9 is the second action of button 3 (3 + 6). With a scene file there and none in slot 3,
  // the readout reveals which slot was read.
  PedalCues().LightSceneFile[9] = platform::FolderItem(testsupport::TestHome() + "/Blue Wash.scn");
  struct Case {
    int function;
    bool secondAction;
    const char* picture;
    const char* text;
  } cases[] = {
      {1, false, "ControllerButtonStop", "Stop"},
      {9, false, "ControllerButtonFog", "Fog Off"},
      {14, false, "ControllerButtonLyricsUp", "Lyrics Up"},
      {11, false, "ControllerButtonLightscene", ""},  // slot 3 has no scene file
      {11, true, "ControllerButtonLightscene", "Blue Wash"},  // slot 9 has
      {12, true, "ControllerButtonHotkey", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    // Set before the update, because the update picks slot 3 or slot 9 from this toggle.
    window->ButtonToggleState[3] = c.secondAction;
    palette->hide();  // a hidden window is kept up to date too
    window->UpdateControllerStatusBar(3, c.function);
    EXPECT_TRUE(Shows(palette->FootControllerIcon[2], c.picture));
    EXPECT_EQ(palette->ControllerFunctionReadout[2], c.text);
    for (int other : {0, 1, 3, 4, 5}) {
      EXPECT_TRUE(Shows(palette->FootControllerIcon[size_t(other)], kFactoryPictures[other])) << other;
      EXPECT_EQ(palette->ControllerFunctionReadout[size_t(other)], kFactoryReadouts[other]) << other;
    }
  }
  // A code that is no function leaves the button as it was.
  for (int code : {-1, 15, 20}) {
    // The last case left button 3 with the hotkey picture and an empty readout, so exactly these
    // must still be there.
    window->UpdateControllerStatusBar(3, code);
    EXPECT_TRUE(Shows(palette->FootControllerIcon[2], "ControllerButtonHotkey")) << code;
    EXPECT_EQ(palette->ControllerFunctionReadout[2], "") << code;
  }
}

// Needs the pedal press itself (the dispatch): button 6's factory function is
// Fog On, and a press switches it to its second action, Fog Off.
TEST_F(StatusWindow, AClickOnAPicturePressesThatPedal) {
  palette->show();
  window->WindowIsActive = false;  // the serial line is ignored; the window's pedals are not
  const auto before = Toggles();
  QTest::mouseClick(palette->FootControllerIcon[5], Qt::LeftButton, {}, QPoint(8, 8));
  // The toggle now points to slot 12, and the readout names what the next press will do, not what
  // this one did: Fog On has just run and Fog Off is shown. Both fog functions share one picture,
  // so the text has to tell them apart.
  EXPECT_TRUE(window->ButtonToggleState[6]);
  for (int b = 1; b <= 5; ++b) EXPECT_EQ(window->ButtonToggleState[size_t(b)], before[size_t(b)]) << b;
  EXPECT_TRUE(Shows(palette->FootControllerIcon[5], "ControllerButtonFog"));
  EXPECT_EQ(palette->ControllerFunctionReadout[5], "Fog Off");
  QTest::mouseClick(palette->FootControllerIcon[5], Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_FALSE(window->ButtonToggleState[6]);
  EXPECT_EQ(palette->ControllerFunctionReadout[5], "Fog On");
}

TEST_F(StatusWindow, AContextualClickOffersConfigureAndPressesNothing) {
  palette->show();
  AnswerMenus(QString());  // dismissed
  const auto before = Toggles();
  QTest::mouseClick(palette->FootControllerIcon[5], Qt::RightButton, {}, QPoint(8, 8));
  // A left click with Control held counts as a contextual click, just like the right button.
  QTest::mouseClick(palette->FootControllerIcon[1], Qt::LeftButton, Qt::ControlModifier, QPoint(8, 8));
  QTest::mouseClick(palette->Canvas1, Qt::RightButton, {}, QPoint(30, 35));  // on the bar
  QTest::mouseClick(palette->Canvas1, Qt::LeftButton, {}, QPoint(30, 35));   // a plain click there: nothing
  // Four clicks but three menus: the plain click on the bar between the pedals opens none.
  ASSERT_EQ(menusShown.size(), 3);
  for (const QStringList& captions : menusShown) EXPECT_EQ(captions, QStringList{"Configure..."});
  EXPECT_EQ(Toggles(), before);
  EXPECT_EQ(palette->ControllerFunctionReadout[5], "Fog On");
  EXPECT_EQ(PreferencesWindows(), 0);
}

TEST_F(StatusWindow, ConfigureShowsTheOnePreferencesWindowOnThePedalMapping) {
  palette->show();
  AnswerMenus(QStringLiteral("Configure..."));
  QTest::mouseClick(palette->FootControllerIcon[0], Qt::RightButton, {}, QPoint(8, 8));
  // Fetched after the click: visibility and page then show that Configure used this shared window,
  // and the count further down shows that no second one was made.
  PreferencesWindow* first = PreferencesWindow::Shared();
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->PagePanel1Value(), 5);
  EXPECT_TRUE(first->Pages[5]->isVisible());
  first->ShowPage(0);  // the user goes elsewhere, then configures again
  QTest::mouseClick(palette->Canvas1, Qt::RightButton, {}, QPoint(200, 40));
  EXPECT_EQ(PreferencesWindows(), 1);
  EXPECT_EQ(PreferencesWindow::Shared(), first);
  EXPECT_EQ(first->PagePanel1Value(), 5);
  EXPECT_EQ(menusShown.size(), 2);
}

TEST_F(StatusWindow, TheCloseBoxHidesUnticksAndRemembers) {
  window->FileShowButtonStatus_Action();
  ASSERT_TRUE(palette->isVisible());
  ASSERT_TRUE(Ticked("FileShowButtonStatus"));
  // close() returns false because the window refuses the close event and hides itself instead.
  EXPECT_FALSE(palette->close());
  ASSERT_TRUE(palette);  // hidden, not closed
  EXPECT_FALSE(palette->isVisible());
  EXPECT_FALSE(Ticked("FileShowButtonStatus"));
  // The fallback is true, the opposite of what is expected, so a preference that was not written
  // would fail here. The check at the end uses false for the same reason.
  EXPECT_FALSE(PrefsStore::GetPrefBoolean("ShowFootControllerButtonStatus", true));
  // Shown again by the menu, it still shows the current labels.
  window->UpdateControllerStatusBar(1, 1);
  // Showing the window again also stores the preference as true, the value that must survive the
  // closing below.
  window->FileShowButtonStatus_Action();
  EXPECT_TRUE(palette->isVisible());
  EXPECT_EQ(palette->ControllerFunctionReadout[0], "Stop");
  // Closing every window at the end lets it go, and the preference keeps the last show.
  GlobalMethods::WindowsAreClosing = true;
  EXPECT_TRUE(palette->close());
  EXPECT_TRUE(PrefsStore::GetPrefBoolean("ShowFootControllerButtonStatus", false));
}

TEST_F(StatusWindow, ALongReadoutIsShortenedWithinItsPatch) {
  palette->show();
  // This picture already carries the factory readouts, so patch 1 differs in any case and the
  // comparison is limited to the pixels outside it.
  const QImage plain = palette->Canvas1->grab().toImage();
  const QString longName = "A Very Long Light Scene Name For The Chorus";
  // Written straight into the array, without UpdateControllerStatusBar, so the canvas has to be
  // repainted explicitly.
  palette->ControllerFunctionReadout[1] = longName;
  palette->Canvas1->repaint();
  const QImage shown = palette->Canvas1->grab().toImage();
  const QString text = palette->ShownReadout(1);
  EXPECT_TRUE(text.endsWith(QChar(0x2026))) << text.toStdString();
  // The patches start at x = 15 + 74 * i, so patch 1 starts at 89. Its ground is light, so pixels
  // below grey 90 can be taken as text; more than 20 of them show that something was really drawn.
  EXPECT_LT(text.size(), longName.size());
  // Outside readout 1's 60 x 16 patch nothing changed; inside, the text is drawn in black.
  const QRect patch(89, 27, 60, 16);
  int changedOutside = 0, dark = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 450; ++x) {
      if (patch.contains(x, y)) {
        if (qGray(shown.pixel(x, y)) < 90) ++dark;
      } else if (shown.pixel(x, y) != plain.pixel(x, y)) {
        ++changedOutside;
      }
    }
  EXPECT_EQ(changedOutside, 0);
  EXPECT_GT(dark, 20);
  // The readouts the program itself writes fit whole.
  for (const char* fixed : {"Scroll Dwn", "Scroll Stp", "Lyric Zoom", "Lyrics Dwn", "Lyrics Up", "Fog Off"}) {
    palette->ControllerFunctionReadout[4] = fixed;
    EXPECT_EQ(palette->ShownReadout(4), fixed);
  }
}

TEST_F(ShowStart, TheOpeningLabelsEachButtonWithItsFirstAction) {
  // The preferences must be stored before Opened is built, since the labels are set during the
  // opening. Slot 8 is the second action of button 2: if it were used by mistake, the readout
  // would be Stop and not Red Alert.
  PrefsStore::SetPrefNumber("FootControllerFunction2", 11);
  const QString scene = testsupport::WriteFile("Scenes/Red Alert.scn", "0\n");
  PrefsStore::SetPrefFolderItem("LightSceneFile2", platform::FolderItem(scene));
  PrefsStore::SetPrefNumber("FootControllerFunction8", 1);  // a second action is not shown at the start
  Opened s;
  FootControllerStatusWindow* palette = s.window->FootControllerStatusPalette;
  ASSERT_TRUE(palette);
  const char* pictures[6] = {"ControllerButtonPlay",  "ControllerButtonLightscene", "ControllerButtonVolDown",
                             "ControllerButtonVolUp", "ControllerButtonLyricZoom",  "ControllerButtonFog"};
  const char* readouts[6] = {"Play", "Red Alert", "Vol Dwn", "Vol Up", "Lyric Zoom", "Fog On"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(Shows(palette->FootControllerIcon[size_t(i)], pictures[i])) << i;
    EXPECT_EQ(palette->ControllerFunctionReadout[size_t(i)], readouts[i]) << i;
  }
}

TEST_F(ShowStart, WhetherTheWindowIsShownHoldsForTheNextStart) {
  {
    Opened s;
    EXPECT_FALSE(s.window->FootControllerStatusPalette->isVisible());
    // The scope ends with the window still visible. Deleting a widget sends no close event, so the
    // stored true is not overwritten and the second start shows the window.
    s.window->FileShowButtonStatus_Action();
  }
  {
    Opened s;
    FootControllerStatusWindow* palette = s.window->FootControllerStatusPalette;
    EXPECT_TRUE(palette->isVisible());
    EXPECT_TRUE(Ticked("FileShowButtonStatus"));
    // This does go through the close event and stores false, which the third start must follow for
    // both the window and the menu tick.
    palette->close();  // the close box
  }
  Opened s;
  EXPECT_FALSE(s.window->FootControllerStatusPalette->isVisible());
  EXPECT_FALSE(Ticked("FileShowButtonStatus"));
}
