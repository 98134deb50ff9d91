// The six pages of the preferences window.
#include "preferences/FoldersPage.h"
#include "preferences/FontsColorsPage.h"
#include "preferences/GeneralPage.h"
#include "preferences/MidiPage.h"
#include "preferences/PedalMappingPage.h"
#include "preferences/PreferencesWindow.h"
#include "preferences/PrefsPage.h"
#include "preferences/TuningFogPage.h"

namespace PreferencesPages {

// The position in the array is the page's number: PedalMappingPage, whose kPageValue is 5, stands
// at index 5. Each page is created with `panel` as its parent.
std::array<PrefsPage*, PreferencesWindow::kPages> Make(QWidget* panel) {
  return {new GeneralPage(panel), new FoldersPage(panel), new FontsColorsPage(panel),
          new MidiPage(panel),    new TuningFogPage(panel), new PedalMappingPage(panel)};
}

// The cast gives null for a page of another class, and then nothing is stored.
void StorePendingFolders(PrefsPage& folders) {
  if (auto* page = dynamic_cast<FoldersPage*>(&folders)) page->StorePendingFolders();
}

// False as well when the page is not a FoldersPage.
bool AudioFileFolderChanged(const PrefsPage& folders) {
  const auto* page = dynamic_cast<const FoldersPage*>(&folders);
  return page && page->AudioFileFolderChanged;
}

// Reads the flag ChooseAndHold sets for the playlist row.
bool PlaylistFolderChanged(const PrefsPage& folders) {
  const auto* page = dynamic_cast<const FoldersPage*>(&folders);
  return page && page->PlaylistFolderChanged;
}

}  // namespace PreferencesPages
