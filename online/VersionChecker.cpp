/*
 * Fetches the version description without blocking and turns the outcome into an update window, a
 * message or silence. CheckForNewVersion sends the request, copies the result into an Answer and
 * queues Finish, which compares versions and calls the installed callbacks; End then reports that
 * the check is over. The running version, the time-out and the callbacks live in one module state,
 * and the class's public static references are other names for its fields.
 */
#include "online/VersionChecker.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "app/PrefsStore.h"
#include "online/ServerAddress.h"
#include "online/VersionDescription.h"
#include "platform/ModuleState.h"
#include "platform/Timer.h"

namespace {

// The callbacks start out empty and are tested before each call, so a check without a window layer
// runs through and shows nothing.
struct State {
  VersionChecker::Version running{QUORVANE_VERSION_MAJOR, QUORVANE_VERSION_MINOR, QUORVANE_VERSION_PATCH,
                                  online::FinalStage};
  int timeoutMilliseconds = 5000;
  std::function<void(const UpdateOffer&)> showUpdateWindow;
  std::function<void(const QString&, const QString&)> showMessage;
  std::function<void()> checkEnded;
};
platform::ModuleState<State> state("VersionChecker");

// What came back from the server, taken before the reply goes away.
struct Answer {
  bool timedOut = false;
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  QString errorText;
  // Stays 0 when no HTTP answer came, which lets Finish tell an unreachable server from one that
  // answered with an error.
  int status = 0;
  QByteArray body;
};

void Tell(const QString& text, const QString& detail) {
  if (state->showMessage) state->showMessage(text, detail);
}

void ReportFailure(const QString& displayName, const QString& why) {
  Tell(QStringLiteral("Could not check for a newer version of %1.").arg(displayName), why);
}

void ReportUpToDate(const QString& displayName) {
  Tell(QStringLiteral("You have the most recent version of %1.").arg(displayName), QString());
}

// The tests run from the most specific cause to the least, and the first match gives the reason.
void Finish(const VersionChecker& checker, bool silent, const Answer& answer) {
  const QString displayName = online::DisplayName(checker.ProductId);
  // A failed check says why only when the user asked for it; it never claims
  // the running version is the newest.
  QString failure;
  std::optional<std::vector<online::VersionEntry>> entries;
  // Must come first: the time-out aborts the reply, which sets a network error too and could
  // otherwise read as an unreachable server.
  if (answer.timedOut) {
    failure = QStringLiteral("The update server did not answer in time.");
  } else if (answer.error != QNetworkReply::NoError && answer.status == 0) {
    failure = QStringLiteral("The update server could not be reached (%1).").arg(answer.errorText);
  } else if (answer.status >= 400) {
    // Qt also sets a network error for a 404, but its status isn't 0, so it passes the branch
    // above and is reported here with its number.
    failure = QStringLiteral("The update server answered with error %1.").arg(answer.status);
  } else if (!(entries = online::ParseVersionDescription(answer.body, checker.ProductId))) {
    failure = QStringLiteral("The update server's answer is not a version description.");
  } else if (entries->empty()) {
    failure = QStringLiteral("The update server has no version information for %1.").arg(displayName);
  }
  // Past this block `entries` holds at least one entry, since every other outcome has set
  // `failure`; the loop may dereference it without a test.
  if (!failure.isEmpty()) {
    if (!silent) ReportFailure(displayName, failure);
    return;
  }

  const VersionChecker::Version running = state->running;
  const qint64 runningKey =
      online::GetVersionNumberForComparison(running.major, running.minor, running.bug, running.stage);
  for (const online::VersionEntry& entry : *entries) {
    const qint64 serverKey =
        online::GetVersionNumberForComparison(entry.major, entry.minor, entry.bug, online::FinalStage);
    // Server releases are compared as final ones. Equal keys are no update: 2.4.1 running against
    // 2.4.1 on the server reports the most recent version.
    if (runningKey < serverKey) {
      // The values are matched to UpdateOffer's fields by position. Nearly all are strings, so a
      // changed order would still compile and put, say, a file name where the address belongs.
      const UpdateOffer offer{online::VersionText(entry), entry.changes, displayName, checker.Logo,
                              entry.osxDownload, entry.macInstallerFileName, entry.macExecutableFileName,
                              entry.macDiskImageName, entry.linuxDownload, entry.linuxInstallerFileName,
                              entry.linuxExecutableFileName};
      // `silent` doesn't matter here: it holds back messages, never an offer.
      if (state->showUpdateWindow) state->showUpdateWindow(offer);
    } else if (!silent) {
      ReportUpToDate(displayName);
    }
  }
}

// Runs once per check, after Finish has returned or right after a refused address.
void End() {
  if (state->checkEnded) state->checkEnded();
}

}  // namespace

