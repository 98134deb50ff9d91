// What the show reads of a playlist row: the key its loaded song is known by
// (its file and settings, not its title), the name of its MIDI copy, and
// what the song's and the cue files' read-aheads ask for.
#include <gtest/gtest.h>

#include <map>

#include "engine/ShowRowCells.h"
#include "platform/FileReference.h"
#include "playlist/PlaylistRow.h"

namespace {

// A playlist of rows of cells, by column.
struct Cells {
  std::map<std::pair<int, int>, QString> cells;
  void Set(int row, int column, const QString& text) { cells[{row, column}] = text; }
  ShowRowCells Rows() const {
    return ShowRowCells([this](int row, int column) {
      const auto found = cells.find({row, column});
      return found == cells.end() ? QString() : found->second;
    });
  }
};

// Two rows alike in every cell.
Cells TwoLikeRows() {
  Cells c;
  for (int row : {0, 1}) {
    c.Set(row, PlaylistRow::Song, QStringLiteral("Song"));
    c.Set(row, PlaylistRow::SongFilename, QStringLiteral("cmVmZXJlbmNl"));
    c.Set(row, PlaylistRow::Vol, QStringLiteral("80"));
    c.Set(row, PlaylistRow::Tun, QStringLiteral("0"));
    c.Set(row, PlaylistRow::MIDIChannelVolumes, QStringLiteral("100,100"));
  }
  return c;
}

}  // namespace

