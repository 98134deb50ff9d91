// The timeline editors' frame decisions: the key commands, the question asked
// before unsaved work is dropped, start-up enabling and the smallest frame.
#include <gtest/gtest.h>

#include <cstddef>

#include "timeline/EditorFrame.h"

using namespace TimelineEditor;

namespace {

// A key typed with the add button enabled or not, and what it should do.
struct KeyCase {
  int key;
  bool addEnabled;
  KeyCommand command;
  // Independent of `command`: a key can run a command and still be left unconsumed, or run nothing
  // and be consumed.
  bool consumed;
};

// Each case's key in `keys` runs its command and reports what the case says.
template <std::size_t N>
void ExpectKeys(const KeyTable& keys, const KeyCase (&cases)[N]) {
  for (const KeyCase& c : cases) {
    // The messages print the key as its number, which also identifies the codes that have no
    // visible character.
    const KeyResult r = CommandForKey(keys, c.key, c.addEnabled);
    EXPECT_EQ(r.command, c.command) << c.key << " " << c.addEnabled;
    EXPECT_EQ(r.consumed, c.consumed) << c.key << " " << c.addEnabled;
  }
}

// A table's key runs its command whether or not the add button is enabled,
// runs nothing but is still taken, or is not taken; a key the table does not
// name is not taken.
TEST(EditorKeys, ATablesKeyFollowsItsRuleWithoutTheAddButton) {
  using W = KeyBinding::WithoutAdd;
  // The third value is what `consumed` reports when the command runs. 'd' gives no rule for the
  // missing add button, and its case below expects the command to run all the same, so this also
  // pins the default.
  const KeyTable keys = {{'a', KeyCommand::AddEvent, true, W::Runs},
                         {'b', KeyCommand::AddEvent, true, W::RunsNothing},
                         {'c', KeyCommand::AddEvent, true, W::NotTaken},
                         {'d', KeyCommand::EditorsOwn, false}};
  // 'b' and 'c' part only while the add button is disabled: both run nothing, but 'b' is still
  // consumed and 'c' is not. 'A' finds no entry although 'a' has one, because keys match by exact
  // code.
  const KeyCase cases[] = {
      {'a', false, KeyCommand::AddEvent, true},   {'b', true, KeyCommand::AddEvent, true},
      {'b', false, KeyCommand::None, true},       {'c', true, KeyCommand::AddEvent, true},
      {'c', false, KeyCommand::None, false},      {'d', false, KeyCommand::EditorsOwn, false},
      {'A', true, KeyCommand::None, false},
  };
  ExpectKeys(keys, cases);
}

TEST(EditorKeys, EachKeyRunsItsCommandAndReportsWhetherItWasConsumed) {
  // Space is the only key here whose command depends on the add button; without it the key is
  // still consumed. The removal keys are the reverse: they run their command and report false. 'z'
  // and 'Z' are both listed because case matters to the lookup. 30 and 31 follow directly on the
  // nudge codes but run nothing, which pins where that range ends.
  const KeyCase cases[] = {
      {' ', true, KeyCommand::AddEvent, true},
      {' ', false, KeyCommand::None, true},  // consumed without effect
      {'z', false, KeyCommand::PlayPause, true},
      {'Z', false, KeyCommand::PlayPause, true},
      {'/', true, KeyCommand::PlayPause, true},
      {8, true, KeyCommand::RemoveSelected, false},
      {127, false, KeyCommand::RemoveSelected, false},
      {28, false, KeyCommand::NudgeLeft, true},
      {29, false, KeyCommand::NudgeRight, true},
      {30, true, KeyCommand::None, false},
      {31, true, KeyCommand::None, false},
      {'a', true, KeyCommand::None, false},
      {'?', true, KeyCommand::None, false},
      {0, true, KeyCommand::None, false},  // a key that types nothing
  };
  ExpectKeys(SharedKeys(), cases);
}

// The first argument says there is unsaved work, the second that the user has already confirmed.
// With (true, true) the answer is no, so a command that goes on after its question does not ask a
// second time.
TEST(EditorSaveQuestion, AsksOnlyForUnsavedWorkNotYetConfirmed) {
  EXPECT_FALSE(MustAsk(false, false));
  EXPECT_FALSE(MustAsk(false, true));
  EXPECT_TRUE(MustAsk(true, false));
  EXPECT_FALSE(MustAsk(true, true));
}

TEST(EditorSaveQuestion, EachAnswerAndSaveResultDecidesWhetherTheCommandGoesOn) {
  // `saved` counts only when the answer is Save. The rows for the other two answers carry results
  // that would mislead if they were read: "don't save" goes on despite Cancelled, and "cancel"
  // stops despite Written. Both a cancelled and a failed save stop the command, but only the
  // cancelled one beeps. Changes count as dropped only after "don't save", never after a save that
  // did not succeed.
  const struct {
    const char* name;
    Answer answer;
    SaveResult saved;
    bool goOn;
    bool dropped;
    bool beep;
  } cases[] = {
      {"saved", Answer::Save, SaveResult::Written, true, false, false},
      {"save dialog cancelled", Answer::Save, SaveResult::Cancelled, false, false, true},
      {"save failed", Answer::Save, SaveResult::Failed, false, false, false},
      {"don't save", Answer::DontSave, SaveResult::Cancelled, true, true, false},
      {"cancel", Answer::Cancel, SaveResult::Written, false, false, false},
  };
  for (const auto& c : cases) {
    const Decision d = Decide(c.answer, c.saved);
    EXPECT_EQ(d.goOn, c.goOn) << c.name;
    EXPECT_EQ(d.changesDropped, c.dropped) << c.name;
    EXPECT_EQ(d.beep, c.beep) << c.name;
  }
}

TEST(EditorSaveQuestion, TheTextsNameTheDocumentKindAndTheCommand) {
  // The texts are compared exactly, so the tab in the New question is part of what is expected,
  // where the others have a space. Open and OpenRecent share one wording.
  const struct {
    FileCommand command;
    const char* question;
  } cases[] = {
      {FileCommand::Quit, "Do you want to save changes to this MIDI sequence before quitting?"},
      {FileCommand::Open, "Do you want to save changes to this MIDI sequence before opening another one?"},
      {FileCommand::OpenRecent, "Do you want to save changes to this MIDI sequence before opening another one?"},
      {FileCommand::New, "Do you want to save changes to this MIDI sequence\tbefore making a new one?"},
  };
  for (const auto& c : cases) {
    const QuestionTexts t = SaveQuestionTexts(QStringLiteral("MIDI sequence"), c.command);
    EXPECT_EQ(t.question, QString::fromUtf8(c.question));
    EXPECT_EQ(t.detail, QStringLiteral("If you don't save, your changes will be lost."));
  }
  // A second kind of document shows that the name comes from the argument and is not fixed in the
  // text.
  EXPECT_EQ(SaveQuestionTexts(QStringLiteral("light show"), FileCommand::Quit).question,
            QStringLiteral("Do you want to save changes to this light show before quitting?"));
}

TEST(EditorStartup, EachRuleEnablesItsControlOnlyWhenItsConditionHolds) {
  // The values stand, in order, for a picture being there, the zoom being at one, and a library
  // event being selected. `none` therefore has true in the middle: with nothing loaded the zoom is
  // still at one.
  const StartupFacts none{false, true, false};
  const StartupFacts pictureAtZoomOne{true, true, false};
  const StartupFacts pictureZoomed{true, false, false};
  const StartupFacts zoomedWithoutPicture{false, false, false};
  const StartupFacts librarySelected{false, true, true};
  const struct {
    EnableRule rule;
    StartupFacts facts;
    bool enables;
  } cases[] = {
      {EnableRule::Always, none, true},
      {EnableRule::Never, pictureZoomed, false},
      {EnableRule::WhenLibraryEventSelected, none, false},
      {EnableRule::WhenLibraryEventSelected, librarySelected, true},
      {EnableRule::WhenPicture, none, false},
      {EnableRule::WhenPicture, pictureAtZoomOne, true},
      {EnableRule::WhenPictureAndZoomed, pictureAtZoomOne, false},
      {EnableRule::WhenPictureAndZoomed, zoomedWithoutPicture, false},
      {EnableRule::WhenPictureAndZoomed, pictureZoomed, true},
  };
  // The cases have no names, so a failure prints the index of its row.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(EnablesAfterStartup(cases[i].rule, cases[i].facts), cases[i].enables) << i;
}

TEST(EditorFrame, ASmallFrameGrowsToTheMinimumAndKeepsItsPlace) {
  // Width and height grow separately: 900 x 200 becomes 900 x 380, keeping its larger width. The
  // top left corner stays put even at x = -5, so the growth goes right and down only. A frame
  // already large enough, such as 1055 x 566, comes back unchanged.
  const QSize minimum(820, 380);
  const struct {
    QRect frame;
    QRect expected;
  } cases[] = {
      {QRect(10, 50, 400, 200), QRect(10, 50, 820, 380)},
      {QRect(10, 50, 900, 200), QRect(10, 50, 900, 380)},
      {QRect(-5, 0, 400, 500), QRect(-5, 0, 820, 500)},
      {QRect(0, 44, 1055, 566), QRect(0, 44, 1055, 566)},
  };
  for (const auto& c : cases) EXPECT_EQ(AtLeastMinimumSize(c.frame, minimum), c.expected);
}

}  // namespace
