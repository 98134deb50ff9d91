#pragma once
// What the light-show file tests and the light-show editor's window tests
// share: the fixture shows, copies of them to open and save over, and sets
// of disabled channels.
#include <QString>
#include <bitset>
#include <initializer_list>

#include "lighting/LightEventRow.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

namespace lightshowfixture {

using Disabled = std::bitset<LightEventRow::Channels>;

inline QString Fixture(const QString& name) {
  return testsupport::TestFixture(QStringLiteral("lighting/lightshows/") + name);
}

// A copy of a fixture in the test's home, free to be opened and saved over.
inline platform::FolderItem CopyOfFixture(const QString& name) {
  return platform::FolderItem(
      testsupport::WriteFile(QStringLiteral("Shows/") + name, testsupport::ReadFile(Fixture(name))));
}

inline Disabled DisabledChannels(std::initializer_list<int> channels) {
  Disabled d;
  for (int c : channels) d.set(static_cast<size_t>(c));
  return d;
}

}  // namespace lightshowfixture
