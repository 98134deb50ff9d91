// Carrying a re-saved scene into the open light show and into every saved
// light show that uses it.
#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <map>

#include "app/PrefsStore.h"
#include "lighting/LightEventRow.h"
#include "lighting/LightSceneUpdate.h"
#include "lighting/LightShowSchema.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"

using platform::FolderItem;

namespace {

// The scene saved again: channel 1 "255", channel 2 "64N", channel 5 "999"
// (its slider was disabled), fade 7 s on channel 1, colour 9.
SceneFile::Scene NewScene() {
  SceneFile::Scene scene;
  scene.Values.fill(LightEventRow::Unchanged());
  scene.Values[0] = "255";
  scene.Values[1] = "64N";
  scene.FadeTimes[0] = 7;
  scene.Color = 9;
  return scene;
}

// An event of the open light show: every channel at `value`, fade 2 s, colour 3.
timeline::Row OpenEvent(const QString& name, const QString& timeCode, const QString& seconds,
                        const QString& value = "128") {
  timeline::Row row(LightEventRow::FileFieldCount);
  row[LightEventRow::NameField] = name;
  row[LightEventRow::TimeCodeField] = timeCode;
  for (int c = 0; c < LightEventRow::Channels; ++c) {
    row[static_cast<size_t>(LightEventRow::FirstValueField + c)] = value;
    row[static_cast<size_t>(LightEventRow::FirstSpeedField + c)] = "2";
  }
  row[LightEventRow::SecondsField] = seconds;
  row[LightEventRow::ColorField] = "3";
  return row;
}

class LightSceneUpdateTest : public ::testing::Test {
 protected:
  timeline::AskUpdate Asker() {
    return [this](const QString& question) {
      questions << question;
      return !answers.isEmpty() && answers.takeFirst() == QLatin1String("Update");
    };
  }
  QStringList questions;
  QStringList answers;
};

}  // namespace

