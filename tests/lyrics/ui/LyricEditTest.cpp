// The lyrics editor's window: opening and closing with the song's lyric
// file, slicing and adding against the player, deletion and the lock, the
// follow of playback, the keys, the list's menu and the menus.
#include <QContextMenuEvent>
#include <QCursor>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QBackingStore>
#include <QPaintEvent>
#include <QTest>
#include <QTableView>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <algorithm>
#include <QTextCursor>
#include <QTextDocument>
#include <QScrollBar>
#include <QSet>

#include "app/GlobalState.h"
#include "app/ui/AlertWindows.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/windows/PaintWatch.h"
#include "app/Main.h"
#include "app/MainMenu.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricDisplays.h"
#include "engine/ShowCueList.h"
#include "lyrics/ui/LyricFileWindow.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/MenuModel.h"
#include "platform/Timer.h"
#include "tests/lyrics/ui/LyricEditFixture.h"
#include "tests/support/windows/TopLevelWindows.h"
#include "timeline/EditorMenus.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/ZoomButton.h"
#include "ui/controls/ColorPatchButton.h"
#include "ui/controls/SkinnedButtons.h"

namespace {

// Drives a real lyrics editor window through the fixture and checks what the user would find in
// the list, the field, the marker track, the menus and the file on disk. A test usually selects a
// song, opens the editor, then loads rows or gives the player a song, acts, and compares. Rows,
// markers and the player's position are tied together, so one action is often checked in several
// of them. Alerts and questions go to a scripted responder whose answers must be set before the
// action that asks. Menu states, preferences and the menu chooser outlive a window, so the order
// of steps matters where a test touches them.
class LyricEditTest : public LyricEditFixture {};

// The rows stand in falling time order on purpose: the later lyric is the file's first row. That
// makes the list's order differ from the file's, so a test can tell a row's number from its
// marker's number. The members are the rich text, the time code, the seconds and the colour
// number.
const std::vector<LyricRow> kFileRows = {
    {GlobalMethods::MakeRichText(QStringLiteral("Second")), QStringLiteral("00:00:02:000"), QStringLiteral("2"),
     QStringLiteral("4")},
    {GlobalMethods::MakeRichText(QStringLiteral("First")), QStringLiteral("00:00:01:000"), QStringLiteral("1"),
     QStringLiteral("3")},
};

}  // namespace

// ---- opening ----

TEST_F(LyricEditTest, OpeningReadsTheSongsLyricFileAndGivesEachRowItsMarker) {
  WriteLyricFile(QStringLiteral("Encore"), kFileRows);
  SelectSong(QStringLiteral("Encore"));
  // The checks down to Loaded() run before the song has finished loading, so they show what
  // opening alone sets up from the file.
  ASSERT_TRUE(Open());
  EXPECT_EQ(editor->windowHandle()->title(), QStringLiteral("Lyrics Editor"));
  EXPECT_EQ(editor->objectName(), QStringLiteral("LyricEdit"));
  EXPECT_EQ(QSize(editor->Width(), editor->Height()), QSize(890, 586));
  EXPECT_EQ(editor->SongTitle, QStringLiteral("Encore"));
  EXPECT_EQ(Column(2), QStringLiteral("1,2"));
  EXPECT_EQ(Lyrics(), QStringLiteral("First|Second"));
  // The markers in the file's order, at once (before any waveform).
  ASSERT_EQ(editor->EventTrack1->MarkerCount(), 2);
  // Column 4 holds the index of each row's marker. The list is sorted by time but the markers keep
  // the file's order, so "First", the file's second row, points to marker 1 and "Second" to marker
  // 0.
  EXPECT_EQ(Column(4), QStringLiteral("1,0"));
  // No row is selected by opening, which is why the field is still empty although two lyrics were
  // read.
  EXPECT_EQ(editor->TimeCodeList->ListIndex(), -1);
  EXPECT_EQ(FieldText(), QString());
  EXPECT_FALSE(editor->LyricField->isReadOnly());
  EXPECT_EQ(editor->LyricField->objectName(), QStringLiteral("LyricDisplay"));
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_FALSE(editor->WindowNeedsSaving);
  ASSERT_TRUE(Loaded());
  EXPECT_TRUE(editor->TimeCodeList->isEnabled());
  EXPECT_TRUE(editor->AddToTimeCodeListButton->isEnabled());
  // The count is taken again after loading, because markers added a second time when the waveform
  // arrives would make it 4.
  EXPECT_EQ(editor->EventTrack1->MarkerCount(), 2);
}

TEST_F(LyricEditTest, OpeningWithoutALyricFileOrWithoutTheSongFile) {
  const struct {
    const char* name;
    bool file;
    bool missingSong;
  } cases[] = {{"no lyric file", false, false}, {"a missing song file", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's name doubles as the song title, so each case has a lyric file name of its own and
    // the first cannot find a file belonging to the second.
    const QString title = QString::fromUtf8(c.name).replace(u' ', u'_');
    if (c.file) WriteLyricFile(title, kFileRows);
    SelectSong(title, 4, c.missingSong);
    ASSERT_TRUE(Open());
    EXPECT_EQ(editor->TimeCodeList->ListCount(), c.file ? 2 : 0);
    // Without a song no waveform comes, yet every row has its marker.
    EXPECT_EQ(editor->EventTrack1->MarkerCount(), c.file ? 2 : 0);
    // With the song missing there is no loading to wait for, so the list is usable at once and
    // deletion must work without a player's song. Row 0 is "First" with marker 1; once both are
    // gone the row left is "Second", whose marker 0 keeps its index, hence "0" in column 4.
    if (c.missingSong) {
      EXPECT_TRUE(editor->TimeCodeList->isEnabled());
      editor->TimeCodeList->SetListIndex(0);
      editor->DeleteFromTimeCode();
      EXPECT_EQ(Column(4), QStringLiteral("0"));
      EXPECT_EQ(editor->EventTrack1->MarkerCount(), 1);
    }
    EXPECT_TRUE(responder->shown.empty());
    // The window is destroyed rather than closed, so the closing with its writing of the file
    // plays no part in the next case.
    delete editor.data();
  }
}

TEST_F(LyricEditTest, WithTheMainWindowInFullScreenLyricsARowIsShownAtItsStoredSize) {
  WriteLyricFile(QStringLiteral("Encore"), kFileRows);
  SelectSong(QStringLiteral("Encore"));
  // The flag belongs to the whole program and is set before the editor opens, so the opening and
  // the showing of a row both run under it.
  GlobalMethods::FullScreenLyrics = true;
  ASSERT_TRUE(Open());
  editor->TimeCodeList->SetListIndex(0);
  EXPECT_EQ(FieldText(), QStringLiteral("First"));
  // The stored rich text is read into a document of its own, which gives the size as the row holds
  // it, untouched by the editor's field.
  QTextDocument stored;
  platform::Rtf::ReadInto(editor->TimeCodeList->Cell(0, 0), stored);
  QTextCursor shown(editor->LyricField->document());
  // A cursor's charFormat() describes the character before it, so position 1 reads the first
  // letter; at position 0 there is no such character to ask about.
  shown.setPosition(1);
  QTextCursor original(&stored);
  original.setPosition(1);
  EXPECT_EQ(shown.charFormat().fontPointSize(), original.charFormat().fontPointSize());
  GlobalMethods::FullScreenLyrics = false;
}

// The editor is looked up by its song: a second Open() for "Encore" returns the same window, while
// "Other" gets its own beside it. The windows are held in QPointers, so the pointers stay valid to
// test even if closing destroys a window.
TEST_F(LyricEditTest, EditLyricsBringsTheOpenEditorOfTheSameSongToTheFront) {
  SelectSong(QStringLiteral("Encore"));
  QPointer<LyricEdit> first = Open();
  ASSERT_TRUE(first);
  EXPECT_EQ(Open(), first.data());
  SelectSong(QStringLiteral("Other"));
  QPointer<LyricEdit> second = Open();
  ASSERT_TRUE(second);
  EXPECT_NE(second.data(), first.data());
  EXPECT_EQ(testsupport::ShownWindows<LyricEdit>().size(), 2u);
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_TRUE(second->close());
  // Closing one editor must leave the other alone, so the list of shown windows is compared with
  // exactly the first one, not just counted.
  EXPECT_EQ(testsupport::ShownWindows<LyricEdit>(), std::vector<LyricEdit*>{first.data()});
}

// ---- closing ----

TEST_F(LyricEditTest, ClosingWritesTheRowsToTheSongsLyricFile) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  LoadRows({{1.5, QStringLiteral("one")}, {3.25, QStringLiteral("two")}});
  // The rows are copied before close(), since afterwards the editor and its list may no longer
  // exist. The file is then compared with this copy, which covers the text, time code, seconds and
  // colour of each row.
  const std::vector<LyricRow> rows = LyricSlicing::LyricRows(*editor->Rows());
  EXPECT_TRUE(editor->close());
  const std::optional<std::vector<LyricRow>> back = ReadLyricFile(QStringLiteral("Encore"));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, rows);
  // The main window shows the song's new lyrics.
  EXPECT_EQ(window->PLLyricList->ListCount(), 2);
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(LyricEditTest, ClosingWithAnEmptyListDeletesTheFileItLoaded) {
  WriteLyricFile(QStringLiteral("Encore"), kFileRows);
  SelectSong(QStringLiteral("Encore"));
  // The main window's list is filled with the two rows first. Without this it could be empty from
  // the start, and the 0 expected after closing would prove nothing.
  window->FillLyricList();
  ASSERT_EQ(window->PLLyricList->ListCount(), 2);
  ASSERT_TRUE(Open());
  // Both rows are selected together, so one deletion empties the list. Closing then removes the
  // file itself instead of leaving one with no rows in it.
  editor->TimeCodeList->ReplaceSelection({0, 1});
  editor->DeleteFromTimeCode();
  EXPECT_TRUE(editor->close());
  EXPECT_FALSE(lyrics.Child(QStringLiteral("Encore.ly4")).Exists());
  EXPECT_EQ(window->PLLyricList->ListCount(), 0);
}

