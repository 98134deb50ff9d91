// The playlist file: the format read and written on plain rows (every
// version, line ends, damaged lines, safe saving), and the main window's
// save and open built on it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;
namespace pf = PlaylistFile;

namespace {

// A row with a distinct text in every stored column.
QStringList SampleRow(int n) {
  QStringList row;
  // Both the column and n are in the text, so a cell that lands in the wrong column or row shows
  // up in a comparison: column 7 of row 2 holds "c7-2".
  for (int c = 0; c < PlaylistRow::ColumnCount; ++c) row << QStringLiteral("c%1-%2").arg(c).arg(n);
  // The reader rewrites some values (an empty volume becomes 100, a tuning of 4 becomes +4), so
  // these cells hold values that come back exactly as written.
  row[PlaylistRow::Vol] = QStringLiteral("55");
  row[PlaylistRow::Tun] = QStringLiteral("-3");
  row[PlaylistRow::StopOnOff] = QStringLiteral("LoopGo");
  // The cell needs four comma-separated parts, or the reader replaces it. Its values differ from
  // the built-in 42,3,n,0, so a replaced cell would fail the round trip.
  row[PlaylistRow::ButtonViewConfig] = QStringLiteral("40,4,%1,7").arg(n);
  row[PlaylistRow::ReservedForFuture] = QString();
  row[PlaylistRow::Song] = QStringLiteral("Ünïcödé Söng %1").arg(n);
  return row;
}

std::vector<QStringList> ReadBack(const FolderItem& file) {
  // A file that cannot be read and a playlist without songs both give an empty list. Tests that
  // must tell the two apart call ReadLines themselves and look at the optional.
  const std::optional<pf::Contents> contents = pf::ReadLines(file);
  if (!contents) return {};
  // The empty arguments stand for the built-in button view values, no path conversion and no
  // filter that drops lines.
  return pf::BuildRows(*contents, {}, {}, {});
}

// Only the path is built; nothing is created on disk, so tests also use it to name files that do
// not exist.
FolderItem Path(const QString& relative) { return FolderItem(testsupport::TestHome() + QStringLiteral("/") + relative); }

TEST(PlaylistFile, WriteThenReadGivesEveryStoredColumnBack) {
  const FolderItem file = Path(QStringLiteral("Lists/Show.pls"));
  // Write does not create folders: a save into a missing one returns false, so the folder has to
  // be there first.
  QDir().mkpath(testsupport::TestHome() + QStringLiteral("/Lists"));
  const std::vector<QStringList> rows{SampleRow(1), SampleRow(2), SampleRow(3)};
  ASSERT_TRUE(pf::Write(file, rows, 4));

  const QByteArray bytes = testsupport::ReadFile(file.Path());
  const QList<QByteArray> lines = bytes.split('\n');
  ASSERT_EQ(lines.size(), 5);  // tag, three songs, nothing after the last line end
  EXPECT_EQ(lines[0], "QRVNVersion4");
  for (int i = 1; i <= 3; ++i) {
    // Twenty-two tabs split a line into 23 fields, the last one empty. That is the length
    // OldLayoutPathsBecomeReferences treats as already holding references.
    EXPECT_EQ(lines[i].count('\t'), 22);
    EXPECT_TRUE(lines[i].endsWith('\t'));
  }
  EXPECT_TRUE(lines[4].isEmpty());

  const std::vector<QStringList> back = ReadBack(file);
  ASSERT_EQ(back.size(), 3u);
  for (int r = 0; r < 3; ++r) {
    ASSERT_EQ(back[r].size(), PlaylistRow::ColumnCount);
    // Columns 0 and 1 are not stored. SampleRow put "c0-1" and "c1-1" there, but the reader fills
    // both with the row number, counted from 1.
    EXPECT_EQ(back[r][0], QString::number(r + 1));
    EXPECT_EQ(back[r][1], QString::number(r + 1));
    for (int c = PlaylistRow::FirstStoredColumn; c <= PlaylistRow::LastStoredColumn; ++c)
      EXPECT_EQ(back[r][c], rows[r][c]) << "row " << r << " column " << c;
    // SampleRow filled these columns too, so finding them empty proves that they never reach the
    // file.
    for (int c = PlaylistRow::SongLength; c < PlaylistRow::ColumnCount; ++c) EXPECT_TRUE(back[r][c].isEmpty());
  }

  // Saving again without a change gives the same bytes.
  ASSERT_TRUE(pf::Write(file, rows, 4));
  EXPECT_EQ(testsupport::ReadFile(file.Path()), bytes);

  // An empty playlist is the tag alone and reads back empty.
  ASSERT_TRUE(pf::Write(file, {}, 4));
  // Even without songs the tag keeps its line end.
  EXPECT_EQ(testsupport::ReadFile(file.Path()), "QRVNVersion4\n");
  EXPECT_TRUE(ReadBack(file).empty());
}

TEST(PlaylistFile, TabsAndLineBreaksInCellsBecomeSpaces) {
  QStringList row = SampleRow(1);
  // Each of the three characters becomes one space. A tab let through would raise the count to 23
  // and shift the later cells by one column; a line break would cut the song in two.
  row[PlaylistRow::Song] = QStringLiteral("A\tB\nC\rD");
  const QString line = pf::SongLine(row);
  EXPECT_EQ(line.count(QLatin1Char('\t')), 22);
  EXPECT_TRUE(line.startsWith(QStringLiteral("A B C D\t")));
}

TEST(PlaylistFile, VersionTags) {
  const struct {
    const char* line;
    int version;
  } cases[] = {{"QRVNVersion2", 2}, {"QRVNVersion3", 3}, {"QRVNVersion4", 4}, {"qrvnversion4", 4},
               {"QRVNVERSION3", 3}, {"QRVNVersion5", 1}, {"QRVNVersion1", 1}, {"QRVNVersion4 ", 1},
               {"QRVNVersion", 1},  {"", 1},             {"Song\t\t\t100\t", 1}};
  // Case does not matter, but the whole line must match: a trailing space, an unknown number such
  // as 5 or a missing number gives version 1, the same answer as for a file that has no tag at
  // all.
  for (const auto& c : cases) EXPECT_EQ(pf::VersionOfFirstLine(QString::fromUtf8(c.line)), c.version) << c.line;
  EXPECT_EQ(pf::HeaderLine(4), "QRVNVersion4");
}

TEST(PlaylistFile, EveryVersionAndLineEndReads) {
  // Field n lands in column n + 2, so 80 (field 3) goes to column 5, +2 (field 6) to column 8 and
  // Off (field 7) to column 9.
  const QByteArray line1 = "One\t\t\t80\tref1\t\t+2\tOff\t\t\t\t\t\t\t0\t0\t\t\t\t\t42,3,1,0\t\t";
  // Volume, tuning and stop cells are empty on this line, so the reader has to supply 100, +0 and
  // On.
  const QByteArray line2 = "Two\t\t\t\tref2\t\t\t\t\t\t\t\t\t\t0\t0\t\t\t\t\t42,3,2,0\t\t";
  const struct {
    const char* tag;  // "" for a file without one
    int version;
  } versions[] = {{"QRVNVersion2", 2}, {"QRVNVersion3", 3}, {"QRVNVersion4", 4}, {"", 1}};
  const char* ends[] = {"\n", "\r", "\r\n"};
  int serial = 0;
  for (const auto& v : versions) {
    for (const char* end : ends) {
      QByteArray bytes;
      // Without a tag the first line is already a song and must not be skipped as a header.
      if (*v.tag) bytes += QByteArray(v.tag) + end;
      bytes += line1 + end + line2 + end;
      // The counter gives each of the 4 x 3 combinations its own file, v/1.pls to v/12.pls.
      const QString path = testsupport::WriteFile(QStringLiteral("v/%1.pls").arg(++serial), bytes);
      const std::optional<pf::Contents> contents = pf::ReadLines(FolderItem(path));
      ASSERT_TRUE(contents);
      EXPECT_EQ(contents->version, v.version);
      const std::vector<QStringList> rows = pf::BuildRows(*contents, {}, {}, {});
      // Exactly two rows means that neither the last line end nor the pair "\r\n" adds a song. The
      // line end is printed in hex, as 0d0a for the pair, because the raw characters would not be
      // visible.
      ASSERT_EQ(rows.size(), 2u) << v.tag << " end " << QByteArray(end).toHex().constData();
      EXPECT_EQ(rows[0][PlaylistRow::Song], "One");
      EXPECT_EQ(rows[0][PlaylistRow::Vol], "80");
      EXPECT_EQ(rows[0][PlaylistRow::Tun], "+2");
      EXPECT_EQ(rows[0][PlaylistRow::StopOnOff], "Off");
      EXPECT_EQ(rows[1][PlaylistRow::Song], "Two");
      EXPECT_EQ(rows[1][PlaylistRow::Vol], "100");
      EXPECT_EQ(rows[1][PlaylistRow::StopOnOff], "On");
      EXPECT_EQ(rows[1][PlaylistRow::Tun], "+0");
      EXPECT_EQ(rows[1][0], "2");
    }
  }
}

TEST(PlaylistFile, EmptyAndTagOnlyFilesHoldNoSong) {
  // The last case has no line end after its tag; the tag must still be recognised and not turn
  // into a song.
  for (const QByteArray& bytes : {QByteArray(), QByteArray("QRVNVersion3\n"), QByteArray("QRVNVersion4")}) {
    const QString path = testsupport::WriteFile(QStringLiteral("empty.pls"), bytes);
    EXPECT_TRUE(ReadBack(FolderItem(path)).empty()) << bytes.constData();
  }
}

TEST(PlaylistFile, UnreadableTargetsGiveNothing) {
  // No value, rather than empty contents, is what separates a file that cannot be read from a
  // playlist without songs. The main window replaces the open playlist for the second but not for
  // the first.
  EXPECT_FALSE(pf::ReadLines(FolderItem()));
  EXPECT_FALSE(pf::ReadLines(Path(QStringLiteral("missing.pls"))));
  // A folder can carry a playlist's name, so finding that the path exists is not enough to read
  // it.
  QDir().mkpath(testsupport::TestHome() + QStringLiteral("/AFolder.pls"));
  EXPECT_FALSE(pf::ReadLines(Path(QStringLiteral("AFolder.pls"))));
}

TEST(PlaylistFile, NonUtf8BytesAreReadAsMacRoman) {
  // The byte 8E cannot follow "f" in valid UTF-8, which makes the reader fall back to MacRoman,
  // where it is é. The backslash of the next escape ends the hex escape; a hex digit there would
  // be taken into it.
  const QString path = testsupport::WriteFile(QStringLiteral("roman.pls"), QByteArray("QRVNVersion4\nCaf\x8E\tx\t"));
  const std::vector<QStringList> rows = ReadBack(FolderItem(path));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][PlaylistRow::Song], QString::fromUtf8("Café"));
}

