// A hotkey that could not be sent is shown in the shared alert, without
// waiting: the show must never stop for it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QMenu>
#include <QWidget>
#include <QtWidgets/qtestsupport_widgets.h>
#include <functional>

#include "engine/ui/SongVolumePopups.h"

#include "hotkeys/HotkeySender.h"
#include "hotkeys/ui/HotkeyEventEditApplications.h"
#include "platform/KeySender.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/RecordingKeySender.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"

TEST(HotkeyMessages, AFailedHotkeyShowsTheSharedAlertWithoutWaitingAndALaterOneRetitlesIt) {
  testsupport::RecordingKeySender keys;
  keys.running = {"Target", "Other"};
  keys.activates = false;
  auto responder = testsupport::ScriptedResponder::Install();

  GlobalMethods::SendHotKeyOSX("Target", "abc", false);
  platform::KeySender::WaitUntilIdle();
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "GeneralAlertBox");
  EXPECT_FALSE(responder->shown[0].modal) << "the show must not wait for the user";
  ASSERT_GE(responder->shown[0].texts.size(), 2);
  EXPECT_EQ(responder->shown[0].texts[0], "The hotkey could not be sent to Target.");
  EXPECT_EQ(responder->shown[0].texts[1], "Target did not come to the front, so no keys were typed.");

  GlobalMethods::SendHotKeyOSX("Other", "x", false);
  platform::KeySender::WaitUntilIdle();
  ASSERT_EQ(responder->shown.size(), 2u);
  EXPECT_EQ(responder->shown[1].window, "GeneralAlertBox");
  EXPECT_EQ(responder->shown[1].texts.value(0), "The hotkey could not be sent to Other.");
}

// A target that is not running: the stage is told in its notice, which takes
// neither the keyboard nor the pedals; the editor in its alert.
TEST(HotkeyMessages, ATargetThatIsNotRunningIsToldInTheStageNoticeOrTheEditorsAlert) {
  testsupport::RecordingKeySender keys;  // nothing runs
  auto responder = testsupport::ScriptedResponder::Install();
  GlobalMethods::SendHotKeyOSX("Absent", "abc", false);
  GlobalMethods::SendHotKeyOSX("Absent", "abc", false, GlobalMethods::HotkeyFiredFrom::Editor);
  platform::KeySender::WaitUntilIdle();
  ASSERT_EQ(responder->shown.size(), 2u);
  EXPECT_EQ(responder->shown[0].window, "StageNotice");
  EXPECT_EQ(responder->shown[1].window, "GeneralAlertBox");
  for (const platform::Dialogs::Shown& shown : responder->shown) {
    EXPECT_FALSE(shown.modal) << "nothing waits for the user";
    EXPECT_EQ(shown.texts.value(0), "The hotkey could not be sent to Absent.");
  }
  EXPECT_EQ(responder->shown[1].texts.value(1),
            "Absent is not running: no window of it is open, so no keys were typed.");
  EXPECT_TRUE(keys.Steps().empty());
}

// Before a hotkey's keys go out, this program's open menus and lists are
// closed (an open one would take every key), the innermost first, and
// nothing in them is chosen.
TEST(HotkeyMessages, AHotkeyClosesThisProgramsOpenMenusAndListsAndChoosesNothingInThem) {
  testsupport::RecordingKeySender keys;
  keys.running = {"Target"};
  QWidget window;
  window.resize(300, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  QStringList chosen;
  QMenu menu;
  QMenu* submenu = menu.addMenu(QStringLiteral("&Ending"));
  for (QMenu* m : {&menu, submenu})
    m->addAction(QStringLiteral("&Stop"), [&chosen, m] { chosen << m->title() + QStringLiteral(" Stop"); });
  auto* combo = new QComboBox(&window);
  combo->addItems({QStringLiteral("Alpha"), QStringLiteral("next")});
  auto* slider = new VolumeSliderPopupWindow(&window);

  const struct {
    const char* name;
    std::function<void()> open;
    std::vector<QWidget*> popups;  // all open, the innermost last
  } cases[] = {
      {"a menu and its submenu",
       [&] {
         menu.popup(window.mapToGlobal(QPoint(10, 10)));
         submenu->popup(window.mapToGlobal(QPoint(120, 10)));
       },
       {&menu, submenu}},
      {"a combo box's list", [&] { combo->showPopup(); }, {combo->view()->window()}},
      {"a slider pop-up", [&] { slider->show(); }, {slider}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    ASSERT_EQ(QApplication::activePopupWidget(), c.popups.back());
    keys.ClearSteps();
    GlobalMethods::SendHotKeyOSX("Target", "<return>", false);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    for (QWidget* popup : c.popups) EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(keys.Steps(), (std::vector<testsupport::RecordingKeySender::Step>{
                                testsupport::RecordingKeySender::Activated("Target"),
                                testsupport::RecordingKeySender::Pressed(0x24)}));
  }
  EXPECT_EQ(chosen, QStringList());
  EXPECT_EQ(combo->currentIndex(), 0);
}

// A modal dialog open when a hotkey fires is cancelled as Escape cancels it,
// and the keys go out; what was typed into it is not taken. One that Escape
// does not close stays open, and the keys go out all the same.
TEST(HotkeyMessages, AHotkeyCancelsAnOpenModalDialogAsEscapeWouldAndItsKeysGoOut) {
  testsupport::RecordingKeySender keys;
  keys.running = {"Target"};
  QWidget window;
  window.resize(300, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  HotkeyTextPrompt prompt(QStringLiteral("GetHotkeyTextAlert"), 305, QStringLiteral("Enter HotKey Text to Send"));
  QFileDialog files(&window, QStringLiteral("Open"));
  files.setOption(QFileDialog::DontUseNativeDialog, true);
  platform::AlertDialog alert(QStringLiteral("OnlyOK"), 300, 100);
  QPushButton* ok = alert.AddButton(QStringLiteral("OK"), 200, 70, [&alert] { alert.accept(); });
  alert.SetDefaultButton(ok);  // no Cancel: Escape does nothing

  const struct {
    const char* name;
    QDialog* dialog;
    std::function<void()> type;  // what the user typed before the hotkey
    bool stays;                  // Escape does not close it
  } cases[] = {
      {"a prompt with Cancel", &prompt, [&] { prompt.EditField1->setText(QStringLiteral("half typed")); }, false},
      {"a file dialog", &files, [] {}, false},
      {"an alert with only OK", &alert, [] {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    keys.ClearSteps();
    bool openWhenFired = false, openAfter = false;
    QTimer::singleShot(0, c.dialog, [&] {
      openWhenFired = QApplication::activeModalWidget() == c.dialog;
      c.type();
      GlobalMethods::SendHotKeyOSX("Target", "<return>", false);
      openAfter = c.dialog->isVisible();
      if (openAfter) c.dialog->done(QDialog::Accepted);  // the user's OK
    });
    const int result = c.dialog->exec();
    EXPECT_TRUE(openWhenFired);
    EXPECT_EQ(openAfter, c.stays);
    EXPECT_EQ(result, c.stays ? int(QDialog::Accepted) : int(QDialog::Rejected));
    EXPECT_EQ(keys.Steps(), (std::vector<testsupport::RecordingKeySender::Step>{
                                testsupport::RecordingKeySender::Activated("Target"),
                                testsupport::RecordingKeySender::Pressed(0x24)}));
  }
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
