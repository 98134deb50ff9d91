// Lyric lines from a MIDI song's lyric and text events, in both flavours, the
// blank-line clean-up and the whole assembly down to the screens.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

#include "lyrics/ChordDetection.h"
#include "lyrics/ChordNames.h"
#include "lyrics/LyricScreens.h"
#include "lyrics/MIDILyrics.h"
#include "midi/MIDIPlayer.h"
#include "midi/StandardMIDIFile.h"
#include "tests/platform/media/MidiTestSong.h"
#include "tests/support/TestSupport.h"

using namespace MIDIPlayer;

namespace {

constexpr double kSecond = 1000000.0;

struct Event {
  qint32 track;
  double time;  // microseconds
  QString text;
};

ParsedSong SongWith(const std::vector<Event>& events) {
  ParsedSong song;
  for (const Event& e : events) {
    song.Lyric.push_back(e.text);
    song.LyricTimes.push_back(e.time);
    song.LyricEventClock.push_back(0);
    song.LyricChannel.push_back(e.track);
  }
  return song;
}

struct Made {
  QString text;
  double first, last;
  bool endOfPage;
  bool operator==(const Made&) const = default;
};

void PrintTo(const Made& m, std::ostream* os) {
  QString shown = m.text;
  shown.replace('\r', "<CR>").replace('\n', "<LF>");
  *os << '"' << shown.toStdString() << "\" " << m.first << ".." << m.last << (m.endOfPage ? " end" : "");
}

std::vector<Made> Lines() {
  std::vector<Made> out;
  for (size_t n = 1; n < LyricLine.size(); ++n) {
    out.push_back({LyricLine[n], LyricLineFirstTime[n], LyricLineLastTime[n], bool(LyricLineEndOfPage[n])});
  }
  return out;
}

std::vector<Made> Build(void (*build)(const ParsedSong&, qint32), const std::vector<Event>& events, qint32 track) {
  ResetLyricLines();
  build(SongWith(events), track);
  return Lines();
}

const std::vector<Event> kHelloGoodbye = {
    {1, 0, "@title"},  // another track's event
    {2, 1.0 * kSecond, "Hel"},
    {2, 1.5 * kSecond, "lo\r"},
    {2, 4.0 * kSecond, "Good"},
    {2, 4.5 * kSecond, "bye\n"},
};

// The texts of the paragraphs in one colour of each screen, in order.
std::vector<QStringList> ScreenParagraphs(const QString& colourWord) {
  std::vector<QStringList> out;
  const QString marker = colourWord + "\\qc ";
  for (size_t k = 1; k < LyricDisplayScreen.size(); ++k) {
    QStringList texts;
    const QString& doc = LyricDisplayScreen[k];
    for (qsizetype at = doc.indexOf(marker); at >= 0; at = doc.indexOf(marker, at + 1)) {
      const qsizetype from = at + marker.size();
      texts << doc.mid(from, doc.indexOf("\\par", from) - from);
    }
    out.push_back(texts);
  }
  return out;
}

// The lyric texts of each screen, in order.
std::vector<QStringList> ScreenLyrics() { return ScreenParagraphs("\\cf1"); }

// The chord lines of each screen, their spacing folded.
std::vector<QStringList> ScreenChords() {
  std::vector<QStringList> out = ScreenParagraphs("\\cf0");
  for (QStringList& chords : out)
    for (QString& line : chords) line = line.simplified();
  return out;
}

std::vector<double> ScreenTimes() { return {LyricDisplayTime.begin() + 1, LyricDisplayTime.end()}; }

}  // namespace

// ---------------------------------------------------------------------------
// Lines from lyric events

