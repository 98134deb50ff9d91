// The device editor window and its value-range tool, on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <QToolButton>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "lighting/ui/DeviceEditor.h"
#include "lighting/ui/LightRangeTool.h"
#include "platform/Clock.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/PictureRegistry.h"
#include "platform/Timer.h"
#include "playlist/PlaylistRow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "tests/support/windows/TopLevelWindows.h"
#include "ui/mainwindow/EditorEntry.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;
using platform::ListBox;

namespace {

// Drives real device editor windows through their widgets and compares the bytes they write, the
// alerts they raise and the windows left open with what is expected. Dialogs are answered by a
// scripted responder: a test queues a path, or std::nullopt for a cancel, before the click that
// asks for it, and reads the recorded requests and alerts afterwards. SetUp points the device
// folder preference into the test home, so saves land where SavedPath looks. Only the timer tests
// make a main window, which reaches an editor through a DeviceEditorHost. The range tool tests
// start from an editor too, since the tool writes its labels into the list of the editor that
// opened it.
class DeviceEditorWindow : public ::testing::Test {
 protected:
  // The preference file is set up before the folder is stored in it, and the responder is
  // installed before a test can open a dialog.
  void SetUp() override {
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    responder = testsupport::ScriptedResponder::Install();
    devices = FolderItem(QDir(testsupport::TestHome()).filePath("Documents/Devices"));
    ASSERT_TRUE(devices.CreateAsFolder());
    // The save tests expect the file dialog to start in this folder, so the preference has to be
    // in place before an editor saves.
    PrefsStore::SetPrefFolderItem(QStringLiteral("DeviceFolder"), devices);
  }
  void TearDown() override {
    // An editor takes its range tool, another top-level window, with it.
    testsupport::DeleteTopLevelWindows<DeviceEditor>();
    // Goes after the editors, because a host made from *main can still be told of an editor's
    // close. Tests that make no main window leave the pointer null, and deleting null does
    // nothing.
    delete main;
  }

  // Passes no host, so an editor made here leaves the main window's timers alone. Pending events
  // are run before the return so that the window is laid out when a test reads positions or
  // clicks. A test that closes the editor should hold the result in a QPointer, since the window
  // may be destroyed.
  DeviceEditor* NewEditor() {
    DeviceEditor* editor = DeviceEditor::NewDeviceFile(1000);
    QApplication::processEvents();
    return editor;
  }

  // A click into a cell of the shown list.
  static void ClickCell(ListBox& list, int row, int column) {
    QTableView* view = list.View();
    // With up to 256 rows the cell may lie outside the visible part, and a click there would miss
    // it, so the list scrolls before the bounds are taken.
    view->scrollTo(view->model()->index(row, column));
    const QRect cell = list.CellBounds(row, column);
    // A fatal assertion leaves only this helper, not the calling test, which then fails further on
    // as well.
    ASSERT_FALSE(cell.isEmpty());
    // CellBounds gives coordinates of the list, while the click goes to the viewport inside it;
    // without the mapping the heading's height would shift the click to another row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->viewport()->mapFrom(&list, cell.center()));
  }

  QString SavedPath(const QString& name) const { return QDir(devices.Path()).filePath(name); }

  // Counts an editor as gone both when the object is destroyed, which empties the QPointer, and
  // when it is merely hidden and still waits for deletion. Events run first so that a close just
  // asked for has taken effect.
  static bool Alive(const QPointer<DeviceEditor>& editor) {
    QApplication::processEvents();
    return editor && editor->isVisible();
  }