// A refused save has to stop the closing, because the window holds the only copy of the rows. The
// test blocks the write, checks that window, row and alert are there, then clears the way and
// closes again with the same rows.
TEST_F(LyricEditTest, AFailedWriteKeepsTheWindowOpenWithItsRows) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  LoadRows({{1.5, QStringLiteral("one")}});
  // A folder where the file would go: the write cannot replace it.
  ASSERT_TRUE(QDir(lyrics.Path()).mkdir(QStringLiteral("Encore.ly4")));
  EXPECT_FALSE(editor->close());
  // The pointer is tested before it is used again: had close() destroyed the window, the next line
  // would go through a null pointer.
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 1);
  ASSERT_FALSE(responder->shown.empty());
  EXPECT_TRUE(responder->ShownTexts().join(u' ').contains(QStringLiteral("Could not save the lyric file.")));
  // Once the way is clear the closing goes through.
  ASSERT_TRUE(QDir(lyrics.Path()).rmdir(QStringLiteral("Encore.ly4")));
  EXPECT_TRUE(editor->close());
  ASSERT_TRUE(ReadLyricFile(QStringLiteral("Encore")));
}

// The save error of a lyric file whose reason is long (here a song title
// that names a path, which no file name can hold): the alert shows all of
// it, on the screen.
TEST_F(LyricEditTest, ALyricSaveErrorsLongReasonIsShownWhole) {
  QString deep = testsupport::TestHome();
  // Each folder name has 54 characters and a slash before it, so the six add 330 characters to the
  // home path. That is enough to make the reason wrap over several lines whatever the home path
  // is.
  for (int i = 0; i < 6; ++i) deep += QStringLiteral("/A folder with a rather long name for the lyric files %1").arg(i);
  const QString title = QStringLiteral("Encore from ") + deep + QStringLiteral("/Encore.mp3");
  const platform::SaveOutcome saved =
      LyricFile::SaveForTitle(title, LyricFile::Kind::Version4,
                              {LyricRow{QStringLiteral("one"), QStringLiteral("00:00:01:500"), QStringLiteral("1.5"),
                                        QStringLiteral("0")}});
  ASSERT_TRUE(saved.IsRefused());
  // The real alert, on the screen.
  platform::Dialogs::SetResponder(nullptr);
  platform::Dialogs::SetAlertSound([] {});
  // The call returns while the alert is still up, which is what lets the test put the responder
  // back and then look for the box among the top-level windows.
  LyricFileWindow::ReportSave(saved);
  platform::Dialogs::SetResponder(responder);
  GeneralAlertBox* alert = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<GeneralAlertBox*>(w); box && box->isVisible()) alert = box;
  ASSERT_TRUE(alert);
  // The geometry and line checks need a finished layout, so the test waits until the window is
  // exposed and then lets the pending events run.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));
  QCoreApplication::processEvents();
  EXPECT_EQ(alert->BigText->text(), QStringLiteral("Could not save the lyric file."));
  const QLabel& reason = *alert->SmallText;
  ASSERT_TRUE(reason.text().contains(deep)) << reason.text().toStdString();
  // Every line of it is drawn, inside the label, in the window.
  const QStringList lines = platform::Dialogs::TextLines(reason);
  // Wrapping may drop or move blanks at the line ends, so spaces and line breaks are taken out of
  // both texts. What remains must agree character for character; a line cut off or elided would
  // leave the drawn text shorter or different.
  QString drawn = lines.join(QString());
  QString whole = reason.text();
  whole.remove(QLatin1Char(' ')).remove(QLatin1Char('\n'));
  drawn.remove(QLatin1Char(' '));
  EXPECT_EQ(drawn, whole) << "the text is cut off";
  for (const QString& line : lines)
    EXPECT_LE(QFontMetrics(reason.font()).horizontalAdvance(line), reason.contentsRect().width()) << line.toStdString();
  // The height holds all the lines, measured apart from the label's own
  // layout: Qt's wrapping anywhere needs the fewest lines any wrapping can.
  const QRect needed = QFontMetrics(reason.font())
                           .boundingRect(QRect(0, 0, reason.contentsRect().width(), 100000),
                                         Qt::TextWrapAnywhere, reason.text());
  EXPECT_GE(reason.contentsRect().height(), needed.height());
  EXPECT_GE(reason.contentsRect().height(), lines.size() * QFontMetrics(reason.font()).lineSpacing() - 2);
  // At least four lines must be there. A reason that fitted on one or two would pass the checks
  // above without testing any growth.
  EXPECT_GT(lines.size(), 3);
  // The window grew to its text, its design's size the least, and the button
  // stayed below the text, inside the window.
  EXPECT_EQ(alert->width(), 451);
  EXPECT_GT(alert->height(), 143);
  EXPECT_TRUE(alert->rect().contains(reason.geometry()));
  EXPECT_GE(alert->CancelButton->geometry().top(), reason.geometry().bottom());
  EXPECT_TRUE(alert->rect().contains(alert->CancelButton->geometry()));
  EXPECT_FALSE(alert->BigText->geometry().intersects(reason.geometry()));
  alert->CancelButton->click();
}

