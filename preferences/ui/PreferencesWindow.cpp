/*
 * Builds a fixed-size window whose toolbar pictures switch between pages stacked on one panel, and
 * brings their settings into the preferences store when it closes. The toolbar table, the buttons
 * and the page array share one index, so a button leads straight to its page. The constructor
 * makes all controls before it calls Event_Open to load them, and a timer marks the window as
 * opened only afterwards. Closing gathers what is still pending, saves it, and then refreshes the
 * MIDI destination and the main window's lists.
 */
#include "preferences/ui/PreferencesWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/SettingsMessages.h"
#include "app/ui/WindowUtilities.h"
#include "engine/PedalCueTables.h"
#include "midi/MIDIPlayer.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/ModuleState.h"
#include "platform/PictureRegistry.h"
#include "platform/Timer.h"
#include "platform/widgets/Window.h"
#include "preferences/ui/PrefsPage.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

struct ToolbarSlot {
  const char* family;
  int left;
  int width;
};
// The buttons lie edge to edge: each left is the previous left plus its width, as in 58 + 89 =
// 147, and the last button ends at 377 + 104 = 481, the content width. The row number is also the
// page number, so the order must match the array that PreferencesPages::Make returns.
constexpr ToolbarSlot kToolbar[PreferencesWindow::kPages] = {
    {"GeneralPref", 0, 58},  {"FilesNFolders", 58, 89}, {"FontsColors", 147, 89},
    {"MIDIToolBar", 236, 52}, {"TuningFog", 288, 89},   {"PedalMapping", 377, 104},
};

QString PictureName(int index, const QString& suffix) { return QString::fromLatin1(kToolbar[index].family) + suffix; }

const QString kNormal;
const QString kPressed = QStringLiteral("Bold");
const QString kSelected = QStringLiteral("Selected");
const QString kSelectedPressed = QStringLiteral("SelectedBold");

// A QPointer turns null by itself when the window is deleted, which is how Shared knows to make a
// new one after a close.
QPointer<PreferencesWindow> shared;
// The shared window is the module's own: a fresh start has none.
platform::ModuleReset reset("PreferencesWindow", [] {
  // Deleting does not run Event_Close, so nothing pending is stored; the destructor takes the
  // window off the Window menu.
  delete shared.data();
  shared = nullptr;
});

// The flags of the menus the preferences window keeps disabled while in front.
std::array<bool Main::*, 12> DisabledMenuFlags() {
  return {&Main::FileMenuMenuState,    &Main::EditMenuMenuState,   &Main::AudioMenuMenuState,
          &Main::MIDIMenuState,        &Main::LyricsMenuMenuState, &Main::LightsMenuMenuState,
          &Main::HotkeyMenuState,      &Main::HelpMenuMenuState,   &Main::QuitMenuState,
          &Main::PreferencesMenuState, &Main::EditPreferencesMenuState, &Main::AppleAboutMenuState};
}

void SetDisabledMenuFlags(bool value) {
  Main* app = App();
  if (!app) return;
  for (bool Main::*flag : DisabledMenuFlags()) app->*flag = value;
  MainMenu::Menu().UpdateMenus();
}

}  // namespace

