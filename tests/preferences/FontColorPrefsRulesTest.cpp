// The decisions of the Fonts & Colors page below its window: stored forms of
// the pop-ups, the lyric font list and the italic marking of songs without a
// lyric file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>

#include "app/PrefsStore.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "preferences/FontColorPrefsRules.h"
#include "tests/support/TestSupport.h"

namespace rules = FontColorPrefsRules;

// The count is the length of the pop-up, so entries run from 0 to count - 1 and -1 means no
// selection. Text is turned into a number before the range check: "4x" gives 4, while "9" in a
// list of 9 gives -1.
TEST(FontColorPrefsRules, StoredIndexSelectsItsEntryOrNothingOutsideTheList) {
  struct Case {
    const char* stored;
    int count;
    int entry;
  } cases[] = {
      {"8", 13, 8}, {"0", 13, 0}, {"12", 13, 12}, {"13", 13, -1}, {"-1", 13, -1},
      {"abc", 13, 0},  // no number reads as 0
      {"5.9", 13, 5},  // the whole number at the start
      {"4x", 9, 4},   {"9", 9, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rules::EntryForStoredIndex(QString::fromLatin1(c.stored), c.count), c.entry) << c.stored;
}

// The two pop-ups treat unknown text differently. A button size falls back to the middle entry, so
// "50", "" and "abc" all give 1, and "50" becomes "42" if that entry is written back. Columns have
// no fallback: the entry is the stored number minus 1, and anything outside 1 to 10 gives -1.
TEST(FontColorPrefsRules, ButtonSizeAndColumnsTranslateBetweenStoredTextAndEntry) {
  struct Size {
    const char* stored;
    int entry;
  } sizes[] = {{"30", 0}, {"42", 1}, {"65", 2}, {"50", 1}, {"", 1}, {"abc", 1}};
  for (const Size& c : sizes) EXPECT_EQ(rules::ButtonSizeEntry(QString::fromLatin1(c.stored)), c.entry) << c.stored;
  EXPECT_EQ(rules::ButtonSizeText(0), "30");
  EXPECT_EQ(rules::ButtonSizeText(1), "42");
  EXPECT_EQ(rules::ButtonSizeText(2), "65");
  EXPECT_EQ(rules::ButtonSizeText(-1), "");  // no entry: the key is not written
  EXPECT_EQ(rules::ButtonSizeText(3), "");

  struct Columns {
    const char* stored;
    int entry;
  } columns[] = {{"1", 0}, {"3", 2}, {"10", 9}, {"0", -1}, {"11", -1}, {"abc", -1}};
  for (const Columns& c : columns)
    EXPECT_EQ(rules::ButtonColumnsEntry(QString::fromLatin1(c.stored)), c.entry) << c.stored;
}

// The arguments are the selected entry, the number stored for the first entry, and the text stored
// so far. Entry 9 counted from 1 gives "10". The check for -1 has to come before the addition, or
// the second case would store "0" instead of keeping "3".
TEST(FontColorPrefsRules, APopupWithoutSelectionKeepsTheStoredSetting) {
  EXPECT_EQ(rules::PositionToStore(-1, 0, "13"), "13");
  EXPECT_EQ(rules::PositionToStore(-1, 1, "3"), "3");
  EXPECT_EQ(rules::PositionToStore(0, 0, "13"), "0");
  EXPECT_EQ(rules::PositionToStore(9, 1, "3"), "10");
}

TEST(FontColorPrefsRules, PlaylistRowHeightIsOnePointEightTimesTheSizeFractionDropped) {
  // 12 * 1.8 is 21.6 and 72 * 1.8 is 129.6, so rounding to the nearest would give 22 and 130 and
  // fail here. Size 10 gives a whole 18, which must not slip to 17.
  const std::pair<int, int> cases[] = {{9, 16}, {10, 18}, {12, 21}, {28, 50}, {72, 129}};
  for (auto [points, height] : cases) EXPECT_EQ(rules::PlaylistRowHeight(points), height) << points;
}

TEST(FontColorPrefsRules, ColourDefaultsAndPickerStarts) {
  using rules::Swatch;
  EXPECT_EQ(rules::Colour(Swatch::WaveformDisplay).defaultColour, QColor(0x61, 0x89, 0xD1));
  EXPECT_EQ(rules::Colour(Swatch::WaveformBackground).defaultColour, QColor(0xCF, 0xDB, 0xEF));
  EXPECT_EQ(rules::Colour(Swatch::LyricBackground).defaultColour, QColor(0, 0, 0));
  EXPECT_EQ(rules::Colour(Swatch::LyricText).defaultColour, QColor(255, 255, 255));
  EXPECT_EQ(rules::Colour(Swatch::ChordText).defaultColour, QColor(0, 228, 74));
  // Only the chord picker opens elsewhere than the default.
  EXPECT_EQ(rules::Colour(Swatch::ChordText).pickerStart, QColor(236, 236, 236));
  // The chord swatch has to stay out of this loop, as its picker start differs from its default.
  for (Swatch s : {Swatch::WaveformDisplay, Swatch::WaveformBackground, Swatch::LyricBackground, Swatch::LyricText})
    EXPECT_EQ(rules::Colour(s).pickerStart, rules::Colour(s).defaultColour);
}

TEST(FontColorPrefsRules, FontListLeavesOutPrivateFamiliesAndFindsTheStoredNameWithoutRegardToCase) {
  const QStringList installed = {".Hidden UI", "Alpha", "beta", "Beta", "Gamma"};
  // The private families are passed in as a list, so this case does not show that a leading dot
  // alone would hide a font.
  const QStringList offered = rules::OfferedFonts(installed, {".Hidden UI"});
  EXPECT_EQ(offered, (QStringList{"Alpha", "beta", "Beta", "Gamma"}));
  EXPECT_EQ(rules::FontEntry(offered, "ALPHA"), 0);
  EXPECT_EQ(rules::FontEntry(offered, "BETA"), 2);  // of equal names the last stays selected
  EXPECT_EQ(rules::FontEntry(offered, "Geneva"), -1);
  EXPECT_EQ(rules::FontEntry(offered, ""), -1);
}

TEST(FontColorPrefsRules, AFontThatIsNotInstalledStandsInWithAnInstalledTextFont) {
  // The families come from the machine running the test. The assertion ends the test on an empty
  // list, because first() further down needs at least one entry.
  const QStringList families = QFontDatabase::families();
  ASSERT_FALSE(families.isEmpty());
  const QString missing = QStringLiteral("No Such Font Qrv");
  const QString standIn = rules::StandInFont(missing);
  EXPECT_FALSE(standIn.isEmpty());
  EXPECT_NE(standIn, missing);
  // A symbol font would pass the two checks above and still be unable to show ordinary titles,
  // hence the question about Latin.
  EXPECT_TRUE(QFontDatabase::writingSystems(standIn).contains(QFontDatabase::Latin)) << standIn.toStdString();
  // An installed font stands for itself, in the letter case it is installed with.
  EXPECT_EQ(rules::StandInFont(families.first().toUpper()), families.first());
}

// The folder is an absolute path below the test home, while Make writes through a path relative to
// that home. Both must name the same "Lyrics" directory, or the lookups would search a folder
// without the files.
class LyricFileLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = platform::FolderItem(testsupport::TestHome() + QStringLiteral("/Lyrics"));
    QDir().mkpath(folder.Path());
  }
  void Make(const QString& name) { testsupport::WriteFile(QStringLiteral("Lyrics/") + name, "x"); }
  platform::FolderItem folder;
};

