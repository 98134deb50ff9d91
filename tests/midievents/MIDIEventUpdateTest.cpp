// Carrying a re-saved MIDI event into the open sequence and into every saved
// sequence that uses it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <fstream>
#include <iterator>
#include <string>

#include "app/PrefsStore.h"
#include "midievents/MIDIEventUpdate.h"
#include "midievents/MIDISequenceRow.h"
#include "midievents/MIDISequenceSchema.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"
#include "timeline/ResavedFileRows.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"

using platform::FolderItem;

namespace {

// A stored line of 34 fields: name, time code, the sub-events `sub` (30
// fields, each "<sub><n>"), seconds, colour.
QByteArray Line(const QString& name, const QString& timeCode, const QString& sub, const QString& seconds,
                const QString& colour) {
  // The result has no line end, so callers choose CR, LF, CRLF or none. Counting from 0, sub-event
  // field n lands at index 1 + n (1 at index 2, 30 at index 31), seconds at 32 and colour at 33.
  QStringList f{name, timeCode};
  for (int i = 1; i <= 30; ++i) f << sub + QString::number(i);
  f << seconds << colour;
  return f.join('\t').toUtf8();
}

// The event row of Intro saved again: sub-events "new1".."new30", colour 7.
QStringList IntroRow(const QString& name = QStringLiteral("Intro")) {
  // The time code (index 1), seconds (32) and 35th field (34) stay empty here: an update must take
  // those from the line it rewrites, so an empty value turning up there would show that the event
  // row had overwritten them.
  QStringList e(35, QString());
  e[0] = name;
  for (int i = 1; i <= 30; ++i) e[1 + i] = "new" + QString::number(i);
  e[33] = "7";
  return e;
}

// Points the MIDISequencesFolder preference at a folder in the test home, which is where the
// update of all saved sequences looks, and plays the user's part through scripted answers.
class MIDIEventUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sequences = FolderItem(QDir(testsupport::TestHome()).filePath("MIDI Sequences"));
    QDir().mkpath(sequences.Path());
    PrefsStore::SetPrefFolderItem(QStringLiteral("MIDISequencesFolder"), sequences);
  }
  // Writes a file into the sequences folder and returns its path; the name may lead into a
  // subfolder that already exists.
  QString Sequence(const QString& name, const QByteArray& bytes) const {
    return testsupport::WriteFile("MIDI Sequences/" + name, bytes);
  }
  // Records each question and uses up one scripted answer for it. With no answer left the reply is
  // a refusal, and the isEmpty test must come first because takeFirst needs a non-empty list. The
  // callback refers to the fixture, so it must not outlive the test.
  timeline::AskUpdate Asker() {
    return [this](const QString& question) {
      questions << question;
      return !answers.isEmpty() && answers.takeFirst() == QLatin1String("Update");
    };
  }

  FolderItem sequences;
  QStringList questions;
  QStringList answers;
};

}  // namespace

// Matching lines keep their time code, seconds and 35th field and take the
// event row; other lines keep their text, every line end becomes CR.
TEST_F(MIDIEventUpdateTest, RewritesOnlyTheLinesNamedAfterTheEvent) {
  // The lower-case name still matches the event Intro, and the rewritten line takes the event's
  // own spelling.
  const QByteArray intro = Line("intro", "00:00:01:000", "old", "1", "3");
  const QByteArray verse = Line("Verse", "00:00:05:000", "v", "5", "2");
  // The stored line has 34 fields; the trailing tab adds an empty 35th, which is what the rewrite
  // leaves when the line had none.
  const QByteArray refreshed = Line("Intro", "00:00:01:000", "new", "1", "7") + "\t";
  const struct {
    const char* name;
    QByteArray before;
    QByteArray after;
  } cases[] = {
      {"CR.mds", intro + "\r" + verse + "\r", refreshed + "\r" + verse + "\r"},
      {"LF.mds", verse + "\n" + intro + "\n", verse + "\r" + refreshed + "\r"},
      {"CRLF no final end.mds", intro + "\r\n" + verse, refreshed + "\r" + verse},
      // A line already rewritten stays at 35 fields.
      {"Again.mds", refreshed + "\r", refreshed + "\r"},
      {"Own 35th.mds", intro + "\tkept\r", Line("Intro", "00:00:01:000", "new", "1", "7") + "\tkept\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Sequence(c.name, c.before);
    QStringList e = IntroRow();
    EXPECT_EQ(timeline::UpdateEventInSavedSequence(FolderItem(path), e, MIDIEventUpdate::Kind().Format),
              timeline::SequenceUpdate::Updated);
    EXPECT_EQ(testsupport::ReadFile(path), c.after);
  }
}

TEST_F(MIDIEventUpdateTest, AFileThatDoesNotUseTheEventIsNotWritten) {
  // The LF ending is deliberate: a rewrite would turn it into CR, so even a rewrite that changed
  // no field would show in the bytes.
  const QByteArray text = Line("Verse", "00:00:05:000", "v", "5", "2") + "\n";
  const QString path = Sequence("Show.mds", text);
  // A time three days back reveals a write even if it put back identical bytes. It is compared in
  // whole seconds, so a file system that drops milliseconds does not matter.
  const QDateTime old = QDateTime::currentDateTime().addDays(-3);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
  }
  QStringList e = IntroRow();
  EXPECT_EQ(timeline::UpdateEventInSavedSequence(FolderItem(path), e, MIDIEventUpdate::Kind().Format),
            timeline::SequenceUpdate::Unchanged);
  EXPECT_EQ(testsupport::ReadFile(path), text);
  EXPECT_EQ(FolderItem(path).ModificationDate().toSecsSinceEpoch(), old.toSecsSinceEpoch());
}

