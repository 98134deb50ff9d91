// The lyrics editor's style toolbar over a real text field: following the
// text, the style commands, the colour picker, the font and size menus,
// clearing, the lock and the slice button with its hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <deque>
#include <optional>

#include "app/PrefsStore.h"
#include "lyrics/LyricRichText.h"
#include "platform/Rtf.h"
#include "lyrics/ui/LyricEditorField.h"
#include "lyrics/ui/LyricStyleToolbar.h"
#include "platform/widgets/ContextualMenu.h"
#include "preferences/FontColorPrefsRules.h"
#include "tests/support/windows/PaintWatch.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/controls/SkinnedButtons.h"

namespace {

class ColourResponder : public testsupport::ScriptedResponder {
 public:
  std::deque<std::optional<QColor>> colours;
  std::vector<platform::Dialogs::ColorRequest> requests;
  std::optional<QColor> ChooseColor(const platform::Dialogs::ColorRequest& request) override {
    requests.push_back(request);
    if (colours.empty()) return std::nullopt;
    std::optional<QColor> c = colours.front();
    colours.pop_front();
    return c;
  }
};

void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }

class LyricStyleToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = std::make_shared<ColourResponder>();
    platform::Dialogs::SetResponder(responder);
    window.resize(777, 586);
    field = new myLyricEditorFTEditField(&window);
    field->setGeometry(0, 0, 777, 389);
    field->SetUpFromPreferences();
    toolbar = new LyricStyleToolbar(*field, &window);
    toolbar->move(LyricStyleToolbar::kLeft, 564);
    toolbar->RaiseOpen();
    toolbar->WindowIsOpened = true;
    // Every Action of a toggle, to see that following the text raises none.
    for (UtilityButtonToggle* b : Toggles()) {
      auto original = b->Action;
      b->Action = [this, original] {
        ++actions;
        original();
      };
    }
  }

  std::vector<UtilityButtonToggle*> Toggles() const {
    return {toolbar->BoldButton,      toolbar->ItalicButton,      toolbar->UnderlineButton, toolbar->AlignLeftButton,
            toolbar->AlignCenterButton, toolbar->AlignRightButton, toolbar->LockButton};
  }
  int Down() const {
    return int(toolbar->AlignLeftButton->Value()) + int(toolbar->AlignCenterButton->Value()) +
           int(toolbar->AlignRightButton->Value());
  }
  void Type(const QString& text) { QTest::keyClicks(field, text); }
  // Answers the next pop-up menu with the item of that caption ("" dismisses)
  // and records its items and check marks.
  void ChooseInMenu(const QString& caption) {
    platform::ContextualMenu::SetChooser([this, caption](QMenu& menu) -> QAction* {
      menuItems.clear();
      checked.clear();
      QAction* found = nullptr;
      for (QAction* a : menu.actions()) {
        menuItems << a->text();
        if (a->isChecked()) checked << a->text();
        if (a->text() == caption) found = a;
      }
      return found;
    });
  }

  // "Bold plain" centred, "red blue" right-aligned; "Bold" bold in DejaVu
  // Serif 24, "red" red, "blue" blue.
  void TypeStyledLyric() {
    field->ChangeBoldStyle();
    field->ChangeFont(QStringLiteral("DejaVu Serif"));
    field->ChangeSize(24);
    Type(QStringLiteral("Bold"));
    field->ChangeBoldStyle();
    field->ChangeFont(QStringLiteral("DejaVu Sans"));
    field->ChangeSize(18);
    Type(QStringLiteral(" plain"));
    QTest::keyClick(field, Qt::Key_Return);
    field->ChangeRightAlignment();
    field->ChangeTextColor(Qt::red);
    Type(QStringLiteral("red"));
    field->ChangeTextColor(Qt::blue);
    Type(QStringLiteral(" blue"));
  }

  QWidget window;
  myLyricEditorFTEditField* field = nullptr;
  LyricStyleToolbar* toolbar = nullptr;
  std::shared_ptr<ColourResponder> responder;
  int actions = 0;
  QStringList menuItems, checked;
};

