// The lyrics editor's window with its styled field and style toolbar: the
// slice button against the player, the lock over the follow of playback, a
// paste through the Edit menu, the toolbar while the song loads and the
// toolbar after a row is clicked in the list.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

#include "lyrics/LyricStyleToolbarRules.h"
#include "tests/lyrics/ui/LyricEditFixture.h"
#include "timeline/ui/DragCanvas.h"
#include "platform/Timer.h"

namespace {

class LyricEditToolbarTest : public LyricEditFixture {
 public:
  // Every skinned control of the toolbar, by name.
  std::vector<std::pair<const char*, QWidget*>> ToolbarControls() const {
    LyricStyleToolbar& t = *editor->StyleToolbar;
    return {{"BoldButton", t.BoldButton},           {"ItalicButton", t.ItalicButton},
            {"UnderlineButton", t.UnderlineButton}, {"TextColorButton", t.TextColorButton},
            {"AlignLeftButton", t.AlignLeftButton}, {"AlignCenterButton", t.AlignCenterButton},
            {"AlignRightButton", t.AlignRightButton}, {"FontMenuButton", t.FontMenuButton},
            {"FontSizeButton", t.FontSizeButton},   {"LockButton", t.LockButton},
            {"ClearLyricsButton", t.ClearLyricsButton}, {"SliceButton", t.SliceButton}};
  }
  static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }
  // A lyric in RTF: a bold first line and a plain second one, right-aligned.
  static QString StyledLyric() {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.setBlockFormat(right);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Line one"), bold);
    c.insertBlock(right);
    c.insertText(QStringLiteral("Line two"), QTextCharFormat());
    return platform::Rtf::Write(doc);
  }
};

}  // namespace

// ---- the slice button ----

TEST_F(LyricEditToolbarTest, TheSliceButtonLocksThenCutsTheTextUpToTheCaretIntoARowAtThePlayhead) {
  SelectSong(QStringLiteral("Encore"), 20);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Loaded());
  LoadRows({{1, QStringLiteral("earlier row")}});
  editor->LyricField->SetRTF(StyledLyric());
  QTextCursor caret = editor->LyricField->textCursor();
  caret.setPosition(9);  // the start of the second line
  editor->LyricField->setTextCursor(caret);
  editor->SelectedMarkerColor = 6;
  editor->SongPart().Player()->SetPosition(7.25);
  LyricStyleToolbar& toolbar = *editor->StyleToolbar;
  ASSERT_FALSE(toolbar.Locked());
  ASSERT_TRUE(toolbar.SliceButton->isEnabled());

  Click(toolbar.SliceButton);

  // The lock is down: the new row is selected, and the rest of the text
  // stays in the field instead of the row's lyric.
  EXPECT_TRUE(toolbar.Locked());
  EXPECT_EQ(toolbar.LockButton->toolTip(), LyricStyleToolbarRules::SliceLockHelpText());
  EXPECT_EQ(FieldText(), QStringLiteral("Line two"));
  ASSERT_EQ(editor->TimeCodeList->ListCount(), 2);
  EXPECT_EQ(Column(2), QStringLiteral("1,7.25"));
  EXPECT_EQ(editor->TimeCodeList->ListIndex(), 1);
  EXPECT_EQ(editor->TimeCodeList->Cell(1, 3), QStringLiteral("6"));
  // The row holds the sliced line with its style.
  const QString rtf = editor->TimeCodeList->Cell(1, 0);
  EXPECT_EQ(Plain(rtf), QStringLiteral("Line one"));
  QTextDocument row;
  platform::Rtf::ReadInto(rtf, row);
  EXPECT_EQ(row.firstBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(row.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  ASSERT_EQ(editor->EventTrack1->MarkerCount(), 2);
  EXPECT_DOUBLE_EQ(editor->EventTrack1->Markers()[1].EventTime, 7.25);

  // Slicing the last line, with the lock already down, empties the field
  // and leaves nothing to slice.
  editor->SongPart().Player()->SetPosition(9.5);
  QTextCursor end = editor->LyricField->textCursor();
  end.movePosition(QTextCursor::End);
  editor->LyricField->setTextCursor(end);
  Click(toolbar.SliceButton);
  EXPECT_EQ(Lyrics(), QStringLiteral("earlier row|Line one|Line two"));
  EXPECT_EQ(FieldText(), QString());
  EXPECT_FALSE(toolbar.SliceButton->isEnabled());
  EXPECT_FALSE(toolbar.ClearLyricsButton->isEnabled());
}

// ---- the lock and the follow of playback ----

TEST_F(LyricEditToolbarTest, TheLockKeepsTheFieldFromTheFollowAndTheListUntilItIsUp) {
  SelectSong(QStringLiteral("Encore"), 20);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Loaded());
  LoadRows({{1, QStringLiteral("one")}, {2, QStringLiteral("two")}, {3, QStringLiteral("three")}});
  LyricStyleToolbar& toolbar = *editor->StyleToolbar;
  const struct {
    const char* name;
    bool clickLock;  // the lock button is clicked first
    double position;
    int selected;
    const char* field;
  } steps[] = {
      {"unlocked, the follow shows the due row", false, 1.5, 0, "one"},
      {"locked by its button", true, 2.5, 0, "one"},
      {"still locked later", false, 3.5, 0, "one"},
      {"unlocked by its button", true, 2.5, 1, "two"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.clickLock) Click(toolbar.LockButton);
    editor->SongPart().Player()->SetPosition(s.position);
    editor->Timer1->Fire();
    EXPECT_EQ(editor->TimeCodeList->ListIndex(), s.selected);
    EXPECT_EQ(FieldText(), QString::fromUtf8(s.field));
  }
  // Locked, a row picked in the list leaves the text being edited alone;
  // unlocked, the row's lyric comes into the field.
  Click(toolbar.LockButton);
  ASSERT_TRUE(toolbar.Locked());
  editor->LyricField->setPlainText(QStringLiteral("being edited"));
  editor->TimeCodeList->SetListIndex(2);
  EXPECT_EQ(FieldText(), QStringLiteral("being edited"));
  Click(toolbar.LockButton);
  ASSERT_FALSE(toolbar.Locked());
  editor->TimeCodeList->SetListIndex(0);
  EXPECT_EQ(FieldText(), QStringLiteral("one"));
}

