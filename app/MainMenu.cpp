/*
 * Builds the program's menu tree and hands out the single model that holds it. The first Menu()
 * call creates the model; Fill() then lets BuildMenuBar() append the top-level menus, whose items
 * are made through Add(), and installs the callback that updates the enabled states. A module
 * reset empties and refills the same object instead of making another.
 */
#include "app/MainMenu.h"

#include "app/Main.h"
#include "app/MenuEnabling.h"
#include "platform/ModuleState.h"

namespace MainMenu {

// Turns "Cmd+Shift+S" into Ctrl+Shift+S: the last part is the key, the parts before it are
// modifiers. Empty text, or a longer key name other than Right and Left, gives an empty sequence
// and so no shortcut. The plus sign cannot be a key here, because "Cmd++" splits into an empty
// last part.
QKeySequence Shortcut(const QString& text) {
  if (text.isEmpty()) return {};
  const QStringList parts = text.split(QLatin1Char('+'));
  Qt::KeyboardModifiers modifiers;
  // Stops before the last part, which is the key. An unknown modifier word is dropped without
  // notice, so "Ctrl+N" would become plain N.
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
    const QString& m = parts[i];
    if (m == QLatin1String("Cmd"))
      modifiers |= Qt::ControlModifier;
    else if (m == QLatin1String("Shift"))
      modifiers |= Qt::ShiftModifier;
    else if (m == QLatin1String("Option"))
      modifiers |= Qt::AltModifier;
  }
  const QString& key = parts.last();
  Qt::Key code;
  if (key == QLatin1String("Right"))
    code = Qt::Key_Right;
  else if (key == QLatin1String("Left"))
    code = Qt::Key_Left;
  else if (key.size() == 1)
    // Qt's codes of the Latin-1 keys are their (upper-case) characters.
    code = static_cast<Qt::Key>(key.at(0).toUpper().unicode());
  else
    return {};
  return QKeySequence(QKeyCombination(modifiers, code));
}

