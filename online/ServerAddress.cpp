#include "online/ServerAddress.h"

#include "app/PrefsStore.h"

namespace online {

QString ServerAddressPreference(const QString& key, const char* builtIn) {
  QString address = PrefsStore::GetPrefString(key, QString::fromLatin1(builtIn));
  while (address.endsWith(QLatin1Char('/'))) address.chop(1);
  return address;
}

bool IsHttpsUrl(const QUrl& url) {
  // QUrl keeps the scheme in lower case, however it was typed.
  return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

}  // namespace online