// ---- paste ----

TEST_F(LyricEditToolbarTest, PasteThroughTheEditMenuGoesThroughTheFieldsOwnPaste) {
  const QByteArray redRtf = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 red words}";
  for (const bool recolour : {true, false}) {
    SCOPED_TRACE(recolour ? "recoloured" : "colours kept");
    PrefsStore::SetPrefBoolean(QStringLiteral("ReColorPastedLyrics"), recolour);
    SelectSong(QStringLiteral("Encore"));
    ASSERT_TRUE(Open());
    GiveSong(20);
    LoadRows({{1, QStringLiteral("a")}});
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/rtf"), redRtf);
    mime->setText(QStringLiteral("red words"));
    QApplication::clipboard()->setMimeData(mime);
    int pasted = 0;
    editor->LyricField->TextWasPasted = [&, f = editor->LyricField] {
      ++pasted;
      f->RecolorPastedLyrics();
    };
    editor->LyricField->SetViewMargins(0.5);
    editor->LyricField->setFocus();
    ASSERT_EQ(editor->focusWidget(), editor->LyricField);

    EXPECT_TRUE(editor->HandleMenuCommand(QStringLiteral("EditPaste"), 0));

    EXPECT_EQ(pasted, 1);
    EXPECT_EQ(FieldText(), QStringLiteral("red words"));
    const double margin = LyricStyleToolbarRules::kFieldMarginInches;
    EXPECT_EQ(editor->LyricField->ViewMargins(), (platform::RichTextField::Margins{margin, margin, margin, margin}));
    QTextCursor word(editor->LyricField->document());
    word.setPosition(2);
    EXPECT_EQ(word.charFormat().foreground().color(), recolour ? QColor(Qt::white) : QColor(Qt::red));
    // The rows are not pasted into.
    EXPECT_EQ(editor->TimeCodeList->ListCount(), 1);
    delete editor.data();
  }
}

// ---- loading ----

TEST_F(LyricEditToolbarTest, TheToolbarRestsWhileTheSongLoadsAndComesBackWhateverTheTextHolds) {
  SelectSong(QStringLiteral("Encore"), 20);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(editor->Loading);
  for (const auto& [name, control] : ToolbarControls()) EXPECT_FALSE(control->isEnabled()) << name;
  // Text typed while the song loads: the clear and slice buttons stay off
  // with the others.
  editor->LyricField->setFocus();
  QTest::keyClicks(editor->LyricField, QStringLiteral("early words"));
  EXPECT_EQ(FieldText(), QStringLiteral("early words"));
  EXPECT_FALSE(editor->StyleToolbar->ClearLyricsButton->isEnabled());
  EXPECT_FALSE(editor->StyleToolbar->SliceButton->isEnabled());

  ASSERT_TRUE(Loaded());
  for (const auto& [name, control] : ToolbarControls()) EXPECT_TRUE(control->isEnabled()) << name;
  // Emptied after loading: both follow the text again.
  editor->LyricField->selectAll();
  QTest::keyClick(editor->LyricField, Qt::Key_Backspace);
  EXPECT_FALSE(editor->StyleToolbar->ClearLyricsButton->isEnabled());
  EXPECT_FALSE(editor->StyleToolbar->SliceButton->isEnabled());
  delete editor.data();

  // A missing song: nothing waits, the slice button is as made.
  SelectSong(QStringLiteral("Gone"), 4, true);
  ASSERT_TRUE(Open());
  EXPECT_FALSE(editor->Loading);
  EXPECT_TRUE(editor->StyleToolbar->BoldButton->isEnabled());
  EXPECT_FALSE(editor->StyleToolbar->SliceButton->isEnabled());
}