namespace {

using platform::MenuItem;
using Kind = platform::MenuItem::Kind;

// Names for the autoEnable argument of Add(), so that the rows below read as a table; the value
// goes into AutoEnable unchanged.
constexpr bool On = true;
constexpr bool Off = false;

// Returns the new item, so that a caller can hang a submenu under it or set further fields.
MenuItem* Add(MenuItem* menu, const QString& name, const QString& caption, const char* shortcut, bool autoEnable,
              Kind kind = Kind::Normal) {
  MenuItem* item = menu->Append(name, caption, Shortcut(QString::fromLatin1(shortcut)));
  item->AutoEnable = autoEnable;
  item->ItemKind = kind;
  return item;
}

void Separator(MenuItem* menu) { menu->AppendSeparator(); }

#define S QStringLiteral

void BuildFileMenu(MenuItem* m) {
  Add(m, S("FileNewPlaylist"), S("&New Playlist"), "Cmd+N", On);
  Add(m, S("FileOpen"), S("&Open Playlist\u2026"), "Cmd+O", Off);
  // The five places below it share the name "OpenRecentMenu" and are told apart by Index, 0 to 4.
  MenuItem* recent = Add(m, S("FileOpenRecentPlaylist"), S("Open &Recent Playlist"), "", On);
  // Empty places for the five recent playlists, until the list is built.
  for (int i = 0; i < 5; ++i) Add(recent, S("OpenRecentMenu"), QString(), "", On)->Index = i;
  Add(m, S("FileSave"), S("&Save Playlist"), "Cmd+S", Off);
  // The ellipsis is part of the item's name as well as of its caption, so a lookup by name must
  // include it.
  Add(m, S("FileSavePlaylistAs\u2026"), S("Save Playlist &As\u2026"), "Cmd+Shift+S", Off);
  Separator(m);
  Add(m, S("FilePrintPlayList"), S("Print Playlist"), "Cmd+P", On);
  Separator(m);
  Add(m, S("FileToggleView"), S("Toggle View"), "Cmd+T", On);
  Separator(m);
  Add(m, S("FileShowNextSong"), S("Show Ne&xt Song"), "Cmd+;", On);
  Add(m, S("FileShowClock"), S("Show Cloc&k"), "Cmd+/", On);
  Separator(m);
  Add(m, S("FileShowButtonStatus"), S("Show Button Status"), "Cmd+Shift+F", On);
  Add(m, S("FileReconnectFootController"), S("Reconnect Foot &Controller"), "Cmd+K", On);
  Separator(m);
  Add(m, S("FileQuit"), S("&Quit"), "Cmd+Q", On, Kind::QuitMenuItem);
}

void BuildEditMenu(MenuItem* m) {
  // A text field with the keyboard answers these six itself.
  const auto field = [](MenuItem* item) { item->FieldCommand = true; };
  field(Add(m, S("EditUndo"), S("&Undo"), "Cmd+Z", On));
  // Shortcut() raises the key to upper case, so the small z gives the same Ctrl+Shift+Z as a
  // capital would.
  field(Add(m, S("EditRedo"), S("Redo"), "Cmd+Shift+z", On));
  Separator(m);
  field(Add(m, S("EditCut"), S("Cu&t"), "Cmd+X", On));
  field(Add(m, S("EditCopy"), S("&Copy"), "Cmd+C", On));
  field(Add(m, S("EditPaste"), S("&Paste"), "Cmd+V", On));
  field(Add(m, S("EditClear"), S("Clea&r"), "", On));
  Separator(m);
  Add(m, S("EditPreferences"), S("&Preferences\u2026"), "Cmd+,", On, Kind::PrefsMenuItem);
}

void BuildAudioMenu(MenuItem* m) {
  Add(m, S("AudioAddToPlaylist"), S("&Add To Playlist\u2026"), "Cmd+A", On);
  Add(m, S("AudioAddFolderToPlayList"), S("Add &Folder To Playlist\u2026"), "Cmd+Shift+A", On);
  Add(m, S("AudioRemoveFromPlaylist"), S("&Remove From Playlist"), "Cmd+Option+A", On);
  Separator(m);
  // An item becomes a submenu by getting items of its own: the six Ending rows hang under this
  // one, not under the Audio menu.
  MenuItem* ending = Add(m, S("AudioEnding"), S("&Ending"), "", On);
  Add(ending, S("EndingStop"), S("&Stop"), "Cmd+Option+1", On);
  Add(ending, S("EndingContinue"), S("&Continue"), "Cmd+Option+2", On);
  Add(ending, S("EndingLoopAndContinue"), S("&Loop And Continue"), "Cmd+Option+3", On);
  Add(ending, S("EndingLoopAndStop"), S("L&oop And Stop"), "Cmd+Option+4", On);
  Add(ending, S("EndingPartialLoopAndContinue"), S("&Partial Loop And Continue"), "Cmd+Option+5", On);
  Add(ending, S("EndingPartialLoopAndStop"), S("Pa&rtial Loop And Stop"), "Cmd+Option+6", On);
  Separator(m);
  Add(m, S("AudioSaveSettingsAsDefault"), S("Save Settings As &Default"), "Cmd+Shift+D", On);
  Separator(m);
  Add(m, S("AudioGetInfo"), S("Get &Info"), "Cmd+I", On);
}

void BuildLyricsMenu(MenuItem* m) {
  Add(m, S("LyricsEditLyrics"), S("&Edit Lyrics\u2026"), "Cmd+R", On);
  Add(m, S("FullScreenMenu"), S("&Full Screen"), "Cmd+F", Off);
  Add(m, S("LyricsSeparateWindow"), S("Lyric Window"), "Cmd+`", On);
  Separator(m);
  Add(m, S("ManualControlMenu"), S("Manual Control"), "", On);
  Add(m, S("LyricsDownMenu"), S("Lyrics Down"), "Cmd+Right", Off);
  Add(m, S("LyricsUpMenu"), S("Lyrics Up"), "Cmd+Left", Off);
  Separator(m);
  Add(m, S("LyricsConvertEmbeddedLyrics"), S("&Convert Embedded Lyrics"), "", On);
  Add(m, S("LyricsConvertlrcFile"), S("&Import .lrc File\u2026"), "", On);
  Separator(m);
  Add(m, S("LyricsBigger"), S("&Bigger"), "Cmd+=", On);
  Add(m, S("LyricsSmaller"), S("&Smaller"), "Cmd+-", On);
}

void BuildMIDIMenu(MenuItem* m) {
  Add(m, S("MIDIAddMIDIEvents"), S("&Add MIDI Sequence\u2026"), "Cmd+B", On);
  Add(m, S("MIDIDeleteMIDIEvents"), S("&Delete MIDI Sequence"), "Cmd+Option+B", On);
  Add(m, S("MIDIBuildMIDIEvents"), S("&Build MIDI Sequence\u2026"), "Cmd+Shift+B", On);
  Separator(m);
  Add(m, S("MIDIImportMIDIEvents"), S("Import MIDI Sequence\u2026"), "Cmd+Option+i", On);
  Separator(m);
  Add(m, S("MIDIRemoveInstruments"), S("Remove &Instruments"), "Cmd+Shift+T", On);
  Separator(m);
  Add(m, S("MIDISendAllNotesOff"), S("&Send All Notes Off"), "Cmd+M", On);
  Add(m, S("MIDIResetMIDIDevices"), S("&Reset MIDI Devices"), "Cmd+Shift+M", On);
  Separator(m);
  Add(m, S("MIDILaunchMIDIControlPanel"), S("&Launch MIDI Control Panel\u2026"), "Cmd+Option+M", On);
}

void BuildLightsMenu(MenuItem* m) {
  Add(m, S("LightsAddLightshow"), S("&Add Light Sequence\u2026"), "Cmd+L", On);
  Add(m, S("LightsDeleteLightshow"), S("&Delete Light Sequence"), "Cmd+Option+L", On);
  Add(m, S("LightsBuildLightshow"), S("&Build Light Sequence\u2026"), "Cmd+Shift+L", On);
  Separator(m);
  Add(m, S("LightsImportMIDITrack"), S("&Import MIDI Track"), "Cmd+Shift+I", On);
  Separator(m);
  Add(m, S("LightsNewDeviceFile"), S("&New Device File\u2026"), "Cmd+D", Off);
  Add(m, S("LightsOpenDeviceFile"), S("&Open Device File\u2026"), "Cmd+J", Off);
  Separator(m);
  Add(m, S("LightsOpenConfig"), S("Open &Configuration\u2026"), "Cmd+G", Off);
  Add(m, S("LightsSaveConfig"), S("&Save Configuration\u2026"), "Cmd+E", Off);
  Separator(m);
  Add(m, S("LightsPerformancePlaybackMode"), S("&Performance Playback Mode"), "Cmd+'", On);
  Separator(m);
  // The doubled backslash is one character in the string, so Shortcut() sees a key of length 1.
  Add(m, S("LightsDefineChase"), S("De&fine Chase"), "Cmd+\\", On);
  Add(m, S("LightsDeleteChase"), S("Dele&te Chase"), "Cmd+]", On);
  Add(m, S("LightsResetChase"), S("&Reset Chase"), "Cmd+[", On);
  Add(m, S("LightsUndoChaseRecord"), S("&Undo Chase Record"), "Cmd+.", On);
}

void BuildHotkeysMenu(MenuItem* m) {
  Add(m, S("HotkeysAddHotKeyEvents"), S("&Add HotKey Sequence\u2026"), "Cmd+Y", Off);
  Add(m, S("HotkeysDeleteHotkeyEvents"), S("&Delete Hotkey Sequence"), "Cmd+Option+Y", Off);
  Add(m, S("HotkeysBuildHotkeyEvents"), S("&Build Hotkey Sequence\u2026"), "Cmd+Shift+Y", Off);
}

void BuildHelpMenu(MenuItem* m) {
  Add(m, S("AppHelp"), S("Quorvane &Help"), "Cmd+?", On);
  Add(m, S("HelpMirrodel"), S("Mirrodel &Web Site"), "Cmd+W", On);
  Add(m, S("HelpLookForUpdates"), S("&Check For Software Updates"), "Cmd+U", On);
  Add(m, S("eListMenu"), S("&Join eList"), "", On);
  Add(m, S("AppleAbout"), S("&About Quorvane"), "", Off, Kind::AppleMenuItem);
}

}  // namespace