// Every sequence file directly in the folder that uses the event is
// rewritten; one that cannot be written is listed and left whole, and the
// walk goes on with the files after it.
TEST_F(MIDIEventUpdateTest, UpdatesEverySavedSequenceAndReportsTheOnesItCannot) {
  const QByteArray uses = Line("Intro", "00:00:01:000", "old", "1", "3") + "\r";
  const QByteArray other = Line("Verse", "00:00:05:000", "v", "5", "2") + "\r";
  // Twenty extra lines make this file far longer than A.mds and C.mds, so a size limit can stop
  // its rewrite without touching theirs.
  QByteArray big = uses;
  for (int i = 0; i < 20; ++i) big += other;
  const QString a = Sequence("A.mds", uses);
  const QString b = Sequence("B Big.mds", big);
  const QString c = Sequence("C.mds", uses + other);
  // Holds a matching line but lacks the .mds extension, so the walk must pass it by.
  const QString text = Sequence("D.txt", uses);
  QDir().mkpath(QDir(sequences.Path()).filePath("Sub"));
  const QString nested = Sequence("Sub/E.mds", uses);

  answers = {"Update"};
  timeline::SavedSequencesResult result;
  {
    // The rewrite of "B Big.mds" grows past the limit; the others stay below.
    testsupport::FileSizeLimit limit(static_cast<unsigned long long>(big.size()));
    result = timeline::UpdateEventInAllSavedSequences(IntroRow(), MIDIEventUpdate::Kind(), Asker());
  }
  // One question covers the whole folder, however many files are rewritten.
  EXPECT_EQ(questions, QStringList{MIDIEventUpdate::Kind().SavedSequencesQuestion});
  EXPECT_TRUE(result.Accepted);
  const QByteArray refreshed = Line("Intro", "00:00:01:000", "new", "1", "7") + "\t\r";
  EXPECT_EQ(testsupport::ReadFile(a), refreshed);
  EXPECT_EQ(testsupport::ReadFile(b), big);
  EXPECT_EQ(testsupport::ReadFile(c), refreshed + other);
  EXPECT_EQ(testsupport::ReadFile(text), uses);
  EXPECT_EQ(testsupport::ReadFile(nested), uses);
  ASSERT_EQ(result.Failed.size(), 1u);
  EXPECT_EQ(result.Failed.front().Name(), "B Big.mds");
  EXPECT_EQ(result.Updated.size(), 2u);
}

// A sequence whose name another system wrote in Latin-1 ("caf\xe9.mds") can
// be neither read nor rewritten: it is left as it was and counted, not
// listed as a failure; the other files are updated as usual.
TEST_F(MIDIEventUpdateTest, SequencesWhoseNamesCannotBeReadAreCountedAndLeftAsTheyWere) {
  const QByteArray uses = Line("Intro", "00:00:01:000", "old", "1", "3") + "\r";
  const QString a = Sequence("A.mds", uses);
  // The names are built as raw bytes and opened through std::ofstream, because a QString name
  // would be encoded by Qt and could not yield a lone Latin-1 byte, which is invalid UTF-8.
  const std::string base = QFile::encodeName(sequences.Path()).toStdString() + '/';
  // Two sequences and a text file, each named in Latin-1.
  for (const std::string& raw : {std::string("caf\xe9.mds"), std::string("Cr\xe8me.MDS"), std::string("Not\xe9s.txt")}) {
    std::ofstream out(base + raw, std::ios::binary);
    out.write(uses.constData(), uses.size());
    ASSERT_TRUE(out.good());
  }

  answers = {"Update"};
  const timeline::SavedSequencesResult result =
      timeline::UpdateEventInAllSavedSequences(IntroRow(), MIDIEventUpdate::Kind(), Asker());
  // The two sequences count, .MDS in capitals included; the text file with an equally unreadable
  // name does not.
  EXPECT_EQ(result.UnreadableNames, 2);
  EXPECT_TRUE(result.Failed.empty());
  ASSERT_EQ(result.Updated.size(), 1u);
  EXPECT_EQ(result.Updated.front().Path(), a);
  std::ifstream in(base + "caf\xe9.mds", std::ios::binary);
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(QByteArray::fromStdString(kept), uses);
}