TEST_F(LyricStyleToolbarTest, StartsAsTheLayoutGivesIt) {
  EXPECT_TRUE(toolbar->AlignCenterButton->Value());
  EXPECT_EQ(Down(), 1);
  EXPECT_FALSE(toolbar->BoldButton->Value());
  EXPECT_FALSE(toolbar->LockButton->Value());
  EXPECT_TRUE(toolbar->ClearLyricsButton->isEnabled());
  EXPECT_FALSE(toolbar->SliceButton->isEnabled());
  EXPECT_EQ(toolbar->FontSizeButton->DisplayText, QStringLiteral("18"));
  EXPECT_EQ(toolbar->FontMenuButton->DisplayText,
            PrefsStore::GetPrefString(QStringLiteral("LyricFont"), GlobalMethods::DefaultLyricFont()));
  EXPECT_EQ(toolbar->ButtonColor, QColor(255, 255, 255));
  struct Help {
    QWidget* control;
    const char* text;
  };
  for (const Help& h : {Help{toolbar->BoldButton, "Bold"}, Help{toolbar->TextColorButton, "Text Color"},
                        Help{toolbar->AlignCenterButton, "Align Center"}, Help{toolbar->FontSizeButton, "Font Size"},
                        Help{toolbar->LockButton, "Lyrics are Unlocked"},
                        Help{toolbar->ClearLyricsButton, "Clear the Lyrics Display"},
                        Help{toolbar->SliceButton, "Slice at Selection"}})
    EXPECT_EQ(h.control->toolTip(), QString::fromLatin1(h.text));
  // Places in the window.
  EXPECT_EQ(toolbar->SliceButton->geometry().translated(toolbar->pos()), QRect(683, 564, 25, 22));
  EXPECT_EQ(toolbar->FontMenuButton->geometry().translated(toolbar->pos()), QRect(459, 564, 130, 22));
  // The swatch: the colour with a ring darkened by 0.8 and one by 0.9.
  ASSERT_EQ(toolbar->Scrap.size(), QSize(13, 10));
  EXPECT_EQ(toolbar->Scrap.pixelColor(0, 0), QColor(204, 204, 204));
  EXPECT_EQ(toolbar->Scrap.pixelColor(1, 1), QColor(229, 229, 229));
  EXPECT_EQ(toolbar->Scrap.pixelColor(6, 5), QColor(255, 255, 255));
}

struct FollowCase {
  const char* name;
  int start, end;
  bool bold, left, centre, right;
  const char* font;  // after a caption of "Old"
  const char* size;  // after a caption of "14"
  QColor swatch;     // after green
};