// A lyric file cut in the middle of a row: the editor says so when it opens,
// closing without an edit writes nothing, and an edit replaces the file
// only after the editors' save question.
TEST_F(LyricEditTest, ADamagedLyricFileIsToldAtOpeningAndWrittenOverOnlyAfterTheQuestion) {
  // The fixture's bytes are kept so that the file can be compared byte for byte later. Comparing
  // rows alone would miss a rewrite that kept the readable rows and lost the damaged tail.
  const QByteArray cut = testsupport::ReadFile(testsupport::TestFixture(QStringLiteral("lyrics/v4/CutInARow.ly4")));
  ASSERT_TRUE(testsupport::WriteFile(QStringLiteral("Lyric Files/Encore.ly4"), cut).size() > 0);
  const QString path = lyrics.Child(QStringLiteral("Encore.ly4")).Path();
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 5);
  ASSERT_EQ(responder->ShownTexts(), LyricFileWindow::DamagedFileTexts(QStringLiteral("Encore.ly4"), 5));
  EXPECT_EQ(responder->ShownTexts()[1],
            QStringLiteral("Only its first 5 rows could be read; the file stays as it is unless you save changes "
                           "over it."));
  // Closed without an edit: no question, the file as it was.
  responder->shown.clear();
  EXPECT_TRUE(editor->close());
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_EQ(testsupport::ReadFile(path), cut);

  // A slice is an edit: Cancel keeps the window open and the file.
  ASSERT_TRUE(Open());
  // setPlainText leaves the caret at the start, and a slice takes the text before the caret, so
  // the caret is moved to the end. textCursor() returns a copy, which has no effect on the field
  // until setTextCursor puts it back. The 5 rows read and this slice make 6.
  editor->LyricField->setPlainText(QStringLiteral("a new line"));
  QTextCursor end = editor->LyricField->textCursor();
  end.movePosition(QTextCursor::End);
  editor->LyricField->setTextCursor(end);
  editor->SliceAtInsertionPoint();
  ASSERT_EQ(editor->TimeCodeList->ListCount(), 6);
  // Opening the cut file again has reported the damage again, so the record is cleared; the one
  // entry counted below is then the question alone.
  responder->shown.clear();
  responder->answers = {QStringLiteral("Cancel")};
  EXPECT_FALSE(editor->close());
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->isVisible());
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "SaveChangesQuestion");
  EXPECT_EQ(responder->ShownTexts(), LyricFileWindow::OverwriteQuestionTexts(QStringLiteral("Encore.ly4")));
  EXPECT_EQ(testsupport::ReadFile(path), cut);
  // Don't Save closes with nothing written.
  responder->answers = {QStringLiteral("Don't Save")};
  EXPECT_TRUE(editor->close());
  EXPECT_EQ(testsupport::ReadFile(path), cut);

  // Save writes the editor's rows over it.
  ASSERT_TRUE(Open());
  editor->LyricField->setPlainText(QStringLiteral("a new line"));
  end = editor->LyricField->textCursor();
  end.movePosition(QTextCursor::End);
  editor->LyricField->setTextCursor(end);
  editor->SliceAtInsertionPoint();
  const std::vector<LyricRow> rows = LyricSlicing::LyricRows(*editor->Rows());
  responder->answers = {QStringLiteral("Save")};
  EXPECT_TRUE(editor->close());
  const std::optional<std::vector<LyricRow>> back = ReadLyricFile(QStringLiteral("Encore"));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, rows);
  EXPECT_EQ(window->PLLyricList->ListCount(), 6);
}

// A lyric file that cannot be read is replaced by new slices only after the
// question; the editor said at opening that it could not read it.
TEST_F(LyricEditTest, AnUnreadableLyricFileIsReplacedOnlyAfterTheQuestion) {
  // The link points to a target that does not exist, so there is an entry under the lyric file's
  // name but reading it fails. This differs from having no lyric file, where opening gives no
  // alert.
  ASSERT_TRUE(QFile::link(QDir(testsupport::TestHome()).filePath(QStringLiteral("gone")),
                          lyrics.Child(QStringLiteral("Encore.ly4")).Path()));
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  EXPECT_EQ(responder->ShownTexts(),
            (QStringList{QStringLiteral("Could not open the lyrics file Encore.ly4."),
                         QStringLiteral("The file is either damaged, missing, or of the wrong format.")}));
  editor->LyricField->setPlainText(QStringLiteral("new"));
  QTextCursor end = editor->LyricField->textCursor();
  end.movePosition(QTextCursor::End);
  editor->LyricField->setTextCursor(end);
  editor->SliceAtInsertionPoint();
  responder->shown.clear();
  responder->answers = {QStringLiteral("Don't Save")};
  EXPECT_TRUE(editor->close());
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "SaveChangesQuestion");
  // Two ways of writing are ruled out here: replacing the entry would turn the link into a plain
  // file, and writing through the link would create its target "gone".
  EXPECT_TRUE(QFileInfo(lyrics.Child(QStringLiteral("Encore.ly4")).Path()).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(QDir(testsupport::TestHome()).filePath(QStringLiteral("gone"))));
}

// ---- slicing and adding against the player ----

TEST_F(LyricEditTest, ASliceCutsTheFieldUpToTheCaretIntoARowAtThePlayhead) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  GiveSong(20);
  editor->LyricField->setPlainText(QStringLiteral("Line one\nLine two"));
  QTextCursor caret = editor->LyricField->textCursor();
  // "Line one" has 8 characters and the break is the ninth, so position 9 is the start of "Line
  // two". The slice takes the first line with its break and leaves the second whole.
  caret.setPosition(9);
  editor->LyricField->setTextCursor(caret);
  editor->SelectedMarkerColor = 5;
  editor->SongPart().Player()->SetPosition(12.3456789);
  // The player may settle on a position slightly off the one asked for. The value read back is
  // what the row and marker are compared with, as the requested number might differ in its last
  // digits.
  const double p = editor->SongPart().Player()->Position();  // on the song's frames
  ASSERT_NEAR(p, 12.3456789, 0.0001);
  // The slice button locks the lyrics first: the field keeps its rest.
  SetLock(true);
  editor->SliceAtInsertionPoint();

  EXPECT_EQ(FieldText(), QStringLiteral("Line two"));
  ASSERT_EQ(editor->TimeCodeList->ListCount(), 1);
  // The line alone: the break that ended it adds no empty line to the row.
  EXPECT_EQ(Lyrics(), QStringLiteral("Line one"));
  EXPECT_EQ(editor->TimeCodeList->Cell(0, 1), QStringLiteral("00:00:12:346"));
  // A slice keeps the position in full in the seconds column and rounds only the time code,
  // 12.3456789 becoming 00:00:12:346. The add button differs: it rounds the seconds themselves.
  EXPECT_EQ(editor->TimeCodeList->Cell(0, 2), platform::Str(p));
  EXPECT_EQ(editor->TimeCodeList->Cell(0, 3), QStringLiteral("5"));
  EXPECT_EQ(editor->TimeCodeList->ListIndex(), 0);
  ASSERT_EQ(editor->EventTrack1->MarkerCount(), 1);
  EXPECT_DOUBLE_EQ(editor->EventTrack1->Markers()[0].EventTime, p);
  // The flag stays false even though a row was added. Lyrics are written when the window closes,
  // so nothing should rely on this flag to learn whether the rows were edited.
  EXPECT_FALSE(editor->WindowNeedsSaving);
}

// A slice reads the field's text (for the toolbar's Clear and Slice) once
// per change of the text, not again for the caret put back, the new row
// selected and its change handling.
TEST_F(LyricEditTest, ASliceReadsTheFieldsTextOncePerChangeOfIt) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  GiveSong(20);
  editor->LyricField->setPlainText(QStringLiteral("Line one\nLine two\nLine three"));
  SetLock(true);
  int changes = 0;
  // Counting the document's own change signals gives the limit for the toolbar's scans without
  // fixing how many steps a slice takes. The editor is the connection's context, so the connection
  // ends with it.
  QObject::connect(editor->LyricField->document(), &QTextDocument::contentsChange, editor,
                   [&changes] { ++changes; });
  for (int slice = 0; slice < 2; ++slice) {
    QTextCursor caret = editor->LyricField->textCursor();
    caret.movePosition(QTextCursor::Start);
    // The caret goes to the end of the first line and one character on, over the break. With "Line
    // one" that is 8 and then 9, so each slice takes one whole line and the next line moves up to
    // be first.
    caret.movePosition(QTextCursor::EndOfBlock);
    caret.movePosition(QTextCursor::NextCharacter);
    editor->LyricField->setTextCursor(caret);
    editor->SongPart().Player()->SetPosition(2.0 + slice);
    const long long scansBefore = editor->StyleToolbar->TextScans();
    changes = 0;
    editor->SliceAtInsertionPoint();
    // If the slice had changed nothing, a limit of 0 scans could be met by a toolbar that never
    // looked. At least one change is therefore demanded before the comparison.
    ASSERT_GT(changes, 0);
    EXPECT_LE(editor->StyleToolbar->TextScans() - scansBefore, changes) << "slice " << slice;
  }
  EXPECT_EQ(FieldText(), QStringLiteral("Line three"));
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 2);
}

