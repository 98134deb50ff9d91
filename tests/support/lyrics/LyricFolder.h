#pragma once
// The lyric files folder of a test: a "Lyric Files" folder in the test's
// private home, named by the "LyricsFolder" preference (the window tests add
// a scripted responder: tests/lyrics/ui/LyricWindowFolder.h).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <ostream>

#include "app/PrefsStore.h"
#include "lyrics/LyricFile.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

// Lets GoogleTest show rows in failure messages.
inline void PrintTo(const LyricRow& row, std::ostream* os) {
  *os << "{" << row.Text.toStdString() << " | " << row.TimeCode.toStdString() << " | " << row.Seconds.toStdString()
      << " | " << row.Color.toStdString() << "}";
}

namespace testsupport {

class LyricFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = platform::FolderItem(QDir(TestHome()).filePath("Lyric Files"));
    ASSERT_TRUE(folder.CreateAsFolder());
    PrefsStore::SetPrefFolderItem("LyricsFolder", folder);
  }
  // Writes a file into the folder; returns its path.
  QString Put(const QString& name, const QByteArray& bytes) {
    return WriteFile(QStringLiteral("Lyric Files/") + name, bytes);
  }
  // An entry of the folder that cannot be opened: a link that leads nowhere
  // (file permissions would not stop a test run as root).
  void PutUnreadable(const QString& name) {
    ASSERT_TRUE(QFile::link(QDir(TestHome()).filePath("gone"), folder.Child(name).Path()));
  }

  platform::FolderItem folder;
};

}  // namespace testsupport
