// The lyric list of a MIDI song written out as its older-kind lyric file.
#include <gtest/gtest.h>

#include <QDir>

#include "app/PrefsStore.h"
#include "lyrics/LyricExport.h"
#include "lyrics/LyricDisplays.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;

TEST(LyricExport, WritesTheListAsTabEndedTriples) {
  const FolderItem folder(QDir(testsupport::TestHome()).filePath("Lyric Files"));
  ASSERT_TRUE(folder.CreateAsFolder());
  // ExportLyrics is given just rows and a title, so the preference must name the folder before the
  // first call.
  PrefsStore::SetPrefFolderItem("LyricsFolder", folder);
  // The export has to replace this file and leave the version-4 file of the same title as it is.
  testsupport::WriteFile("Lyric Files/Song.lyr", "old");
  testsupport::WriteFile("Lyric Files/Song.ly4", "version 4");

  platform::ListBox list(nullptr, 3);
  list.AddRow(QStringList{"{\\rtf1 one C}", "00:00:01:000", "1"});
  list.AddRow(QStringList{"{\\rtf1 two}", "00:00:02:500", "2.5"});
  const std::vector<LyricRow> rows = LyricListRows(list);
  // The list has three columns, so the fourth member of each row comes out empty.
  ASSERT_EQ(rows, (std::vector<LyricRow>{{"{\\rtf1 one C}", "00:00:01:000", "1", ""},
                                         {"{\\rtf1 two}", "00:00:02:500", "2.5", ""}}));

  ASSERT_TRUE(LyricExport::ExportLyrics(rows, "Song").IsWritten());
  EXPECT_EQ(testsupport::ReadFile(folder.Child("Song.lyr").Path()),
            "{\\rtf1 one C}\t00:00:01:000\t1\t{\\rtf1 two}\t00:00:02:500\t2.5\t");
  EXPECT_EQ(testsupport::ReadFile(folder.Child("Song.ly4").Path()), "version 4");

  // No rows still count as written: the file is emptied, so the triples of the first export do not
  // linger.
  ASSERT_TRUE(LyricExport::ExportLyrics({}, "Song").IsWritten());
  EXPECT_EQ(testsupport::ReadFile(folder.Child("Song.lyr").Path()), QByteArray());

  EXPECT_TRUE(LyricExport::ExportLyrics(rows, "AC/DC").IsRefused());
}