// What a slice with the song stopped changes is painted; the time readout,
// whose time stays, is not (it is drawn again when the playhead moves).
TEST_F(LyricEditTest, ASliceWithTheSongStoppedLeavesTheTimeReadoutUnpainted) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  GiveSong(20);
  editor->LyricField->setPlainText(QStringLiteral("Line one\nLine two\nLine three\nLine four"));
  SetLock(true);
  testsupport::PaintWatch watch;
  QWidget* readout = editor->LyricsPart().TimeBar();
  QWidget* rows = editor->TimeCodeList->View()->viewport();
  watch.Watch(readout);
  watch.Watch(rows);

  // The first slice brings the toolbar to the text's style; the others
  // find it there.
  for (double at : {1.0, 2.0, 3.0}) {
    SCOPED_TRACE(at);
    // The playhead is moved and the readout drawn for its new time before the watch is cleared.
    // Any painting recorded after that comes from the slice and not from the move.
    editor->SongPart().Player()->SetPosition(at);
    editor->LyricsPart().RedrawTimeBar();
    QApplication::processEvents();
    watch.Clear();
    QTextCursor caret = editor->LyricField->textCursor();
    caret.setPosition(0);
    caret.movePosition(QTextCursor::EndOfBlock);
    editor->LyricField->setTextCursor(caret);
    editor->SliceAtInsertionPoint();
    QApplication::processEvents();
    EXPECT_TRUE(watch.painted.contains(rows));
    if (at > 1.0) {
      EXPECT_FALSE(watch.painted.contains(readout));
    }
  }
  ASSERT_EQ(editor->TimeCodeList->ListCount(), 3);

  // The playhead moved: the readout shows the new time.
  watch.Clear();
  editor->SongPart().Player()->SetPosition(3.25);
  editor->LyricsPart().RedrawTimeBar();
  QApplication::processEvents();
  // This is the check on the watch itself: the readout is seen being painted when its time
  // changes, so its absence after the slices means something.
  EXPECT_TRUE(watch.painted.contains(readout));
}

namespace {

// What a widget's ancestors' paint events covered, in the window's coordinates.
class PaintedBeneath : public QObject {
 public:
  explicit PaintedBeneath(QWidget& window) : window_(window) {}
  // Starts at the parent, so the widget's own painting is not recorded. Widgets with common
  // ancestors can be watched in turn, because Qt keeps a filter installed twice on one object only
  // once. It stops at the window, as eventFilter can map only from the window or something inside
  // it.
  void WatchAncestorsOf(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
      up->installEventFilter(this);
      if (up == &window_) break;
    }
  }
  // A paint event's region is in the coordinates of the widget painted, so it is shifted by that
  // widget's origin in the window. For a frame at (30, 549), a piece at (5, 0) is recorded at (35,
  // 549). The pieces are united until the caller resets them, and returning false lets the event
  // go on to the widget.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      painted += static_cast<QPaintEvent*>(event)->region().translated(
          static_cast<QWidget*>(watched)->mapTo(&window_, QPoint()));
    return false;
  }
  QRegion painted;

 private:
  QWidget& window_;
};

// The pixels of a widget drawn alone on nothing that let what lies beneath show.
int SeeThroughPixels(QWidget& widget) {
  QImage alone(widget.size(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it is cleared first; otherwise leftover values could
  // pass for something the widget drew.
  alone.fill(Qt::transparent);
  // DrawChildren is the only flag given, which leaves out the window background Qt would otherwise
  // fill in first. A pixel the widget does not cover itself keeps an alpha below 255 and is
  // counted.
  widget.render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
  int count = 0;
  for (int y = 0; y < alone.height(); ++y)
    for (int x = 0; x < alone.width(); ++x) count += qAlpha(alone.pixel(x, y)) < 255;
  return count;
}

}  // namespace

// The controls a slice draws again that cover themselves wholly (the
// list's and the field's scroll bars, the time readout) are drawn without
// the window and the frames beneath them drawn first; the window shows what
// drawing it whole shows.
TEST_F(LyricEditTest, TheControlsThatCoverThemselvesAreDrawnWithNothingBeneathThem) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  GiveSong(60);
  QStringList lines;
  // 80 lines in the field and 60 rows in the list are meant to overflow both, so that both scroll
  // bars appear; this is asserted before they are used.
  for (int i = 0; i < 80; ++i) lines << QStringLiteral("Line %1 of the song").arg(i);
  editor->LyricField->setPlainText(lines.join(u'\n'));
  std::vector<std::pair<double, QString>> rows;
  // The times run from 0.5 to 0.5 + 59 * 0.5 = 30, so the slices at 40.25 and later come after the
  // last row and lengthen the list at its end.
  for (int i = 0; i < 60; ++i) rows.emplace_back(0.5 + i * 0.5, QStringLiteral("Row %1").arg(i));
  LoadRows(rows);
  SetLock(true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
  QApplication::processEvents();
  QWidget* listBar = editor->TimeCodeList->View()->verticalScrollBar();
  QWidget* fieldBar = editor->LyricField->verticalScrollBar();
  QWidget* readout = editor->LyricsPart().TimeBar();
  ASSERT_TRUE(listBar->isVisible());
  ASSERT_TRUE(fieldBar->isVisible());
  PaintedBeneath beneath(*editor);
  testsupport::PaintWatch watch;
  for (QWidget* covering : {listBar, fieldBar, readout}) {
    SCOPED_TRACE(covering->metaObject()->className());
    // The attribute tells Qt that it need not draw what lies beneath. That holds only if the
    // widget fills its whole area, so the two checks belong together: a see-through pixel would
    // show whatever was there before.
    EXPECT_TRUE(covering->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(SeeThroughPixels(*covering), 0);
    beneath.WatchAncestorsOf(covering);
    watch.Watch(covering);
  }
  QSet<QObject*> drawn;
  for (double at : {40.25, 41.25, 42.25}) {
    SCOPED_TRACE(at);
    beneath.painted = QRegion();
    watch.Clear();
    SliceFirstLineAt(at);
    // A slice does not redraw the readout by itself, so it is asked for here; otherwise the
    // readout would never be drawn and its case would be empty.
    editor->LyricsPart().RedrawTimeBar();  // the playhead moved
    QApplication::processEvents();
    drawn += watch.painted;
    for (QWidget* covering : {listBar, fieldBar, readout})
      EXPECT_FALSE(beneath.painted.intersects(QRect(covering->mapTo(editor, QPoint()), covering->size())))
          << covering->metaObject()->className();
    // Where they are, the window shows what drawing it whole there shows.
    const auto* store = static_cast<const QImage*>(editor->backingStore()->paintDevice());
    for (QWidget* covering : {listBar, fieldBar, readout}) {
      const QRect place(covering->mapTo(editor, QPoint()), covering->size());
      // Both pictures are turned into the same format without alpha, so that only a difference in
      // visible colour can fail the comparison.
      EXPECT_EQ(store->copy(place).convertToFormat(QImage::Format_RGB32),
                editor->grab(place).toImage().convertToFormat(QImage::Format_RGB32))
          << covering->metaObject()->className();
    }
  }
  // Finding nothing painted beneath a control is worthless if the control was not painted either.
  // The paintings of the three rounds are gathered in one set, and the list's bar and the readout
  // must be in it.
  EXPECT_TRUE(drawn.contains(listBar));
  EXPECT_TRUE(drawn.contains(readout));
}

// A slice selects its row: the colour button is drawn again only when the
// row's colour is another than the one it shows.
TEST_F(LyricEditTest, ASliceDrawsTheColourButtonOnlyForAnotherColour) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  GiveSong(20);
  editor->LyricField->setPlainText(QStringLiteral("one\ntwo\nthree\nfour"));
  SetLock(true);
  testsupport::PaintWatch watch;
  watch.Watch(static_cast<QWidget*>(editor->MarkerColorButton));
  // The order of the cases matters, since each starts from the colour the one before left on the
  // button: 5 is new, 5 again changes nothing, and 9 is new again.
  const struct {
    int colour;
    bool drawn;
  } slices[] = {{5, true}, {5, false}, {9, true}};
  double at = 1.0;
  for (const auto& slice : slices) {
    SCOPED_TRACE(at);
    editor->SelectedMarkerColor = slice.colour;
    // Painting caused by setting the colour is let through before the watch is cleared, so only
    // what the slice causes is counted.
    QApplication::processEvents();
    watch.Clear();
    SliceFirstLineAt(at);
    QApplication::processEvents();
    EXPECT_EQ(editor->MarkerColorButton->MarkerColor, ColorPatchButton::ColorOfIndex(slice.colour));
    EXPECT_EQ(watch.painted.contains(editor->MarkerColorButton), slice.drawn);
    at += 1.0;
  }
}

// The editor's menu states are constants: a slice that finds them written
// runs no enabling pass over the menus; one that finds a state changed by
// another window puts it back and enables the items by it.
TEST_F(LyricEditTest, ASliceRunsTheMenusEnablingPassOnlyWhenAStateWasChanged) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Loaded());
  GiveSong(20);
  editor->LyricField->setPlainText(QStringLiteral("one\ntwo\nthree"));
  SetLock(true);
  platform::MenuModel& menu = MainMenu::Menu();
  // The first slice brings the menu states to their constants, which gives the next one a settled
  // state to start from.
  SliceFirstLineAt(1.0);
  ASSERT_TRUE(menu.Find(QStringLiteral("FileQuit"))->Enabled);
  // An item off that a pass would turn on: the slice leaves it.
  menu.SetEnabled(QStringLiteral("FileQuit"), false);
  SliceFirstLineAt(2.0);
  EXPECT_FALSE(menu.Find(QStringLiteral("FileQuit"))->Enabled);
  // The state changed behind the editor's back: the slice writes it and the items follow.
  app.QuitMenuState = false;
  SliceFirstLineAt(3.0);
  EXPECT_TRUE(app.QuitMenuState);
  EXPECT_TRUE(menu.Find(QStringLiteral("FileQuit"))->Enabled);
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 3);
}

