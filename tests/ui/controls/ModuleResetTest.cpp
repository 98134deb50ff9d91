// The control modules go back to their start-up state with the one reset
// every test begins with.
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/ModuleState.h"
#include "ui/controls/ClockWindow.h"
#include "ui/controls/DragModule.h"
#include "ui/controls/NextSongWindow.h"
#include "ui/controls/WindowMenuItem.h"
#include "ui/controls/WindowPlacing.h"
#include "tests/support/ModuleResetCheck.h"

namespace {

using testsupport::ModuleCase;

// What the changes made and what stays to be looked at afterwards.
struct Made {
  // A QPointer turns null when its window is destroyed, so the checks can tell a window that was
  // deleted from one that the module merely forgot.
  QPointer<ClockWindow> clock;
  QPointer<NextSongWindow> nextSong;
  std::unique_ptr<QWidget> window;
  QWidget* list = nullptr;  // a list of `window`
  // Declared after the window so that it is destroyed before it.
  std::unique_ptr<WindowMenuItem> entry;
};

// Each case has a name, a step that changes the module and a step that lists what differs from the
// start; an empty list means the start state. The lambdas refer to the caller's Made, which must
// outlive the returned cases.
std::vector<ModuleCase> Cases(Made& made) {
  return {
      {"ClockWindow",
       [&] {
         made.clock = ClockWindow::Shared();
         ClockWindow::Announced = [](bool) {};
       },
       [&] {
         QStringList found;
         if (ClockWindow::Existing()) found << "the window";
         if (made.clock) found << "the window still alive";
         if (ClockWindow::Announced) found << "Announced";
         return found;
       }},
      {"NextSongWindow",
       [&] {
         made.nextSong = NextSongWindow::Shared();
         NextSongWindow::Announced = [](bool) {};
         NextSongWindow::ReadShowState = [] { return NextSongWindow::ShowState(); };
       },
       [&] {
         QStringList found;
         if (NextSongWindow::Existing()) found << "the window";
         if (made.nextSong) found << "the window still alive";
         if (NextSongWindow::Announced) found << "Announced";
         if (NextSongWindow::ReadShowState) found << "ReadShowState";
         return found;
       }},
      {"FloatingDisplayWindow",
       [&] { FloatingDisplayWindow::Owner = []() -> QWidget* { return nullptr; }; },
       [&] { return FloatingDisplayWindow::Owner ? QStringList{"Owner"} : QStringList{}; }},
      {"WindowPlacing",
       [&] {
         // What the function returns does not matter here; the check asks only whether one is set.
         WindowPlacing::MainWindow = [] { return std::optional<WindowPlacing::MainWindowArea>(); };
       },
       [&] { return WindowPlacing::MainWindow ? QStringList{"MainWindow"} : QStringList{}; }},
      {"DragModule",
       [&] {
         made.window = std::make_unique<QWidget>();
         made.list = new QWidget(made.window.get());
         DragModule::SetRowDropTrackingEnabled(made.list, true);
         DragModule::FeedbackFor = [](QWidget*) -> DragModule::DropFeedback* { return nullptr; };
       },
       [&] {
         QStringList found;
         // Before the change there is no list yet, so the pointer is tested first.
         if (made.list && DragModule::RowDropTrackingEnabled(made.list)) found << "a tracked list";
         if (DragModule::FeedbackFor) found << "FeedbackFor";
         return found;
       }},
      {"WindowMenuItem",
       [&] {
         // Uses the window of the DragModule case if it is there and makes one otherwise, so this
         // case does not depend on the order.
         if (!made.window) made.window = std::make_unique<QWidget>();
         made.entry = std::make_unique<WindowMenuItem>(made.window.get());
       },
       [&] {
         // The entry itself is owned by Made and survives the reset; what must be gone is the link
         // that From looks up.
         return made.entry && WindowMenuItem::From(made.entry.get()) ? QStringList{"a bound entry"} : QStringList{};
       }},
  };
}

TEST(ModuleReset, ControlModulesStartFreshAndReturnToTheirStartState) {
  // Declared before the cases, whose lambdas refer to it.
  Made made;
  const std::vector<ModuleCase> cases = Cases(made);
  testsupport::ExpectFreshChangedAndResetBack(cases);
  // The list no longer tracked can be tracked again, as on a fresh start.
  DragModule::SetRowDropTrackingEnabled(made.list, true);
  // The window in Made keeps the list alive through the reset, so this is the very widget that was
  // tracked before. A leftover mark on it would get in the way of tracking it again.
  EXPECT_TRUE(DragModule::RowDropTrackingEnabled(made.list));
}

}  // namespace
