// The General page's settings without its controls: the keys and defaults of
// its check boxes and column switches, the title stripping and restoring, and
// the scroll-speed arrows' steps, bounds and stored texts.
#include <gtest/gtest.h>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "app/ShowSettings.h"
#include "preferences/GeneralPrefsRules.h"
#include "tests/support/TestSupport.h"

namespace rules = GeneralPrefsRules;
using rules::ScrollSetting;

namespace {

class GeneralPrefs : public ::testing::Test {
 protected:
  void SetUp() override { PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs")); }
  static QString Stored(const char* key) { return PrefsStore::GetPrefString(QLatin1String(key), QStringLiteral("<none>")); }
};

}  // namespace

// --- check boxes -------------------------------------------------------------------

TEST_F(GeneralPrefs, CheckBoxesReadTheirDefaultsAndTheirStoredText) {
  const struct {
    rules::CheckSetting setting;
    const char* key;
    bool defaultValue;
  } cases[] = {
      {rules::kStopBehavior, "StopBehavior1", false},         {rules::kStripLeadingNumbers, "StripLeadingNumbers", false},
      {rules::kFileValidityCheck, "FileValidityCheck", false}, {rules::kShowTimeRemaining, "ShowTimeRemaining", true},
      {rules::kAutoOpenSequences, "AutoOpenSequences", true},  {rules::kCheckForUpdates, "CheckForUpdates", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Wrapping both sides compares the characters; two bare char pointers would be compared by
    // address.
    EXPECT_EQ(QLatin1String(c.setting.key), QLatin1String(c.key));
    // The default can only be seen before the first write, so this read has to stay ahead of
    // Store.
    EXPECT_EQ(rules::Stored(c.setting), c.defaultValue);
    // Storing the opposite of the default makes the next read meaningful: had the write been lost,
    // the default would come back and the check would fail.
    rules::Store(c.setting, !c.defaultValue);
    EXPECT_EQ(Stored(c.key), c.defaultValue ? QStringLiteral("false") : QStringLiteral("true"));
    EXPECT_EQ(rules::Stored(c.setting), !c.defaultValue);
    // Anything but "true" reads as false, whatever the default.
    PrefsStore::SetPrefString(QLatin1String(c.key), QStringLiteral("yes"));
    // For settings that default to true, such as ShowTimeRemaining, this shows that the default
    // applies to a missing key and not to unreadable text.
    EXPECT_FALSE(rules::Stored(c.setting));
    PrefsStore::SetPrefString(QLatin1String(c.key), QStringLiteral("TRUE"));
    EXPECT_TRUE(rules::Stored(c.setting));
  }
}

TEST_F(GeneralPrefs, ShowSwitchesReachTheProgramsGlobalsAsTheyAreStored) {
  // Running true and then false guarantees at least one real change, whatever the globals held
  // before the test.
  for (bool value : {true, false}) {
    SCOPED_TRACE(value);
    // Each setter has two effects, the global and the stored text, and both are checked below. The
    // names are not always the same: the global StopButtonBehavior1 belongs to the key
    // "StopBehavior1".
    rules::SetStopBehavior(value);
    rules::SetFileValidityCheck(value);
    rules::SetShowTimeRemaining(value);
    EXPECT_EQ(GlobalMethods::StopButtonBehavior1, value);
    EXPECT_EQ(GlobalMethods::FileValidityCheck, value);
    EXPECT_EQ(GlobalMethods::ShowTimeRemaining, value);
    const QString text = value ? QStringLiteral("true") : QStringLiteral("false");
    EXPECT_EQ(Stored("StopBehavior1"), text);
    EXPECT_EQ(Stored("FileValidityCheck"), text);
    EXPECT_EQ(Stored("ShowTimeRemaining"), text);
  }
}

// --- titles --------------------------------------------------------------------------

TEST(SongTitles, StrippingTakesLeadingNumbersAndPunctuationButNeverTheWholeTitle) {
  // Stripping drops characters from the front until the first one outside the range. In "01 -
  // Intro" the digits, spaces and hyphen go and "I" stops it. "@" is the last character before "A"
  // and is dropped, while "[" and "_" come after "Z" and stay. If nothing would remain, as with
  // "12 - 34", the title is returned unchanged.
  const struct {
    const char* title;
    const char* stripped;
  } cases[] = {
      {"01 - Intro", "Intro"},
      {"7 Nation Army", "Nation Army"},
      {"(Live) Song", "Live) Song"},  // only the opening bracket goes
      {"@Home", "Home"},
      {"_Under", "_Under"},            // "_" is past the stripped range
      {"[Demo] 2", "[Demo] 2"},
      {"1999", "1999"},                // would be left empty: stays whole
      {"12 - 34", "12 - 34"},
      {"", ""},
      {"Intro", "Intro"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(rules::StrippedTitle(QString::fromUtf8(c.title)), QString::fromUtf8(c.stripped));
  }
  // An accented capital lies above the stripped range too, so it ends the stripping just as a
  // plain letter does.
  EXPECT_EQ(rules::StrippedTitle(QStringLiteral("3 \u00C9t\u00E9")), QStringLiteral("\u00C9t\u00E9"));
}

TEST(SongTitles, UnstrippingRestoresOnlyWhatTheStrippingMadeOfTheFileName) {
  // The results follow from one comparison: the file name is restored when the title equals what
  // StrippedTitle makes of that name. "Intro" equals the stripped "01 - Intro" and is replaced,
  // "My Intro" does not and is kept. For "1999" stripping gives "1999" again, so an empty title
  // does not match and stays empty.
  const struct {
    const char* title;
    const char* fileTitle;
    const char* result;
  } cases[] = {
      {"Intro", "01 - Intro", "01 - Intro"},          // stripped from the name: restored
      {"01 - Intro", "01 - Intro", "01 - Intro"},      // never stripped
      {"My Intro", "01 - Intro", "My Intro"},          // typed by the user: kept
      {"Intro", "Intro", "Intro"},
      {"1999", "1999", "1999"},                        // the title a number-only name kept
      {"", "1999", ""},                                // an empty title is not what stripping gives
      {"Live) Song", "(Live) Song", "(Live) Song"},
      {"Intro", "", "Intro"},                          // no name to restore from
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(rules::UnstrippedTitle(QString::fromUtf8(c.title), QString::fromUtf8(c.fileTitle)),
              QString::fromUtf8(c.result));
  }
}

// --- column switches ----------------------------------------------------------------

TEST_F(GeneralPrefs, ColumnSwitchesReadAndWriteTheirOwnKeys) {
  // The switch index and the playlist column are separate numberings: switch 4 belongs to column
  // 5, but switch 5 to column 8 and switch 12 to column 32. Neither can be computed from the
  // other, and the last key, "SongRating", lacks the prefix of the rest. Switches 0 and 1 are
  // fixed and have their own test.
  const struct {
    int index;
    const char* key;
    bool defaultValue;
    int column;
  } cases[] = {
      {2, "ShowPlayListColumnFX", true, 3},           {3, "ShowPlayListColumnStop", true, 4},
      {4, "ShowPlayListColumnVol", true, 5},          {5, "ShowPlayListColumnTuning", true, 8},
      {6, "ShowPlayListColumnDuration", false, 25},   {7, "ShowPlayListColumnType", false, 26},
      {8, "ShowPlayListColumnCount", false, 27},      {9, "ShowPlayListColumnLast", false, 28},
      {10, "ShowPlayListColumnCategory", false, 29},  {11, "ShowPlayListColumnArtist", false, 30},
      {12, "SongRating", false, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const rules::ColumnSwitch& s = rules::ColumnSwitchAt(c.index);
    // A null key ends the test here, before its text is compared and used for storing.
    ASSERT_NE(s.key, nullptr);
    EXPECT_EQ(QLatin1String(s.key), QLatin1String(c.key));
    EXPECT_EQ(s.defaultValue, c.defaultValue);
    EXPECT_EQ(s.playlistColumn, c.column);
    EXPECT_EQ(s.playlistColumn, c.column);
    EXPECT_FALSE(rules::IsFixedColumnSwitch(c.index));
    // Read before this row writes anything. If two switches with the same default shared a key,
    // the later one would find the inverted value here.
    EXPECT_EQ(rules::StoredColumnSwitch(c.index), c.defaultValue);
    rules::StoreColumnSwitch(c.index, !c.defaultValue);
    EXPECT_EQ(Stored(c.key), c.defaultValue ? QStringLiteral("false") : QStringLiteral("true"));
    EXPECT_EQ(rules::StoredColumnSwitch(c.index), !c.defaultValue);
  }
}

TEST_F(GeneralPrefs, RowNumberAndTitleSwitchesAreAlwaysOnAndStoreNothing) {
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    EXPECT_TRUE(rules::IsFixedColumnSwitch(index));
    EXPECT_TRUE(rules::StoredColumnSwitch(index));
    // Trying to switch the column off has no effect: the next read is still true, and the empty
    // name list at the end shows that no key was created. That last check needs the fresh store
    // from SetUp.
    rules::StoreColumnSwitch(index, false);
    EXPECT_TRUE(rules::StoredColumnSwitch(index));
  }
  EXPECT_TRUE(PrefsStore::Names().isEmpty());
}

TEST(ColumnLabels, FirstWordFollowsTheSwitchAndTheRestStays) {
  // The old first word does not matter, only the flag: true gives "Show" and false gives "Hide".
  // Applying the same state again therefore leaves the label unchanged, as the last two cases
  // show.
  EXPECT_EQ(rules::ColumnLabel(QStringLiteral("Hide Length"), true), QStringLiteral("Show Length"));
  EXPECT_EQ(rules::ColumnLabel(QStringLiteral("Show FX"), false), QStringLiteral("Hide FX"));
  EXPECT_EQ(rules::ColumnLabel(QStringLiteral("Show Rating"), true), QStringLiteral("Show Rating"));
  EXPECT_EQ(rules::ColumnLabel(QStringLiteral("Hide Row Number"), false), QStringLiteral("Hide Row Number"));
}

// --- scroll speeds ------------------------------------------------------------------

TEST_F(GeneralPrefs, ScrollLabelsShowTheStoredTextOrTheDefault) {
  // The default texts carry a leading zero, "0.300", while the arrows produce ".300". Both forms
  // can appear in a label, so the stepping has to read either.
  EXPECT_EQ(rules::StoredScrollText(ScrollSetting::InitialPause), QStringLiteral("1.000"));
  EXPECT_EQ(rules::StoredScrollText(ScrollSetting::FinalPause), QStringLiteral("0.300"));
  EXPECT_EQ(rules::StoredScrollText(ScrollSetting::Acceleration), QStringLiteral("20"));
  // Shown as stored, not reformatted.
  PrefsStore::SetPrefString(QStringLiteral("PlayListScrollSpeed"), QStringLiteral("2.5"));
  // The key names do not match the setting names: FinalPause is kept under
  // "PlayListScrollMaxSpeed" and InitialPause under "PlayListScrollSpeed". Renaming a key would
  // make existing stored values fall back to the defaults.
  PrefsStore::SetPrefString(QStringLiteral("PlayListScrollMaxSpeed"), QStringLiteral("fast"));
  PrefsStore::SetPrefString(QStringLiteral("PlayListScrollAcceleration"), QStringLiteral("22"));
  EXPECT_EQ(rules::StoredScrollText(ScrollSetting::InitialPause), QStringLiteral("2.5"));
  EXPECT_EQ(rules::StoredScrollText(ScrollSetting::FinalPause), QStringLiteral("fast"));
  EXPECT_EQ(rules::StoredScrollText(ScrollSetting::Acceleration), QStringLiteral("22"));
}

TEST(ScrollArrows, StepsAndBounds) {
  const QChar point('.');
  const QChar comma(',');
  // Pauses move by 0.1 between 0.1 and 5, acceleration by 5 between 0 and 50. The step comes first
  // and the limits after it: "0.150" down is 0.05 and becomes ".100", "9.000" down is 8.9 and
  // becomes "5.000". Values between steps are not snapped, so 22 goes to 27. Text without a number
  // counts as 0, so a pause ends at ".100" in both directions.
  const struct {
    const char* what;
    ScrollSetting setting;
    const char* shown;
    bool up;
    QChar decimalPoint;
    const char* next;
    const char* stored;
  } cases[] = {
      {"top stays", ScrollSetting::InitialPause, "5.000", true, point, "5.000", "5.000"},
      {"bottom stays", ScrollSetting::InitialPause, ".100", false, point, ".100", ".100"},
      {"bottom with zero", ScrollSetting::FinalPause, "0.100", false, point, ".100", ".100"},
      {"one step down", ScrollSetting::InitialPause, "1.000", false, point, ".900", ".900"},
      {"final pause down", ScrollSetting::FinalPause, "0.300", false, point, ".200", ".200"},
      {"one step up", ScrollSetting::InitialPause, "1.000", true, point, "1.100", "1.100"},
      {"off the grid below", ScrollSetting::FinalPause, "0.150", false, point, ".100", ".100"},
      {"off the grid above", ScrollSetting::InitialPause, "4.950", true, point, "5.000", "5.000"},
      {"not a number down", ScrollSetting::InitialPause, "fast", false, point, ".100", ".100"},
      {"not a number up", ScrollSetting::FinalPause, "fast", true, point, ".100", ".100"},
      {"decimal comma shown", ScrollSetting::InitialPause, "1.000", false, comma, ",900", ".900"},
      {"comma read back", ScrollSetting::InitialPause, ",900", false, comma, ",800", ".800"},
      {"stored above the range", ScrollSetting::InitialPause, "9.000", false, point, "5.000", "5.000"},
      {"acceleration top", ScrollSetting::Acceleration, "50", true, point, "50", "50"},
      {"acceleration bottom", ScrollSetting::Acceleration, "0", false, point, "0", "0"},
      {"acceleration up", ScrollSetting::Acceleration, "20", true, point, "25", "25"},
      {"acceleration off the grid", ScrollSetting::Acceleration, "22", true, point, "27", "27"},
      {"acceleration not a number down", ScrollSetting::Acceleration, "x", false, point, "0", "0"},
      {"acceleration not a number up", ScrollSetting::Acceleration, "x", true, point, "5", "5"},
      {"acceleration stored above the range", ScrollSetting::Acceleration, "80", false, point, "50", "50"},
      {"acceleration stored below the range", ScrollSetting::Acceleration, "-20", true, point, "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const rules::ScrollStep step = rules::StepScroll(c.setting, QLatin1String(c.shown), c.up, c.decimalPoint);
    EXPECT_EQ(step.shown, QLatin1String(c.next));
    // The stored text keeps a point even when the label shows a comma, as in ",900" and ".900", so
    // it does not depend on the number format.
    EXPECT_EQ(step.stored, QLatin1String(c.stored));
  }
}

TEST(ScrollArrows, TenthStepsDoNotDriftOverTheWholeRange) {
  // Down from the top to the bottom and back: every label is the exact tenth.
  QString shown = QStringLiteral("5.000");
  // The first click already gives 4.900, so the count starts at 49 and reaches the lower bound
  // after 49 clicks.
  for (int tenths = 49; tenths >= 1; --tenths) {
    // Each label is fed back as the next input. 0.1 has no exact binary form, so an error left in
    // the text would grow from click to click.
    shown = rules::StepScroll(ScrollSetting::InitialPause, shown, false, QLatin1Char('.')).shown;
    // ASSERT stops at the first wrong label, since all later ones build on it.
    ASSERT_EQ(shown, rules::PauseText(tenths / 10.0, QLatin1Char('.'))) << tenths;
  }
  EXPECT_EQ(shown, QStringLiteral(".100"));
  for (int tenths = 2; tenths <= 50; ++tenths) {
    // The way up uses the other pause setting, which works because both share the same step and
    // bounds.
    shown = rules::StepScroll(ScrollSetting::FinalPause, shown, true, QLatin1Char('.')).shown;
    ASSERT_EQ(shown, rules::PauseText(tenths / 10.0, QLatin1Char('.'))) << tenths;
  }
  EXPECT_EQ(shown, QStringLiteral("5.000"));
}

TEST(ScrollArrows, PauseTextHasThreeDecimalsAndNoLeadingZero) {
  EXPECT_EQ(rules::PauseText(0.3, QLatin1Char('.')), QStringLiteral(".300"));
  EXPECT_EQ(rules::PauseText(1, QLatin1Char('.')), QStringLiteral("1.000"));
  // The value is rounded to three decimals; cutting it off would give ",799".
  EXPECT_EQ(rules::PauseText(0.7999999999, QLatin1Char(',')), QStringLiteral(",800"));
  // ShownNumber gets no decimal point argument and accepts both a comma and a point. Text after
  // the number is ignored, and text without a number gives 0, the starting value an arrow uses for
  // such a label.
  EXPECT_EQ(rules::ShownNumber(QStringLiteral(",800")), 0.8);
  EXPECT_EQ(rules::ShownNumber(QStringLiteral(".300 s")), 0.3);
  EXPECT_EQ(rules::ShownNumber(QStringLiteral("abc")), 0.0);
}

TEST_F(GeneralPrefs, ArrowClickStoresTheTextTheAutoScrollReads) {
  // With a decimal comma "1,000" means one, not a thousand, so a step down gives 0.9. The click
  // returns the text for the label and writes the stored form under the key of the setting.
  EXPECT_EQ(rules::ClickScrollArrow(ScrollSetting::InitialPause, QStringLiteral("1,000"), false, QLatin1Char(',')),
            QStringLiteral(",900"));
  EXPECT_EQ(Stored("PlayListScrollSpeed"), QStringLiteral(".900"));
  // The store's number reader gets the value back, whatever the number format.
  EXPECT_DOUBLE_EQ(PrefsStore::GetPrefDouble(QStringLiteral("PlayListScrollSpeed"), 1.0), 0.9);
  EXPECT_EQ(rules::ClickScrollArrow(ScrollSetting::FinalPause, QStringLiteral("0.300"), true, QLatin1Char('.')),
            QStringLiteral(".400"));
  // The fallback passed here, 0.3, differs from the expected 0.4, so a click that stored nothing
  // would be noticed. The acceleration check below does the same with 20 against 15.
  EXPECT_DOUBLE_EQ(PrefsStore::GetPrefDouble(QStringLiteral("PlayListScrollMaxSpeed"), 0.3), 0.4);
  EXPECT_EQ(rules::ClickScrollArrow(ScrollSetting::Acceleration, QStringLiteral("20"), false, QLatin1Char('.')),
            QStringLiteral("15"));
  EXPECT_EQ(PrefsStore::GetPrefNumber(QStringLiteral("PlayListScrollAcceleration"), 20), 15);
}
