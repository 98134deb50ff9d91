// The hotkey events editor on the timeline editor frame: its rows' schema
// as placing uses it, the keystroke preview on selection, the layout, the
// life cycle, the saved-events list and the definition strip.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QWindow>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/util/TextRoutines.h"
#include "hotkeys/ui/HotkeyEventEditApplications.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/MenuModel.h"
#include "platform/PointerState.h"
#include "platform/Timer.h"
#include "tests/hotkeys/ui/HotkeyEventEditFixture.h"
#include "tests/support/windows/TopLevelWindows.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/TimeCodeListView.h"
#include "ui/controls/ToolbarStripButtons.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

class HotkeyEventEditTest : public HotkeyEditFixture {
 public:
  // Rows as an opened sequence gives them: (seconds, event name, key text).
  void LoadRows(const std::vector<std::tuple<double, QString, QString>>& rows) {
    std::vector<timeline::Row> cells;
    for (const auto& [seconds, name, key] : rows) {
      timeline::Row row(9);
      row[0] = name;
      row[1] = GlobalMethods::TimeCode(seconds);
      row[2] = QString::number(seconds, 'g', 10);
      row[3] = QStringLiteral("Target");
      row[4] = key;
      row[5] = QStringLiteral("No");
      row[7] = QStringLiteral("3");
      cells.push_back(row);
    }
    editor->ShowEdit(editor->Rows()->Load(std::move(cells)), true);
  }
};

// ---- the schema, as placing uses it ----

TEST_F(HotkeyEventEditTest, AnEventAddedWhileStoppedIsSortedInSelectedAndSentOnce) {
  Open();
  Event(QStringLiteral("Early"), QStringLiteral("a"));
  Event(QStringLiteral("Cue"), QStringLiteral("s"));
  SelectEvent(QStringLiteral("Early"));
  Place(10);
  Place(20);
  Sent();
  editor->WindowSaved();
  SelectEvent(QStringLiteral("Cue"));
  Place(12.345);
  EXPECT_EQ(Times(), QStringLiteral("10,12.345,20"));
  EXPECT_EQ(editor->TimeCodeList->Cell(1, 1), QStringLiteral("00:00:12:345"));
  EXPECT_EQ(editor->TimeCodeList->Cell(1, 0), QStringLiteral("Cue"));
  EXPECT_EQ(editor->TimeCodeList->ListIndex(), 1);
  EXPECT_EQ(editor->TimeCodeList->SelCount(), 1);
  EXPECT_EQ(Sent(), QStringLiteral("s"));
  EXPECT_TRUE(editor->WindowNeedsSaving);
  EXPECT_TRUE(app.FileSaveMenuState);
  // The row carries the event's values where the sequence file keeps them.
  EXPECT_EQ(editor->TimeCodeList->Cell(1, 3), QStringLiteral("Target"));
  EXPECT_EQ(editor->TimeCodeList->Cell(1, 4), QStringLiteral("s"));
  EXPECT_EQ(editor->TimeCodeList->Cell(1, 5), QStringLiteral("No"));
  EXPECT_EQ(editor->TimeCodeList->Cell(1, 6), QStringLiteral("Main"));
  EXPECT_EQ(editor->TimeCodeList->Cell(1, 7), QStringLiteral("0"));
}

TEST_F(HotkeyEventEditTest, ReplacingRemovesEveryRowWithinAMillisecondAndTheHigherMarkerIdsDrop) {
  Open();
  Event(QStringLiteral("Cue"), QStringLiteral("a"));
  SelectEvent(QStringLiteral("Cue"));
  Place(12.345);
  Place(12.345);
  Place(20);
  ASSERT_EQ(Column(8), QStringLiteral("0,1,2"));
  Place(12.345, true);
  EXPECT_EQ(Times(), QStringLiteral("12.345,20"));
  // The 20 s row's marker was 2: two markers below it went.
  EXPECT_EQ(Column(8), QStringLiteral("1,0"));
  EXPECT_EQ(editor->EventTrack1->MarkerCount(), 2);
  // Without replacing, all rows stay and share the time code.
  Place(12.345);
  EXPECT_EQ(Column(1), QStringLiteral("00:00:12:345,00:00:12:345,00:00:20:000"));
}

TEST_F(HotkeyEventEditTest, TheReplaceToleranceIsAMillisecondEitherSide) {
  const struct {
    double existing;
    bool replaced;
  } cases[] = {{12.3455, true}, {12.3441, true}, {12.347, false}, {12.344, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.existing);
    Open();
    Event(QStringLiteral("Cue"), QStringLiteral("a"));
    SelectEvent(QStringLiteral("Cue"));
    LoadRows({{c.existing, QStringLiteral("Old"), QStringLiteral("s")}});
    Place(12.345, true);
    EXPECT_EQ(editor->TimeCodeList->ListCount(), c.replaced ? 1 : 2);
    EXPECT_EQ(Column(0).contains(QStringLiteral("Old")), !c.replaced);
    delete editor.data();
  }
}

// ---- the preview ----