TEST_F(LyricEditTest, TheAddButtonPutsTheWholeFieldAtThePlayheadToTheMillisecond) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  GiveSong(20);
  editor->LyricField->setPlainText(QStringLiteral("All of it"));
  editor->SongPart().Player()->SetPosition(12.3456789);
  editor->AddToTimeCodeListButton_Action();
  ASSERT_EQ(editor->TimeCodeList->ListCount(), 1);
  // Here the seconds are stored rounded: 12.3456789 becomes 12.346 in the row and in its marker
  // alike, so both stay on the same millisecond.
  EXPECT_EQ(editor->TimeCodeList->Cell(0, 2), QStringLiteral("12.346"));
  EXPECT_EQ(Lyrics(), QStringLiteral("All of it"));
  ASSERT_EQ(editor->EventTrack1->MarkerCount(), 1);
  EXPECT_DOUBLE_EQ(editor->EventTrack1->Markers()[0].EventTime, 12.346);
  // The selection loads the row's lyric, which is the field's text.
  EXPECT_EQ(FieldText(), QStringLiteral("All of it"));
}

// ---- deletion and the lock ----

TEST_F(LyricEditTest, DeletionEmptiesTheFieldOnlyWhenARowWentWhileUnlocked) {
  const struct {
    const char* name;
    bool select, locked;
    int rowsLeft;
    const char* field;
  } cases[] = {
      {"a row deleted, unlocked", true, false, 2, ""},
      {"a row deleted, locked", true, true, 2, "unsliced"},
      {"nothing selected", false, false, 3, "unsliced"},
  };
  SelectSong(QStringLiteral("Encore"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open());
    LoadRows({{1, QStringLiteral("a")}, {2, QStringLiteral("b")}, {3, QStringLiteral("c")}});
    SetLock(c.locked);
    // Selecting a row may load its lyric into the field, so the text meant to be left over is
    // typed after the selection, not before it.
    if (c.select) editor->TimeCodeList->SetListIndex(1);
    editor->LyricField->setPlainText(QStringLiteral("unsliced"));
    // An odd period is set first, so that the 200 found below must have been written by the
    // deletion. It is expected in the case with nothing selected too: the tick is set whether or
    // not a row went.
    editor->Timer1->SetPeriod(5);
    editor->DeleteFromTimeCode();
    EXPECT_EQ(editor->TimeCodeList->ListCount(), c.rowsLeft);
    EXPECT_EQ(editor->EventTrack1->MarkerCount(), c.rowsLeft);
    EXPECT_EQ(FieldText(), QString::fromUtf8(c.field));
    // Stopped: one follow tick 200 ms later.
    EXPECT_EQ(editor->Timer1->Period(), 200);
    EXPECT_EQ(editor->Timer1->Mode(), platform::Timer::ModeSingle);
    delete editor.data();
  }
}

TEST_F(LyricEditTest, TheKeysDeleteAndNudgeAndNothingElse) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  GiveSong(20);
  LoadRows({{1, QStringLiteral("a")}, {2, QStringLiteral("b")}});
  editor->TimeCodeList->SetListIndex(0);
  // Keys come as character codes: 8 is Backspace and 127 is Delete. True means the editor used the
  // key, and both remove the selected rows.
  EXPECT_TRUE(editor->HandleKeypresses(8));
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 1);
  editor->TimeCodeList->SetListIndex(0);
  EXPECT_TRUE(editor->HandleKeypresses(127));
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 0);
  // False leaves the key to others. Space, Return and the letters must come back this way, and the
  // list must not change.
  for (int key : {32, 13, int('z'), int('/')}) EXPECT_FALSE(editor->HandleKeypresses(key)) << key;
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 0);
}

// ---- the follow of playback ----

TEST_F(LyricEditTest, TheFollowSelectsTheLastDueRowAndShowsItUnlessLocked) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  GiveSong(20);
  LoadRows({{1, QStringLiteral("one")}, {2, QStringLiteral("two")}, {3, QStringLiteral("three")}});
  // The steps run in one editor and build on each other. The tolerance lets 1.9995 reach the row
  // at 2, exactly 0.0005 away. In the locked step 2.5 would select row 1, but row 0 and its text
  // stay from the step before, and the next step catches up once the lock is off.
  const struct {
    const char* name;
    double position;
    bool locked;
    int selected;
    const char* field;
  } steps[] = {
      {"before the first row", 0.5, false, -1, ""},
      {"at a row, within half a millisecond", 1.9995, false, 1, "two"},
      {"after the last row", 9.0, false, 2, "three"},
      {"a seek back while stopped", 1.2, false, 0, "one"},
      {"locked", 2.5, true, 0, "one"},
      {"unlocked again", 2.5, false, 1, "two"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    SetLock(s.locked);
    editor->SongPart().Player()->SetPosition(s.position);
    // The timer's action is run directly, so the test need not wait for a real tick and each step
    // has its follow done when the checks begin.
    editor->Timer1->Fire();
    EXPECT_EQ(editor->TimeCodeList->ListIndex(), s.selected);
    EXPECT_EQ(FieldText(), QString::fromUtf8(s.field));
  }
  // Playing, the follow goes on the same way.
  editor->SongPart().Player()->SetPosition(0.0);
  editor->SongPart().TogglePlay();
  ASSERT_TRUE(editor->SongPart().Player()->isPlaying());
  editor->SongPart().Player()->SetPosition(3.2);
  editor->Timer1->Fire();
  EXPECT_EQ(editor->TimeCodeList->ListIndex(), 2);
  EXPECT_EQ(FieldText(), QStringLiteral("three"));
  editor->SongPart().TogglePlay();
}