TEST(PlaylistFile, ShortAndLongLines) {
  // Ten fields: columns 12 on are empty and the button config is rebuilt.
  QStringList row = pf::RowFromLine(QStringLiteral("S\t\t\t\tref\t\t\t\t\t"), 7);
  // A row has all 33 columns however few fields its line holds, so cells can be reached by column
  // without a length check.
  ASSERT_EQ(row.size(), 33);
  for (int c = 12; c < 33; ++c) EXPECT_TRUE(row[c].isEmpty()) << c;
  // The three defaults fill the first, second and fourth parts and the row number goes third: 50,
  // 5 and 9 for row 7 give 50,5,7,9.
  pf::ButtonViewDefaults defaults{QStringLiteral("50"), QStringLiteral("5"), QStringLiteral("9")};
  pf::RepairButtonViewConfig(row, 7, defaults);
  EXPECT_EQ(row[PlaylistRow::ButtonViewConfig], "50,5,7,9");

  // Forty fields: only the first 31 land, in columns 2 to 32.
  QStringList fields;
  // Field 30 lands in column 32, the last one, and fields 31 to 39 have no column left and are
  // dropped.
  for (int i = 0; i < 40; ++i) fields << QStringLiteral("f%1").arg(i);
  fields[3] = QStringLiteral("10");
  // Field 6 is the tuning, and a positive number without a sign gains one: 4 is read as +4.
  fields[6] = QStringLiteral("4");
  const QStringList wide = pf::RowFromLine(fields.join(QLatin1Char('\t')), 1);
  ASSERT_EQ(wide.size(), 33);
  EXPECT_EQ(wide[32], "f30");
  EXPECT_EQ(wide[PlaylistRow::Tun], "+4");
}

