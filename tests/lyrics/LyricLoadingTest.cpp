// Where the main window's lyrics come from, which row is due as a song plays,
// manual stepping, and writing changed rows back to the song's lyric file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextDocument>

#include "app/PrefsStore.h"
#include "lyrics/LyricFile.h"
#include "lyrics/LyricLoading.h"
#include "lyrics/LyricRichText.h"
#include "lyrics/LyricScaling.h"
#include "lyrics/LyricScreens.h"
#include "platform/FolderItem.h"
#include "platform/Rtf.h"
#include "tests/support/CueFileSamples.h"
#include "tests/support/TestSupport.h"
#include "tests/support/lyrics/LyricFolder.h"

using platform::FolderItem;
using Source = LyricLoading::Source;
using Rows = std::vector<LyricRow>;


namespace {

const QByteArray kHeader = "Version<\t>4<\t><rs>";

QByteArray Record(const QByteArray& text, const QByteArray& seconds, const QByteArray& color) {
  return text + "<\t>00:00:0" + seconds + ":000<\t>" + seconds + "<\t>" + color + "<rs>";
}

using SongLyricsTest = testsupport::LyricFolderTest;

}  // namespace

TEST(LyricSource, ChosenFromTheRow) {
  const struct {
    const char* lyricSource;
    const char* kind;
    const char* fileName;
    Source expected;
  } cases[] = {
      {"0", "MIDI", "Song.mid", Source::LyricFile},
      {"", "MIDI", "Song.mid", Source::LyricFile},
      {"x", "MIDI", "Song.mid", Source::LyricFile},
      {"2", "MIDI", "Song.mid", Source::MIDILyrics},
      {"2", "midi", "Song.KAR", Source::Karaoke},
      {"2", "MIDI", "", Source::MIDILyrics},
      // A song that is no MIDI file has no lyric events: its lyric file,
      // not the rows of the song loaded before it.
      {"2", "AUDIO", "Song.mp3", Source::LyricFile},
      {"2", "", "Song.kar", Source::LyricFile},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LyricLoading::ChooseSource(c.lyricSource, c.kind, c.fileName), c.expected)
        << c.lyricSource << " " << c.kind << " " << c.fileName;
}

TEST_F(SongLyricsTest, TheVersion4FileWinsOverTheOlderOne) {
  Put("Title.lyr", "old\t00:00:00:000\t0\t");
  Put("title.LY4", kHeader + Record("plain", "1", "7") + Record("{\\rtf1 rich}", "2", ""));
  const LyricLoading::FileLyrics found = LyricLoading::ReadSongLyrics("Title", true);
  EXPECT_EQ(found.file.Name(), "title.LY4");
  EXPECT_FALSE(found.headerTestFailed);
  EXPECT_EQ(found.rows, (Rows{{GlobalMethods::MakeRichText("plain"), "00:00:01:000", "1", "7"},
                              {"{\\rtf1 rich}", "00:00:02:000", "2", ""}}));
}

TEST_F(SongLyricsTest, AnUnreadableVersion4FileIsReportedAndTheOlderFileRead) {
  PutUnreadable("Title.ly4");
  Put("Title.lyr", "old\t00:00:03:000\t3\t");
  const LyricLoading::FileLyrics found = LyricLoading::ReadSongLyrics("Title", true);
  EXPECT_EQ(found.file.Name(), "Title.lyr");
  ASSERT_EQ(found.rows.size(), 1u);
  EXPECT_EQ(found.rows[0].Seconds, "3");
  EXPECT_EQ(found.rows[0].Color, "");
  // Older documents have their margins narrowed.
  EXPECT_TRUE(found.rows[0].Text.contains("\\margl86"));
  // The unreadable file is noted for the window layer's message.
  EXPECT_EQ(found.unreadable, std::vector<FolderItem>{folder.Child("Title.ly4")});
}

TEST_F(SongLyricsTest, EveryUnreadableFileIsNotedTheVersion4FileFirst) {
  PutUnreadable("Title.lyr");
  PutUnreadable("Title.ly4");
  const LyricLoading::FileLyrics found = LyricLoading::ReadSongLyrics("Title", true);
  EXPECT_TRUE(found.rows.empty());
  EXPECT_EQ(found.unreadable, (std::vector<FolderItem>{folder.Child("Title.ly4"), folder.Child("Title.lyr")}));
  // Nothing is read without a selected row, so nothing is unreadable.
  EXPECT_TRUE(LyricLoading::ReadSongLyrics("Title", false).unreadable.empty());
}

