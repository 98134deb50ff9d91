/*
 * Checks the windows that inform, warn or ask, by their recorded appearance and by what they leave
 * behind. Two ways of driving them are used: with a ScriptedResponder, ShowModal returns after a
 * scripted press and the showing is recorded; without one, the window is really shown and gets key
 * or mouse events. Results come back through a return value, through pointers to the caller's
 * variables, or as changes to a list and its files. Shared windows are held in a QPointer, because
 * closing one destroys it only when deferred deletions are delivered.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QPushButton>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <QUrl>
#include <memory>

#include "app/ui/AlertWindows.h"
#include "app/WindowPlacement.h"
#include "app/GlobalState.h"
#include "app/ui/QuestionWindows.h"
#include "platform/widgets/Canvas.h"
#include "platform/FileReference.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "platform/PictureRegistry.h"

namespace {

using platform::AlertDialog;

class AlertWindowsTest : public ::testing::Test {
 protected:
  // Puts an empty function in place of the alert sound, so opening these windows stays silent. A
  // derived fixture with a SetUp of its own has to call this one.
  void SetUp() override {
    platform::Dialogs::SetAlertSound([] {});
  }
};

// Shows the window (not modally) and presses a key the way the user would:
// at the widget that has the keyboard focus.
void PressKey(QWidget& window, Qt::Key key) {
  window.show();
  // focusWidget() names the child that holds, or would get, the window's focus, even if the window
  // isn't active. It is null when no child has it, and then the window itself takes the key.
  QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
  QTest::keyClick(target, key);
}

// --- informing windows ---------------------------------------------------

struct InformingCase {
  const char* name;
  // A factory rather than a window, since a window is used up once its button is pressed and each
  // round needs a new one.
  std::function<std::unique_ptr<AlertDialog>()> make;
  QSize size;
  // In the order in which the responder reports them, because the lists are compared as a whole.
  QStringList texts;
  QString button;
};

// The labels belong to the window in w. They stay valid after the move, since moving a unique_ptr
// passes on ownership but leaves the object where it is.
std::unique_ptr<AlertDialog> WithTexts(std::unique_ptr<AlertDialog> w, QLabel* big, QLabel* small) {
  big->setText(QStringLiteral("What failed"));
  small->setText(QStringLiteral("Why it failed"));
  return w;
}

// The first three windows come without useful texts and get the same sample pair; the last brings
// its own wording. The name has to match the one the responder records, as it is compared too.
std::vector<InformingCase> InformingCases() {
  return {
      {"GeneralAlertBox",
       [] {
         auto w = std::make_unique<GeneralAlertBox>();
         // Taken before the move: the order in which arguments are evaluated is not fixed, so w
         // could already be empty when its labels are read.
         auto* p = w.get();
         return WithTexts(std::move(w), p->BigText, p->SmallText);
       },
       QSize(451, 143), {"What failed", "Why it failed"}, "OK"},
      {"QuittingAlertBox",
       [] {
         auto w = std::make_unique<QuittingAlertBox>();
         auto* p = w.get();
         return WithTexts(std::move(w), p->BigText, p->SmallText);
       },
       QSize(451, 143), {"What failed", "Why it failed"}, "Quit"},
      {"BigAnnouncementDialog",
       [] {
         auto w = std::make_unique<BigAnnouncementDialog>();
         auto* p = w.get();
         return WithTexts(std::move(w), p->BigText, p->SmallText);
       },
       QSize(494, 250), {"What failed", "Why it failed"}, "OK"},
      {"QuickTimeAlert", [] { return std::make_unique<QuickTimeAlert>(); }, QSize(451, 143),
       {"QuickTime is Not Installed!",
        "Many functions of this software will not work without QuickTime, including the playback of audio.  To "
        "get QuickTime, click on the following link:",
        QString::fromLatin1(QuickTimeAlert::DownloadAddress)},
       "OK"},
  };
}

TEST_F(AlertWindowsTest, InformingWindowsShowTheirTextsAndOneButton) {
  for (const InformingCase& c : InformingCases()) {
    SCOPED_TRACE(c.name);
    // A new responder for each window, so that the record holds exactly one showing.
    auto responder = testsupport::ScriptedResponder::Install();
    auto window = c.make();
    // No answer is scripted, and the only button accepts.
    EXPECT_EQ(platform::Dialogs::ShowModal(*window), QDialog::Accepted);
    ASSERT_EQ(responder->shown.size(), 1u);
    EXPECT_EQ(responder->shown[0].window, c.name);
    EXPECT_EQ(responder->shown[0].texts, c.texts);
    EXPECT_EQ(responder->shown[0].buttons, QStringList{c.button});
    EXPECT_EQ(window->size(), c.size);
    // Equal minimum and maximum sizes mean the user can't resize the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    // With neither a title nor a close button asked for, the window's own button is the way out.
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowTitleHint | Qt::WindowCloseButtonHint));

    auto* icon = window->findChild<platform::Canvas*>(QStringLiteral("Canvas1"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->geometry(), QRect(14, 12, 65, 65));
    // Equal cache keys mean that both pixmaps share the same data, which is stricter than looking
    // alike.
    EXPECT_EQ(icon->Backdrop().cacheKey(), Pictures::Get(QStringLiteral("AppIconWarning")).cacheKey());
  }
  // Asking for an unknown picture leaves its name in this list, so an empty list shows that the
  // windows found their pictures.
  EXPECT_TRUE(Pictures::MissingNames().isEmpty());
}

TEST_F(AlertWindowsTest, ReturnAndEscapeBothPressTheOnlyButtonOfEachInformingWindow) {
  int quits = 0;
  // QuitProgram is static and serves every QuittingAlertBox. Without this replacement, the key
  // presses below would run the real quit.
  QuittingAlertBox::QuitProgram = [&] { ++quits; };
  for (const InformingCase& c : InformingCases()) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
      SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Return ? " Return" : " Escape"));
      auto window = c.make();
      PressKey(*window, key);
      EXPECT_FALSE(window->isVisible());
      // The button accepts; QDialog's own Escape would have rejected.
      EXPECT_EQ(window->result(), QDialog::Accepted);
    }
  }
  // Only the quitting window calls QuitProgram, once for Return and once for Escape: 1 x 2 = 2.
  EXPECT_EQ(quits, 2);
}

TEST_F(AlertWindowsTest, QuitClosesTheWindowAndThenQuitsTheProgram) {
  auto responder = testsupport::ScriptedResponder::Install();
  QuittingAlertBox box;
  box.BigText->setText(QStringLiteral("Not enough free space available to initialize preferences."));
  box.SmallText->setText(QStringLiteral("Free up at least 20KB of disk space and retry."));
  bool closedBeforeQuit = false;
  int quits = 0;
  // Looks at the counter at the moment the window finishes. If the program were told to quit
  // first, quits would already be 1 and the flag would stay false.
  QObject::connect(&box, &QDialog::finished, [&] { closedBeforeQuit = quits == 0; });
  QuittingAlertBox::QuitProgram = [&] { ++quits; };
  responder->answers = {"Quit"};
  platform::Dialogs::ShowModal(box);
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(closedBeforeQuit);
}

// QDesktopServices calls its handler by slot name, so this has to be a QObject with a real slot.
// That is also why the generated moc file is included at the end.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void Open(const QUrl& url) { opened << url; }
};

TEST_F(AlertWindowsTest, QuickTimeLinkOpensTheAddressAndLeavesTheWindowOpen) {
  UrlCatcher catcher;
  // While this is set, https addresses go to the catcher and no browser is started.
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
  QuickTimeAlert* alert = QuickTimeAlert::Shared();
  EXPECT_EQ(QuickTimeAlert::Shared(), alert);
  alert->show();
  EXPECT_EQ(alert->StaticText1->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(alert->StaticText1, Qt::LeftButton);
  // Removed before the first ASSERT, which would leave the test on failure and keep a handler
  // pointing at a destroyed local object.
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  ASSERT_EQ(catcher.opened.size(), 1);
  EXPECT_EQ(catcher.opened[0], QUrl(QString::fromLatin1(QuickTimeAlert::DownloadAddress)));
  EXPECT_TRUE(alert->isVisible());
  alert->OKButton->click();
  EXPECT_FALSE(alert->isVisible());
}

TEST_F(AlertWindowsTest, TwoReportsThroughTheSharedAlertLeaveOneWindowWithTheSecondTexts) {
  auto responder = testsupport::ScriptedResponder::Install();
  ShowAlert(QStringLiteral("Could not create the file Gig.pls."), QStringLiteral("Check your disk storage medium."));
  // Must be a QPointer: the box is deleted further down, and this pointer then becomes null by
  // itself.
  QPointer<GeneralAlertBox> first = GeneralAlertBox::Shared();
  ShowAlert(QStringLiteral("Could not open the file Set.pls."), QString());
  EXPECT_EQ(GeneralAlertBox::Shared(), first.data());
  EXPECT_EQ(first->BigText->text(), "Could not open the file Set.pls.");
  // The empty second text has to replace the first one; otherwise the old explanation would stand
  // under the new message.
  EXPECT_EQ(first->SmallText->text(), "");

  // Both reports were seen, without waiting.
  ASSERT_EQ(responder->shown.size(), 2u);
  EXPECT_FALSE(responder->shown[0].modal);
  EXPECT_EQ(responder->shown[0].texts,
            QStringList({"Could not create the file Gig.pls.", "Check your disk storage medium."}));
  EXPECT_EQ(responder->shown[1].texts, QStringList({"Could not open the file Set.pls.", ""}));

  // One OK closes it; the next report gets a fresh window.
  first->CancelButton->click();
  ShowAlert(QStringLiteral("Third"), QStringLiteral("report"));
  // The closed box still occupies its memory, as its deletion is pending, so the new one can't
  // happen to have the same address. That makes the comparison reliable, and it is why the
  // deletion is delivered only afterwards.
  EXPECT_NE(GeneralAlertBox::Shared(), first.data());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
}

TEST_F(AlertWindowsTest, SharedAlertWithoutResponderIsOnScreenWhenTheCallReturns) {
  // With no responder installed the window is really shown, and it must be visible without any
  // event loop having run.
  ShowAlert(QStringLiteral("Could not open the file Set.pls."), QStringLiteral("Why"));
  GeneralAlertBox* box = GeneralAlertBox::Shared();
  EXPECT_TRUE(box->isVisible());
  EXPECT_FALSE(box->isHidden());
}

// The notice a show gives when it stops by itself: the window in front keeps
// the keyboard, nothing is blocked, a second notice goes on top of the first
// in the same window, and it closes by its OK or from code.
TEST_F(AlertWindowsTest, TheStageNoticeNeitherBlocksNorTakesTheKeyboard) {
  QWidget front;
  front.resize(400, 300);
  front.show();
  front.activateWindow();
  // Activation arrives asynchronously, so the test waits until the front window really is the
  // active one.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&front));

  ShowStageNotice(QStringLiteral("Could not open the file Gone.wav."), QStringLiteral("Why"));
  QPointer<StageNotice> notice = StageNotice::Open();
  ASSERT_FALSE(notice.isNull());
  EXPECT_TRUE(notice->isVisible());
  EXPECT_FALSE(notice->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The window system is told not to give it the focus (the offscreen
  // platform of the tests activates every window all the same).
  EXPECT_TRUE(notice->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(notice->testAttribute(Qt::WA_ShowWithoutActivating));
  // Clicking the button must not pull the focus away either, so it accepts none.
  EXPECT_EQ(notice->CancelButton->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(front.isEnabled());
  // At the foot of its screen, in the middle, clear of the stage.
  const QRect area = notice->screen()->availableGeometry();
  const QRect frame = notice->frameGeometry();
  // One pixel is allowed for rounding. In an area 801 wide the centre is 400; a frame 450 wide
  // starts at (801 - 450) / 2 = 175, ends at 624 and has its centre at 399.
  EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1) << frame.x() << " in " << area.width();
  // Both bottoms name the last row inside their rectangle, so their difference is exactly the gap.
  EXPECT_EQ(frame.bottom(), area.bottom() - WindowPlacement::kGap);

  ShowStageNotice(QStringLiteral("Could not open the file Other.wav."), QStringLiteral("Why not"));
  // The new notice is stacked in the window that is already open. MoreText counts those beneath
  // the visible one: two notices give "1 more notice".
  EXPECT_EQ(StageNotice::Open(), notice.data());
  EXPECT_EQ(notice->BigText->text(), "Could not open the file Other.wav.");
  EXPECT_TRUE(notice->MoreText->isVisible());
  EXPECT_EQ(notice->MoreText->text(), "1 more notice");
  // Its OK brings the first back; the first's OK closes the window.
  notice->CancelButton->click();
  ASSERT_EQ(StageNotice::Open(), notice.data());
  EXPECT_EQ(notice->BigText->text(), "Could not open the file Gone.wav.");
  EXPECT_FALSE(notice->MoreText->isVisible());
  // Nothing lies beneath this notice, so the same button that uncovered it now closes the window.
  notice->CancelButton->click();
  EXPECT_EQ(StageNotice::Open(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(notice.isNull());

  ShowStageNotice(QStringLiteral("Third"), QString());
  ASSERT_NE(StageNotice::Open(), nullptr);
  CloseStageNotice();
  EXPECT_EQ(StageNotice::Open(), nullptr);
  CloseStageNotice();  // none open: nothing happens

  // A cause that ends takes down only its own notice: the database's end
  // leaves a later notice of the sound output standing.
  ShowStageNotice(NoticeCause::SongDatabase, QStringLiteral("Locked"), QString());
  // No notice of this cause is open, so the one on display has to stay.
  EndStageNotice(NoticeCause::SoundOutput);
  ASSERT_NE(StageNotice::Open(), nullptr);
  EndStageNotice(NoticeCause::SongDatabase);
  EXPECT_EQ(StageNotice::Open(), nullptr);
  ShowStageNotice(NoticeCause::SongDatabase, QStringLiteral("Locked"), QString());
  ShowStageNotice(NoticeCause::SoundOutput, QStringLiteral("Lost"), QString());
  // This time the ended notice lies beneath the visible one. It is taken out of the stack while
  // "Lost" stays on top.
  EndStageNotice(NoticeCause::SongDatabase);
  ASSERT_NE(StageNotice::Open(), nullptr);
  EXPECT_EQ(StageNotice::Open()->BigText->text(), "Lost");
  CloseStageNotice();

  // Tests see it as a window shown without waiting.
  auto responder = testsupport::ScriptedResponder::Install();
  ShowStageNotice(QStringLiteral("Could not open the file Gone.wav."), QStringLiteral("Why"));
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "StageNotice");
  EXPECT_FALSE(responder->shown[0].modal);
  EXPECT_EQ(responder->shown[0].texts, QStringList({"Could not open the file Gone.wav.", "Why"}));
}

TEST_F(AlertWindowsTest, ShowAlertAndWaitUsesAWindowOfItsOwn) {
  auto responder = testsupport::ScriptedResponder::Install();
  ShowAlert(QStringLiteral("Shared"), QStringLiteral("one"));
  // Remembers the shared box, to show below that the waiting alert didn't borrow it.
  QPointer<GeneralAlertBox> shared = GeneralAlertBox::Shared();
  ShowAlertAndWait(QStringLiteral("Could not open the file Set.pls."), QStringLiteral("Damaged."));
  ASSERT_EQ(responder->shown.size(), 2u);
  // This alert blocks until it is answered, so it has to be modal, unlike the shared one.
  EXPECT_TRUE(responder->shown[1].modal);
  EXPECT_EQ(responder->shown[1].window, "GeneralAlertBox");
  EXPECT_EQ(responder->shown[1].texts, QStringList({"Could not open the file Set.pls.", "Damaged."}));
  // The shared alert was neither reused nor closed.
  ASSERT_FALSE(shared.isNull());
  EXPECT_EQ(shared->BigText->text(), "Shared");
  EXPECT_EQ(GeneralAlertBox::Shared(), shared.data());
}

// --- question windows ----------------------------------------------------

TEST_F(AlertWindowsTest, ReplaceEventAnswersTrueOnlyForUpdate) {
  const QString question = QStringLiteral(
      "This MIDI event is being used in being used in the current events sequence.  Would you like to update all "
      "occurences of this MIDI event in the current sequence?");
  struct Case {
    QString press;
    bool expected;
  };
  // Pressing Update is the one way to get true; each round uses a new window, so no earlier answer
  // can carry over.
  for (const Case& c : {Case{"Update", true}, Case{"Cancel", false}, Case{"", false}}) {
    SCOPED_TRACE(c.press.toStdString());
    auto responder = testsupport::ScriptedResponder::Install();
    responder->answers = {c.press};
    AlertReplaceEvent window;
    window.StaticText1->setText(question);
    EXPECT_EQ(window.DoDialog(), c.expected);
    ASSERT_EQ(responder->shown.size(), 1u);
    EXPECT_EQ(responder->shown[0].window, "AlertReplaceEvent");
    EXPECT_EQ(responder->shown[0].texts, QStringList{question});
    EXPECT_EQ(responder->shown[0].buttons, QStringList({"Cancel", "Update"}));
  }
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    AlertReplaceEvent window;
    PressKey(window, key);
    EXPECT_FALSE(window.isVisible());
    // These windows are shown without DoDialog, so the answer is read from the field itself:
    // Return gives true, Escape false.
    EXPECT_EQ(window.UpdateOK, key == Qt::Key_Return);
  }
}

TEST_F(AlertWindowsTest, ReplaceFileButtonsWriteTheTwoFlags) {
  struct Case {
    QString press;
    bool allBefore;
    bool use;
    bool all;
  };
  // Read as the button, the "all" flag beforehand, then both flags afterwards. "OK for All" can
  // raise "all" from false to true; OK and Cancel leave it as it was, so a true set earlier
  // survives Cancel.
  const Case cases[] = {
      {"OK", false, true, false},         {"OK", true, true, true},
      {"Cancel", false, false, false},    {"Cancel", true, false, true},
      {"OK for All", false, true, true},  {"OK for All", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.press + (c.allBefore ? " all set" : "")).toStdString());
    auto responder = testsupport::ScriptedResponder::Install();
    responder->answers = {c.press};
    bool use = !c.use;  // the window must write it either way
    bool all = c.allBefore;
    // The window writes its answer through these pointers, so both variables have to outlive it.
    // The third, for a chosen file, isn't needed for this question and is null.
    AlertReplaceFile window(FileReplaceAnswers{&use, &all, nullptr});
    window.OldFileNameDisplay->setText(QStringLiteral("Song.mp3"));
    window.NewFileNameDisplay->setText(QStringLiteral("/music/elsewhere/Song.mp3"));
    platform::Dialogs::ShowModal(window);
    EXPECT_EQ(use, c.use);
    EXPECT_EQ(all, c.all);
    ASSERT_EQ(responder->shown.size(), 1u);
    EXPECT_EQ(responder->shown[0].texts, QStringList({"Could not find file:", "Song.mp3", "Use this one instead?",
                                                      "/music/elsewhere/Song.mp3"}));
    EXPECT_EQ(responder->shown[0].buttons, QStringList({"Cancel", "OK", "OK for All"}));
  }
}

TEST_F(AlertWindowsTest, ReplaceFileReturnMeansOkAndEscapeCancel) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    // Starts as the opposite of the expected answer: false for Return, true for Escape. A window
    // that wrote nothing would fail.
    bool use = key != Qt::Key_Return;
    bool all = false;
    AlertReplaceFile window(FileReplaceAnswers{&use, &all, nullptr});
    PressKey(window, key);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(use, key == Qt::Key_Return);
    EXPECT_FALSE(all);
  }
}

class ManualReplaceFileTest : public AlertWindowsTest {
 protected:
  // Shows the question, presses `press` and, when a file dialog opens,
  // answers it with `file` (nothing: Cancel).
  void Ask(const QString& press, std::optional<QString> file = std::nullopt) {
    // Kept in the fixture, because the tests look at the file requests after Ask has returned.
    responder = testsupport::ScriptedResponder::Install();
    responder->answers = {press};
    // One entry for the one file dialog that may open. If the question is cancelled, it is never
    // used.
    responder->files = {file};
    // Only the third pointer is given, as this question has no flags to report, just a file.
    ManualReplaceFile window(FileReplaceAnswers{nullptr, nullptr, &picked});
    window.BigText->setText(message);
    window.SearchStartDirectory = platform::FolderItem(testsupport::TestHome() + "/Music");
    window.SearchFilter = QStringLiteral("Audio File");
    platform::Dialogs::ShowModal(window);
    // An ASSERT in a helper leaves only the helper; the calling test carries on with its own
    // checks.
    ASSERT_EQ(responder->shown.size(), 1u);
    EXPECT_EQ(responder->shown[0].window, "ManualReplaceFile");
    EXPECT_EQ(responder->shown[0].texts, QStringList{message});
    EXPECT_EQ(responder->shown[0].buttons, QStringList({"Cancel", "OK"}));
  }
  const QString message = QStringLiteral(
      "The file \"Song.mp3\" could not be found.  Would you like to look for a replacement?");
  std::shared_ptr<testsupport::ScriptedResponder> responder;
  platform::FolderItem picked;
};

TEST_F(ManualReplaceFileTest, OkStoresTheChosenFile) {
  const QString chosen = testsupport::WriteFile("Music/Other/Song.mp3", "x");
  Ask("OK", chosen);
  // Confirming the question isn't the answer in itself: it opens a file dialog, and the file
  // picked there is stored through the pointer.
  EXPECT_EQ(picked.Path(), chosen);
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  const auto& request = responder->fileRequests[0];
  EXPECT_EQ(request.kind, platform::Dialogs::FileRequest::Open);
  EXPECT_EQ(request.startFolder, testsupport::TestHome() + "/Music");
  EXPECT_EQ(request.filter, "Audio File");
  EXPECT_EQ(request.title, "");
}

TEST_F(ManualReplaceFileTest, OkThenCancelledFileDialogGivesNoFile) {
  // A value left from before, so the test can tell whether a cancelled file dialog clears it.
  picked = platform::FolderItem(QStringLiteral("/left/over.mp3"));
  Ask("OK", std::nullopt);
  EXPECT_EQ(responder->fileRequests.size(), 1u);
  // Saying OK and then cancelling the file dialog sets the file to null, whereas cancelling the
  // question, as in the next test, leaves it untouched.
  EXPECT_TRUE(picked.IsNull());
}

TEST_F(ManualReplaceFileTest, CancelLeavesTheFileAsTheCallerSetIt) {
  picked = platform::FolderItem(QStringLiteral("/as/set.mp3"));
  Ask("Cancel");
  EXPECT_TRUE(responder->fileRequests.empty());
  EXPECT_EQ(picked.Path(), "/as/set.mp3");
}

TEST_F(ManualReplaceFileTest, ReturnAsksForTheFileAndEscapeDoesNot) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    auto script = testsupport::ScriptedResponder::Install();
    ManualReplaceFile window(FileReplaceAnswers{nullptr, nullptr, &picked});
    PressKey(window, key);
    EXPECT_FALSE(window.isVisible());
    // Counting the requests shows which button the key pressed: OK opens a file dialog, Cancel
    // opens none.
    EXPECT_EQ(script->fileRequests.size(), key == Qt::Key_Return ? 1u : 0u);
  }
}

class AlertDeletePlaylistTest : public AlertWindowsTest {
 protected:
  void SetUp() override {
    // This override hides the base version, so the alert sound has to be silenced through an
    // explicit call.
    AlertWindowsTest::SetUp();
    // Column 0 holds the name and column 1 a persistent reference to the file. The list has no
    // parent widget, so the unique_ptr alone owns it, and it has to outlive the windows that are
    // given its pointer.
    library = std::make_unique<platform::ListBox>(nullptr, 2);
    for (const char* view : {"All Songs in Library", "All Audio in Library", "All MIDI in Library",
                             "Top 25 Most Played"}) {
      // The four built-in views fill rows 0 to 3 with an empty reference. That puts Gig in row 4
      // and Kept in row 5, the numbers used by the tests below.
      library->AddRow(QStringList{QString::fromLatin1(view), QString()});
    }
    gigFile = testsupport::WriteFile("Playlists/Gig.pls", "#QRVN\n");
    library->AddRow(QStringList{"Gig", platform::MakePersistentReference(platform::FolderItem(gigFile))});
    keptFile = testsupport::WriteFile("Playlists/Kept.pls", "#QRVN\n");
    library->AddRow(QStringList{"Kept", platform::MakePersistentReference(platform::FolderItem(keptFile))});
  }
  std::unique_ptr<platform::ListBox> library;
  QString gigFile;
  QString keptFile;
};

TEST_F(AlertDeletePlaylistTest, DeleteRemovesTheFileAndTheRow) {
  library->SetListIndex(4);
  auto responder = testsupport::ScriptedResponder::Install();
  responder->answers = {"Delete"};
  AlertDeletePlaylist window(library.get());
  EXPECT_EQ(platform::Dialogs::ShowModal(window), QDialog::Accepted);
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].texts,
            QStringList({"Are you sure you want to delete playlist \"Gig\"?", "This action can not be undone."}));
  EXPECT_EQ(responder->shown[0].buttons, QStringList({"Cancel", "Delete"}));
  EXPECT_FALSE(QFileInfo::exists(gigFile));
  EXPECT_TRUE(QFileInfo::exists(keptFile));
  // Six rows less one leaves five, and Kept moves up from row 5 to row 4.
  ASSERT_EQ(library->RowCount(), 5);
  EXPECT_EQ(library->Cell(4, 0), "Kept");
}

TEST_F(AlertDeletePlaylistTest, QuestionIsCompletedWhenTheWindowIsCreated) {
  library->SetListIndex(5);
  AlertDeletePlaylist window(library.get());
  // The selection moves to Gig after the window was built, yet the question still names Kept: the
  // name is read once, in the constructor.
  library->SetListIndex(4);
  EXPECT_EQ(window.StaticText1->text(), "Are you sure you want to delete playlist \"Kept\"?");
}

TEST_F(AlertDeletePlaylistTest, RowWhoseReferenceDoesNotResolveJustDisappears) {
  // The row keeps the reference made in SetUp, which now points to a file that is gone. The
  // garbage row added next holds text that was never a reference.
  QFile::remove(gigFile);
  library->AddRow(QStringList{"Garbage", QStringLiteral("not base64 at all!")});
  // The lower row goes first, so removing it doesn't shift the other. Starting with 4 would move
  // the garbage row from 6 to 5, and 6 would select nothing. Seven rows less two leaves five.
  for (int row : {6, 4}) {
    library->SetListIndex(row);
    auto responder = testsupport::ScriptedResponder::Install();
    responder->answers = {"Delete"};
    AlertDeletePlaylist window(library.get());
    platform::Dialogs::ShowModal(window);
  }
  ASSERT_EQ(library->RowCount(), 5);
  EXPECT_EQ(library->Cell(4, 0), "Kept");
  EXPECT_TRUE(QFileInfo::exists(keptFile));
}

TEST_F(AlertDeletePlaylistTest, ReferenceToAFolderDeletesNothingButTheRow) {
  const QString folder = testsupport::TestHome() + "/Playlists/Folder";
  QDir().mkpath(folder);
  // This reference resolves, but to a directory. Only a file may be deleted from disk, so the row
  // goes (7 - 1 = 6) and the folder stays.
  library->AddRow(QStringList{"Folder", platform::MakePersistentReference(platform::FolderItem(folder))});
  library->SetListIndex(6);
  auto responder = testsupport::ScriptedResponder::Install();
  responder->answers = {"Delete"};
  AlertDeletePlaylist window(library.get());
  platform::Dialogs::ShowModal(window);
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_EQ(library->RowCount(), 6);
}

TEST_F(AlertDeletePlaylistTest, CancelOrNoSelectionChangesNothing) {
  library->SetListIndex(4);
  {
    auto responder = testsupport::ScriptedResponder::Install();
    responder->answers = {"Cancel"};
    AlertDeletePlaylist window(library.get());
    EXPECT_EQ(platform::Dialogs::ShowModal(window), QDialog::Rejected);
  }
  EXPECT_EQ(library->ListIndex(), 4);
  // -1 means that no row is selected. Even a press on Delete must then change neither the list nor
  // the files.
  library->SetListIndex(-1);
  {
    auto responder = testsupport::ScriptedResponder::Install();
    responder->answers = {"Delete"};
    AlertDeletePlaylist window(library.get());
    EXPECT_EQ(window.StaticText1->text(), "Are you sure you want to delete playlist \"\"?");
    platform::Dialogs::ShowModal(window);
  }
  EXPECT_EQ(library->RowCount(), 6);
  EXPECT_TRUE(QFileInfo::exists(gigFile));
}

TEST_F(AlertDeletePlaylistTest, ReturnAndEscapePressCancelEvenWithFocusOnDelete) {
  library->SetListIndex(4);
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    AlertDeletePlaylist window(library.get());
    window.show();
    // In a dialog, Return normally presses the push button that has the focus. Here it has to
    // reach Cancel even from Delete, so a stray key can't remove a playlist.
    window.DeleteButton->setFocus();
    QTest::keyClick(window.DeleteButton, key);
    EXPECT_FALSE(window.isVisible());
    // Rejected shows that the window closed through Cancel, not merely that it is gone.
    EXPECT_EQ(window.result(), QDialog::Rejected);
  }
  EXPECT_EQ(library->RowCount(), 6);
  EXPECT_TRUE(QFileInfo::exists(gigFile));

  // Moving the focus to Delete and pressing Space is the keyboard way to delete.
  AlertDeletePlaylist window(library.get());
  window.show();
  window.DeleteButton->setFocus();
  // Space presses the focused button itself and isn't redirected to Cancel, so this deletes the
  // file and its row, leaving five.
  QTest::keyClick(window.DeleteButton, Qt::Key_Space);
  EXPECT_FALSE(QFileInfo::exists(gigFile));
  EXPECT_EQ(library->RowCount(), 5);
}

}  // namespace

#include "AlertWindowsTest.moc"