TEST(LyricEventLines, EndAtACarriageReturnOrALineFeedWithAGapLineBeforeEach) {
  EXPECT_EQ(Build(&BuildLyricEventLines, kHelloGoodbye, 2),
            (std::vector<Made>{{"", 0, 1.0 * kSecond, false},
                               {"Hello\r", 1.0 * kSecond, 1.5 * kSecond, false},
                               {"", 1.5 * kSecond, 4.0 * kSecond, false},
                               {"Goodbye", 4.0 * kSecond, 4.5 * kSecond, true}}));
  EXPECT_EQ(Build(&BuildLyricEventLines, kHelloGoodbye, 3), std::vector<Made>{});
  EXPECT_EQ(Build(&BuildLyricEventLines, kHelloGoodbye, 0), std::vector<Made>{});
}

TEST(LyricEventLines, OnlyTheLastCharacterGatheredEndsALine) {
  EXPECT_EQ(Build(&BuildLyricEventLines,
                  {{1, 1 * kSecond, "one\rtwo"},    // a CR inside stays in the text
                   {1, 2 * kSecond, "\nthree\r"},   // so does an LF
                   {1, 3 * kSecond, "x\n"},
                   {1, 4 * kSecond, "\n"},          // an LF on its own after a finished line
                   {1, 5 * kSecond, "end"}},        // nothing ends it: no line
                  1),
            (std::vector<Made>{{"", 0, 1 * kSecond, false},
                               {"one\rtwo\nthree\r", 1 * kSecond, 2 * kSecond, false},
                               {"", 2 * kSecond, 3 * kSecond, false},
                               {"x", 3 * kSecond, 3 * kSecond, true},
                               {"", 3 * kSecond, 4 * kSecond, false},
                               {"", 4 * kSecond, 4 * kSecond, true},
                               {"", 4 * kSecond, 5 * kSecond, false}}));
}

TEST(LyricEventLines, ReadNoEventPastTheShortestTable) {
  ParsedSong song = SongWith({{1, 1 * kSecond, "a\r"}, {1, 2 * kSecond, "b\r"}});
  song.LyricTimes.resize(2);
  ResetLyricLines();
  BuildLyricEventLines(song, 1);
  EXPECT_EQ(Lines(), (std::vector<Made>{{"", 0, 1 * kSecond, false}, {"a\r", 1 * kSecond, 1 * kSecond, false}}));
  ResetLyricLines();
  BuildKaraokeLines(song, 1);
  EXPECT_EQ(Lines(), (std::vector<Made>{{"a\r\r", 0, 1 * kSecond, true}}));
}

// ---------------------------------------------------------------------------
// Karaoke lines

TEST(KaraokeLines, CutAtSlashAndBackslashMarks) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    qint32 track;
    std::vector<Made> lines;
  } cases[] = {
      {"twinkle",
       {{1, 0, "@KMIDI KARAOKE FILE"},
        {2, 0.5 * kSecond, "@TTwinkle"},
        {2, 2 * kSecond, "\\Twin"},
        {2, 3 * kSecond, "kle "},
        {2, 4 * kSecond, "/Lit"},
        {2, 5 * kSecond, "tle "},
        {2, 6 * kSecond, "star"}},
       2,
       {{"\r", 0, 0.5 * kSecond, true},
        {"Twinkle \r", 2 * kSecond, 3 * kSecond, false},
        {"Little star\r", 4 * kSecond, 6 * kSecond, true}}},
      {"slash takes the first counted time",
       {{1, 1 * kSecond, "Hel"}, {1, 2 * kSecond, "lo"}, {1, 3 * kSecond, "/world"}},
       1,
       {{"Hello\r", 1 * kSecond, 2 * kSecond, false}, {"world\r", 3 * kSecond, 3 * kSecond, true}}},
      {"backslash keeps the start time",
       {{1, 1 * kSecond, "Hel"}, {1, 2 * kSecond, "lo"}, {1, 3 * kSecond, "\\world"}},
       1,
       {{"Hello\r", 0, 2 * kSecond, true}, {"world\r", 0, 3 * kSecond, true}}},
      {"headers count for nothing but the time before a mark",
       {{1, 1 * kSecond, "@Lhi"}, {1, 2 * kSecond, "Hel"}, {1, 3 * kSecond, "@Ix"}, {1, 4 * kSecond, "/lo"}},
       1,
       {{"Hel\r", 2 * kSecond, 3 * kSecond, false}, {"lo\r", 4 * kSecond, 4 * kSecond, true}}},
      {"an empty event is the first counted",
       {{1, 1 * kSecond, ""}, {1, 2 * kSecond, "a"}, {1, 3 * kSecond, "/b"}},
       1,
       {{"a\r", 1 * kSecond, 2 * kSecond, false}, {"b\r", 3 * kSecond, 3 * kSecond, true}}},
      {"the last line ends at the table's last entry",
       {{1, 1 * kSecond, "a"}, {1, 2 * kSecond, "/b"}, {2, 9 * kSecond, "other"}},
       1,
       {{"a\r", 1 * kSecond, 1 * kSecond, false}, {"b\r", 2 * kSecond, 9 * kSecond, true}}},
      {"no entry on the track", {{1, 1 * kSecond, "a"}, {1, 3 * kSecond, "/b"}}, 5, {{"\r", 0, 3 * kSecond, true}}},
      {"no entries at all", {}, 1, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Build(&BuildKaraokeLines, c.events, c.track), c.lines) << c.name;
  }
}