// ---- a row clicked in the list ----

TEST_F(LyricEditToolbarTest, ARowClickedInTheListSetsTheClearAndSliceButtonsByItsText) {
  SelectSong(QStringLiteral("Encore"), 20);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Loaded());
  std::vector<LyricRow> file = {
      {StyledLyric(), GlobalMethods::TimeCode(1), QStringLiteral("1"), QStringLiteral("0")},
      {GlobalMethods::MakeRichText(QStringLiteral("\r\t")), GlobalMethods::TimeCode(2), QStringLiteral("2"),
       QStringLiteral("0")},
  };
  editor->ShowEdit(LyricSlicing::CreateInitialMarkers(*editor->Rows(), file), true);
  LyricStyleToolbar& toolbar = *editor->StyleToolbar;
  QTableView* view = editor->TimeCodeList->View();
  const auto ClickRow = [&](int row) {
    const QRect cell = view->visualRect(view->model()->index(row, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  };
  // After loading both are on over the empty field; a row picked while
  // locked leaves the field empty, and both go off.
  ASSERT_EQ(FieldText(), QString());
  ASSERT_TRUE(toolbar.SliceButton->isEnabled());
  SetLock(true);
  ClickRow(1);
  EXPECT_EQ(FieldText(), QString());
  EXPECT_FALSE(toolbar.ClearLyricsButton->isEnabled());
  EXPECT_FALSE(toolbar.SliceButton->isEnabled());
  SetLock(false);
  const struct {
    const char* name;
    int row;
    bool enabled;
  } clicks[] = {
      {"a row with words", 0, true},
      {"a row of only a return and a tab", 1, false},
      {"the row with words again", 0, true},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.name);
    ClickRow(c.row);
    ASSERT_EQ(editor->TimeCodeList->ListIndex(), c.row);
    EXPECT_EQ(toolbar.ClearLyricsButton->isEnabled(), c.enabled);
    EXPECT_EQ(toolbar.SliceButton->isEnabled(), c.enabled);
  }
  // The caret put in the loaded lyric's bold, right-aligned line: the
  // toolbar shows that style.
  QTextCursor inWord(editor->LyricField->document());
  inWord.setPosition(3);
  QTest::mouseClick(editor->LyricField->viewport(), Qt::LeftButton, Qt::NoModifier,
                    editor->LyricField->cursorRect(inWord).center());
  ASSERT_EQ(editor->LyricField->textCursor().block().blockNumber(), 0);
  EXPECT_TRUE(toolbar.BoldButton->Value());
  EXPECT_TRUE(toolbar.AlignRightButton->Value());
  EXPECT_FALSE(toolbar.AlignCenterButton->Value());
}

// ---- clearing ----

TEST_F(LyricEditToolbarTest, TheClearButtonEmptiesTheFieldAndLeavesTheRowsAndMarkers) {
  SelectSong(QStringLiteral("Encore"), 20);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Loaded());
  LoadRows({{1, QStringLiteral("one")}, {2, QStringLiteral("two")}});
  editor->TimeCodeList->SetListIndex(1);
  SetLock(true);
  editor->LyricField->setPlainText(QStringLiteral("not sliced yet"));
  LyricStyleToolbar& toolbar = *editor->StyleToolbar;
  ASSERT_TRUE(toolbar.ClearLyricsButton->isEnabled());

  Click(toolbar.ClearLyricsButton);

  EXPECT_EQ(FieldText(), QString());
  EXPECT_FALSE(toolbar.ClearLyricsButton->isEnabled());
  EXPECT_FALSE(toolbar.SliceButton->isEnabled());
  EXPECT_EQ(Lyrics(), QStringLiteral("one|two"));
  EXPECT_EQ(editor->EventTrack1->MarkerCount(), 2);
  EXPECT_EQ(editor->TimeCodeList->ListIndex(), 1);
  EXPECT_TRUE(toolbar.Locked());
}
