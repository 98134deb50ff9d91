#include "online/MailingListSignup.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <vector>

#include "online/ServerAddress.h"
#include "platform/ModuleState.h"
#include "platform/Timer.h"

namespace online {

namespace {

// Each sign-up has a manager of its own, a child of the application object,
// which goes when its request has ended. One still under way when the
// application ends is cut off and ended first, while the event loops of the
// application and of the manager's network thread still run: left to the
// application's own end, what its request holds on that thread is never
// freed.
struct State {
  std::vector<QPointer<QNetworkAccessManager>> underWay;
  QPointer<QCoreApplication> endsWith;  // the application object whose end ends them
};
State state;

void EndSignupsUnderWay() {
  std::vector<QPointer<QNetworkAccessManager>> underWay;
  underWay.swap(state.underWay);
  for (const QPointer<QNetworkAccessManager>& manager : underWay) {
    if (!manager) continue;
    for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>()) reply->abort();
    delete manager.data();
  }
}

// Before each test, too: no sign-up of an earlier one is still under way.
const platform::ModuleReset reset("MailingListSignup", EndSignupsUnderWay);

}  // namespace

QString MailingListServerSetting() {
  return ServerAddressPreference(QStringLiteral("MailingListServerAddress"), DefaultMailingListServer);
}

QUrl MailingListFormAddress(const QString& serverAddress) {
  const QUrl url(serverAddress + QStringLiteral("/qrvnelistregistrationform.php"));
  return IsHttpsUrl(url) ? url : QUrl();
}

QByteArray MailingListFormBody(const QString& email) {
  // Everything but the unreserved characters is escaped, so "+", "&" and
  // "=" in an address reach the form as typed.
  return "Email=" + QUrl::toPercentEncoding(email);
}

bool SendMailingListSignup(const QString& serverAddress, const QString& email, int cutOffMilliseconds) {
  const QUrl url = MailingListFormAddress(serverAddress);
  if (!url.isValid()) return false;
  // Lives with the application, not with the window that hides at once.
  auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
  std::erase_if(state.underWay, [](const QPointer<QNetworkAccessManager>& ended) { return ended.isNull(); });
  state.underWay.emplace_back(manager);
  if (state.endsWith != QCoreApplication::instance()) {
    state.endsWith = QCoreApplication::instance();
    qAddPostRoutine(EndSignupsUnderWay);
  }
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
  QNetworkReply* reply = manager->post(request, MailingListFormBody(email));
  QObject::connect(reply, &QNetworkReply::finished, manager, &QObject::deleteLater);
  auto* cutOff = new platform::Timer(manager, platform::Timer::ModeSingle, cutOffMilliseconds);
  cutOff->Action = [reply] { reply->abort(); };
  return true;
}

}  // namespace online