TEST_F(LyricEditTest, TheStartOfPlayAddsTheRowAlreadyPassedToTheSelectionUnlessLocked) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  GiveSong(20);
  LoadRows({{1, QStringLiteral("one")}, {2, QStringLiteral("two")}, {3, QStringLiteral("three")}});
  // Starting to play adds to the selection instead of replacing it: at 2.5 the last row passed is
  // row 1, and with row 0 already selected both remain. A row exactly at the playhead is not
  // counted, so 2.0 gives only row 0, unlike the follow, which takes a row as due at its own time.
  const struct {
    const char* name;
    double position;
    bool locked;
    int selectedBefore;
    std::vector<int> selectedAfter;
  } cases[] = {
      {"between rows: the row passed joins the selection", 2.5, false, 0, {0, 1}},
      {"at a row: only rows strictly before it", 2.0, false, -1, {0}},
      {"before the first row: nothing", 0.5, false, -1, {}},
      {"locked: the selection stays", 2.5, true, 2, {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts unlocked, whatever the last one left, and the lock goes on only after the
    // starting selection is made.
    SetLock(false);
    editor->TimeCodeList->SetListIndex(c.selectedBefore);
    SetLock(c.locked);
    editor->SongPart().Player()->SetPosition(c.position);
    editor->SongPart().TogglePlay();
    ASSERT_TRUE(editor->SongPart().Player()->isPlaying());
    std::vector<int> selected;
    // Several rows can be selected at once, which a single ListIndex could not show, so each row
    // is asked in turn.
    for (int r = 0; r < editor->TimeCodeList->ListCount(); ++r)
      if (editor->TimeCodeList->Selected(r)) selected.push_back(r);
    EXPECT_EQ(selected, c.selectedAfter);
    editor->SongPart().TogglePlay();
    ASSERT_FALSE(editor->SongPart().Player()->isPlaying());
  }
}

// ---- the clipboard and the Edit commands ----

TEST_F(LyricEditTest, EditCommandsGoToTheFocusedFieldFirstThenToTheRows) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  GiveSong(20);
  LoadRows({{1, QStringLiteral("a")}, {2, QStringLiteral("b")}});
  editor->TimeCodeList->SetListIndex(0);
  // The text goes in after the row is selected, so the lyric that the selection brings into the
  // field cannot overwrite it.
  editor->LyricField->setPlainText(QStringLiteral("typed text"));
  QTextCursor word = editor->LyricField->textCursor();
  word.setPosition(0);
  // The first six characters are "typed" and the space after it, so cutting them leaves exactly
  // "text".
  word.setPosition(6, QTextCursor::KeepAnchor);
  editor->LyricField->setTextCursor(word);

  editor->LyricField->setFocus();
  ASSERT_EQ(editor->focusWidget(), editor->LyricField);
  EXPECT_TRUE(editor->HandleMenuCommand(QStringLiteral("EditCut"), 0));
  EXPECT_EQ(FieldText(), QStringLiteral("text"));
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 2);
  // The rows have a clipboard of their own. It is still empty after the field's cut, which shows
  // that the command stopped at the field although a row was selected.
  EXPECT_EQ(editor->MarkerLink().Clipboard(), nullptr);

  editor->TimeCodeList->View()->setFocus();
  // Should the view not take the focus, the field still has to lose it, because the command goes
  // to the rows only when the field is not the focus widget.
  if (editor->focusWidget() == editor->LyricField) editor->LyricField->clearFocus();
  ASSERT_NE(editor->focusWidget(), editor->LyricField);
  EXPECT_TRUE(editor->HandleMenuCommand(QStringLiteral("EditCut"), 0));
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 1);
  ASSERT_NE(editor->MarkerLink().Clipboard(), nullptr);
  // A paste at the player's position, to the millisecond.
  editor->SongPart().Player()->SetPosition(12.3456);
  EXPECT_TRUE(editor->HandleMenuCommand(QStringLiteral("EditPaste"), 0));
  // The cut row "a" comes back with a new time, 12.3456 rounded to 12.346, and so sorts after the
  // row at 2.
  EXPECT_EQ(Column(2), QStringLiteral("2,12.346"));
  EXPECT_EQ(Plain(editor->TimeCodeList->Cell(1, 0)), QStringLiteral("a"));
  EXPECT_FALSE(editor->HandleMenuCommand(QStringLiteral("EditUndo"), 0));
  EXPECT_EQ(editor->EventTrack1->MarkerCount(), 2);
}

// ---- menus ----

TEST_F(LyricEditTest, ActivationWritesTheConstantMenuStatesAndThePlayListCaptions) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Loaded());
  // Whatever the main window left, the editor's states are constants.
  for (bool before : {false, true}) {
    SCOPED_TRACE(before);
    // The states are set to each value in turn, and the two in the last line to the opposite, so
    // each one starts wrong at least once. With before true, for instance, OpenRecent is on and
    // Quit is off, both the reverse of what is expected.
    app.FileSaveMenuState = app.OpenRecentMenuState = app.OpenRecentArrayMenuState = before;
    app.AddLightshowMenuState = app.SaveConfigurationMenuState = app.EditLyricsMenuState = before;
    app.QuitMenuState = app.NewDeviceFileMenuState = !before;
    editor->MenuPart().SetupMenus();
    // Only the states of the Always group are compared with their table values, as only that group
    // is constant. The table holds pointers to members, so app.*s.state reads the flag each entry
    // stands for.
    for (const TimelineEditor::MenuState& s : LyricEdit::Menus().states)
      if (s.group == TimelineEditor::MenuGroup::Always) { EXPECT_EQ(app.*s.state, s.value) << s.item; }
    EXPECT_FALSE(app.OpenRecentMenuState);
    EXPECT_FALSE(app.OpenRecentArrayMenuState);
    EXPECT_TRUE(app.QuitMenuState);
    EXPECT_FALSE(app.SaveConfigurationMenuState);
  }
  const struct {
    const char* item;
    const char* caption;
    bool enabled;
  } items[] = {
      {"FileSave", "&Save Play List", false},
      {"FileOpen", "&Open Play List", false},
      {"FileNewPlaylist", "&New Play List", false},
      {"FileSavePlaylistAs\u2026", "Save Play List &As\u2026", false},
      {"FileOpenRecentPlaylist", "Open &Recent Play List", false},
      {"FileQuit", "E&xit Lyric Editor", true},
  };
  platform::MenuModel& menu = MainMenu::Menu();
  // SetupMenus writes the states; this pass carries them over to the menu's items, so it has to
  // run before the items' Enabled is read.
  TimelineEditor::EnableMenuItems(menu, app, LyricEdit::Menus());
  for (const auto& c : items) {
    EXPECT_EQ(menu.Find(QString::fromUtf8(c.item))->Caption, QString::fromUtf8(c.caption)) << c.item;
    EXPECT_EQ(menu.Find(QString::fromUtf8(c.item))->Enabled, c.enabled) << c.item;
  }
}

TEST_F(LyricEditTest, TheEighteenCommandsAreAnsweredAndExitClosesTheEditorOnly) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  ASSERT_EQ(LyricEdit::MenuCommands().size(), 18u);
  const std::vector<const char*>& shared = LyricEdit::Menus().mainWindowCommands;
  // The ones the main window answers for every editor; the rest answer here.
  const std::vector<const char*> own = {"EditClear", "EditCopy", "EditCut", "EditPaste",
                                        "MIDISendAllNotesOff", "LightsOpenDeviceFile"};
  // The commands are sorted into three groups. The editor's own are carried out and must be
  // answered, the shared ones are only recognised, and whatever remains must be one of three known
  // names. FileQuit is among those and is not run here, because it would close the editor in the
  // middle of the loop.
  for (const char* item : LyricEdit::MenuCommands()) {
    const QString name = QString::fromUtf8(item);
    const bool isShared = std::any_of(shared.begin(), shared.end(), [&](const char* s) { return name == s; });
    const bool isOwn = std::any_of(own.begin(), own.end(), [&](const char* s) { return name == s; });
    if (isOwn) { EXPECT_TRUE(editor->HandleMenuCommand(name, 0)) << item; }
    if (!isOwn && !isShared) {
      EXPECT_TRUE(name == QLatin1String("FileQuit") || name == QLatin1String("MIDIRemoveInstruments") ||
                  name == QLatin1String("LightsNewDeviceFile"))
          << item;
    }
  }
  // No File command of its own but Exit.
  for (const char* item : {"FileSave", "FileOpen", "FileNewPlaylist", "FileSavePlaylistAs\u2026", "OpenRecentMenu"})
    EXPECT_FALSE(editor->HandleMenuCommand(QString::fromUtf8(item), 0)) << item;
  EXPECT_TRUE(editor->HandleMenuCommand(QStringLiteral("FileQuit"), 0));
  // The window may be destroyed only when the events run, so afterwards either outcome is
  // accepted: the editor gone, or still there but hidden.
  QApplication::processEvents();
  EXPECT_TRUE(editor.isNull() || !editor->isVisible());
  EXPECT_EQ(GlobalMethods::PlayListEditor.data(), window);
}

TEST_F(LyricEditTest, AClickOnARowMovesTheStoppedPlayerToItsMillisecondAndTheFollowKeepsIt) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Loaded());  // the list takes clicks once the song is loaded
  GiveSong(20);
  LoadRows({{1.0, QStringLiteral("one")}, {2.0006, QStringLiteral("two")}, {3.0, QStringLiteral("three")}});
  QTableView* view = editor->TimeCodeList->View();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 1)).center());
  // The row's time of 2.0006 is rounded to the millisecond, so the player goes to 2.001.
  EXPECT_NEAR(editor->SongPart().Player()->Position(), 2.001, 0.00003);  // within one frame
  EXPECT_EQ(editor->TimeCodeList->ListIndex(), 1);
  EXPECT_EQ(FieldText(), QStringLiteral("two"));
  // A follow tick at the new position must not undo the click. 2.001 is at or past the row's
  // 2.0006 and before the next row at 3, so row 1 stays selected.
  editor->Timer1->Fire();
  EXPECT_EQ(editor->TimeCodeList->ListIndex(), 1);
  // Playing, a click selects without moving the player.
  editor->SongPart().TogglePlay();
  ASSERT_TRUE(editor->SongPart().Player()->isPlaying());
  const double playing = editor->SongPart().Player()->Position();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 1)).center());
  // A click that moved the player would have put it at the third row's 3.0.
  EXPECT_DOUBLE_EQ(editor->SongPart().Player()->Position(), playing);
  editor->SongPart().TogglePlay();
}

