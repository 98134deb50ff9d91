#include "lyrics/ui/LyricDisplayWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QWindow>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/ui/MainEvents.h"
#include "app/MainMenu.h"
#include "app/MenuEnabling.h"
#include "app/PrefsStore.h"
#include "app/ui/WindowUtilities.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricWindowPlacement.h"
#include "lyrics/ui/LyricFields.h"
#include "platform/ModuleState.h"
#include "platform/widgets/RichTextField.h"
#include "ui/controls/StageWindows.h"
#include "ui/controls/WindowPlacing.h"
#include "ui/mainwindow/RunWindow.h"

namespace {
const QString kFrameKey = QStringLiteral("LyricDisplayWindow");
}

LyricDisplayWindow::LyricDisplayWindow(QWidget* parent) : platform::Window(parent) {
  setAttribute(Qt::WA_DeleteOnClose, true);
  // The keyboard stays with the main window: the pedal and the shortcuts of
  // the show must not land here when the window opens or is clicked.
  setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  setFocusPolicy(Qt::NoFocus);
  // On X11 only a tool (or dialog) window is made transient for the main
  // window, which is what keeps it above the main window.
  setWindowFlag(Qt::Tool, true);
  // Above another application while that is in front, as on stage it must be.
  StageWindows::Mark(this);
  setWindowTitle(QStringLiteral("Lyric Display"));
  SetContentSize(DesignWidth, DesignHeight);
  SetMinimumContentSize(350, 250);
  SetMaximumContentSize(32000, 32000);

  LyricDisplay = new platform::RichTextField;
  PlaceControl(LyricDisplay, QStringLiteral("LyricDisplay"), QRect(0, 0, DesignWidth, DesignHeight),
               platform::Anchors::All());
  LyricDisplay->setReadOnly(true);
  // After setReadOnly, which would make the text selectable again.
  LyricDisplay->setTextInteractionFlags(Qt::NoTextInteraction);
  LyricDisplay->viewport()->setCursor(Qt::ArrowCursor);
  // Reading a lyric in pushes the field's own cursor to the end of the text,
  // and the view follows it: put it back at the start, so that a lyric longer
  // than the window shows its first lines, not its last.
  connect(LyricDisplay, &QTextEdit::cursorPositionChanged, this, [this] {
    const QTextCursor cursor = LyricDisplay->textCursor();
    if (cursor.position() != 0 || cursor.hasSelection())
      LyricDisplay->setTextCursor(QTextCursor(LyricDisplay->document()));
  });
  LyricDisplay->setFocusPolicy(Qt::NoFocus);
  LyricDisplay->setAcceptDrops(false);
  LyricDisplay->setTabChangesFocus(true);
  // A display, not a document to read through: what does not fit is cut off
  // rather than framed by scroll bars on the projector.
  LyricDisplay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  LyricDisplay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  LyricDisplay->setFrameShape(QFrame::Box);
  LyricDisplay->setFrameShadow(QFrame::Plain);
  QPalette colours = LyricDisplay->palette();
  colours.setColor(QPalette::WindowText, Qt::black);  // the border
  LyricDisplay->setPalette(colours);
  LyricDisplay->SetDefaultFont(QStringLiteral("Arial"), 12);
  LyricDisplay->SetDefaultTextColor(Qt::black);
  LyricDisplay->SetPageBackgroundColor(Qt::black);
  QTextOption option = LyricDisplay->document()->defaultTextOption();
  option.setTabStopDistance(0.5 * LyricDisplay->logicalDpiX());
  LyricDisplay->document()->setDefaultTextOption(option);
  LyricDisplay->Open = [this] { LyricDisplay_Open(); };
  LyricDisplay->MouseDown = [this](int x, int y) { return LyricDisplay_MouseDown(x, y); };
  LyricDisplay->RaiseOpen();

  Event_Open();
  show();
}

void LyricDisplayWindow::LyricDisplay_Open() {
  LyricDisplays::StyleLyricField(*LyricDisplay);
  // The stored lyric is scaled here, once: CurrentLyric never holds the
  // full-screen copy, even while the main window shows its lyrics full screen.
  RunWindow* main = GlobalMethods::PlayListEditor;
  const QString lyric = main ? main->CurrentLyric : QString();
  LyricDisplay->DeleteAll();
  LyricDisplays::ShowLyric(*LyricDisplay, LyricDisplays::DisplayText(lyric, true));
  LyricDisplay->Resize();
  LyricDisplays::FitLyricToField(*LyricDisplay);
}

bool LyricDisplayWindow::LyricDisplay_MouseDown(int, int) { return true; }