// ---------------------------------------------------------------------------
// Chord-tail line and blank-line clean-up

TEST(LyricLineCleanUp, AChordTailLineHoldsTheChordsAfterTheLastLine) {
  ResetLyricLines();
  ChordTime.assign({0.0, 1 * kSecond, 8 * kSecond});
  AddChordTailLine();  // no line: nothing to follow
  EXPECT_EQ(Lines(), std::vector<Made>{});
  AddLyricLine("a\r", "", 0, 5 * kSecond, true);
  AddChordTailLine();
  EXPECT_EQ(Lines(), (std::vector<Made>{{"a\r", 0, 5 * kSecond, true}, {"", 5 * kSecond + 1, 8 * kSecond + 1, false}}));
  AddChordTailLine();  // the last line now reaches past the last chord
  EXPECT_EQ(Lines().size(), 2u);
  ResetLyricLines();
  AddLyricLine("a\r", "", 0, 5 * kSecond, true);
  ChordTime.assign({0.0});
  AddChordTailLine();
  EXPECT_EQ(Lines().size(), 1u);
}

TEST(LyricLineCleanUp, DropsBlankLinesAndPutsGapChordsAboveTheNextLyric) {
  struct Row {
    QString lyric, chords;
  };
  struct Case {
    const char* name;
    std::vector<Row> rows;  // each spans its index in seconds
    std::vector<Row> left;
  } cases[] = {
      {"blank lines go", {{"", "   "}, {"a\r", "   "}, {"\r", "  "}, {"b", " "}}, {{"a\r", "   "}, {"b", " "}}},
      {"gap chords over a chordless lyric", {{"", " C "}, {"a\r", "    "}}, {{"a\r", " C "}}},
      {"both keep their chords", {{"", "C"}, {"a\r", "G"}}, {{"", "C"}, {"a\r", "G"}}},
      {"a lyric keeps its own line", {{"a", "C"}, {"b", " "}}, {{"a", "C"}, {"b", " "}}},
      {"chords alone at the end", {{"a", " "}, {"", "F"}}, {{"a", " "}, {"", "F"}}},
  };
  for (const Case& c : cases) {
    ResetLyricLines();
    for (size_t i = 0; i < c.rows.size(); ++i) {
      AddLyricLine(c.rows[i].lyric, c.rows[i].chords, double(i), double(i) + 0.5, i == 1);
    }
    for (qint32 n = qint32(ChordLine.size()) - 1; n >= 1; --n) EliminateDuplicateBlankLyricLines(n);
    std::vector<Row> left;
    for (size_t n = 1; n < LyricLine.size(); ++n) left.push_back({LyricLine[n], ChordLine[n]});
    ASSERT_EQ(left.size(), c.left.size()) << c.name;
    for (size_t n = 0; n < left.size(); ++n) {
      EXPECT_EQ(left[n].lyric, c.left[n].lyric) << c.name;
      EXPECT_EQ(left[n].chords, c.left[n].chords) << c.name;
    }
    EXPECT_EQ(LyricLineFirstTime.size(), LyricLine.size()) << c.name;
    EXPECT_EQ(LyricLineEndOfPage.size(), LyricLine.size()) << c.name;
  }

  // The merged line takes the times and the mark of the lyric line.
  ResetLyricLines();
  AddLyricLine("", " C ", 0, 1 * kSecond, false);
  AddLyricLine("a\r", "   ", 1 * kSecond, 2 * kSecond, true);
  EliminateDuplicateBlankLyricLines(2);
  EliminateDuplicateBlankLyricLines(1);
  EXPECT_EQ(Lines(), (std::vector<Made>{{"a\r", 1 * kSecond, 2 * kSecond, true}}));
  EXPECT_EQ(ChordLine[1], " C ");

  // Line numbers outside the tables change nothing.
  EliminateDuplicateBlankLyricLines(0);
  EliminateDuplicateBlankLyricLines(7);
  EliminateDuplicateBlankLyricLines(-3);
  EXPECT_EQ(Lines().size(), 1u);
}