TEST(PlaylistFile, ButtonViewConfigOfFourFieldsStays) {
  const struct {
    const char* stored;
    const char* read;
  } cases[] = {{"1,2,3,4", "1,2,3,4"}, {"a,,b,", "a,,b,"}, {"1,2,3", "42,3,5,0"}, {"1,2,3,4,5", "42,3,5,0"},
               {"", "42,3,5,0"}};
  // Only the number of parts decides, not what they hold: "a,,b," has four parts, two of them
  // empty, and stays. With three, five or no parts the whole cell is replaced by 42,3,5,0 and
  // nothing of the old value is kept.
  for (const auto& c : cases) {
    // An empty line still gives a full-width row, so the button cell can be set by column.
    QStringList row = pf::RowFromLine(QString(), 5);
    row[PlaylistRow::ButtonViewConfig] = QString::fromUtf8(c.stored);
    pf::RepairButtonViewConfig(row, 5, {});
    EXPECT_EQ(row[PlaylistRow::ButtonViewConfig], c.read) << c.stored;
  }
}

TEST(PlaylistFile, OldLayoutPathsBecomeReferences) {
  auto reference = [](const QString& path) { return QStringLiteral("REF(") + path + QStringLiteral(")"); };
  // The song path is field 4 (column 6) and the lightshow path field 5 (column 7). Ten tabs make
  // the 11 fields.
  const QString shortLine = QStringLiteral("S\t\t\t\t/a/song.mp3\t/a/show.lsh\t\t\t\t\t");  // 11 fields
  const struct {
    int version;
    QString line;
    bool converted;
  } cases[] = {
      {1, shortLine, true},
      {2, shortLine, true},
      {3, shortLine, false},
      {4, shortLine, false},
      {2, shortLine + QString(12, QLatin1Char('\t')), false},  // 23 fields: already references
  };
  // Conversion needs both an old version (1 or 2) and a short line. The version alone is not
  // enough: a version 2 line of 23 fields holds references already, and converting it would wrap a
  // reference in another.
  for (const auto& c : cases) {
    pf::Contents contents;
    contents.version = c.version;
    // The song lines go in without the tag, whose meaning is carried by the version alone.
    contents.songLines = {c.line};
    const std::vector<QStringList> rows = pf::BuildRows(contents, {}, reference, {});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][PlaylistRow::SongFilename], c.converted ? "REF(/a/song.mp3)" : "/a/song.mp3") << c.version;
    EXPECT_EQ(rows[0][PlaylistRow::LightshowFilename], c.converted ? "REF(/a/show.lsh)" : "/a/show.lsh");
    // If the converter were applied to an empty cell, it would hold "REF()" and look like a named
    // file.
    EXPECT_TRUE(rows[0][PlaylistRow::MIDIEventsFilename].isEmpty());  // empty cells stay empty
  }
}

