#pragma once
// The addresses the online services talk to: taken from the preferences, and
// used only when they are https, so that nothing from the maker's servers or
// sent to them travels in the clear or can be swapped on the way.
#include <QString>
#include <QUrl>

namespace online {

// The preference `key` (by default `builtIn`) without a trailing "/".
QString ServerAddressPreference(const QString& key, const char* builtIn);

// A valid https:// URL naming a host.
bool IsHttpsUrl(const QUrl& url);

}  // namespace online
