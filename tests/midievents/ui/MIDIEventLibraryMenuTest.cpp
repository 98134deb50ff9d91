// The MIDI events editor's library list beyond selection and dragging: its
// painting, the heading and contextual presses, double-click, the library
// menu and its two buttons, and deleting an event file after the question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

#include "app/PrefsStore.h"
#include "midievents/MIDIEventFile.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midievents/MIDIEditorFixture.h"
#include "timeline/ui/DragCanvas.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "ui/controls/ToolbarStripButtons.h"

using platform::FolderItem;

namespace {

// Fills only the first of the six sub-events. Type "3" is what the panel shows as "Note On", and
// the note given lands at index 3 of the list the editor reads from the file.
MIDIEvent NoteOn(const char* note, qint32 colour) {
  MIDIEvent event;
  event.SubEvents[0] = MIDISubEvent{"3", "Port A", "4", note, "100"};
  event.MarkerColor = colour;
  return event;
}

// Every click, key and menu runs to its end inside the call that sends it, so `choose`, `answers`
// and `files` have to be filled before the action they answer.
class MIDIEventLibraryMenuTest : public MIDIEditorFixture {
 protected:
  // The menus pick the caption in `choose`; "" dismisses them.
  void SetUp() override {
    MIDIEditorFixture::SetUp();
    ChooseInMenus(QString());
  }

  void Open() {
    MIDIEditorFixture::Open();
    // Starting each test with no recorded alerts lets it count just the ones its own actions
    // raise.
    responder->shown.clear();
  }

  platform::ListBox& library() { return *editor->LibraryList; }
  QTableView* view() { return library().View(); }
  // The result is in the coordinates of the view's viewport, so clicks that use it must be sent to
  // the viewport and not to the view, whose heading would shift them.
  QPoint Centre(int row) { return view()->visualRect(view()->model()->index(row, 0)).center(); }
  // Gives -1 for a name that is not listed, the same value the list uses for no selection.
  int RowOf(const QString& name) {
    for (int r = 0; r < library().RowCount(); ++r)
      if (library().Cell(r, 0) == name) return r;
    return -1;
  }
  QStringList Names() {
    QStringList names;
    for (int r = 0; r < library().RowCount(); ++r) names << library().Cell(r, 0);
    return names;
  }
  // Selecting reads the event's file and may raise an alert, which is cleared here along with
  // older ones. A failed assertion leaves only this helper, before the clearing, and the test goes
  // on.
  void Select(const QString& name) {
    library().SetListIndex(RowOf(name));
    ASSERT_EQ(library().Cell(library().ListIndex(), 0), name);
    responder->shown.clear();
  }
  void RightClick(int row) { QTest::mouseClick(view()->viewport(), Qt::RightButton, {}, Centre(row)); }
};

// The two leading spaces belong to the captions, so `choose` has to carry them too.
const QStringList kAllItems{"  Open Event", "  New Event", "  Delete Event"};

}  // namespace

// ---- look and presses ----