PreferencesWindow::PreferencesWindow(QWidget* parent) : platform::Window(parent) {
  setAttribute(Qt::WA_DeleteOnClose, true);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint);
  setWindowTitle(QStringLiteral("Preferences"));
  SetContentSize(481, 690);
  SetMinimumContentSize(481, 690);
  SetMaximumContentSize(481, 690);
  QPalette palette = Content()->palette();
  // The colours are fixed, so the text stays black on light grey under a dark system palette too.
  // A child widget paints this background only with the auto-fill set below.
  palette.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xEC));
  palette.setColor(QPalette::WindowText, Qt::black);
  Content()->setPalette(palette);
  Content()->setAutoFillBackground(true);

  for (int i = 0; i < kPages; ++i) {
    auto* button = new platform::Canvas;
    button->setFocusPolicy(Qt::NoFocus);
    button->SetEraseBackground(false);
    button->MouseDown = [this, i](int x, int y) { return ToolbarButton1_MouseDown(i, x, y); };
    button->MouseUp = [this, i](int x, int y) { ToolbarButton1_MouseUp(i, x, y); };
    ToolbarButton1[size_t(i)] = button;
    PlaceControl(button, QStringLiteral("ToolbarButton1"), QRect(kToolbar[i].left, 0, kToolbar[i].width, 57),
                 platform::Anchors::LeftTop());
    // Page 0 starts selected, in step with pageValue_ and with the one page made visible below.
    SetToolbarPicture(i, i == 0 ? kSelected : kNormal);
  }

  PagePanel1 = new QWidget;
  PlaceControl(PagePanel1, QStringLiteral("PagePanel1"), QRect(4, 59, 473, 625), platform::Anchors::LeftTop());
  Pages = PreferencesPages::Make(PagePanel1);
  for (int i = 0; i < kPages; ++i) {
    PrefsPage* page = Pages[size_t(i)];
    page->setGeometry(0, 0, PrefsPage::kWidth, PrefsPage::kHeight);
    page->setVisible(i == 0);
    // The pages get the flag's address rather than its value, so they can see it turn true after
    // loading.
    page->SetOpenedFlag(&ControllerFunctionListSetup);
  }

  StartupTimer = new platform::Timer(this, platform::Timer::ModeSingle, 1);
  StartupTimer->Action = [this] { StartupTimer_Action(); };
  ControllerFListSetupTimer = new platform::Timer(this, platform::Timer::ModeSingle, 1);
  ControllerFListSetupTimer->Action = [this] { ControllerFListSetupTimer_Action(); };

  // Called last because loading needs the pages in place. The 1 ms timer fires only once control
  // is back in the event loop, so the controls take their stored values while
  // ControllerFunctionListSetup is still false.
  Event_Open();
}

PreferencesWindow::~PreferencesWindow() {
  // A window destroyed without closing still leaves the Window menu.
  if (!closed_) GlobalMethods::RemoveFromWindowMenu(this);
}

PreferencesWindow* PreferencesWindow::Shared() {
  if (!shared) {
    // Centred over the window that was in front when it opened.
    QWidget* front = QApplication::activeWindow();
    if (!front) front = GlobalMethods::PlayListEditor.data();
    shared = new PreferencesWindow;
    if (front) {
      const QRect over = front->frameGeometry();
      // Moved before it is shown, so it does not appear elsewhere and jump. With the centre at x =
      // 800 and a width of 481, the left edge is 800 - 240 = 560.
      shared->move(over.center() - QPoint(shared->width() / 2, shared->height() / 2));
    }
    shared->show();
  }
  return shared;
}

void PreferencesWindow::keyPressEvent(QKeyEvent* event) {
  // Only a bare Escape closes; Shift+Escape goes on to the base class like other keys.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    close();
    return;
  }
  platform::Window::keyPressEvent(event);
}

// --- pages and toolbar -------------------------------------------------------------

void PreferencesWindow::SetToolbarPicture(int index, const QString& suffix) {
  const QString name = PictureName(index, suffix);
  // A picture that cannot be had leaves the button bare; switching still works.
  ToolbarButton1[size_t(index)]->SetBackdrop(Pictures::Has(name) ? Pictures::Get(name) : QPixmap());
}

// Tells a button's state from the picture it carries, as no flag records it. Cache keys match only
// while both pixmaps share the same data, so this relies on the registry handing out the same
// picture for the same name. A missing picture gives false.
bool PreferencesWindow::ShowsPicture(int index, const QString& suffix) const {
  const QString name = PictureName(index, suffix);
  const QPixmap& shown = ToolbarButton1[size_t(index)]->Backdrop();
  return Pictures::Has(name) && !shown.isNull() && shown.cacheKey() == Pictures::Get(name).cacheKey();
}

// Numbers outside 0 to 5 change nothing. Setting the pictures of all the buttons also clears the
// pressed look of the one just released.
void PreferencesWindow::ShowPage(int value) {
  if (value < 0 || value >= kPages) return;
  for (int i = 0; i < kPages; ++i) SetToolbarPicture(i, i == value ? kSelected : kNormal);
  pageValue_ = value;
  for (int i = 0; i < kPages; ++i) Pages[size_t(i)]->setVisible(i == value);
}