// ---- layout ----

TEST_F(LyricEditTest, TheWindowOpensAtItsStoredSizeAndTheFieldAndListTakeTheGrowth) {
  // The case without a stored frame must come first, because the later ones write the preference.
  // The second frame is smaller than the editor allows and is raised to 825 by 250.
  const struct {
    const char* stored;
    QRect frame;
  } cases[] = {
      {nullptr, QRect(0, 44, 890, 586)},
      {"10,10,300,100", QRect(10, 10, 825, 250)},
      {"200,80,1100,700", QRect(200, 80, 1100, 700)},
  };
  SelectSong(QStringLiteral("Encore"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    if (c.stored) PrefsStore::SetPrefString(QStringLiteral("LyricEditWindow"), QString::fromUtf8(c.stored));
    ASSERT_TRUE(Open());
    // The stored frame's height holds the menu bar above the content.
    EXPECT_EQ(editor->Width(), c.frame.width());
    // The menu bar's height comes off the stored height before the minimum is applied. With a bar
    // 20 high, 700 would give 680, while 100 falls below the minimum and gives 250.
    if (c.stored)
      EXPECT_EQ(editor->Height(), std::max(250, c.frame.height() - editor->menuWidget()->sizeHint().height()));
    else
      EXPECT_EQ(editor->Height(), 586);
    // The differences from the design size drive the table below. At 825 by 250 they are -65 and
    // -336, so the field shrinks from 777 by 389 to 712 by 53.
    const int dw = editor->Width() - 890, dh = editor->Height() - 586;
    // Only the field and the list take dh in their height; the rows of controls beneath them keep
    // theirs and move down by it. In width the field, waveform, track, scroll bar, line and style
    // toolbar stretch, while the list and the controls at the right keep their width and shift.
    const struct {
      const char* name;
      QRect at;
    } controls[] = {
        {"LyricDisplay", QRect(0, 0, 777 + dw, 389 + dh)},
        {"ListBox2", QRect(776 + dw, 0, 114, 564 + dh)},
        {"WaveformCanvas1", QRect(0, 389 + dh, 777 + dw, 130)},
        {"EventTrack1", QRect(0, 519 + dh, 777 + dw, 30)},
        {"PlayButton", QRect(0, 549 + dh, 30, 15)},
        {"ScrollBar1", QRect(30, 549 + dh, 689 + dw, 15)},
        {"ZoomButton1", QRect(720 + dw, 549 + dh, 57, 15)},
        {"SeparationLine", QRect(0, 563 + dh, 890 + dw, 1)},
        {"MIDIEdiorToolbarFiller", QRect(0, 564 + dh, 197, 22)},
        {"LyricStyleToolbar", QRect(196, 564 + dh, 581 + dw, 22)},
        {"AddToTimeCodeListButton", QRect(777 + dw, 564 + dh, 30, 22)},
        {"TimeCodeListActionButton", QRect(807 + dw, 564 + dh, 31, 22)},
        {"MarkerColorButton", QRect(838 + dw, 564 + dh, 25, 22)},
        {"MIDIEdiorToolbarFiller11", QRect(864 + dw, 564 + dh, 26, 22)},
    };
    for (const auto& control : controls) {
      QWidget* w = editor->Control(QString::fromUtf8(control.name));
      ASSERT_NE(w, nullptr) << control.name;
      EXPECT_EQ(w->geometry(), control.at) << control.name;
    }
    delete editor.data();
  }
}

// ---- the list's menu ----

TEST_F(LyricEditTest, TheListsMenuOffersAddAlwaysAndTheRestByTheSelectionAndTheClipboard) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  GiveSong(20);
  QStringList offered;
  QString choose;
  // The chooser stands in for the user: it notes the texts offered and returns the item to pick,
  // or null for none. It refers to this test's local variables, so it has to be taken out again
  // before they go.
  platform::ContextualMenu::SetChooser([&](QMenu& menu) -> QAction* {
    offered.clear();
    QAction* chosen = nullptr;
    for (QAction* a : menu.actions()) {
      offered << a->text();
      if (a->text() == choose) chosen = a;
    }
    return chosen;
  });
  // Opens the menu once and returns the offered texts joined by commas. Given a text it also picks
  // that item, so the same call both looks and acts.
  const auto Menu = [&](const QString& pick = QString()) {
    choose = pick;
    editor->HandleTimecodeListContextualMenu();
    return offered.join(u',');
  };
  EXPECT_EQ(Menu(), QStringLiteral("  Add Lyrics"));
  editor->LyricField->setPlainText(QStringLiteral("words"));
  editor->SongPart().Player()->SetPosition(1.0);
  Menu(QStringLiteral("  Add Lyrics"));
  ASSERT_EQ(editor->TimeCodeList->ListCount(), 1);
  EXPECT_EQ(editor->TimeCodeList->ListIndex(), 0);
  // Adding selected the new row, so the commands for a selection appear. Paste is still absent,
  // because nothing has been copied.
  EXPECT_EQ(Menu(), QStringLiteral("  Add Lyrics,  Cut,  Copy,  Delete"));
  Menu(QStringLiteral("  Copy"));
  // Dropping the selection after the copy separates the two conditions: Cut, Copy and Delete go
  // with the selection, while Paste depends on the clipboard alone.
  editor->TimeCodeList->SetListIndex(-1);
  EXPECT_EQ(Menu(), QStringLiteral("  Add Lyrics,  Paste"));
  // This position rounds down, 1.2344 to 1.234.
  editor->SongPart().Player()->SetPosition(1.2344);
  Menu(QStringLiteral("  Paste"));
  EXPECT_EQ(Column(2), QStringLiteral("1,1.234"));
  // A contextual click in the field opens the same menu: the right button,
  // or the Menu key; a left click opens none.
  const struct {
    const char* name;
    Qt::MouseButton button;  // NoButton: the Menu key
    Qt::KeyboardModifiers keys;
    bool menu;
  } clicks[] = {
      {"right button", Qt::RightButton, Qt::NoModifier, true},
      {"the Menu key", Qt::NoButton, Qt::NoModifier, true},
      {"left button", Qt::LeftButton, Qt::NoModifier, false},
      {"Ctrl and the left button", Qt::LeftButton, Qt::ControlModifier, false},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.name);
    // Without clearing, the texts of the menu before would still be there and a click that opened
    // none would seem to have opened one.
    offered.clear();
    if (c.button == Qt::NoButton) {
      QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), QCursor::pos());
      // The key's event goes to the field itself, the mouse clicks to its viewport, which is the
      // widget that receives the mouse in a scroll area.
      QApplication::sendEvent(editor->LyricField, &key);
    } else {
      QTest::mouseClick(editor->LyricField->viewport(), c.button, c.keys, QPoint(5, 5));
    }
    // value(0) gives an empty string for an empty list, so the cases without a menu need no
    // separate check.
    EXPECT_EQ(offered.value(0), c.menu ? QStringLiteral("  Add Lyrics") : QString());
  }
  platform::ContextualMenu::SetChooser({});
}

// ---- the marker track ----

TEST_F(LyricEditTest, TheTracksRequestsWorkOnTheRowsWithoutTouchingTheFileItems) {
  SelectSong(QStringLiteral("Encore"), 20);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Loaded());
  LoadRows({{1, QStringLiteral("a")}, {2, QStringLiteral("b")}, {3, QStringLiteral("c")}});
  editor->MenuPart().SetupMenus();
  ASSERT_FALSE(app.FileSaveMenuState);
  // Recolouring a marker: its row takes the colour, nothing becomes saveable.
  editor->MarkerColorChanged(editor->Rows()->MarkerOfRow(1), 9);
  EXPECT_EQ(Column(3), QStringLiteral("0,9,0"));
  EXPECT_FALSE(app.FileSaveMenuState);
  EXPECT_FALSE(app.FileSavePlaylistAsMenuState);
  // The marker's "  Delete" is the editor's deletion: the field is emptied.
  editor->TimeCodeList->SetListIndex(1);
  editor->LyricField->setPlainText(QStringLiteral("left over"));
  editor->MarkerLink().ContextualClear();
  EXPECT_EQ(Column(2), QStringLiteral("1,3"));
  EXPECT_EQ(FieldText(), QString());
  EXPECT_EQ(editor->EventTrack1->MarkerCount(), 2);
  EXPECT_FALSE(editor->WindowNeedsSaving);
}