TEST(PlaylistFile, DroppedLinesUseNoNumber) {
  pf::Contents contents;
  contents.version = 4;
  contents.songLines = {QStringLiteral("A\t"), QStringLiteral("B\t"), QStringLiteral("C\t")};
  // A filter that returns false drops the row. Numbers count kept rows only, so with B gone, C
  // gets 2 in both number columns and in its rebuilt button cell, not 3.
  const std::vector<QStringList> rows =
      pf::BuildRows(contents, {}, {}, [](QStringList& row) { return row[PlaylistRow::Song] != "B"; });
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][PlaylistRow::Song], "C");
  EXPECT_EQ(rows[1][0], "2");
  EXPECT_EQ(rows[1][1], "2");
  EXPECT_EQ(rows[1][PlaylistRow::ButtonViewConfig], "42,3,2,0");
}

TEST(PlaylistFile, FailedSaveLeavesTheOldFileByteForByte) {
  const FolderItem file = Path(QStringLiteral("Keep.pls"));
  ASSERT_TRUE(pf::Write(file, {SampleRow(1)}, 4));
  const QByteArray before = testsupport::ReadFile(file.Path());
  std::vector<QStringList> many;
  // The tabs alone take 200 x 22 = 4400 bytes, so this playlist cannot fit under the limit of
  // 1024.
  for (int i = 0; i < 200; ++i) many.push_back(SampleRow(i));
  {
    testsupport::FileSizeLimit limit(1024);
    EXPECT_FALSE(pf::Write(file, many, 4));
  }
  // Writing straight into the old file would have cut it short before the failure. The new content
  // may take its place only once it has been written in full.
  EXPECT_EQ(testsupport::ReadFile(file.Path()), before);
  EXPECT_FALSE(pf::Write(Path(QStringLiteral("no/such/folder/x.pls")), many, 4));
}