class LyricStyleToolbarFollows : public LyricStyleToolbarTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(LyricStyleToolbarFollows, TheSelectionOrTheCaretSilently) {
  const FollowCase& c = GetParam();
  TypeStyledLyric();
  toolbar->FontMenuButton->DisplayText = QStringLiteral("Old");
  toolbar->FontSizeButton->DisplayText = QStringLiteral("14");
  toolbar->SetColor(Qt::green);
  field->SelectSegment(c.start, c.end);  // raises the field's selection and caret events
  EXPECT_EQ(toolbar->BoldButton->Value(), c.bold);
  EXPECT_EQ(toolbar->AlignLeftButton->Value(), c.left);
  EXPECT_EQ(toolbar->AlignCenterButton->Value(), c.centre);
  EXPECT_EQ(toolbar->AlignRightButton->Value(), c.right);
  EXPECT_EQ(toolbar->FontMenuButton->DisplayText, QString::fromLatin1(c.font));
  EXPECT_EQ(toolbar->FontSizeButton->DisplayText, QString::fromLatin1(c.size));
  EXPECT_EQ(toolbar->ButtonColor, c.swatch);
  EXPECT_EQ(actions, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LyricStyleToolbarFollows,
    ::testing::Values(FollowCase{"BoldWord", 0, 4, true, false, true, false, "DejaVu Serif", "24", Qt::white},
                      FollowCase{"BoldAndPlainWords", 0, 10, false, false, true, false, "Old", "14", Qt::white},
                      FollowCase{"CentredAndRightParagraphs", 6, 13, false, true, false, false, "DejaVu Sans", "18",
                                 Qt::white},
                      FollowCase{"RedThenBlue", 11, 19, false, false, false, true, "DejaVu Sans", "18", Qt::red},
                      FollowCase{"CaretInBlue", 17, 17, false, false, false, true, "DejaVu Sans", "18", Qt::blue}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LyricStyleToolbarTest, AnEmptyOrBlankFieldLeavesTheToolbarAndSingleSpaceFollows) {
  toolbar->BoldButton->SetValue(true);
  toolbar->FontSizeButton->DisplayText = QStringLiteral("14");
  struct Case {
    const char* text;
    bool follows;
  };
  for (const Case& c : {Case{"", false}, Case{"\t\t", false}, Case{"\t \t", true}}) {
    field->DeleteAll();
    Type(QString::fromLatin1(c.text));
    toolbar->BoldButton->SetValue(true);
    field->SelectSegment(0, 0);
    field->SelectSegment(1, 1);
    EXPECT_EQ(toolbar->BoldButton->Value(), !c.follows) << '"' << c.text << '"';
    EXPECT_EQ(toolbar->ClearLyricsButton->isEnabled(), c.follows) << '"' << c.text << '"';
    EXPECT_EQ(toolbar->SliceButton->isEnabled(), c.follows) << '"' << c.text << '"';
  }
  // Returns and tabs only: both disabled.
  field->DeleteAll();
  Type(QStringLiteral("x"));
  EXPECT_TRUE(toolbar->SliceButton->isEnabled());
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClick(field, Qt::Key_Return);
  QTest::keyClick(field, Qt::Key_Tab);
  EXPECT_FALSE(toolbar->ClearLyricsButton->isEnabled());
  EXPECT_FALSE(toolbar->SliceButton->isEnabled());
}

// The field's text is read once per change of it, however many caret,
// selection and text events follow; a change made while the field is quiet
// (its signals held) or a document given to the field is still seen.
TEST_F(LyricStyleToolbarTest, TheTextIsReadOncePerChangeOfIt) {
  TypeStyledLyric();
  QTextCursor caret = field->textCursor();
  caret.setPosition(2);
  field->setTextCursor(caret);
  toolbar->UpdateButtonsOnTextChange();
  const long long before = toolbar->TextScans();
  for (int at : {3, 5, 7, 1}) {
    caret.setPosition(at);
    field->setTextCursor(caret);
  }
  field->SelectSegment(0, 4);
  toolbar->UpdateButtonsOnTextChange();
  toolbar->MakeButtonsMatchCurrentStyle();
  EXPECT_EQ(toolbar->TextScans(), before);
  EXPECT_TRUE(toolbar->SliceButton->isEnabled());

  // One change of the text: read once for all that follows it.
  caret.insertText(QStringLiteral("y"));
  field->setTextCursor(caret);
  toolbar->UpdateButtonsOnTextChange();
  toolbar->MakeButtonsMatchCurrentStyle();
  EXPECT_EQ(toolbar->TextScans(), before + 1);

  // Emptied with the field's signals held: the document's change counts.
  field->blockSignals(true);
  field->DeleteAll();
  field->blockSignals(false);
  toolbar->UpdateButtonsOnTextChange();
  EXPECT_FALSE(toolbar->SliceButton->isEnabled());
  EXPECT_FALSE(toolbar->ClearLyricsButton->isEnabled());

  // Another document in the field, with text: read from it.
  auto* other = new QTextDocument(field);
  other->setPlainText(QStringLiteral("Another lyric"));
  field->blockSignals(true);
  field->setDocument(other);
  field->blockSignals(false);
  toolbar->UpdateButtonsOnTextChange();
  EXPECT_TRUE(toolbar->SliceButton->isEnabled());
  other->setPlainText(QStringLiteral("\t"));
  toolbar->UpdateButtonsOnTextChange();
  EXPECT_FALSE(toolbar->SliceButton->isEnabled());
}

// Following the caret draws again only the controls that now show
// something else (and what lies under their edges: the filler before the
// font menu; in the editor, the time readout under the bold button).
TEST_F(LyricStyleToolbarTest, FollowingTheCaretRedrawsOnlyTheControlsThatChange) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  TypeStyledLyric();
  QTextCursor caret = field->textCursor();
  caret.setPosition(2);  // in "Bold"
  field->setTextCursor(caret);
  QApplication::processEvents();
  ASSERT_TRUE(toolbar->BoldButton->Value());
  testsupport::PaintWatch watch;
  const QList<QWidget*> controls = toolbar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  watch.Watch(controls);

  caret.setPosition(7);  // in "plain": another font, size and weight, the same alignment and colour
  field->setTextCursor(caret);
  QApplication::processEvents();
  EXPECT_FALSE(toolbar->BoldButton->Value());
  const QSet<QObject*> expected = {toolbar->BoldButton, toolbar->FontMenuButton, toolbar->FontSizeButton,
                                   toolbar->MIDIEdiorToolbarFiller1111};
  QStringList drawn;
  for (QObject* o : watch.painted) drawn << o->objectName();
  drawn.sort();
  EXPECT_EQ(watch.painted, expected) << drawn.join(u' ').toStdString();

  watch.Clear();
  caret.setPosition(8);  // still in "plain"
  field->setTextCursor(caret);
  QApplication::processEvents();
  EXPECT_TRUE(watch.painted.isEmpty()) << watch.painted.size() << " controls drawn";
}

TEST_F(LyricStyleToolbarTest, NothingFollowsBeforeTheWindowHasOpened) {
  toolbar->WindowIsOpened = false;
  TypeStyledLyric();
  toolbar->FontSizeButton->DisplayText = QStringLiteral("14");
  field->SelectSegment(0, 4);
  EXPECT_FALSE(toolbar->BoldButton->Value());
  EXPECT_EQ(toolbar->FontSizeButton->DisplayText, QStringLiteral("14"));
}

TEST_F(LyricStyleToolbarTest, StyleButtonsActOnTheSelectionAndOnTheNextTypedText) {
  Type(QStringLiteral("one two"));
  field->SelectSegment(0, 3);
  Click(toolbar->BoldButton);
  Click(toolbar->ItalicButton);
  Click(toolbar->UnderlineButton);
  EXPECT_TRUE(field->SelectionBold());
  EXPECT_TRUE(field->SelectionItalic());
  EXPECT_TRUE(field->SelectionUnderline());
  field->SelectSegment(4, 7);
  EXPECT_FALSE(field->SelectionBold());
  // At the caret, after the text: what is typed next.
  field->SelectSegment(7, 7);
  Click(toolbar->ItalicButton);
  Type(QStringLiteral("X"));
  field->SelectSegment(7, 8);
  EXPECT_TRUE(field->SelectionItalic());
  EXPECT_FALSE(field->SelectionBold());
}

TEST_F(LyricStyleToolbarTest, EachAlignmentClickLeavesExactlyOneDown) {
  Type(QStringLiteral("line"));
  struct Case {
    UtilityButtonToggle* button;
    int alignment;
  };
  for (const Case& c : {Case{toolbar->AlignLeftButton, 1}, Case{toolbar->AlignLeftButton, 1},
                        Case{toolbar->AlignRightButton, 3}, Case{toolbar->AlignCenterButton, 2},
                        Case{toolbar->AlignCenterButton, 2}}) {
    Click(c.button);
    EXPECT_TRUE(c.button->Value());
    EXPECT_EQ(Down(), 1);
    EXPECT_EQ(field->SelectionAlignment(), c.alignment);
  }
}

TEST_F(LyricStyleToolbarTest, ThePickedColourColoursTheSelectionAndTheSwatch) {
  Type(QStringLiteral("red blue"));
  field->SelectSegment(0, 8);
  responder->colours = {QColor(Qt::red)};
  Click(toolbar->TextColorButton);
  ASSERT_EQ(responder->requests.size(), 1u);
  EXPECT_EQ(responder->requests[0].start, QColor(255, 255, 255));
  EXPECT_EQ(responder->requests[0].prompt, QString());
  EXPECT_EQ(field->SelectionFontColor(), QColor(Qt::red));
  EXPECT_EQ(toolbar->ButtonColor, QColor(Qt::red));
  EXPECT_FALSE(toolbar->TextColorButton->Value());
  // Cancelled: nothing changes.
  Click(toolbar->TextColorButton);
  EXPECT_EQ(toolbar->ButtonColor, QColor(Qt::red));
  // The swatch's colour on a red-and-blue selection makes it all red.
  field->SelectSegment(4, 8);
  field->ChangeTextColor(Qt::blue);
  field->SelectSegment(0, 8);
  EXPECT_EQ(toolbar->ButtonColor, QColor(Qt::red));  // the first run's
  responder->colours = {QColor(Qt::red)};
  Click(toolbar->TextColorButton);
  bool same = false;
  EXPECT_EQ(field->SelectionFontColor(&same), QColor(Qt::red));
  EXPECT_TRUE(same);
  // ... while on one colour the swatch's own changes nothing: no edit to undo.
  const int undoSteps = field->document()->availableUndoSteps();
  responder->colours = {QColor(Qt::red)};
  Click(toolbar->TextColorButton);
  EXPECT_EQ(field->document()->availableUndoSteps(), undoSteps);
}

TEST_F(LyricStyleToolbarTest, FontMenuChecksTheCaptionAndNeverChangesThePreferences) {
  const QStringList fonts = FontColorPrefsRules::InstalledFonts();
  ASSERT_FALSE(fonts.isEmpty());
  const QString font = fonts.front();
  PrefsStore::SetPrefString(QStringLiteral("LyricFont"), QStringLiteral("Geneva"));
  toolbar->FontMenuButton->DisplayText = QStringLiteral("Geneva");
  Type(QStringLiteral("word"));
  field->SelectSegment(0, 4);
  // A font Linux lacks: nothing checked; dismissing changes nothing.
  ChooseInMenu(QString());
  Click(toolbar->FontMenuButton);
  EXPECT_EQ(menuItems, fonts);
  EXPECT_TRUE(checked.isEmpty());
  EXPECT_EQ(toolbar->FontMenuButton->DisplayText, QStringLiteral("Geneva"));
  // Chosen: the caption and the selection take it; the one in other case is checked next time.
  ChooseInMenu(font);
  Click(toolbar->FontMenuButton);
  EXPECT_EQ(toolbar->FontMenuButton->DisplayText, font);
  EXPECT_EQ(field->SelectionFontName(), font);
  toolbar->FontMenuButton->DisplayText = font.toUpper();
  ChooseInMenu(QString());
  Click(toolbar->FontMenuButton);
  EXPECT_TRUE(checked.contains(font));
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("LyricFont"), QString()), QStringLiteral("Geneva"));
}