TEST_F(LyricFileLookup, FindsTheLyricFileByTheFirst31CharactersOfTheTitle) {
  Make(QStringLiteral("Angel.ly4"));
  Make(QStringLiteral("Older.lyr"));
  const QString longTitle = QStringLiteral("A Very Long Song Title That Goes On");  // 35 characters
  // The file name ends in "That Goe.ly4", so the full title is found only if the lookup cuts it to
  // 31 characters before adding the extension.
  Make(longTitle.left(31) + QStringLiteral(".ly4"));
  QDir().mkpath(folder.Path() + QStringLiteral("/Folder.ly4"));  // a folder is no lyric file
  testsupport::WriteFile(QStringLiteral("Outside.ly4"), "x");    // beside the lyrics folder

  // "Older" is found through ".lyr", the second accepted extension. The titles with slashes point
  // at files that do exist, so they fail only because a title is not followed as a path.
  struct Case {
    QString title;
    bool has;
  } cases[] = {
      {"Angel", true},        {"Older", true},     {longTitle, true},   {"Devil", false},
      {"Folder", false},      {"../Outside", false},  // no way out of the folder
      {"/Lyrics/Angel", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(rules::HasLyricFile(folder, c.title), c.has) << c.title.toStdString();
  // "Angel" has a file in the real folder, so these two answers depend on the folder alone: an
  // empty item and a missing directory both give false.
  EXPECT_FALSE(rules::HasLyricFile(platform::FolderItem(), QStringLiteral("Angel")));
  EXPECT_FALSE(rules::HasLyricFile(folder.Child(QStringLiteral("Missing")), QStringLiteral("Angel")));
}

TEST_F(LyricFileLookup, ItalicPassMarksSongsWithoutLyricsAndClearsEveryMarkWhenOff) {
  Make(QStringLiteral("Angel.ly4"));
  platform::ListBox list;
  list.SetColumnCount(4);
  list.AddRow(QStringList{"1", "", "Angel", "x"});
  list.AddRow(QStringList{"2", "", "Devil", "x"});
  list.SetCellItalic(0, 1, true);  // a mark set when the playlist was opened

  // The 2 is the column holding the title. An active pass only adds marks: the "Devil" row turns
  // italic in all four columns, and the "Angel" row keeps its single mark in column 1.
  rules::UpdateRowItalics(list, true, 2, folder);
  for (int column = 0; column < 4; ++column) {
    EXPECT_TRUE(list.CellItalic(1, column)) << column;
    EXPECT_EQ(list.CellItalic(0, column), column == 1) << column;  // left as it was
  }

  // Without a lyrics folder every song counts as without lyrics.
  rules::UpdateRowItalics(list, true, 2, platform::FolderItem());
  for (int column = 0; column < 4; ++column) EXPECT_TRUE(list.CellItalic(0, column)) << column;

  // Both rows are fully italic by now, so all eight cells have to be cleared, including those of
  // "Devil", which still has no lyric file.
  rules::UpdateRowItalics(list, false, 2, folder);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 4; ++column) EXPECT_FALSE(list.CellItalic(row, column)) << row << column;
}
