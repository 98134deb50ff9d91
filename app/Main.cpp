/*
 * Keeps track of the one application object and holds its helpers for menu states, font sizes and
 * preference folders. The constructor registers the object for App(), which returns null before
 * that and after the object is destroyed. PrefFolderSetup() walks the table of document folders,
 * lets CreatePrefFolder() settle each key and then writes the preferences once.
 */
#include "app/Main.h"

#include <QCoreApplication>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "app/util/SystemFacts.h"
#include "platform/ModuleState.h"
#include "platform/UserFolders.h"

namespace {
Main* g_app = nullptr;
// No application object at start-up; one still alive belongs to whoever made it.
platform::ModuleReset reset("Main", [] { g_app = nullptr; });
}  // namespace

Main* App() { return g_app; }

Main::Main() { g_app = this; }

Main::~Main() {
  // A later object may already have taken the place; it then stays registered.
  if (g_app == this) g_app = nullptr;
}

QString Main::CreateFilename(const platform::FolderItem& item) { return platform::ColonPath(item); }

int Main::ConvertFontSize(int index) {
  static constexpr int points[] = {9, 10, 12, 14, 16, 18, 20, 24, 28, 32, 36, 48, 72};
  // Index 0 gives 9 points and index 12 gives 72; 13 is already out of range and gives 0.
  if (index < 0 || index >= static_cast<int>(std::size(points))) return 0;
  return points[index];
}

// Flags that are in neither list keep their values. Both lists hold addresses, so that the
// assignments reach the members and not copies.
void Main::SetStartMenuStates() {
  for (bool* on : {&NewMenuState, &OpenRecentMenuState, &OpenPlaylistMenuState, &QuitMenuState,
                   &PreferencesMenuState, &AddToPlaylistMenuState, &SupressMidiTracksMenuState,
                   &NewDeviceFileMenuState, &OpenDeviceFileMenuState, &OpenConfigurationMenuState,
                   &SaveConfigurationMenuState, &FullScreenMenuState, &QuorvaneHelpMenuState,
                   &AppleAboutMenuState, &OpenRecentArrayMenuState, &HelpMirrodelMenuState,
                   &EditPreferencesMenuState, &FileMenuMenuState, &EditMenuMenuState, &AudioMenuMenuState,
                   &LyricsMenuMenuState, &LightsMenuMenuState, &HelpMenuMenuState})
    *on = true;
  for (bool* off : {&FileSaveMenuState, &FileSavePlaylistAsMenuState, &RemoveFromPlaylistMenuState,
                    &EditLyricsMenuState, &AddLightshowMenuState, &DeleteLightshowMenuState,
                    &BuildLightshowMenuState})
    *off = false;
}

platform::FolderItem Main::DocumentTreeRoot() {
  return platform::SpecialFolder::Documents().Child(QStringLiteral("Quorvane"));
}

const std::array<std::pair<const char*, const char*>, 12>& Main::DocumentFolders() {
  static const std::array<std::pair<const char*, const char*>, 12> folders = {{
      {"ConfigFolder", "Configuration Files"},
      {"DeviceFolder", "Device Library"},
      {"LightSceneFolder", "Scene Library"},
      {"LightShowFolder", "Lightshows"},
      {"LightChaseFolder", "Light Chases"},
      {"LyricsFolder", "Lyric Files"},
      {"PlaylistFolder", "Playlists"},
      {"MIDIEventsFolder", "MIDI Events"},
      {"MIDISequencesFolder", "MIDI Sequences"},
      {"HotkeyEventsFolder", "Hotkey Events"},
      {"HotkeySequencesFolder", "Hotkey Sequences"},
      {"HelpFolder", "Help"},
  }};
  return folders;
}

void Main::CreatePrefFolder(const QString& key, const QString& childName) {
  // The fallback doubles as a marker: a result equal to it means that the key has no usable folder
  // and may be set. Any other folder the user has chosen is left alone.
  const platform::FolderItem fallback = platform::FolderItem::DefaultFolder();
  const platform::FolderItem root = DocumentTreeRoot();
  if (root.IsNull()) return;
  if (!root.Exists()) root.CreateAsFolder();
  // Also stops when the folder could not be made or a plain file already has its name.
  if (!root.IsFolder()) return;

  const platform::FolderItem current = PrefsStore::GetPrefFolderItem(key, fallback);
  // A key that is missing, names a vanished folder or names the program's
  // own folder counts as unset.
  if (current.Path().compare(fallback.Path(), Qt::CaseInsensitive) != 0) return;
  // For "LyricsFolder" this is Documents/Quorvane/Lyric Files; an existing folder is taken over
  // with its content.
  const platform::FolderItem child = root.Child(childName);
  if (!child.Exists()) child.CreateAsFolder();
  PrefsStore::SetPrefFolderItem(key, child);
}

platform::SaveOutcome Main::PrefFolderSetup() {
  for (const auto& [key, name] : DocumentFolders())
    CreatePrefFolder(QString::fromLatin1(key), QString::fromLatin1(name));
  return PrefsStore::SavePrefs();
}