TEST_F(MIDIEventLibraryMenuTest, RowsAreStripedAndTheSelectedRowFilled) {
  for (const char* name : {"A", "B", "C"}) WriteEvent(name, MIDIEvent{});
  Open();
  // Row 1 is odd and would get no stripe, so its blue fill can come only from the selection.
  library().SetListIndex(1);
  // Magenta is the image's starting colour and is drawn by no rule, so a pixel that is still
  // magenta was never painted. That is what the unselected odd row 3 must show.
  const QColor stripe(0xE8, 0xF3, 0xFE), selected(61, 128, 223), none(Qt::magenta);
  const struct {
    int row;
    QColor fill;
    QColor text;
  } cases[] = {
      {0, stripe, QColor(0, 0, 0)}, {1, selected, QColor(255, 255, 255)}, {2, stripe, QColor(0, 0, 0)},
      // Below the last row, by the same rule.
      {3, none, QColor(0, 0, 0)},   {4, stripe, QColor(0, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    QImage image(195, 20, QImage::Format_ARGB32);
    image.fill(none);
    QPainter g(&image);
    // Window and image have the same size, so one logical unit is one pixel, and the corners (0,
    // 0) and (194, 19) together show that the fill reaches the whole cell.
    g.setWindow(0, 0, 195, 20);
    EXPECT_TRUE(library().CellBackgroundPaint(g, c.row, 0));
    EXPECT_EQ(image.pixelColor(0, 0), c.fill);
    EXPECT_EQ(image.pixelColor(194, 19), c.fill);
    // Rows 3 and 4 lie past the three events and have no text to draw, so their text colours in
    // the table are not compared.
    if (c.row < library().RowCount()) {
      EXPECT_FALSE(library().CellTextPaint(g, c.row, 0, 4, 14));  // the list draws the text
      EXPECT_EQ(g.pen().color(), c.text);
    }
  }
}

TEST_F(MIDIEventLibraryMenuTest, TheHeadingIsSwallowedAndPlainPressesReachTheList) {
  WriteEvent("A", MIDIEvent{});
  WriteEvent("B", MIDIEvent{});
  Open();
  // True means the press was swallowed. The heading takes y 0 to 17, so 18 is the first press that
  // goes on to the rows.
  for (int y : {0, 10, 17}) EXPECT_TRUE(library().MouseDown(5, y)) << y;
  EXPECT_FALSE(library().MouseDown(5, 18));
  // Clicks in the heading neither sort nor select (a sorting list would
  // reverse its order on the second one).
  for (int click = 0; click < 2; ++click)
    QTest::mouseClick(view()->horizontalHeader(), Qt::LeftButton, {}, QPoint(20, 5));
  // Both the order and the empty selection must survive the two heading clicks; the row click
  // after them then shows that ordinary presses still select.
  EXPECT_EQ(Names(), (QStringList{"A", "B"}));
  EXPECT_EQ(library().ListIndex(), -1);
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, Centre(1));
  EXPECT_EQ(library().ListIndex(), 1);
  EXPECT_TRUE(editor->AddToTimeCodeListButton->isEnabled());
  EXPECT_TRUE(menus.empty());
}

TEST_F(MIDIEventLibraryMenuTest, ContextualClickSelectsTheRowAndOffersTheMenu) {
  WriteEvent("Intro", NoteOn("60", 7));
  WriteEvent("Outro", NoteOn("62", 3));
  Open();
  RightClick(RowOf("Outro"));
  EXPECT_EQ(library().ListIndex(), RowOf("Outro"));
  // Six sub-events of five values make 30, and the marker colour at index 30 makes 31. The size is
  // asserted because the next line indexes into the list.
  ASSERT_EQ(editor->EventComponent.size(), 31);
  EXPECT_EQ(editor->EventComponent[3], "62");  // its file was read
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0], kAllItems);

  // Below the last row: the selection goes and no menu comes.
  QTest::mouseClick(view()->viewport(), Qt::RightButton, {}, QPoint(20, Centre(1).y() + 60));
  EXPECT_EQ(library().ListIndex(), -1);
  EXPECT_FALSE(editor->AddToTimeCodeListButton->isEnabled());
  // Still the one menu from the click on Outro.
  EXPECT_EQ(menus.size(), 1u);

  // The action button with nothing selected offers only a new event.
  QTest::mouseClick(editor->LibraryActionButton, Qt::LeftButton);
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[1], QStringList{"  New Event"});
  Select("Intro");
  QTest::mouseClick(editor->LibraryActionButton, Qt::LeftButton);
  ASSERT_EQ(menus.size(), 3u);
  EXPECT_EQ(menus[2], kAllItems);
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(MIDIEventLibraryMenuTest, KeysOtherThanTheArrowsMoveTheSelectionWhichReadsTheFile) {
  WriteEvent("A", NoteOn("60", 1));
  WriteEvent("B", NoteOn("64", 2));
  Open();
  Select("A");
  // The key goes to the table view itself. Moving the selection is enough to read the file of B,
  // so its note 64 and colour 2 replace those of A.
  QTest::keyClick(view(), Qt::Key_Down);
  EXPECT_EQ(library().ListIndex(), RowOf("B"));
  ASSERT_EQ(editor->EventComponent.size(), 31);
  EXPECT_EQ(editor->EventComponent[3], "64");
  EXPECT_EQ(editor->EventComponent[30], "2");
}

