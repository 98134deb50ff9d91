#include "footcontroller/ui/FootControllerStatusWindow.h"

#include <QCursor>
#include <QFontMetrics>
#include <QImage>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "app/GlobalState.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/ui/WindowUtilities.h"
#include "footcontroller/PedalMapping.h"
#include "footcontroller/PedalReadouts.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/MenuModel.h"
#include "platform/PictureRegistry.h"
#include "preferences/ui/PreferencesWindow.h"
#include "ui/controls/StageWindows.h"
#include "ui/controls/WindowPlacing.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

const QString kTitle = QStringLiteral("Foot Controller Button Status");
const QString kBar = QStringLiteral("FootControllerStatusBar");
// The preference that keeps the window's place.
const QString kPlaceKey = QStringLiteral("FootControllerStatusWindow");
// The pedal mapping page of the preferences window.
constexpr int kPedalMappingPage = 5;
// Icon lefts within the bar (the first is one pixel further right than the rhythm).
constexpr int kIconLefts[FootControllerStatusWindow::kButtons] = {53, 126, 200, 274, 348, 422};
constexpr int kIconTop = 8;
constexpr int kIconSize = 16;
// The readouts' size 10 is in pixels, as the design measured it; set a little
// narrow, the longest fixed readouts ("Lyric Zoom", "Scroll Dwn") fit the 54
// pixels whole in the wide default sans fonts of Linux.
constexpr int kReadoutPixelSize = 10;
constexpr QPoint kReadoutBaseline(3, 14);

}  // namespace

void FootControllerStatusWindow::ClickCanvas::mousePressEvent(QMouseEvent* event) {
  const bool contextual = event->button() == Qt::RightButton ||
                          (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier));
  if (!contextual) {
    platform::Canvas::mousePressEvent(event);
    return;
  }
  const QPoint p = event->position().toPoint();
  if (ContextualMouseDown) ContextualMouseDown(p.x(), p.y());
  event->accept();
}

FootControllerStatusWindow::FootControllerStatusWindow(QWidget* parent) : platform::Window(parent) {
  // A floating palette: it never takes the focus, so a click on a pedal leaves
  // the main window in front (and its floating windows up).
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  setFocusPolicy(Qt::NoFocus);
  // Above another application while that is in front, as on stage it must be.
  StageWindows::Mark(this);
  SetLineConnected(false);
  SetContentSize(kWidth, kHeight);
  SetMinimumContentSize(kWidth, kHeight);
  SetMaximumContentSize(kWidth, kHeight);

  Canvas1 = new ClickCanvas(Content());
  Canvas1->SetBackdrop(Pictures::Get(kBar));
  Canvas1->SetEraseBackground(false);
  Canvas1->setAttribute(Qt::WA_OpaquePaintEvent, true);  // the bar covers it whole
  PlaceControl(Canvas1, QStringLiteral("Canvas1"), QRect(0, 0, kWidth, kHeight), platform::Anchors::LeftTop());
  Canvas1->Open = [this] { Canvas1_Open(); };
  Canvas1->Paint = [this](QPainter& g) { Canvas1_Paint(g); };
  Canvas1->MouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y, false); };
  Canvas1->ContextualMouseDown = [this](int x, int y) { Canvas1_MouseDown(x, y, true); };

  for (int i = 0; i < kButtons; ++i) {
    auto* icon = new ClickCanvas(Canvas1);
    icon->SetEraseBackground(false);  // the bar shows around the glyph
    icon->SetBackdrop(Pictures::Get(PedalReadouts::PictureName(GlobalMethods::DefaultButtonFunction(i + 1))));
    icon->MouseDown = [this, i](int x, int y) { return FootControllerIcon_MouseDown(i, x, y, false); };
    icon->ContextualMouseDown = [this, i](int x, int y) { FootControllerIcon_MouseDown(i, x, y, true); };
    FootControllerIcon[size_t(i)] = icon;
    PlaceControl(icon, QStringLiteral("FootControllerIcon"), QRect(kIconLefts[i], kIconTop, kIconSize, kIconSize),
                 platform::Anchors::LeftTop(), Canvas1);
  }

  FootControllerStatusMenu = new platform::ContextualMenu(this);
  FootControllerStatusMenu->Open = [this] { FootControllerStatusMenu_Open(); };
  FootControllerStatusMenu->Action = [this](QAction*) { FootControllerStatusMenu_Action(); };

  Canvas1->RaiseOpen();
}

void FootControllerStatusWindow::SetLineConnected(bool connected) {
  lineConnected_ = connected;
  setWindowTitle(connected ? kTitle : kTitle + QStringLiteral(" (not connected)"));
}

// --- painting --------------------------------------------------------------------

void FootControllerStatusWindow::Canvas1_Open() {
  // The paint alone draws the bar, readouts and all.
  Canvas1->SetBackdrop(QPixmap());
}

void FootControllerStatusWindow::Canvas1_Paint(QPainter& g) {
  g.drawPixmap(0, 0, Pictures::Get(kBar));
  for (int i = 0; i < kButtons; ++i) PaintReadout(g, i);
}