  FolderItem devices;
  // Built with the fixture, so it exists before SetUp runs and outlives TearDown, where the
  // windows are deleted.
  Main app;
  RunWindow* main = nullptr;
  // Holds the queued dialog results in files and answers, and the record of what was asked in
  // fileRequests and shown. Tests that loop over cases clear the records so that counts concern
  // one round.
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

// --- a new editor ---------------------------------------------------------------

TEST_F(DeviceEditorWindow, ANewEditorShowsAnEmptyDMXDevice) {
  DeviceEditor* editor = NewEditor();
  // devicewin follows the editor opened last, which is how tests reach an editor made by
  // OpenDeviceFile.
  EXPECT_EQ(GlobalMethods::devicewin.data(), editor);
  EXPECT_EQ(editor->windowTitle(), "Device Editor");
  EXPECT_EQ(editor->Width(), 648);
  EXPECT_EQ(editor->Height(), 467);
  EXPECT_FALSE(editor->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(editor->windowFlags() & Qt::WindowMinimizeButtonHint);

  // Row number and DMX value agree in a new list, so Cell(200, 1) is the description of value 200.
  // The other tests lean on this until a row is moved.
  ASSERT_EQ(editor->ListBox2->RowCount(), 256);
  for (int r = 0; r < 256; ++r) {
    EXPECT_EQ(editor->ListBox2->Cell(r, 0), QString::number(r));
    EXPECT_EQ(editor->ListBox2->Cell(r, 1), "");
  }
  EXPECT_EQ(editor->ListBox2->Heading(0), "DMX Value");
  EXPECT_EQ(editor->ListBox2->Heading(1), "Description");
  // The suffix follows each value in a saved file and tells the device type: empty for DMX, so
  // value 64 is written as 64, while a MIDI Ctl device writes 64C.
  EXPECT_EQ(editor->ValueSuffix, "");
  EXPECT_EQ(editor->PopupMenu1->currentText(), "DMX512");
  EXPECT_EQ(editor->SelectedIcon(), 0);
  EXPECT_EQ(editor->IconSelector[0]->text(), "Lamp Control");
  // The selectors run from 0 to 33, and the index of the chosen one is the number on the first
  // line of a saved file.
  EXPECT_EQ(editor->IconSelector[33]->text(), "Magenta");
  // Every icon has its own drawn picture.
  EXPECT_TRUE(Pictures::MissingNames().isEmpty()) << Pictures::MissingNames().join(',').toStdString();
  for (size_t i = 0; i < editor->DisplayIcons.size(); ++i)
    EXPECT_EQ(editor->DisplayIcons[i]->pixmap().size(), QSize(12, 12)) << i;
  EXPECT_EQ(editor->RangeToolButton->toolTip(), "Toggle display of Range Tool");
  EXPECT_EQ(editor->PushButton3->text(), "Cancel");
  EXPECT_EQ(editor->PushButton2->text(), "Save Device");
  EXPECT_TRUE(editor->PushButton2->isDefault());
  // The two icon columns: 0-16 on the left, 17-33 on the right, top to bottom.
  EXPECT_LT(editor->IconSelector[16]->x(), editor->IconSelector[17]->x());
  // Selector 17 starts the second column level with selector 0, so the numbering runs down one
  // column before it goes on to the next.
  EXPECT_EQ(editor->IconSelector[0]->y(), editor->IconSelector[17]->y());
  EXPECT_LT(editor->IconSelector[15]->y(), editor->IconSelector[16]->y());
}

// A change of type refills the list from TempArray, not from the cells. Text that is only in a
// cell is lost, while a loaded description survives even a type whose list is too short to show
// it.
TEST_F(DeviceEditorWindow, TheTypeMenuRebuildsTheListFromTheLoadedDescriptions) {
  DeviceEditor* editor = NewEditor();
  editor->TempArray[200] = "Loaded";
  editor->ListBox2->SetCell(5, 1, "Typed");

  editor->PopupMenu1->setCurrentIndex(4);  // "MIDI Prg"
  ASSERT_EQ(editor->ListBox2->RowCount(), 128);
  EXPECT_EQ(editor->ListBox2->Cell(127, 0), "127");
  EXPECT_EQ(editor->ListBox2->Heading(0), "Prog No");
  EXPECT_EQ(editor->ValueSuffix, "P");
  // "Typed" was put in the cell only, and TempArray has nothing for value 5, so the rebuilt row is
  // empty.
  EXPECT_EQ(editor->ListBox2->Cell(5, 1), "");

  editor->PopupMenu1->setCurrentIndex(0);
  ASSERT_EQ(editor->ListBox2->RowCount(), 256);
  EXPECT_EQ(editor->ListBox2->Heading(0), "DMX Value");
  // Row 200 did not exist among the 128 MIDI rows, yet the text comes back because TempArray kept
  // it.
  EXPECT_EQ(editor->ListBox2->Cell(200, 1), "Loaded");
  EXPECT_EQ(editor->ValueSuffix, "");
}

TEST_F(DeviceEditorWindow, OnlyTheDescriptionCellsAreTypedInto) {
  DeviceEditor* editor = NewEditor();
  ListBox& list = *editor->ListBox2;
  ClickCell(list, 2, 1);
  ASSERT_TRUE(list.IsEditing());
  QTest::keyClicks(list.CellEditor(), "Spot on");
  // Return in the cell editor commits the text and ends the editing; the press stays with the cell
  // and does not reach the default button, Save Device.
  QTest::keyClick(list.CellEditor(), Qt::Key_Return);
  EXPECT_FALSE(list.IsEditing());
  EXPECT_EQ(list.Cell(2, 1), "Spot on");
  EXPECT_EQ(list.Cell(2, 0), "2");

  // The value column takes no typing, because its number is what is saved beside the description.
  // A click there selects the row instead.
  ClickCell(list, 3, 0);
  EXPECT_FALSE(list.IsEditing());
  EXPECT_TRUE(list.Selected(3));
}

TEST_F(DeviceEditorWindow, APressOnTheHeadingNeitherSortsNorSelects) {
  DeviceEditor* editor = NewEditor();
  ListBox& list = *editor->ListBox2;
  QHeaderView* heading = list.View()->horizontalHeader();
  for (int x : {20, 200}) {
    // Clicked twice at each place, so that an order that flips between rising and falling on every
    // click would be met in both directions.
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
  }
  EXPECT_EQ(list.SelCount(), 0);
  EXPECT_EQ(list.SortedColumn(), -1);
  EXPECT_EQ(list.Cell(0, 0), "0");
  // Also tells a sort by text from no sort: in text order "99" comes after "255" and would stand
  // in the last row.
  EXPECT_EQ(list.Cell(255, 0), "255");
}

TEST_F(DeviceEditorWindow, EvenRowsAreLightBlueAndSelectedRowsDarkBlueWithWhiteText) {
  DeviceEditor* editor = NewEditor();
  ListBox& list = *editor->ListBox2;
  list.SetSelected(3, true);
  // The search below wants a pixel of pure white, and the smoothed edges of letters are blends.
  // Twelve wide letters offer plenty of strokes to find one in.
  list.SetCell(3, 1, "MMMMMMMMMMMM");
  QApplication::processEvents();
  const QImage shot = list.grab().toImage();
  // Samples close to the cell's top left corner, where the background shows and not the text. The
  // picture is of the list itself, so CellBounds needs no mapping here.
  const auto colourAt = [&](int row, int column) {
    const QRect cell = list.CellBounds(row, column);
    return shot.pixelColor(cell.left() + 3, cell.top() + 2).rgb();
  };
  EXPECT_EQ(colourAt(0, 0), QColor(232, 235, 255).rgb());
  EXPECT_EQ(colourAt(2, 1), QColor(232, 235, 255).rgb());
  EXPECT_EQ(colourAt(1, 0), QColor(Qt::white).rgb());
  // Row 3 is odd and would be white, so the dark blue can only come from the selection.
  EXPECT_EQ(colourAt(3, 0), QColor(61, 128, 223).rgb());
  // The selected row's text is white: some pixel of the description is.
  const QRect text = list.CellBounds(3, 1);
  bool white = false;
  for (int x = text.left(); x <= text.right() && !white; ++x)
    for (int y = text.top(); y <= text.bottom(); ++y)
      if (shot.pixelColor(x, y) == QColor(Qt::white)) white = true;
  EXPECT_TRUE(white);
}

// --- saving ------------------------------------------------------------------------

TEST_F(DeviceEditorWindow, SaveDeviceWritesTheFileWithItsExtensionAndCloses) {
  // The extension is added only where it is missing, and the check ignores case: Spot becomes
  // Spot.dmx, while Beam.DMX keeps its capitals and does not turn into Beam.DMX.dmx.
  const struct {
    const char* typed;
    const char* written;
  } cases[] = {{"Spot", "Spot.dmx"}, {"Wash.dmx", "Wash.dmx"}, {"Beam.DMX", "Beam.DMX"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    responder->fileRequests.clear();
    QPointer<DeviceEditor> editor = NewEditor();
    // The type is chosen before the descriptions are set, because a change of type refills the
    // list and would wipe them.
    editor->PopupMenu1->setCurrentIndex(3);  // "MIDI Ctl"
    editor->IconSelector[10]->setChecked(true);
    editor->ListBox2->SetCell(0, 1, "Off");
    editor->ListBox2->SetCell(64, 1, "Half");
    // Queued before the click, since the save dialog is answered while click() is still running.
    responder->files.push_back(SavedPath(c.typed));
    editor->PushButton2->click();

    ASSERT_EQ(responder->fileRequests.size(), 1u);
    const platform::Dialogs::FileRequest& request = responder->fileRequests[0];
    EXPECT_EQ(request.kind, platform::Dialogs::FileRequest::Save);
    EXPECT_EQ(request.startFolder, devices.Path());
    EXPECT_EQ(request.filter, "Device");
    EXPECT_EQ(request.suggestedName, "");
    // The icon number comes first, then one entry for each described row: text, tab, value with
    // its suffix, carriage return. Here icon 10 and rows 0 and 64 give three entries, and the 126
    // empty rows leave no trace.
    EXPECT_EQ(testsupport::ReadFile(SavedPath(c.written)), QByteArray("10\rOff\t0C\rHalf\t64C\r"));
    EXPECT_FALSE(Alive(editor));
  }
  // Only the names with the extension exist: nothing was written under the bare name.
  EXPECT_FALSE(FolderItem(SavedPath("Spot")).Exists());
}

TEST_F(DeviceEditorWindow, ReturnPressesSaveDevice) {
  DeviceEditor* editor = NewEditor();
  // Without a description the save would be refused before the dialog, and no request would be
  // recorded.
  editor->ListBox2->SetCell(0, 1, "Off");
  // The cancel ends the save at the dialog; the recorded request is proof enough that Return
  // reached the button.
  responder->files.push_back(std::nullopt);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(responder->fileRequests.size(), 1u);
}

TEST_F(DeviceEditorWindow, ACancelledOrRefusedSaveKeepsTheEditorOpen) {
  QPointer<DeviceEditor> editor = NewEditor();
  editor->ListBox2->SetCell(1, 1, "One");

  // The dialog cancelled.
  responder->files.push_back(std::nullopt);
  editor->PushButton2->click();
  EXPECT_TRUE(Alive(editor));
  EXPECT_EQ(editor->ListBox2->Cell(1, 1), "One");

  // The extension names a file that is there: the question is about it, and
  // "Cancel" leaves it alone.
  const QString old = testsupport::WriteFile("Documents/Devices/Spot.dmx", "3\rOld\t1\r");
  // The chosen name has no extension, so the file dialog could not have known that Spot.dmx would
  // be overwritten. The editor has to ask about the final name itself.
  responder->files.push_back(SavedPath("Spot"));
  responder->answers.push_back("Cancel");
  editor->PushButton2->click();
  ASSERT_FALSE(responder->shown.empty());
  EXPECT_TRUE(responder->shown.back().texts.join(' ').contains("Spot.dmx"));
  EXPECT_EQ(testsupport::ReadFile(old), QByteArray("3\rOld\t1\r"));
  EXPECT_FALSE(FolderItem(SavedPath("Spot")).Exists());
  EXPECT_TRUE(Alive(editor));

  // "Replace" writes over it.
  responder->files.push_back(SavedPath("Spot"));
  responder->answers.push_back("Replace");
  editor->PushButton2->click();
  // A new editor has icon 0 and type DMX512, hence the leading 0 and the value 1 without a suffix.
  EXPECT_EQ(testsupport::ReadFile(old), QByteArray("0\rOne\t1\r"));
  EXPECT_FALSE(Alive(editor));
}

// A device with no value described would be saved as its icon alone: a file
// that says nothing of its type, whose strip would send DMX frames to a MIDI
// note device's address. Save Device says so, as every save failure is
// told, asks for no name and keeps the editor; with a description it saves.
TEST_F(DeviceEditorWindow, SaveDeviceRefusesADeviceWithNothingDescribed) {
  const struct {
    const char* type;
    int menuItem;
    const char* saved;
  } cases[] = {{"DMX512", 0, "0\rOff\t0\r"}, {"MIDI Note", 1, "0\rOff\t0N\r"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    responder->shown.clear();
    responder->fileRequests.clear();
    QPointer<DeviceEditor> editor = NewEditor();
    editor->PopupMenu1->setCurrentIndex(c.menuItem);
    ASSERT_EQ(editor->PopupMenu1->currentText(), c.type);
    // The description check comes before the file dialog, so no path is queued for this click.
    QTest::mouseClick(editor->PushButton2, Qt::LeftButton);
    ASSERT_EQ(responder->shown.size(), 1u);
    EXPECT_EQ(responder->shown[0].window, "GeneralAlertBox");
    EXPECT_EQ(responder->shown[0].texts,
              (QStringList{"Could not save the device file.",
                           "The device has no values: give at least one value a description, then save it."}));
    EXPECT_TRUE(responder->fileRequests.empty()) << "no name is asked for";
    EXPECT_TRUE(Alive(editor));
    EXPECT_TRUE(devices.Children().empty());

    editor->ListBox2->SetCell(0, 1, "Off");
    responder->files.push_back(SavedPath(QStringLiteral("Device %1").arg(c.menuItem)));
    QTest::mouseClick(editor->PushButton2, Qt::LeftButton);
    EXPECT_EQ(responder->shown.size(), 1u) << "nothing more is said";
    EXPECT_EQ(testsupport::ReadFile(SavedPath(QStringLiteral("Device %1.dmx").arg(c.menuItem))), QByteArray(c.saved));
    EXPECT_FALSE(Alive(editor));
    // The next round expects an empty device folder before its own save, so this round's file has
    // to go.
    QFile::remove(SavedPath(QStringLiteral("Device %1.dmx").arg(c.menuItem)));
  }
}

TEST_F(DeviceEditorWindow, AFailedSaveReportsItAndKeepsTheEditorAndTheOldFile) {
  QPointer<DeviceEditor> editor = NewEditor();
  // 256 descriptions of 38 characters make well over 9,000 bytes, far beyond the limit of 16 set
  // below, so the write is bound to fail.
  for (int r = 0; r < 256; ++r) editor->ListBox2->SetCell(r, 1, "a description long enough to need room");
  const QString old = testsupport::WriteFile("Documents/Devices/Spot.dmx", "3\rOld\t1\r");
  // The path already ends in .dmx, so the editor adds nothing and asks no question of its own; the
  // one window shown is the failure alert.
  responder->files.push_back(old);
  {
    // Lives only for the block around the click, so the limit does not weigh on what the test does
    // afterwards.
    testsupport::FileSizeLimit limit(16);
    editor->PushButton2->click();
  }
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "GeneralAlertBox");
  // The one failure message of every save: the system's reason on a line
  // under "A disk error has occurred.".
  ASSERT_EQ(responder->shown[0].texts.size(), 2);
  EXPECT_EQ(responder->shown[0].texts[0], "Could not save the device file.");
  EXPECT_TRUE(responder->shown[0].texts[1].startsWith("A disk error has occurred.\n"))
      << responder->shown[0].texts[1].toStdString();
  EXPECT_TRUE(responder->shown[0].texts[1].contains("File too large")) << responder->shown[0].texts[1].toStdString();
  EXPECT_EQ(testsupport::ReadFile(old), QByteArray("3\rOld\t1\r"));
  EXPECT_TRUE(Alive(editor));

  // A folder that is gone: the same report.
  responder->shown.clear();
  // The folder Gone was never created, so the file cannot be made at all, unlike above where
  // writing started and ran out of room.
  responder->files.push_back(SavedPath("Gone/Spot.dmx"));
  editor->PushButton2->click();
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_TRUE(responder->shown[0].texts.contains("Could not save the device file."));
  EXPECT_TRUE(Alive(editor));
}

// What a device editor forwards, logged.
struct LoggedHost final : DeviceEditorHost {
  // Keeps the calls in the order they came, so a test can check the sequence and not just that a
  // call happened.
  QStringList log;
  void StopMainTimers() override { log << "stop"; }
  void ResumeShowLoop() override { log << "resume"; }
  void DeviceFileSaved() override { log << "saved"; }
};

// Its host hears of the opening, of a saved device (not of a cancelled
// save) and of the close; an editor with no host reaches nothing.
TEST_F(DeviceEditorWindow, TheEditorForwardsToItsHostOnly) {
  // The test keeps its own share of the host, so the log can still be read after the editor has
  // gone.
  auto host = std::make_shared<LoggedHost>();
  QPointer<DeviceEditor> editor = DeviceEditor::NewDeviceFile(1000, host);
  QApplication::processEvents();
  ASSERT_FALSE(host->log.isEmpty());
  // Only the first entry is checked, because being activated can stop the timers again and the
  // number of stops depends on the window system. The log is then cleared for the exact comparison
  // below.
  EXPECT_EQ(host->log.front(), "stop");
  host->log.clear();
  editor->ListBox2->SetCell(0, 1, "Off");
  responder->files.push_back(std::nullopt);  // the save dialog cancelled
  editor->PushButton2->click();
  EXPECT_TRUE(Alive(editor));
  EXPECT_FALSE(host->log.contains("saved"));
  responder->files.push_back(SavedPath("B.dmx"));
  editor->PushButton2->click();
  EXPECT_FALSE(Alive(editor));
  // The host hears of the saved file before the close lets the show loop go on. The cancelled save
  // in between added nothing.
  EXPECT_EQ(host->log, (QStringList{"saved", "resume"}));

  // No host: the main window's timers stay as they are. They tick only when
  // told: on the real clock the light sender's 35 ms tick, with no fade to
  // send, switches itself off on a machine slow to open the editor.
  platform::Clock::InstallHandClock();
  main = new RunWindow;
  // Makes this main window reachable through the global, so an editor that went round its missing
  // host would change the timers checked below.
  GlobalMethods::PlayListEditor = main;
  main->MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  main->LightshowSender->SetMode(platform::Timer::ModeMultiple);
  QPointer<DeviceEditor> bare = NewEditor();
  EXPECT_EQ(main->MainEventLoop->Mode(), platform::Timer::ModeMultiple);
  EXPECT_EQ(main->LightshowSender->Mode(), platform::Timer::ModeMultiple);
  // A mark to recognise: resuming the loop through a host leaves a period of 200 or 5, so 7
  // survives only if the close touched nothing.
  main->MainEventLoop->SetPeriod(7);
  bare->PushButton3->click();
  EXPECT_EQ(main->MainEventLoop->Period(), 7);
}

TEST_F(DeviceEditorWindow, CancelClosesWithoutAQuestionAndLeavesTheWindowMenu) {
  platform::MenuItem* windows = MainMenu::Menu().Find(QStringLiteral("WindowMenu"));
  ASSERT_NE(windows, nullptr);
  // Adds one for each caption that matches. The menu belongs to the whole program, so the test
  // compares with the count taken before and does not assume that it starts at zero.
  const auto entries = [windows] {
    int n = 0;
    for (int i = 0; i < windows->Count(); ++i) n += windows->Item(i)->Caption == "Device Editor";
    return n;
  };
  const int before = entries();
  QPointer<DeviceEditor> editor = NewEditor();
  EXPECT_EQ(entries(), before + 1);
  editor->PushButton3->click();
  EXPECT_FALSE(Alive(editor));
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_TRUE(responder->fileRequests.empty());
  EXPECT_EQ(entries(), before);
}

// --- opening ---------------------------------------------------------------------------

TEST_F(DeviceEditorWindow, AnOpenedFileShowsItsTypeAndIconAndSavesBackInValueOrder) {
  const struct {
    const char* fixture;
    const char* type;
    int rows;
    const char* heading;
    int icon;
    std::vector<std::pair<int, const char*>> cells;
    QByteArray savedAgain;
  } cases[] = {
      {"midi-ctl-off-half.dmx", "MIDI Ctl", 128, "Ctl Value", 10, {{0, "Off"}, {64, "Half"}},
       "10\rOff\t0C\rHalf\t64C\r"},
      {"reordered.dmx", "DMX512", 256, "DMX Value", 7, {{5, "Low"}, {100, "Mid"}, {200, "High"}},
       "7\rLow\t5\rMid\t100\rHigh\t200\r"},
      // Nothing described: it opens, and is not saved again as it is ("").
      {"icon-only.dmx", "DMX512", 256, "DMX Value", 12, {{0, ""}}, ""},
      {"lowercase-letters.dmx", "MIDI Note", 128, "Velocity", 4, {{0, "Off"}, {1, "On"}}, "4\rOff\t0N\rOn\t1N\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    responder->files.push_back(testsupport::TestFixture(QStringLiteral("lighting/devices/") + c.fixture));
    DeviceEditor::OpenDeviceFile(1000);
    // The test finds the new editor through devicewin, which OpenDeviceFile sets.
    QPointer<DeviceEditor> editor = GlobalMethods::devicewin.data();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(responder->shown.empty());
    EXPECT_EQ(editor->PopupMenu1->currentText(), c.type);
    EXPECT_EQ(editor->ListBox2->RowCount(), c.rows);
    EXPECT_EQ(editor->ListBox2->Heading(0), c.heading);
    EXPECT_EQ(editor->SelectedIcon(), c.icon);
    for (const auto& [row, text] : c.cells) EXPECT_EQ(editor->ListBox2->Cell(row, 1), text) << row;

    const QByteArray savedAgain(c.savedAgain);
    // An empty expectation marks the device that cannot be saved. No path is queued for it, as the
    // refusal comes before the dialog and a leftover path would answer the next case's open
    // dialog.
    if (savedAgain.isEmpty()) {
      editor->PushButton2->click();
      ASSERT_EQ(responder->shown.size(), 1u);
      EXPECT_EQ(responder->shown[0].texts.value(0), "Could not save the device file.");
      EXPECT_FALSE(FolderItem(SavedPath("Again.dmx")).Exists());
      EXPECT_TRUE(Alive(editor));
      // The next case begins by expecting that nothing was shown.
      responder->shown.clear();
      editor->PushButton3->click();
      continue;
    }
    responder->files.push_back(SavedPath("Again"));
    editor->PushButton2->click();
    EXPECT_EQ(testsupport::ReadFile(SavedPath("Again.dmx")), savedAgain);
    EXPECT_FALSE(Alive(editor));
    // Left in place, the file would make the next case ask whether to replace it, with no answer
    // queued.
    QFile::remove(SavedPath("Again.dmx"));
  }

  // A cancelled dialog makes no editor.
  GlobalMethods::devicewin = nullptr;
  responder->files.push_back(std::nullopt);
  DeviceEditor::OpenDeviceFile(1000);
  EXPECT_FALSE(GlobalMethods::devicewin);
}

TEST_F(DeviceEditorWindow, RowsDraggedOutOfOrderAreSavedInTheirNewOrder) {
  DeviceEditor* editor = NewEditor();
  ListBox& list = *editor->ListBox2;
  EXPECT_TRUE(list.EnableDragReorder());
  EXPECT_EQ(list.SelectionType(), ListBox::SelectionMultiple);
  list.SetCell(1, 1, "One");
  list.SetCell(2, 1, "Two");
  // What a drag of row 2 above row 1 leaves.
  list.RemoveRow(2);
  list.InsertRow(1, QStringList{"2", "Two"});
  responder->files.push_back(SavedPath("Moved"));
  editor->PushButton2->click();
  // Entries follow the rows of the list, not their values: value 2 now stands above value 1 and is
  // written first. The number moves with its description, so the pairing holds.
  EXPECT_EQ(testsupport::ReadFile(SavedPath("Moved.dmx")), QByteArray("0\rTwo\t2\rOne\t1\r"));
}

// --- the main window's timers ----------------------------------------------------------

// The main window's side as the host: its timers rest while the editor is
// open and in front, but never while a show runs: its cues go on.
TEST_F(DeviceEditorWindow, TheEditorRestsTheShowLoopWhileItIsOpenUnlessAShowRuns) {
  // The timers tick only when told: on the real clock the light sender's
  // 35 ms tick, with no fade to send, switched itself off while a slow
  // window system was still activating the editor.
  platform::Clock::InstallHandClock();
  main = new RunWindow;
  GlobalMethods::PlayListEditor = main;
  // The host acts on this main window, so main has to outlive the editors that hold it.
  const std::shared_ptr<DeviceEditorHost> host = EditorEntry::DeviceHost(*main);
  const struct {
    const char* name;
    bool showRunning;
    const char* lightShow;
    int period;
    int inFront;  // the loop's and the light sender's mode while the editor is in front
  } cases[] = {{"idle", false, "", 200, platform::Timer::ModeOff},
               {"show with a light show", true, "Show.lsh", 5, platform::Timer::ModeMultiple}};
  // Idle, the editor switches both timers off and its close leaves the loop at a period of 200.
  // With a show running on a row that names a light show, both stay on, and the close sets the
  // loop to 5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    main->Playlist->DeleteAllRows();
    main->Playlist->AddRow(QStringList());
    main->Playlist->SetCell(0, PlaylistRow::LightshowFilename, c.lightShow);
    main->Show.SetPlayingRow(0);
    if (c.showRunning) main->Show.Start(StartReason::Play);
    // Both cases start from 200, so the 5 expected after the show case can only have been set by
    // the close.
    main->MainEventLoop->SetPeriod(200);
    main->MainEventLoop->SetMode(platform::Timer::ModeMultiple);
    main->LightshowSender->SetMode(platform::Timer::ModeMultiple);

    QPointer<DeviceEditor> editor = DeviceEditor::NewDeviceFile(1000, host);
    // In front once the window system has activated it, however long that takes.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    EXPECT_EQ(main->MainEventLoop->Mode(), c.inFront);
    EXPECT_EQ(main->LightshowSender->Mode(), c.inFront);

    // Activated again after the main window switched them on.
    main->MainEventLoop->SetMode(platform::Timer::ModeMultiple);
    main->LightshowSender->SetMode(platform::Timer::ModeMultiple);
    main->show();
    // The editor is in front already, and a window is told of its activation only on a change, so
    // the main window has to come forward in between.
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    // Set again once the main window is active, so the state is known whatever its own activation
    // did to the timers.
    main->MainEventLoop->SetMode(platform::Timer::ModeMultiple);
    main->LightshowSender->SetMode(platform::Timer::ModeMultiple);
    QApplication::setActiveWindow(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    EXPECT_EQ(main->MainEventLoop->Mode(), c.inFront);
    EXPECT_EQ(main->LightshowSender->Mode(), c.inFront);

    editor->PushButton3->click();
    EXPECT_EQ(main->MainEventLoop->Mode(), platform::Timer::ModeMultiple);
    EXPECT_EQ(main->MainEventLoop->Period(), c.period);
    // The light sender waits for the main window to switch it on again.
    EXPECT_EQ(main->LightshowSender->Mode(), c.inFront);
    main->Show.Stop(StopReason::User);
  }
}

// --- the range tool -----------------------------------------------------------------------

TEST_F(DeviceEditorWindow, TheRangeButtonShowsAndHidesTheToolAndClosingTheEditorClosesIt) {
  QPointer<DeviceEditor> editor = NewEditor();
  editor->RangeToolButton->click();
  ASSERT_TRUE(editor->RangeToolIsOpen);
  // Held weakly, because hiding the tool may destroy it. The checks below accept either outcome.
  QPointer<LightRangeTool> tool = editor->ToolWindow;
  ASSERT_TRUE(tool);
  EXPECT_TRUE(tool->isVisible());
  EXPECT_EQ(tool->Width(), 300);
  EXPECT_EQ(tool->Height(), 343);
  // Attached at the editor's right edge.
  EXPECT_EQ(tool->frameGeometry().left(), editor->frameGeometry().right() + 1);

  editor->RangeToolButton->click();
  QApplication::processEvents();
  EXPECT_FALSE(editor->RangeToolIsOpen);
  EXPECT_FALSE(tool && tool->isVisible());

  editor->RangeToolButton->click();
  // Fetched again, as the second opening may have made a new tool window.
  tool = editor->ToolWindow;
  ASSERT_TRUE(tool && tool->isVisible());
  editor->PushButton3->click();
  QApplication::processEvents();
  EXPECT_FALSE(tool && tool->isVisible());
}

TEST_F(DeviceEditorWindow, TheToolsFieldsAndCheckBoxes) {
  DeviceEditor* editor = NewEditor();
  editor->RangeToolButton->click();
  LightRangeTool& tool = *editor->ToolWindow;
  EXPECT_EQ(tool.StatusText->text(), "Status: Awaiting user entry");
  EXPECT_FALSE(tool.GenerateButton->isEnabled());
  EXPECT_EQ(tool.GenerateButton->text(), "GenerateRange");
  // Tab goes through the text fields in their order.
  const auto nextByTab = [](QWidget* w) {
    // Walks the focus chain past widgets that Tab does not stop at, such as labels, until the next
    // one that takes the focus by Tab.
    do w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    return w;
  };
  EXPECT_EQ(nextByTab(tool.StartingValue), tool.EndingValue);
  EXPECT_EQ(nextByTab(tool.EndingValue), tool.NumberOfValues);
  EXPECT_EQ(nextByTab(tool.NumberOfValues), tool.PrefixValue);

  // Typed keys update the status as the entries fill.
  QTest::keyClicks(tool.StartingValue, "0");
  // A DMX device ends at 255, so 256 is one too many. The status still waits here, because the
  // number of values is not filled in yet.
  QTest::keyClicks(tool.EndingValue, "256");
  EXPECT_EQ(tool.StatusText->text(), "Status: Awaiting user entry");
  QTest::keyClicks(tool.NumberOfValues, "4");
  EXPECT_EQ(tool.StatusText->text(), "Status: Range too big for device");
  EXPECT_FALSE(tool.GenerateButton->isEnabled());
  // Backspace turns 256 into 25 and the next key makes it 255, the highest value that fits.
  QTest::keyClick(tool.EndingValue, Qt::Key_Backspace);
  QTest::keyClicks(tool.EndingValue, "5");
  EXPECT_EQ(tool.StatusText->text(), "Status: Ready to Generate");
  EXPECT_TRUE(tool.GenerateButton->isEnabled());
  // The prefix does not touch the status.
  tool.StatusText->setText("unchanged");
  QTest::keyClicks(tool.PrefixValue, "x");
  EXPECT_EQ(tool.StatusText->text(), "unchanged");

  // The two check boxes exclude each other; both may be off.
  const auto click = [](QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); };
  click(tool.LabelZero);
  EXPECT_TRUE(tool.LabelZero->isChecked());
  click(tool.ValuesAsLabel);
  EXPECT_TRUE(tool.ValuesAsLabel->isChecked());
  EXPECT_FALSE(tool.LabelZero->isChecked());
  click(tool.LabelZero);
  EXPECT_TRUE(tool.LabelZero->isChecked());
  EXPECT_FALSE(tool.ValuesAsLabel->isChecked());
  click(tool.LabelZero);
  EXPECT_FALSE(tool.LabelZero->isChecked());
  EXPECT_FALSE(tool.ValuesAsLabel->isChecked());
}

TEST_F(DeviceEditorWindow, TheToolWritesIntoTheEditorThatOpenedIt) {
  DeviceEditor* first = NewEditor();
  first->RangeToolButton->click();
  LightRangeTool& tool = *first->ToolWindow;
  // The second editor takes over devicewin, so a tool that wrote through the global would fill the
  // wrong list.
  DeviceEditor* second = NewEditor();
  ASSERT_EQ(GlobalMethods::devicewin.data(), second);
  first->ListBox2->SetCell(1, 1, "Kept");
  first->ListBox2->SetCell(85, 1, "Replaced");

  tool.StartingValue->setText("0");
  tool.EndingValue->setText("255");
  tool.NumberOfValues->setText("4");
  tool.PrefixValue->setText("Step ");
  ASSERT_TRUE(tool.GenerateButton->isEnabled());
  tool.GenerateButton->click();

  // Both ends count among the values: four values make three steps, (255 - 0) / 3 = 85, which
  // gives 0, 85, 170 and 255.
  EXPECT_EQ(tool.LightValues, (QStringList{"0", "85", "170", "255"}));
  EXPECT_EQ(tool.LightLabels, (QStringList{"Step 1", "Step 2", "Step 3", "Step 4"}));
  // Only the rows of generated values are written. Row 85 loses its old text, while row 1 keeps
  // its own because 1 is not in the range.
  for (const auto& [row, text] : std::vector<std::pair<int, const char*>>{
           {0, "Step 1"}, {1, "Kept"}, {85, "Step 2"}, {170, "Step 3"}, {255, "Step 4"}, {84, ""}})
    EXPECT_EQ(first->ListBox2->Cell(row, 1), text) << row;
  for (int r = 0; r < second->ListBox2->RowCount(); ++r) EXPECT_EQ(second->ListBox2->Cell(r, 1), "") << r;
  EXPECT_EQ(tool.StatusText->text(), "Status: Complete");
  EXPECT_FALSE(tool.GenerateButton->isEnabled());

  // The labels are ordinary cells: a type change drops them.
  first->PopupMenu1->setCurrentIndex(1);
  // There and back again: the generated labels never went into TempArray, from which both changes
  // refill the list.
  first->PopupMenu1->setCurrentIndex(0);
  EXPECT_EQ(first->ListBox2->Cell(85, 1), "");
}

TEST_F(DeviceEditorWindow, TheToolMeasuresTheDeviceItWritesInto) {
  DeviceEditor* editor = NewEditor();
  editor->PopupMenu1->setCurrentIndex(1);  // "MIDI Note": 0-127
  editor->RangeToolButton->click();
  LightRangeTool& tool = *editor->ToolWindow;
  tool.StartingValue->setText("0");
  tool.NumberOfValues->setText("2");
  // The limit follows the device type: 128 would fit a DMX device but is one past the last MIDI
  // value.
  tool.EndingValue->setText("128");
  EXPECT_EQ(tool.StatusText->text(), "Status: Range too big for device");
  tool.EndingValue->setText("127");
  EXPECT_EQ(tool.StatusText->text(), "Status: Ready to Generate");
  // Labels are now the values themselves, without prefix or counter. Two values from 0 to 127 are
  // just the two ends, so rows 0 and 127 read "0" and "127".
  tool.ValuesAsLabel->click();
  tool.GenerateButton->click();
  EXPECT_EQ(editor->ListBox2->Cell(0, 1), "0");
  EXPECT_EQ(editor->ListBox2->Cell(127, 1), "127");
}

}  // namespace