// --- the main window -----------------------------------------------------

class PlaylistWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The responder has to be in place before a window opens a playlist, since it answers and
    // records the windows shown along the way.
    responder = testsupport::ScriptedResponder::Install();
    QDir().mkpath(testsupport::TestHome() + QStringLiteral("/Songs"));
  }
  QString SongReference(const QString& name) {
    // 441 frames at 44100 per second make a song of a hundredth of a second, long enough to be
    // opened.
    const QString path = testsupport::WriteFile(QStringLiteral("Songs/") + name, mediatest::MakeWav(441, 44100, 2));
    return MakeSavedFileReference(FolderItem(path));
  }
  QByteArray Line(const QString& title, const QString& reference) {
    QStringList row = SampleRow(1);
    // Clearing removes SampleRow's filler, including the button cell, so what a test later finds
    // there was put in by opening. Title and reference are set afterwards because the song file
    // column is among those cleared.
    for (int c = 3; c < PlaylistRow::ColumnCount; ++c) row[c].clear();
    row[PlaylistRow::Song] = title;
    row[PlaylistRow::SongFilename] = reference;
    return pf::SongLine(row).toUtf8() + '\n';
  }
  bool Alerted(const QString& text) const {
    // A text must match in full, not in part. The list keeps growing until a test clears it, so an
    // earlier alert counts too.
    for (const auto& shown : responder->shown)
      if (shown.texts.contains(text)) return true;
    return false;
  }
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

TEST_F(PlaylistWindow, OpensSongsInFileOrder) {
  const QString path = testsupport::WriteFile(
      QStringLiteral("Three.pls"), "QRVNVersion4\n" + Line(QStringLiteral("A"), SongReference(QStringLiteral("a.wav"))) +
                                       Line(QStringLiteral("B"), SongReference(QStringLiteral("b.wav"))) +
                                       Line(QStringLiteral("C"), SongReference(QStringLiteral("c.wav"))));
  RunWindow window;
  GlobalMethods::PlayListEditor = &window;
  window.OpenPlaylist(FolderItem(path));
  ASSERT_EQ(window.Playlist->ListCount(), 3);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(window.Playlist->Cell(r, 0), QString::number(r + 1));
    EXPECT_EQ(window.Playlist->Cell(r, 1), QString::number(r + 1));
  }
  EXPECT_EQ(window.Playlist->Cell(1, PlaylistRow::Song), "B");
  // The line stores no file type; it is found while the song is opened.
  EXPECT_EQ(window.Playlist->Cell(1, PlaylistRow::FileTypeString), "Wave");
  EXPECT_EQ(window.Playlist->ListIndex(), 0);
  // Filling in numbers, file type and the like while opening must not count as a change by the
  // user.
  EXPECT_FALSE(window.WindowNeedsSaving);
  EXPECT_TRUE(window.PlaylistFileExists);
  EXPECT_EQ(window.PlaylistFilename.Path(), FolderItem(path).Path());
  // The flag has to be down again once opening ends, after a failure as well as after a success.
  EXPECT_FALSE(window.PlaylistIsBeingOpened);
}