namespace {

QFont ReadoutFont(const QFont& base) {
  QFont f = base;
  f.setPixelSize(kReadoutPixelSize);
  f.setStretch(QFont::SemiCondensed);
  return f;
}

}  // namespace

QString FootControllerStatusWindow::ShownReadout(int index) const {
  if (index < 0 || index >= kButtons) return QString();
  return QFontMetrics(ReadoutFont(font()))
      .elidedText(ControllerFunctionReadout[size_t(index)], Qt::ElideRight, kReadoutTextWidth);
}

void FootControllerStatusWindow::PaintReadout(QPainter& g, int index) {
  if (index < 0 || index >= kButtons) return;
  const int left = ReadoutLeft(index);
  // The readout is drawn on a copy of its own patch of the bar, so that the
  // whole 60 x 16 area is replaced each time and a text never spills over.
  QImage patch(kReadoutWidth, kReadoutHeight, QImage::Format_ARGB32_Premultiplied);
  patch.fill(Qt::white);
  {
    QPainter p(&patch);
    p.drawPixmap(0, 0, Pictures::Get(kBar), left, kReadoutTop, kReadoutWidth, kReadoutHeight);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    p.setFont(ReadoutFont(font()));
    p.drawText(kReadoutBaseline, ShownReadout(index));
  }
  g.drawImage(left, kReadoutTop, patch);
}

// --- mouse -----------------------------------------------------------------------

bool FootControllerStatusWindow::FootControllerIcon_MouseDown(int index, int x, int y, bool contextual) {
  (void)x;
  (void)y;
  if (contextual) {
    PopUpMenu();
  } else if (RunWindow* main = GlobalMethods::PlayListEditor) {
    // The same press as the pedal's own, whether or not the main window
    // listens to the serial line just now.
    main->FootControllerButtonPressed(index + 1);
  }
  return true;
}

bool FootControllerStatusWindow::Canvas1_MouseDown(int x, int y, bool contextual) {
  (void)x;
  (void)y;
  if (contextual) PopUpMenu();
  return false;
}

bool FootControllerStatusWindow::Event_MouseDown(int x, int y) {
  (void)x;
  (void)y;
  return true;
}

void FootControllerStatusWindow::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  event->setAccepted(Event_MouseDown(p.x(), p.y()));
}

void FootControllerStatusWindow::PopUpMenu() { FootControllerStatusMenu->Popup(QCursor::pos()); }

// --- contextual menu ---------------------------------------------------------------

void FootControllerStatusWindow::FootControllerStatusMenu_Open() {
  FootControllerStatusMenu->Menu().addAction(QStringLiteral("Configure..."));
}

void FootControllerStatusWindow::FootControllerStatusMenu_Action() {
  // The program's one preferences window, on its pedal mapping page: a second
  // window would store its own settings over the first one's when it closes.
  PreferencesWindow* prefs = PreferencesWindow::Shared();
  prefs->show();
  prefs->raise();
  prefs->activateWindow();
  prefs->ShowPage(kPedalMappingPage);
}

// --- showing and closing -----------------------------------------------------------

bool FootControllerStatusWindow::Event_CancelClose() {
  if (GlobalMethods::WindowsAreClosing) return false;
  // The close box only hides the window; it lives as long as the main window.
  hide();
  MainMenu::Menu().SetChecked(QStringLiteral("FileShowButtonStatus"), false);
  MainMenu::Menu().Changed();
  PrefsStore::SetPrefBoolean(QStringLiteral("ShowFootControllerButtonStatus"), false);
  if (RunWindow* main = GlobalMethods::PlayListEditor) main->activateWindow();
  return true;
}

bool FootControllerStatusWindow::CancelClose(bool appQuitting) {
  (void)appQuitting;  // only the program's own closing of every window lets it go
  return Event_CancelClose();
}

void FootControllerStatusWindow::showEvent(QShowEvent* event) {
  // Kept above the main window by the window manager, as a palette of it.
  // The main window that owns it, else the program's one main window.
  QWidget* main = parentWidget() ? parentWidget()->window() : static_cast<QWidget*>(GlobalMethods::PlayListEditor);
  QWindow* mainWindow = main ? main->windowHandle() : nullptr;
  if (windowHandle() && mainWindow && mainWindow != windowHandle()) windowHandle()->setTransientParent(mainWindow);
  // At the place it had when it was last hidden, fitted to the screens; the
  // first time below the main window's header, at the right.
  if (!placed_) {
    placed_ = true;
    WindowPlacing::Place(this, WindowPlacing::StoredPlace(kPlaceKey, *this), WindowPlacement::Corner::BottomRight);
  }
  platform::Window::showEvent(event);
}

void FootControllerStatusWindow::hideEvent(QHideEvent* event) {
  // Hidden by its close box, the File menu or the program's quitting: the
  // next start opens it where the user left it.
  if (placed_ && !event->spontaneous()) PrefsStore::SetPrefWindow(kPlaceKey, this);
  platform::Window::hideEvent(event);
}
