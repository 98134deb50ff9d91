// Save Device of a device editor opened from the main window's Lights menu,
// pressed as a user presses it: a device with nothing described is not saved
// without a word.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <QtWidgets/qtestsupport_widgets.h>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "lighting/ui/DeviceEditor.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/mainwindow/OpenedEditors.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"

namespace {

using namespace openededitors;

// Save Device with nothing described: by a click, then by Return, the alert
// every save failure shows says why; no name is asked for and the editor
// stays open. With a value described the click saves it, and nothing more is
// said.
void SaveDeviceRefusesAnEmptyDevice(RunWindow& window, testsupport::ScriptedResponder& responder) {
  const platform::FolderItem devices(QDir(testsupport::TestHome()).filePath(QStringLiteral("Devices")));
  ASSERT_TRUE(devices.CreateAsFolder());
  PrefsStore::SetPrefFolderItem(QStringLiteral("DeviceFolder"), devices);
  window.LightsNewDeviceFile_Action();
  QPointer<DeviceEditor> editor = GlobalMethods::devicewin.data();
  ASSERT_TRUE(editor);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
  editor->activateWindow();
  (void)QTest::qWaitForWindowActive(editor);  // offscreen no window becomes active
  editor->PopupMenu1->setCurrentIndex(1);  // MIDI Note

  const QStringList refusal{QStringLiteral("Could not save the device file."),
                            QStringLiteral("The device has no values: give at least one value a description, "
                                           "then save it.")};
  const struct {
    const char* how;
    std::function<void()> press;
  } presses[] = {
      {"a click on Save Device", [&] { QTest::mouseClick(editor->PushButton2, Qt::LeftButton); }},
      {"Return", [&] { QTest::keyClick(editor, Qt::Key_Return); }},
  };
  for (const auto& p : presses) {
    SCOPED_TRACE(p.how);
    responder.shown.clear();
    responder.fileRequests.clear();
    p.press();
    QApplication::processEvents();
    ASSERT_EQ(responder.shown.size(), 1u);
    EXPECT_EQ(responder.shown[0].window, "GeneralAlertBox");
    EXPECT_EQ(responder.shown[0].texts, refusal);
    EXPECT_TRUE(responder.fileRequests.empty());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(devices.Children().empty());
  }

  responder.shown.clear();
  editor->ListBox2->SetCell(127, 1, QStringLiteral("Flash"));
  responder.files.push_back(QDir(devices.Path()).filePath(QStringLiteral("Strobe")));
  QTest::mouseClick(editor->PushButton2, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(responder.shown.empty());
  EXPECT_EQ(testsupport::ReadFile(QDir(devices.Path()).filePath(QStringLiteral("Strobe.dmx"))),
            QByteArray("0\rFlash\t127N\r"));
  EXPECT_FALSE(editor && editor->isVisible());
}

class DeviceEditorSave : public EditorsBesideTheMainWindow {};

}  // namespace

TEST_F(DeviceEditorSave, SaveDeviceRefusesADeviceWithNothingDescribed) {
  SaveDeviceRefusesAnEmptyDevice(*window, *responder);
}

TEST_F(EditorsUnderWindowManager, SaveDeviceRefusesADeviceWithNothingDescribed) {
  ASSERT_TRUE(ShowMaximisedInFront(*window));
  SaveDeviceRefusesAnEmptyDevice(*window, *responder);
}