TEST_F(LyricEditTest, TheArrowsNudgeThePlayheadByAStepThatShrinksWithTheZoom) {
  SelectSong(QStringLiteral("Encore"), 20);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Loaded());
  editor->SongPart().Player()->SetPosition(10.0);
  // 28 is the left arrow and 29 the right. The step is 0.16: one step back from 10 gives 9.84, and
  // two forward give 10.16.
  EXPECT_TRUE(editor->HandleKeypresses(28));
  EXPECT_NEAR(editor->SongPart().Player()->Position(), 9.84, 0.0001);
  EXPECT_TRUE(editor->HandleKeypresses(29));
  EXPECT_TRUE(editor->HandleKeypresses(29));
  EXPECT_NEAR(editor->SongPart().Player()->Position(), 10.16, 0.0001);
  editor->ZoomButton1->SetZoomLevel(32);
  // The song part is told of the new zoom before the next key. At level 32 the step is 0.16 / 32 =
  // 0.005, which takes 10.16 back to 10.155.
  editor->SongPart().ZoomChanged();
  EXPECT_TRUE(editor->HandleKeypresses(28));
  EXPECT_NEAR(editor->SongPart().Player()->Position(), 10.155, 0.0001);
}

// ---- start-up enabling ----

TEST_F(LyricEditTest, WhileTheSongLoadsOnlyTheFieldTakesInput) {
  // The loops below go by a list of seven names written here. Fixing the number of the editor's
  // start-up controls makes a control added there fail this test until someone looks at it.
  ASSERT_EQ(LyricEdit::MakeTraits().startupControls.size(), 9u);
  const char* const controls[] = {"ListBox2",    "AddToTimeCodeListButton", "TimeCodeListActionButton",
                                  "MarkerColorButton", "EventTrack1", "PlayButton", "ZoomButton1"};
  SelectSong(QStringLiteral("Encore"), 20);
  ASSERT_TRUE(Open());
  // This must run before Loaded(), while the song is still on its way; afterwards the same
  // controls are on again.
  for (const char* name : controls) EXPECT_FALSE(editor->Control(QString::fromUtf8(name))->isEnabled()) << name;
  EXPECT_TRUE(editor->LyricField->isEnabled());
  ASSERT_TRUE(Loaded());
  for (const char* name : controls) EXPECT_TRUE(editor->Control(QString::fromUtf8(name))->isEnabled()) << name;
  EXPECT_TRUE(editor->ScrollBar1->isEnabled());
  delete editor.data();

  // A missing song: nothing is disabled, and the view's controls stay as made.
  SelectSong(QStringLiteral("Gone"), 4, true);
  ASSERT_TRUE(Open());
  EXPECT_TRUE(editor->TimeCodeList->isEnabled());
  EXPECT_TRUE(editor->AddToTimeCodeListButton->isEnabled());
  // The scroll bar is turned on only through a song's loading, so with the song missing it stays
  // off although the list and the add button work.
  EXPECT_FALSE(editor->ScrollBar1->isEnabled());
}

// ---- a time retyped in its cell ----

TEST_F(LyricEditTest, ARetypedTimeMovesItsRowAndMarkerAndLeavesTheFileItemsAlone) {
  SelectSong(QStringLiteral("Encore"), 60);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Loaded());
  LoadRows({{10, QStringLiteral("ten")}, {20, QStringLiteral("twenty")}, {30, QStringLiteral("thirty")}});
  editor->MenuPart().SetupMenus();
  editor->TimeCodeList->SetListIndex(0);
  // Column 1 is the time code. The line edit exists only while a cell is being edited, so it is
  // fetched after this call and tested before use.
  editor->TimeCodeList->EditCell(0, 1);
  QLineEdit* cell = editor->TimeCodeList->CellEditor();
  ASSERT_TRUE(cell);
  // Selecting the whole old time makes the typed one replace it instead of being added to it.
  // Return then commits the cell.
  cell->selectAll();
  QTest::keyClicks(cell, QStringLiteral("00:00:25:500"));
  QTest::keyClick(cell, Qt::Key_Return);
  // 25.5 lies between 20 and 30, so the row moves from first to second. The seconds column, the
  // lyrics and the marker are all checked, since a marker left at 10 would part from its row.
  EXPECT_EQ(Column(2), QStringLiteral("20,25.5,30"));
  EXPECT_EQ(Lyrics(), QStringLiteral("twenty|ten|thirty"));
  EXPECT_DOUBLE_EQ(editor->Rows()->Marker(editor->Rows()->MarkerOfRow(1)).time, 25.5);
  EXPECT_FALSE(app.FileSaveMenuState);
  EXPECT_FALSE(app.FileSavePlaylistAsMenuState);
  EXPECT_FALSE(editor->WindowNeedsSaving);
}

TEST_F(LyricEditTest, BackspaceInTheFieldEditsTextAndInTheListDeletesTheRows) {
  SelectSong(QStringLiteral("Encore"), 20);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Loaded());
  LoadRows({{1, QStringLiteral("a")}, {2, QStringLiteral("b")}});
  editor->TimeCodeList->SetListIndex(0);
  SetLock(true);  // the field keeps what is typed
  editor->LyricField->setPlainText(QStringLiteral("typed"));
  QTextCursor end = editor->LyricField->textCursor();
  end.movePosition(QTextCursor::End);
  editor->LyricField->setTextCursor(end);
  // The field has to use up Backspace as text editing. If the key went on to the window's key
  // handling, the selected row would be deleted as well.
  QTest::keyClick(editor->LyricField, Qt::Key_Backspace);
  EXPECT_EQ(FieldText(), QStringLiteral("type"));
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 2);
  // The same key sent to the list's view reaches the deletion of the rows, and the selected row at
  // 1 goes.
  QTest::keyClick(editor->TimeCodeList->View(), Qt::Key_Backspace);
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 1);
  EXPECT_EQ(Column(2), QStringLiteral("2"));
}

TEST_F(LyricEditTest, ClosingWhileTheSongPlaysEndsThePlaybackAndWritesTheRows) {
  SelectSong(QStringLiteral("Encore"));
  ASSERT_TRUE(Open());
  GiveSong(20);
  LoadRows({{1.5, QStringLiteral("one")}});
  editor->SongPart().TogglePlay();
  ASSERT_TRUE(editor->SongPart().Player()->isPlaying());
  platform::media::MoviePlayer* player = editor->SongPart().Player();
  EXPECT_TRUE(editor->close());
  // The player is reached through the editor, so the pointer kept above is used only while the
  // editor still exists.
  if (editor) { EXPECT_FALSE(player->HasMovie()); }
  const std::optional<std::vector<LyricRow>> back = ReadLyricFile(QStringLiteral("Encore"));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 1u);
  EXPECT_EQ(Plain(back->front().Text), QStringLiteral("one"));
}

TEST_F(LyricEditTest, ANewEventOfTheTrackTakesItsClickedTimeAndTheTracksColour) {
  SelectSong(QStringLiteral("Encore"), 20);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Loaded());
  // The two old rows are placed to tell the times apart: one lies at the playhead, the other 0.3
  // ms from the click at 5. The new event must take the place of the second and leave the first as
  // it was.
  LoadRows({{2.0, QStringLiteral("near the playhead")}, {5.0003, QStringLiteral("near the click")}});
  editor->SongPart().Player()->SetPosition(2.0);
  editor->SelectedMarkerColor = 1;
  editor->LyricField->setPlainText(QStringLiteral("new words"));
  // The track's next colour and the editor's selected one differ, 7 against 1, so the 7 in the row
  // and in its marker shows which of them was used.
  editor->EventTrack1->NextEventColorNumber = 7;
  editor->EventTrack1->CreateNewEventAtTime(5.0, editor->EventTrack1->NextEventColorNumber, false);
  EXPECT_EQ(Column(2), QStringLiteral("2,5"));
  EXPECT_EQ(Column(3), QStringLiteral("0,7"));
  EXPECT_EQ(Lyrics(), QStringLiteral("near the playhead|new words"));
  EXPECT_EQ(Column(4), QStringLiteral("0,1"));
  ASSERT_EQ(editor->EventTrack1->MarkerCount(), 2);
  EXPECT_EQ(editor->EventTrack1->Markers()[1].FillColorNumber, 7);
  EXPECT_EQ(FieldText(), QStringLiteral("new words"));
}
