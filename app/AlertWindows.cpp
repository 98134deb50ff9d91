/*
 * Builds four alert windows on one pattern: a big text, a small text, the warning icon and a
 * single button that serves as both default and cancel button, so either way of answering runs the
 * same action. ShowAlert reuses one modeless window held in g_sharedAlert, while ShowAlertAndWait
 * makes a window of its own for each call. The action of every window calls accept(), and the
 * quitting alert then also ends the program. The texts are set after construction, except in the
 * QuickTime alert, which brings its own.
 */
#include "app/AlertWindows.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include "platform/Canvas.h"
#include "platform/PictureRegistry.h"

namespace {

// A QPointer turns null by itself when the window is destroyed in some other way, so Shared() then
// makes a new window instead of returning a dangling pointer.
QPointer<GeneralAlertBox> g_sharedAlert;

platform::Canvas* WarningIcon(platform::AlertDialog& window) {
  return window.AddWarningIcon(Pictures::Get(QStringLiteral("AppIconWarning")));
}

}  // namespace

// --- GeneralAlertBox -------------------------------------------------------

GeneralAlertBox::GeneralAlertBox() : AlertDialog(QStringLiteral("GeneralAlertBox"), 451, 143) {
  BigText = AddText(QRect(109, 14, 309, 56), 13, true, true);
  SmallText = AddText(QRect(109, 75, 321, 31), 12, false, true);
  CancelButton = AddButton(QStringLiteral("OK"), 350, 109, [this] { CancelButton_Action(); });
  Canvas1 = WarningIcon(*this);
  SetDefaultButton(CancelButton);
  SetCancelButton(CancelButton);
}

void GeneralAlertBox::CancelButton_Action() { accept(); }

GeneralAlertBox* GeneralAlertBox::Shared() {
  if (!g_sharedAlert) {
    auto* box = new GeneralAlertBox;
    g_sharedAlert = box;
    // Forget the window the moment OK closes it, so that a report arriving
    // before the deferred delete gets a fresh window rather than a dying one.
    QObject::connect(box, &QDialog::finished, box, [box] {
      // The comparison spares a newer window that has taken the place meanwhile. The delete is
      // deferred because finished is emitted from inside the box's own accept(), which still has
      // to return.
      if (g_sharedAlert == box) g_sharedAlert = nullptr;
      box->deleteLater();
    });
  }
  return g_sharedAlert;
}

// A second report arriving while the window is still open replaces both texts instead of stacking
// another alert.
void ShowAlert(const QString& bigText, const QString& smallText) {
  GeneralAlertBox* box = GeneralAlertBox::Shared();
  // Texts first, so that what is reported and what is shown are the same pair.
  box->BigText->setText(bigText);
  box->SmallText->setText(smallText);
  platform::Dialogs::ShowModeless(*box);
}

// The box lives on the stack, so this relies on ShowModal returning only after the window is
// closed. The shared window and its texts are left alone.
void ShowAlertAndWait(const QString& bigText, const QString& smallText) {
  GeneralAlertBox box;
  box.BigText->setText(bigText);
  box.SmallText->setText(smallText);
  platform::Dialogs::ShowModal(box);
}

// --- QuickTimeAlert --------------------------------------------------------

QuickTimeAlert::QuickTimeAlert() : AlertDialog(QStringLiteral("QuickTimeAlert"), 451, 143) {
  BigText = AddText(QRect(109, 14, 309, 20), 13, true, true, QStringLiteral("QuickTime is Not Installed!"));
  SmallText = AddText(QRect(109, 37, 322, 51), 12, false, true,
                      QStringLiteral("Many functions of this software will not work without QuickTime, including "
                                     "the playback of audio.  To get QuickTime, click on the following link:"));
  StaticText1 = AddText(QRect(109, 84, 309, 20), 12, false, false, QString::fromLatin1(DownloadAddress));
  QPalette link = StaticText1->palette();
  link.setColor(QPalette::WindowText, QColor(0, 0, 255));
  StaticText1->setPalette(link);
  StaticText1->setCursor(Qt::PointingHandCursor);
  // The text has no click action of its own, so its events are routed through eventFilter() below.
  StaticText1->installEventFilter(this);
  OKButton = AddButton(QStringLiteral("OK"), 350, 109, [this] { OKButton_Action(); });
  Canvas1 = WarningIcon(*this);
  SetDefaultButton(OKButton);
  SetCancelButton(OKButton);
}

QuickTimeAlert* QuickTimeAlert::Shared() {
  static QPointer<QuickTimeAlert> instance;
  if (!instance) instance = new QuickTimeAlert;
  return instance;
}

bool QuickTimeAlert::eventFilter(QObject* watched, QEvent* event) {
  // Only a left press on the link is consumed; everything else goes on to the base class.
  if (watched == StaticText1 && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(DownloadAddress)));
    return true;  // the window stays open
  }
  return AlertDialog::eventFilter(watched, event);
}

void QuickTimeAlert::OKButton_Action() { accept(); }

// --- QuittingAlertBox ------------------------------------------------------

std::function<void()> QuittingAlertBox::QuitProgram = [] {
  // Queued, so that it also ends the program when the alert was shown before
  // the application's event loop started.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
};

QuittingAlertBox::QuittingAlertBox() : AlertDialog(QStringLiteral("QuittingAlertBox"), 451, 143) {
  BigText = AddText(QRect(109, 14, 309, 42), 13, true, true);
  SmallText = AddText(QRect(109, 58, 321, 39), 12, false, true);
  CancelButton = AddButton(QStringLiteral("Quit"), 350, 109, [this] { CancelButton_Action(); });
  Canvas1 = WarningIcon(*this);
  SetDefaultButton(CancelButton);
  SetCancelButton(CancelButton);
}

// The window is closed before the program is asked to end. QuitProgram is an assignable
// std::function, and calling an empty one would throw, hence the test.
void QuittingAlertBox::CancelButton_Action() {
  accept();
  if (QuitProgram) QuitProgram();
}

// --- BigAnnouncementDialog -------------------------------------------------

BigAnnouncementDialog::BigAnnouncementDialog() : AlertDialog(QStringLiteral("BigAnnouncementDialog"), 494, 250) {
  BigText = AddText(QRect(109, 36, 364, 33), 13, true, true);
  SmallText = AddText(QRect(20, 103, 453, 93), 12, false, true);
  CancelButton = AddButton(QStringLiteral("OK"), 393, 216, [this] { CancelButton_Action(); });
  Canvas1 = WarningIcon(*this);
  SetDefaultButton(CancelButton);
  SetCancelButton(CancelButton);
}

void BigAnnouncementDialog::CancelButton_Action() { accept(); }