TEST_F(PlaylistWindow, MissingSongIsLeftOutAndMarksModified) {
  const QString path = testsupport::WriteFile(
      QStringLiteral("Gap.pls"), "QRVNVersion4\n" + Line(QStringLiteral("A"), SongReference(QStringLiteral("a.wav"))) +
                                     Line(QStringLiteral("Lost"), MakeSavedFileReference(Path(QStringLiteral("Songs/lost.wav")))) +
                                     Line(QStringLiteral("C"), SongReference(QStringLiteral("c.wav"))));
  RunWindow window;
  GlobalMethods::PlayListEditor = &window;
  window.OpenPlaylist(FolderItem(path));  // every repair question is declined
  ASSERT_EQ(window.Playlist->ListCount(), 2);
  EXPECT_EQ(window.Playlist->Cell(1, PlaylistRow::Song), "C");
  EXPECT_EQ(window.Playlist->Cell(1, 0), "2");
  EXPECT_EQ(window.Playlist->Cell(1, PlaylistRow::ButtonViewConfig), "42,3,2,0");
  // A song left out because its file is missing does count as a change, unlike the cells that are
  // filled in during a normal opening.
  EXPECT_TRUE(window.WindowNeedsSaving);
}

TEST_F(PlaylistWindow, NewMidiSongTakesItsProgramsAndAnInvalidOneStays) {
  const QByteArray smf = QByteArray::fromHex("4d546864000000060000000100604d54726b0000000700c00500ff2f00");
  const QString good = testsupport::WriteFile(QStringLiteral("Songs/good.mid"), smf);
  const QString bad = testsupport::WriteFile(QStringLiteral("Songs/bad.mid"), QByteArray("not a MIDI file"));
  const QString path = testsupport::WriteFile(
      QStringLiteral("Midi.pls"), "QRVNVersion4\n" + Line(QStringLiteral("Good"), MakeSavedFileReference(FolderItem(good))) +
                                      Line(QStringLiteral("Bad"), MakeSavedFileReference(FolderItem(bad))));
  RunWindow window;
  GlobalMethods::PlayListEditor = &window;
  window.OpenPlaylist(FolderItem(path));
  ASSERT_EQ(window.Playlist->ListCount(), 2);
  // The cells hold sixteen entries, with -1 where the song sets no program. This one sets only the
  // first, to 5.
  QStringList programs(16, QStringLiteral("-1"));
  programs[0] = QStringLiteral("5");
  EXPECT_EQ(window.Playlist->Cell(0, PlaylistRow::MIDITrackEnableString), QStringList(16, QStringLiteral("1")).join(','));
  EXPECT_EQ(window.Playlist->Cell(0, PlaylistRow::OriginalMIDIInstrumentString), programs.join(','));
  // The modified programs start out equal to the original ones.
  EXPECT_EQ(window.Playlist->Cell(0, PlaylistRow::ModifiedMIDIInstrumentString), programs.join(','));
  EXPECT_EQ(window.Playlist->Cell(0, PlaylistRow::MIDITransposeString), QStringList(16, QStringLiteral("0")).join(','));
  EXPECT_EQ(window.Playlist->Cell(0, PlaylistRow::FileTypeString), "MIDI");
  // A MIDI file that cannot be read keeps its row, and its four cells stay empty instead of
  // getting defaults. The loop relies on these columns lying next to each other.
  for (int c = PlaylistRow::MIDITrackEnableString; c <= PlaylistRow::MIDITransposeString; ++c)
    EXPECT_TRUE(window.Playlist->Cell(1, c).isEmpty()) << c;
  EXPECT_EQ(window.Playlist->Cell(1, PlaylistRow::Song), "Bad");
}