// The events named after the scene (letter case ignored) take its values,
// fade times and colour, their markers too; each keeps its name, time code,
// seconds and marker. Other events, and every event after "Cancel", stay.
TEST_F(LightSceneUpdateTest, TheOpenLightShowsEventsOfTheSceneTakeItsNewLook) {
  const struct {
    const char* name;
    std::vector<timeline::Row> rows;
    QStringList answers;
    bool asked;
    std::vector<int> updated;  // rows (in time order) that take the scene
  } cases[] = {
      {"letter case ignored",
       {OpenEvent("blue WASH", "00:00:01:000", "1"), OpenEvent("Verse", "00:00:02:000", "2")},
       {"Update"},
       true,
       {0}},
      {"three occurrences",
       {OpenEvent("Blue Wash", "00:00:01:000", "1"), OpenEvent("Verse", "00:00:02:000", "2"),
        OpenEvent("Blue Wash", "00:00:03:500", "3.5"), OpenEvent("BLUE WASH", "00:01:00:000", "60")},
       {"Update"},
       true,
       {0, 2, 3}},
      // A channel the scene leaves unchanged ("999", a disabled slider)
      // replaces the event's own value there too.
      {"disabled channel", {OpenEvent("Blue Wash", "00:00:01:000", "1", "0")}, {"Update"}, true, {0}},
      {"cancel", {OpenEvent("Blue Wash", "00:00:01:000", "1"), OpenEvent("blue wash", "00:00:02:000", "2")},
       {"Cancel"}, true, {}},
      {"no occurrence", {OpenEvent("Blue", "00:00:01:000", "1"), OpenEvent("Wash", "00:00:02:000", "2")},
       {"Update"}, false, {}},
      {"empty show", {}, {"Update"}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    timeline::TimelineRows rows(LightShowSchema::Rows());
    rows.Load(c.rows);
    rows.SelectOnly(rows.RowCount() > 1 ? 1 : -1);
    std::vector<timeline::Row> before;
    for (int r = 0; r < rows.RowCount(); ++r) before.push_back(rows.RowCells(r));
    questions.clear();
    answers = c.answers;

    const std::optional<timeline::Edit> edit = LightSceneUpdate::UpdateEventInTimeCodeList(
        rows, FolderItem(QDir(testsupport::TestHome()).filePath("Blue Wash.scn")), NewScene(), Asker());

    EXPECT_EQ(questions, c.asked ? QStringList{LightSceneUpdate::Kind().OpenRowsQuestion} : QStringList{});
    ASSERT_EQ(edit.has_value(), !c.updated.empty());
    if (edit) {
      EXPECT_TRUE(edit->modified);
      EXPECT_TRUE(edit->rowsChanged);
      EXPECT_FALSE(edit->selectionChanged);
      EXPECT_EQ(edit->listIndex, rows.ListIndex());
    }
    EXPECT_EQ(rows.ListIndex(), rows.RowCount() > 1 ? 1 : -1);
    ASSERT_EQ(rows.RowCount(), static_cast<int>(before.size()));
    for (int r = 0; r < rows.RowCount(); ++r) {
      SCOPED_TRACE(r);
      const bool updated = std::find(c.updated.begin(), c.updated.end(), r) != c.updated.end();
      if (!updated) {
        EXPECT_EQ(rows.RowCells(r), before[static_cast<size_t>(r)]);
        EXPECT_EQ(rows.Marker(rows.MarkerOfRow(r)).colour, 3);
        continue;
      }
      timeline::Row expected = before[static_cast<size_t>(r)];
      expected[2] = "255";
      expected[3] = "64N";
      for (int ch = 2; ch < LightEventRow::Channels; ++ch) expected[static_cast<size_t>(2 + ch)] = "999";
      expected[35] = "7";
      for (int ch = 1; ch < LightEventRow::Channels; ++ch) expected[static_cast<size_t>(35 + ch)] = "0";
      expected[67] = "9";
      EXPECT_EQ(rows.RowCells(r), expected);  // name, time code, seconds and marker id kept
      EXPECT_EQ(rows.Marker(rows.MarkerOfRow(r)).colour, 9);
      EXPECT_EQ(rows.Marker(rows.MarkerOfRow(r)).time, rows.Time(r));
    }
  }
}

namespace {

// A line of a light-show file of version 3 or later: `fields` fields (69 or
// the 35 of versions 3 and 4), channel values `value`, fades 2, colour 3,
// marker id `marker`.
QByteArray ShowLine(const QString& name, const QString& timeCode, const QString& seconds, const QString& marker,
                    int fields = LightEventRow::FileFieldCount, const QString& value = "128") {
  QStringList f(fields, QString());
  f[0] = name;
  f[1] = timeCode;
  for (int c = 0; c < LightEventRow::Channels; ++c) f[2 + c] = value;
  f[34] = seconds;
  if (fields > 35) {
    for (int c = 0; c < LightEventRow::Channels; ++c) f[35 + c] = "2";
    f[67] = "3";
    f[68] = marker;
  }
  return f.join('\t').toUtf8();
}

// The line a using line becomes: the scene's fields with its own time code,
// seconds and marker id, exactly 69 fields.
QByteArray Updated(const QString& timeCode, const QString& seconds, const QString& marker) {
  QStringList f = *SceneFile::CreateEventArray("Blue Wash.scn", NewScene());
  f[1] = timeCode;
  f[34] = seconds;
  f[68] = marker;
  return f.join('\t').toUtf8();
}

// A line of a file before version 3: 16 channels, the seconds in field 18.
QByteArray OldLine(const QString& name) {
  QStringList f{name, "00:00:01:000"};
  for (int c = 0; c < 16; ++c) f << "128";
  f << "1";
  return f.join('\t').toUtf8();
}

class SavedLightShowsTest : public LightSceneUpdateTest {
 protected:
  void SetUp() override {
    shows = FolderItem(QDir(testsupport::TestHome()).filePath("Light Shows"));
    ASSERT_TRUE(QDir().mkpath(shows.Path()));
    PrefsStore::SetPrefFolderItem(QStringLiteral("LightShowFolder"), shows);
  }
  QString Show(const QString& name, const QByteArray& bytes) const {
    return testsupport::WriteFile("Light Shows/" + name, bytes);
  }
  static void SetOld(const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  }
  static QStringList Names(const std::vector<FolderItem>& files) {
    QStringList names;
    for (const FolderItem& f : files) names << f.Name();
    names.sort();
    return names;
  }
  FolderItem shows;
};

}  // namespace

// Every light show of version 3 or later directly in the folder that uses
// the scene is rewritten: its using lines take the scene with their own time
// code, seconds and marker id; every other line, the "Version=" line
// included, keeps its text; lines read at CR, LF or CRLF are written with
// CR, a final line end kept as CR. Older files, files in sub-folders, files
// of other types and files that do not use the scene stay as they were.
TEST_F(SavedLightShowsTest, RewritesTheUsingLinesOfEverySavedLightShow) {
  const QByteArray verse = ShowLine("Verse", "00:00:05:000", "5", "1");
  const QByteArray uses = ShowLine("blue wash", "00:00:01:000", "1", "0");
  const QDateTime old = QDateTime::currentDateTime().addDays(-3);
  const struct {
    const char* name;
    QByteArray before;
    QByteArray after;  // empty: unchanged
  } cases[] = {
      {"Six CR.lsh", "Version=6\r" + uses + "\r" + verse + "\r",
       "Version=6\r" + Updated("00:00:01:000", "1", "0") + "\r" + verse + "\r"},
      {"Six LF.lsh", "Version=6\n" + verse + "\n" + uses + "\n",
       "Version=6\r" + verse + "\r" + Updated("00:00:01:000", "1", "0") + "\r"},
      {"Six CRLF no final end.lsh", "version=6\r\n" + uses + "\r\n" + verse,
       "version=6\r" + Updated("00:00:01:000", "1", "0") + "\r" + verse},
      // A 35-field line of version 3 has no marker id: it is written empty.
      {"Three.lsh", "Version=3\r" + ShowLine("Blue Wash", "00:00:02:500", "2.5", "", 35) + "\r",
       "Version=3\r" + Updated("00:00:02:500", "2.5", "") + "\r"},
      {"Two.lsh", "Version=2\r" + OldLine("Blue Wash") + "\r", {}},
      {"No header.lsh", OldLine("Blue Wash") + "\r" + OldLine("Verse") + "\r", {}},
      {"Unused.lsh", "Version=6\r" + verse + "\r", {}},
      {"Notes.txt", "Version=6\r" + uses + "\r", {}},
      {"Sub/Nested.lsh", "Version=6\r" + uses + "\r", {}},
  };
  ASSERT_TRUE(QDir().mkpath(QDir(shows.Path()).filePath("Sub")));
  std::map<QString, QString> paths;
  for (const auto& c : cases) {
    paths[c.name] = Show(c.name, c.before);
    SetOld(paths[c.name], old);
  }

  answers = {"Update"};
  const timeline::SavedSequencesResult result = timeline::UpdateEventInAllSavedSequences(
      *SceneFile::CreateEventArray("Blue Wash.scn", NewScene()), LightSceneUpdate::Kind(), Asker());
  EXPECT_EQ(questions, QStringList{LightSceneUpdate::Kind().SavedSequencesQuestion});
  EXPECT_TRUE(result.Accepted);
  EXPECT_TRUE(result.Failed.empty());
  EXPECT_EQ(Names(result.Updated), (QStringList{"Six CR.lsh", "Six CRLF no final end.lsh", "Six LF.lsh", "Three.lsh"}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString& path = paths[c.name];
    if (c.after.isEmpty()) {
      EXPECT_EQ(testsupport::ReadFile(path), c.before);
      EXPECT_EQ(FolderItem(path).ModificationDate().toSecsSinceEpoch(), old.toSecsSinceEpoch());
      continue;
    }
    const QByteArray written = testsupport::ReadFile(path);
    EXPECT_EQ(written, c.after);
    for (const QByteArray& line : written.split('\r')) {
      if (line.startsWith("Blue Wash")) {
        EXPECT_EQ(line.count('\t') + 1, LightEventRow::FileFieldCount);
      }
    }
  }
}

// A file that cannot be read or whose new text cannot be saved is left as it
// was and listed (with the system's reason), and the walk goes on; a file
// before version 3 is not one of them. "Cancel", or no light-show folder,
// writes nothing.
TEST_F(SavedLightShowsTest, FilesThatCannotBeUpdatedAreListedAndTheOthersStillDone) {
  const QByteArray uses = "Version=6\r" + ShowLine("Blue Wash", "00:00:01:000", "1", "0") + "\r";
  // Its using line of 35 fields grows to 69 in the rewrite.
  QByteArray big = "Version=6\r" + ShowLine("Blue Wash", "00:00:01:000", "1", "", 35) + "\r";
  for (int i = 0; i < 20; ++i) big += ShowLine("Verse", "00:00:05:000", "5", "1") + "\r";
  const QString a = Show("A.lsh", uses);
  const QString b = Show("B Big.lsh", big);
  const QString c = Show("C.lsh", uses);
  const QString older = Show("D Two.lsh", "Version=2\r" + OldLine("Blue Wash") + "\r");
  ASSERT_TRUE(QFile::link(QDir(shows.Path()).filePath("nowhere"), QDir(shows.Path()).filePath("E Gone.lsh")));
  // Made read-only by its owner: not replaced, also where the system would let this user.
  const QString readOnly = Show("F Read only.lsh", uses);
  const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup;
  ASSERT_TRUE(QFile::setPermissions(readOnly, readable));
  const QStringList row = *SceneFile::CreateEventArray("Blue Wash.scn", NewScene());

  answers = {"Cancel"};
  EXPECT_FALSE(timeline::UpdateEventInAllSavedSequences(row, LightSceneUpdate::Kind(), Asker()).Accepted);
  EXPECT_EQ(testsupport::ReadFile(a), uses);

  answers = {"Update"};
  timeline::SavedSequencesResult result;
  {
    // The rewrite of "B Big.lsh" grows past the limit; the others stay below.
    testsupport::FileSizeLimit limit(static_cast<unsigned long long>(big.size()));
    result = timeline::UpdateEventInAllSavedSequences(row, LightSceneUpdate::Kind(), Asker());
  }
  EXPECT_EQ(questions, QStringList(2, LightSceneUpdate::Kind().SavedSequencesQuestion));
  const QByteArray refreshed = "Version=6\r" + Updated("00:00:01:000", "1", "0") + "\r";
  EXPECT_EQ(testsupport::ReadFile(a), refreshed);
  EXPECT_EQ(testsupport::ReadFile(b), big);
  EXPECT_EQ(testsupport::ReadFile(c), refreshed);
  EXPECT_EQ(testsupport::ReadFile(older), "Version=2\r" + OldLine("Blue Wash") + "\r");
  EXPECT_EQ(Names(result.Updated), (QStringList{"A.lsh", "C.lsh"}));
  EXPECT_EQ(testsupport::ReadFile(readOnly), uses);
  EXPECT_FALSE(QFile::permissions(readOnly).testFlag(QFileDevice::WriteOwner));
  EXPECT_EQ(Names(result.Failed), (QStringList{"B Big.lsh", "E Gone.lsh", "F Read only.lsh"}));
  EXPECT_FALSE(result.LastReason.isEmpty());

  // Without a light-show folder nothing is touched, after the question all the same.
  PrefsStore::SetPrefFolderItem(QStringLiteral("LightShowFolder"), FolderItem(shows.Path() + "/Missing"));
  QFile::remove(a);
  const QString again = Show("A.lsh", uses);
  answers = {"Update"};
  result = timeline::UpdateEventInAllSavedSequences(row, LightSceneUpdate::Kind(), Asker());
  EXPECT_TRUE(result.Accepted);
  EXPECT_TRUE(result.Updated.empty());
  EXPECT_EQ(testsupport::ReadFile(again), uses);
  EXPECT_EQ(questions.size(), 3);
}

// One file on its own: an older file is Skipped unread, a file that does not
// exist is NotRead, the caller's row carries the last line's own fields, and
// the version line is never taken for an event.
TEST_F(SavedLightShowsTest, OneFileAtATime) {
  QStringList row = *SceneFile::CreateEventArray("Blue Wash.scn", NewScene());
  EXPECT_EQ(timeline::UpdateEventInSavedSequence(FolderItem(Show("Old.lsh", OldLine("Blue Wash") + "\r")), row,
                                                 LightSceneUpdate::Kind().Format),
            timeline::SequenceUpdate::Skipped);
  EXPECT_EQ(timeline::UpdateEventInSavedSequence(FolderItem(shows.Path() + "/Missing.lsh"), row,
                                                 LightSceneUpdate::Kind().Format),
            timeline::SequenceUpdate::NotRead);
  const QString path = Show("Show.lsh", "Version=6\r" + ShowLine("BLUE WASH", "00:00:09:000", "9", "4"));
  EXPECT_EQ(timeline::UpdateEventInSavedSequence(FolderItem(path), row, LightSceneUpdate::Kind().Format),
            timeline::SequenceUpdate::Updated);
  EXPECT_EQ(testsupport::ReadFile(path), "Version=6\r" + Updated("00:00:09:000", "9", "4"));
  EXPECT_EQ(row[1], "00:00:09:000");
  EXPECT_EQ(row[34], "9");
  EXPECT_EQ(row[68], "4");

  // The "Version=" line is no event, even for a scene of that name.
  QStringList versionRow = *SceneFile::CreateEventArray("Version=6.scn", NewScene());
  const QByteArray text = "Version=6\r" + ShowLine("Verse", "00:00:01:000", "1", "0") + "\r";
  const QString header = Show("Header.lsh", text);
  EXPECT_EQ(timeline::UpdateEventInSavedSequence(FolderItem(header), versionRow, LightSceneUpdate::Kind().Format),
            timeline::SequenceUpdate::Unchanged);
  EXPECT_EQ(testsupport::ReadFile(header), text);
}
