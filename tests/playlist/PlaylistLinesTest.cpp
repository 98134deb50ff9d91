// The plain rules of playlist files: held song lines back in their places,
// lines that could not be read and how they are told, telling a playlist
// from other files, and the message of an add.
#include <gtest/gtest.h>

#include <QFile>

#include "playlist/AddSongsReport.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

namespace {

// Every cell but Song stays empty, which is enough for SongLinesWithHeld to write a line for the
// row. The row has all ColumnCount cells because the code that writes the line works by column
// number.
QStringList Row(const QString& title) {
  QStringList row(PlaylistRow::ColumnCount, QString());
  row[PlaylistRow::Song] = title;
  return row;
}

// Takes the text before the first tab, so "X\t" gives "X". Lines written from rows and held lines
// can then be compared together as one list of titles.
QString Title(const QString& line) { return line.section(QLatin1Char('\t'), 0, 0); }

TEST(HeldSongLines, GoBackAfterTheRowsThatCameBeforeThem) {
  struct Case {
    const char* name;
    QStringList rows;
    // The number in a HeldLine is how many rows came before it, not its index in the file. With
    // rows A and B, 1 puts the line between them and 2 puts it after B.
    std::vector<PlaylistFile::HeldLine> held;
    QStringList expected;
  };
  // Held lines with the same count keep the order they are given in. A count larger than the rows
  // left, such as 3 with one row, means the end, so removing rows never loses a held line.
  const Case cases[] = {
      {"none held", {"A", "B"}, {}, {"A", "B"}},
      {"first", {"A", "B"}, {{0, "X\t"}}, {"X", "A", "B"}},
      {"middle", {"A", "B"}, {{1, "X\t"}}, {"A", "X", "B"}},
      {"last", {"A", "B"}, {{2, "X\t"}}, {"A", "B", "X"}},
      {"two in a row keep their order", {"A", "B"}, {{1, "X\t"}, {1, "Y\t"}}, {"A", "X", "Y", "B"}},
      {"rows removed since: at the end", {"A"}, {{3, "X\t"}}, {"A", "X"}},
      {"no rows left", {}, {{0, "X\t"}, {2, "Y\t"}}, {"X", "Y"}},
      {"a negative count counts as none", {"A"}, {{-4, "X\t"}}, {"X", "A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<QStringList> rows;
    for (const QString& title : c.rows) rows.push_back(Row(title));
    QStringList titles;
    for (const QString& line : PlaylistFile::SongLinesWithHeld(rows, c.held)) titles << Title(line);
    EXPECT_EQ(titles, c.expected);
  }
}

TEST(HeldSongLines, AreWrittenExactlyAsHeld) {
  // The line mixes cells of one space, empty cells and a closing tab. The whole string is compared
  // because splitting it and writing it again could change such details unnoticed.
  const QString held = QStringLiteral("Away\t \t \t80\tQUJD\t\t+3\t");
  const QStringList lines = PlaylistFile::SongLinesWithHeld({Row("A")}, {{1, held}});
  // Stops the test here if a line is missing, since the next checks index both lines.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[1], held);
  // A held line must not alter its neighbours: the row is written just as SongLine writes it
  // alone.
  EXPECT_EQ(lines[0], PlaylistFile::SongLine(Row("A")));
}

TEST(UnreadableLines, LinesWithoutASongFileAreToldByTheirNumberInTheFile) {
  struct Case {
    const char* name;
    int version;
    QStringList lines;
    // Numbers count from 1 and include the tag line when there is one. With version 4, the line at
    // index 1 is told as 3; with version 1, which has no tag line, index 0 is told as 1.
    std::vector<int> unreadable;  // FileLineNumber of the lines that name no song file
  };
  // The song file is the fifth field, here QUJD. The cases below leave that field out, leave it
  // empty or fill it with spaces, and all three count as naming no file.
  const QString song = QStringLiteral("Song\t \t \t100\tQUJD\t");
  const Case cases[] = {
      {"all readable", 4, {song, song}, {}},
      {"no file field, after the tag", 4, {song, QStringLiteral("Half\t \t "), song}, {3}},
      {"an empty file cell", 3, {QStringLiteral("Title\t \t \t80\t\t\t+3\t")}, {2}},
      {"a file cell of spaces", 4, {QStringLiteral("Title\t \t \t80\t  \t")}, {2}},
      {"no tag line: counted from 1", 1, {QStringLiteral("Only a title"), song}, {1}},
      {"blank lines are not told", 4, {QString(), QStringLiteral(" \t \t"), song}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlaylistFile::Contents contents{c.version, c.lines};
    std::vector<int> unreadable;
    for (qsizetype i = 0; i < c.lines.size(); ++i) {
      if (PlaylistFile::IsBlankLine(c.lines[i])) continue;
      if (!PlaylistFile::NamesSongFile(PlaylistFile::RowFromLine(c.lines[i], 1)))
        unreadable.push_back(PlaylistFile::FileLineNumber(contents, i));
    }
    EXPECT_EQ(unreadable, c.unreadable);
  }
}

TEST(UnreadableLines, AreNamedInOneMessage) {
  struct Case {
    std::vector<int> lines;
    const char* big;
    const char* small;
  };
  // At most ten numbers are written out and the rest are counted: twelve lines give 1 to 10 "and 2
  // more". One line and several lines also differ in their verbs and pronouns, so both forms are
  // spelled out.
  const Case cases[] = {
      {{}, "", ""},
      {{7}, "1 line of the play list Gig.pls could not be read.",
       "Line 7 names no song file. It is kept in the file as it is."},
      {{2, 4}, "2 lines of the play list Gig.pls could not be read.",
       "Lines 2 and 4 name no song file. They are kept in the file as they are."},
      {{2, 3, 9}, "3 lines of the play list Gig.pls could not be read.",
       "Lines 2, 3 and 9 name no song file. They are kept in the file as they are."},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "12 lines of the play list Gig.pls could not be read.",
       "Lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 2 more name no song file. They are kept in the file as they are."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.size());
    const PlaylistFile::NotShownMessage m = PlaylistFile::TellUnreadableLines(QStringLiteral("Gig.pls"), c.lines);
    EXPECT_EQ(m.bigText, QString::fromUtf8(c.big));
    EXPECT_EQ(m.smallText, QString::fromUtf8(c.small));
    // IsEmpty has to agree with the texts, being true just when there is no line to tell.
    EXPECT_EQ(m.IsEmpty(), c.lines.empty());
  }
}

TEST(MissingSongs, AreNamedInOneMessageWithTheUnreadableLines) {
  struct Case {
    QStringList titles;
    std::vector<int> lines;
    const char* big;
    const char* small;
  };
  // Missing songs take the big text when both kinds occur. The whole message about the unreadable
  // lines, its big and small text joined by a space, then follows on a new line of the small text.
  // Without missing songs that message stands as it is. Titles share the limit of ten: eleven give
  // ten names "and 1 more".
  const Case cases[] = {
      {{}, {}, "", ""},
      {{"Encore"}, {}, "1 song of the play list Gig.pls is not shown.",
       "The file of \"Encore\" was not found. The song is kept in the play list file."},
      {{"A", "B"}, {}, "2 songs of the play list Gig.pls are not shown.",
       "The files of \"A\" and \"B\" were not found. The songs are kept in the play list file."},
      {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, {}, "11 songs of the play list Gig.pls are not shown.",
       "The files of \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\", \"9\", \"10\" and 1 more were not found. "
       "The songs are kept in the play list file."},
      {{}, {3}, "1 line of the play list Gig.pls could not be read.",
       "Line 3 names no song file. It is kept in the file as it is."},
      {{"Encore"}, {2, 5}, "1 song of the play list Gig.pls is not shown.",
       "The file of \"Encore\" was not found. The song is kept in the play list file.\n2 lines of the play list "
       "Gig.pls could not be read. Lines 2 and 5 name no song file. They are kept in the file as they are."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.titles.join(',').toStdString());
    const PlaylistFile::NotShownMessage m = PlaylistFile::TellLinesNotShown(QStringLiteral("Gig.pls"), c.titles, c.lines);
    EXPECT_EQ(m.bigText, QString::fromUtf8(c.big));
    EXPECT_EQ(m.smallText, QString::fromUtf8(c.small));
  }
}

// What Escape takes back is only ever the empty file the new playlist began as.
TEST(EmptyPlaylistFile, IsRemovedOnlyWhileItHoldsNothing) {
  struct Case {
    const char* name;
    QByteArray bytes;
    bool removed;
  };
  // Line endings, spaces and tabs after the tag count as nothing. Any other text keeps the file,
  // even a line that names no song, and a file without the tag is kept although it has no bytes at
  // all.
  const Case cases[] = {
      {"the tag alone", "QRVNVersion3\n", true},
      {"the tag and blank lines", "QRVNVersion4\r\n\r\n \t\n", true},
      {"a song line", "QRVNVersion4\nSong\t \t \t100\tQUJD\t\n", false},
      {"a line that names no song", "QRVNVersion4\nHalf a line\n", false},
      {"no tag: not a new playlist", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case writes the same file name, and the cases that keep their file leave it for the
    // next one, so this relies on WriteFile replacing the contents.
    const QString path = testsupport::WriteFile(QStringLiteral("Empty.pls"), c.bytes);
    EXPECT_EQ(PlaylistFile::RemoveIfEmptyPlaylist(platform::FolderItem(path)), c.removed);
    // The result alone would not show that the file is really gone, or still there, so the disk is
    // checked too.
    EXPECT_EQ(QFile::exists(path), !c.removed);
  }
  // Nothing is removed for a path that does not exist, nor for a folder.
  EXPECT_FALSE(PlaylistFile::RemoveIfEmptyPlaylist(platform::FolderItem(testsupport::TestHome() + QStringLiteral("/Gone.pls"))));
  EXPECT_FALSE(PlaylistFile::RemoveIfEmptyPlaylist(platform::FolderItem(testsupport::TestHome())));
}

TEST(LooksLikePlaylist, TellsPlaylistsFromOtherFiles) {
  const QString songLine = QStringLiteral("Song\t \t \t100\tpath\t\t0\tOn\t");
  struct Case {
    const char* name;
    int version;
    QStringList lines;
    bool expected;
  };
  // With a tag the lines are not judged. Without one, every line that is not blank must look like
  // a song line, so a single "note" among songs is enough to refuse the file. No lines at all
  // still passes.
  const Case cases[] = {
      {"tagged, any lines", 4, {"whatever"}, true},
      {"empty file", 1, {}, true},
      {"untagged song lines", 1, {songLine, songLine}, true},
      {"blank lines are ignored", 1, {songLine, "", "  "}, true},
      {"plain text", 1, {"Dear diary"}, false},
      {"one bad line among songs", 1, {songLine, "note"}, false},
      {"a NUL byte", 1, {songLine + QChar(0)}, false},
      {"too few fields", 1, {"a\tb\tc"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaylistFile::LooksLikePlaylist(PlaylistFile::Contents{c.version, c.lines}), c.expected);
  }
}

TEST(AddSongsReport, NamesTheFilesNotAddedInOneMessage) {
  EXPECT_FALSE(AddSongsReport::NotAddedMessage({}).has_value());

  const auto one = AddSongsReport::NotAddedMessage({"Fake.mp3"});
  // The optional is dereferenced next, so the test must stop here if it is empty.
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->first, "Could not add the file Fake.mp3.");

  const auto two = AddSongsReport::NotAddedMessage({"a.mp3", "b.wav"});
  ASSERT_TRUE(two.has_value());
  // One file is named in the first text; from two on, that text holds the count and the names move
  // to the second.
  EXPECT_EQ(two->first, "Could not add 2 files.");
  EXPECT_TRUE(two->second.endsWith("a.mp3, b.wav."));

  QStringList many;
  for (int i = 1; i <= 11; ++i) many << QStringLiteral("s%1.mp3").arg(i);
  const auto lots = AddSongsReport::NotAddedMessage(many);
  ASSERT_TRUE(lots.has_value());
  EXPECT_EQ(lots->first, "Could not add 11 files.");
  // Eight names are listed and the others counted, 11 - 8 = 3. This limit differs from the ten
  // used in the playlist file messages.
  EXPECT_TRUE(lots->second.contains("s8.mp3 and 3 more.")) << lots->second.toStdString();
  EXPECT_FALSE(lots->second.contains("s9.mp3"));
}

// A folder walk's files whose names cannot be read are counted in the same
// message, with or without files that were read and not added.
TEST(AddSongsReport, CountsTheFilesLeftOutBecauseTheirNamesCannotBeRead) {
  // The first text counts unreadable names only when no other file failed: two names and one
  // unreadable give "2 files", not 3. The unreadable ones then get a sentence of their own at the
  // end of the second text.
  const struct {
    QStringList names;
    int unreadable;
    const char* big;
    const char* small;
  } cases[] = {
      {{}, 1, "Could not add 1 file.", "1 file was left out because its name cannot be read."},
      {{}, 4, "Could not add 4 files.", "4 files were left out because their names cannot be read."},
      {{"Fake.mp3"}, 2, "Could not add the file Fake.mp3.",
       "The file is either damaged or not an audio or MIDI file. 2 files were left out because their names cannot be "
       "read."},
      {{"a.mp3", "b.wav"}, 1, "Could not add 2 files.",
       "They are either damaged or not audio or MIDI files: a.mp3, b.wav. 1 file was left out because its name cannot "
       "be read."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.big);
    const auto message = AddSongsReport::NotAddedMessage(c.names, c.unreadable);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->first, QString::fromUtf8(c.big));
    EXPECT_EQ(message->second, QString::fromUtf8(c.small));
  }
  // Passing a count of zero gives no message, the same as leaving the count out.
  EXPECT_FALSE(AddSongsReport::NotAddedMessage({}, 0).has_value());
}

}  // namespace
