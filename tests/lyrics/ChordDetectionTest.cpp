// Chords from a MIDI song's chord channel: which note-ons make a chord, the
// key the chords vote for, their names, and where the names go above the
// lyric lines.
#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "lyrics/ChordDetection.h"
#include "lyrics/ChordNames.h"
#include "midi/MIDIPlayer.h"
#include "midi/StandardMIDIFile.h"
#include "tests/platform/media/MidiTestSong.h"
#include "tests/support/TestSupport.h"

using namespace MIDIPlayer;

namespace {

// Song and line times are in microseconds as doubles, so 0.5 * kSecond is 500000 and half a second
// compares exactly.
constexpr double kSecond = 1000000.0;

// One row of a test song. Rows become events in the order given, so a table lists them in time
// order.
struct Note {
  double time;  // microseconds
  qint32 channel;
  qint32 note;
  // Rows are note-ons unless they say otherwise; only a note-off has to spell out its kind.
  qint32 kind = kNoteOn;
};

// A beat of one clock, `microsPerClock` long: a note's clock is its time in
// those steps (a long song takes longer steps, as clocks are 32-bit).
ParsedSong SongOf(const std::vector<Note>& notes, qint32 microsPerClock = 1) {
  // Builds the song straight into the parsed tables, without a file. Every note adds one entry to
  // each of the five event tables, which keeps them the same length.
  ParsedSong song;
  song.TimeIncrement = 1;
  song.TempoList = {microsPerClock};
  for (const Note& n : notes) {
    // Rounded to the nearest clock, then narrowed to 32 bits. The caller picks a step large enough
    // for the last note: 19999 s is 19999000000 in steps of one microsecond, which does not fit,
    // but 19999000 in steps of 1000.
    song.MIDIClock.push_back(qint32(std::llround(n.time / microsPerClock)));
    song.EventType.push_back(n.kind);
    song.Channels.push_back(n.channel);
    song.MIDIParam1.push_back(n.note);
    // Velocity follows the kind: 100 for a note-on, 0 for anything else.
    song.MIDIParam2.push_back(n.kind == kNoteOn ? 100 : 0);
  }
  return song;
}

// A detected chord as the tests compare it: its pitch classes joined by commas, and its time in
// microseconds. The defaulted equality compares the time exactly, with no tolerance.
struct Found {
  QString chord;
  double time;
  bool operator==(const Found&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, which would
// otherwise show the raw bytes of the struct.
void PrintTo(const Found& f, std::ostream* os) { *os << f.chord.toStdString() << " @" << f.time; }

// Entry 0 of the chord tables is a placeholder, so reading starts at 1. ChordTime is indexed by
// the size of Chord and must be at least as long.
std::vector<Found> Chords() {
  std::vector<Found> out;
  for (size_t i = 1; i < Chord.size(); ++i) out.push_back({Chord[i], ChordTime[i]});
  return out;
}

// The names as they stand now: "?" for each chord after detection, and still "?" where naming
// finds no match.
QStringList Names() {
  QStringList out;
  for (size_t i = 1; i < ChordText.size(); ++i) out << ChordText[i];
  return out;
}

// Puts chords into the tables as detection leaves them: unnamed.
void SetChords(const std::vector<Found>& chords) {
  // The tables are globals that outlive a test, so each is cut back to its placeholder entry
  // before the chords are added.
  Chord.assign(1, QString());
  ChordTime.assign(1, 0.0);
  ChordText.assign(1, QString());
  for (const Found& c : chords) {
    Chord.push_back(c.chord);
    ChordTime.push_back(c.time);
    ChordText.push_back(QStringLiteral("?"));
  }
}

// ---------------------------------------------------------------------------
// Detection

TEST(ChordDetection, GathersNoteOnsOfOneInstantOnTheChordChannel) {
  // A chord is written as its notes modulo 12 in numeric order: 60, 64, 67 give "0,4,7", while 71
  // and 62 give "2,11". Doublings are kept, so 72, 60, 64, 67 give "0,0,4,7". The limits count
  // too: 127 gives 7 and 0 gives 0, while 128 and -1 are skipped.
  const struct {
    const char* what;
    std::vector<Note> notes;
    qint32 channel;
    std::vector<Found> chords;
  } cases[] = {
      {"three notes at one microsecond, a fourth one microsecond later",
       {{0, 5, 60}, {0, 5, 64}, {0, 5, 67}, {1, 5, 62}},
       5,
       {{"0,4,7", 0}, {"2", 1}}},
      {"notes of other channels and note-offs are passed over",
       {{0, 1, 61}, {0, 5, 67}, {0, 5, 60}, {0, 16, 63}, {0, 5, 64}, {kSecond, 5, 60, kNoteOff}},
       5,
       {{"0,4,7", 0}}},
      {"pitch classes in numeric order; an octave doubling stays",
       {{0, 2, 71}, {0, 2, 62}, {kSecond, 2, 72}, {kSecond, 2, 60}, {kSecond, 2, 64}, {kSecond, 2, 67}},
       2,
       {{"2,11", 0}, {"0,0,4,7", kSecond}}},
      {"notes at different times are one-note chords",
       {{0, 1, 62}, {kSecond, 1, 64}, {2 * kSecond, 1, 65}},
       1,
       {{"2", 0}, {"4", kSecond}, {"5", 2 * kSecond}}},
      {"a release by velocity 0 at the next chord's instant joins it",
       {{0, 1, 60}, {0, 1, 64}, {0, 1, 67}, {kSecond, 1, 60}, {kSecond, 1, 64}, {kSecond, 1, 67},
        {kSecond, 1, 65}, {kSecond, 1, 69}},
       1,
       {{"0,4,7", 0}, {"0,4,5,7,9", kSecond}}},
      {"channels 1 and 16 are chord channels", {{0, 16, 69}, {0, 16, 60}}, 16, {{"0,9", 0}}},
      {"no chord channel", {{0, 1, 60}}, 0, {}},
      {"a channel past 16", {{0, 1, 60}}, 17, {}},
      {"a negative channel", {{0, 1, 60}}, -1, {}},
      {"a channel with no note-on", {{0, 1, 60}}, 2, {}},
      {"note numbers outside 0-127 are skipped",
       {{0, 1, 128}, {0, 1, -1}, {0, 1, 127}, {0, 1, 0}},
       1,
       {{"0,7", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeChordArrays(SongOf(c.notes), c.channel);
    EXPECT_EQ(Chords(), c.chords);
    // Detection only marks the chords; names come later, once a key has been voted for.
    EXPECT_EQ(Names(), QStringList(qsizetype(c.chords.size()), QStringLiteral("?")));
    // Later steps walk the three tables with one index, so they must match in length even when a
    // case finds no chord.
    EXPECT_EQ(Chord.size(), ChordTime.size());
    EXPECT_EQ(Chord.size(), ChordText.size());
  }
}

TEST(ChordDetection, DropsAChordThatRepeatsTheOneKeptBeforeItWithinFiveSeconds) {
  // The times here are fillers that the helper below overwrites.
  const std::vector<Note> cMajor = {{0, 1, 60}, {0, 1, 64}, {0, 1, 67}};
  // Takes the notes by value, so the same chord can be struck at several times without changing
  // the original.
  auto at = [](double seconds, std::vector<Note> notes) {
    for (Note& n : notes) n.time = seconds * kSecond;
    return notes;
  };
  // Appends the parts in the order given, which keeps the events in time order as long as the
  // parts are.
  auto join = [](std::initializer_list<std::vector<Note>> parts) {
    std::vector<Note> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // 57, 60 and 64 reduce to 9, 0 and 4, sorted to "0,4,9".
  const std::vector<Note> aMinor = {{0, 1, 57}, {0, 1, 60}, {0, 1, 64}};
  // A repeat is measured from the last chord kept, not from the last one struck. With strokes at
  // 0, 2, 4 and 6 s, those at 2 and 4 s are dropped and 6 s is kept; measured from the dropped
  // stroke at 4 s it would be lost too. The limit is strict, so a gap of exactly 5 s keeps the
  // repeat.
  const struct {
    const char* what;
    std::vector<Note> notes;
    std::vector<Found> chords;
  } cases[] = {
      {"0, 2, 4 and 6 s: the kept 0 s chord is the one compared",
       join({at(0, cMajor), at(2, cMajor), at(4, cMajor), at(6, cMajor)}),
       {{"0,4,7", 0}, {"0,4,7", 6 * kSecond}}},
      {"exactly 5 s later is kept", join({at(0, cMajor), at(5, cMajor)}), {{"0,4,7", 0}, {"0,4,7", 5 * kSecond}}},
      {"the release by velocity 0 half a second later",
       join({at(0, cMajor), at(0.5, cMajor), at(1, aMinor), at(1.5, aMinor)}),
       {{"0,4,7", 0}, {"0,4,9", kSecond}}},
      {"another chord between two equal ones keeps both",
       join({at(0, cMajor), at(1, aMinor), at(2, cMajor)}),
       {{"0,4,7", 0}, {"0,4,9", kSecond}, {"0,4,7", 2 * kSecond}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeChordArrays(SongOf(c.notes), 1);
    EXPECT_EQ(Chords(), c.chords);
    EXPECT_EQ(Names(), QStringList(qsizetype(c.chords.size()), QStringLiteral("?")));
  }
}

// A long song of one chord struck every second: only every fifth stroke is
// kept (compared with the one kept before it), and the lists stay aligned.
TEST(ChordDetection, ALongRunOfRepeatsKeepsOneChordInEveryFiveSeconds) {
  std::vector<Note> notes;
  for (int second = 0; second < 20000; ++second) {
    for (const qint32 note : {60, 64, 67}) notes.push_back({second * kSecond, 1, note});
  }
  // Clocks of one millisecond, because 20000 seconds of microseconds would overflow the 32-bit
  // clock.
  MakeChordArrays(SongOf(notes, 1000), 1);
  // 20000 strokes, one in five kept, make 4000 chords, plus the placeholder entry. It is an
  // assertion that stops the test because the loop below indexes all three tables by this size.
  ASSERT_EQ(Chord.size(), 4001u);
  ASSERT_EQ(ChordTime.size(), Chord.size());
  ASSERT_EQ(ChordText.size(), Chord.size());
  for (size_t i = 1; i < Chord.size(); ++i) {
    ASSERT_EQ(Chord[i], QStringLiteral("0,4,7")) << i;
    // Entry 1 is at 0 s, entry 2 at 5 s and entry 4000 at 19995 s. The comparison is exact, so a
    // rounding error that grows along the song would show.
    ASSERT_EQ(ChordTime[i], double(i - 1) * 5 * kSecond) << i;
  }
}

TEST(ChordDetection, StartsAfreshAndReadsNoFurtherThanTheShortestTable) {
  MakeChordArrays(SongOf({{0, 1, 60}, {kSecond, 1, 62}}), 1);
  // Makes sure the tables hold something first; otherwise the empty result below would not prove
  // that the second call clears them.
  ASSERT_EQ(Chords().size(), 2u);
  MakeChordArrays(SongOf({}), 1);
  // Even a song without notes leaves the placeholder entry, which readers that start at index 1
  // count on.
  EXPECT_EQ(Chord, std::vector<QString>{QString()});
  EXPECT_EQ(ChordTime, std::vector<double>{0.0});
  EXPECT_EQ(ChordText, std::vector<QString>{QString()});

  // A song whose note numbers stop short: the events past them are not read.
  ParsedSong cut = SongOf({{0, 1, 60}, {kSecond, 1, 62}, {2 * kSecond, 1, 64}});
  // Shortens the note numbers alone and leaves the other event tables at full length. Detection
  // has to stop at the shortest table, and only the first chord comes out.
  cut.MIDIParam1.resize(2);
  MakeChordArrays(cut, 1);
  EXPECT_EQ(Chords(), (std::vector<Found>{{"0", 0}}));
}

// ---------------------------------------------------------------------------
// Key vote and names

class ChordNaming : public ::testing::Test {
 protected:
  // The key vote and the naming both look chords up in these dictionaries, so they are built
  // before each test of this fixture.
  void SetUp() override { CreateAllChordDictionaries(); }
};

// Each case runs the vote and then the naming with the key it chose. A tie goes to the lower key
// number: Am, Dm and Em fit keys 3 and 8 equally, and 3 wins. Lookup needs the exact spelling, so
// "0,0,4,7" is not found although "0,4,7" is.
TEST_F(ChordNaming, TheKeyWithMostChordsWinsAndNamesThem) {
  const struct {
    const char* what;
    std::vector<const char*> chords;
    qint32 key;
    QStringList names;
  } cases[] = {
      {"A minor: Am, Dm, Em tie keys 3 and 8; the lower wins",
       {"0,4,9", "2,5,9", "4,7,11"},
       3,
       {"Am", "Dm", "Em"}},
      {"F, Bb, C: F major", {"0,5,9", "2,5,10", "0,4,7"}, 6, {"F", "Bb", "C"}},
      {"G, D, F#dim: G major writes the capital", {"2,7,11", "2,6,9", "0,6,9"}, 7, {"G", "D", "F#Dim"}},
      {"G major ties E minor: the lower key's spelling", {"4,7,11", "4,7,11", "0,6,9", "2,6,9", "6,11"}, 7,
       {"Em", "Em", "F#Dim", "D", "B5"}},
      {"C minor: Cm, Fm, Gm, Ab", {"0,3,7", "0,5,8", "2,7,10", "0,3,8"}, 10, {"Cm", "Fm", "Gm", "Ab"}},
      {"F minor with Bbm and Db", {"1,5,10", "1,5,8", "0,5,8"}, 13, {"Bbm", "Db", "Fm"}},
      {"a chord outside the winning key keeps ?", {"0,4,7", "2,7,11", "1,4,8"}, 3, {"C", "G", "?"}},
      {"an octave doubling keeps ?", {"0,4,7", "0,0,4,7"}, 3, {"C", "?"}},
      {"one-note chords named by their root", {"2", "7", "11"}, 3, {"D", "G", "B"}},
      {"no chord in any key: key 0, all ?", {"0,0,4,7", "0,1,2"}, 0, {"?", "?"}},
      {"no chords: key 0", {}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Found> chords;
    for (size_t i = 0; i < c.chords.size(); ++i) chords.push_back({QString::fromLatin1(c.chords[i]), double(i) * kSecond});
    SetChords(chords);
    // A stale value that no case expects. The cases that end with key 0 thus show that the vote
    // writes 0 and does not just leave the variable alone.
    KeyOfTheSong = 99;
    VoteForKey();
    EXPECT_EQ(KeyOfTheSong, c.key);
    // Reads the key set by the vote, so it has to come second. A chord the key does not hold keeps
    // its "?".
    AssignChordNames();
    EXPECT_EQ(Names(), c.names);
  }
}

TEST_F(ChordNaming, NamingReadsOnlyTheKeysTableAndNoTableOutsideOneToFourteen) {
  SetChords({{"0,4,7", 0}, {"0,3,7", kSecond}});
  // The nearest values on either side of the valid keys 1 to 14, and two further out. Nothing is
  // reset between rounds because none of them may change a name.
  for (qint32 key : {0, 15, -1, 1000}) {
    KeyOfTheSong = key;
    AssignChordNames();
    EXPECT_EQ(Names(), (QStringList{"?", "?"})) << key;
  }
  // C minor is in the altered tables of key 3, which naming never reads.
  KeyOfTheSong = 3;
  // Naming C here also shows that the tables were filled, so the "?" results above came from the
  // key and not from empty dictionaries.
  AssignChordNames();
  EXPECT_EQ(Names(), (QStringList{"C", "?"}));
}

TEST(ChordNamingWithoutTables, NoKeyWinsAndEveryChordKeepsItsMark) {
  SetChords({{"0,4,7", 0}});
  VoteForKey();
  EXPECT_EQ(KeyOfTheSong, 0);
  AssignChordNames();
  EXPECT_EQ(Names(), QStringList{"?"});
}

// ---------------------------------------------------------------------------
// Chord lines

struct Line {
  // The span in microseconds, both ends included. Some cases set last equal to first or even
  // before it.
  double first, last;
  const char* lyric = "";
};

// Rebuilds the four line tables with a placeholder at index 0, so line numbers start at 1. Chord
// lines start out empty; the assembly fills them with spaces.
void SetLines(const std::vector<Line>& lines) {
  LyricLine.assign(1, QString());
  ChordLine.assign(1, QString());
  LyricLineFirstTime.assign(1, 0.0);
  LyricLineLastTime.assign(1, 0.0);
  for (const Line& l : lines) {
    LyricLine.push_back(QString::fromLatin1(l.lyric));
    ChordLine.push_back(QString());
    LyricLineFirstTime.push_back(l.first);
    LyricLineLastTime.push_back(l.last);
  }
}

// Sets up chords as they are after naming. Their pitch classes stay empty, since the expected
// lines follow from times and names alone.
void SetNamedChords(const std::vector<std::pair<double, const char*>>& chords) {
  SetChords({});
  for (const auto& [time, name] : chords) {
    Chord.push_back(QString());
    ChordTime.push_back(time);
    ChordText.push_back(QString::fromLatin1(name));
  }
}

QString Spaces(int n) { return QString(n, QLatin1Char(' ')); }

QStringList ChordLines() {
  QStringList out;
  for (size_t j = 1; j < ChordLine.size(); ++j) out << ChordLine[j];
  return out;
}

TEST(ChordLines, PlaceEachNameAtTheColumnOfItsTimeOnTheFirstLineThatHoldsIt) {
  const QString blank = Spaces(100);
  // The column is the chord's share of the line's span times 100, rounded down: 1 s into a 3 s
  // line is 33.3, so column 33, and 2 s is column 66, which leaves 32 spaces between two
  // one-letter names. Names overwrite and do not insert: "C" at column 12 over "Bdim7" at column
  // 10 gives "BdCm7". Only a name that runs over the end makes a line longer than 100.
  const struct {
    const char* what;
    std::vector<Line> lines;
    std::vector<std::pair<double, const char*>> chords;
    QStringList expected;
  } cases[] = {
      {"a tenth into the line is column 10", {{0, kSecond}}, {{0.1 * kSecond, "C"}}, {Spaces(10) + "C" + Spaces(89)}},
      {"the line's first time is column 0", {{2 * kSecond, 3 * kSecond}}, {{2 * kSecond, "Am"}}, {"Am" + Spaces(98)}},
      {"the line's last time is column 100, past the spaces", {{0, kSecond}}, {{kSecond, "G7"}}, {blank + "G7"}},
      {"a fraction of a column is dropped",
       {{0, 3 * kSecond}},
       {{kSecond, "C"}, {2 * kSecond, "G"}},
       {Spaces(33) + "C" + Spaces(32) + "G" + Spaces(33)}},
      {"a shared boundary goes to the earlier line",
       {{0, kSecond}, {kSecond, 2 * kSecond}},
       {{kSecond, "F"}},
       {blank + "F", blank}},
      {"a line of one instant puts its chords at column 0",
       {{0, 0}, {0, kSecond}},
       {{0, "C"}},
       {"C" + Spaces(99), blank}},
      {"a later chord of a one-instant line overwrites from column 0",
       {{kSecond, kSecond}},
       {{kSecond, "Dm"}, {kSecond, "G"}},
       {"Gm" + Spaces(98)}},
      {"chords before, between and after the lines are not placed",
       {{kSecond, 2 * kSecond}, {3 * kSecond, 4 * kSecond}},
       {{0.5 * kSecond, "C"}, {2.5 * kSecond, "F"}, {5 * kSecond, "G"}},
       {blank, blank}},
      {"a later name overwrites the part of an earlier one it covers",
       {{0, kSecond}},
       {{0.1 * kSecond, "Bdim7"}, {0.12 * kSecond, "C"}},
       {Spaces(10) + "BdCm7" + Spaces(85)}},
      {"names at the end run the line past 100",
       {{0, kSecond}},
       {{0.99 * kSecond, "Am"}, {kSecond, "Bdim"}},
       {Spaces(99) + "ABdim"}},
      {"no chords leaves 100 spaces on every line", {{0, kSecond}, {kSecond, 2 * kSecond}}, {}, {blank, blank}},
      {"unnamed chords are placed as ?", {{0, kSecond}}, {{0.5 * kSecond, "?"}}, {Spaces(50) + "?" + Spaces(49)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetLines(c.lines);
    // Set after SetLines, which clears this entry. The check at the end of the loop shows that the
    // assembly leaves index 0 alone.
    ChordLine[0] = QStringLiteral("placeholder");
    SetNamedChords(c.chords);
    AssembleChordLines();
    EXPECT_EQ(ChordLines(), c.expected);
    EXPECT_EQ(ChordLine[0], QStringLiteral("placeholder"));
  }
}

// Lines need not come in time order: a line inside another, lines whose
// times go back, lines that start together, a line that ends before it
// starts. Each chord still goes to the lowest line number that holds it,
// and names are written in the chords' order.
TEST(ChordLines, TheFirstLineThatHoldsAChordWhateverTheLinesOrder) {
  const QString blank = Spaces(100);
  // The line number decides, not the start time or the length of the span. A chord at 5.5 s lands
  // at column 50 of a 5 to 6 s line listed first, but at column 55 when the 0 to 10 s line comes
  // first. A search that relies on sorted spans, or stops at the first line starting after the
  // chord, would break these cases.
  const struct {
    const char* what;
    std::vector<Line> lines;
    std::vector<std::pair<double, const char*>> chords;
    QStringList expected;
  } cases[] = {
      {"a line inside a longer one before it in time",
       {{5 * kSecond, 6 * kSecond}, {0, 10 * kSecond}},
       {{5.5 * kSecond, "C"}, {kSecond, "G"}},
       {Spaces(50) + "C" + Spaces(49), Spaces(10) + "G" + Spaces(89)}},
      {"the longer line first takes the chord inside the shorter",
       {{0, 10 * kSecond}, {5 * kSecond, 6 * kSecond}},
       {{5.5 * kSecond, "C"}},
       {Spaces(55) + "C" + Spaces(44), blank}},
      {"lines whose times go back, chords not in time order",
       {{3 * kSecond, 4 * kSecond}, {0, kSecond}},
       {{3.5 * kSecond, "A"}, {0.5 * kSecond, "B"}},
       {Spaces(50) + "A" + Spaces(49), Spaces(50) + "B" + Spaces(49)}},
      {"lines that start together",
       {{0, kSecond}, {0, 2 * kSecond}},
       {{1.5 * kSecond, "D"}, {0.5 * kSecond, "E"}},
       {Spaces(50) + "E" + Spaces(49), Spaces(75) + "D" + Spaces(24)}},
      {"a line that ends before it starts holds nothing",
       {{2 * kSecond, kSecond}, {0, 3 * kSecond}},
       {{1.5 * kSecond, "F"}},
       {blank, Spaces(50) + "F" + Spaces(49)}},
      {"an earlier chord written later overwrites a later one",
       {{0, kSecond}},
       {{0.12 * kSecond, "C"}, {0.1 * kSecond, "Bdim7"}},
       {Spaces(10) + "Bdim7" + Spaces(85)}},
      {"a chord on the end of one line and the start of the next goes to the earlier line number",
       {{kSecond, 2 * kSecond}, {0, kSecond}},
       {{kSecond, "G"}},
       {"G" + Spaces(99), blank}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetLines(c.lines);
    SetNamedChords(c.chords);
    AssembleChordLines();
    EXPECT_EQ(ChordLines(), c.expected);
  }
}

// Many small random cases against the rule itself: for each chord in turn,
// the first line whose span holds its time gets its name at its column.
TEST(ChordLines, SmallRandomCasesFollowTheRule) {
  // A fixed seed repeats the same cases on every run, so the round number in a failure message is
  // enough to find the case again.
  std::mt19937 random(1);
  // Gives 0 to n - 1, so the loops below can also make a round with no lines or no chords.
  const auto pick = [&](int n) { return int(random() % unsigned(n)); };
  static const char* const names[] = {"C", "Am", "G7", "Bdim"};
  for (int round = 0; round < 3000; ++round) {
    std::vector<Line> lines;
    for (int k = pick(6); k > 0; --k) {
      const double first = pick(9) * 0.5 * kSecond;
      // The length runs from minus half a second to 2 s, which mixes in lines that end before they
      // start and lines of one instant.
      lines.push_back({first, first + (pick(6) - 1) * 0.5 * kSecond});
    }
    std::vector<std::pair<double, const char*>> chords;
    // Quarter-second steps against half-second line ends put many chords exactly on a boundary,
    // where the choice of line matters most.
    for (int k = pick(7); k > 0; --k) chords.emplace_back(pick(12) * 0.25 * kSecond, names[pick(4)]);

    QStringList expected(qsizetype(lines.size()), Spaces(100));
    for (const auto& [time, name] : chords) {
      for (size_t j = 0; j < lines.size(); ++j) {
        const double first = lines[j].first, last = lines[j].last;
        // Both ends belong to the line. A line that ends before it starts fails one of the two
        // tests for every time, so it holds nothing.
        if (time < first || time > last) continue;
        // A line of one instant would divide zero by zero, so its column is set to 0. Otherwise
        // the last instant gives column 100, just past the spaces.
        const int column = last > first ? int(std::floor((time - first) / (last - first) * 100)) : 0;
        QString& line = expected[qsizetype(j)];
        // Overwrites as many characters as the name has. Near the end of the line mid() returns an
        // empty string, and the line grows.
        line = line.left(column) + QString::fromLatin1(name) + line.mid(column + qsizetype(strlen(name)));
        // A chord is placed once, on the first line that holds it.
        break;
      }
    }
    SetLines(lines);
    SetNamedChords(chords);
    AssembleChordLines();
    ASSERT_EQ(ChordLines(), expected) << "round " << round;
  }
}

TEST(ChordLines, NeverReachPastTheShortestLineTable) {
  SetLines({{0, kSecond}, {kSecond, 2 * kSecond}});
  LyricLineLastTime.resize(2);  // the second line has no end
  SetNamedChords({{1.5 * kSecond, "C"}, {0.5 * kSecond, "G"}});
  AssembleChordLines();
  EXPECT_EQ(ChordLines(), (QStringList{Spaces(50) + "G" + Spaces(49), Spaces(100)}));
}

TEST(ChordLineGaps, ScaleToTheLyricLinesLength) {
  // Each run of spaces before a name is scaled by lyric length over chord line length, rounded
  // down, but never below two. With 50 characters over 100, runs of 10 and 50 become 5 and 25;
  // with 150 over 100, a run of 3 becomes 4. Spaces after the last name are not scaled.
  const struct {
    const char* what;
    QString lyric;
    QString chords;
    QString expected;
  } cases[] = {
      {"half as long: runs halve, the run at the end stays",
       QString(50, QLatin1Char('x')),
       Spaces(10) + "C" + Spaces(50) + "G" + Spaces(38),
       Spaces(5) + "C" + Spaces(25) + "G" + Spaces(38)},
      {"no chord: 100 spaces stay", QStringLiteral("Hello"), Spaces(100), Spaces(100)},
      {"a single space becomes two below a ratio of 2", QString(10, QLatin1Char('x')), "Am G" + Spaces(96),
       "Am  G" + Spaces(96)},
      {"an empty lyric (a gap line) leaves two spaces a run", QString(), Spaces(30) + "F" + Spaces(69),
       "  F" + Spaces(69)},
      {"longer lyric: runs grow, fractions dropped", QString(150, QLatin1Char('x')),
       Spaces(10) + "C" + Spaces(3) + "G" + Spaces(85), Spaces(15) + "C" + Spaces(4) + "G" + Spaces(85)},
      {"a kept line end counts", QStringLiteral("abcdefghi\r"), Spaces(40) + "D" + Spaces(59),
       Spaces(4) + "D" + Spaces(59)},
      {"a name right at the start has no run before it", QString(50, QLatin1Char('x')), "C" + Spaces(99),
       "C" + Spaces(99)},
      {"an empty chord line stays empty", QStringLiteral("abc"), QString(), QString()},
      {"a line that ends with a name", QString(101, QLatin1Char('x')), Spaces(100) + "G7", Spaces(99) + "G7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetLines({{0, kSecond}});
    LyricLine[1] = c.lyric;
    ChordLine[1] = c.chords;
    EliminateWhiteSpaceInChordLine(1);
    EXPECT_EQ(ChordLine[1], c.expected);
  }
}

TEST(ChordLineGaps, LeaveLinesOutsideTheTablesAlone) {
  SetLines({{0, kSecond}});
  LyricLine[0] = QStringLiteral("x");
  ChordLine[0] = Spaces(10) + "C";
  ChordLine[1] = Spaces(10) + "C";
  for (qint32 line : {0, -1, 2, 1000}) EliminateWhiteSpaceInChordLine(line);
  EXPECT_EQ(ChordLine[0], Spaces(10) + "C");
  EXPECT_EQ(ChordLine[1], Spaces(10) + "C");

  // A chord line without a lyric line beside it.
  ChordLine.push_back(Spaces(10) + "G");
  // Index 2 now exists in ChordLine but not in LyricLine, so the range check has to cover both
  // tables.
  EliminateWhiteSpaceInChordLine(2);
  EXPECT_EQ(ChordLine[2], Spaces(10) + "G");
}

// ---------------------------------------------------------------------------
// A whole song: written as a Standard MIDI File, read by the program's reader,
// and taken through every step the lyric assembly runs.

TEST(ChordPipeline, NamesAndPlacesTheChordsOfAMidiSong) {
  CreateAllChordDictionaries();
  // The low four bits of a status byte count channels from 0, so 2 here is the channel 3 passed to
  // detection below.
  constexpr uint8_t on = 0x92, off = 0x82;  // channel 3
  // One message per note, all at the same tick, so that detection sees them as one chord.
  auto chord = [](int64_t tick, std::initializer_list<uint8_t> notes, uint8_t status, uint8_t velocity) {
    std::vector<miditest::Message> out;
    for (uint8_t n : notes) out.push_back({tick, status, n, velocity});
    return out;
  };
  std::vector<miditest::Message> messages;
  auto add = [&](std::vector<miditest::Message> more) { messages.insert(messages.end(), more.begin(), more.end()); };
  // 480 ticks are half a second.
  add(chord(0, {60, 64, 67}, on, 90));      // C
  add(chord(480, {60, 64, 67}, on, 0));     // released by velocity 0: a repeat
  add(chord(960, {55, 59, 62}, on, 90));    // G
  add(chord(1440, {55, 59, 62}, off, 0));
  add(chord(1920, {57, 60, 64}, on, 90));   // Am
  add(chord(2400, {57, 60, 64}, on, 0));
  add(chord(2880, {48, 60, 64, 67}, on, 90));  // C with the root doubled
  add(chord(3360, {48, 60, 64, 67}, off, 0));
  add(chord(3840, {53, 57, 60}, on, 90));   // F, after every line
  // Shares its tick with the first C chord. If channels were not told apart, 72 and 74 would join
  // it and give "0,0,2,4,7".
  add(chord(0, {72, 74}, 0x90, 90));        // a melody on channel 1
  add(chord(960, {71}, 0x90, 90));
  add(chord(1920, {36}, 0x99, 100));        // a drum on channel 10

  const SMFReadResult read = ReadStandardMIDIFile(miditest::MakeSmf(messages, 4320), ChannelVolumesFromText(QString()));
  ASSERT_TRUE(read.ok) << read.error.toStdString();
  // The call below names only a channel and takes no song, so the song has to be published first.
  PublishBufferedSong(std::make_shared<const ParsedSong>(read.song));

  MakeChordArrays(3);
  // 960 ticks are one second. The velocity 0 releases at 0.5 s and 2.5 s repeat the chord kept
  // just before them and are dropped, and the note-offs never count.
  EXPECT_EQ(Chords(), (std::vector<Found>{{"0,4,7", 0},
                                          {"2,7,11", kSecond},
                                          {"0,4,9", 2 * kSecond},
                                          {"0,0,4,7", 3 * kSecond},
                                          {"0,5,9", 4 * kSecond}}));

  // The lines as the lyric assembly makes them: a gap line before the first
  // lyric (one instant when it starts the song), the text lines and the gap
  // between them.
  SetLines({{0, 0}, {0, 1.5 * kSecond, "Hello my friend\r"}, {1.5 * kSecond, 2 * kSecond},
            {2 * kSecond, 3 * kSecond, "so long\r"}});
  // From here each step uses the result of the one before: the vote needs the detected chords,
  // naming needs the key, the assembly needs the names, and the scaling needs finished chord
  // lines.
  VoteForKey();
  EXPECT_EQ(KeyOfTheSong, 3);
  AssignChordNames();
  // The C with a doubled root, "0,0,4,7", is in no key's table, so it stays "?" and is still
  // placed on its line.
  EXPECT_EQ(Names(), (QStringList{"C", "G", "Am", "?", "F"}));
  AssembleChordLines();
  EXPECT_EQ(ChordLines(), (QStringList{"C" + Spaces(99), Spaces(66) + "G" + Spaces(33), Spaces(100) + "Am",
                                       Spaces(100) + "?"}));
  for (qint32 j = qint32(ChordLine.size()) - 1; j >= 1; --j) EliminateWhiteSpaceInChordLine(j);
  // Line 2: 16 characters over 100, so 66 spaces become 10; line 4: 8 over
  // 101, so 100 become 7.
  EXPECT_EQ(ChordLines(), (QStringList{"C" + Spaces(99), Spaces(10) + "G" + Spaces(33), "  Am",
                                       Spaces(7) + "?"}));
}

}  // namespace
