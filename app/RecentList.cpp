#include "app/RecentList.h"

#include <QDir>
#include <QFileInfo>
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

namespace {

const QString& PlaylistPrefix() {
  static const QString prefix = QStringLiteral("RecentFile");
  return prefix;
}

// What an empty slot holds and what every read of a slot falls back to.
platform::FolderItem Fallback() { return platform::FolderItem::DefaultFolder(); }

// A slot or a candidate counts only when it names an existing file.
bool IsFile(const platform::FolderItem& item) { return !item.IsNull() && item.Exists() && !item.IsFolder(); }

// The path that names one file however it was spelled: links and "." or ".."
// resolved. Letter case is kept, as the file system tells names apart by it.
// A file that is gone keeps its cleaned absolute path; none gives "".
QString CanonicalPath(const platform::FolderItem& item) {
  if (item.IsNull()) return {};
  const QFileInfo info(item.Path());
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}  // namespace

namespace RecentList {

QString SlotKey(int slot) { return SlotKey(PlaylistPrefix(), slot); }

QString SlotKey(const QString& prefix, int slot) { return prefix + QString::number(slot); }

platform::FolderItem SlotFile(const QString& prefix, int slot) {
  if (slot < 1 || slot > SlotCount) return {};
  const platform::FolderItem file = PrefsStore::GetPrefFolderItem(SlotKey(prefix, slot), Fallback());
  return IsFile(file) ? file : platform::FolderItem();
}

platform::SaveOutcome Tidy(const QString& prefix, const platform::FolderItem& file) {
  const platform::FolderItem fallback = Fallback();

  // The new file, then the five slots in their order.
  std::array<platform::FolderItem, SlotCount + 1> candidates;
  candidates[0] = file;
  for (int k = 1; k <= SlotCount; ++k) candidates[k] = PrefsStore::GetPrefFolderItem(SlotKey(prefix, k), fallback);

  // Older copies of the new file give way to it.
  const QString newPath = CanonicalPath(candidates[0]);
  for (int k = 1; k <= SlotCount; ++k)
    if (CanonicalPath(candidates[k]) == newPath) candidates[k] = fallback;

  // The files that remain move up without gaps; a sixth falls off the end.
  std::vector<platform::FolderItem> kept;
  for (const platform::FolderItem& c : candidates)
    if (IsFile(c)) kept.push_back(c);
  for (int k = 1; k <= SlotCount; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    PrefsStore::SetPrefFolderItem(SlotKey(prefix, k), i < kept.size() ? kept[i] : fallback);
  }

  return PrefsStore::SavePrefs();
}

Slots Found(const QString& prefix) {
  Slots found;
  for (int k = 1; k <= SlotCount; ++k) {
    found.texts << PrefsStore::GetPrefString(SlotKey(prefix, k), QString());
    found.files[static_cast<size_t>(k - 1)] = SlotFile(prefix, k);
  }
  return found;
}

bool Fill(platform::MenuItem& submenu, const QString& prefix) { return Fill(submenu, Found(prefix)); }

bool Fill(platform::MenuItem& submenu, const Slots& found) {
  // Also takes away the empty places of start-up and another window's items.
  submenu.RemoveAll();
  for (int k = 1; k <= SlotCount; ++k) {
    const platform::FolderItem& file = found.files[static_cast<size_t>(k - 1)];
    if (file.IsNull()) continue;
    auto item = std::make_unique<OpenRecentMenu>();
    // A "&" in the name is shown, not taken as the access key.
    item->Caption = GlobalMethods::StripAmpersand(file.Name());
    // The key and the index follow the slot, not the place in the submenu.
    item->Shortcut = QKeySequence(QKeyCombination(Qt::ControlModifier, static_cast<Qt::Key>(Qt::Key_0 + k)));
    item->AutoEnable = true;
    item->Index = k - 1;
    submenu.Append(std::move(item));
  }
  return submenu.Count() > 0;
}

bool Unchanged(const Slots& found, const QString& prefix) {
  if (found.texts.size() != SlotCount) return false;
  for (int k = 1; k <= SlotCount; ++k)
    if (PrefsStore::GetPrefString(SlotKey(prefix, k), QString()) != found.texts[k - 1]) return false;
  return true;
}

}  // namespace RecentList

platform::SaveOutcome Main::TidyRecentList(const platform::FolderItem& file) {
  const platform::SaveOutcome saved = RecentList::Tidy(PlaylistPrefix(), file);
  // Looked for again, also when the slots read as before.
  RecentPlaylists = {};
  BuildOpenRecentMenu();
  return saved;
}

void Main::BuildOpenRecentMenu() {
  platform::MenuModel& menu = MainMenu::Menu();
  platform::MenuItem* submenu = menu.Find(QStringLiteral("FileOpenRecentPlaylist"));
  if (!submenu) return;
  // The files are looked for when the list has changed, not at every rebuild:
  // a rebuild comes with every menu update, also at the end of a show, whose
  // thread does not go to the disk.
  if (!RecentList::Unchanged(RecentPlaylists, PlaylistPrefix())) RecentPlaylists = RecentList::Found(PlaylistPrefix());
  OpenRecentMenuState = RecentList::Fill(*submenu, RecentPlaylists);
  menu.UpdateMenus();
}
