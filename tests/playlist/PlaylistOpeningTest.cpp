// The choices made while a playlist file is opened: the message a file that
// cannot be opened gets, and the cells a song line takes.
#include <gtest/gtest.h>

#include "playlist/NewSongRow.h"
#include "playlist/PlaylistOpening.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SongDatabase.h"

using namespace PlaylistOpening;
using namespace PlaylistRow;

namespace {

// Each failure yields a headline and a detail line, plus a separate answer on whether the buttons
// are redrawn. NoFile and NotAFile share one detail text and leave the buttons alone; the other
// two redraw them.
TEST(PlaylistOpening, FailureMessages) {
  const char* damaged = "The file is either damaged, missing, or of the wrong format.";
  struct Case {
    Failure failure;
    const char* big;
    const char* small;
    bool redraws;
  };
  const Case cases[] = {
      {Failure::NoFile, "Could not open the play list.", damaged, false},
      {Failure::NotAFile, "Could not open the play list Gig.pls.", damaged, false},
      {Failure::Unreadable, "Could not open the file Gig.pls.", "The file is missing.", true},
      {Failure::NotAPlaylist, "Could not open the file Gig.pls.", "The file is not a play list.", true},
  };
  for (const Case& c : cases) {
    // NoFile is given an empty name because its headline names no file; the other headlines must
    // contain the name passed here.
    const FailureMessage message = MessageOf(c.failure, c.failure == Failure::NoFile ? QString() : "Gig.pls");
    EXPECT_EQ(message.bigText, QString::fromUtf8(c.big));
    EXPECT_EQ(message.smallText, QString::fromUtf8(c.small)) << c.big;
    EXPECT_EQ(RedrawsButtons(c.failure), c.redraws) << c.big;
  }
}

// The boundary lies between versions 2 and 3, and the type comparison is case-sensitive: version 2
// with "MIDI" lacks the columns, while version 2 with "midi" does not.
TEST(PlaylistOpening, OlderFilesLackMIDIColumnsOfMIDISongsOnly) {
  struct Case {
    int version;
    const char* type;
    bool lacks;
  };
  const Case cases[] = {
      {1, "MIDI", true},  {2, "MIDI", true},   {3, "MIDI", false}, {4, "MIDI", false},
      {2, "MP3", false},  {1, "WAV", false},   {2, "midi", false},  // the type is as the file facts spell it
  };
  for (const Case& c : cases)
    EXPECT_EQ(OlderFileLacksMIDIColumns(c.version, QString::fromUtf8(c.type)), c.lacks) << c.version << c.type;
}

// Count, last date, rating and channel volumes get starting values whatever the type; only the
// MIDI column range depends on it.
TEST(PlaylistOpening, NewSongCellsKeepAMIDISongsColumnsAndEmptyAnyOthers) {
  const QString volumes = DefaultChannelVolumes();
  for (const char* type : {"MIDI", "MP3", "WAV"}) {
    // The row must have all its cells before the column constants can index it, since
    // QStringList's operator[] does not grow the list.
    QStringList row = NumberedBlankRow(1);
    row[Song] = "From the file";
    // Each cell in the inclusive range gets its own index as a marker, so a kept cell that moved
    // to another column would also fail. MIDIChannelVolumes has to lie outside this range, because
    // it is expected to hold the default even for "MIDI".
    for (int c = MIDITrackEnableString; c <= MIDITransposeString; ++c) row[c] = "file " + QString::number(c);
    SetNewSongCells(row, QString::fromUtf8(type));
    const bool midi = QString::fromUtf8(type) == "MIDI";
    for (int c = MIDITrackEnableString; c <= MIDITransposeString; ++c)
      EXPECT_EQ(row.at(c), midi ? "file " + QString::number(c) : QString()) << type << " " << c;
    EXPECT_EQ(row.at(Song), "From the file") << type;
    EXPECT_EQ(row.at(FileTypeString), QString::fromUtf8(type));
    EXPECT_EQ(row.at(Count), "0") << type;
    EXPECT_EQ(row.at(LastDate), "Never") << type;
    EXPECT_EQ(row.at(MIDIChannelVolumes), volumes) << type;
    EXPECT_EQ(row.at(Rating), "0") << type;
  }
}

TEST(PlaylistOpening, KnownSongCellsComeFromTheRecord) {
  namespace db = DatabaseModule;
  db::SongRecord record;
  // Record positions count from 1 while the list counts from 0, so position 1 is stored at index 0
  // as "v1". A cell's text therefore tells which position it was copied from.
  for (int position = 1; position <= db::ColSongRating; ++position) record.values << "v" + QString::number(position);
  QStringList row = NumberedBlankRow(2);
  // These two cells are filled before the call to show that applying a record leaves the row's own
  // settings in place.
  row[Vol] = "80";
  row[LightshowFilename] = "Shows/Intro.lsh";
  SetKnownSongCells(row, record);
  struct Case {
    Column column;
    int position;  // 0: not from the record, the row's own cell stays
    const char* own;
  };
  const Case cases[] = {
      {Song, db::ColSongName, nullptr},       {SongLength, db::ColLength, nullptr},
      {Length, db::ColDurationDisplay, nullptr}, {Count, db::ColCount, nullptr},
      {LastDate, db::ColLast, nullptr},       {Category, db::ColCategory, nullptr},
      {Artist, db::ColArtist, nullptr},       {FileTypeString, db::ColType, nullptr},
      {Rating, db::ColSongRating, nullptr},   {Vol, 0, "80"},
      {LightshowFilename, 0, "Shows/Intro.lsh"}, {RowNumber, 0, "2"},
  };
  // Position 0 selects the row's own text; RowNumber, for instance, must still read "2" from
  // NumberedBlankRow(2).
  for (const Case& c : cases)
    EXPECT_EQ(row.at(c.column), c.position ? "v" + QString::number(c.position) : QString::fromUtf8(c.own)) << c.column;
}

TEST(PlaylistOpening, LacksLengthWhenEitherLengthCellIsEmpty) {
  struct Case {
    const char* seconds;
    const char* shown;
    bool lacks;
  };
  // Both cells are needed: "187.5" seconds without a shown "3:07" still counts as lacking, and so
  // does the reverse.
  const Case cases[] = {{"", "", true}, {"187.5", "", true}, {"", "3:07", true}, {"187.5", "3:07", false}};
  for (const Case& c : cases) {
    QStringList row = NumberedBlankRow(1);
    row[SongLength] = QString::fromUtf8(c.seconds);
    row[Length] = QString::fromUtf8(c.shown);
    EXPECT_EQ(LacksLength(row), c.lacks) << c.seconds << "|" << c.shown;
  }
}

}  // namespace
