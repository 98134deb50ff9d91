// The cells a song file added to the playlist starts with.
#include <gtest/gtest.h>

#include "playlist/NewSongRow.h"
#include "playlist/PlaylistRow.h"

using namespace PlaylistRow;

namespace {

// A fresh row holds its number in two cells, the visible row number and the saved sort order, and
// is otherwise empty.
TEST(NewSongRow, BlankRowIsWholeAndNumberedTwice) {
  for (int number : {1, 7, 120}) {
    const QStringList row = NumberedBlankRow(number);
    // The size is asserted before any cell is read, because a short row would make at() read past
    // its end.
    ASSERT_EQ(row.size(), ColumnCount) << number;
    EXPECT_EQ(row.at(RowNumber), QString::number(number));
    EXPECT_EQ(row.at(SavedSortOrder), QString::number(number));
    // A default value put into the blank row would fail here, with the number and the column
    // printed. Defaults such as "On" or "100" belong to SetNewSongColumns.
    for (int c = FirstStoredColumn; c < ColumnCount; ++c) EXPECT_TRUE(row.at(c).isEmpty()) << number << " " << c;
  }
}

TEST(NewSongRow, NewSongColumns) {
  QStringList row = NumberedBlankRow(3);
  NewSongFacts facts;
  facts.title = "Intro";
  facts.reference = "Audio/Intro.mp3";
  // The length travels as two separate texts, and each must reach its own column unchanged: 187.5
  // seconds is 3 minutes 7.5 seconds, shown as 3:07.
  facts.seconds = "187.5";
  facts.lengthText = "3:07";
  facts.kind = "MP3";
  // The row is filled in place, so the 3 that NumberedBlankRow wrote must survive in both number
  // cells.
  SetNewSongColumns(row, facts);
  struct Case {
    Column column;
    const char* expected;
  };
  const Case cases[] = {
      {RowNumber, "3"},
      {SavedSortOrder, "3"},
      {Song, "Intro"},
      {StopOnOff, "On"},
      {Vol, "100"},
      {Tun, "+0"},
      {SongFilename, "Audio/Intro.mp3"},
      {TrackforLyricText, "0"},
      {TrackforChordText, "0"},
      {SongLength, "187.5"},
      {FileTypeString, "MP3"},
      {Length, "3:07"},
      {Count, "0"},
      {LastDate, "Never"},
      {MIDIChannelVolumes, "100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100"},
      // Left to the file's tags, the cue files and the button layout.
      {Category, ""},
      {Artist, ""},
      {MIDITrackEnableString, ""},
      {LightshowFilename, ""},
      {ButtonViewConfig, ""},
      {Rating, ""},
  };
  ASSERT_EQ(row.size(), ColumnCount);
  for (const Case& c : cases) EXPECT_EQ(row.at(c.column), QString::fromUtf8(c.expected)) << c.column;
}

// The whole text has to match and only its case is ignored: "Mp3" counts as MP3, while a trailing
// space or the shortened "MID" gives no tags.
TEST(NewSongRow, TagsOfKind) {
  struct Case {
    const char* kind;
    FileTags expected;
  };
  const Case cases[] = {
      {"MP3", FileTags::MP3Tags},  {"mp3", FileTags::MP3Tags},   {"Mp3", FileTags::MP3Tags},
      {"MIDI", FileTags::MIDIFile}, {"midi", FileTags::MIDIFile}, {"WAV", FileTags::None},
      {"MP3 ", FileTags::None},     {"MID", FileTags::None},      {"", FileTags::None},
  };
  for (const Case& c : cases) EXPECT_EQ(TagsOfKind(QString::fromUtf8(c.kind)), c.expected) << c.kind;
}

}  // namespace
