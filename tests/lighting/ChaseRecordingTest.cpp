// Chase recording over the editor's rows: which step a press records and
// what its row holds, where it goes and what it selects, the recording
// passes and their one-level undo and redo.
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "lighting/ChaseRecording.h"
#include "lighting/ChaseState.h"
#include "lighting/LightShowSchema.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"

namespace {

using ChaseRecording::State;
using timeline::Row;
using timeline::TimelineRows;

constexpr int kName = 0, kTimeCode = 1, kSeconds = 34, kColour = 67, kMarkerId = 68;

// One step as the chase editor's Done writes it: the name, "xxx", channel
// values "<n>v" (n = 1-32), "xxx", fade speeds n % 21, the colour.
QString StepText(const QString& name, const QString& colour = QStringLiteral("3")) {
  QStringList fields{name, QStringLiteral("xxx")};
  for (int c = 1; c <= 32; ++c) fields << QStringLiteral("%1v").arg(c);
  fields << QStringLiteral("xxx");
  for (int c = 1; c <= 32; ++c) fields << QString::number(c % 21);
  fields << colour;
  return fields.join(QLatin1Char(','));
}

void DefineChase(const QStringList& names) {
  GlobalMethods::ChaseString.clear();
  for (const QString& name : names) GlobalMethods::ChaseString << StepText(name);
  GlobalMethods::ChaseLength = static_cast<qint32>(names.size());
}

// A light event already in the show.
Row Existing(const QString& name) {
  Row row(69);
  row[kName] = name;
  for (int c = 0; c < 32; ++c) row[static_cast<size_t>(2 + c)] = QStringLiteral("999");
  for (int c = 0; c < 32; ++c) row[static_cast<size_t>(35 + c)] = QStringLiteral("0");
  row[kColour] = QStringLiteral("1");
  return row;
}

class ChaseRecordingTest : public testing::Test {
 protected:
  // Events placed at these times, none selected.
  void Place(const std::vector<std::pair<double, QString>>& events) {
    for (const auto& [time, name] : events) rows.AddRow(time, Existing(name), false, false);
    rows.ClearSelection();
  }
  ChaseRecording::StepResult Press(double position, bool playing) {
    return ChaseRecording::InsertChaseStep(rows, position, playing, state);
  }
  QStringList Names() const {
    QStringList names;
    for (int r = 0; r < rows.RowCount(); ++r) names << rows.Cell(r, kName);
    return names;
  }
  QString SelectedName() const {
    const int row = rows.ListIndex();
    return row < 0 ? QStringLiteral("(none)") : rows.Cell(row, kName);
  }
  // Every row's marker is the one of its place: ids 0, 1, 2, ... in row order.
  void ExpectFreshMarkerIds() const {
    for (int r = 0; r < rows.RowCount(); ++r) {
      EXPECT_EQ(rows.MarkerOfRow(r), r) << r;
      EXPECT_EQ(rows.Cell(r, kMarkerId), QString::number(r)) << r;
      EXPECT_DOUBLE_EQ(rows.Marker(r).time, rows.Time(r)) << r;
    }
  }

