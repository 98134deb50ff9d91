/*
 * Tests the dialogs seam in two ways. With a ScriptedResponder installed, windows and file
 * requests are answered from prepared lists and recorded; without one, real Qt windows open. A
 * real modal call blocks in a nested event loop, so WhenModal has to be called before it: its
 * timer then fires inside that loop and works the window from there. SampleWindow is the window
 * most tests show, and its click counters and result code tell which button's code ran. Tests that
 * want real windows depend on no responder being left installed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest/qtestkeyboard.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

#include "platform/ui/Dialogs.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"

namespace {

using platform::AlertDialog;
using platform::Dialogs::FileRequest;
using platform::Dialogs::SaveAnswer;

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter captures the fixture, so this sound is valid only as long as the running test's
    // fixture lives.
    platform::Dialogs::SetAlertSound([this] { ++sounds; });
  }
  int sounds = 0;
};

// Runs `fn` on the modal window once a nested modal loop shows one.
void WhenModal(std::function<void(QWidget*)> fn) {
  // Both objects live on the heap because this function returns before the nested loop starts. The
  // lambda frees them on its last run.
  auto* timer = new QTimer;
  auto* clock = new QElapsedTimer;
  clock->start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, clock, fn] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) {
      // Stopped before `fn` runs: if `fn` let events through, another tick would call it a second
      // time on the same window.
      timer->stop();
      // Turns null if `fn` gets the window deleted, so the check after it never touches a dead
      // widget.
      QPointer<QWidget> guard(modal);
      fn(modal);
      // A step that failed must not leave the test waiting forever.
      if (auto* dialog = qobject_cast<QDialog*>(guard.data()); dialog && dialog->isVisible()) {
        ADD_FAILURE() << "the modal window was left open";
        dialog->reject();
      }
    } else if (clock->elapsed() < 5000) {
      // Leaves the timer repeating; the clean-up at the end belongs to the final tick only,
      // whether a window came or the five seconds ran out.
      return;
    } else {
      timer->stop();
      ADD_FAILURE() << "no modal window appeared";
    }
    // The timer is still emitting the signal that runs this lambda, so it may only be deleted
    // later. The clock is no QObject and can go at once.
    timer->deleteLater();
    delete clock;
  });
  timer->start();
}

// A window in the alert design with labels and buttons deliberately created
// out of reading order.
class SampleWindow : public AlertDialog {
 public:
  SampleWindow() : AlertDialog(QStringLiteral("SampleWindow"), 400, 200) {
    AddText(QRect(200, 10, 100, 20), 12, false, false, QStringLiteral("right of first line"));
    AddText(QRect(10, 60, 100, 20), 12, false, false, QStringLiteral("second line"));
    AddText(QRect(10, 10, 100, 20), 13, true, false, QStringLiteral("first line"));
    // Lies between "second line" and "nested" by height, so it would turn up there if hidden
    // labels were reported.
    AddText(QRect(10, 90, 100, 20), 12, false, false, QStringLiteral("hidden"))->hide();
    auto* box = new QWidget(this);
    box->setGeometry(0, 100, 400, 50);
    // A child of `box`, not of the window: its own y of 5 would sort it first unless positions are
    // mapped to the window.
    auto* nested = new QLabel(QStringLiteral("nested"), box);
    nested->move(5, 5);  // at 5, 105 in the window
    // 7 is neither QDialog::Rejected (0) nor QDialog::Accepted (1), so a result of 7 proves that
    // this handler ended the window.
    right = AddButton(QStringLiteral("Right"), 300, 170, [this] { ++rightClicks; done(7); });
    left = AddButton(QStringLiteral("Left"), 20, 170, [this] { ++leftClicks; });  // leaves the window open
    AddButton(QStringLiteral("Hidden"), 150, 170, {})->hide();
  }
  QPushButton* right;
  QPushButton* left;
  int rightClicks = 0;
  int leftClicks = 0;
};

TEST_F(DialogsTest, DescribeReadsLabelsInReadingOrderAndButtonsLeftToRight) {
  SampleWindow window;
  const auto shown = platform::Dialogs::Describe(window, false);
  EXPECT_EQ(shown.window, "SampleWindow");
  // Sorted by y, then x: (10, 10), (200, 10), (10, 60), and the nested label at (5, 105). The
  // order of creation was different.
  EXPECT_EQ(shown.texts, QStringList({"first line", "right of first line", "second line", "nested"}));
  EXPECT_EQ(shown.buttons, QStringList({"Left", "Right"}));
  EXPECT_FALSE(shown.modal);

  // Without an object name the class name stands in.
  QDialog plain;
  EXPECT_EQ(platform::Dialogs::Describe(plain, true).window, "QDialog");
}

// Accents on capitals rise above a line's ascent: an alert's text shows
// them whole, with its first line where the design puts it.
TEST_F(DialogsTest, AlertTextsShowTheAccentsOfCapitalsWhole) {
  // Capitals with one mark or two, in bold and regular, and a line without accents to check that
  // ordinary text keeps the same place.
  const struct {
    const char* text;
    int size;
    bool bold;
  } cases[] = {
      {"\u00C9l \u00D1and\u00FA \u00C5ngstr\u00F6m", 13, true},
      {"\u00C9l \u00D1and\u00FA \u00C5ngstr\u00F6m", 12, false},
      {"\u00C5\u00C9\u00D1 \u0160\u017D \u0419", 13, true},
      {"\u1EA4p B\u1EAFc", 12, false},
      {"Plain words", 13, true},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    SCOPED_TRACE(text.toStdString() + " at " + std::to_string(c.size) + (c.bold ? " bold" : ""));
    AlertDialog window(QStringLiteral("AccentWindow"), 451, 143);
    const QRect bounds(109, 14, 309, 56);
    QLabel* label = window.AddText(bounds, c.size, c.bold, true, text);
    const QFontMetrics metrics(label->font());
    // The first line's top stays at the design's top.
    EXPECT_EQ(label->geometry().top() + label->contentsMargins().top(), bounds.top());
    // QRect::bottom() is top + height - 1, here 14 + 56 - 1 = 69. Room for accents may be added
    // above the text, but the lower edge stays.
    EXPECT_EQ(label->geometry().bottom(), bounds.bottom());
    // Every pixel of ink the glyphs have is on the label: its ink is as tall
    // as the text's own outline, and does not touch the label's top edge.
    const QImage shown = label->grab().toImage();
    // Start values beyond either end, so the first dark pixel sets both; a `bottom` still at -1
    // means that no ink was found.
    int top = shown.height(), bottom = -1;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (qGray(shown.pixel(x, y)) < 170) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    ASSERT_GE(bottom, 0) << "nothing drawn";
    EXPECT_GT(top, 0) << "the ink starts at the label's edge: cut off";
    // One row of tolerance: a faint, smoothed edge row may not be darker than the grey limit of
    // 170 and so goes uncounted.
    EXPECT_GE(bottom - top + 1, metrics.tightBoundingRect(text).height() - 1);
  }
}

TEST_F(DialogsTest, ShowModalClicksTheAnsweredButtonSoItsOwnCodeRuns) {
  auto responder = testsupport::ScriptedResponder::Install();
  responder->answers = {"Right"};
  SampleWindow window;
  // The result comes from done(7) in the button's handler, not from the responder.
  EXPECT_EQ(platform::Dialogs::ShowModal(window), 7);
  EXPECT_EQ(window.rightClicks, 1);
  EXPECT_EQ(window.leftClicks, 0);
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_TRUE(responder->shown[0].modal);
  EXPECT_EQ(responder->shown[0].window, "SampleWindow");
}

TEST_F(DialogsTest, ShowModalRejectsOnEmptyOrUnknownAnswerOrAButtonThatLeavesItOpen) {
  // In the first two cases no button matches and nothing is clicked. "Left" does click, but its
  // handler closes nothing, so ShowModal has to end with Rejected by itself instead of waiting.
  for (const QString& answer : {QString(), QStringLiteral("No such button"), QStringLiteral("Left")}) {
    SCOPED_TRACE(answer.toStdString());
    auto responder = testsupport::ScriptedResponder::Install();
    responder->answers = {answer};
    SampleWindow window;
    EXPECT_EQ(platform::Dialogs::ShowModal(window), QDialog::Rejected);
    EXPECT_EQ(window.rightClicks, 0);
    EXPECT_EQ(window.leftClicks, answer == "Left" ? 1 : 0);
  }
}

TEST_F(DialogsTest, ShowModelessReportsAndLeavesTheWindowOpen) {
  auto responder = testsupport::ScriptedResponder::Install();
  SampleWindow window;
  platform::Dialogs::ShowModeless(window);
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_FALSE(responder->shown[0].modal);
  EXPECT_EQ(responder->shown[0].texts.first(), "first line");
  // The window still answers its buttons after the call returned.
  window.right->click();
  EXPECT_EQ(window.rightClicks, 1);
  // done(7) stores its result in a modeless window too, though no call is waiting for it.
  EXPECT_EQ(window.result(), 7);
}

TEST_F(DialogsTest, ShowModelessWithoutResponderShowsWithoutWaiting) {
  SampleWindow window;
  platform::Dialogs::ShowModeless(window);
  EXPECT_TRUE(window.isVisible());
  window.right->click();
  EXPECT_FALSE(window.isVisible());
}

TEST_F(DialogsTest, ShowWithoutActivatingLeavesTheFrontWindowInFront) {
  {
    auto responder = testsupport::ScriptedResponder::Install();
    SampleWindow window;
    window.setModal(false);
    platform::Dialogs::ShowWithoutActivating(window);
    ASSERT_EQ(responder->shown.size(), 1u);
    EXPECT_FALSE(responder->shown[0].modal);
    // With a responder the window is only reported, never put on screen.
    EXPECT_FALSE(window.isVisible());
    // Taken out so that the second half reaches the real window.
    platform::Dialogs::SetResponder(nullptr);
  }
  SampleWindow window;
  // A visible modal window would be the active modal widget, which is expected to be null further
  // down.
  window.setModal(false);
  platform::Dialogs::ShowWithoutActivating(window);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  window.right->click();
  EXPECT_FALSE(window.isVisible());
}

TEST_F(DialogsTest, FileRequestsReachTheResponderAndItsChoiceComesBack) {
  auto responder = testsupport::ScriptedResponder::Install();
  const QString chosen = testsupport::WriteFile("Songs/Gig.pls", "x");
  // Used up in order, one for each request: a file, then no choice (a cancelled dialog), then a
  // folder.
  responder->files = {chosen, std::nullopt, testsupport::TestHome()};

  auto open = platform::Dialogs::GetOpenFile("/start/open", "Playlist;Lyrics", "Open a playlist");
  ASSERT_TRUE(open.has_value());
  EXPECT_EQ(open->Path(), chosen);

  EXPECT_FALSE(platform::Dialogs::GetSaveFile("/start/save", "New.pls", "Playlist").has_value());

  auto folder = platform::Dialogs::SelectFolder("/start/folder", "Pick");
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(folder->Path(), testsupport::TestHome());

  // The cancelled save request is recorded as well, so the indexes below follow the order of the
  // calls.
  ASSERT_EQ(responder->fileRequests.size(), 3u);
  const FileRequest& o = responder->fileRequests[0];
  EXPECT_EQ(o.kind, FileRequest::Open);
  EXPECT_EQ(o.startFolder, "/start/open");
  EXPECT_EQ(o.filter, "Playlist;Lyrics");
  EXPECT_EQ(o.title, "Open a playlist");
  const FileRequest& s = responder->fileRequests[1];
  EXPECT_EQ(s.kind, FileRequest::Save);
  EXPECT_EQ(s.startFolder, "/start/save");
  EXPECT_EQ(s.suggestedName, "New.pls");
  EXPECT_EQ(s.filter, "Playlist");
  const FileRequest& f = responder->fileRequests[2];
  EXPECT_EQ(f.kind, FileRequest::SelectFolder);
  EXPECT_EQ(f.startFolder, "/start/folder");
  EXPECT_EQ(f.title, "Pick");
}

TEST_F(DialogsTest, OpenDialogOffersTheTranslatedFiltersAndReturnsTheChosenFile) {
  const QString chosen = testsupport::WriteFile("Lists/Gig.pls", "x");
  const QString folder = QFileInfo(chosen).absolutePath();
  QString askedFor;
  // Turns the program's own kind names into Qt name filters. It writes to a local by reference, so
  // it must not be called once this test has returned.
  platform::Dialogs::SetFilterTranslator([&](const QString& names) {
    askedFor = names;
    return QStringList{QStringLiteral("Playlist (*.pls)")};
  });
  QStringList filters;
  QString directory;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    // A failed ASSERT leaves only this lambda. WhenModal then rejects the dialog, so the blocked
    // call below still returns.
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    directory = dialog->directory().absolutePath();
    // selectFile leaves a name field that has the focus alone.
    if (QWidget* focus = dialog->focusWidget()) focus->clearFocus();
    dialog->selectFile(chosen);
    // The call is virtual, so QFileDialog's own accept still runs although it is reached through
    // the base class.
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept is protected
  });
  auto result = platform::Dialogs::GetOpenFile(folder, "Playlist");
  EXPECT_EQ(askedFor, "Playlist");
  EXPECT_EQ(filters, QStringList({"Playlist (*.pls)"}));
  EXPECT_EQ(directory, folder);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->Path(), chosen);
}

TEST_F(DialogsTest, SaveDialogSuggestsTheNameAndFallsBackToAllFilesWithoutTranslator) {
  const QString folder = testsupport::TestHome();
  QStringList filters;
  QStringList selected;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    selected = dialog->selectedFiles();
    dialog->reject();
  });
  EXPECT_FALSE(platform::Dialogs::GetSaveFile(folder, "New Gig.pls", "Playlist").has_value());
  // No translator is set here, so the kind "Playlist" cannot be turned into a pattern and must not
  // hide any files.
  EXPECT_EQ(filters, QStringList({"All files (*)"}));
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(QFileInfo(selected[0]).fileName(), "New Gig.pls");
}

TEST_F(DialogsTest, SaveDialogGivesATypedNameTheKindsExtension) {
  const QString folder = testsupport::TestHome();
  platform::Dialogs::SetFilterTranslator([](const QString&) { return QStringList{QStringLiteral("Playlist (*.pls)")}; });
  // The extension is added to "Encore" but not doubled on "Encore.pls"; both must come back as the
  // same name.
  for (const QString& typed : {QStringLiteral("Encore"), QStringLiteral("Encore.pls")}) {
    SCOPED_TRACE(typed.toStdString());
    WhenModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      if (QWidget* focus = dialog->focusWidget()) focus->clearFocus();
      dialog->selectFile(typed);
      static_cast<QDialog*>(dialog)->accept();
    });
    const auto result = platform::Dialogs::GetSaveFile(folder, QString(), "Playlist");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Name(), "Encore.pls");
  }
}

TEST_F(DialogsTest, AskSaveChangesReturnsEachAnswer) {
  struct Case {
    QString press;
    SaveAnswer expected;
  };
  // The last case is an empty answer, which presses no button and must count as Cancel, so that
  // nothing is saved or thrown away unasked.
  for (const Case& c : {Case{"Save", SaveAnswer::Save}, Case{"Don't Save", SaveAnswer::DontSave},
                        Case{"Cancel", SaveAnswer::Cancel}, Case{"", SaveAnswer::Cancel}}) {
    SCOPED_TRACE(c.press.toStdString());
    auto responder = testsupport::ScriptedResponder::Install();
    responder->answers = {c.press};
    EXPECT_EQ(platform::Dialogs::AskSaveChanges("Save changes to \"Gig\"?", "Your changes will be lost."),
              c.expected);
    ASSERT_EQ(responder->shown.size(), 1u);
    EXPECT_EQ(responder->shown[0].window, "SaveChangesQuestion");
    EXPECT_EQ(responder->shown[0].texts,
              QStringList({"Save changes to \"Gig\"?", "Your changes will be lost."}));
    // Buttons are reported from left to right, so this also pins their layout, which differs from
    // the tab order tested below.
    EXPECT_EQ(responder->shown[0].buttons, QStringList({"Don't Save", "Cancel", "Save"}));
  }
}

TEST_F(DialogsTest, AskSaveChangesReturnMeansSaveAndEscapeMeansCancel) {
  struct Case {
    Qt::Key key;
    SaveAnswer expected;
  };
  for (const Case& c : {Case{Qt::Key_Return, SaveAnswer::Save}, Case{Qt::Key_Enter, SaveAnswer::Save},
                        Case{Qt::Key_Escape, SaveAnswer::Cancel}}) {
    WhenModal([key = c.key](QWidget* modal) {
      // Sent to the widget with the focus, where a real key press would arrive, or to the window
      // itself if none has it.
      QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
      QTest::keyClick(target, key);
    });
    EXPECT_EQ(platform::Dialogs::AskSaveChanges("Save?", ""), c.expected) << c.key;
  }
}

TEST_F(DialogsTest, AskSaveChangesTabsFromSaveToCancelToDontSave) {
  QStringList order;
  WhenModal([&order](QWidget* modal) {
    QPushButton* save = nullptr;
    for (QPushButton* b : modal->findChildren<QPushButton*>())
      if (b->text() == "Save") save = b;
    ASSERT_NE(save, nullptr);
    QWidget* w = save;
    for (int i = 0; i < 3; ++i) {
      order << qobject_cast<QPushButton*>(w)->text();
      // The focus chain holds every widget of the window, labels too, so this steps on to the next
      // button. The chain is a ring and contains Save, so the loop always ends.
      do w = w->nextInFocusChain();
      while (!qobject_cast<QPushButton*>(w));
    }
    // close() sends an event that is not marked spontaneous, unlike a request from the window
    // system. If it were refused, WhenModal would report the window as left open.
    modal->close();
  });
  platform::Dialogs::AskSaveChanges("Save?", "");
  EXPECT_EQ(order, QStringList({"Save", "Cancel", "Don't Save"}));
}

// A question whose halves are joined by a tab shows a space there, not a
// hole in the sentence; what the program asked keeps its tab.
TEST_F(DialogsTest, AskSaveChangesShowsATabAsASpace) {
  QStringList shown;
  WhenModal([&shown](QWidget* modal) {
    for (const QLabel* label : modal->findChildren<QLabel*>())
      if (!label->text().isEmpty()) shown << label->text();
    modal->close();
  });
  platform::Dialogs::AskSaveChanges("Save this sequence\tbefore making a new one?", "Lost otherwise.");
  EXPECT_TRUE(shown.contains("Save this sequence before making a new one?")) << shown.join('|').toStdString();
  EXPECT_TRUE(shown.contains("Lost otherwise."));
}

TEST_F(DialogsTest, EscapeWithoutCancelButtonAndWindowManagerCloseLeaveTheWindowOpen) {
  SampleWindow window;
  // Only a default button is set; with no cancel button, Escape has nothing to press.
  window.SetDefaultButton(window.right);
  window.show();
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_TRUE(window.isVisible()) << "Escape must not reject a window without a cancel button";

  // A close request from the window system (the close box, a key of the
  // window manager) is refused: these windows close through their buttons.
  QCloseEvent fromWindowSystem;
  QSpontaneKeyEvent::setSpontaneous(&fromWindowSystem);
  // QCoreApplication::sendEvent would clear the spontaneous flag, so the event is handed over
  // directly. The cast is needed because event() is public in QObject but protected in QWidget.
  static_cast<QObject&>(window).event(&fromWindowSystem);  // as delivered, without resetting the flag
  EXPECT_FALSE(fromWindowSystem.isAccepted());
  EXPECT_TRUE(window.isVisible());

  // Shows that the window still works after both refusals and closes through its button.
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.rightClicks, 1);
}

TEST_F(DialogsTest, ReturnPressesTheDefaultButtonEvenWhenAnotherButtonHasTheFocus) {
  SampleWindow window;
  window.SetDefaultButton(window.right);
  window.SetCancelButton(window.right);
  window.show();
  window.left->setFocus();
  // The key goes to Left, which has the focus, yet Right must be pressed: one click there and none
  // on Left.
  QTest::keyClick(window.left, Qt::Key_Return);
  EXPECT_EQ(window.leftClicks, 0);
  EXPECT_EQ(window.rightClicks, 1);
  // Space still presses the focused button.
  window.show();
  // Return closed the window through Right's handler, so it was shown again and Left needs the
  // focus once more.
  window.left->setFocus();
  QTest::keyClick(window.left, Qt::Key_Space);
  EXPECT_EQ(window.leftClicks, 1);
}

TEST_F(DialogsTest, AlertSoundPlaysEachTimeTheWindowBecomesActive) {
  SampleWindow window;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(sounds, 1);

  // Another window has to become active in between; otherwise activating the first again would be
  // no change and play nothing.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(sounds, 2);
}

TEST_F(DialogsTest, WindowsOpenCentredOverOrBelowTheFrontWindow) {
  QWidget front;
  // Has to be the active window before the alert opens, as the alert is placed by the window in
  // front.
  front.setGeometry(100, 100, 600, 400);
  front.show();
  front.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&front));

  AlertDialog over(QStringLiteral("Over"), 200, 100, AlertDialog::Placement::CentredOverFrontWindow);
  over.show();
  // Two pixels in all are allowed, since centres are whole numbers and an even width or height has
  // no exact middle pixel.
  EXPECT_LE((over.frameGeometry().center() - front.frameGeometry().center()).manhattanLength(), 2);
  over.hide();

  // Without a placement argument the window is centred on the screen's available area, wherever
  // the front window is.
  AlertDialog onScreen(QStringLiteral("OnScreen"), 200, 100);
  onScreen.show();
  const QRect screen = front.screen()->availableGeometry();
  EXPECT_LE((onScreen.frameGeometry().center() - screen.center()).manhattanLength(), 2);
}

}  // namespace