TEST_F(HotkeyEventEditTest, EachWayOfReachingARowSendsItsKeysExactlyOnce) {
  const struct {
    const char* name;
    std::function<void(HotkeyEventEditTest&)> act;
    const char* sent;
  } cases[] = {
      {"a click on a row",
       [](HotkeyEventEditTest& t) {
         QTableView* view = t.editor->TimeCodeList->View();
         QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
       },
       "s"},
      {"the down arrow from a selected row",
       [](HotkeyEventEditTest& t) {
         t.editor->TimeCodeList->SetListIndex(0);
         t.Sent();
         QTest::keyClick(t.editor->TimeCodeList->View(), Qt::Key_Down);
       },
       "s"},
      {"a selection copied from the markers",
       [](HotkeyEventEditTest& t) {
         t.editor->EventTrack1->Markers()[2].Selected = true;
         t.editor->MarkerLink().MarkerSelectionChanged();
       },
       "d"},
      {"clearing the selection",
       [](HotkeyEventEditTest& t) {
         t.editor->TimeCodeList->SetListIndex(1);
         t.Sent();
         t.editor->TimeCodeList->SetListIndex(-1);
       },
       ""},
      {"the follow over rows due together, one per tick",
       [](HotkeyEventEditTest& t) {
         t.GiveSong(5);
         QTest::keyClick(t.editor, Qt::Key_Z);
         ASSERT_TRUE(t.editor->SongPart().Player()->isPlaying());
         t.editor->SongPart().Player()->SetPosition(1.5);
         for (int tick = 0; tick < 5; ++tick) t.editor->Timer1->Fire();
         t.editor->SongPart().Player()->Stop = nullptr;  // what the stop sends is another case
         t.editor->SongPart().Player()->StopMovie();
       },
       "asd"},
      {"a stop before the first row",
       [](HotkeyEventEditTest& t) {
         t.GiveSong(5);
         t.editor->SongPart().Player()->SetPosition(0.5);
         t.editor->WaveformPlayer1_Stop();
       },
       "a"},
      {"a stop on the row already selected",
       [](HotkeyEventEditTest& t) {
         t.GiveSong(5);
         t.editor->TimeCodeList->SetListIndex(2);
         t.Sent();
         t.editor->SongPart().Player()->SetPosition(1.0006);
         t.editor->WaveformPlayer1_Stop();
       },
       "d"},
      {"an add while stopped",
       [](HotkeyEventEditTest& t) {
         t.SelectEvent(QStringLiteral("F"));
         t.Place(3);
       },
       "f"},
      {"an add while playing",
       [](HotkeyEventEditTest& t) {
         t.GiveSong(5);
         t.editor->SongPart().Player()->SetPosition(4);
         QTest::keyClick(t.editor, Qt::Key_Z);
         t.Sent();
         t.SelectEvent(QStringLiteral("F"));
         t.Place(3);
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    Event(QStringLiteral("F"), QStringLiteral("f"));
    LoadRows({{1.0, QStringLiteral("A"), QStringLiteral("a")},
              {1.0, QStringLiteral("S"), QStringLiteral("s")},
              {1.001, QStringLiteral("D"), QStringLiteral("d")}});
    Sent();
    c.act(*this);
    EXPECT_EQ(Sent(), QString::fromUtf8(c.sent));
    delete editor.data();
  }
}

TEST_F(HotkeyEventEditTest, ASelectedRowFillsTheStripAndTheColourAndItsReturnFlagIsSent) {
  Open();
  LoadRows({{1.0, QStringLiteral("A"), QStringLiteral("a")}});
  editor->Rows()->SetCell(0, 5, QStringLiteral("yes"));
  editor->ShowEdit(editor->Rows()->SetCell(0, 6, QStringLiteral("Doc")), true);
  editor->WindowSaved();
  sender.ClearSteps();
  editor->TimeCodeList->SetListIndex(0);
  using R = testsupport::RecordingKeySender;
  EXPECT_EQ(sender.Steps(),
            (std::vector<R::Step>{R::Activated(QStringLiteral("Target")), R::Pressed(0x00), R::SelfActivated()}));
  EXPECT_EQ(editor->ApplicationButton->SelectedItem, QStringLiteral("Target"));
  EXPECT_EQ(editor->HotkeyButton->SelectedItem, QStringLiteral("a"));
  EXPECT_EQ(editor->WindowTitleButton->SelectedItem, QStringLiteral("Doc"));
  EXPECT_TRUE(editor->ReturnWhenDoneButton->Value);
  EXPECT_EQ(editor->SelectedMarkerColor, 3);
  EXPECT_TRUE(editor->EventTrack1->Markers()[0].Selected);
  // Showing a row is no change of the sequence.
  EXPECT_FALSE(editor->WindowNeedsSaving);
}

// ---- layout and life cycle ----

TEST_F(HotkeyEventEditTest, TheControlsStandAtTheirPlacesAndFollowTheirAnchorsToTheMinimumSize) {
  Open();
  const struct {
    const char* name;
    QRect design;
    QRect minimum;
  } cases[] = {
      {"LyricDisplay", {0, 0, 840, 242}, {0, 0, 716, 2}},
      {"WaveformCanvas1", {0, 242, 840, 130}, {0, 2, 716, 130}},
      {"EventTrack1", {0, 372, 840, 30}, {0, 132, 716, 30}},
      {"PlayButton", {0, 402, 30, 15}, {0, 162, 30, 15}},
      {"ScrollBar1", {30, 402, 753, 15}, {30, 162, 629, 15}},
      {"ZoomButton1", {783, 402, 57, 15}, {659, 162, 57, 15}},
      {"MIDIEdiorToolbarFiller", {0, 417, 840, 22}, {0, 177, 716, 22}},
      {"ListBox2", {839, 0, 195, 417}, {715, 0, 195, 177}},
      {"AddToTimeCodeListButton", {840, 417, 30, 22}, {716, 177, 30, 22}},
      {"TimeCodeListActionButton", {870, 417, 31, 22}, {746, 177, 31, 22}},
      {"MIDIEdiorToolbarFiller11", {902, 417, 132, 22}, {778, 177, 132, 22}},
      {"ListBox1", {839, 439, 195, 155}, {715, 199, 195, 155}},
      {"AddMIDIEventButton", {840, 594, 30, 22}, {716, 354, 30, 22}},
      {"MIDIEventActionButton", {870, 594, 31, 22}, {746, 354, 31, 22}},
      {"MarkerColorButton", {901, 594, 25, 22}, {777, 354, 25, 22}},
      {"MIDIEdiorToolbarFiller1", {926, 594, 108, 22}, {802, 354, 108, 22}},
      {"EventHeading", {0, 439, 840, 86}, {0, 199, 716, 86}},
      {"HotkeyButton", {0, 525, 310, 23}, {0, 285, 310, 23}},
      {"ExplanationStrip", {310, 525, 530, 23}, {310, 285, 406, 23}},
      {"ApplicationButton", {0, 548, 310, 23}, {0, 308, 310, 23}},
      {"WindowTitleButton", {310, 548, 395, 23}, {310, 308, 395, 23}},
      // Widened over the window-title control as the window opens.
      {"ToolBarFillerRight", {310, 548, 530, 23}, {310, 308, 406, 23}},
      {"ReturnWhenDoneButton", {0, 571, 310, 23}, {0, 331, 310, 23}},
      {"TestButton", {310, 571, 29, 23}, {310, 331, 29, 23}},
      {"ToolBarFillerRight1", {338, 571, 502, 23}, {338, 331, 378, 23}},
      {"EdiorToolbarFiller12", {0, 594, 840, 22}, {0, 354, 716, 22}},
  };
  for (const auto& c : cases) {
    const QWidget* control = editor->Control(QString::fromUtf8(c.name));
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(control->geometry(), c.design) << c.name;
  }
  editor->SetContentSize(910, 376);
  QApplication::processEvents();
  for (const auto& c : cases)
    EXPECT_EQ(editor->Control(QString::fromUtf8(c.name))->geometry(), c.minimum) << c.name;
  // The window-title control lies under the dark strip.
  EXPECT_GT(editor->Content()->children().indexOf(editor->ToolBarFillerRight),
            editor->Content()->children().indexOf(editor->WindowTitleButton));
}

TEST_F(HotkeyEventEditTest, TheWindowOpensWithItsDesignAndTheStoredFrame) {
  const struct {
    const char* stored;
    QSize size;
  } cases[] = {{nullptr, QSize(1034, 616)}, {"10,50,400,200", QSize(910, 376)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    if (c.stored) PrefsStore::SetPrefString(QStringLiteral("HotkeyEditWindow"), QString::fromUtf8(c.stored));
    Open();
    EXPECT_EQ(QSize(editor->Width(), editor->Height()), c.size);
    EXPECT_EQ(editor->windowHandle()->title(), QStringLiteral("Hotkey Events Editor"));
    EXPECT_FALSE(editor->WindowNeedsSaving);
    // The strip starts empty, the return flag on and Test disabled.
    EXPECT_EQ(editor->ApplicationButton->SelectedItem, QString());
    EXPECT_EQ(editor->HotkeyButton->SelectedItem, QString());
    EXPECT_TRUE(editor->ReturnWhenDoneButton->Value);
    EXPECT_FALSE(editor->TestButton->isEnabled());
    EXPECT_FALSE(editor->AddToTimeCodeListButton->isEnabled());
    EXPECT_EQ(editor->Timer1->Period(), 200);
    EXPECT_EQ(editor->StartupFocusTimer->Mode(), platform::Timer::ModeSingle);
    EXPECT_EQ(editor->StartupFocusTimer->Period(), 1000);
    delete editor.data();
  }
}

TEST_F(HotkeyEventEditTest, ActivationGivesTheFileMenuTheHotkeyCaptionsAndStates) {
  Open();
  editor->WindowNeedsSaving = true;
  app.AddHotkeysMenuState = true;
  app.BuildHotkeysMenuState = true;
  editor->MenuPart().SetupMenus();
  platform::MenuModel& menu = MainMenu::Menu();
  const struct {
    const char* item;
    const char* caption;
  } captions[] = {
      {"FileSave", "&Save Hotkey Sequence"},
      {"FileOpen", "&Open Hotkey Sequence"},
      {"FileNewPlaylist", "&New Hotkey Sequence"},
      {"FileSavePlaylistAs\u2026", "Save Hotkey Sequence &As\u2026"},
      {"FileOpenRecentPlaylist", "Open &Recent Hotkey Sequence"},
      {"FileQuit", "E&xit Hotkey Events Editor"},
  };
  for (const auto& c : captions)
    EXPECT_EQ(menu.Find(QString::fromUtf8(c.item))->Caption, QString::fromUtf8(c.caption)) << c.item;
  EXPECT_TRUE(app.FileSaveMenuState);
  EXPECT_FALSE(app.AddHotkeysMenuState);
  EXPECT_FALSE(app.BuildHotkeysMenuState);
  EXPECT_TRUE(app.OpenRecentMenuState);
  EXPECT_TRUE(app.OpenRecentArrayMenuState);
  EXPECT_TRUE(app.LightsMenuMenuState);
  EXPECT_FALSE(app.SaveConfigurationMenuState);
}

TEST_F(HotkeyEventEditTest, BuildHotkeysOpensANewEditorEachTimeAndEachClosesByItself) {
  window->WindowIsActive = true;
  const auto build = [&] { EXPECT_TRUE(window->HotkeysBuildHotkeyEvents_Action()); };
  QPointer<HotkeyEventEdit> first = testsupport::ShownBy<HotkeyEventEdit>(build);
  ASSERT_TRUE(first);
  EXPECT_FALSE(window->WindowIsActive);
  QPointer<HotkeyEventEdit> second = testsupport::ShownBy<HotkeyEventEdit>(build);
  ASSERT_TRUE(second);
  EXPECT_NE(first.data(), second.data());
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_TRUE(first->close());
  EXPECT_EQ(testsupport::ShownWindows<HotkeyEventEdit>(), std::vector<HotkeyEventEdit*>{second.data()});
  EXPECT_TRUE(second->close());
  EXPECT_TRUE(testsupport::ShownWindows<HotkeyEventEdit>().empty());
}

// ---- the saved-events list ----

TEST_F(HotkeyEventEditTest, SelectingALibraryEventReadsItsValuesAndOnlyAWholeEventCanBePlaced) {
  const QString header = HotkeyEventFile::Header();
  const struct {
    const char* name;
    QStringList lines;
    QStringList component;
    bool placed;
  } cases[] = {
      {"five lines", {header, "Target", "Main", "a", "Yes"}, {"Target", "Main", "a", "Yes", "0"}, true},
      {"a colour line", {header, "Target", "Main", "a", "No", "7"}, {"Target", "Main", "a", "No", "7"}, true},
      {"the header in other letters", {header.toLower(), "Target", "", "a", "No"}, {"Target", "", "a", "No", "0"},
       true},
      {"another first line", {"Hello", "Target", "Main", "a", "No"}, {}, false},
      {"too few lines", {header, "Target", "Main"}, {"Target", "Main"}, false},
      // Changed by hand into values a saved sequence would be refused for.
      {"a return flag other than Yes or No", {header, "Target", "Main", "a", "Maybe"},
       {"Target", "Main", "a", "Maybe", "0"}, false},
      {"a colour that is no number", {header, "Target", "Main", "a", "No", "red"},
       {"Target", "Main", "a", "No", "red"}, false},
      {"a TAB in the key text", {header, "Target", "Main", "a\tb", "No"}, {"Target", "Main", "a\tb", "No", "0"},
       false},
      {"a control character in the title", {header, "Target", "Ma\x01in", "a", "No"},
       {"Target", "Ma\x01in", "a", "No", "0"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    RawEvent(QStringLiteral("Cue"), c.lines);
    SelectEvent(QStringLiteral("Cue"));
    EXPECT_EQ(editor->EventComponent, c.component);
    EXPECT_TRUE(editor->AddToTimeCodeListButton->isEnabled());
    EXPECT_TRUE(editor->EventTrack1->EventIsSelectedForInsertion);
    responder->shown.clear();
    Place(2);
    EXPECT_EQ(editor->TimeCodeList->ListCount(), c.placed ? 1 : 0);
    EXPECT_EQ(editor->EventTrack1->MarkerCount(), c.placed ? 1 : 0);
    // An event that cannot be placed is reported.
    ASSERT_EQ(responder->shown.size(), c.placed ? 0u : 1u);
    if (c.placed)
      EXPECT_EQ(editor->TimeCodeList->Cell(0, 7), c.component.value(4));
    else
      EXPECT_EQ(responder->shown[0].texts.value(0), QStringLiteral("Could not open the Hotkey event file Cue.htk."));
    delete editor.data();
  }
}

TEST_F(HotkeyEventEditTest, ALibraryEventWhoseFileWentIsReportedAndItsRowStaysSelected) {
  Open();
  Event(QStringLiteral("Gone"), QStringLiteral("a"));
  editor->SetupHotkeyList();
  ASSERT_TRUE(QFile::remove(events.Child(QStringLiteral("Gone.htk")).Path()));
  editor->LibraryList->SetListIndex(0);
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].texts.value(0), QStringLiteral("Could not open the Hotkey event file Gone.htk."));
  EXPECT_EQ(editor->LibraryList->ListIndex(), 0);
  EXPECT_TRUE(editor->EventComponent.isEmpty());
  // Clearing the selection switches the insertion off.
  editor->LibraryList->SetListIndex(-1);
  EXPECT_FALSE(editor->AddToTimeCodeListButton->isEnabled());
  EXPECT_FALSE(editor->EventTrack1->EventIsSelectedForInsertion);
}

TEST_F(HotkeyEventEditTest, TheStripIsSavedAsAnEventAndOpenedBackWithoutMarkingTheSequence) {
  Open();
  HotkeyEventDefinition d;
  d.Application = QStringLiteral("Other");
  d.WindowTitle = QStringLiteral("Doc");
  d.KeyText = QStringLiteral("<command>s");
  d.ReturnWhenDone = false;
  editor->ShowDefinition(d);
  responder->files.push_back(events.Child(QStringLiteral("Save")).Path());
  editor->AddMIDIEventButton_Action();
  ASSERT_TRUE(events.Child(QStringLiteral("Save.htk")).Exists());
  ASSERT_EQ(editor->LibraryList->ListCount(), 1);
  EXPECT_EQ(editor->LibraryList->Cell(0, 0), QStringLiteral("Save"));
  editor->ShowDefinition(HotkeyEventDefinition{});
  editor->LibraryList->SetListIndex(0);
  editor->ListBox1_DoubleClick();
  HotkeyEventDefinition opened = editor->Definition();
  opened.SelectedMarkerColor = 0;
  EXPECT_EQ(opened, d);
  // Loading leaves Test as it was.
  EXPECT_FALSE(editor->TestButton->isEnabled());
  EXPECT_FALSE(editor->WindowNeedsSaving);
}

TEST_F(HotkeyEventEditTest, DeletingALibraryEventAsksFirstAndKeepsTheRowWhenTheFileStays) {
  Open();
  Event(QStringLiteral("Old"), QStringLiteral("a"));
  SelectEvent(QStringLiteral("Old"));
  responder->answers.push_back(QStringLiteral("Cancel"));
  editor->DeleteEvent(QStringLiteral("Old"));
  // The name is kept before the question, which names it; Cancel keeps the file.
  EXPECT_EQ(editor->HotkeyEventsFileName, QStringLiteral("Old"));
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, QStringLiteral("AlertDeleteHotkey"));
  EXPECT_EQ(responder->shown[0].texts.value(0), QStringLiteral("Are your sure you want to delete hotkey file Old?"));
  EXPECT_TRUE(events.Child(QStringLiteral("Old.htk")).Exists());
  EXPECT_EQ(editor->LibraryList->ListCount(), 1);
  responder->answers.push_back(QStringLiteral("Delete"));
  editor->DeleteEvent(QStringLiteral("Old"));
  EXPECT_FALSE(events.Child(QStringLiteral("Old.htk")).Exists());
  EXPECT_EQ(editor->LibraryList->ListCount(), 0);
}

// ---- the definition strip ----

TEST_F(HotkeyEventEditTest, ThePromptsFillTheStripAndTestIsEnabledByApplicationAndKeyText) {
  Open();
  QString typed;
  filling->onWindow = [&typed](QWidget& w) {
    if (auto* field = w.findChild<QLineEdit*>(QStringLiteral("EditField1"))) field->setText(typed);
  };
  // The key text alone: Test stays off.
  typed = QStringLiteral("g");
  responder->answers.push_back(QStringLiteral("OK"));
  editor->HotkeyButton_Action();
  ASSERT_EQ(responder->shown.back().window, QStringLiteral("GetHotkeyTextAlert"));
  EXPECT_EQ(responder->shown.back().texts.value(0), QStringLiteral("Enter HotKey Text to Send"));
  EXPECT_EQ(editor->HotkeyButton->SelectedItem, QStringLiteral("g"));
  EXPECT_FALSE(editor->TestButton->isEnabled());
  // An installed application from the chooser: Test comes on and sends the strip's key.
  filling->onWindow = [](QWidget& w) {
    if (auto* list = w.findChild<platform::ListBox*>(QStringLiteral("ApplicationList")))
      for (int r = 0; r < list->ListCount(); ++r)
        if (list->Cell(r, 1) == QLatin1String("Other")) list->SetListIndex(r);
  };
  QDir(testsupport::TestHome()).mkpath(QStringLiteral(".local/share/applications"));
  QFile entry(QDir(testsupport::TestHome()).filePath(QStringLiteral(".local/share/applications/other.desktop")));
  ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
  entry.write("[Desktop Entry]\nType=Application\nName=Other Program\nExec=/opt/other/bin/Other %U\n");
  entry.close();
  responder->answers.push_back(QStringLiteral("OK"));
  editor->ApplicationButton_Action();
  EXPECT_EQ(responder->shown.back().window, QStringLiteral("SelectApplication"));
  EXPECT_EQ(editor->ApplicationButton->SelectedItem, QStringLiteral("Other"));
  EXPECT_TRUE(editor->TestButton->isEnabled());
  sender.ClearSteps();
  editor->ReturnWhenDoneButton->Value = false;
  editor->TestButton_Action();
  EXPECT_EQ(Sent(), QStringLiteral("g"));
  // Cancel keeps the key text; an empty OK empties it and Test goes off.
  filling->onWindow = [&typed](QWidget& w) {
    if (auto* field = w.findChild<QLineEdit*>(QStringLiteral("EditField1"))) field->setText(typed);
  };
  typed = QStringLiteral("zz");
  responder->answers.push_back(QStringLiteral("Cancel"));
  editor->HotkeyButton_Action();
  EXPECT_EQ(editor->HotkeyButton->SelectedItem, QStringLiteral("g"));
  typed = QString();
  responder->answers.push_back(QStringLiteral("OK"));
  editor->HotkeyButton_Action();
  EXPECT_EQ(editor->HotkeyButton->SelectedItem, QString());
  EXPECT_FALSE(editor->TestButton->isEnabled());
  EXPECT_FALSE(editor->WindowNeedsSaving);
}

TEST_F(HotkeyEventEditTest, TheChooserNamesAnApplicationAsTheSenderFindsIt) {
  const QString folder = QDir(testsupport::TestHome()).filePath(QStringLiteral("entries"));
  QDir().mkpath(folder);
  const struct {
    const char* text;
    std::optional<HotkeyApplicationChooser::Application> app;
  } cases[] = {
      {"[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Bearbeiter\nExec=env A=1 /usr/bin/gedit %F\n",
       HotkeyApplicationChooser::Application{"Editor", "gedit"}},
      {"[Desktop Entry]\nType=Application\nName=Browser\nExec=\"/opt/my browser/run\" %u\nStartupWMClass=Navigator\n",
       HotkeyApplicationChooser::Application{"Browser", "Navigator"}},
      {"[Desktop Entry]\nType=Application\nName=Hidden\nExec=hidden\nNoDisplay=true\n", std::nullopt},
      {"[Desktop Entry]\nType=Link\nName=Site\nURL=http://example.org\n", std::nullopt},
      {"[Desktop Action new]\nExec=other\n[Desktop Entry]\nType=Application\nName=Two\nExec=two --new\n",
       HotkeyApplicationChooser::Application{"Two", "two"}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QString path = QDir(folder).filePath(QStringLiteral("e%1.desktop").arg(n++));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.text);
    f.close();
    EXPECT_EQ(HotkeyApplicationChooser::FromDesktopFile(path), c.app);
  }
}

TEST_F(HotkeyEventEditTest, AProgramFileChosenInTheChooserGivesItsFileName) {
  Open();
  responder->answers.push_back(QStringLiteral("Program\u2026"));
  responder->files.push_back(QStringLiteral("/usr/bin/xterm"));
  editor->ApplicationButton_Action();
  EXPECT_EQ(editor->ApplicationButton->SelectedItem, QStringLiteral("xterm"));
  // A cancelled chooser keeps the value.
  responder->answers.push_back(QStringLiteral("Cancel"));
  editor->ApplicationButton_Action();
  EXPECT_EQ(editor->ApplicationButton->SelectedItem, QStringLiteral("xterm"));
}

// A link ("x-terminal-emulator", a script's short name in a bin folder) gives
// the name of the file it leads to: the one the running program's process
// names as its program file or its script.
TEST_F(HotkeyEventEditTest, AProgramLinkChosenInTheChooserGivesTheNameOfTheFileItLeadsTo) {
  Open();
  const QString program = testsupport::WriteFile(QStringLiteral("opt/board/board-main.py"), "#!/usr/bin/python3\n");
  const QString link = QDir(testsupport::TestHome()).filePath(QStringLiteral("cue-board"));
  ASSERT_TRUE(QFile::link(program, link));
  responder->answers.push_back(QStringLiteral("Program\u2026"));
  responder->files.push_back(link);
  editor->ApplicationButton_Action();
  EXPECT_EQ(editor->ApplicationButton->SelectedItem, QStringLiteral("board-main.py"));
}

}  // namespace

namespace {

// A placed event enables Save, and its key opens Save As at once: no menu
// need have been opened since.
TEST_F(HotkeyEventEditTest, ControlSAfterAPlacedEventSavesWithoutAMenuOpenedFirst) {
  Open();
  QApplication::setActiveWindow(editor);
  ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
  Event(QStringLiteral("Cue"), QStringLiteral("a"));
  SelectEvent(QStringLiteral("Cue"));
  Place(1.5);
  ASSERT_TRUE(editor->WindowNeedsSaving);
  responder->files.push_back(sequences.Child(QStringLiteral("Keyed")).Path());
  QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_TRUE(sequences.Child(QStringLiteral("Keyed.hks")).Exists());
  EXPECT_FALSE(editor->WindowNeedsSaving);
}

TEST_F(HotkeyEventEditTest, ASavedSequenceOpensAgainAsItWasAndCountsAsSaved) {
  Open();
  Event(QStringLiteral("Cue"), QStringLiteral("a"));
  SelectEvent(QStringLiteral("Cue"));
  Place(1.5);
  Place(0.25);
  ASSERT_TRUE(editor->WindowNeedsSaving);
  // The extension is added before the file is written.
  responder->files.push_back(sequences.Child(QStringLiteral("Show")).Path());
  editor->MenuPart().FileSavePlaylistAs_Action();
  const platform::FolderItem saved = sequences.Child(QStringLiteral("Show.hks"));
  ASSERT_TRUE(saved.Exists());
  EXPECT_FALSE(editor->WindowNeedsSaving);
  EXPECT_TRUE(editor->Document().HotkeyEventFileExists);
  editor->MenuPart().FileNewPlaylist_Action();
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 0);
  EXPECT_FALSE(editor->Document().HotkeyEventFileExists);
  responder->files.push_back(saved.Path());
  editor->MenuPart().FileOpen_Action();
  EXPECT_EQ(Times(), QStringLiteral("0.25,1.5"));
  EXPECT_EQ(Column(8), QStringLiteral("0,1"));
  EXPECT_EQ(editor->EventTrack1->MarkerCount(), 2);
  EXPECT_FALSE(editor->WindowNeedsSaving);
}

}  // namespace