// The one message of an update names the files it could not touch and counts
// those whose names cannot be read.
TEST(SavedSequencesReport, NamesTheFailedFilesAndCountsTheUnreadableNames) {
  // The folder need not exist, since the report is built from the names in the result and no file
  // is opened.
  const FolderItem folder(QDir(testsupport::TestHome()).filePath("MIDI Sequences"));
  struct Case {
    std::vector<QString> failed;
    int unreadable;
    QString big, small;  // big "" for no message
  };
  // One failed file is named in the headline and the reason is quoted; with two, the headline
  // gives their number, the detail lists them and the reason is dropped. The sentence about
  // unreadable names follows either detail after a space, or becomes the whole detail when nothing
  // failed.
  const Case cases[] = {
      {{}, 0, "", ""},
      {{}, 1, "Could not update every MIDI sequence file.", "1 file was left out because its name cannot be read."},
      {{}, 2, "Could not update every MIDI sequence file.",
       "2 files were left out because their names cannot be read."},
      {{"B.mds"}, 0, "Could not update the MIDI sequence file B.mds.", "A disk error has occurred.\nNo space"},
      {{"B.mds"}, 1, "Could not update the MIDI sequence file B.mds.",
       "A disk error has occurred.\nNo space 1 file was left out because its name cannot be read."},
      {{"B.mds", "C.mds"}, 0, "Could not update 2 MIDI sequence files.",
       "They were left as they were: B.mds, C.mds."},
      {{"B.mds", "C.mds"}, 3, "Could not update 2 MIDI sequence files.",
       "They were left as they were: B.mds, C.mds. 3 files were left out because their names cannot be read."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.failed.size() << " failed, " << c.unreadable << " unreadable");
    timeline::SavedSequencesResult result;
    result.Accepted = true;
    for (const QString& name : c.failed) result.Failed.push_back(folder.Child(name));
    result.LastReason = c.failed.empty() ? QString() : QStringLiteral("No space");
    result.UnreadableNames = c.unreadable;
    const auto message = timeline::SavedSequencesReport(result, QStringLiteral("MIDI sequence"));
    if (c.big.isEmpty()) {
      EXPECT_FALSE(message.has_value());
      // Without a message there is nothing to dereference below.
      continue;
    }
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->first, c.big);
    EXPECT_EQ(message->second, c.small);
  }
}

TEST_F(MIDIEventUpdateTest, SavedSequencesQuestionIsAskedEvenWhenNothingUsesTheEvent) {
  const QString path = Sequence("A.mds", Line("Intro", "00:00:01:000", "old", "1", "3") + "\r");
  // No answer is scripted yet, so this first run is refused and the file must keep its old line.
  const timeline::SavedSequencesResult cancelled =
      timeline::UpdateEventInAllSavedSequences(IntroRow(), MIDIEventUpdate::Kind(), Asker());
  EXPECT_FALSE(cancelled.Accepted);
  EXPECT_EQ(testsupport::ReadFile(path), Line("Intro", "00:00:01:000", "old", "1", "3") + "\r");
  // With its one sequence gone the folder is empty, yet the second run must still ask and count as
  // accepted.
  QFile::remove(path);
  answers = {"Update"};
  const timeline::SavedSequencesResult empty =
      timeline::UpdateEventInAllSavedSequences(IntroRow(), MIDIEventUpdate::Kind(), Asker());
  EXPECT_TRUE(empty.Accepted);
  EXPECT_TRUE(empty.Updated.empty());
  EXPECT_EQ(questions, QStringList(2, MIDIEventUpdate::Kind().SavedSequencesQuestion));
}

namespace {

// Builds an open row with the sub-event fields old1 to old30, placed through the row's named field
// positions; the fields not set here keep their default.
timeline::Row RowOf(const QString& name, const QString& timeCode, const QString& seconds, const QString& colour) {
  timeline::Row row(MIDISequenceRow::FieldCount);
  row[MIDISequenceRow::NameField] = name;
  row[MIDISequenceRow::TimeCodeField] = timeCode;
  for (int i = 0; i < 30; ++i) row[MIDISequenceRow::SubEventField(1) + i] = "old" + QString::number(i + 1);
  row[MIDISequenceRow::SecondsField] = seconds;
  row[MIDISequenceRow::ColorField] = colour;
  return row;
}

}  // namespace

