// The Lyrics page's model: the entries of the lyric and chord pop-ups, the
// cell a choice writes, the sample's assembly, size, screens and slider.
#include <gtest/gtest.h>

#include "app/Main.h"
#include "songinfo/LyricSources.h"

using LyricSources::Assembly;

// Track numbers come in any order and repeated, and the entries come out ascending and single. The
// selection is a position in those entries, not a track number: {0, 5, 2} with "5" stored gives
// None, Track 2, Track 5, so 2 is selected. A stored track that is not offered falls back to None
// at 0.
TEST(LyricSources, TheLyricPopUpOffersEachTrackWithLyricsOnceAndSelectsTheStoredOne) {
  const struct {
    const char* what;
    std::vector<qint32> tracks;  // entry 0 a placeholder
    const char* cell;
    QStringList entries;
    int selected;
  } cases[] = {
      {"tracks 1 and 3, track 3 stored", {0, 1, 3, 3, 1}, "3", {"None", "Track 1", "Track 3"}, 2},
      {"tracks 2 and 5, track 5 stored", {0, 5, 2}, "5", {"None", "Track 2", "Track 5"}, 2},
      {"a stored track without lyrics", {0, 2}, "4", {"None", "Track 2"}, 0},
      {"an empty cell", {0, 2}, "", {"None", "Track 2"}, 0},
      {"a cell that is no number", {0, 2}, "two", {"None", "Track 2"}, 0},
      {"tracks above 16 are never offered", {0, 17, 20}, "17", {"None"}, 0},
      {"no lyric or text event", {0}, "1", {"None"}, 0},
      // Entry 0 is no event: a 0 there must not make track 0 appear, nor
      // hide track 1 when the placeholder happens to hold 1.
      {"the placeholder is not an event", {1}, "1", {"None"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LyricSources::PopUpFill fill = LyricSources::LyricSourceEntries(c.tracks, QString::fromLatin1(c.cell));
    EXPECT_EQ(fill.entries, c.entries);
    EXPECT_EQ(fill.selected, c.selected);
  }
  // Without a source the pop-up still holds None, so position 0 is valid to select.
  EXPECT_EQ(LyricSources::NoLyricSource().entries, QStringList{"None"});
  EXPECT_EQ(LyricSources::NoLyricSource().selected, 0);
}

// With None first and the sixteen channels after it, position and channel number are the same
// here. Numbers outside 1 to 16 select None, and a cell is read by its leading digits, so "7
// tracks" selects 7.
TEST(LyricSources, TheChordPopUpOffersAllSixteenChannelsAndSelectsTheStoredOne) {
  const struct {
    const char* cell;
    int selected;
  } cases[] = {{"5", 5}, {"16", 16}, {"1", 1}, {"0", 0}, {"", 0}, {"17", 0}, {"-1", 0}, {"none", 0}, {"7 tracks", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    const LyricSources::PopUpFill fill = LyricSources::ChordSourceEntries(QString::fromLatin1(c.cell));
    // Asserted, since first() and last() below need a list that is not empty.
    ASSERT_EQ(fill.entries.size(), 17);
    EXPECT_EQ(fill.entries.first(), "None");
    EXPECT_EQ(fill.entries.last(), "16");
    EXPECT_EQ(fill.selected, c.selected);
  }
}

// The way back from a choice goes by the entry's text, because in the lyric pop-up the position
// says nothing certain about the track.
TEST(LyricSources, AnEntryStandsForTheNumberItNames) {
  EXPECT_EQ(LyricSources::LyricSourceValue("None"), 0);
  EXPECT_EQ(LyricSources::LyricSourceValue("Track 3"), 3);
  EXPECT_EQ(LyricSources::LyricSourceValue("Track 16"), 16);
  EXPECT_EQ(LyricSources::ChordSourceValue("None"), 0);
  EXPECT_EQ(LyricSources::ChordSourceValue("12"), 12);
}

// Cell and choice are compared as numbers, not as text: "3.0" already means 3 and keeps its
// spelling, while "x" counts as 0 and so gives way to 16.
TEST(LyricSources, AChoiceWritesItsCellOnlyWhenTheValueChanges) {
  const struct {
    const char* cell;
    int value;
    // No value means the cell is left alone, which differs from writing an empty text.
    std::optional<QString> written;
  } cases[] = {
      {"", 0, std::nullopt},  // an empty cell already holds 0 and stays empty
      {"0", 0, std::nullopt},
      {"3", 3, std::nullopt},
      {"3.0", 3, std::nullopt},
      {"3", 0, QStringLiteral("0")},
      {"", 5, QStringLiteral("5")},
      {"x", 16, QStringLiteral("16")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cell) + " <- " + std::to_string(c.value));
    EXPECT_EQ(LyricSources::ChangedCell(QString::fromLatin1(c.cell), c.value), c.written);
  }
}

TEST(LyricSources, OnlyAMIDISongWithAFileHasASampleAndKaraokeFilesAreAssembledAsSuch) {
  const struct {
    const char* kind;
    const char* name;
    Assembly assembly;
  } cases[] = {
      {"MIDI", "Song.mid", Assembly::Lyrics},
      {"midi", "Song.MID", Assembly::Lyrics},
      {"MIDI", "Song.kar", Assembly::Karaoke},
      {"MIDI", "SONG.KAR", Assembly::Karaoke},
      {"MIDI", "Song.kar.mid", Assembly::Lyrics},
      {"MIDI", "", Assembly::None},  // the file does not resolve
      {"MP3", "Song.kar", Assembly::None},
      {"Wave", "Song.wav", Assembly::None},
      {"", "Song.mid", Assembly::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.name);
    EXPECT_EQ(LyricSources::SampleAssembly(QString::fromLatin1(c.kind), QString::fromLatin1(c.name)), c.assembly);
  }
}

// The fraction is cut, not rounded: a size of 10 gives 7.5 and so 7.
TEST(LyricSources, TheSampleIsThreeQuartersOfTheLyricSizeWithoutTheFraction) {
  const int expected[] = {6, 7, 9, 10, 12, 13, 15, 18, 21, 24, 27, 36, 54};
  for (int index = 0; index <= 12; ++index)
    EXPECT_EQ(LyricSources::SamplePointSize(Main::ConvertFontSize(index)), expected[index]) << index;
  // An index past the last size must end in 0, not in a size of its own.
  EXPECT_EQ(LyricSources::SamplePointSize(Main::ConvertFontSize(13)), 0);
}

// Minimum and value stay 1 even without screens, where the maximum of 0 lies below them and the
// slider is disabled.
TEST(LyricSources, TheSliderStandsOnTheFirstScreenAndIsUsableOnlyWithScreens) {
  const struct {
    int screens;
    bool enabled;
    int maximum;
  } cases[] = {{0, false, 0}, {1, true, 1}, {4, true, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screens);
    const LyricSources::SliderState s = LyricSources::SliderAfterRebuild(c.screens);
    EXPECT_EQ(s.enabled, c.enabled);
    EXPECT_EQ(s.minimum, 1);
    EXPECT_EQ(s.value, 1);
    EXPECT_EQ(s.maximum, c.maximum);
  }
}

// Entry 0 is a placeholder, so these three entries hold screens 1 and 2. Font sizes and tab stops
// are both halved, to keep the layout in proportion; text without such codes passes unchanged.
TEST(LyricSources, AScreenIsShownAtHalfItsSizesAndOnlyWhenTheNumberNamesOne) {
  const std::vector<QString> screens{QString(), QStringLiteral("{\\rtf1 {\\fs36 One}\\tx720}"),
                                     QStringLiteral("plain words")};
  EXPECT_EQ(LyricSources::SampleScreen(screens, 1), QStringLiteral("{\\rtf1 {\\fs18 One}\\tx360}"));
  EXPECT_EQ(LyricSources::SampleScreen(screens, 2), QStringLiteral("plain words"));
  // 0 is a valid index of the vector but names no screen; 3 is the first number past its end.
  EXPECT_EQ(LyricSources::SampleScreen(screens, 0), std::nullopt);
  EXPECT_EQ(LyricSources::SampleScreen(screens, 3), std::nullopt);
  EXPECT_EQ(LyricSources::SampleScreen(screens, -1), std::nullopt);
}