TEST_F(SongLyricsTest, AFileFailingTheHeaderTestSendsTheReaderToTheOlderFile) {
  Put("Title.ly4", "Other<\t>3<\t><rs>" + Record("never read", "1", "0"));
  Put("Title.lyr", "old\t00:00:01:000\t1\tsecond\t00:00:02:000\t2\t");
  const LyricLoading::FileLyrics found = LyricLoading::ReadSongLyrics("Title", true);
  EXPECT_TRUE(found.headerTestFailed);
  EXPECT_EQ(found.file.Name(), "Title.lyr");
  EXPECT_EQ(found.rows.size(), 2u);
}

TEST_F(SongLyricsTest, FilesThatAreNoLyricFilesAreNotedAndGiveNoRows) {
  // Random bytes under both names: no rows, each file noted once.
  const QByteArray noise = cuefilesamples::RandomBytes(512);
  Put("Title.ly4", noise);
  Put("Title.lyr", noise);
  LyricLoading::FileLyrics found = LyricLoading::ReadSongLyrics("Title", true);
  EXPECT_TRUE(found.rows.empty());
  EXPECT_TRUE(found.unreadable.empty());
  EXPECT_EQ(found.notOfItsKind, (std::vector<FolderItem>{folder.Child("Title.ly4"), folder.Child("Title.lyr")}));

  // A version-4 file that passes the header test but holds no lyric rows
  // sends the reader on to the older file, as a failed header test does.
  Put("Title.ly4", kHeader + "a<\t>00:00:01:000<\t>soon<\t>0<rs>");
  Put("Title.lyr", "old\t00:00:01:000\t1\t");
  found = LyricLoading::ReadSongLyrics("Title", true);
  EXPECT_EQ(found.file.Name(), "Title.lyr");
  EXPECT_EQ(found.rows.size(), 1u);
  EXPECT_EQ(found.notOfItsKind, std::vector<FolderItem>{folder.Child("Title.ly4")});
  EXPECT_FALSE(found.headerTestFailed);

  // An empty version-4 file fails the header test but is of no other kind.
  Put("Title.ly4", "");
  found = LyricLoading::ReadSongLyrics("Title", true);
  EXPECT_TRUE(found.headerTestFailed);
  EXPECT_EQ(found.rows.size(), 1u);
  EXPECT_TRUE(found.notOfItsKind.empty());
}

TEST_F(SongLyricsTest, HeaderOnlyNoFileAndNoSelectionGiveNoRows) {
  Put("Title.ly4", kHeader);
  Put("Title.lyr", "old\t00:00:01:000\t1\t");
  LyricLoading::FileLyrics found = LyricLoading::ReadSongLyrics("Title", true);
  EXPECT_TRUE(found.rows.empty());
  EXPECT_EQ(found.file.Name(), "Title.ly4");  // the older reader did not run

  found = LyricLoading::ReadSongLyrics("Other", true);
  EXPECT_TRUE(found.rows.empty());
  EXPECT_TRUE(found.file.IsNull());

  found = LyricLoading::ReadSongLyrics("Title", false);
  EXPECT_TRUE(found.rows.empty());
  EXPECT_TRUE(found.file.IsNull());
}

TEST(LyricLoading, ScreensBecomeRowsDueAtTheirTimes) {
  MIDIPlayer::LyricDisplayScreen = {QString(), "{\\rtf1 one}", "{\\rtf1 two}"};
  MIDIPlayer::LyricDisplayTime = {0, 0, 12500000};
  EXPECT_EQ(LyricLoading::RowsFromScreens(),
            (Rows{{"{\\rtf1 one}", "00:00:00:000", "0", ""}, {"{\\rtf1 two}", "00:00:12:500", "12.5", ""}}));
}