TEST_F(LyricStyleToolbarTest, SizeMenuChecksTheCaptionAndSizesTheSelection) {
  Type(QStringLiteral("word"));
  field->SelectSegment(0, 4);
  ChooseInMenu(QStringLiteral("48"));
  Click(toolbar->FontSizeButton);
  EXPECT_EQ(menuItems, (QStringList{"9", "10", "12", "14", "16", "18", "20", "24", "28", "32", "36", "48", "72"}));
  EXPECT_EQ(checked, QStringList{"18"});
  EXPECT_EQ(toolbar->FontSizeButton->DisplayText, QStringLiteral("48"));
  EXPECT_EQ(field->SelectionFontSize(), 48);
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("LyricSmallFontSize"), QStringLiteral("<none>")),
            QStringLiteral("<none>"));
}

TEST_F(LyricStyleToolbarTest, AStoredSizeOutsideTheMenuIsKeptWithinIt) {
  PrefsStore::SetPrefString(QStringLiteral("LyricSmallFontSize"), QStringLiteral("30"));
  myLyricEditorFTEditField f;
  f.SetUpFromPreferences();
  LyricStyleToolbar t(f);
  t.RaiseOpen();
  EXPECT_EQ(t.FontSizeButton->DisplayText, QStringLiteral("72"));
  QTest::keyClicks(&f, QStringLiteral("a"));
  f.SelectSegment(0, 1);
  EXPECT_EQ(f.SelectionFontSize(), 72);
}

