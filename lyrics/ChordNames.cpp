/*
 * Builds the chord-name tables by laying each shape over the seven degrees of keys 1 to 14. A
 * shape is read into steps, each step picks a note from the key's scale, and SortChord turns the
 * notes into the table's lookup key. Chord detection passes its own notes through the same
 * SortChord, so lookups match only while both sides share that form. CreateAllChordDictionaries
 * has to run before shapes are entered or chords named, because the tables are null until then.
 */
#include "lyrics/ChordNames.h"

#include <QStringList>
#include <algorithm>
#include <vector>

#include "platform/ModuleState.h"
#include "platform/NumberText.h"

namespace MIDIPlayer {

namespace {

struct State {
  std::array<std::unique_ptr<ChordNameTable>, 15> ChordDictionary;
  std::array<std::unique_ptr<ChordNameTable>, 15> ChordNonKeyDictionary;
};

// The public dictionaries are references to these members. A reset assigns into this object
// instead of replacing it, so the references stay valid, but the tables are null again until they
// are rebuilt.
State state;
platform::ModuleReset reset("MIDIPlayer.ChordNames", [] { state = State(); });

// One key: its scale in ascending pitch classes and the name of the triad on
// each degree, spelled as the key spells its notes.
struct KeyData {
  // Both arrays share one index, so scale[i] is the root of names[i]. Index 0 is the lowest pitch
  // class, not the tonic: key 1 starts at 1, "C#m", and has its "A" at index 5.
  std::array<qint32, 7> scale;
  std::array<const char*, 7> names;
};

// Each minor key carries its relative major's scale and names; key 7 alone
// writes its diminished degree with a capital.
const std::array<KeyData, 15> kKeys = {{
    {{0, 0, 0, 0, 0, 0, 0}, {"", "", "", "", "", "", ""}},  // no key 0
    {{1, 2, 4, 6, 8, 9, 11}, {"C#m", "D", "E", "F#m", "G#dim", "A", "Bm"}},
    {{1, 3, 4, 6, 8, 10, 11}, {"C#m", "D#m", "E", "F#", "G#m", "A#dim", "B"}},
    {{0, 2, 4, 5, 7, 9, 11}, {"C", "Dm", "Em", "F", "G", "Am", "Bdim"}},
    {{1, 2, 4, 6, 7, 9, 11}, {"C#dim", "D", "Em", "F#m", "G", "A", "Bm"}},
    {{1, 3, 4, 6, 8, 9, 11}, {"C#m", "D#dim", "E", "F#m", "G#m", "A", "B"}},
    {{0, 2, 4, 5, 7, 9, 10}, {"C", "Dm", "Edim", "F", "Gm", "Am", "Bb"}},
    {{0, 2, 4, 6, 7, 9, 11}, {"C", "D", "Em", "F#Dim", "G", "Am", "Bm"}},
    {{0, 2, 4, 5, 7, 9, 11}, {"C", "Dm", "Em", "F", "G", "Am", "Bdim"}},
    {{1, 2, 4, 6, 7, 9, 11}, {"C#dim", "D", "Em", "F#m", "G", "A", "Bm"}},
    {{0, 2, 3, 5, 7, 8, 10}, {"Cm", "Ddim", "Eb", "Fm", "Gm", "Ab", "Bb"}},
    {{0, 2, 4, 5, 7, 9, 10}, {"C", "Dm", "Edim", "F", "Gm", "Am", "Bb"}},
    {{0, 2, 4, 6, 7, 9, 11}, {"C", "D", "Em", "F#dim", "G", "Am", "Bm"}},
    {{0, 1, 3, 5, 7, 8, 10}, {"Cm", "Db", "Eb", "Fm", "Gdim", "Ab", "Bbm"}},
    {{0, 2, 3, 5, 7, 9, 10}, {"Cm", "Dm", "Eb", "F", "Gm", "Adim", "Bb"}},
}};

// A shape's step: the scale step counted from the degree (1 = the degree's
// own note) and a semitone shift (+1, -1 or 0).
struct Step {
  qint32 number;
  qint32 shift;
};

std::vector<Step> ReadShape(const QString& shape, bool withSigns) {
  std::vector<Step> steps;
  for (const QString& field : shape.split(QLatin1Char(','))) {
    Step step{platform::ValInt(field), 0};
    if (withSigns && field.endsWith(QLatin1Char('+'))) step.shift = 1;
    if (withSigns && field.endsWith(QLatin1Char('-'))) step.shift = -1;
    steps.push_back(step);
  }
  return steps;
}

// The degree's letter and accidental: "G#dim" -> "G#", "Bbm" -> "Bb", "Bdim" -> "B".
QString RootOf(const QString& degreeName) {
  QString root = degreeName.left(1);
  // The search is case-sensitive, so the capital B of "Bdim" does not count as a flat.
  if (degreeName.contains(QLatin1Char('#')))
    root += QLatin1Char('#');
  else if (degreeName.contains(QLatin1Char('b')))
    root += QLatin1Char('b');
  return root;
}

void EnterShape(std::array<std::unique_ptr<ChordNameTable>, 15>& tables, const QString& shape, const QString& suffix,
                bool rootOnly, bool withSigns) {
  const std::vector<Step> steps = ReadShape(shape, withSigns);
  for (qint32 key = kFirstKey; key <= kLastKey; ++key) {
    // A key without a table is skipped silently, so a shape entered before the tables exist is
    // lost.
    if (!tables[size_t(key)]) continue;
    const KeyData& data = kKeys[size_t(key)];
    for (qint32 degree = 0; degree < 7; ++degree) {
      QStringList notes;
      // In key 3, degree 4 is "G": steps 1,3,5 give entries 4, 6 and 1, the notes 7,11,2, stored
      // as "2,7,11". The second modulo keeps the index in 0..6 even for a step number below 1.
      for (const Step& step : steps) {
        // The scale repeats every seven entries.
        const qint32 entry = ((degree + step.number - 1) % 7 + 7) % 7;
        notes << QString::number(data.scale[size_t(entry)] + step.shift);
      }
      const QString degreeName = QString::fromLatin1(data.names[size_t(degree)]);
      const QString name = (rootOnly ? RootOf(degreeName) : degreeName) + suffix;
      // Inserting replaces an entry with the same notes, so the shape or degree entered last gives
      // the name.
      tables[size_t(key)]->insert(SortChord(notes.join(QLatin1Char(','))), name);
    }
  }
}

}  // namespace

std::array<std::unique_ptr<ChordNameTable>, 15>& ChordDictionary = state.ChordDictionary;
std::array<std::unique_ptr<ChordNameTable>, 15>& ChordNonKeyDictionary = state.ChordNonKeyDictionary;

QString SortChord(const QString& notes) {
  std::vector<qint32> values;
  for (const QString& field : notes.split(QLatin1Char(','))) values.push_back(platform::ValInt(field));
  // Sorted as numbers, since as text "11" would come before "2".
  std::sort(values.begin(), values.end());
  QStringList sorted;
  for (qint32 v : values) sorted << QString::number(v);
  return sorted.join(QLatin1Char(','));
}

void CreateChordDictionaryEntry(const QString& shape, const QString& suffix, bool rootOnly) {
  EnterShape(state.ChordDictionary, shape, suffix, rootOnly, false);
}

void CreateChordNonKeyDictionaryEntry(const QString& shape, const QString& suffix, bool rootOnly) {
  EnterShape(state.ChordNonKeyDictionary, shape, suffix, rootOnly, true);
}

void CreateAllChordDictionaries() {
  for (qint32 key = kFirstKey; key <= kLastKey; ++key) {
    // The tables must exist before the first shape below. Fresh ones also drop earlier entries, so
    // a second call starts over.
    state.ChordDictionary[size_t(key)] = std::make_unique<ChordNameTable>();
    state.ChordNonKeyDictionary[size_t(key)] = std::make_unique<ChordNameTable>();
  }
  CreateChordDictionaryEntry(QStringLiteral("1,3,5"), QString(), false);
  CreateChordDictionaryEntry(QStringLiteral("1,3,5,7"), QStringLiteral("7"), false);
  // Steps past 7 wrap round the scale: 9 picks the same note as 2, and 11 the same as 4. On C in
  // key 3 this shape gives 0,4,7,2, stored as "0,2,4,7" and named "C9".
  CreateChordDictionaryEntry(QStringLiteral("1,3,5,9"), QStringLiteral("9"), false);
  CreateChordDictionaryEntry(QStringLiteral("1,3,5,11"), QStringLiteral("11"), false);
  CreateChordDictionaryEntry(QStringLiteral("1,5"), QStringLiteral("5"), true);
  CreateChordDictionaryEntry(QStringLiteral("1,4,5"), QStringLiteral("Sus"), true);
  CreateChordDictionaryEntry(QStringLiteral("1"), QString(), true);
  CreateChordDictionaryEntry(QStringLiteral("1,3"), QStringLiteral("3"), true);

  // These shapes set the chord's quality themselves, so they name it from the root alone: on "Dm"
  // the suffix gives "Dm", not "Dmm". On C in key 3 the lowered third turns 0,4,7 into "0,3,7",
  // named "Cm".
  CreateChordNonKeyDictionaryEntry(QStringLiteral("1,3-,5"), QStringLiteral("m"), true);
  CreateChordNonKeyDictionaryEntry(QStringLiteral("1,3,5+"), QStringLiteral("aug"), true);
  CreateChordNonKeyDictionaryEntry(QStringLiteral("1,3,5,7-"), QStringLiteral("7"), true);
  CreateChordNonKeyDictionaryEntry(QStringLiteral("1,3+,5"), QStringLiteral("maj"), true);
  CreateChordNonKeyDictionaryEntry(QStringLiteral("1,3,5-"), QStringLiteral("dim"), true);
}

}  // namespace MIDIPlayer