// Appends to whatever the model already holds, so a model that is filled again must be cleared
// first.
void BuildMenuBar(platform::MenuModel& model) {
  MenuItem* root = &model.Root();
  BuildFileMenu(Add(root, S("FileMenu"), S("&File"), "", Off));
  BuildEditMenu(Add(root, S("EditMenu"), S("&Edit"), "", Off));
  BuildAudioMenu(Add(root, S("AudioMenu"), S("&Audio"), "", On));
  BuildLyricsMenu(Add(root, S("LyricsMenu"), S("&Lyrics"), "", On));
  BuildMIDIMenu(Add(root, S("MIDIMenu"), S("&MIDI"), "", On));
  // The marked letters differ between the top-level menus: L belongs to Lyrics and H to Help, so
  // Lights marks its g and Hotkeys its k.
  BuildLightsMenu(Add(root, S("LightsMenu"), S("Li&ghts"), "", On));
  BuildHotkeysMenu(Add(root, S("HotkeysMenu"), S("Hot&keys"), "", On));
  BuildHelpMenu(Add(root, S("HelpMenu"), S("&Help"), "", Off));
  // Filled at run time with one entry per open window.
  Add(root, S("WindowMenu"), S("Window"), "", On);
}

#undef S

namespace {

// Shared by the first build and the reset, so that both give the same menus. The front window is
// looked up each time the callback runs, not when the menus are built.
void Fill(platform::MenuModel& model) {
  BuildMenuBar(model);
  model.EnableMenuItems = [] { MenuEnabling::EnableMenuItems(MenuEnabling::FrontWindow()); };
}

// The one model, once built; null until the first Menu().
platform::MenuModel* built = nullptr;

// The menus as they are first built. The model object stays, filled afresh,
// so that the menu bars attached to it keep following it.
platform::ModuleReset reset("MainMenu", [] {
  // There is nothing to restore when the menus were not asked for yet; the first Menu() call will
  // build them.
  if (!built) return;
  built->Clear();
  Fill(*built);
  // Announced last, when the menus are complete again, so that listeners do not read a half-filled
  // model.
  built->Changed();
});

}  // namespace

platform::MenuModel& Menu() {
  // The initialiser runs once, even with several threads, and the model is not deleted, so the
  // reference stays valid until the program ends. Nothing called inside may call Menu() itself,
  // since re-entering a static initialisation is undefined.
  static platform::MenuModel* model = [] {
    auto* m = new platform::MenuModel;
    Fill(*m);
    // The main window's update looks at the page keys held at that moment.
    MenuEnabling::WatchKeys();
    built = m;
    return m;
  }();
  return *model;
}

}  // namespace MainMenu