// ---- into the panel and out of it ----

TEST_F(MIDIEventLibraryMenuTest, DoubleClickAndOpenEventLoadTheEventIntoThePanel) {
  WriteEvent("Intro", NoteOn("60", 7));
  WriteEvent("Outro", NoteOn("62", 3));
  Open();
  QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, Centre(RowOf("Intro")));
  EXPECT_EQ(library().ListIndex(), RowOf("Intro"));
  // The file holds the number "3", while the panel holds the readable name. The checks below cover
  // both the panel's data and the buttons that show it.
  EXPECT_EQ(editor->Panel.SubEvents[0].Type, "Note On");
  EXPECT_EQ(editor->Panel.SubEvents[0].Parameter1, "60");
  EXPECT_EQ(editor->Panel.SelectedMarkerColor, 7);
  EXPECT_EQ(editor->EventTypeButton[0]->SelectedItem, "Note On");
  EXPECT_EQ(editor->Parameter1Button[0]->SelectedItem, "60");

  choose = "  Open Event";
  // The contextual click selects Outro before the command runs, so the command opens that row and
  // not Intro, which was selected until now.
  RightClick(RowOf("Outro"));
  EXPECT_EQ(editor->Panel.SubEvents[0].Parameter1, "62");
  EXPECT_EQ(editor->Parameter1Button[0]->SelectedItem, "62");
  EXPECT_EQ(editor->Panel.SelectedMarkerColor, 3);
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(MIDIEventLibraryMenuTest, OpeningAFileThatWentAwayReportsItAndKeepsThePanel) {
  WriteEvent("Intro", NoteOn("60", 7));
  WriteEvent("Gone", NoteOn("62", 3));
  Open();
  QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, Centre(RowOf("Intro")));
  // The file goes after the list was built, so its row is still there to be selected and opened.
  ASSERT_TRUE(QFile::remove(events.Child("Gone.mev").Path()));
  Select("Gone");  // the read's own report is cleared
  editor->ListBox1_DoubleClick();
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].texts.value(0), "Could not open the MIDI event file Gone.mev.");
  // The failed open leaves the values of Intro in place: 60, not the 62 of the lost file.
  EXPECT_EQ(editor->Panel.SubEvents[0].Parameter1, "60");
}

TEST_F(MIDIEventLibraryMenuTest, NewEventAndTheAddButtonSaveThePanelAndRebuildTheList) {
  WriteEvent("Intro", NoteOn("60", 7));
  Open();
  Select("Intro");
  editor->ListBox1_DoubleClick();
  choose = "  New Event";
  // Each file dialog takes the next path from this queue, and an empty queue stands for a
  // cancelled dialog, which the last click of this test relies on.
  responder->files.push_back(events.Child("Verse.mev").Path());
  RightClick(RowOf("Intro"));
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  const std::optional<MIDIEventFile::Contents> saved = MIDIEventFile::Read(events.Child("Verse.mev"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Line(4), "60");
  EXPECT_EQ(Names(), (QStringList{"Intro", "Verse"}));
  // Rebuilding the list drops the selection, and with it the add button and the track's insertion
  // go off, even though Intro was selected before.
  EXPECT_EQ(library().ListIndex(), -1);
  EXPECT_FALSE(editor->AddToTimeCodeListButton->isEnabled());
  EXPECT_FALSE(editor->EventTrack1->EventIsSelectedForInsertion);

  responder->files.push_back(events.Child("Bridge.mev").Path());
  QTest::mouseClick(editor->CreateEventButton, Qt::LeftButton);
  ASSERT_EQ(responder->fileRequests.size(), 2u);
  EXPECT_EQ(Names(), (QStringList{"Bridge", "Intro", "Verse"}));
  // A cancelled dialog writes nothing.
  QTest::mouseClick(editor->CreateEventButton, Qt::LeftButton);
  // The third request shows that the dialog did open; only its empty answer kept the list as it
  // was.
  EXPECT_EQ(responder->fileRequests.size(), 3u);
  EXPECT_EQ(Names(), (QStringList{"Bridge", "Intro", "Verse"}));
}

// ---- deleting ----

TEST_F(MIDIEventLibraryMenuTest, DeleteAsksThenRemovesTheFileAndItsRow) {
  WriteEvent("Intro", NoteOn("60", 7));
  WriteEvent("Outro", NoteOn("62", 3));
  Open();
  choose = "  Delete Event";
  responder->answers = {"Delete"};
  RightClick(RowOf("Intro"));
  // The name is kept without its extension, as the question below shows it.
  EXPECT_EQ(editor->MIDIEventsFileName, "Intro");
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "AlertDeleteMIDI");
  EXPECT_EQ(responder->shown[0].texts,
            (QStringList{"Are your sure you want to delete MIDI event file Intro?", "This action can not be undone."}));
  EXPECT_EQ(responder->shown[0].buttons, (QStringList{"Cancel", "Delete"}));
  EXPECT_FALSE(events.Child("Intro.mev").Exists());
  EXPECT_TRUE(events.Child("Outro.mev").Exists());
  EXPECT_EQ(Names(), QStringList{"Outro"});
  // With its row gone nothing is selected, and placing is off.
  EXPECT_EQ(library().ListIndex(), -1);
  EXPECT_FALSE(editor->AddToTimeCodeListButton->isEnabled());
  EXPECT_FALSE(editor->EventTrack1->EventIsSelectedForInsertion);
  // The last event read stays.
  ASSERT_EQ(editor->EventComponent.size(), 31);
  EXPECT_EQ(editor->EventComponent[3], "60");
}

