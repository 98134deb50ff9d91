// The MIDI page's settings model: the four cells read as the temporary MIDI
// file's writer plays them, written back only where the settings changed, and
// what each channel's line shows.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/FolderItem.h"
#include "songinfo/MidiChannelSettings.h"
#include "tests/platform/media/MidiTestSong.h"
#include "tests/support/TestSupport.h"

using namespace MidiChannelSettings;

namespace {

using miditest::GuitarSong;

// Sixteen fields: `first` for the listed leading channels, then `rest`.
QString Fields(QStringList first, const QString& rest) {
  while (first.size() < kChannelCount) first << rest;
  // A list that already has sixteen entries or more is joined as it is. Fields({"0"}, "1") gives
  // "0,1,1" and so on, with fifteen commas.
  return first.join(QLatin1Char(','));
}

// What GuitarSong is expected to set: program 24 on the first channel and 0 on the drum channel.
// The tests below also pass it in as the file's programs, which an unusable instruments cell falls
// back to.
Programs GuitarPrograms() {
  Programs p;
  // The fill comes first, as it would wipe the two programs set after it.
  p.fill(kNoInstrument);
  p[0] = 24;
  p[kDrumChannel] = 0;
  return p;
}

}  // namespace

TEST(MidiChannelSettings, TheFileProgramsAreWhatTheSongSetsItself) {
  const platform::FolderItem song(testsupport::WriteFile("Songs/Guitar.mid", GuitarSong()));
  EXPECT_EQ(FileProgramsOf(song), GuitarPrograms());

  // A file that is no MIDI, and no file at all, give sixteen channels without an instrument
  // instead of a failure.
  Programs none;
  none.fill(kNoInstrument);
  const platform::FolderItem notMIDI(testsupport::WriteFile("Songs/Text.mid", "not a MIDI file"));
  EXPECT_EQ(FileProgramsOf(notMIDI), none);
  EXPECT_EQ(FileProgramsOf(platform::FolderItem()), none);
}