// Screens of a song: the first at 0, page turns at 8 and 20.25 s.
TEST(LyricLoading, TheDueRowFollowsThePosition) {
  const Rows rows = {{"a", "", "0", ""}, {"b", "", "8", ""}, {"c", "", "20.25", ""}};
  const struct {
    double position;
    int due;
  } cases[] = {{0, 0},       {7.9994, 0},  {7.9995, 1}, {8, 1},    {20.2, 1},
               {20.2495, 2}, {300, 2},     {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(LyricLoading::DueRow(rows, c.position), c.due) << c.position;

  const Rows late = {{"a", "", "2.5", ""}, {"b", "", "x", ""}};
  // A time that is no number counts 0: that row is due from the start.
  EXPECT_EQ(LyricLoading::DueRow(late, 0), 1);
  EXPECT_EQ(LyricLoading::DueRow({}, 5), -1);
}

TEST(LyricLoading, ManualSteps) {
  using Steps = std::vector<int>;
  EXPECT_EQ(LyricLoading::StepDown(-1, 3, 0), (Steps{0, 1}));   // row 0 is already on show
  EXPECT_EQ(LyricLoading::StepDown(1, 3, 0), (Steps{2}));
  EXPECT_EQ(LyricLoading::StepDown(2, 3, 0), (Steps{}));        // at the last row
  EXPECT_EQ(LyricLoading::StepDown(-1, 1, 0), (Steps{0}));      // one row: stops there
  EXPECT_EQ(LyricLoading::StepDown(-1, 3, 1.0), (Steps{0}));    // row 0 not yet shown
  EXPECT_EQ(LyricLoading::StepDown(-1, 0, 0), (Steps{}));
  EXPECT_EQ(LyricLoading::StepUp(2), 1);
  EXPECT_EQ(LyricLoading::StepUp(0), -1);
  EXPECT_EQ(LyricLoading::StepUp(-1), -1);
}

TEST(LyricLoading, PaneFillsTheWindowWithinFivePixels) {
  EXPECT_FALSE(LyricLoading::PaneFillsWindow(1300, 400));
  EXPECT_FALSE(LyricLoading::PaneFillsWindow(1300, 1294));
  EXPECT_TRUE(LyricLoading::PaneFillsWindow(1300, 1295));
  EXPECT_TRUE(LyricLoading::PaneFillsWindow(1300, 1300));
}

TEST(LyricSizes, BiggerAndSmallerRules) {
  const struct {
    qint64 size, bigger, smaller;
  } cases[] = {{12, 14, 10}, {11, 13, 9}, {10, 12, 9}, {9, 11, 9}, {8, 10, 9}, {1, 3, 9}, {200, 202, 198}};
  for (const auto& c : cases) {
    EXPECT_EQ(GlobalMethods::BiggerLyricSize(c.size), c.bigger) << c.size;
    EXPECT_EQ(GlobalMethods::SmallerLyricSize(c.size), c.smaller) << c.size;
  }
  // Size words without a number and a size of 0 stay; plain rows become
  // lyric documents first.
  EXPECT_EQ(GlobalMethods::ResizeStoredLyric("{\\rtf1{\\fonttbl\\fswiss Arial;}\\fs0 a\\fs36 b}",
                                             GlobalMethods::BiggerLyricSize),
            "{\\rtf1{\\fonttbl\\fswiss Arial;}\\fs0 a\\fs38 b}");
  const QString plain = GlobalMethods::ResizeStoredLyric("words", GlobalMethods::SmallerLyricSize);
  EXPECT_EQ(plain, GlobalMethods::ScaleLyricFontSizes(GlobalMethods::MakeRichText("words"),
                                                      GlobalMethods::SmallerLyricSize));
  EXPECT_TRUE(plain.contains("\\fs34\\cf0"));
}

TEST_F(SongLyricsTest, SavingAnOlderFileMakesItAVersion4File) {
  const QString older = Put("Title.lyr", "old\t00:00:01:000\t1\t");
  const Rows rows = {{"{\\rtf1 one}", "00:00:01:000", "1", ""}};
  EXPECT_EQ(LyricLoading::SaveRowsToLyricFile(FolderItem(older), rows), platform::SaveOutcome::Written());
  EXPECT_FALSE(QFile::exists(older));
  EXPECT_EQ(testsupport::ReadFile(folder.Child("Title.ly4").Path()), kHeader + "{\\rtf1 one}<\t>00:00:01:000<\t>1<\t>0<rs>");
}

TEST_F(SongLyricsTest, SavingAVersion4FileKeepsItsNameAndColours) {
  const QString file = Put("title.LY4", kHeader + Record("{\\rtf1 a}", "1", "7"));
  const Rows rows = {{"{\\rtf1 b}", "00:00:01:000", "1", "7"}};
  EXPECT_EQ(LyricLoading::SaveRowsToLyricFile(FolderItem(file), rows), platform::SaveOutcome::Written());
  // The name is the stripped name with ".ly4", as the readers find it.
  EXPECT_EQ(testsupport::ReadFile(folder.Child("title.ly4").Path()), kHeader + Record("{\\rtf1 b}", "1", "7"));
}

TEST_F(SongLyricsTest, NothingIsSavedForMIDILyricsOrNoRows) {
  const Rows rows = {{"{\\rtf1 one}", "00:00:01:000", "1", ""}};
  EXPECT_EQ(LyricLoading::SaveRowsToLyricFile(FolderItem(), rows), std::nullopt);
  const QString older = Put("Title.lyr", "old\t00:00:01:000\t1\t");
  EXPECT_EQ(LyricLoading::SaveRowsToLyricFile(FolderItem(older), {}), std::nullopt);
  EXPECT_TRUE(QFile::exists(older));
  EXPECT_FALSE(folder.Child("Title.ly4").Exists());
}

TEST_F(SongLyricsTest, AFailedSaveKeepsTheOlderFile) {
  const QString older = Put("Title.lyr", "old\t00:00:01:000\t1\t");
  // A folder in the way of the version-4 file: the write cannot succeed.
  ASSERT_TRUE(folder.Child("Title.ly4").CreateAsFolder());
  const Rows rows = {{"{\\rtf1 one}", "00:00:01:000", "1", ""}};
  const std::optional<platform::SaveOutcome> saved = LyricLoading::SaveRowsToLyricFile(FolderItem(older), rows);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->kind, platform::SaveOutcome::Kind::Failed);
  EXPECT_FALSE(saved->reason.isEmpty());  // the system's reason goes to the message
  EXPECT_EQ(testsupport::ReadFile(older), "old\t00:00:01:000\t1\t");
}

TEST_F(SongLyricsTest, AnUnreadableVersion4FileBesideTheOlderOneIsReplacedOnlyByCompleteRows) {
  Put("Title.ly4", "Other<\t>3<\t><rs>");
  const QString older = Put("Title.lyr", "old\t00:00:01:000\t1\t");
  const LyricLoading::FileLyrics found = LyricLoading::ReadSongLyrics("Title", true);
  ASSERT_EQ(found.file.Path(), older);
  {
    // Not even the header fits: the old files stay as they were.
    testsupport::FileSizeLimit limit(8);
    const std::optional<platform::SaveOutcome> saved = LyricLoading::SaveRowsToLyricFile(found.file, found.rows);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->IsFailed());
  }
  EXPECT_EQ(testsupport::ReadFile(folder.Child("Title.ly4").Path()), "Other<\t>3<\t><rs>");
  EXPECT_TRUE(QFile::exists(older));
  EXPECT_EQ(LyricLoading::SaveRowsToLyricFile(found.file, found.rows), platform::SaveOutcome::Written());
  EXPECT_FALSE(QFile::exists(older));
  EXPECT_TRUE(testsupport::ReadFile(folder.Child("Title.ly4").Path()).startsWith(kHeader));
}