TEST_F(PlaylistWindow, EmptyFileBecomesTheSaveTarget) {
  const QString first = testsupport::WriteFile(
      QStringLiteral("First.pls"), "QRVNVersion4\n" + Line(QStringLiteral("A"), SongReference(QStringLiteral("a.wav"))));
  const QByteArray firstBytes = testsupport::ReadFile(first);
  const QString empty = testsupport::WriteFile(QStringLiteral("Empty.pls"), "QRVNVersion3\n");
  RunWindow window;
  GlobalMethods::PlayListEditor = &window;
  window.OpenPlaylist(FolderItem(first));
  ASSERT_EQ(window.Playlist->ListCount(), 1);
  window.OpenPlaylist(FolderItem(empty));
  // A playlist without songs is a valid one: it replaces the open playlist, and no alert is shown.
  EXPECT_EQ(window.Playlist->ListCount(), 0);
  EXPECT_EQ(window.PlaylistFilename.Path(), FolderItem(empty).Path());
  EXPECT_TRUE(responder->shown.empty());

  window.Playlist->AddRow(SampleRow(1));
  window.MarkToBeSaved();
  // The save must go to Empty.pls. Had the window kept First.pls as its target, this would have
  // overwritten that playlist with the new row.
  window.SavePlaylistNoDialog();
  EXPECT_FALSE(window.WindowNeedsSaving);
  EXPECT_EQ(testsupport::ReadFile(first), firstBytes);
  EXPECT_EQ(ReadBack(FolderItem(empty)).size(), 1u);
}

TEST_F(PlaylistWindow, UnopenableFileLeavesTheOpenPlaylist) {
  const QString first = testsupport::WriteFile(
      QStringLiteral("First.pls"), "QRVNVersion4\n" + Line(QStringLiteral("A"), SongReference(QStringLiteral("a.wav"))));
  QDir().mkpath(testsupport::TestHome() + QStringLiteral("/Folder.pls"));
  RunWindow window;
  GlobalMethods::PlayListEditor = &window;
  window.OpenPlaylist(FolderItem(first));
  ASSERT_EQ(window.Playlist->ListCount(), 1);

  window.OpenPlaylist(Path(QStringLiteral("Folder.pls")));
  EXPECT_TRUE(Alerted(QStringLiteral("Could not open the play list Folder.pls.")));
  window.OpenPlaylist(Path(QStringLiteral("Gone.pls")));
  EXPECT_TRUE(Alerted(QStringLiteral("Could not open the play list Gone.pls.")));
  // An empty item has no name to show, so its message leaves the name out.
  window.OpenPlaylist(FolderItem());
  EXPECT_TRUE(Alerted(QStringLiteral("Could not open the play list.")));

  // The file has to be read before the open playlist is cleared, or a failed opening would lose
  // both the rows and the save target.
  EXPECT_EQ(window.Playlist->ListCount(), 1);
  EXPECT_EQ(window.PlaylistFilename.Path(), FolderItem(first).Path());
  EXPECT_FALSE(window.PlaylistIsBeingOpened);
}

TEST_F(PlaylistWindow, FailedSaveIsReportedAndKeepsTheFile) {
  const QString path = testsupport::WriteFile(QStringLiteral("Big.pls"), "QRVNVersion4\n");
  RunWindow window;
  GlobalMethods::PlayListEditor = &window;
  // The target is set without opening the file, so PlaylistFileExists stays false until a save
  // succeeds, although Big.pls is on disk.
  window.PlaylistFilename = FolderItem(path);
  for (int i = 0; i < 200; ++i) window.Playlist->AddRow(SampleRow(i));
  window.WindowModified();
  {
    // The limit holds only inside this block; the same save is repeated after it and then
    // succeeds.
    testsupport::FileSizeLimit limit(1024);
    window.SavePlaylistNoDialog();
  }
  EXPECT_TRUE(Alerted(QStringLiteral("Could not create the file Big.pls.")));
  EXPECT_TRUE(Alerted(QStringLiteral("Check your disk storage medium.")));
  EXPECT_EQ(testsupport::ReadFile(path), "QRVNVersion4\n");
  // The window stays marked as modified after a failed save, so the rows still count as unsaved
  // and can be saved again.
  EXPECT_TRUE(window.WindowNeedsSaving);
  EXPECT_FALSE(window.PlaylistFileExists);

  window.SavePlaylistNoDialog();
  EXPECT_FALSE(window.WindowNeedsSaving);
  EXPECT_TRUE(window.PlaylistFileExists);
  EXPECT_EQ(ReadBack(FolderItem(path)).size(), 200u);
}

}  // namespace