  TimelineRows rows{LightShowSchema::Rows()};
  State state;
};

// ---- which step a press records ---------------------------------------------------

TEST_F(ChaseRecordingTest, EachPressRecordsTheStepAfterTheLastAndWrapsToTheFirst) {
  const struct {
    const char* what;
    QStringList chase;
    int lastIndex;  // ChaseIndex before the first press
    QStringList recorded;
    int indexAfter;
  } cases[] = {
      {"from the start", {"A", "B", "C"}, -1, {"A", "B", "C", "A", "B"}, 1},
      {"a chase of one step", {"Solo"}, -1, {"Solo", "Solo", "Solo"}, 0},
      {"after step 1 of 3", {"A", "B", "C"}, 1, {"C", "A"}, 0},
      // A new, shorter chase: the counter is not restarted, but an index at
      // or past the new last step goes on with step 0.
      {"index past a shorter chase", {"A", "B"}, 4, {"A", "B"}, 1},
      {"index at the last step of a shorter chase", {"A", "B"}, 1, {"A", "B"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rows.Clear();
    DefineChase(c.chase);
    GlobalMethods::ChaseIndex = c.lastIndex;
    QStringList recorded;
    for (int press = 0; press < c.recorded.size(); ++press) {
      // Later presses at later times: each new row is the last.
      const ChaseRecording::StepResult step = Press(1.0 + press, false);
      ASSERT_TRUE(step.recorded);
      recorded << rows.Cell(step.row, kName);
    }
    EXPECT_EQ(recorded, c.recorded);
    EXPECT_EQ(GlobalMethods::ChaseIndex, c.indexAfter);
  }
}

TEST_F(ChaseRecordingTest, NothingIsRecordedWithoutADefinedChaseOrFromAStepThatIsNoLightEvent) {
  Place({{1.0, "Old"}});
  const struct {
    const char* what;
    QStringList chaseString;
    int length;
  } cases[] = {
      {"no chase", {}, 0},
      {"a step of 67 fields", {StepText("Short").section(QLatin1Char(','), 0, 66)}, 1},
      {"fewer texts than steps", {}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GlobalMethods::ChaseString = c.chaseString;
    GlobalMethods::ChaseLength = c.length;
    GlobalMethods::ChaseIndex = -1;
    EXPECT_FALSE(Press(2.0, true).recorded);
    EXPECT_EQ(Names(), QStringList{"Old"});
    EXPECT_EQ(GlobalMethods::ChaseIndex, -1);
    // No pass began.
    EXPECT_FALSE(state.ChaseBeingRecorded);
    EXPECT_FALSE(state.ChaseWasRecorded);
    EXPECT_TRUE(state.UndoTimeCode.empty());
  }
}

// ---- what the recorded row holds ----------------------------------------------------

TEST_F(ChaseRecordingTest, TheRowIsTheStepAtThePlayheadToTheMillisecond) {
  const struct {
    double position;
    QString timeCode, seconds;
  } cases[] = {
      {12.3456, "00:00:12:346", "12.346"},
      {12.3454, "00:00:12:345", "12.345"},
      {0.0004, "00:00:00:000", "0"},
      {3725.5, "01:02:05:500", "3725.5"},
  };
  DefineChase({"Red"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    rows.Clear();
    const ChaseRecording::StepResult step = Press(c.position, false);
    ASSERT_TRUE(step.recorded);
    EXPECT_EQ(rows.Cell(step.row, kName), "Red");
    EXPECT_EQ(rows.Cell(step.row, kTimeCode), c.timeCode);
    EXPECT_EQ(rows.Cell(step.row, kSeconds), c.seconds);
    EXPECT_DOUBLE_EQ(rows.Time(step.row), c.seconds.toDouble());
    EXPECT_DOUBLE_EQ(step.time, c.seconds.toDouble());
    for (int ch = 1; ch <= 32; ++ch) {
      EXPECT_EQ(rows.Cell(step.row, 1 + ch), QStringLiteral("%1v").arg(ch)) << ch;
      EXPECT_EQ(rows.Cell(step.row, 34 + ch), QString::number(ch % 21)) << ch;
    }
    EXPECT_EQ(rows.Cell(step.row, kMarkerId), QString::number(step.markerId));
    EXPECT_EQ(rows.MarkerCount(), 1);
  }
}

TEST_F(ChaseRecordingTest, TheMarkerColourIsTheStepsNumberOrZero) {
  const struct {
    const char* field;
    int colour;
  } cases[] = {{"7", 7}, {"15", 15}, {"", 0}, {"blue", 0}, {"0", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    rows.Clear();
    GlobalMethods::ChaseString = {StepText("Step", QString::fromUtf8(c.field))};
    GlobalMethods::ChaseLength = 1;
    const ChaseRecording::StepResult step = Press(2.0, false);
    ASSERT_TRUE(step.recorded);
    EXPECT_EQ(rows.Marker(step.markerId).colour, c.colour);
    // The row says what its marker shows.
    EXPECT_EQ(rows.Cell(step.row, kColour), QString::number(c.colour));
  }
}

TEST_F(ChaseRecordingTest, AStepGoesInTimeOrderAndReplacesNothingAtTheSameMillisecond) {
  Place({{1.0, "One"}, {5.0, "Five"}, {9.0, "Nine"}});
  DefineChase({"Step"});
  const ChaseRecording::StepResult step = Press(5.0002, true);
  ASSERT_TRUE(step.recorded);
  EXPECT_EQ(Names(), (QStringList{"One", "Five", "Step", "Nine"}));
  EXPECT_EQ(step.row, 2);
  EXPECT_EQ(rows.Cell(1, kTimeCode), rows.Cell(2, kTimeCode));
  // The new marker is the next id; the others keep theirs.
  EXPECT_EQ(step.markerId, 3);
  EXPECT_EQ(rows.MarkerOfRow(0), 0);
  EXPECT_EQ(rows.MarkerOfRow(3), 2);
}

// ---- the selection ----------------------------------------------------------------

TEST_F(ChaseRecordingTest, StoppedTheLastRowWithinHalfAMillisecondIsSelectedPlayingTheSelectionStays) {
  const struct {
    const char* what;
    std::vector<std::pair<double, QString>> events;
    double position;
    bool playing;
    int selectedBefore;
    QString selected;
  } cases[] = {
      {"stopped, the step is the last at its time", {{1.0, "One"}, {9.0, "Nine"}}, 5.0, false, -1, "Step"},
      {"stopped, a row 0.4 ms later counts as at the time", {{5.0004, "Near"}}, 5.0, false, -1, "Near"},
      // What adding a scene would select (4 ms) is not what a step selects.
      {"stopped, a row 3 ms later does not", {{5.003, "Later"}}, 5.0, false, 0, "Step"},
      {"stopped, at the start", {{1.0, "One"}}, 0.0, false, 1, "Step"},
      {"playing, nothing selected stays so", {{1.0, "One"}}, 5.0, true, -1, "(none)"},
      {"playing, the selected row stays", {{1.0, "One"}, {9.0, "Nine"}}, 5.0, true, 1, "Nine"},
  };
  DefineChase({"Step"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rows.Clear();
    Place(c.events);
    rows.SelectOnly(c.selectedBefore);
    ASSERT_TRUE(Press(c.position, c.playing).recorded);
    EXPECT_EQ(SelectedName(), c.selected);
    EXPECT_EQ(rows.SelectedRows().size(), c.selected == "(none)" ? 0u : 1u);
  }
}

// ---- passes -------------------------------------------------------------------------

TEST_F(ChaseRecordingTest, APassBeginsAtItsFirstStepAndTheStopOffersItsUndo) {
  Place({{1.0, "Old"}});
  DefineChase({"A", "B"});
  // The first step during playback keeps the show as it was.
  EXPECT_TRUE(Press(2.0, true).snapshotTaken);
  EXPECT_TRUE(state.ChaseBeingRecorded);
  EXPECT_TRUE(state.ChaseWasRecorded);
  EXPECT_FALSE(Press(3.0, true).snapshotTaken);
  ASSERT_EQ(state.UndoTimeCode.size(), 1u);
  EXPECT_EQ(state.UndoTimeCode[0][kName], "Old");
  // While the song plays the undo is not offered yet.
  EXPECT_EQ(state.ChaseUndoMenuStatus, "");
  ChaseRecording::PlayerStopped(state);
  EXPECT_EQ(state.ChaseUndoMenuStatus, ChaseRecording::UndoReady());
  EXPECT_FALSE(state.ChaseBeingRecorded);
  EXPECT_FALSE(state.ChaseWasRecorded);
  // A stop without a step in between leaves the offer as it is.
  state.ChaseUndoMenuStatus = ChaseRecording::RedoReady();
  ChaseRecording::PlayerStopped(state);
  EXPECT_EQ(state.ChaseUndoMenuStatus, ChaseRecording::RedoReady());
}

TEST_F(ChaseRecordingTest, OneUndoTakesBackEveryStepOfThePassWithFreshMarkerIds) {
  Place({{1.0, "One"}, {6.0, "Six"}});
  DefineChase({"A", "B", "C"});
  for (double t : {2.0, 7.0, 4.0}) ASSERT_TRUE(Press(t, true).recorded);
  ChaseRecording::PlayerStopped(state);
  ASSERT_EQ(Names(), (QStringList{"One", "A", "C", "Six", "B"}));
  // A marker moved after the pass is put back by the undo as well.
  rows.RetimeMarkers({{0, 8.5}});
  const QStringList afterPass = Names();

  const timeline::Edit undone = ChaseRecording::UndoChaseRecord(rows, state);
  EXPECT_EQ(Names(), (QStringList{"One", "Six"}));
  EXPECT_DOUBLE_EQ(rows.Time(0), 1.0);
  EXPECT_EQ(state.ChaseUndoMenuStatus, ChaseRecording::RedoReady());
  EXPECT_TRUE(undone.rowsChanged);
  EXPECT_TRUE(undone.modified);
  EXPECT_EQ(rows.ListIndex(), -1);
  ExpectFreshMarkerIds();

  const timeline::Edit redone = ChaseRecording::RedoChaseRecord(rows, state);
  EXPECT_EQ(Names(), afterPass);
  EXPECT_EQ(state.ChaseUndoMenuStatus, ChaseRecording::UndoReady());
  EXPECT_TRUE(redone.modified);
  ExpectFreshMarkerIds();
  EXPECT_EQ(rows.MarkerCount(), 5);

  ChaseRecording::UndoChaseRecord(rows, state);
  EXPECT_EQ(Names(), (QStringList{"One", "Six"}));
  EXPECT_EQ(state.ChaseUndoMenuStatus, ChaseRecording::RedoReady());
  ExpectFreshMarkerIds();
}

TEST_F(ChaseRecordingTest, APassOfStepsWhileStoppedTakesItsOwnSnapshot) {
  Place({{1.0, "Old"}});
  DefineChase({"A"});
  // A pass recorded during playback, then steps while stopped.
  ASSERT_TRUE(Press(2.0, true).recorded);
  ChaseRecording::PlayerStopped(state);
  EXPECT_TRUE(Press(3.0, false).snapshotTaken);
  EXPECT_FALSE(Press(4.0, false).snapshotTaken);
  // A stopped step leaves the pass state of playback alone.
  EXPECT_FALSE(state.ChaseBeingRecorded);
  EXPECT_TRUE(state.ChaseWasRecorded);
  // The steps while stopped make the undo ready at the next stop of the
  // player; it takes back only them, not the earlier pass too.
  ChaseRecording::PlayerStopped(state);
  EXPECT_EQ(state.ChaseUndoMenuStatus, ChaseRecording::UndoReady());
  ChaseRecording::UndoChaseRecord(rows, state);
  EXPECT_EQ(Names(), (QStringList{"Old", "A"}));
  ChaseRecording::RedoChaseRecord(rows, state);
  EXPECT_EQ(Names(), (QStringList{"Old", "A", "A", "A"}));
}

TEST_F(ChaseRecordingTest, AnotherShowOpenedBetweenPassesIsWhatTheUndoRestores) {
  Place({{1.0, "First show"}});
  DefineChase({"A"});
  ASSERT_TRUE(Press(2.0, true).recorded);
  ChaseRecording::PlayerStopped(state);
  ASSERT_EQ(state.ChaseUndoMenuStatus, ChaseRecording::UndoReady());

  // Open: the other show's rows, nothing to undo or redo.
  rows.Load({Existing("Second show")});
  ChaseRecording::ShowReplaced(state);
  EXPECT_EQ(state.ChaseUndoMenuStatus, "");
  EXPECT_TRUE(state.UndoTimeCode.empty());
  EXPECT_TRUE(state.RedoTimeCode.empty());

  ASSERT_TRUE(Press(3.0, true).recorded);
  // Opened again while that pass plays: the pass begins anew on this show.
  rows.Load({Existing("Third show")});
  ChaseRecording::ShowReplaced(state);
  EXPECT_FALSE(state.ChaseWasRecorded);
  EXPECT_FALSE(state.ChaseBeingRecorded);
  EXPECT_TRUE(Press(4.0, true).snapshotTaken);
  ChaseRecording::PlayerStopped(state);
  ChaseRecording::UndoChaseRecord(rows, state);
  EXPECT_EQ(Names(), QStringList{"Third show"});

  // A show opened after a pass while the song plays, then stopped: nothing
  // of the pass is offered for undo.
  ASSERT_TRUE(Press(5.0, true).recorded);
  rows.Load({Existing("Fourth show")});
  ChaseRecording::ShowReplaced(state);
  ChaseRecording::PlayerStopped(state);
  EXPECT_EQ(state.ChaseUndoMenuStatus, "");
}

}  // namespace
