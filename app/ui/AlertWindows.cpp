#include "app/ui/AlertWindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <algorithm>
#include <vector>

#include "platform/widgets/Canvas.h"
#include "platform/ModuleState.h"
#include "platform/PictureRegistry.h"
#include "platform/ScreenCovers.h"
#include "platform/Timer.h"
#include "ui/controls/WindowPlacing.h"

namespace {

// Ends the program: the application's event loop is left with exit code 0,
// queued, so that this also works before the event loop has started.
void LeaveEventLoop() {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

// A stage notice told and not yet closed. `endOfCause`: the word that its
// cause ended (a device back), which is no warning.
struct Told {
  NoticeCause cause;
  QString bigText;
  QString smallText;
  quint64 id;
  bool endOfCause = false;
};

struct State {
  QPointer<GeneralAlertBox> sharedAlert;
  QPointer<QuickTimeAlert> quickTimeAlert;
  QPointer<StageNotice> stageNotice;
  std::vector<Told> stageNotices;
  quint64 lastNoticeId = 0;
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

namespace {

// The notices told and not yet closed, the one shown last.
std::vector<Told>& Notices() { return state.stageNotices; }

// The most notices kept waiting: past that the oldest goes, so that a show
// with something failing at every song does not leave an evening of OKs.
constexpr size_t kMostNotices = 8;

// The count of the notices beneath the one shown.
void CountBeneath(StageNotice& notice) {
  const size_t beneath = Notices().empty() ? 0 : Notices().size() - 1;
  notice.MoreText->setText(beneath == 1 ? QStringLiteral("1 more notice")
                                        : QStringLiteral("%1 more notices").arg(beneath));
  notice.MoreText->setVisible(beneath > 0);
}

void ShowTopNotice() {
  if (Notices().empty()) {
    if (StageNotice* open = StageNotice::Open()) open->accept();
    return;
  }
  StageNotice* notice = StageNotice::Shared();
  const Told& top = Notices().back();
  // Texts first, so that what is reported and what is shown are the same pair.
  notice->BigText->setText(top.bigText);
  notice->SmallText->setText(top.smallText);
  // The warning triangle tells of a failure; the word that one ended shows
  // the program's own icon.
  platform::AlertDialog::SetIconPicture(
      *notice->Canvas1, Pictures::Get(top.endOfCause ? QStringLiteral("AppIconSmallPict") : QStringLiteral("AppIconWarning")));
  CountBeneath(*notice);
  platform::Dialogs::ShowWithoutActivating(*notice);
}

// One that waited beneath went: the one shown stays, with its count.
void Recount() {
  if (StageNotice* open = StageNotice::Open()) CountBeneath(*open);
}

std::vector<Told>::iterator FindCause(NoticeCause cause) {
  return std::find_if(Notices().begin(), Notices().end(), [cause](const Told& t) { return t.cause == cause; });
}

// Takes one notice down: the one beneath comes up when it was on top.
void TakeDown(std::vector<Told>::iterator it) {
  if (it == Notices().end()) return;
  const bool shown = it + 1 == Notices().end();
  Notices().erase(it);
  if (shown)
    ShowTopNotice();
  else
    Recount();
}

// Good news goes by itself, whether it is on top by then or not.
void PassLater(const Told& told) {
  auto* timer = new platform::Timer(StageNotice::Shared(), platform::Timer::ModeOff, kPassingNoticeMs);
  timer->Action = [timer, id = told.id] {
    timer->deleteLater();
    TakeDown(std::find_if(Notices().begin(), Notices().end(), [id](const Told& t) { return t.id == id; }));
  };
  timer->SetMode(platform::Timer::ModeSingle);
}

}  // namespace

StageNotice::StageNotice() : InformingAlert(QStringLiteral("StageNotice")) {
  // Nothing waits for it and nothing is blocked by it.
  setModal(false);
  setWindowModality(Qt::NonModal);
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setFocusPolicy(Qt::NoFocus);
  CancelButton->setFocusPolicy(Qt::NoFocus);
  // Beside OK, where the eye goes to close the notice.
  MoreText = AddText(QRect(109, 111, 230, 16), 11, false, false);
  MoreText->hide();
  // Above the program's other windows, the stage windows included: those are
  // put above every window while another program is in front (a hotkey cue
  // brings one forward), and the window manager then stacks them over the
  // notice, which the screen would show as the lyric window's black.
  qApp->installEventFilter(this);
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] { RaiseAgain(); });
  connect(this, &QObject::destroyed, [self = static_cast<const void*>(this)] {
    platform::ScreenCovers::Instance().Set(self, QRect());
  });
  designBig_ = BigText->geometry();
  designSmall_ = SmallText->geometry();
  designMore_ = MoreText->geometry();
  designOk_ = CancelButton->geometry();
  designSize_ = size();
}

void StageNotice::FitBigText() {
  // Once per pair of texts: the texts' own fit, which follows, grows what
  // this set, and undoing that at every layout pass would resize the window
  // back and forth.
  const QStringList texts{BigText->text(), SmallText->text(), MoreText->isVisibleTo(this) ? MoreText->text() : QString()};
  if (texts == laidOut_) return;
  laidOut_ = texts;
  const int lines = std::max(1, int(platform::Dialogs::TextLines(*BigText).size()));
  const int needed = BigText->contentsMargins().top() + lines * QFontMetrics(BigText->font()).height();
  const int spare = std::max(0, designBig_.height() - needed);
  const auto place = [](QWidget* w, const QRect& r) {
    if (w->geometry() != r) w->setGeometry(r);
  };
  place(BigText, designBig_.adjusted(0, 0, 0, -spare));
  place(SmallText, designSmall_.translated(0, -spare));
  place(MoreText, designMore_.translated(0, -spare));
  place(CancelButton, designOk_.translated(0, -spare));
  const QSize size(designSize_.width(), designSize_.height() - spare);
  if (this->size() != size) setFixedSize(size);
}

bool StageNotice::event(QEvent* event) {
  // A text changed while up: the layout follows it before the texts' fit,
  // and a notice that changed its height goes back to the screen's foot.
  if (event->type() != QEvent::LayoutRequest || !isVisible()) return InformingAlert::event(event);
  const QSize before = size();
  FitBigText();
  const bool handled = InformingAlert::event(event);
  if (size() != before) Place();
  return handled;
}

void StageNotice::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) FitBigText();
  InformingAlert::showEvent(event);
}

