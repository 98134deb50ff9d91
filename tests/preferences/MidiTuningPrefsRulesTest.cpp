// The MIDI and Tuning & Fog settings as data: the tuner's lists, what a
// stored text selects, and what the closing stores, in its order.
#include <gtest/gtest.h>

#include "app/PrefsStore.h"
#include "lighting/LightOutputState.h"
#include "midi/MIDIDestinations.h"
#include "midi/MIDISongPlayerState.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "preferences/MidiTuningPrefsRules.h"
#include "tests/support/TestSupport.h"

using namespace MidiTuningPrefs;

namespace {

// The store's entries as "name=value", in store order.
QStringList Entries() {
  // Names() and Values() are read as two parallel lists, so entry i of one belongs to entry i of
  // the other. Joining them in store order lets a single list comparison check the keys, their
  // values and the order in which they were first written.
  QStringList out;
  const QStringList names = PrefsStore::Names();
  const QStringList values = PrefsStore::Values();
  for (int i = 0; i < names.size(); ++i) out << names[i] + QLatin1Char('=') + values[i];
  return out;
}

}  // namespace

TEST(TunerLists, NoteNamesFollowTheOctaveThatStartsAtA) {
  // The octave number goes up at A, not at C: 8 is still G#-1, 9 is already A0, and 12, a C,
  // carries the same number as the B before it. So 60 reads C4 while 69, nine semitones higher,
  // reads A5.
  const QStringList& notes = TunerNoteNames();
  // The MIDI notes only: the older list's 129th entry was no MIDI note.
  ASSERT_EQ(notes.size(), 128);
  const struct {
    int note;
    const char* name;
  } cases[] = {{0, "C-1"},  {8, "G#-1"}, {9, "A0"},   {11, "B0"}, {12, "C0"}, {21, "A1"},
               {32, "G#1"}, {33, "A02"}, {34, "A#2"}, {60, "C4"}, {69, "A5"}, {127, "G9"}};
  for (const auto& c : cases) EXPECT_EQ(notes[c.note], QString::fromLatin1(c.name)) << c.note;
}

TEST(TunerLists, InstrumentsAreTheFirst127GeneralMidiProgramsInTheirOwnWording) {
  const QStringList& names = TunerInstrumentNames();
  // Valid indexes run from 0 to 126, one fewer than the pitch list has.
  ASSERT_EQ(names.size(), 127);
  EXPECT_EQ(names[0], "Acoustic Grand Piano");
  EXPECT_EQ(names[21], "Accordian");
  EXPECT_EQ(names[45], "PizzicatoStrings");
  EXPECT_EQ(names[126], "Applause");
  // removeDuplicates() changes the list it is called on and returns how many entries it dropped,
  // so it works on a copy, and 0 means that no name occurs twice.
  QStringList unique = names;
  EXPECT_EQ(unique.removeDuplicates(), 0);
}

TEST(StoredSelections, AStoredTextSelectsItsWholeNumberWhenTheListHasIt) {
  // Reading stops at the first character that does not belong to a whole number, so "12abc" gives
  // 12 and "2.9" gives 2, while leading blanks are skipped. Text without a number counts as 0 and
  // selects the first entry. A number the list does not reach, such as 32 of 32 entries or -1,
  // selects nothing.
  const struct {
    const char* stored;
    int count;
    int index;
  } cases[] = {
      {"31", 32, 31}, {"0", 32, 0},       {"32", 32, -1}, {"-1", 32, -1},  {"abc", 32, 0},
      {"", 256, 0},   {"12abc", 256, 12}, {" 7", 256, 7}, {"2.9", 256, 2}, {"255", 256, 255},
  };
  for (const auto& c : cases) EXPECT_EQ(StoredIndex(QString::fromLatin1(c.stored), c.count), c.index) << c.stored;
}

TEST(StoredSelections, APitchAboveTheMidiNotesSelectsTheLastNote) {
  // Unlike StoredIndex, which gives -1 for a number past the end, the pitch is held at 127 from
  // above. Below zero it still selects nothing.
  const struct {
    const char* stored;
    int index;
  } cases[] = {{"69", 69}, {"127", 127}, {"128", 127}, {"5000", 127}, {"-1", -1}, {"x", 0}};
  for (const auto& c : cases) EXPECT_EQ(StoredPitchIndex(QString::fromLatin1(c.stored)), c.index) << c.stored;
}

TEST(StoredSelections, TheLightChannelEntryIsTheChannelLessOne) {
  // Channels run from 1 to 16 and entries from 0 to 15. "abc" reads as 0, which is no channel, so
  // it gives -1 instead of the first entry. The last case is the smallest int: taking one from it
  // would overflow, so the range has to be settled without that subtraction.
  const struct {
    const char* stored;
    int index;
  } cases[] = {{"1", 0}, {"16", 15}, {"10x", 9}, {"0", -1}, {"17", -1}, {"abc", -1}, {"-2147483648", -1}};
  for (const auto& c : cases) EXPECT_EQ(LightChannelIndex(QString::fromLatin1(c.stored)), c.index) << c.stored;
}