namespace {

TEST_F(HotkeyEventEditTest, TheKeysOfTheWindowWithAndWithoutAnEditedCell) {
  const struct {
    const char* name;
    bool eventSelected;
    bool editing;
    Qt::Key key;
    bool consumed;
    int rows;       // afterwards, from 2
    bool playing;
  } cases[] = {
      {"space with a saved event", true, false, Qt::Key_Space, true, 3, false},
      {"space without one", false, false, Qt::Key_Space, true, 2, false},
      {"z", false, false, Qt::Key_Z, true, 2, true},
      {"slash", false, false, Qt::Key_Slash, true, 2, true},
      {"backspace", false, false, Qt::Key_Backspace, false, 1, false},
      {"delete", false, false, Qt::Key_Delete, false, 1, false},
      {"left arrow", false, false, Qt::Key_Left, true, 2, false},
      {"a letter", false, false, Qt::Key_Q, false, 2, false},
      {"space in an edited cell", true, true, Qt::Key_Space, false, 2, false},
      {"z in an edited cell", false, true, Qt::Key_Z, false, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    GiveSong(5);
    Event(QStringLiteral("Cue"), QStringLiteral("a"));
    LoadRows({{1.0, QStringLiteral("A"), QStringLiteral("a")}, {2.0, QStringLiteral("S"), QStringLiteral("s")}});
    if (c.eventSelected) SelectEvent(QStringLiteral("Cue"));
    editor->TimeCodeList->SetListIndex(1);
    if (c.editing) editor->TimeCodeList->EditCell(1, 1);
    ASSERT_EQ(editor->TimeCodeList->IsEditing(), c.editing);
    QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier,
                  c.key == Qt::Key_Space ? QStringLiteral(" ")
                  : c.key == Qt::Key_Z   ? QStringLiteral("z")
                  : c.key == Qt::Key_Q   ? QStringLiteral("q")
                  : c.key == Qt::Key_Slash ? QStringLiteral("/")
                                           : QString());
    EXPECT_EQ(editor->TimeCodeView().KeyDown(key), c.consumed);
    EXPECT_EQ(editor->TimeCodeList->ListCount(), c.rows);
    EXPECT_EQ(editor->SongPart().Player()->isPlaying(), c.playing);
    delete editor.data();
  }
}

TEST_F(HotkeyEventEditTest, TheEditMenuWorksOnTheMarkersAndImportIsNotACommandHere) {
  Open();
  GiveSong(30);
  LoadRows({{1.0, QStringLiteral("A"), QStringLiteral("a")}, {2.5, QStringLiteral("S"), QStringLiteral("s")}});
  editor->TimeCodeList->SetSelected(0, true);
  editor->TimeCodeList->SetSelected(1, true);
  ASSERT_TRUE(editor->HandleMenuCommand(QStringLiteral("EditCopy"), 0));
  editor->SongPart().Player()->SetPosition(12.3456);
  ASSERT_TRUE(editor->HandleMenuCommand(QStringLiteral("EditPaste"), 0));
  EXPECT_EQ(Times(), QStringLiteral("1,2.5,12.346,13.846"));
  EXPECT_EQ(Column(1).split(u',').value(2), QStringLiteral("00:00:12:346"));
  // A paste keeps the selection where it was.
  EXPECT_TRUE(editor->TimeCodeList->Selected(0));
  EXPECT_FALSE(editor->TimeCodeList->Selected(2));
  ASSERT_TRUE(editor->HandleMenuCommand(QStringLiteral("EditClear"), 0));
  EXPECT_EQ(Times(), QStringLiteral("12.346,13.846"));
  EXPECT_TRUE(editor->WindowNeedsSaving);
  EXPECT_FALSE(editor->HandleMenuCommand(QStringLiteral("MIDIImportMIDIEvents"), 0));
}

TEST_F(HotkeyEventEditTest, OnlyYesInAnyLetterCaseSendsWithReturnWhenDone) {
  const struct {
    const char* flag;
    bool returns;
  } cases[] = {{"Yes", true}, {"YES", true}, {"yes", true}, {"No", false}, {"", false}, {"Yes please", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    Open();
    LoadRows({{1.0, QStringLiteral("A"), QStringLiteral("a")}});
    editor->ShowEdit(editor->Rows()->SetCell(0, 5, QString::fromUtf8(c.flag)), true);
    sender.ClearSteps();
    editor->TimeCodeList->SetListIndex(0);
    bool returned = false;
    for (const auto& step : sender.Steps())
      returned = returned || step.kind == testsupport::RecordingKeySender::Step::ActivateSelf;
    EXPECT_EQ(returned, c.returns);
    EXPECT_EQ(editor->ReturnWhenDoneButton->Value, c.returns);
    delete editor.data();
  }
}

}  // namespace

namespace {

TEST_F(HotkeyEventEditTest, WhileTheSongLoadsTheControlsRestAndTestKeepsItsOwnRule) {
  Event(QStringLiteral("Cue"), QStringLiteral("a"));
  SelectSong(20);
  auto* opened = new HotkeyEventEdit(EditorEntry::SelectedSong(*window));
  editor = opened;
  opened->show();
  const char* controls[] = {"ListBox1",         "ListBox2",          "AddToTimeCodeListButton",
                            "TimeCodeListActionButton", "AddMIDIEventButton", "MIDIEventActionButton",
                            "MarkerColorButton", "EventTrack1",       "PlayButton",
                            "ZoomButton1",       "HotkeyButton",      "ApplicationButton",
                            "ReturnWhenDoneButton", "WindowTitleButton", "TestButton"};
  for (const char* name : controls)
    EXPECT_FALSE(editor->Control(QString::fromUtf8(name))->isEnabled()) << "loading: " << name;
  ASSERT_TRUE(Loaded());
  for (const char* name : controls) {
    const bool enabled = std::string(name) != "TestButton" && std::string(name) != "AddToTimeCodeListButton";
    EXPECT_EQ(editor->Control(QString::fromUtf8(name))->isEnabled(), enabled) << "loaded: " << name;
  }
  EXPECT_TRUE(responder->shown.empty());
}

}  // namespace

namespace {

TEST_F(HotkeyEventEditTest, AnEventSavedOverItsFileRefreshesItsRowsInTheOpenSequence) {
  Open();
  Event(QStringLiteral("Cue"), QStringLiteral("a"));
  Event(QStringLiteral("Other"), QStringLiteral("d"));
  SelectEvent(QStringLiteral("Cue"));
  Place(1);
  Place(3);
  SelectEvent(QStringLiteral("Other"));
  Place(2);
  editor->WindowSaved();
  HotkeyEventDefinition d;
  d.Application = QStringLiteral("Other");
  d.KeyText = QStringLiteral("s");
  d.WindowTitle = QStringLiteral("New");
  d.ReturnWhenDone = true;
  editor->ShowDefinition(d);
  editor->SelectedMarkerColor = 5;
  responder->files.push_back(events.Child(QStringLiteral("Cue.htk")).Path());
  // The open sequence's rows are updated; the saved sequences are not.
  responder->answers = {QStringLiteral("Update"), QStringLiteral("Cancel")};
  editor->CreateHotkeyEvent();
  ASSERT_GE(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, QStringLiteral("AlertReplaceEvent"));
  EXPECT_EQ(Column(0), QStringLiteral("Cue,Other,Cue"));
  EXPECT_EQ(Column(4), QStringLiteral("s,d,s"));
  EXPECT_EQ(Column(3), QStringLiteral("Other,Target,Other"));
  EXPECT_EQ(Column(5), QStringLiteral("Yes,No,Yes"));
  EXPECT_EQ(Column(6), QStringLiteral("New,Main,New"));
  EXPECT_EQ(Column(7), QStringLiteral("5,0,5"));
  // The markers of the refreshed rows (ids 0 and 1) take the colour; the other's (2) keeps its own.
  EXPECT_EQ(editor->EventTrack1->Markers()[0].FillColorNumber, 5);
  EXPECT_EQ(editor->EventTrack1->Markers()[1].FillColorNumber, 5);
  EXPECT_EQ(editor->EventTrack1->Markers()[2].FillColorNumber, 0);
  // The times stay.
  EXPECT_EQ(Times(), QStringLiteral("1,2,3"));
  EXPECT_TRUE(editor->WindowNeedsSaving);
}

}  // namespace

namespace {

TEST_F(HotkeyEventEditTest, EveryRouteOntoTheTimeLinePlacesTheSelectedEventWithItsColour) {
  RawEvent(QStringLiteral("Cue"), {HotkeyEventFile::Header(), "Target", "Main", "a", "No", "7"});
  SelectSong(30);
  Open();
  ASSERT_TRUE(Loaded());
  platform::ContextualMenu::SetChooser([](QMenu& menu) -> QAction* {
    for (QAction* a : menu.actions())
      if (a->text() == QLatin1String("  Add Event")) return a;
    return nullptr;
  });
  const auto pointerAt = [this](const QPoint& inWindow, bool down) {
    platform::Pointer::Script(editor->Content()->mapToGlobal(inWindow), down);
  };
  const struct {
    const char* route;
    std::function<void()> place;
    bool atPlayhead;
  } routes[] = {
      {"space bar", [&] { QTest::keyClick(editor, Qt::Key_Space); }, true},
      {"add button", [&] { QTest::mouseClick(editor->AddToTimeCodeListButton, Qt::LeftButton, {}, QPoint(5, 5)); },
       true},
      {"time-code list menu", [&] { editor->HandleTimecodeListContextualClick(); }, true},
      {"text drop", [&] { editor->TimeCodeList->DropObject(QStringLiteral("text"), -1); }, true},
      {"track menu's New Event", [&] { editor->EventTrack1->CreateNewEvent(300); }, false},
      {"drag onto the list",
       [&] {
         pointerAt(QPoint(930, 100), true);
         editor->ListBox1_DragRow(0);
         pointerAt(QPoint(930, 100), false);
         clock->AdvanceMilliseconds(10);
       },
       true},
      {"drag onto the track",
       [&] {
         pointerAt(QPoint(400, 385), true);
         editor->ListBox1_DragRow(0);
         clock->AdvanceMilliseconds(10);
         pointerAt(QPoint(400, 385), false);
         clock->AdvanceMilliseconds(10);
       },
       false},
  };
  for (const auto& r : routes) {
    SCOPED_TRACE(r.route);
    editor->ShowEdit(editor->Rows()->Clear(), true);
    SelectEvent(QStringLiteral("Cue"));
    editor->SongPart().Player()->SetPosition(12.3456);
    responder->shown.clear();
    r.place();
    ASSERT_EQ(editor->TimeCodeList->ListCount(), 1);
    EXPECT_EQ(editor->TimeCodeList->Cell(0, 7), QStringLiteral("7"));
    EXPECT_EQ(editor->EventTrack1->Markers()[0].FillColorNumber, 7);
    if (r.atPlayhead) { EXPECT_EQ(editor->TimeCodeList->Cell(0, 2), QStringLiteral("12.346")); }
    EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join(" | ").toStdString();
    EXPECT_FALSE(editor->DragImage->isVisible());
  }
  platform::ContextualMenu::SetChooser({});
  platform::Pointer::Unscript();
}

}  // namespace
