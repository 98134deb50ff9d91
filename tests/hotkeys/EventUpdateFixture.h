#pragma once
// What the tests of carrying a re-saved hotkey event into the sequences and
// their window tests share: the event's new values and empty sequences and
// events folders named by the preferences.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QString>

#include "app/PrefsStore.h"
#include "hotkeys/HotkeyEventFile.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

namespace eventupdatefixture {

// The values the event Next Slide is saved again with.
inline HotkeyEventDefinition NewValues() {
  HotkeyEventDefinition d;
  d.Application = QStringLiteral("Presenter");
  d.WindowTitle = QStringLiteral("Slides");
  d.KeyText = QStringLiteral("<page down>");
  d.ReturnWhenDone = false;
  d.SelectedMarkerColor = 12;
  return d;
}

class HotkeyEventUpdateFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    sequences = platform::FolderItem(QDir(testsupport::TestHome()).filePath("Hotkey Sequences"));
    QDir().mkpath(sequences.Path());
    PrefsStore::SetPrefFolderItem(QStringLiteral("HotkeySequencesFolder"), sequences);
    events = platform::FolderItem(QDir(testsupport::TestHome()).filePath("Hotkey Events"));
    QDir().mkpath(events.Path());
    PrefsStore::SetPrefFolderItem(QStringLiteral("HotkeyEventsFolder"), events);
  }

  // Writes a saved sequence; returns its path.
  QString Sequence(const QString& name, const QByteArray& bytes) const {
    return testsupport::WriteFile("Hotkey Sequences/" + name, bytes);
  }

  platform::FolderItem sequences;
  platform::FolderItem events;
};

}  // namespace eventupdatefixture