// The raw 8-bit bytes of a lyric document read in the document's own
// character set, as the show shows them; a document that names none reads
// as before, and a plain lyric outside any document stays Mac Roman.
TEST_F(SongLyricsTest, RawBytesOfALyricDocumentReadInItsOwnCharacterSet) {
  Put("Raw.ly4", testsupport::ReadFile(testsupport::TestFixture("lyrics/v4/RawBytes.ly4")));
  const LyricLoading::FileLyrics read = LyricLoading::ReadSongLyrics("Raw", true);
  EXPECT_TRUE(read.unreadable.empty());
  EXPECT_TRUE(read.notOfItsKind.empty());
  const char16_t* const shown[] = {
      u"caf\u00e9",                                  // \ansi
      u"\u041f\u0440\u0438\u0432\u0435\u0442",       // \ansicpg1251
      u"caf\u00e9",                                  // \mac
      u"caf\u00e9",                                  // \pc
      u"\u00dat\u00e9",                              // \pca
      u"caf\u00e9",                                  // none named
      u"caf\u00e9",                                  // the escape \'e9
      u"Caf\u00e9",                                  // plain text, Mac Roman
  };
  ASSERT_EQ(read.rows.size(), std::size(shown));
  for (size_t i = 0; i < std::size(shown); ++i) {
    QTextDocument doc;
    platform::Rtf::ReadInto(read.rows[i].Text, doc);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf16(shown[i])) << "row " << i;
  }
}
