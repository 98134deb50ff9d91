#pragma once
// What the hotkey event file tests and the event editor's window tests
// share: the fixture events, a definition made in one call, and a library
// over a copy of the fixture events.
#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QStringList>

#include "app/PrefsStore.h"
#include "hotkeys/HotkeyEventFile.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

namespace hotkeyfixture {

inline QString Fixture(const QString& name) {
  return testsupport::TestFixture(QStringLiteral("hotkeys/events/") + name);
}

inline HotkeyEventDefinition Definition(const QString& application, const QString& title, const QString& keys,
                                        bool returnWhenDone, qint32 color = 0) {
  HotkeyEventDefinition d;
  d.Application = application;
  d.WindowTitle = title;
  d.KeyText = keys;
  d.ReturnWhenDone = returnWhenDone;
  d.SelectedMarkerColor = color;
  return d;
}

// The events folder holds a copy of every fixture event; the sequences
// folder is empty.
class HotkeyLibraryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = platform::FolderItem(QDir(testsupport::TestHome()).filePath("Hotkey Events"));
    for (const QString& name : QDir(testsupport::TestFixture("hotkeys/events")).entryList(QDir::Files))
      testsupport::WriteFile("Hotkey Events/" + name, testsupport::ReadFile(Fixture(name)));
    PrefsStore::SetPrefFolderItem(QStringLiteral("HotkeyEventsFolder"), folder);
    sequences = platform::FolderItem(QDir(testsupport::TestHome()).filePath("Hotkey Sequences"));
    QDir().mkpath(sequences.Path());
    PrefsStore::SetPrefFolderItem(QStringLiteral("HotkeySequencesFolder"), sequences);
  }

  QString InEvents(const QString& name) const { return QDir(folder.Path()).filePath(name); }
  QStringList EventFiles() const { return QDir(folder.Path()).entryList(QDir::Files, QDir::Name); }

  platform::FolderItem folder;
  platform::FolderItem sequences;
  HotkeyEventLibrary library;
};

}  // namespace hotkeyfixture