// The clean-up of every line in one pass leaves the tables as the steps from
// the last line to the first do: every pattern of blank and filled lyric and
// chord lines up to six lines.
TEST(LyricLineCleanUp, OnePassOverEveryLineEqualsTheStepsFromTheLast) {
  struct Table {
    std::vector<Made> lines;
    QStringList chords;
    std::vector<bool> empties;
    bool operator==(const Table&) const = default;
  };
  const auto table = [] {
    QStringList chords;
    for (size_t n = 1; n < ChordLine.size(); ++n) chords << ChordLine[n];
    return Table{Lines(), chords, {LyricLineTextWasEmpty.begin() + 1, LyricLineTextWasEmpty.end()}};
  };
  static const char* const lyrics[] = {"", "la\r"};
  static const char* const chords[] = {"   ", " C "};
  for (int count = 0; count <= 6; ++count) {
    int combinations = 1;
    for (int k = 0; k < count; ++k) combinations *= 4;
    for (int pattern = 0; pattern < combinations; ++pattern) {
      const auto fill = [&] {
        ResetLyricLines();
        for (int k = 0, p = pattern; k < count; ++k, p /= 4) {
          AddLyricLine(QString::fromLatin1(lyrics[p % 2]), QString::fromLatin1(chords[p / 2 % 2]), double(k),
                       double(k) + 0.5, k % 3 == 2);
          LyricLineTextWasEmpty.back() = k % 2 == 1;
        }
      };
      fill();
      for (qint32 n = qint32(ChordLine.size()) - 1; n >= 1; --n) EliminateDuplicateBlankLyricLines(n);
      const Table stepwise = table();
      fill();
      EliminateDuplicateBlankLyricLines();
      ASSERT_EQ(table(), stepwise) << count << " lines, pattern " << pattern;
      ASSERT_EQ(LyricLineEndOfPage.size(), LyricLine.size());
    }
  }

  // Tables a caller cut short come out as the steps, which bound themselves,
  // leave them.
  const auto cutShort = [] {
    ResetLyricLines();
    AddLyricLine("", "  ", 0, 1, false);
    AddLyricLine("", " C", 1, 2, false);
    AddLyricLine("a\r", "  ", 2, 3, false);
    LyricLineLastTime.pop_back();
  };
  cutShort();
  for (qint32 n = qint32(ChordLine.size()) - 1; n >= 1; --n) EliminateDuplicateBlankLyricLines(n);
  const std::vector<QString> lyricsLeft = LyricLine, chordsLeft = ChordLine;
  const std::vector<double> lastsLeft = LyricLineLastTime;
  cutShort();
  EliminateDuplicateBlankLyricLines();
  EXPECT_EQ(LyricLine, lyricsLeft);
  EXPECT_EQ(ChordLine, chordsLeft);
  EXPECT_EQ(LyricLineLastTime, lastsLeft);
}

