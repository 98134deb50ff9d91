// The chord-name tables: the chord key every chord is written in, and each
// key's names for the chords that belong to it.
#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <set>

#include "lyrics/ChordNames.h"
#include "tests/support/TestSupport.h"

using namespace MIDIPlayer;

namespace {

TEST(SortChord, WritesPitchClassesInAscendingNumericOrder) {
  const struct {
    const char* notes;
    const char* key;
  } cases[] = {
      {"7,4,0", "0,4,7"},
      {"11,2", "2,11"},  // numeric order, not text order
      {"9", "9"},
      {"4,0,4", "0,4,4"},  // repeats stay
      {"10,1,11,2,0", "0,1,2,10,11"},
      {"12,-1,4", "-1,4,12"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SortChord(QString::fromLatin1(c.notes)), QString::fromLatin1(c.key)) << c.notes;
}

class ChordDictionaries : public ::testing::Test {
 protected:
  void SetUp() override { CreateAllChordDictionaries(); }

  static const ChordNameTable& Table(qint32 key) { return *ChordDictionary[size_t(key)]; }
};

// The pitch class of a written note: a letter, then "#" or "b".
qint32 PitchOfRoot(const QString& name) {
  static const QHash<QChar, qint32> letters = {{QLatin1Char('C'), 0}, {QLatin1Char('D'), 2}, {QLatin1Char('E'), 4}, {QLatin1Char('F'), 5},
      {QLatin1Char('G'), 7}, {QLatin1Char('A'), 9}, {QLatin1Char('B'), 11}};
  qint32 pitch = letters.value(name.at(0), -100);
  if (name.size() > 1 && name.at(1) == QLatin1Char('#')) pitch += 1;
  if (name.size() > 1 && name.at(1) == QLatin1Char('b')) pitch -= 1;
  return (pitch + 12) % 12;
}

QString RootText(const QString& name) {
  return name.size() > 1 && (name.at(1) == QLatin1Char('#') || name.at(1) == QLatin1Char('b')) ? name.left(2)
                                                                                                  : name.left(1);
}

std::set<qint32> PitchClasses(const QString& chordKey) {
  std::set<qint32> out;
  for (const QString& f : chordKey.split(QLatin1Char(','))) out.insert(f.toInt());
  return out;
}

TEST_F(ChordDictionaries, NameChordsAsEachKeySpellsThem) {
  const struct {
    qint32 key;
    const char* chord;
    const char* name;
  } cases[] = {
      // the shape table's examples, key 3
      {3, "0,4,7", "C"},     {3, "2,5,9", "Dm"},    {3, "2,5,11", "Bdim"},  {3, "0,4,7,11", "C7"},
      {3, "2,5,7,11", "G7"}, {3, "2,5,9,11", "Bdim7"}, {3, "0,2,4,7", "C9"}, {3, "2,4,5,9", "Dm9"},
      {3, "0,4,5,7", "C11"}, {3, "2,5,7,9", "Dm11"}, {3, "2,7", "G5"},      {3, "5,11", "B5"},
      {3, "0,5,7", "CSus"},  {3, "0,2,7", "GSus"},  {3, "2", "D"},          {3, "11", "B"},
      {3, "0,4", "C3"},      {3, "2,5", "D3"},
      // sharps: the root keeps its "#" and drops the quality
      {1, "1,4,9", "A"},     {1, "2,8", "G#5"},     {1, "1,4", "C#3"},      {1, "2,8,11", "G#dim"},
      {2, "3,6,10", "D#m"},  {2, "4,10", "A#5"},    {2, "3", "D#"},         {5, "3,6,9", "D#dim"},
      {5, "1,6,8", "C#Sus"}, {4, "1,4,7", "C#dim"}, {9, "1,4,7,11", "C#dim7"}, {12, "0,6", "F#5"},
      // flats
      {6, "5,10", "Bb5"},    {6, "2,5,10", "Bb"},   {6, "4,7,10", "Edim"},  {10, "3,7,10", "Eb"},
      {10, "0,8", "Ab3"},    {10, "0,3,7", "Cm"},   {11, "10", "Bb"},       {13, "1,5,10", "Bbm"},
      {13, "1,7,10", "Gdim"}, {13, "1,5,8", "Db"},  {13, "1,5", "Db3"},     {13, "10", "Bb"},
      {14, "2,3,9", "ASus"}, {14, "2,7,9", "DSus"}, {14, "0,3,7,10", "Cm7"}, {14, "2,7,10", "Gm"},
      // the one capital
      {7, "0,6,9", "F#Dim"}, {12, "0,6,9", "F#dim"}, {7, "0,4,6,9", "F#Dim7"}, {7, "6", "F#"},
  };
  for (const auto& c : cases) {
    const QString chord = QString::fromLatin1(c.chord);
    ASSERT_TRUE(Table(c.key).contains(chord)) << "key " << c.key << " " << c.chord;
    EXPECT_EQ(Table(c.key).value(chord), QString::fromLatin1(c.name)) << "key " << c.key << " " << c.chord;
  }
}

TEST_F(ChordDictionaries, HoldNoChordOutsideTheirKey) {
  const struct {
    qint32 key;
    const char* chord;
  } cases[] = {
      {3, "0,4,4"},   // a repeated pitch class
      {3, "0,0,4,7"}, // an octave doubling
      {3, "0,3,7"},   // C minor is not in C major
      {3, "1"},       {6, "11"},   {1, "0"},  {13, "0,4,7"},
      {3, "0,4,8"},   // augmented: only the altered tables have it
  };
  for (const auto& c : cases)
    EXPECT_FALSE(Table(c.key).contains(QString::fromLatin1(c.chord))) << "key " << c.key << " " << c.chord;
}

TEST_F(ChordDictionaries, HoldFiftySixChordsPerKeyAndNothingAtIndexZero) {
  EXPECT_EQ(ChordDictionary[0], nullptr);
  for (qint32 key = 1; key <= 14; ++key) {
    ASSERT_NE(ChordDictionary[size_t(key)], nullptr) << key;
    EXPECT_EQ(Table(key).size(), 56) << "key " << key;
  }
}

TEST_F(ChordDictionaries, MinorKeysHoldTheirRelativeMajorsTables) {
  EXPECT_EQ(Table(3), Table(8));
  EXPECT_EQ(Table(4), Table(9));
  EXPECT_EQ(Table(6), Table(11));
  // Keys 7 and 12 hold the same chords and differ in the one capital.
  EXPECT_EQ(QSet<QString>(Table(7).keyBegin(), Table(7).keyEnd()),
            QSet<QString>(Table(12).keyBegin(), Table(12).keyEnd()));
  QStringList differing;
  for (auto it = Table(7).cbegin(); it != Table(7).cend(); ++it)
    if (Table(12).value(it.key()) != it.value()) differing << it.key() + QLatin1Char('=') + it.value();
  differing.sort();
  EXPECT_EQ(differing, (QStringList{"0,4,6,9=F#Dim7", "0,6,7,9=F#Dim9", "0,6,9,11=F#Dim11", "0,6,9=F#Dim"}))
      << differing.join(QLatin1Char(' ')).toStdString();
}

// Every name agrees with the notes it names: the root it writes is one of
// the chord's pitch classes, a single note is named by itself, and a triad's
// quality matches its intervals. A wrong scale entry or degree name in any key
// breaks one of these.
TEST_F(ChordDictionaries, NamesAgreeWithTheirNotesInEveryKey) {
  for (qint32 key = 1; key <= 14; ++key) {
    const bool sharps = QSet<qint32>{1, 2, 4, 5, 7, 9, 12}.contains(key);
    const bool flats = QSet<qint32>{6, 10, 11, 13, 14}.contains(key);
    int singles = 0;
    for (auto it = Table(key).cbegin(); it != Table(key).cend(); ++it) {
      const QString& name = it.value();
      const std::set<qint32> notes = PitchClasses(it.key());
      const qint32 root = PitchOfRoot(name);
      SCOPED_TRACE(QStringLiteral("key %1: %2 = %3").arg(key).arg(it.key(), name).toStdString());
      EXPECT_TRUE(notes.count(root));
      const QString rootText = RootText(name);
      if (rootText.contains(QLatin1Char('#'))) { EXPECT_TRUE(sharps); }
      if (rootText.contains(QLatin1Char('b'))) { EXPECT_TRUE(flats); }
      if (notes.size() == 1) {
        ++singles;
        EXPECT_EQ(name, rootText);
      }
      const QString quality = name.mid(rootText.size());
      if (notes.size() == 3 && !quality.endsWith(QLatin1String("Sus"))) {
        const std::set<qint32> major{root, (root + 4) % 12, (root + 7) % 12};
        const std::set<qint32> minor{root, (root + 3) % 12, (root + 7) % 12};
        const std::set<qint32> diminished{root, (root + 3) % 12, (root + 6) % 12};
        if (quality.isEmpty()) { EXPECT_EQ(notes, major); }
        if (quality == QLatin1String("m")) { EXPECT_EQ(notes, minor); }
        if (quality.compare(QLatin1String("dim"), Qt::CaseInsensitive) == 0) { EXPECT_EQ(notes, diminished); }
      }
    }
    EXPECT_EQ(singles, 7) << "key " << key;
  }
}

TEST_F(ChordDictionaries, BuildingAgainReplacesEveryTable) {
  ChordDictionary[3]->insert(QStringLiteral("0,1"), QStringLiteral("Cluster"));
  const ChordNameTable* before = ChordDictionary[3].get();
  CreateAllChordDictionaries();
  EXPECT_NE(ChordDictionary[3].get(), before);
  EXPECT_FALSE(Table(3).contains(QStringLiteral("0,1")));
  EXPECT_EQ(Table(3).size(), 56);
}

TEST_F(ChordDictionaries, AlteredTablesSpellTheRootAndKeepRaisedAndLoweredNotesUnwrapped) {
  EXPECT_EQ(ChordNonKeyDictionary[0], nullptr);
  const struct {
    qint32 key;
    const char* chord;
    const char* name;
  } cases[] = {
      {3, "0,3,7", "Cm"},    {3, "0,4,8", "Caug"},  {3, "0,4,7,10", "C7"}, {3, "0,4,6", "Cdim"},
      {3, "0,5,7", "Cmaj"},  // the third raised onto the fourth
      {3, "-1,4,9", "Am"},   // C lowered is -1
      {3, "2,7,12", "Gmaj"}, // B raised is 12
      {3, "2,5,8,11", "B7"}, {6, "2,6,10", "Bbaug"}, {1, "1,3,9", "Adim"},  {13, "0,4,7", "Cmaj"}, {13, "0,2,7", "Cm"},
  };
  for (const auto& c : cases) {
    const ChordNameTable& table = *ChordNonKeyDictionary[size_t(c.key)];
    const QString chord = QString::fromLatin1(c.chord);
    ASSERT_TRUE(table.contains(chord)) << "key " << c.key << " " << c.chord;
    EXPECT_EQ(table.value(chord), QString::fromLatin1(c.name)) << "key " << c.key << " " << c.chord;
  }
}

}  // namespace