// These references are bound during static initialization, which follows the order of definition
// within a file, so `state` must stay defined above them.
VersionChecker::Version& VersionChecker::RunningVersion = state->running;
int& VersionChecker::TimeoutMilliseconds = state->timeoutMilliseconds;
std::function<void(const UpdateOffer&)>& VersionChecker::ShowUpdateWindow = state->showUpdateWindow;
std::function<void(const QString&, const QString&)>& VersionChecker::ShowMessage = state->showMessage;
std::function<void()>& VersionChecker::CheckEnded = state->checkEnded;

VersionChecker::VersionChecker(const QString& productId, const QString& serverAddress, const QPixmap& logo)
    : ProductId(productId), ServerAddress(serverAddress), Logo(logo) {}

qint64 VersionChecker::GetVersionNumberForComparison(qint32 major, qint32 minor, qint32 fix, qint32 stage) {
  return online::GetVersionNumberForComparison(major, minor, fix, stage);
}

QString VersionChecker::ServerAddressSetting() {
  // Removing the trailing "/" matters because CheckForNewVersion appends a path that begins with
  // one.
  return online::ServerAddressPreference(QStringLiteral("UpdateServerAddress"), DefaultServerAddress);
}

QString VersionChecker::ProductIdSetting() {
  return PrefsStore::GetPrefString(QStringLiteral("UpdateProductId"), QString::fromLatin1(DefaultProductId));
}

void VersionChecker::CheckForNewVersion(bool silent) {
  // The handlers capture this copy instead of `this`, which is what lets the caller drop its
  // object while the request runs.
  const VersionChecker checker = *this;
  // The description only over HTTPS: an answer swapped on the way could
  // offer a fake update.
  const QUrl url(ServerAddress + QStringLiteral("/ZazedEdareva.xml"));
  if (!online::IsHttpsUrl(url)) {
    if (!silent)
      ReportFailure(online::DisplayName(ProductId),
                    QStringLiteral("The update server's address \"%1\" is not an https:// address.").arg(ServerAddress));
    // A silent check gives no reason but still ends; here CheckEnded is called before this method
    // returns.
    End();
    return;
  }

  // The manager lives with the application until the answer is in.
  auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
  QNetworkRequest request(url);
  // Redirects are followed, but not from https to http, so the check of the address above also
  // holds for where the request ends up.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = manager->get(request);
  // Shared, because both handlers outlive this call and each captures by value: with a plain bool
  // the finish handler would never see the timer's change.
  auto timedOut = std::make_shared<bool>(false);
  // The time-out counts on the program's clock.
  auto* timer = new platform::Timer(manager, platform::Timer::ModeSingle, state->timeoutMilliseconds);
  timer->Action = [reply, timedOut] {
    *timedOut = true;
    reply->abort();
  };
  QObject::connect(reply, &QNetworkReply::finished, manager, [=] {
    // Stopped first, so that the timer can't fire for a request that has already ended.
    timer->SetMode(platform::Timer::ModeOff);
    // Fills Answer in the order of its fields and copies everything out of the reply. An aborted
    // reply may already be closed, in which case the body stays empty.
    Answer answer{*timedOut, reply->error(), reply->errorString(),
                  reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  reply->isOpen() ? reply->readAll() : QByteArray()};
    // The reply is the manager's child and goes with it. Deletion has to wait for the event loop
    // because this handler runs inside the reply's signal.
    manager->deleteLater();
    // The messages and the update window are modal: they run after this
    // handler, not inside the reply that is going away.
    QTimer::singleShot(0, QCoreApplication::instance(), [checker, silent, answer] {
      // The copied values are all this needs, as the manager and reply may be gone by now. End
      // follows Finish, so CheckEnded comes after any window or message has returned.
      Finish(checker, silent, answer);
      End();
    });
  });
}
