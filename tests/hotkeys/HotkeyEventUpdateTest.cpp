// Carrying a re-saved hotkey event into the open sequence and into every
// saved sequence that uses it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/PrefsStore.h"
#include "hotkeys/HotkeyEventFile.h"
#include "hotkeys/HotkeyEventUpdate.h"
#include "hotkeys/HotkeySequenceFile.h"
#include "hotkeys/HotkeySequenceSchema.h"
#include "platform/FolderItem.h"
#include "tests/hotkeys/EventUpdateFixture.h"
#include "tests/support/TestSupport.h"
#include "timeline/ResavedFileRows.h"
#include "timeline/TimelineRows.h"

using platform::FolderItem;
using namespace eventupdatefixture;

namespace {

QByteArray SequenceFixture(const QString& name) {
  return testsupport::ReadFile(testsupport::TestFixture(QStringLiteral("hotkeys/sequences/") + name));
}

class HotkeyEventUpdateTest : public eventupdatefixture::HotkeyEventUpdateFixture {
 protected:
  QString InSequences(const QString& name) const { return QDir(sequences.Path()).filePath(name); }
  // The user's side of the questions: each is noted and answered with the
  // next of `answers` (Cancel when none is left).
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

TEST(HotkeyEventUpdateArray, HoldsTheEventsValuesInRowOrder) {
  EXPECT_EQ(HotkeyEventUpdate::CreateEventArray("Next Slide.htk", NewValues()),
            (QStringList{"Next Slide", "", "", "Presenter", "<page down>", "No", "Slides", "12", ""}));
  EXPECT_EQ(HotkeyEventUpdate::CreateEventArray(".htk", NewValues()).first(), "");
}

// Matching lines keep their time code, seconds and ninth field and take the
// event's values and name; every other line is written back as it was.
TEST_F(HotkeyEventUpdateTest, RewritesOnlyTheLinesNamedAfterTheEvent) {
  const struct {
    const char* fixture;
    const char* event;
    QByteArray expected;
  } cases[] = {
      {"Show.hks", "next slide",
       "next slide\t00:00:01:500\t1.5\tPresenter\t<page down>\tNo\tSlides\t12\t\r"
       "Intro Lights\t00:01:02:034\t62.034\tLight Desk\t<command>1\tNo\t\t0\r"
       "\t\t\t\t\t\t\t\r"
       "next slide\t00:02:00:000\t120\tPresenter\t<page down>\tNo\tSlides\t12\t\r"},
      // CR LF becomes CR; no line end after the last line stays so.
      {"CRLF No Final End.hks", "Intro Lights",
       "Next Slide\t00:00:01:500\t1.5\tKeynote\t<right>\tYes\tShow Window\t3\r"
       "Intro Lights\t00:01:02:034\t62.034\tPresenter\t<page down>\tNo\tSlides\t12\t"},
      {"Nine Fields.hks", "Intro Lights",
       "Next Slide\t00:00:01:500\t1.5\tKeynote\t<right>\tYes\tShow Window\t3\t\r"
       "Intro Lights\t00:01:02:034\t62.034\tPresenter\t<page down>\tNo\tSlides\t12\textra\r"},
      {"Line Feeds.hks", "Next Slide",
       "Next Slide\t00:00:01:500\t1.5\tPresenter\t<page down>\tNo\tSlides\t12\t\r"
       "Intro Lights\t00:01:02:034\t62.034\tLight Desk\t<command>1\tNo\t\t0\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const QString path = Sequence(c.fixture, SequenceFixture(c.fixture));
    QStringList e = HotkeyEventUpdate::CreateEventArray(QString::fromUtf8(c.event) + ".htk", NewValues());
    EXPECT_EQ(timeline::UpdateEventInSavedSequence(FolderItem(path), e, HotkeyEventUpdate::Kind().Format),
              HotkeyEventUpdate::SequenceUpdate::Updated);
    EXPECT_EQ(testsupport::ReadFile(path), c.expected);
  }
  // The rewritten file reads back as eight-field rows.
  const std::optional<std::vector<HotkeySequenceRow>> rows = HotkeySequenceFile::Read(FolderItem(InSequences("Show.hks")));
  ASSERT_TRUE(rows);
  EXPECT_EQ((*rows)[3].Fields(), (QStringList{"next slide", "00:02:00:000", "120", "Presenter", "<page down>", "No",
                                              "Slides", "12"}));
}

TEST_F(HotkeyEventUpdateTest, AFileThatDoesNotUseTheEventIsNotWritten) {
  const QString path = Sequence("Show.hks", SequenceFixture("Show.hks"));
  const QDateTime old = QDateTime::currentDateTime().addDays(-3);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
  }
  // An event named by the extension alone uses nothing: not the empty row,
  // nor the empty piece after the last line end.
  for (const char* name : {"Outro.htk", ".htk"}) {
    SCOPED_TRACE(name);
    QStringList e = HotkeyEventUpdate::CreateEventArray(name, NewValues());
    EXPECT_EQ(timeline::UpdateEventInSavedSequence(FolderItem(path), e, HotkeyEventUpdate::Kind().Format),
              HotkeyEventUpdate::SequenceUpdate::Unchanged);
  }
  EXPECT_EQ(testsupport::ReadFile(path), SequenceFixture("Show.hks"));
  EXPECT_EQ(FolderItem(path).ModificationDate().toSecsSinceEpoch(), old.toSecsSinceEpoch());

  QStringList e = HotkeyEventUpdate::CreateEventArray("Next Slide.htk", NewValues());
  EXPECT_EQ(
      timeline::UpdateEventInSavedSequence(FolderItem(InSequences("Gone.hks")), e, HotkeyEventUpdate::Kind().Format),
      HotkeyEventUpdate::SequenceUpdate::NotRead);
  EXPECT_FALSE(QFile::exists(InSequences("Gone.hks")));
}

// Every ".hks" file of the folder that uses the event is rewritten; a file
// that cannot be written (or read) is listed with the reason and left as it
// was, and the files after it are still updated.
TEST_F(HotkeyEventUpdateTest, UpdatesEverySavedSequenceAndReportsTheOnesItCannot) {
  const QByteArray uses = "Next Slide\t00:00:01:500\t1.5\tKeynote\t<right>\tYes\tShow Window\t3\r";
  const QByteArray other = "Intro Lights\t00:01:02:034\t62.034\tLight Desk\t<command>1\tNo\t\t0\r";
  // "B Big.hks" grows past the size limit when rewritten; the others do not.
  QByteArray big = uses;
  for (int i = 0; i < 40; ++i) big += other;
  const QString a = Sequence("A.hks", uses);
  const QString b = Sequence("B Big.hks", big);
  const QString c = Sequence("C.hks", other);
  const QString d = Sequence("D.HKS", uses + other);
  const QString text = Sequence("E.txt", uses);
  QDir().mkpath(InSequences("Sub.hks"));
  const QString nested = Sequence("Sub.hks/F.hks", uses);

  answers = {"Update"};
  HotkeyEventUpdate::SavedSequencesResult result;
  {
    testsupport::FileSizeLimit limit(static_cast<unsigned long long>(big.size()));
    result = timeline::UpdateEventInAllSavedSequences(
        HotkeyEventUpdate::CreateEventArray("Next Slide.htk", NewValues()), HotkeyEventUpdate::Kind(), Asker());
  }
  EXPECT_TRUE(result.Accepted);
  const QByteArray refreshed = "Next Slide\t00:00:01:500\t1.5\tPresenter\t<page down>\tNo\tSlides\t12\t\r";
  EXPECT_EQ(testsupport::ReadFile(a), refreshed);
  EXPECT_EQ(testsupport::ReadFile(b), big);
  EXPECT_EQ(testsupport::ReadFile(c), other);
  EXPECT_EQ(testsupport::ReadFile(d), refreshed + other);
  EXPECT_EQ(testsupport::ReadFile(text), uses);
  EXPECT_EQ(testsupport::ReadFile(nested), uses);
  EXPECT_EQ(result.Updated, (std::vector<FolderItem>{FolderItem(a), FolderItem(d)}));
  EXPECT_EQ(result.Failed, std::vector<FolderItem>{FolderItem(b)});

  EXPECT_FALSE(result.LastReason.isEmpty());  // the system's words, for the message

  EXPECT_EQ(questions,
            QStringList{"Would you like to update all occurences of this event in all of the saved sequences?"});
}

TEST_F(HotkeyEventUpdateTest, EveryFailureIsListedInFolderOrder) {
  const QByteArray uses = "Next Slide\t00:00:01:500\t1.5\tKeynote\t<right>\tYes\tShow Window\t3\r";
  const QString a = Sequence("A.hks", uses);
  // A link to nothing is listed but cannot be read.
  ASSERT_TRUE(QFile::link(InSequences("Nowhere/x.hks"), InSequences("Broken.hks")));
  const QString c = Sequence("C.hks", uses);
  answers = {"Update"};
  HotkeyEventUpdate::SavedSequencesResult result;
  {
    testsupport::FileSizeLimit limit(static_cast<unsigned long long>(uses.size()));
    result = timeline::UpdateEventInAllSavedSequences(
        HotkeyEventUpdate::CreateEventArray("Next Slide.htk", NewValues()), HotkeyEventUpdate::Kind(), Asker());
  }
  EXPECT_EQ(result.Failed,
            (std::vector<FolderItem>{FolderItem(a), FolderItem(InSequences("Broken.hks")), FolderItem(c)}));
  EXPECT_TRUE(result.Updated.empty());
  EXPECT_EQ(testsupport::ReadFile(a), uses);
  EXPECT_EQ(testsupport::ReadFile(c), uses);
}

TEST_F(HotkeyEventUpdateTest, CancelOrNoFolderUpdatesNothingButTheQuestionComesAnyway) {
  const QByteArray uses = "Next Slide\t00:00:01:500\t1.5\tKeynote\t<right>\tYes\tShow Window\t3\r";
  const QString a = Sequence("A.hks", uses);
  const QStringList e = HotkeyEventUpdate::CreateEventArray("Next Slide.htk", NewValues());

  answers = {"Cancel"};
  HotkeyEventUpdate::SavedSequencesResult result =
      timeline::UpdateEventInAllSavedSequences(e, HotkeyEventUpdate::Kind(), Asker());
  EXPECT_FALSE(result.Accepted);
  EXPECT_EQ(testsupport::ReadFile(a), uses);

  // No sequences folder of its own: the program's folder is not searched.
  PrefsStore::DeletePref(QStringLiteral("HotkeySequencesFolder"));
  answers = {"Update"};
  result = timeline::UpdateEventInAllSavedSequences(e, HotkeyEventUpdate::Kind(), Asker());
  EXPECT_TRUE(result.Accepted);
  EXPECT_TRUE(result.Updated.empty());
  EXPECT_TRUE(result.Failed.empty());
  EXPECT_EQ(testsupport::ReadFile(a), uses);
  EXPECT_EQ(questions.size(), 2);
}

// --- the open sequence ----------------------------------------------------------

namespace {

// The sequence open in the editor: marker ids 0-2, each row's own, in cell 8.
timeline::TimelineRows OpenRows() {
  timeline::TimelineRows rows(HotkeySequenceSchema::Rows());
  rows.Load({{"Next Slide", "00:00:01:500", "1.5", "Keynote", "<right>", "Yes", "Show Window", "3"},
             {"Intro Lights", "00:01:02:034", "62.034", "Light Desk", "<command>1", "No", "", "0"},
             {"NEXT SLIDE", "00:02:00:000", "120", "Keynote", "<right>", "Yes", "Show Window", "5"}});
  rows.SelectOnly(1);
  return rows;
}

// Every row's cells and its marker's colour.
std::vector<std::pair<timeline::Row, int>> Look(const timeline::TimelineRows& rows) {
  std::vector<std::pair<timeline::Row, int>> look;
  for (int r = 0; r < rows.RowCount(); ++r)
    look.emplace_back(rows.RowCells(r), rows.Marker(rows.MarkerOfRow(r)).colour);
  return look;
}

}  // namespace

TEST_F(HotkeyEventUpdateTest, TheOpenSequenceTakesTheFilesValuesAndTheEditorsColour) {
  const FolderItem file(testsupport::WriteFile("Hotkey Events/Next Slide.htk",
                                               "QRVNHotkeySequenceV1\rPresenter\rSlides\r<page down>\rno\r"));
  timeline::TimelineRows rows = OpenRows();
  answers = {"Update"};
  const std::optional<timeline::Edit> edit =
      timeline::UpdateRowsNamingEvent(rows, file, 9, HotkeyEventUpdate::Kind(), Asker());
  ASSERT_TRUE(edit);
  EXPECT_TRUE(edit->modified);
  EXPECT_TRUE(edit->rowsChanged);
  EXPECT_FALSE(edit->selectionChanged);
  EXPECT_EQ(edit->listIndex, 1);
  EXPECT_EQ(Look(rows)[0], std::make_pair(timeline::Row{"Next Slide", "00:00:01:500", "1.5", "Presenter", "<page down>",
                                                        "no", "Slides", "9", "0"},
                                          9));
  // The row keeps its own name, time code, seconds and marker.
  EXPECT_EQ(Look(rows)[2], std::make_pair(timeline::Row{"NEXT SLIDE", "00:02:00:000", "120", "Presenter", "<page down>",
                                                        "no", "Slides", "9", "2"},
                                          9));
  EXPECT_EQ(Look(rows)[1], Look(OpenRows())[1]);
  EXPECT_EQ(rows.ListIndex(), 1);
  EXPECT_EQ(questions,
            QStringList{"This hotkey event is being used in being used in the current events sequence.  Would you "
                        "like to update all occurences of this hotkey in the current sequence?"});
}

TEST_F(HotkeyEventUpdateTest, TheOpenSequenceIsLeftWhenUnusedCancelledUnreadableOrUnusable) {
  const FolderItem file(testsupport::WriteFile("Hotkey Events/Next Slide.htk",
                                               "QRVNHotkeySequenceV1\rPresenter\rSlides\r<page down>\rNo\r"));
  // No row uses the event: nothing is asked.
  timeline::TimelineRows unused(HotkeySequenceSchema::Rows());
  unused.Load({OpenRows().RowCells(1)});
  EXPECT_FALSE(timeline::UpdateRowsNamingEvent(unused, file, 9, HotkeyEventUpdate::Kind(), Asker()));
  EXPECT_TRUE(questions.isEmpty());

  timeline::TimelineRows rows = OpenRows();
  answers = {"Cancel"};
  EXPECT_FALSE(timeline::UpdateRowsNamingEvent(rows, file, 9, HotkeyEventUpdate::Kind(), Asker()));
  EXPECT_EQ(Look(rows), Look(OpenRows()));

  // Accepted, but the file is gone: no row changes, not even its colour, yet
  // the sequence counts as changed (the user chose to update it).
  const auto acceptedButKept = [&] {
    answers = {"Update"};
    const std::optional<timeline::Edit> kept =
        timeline::UpdateRowsNamingEvent(rows, file, 9, HotkeyEventUpdate::Kind(), Asker());
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->modified);
    EXPECT_FALSE(kept->rowsChanged);
    EXPECT_EQ(Look(rows), Look(OpenRows()));
  };
  ASSERT_TRUE(QFile::remove(file.Path()));
  acceptedButKept();