// ---------------------------------------------------------------------------
// The whole assembly

TEST(MIDILyricAssembly, LyricEventsBecomeOneScreenDueAtTheFirstLyric) {
  AssembleLyricLines(SongWith(kHelloGoodbye), 2, 0);
  EXPECT_EQ(ScreenLyrics(), (std::vector<QStringList>{{"Hello", "Goodbye"}}));
  EXPECT_EQ(ScreenTimes(), (std::vector<double>{1.0 * kSecond}));
  ASSERT_EQ(LyricDisplayScreen.size(), 2u);
  EXPECT_TRUE(LyricDisplayScreen[1].startsWith("{\\rtf1\\mac{\\fonttbl"));

  AssembleLyricLines(SongWith(kHelloGoodbye), 3, 0);  // the track holds nothing
  EXPECT_EQ(LyricDisplayScreen.size(), 1u);
  EXPECT_EQ(LyricLine.size(), 1u);
}

TEST(MIDILyricAssembly, KaraokeMarksMakeLinesAndTheEmptyOpeningLineGoes) {
  AssembleKaraokeLyrics(SongWith({{1, 0, "@KMIDI KARAOKE FILE"},
                                  {2, 0.5 * kSecond, "@TTwinkle"},
                                  {2, 2 * kSecond, "\\Twin"},
                                  {2, 3 * kSecond, "kle "},
                                  {2, 4 * kSecond, "/Lit"},
                                  {2, 5 * kSecond, "tle "},
                                  {2, 6 * kSecond, "star"}}),
                        2, 0);
  EXPECT_EQ(ScreenLyrics(), (std::vector<QStringList>{{"Twinkle ", "Little star"}}));
  EXPECT_EQ(ScreenTimes(), (std::vector<double>{2 * kSecond}));
}

// A song written as a file and read back: chords on channel 1 named in the
// key they vote for and shown above the lyric lines.
TEST(MIDILyricAssembly, ASongThroughChordDetectionAndScreens) {
  CreateAllChordDictionaries();
  std::vector<miditest::Message> notes;
  auto chord = [&](int64_t tick, std::initializer_list<uint8_t> keys) {
    for (uint8_t k : keys) notes.push_back({tick, 0x90, k, 90});
    for (uint8_t k : keys) notes.push_back({tick + 240, 0x80, k, 0});
  };
  // 960 ticks a second.
  chord(0, {60, 64, 67});     // C, on the gap line before the first lyric
  chord(3360, {55, 59, 62});  // G at 3.5 s, on the gap line between the lyrics
  chord(4320, {53, 57, 60});  // F at 4.5 s, inside the second lyric line
  chord(7680, {60, 64, 67});  // C at 8 s, after the last lyric: the tail line
  const SMFReadResult read =
      ReadStandardMIDIFile(miditest::MakeSmf(notes, 8640), ChannelVolumesFromText(QString()));
  ASSERT_TRUE(read.ok) << read.error.toStdString();
  ParsedSong song = read.song;
  // The lyric events of track 1, as the reader gives them.
  for (const Event& e : std::vector<Event>{{1, 1 * kSecond, "Sing "},
                                           {1, 3 * kSecond, "along\r"},
                                           {1, 4 * kSecond, "and "},
                                           {1, 5 * kSecond, "on\r"}}) {
    song.Lyric.push_back(e.text);
    song.LyricTimes.push_back(e.time);
    song.LyricEventClock.push_back(0);
    song.LyricChannel.push_back(e.track);
  }
  PublishBufferedSong(std::make_shared<const ParsedSong>(song));

  AssembleLyricLines(1, 1);
  // The opening gap's chord moved above the chordless first lyric; the gap
  // with a chord before a lyric with its own chord stays a line of its own.
  EXPECT_EQ(ScreenLyrics(), (std::vector<QStringList>{{"Sing along", "", "and on", ""}}));
  EXPECT_EQ(ScreenChords(), (std::vector<QStringList>{{"C", "G", "F", "C"}}));
  EXPECT_EQ(ScreenTimes(), (std::vector<double>{1 * kSecond}));
  EXPECT_EQ(LyricLineFirstTime, (std::vector<double>{0, 1 * kSecond, 3 * kSecond, 4 * kSecond, 5 * kSecond + 1}));
  EXPECT_EQ(LyricLineLastTime, (std::vector<double>{0, 3 * kSecond, 4 * kSecond, 5 * kSecond, 8 * kSecond + 1}));
}

