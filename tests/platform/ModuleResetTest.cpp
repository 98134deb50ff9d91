// The platform modules go back to their start-up state with the one reset
// every test begins with.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "platform/widgets/ContextualMenu.h"
#include "platform/EventGuard.h"
#include "platform/FileErrors.h"
#include "platform/FileWrites.h"
#include "platform/FolderItem.h"
#include "platform/ModuleState.h"
#include "platform/PointerState.h"
#include "platform/PictureRegistry.h"
#include "platform/ScreenCovers.h"
#include "platform/UserFolders.h"
#include "platform/widgets/Window.h"
#include "tests/support/ModuleResetCheck.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::ModuleCase;

// The path is ignored: a reading of exactly 7 KB tells that this probe is still installed.
qint64 SevenKB(const QString&) { return 7; }

// What the changes installed, and what they saw called.
struct Installed {
  int handled = 0;
  int chosen = 0;
  // Kept so that the probe can look at the folder the change had made without asking for a new
  // one.
  platform::FolderItem temporary;
};

// Each entry is a module's name, a change to its state and a probe that lists what it finds of
// that change; an empty list means nothing is left. The lambdas refer to `installed`, so it has to
// outlive both the cases and the handlers they install.
std::vector<ModuleCase> Cases(Installed& installed) {
  return {
      {"platform.EventGuard",
       [&] { platform::SetUnhandledExceptionHandler([&](const QString&, const QString&) { ++installed.handled; }); },
       [&] {
         // The count is compared with its value just before the call, not with 0: an earlier probe
         // may have raised it already. GuardedCall has to stop the exception, or the probe never
         // reaches its return.
         const int before = installed.handled;
         platform::GuardedCall([] { throw std::runtime_error("escaped on purpose"); });
         return installed.handled != before ? QStringList{"the exception handler"} : QStringList{};
       }},
      {"platform.ContextualMenu",
       [&] {
         platform::ContextualMenu::SetChooser([&](QMenu&) -> QAction* {
           ++installed.chosen;
           return nullptr;
         });
       },
       [&] {
         QMenu menu;
         menu.addAction(QStringLiteral("Item"));
         // The real pop-up is closed again as soon as it is up.
         QTimer::singleShot(0, &menu, [&menu] { menu.close(); });
         // With the chooser in place Exec raises the count; otherwise the menu really opens, the
         // timer above closes it and the count stays.
         const int before = installed.chosen;
         platform::ContextualMenu::Exec(menu, QPoint(10, 10));
         return installed.chosen != before ? QStringList{"the chooser"} : QStringList{};
       }},
      {"platform.Pointer", [] { platform::Pointer::Script(QPoint(-12345, -6789), true); },
       [] {
         // The coordinates are far from where a real pointer would rest, so finding them means the
         // script is still in force.
         return platform::Pointer::GlobalPosition() == QPoint(-12345, -6789) ? QStringList{"the scripted pointer"}
                                                                            : QStringList{};
       }},
      {"platform.Window", [] { platform::Window::SetAppQuitting(true); },
       [] { return platform::Window::AppQuitting() ? QStringList{"quitting"} : QStringList{}; }},
      {"platform.UserFolders",
       [&] {
         installed.temporary = platform::SpecialFolder::Temporary();
         platform::SetFreeSpaceProbeForTesting(&SevenKB);
       },
       [&] {
         QStringList found;
         if (!installed.temporary.IsNull() && installed.temporary.Exists()) found << "the temporary folder";
         if (platform::VolumeFreeSizeKB(platform::FolderItem(testsupport::TestHome())) == 7) found << "the probe";
         return found;
       }},
      {"Pictures", [] { Pictures::Get(QStringLiteral("NoSuchPictureAnywhere")); },
       [] { return Pictures::MissingNames(); }},
      {"platform.FileWrites", [] { platform::NoteFileWritten(QStringLiteral("/saved/show.lsh")); },
       [] {
         QStringList found;
         if (platform::FileWriteMark() != 0) found << "the mark";
         if (platform::WrittenSince(0, [](const QString&) { return true; })) found << "a write";
         return found;
       }},
      {"ScreenCovers", [&] { platform::ScreenCovers::Instance().Set(&installed, QRect(0, 500, 800, 100)); },
       [] {
         // The cover set above lies over the bottom 100 of these 600 rows, so the whole rectangle
         // comes back only when it is gone.
         const QRect list(0, 0, 800, 600);
         return platform::ScreenCovers::Instance().InSight(list, 1) == list ? QStringList{}
                                                                            : QStringList{"a cover"};
       }},
      {"platform.FileErrors",
       [] { platform::SetLastFileError(QStringLiteral("No space left on device")); },
       [] { return platform::LastFileError().isEmpty() ? QStringList{} : QStringList{"the last failure"}; }},
  };
}

TEST(ModuleReset, PlatformModulesStartFreshAndReturnToTheirStartState) {
  Installed installed;
  const std::vector<ModuleCase> cases = Cases(installed);
  testsupport::ExpectFreshChangedAndResetBack(cases);
}

TEST(ModuleReset, TheTemporaryFolderIsMadeAgainAfterAReset) {
  const platform::FolderItem first = platform::SpecialFolder::Temporary();
  ASSERT_TRUE(first.Exists());
  // A file inside makes the reset prove that it removes a folder with content, not just an empty
  // one.
  const QString inside = first.Child(QStringLiteral("left over")).Path();
  QFile file(inside);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  platform::ResetAllModules();
  EXPECT_FALSE(QFileInfo::exists(inside));
  const platform::FolderItem second = platform::SpecialFolder::Temporary();
  EXPECT_TRUE(second.Exists());
  // A path remembered from before the reset must not lead into the new folder.
  EXPECT_NE(second.Path(), first.Path());
}

TEST(ModuleReset, DrawnPicturesStayTheSameAndOnlyTheMissingAreForgotten) {
  const QPixmap& drawn = Pictures::Get(QStringLiteral("AppIconWarning"));
  // QPixmap's cache key changes when its contents do. The address alone would not show a picture
  // redrawn in the same object, nor the key one copied elsewhere, so both are compared.
  const qint64 key = drawn.cacheKey();
  Pictures::Get(QStringLiteral("NoSuchPictureAnywhere"));
  platform::ResetAllModules();
  EXPECT_TRUE(Pictures::MissingNames().isEmpty());
  // The same picture, at the same place: references held elsewhere stay good.
  EXPECT_EQ(&Pictures::Get(QStringLiteral("AppIconWarning")), &drawn);
  EXPECT_EQ(drawn.cacheKey(), key);
  // A missing name asked for again is reported again.
  Pictures::Get(QStringLiteral("NoSuchPictureAnywhere"));
  // One entry, not two: the reset emptied the list and only the second request is in it.
  EXPECT_EQ(Pictures::MissingNames(), QStringList{QStringLiteral("NoSuchPictureAnywhere")});
}

}  // namespace
