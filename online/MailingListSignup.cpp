#include "online/MailingListSignup.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "app/PrefsStore.h"

namespace online {

QString MailingListServerSetting() {
  QString address =
      PrefsStore::GetPrefString(QStringLiteral("MailingListServerAddress"), QString::fromLatin1(DefaultMailingListServer));
  while (address.endsWith(QLatin1Char('/'))) address.chop(1);
  return address;
}

QUrl MailingListFormAddress(const QString& serverAddress) {
  const QUrl url(serverAddress + QStringLiteral("/qrvnelistregistrationform.php"));
  if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty()) return QUrl();
  return url;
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