void LyricDisplayWindow::Event_Open() {
  GlobalMethods::AltLyricDisplayShown = true;
  LyricDisplays::LyricWindowField = LyricDisplay;
  if (Main* app = App()) app->LyricsSeparateWindowMenuState = false;
  MainMenu::Menu().UpdateMenus();
  GlobalMethods::LyricsWindowIsOpen = true;
  // A kept frame is fitted to the screens; without one the window goes on a
  // second screen when there is one, else clear of the main window's header.
  if (const std::optional<QRect> stored = WindowPlacing::StoredPlace(kFrameKey, *this))
    WindowPlacing::Place(this, stored, WindowPlacement::Corner::Centre);
  else if (!PlaceOnFreeScreen())
    WindowPlacing::Place(this, std::nullopt, WindowPlacement::Corner::Centre);
  GlobalMethods::AddToWindowMenu(this);
}

bool LyricDisplayWindow::PlaceOnFreeScreen() {
  std::vector<LyricWindowPlacement::Screen> screens;
  for (QScreen* screen : QGuiApplication::screens()) screens.push_back({screen->geometry(), screen->availableGeometry()});
  std::optional<QRect> mainFrame;
  if (RunWindow* main = GlobalMethods::PlayListEditor; main && main->isVisible()) mainFrame = main->frameGeometry();
  const std::optional<QRect> area = LyricWindowPlacement::AreaForNewWindow(screens, mainFrame);
  if (!area) return false;
  // Maximised, the window manager fits the whole frame, title bar included,
  // into that screen's area; un-maximised it keeps its design size there.
  QRect normal(0, 0, DesignWidth, DesignHeight);
  normal.moveCenter(area->center());
  setGeometry(normal);
  setWindowState(windowState() | Qt::WindowMaximized);
  return true;
}

void LyricDisplayWindow::Event_Close() {
  GlobalMethods::AltLyricDisplayShown = false;
  GlobalMethods::RemoveFromWindowMenu(this);
  if (Main* app = App()) app->LyricsSeparateWindowMenuState = true;
  MainMenu::Menu().UpdateMenus();
  PrefsStore::SetPrefWindow(kFrameKey, this);
  GlobalMethods::LyricsWindowIsOpen = false;
  if (LyricDisplays::LyricWindowField == LyricDisplay) LyricDisplays::LyricWindowField = nullptr;
}

void LyricDisplayWindow::Event_Activate() { ActivateAppropriateMenus(); }

void LyricDisplayWindow::ActivateAppropriateMenus() {
  Main* app = App();
  if (!app) return;
  for (bool Main::*state :
       {&Main::FileMenuMenuState, &Main::EditMenuMenuState, &Main::AudioMenuMenuState, &Main::LyricsMenuMenuState,
        &Main::LightsMenuMenuState, &Main::HotkeyMenuState, &Main::HelpMenuMenuState, &Main::QuorvaneHelpMenuState,
        &Main::AppleAboutMenuState, &Main::MIDIMenuState, &Main::PreferencesMenuState})
    app->*state = false;
  MainMenu::Menu().UpdateMenus();
}

void LyricDisplayWindow::Event_EnableMenuItems() {
  Main* app = App();
  if (!app) return;
  MenuEnabling::CopyMenuStates(*app);
}

void LyricDisplayWindow::Event_Resized() { ResizeWindow(); }

void LyricDisplayWindow::ResizeWindow() {
  // Called while the controls are placed, before the field exists.
  if (!LyricDisplay) return;
  const QString text = LyricDisplay->GetRTF();
  LyricDisplay->DeleteAll();
  LyricDisplay->SetRTF(text);
  LyricDisplay->viewport()->update();
  LyricDisplay->Resize();
  LyricDisplays::FitLyricToField(*LyricDisplay);
  LyricDisplay->viewport()->update();
}

void LyricDisplayWindow::showEvent(QShowEvent* event) {
  StayAboveMainWindow();
  platform::Window::showEvent(event);
}

void LyricDisplayWindow::StayAboveMainWindow() {
  // Transient for the main window, the window manager keeps it above the
  // main window even when the main window is clicked. Only the native windows
  // are tied: closing the main window neither hides nor deletes this one.
  RunWindow* main = GlobalMethods::PlayListEditor;
  QWindow* mainWindow = main ? main->windowHandle() : nullptr;
  if (windowHandle() && mainWindow != windowHandle()) windowHandle()->setTransientParent(mainWindow);
}

void LyricDisplayWindow::mousePressEvent(QMouseEvent* event) { event->accept(); }

namespace GlobalMethods {
namespace {
struct State {
  QPointer<LyricDisplayWindow> AltLyricDisplay;
};
platform::ModuleState<State> state("GlobalMethods.LyricDisplayWindow");
}  // namespace
QPointer<LyricDisplayWindow>& AltLyricDisplay = state->AltLyricDisplay;
}  // namespace GlobalMethods

bool MainEvents::LyricsSeparateWindow_Action(Main&) {
  // The window's own opening disables this command until it closes again.
  GlobalMethods::AltLyricDisplay = new LyricDisplayWindow;
  return false;
}