bool StageNotice::eventFilter(QObject* watched, QEvent* event) {
  // Where it stands over the stage, for the lists below to keep the playing
  // and the next song out from under it.
  if (watched == this) {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Hide:
        platform::ScreenCovers::Instance().Set(this, isVisible() ? frameGeometry() : QRect());
        break;
      default:
        break;
    }
  }
  if (event->type() == QEvent::Show && watched != this && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->isWindow())
    RaiseAgain();
  return InformingAlert::eventFilter(watched, event);
}

void StageNotice::RaiseAgain() {
  // After the others have been restacked: queued behind their requests.
  QMetaObject::invokeMethod(
      this, [this] { if (isVisible()) raise(); }, Qt::QueuedConnection);
}

StageNotice* StageNotice::Shared() {
  if (!state.stageNotice) {
    auto* notice = new StageNotice;
    state.stageNotice = notice;
    QObject::connect(notice, &QDialog::finished, notice, [notice] {
      if (state.stageNotice != notice) return;
      // The notices go with their window.
      state.stageNotice = nullptr;
      Notices().clear();
      notice->deleteLater();
    });
  }
  return state.stageNotice;
}

StageNotice* StageNotice::Open() { return state.stageNotice; }

void StageNotice::Place() {
  // At the foot of the screen, clear of the stage in its middle.
  WindowPlacing::Place(this, std::nullopt, WindowPlacement::Corner::BottomCentre);
}

void StageNotice::CancelButton_Action() {
  // The one shown was read; the one beneath it comes back up.
  if (!Notices().empty()) Notices().pop_back();
  if (Notices().empty()) {
    accept();
    return;
  }
  ShowTopNotice();
}

void ShowStageNotice(const QString& bigText, const QString& smallText) {
  ShowStageNotice(NoticeCause::General, bigText, smallText);
}

void ShowStageNotice(NoticeCause cause, const QString& bigText, const QString& smallText) {
  // A notice whose window was shown some other way is the one the window
  // shows now.
  if (StageNotice::Open() && Notices().empty()) CloseStageNotice();
  // A device, the database or the settings has one state at a time: its
  // newer notice replaces the out-of-date one. Notices of things that each
  // have their own (a file that could not be read, a plain report) replace
  // only the notice of that same thing, so three damaged cue files of one
  // song are three notices, none lost unread.
  const bool onePerCause = cause != NoticeCause::General && cause != NoticeCause::CueFile;
  std::erase_if(Notices(), [&](const Told& t) {
    return t.cause == cause && (onePerCause || t.bigText == bigText);
  });
  if (Notices().size() >= kMostNotices) Notices().erase(Notices().begin());
  Notices().push_back({cause, bigText, smallText, ++state.lastNoticeId});
  ShowTopNotice();
}

void EndStageNotice(NoticeCause cause) { TakeDown(FindCause(cause)); }

void EndStageNotice(NoticeCause cause, const QString& bigText, const QString& smallText, bool passes) {
  auto it = FindCause(cause);
  if (it == Notices().end()) {
    // Its notice was closed: the word of its end covers no other notice.
    if (!Notices().empty()) return;
    if (StageNotice::Open()) CloseStageNotice();
    Notices().push_back({cause, bigText, smallText, 0});
    it = Notices().end() - 1;
  }
  *it = {cause, bigText, smallText, ++state.lastNoticeId, true};
  const Told told = *it;
  if (it + 1 == Notices().end()) ShowTopNotice();
  if (passes) PassLater(told);
}

void CloseStageNotice() {
  Notices().clear();
  if (StageNotice* notice = StageNotice::Open()) notice->accept();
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
