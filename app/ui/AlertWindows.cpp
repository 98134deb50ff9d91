#include "app/ui/AlertWindows.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>

#include "platform/Canvas.h"
#include "platform/ModuleState.h"
#include "platform/PictureRegistry.h"
#include "ui/controls/WindowPlacing.h"

namespace {

// Ends the program: the application's event loop is left with exit code 0,
// queued, so that this also works before the event loop has started.
void LeaveEventLoop() {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

struct State {
  QPointer<GeneralAlertBox> sharedAlert;
  QPointer<QuickTimeAlert> quickTimeAlert;
  QPointer<StageNotice> stageNotice;
  NoticeCause stageNoticeCause = NoticeCause::General;
  std::function<void()> QuitProgram = LeaveEventLoop;
};
State state;

// The shared windows are the module's own: a fresh start has none.
platform::ModuleReset reset("AlertWindows", [] {
  delete state.sharedAlert.data();
  delete state.quickTimeAlert.data();
  delete state.stageNotice.data();
  state = State();
});

platform::Canvas* WarningIcon(platform::AlertDialog& window) {
  return window.AddWarningIcon(Pictures::Get(QStringLiteral("AppIconWarning")));
}

}  // namespace

// --- InformingAlert --------------------------------------------------------

InformingAlert::InformingAlert(const QString& name) : AlertDialog(name, 451, 143) {
  BigText = AddText(QRect(109, 14, 309, 56), 13, true, true);
  SmallText = AddText(QRect(109, 75, 321, 31), 12, false, true);
  CancelButton = AddButton(QStringLiteral("OK"), 350, 109, [this] { CancelButton_Action(); });
  Canvas1 = WarningIcon(*this);
  SetDefaultButton(CancelButton);
  SetCancelButton(CancelButton);
}

void InformingAlert::CancelButton_Action() { accept(); }

// --- GeneralAlertBox -------------------------------------------------------

GeneralAlertBox::GeneralAlertBox() : InformingAlert(QStringLiteral("GeneralAlertBox")) {}

GeneralAlertBox* GeneralAlertBox::Shared() {
  if (!state.sharedAlert) {
    auto* box = new GeneralAlertBox;
    state.sharedAlert = box;
    // Forget the window the moment OK closes it, so that a report arriving
    // before the deferred delete gets a fresh window rather than a dying one.
    QObject::connect(box, &QDialog::finished, box, [box] {
      if (state.sharedAlert == box) state.sharedAlert = nullptr;
      box->deleteLater();
    });
  }
  return state.sharedAlert;
}

void ShowAlert(const QString& bigText, const QString& smallText) {
  GeneralAlertBox* box = GeneralAlertBox::Shared();
  // Texts first, so that what is reported and what is shown are the same pair.
  box->BigText->setText(bigText);
  box->SmallText->setText(smallText);
  platform::Dialogs::ShowModeless(*box);
}

void ShowAlertAndWait(const QString& bigText, const QString& smallText) {
  GeneralAlertBox box;
  box.BigText->setText(bigText);
  box.SmallText->setText(smallText);
  platform::Dialogs::ShowModal(box);
}

// --- StageNotice -----------------------------------------------------------

StageNotice::StageNotice() : InformingAlert(QStringLiteral("StageNotice")) {
  // Nothing waits for it and nothing is blocked by it.
  setModal(false);
  setWindowModality(Qt::NonModal);
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setFocusPolicy(Qt::NoFocus);
  CancelButton->setFocusPolicy(Qt::NoFocus);
}

StageNotice* StageNotice::Shared() {
  if (!state.stageNotice) {
    auto* notice = new StageNotice;
    state.stageNotice = notice;
    QObject::connect(notice, &QDialog::finished, notice, [notice] {
      if (state.stageNotice == notice) state.stageNotice = nullptr;
      notice->deleteLater();
    });
  }
  return state.stageNotice;
}

StageNotice* StageNotice::Open() { return state.stageNotice; }

void StageNotice::showEvent(QShowEvent* event) {
  AlertDialog::showEvent(event);
  if (event->spontaneous()) return;
  // At the foot of the screen, clear of the stage in its middle.
  WindowPlacing::Place(this, std::nullopt, WindowPlacement::Corner::BottomCentre);
}

void ShowStageNotice(const QString& bigText, const QString& smallText) {
  ShowStageNotice(NoticeCause::General, bigText, smallText);
}

void ShowStageNotice(NoticeCause cause, const QString& bigText, const QString& smallText) {
  StageNotice* notice = StageNotice::Shared();
  state.stageNoticeCause = cause;
  notice->BigText->setText(bigText);
  notice->SmallText->setText(smallText);
  platform::Dialogs::ShowWithoutActivating(*notice);
}

void EndStageNotice(NoticeCause cause) {
  if (StageNotice::Open() && state.stageNoticeCause == cause) CloseStageNotice();
}

void CloseStageNotice() {
  if (StageNotice* notice = StageNotice::Open()) notice->CancelButton->click();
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
  StaticText1->installEventFilter(this);
  OKButton = AddButton(QStringLiteral("OK"), 350, 109, [this] { OKButton_Action(); });
  Canvas1 = WarningIcon(*this);
  SetDefaultButton(OKButton);
  SetCancelButton(OKButton);
}

QuickTimeAlert* QuickTimeAlert::Shared() {
  if (!state.quickTimeAlert) state.quickTimeAlert = new QuickTimeAlert;
  return state.quickTimeAlert;
}

bool QuickTimeAlert::eventFilter(QObject* watched, QEvent* event) {
  if (watched == StaticText1 && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(DownloadAddress)));
    return true;  // the window stays open
  }
  return AlertDialog::eventFilter(watched, event);
}

void QuickTimeAlert::OKButton_Action() { accept(); }

// --- QuittingAlertBox ------------------------------------------------------

std::function<void()>& QuittingAlertBox::QuitProgram = state.QuitProgram;

QuittingAlertBox::QuittingAlertBox() : AlertDialog(QStringLiteral("QuittingAlertBox"), 451, 143) {
  BigText = AddText(QRect(109, 14, 309, 42), 13, true, true);
  SmallText = AddText(QRect(109, 58, 321, 39), 12, false, true);
  CancelButton = AddButton(QStringLiteral("Quit"), 350, 109, [this] { CancelButton_Action(); });
  Canvas1 = WarningIcon(*this);
  SetDefaultButton(CancelButton);
  SetCancelButton(CancelButton);
}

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