TEST_F(LyricStyleToolbarTest, ClearingKeepsTheToolbarsStyleForTheNextTypedText) {
  const QString font = FontColorPrefsRules::InstalledFonts().value(0);
  TypeStyledLyric();
  field->SelectSegment(0, 0);
  Click(toolbar->AlignCenterButton);
  toolbar->SetColor(Qt::red);
  toolbar->FontSizeButton->DisplayText = QStringLiteral("24");
  toolbar->FontMenuButton->DisplayText = font;
  Click(toolbar->ClearLyricsButton);
  EXPECT_EQ(field->GetText(), QString());
  EXPECT_FALSE(toolbar->ClearLyricsButton->isEnabled());
  EXPECT_FALSE(toolbar->SliceButton->isEnabled());
  EXPECT_EQ(toolbar->FontSizeButton->DisplayText, QStringLiteral("24"));
  Type(QStringLiteral("next"));
  EXPECT_TRUE(toolbar->SliceButton->isEnabled());
  field->SelectSegment(0, 4);
  EXPECT_EQ(field->SelectionAlignment(), 2);
  EXPECT_EQ(field->SelectionFontColor(), QColor(Qt::red));
  EXPECT_EQ(field->SelectionFontSize(), 24);
  EXPECT_EQ(field->SelectionFontName(), font);
  // An empty field cleared again stays empty with both buttons off.
  toolbar->ClearLyricsDisplay();
  toolbar->ClearLyricsDisplay();
  EXPECT_EQ(field->GetText(), QString());
  EXPECT_FALSE(toolbar->ClearLyricsButton->isEnabled());
  EXPECT_FALSE(toolbar->SliceButton->isEnabled());
}

