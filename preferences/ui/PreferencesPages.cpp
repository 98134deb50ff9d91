// The six pages of the preferences window.
#include "preferences/ui/FoldersPage.h"
#include "preferences/ui/FontsColorsPage.h"
#include "preferences/ui/GeneralPage.h"
#include "preferences/ui/MidiPage.h"
#include "preferences/ui/PedalMappingPage.h"
#include "preferences/ui/PreferencesWindow.h"
#include "preferences/ui/PrefsPage.h"
#include "preferences/ui/TuningFogPage.h"

namespace PreferencesPages {

// The position in the array is the page number that the window and its toolbar use, so the order
// is fixed. Each page is given the panel as its parent.
std::array<PrefsPage*, PreferencesWindow::kPages> Make(QWidget* panel) {
  return {new GeneralPage(panel), new FoldersPage(panel), new FontsColorsPage(panel),
          new MidiPage(panel),    new TuningFogPage(panel), new PedalMappingPage(panel)};
}

// The window holds its pages only as PrefsPage; for a page of another class the cast gives null
// and nothing is stored.
void StorePendingFolders(PrefsPage& folders) {
  if (auto* page = dynamic_cast<FoldersPage*>(&folders)) page->StorePendingFolders();
}

// A page of another class answers false here.
bool AudioFileFolderChanged(const PrefsPage& folders) {
  const auto* page = dynamic_cast<const FoldersPage*>(&folders);
  return page && page->AudioFileFolderChanged;
}

bool PlaylistFolderChanged(const PrefsPage& folders) {
  const auto* page = dynamic_cast<const FoldersPage*>(&folders);
  return page && page->PlaylistFolderChanged;
}

}  // namespace PreferencesPages
