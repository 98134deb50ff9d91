#include "app/RecentList.h"

#include <array>
#include <vector>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/util/TextRoutines.h"

OpenRecentMenu::OpenRecentMenu() : platform::MenuItem(QStringLiteral("OpenRecentMenu"), QString()) {
  AutoEnable = true;
  Index = 4;
}

namespace RecentList {

QString SlotKey(int slot) { return QStringLiteral("RecentFile%1").arg(slot); }

}  // namespace RecentList

namespace {

// What an empty slot holds and what every read of a slot falls back to.
platform::FolderItem Fallback() { return platform::FolderItem::DefaultFolder(); }

// A slot or a candidate counts only when it names an existing file.
bool IsFile(const platform::FolderItem& item) { return !item.IsNull() && item.Exists() && !item.IsFolder(); }

}  // namespace

void Main::TidyRecentList(const platform::FolderItem& file) {
  using RecentList::SlotCount;
  using RecentList::SlotKey;
  const platform::FolderItem fallback = Fallback();

  // The new file, then the five slots in their order.
  std::array<platform::FolderItem, SlotCount + 1> candidates;
  candidates[0] = file;
  for (int k = 1; k <= SlotCount; ++k) candidates[k] = PrefsStore::GetPrefFolderItem(SlotKey(k), fallback);

  // Older copies of the new file give way to it.
  const QString newPath = CreateFilename(candidates[0]);
  for (int k = 1; k <= SlotCount; ++k)
    if (CreateFilename(candidates[k]).compare(newPath, Qt::CaseInsensitive) == 0) candidates[k] = fallback;

  // The files that remain move up without gaps; a sixth falls off the end.
  std::vector<platform::FolderItem> kept;
  for (const platform::FolderItem& c : candidates)
    if (IsFile(c)) kept.push_back(c);
  for (int k = 1; k <= SlotCount; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    PrefsStore::SetPrefFolderItem(SlotKey(k), i < kept.size() ? kept[i] : fallback);
  }

  PrefsStore::WritePrefsFile();
  BuildOpenRecentMenu();
}

void Main::BuildOpenRecentMenu() {
  platform::MenuModel& menu = MainMenu::Menu();
  platform::MenuItem* submenu = menu.Find(QStringLiteral("FileOpenRecentPlaylist"));
  if (!submenu) return;
  // Also takes away the empty places of start-up and an editor's items.
  submenu->RemoveAll();

  const platform::FolderItem fallback = Fallback();
  for (int k = 1; k <= RecentList::SlotCount; ++k) {
    const platform::FolderItem file = PrefsStore::GetPrefFolderItem(RecentList::SlotKey(k), fallback);
    if (!IsFile(file)) continue;
    auto item = std::make_unique<OpenRecentMenu>();
    // A "&" in the name is shown, not taken as the access key.
    item->Caption = GlobalMethods::StripAmpersand(file.Name());
    // The key and the index follow the slot, not the place in the submenu.
    item->Shortcut = QKeySequence(QKeyCombination(Qt::ControlModifier, static_cast<Qt::Key>(Qt::Key_0 + k)));
    item->AutoEnable = true;
    item->Index = k - 1;
    submenu->Append(std::move(item));
  }
  OpenRecentMenuState = submenu->Count() > 0;
  menu.UpdateMenus();
}
