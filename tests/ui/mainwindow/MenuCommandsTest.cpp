/*
 * Runs the main window's menu commands against a scripted responder that answers the dialogs, and
 * checks what each command leaves behind. Each test queues its dialog answers first, then calls a
 * command on the window directly, dispatches it through the menu model or triggers the action in
 * the menu bar. The results are read from state that the application, the window, the menu model
 * and the preferences share, so a tick, a property and a stored preference are often checked
 * together. Device editors are top-level windows, found by scanning the application's widgets and
 * deleted after each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QtWidgets/qtestsupport_widgets.h>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "footcontroller/ui/FootControllerStatusWindow.h"
#include "lighting/ui/DeviceEditor.h"
#include "lyrics/ui/LyricDisplayWindow.h"
#include "platform/FileReference.h"
#include "platform/widgets/ListBox.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/controls/ClockWindow.h"
#include "ui/controls/NextSongWindow.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;

namespace {

// The result of Find is used unchecked, so the name must be that of an existing menu item.
bool Ticked(const char* item) { return MainMenu::Menu().Find(item)->Checked; }

// Builds a fresh list on each call, so a caller can delete the editors while looping over it. The
// order is that of Qt's widget list, which need not be the order of creation; a test that wants
// the newest editor has to compare lists from before and after.
std::vector<DeviceEditor*> DeviceEditors() {
  std::vector<DeviceEditor*> found;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* e = dynamic_cast<DeviceEditor*>(w)) found.push_back(e);
  return found;
}

// Each test gets its own application object, main window and responder. The window is made in
// SetUp rather than in the constructor, so the preferences file and the responder are in place
// before it exists.
class MenuCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    responder = testsupport::ScriptedResponder::Install();
    window = new RunWindow;
  }
  void TearDown() override {
    delete window;
    // The windows the commands opened are the user's.
    for (DeviceEditor* e : DeviceEditors()) delete e;
    // Only a test that chooses the Lyric Window item has this window, hence the check.
    if (GlobalMethods::AltLyricDisplay) delete GlobalMethods::AltLyricDisplay.data();
  }

  // Dispatch offers a command to the front window first, so tests that dispatch or trigger call
  // this beforehand. A failed wait records a fatal failure but leaves only this helper; the
  // calling test runs on.
  void BringWindowToFront() {
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }

  // Walks the menu tree breadth first: actions are taken from the head of the list and a submenu's
  // actions join its tail. With a negative index the first action of that name is returned;
  // otherwise its "menuIndex" must match too. An action without that property counts as index 0.
  // Returns null when nothing matches.
  QAction* MenuAction(const QString& name, int index = -1) {
    QList<QAction*> pending = window->menuBar()->actions();
    while (!pending.isEmpty()) {
      QAction* a = pending.takeFirst();
      if (a->menu()) pending += a->menu()->actions();
      if (a->objectName() == name && (index < 0 || a->property("menuIndex").toInt() == index)) return a;
    }
    return nullptr;
  }

  // Tests that only need a playlist file to exist take the default one-line content; the device
  // tests pass their own bytes.
  static FolderItem File(const QString& relative, const QByteArray& bytes = "QRVNVersion4\n") {
    return FolderItem(testsupport::WriteFile(relative, bytes));
  }

  // As a fixture member it is constructed before SetUp creates the window and destroyed after
  // TearDown has deleted it, so the window never outlives the application object.
  Main app;
  RunWindow* window = nullptr;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

}  // namespace

// --- routing -----------------------------------------------------------------

TEST_F(MenuCommands, CommandGoesToTheFrontWindowThenTheApplication) {
  BringWindowToFront();
  platform::MenuModel& menu = MainMenu::Menu();

  // True means a handler claimed the command. False covers both a command that was carried out
  // elsewhere or passed on and one that nobody answered, so the effects are checked as well as the
  // result.
  EXPECT_TRUE(menu.Dispatch("FileShowClock"));
  EXPECT_TRUE(window->ShowClock);

  // The Lyric Window item has no handler in the window: the application answers.
  EXPECT_FALSE(menu.Dispatch("LyricsSeparateWindow"));
  EXPECT_TRUE(GlobalMethods::AltLyricDisplay);

  // Manual Control does its work and still reports it as not handled.
  EXPECT_FALSE(menu.Dispatch("ManualControlMenu"));
  EXPECT_TRUE(Ticked("ManualControlMenu"));

  // Items only an editor answers run nothing while the main window is in front.
  EXPECT_FALSE(menu.Dispatch("LightsDefineChase"));
  EXPECT_FALSE(menu.Dispatch("MIDIImportMIDIEvents"));

  // Choosing the item in the window's own menu bar takes the same road.
  QAction* nextSong = MenuAction("FileShowNextSong");
  ASSERT_NE(nextSong, nullptr);
  nextSong->trigger();
  EXPECT_TRUE(window->ShowNextSongDisplay);
  EXPECT_TRUE(Ticked("FileShowNextSong"));
}

// Slots 1 and 3 are filled and slot 2 is left empty. The menu then has two items, and the second
// carries index 2, the zero-based number of "RecentFile3", not its position 1.
TEST_F(MenuCommands, RecentItemTellsItsSlotNotItsPlace) {
  const FolderItem first = File("Lists/First.pls");
  const FolderItem third = File("Lists/Third Set.pls");
  PrefsStore::SetPrefFolderItem("RecentFile1", first);
  PrefsStore::SetPrefFolderItem("RecentFile3", third);
  // The menu is built from the stored preferences, so both must be set before this call.
  app.BuildOpenRecentMenu();
  BringWindowToFront();

  // The submenu's second item stands for slot 3.
  QAction* item = MenuAction("OpenRecentMenu", 2);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "Third Set.pls");
  item->trigger();
  platform::ListBox& library = *window->PlayListLibraryList;
  // The library starts without rows, so opening adds one: column 0 takes the file name without its
  // extension, column 1 a persistent reference that resolves back to the file.
  ASSERT_EQ(library.RowCount(), 1);
  EXPECT_EQ(library.Cell(0, 0), "Third Set");
  EXPECT_EQ(platform::ResolvePersistentReference(library.Cell(0, 1)), third);
  EXPECT_EQ(library.ListIndex(), 0);
}

// --- Save, Save As, Open -------------------------------------------------------

TEST_F(MenuCommands, SaveAsksForAFileOnlyWhenThePlaylistHasNone) {
  const FolderItem folder(QDir(testsupport::TestHome()).filePath("Documents/Playlists"));
  ASSERT_TRUE(folder.CreateAsFolder());
  PrefsStore::SetPrefFolderItem("PlaylistFolder", folder);
  const QString chosen = folder.Child("Friday.pls").Path();
  // The dialog is answered while the command runs, so the answer has to be queued before the call.
  // An empty optional in this queue stands for Cancel.
  responder->files.push_back(chosen);

  EXPECT_TRUE(window->FileSave_Action());
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(responder->fileRequests[0].startFolder, folder.Path());
  EXPECT_EQ(responder->fileRequests[0].filter, "Playlist");
  EXPECT_TRUE(window->PlaylistFileExists);
  EXPECT_EQ(window->PlaylistFilename.Path(), chosen);

  // With a file, Save writes to it without asking.
  EXPECT_TRUE(window->FileSave_Action());
  // Still the one request from the first save: the second call asked nothing.
  EXPECT_EQ(responder->fileRequests.size(), 1u);
}

TEST_F(MenuCommands, SaveAsThatIsCancelledStillDisablesSave) {
  // Starts as true so that the false expected after the cancelled dialog must come from the
  // command.
  app.FileSaveMenuState = true;
  window->PlaylistFileExists = true;
  window->PlaylistFilename = File("Lists/Old.pls");
  responder->files.push_back(std::nullopt);

  // The result is true even for a cancelled save: it says that the command was handled, not that
  // anything was written. The cancelling shows in SaveWasCancelled, and the old file name stays.
  EXPECT_TRUE(window->FileSavePlaylistAs_Action());
  EXPECT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_TRUE(window->SaveWasCancelled);
  EXPECT_FALSE(app.FileSaveMenuState);
  EXPECT_EQ(window->PlaylistFilename.Name(), "Old.pls");
}

TEST_F(MenuCommands, OpenSelectsTheLibraryRowOfTheFileOrAddsOne) {
  platform::ListBox& library = *window->PlayListLibraryList;
  const FolderItem gig = File("Lists/Gig.pls");
  library.AddRow(QStringList{"All Songs in Library", ""});
  // Row 1 refers to the same file that is chosen later, so opening that file must select this row
  // rather than add another.
  library.AddRow(QStringList{"Gig", platform::MakePersistentReference(gig)});

  // Unsaved changes: the choice saves (or, locked, does nothing) and asks nothing.
  window->WindowNeedsSaving = true;
  // No answer is queued for these four calls. Neither command may reach a dialog, add a row or
  // move the selection, whether the window is locked or not.
  for (bool locked : {false, true}) {
    window->LockButton->SetValue(locked);
    EXPECT_TRUE(window->FileOpen_Action());
    EXPECT_TRUE(window->OpenRecentMenu_Action(0));
  }
  EXPECT_TRUE(responder->fileRequests.empty());
  EXPECT_EQ(library.RowCount(), 2);
  EXPECT_EQ(library.ListIndex(), -1);
  // While this flag is set, Open does not ask for a file, so it is cleared before the choices
  // below.
  window->WindowNeedsSaving = false;

  responder->files.push_back(gig.Path());
  EXPECT_TRUE(window->FileOpen_Action());
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].kind, platform::Dialogs::FileRequest::Open);
  EXPECT_EQ(responder->fileRequests[0].filter, "Playlist");
  EXPECT_EQ(library.RowCount(), 2);
  EXPECT_EQ(library.ListIndex(), 1);

  // No row refers to this file, so it is appended as row 2 and selected.
  const FolderItem other = File("Elsewhere/Late Set.pls");
  responder->files.push_back(other.Path());
  EXPECT_TRUE(window->FileOpen_Action());
  ASSERT_EQ(library.RowCount(), 3);
  EXPECT_EQ(library.Cell(2, 0), "Late Set");
  EXPECT_EQ(platform::ResolvePersistentReference(library.Cell(2, 1)), other);
  EXPECT_EQ(library.ListIndex(), 2);

  // Cancel changes nothing.
  responder->files.push_back(std::nullopt);
  EXPECT_TRUE(window->FileOpen_Action());
  EXPECT_EQ(library.RowCount(), 3);
  EXPECT_EQ(library.ListIndex(), 2);
}

// --- floating windows ------------------------------------------------------------

TEST_F(MenuCommands, ShowClockAndShowNextSongShowThenClose) {
  // One row per floating window: the command and the property it sets are pointers to members of
  // RunWindow, and `shared` fetches the window only when called, after the command has run.
  struct Case {
    const char* item;
    bool (RunWindow::*command)();
    bool RunWindow::*property;
    const char* pref;
    std::function<QWidget*()> shared;
  };
  const Case cases[] = {
      {"FileShowClock", &RunWindow::FileShowClock_Action, &RunWindow::ShowClock, "ShowClock",
       [] { return ClockWindow::Shared(); }},
      {"FileShowNextSong", &RunWindow::FileShowNextSong_Action, &RunWindow::ShowNextSongDisplay,
       "ShowNextSongDisplay", [] { return NextSongWindow::Shared(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // Not (window->*c.command)(): GCC's UBSan build gets a member-function
    // pointer call on a member of the fixture wrong.
    EXPECT_TRUE(std::invoke(c.command, window));
    EXPECT_TRUE(Ticked(c.item));
    EXPECT_TRUE(window->*c.property);
    // The default passed is the opposite of the expected value, so a preference that was never
    // written fails the check.
    EXPECT_TRUE(PrefsStore::GetPrefBoolean(c.pref, false));
    EXPECT_TRUE(c.shared()->isVisible());

    // The second choice closes the window; its closing keeps the rest.
    QPointer<QWidget> shown = c.shared();
    // The guarded pointer turns null if closing deletes the window, so a deleted window and a
    // hidden one both count as closed.
    EXPECT_TRUE(std::invoke(c.command, window));
    EXPECT_FALSE(Ticked(c.item));
    EXPECT_TRUE(!shown || !shown->isVisible());
  }
}

TEST_F(MenuCommands, ShowButtonStatusHidesTheWindowWithoutClosingIt) {
  auto* palette = new FootControllerStatusWindow;
  window->FootControllerStatusPalette = palette;

  EXPECT_TRUE(window->FileShowButtonStatus_Action());
  EXPECT_TRUE(palette->isVisible());
  EXPECT_TRUE(Ticked("FileShowButtonStatus"));
  EXPECT_TRUE(PrefsStore::GetPrefBoolean("ShowFootControllerButtonStatus", false));

  EXPECT_TRUE(window->FileShowButtonStatus_Action());
  // The second choice may only hide the palette. This stops the test if the window has let go of
  // it, before `palette` is used again.
  ASSERT_TRUE(window->FootControllerStatusPalette);
  EXPECT_FALSE(palette->isVisible());
  EXPECT_FALSE(Ticked("FileShowButtonStatus"));
  EXPECT_FALSE(PrefsStore::GetPrefBoolean("ShowFootControllerButtonStatus", true));
  // The previous choice left the status off, so the next one turns it on with no palette to show.
  delete palette;

  // Without the window (not made yet) the tick and the preference still follow.
  EXPECT_TRUE(window->FileShowButtonStatus_Action());
  EXPECT_TRUE(Ticked("FileShowButtonStatus"));
}

// --- Manual Control ---------------------------------------------------------------

TEST_F(MenuCommands, ManualControlTogglesLyricsUpAndDown) {
  BringWindowToFront();
  platform::MenuModel& menu = MainMenu::Menu();

  // The two calls make a full cycle from off to on and back. Both lyric items must follow in the
  // application's state fields and in the menu model's Enabled, and the false result does not mean
  // that the command failed.
  EXPECT_FALSE(window->ManualControlMenu_Action());
  EXPECT_TRUE(Ticked("ManualControlMenu"));
  EXPECT_TRUE(app.LyricsDownMenuState);
  EXPECT_TRUE(app.LyricsUpMenuState);
  EXPECT_TRUE(window->ManualLyricsControl);
  EXPECT_TRUE(PrefsStore::GetPrefBoolean("ManualLyricsControl", false));
  EXPECT_TRUE(menu.Find("LyricsDownMenu")->Enabled);
  EXPECT_TRUE(menu.Find("LyricsUpMenu")->Enabled);

  EXPECT_FALSE(window->ManualControlMenu_Action());
  EXPECT_FALSE(Ticked("ManualControlMenu"));
  EXPECT_FALSE(app.LyricsDownMenuState);
  EXPECT_FALSE(app.LyricsUpMenuState);
  EXPECT_FALSE(window->ManualLyricsControl);
  EXPECT_FALSE(PrefsStore::GetPrefBoolean("ManualLyricsControl", true));
  EXPECT_FALSE(menu.Find("LyricsDownMenu")->Enabled);
  EXPECT_FALSE(menu.Find("LyricsUpMenu")->Enabled);
}

// --- device files ------------------------------------------------------------------

TEST_F(MenuCommands, NewDeviceFileKeepsTheEditorForTheValueTool) {
  EXPECT_TRUE(window->LightsNewDeviceFile_Action());
  ASSERT_EQ(DeviceEditors().size(), 1u);
  DeviceEditor* first = DeviceEditors()[0];
  EXPECT_EQ(GlobalMethods::devicewin.data(), first);
  EXPECT_TRUE(first->isVisible());
  // The editor's own left edge, its frame outside it.
  EXPECT_EQ(first->geometry().x(), window->Width() / 2 - first->width() / 2);

  // A second call makes another editor instead of reusing the first. Both stay open, and devicewin
  // moves to the newer one.
  EXPECT_TRUE(window->LightsNewDeviceFile_Action());
  EXPECT_EQ(DeviceEditors().size(), 2u);
  EXPECT_NE(GlobalMethods::devicewin.data(), first);
}

TEST_F(MenuCommands, OpenDeviceFileFillsANewEditor) {
  const FolderItem folder(QDir(testsupport::TestHome()).filePath("Documents/Devices"));
  ASSERT_TRUE(folder.CreateAsFolder());
  PrefsStore::SetPrefFolderItem("DeviceFolder", folder);
  // The first line is the icon number; each further line holds a description, a tab and a value
  // followed by a letter. The lines end in CR, LF and CR LF by turns, and all three must separate
  // them.
  const FolderItem file = File("Documents/Devices/Spot.dmx", "5\rClosed\t0v\rOpen\t255v\nHalf\t128x\r\n");
  responder->files.push_back(file.Path());

  EXPECT_TRUE(window->LightsOpenDeviceFile_Action());
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].startFolder, folder.Path());
  EXPECT_EQ(responder->fileRequests[0].filter, "Device");
  ASSERT_EQ(DeviceEditors().size(), 1u);
  DeviceEditor& editor = *DeviceEditors()[0];
  EXPECT_TRUE(editor.IconSelector[5]->isChecked());
  // The row number is the device value itself: "Open\t255v" puts "Open" in column 1 of row 255.
  // Values that the file does not name, such as 1, keep an empty description.
  EXPECT_EQ(editor.ListBox2->Cell(0, 1), "Closed");
  EXPECT_EQ(editor.ListBox2->Cell(255, 1), "Open");
  EXPECT_EQ(editor.ListBox2->Cell(128, 1), "Half");
  EXPECT_EQ(editor.ListBox2->Cell(1, 1), "");
  // The opened editor is the current one, which the value-range tool fills.
  EXPECT_EQ(GlobalMethods::devicewin.data(), &editor);
  // The position is on the screen and counts from its left edge, not from the main window's: a
  // window 1000 wide and an editor 600 wide give x = 500 - 300 = 200.
  EXPECT_EQ(editor.geometry().x(), window->Width() / 2 - editor.width() / 2);
  EXPECT_TRUE(responder->shown.empty());
}

// Separates three outcomes: a file that loads, a file that opens an editor but raises the alert,
// and a file that cannot be read and opens no editor.
TEST_F(MenuCommands, OpenDeviceFileOddAndBrokenFiles) {
  struct Case {
    const char* content;
    bool alert;
    int icon;                                       // the icon button turned on
    std::vector<std::pair<int, const char*>> cells;  // value rows and their descriptions
    std::vector<std::pair<int, const char*>> kept;   // TempArray entries read but not shown
  };
  // A refused icon number leaves button 0 on and the descriptions empty. A refused value comes
  // after the icon line was accepted, so button 2 is on and "Low" is already in TempArray[1] while
  // list row 1 is still empty. 255 loads in the test above; 256 and -1 are the nearest values
  // outside the range.
  const Case cases[] = {
      {"Lamp\nDim\t7v\n", false, 0, {{7, "Dim"}}, {}},  // no number: icon 0
      {"3", false, 3, {{0, ""}}, {}},                     // ends after the icon line
      {"99\nDim\t7v\n", true, 0, {{7, ""}}, {{7, ""}}},  // no such icon: nothing read
      {"34\nDim\t7v\n", true, 0, {{7, ""}}, {}},
      {"-1\nDim\t7v\n", true, 0, {{7, ""}}, {}},
      // A value outside 0-255 stops the reading; what came before is read but
      // shown only by a later change of type.
      {"2\nLow\t1v\nHigh\t300v\nLate\t9v\n", true, 2, {{1, ""}, {9, ""}}, {{1, "Low"}, {9, ""}}},
      {"2\nLow\t1v\nHigh\t256C\n", true, 2, {{1, ""}}, {{1, "Low"}}},
      {"2\nLow\t1v\nNeg\t-1\n", true, 2, {{1, ""}}, {{1, "Low"}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    // Cleared for each case, so that the count below covers this file's alert alone.
    responder->shown.clear();
    // The counter gives each case its own file, "Dev/1.dmx" onwards, and the alert must name that
    // same file.
    const FolderItem file = File(QStringLiteral("Dev/%1.dmx").arg(++n), c.content);
    responder->files.push_back(file.Path());
    // Editors from earlier cases are still open, so the new one is found as the one absent from
    // this list.
    const std::vector<DeviceEditor*> before = DeviceEditors();
    EXPECT_TRUE(window->LightsOpenDeviceFile_Action());
    // The editor stays open either way.
    DeviceEditor* editor = nullptr;
    for (DeviceEditor* e : DeviceEditors())
      if (std::find(before.begin(), before.end(), e) == before.end()) editor = e;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(GlobalMethods::devicewin.data(), editor);
    EXPECT_TRUE(editor->IconSelector[static_cast<size_t>(c.icon)]->isChecked());
    for (const auto& [row, text] : c.cells) EXPECT_EQ(editor->ListBox2->Cell(row, 1), text) << row;
    for (const auto& [value, text] : c.kept) EXPECT_EQ(editor->TempArray[static_cast<size_t>(value)], text) << value;
    // Fatal on a mismatch, because the checks below read the first entry.
    ASSERT_EQ(responder->shown.size(), c.alert ? 1u : 0u);
    if (c.alert) {
      EXPECT_EQ(responder->shown[0].window, "GeneralAlertBox");
      EXPECT_TRUE(responder->shown[0].texts.contains(QStringLiteral("Could not open the file %1.dmx.").arg(n)));
      EXPECT_TRUE(responder->shown[0].texts.contains("The file is either damaged, missing, or of the wrong format."));
    }
  }

  // A file that cannot be read: the alert, and no editor.
  responder->shown.clear();
  const size_t before = DeviceEditors().size();
  // Only the path is queued; no file of this name is ever written.
  responder->files.push_back(QDir(testsupport::TestHome()).filePath("Dev/Missing.dmx"));
  EXPECT_TRUE(window->LightsOpenDeviceFile_Action());
  EXPECT_EQ(DeviceEditors().size(), before);
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_TRUE(responder->shown[0].texts.contains("Could not open the file Missing.dmx."));

  // Cancel: nothing at all.
  responder->shown.clear();
  responder->files.push_back(std::nullopt);
  EXPECT_TRUE(window->LightsOpenDeviceFile_Action());
  EXPECT_EQ(DeviceEditors().size(), before);
  EXPECT_TRUE(responder->shown.empty());
}