  // A value with a TAB (a file changed by hand) would split the row's line.
  testsupport::WriteFile("Hotkey Events/Next Slide.htk", "QRVNHotkeySequenceV1\rPresenter\rSlides\r<tab>\tx\rNo\r");
  acceptedButKept();
  EXPECT_EQ(questions.size(), 3);

  // A return flag changed by hand, or a control character, would make the
  // saved sequence refused whole.
  for (const char* bad : {"QRVNHotkeySequenceV1\rPresenter\rSlides\r<page down>\rMaybe\r",
                          "QRVNHotkeySequenceV1\rPre\x01senter\rSlides\r<page down>\rNo\r"}) {
    SCOPED_TRACE(bad);
    testsupport::WriteFile("Hotkey Events/Next Slide.htk", bad);
    acceptedButKept();
  }
}

// Saving an event over its file says so, with the saved file and its event
// row, for the editor to offer the open sequence and then every saved
// sequence the event (through the editors: tests/timeline/ui/EditorSavedEventTest).
TEST_F(HotkeyEventUpdateTest, ReSavingAnEventFromTheLibraryGivesTheFileAndItsEventRow) {
  testsupport::WriteFile("Hotkey Events/Next Slide.htk", "QRVNHotkeySequenceV1\rKeynote\rShow Window\r<right>\rYes\r");
  HotkeyEventLibrary library;
  const FolderItem file(QDir(events.Path()).filePath("Next Slide.htk"));
  const timeline::SavedEvent saved = library.SaveEventTo(file, NewValues(), true);
  ASSERT_TRUE(saved.outcome.IsWritten());
  EXPECT_EQ(saved.file, file);
  EXPECT_TRUE(saved.replaced);
  ASSERT_TRUE(saved.eventRow);
  EXPECT_EQ(saved.eventRow->join('|'), "Next Slide|||Presenter|<page down>|No|Slides|12|");
  // A first save of the file offers neither.
  const timeline::SavedEvent first = library.SaveEventTo(file, NewValues(), false);
  ASSERT_TRUE(first.outcome.IsWritten());
  EXPECT_FALSE(first.replaced);
}