// Durations missing from the file come from the song; the italics mark songs
// without a lyric file; the validity check leaves out songs that cannot play.
TEST_F(PlaylistWindow, DurationsItalicsAndValidityCheck) {
  // 44100 * 3 / 2 = 66150 frames at 44100 per second last 1.5 seconds; the second song lasts 65.
  const QString good = testsupport::WriteFile(QStringLiteral("Songs/good.wav"), mediatest::MakeWav(44100 * 3 / 2, 44100, 2));
  const QString second = testsupport::WriteFile(QStringLiteral("Songs/second.wav"), mediatest::MakeWav(44100 * 65, 44100, 1));
  // The first four bytes of a wave file with nothing behind them: the file exists, so no repair is
  // needed, but it cannot be played.
  const QString bad = testsupport::WriteFile(QStringLiteral("Songs/bad.wav"), QByteArray("RIFF"));
  QDir().mkpath(testsupport::TestHome() + QStringLiteral("/Lyrics"));
  testsupport::WriteFile(QStringLiteral("Lyrics/Good.ly4"), QByteArray("words"));
  PrefsStore::SetPrefFolderItem(QStringLiteral("LyricsFolder"), FolderItem(testsupport::TestHome() + QStringLiteral("/Lyrics")));
  const QString path = testsupport::WriteFile(
      QStringLiteral("Checked.pls"), "QRVNVersion4\n" + Line(QStringLiteral("Good"), MakeSavedFileReference(FolderItem(good))) +
                                         Line(QStringLiteral("Bad"), MakeSavedFileReference(FolderItem(bad))) +
                                         Line(QStringLiteral("Second"), MakeSavedFileReference(FolderItem(second))));

  struct Case {
    bool validity;
    QStringList titles;
  };
  for (const Case& c : {Case{false, {"Good", "Bad", "Second"}}, Case{true, {"Good", "Second"}}}) {
    SCOPED_TRACE(c.validity);
    RunWindow window;
    GlobalMethods::PlayListEditor = &window;
    GlobalMethods::FileValidityCheck = c.validity;
    window.ItalicSongNames = true;
    // Alerts of the first pass must not be seen in the second, because the check for the bad.wav
    // message depends on the case.
    responder->shown.clear();
    window.OpenPlaylist(FolderItem(path));
    ASSERT_EQ(window.Playlist->ListCount(), c.titles.size());
    for (int r = 0; r < c.titles.size(); ++r) {
      EXPECT_EQ(window.Playlist->Cell(r, PlaylistRow::Song), c.titles[r]);
      EXPECT_EQ(window.Playlist->Cell(r, 0), QString::number(r + 1));  // a left-out song uses no number
    }
    EXPECT_EQ(window.Playlist->Cell(0, PlaylistRow::SongLength), "1.5");
    // SongLength keeps the exact seconds, while Length shows minutes and whole seconds: 1.5 is
    // rounded up to 0:02, and 65 becomes 1:05.
    EXPECT_EQ(window.Playlist->Cell(0, PlaylistRow::Length), "0:02");
    // Second is at row 2 without the check and at row 1 with it, so its row is looked up.
    const int last = window.Playlist->LastIndex();
    EXPECT_EQ(window.Playlist->Cell(last, PlaylistRow::SongLength), "65");
    EXPECT_EQ(window.Playlist->Cell(last, PlaylistRow::Length), "1:05");
    // Only the song with a lyric file stays upright, in every column.
    for (int col : {0, int(PlaylistRow::Song), int(PlaylistRow::Vol)}) {
      EXPECT_FALSE(window.Playlist->CellItalic(0, col));
      EXPECT_TRUE(window.Playlist->CellItalic(last, col));
    }
    // The message must appear with the check and must be absent without it, where the song simply
    // stays in the list.
    EXPECT_EQ(Alerted(QStringLiteral("Could not open the file bad.wav.")), c.validity);
    if (!c.validity) {
      // An unplayable song without the check keeps empty durations.
      EXPECT_TRUE(window.Playlist->Cell(1, PlaylistRow::SongLength).isEmpty());
    }
  }
}
