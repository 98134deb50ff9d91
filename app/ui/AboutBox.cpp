#include "app/ui/AboutBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include "app/ui/ErrorReport.h"
#include "app/Main.h"
#include "platform/widgets/Canvas.h"
#include "platform/ui/Dialogs.h"
#include "platform/EventGuard.h"
#include "platform/ModuleState.h"
#include "platform/Timer.h"
#include "platform/PictureRegistry.h"

namespace {

QPointer<aboutDlog> g_box;
// A fresh start shows no box; an open one closes for good.
platform::ModuleReset reset("AboutBox", [] {
  delete g_box.data();
  g_box = nullptr;
});

bool AboutBoxHasBeenOpened() { return App() && App()->AboutBoxHasBeenOpened; }

}  // namespace

aboutDlog::aboutDlog() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint) {
  setObjectName(QStringLiteral("aboutDlog"));
  setWindowTitle(QString());
  setFixedSize(DesignWidth, DesignHeight);

  Canvas1 = new platform::Canvas(this);
  Canvas1->setObjectName(QStringLiteral("Canvas1"));
  Canvas1->setGeometry(0, 0, 290, 358);
  Canvas1->SetBackdrop(Pictures::Get(QStringLiteral("AboutBox1")));
  Canvas1->Paint = [this](QPainter& g) { Canvas1_Paint(g); };
  Canvas1->MouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y); };

  VersionText = new QLabel(Canvas1);
  VersionText->setObjectName(QStringLiteral("VersionText"));
  VersionText->setGeometry(196, 80, 66, 19);
  QFont font = QApplication::font();
  font.setPixelSize(12);
  VersionText->setFont(font);
  VersionText->setTextFormat(Qt::PlainText);
  VersionText->setAlignment(Qt::AlignCenter);
  QPalette palette = VersionText->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  VersionText->setPalette(palette);

  Timer1 = new platform::Timer(this, platform::Timer::ModeOff, 2500);
  Timer1->Action = [this] { Timer1_Action(); };
  Timer2 = new platform::Timer(this, platform::Timer::ModeOff, 100);
  Timer2->Action = [this] { Timer2_Action(); };

  g_box = this;
  VersionText_Open();
  Event_Open();
}

aboutDlog::~aboutDlog() = default;

aboutDlog* aboutDlog::TheBox() { return g_box.data(); }

void aboutDlog::ShowSplash() {
  aboutDlog* box = TheBox() ? TheBox() : new aboutDlog;
  // A modal show ends when the box closes or is hidden.
  platform::Dialogs::ShowModal(*box);
}

void aboutDlog::PutUpSplash() {
  aboutDlog* box = TheBox() ? TheBox() : new aboutDlog;
  box->show();
  if (box->drawn_) return;
  // Only the window system's own events are taken meanwhile: a click, a key
  // or a second start's ask waits for the modal show, as before.
  QEventLoop untilDrawn;
  box->untilDrawn_ = &untilDrawn;
  // The moment is the program's clock's, as every timer's: a test's hand
  // clock holds it, and the drawing alone ends the wait there.
  platform::Timer atMost(nullptr, platform::Timer::ModeOff, 100);
  atMost.Action = [&untilDrawn] { untilDrawn.quit(); };
  atMost.SetMode(platform::Timer::ModeSingle);
  untilDrawn.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
  if (TheBox() == box) box->untilDrawn_ = nullptr;
}

void aboutDlog::ShowAbout() {
  aboutDlog* box = TheBox() ? TheBox() : new aboutDlog;
  platform::Dialogs::ShowModeless(*box);
}

void aboutDlog::Event_Open() {
  // Top edge 120 pixels below the top of the screen; centred across it.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - DesignWidth) / 2, area.y() + 120);
  }
  resize(DesignWidth, DesignHeight);
  Timer1->SetPeriod(2500);
  Timer1->SetMode(platform::Timer::ModeSingle);
  FadeColor = 255;
  Timer2->SetPeriod(100);
}

void aboutDlog::Event_Activate() {
  // Each activation of the About box starts the fade again from the beginning.
  if (AboutBoxHasBeenOpened()) {
    Timer2->SetPeriod(100);
    Timer2->SetMode(platform::Timer::ModeMultiple);
  }
  FadeColor = 255;
  Canvas1->update();
}

void aboutDlog::Event_Close() {
  if (App()) App()->AboutBoxHasBeenOpened = true;
}

void aboutDlog::VersionText_Open() { VersionText->setText(QStringLiteral("v ") + ErrorReport::LongVersion()); }

void aboutDlog::Timer1_Action() {
  // Only the splash closes by itself; the About box stays until clicked.
  if (!AboutBoxHasBeenOpened()) close();
}

void aboutDlog::Timer2_Action() {
  if (FadeColor > 0) {
    --FadeColor;
    Canvas1->update();
  }
}

bool aboutDlog::Canvas1_MouseDown(int x, int y) {
  (void)x;
  (void)y;
  // Hidden, not closed: a splash still closes at its 2.5-second mark.
  hide();
  return true;
}

void aboutDlog::Canvas1_Paint(QPainter& g) {
  // The second picture over the backdrop, as opaque as the fade has come;
  // the version text, a child control, stays on top of it.
  if (FadeColor >= 255) return;
  g.setOpacity((255 - FadeColor) / 255.0);
  g.drawPixmap(0, 0, Pictures::Get(QStringLiteral("AboutBox2")));
  g.setOpacity(1.0);
}

bool aboutDlog::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) platform::GuardedCall([this] { Event_Activate(); });
  const bool taken = QDialog::event(event);
  if (event->type() == QEvent::Paint && !drawn_) {
    drawn_ = true;
    if (untilDrawn_) untilDrawn_->quit();
  }
  return taken;
}

void aboutDlog::closeEvent(QCloseEvent* event) {
  platform::GuardedCall([this] { Event_Close(); });
  // Closed for good: the next About command makes a new box.
  if (g_box == this) g_box = nullptr;
  Timer1->SetMode(platform::Timer::ModeOff);
  Timer2->SetMode(platform::Timer::ModeOff);
  QDialog::closeEvent(event);
  event->accept();
  deleteLater();
}
