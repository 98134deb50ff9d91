#include "online/MailingListSignup.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "online/ServerAddress.h"

namespace online {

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
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
  QNetworkReply* reply = manager->post(request, MailingListFormBody(email));
  QObject::connect(reply, &QNetworkReply::finished, manager, &QObject::deleteLater);
  QTimer::singleShot(cutOffMilliseconds, manager, [reply] { reply->abort(); });
  return true;
}

}  // namespace online