TEST(TuningFogClosing, StoresEveryIndexInTheClosingsOrder) {
  std::array<int, TuningFogRowCount> selected{};
  // Nothing has been stored yet, so each row loads its default, and those defaults are what the
  // closing then writes out.
  for (int row = 0; row < TuningFogRowCount; ++row) selected[row] = LoadTuningFogIndex(TuningFogRow(row));
  StoreTuningFogOnClose(selected);
  EXPECT_EQ(Entries(), (QStringList{"TuningInstrument=0", "TuningPitch=69", "FogAddress=31", "FogOn=255", "FogOff=0",
                                    "SetupChannel1=31", "SetupValue1=0", "SetupChannel2=31", "SetupValue2=0",
                                    "SetupChannel3=31", "SetupValue3=0"}));
}

TEST(TuningFogClosing, APopupWithNothingSelectedKeepsWhatTheKeyHolds) {
  PrefsStore::SetPrefString(QStringLiteral("FogAddress"), QStringLiteral("40"));
  std::array<int, TuningFogRowCount> selected{};
  // Every other row gets a real selection, so the closing has something to write around the two
  // rows that are left at -1.
  selected.fill(3);
  selected[FogAddress] = -1;
  selected[SetupValue3] = -1;  // absent: stays absent
  StoreTuningFogOnClose(selected);
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("FogAddress"), QString()), "40");
  // The names are asked here because a lookup with an empty default could not tell an absent key
  // from one that holds empty text.
  EXPECT_FALSE(PrefsStore::Names().contains(QStringLiteral("SetupValue3")));
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("SetupValue2"), QString()), "3");
}

TEST(MidiClosing, StoresTheFiveRowsInOrderAndHasTheSongPlayerLookItsDestinationUpAgain) {
  // Set beforehand so that the closing has something to clear; a false flag afterwards makes the
  // player find its destination anew.
  MIDIPlayer::MIDIIsInitialized = true;
  MidiCloseValues values;
  values.fileDestination = QStringLiteral("Synth A");
  values.reset = false;
  values.preEvents = true;
  values.notesOff = false;
  values.patchStart = 0;
  StoreMidiPageOnClose(values);
  EXPECT_EQ(Entries(), (QStringList{"MIDIFileDestination=Synth A", "MIDIReset=false", "SendMIDIPreEvents=true",
                                    "SendMIDINotesOff=false", "MIDIPatchStart=0"}));
  EXPECT_FALSE(MIDIPlayer::MIDIIsInitialized);

  // A patch numbering with nothing selected leaves the stored one alone.
  PrefsStore::SetPrefString(QStringLiteral("MIDIPatchStart"), QStringLiteral("7"));
  values.patchStart = -1;
  StoreMidiPageOnClose(values);
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("MIDIPatchStart"), QString()), "7");
}

TEST(MidiLightSettings, AreStoredAndAppliedAtOnce) {
  SetLightDevice(QStringLiteral("Light Desk"));
  // The argument is the entry's index, the reverse of LightChannelIndex: entry 9 is stored and
  // applied as channel 10.
  SetLightChannel(9);
  EXPECT_EQ(Entries(), (QStringList{"MIDILightDevice=Light Desk", "MIDILightChannel=10"}));
  EXPECT_EQ(GlobalMethods::MIDILightDevice, "Light Desk");
  EXPECT_EQ(GlobalMethods::MIDILightChannel, 10);

  // No entry chosen: nothing to store or apply.
  SetLightChannel(-1);
  EXPECT_EQ(PrefsStore::GetPrefString(QStringLiteral("MIDILightChannel"), QString()), "10");
  EXPECT_EQ(GlobalMethods::MIDILightChannel, 10);
}

TEST(DestinationLists, TheFirstEntryThenTheNamesInTheOrderOfTheirDestinations) {
  // With no destinations set up, the list is the given first entry alone.
  EXPECT_EQ(DestinationEntries(QStringLiteral("None")), QStringList{"None"});
  for (const char* name : {"Synth A", "Light Desk", "Drum Brain"})
    MidiSystem::Virtual::AddDestination(QString::fromLatin1(name));
  // The destinations are added first, then the link is initialised, then the list is set up from
  // it; DestinationEntries is asked only after all three steps.
  MidiLink::MidiLinkInitialize();
  GlobalMethods::SetupMIDIDestinations();
  EXPECT_EQ(DestinationEntries(QStringLiteral("QuickTime Audio")),
            (QStringList{"QuickTime Audio", "Synth A", "Light Desk", "Drum Brain"}));
}