// The pressed picture keeps whether the page was selected, so that a release outside the button
// can restore it: Selected turns to SelectedBold and back to Selected.
bool PreferencesWindow::ToolbarButton1_MouseDown(int index, int, int) {
  SetToolbarPicture(index, ShowsPicture(index, kSelected) ? kSelectedPressed : kPressed);
  MouseDownToolItem = index;
  return true;
}

void PreferencesWindow::ToolbarButton1_MouseUp(int index, int x, int y) {
  const QWidget* button = ToolbarButton1[size_t(index)];
  // The comparisons are strict: on the 58 pixel wide General button x from 1 to 57 counts as
  // inside, while 0 or 58 cancels the press.
  if (x > 0 && x < button->width() && y > 0 && y < button->height()) {
    ShowPage(index);
    return;
  }
  const int pressed = MouseDownToolItem;
  SetToolbarPicture(pressed, ShowsPicture(pressed, kSelectedPressed) ? kSelected : kNormal);
}

void PreferencesWindow::ControllerFListSetupTimer_Action() { ControllerFunctionListSetup = true; }

// --- life cycle ------------------------------------------------------------------------

void PreferencesWindow::Event_Open() {
  // Every page loads now rather than when first shown, because the closing also stores from pages
  // the user never visited.
  for (PrefsPage* page : Pages) page->Load();
  GlobalMethods::AddToWindowMenu(this);
}

// Runs at each return to the front, so the menus are disabled again after a switch to another
// window. The early return below spares only the timers; the menus are disabled during a show too.
void PreferencesWindow::Event_Activate() {
  SetDisabledMenuFlags(false);
  // The show's loop and light sender keep running while a song plays: the
  // preferences must never stall a show.
  RunWindow* main = GlobalMethods::PlayListEditor;
  if (!main || main->ShowIsRunning) return;
  if (main->MainEventLoop) main->MainEventLoop->SetMode(platform::Timer::ModeOff);
  if (main->LightshowSender) main->LightshowSender->SetMode(platform::Timer::ModeOff);
}

void PreferencesWindow::Event_Deactivate() { SetDisabledMenuFlags(true); }

void PreferencesWindow::Event_EnableMenuItems() {
  Main* app = App();
  if (!app) return;
  platform::MenuModel& menu = MainMenu::Menu();
  const std::pair<const char*, bool> items[] = {
      {"FileMenu", app->FileMenuMenuState},       {"EditMenu", app->EditMenuMenuState},
      {"AudioMenu", app->AudioMenuMenuState},     {"MIDIMenu", app->MIDIMenuState},
      {"LyricsMenu", app->LyricsMenuMenuState},   {"LightsMenu", app->LightsMenuMenuState},
      {"HotkeysMenu", app->HotkeyMenuState},      {"HelpMenu", app->HelpMenuMenuState},
      {"FileQuit", app->QuitMenuState},           {"EditPreferences", app->EditPreferencesMenuState},
      {"AppleAbout", app->AppleAboutMenuState},
  };
  for (const auto& [name, enabled] : items)
    menu.SetEnabled(QString::fromLatin1(name), enabled);
}

void PreferencesWindow::mousePressEvent(QMouseEvent* event) { event->accept(); }

// The order matters: the pages' values and the pedal cues must be in the store before it is saved.
// closed_ keeps the destructor from taking the window off the Window menu a second time.
void PreferencesWindow::Event_Close() {
  closed_ = true;
  // Step 1: the folders chosen on the Files & Folders page.
  PreferencesPages::StorePendingFolders(*Pages[1]);
  // Step 2: the controls the pages store only now, in the closing's order.
  for (int page : {2, 3, 4}) Pages[size_t(page)]->StoreOnClose();
  // Step 3: the foot pedals' cues.
  StorePedalCues();
  // While the program quits, its own last write of the settings tells.
  // While a show plays, a worker writes them and a failure is told on the
  // stage: the show's thread touches no file.
  const RunWindow* main = GlobalMethods::PlayListEditor;
  if (main && main->ShowIsRunning && !platform::Window::AppQuitting()) {
    // The answer can come after this window is deleted, so the callback captures nothing and looks
    // up the main window again. If the show has ended by then, the ordinary message replaces the
    // stage notice.
    PrefsStore::SavePrefsOffThread([](const platform::SaveOutcome& saved) {
      const RunWindow* w = GlobalMethods::PlayListEditor;
      if (saved.IsFailed() && w && w->ShowIsRunning) {
        const SettingsMessages::Texts texts = SettingsMessages::NotSavedTexts(saved, SettingsMessages::Moment::Preferences);
        ShowStageNotice(NoticeCause::Settings, texts.text, texts.detail);
      } else {
        SettingsMessages::TellNotSaved(saved, SettingsMessages::Moment::Preferences);
      }
    });
  } else {
    const platform::SaveOutcome saved = PrefsStore::SavePrefs();
    if (!platform::Window::AppQuitting()) SettingsMessages::TellNotSaved(saved, SettingsMessages::Moment::Preferences);
  }
  MIDIPlayer::SetMIDIFileDestination();
  UpdatePlayList();
  UpdatePlayListLibrary();
  GlobalMethods::RemoveFromWindowMenu(this);
}