// The karaoke file of the shared MIDI test files, read as a song is loaded.
TEST(MIDILyricAssembly, AKaraokeFileBecomesScreensOfItsLines) {
  const QByteArray bytes = testsupport::ReadFile(testsupport::SharedFixture("midi/test-karaoke-kar.mid"));
  ASSERT_FALSE(bytes.isEmpty());
  const SMFReadResult read = ReadStandardMIDIFile(bytes, ChannelVolumesFromText(QString()));
  ASSERT_TRUE(read.ok) << read.error.toStdString();
  AssembleKaraokeLyrics(read.song, 2, 0);
  // The opening page mark closes an empty line, which the clean-up drops;
  // the five lines fill one page, due at the first syllable.
  EXPECT_EQ(ScreenLyrics(), (std::vector<QStringList>{{"Mary was a little lame,", "Little lame,", "Little lame,",
                                                       "Mary was a little lame,", "A little lame was she!"}}));
  EXPECT_EQ(ScreenTimes(), (std::vector<double>{0.0}));
}

// ---------------------------------------------------------------------------
// Files that once took seconds: each reproducer's first two bytes are the
// lyric track and the chord channel a playlist row would give, the rest is
// the song. Both flavours assemble them into screens in due order, with the
// line tables aligned.
TEST(MIDILyricAssembly, TheReproducersAssembleIntoOrderedScreens) {
  const QDir folder(testsupport::TestFixture("reproducers/midilyrics"));
  const QStringList files = folder.entryList(QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray bytes = testsupport::ReadFile(folder.filePath(name));
    ASSERT_GT(bytes.size(), 2);
    std::array<qint32, 16> volumes;
    volumes.fill(100);
    const SMFReadResult read = ReadStandardMIDIFile(bytes.mid(2), volumes);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    using Assembly = void (*)(const ParsedSong&, qint32, qint32);
    for (const Assembly assemble : {Assembly(&AssembleLyricLines), Assembly(&AssembleKaraokeLyrics)}) {
      assemble(read.song, quint8(bytes[0]), quint8(bytes[1]));
      EXPECT_EQ(ChordTime.size(), Chord.size());
      EXPECT_EQ(ChordText.size(), Chord.size());
      for (size_t i = 2; i < Chord.size(); ++i) {
        // No chord repeats the one kept before it within the window.
        ASSERT_FALSE(Chord[i] == Chord[i - 1] && ChordTime[i] - ChordTime[i - 1] < kChordRepeatWindow) << i;
      }
      EXPECT_EQ(ChordLine.size(), LyricLine.size());
      EXPECT_EQ(LyricLineFirstTime.size(), LyricLine.size());
      EXPECT_EQ(LyricLineLastTime.size(), LyricLine.size());
      ASSERT_EQ(LyricDisplayTime.size(), LyricDisplayScreen.size());
      for (size_t k = 2; k < LyricDisplayTime.size(); ++k) ASSERT_LE(LyricDisplayTime[k - 1], LyricDisplayTime[k]) << k;
    }
  }
}