// Rows that differ in a cell of the song or its settings are different
// songs, with different copies; rows that differ only in what is not the
// song (its title, its count, its date) are the same.
TEST(ShowRowCellsTest, TheSongKeyAndTheCopyFollowTheSongAndItsSettingsNotItsTitle) {
  const struct {
    const char* name;
    int column;
    bool sameSong;
  } cases[] = {
      {"the song's file", PlaylistRow::SongFilename, false},
      {"its volume", PlaylistRow::Vol, false},
      {"its tuning", PlaylistRow::Tun, false},
      {"its light show", PlaylistRow::LightshowFilename, false},
      {"its MIDI events", PlaylistRow::MIDIEventsFilename, false},
      {"its hotkeys", PlaylistRow::HotkeyEventsFilename, false},
      {"its tracks", PlaylistRow::MIDITrackEnableString, false},
      {"its instruments", PlaylistRow::ModifiedMIDIInstrumentString, false},
      {"its transposition", PlaylistRow::MIDITransposeString, false},
      {"its lyric track", PlaylistRow::TrackforLyricText, false},
      {"its chord track", PlaylistRow::TrackforChordText, false},
      {"its channel volumes", PlaylistRow::MIDIChannelVolumes, false},
      {"its title", PlaylistRow::Song, true},
      {"its play count", PlaylistRow::Count, true},
      {"its last date", PlaylistRow::LastDate, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Cells cells = TwoLikeRows();
    cells.Set(1, c.column, QStringLiteral("other"));
    const ShowRowCells rows = cells.Rows();
    EXPECT_EQ(rows.SongKeyOf(0) == rows.SongKeyOf(1), c.sameSong);
    EXPECT_EQ(rows.CopyNameOf(0) == rows.CopyNameOf(1), c.sameSong);
  }
}

// A text moved from one cell to the next is another song: the cells are
// kept apart in the key, not run together.
TEST(ShowRowCellsTest, CellsMovedBetweenColumnsMakeAnotherKey) {
  Cells cells = TwoLikeRows();
  cells.Set(0, PlaylistRow::Vol, QStringLiteral("8"));
  cells.Set(0, PlaylistRow::Tun, QStringLiteral("00"));
  cells.Set(1, PlaylistRow::Vol, QStringLiteral("80"));
  cells.Set(1, PlaylistRow::Tun, QStringLiteral("0"));
  const ShowRowCells rows = cells.Rows();
  EXPECT_NE(rows.SongKeyOf(0), rows.SongKeyOf(1));
  EXPECT_NE(rows.CopyNameOf(0), rows.CopyNameOf(1));
}

// The copy's name is a file name whatever the title holds: a fixed part
// and sixteen hexadecimal digits, nothing of the row's cells.
TEST(ShowRowCellsTest, TheCopysNameIsAFileNameWhateverTheCells) {
  for (const QString& title : {QStringLiteral("../../etc/passwd"), QStringLiteral("A/B:C*?"), QString()}) {
    Cells cells = TwoLikeRows();
    cells.Set(0, PlaylistRow::Song, title);
    cells.Set(0, PlaylistRow::SongFilename, title);
    const QString name = cells.Rows().CopyNameOf(0);
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(name.startsWith(QStringLiteral("Song-")));
    const QString digits = name.mid(5);
    EXPECT_EQ(digits.size(), 16);
    for (QChar ch : digits) EXPECT_TRUE(ch.isDigit() || (ch >= QLatin1Char('a') && ch <= QLatin1Char('f')));
  }
}

// The read-ahead parses a song as MIDI only when asked to and when its
// referenced file's name is a MIDI song's; it writes the copy only when
// told, with the row's copy name and settings.
TEST(ShowRowCellsTest, TheReadAheadRequestTakesTheRowsCells) {
  const struct {
    const char* name;
    const char* file;
    bool parse;
    bool writeCopy;
    bool midi;
  } cases[] = {
      {"a MIDI song, parsed", "/songs/Tune.mid", true, true, true},
      {"a MIDI song, upper-case ending", "/songs/Tune.MID", true, false, true},
      {"a MIDI song not to be parsed", "/songs/Tune.mid", false, true, false},
      {"an audio song", "/songs/Tune.wav", true, true, false},
      {"a name with no ending", "/songs/Tune", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Cells cells = TwoLikeRows();
    const QString reference = platform::MakePersistentReference(platform::FolderItem(QString::fromLatin1(c.file)));
    cells.Set(0, PlaylistRow::SongFilename, reference);
    cells.Set(0, PlaylistRow::MIDITrackEnableString, QStringLiteral("1101"));
    cells.Set(0, PlaylistRow::MIDITransposeString, QStringLiteral("+2"));
    cells.Set(0, PlaylistRow::ModifiedMIDIInstrumentString, QStringLiteral("3:25"));
    const ShowRowCells rows = cells.Rows();
    const SongReadAhead::Request request = rows.ReadAheadRequestOf(0, c.parse, c.writeCopy);
    EXPECT_EQ(request.reference, reference);
    EXPECT_EQ(request.midi, c.midi);
    EXPECT_EQ(request.writeCopy, c.writeCopy);
    EXPECT_EQ(request.channelVolumes, QStringLiteral("100,100"));
    EXPECT_EQ(request.copyName, rows.CopyNameOf(0));
    EXPECT_EQ(request.settings.TrackEnable, QStringLiteral("1101"));
    EXPECT_EQ(request.settings.Transpose, QStringLiteral("+2"));
    EXPECT_EQ(request.settings.ModifiedInstrument, QStringLiteral("3:25"));
  }
}

// The cue read-ahead and the MIDI destination's read-ahead read the row's
// own cells, each from its column.
TEST(ShowRowCellsTest, TheReadAheadsReadEachCellFromItsColumn) {
  Cells cells;
  const struct {
    int column;
    const char* text;
    QString CueRowCells::* field;
  } columns[] = {
      {PlaylistRow::Song, "Title", &CueRowCells::title},
      {PlaylistRow::LightshowFilename, "lights", &CueRowCells::lightShowReference},
      {PlaylistRow::MIDIEventsFilename, "events", &CueRowCells::midiEventsReference},
      {PlaylistRow::HotkeyEventsFilename, "keys", &CueRowCells::hotkeysReference},
      {PlaylistRow::LightSceneEnding, "scene", &CueRowCells::lightSceneEndingReference},
      {PlaylistRow::MIDIEventEnding, "event", &CueRowCells::midiEventEndingReference},
      {PlaylistRow::HotkeyEventEnding, "key", &CueRowCells::hotkeyEventEndingReference},
      {PlaylistRow::SongFilename, "song", &CueRowCells::songReference},
      {PlaylistRow::FileTypeString, "MIDI", &CueRowCells::fileKind},
      {PlaylistRow::TrackforLyricText, "2", &CueRowCells::lyricSource},
  };
  for (const auto& c : columns) cells.Set(3, c.column, QString::fromLatin1(c.text));
  cells.Set(3, PlaylistRow::MIDIChannelVolumes, QStringLiteral("90,80"));
  const ShowRowCells rows = cells.Rows();
  const CueRowCells cue = rows.CueCellsOf(3);
  for (const auto& c : columns) EXPECT_EQ(cue.*c.field, QString::fromLatin1(c.text)) << c.text;
  EXPECT_EQ(rows.ExternalMIDICellsOf(3), (MIDISongReadAhead::Cells{QStringLiteral("song"), QStringLiteral("90,80")}));
  EXPECT_EQ(rows.CueCellsOf(2).title, QString()) << "another row's cells were read";
}