TEST_F(MIDIEventLibraryMenuTest, CancelKeepsTheFileAndTheRow) {
  WriteEvent("Intro", NoteOn("60", 7));
  Open();
  choose = "  Delete Event";
  responder->answers = {"Cancel"};
  RightClick(RowOf("Intro"));
  // Only the question was shown, with no report after it.
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_TRUE(events.Child("Intro.mev").Exists());
  EXPECT_EQ(Names(), QStringList{"Intro"});
  EXPECT_EQ(library().ListIndex(), 0);
}

TEST_F(MIDIEventLibraryMenuTest, AFileThatCannotBeDeletedIsReportedAndKeepsItsRow) {
  WriteEvent("Intro", NoteOn("60", 7));
  WriteEvent("Outro", NoteOn("62", 3));
  Open();
  // Selected while the file can still be read, so the alerts counted below come from the deletion
  // alone.
  Select("Intro");
  // Outside the program the file became a folder that holds something.
  ASSERT_TRUE(QFile::remove(events.Child("Intro.mev").Path()));
  ASSERT_TRUE(events.Child("Intro.mev").CreateAsFolder());
  testsupport::WriteFile("Documents/MIDI Events/Intro.mev/inside.txt", "kept");
  choose = "  Delete Event";
  responder->answers = {"Delete"};
  QTest::mouseClick(editor->LibraryActionButton, Qt::LeftButton);
  // First the question, then the report of the failed deletion, hence index 1 below.
  ASSERT_EQ(responder->shown.size(), 2u);
  EXPECT_EQ(responder->shown[1].window, "GeneralAlertBox");
  EXPECT_EQ(responder->shown[1].texts.value(0), "Could not delete the MIDI event file Intro.mev.");
  EXPECT_TRUE(responder->shown[1].texts.value(1).startsWith("Check the disk storage media."));
  EXPECT_TRUE(events.Child("Intro.mev").Child("inside.txt").Exists());
  EXPECT_EQ(Names(), (QStringList{"Intro", "Outro"}));
  EXPECT_EQ(library().ListIndex(), RowOf("Intro"));
}

TEST_F(MIDIEventLibraryMenuTest, ADismissedMenuDoesNothing) {
  WriteEvent("Intro", NoteOn("60", 7));
  Open();
  choose.clear();
  RightClick(0);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_TRUE(responder->fileRequests.empty());
  EXPECT_TRUE(events.Child("Intro.mev").Exists());
  // Compared with a freshly made panel, so the test does not depend on what the default type is
  // called.
  EXPECT_EQ(editor->Panel.SubEvents[0].Type, MIDIEventPanel{}.SubEvents[0].Type);
}