// An update of the open rows draws on two sources: the sub-events come from the event file, the
// colour from the argument 7. The cases separate the two by making the file unusable while the
// colour still applies.
TEST_F(MIDIEventUpdateTest, OpenSequenceRowsNamedAfterTheEventTakeItsSubEventsAndColour) {
  // Six control changes on a new destination, sub-event k on channel k, controller k.
  QStringList newLines;
  // Six sub-events of five lines each give the 30 lines that precede the colour line.
  for (int k = 1; k <= 6; ++k) newLines << "2" << "Synth New" << QString::number(k) << QString::number(k) << "100";
  QByteArray eventFile = (newLines.join('\r') + "\r7\r").toUtf8();
  const FolderItem file(testsupport::WriteFile("Intro.mev", eventFile));
  // The folder Gone is not created by this test, so the read fails.
  const FolderItem missing(QDir(testsupport::TestHome()).filePath("Gone/Intro.mev"));
  // Changed by hand: sub-event 2's type is 7, which a saved sequence refuses.
  QStringList handLines = newLines;
  // Sub-event 1 fills indexes 0 to 4, so index 5 is the first field of sub-event 2.
  handLines[5] = "7";
  const FolderItem handEdited(testsupport::WriteFile("Hand/Intro.mev", (handLines.join('\r') + "\r7\r").toUtf8()));

  const struct {
    const char* name;
    FolderItem event;
    QStringList answers;
    bool asked;
    bool changed;
    bool subEventsNew;
  } cases[] = {
      {"update", file, {"Update"}, true, true, true},
      {"cancel", file, {}, true, false, false},
      {"unreadable event file", missing, {"Update"}, true, true, false},
      {"event file a sequence cannot keep", handEdited, {"Update"}, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    timeline::TimelineRows rows(MIDISequenceSchema::Rows());
    // Rows 0 and 2 match the event in different letter case, with an unrelated row between them
    // that must stay as it is.
    rows.Load({RowOf("intro", "00:00:01:000", "1", "3"), RowOf("Verse", "00:00:02:000", "2", "2"),
               RowOf("INTRO", "00:00:03:000", "3", "4")});
    const std::vector<timeline::Row> before = {rows.RowCells(0), rows.RowCells(1), rows.RowCells(2)};
    // The fixture's lists are shared by all cases, so each one starts them afresh.
    questions.clear();
    answers = c.answers;
    const std::optional<timeline::Edit> edit =
        timeline::UpdateRowsNamingEvent(rows, c.event, 7, MIDIEventUpdate::Kind(), Asker());
    EXPECT_EQ(questions.size(), c.asked ? 1 : 0);
    if (c.asked) {
      EXPECT_EQ(questions.front(), MIDIEventUpdate::Kind().OpenRowsQuestion);
    }
    EXPECT_EQ(edit.has_value(), c.changed);
    if (edit) { EXPECT_TRUE(edit->modified); }
    EXPECT_EQ(rows.RowCells(1), before[1]);
    for (int r : {0, 2}) {
      SCOPED_TRACE(r);
      // Starting from the row as it was demands that name, time code and seconds survive. The
      // names stay "intro" and "INTRO", unlike in a saved file, where the line takes the event's
      // spelling.
      timeline::Row expected = before[r];
      if (c.changed) {
        expected[MIDISequenceRow::ColorField] = "7";
        // One bad type rejects the file's sub-events as a whole: the hand-edited case expects old1
        // to old30 everywhere, not just in sub-event 2.
        if (c.subEventsNew)
          for (int i = 0; i < 30; ++i) expected[MIDISequenceRow::SubEventField(1) + i] = newLines[i];
      }
      EXPECT_EQ(rows.RowCells(r), expected);
      // The marker on the time line must agree with the row's colour field: 7 after an update, or
      // still 3 and 4 for rows 0 and 2 after a cancel.
      EXPECT_EQ(rows.Marker(rows.MarkerOfRow(r)).colour, c.changed ? 7 : before[r][33].toInt());
    }
  }
}

TEST_F(MIDIEventUpdateTest, OpenSequenceWithoutTheEventIsNotAsked) {
  timeline::TimelineRows rows(MIDISequenceSchema::Rows());
  rows.Load({RowOf("Verse", "00:00:02:000", "2", "2")});
  // An acceptance stands ready, so the missing edit comes from no row matching and not from a
  // refusal.
  answers = {"Update"};
  EXPECT_FALSE(timeline::UpdateRowsNamingEvent(rows, FolderItem(testsupport::WriteFile("Intro.mev", "")), 7,
                                               MIDIEventUpdate::Kind(), Asker()));
  EXPECT_TRUE(questions.isEmpty());
}