// Copies the pedal tables into the store; Event_Close saves the store afterwards. Slots, channels
// and fields count from 1 in both tables and keys, so entry 0 of a table is not stored.
void PreferencesWindow::StorePedalCues() {
  const GlobalMethods::PedalCueTables& cues = GlobalMethods::PedalCues();
  using GlobalMethods::PedalKey;
  for (int n = 1; n <= GlobalMethods::kPedalSlots; ++n) {
    for (int c = 1; c <= GlobalMethods::kPedalSceneChannels; ++c) {
      PrefsStore::SetPrefString(PedalKey("LightScene", n, c), cues.LightScene[size_t(n)][size_t(c)]);
      PrefsStore::SetPrefString(PedalKey("LightSceneSpeed", n, c), cues.LightSceneSpeed[size_t(n)][size_t(c)]);
    }
    PrefsStore::SetPrefFolderItem(PedalKey("LightSceneFile", n), cues.LightSceneFile[size_t(n)]);
  }
  for (int n = 1; n <= GlobalMethods::kPedalSlots; ++n) {
    PrefsStore::SetPrefString(PedalKey("HotKeyWindow", n), cues.HotKeyWindow[size_t(n)]);
    PrefsStore::SetPrefString(PedalKey("HotKey", n), cues.Hotkey[size_t(n)]);
    PrefsStore::SetPrefBoolean(PedalKey("HotKeyReturn", n), cues.HotkeyReturn[size_t(n)]);
    PrefsStore::SetPrefString(PedalKey("HotKeyWName", n), cues.HotkeyWName[size_t(n)]);
    PrefsStore::SetPrefFolderItem(PedalKey("HotkeyEventFile", n), cues.HotkeyEventFile[size_t(n)]);
  }
  for (int n = 1; n <= GlobalMethods::kPedalSlots; ++n) {
    for (int k = 1; k <= GlobalMethods::kPedalMIDIFields; ++k)
      PrefsStore::SetPrefString(PedalKey("MIDIPedal", n, k), cues.MIDIEventPedal[size_t(n)][size_t(k)]);
    PrefsStore::SetPrefFolderItem(PedalKey("MIDIEventFile", n), cues.MIDIEventFile[size_t(n)]);
  }
}

// Builds the play list again only if the audio folder changed and the library list stands on one
// of rows 0 to 3; another row, such as 4, leaves the play list alone.
void PreferencesWindow::UpdatePlayList() {
  if (!PreferencesPages::AudioFileFolderChanged(*Pages[1])) return;
  RunWindow* main = GlobalMethods::PlayListEditor;
  if (!main || !main->PlayListLibraryList) return;
  switch (main->PlayListLibraryList->ListIndex()) {
    case 0: main->AddEntireLibraryToPlayList(); break;
    case 1: main->AddAllAudioFilesToPlaylist(); break;
    case 2: main->AddAllMIDIFilesToPlaylist(); break;
    case 3: main->AddTop25FilesToPlaylist(); break;
    default: break;
  }
}

// Runs after UpdatePlayList, which reads the selected row of the library list: filling the list
// again first could lose that row.
void PreferencesWindow::UpdatePlayListLibrary() {
  if (!PreferencesPages::PlaylistFolderChanged(*Pages[1])) return;
  RunWindow* main = GlobalMethods::PlayListEditor;
  if (main) main->FillPlayListLibrary();
}
