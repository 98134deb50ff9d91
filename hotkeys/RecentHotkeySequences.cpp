#include "hotkeys/RecentHotkeySequences.h"

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/RecentList.h"

namespace {

const QString& Prefix() {
  static const QString prefix = QStringLiteral("RecentHotkeyEvent");
  return prefix;
}

}  // namespace

namespace RecentHotkeySequences {

QString SlotKey(int slot) { return RecentList::SlotKey(Prefix(), slot); }

void TidyRecentHotkey(const platform::FolderItem& file) {
  RecentList::Tidy(Prefix(), file);
  BuildRecentMenu();
}

void BuildRecentMenu() {
  platform::MenuModel& menu = MainMenu::Menu();
  platform::MenuItem* submenu = menu.Find(QStringLiteral("FileOpenRecentPlaylist"));
  if (!submenu) return;
  const bool any = RecentList::Fill(*submenu, Prefix());
  if (Main* app = App()) app->OpenRecentMenuState = any;
  menu.UpdateMenus();
}

platform::FolderItem GetRecentOpenFolderItem(int index) { return RecentList::SlotFile(Prefix(), index + 1); }

}  // namespace RecentHotkeySequences
