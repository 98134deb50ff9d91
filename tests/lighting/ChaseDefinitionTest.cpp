// The chase editor's window-free work: the defined chase its Done leaves
// for chase recording, the scenes its library lists, its buttons' enabling.
#include <gtest/gtest.h>

#include <QDir>

#include "lighting/ChaseDefinition.h"
#include "lighting/ChaseState.h"
#include "lighting/LightEventRow.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

namespace {

using ChaseFile::Step;

// A step of every cell: values "1N".."32N", speeds 1..32 mod 21, colour 7.
Step EveryCellStep(const QString& name) {
  // A step has 66 cells: the name in cell 0, values in 1-32, speeds in 33-64 and the colour in 65.
  // Cells are appended in that order, so none may be skipped.
  Step step{name};
  for (int c = 1; c <= 32; ++c) step << QStringLiteral("%1N").arg(c);
  // The remainder keeps speeds within 0-20: channel 20 gets "20", channel 21 starts again at "0"
  // and channel 32 gets "11".
  for (int c = 1; c <= 32; ++c) step << QString::number(c % 21);
  step << QStringLiteral("7");
  return step;
}

// A step copied from a scene of 16 channels: channels 17-32 and their
// speeds empty.
Step SixteenChannelSceneStep(const QString& name) {
  // The full size is created first, so the cells not assigned below (17-32 and 49-64) exist as
  // empty strings and the colour still lands in cell 65.
  Step step(ChaseFile::StepCells);
  step[0] = name;
  for (int c = 1; c <= 16; ++c) {
    step[c] = QString::number(c * 10);
    step[32 + c] = QStringLiteral("2");
  }
  step[65] = QStringLiteral("4");
  return step;
}

// The text has two fields more than the step has cells, because a placeholder stands before the
// values (field 1) and another before the speeds (field 34). Cell 32 therefore becomes field 33,
// the speed of channel 20 moves from cell 52 to field 54, and the colour from cell 65 to field 67.
TEST(ChaseDefinition, AStepBecomesALightEventRowWithPlaceholdersForItsTime) {
  // The example of a step named Wash: channel 1 at 255 with speed 2, the
  // others unchanged at speed 0, colour 4.
  Step wash{QStringLiteral("Wash"), QStringLiteral("255")};
  for (int c = 2; c <= 32; ++c) wash << QStringLiteral("999");
  wash << QStringLiteral("2");
  for (int c = 2; c <= 32; ++c) wash << QStringLiteral("0");
  wash << QStringLiteral("4");
  QString expected = QStringLiteral("Wash,xxx,255");
  for (int c = 2; c <= 32; ++c) expected += QStringLiteral(",999");
  expected += QStringLiteral(",xxx,2");
  for (int c = 2; c <= 32; ++c) expected += QStringLiteral(",0");
  expected += QStringLiteral(",4");
  EXPECT_EQ(ChaseDefinition::ChaseElement(wash), expected);

  const struct {
    const char* what;
    Step step;
    std::vector<std::pair<int, QString>> fields;  // field number, text
  } cases[] = {
      {"every cell", EveryCellStep("Full"),
       {{0, "Full"}, {1, "xxx"}, {2, "1N"}, {33, "32N"}, {34, "xxx"}, {35, "1"}, {54, "20"}, {55, "0"}, {66, "11"},
        {67, "7"}}},
      {"16 channels: the missing values and speeds are empty fields", SixteenChannelSceneStep("Old"),
       {{0, "Old"}, {2, "10"}, {17, "160"}, {18, ""}, {33, ""}, {34, "xxx"}, {35, "2"}, {50, "2"}, {51, ""},
        {66, ""}, {67, "4"}}},
      {"a step of its name alone", Step{QStringLiteral("Gone")},
       {{0, "Gone"}, {1, "xxx"}, {2, ""}, {34, "xxx"}, {67, ""}}},
  };
  for (const auto& c : cases) {
    // Splitting keeps empty parts, so a missing cell still counts as a field. Without that the
    // fields after a gap would move forward and the count below would not hold.
    const QStringList fields = ChaseDefinition::ChaseElement(c.step).split(QLatin1Char(','));
    // The count has to stop the test, since the next line indexes the fields up to 67.
    ASSERT_EQ(fields.size(), LightEventRow::ReadFieldCount) << c.what;
    for (const auto& [field, text] : c.fields) EXPECT_EQ(fields[field], text) << c.what << " field " << field;
    // The row chase recording reads from it: the fields in their places.
    const LightEventRow row = LightEventRow::FromMemoryText(ChaseDefinition::ChaseElement(c.step));
    // Both placeholders must come through the row's reading unchanged; the playhead's time takes
    // their place when a press records the step.
    EXPECT_EQ(row.Cells().value(LightEventRow::TimeCodeField), "xxx") << c.what;
    EXPECT_EQ(row.Cells().value(LightEventRow::SecondsField), "xxx") << c.what;
  }
}

// The defined chase lives in globals that outlast a test, so the index is set here to a known
// value. 5 lies past the new length of 4, which shows that defining a chase neither resets nor
// clamps it. Recording copes with such an index by going on with step 0.
TEST(ChaseDefinition, DoneReplacesTheDefinedChaseAndKeepsTheIndex) {
  GlobalMethods::ChaseIndex = 5;
  // The list has a repeated step, one with empty cells and one of a single cell. Repeats must stay
  // separate steps, and the single cell must be filled up to the full size.
  ChaseDefinition::DefineChase({EveryCellStep("Red"), SixteenChannelSceneStep("Old"), EveryCellStep("Red"), Step{"Short"}});
  EXPECT_EQ(GlobalMethods::ChaseLength, 4);
  EXPECT_EQ(GlobalMethods::ChaseIndex, 5);
  ASSERT_EQ(GlobalMethods::ChaseString.size(), 4);
  EXPECT_EQ(GlobalMethods::ChaseString[0], ChaseDefinition::ChaseElement(EveryCellStep("Red")));
  EXPECT_EQ(GlobalMethods::ChaseString[1], ChaseDefinition::ChaseElement(SixteenChannelSceneStep("Old")));
  EXPECT_EQ(GlobalMethods::ChaseString[2], GlobalMethods::ChaseString[0]);
  EXPECT_TRUE(GlobalMethods::ChaseString[3].startsWith("Short,xxx,"));
  // The steps as the list held them, each of the full 66 cells.
  ASSERT_EQ(GlobalMethods::ChaseStepList.size(), 4u);
  EXPECT_EQ(GlobalMethods::ChaseStepList[0], EveryCellStep("Red"));
  EXPECT_EQ(GlobalMethods::ChaseStepList[1], SixteenChannelSceneStep("Old"));
  EXPECT_EQ(GlobalMethods::ChaseStepList[3].size(), ChaseFile::StepCells);
  EXPECT_EQ(GlobalMethods::ChaseStepList[3][0], "Short");

  // A later Done replaces the chase; without steps none is defined.
  GlobalMethods::ChaseIndex = 2;
  ChaseDefinition::DefineChase({EveryCellStep("Blue")});
  ASSERT_EQ(GlobalMethods::ChaseString.size(), 1);
  EXPECT_TRUE(GlobalMethods::ChaseString[0].startsWith("Blue,"));
  EXPECT_EQ(GlobalMethods::ChaseStepList.size(), 1u);
  // An empty list empties the texts and the steps and sets the length to 0, the state in which a
  // press records nothing. The index stays at 2 even then.
  ChaseDefinition::DefineChase({});
  EXPECT_EQ(GlobalMethods::ChaseLength, 0);
  EXPECT_TRUE(GlobalMethods::ChaseString.isEmpty());
  EXPECT_TRUE(GlobalMethods::ChaseStepList.empty());
  EXPECT_EQ(GlobalMethods::ChaseIndex, 2);
}

// Names come back sorted and without their extension, whatever the order of writing. The extension
// counts in either case (Loud.SCN), and the content plays no part, since that file is empty.
TEST(ChaseDefinition, TheLibraryListsTheSceneFilesOfItsFolderOnly) {
  const platform::FolderItem folder(QDir(testsupport::TestHome()).filePath("Scenes"));
  ASSERT_TRUE(folder.CreateAsFolder());
  testsupport::WriteFile("Scenes/Warm.scn", "Channels=32\n");
  testsupport::WriteFile("Scenes/Cold.scn", "255\n");
  testsupport::WriteFile("Scenes/Loud.SCN", "");
  testsupport::WriteFile("Scenes/Dimmer.dmx", "3\nOff\t0\n");
  testsupport::WriteFile("Scenes/Notes", "");
  // A folder whose name ends like a scene file must not be listed, and the scene inside it must
  // not turn up either, so the listing has to check for files and stay on one level.
  ASSERT_TRUE(folder.Child("Older.scn").CreateAsFolder());
  testsupport::WriteFile("Scenes/Older.scn/Inner.scn", "");
  EXPECT_EQ(ChaseDefinition::SceneNames(folder), (QStringList{"Cold", "Loud", "Warm"}));
  // A folder that does not exist gives an empty list.
  EXPECT_TRUE(ChaseDefinition::SceneNames(folder.Child("Older.scn").Child("none")).isEmpty());
}

// The first flag follows the scene selection, the second the step selection, and the last two
// whether the list has steps. An event changes its own flags and carries the others over from the
// state before it.
TEST(ChaseDefinition, ButtonsFollowTheSelectionsAndTheStepsAdded) {
  using ChaseDefinition::Buttons;
  using E = ChaseDefinition::Event;
  const Buttons none{}, all{true, true, true, true};
  const Buttons stepsOnly{false, false, true, true};
  const struct {
    const char* what;
    Buttons before;
    E event;
    // The number of steps after the event. It decides what a removal does: with 2 left the last
    // two flags stay on, with 0 they go off, while both selection flags stay as they were.
    int stepsLeft;
    Buttons after;
  } cases[] = {
      {"a scene selected", none, E::SceneSelected, 0, {true, false, false, false}},
      {"the scene selection cleared", all, E::SceneDeselected, 3, {false, true, true, true}},
      {"a step selected", none, E::StepSelected, 1, {false, true, false, false}},
      {"the step selection cleared", all, E::StepDeselected, 3, {true, false, true, true}},
      {"a step added", none, E::StepAdded, 1, stepsOnly},
      {"a removal that leaves steps", all, E::StepRemoved, 2, all},
      {"the last step removed", all, E::StepRemoved, 0, {true, true, false, false}},
      {"Clear All", all, E::ClearedAll, 0, {true, true, false, false}},
      {"a chase opened into an empty list", none, E::FileOpened, 4, none},
      {"a chase opened after steps", stepsOnly, E::FileOpened, 9, stepsOnly},
      {"a chase saved", stepsOnly, E::FileSaved, 2, stepsOnly},
  };
  for (const auto& c : cases) EXPECT_EQ(ChaseDefinition::ButtonsAfter(c.before, c.event, c.stepsLeft), c.after) << c.what;
  // Open and Done belong to the type and not to a set of flags, so neither an event nor an empty
  // Buttons{} turns them off.
  EXPECT_TRUE(Buttons::Open);
  EXPECT_TRUE(Buttons::Done);
}

}  // namespace
