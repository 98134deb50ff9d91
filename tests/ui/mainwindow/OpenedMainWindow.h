#pragma once
// A test fixture with a main window as its opening leaves it: open, with its
// two slider pop-ups, known as the playlist editor, and every question
// answered by a scripted responder.
#include <gtest/gtest.h>

#include <memory>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "engine/ui/SongVolumePopups.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/mainwindow/RunWindow.h"

class OpenedMainWindow : public ::testing::Test {
 protected:
  void SetUp() override { OpenMainWindow(); }
  void TearDown() override { delete window; }

  void OpenMainWindow() {
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    responder = testsupport::ScriptedResponder::Install();
    window = new RunWindow;
    window->WindowIsOpen = true;  // as the opening leaves it
    window->VolumeControlWindow = new VolumeSliderPopupWindow(window);
    window->TuningControlWindow = new TunerSliderPopupWindow(window);
    GlobalMethods::PlayListEditor = window;
  }

  Main app;
  RunWindow* window = nullptr;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};
