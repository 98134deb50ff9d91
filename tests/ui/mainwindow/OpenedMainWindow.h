#pragma once
// A test fixture with a main window as its opening leaves it: open, with its
// two slider pop-ups, known as the playlist editor, and every question
// answered by a scripted responder.
#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <memory>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "engine/ui/SongVolumePopups.h"
#include "platform/widgets/Canvas.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/mainwindow/RunWindow.h"

// The main window's frame from its top down to the foot of its transport
// (title bar, menus and header), on the screen: what new windows keep clear of.
inline QRect MenusAndTransport(const RunWindow& window) {
  const QWidget* header = window.HeaderControlsBackground;
  const QRect frame = window.frameGeometry();
  return QRect(frame.topLeft(), QPoint(frame.right(), header->mapToGlobal(QPoint(0, header->height() - 1)).y()));
}

// Under a window manager: the main window maximised and in front, its frame
// settled; false when it never got there.
inline bool ShowMaximisedInFront(RunWindow& window) {
  window.showMaximized();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) return false;
  QTest::qWait(300);  // the maximised frame settles
  return true;
}

// A main window as the opening leaves it, made after the preferences file
// and a scripted responder (put into `responder`) are in place.
inline RunWindow* NewOpenedMainWindow(std::shared_ptr<testsupport::ScriptedResponder>& responder) {
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  responder = testsupport::ScriptedResponder::Install();
  auto* window = new RunWindow;
  window->WindowIsOpen = true;  // as the opening leaves it
  window->VolumeControlWindow = new VolumeSliderPopupWindow(window);
  window->TuningControlWindow = new TunerSliderPopupWindow(window);
  GlobalMethods::PlayListEditor = window;
  return window;
}

class OpenedMainWindow : public ::testing::Test {
 protected:
  void SetUp() override { OpenMainWindow(); }
  void TearDown() override { delete window; }

  void OpenMainWindow() { window = NewOpenedMainWindow(responder); }

  Main app;
  RunWindow* window = nullptr;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};