TEST_F(LyricStyleToolbarTest, LockClicksSetTheirHelpTextsAndTellTheWindow) {
  std::vector<bool> told;
  toolbar->LockChanged = [&](bool down) { told.push_back(down); };
  Click(toolbar->LockButton);
  EXPECT_TRUE(toolbar->Locked());
  EXPECT_EQ(toolbar->LockButton->toolTip(), QStringLiteral("Lyrics are Locked"));
  Click(toolbar->LockButton);
  EXPECT_FALSE(toolbar->Locked());
  EXPECT_EQ(toolbar->LockButton->toolTip(), QStringLiteral("Lyrics are Unlocked"));
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

// The window's slice as the hook gives it: the text up to the caret becomes
// a row; selecting that row puts its lyric into the field unless the lock is
// down.
TEST_F(LyricStyleToolbarTest, SliceLocksFirstThenCutsAndTheRestStaysInTheField) {
  std::vector<QString> rows;
  std::vector<bool> lockedWhenSliced;
  toolbar->Slice = [&] {
    lockedWhenSliced.push_back(toolbar->Locked());
    const int caret = field->textCursor().position();
    rows.push_back(field->GetRTF(0, caret));
    field->SelectSegment(0, caret + 1);  // the line and its return
    field->DeleteSelected();
    if (!toolbar->Locked()) field->SetRTF(rows.back());  // the row's lyric, selected
  };
  Type(QStringLiteral("first line"));
  QTest::keyClick(field, Qt::Key_Return);
  Type(QStringLiteral("second line"));
  field->SelectSegment(10, 10);
  ASSERT_TRUE(toolbar->SliceButton->isEnabled());
  Click(toolbar->SliceButton);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(lockedWhenSliced, std::vector<bool>{true});
  EXPECT_EQ(field->GetText(), QStringLiteral("second line"));
  EXPECT_TRUE(toolbar->Locked());
  EXPECT_EQ(toolbar->LockButton->toolTip(), QStringLiteral("Unlock Lyrics"));
  QTextDocument row;
  platform::Rtf::ReadInto(rows[0], row);
  EXPECT_EQ(row.toPlainText(), QStringLiteral("first line"));
  // The next click on the lock raises it.
  Click(toolbar->LockButton);
  EXPECT_FALSE(toolbar->Locked());
  EXPECT_EQ(toolbar->LockButton->toolTip(), QStringLiteral("Lyrics are Unlocked"));
}

// The slice puts the lock down and draws it at once; a lock already down
// is not drawn again at each slice.
TEST_F(LyricStyleToolbarTest, ASliceDrawsTheLockOnlyWhenItGoesDown) {
  int slices = 0;
  toolbar->Slice = [&] { ++slices; };
  window.show();
  Type(QStringLiteral("first line"));
  ASSERT_TRUE(toolbar->SliceButton->isEnabled());
  QApplication::processEvents();
  testsupport::PaintWatch watch;
  watch.Watch(static_cast<QWidget*>(toolbar->LockButton));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    watch.Clear();
    Click(toolbar->SliceButton);
    QApplication::processEvents();
    EXPECT_TRUE(toolbar->Locked());
    EXPECT_EQ(toolbar->LockButton->toolTip(), QStringLiteral("Unlock Lyrics"));
    EXPECT_EQ(watch.painted.contains(toolbar->LockButton), round == 0);
  }
  EXPECT_EQ(slices, 3);
}

TEST_F(LyricStyleToolbarTest, AllButtonsOffWhileTheWaveformBuilds) {
  toolbar->SetButtonsEnabled(false);
  for (UtilityButtonToggle* b : Toggles()) EXPECT_FALSE(b->isEnabled());
  EXPECT_FALSE(toolbar->FontMenuButton->isEnabled());
  Click(toolbar->BoldButton);
  EXPECT_EQ(actions, 0);
  toolbar->SetButtonsEnabled(true);
  EXPECT_TRUE(toolbar->TextColorButton->isEnabled());
}

}  // namespace