// A switch is on only when its field reads as the number 1: "1.0" is on, "2" and "yes" are off.
// Transpositions lose their fraction, so "2.9" is 2. Out of range values are held at a limit:
// volume 250 becomes 100 and -4 becomes 0, transposition 99999 becomes 128, program 300 becomes
// 128 and -7 becomes -2, which keeps it apart from the -1 of no instrument.
TEST(MidiChannelSettings, CellsReadAsTheWriterPlaysThem) {
  struct Expect {
    // Counted from 0, so 9 is the drum channel, MIDI channel 10.
    int channel;  // index
    bool enabled;
    int program, transpose, volume;
  };
  const struct {
    const char* name;
    Cells cells;
    std::vector<Expect> expect;
  } cases[] = {
      // Empty cells: every channel on, the file's programs, no transposition,
      // full volume (not all muted, piano and silent).
      {"empty cells", {}, {{0, true, 24, 0, 100}, {1, true, -1, 0, 100}, {9, true, 0, 0, 100}, {15, true, -1, 0, 100}}},
      {"a song as added",
       {Fields({}, "1"), Fields({"24", "-1"}, "-1"), Fields({}, "0"), Fields({}, "100")},
       {{0, true, 24, 0, 100}, {1, true, -1, 0, 100}, {9, true, -1, 0, 100}}},
      {"edited fields",
       {Fields({"0", "1", "1.0"}, "0"), Fields({"40", "5", "0"}, "-1"), Fields({"-12", "7", "2.9"}, "0"),
        Fields({"0", "55", ""}, "100")},
       {{0, false, 40, -12, 0}, {1, true, 5, 7, 55}, {2, true, 0, 2, 100}, {3, false, -1, 0, 100}}},
      // Fewer than 16 fields: the writer ignores the whole cell; volumes are
      // read field by field, a missing one is full volume.
      {"short cells",
       {"0,0", "40,41", "2,-1", "50,abc"},
       {{0, true, 24, 0, 50}, {1, true, -1, 0, 100}, {2, true, -1, 0, 100}, {15, true, -1, 0, 100}}},
      // Values no line can show stay what they mean to the writer.
      {"odd values",
       {Fields({"yes", "2"}, "1"), Fields({"300", "-7", "127"}, "-1"), Fields({"99999", "-99999"}, "0"),
        Fields({"250", "-4"}, "100")},
       {{0, false, 128, 128, 100}, {1, false, -2, -128, 0}, {2, true, 127, 0, 100}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file's programs show only where the instruments cell is empty or short. In a whole cell
    // a -1 stands, which is why the drum channel reads 0 from empty cells but -1 in the song as
    // added.
    const Channels read = Read(c.cells, GuitarPrograms());
    for (const Expect& e : c.expect) {
      SCOPED_TRACE(e.channel);
      const Channel& ch = read[size_t(e.channel)];
      EXPECT_EQ(ch.enabled, e.enabled);
      EXPECT_EQ(ch.program, e.program);
      EXPECT_EQ(ch.transpose, e.transpose);
      EXPECT_EQ(ch.volume, e.volume);
    }
  }
}

// Each cell is judged by itself and by what it means, not by its text. One whose settings are
// unchanged comes back as stored, even when empty or short; one with a change is written anew with
// all sixteen fields.
TEST(MidiChannelSettings, OnlyTheCellsWhoseSettingsChangedAreWritten) {
  const Cells added{Fields({}, "1"), Fields({"24"}, "-1"), Fields({}, "0"), Fields({}, "100")};
  const Cells empty{};
  // Too short for the first three cells to count, yet their text must survive until a setting of
  // that cell changes.
  const Cells shortCells{"1,1", "5", "3", "80"};
  const struct {
    const char* name;
    Cells stored;
    // Applied to the settings read from the stored cells, so a case states just what the user
    // would alter.
    std::function<void(Channels&)> change;
    Cells written;
  } cases[] = {
      {"nothing changed, cells as added", added, [](Channels&) {}, added},
      {"nothing changed, empty cells stay empty", empty, [](Channels&) {}, empty},
      {"nothing changed, short cells keep their text", shortCells, [](Channels&) {}, shortCells},
      {"channel 1 off", added, [](Channels& s) { s[0].enabled = false; },
       {Fields({"0"}, "1"), added.instruments, added.transpose, added.volumes}},
      {"channel 2 violin", added, [](Channels& s) { s[1].program = 40; },
       {added.enable, Fields({"24", "40"}, "-1"), added.transpose, added.volumes}},
      {"channel 16 down an octave", added, [](Channels& s) { s[15].transpose = -12; },
       {added.enable, added.instruments, Fields(QStringList(15, QStringLiteral("0")), "-12"), added.volumes}},
      {"channel 10 silent", added, [](Channels& s) { s[kDrumChannel].volume = 0; },
       {added.enable, added.instruments, added.transpose, Fields(QStringList(9, QStringLiteral("100")) << "0", "100")}},
      // An empty cell is written out whole, as the defaults it stood for.
      {"empty cells, an instrument chosen", empty, [](Channels& s) { s[0].program = 25; },
       {"", Fields({"25", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "0"}, "-1"), "", ""}},
      {"empty cells, one volume", empty, [](Channels& s) { s[2].volume = 60; },
       {"", "", "", Fields({"100", "100", "60"}, "100")}},
      {"short cells, one channel off", shortCells, [](Channels& s) { s[3].enabled = false; },
       {Fields({"1", "1", "1", "0"}, "1"), "5", "3", "80"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Traced for the empty cells with an instrument chosen: the reading gives 24 on channel 1, 0
    // on channel 10 and -1 elsewhere. The change makes the first 25, and the written cell must
    // carry the drum channel's 0 too, since a whole cell no longer falls back to the file.
    Channels settings = Read(c.stored, GuitarPrograms());
    c.change(settings);
    // The same file programs as in the reading, because an empty instruments cell stands for them
    // and can only be compared through them.
    const Cells written = Write(c.stored, GuitarPrograms(), settings);
    EXPECT_EQ(written.enable, c.written.enable);
    EXPECT_EQ(written.instruments, c.written.instruments);
    EXPECT_EQ(written.transpose, c.written.transpose);
    EXPECT_EQ(written.volumes, c.written.volumes);
    // What was written reads back as the settings.
    EXPECT_EQ(Read(written, GuitarPrograms()), settings);
  }
}

// A song that is not MIDI or a channel without an instrument disables the whole line and unchecks
// its box, whatever the switch says. A channel merely switched off keeps its box enabled, so that
// it can be switched on again, and still shows its instrument.
TEST(MidiChannelSettings, EachLineShowsItsChannel) {
  Channel on;
  on.program = 40;
  Channel off = on;
  off.enabled = false;
  Channel none;  // no instrument, though switched on
  Channel drums;
  drums.program = 0;
  // One past the highest MIDI program: nothing in the list matches, so the selection is -1, but
  // the line stays usable.
  Channel tooHigh = on;
  tooHigh.program = 128;
  // The drum channel's list has the single item Drums, which stands for program 0; any other
  // program there selects nothing.
  Channel oddDrums = on;
  oddDrums.program = 5;
  const QStringList names = InstrumentNames();
  const QStringList noneItem{"None"}, drumsItem{"Drums"};
  const struct {
    const char* name;
    bool songIsMIDI;
    int index;
    Channel channel;
    QStringList items;
    int selected;
    bool boxEnabled, boxChecked, popupEnabled, slidersEnabled;
  } cases[] = {
      {"on", true, 0, on, names, 40, true, true, true, true},
      {"off", true, 0, off, names, 40, true, false, false, false},
      {"no instrument", true, 3, none, noneItem, 0, false, false, false, false},
      {"drums", true, kDrumChannel, drums, drumsItem, 0, true, true, true, true},
      {"drums without instrument", true, kDrumChannel, none, noneItem, 0, false, false, false, false},
      {"program without an item", true, 4, tooHigh, names, -1, true, true, true, true},
      {"drums with another program", true, kDrumChannel, oddDrums, drumsItem, -1, true, true, true, true},
      {"song not MIDI", false, 0, on, noneItem, 0, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The index matters beside the channel's settings, as it decides between the instrument names
    // and the drum item.
    const LineView v = ViewOf(c.songIsMIDI, c.index, c.channel);
    EXPECT_EQ(v.items, c.items);
    EXPECT_EQ(v.selected, c.selected);
    EXPECT_EQ(v.boxEnabled, c.boxEnabled);
    EXPECT_EQ(v.boxChecked, c.boxChecked);
    EXPECT_EQ(v.popupEnabled, c.popupEnabled);
    EXPECT_EQ(v.slidersEnabled, c.slidersEnabled);
  }
}

TEST(MidiChannelSettings, ItemsStandForProgramsAndReadoutsForValues) {
  // Asserted first, because the lines below index into the list and take its ends.
  ASSERT_EQ(InstrumentNames().size(), kInstrumentCount);
  EXPECT_EQ(InstrumentNames().front(), "Acoustic Grand Piano");
  EXPECT_EQ(InstrumentNames()[45], "PizzicatoStrings");
  EXPECT_EQ(InstrumentNames().back(), "Applause");
  // On an ordinary channel the item's position is the program number itself.
  EXPECT_EQ(ProgramOfItem(0, 126), 126);
  EXPECT_EQ(ProgramOfItem(kDrumChannel, 0), 0);
  // A negative value keeps its sign, a positive one gets no plus.
  EXPECT_EQ(Readout(-12), "-12");
  EXPECT_EQ(Readout(0), "0");
  EXPECT_EQ(Readout(7), "7");
}
