// The light-show editor's File menu over its document: save, save as, open
// and new, with the save dialog, the replace question and the messages.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/PrefsStore.h"
#include "lighting/LightShowFile.h"
#include "lighting/LightShowSchema.h"
#include "lighting/ui/LightShowEditorFile.h"
#include "platform/FolderItem.h"
#include "tests/lighting/LightShowFileFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/timeline/RecordingDocumentHost.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"

using platform::FolderItem;
using namespace lightshowfixture;

namespace {

namespace File = LightShowEditorFile;

// The editor around the document: its rows (with their markers) and the
// calls it receives.
class LightShowDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    folder = FolderItem(QDir(testsupport::TestHome()).filePath("Shows"));
    QDir().mkpath(folder.Path());
    PrefsStore::SetPrefFolderItem(QStringLiteral("LightshowFolder"), folder);
    document = std::make_unique<LightShowDocument>(rows, &host);
  }

  // Puts events given in memory form into the rows, as the editing does.
  void SetEvents(const QStringList& events) {
    std::vector<timeline::Row> cells;
    for (const QString& text : events) {
      const QStringList fields = text.split(QLatin1Char(','));
      cells.emplace_back(fields.begin(), fields.end());
    }
    rows.Load(std::move(cells));
  }
  // An event in memory form: a name, a time code and its seconds, the
  // other fields empty; `marker` fills field 68.
  static QString Event(const QString& name, const QString& timeCode, const QString& seconds,
                       const QString& marker = QString()) {
    QStringList fields(LightEventRow::FileFieldCount);
    fields[LightEventRow::NameField] = name;
    fields[LightEventRow::TimeCodeField] = timeCode;
    fields[LightEventRow::SecondsField] = seconds;
    fields[LightEventRow::MarkerIdField] = marker;
    return fields.join(QLatin1Char(','));
  }
  // The file line of an event, every field of the row in its place.
  static QByteArray Line(const QString& memoryText) {
    return QString(memoryText).replace(QLatin1Char(','), QLatin1Char('\t')).toUtf8() + "\r";
  }

  QStringList ShownTexts() const { return responder->ShownTexts(); }
  QString InShows(const QString& name) const { return QDir(folder.Path()).filePath(name); }

  // Every part of the document's state, to compare before and after.
  struct State {
    QStringList events;
    std::vector<double> times;
    QString file;
    bool exists, needsSaving, cancelled;
    size_t recent;
    bool operator==(const State&) const = default;
    friend void PrintTo(const State& s, std::ostream* os) {
      *os << s.events.size() << " events, file \"" << s.file.toStdString() << "\", exists " << s.exists
          << ", needs saving " << s.needsSaving << ", cancelled " << s.cancelled << ", recent " << s.recent;
    }
  };
  State Snapshot() const {
    return {document->LightEvents(), document->LightEventTimes(), document->CurrentlyOpenedLS.Path(),
            document->LightShowFileExists, document->WindowNeedsSaving, document->SaveWasCancelled, recent.size()};
  }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
  FolderItem folder;
  timeline::TimelineRows rows{LightShowSchema::Rows()};
  std::unique_ptr<LightShowDocument> document;
  timeline::test::RecordingDocumentHost host;
  int& rowsShown = host.rowsShown;
  std::vector<FolderItem>& recent = host.recent;
};

TEST_F(LightShowDocumentTest, OpeningMakesOneMarkerPerEventAndTakesItsIndexAsTheMarkerId) {
  const FolderItem file = CopyOfFixture("version6.lsh");
  document->WindowModified();
  ASSERT_TRUE(File::OpenLightShow(*document, file, {}));
  ASSERT_EQ(document->EventCount(), 2);
  EXPECT_EQ(rowsShown, 1);
  ASSERT_EQ(rows.MarkerCount(), 2);
  EXPECT_DOUBLE_EQ(rows.Marker(0).time, 1.5);
  EXPECT_EQ(rows.Marker(0).colour, 3);
  EXPECT_DOUBLE_EQ(rows.Marker(1).time, 62.034);
  EXPECT_EQ(rows.Marker(1).colour, 12);
  EXPECT_EQ(document->LightEventTimes(), (std::vector<double>{1.5, 62.034}));
  for (int i = 0; i < 2; ++i) {
    const LightEventRow row = LightEventRow::FromMemoryText(document->LightEvents()[i]);
    EXPECT_EQ(row.FieldCount(), 69);
    EXPECT_EQ(row.Field(LightEventRow::MarkerIdField), QString::number(i));
  }
  EXPECT_TRUE(document->LightShowFileExists);
  EXPECT_EQ(document->CurrentlyOpenedLS, file);
  EXPECT_TRUE(document->WindowNeedsSaving);  // opening does not touch it
  EXPECT_EQ(host.fileSave, false);
  EXPECT_EQ(host.fileSaveAs, true);
  ASSERT_EQ(recent.size(), 1u);
  EXPECT_EQ(recent[0], file);

  // A second open replaces the markers: the ids start at 0 again.
  const FolderItem other = CopyOfFixture("version0.lsh");
  ASSERT_TRUE(File::OpenLightShow(*document, other, {}));
  EXPECT_EQ(rowsShown, 2);
  ASSERT_EQ(rows.MarkerCount(), 2);
  EXPECT_TRUE(document->LightEvents()[1].endsWith(QLatin1String(",1")));
  EXPECT_EQ(document->LightEventTimes(), (std::vector<double>{1.5, 2.25}));
}

// Whatever field 68 held in the file, saving writes the ids the markers got:
// here 0 and 1 again, so a version-6 file comes back byte for byte.
TEST_F(LightShowDocumentTest, AVersionSixFileIsWrittenBackByteForByte) {
  const FolderItem file = CopyOfFixture("version6.lsh");
  ASSERT_TRUE(File::OpenLightShow(*document, file, DisabledChannels({0, 5})));
  document->WindowModified();
  ASSERT_TRUE(File::Save(*document, QStringLiteral("Song")));
  EXPECT_TRUE(responder->fileRequests.empty());
  EXPECT_EQ(testsupport::ReadFile(file.Path()), testsupport::ReadFile(Fixture("version6.lsh")));
  EXPECT_FALSE(document->WindowNeedsSaving);
  EXPECT_EQ(host.mark, false);
  EXPECT_EQ(recent.size(), 2u);
}

TEST_F(LightShowDocumentTest, SaveAsAddsTheExtensionBeforeWritingAndKeepsOneInCapitals) {
  const struct {
    const char* chosen;
    const char* written;
  } cases[] = {
      {"Encore", "Encore.lsh"},
      {"Encore.LSH", "Encore.LSH"},
      {"Encore.lsh.txt", "Encore.lsh.txt.lsh"},
  };
  SetEvents({Event("A", "00:00:01.000", "1"), Event("B", "00:00:02.000", "2")});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    QDir(folder.Path()).removeRecursively();
    QDir().mkpath(folder.Path());
    document->WindowModified();
    responder->files.push_back(InShows(c.chosen));
    ASSERT_TRUE(File::SaveAs(*document, QStringLiteral("My Song")));
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{c.written});
    EXPECT_EQ(testsupport::ReadFile(InShows(c.written)), "Version=6\r" +
                                                            Line(Event("A", "00:00:01.000", "1", "0")) +
                                                            Line(Event("B", "00:00:02.000", "2", "1")));
    EXPECT_EQ(document->CurrentlyOpenedLS, FolderItem(InShows(c.written)));
    EXPECT_TRUE(document->LightShowFileExists);
    EXPECT_FALSE(document->WindowNeedsSaving);
    EXPECT_FALSE(document->SaveWasCancelled);
    EXPECT_EQ(host.fileSave, false);
  }
  ASSERT_FALSE(responder->fileRequests.empty());
  const auto& request = responder->fileRequests.front();
  EXPECT_EQ(request.kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(request.suggestedName, "My Song.lsh");
  EXPECT_EQ(request.startFolder, folder.Path());
  EXPECT_EQ(request.filter, "Lightshow");
}

// The name with ".lsh" added may belong to another file: the user is asked
// about that file, and "Cancel" counts as a cancelled save.
TEST_F(LightShowDocumentTest, TheLongerNameIsReplacedOnlyWhenTheUserSaysSo) {
  const QString taken = testsupport::WriteFile("Shows/Encore.lsh", "Version=6\rOld\r");
  SetEvents({Event("New", "00:00:01.000", "1")});
  document->WindowModified();

  responder->files.push_back(InShows("Encore"));
  responder->answers.push_back(QStringLiteral("Cancel"));
  EXPECT_FALSE(File::SaveLSwithDialog(*document, QString()));
  EXPECT_TRUE(document->SaveWasCancelled);
  EXPECT_TRUE(document->WindowNeedsSaving);
  EXPECT_FALSE(document->LightShowFileExists);
  EXPECT_EQ(testsupport::ReadFile(taken), "Version=6\rOld\r");
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "ReplaceFileQuestion");
  EXPECT_EQ(responder->fileRequests[0].suggestedName, "Untitled.lsh");

  responder->files.push_back(InShows("Encore"));
  responder->answers.push_back(QStringLiteral("Replace"));
  EXPECT_TRUE(File::SaveLSwithDialog(*document, QString()));
  EXPECT_EQ(testsupport::ReadFile(taken), "Version=6\r" + Line(Event("New", "00:00:01.000", "1", "0")));
  EXPECT_FALSE(document->SaveWasCancelled);
  EXPECT_FALSE(QFile::exists(InShows("Encore")));
}

TEST_F(LightShowDocumentTest, CancellingTheDialogOnlyRecordsTheCancel) {
  const FolderItem file = CopyOfFixture("version6.lsh");
  ASSERT_TRUE(File::OpenLightShow(*document, file, {}));
  document->WindowModified();
  State before = Snapshot();
  responder->files.push_back(std::nullopt);
  EXPECT_FALSE(File::SaveAs(*document, QStringLiteral("Song")));
  EXPECT_TRUE(document->SaveWasCancelled);
  before.cancelled = true;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(host.fileSave, false);  // Save As disables Save even when cancelled
  EXPECT_EQ(host.mark, true);
  EXPECT_EQ(testsupport::ReadFile(file.Path()), testsupport::ReadFile(Fixture("version6.lsh")));
}

// A failed save is reported and changes nothing: the document stays changed
// and tied to the file it had, the old file stays as it was, and the result of
// the last completed or cancelled save stands.
TEST_F(LightShowDocumentTest, AFailedSaveKeepsTheStateAndTheOldFile) {
  const FolderItem file = CopyOfFixture("version6.lsh");
  const QByteArray old = testsupport::ReadFile(file.Path());
  for (const bool cancelledBefore : {false, true}) {
    SCOPED_TRACE(cancelledBefore ? "after a cancelled save" : "after a completed save");
    ASSERT_TRUE(File::OpenLightShow(*document, file, {}));
    ASSERT_TRUE(File::Save(*document, QString()));
    if (cancelledBefore) {
      responder->files.push_back(std::nullopt);
      File::SaveLSwithDialog(*document, QStringLiteral("Song"));
    }
    ASSERT_EQ(document->SaveWasCancelled, cancelledBefore);
    QStringList events = document->LightEvents();
    events.append(QStringList(69, QStringLiteral("12345")).join(QLatin1Char(',')));
    SetEvents(events);
    document->WindowModified();
    const State before = Snapshot();
    responder->shown.clear();
    {
      testsupport::FileSizeLimit limit(static_cast<unsigned long long>(old.size()));
      EXPECT_FALSE(File::Save(*document, QStringLiteral("Song")));
      responder->files.push_back(InShows("Other.lsh"));
      EXPECT_FALSE(File::SaveAs(*document, QStringLiteral("Song")));
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(host.mark, true);
    EXPECT_EQ(testsupport::ReadFile(file.Path()), old);
    EXPECT_FALSE(QFile::exists(InShows("Other.lsh")));
    const QStringList texts = ShownTexts();
    ASSERT_EQ(texts.size(), 4) << texts.join(" | ").toStdString();
    for (int i : {0, 2}) {
      EXPECT_EQ(texts[i], "Could not save the lightshow file.");
      EXPECT_TRUE(texts[i + 1].startsWith(QLatin1String("A disk error has occurred."))) << texts[i + 1].toStdString();
    }
  }
}

// A file that cannot be read must not empty the editor: the next Save would
// write the empty light show over the user's file.
TEST_F(LightShowDocumentTest, AFailedOpenKeepsTheRowsMarkersAndFile) {
  const FolderItem file = CopyOfFixture("version6.lsh");
  ASSERT_TRUE(File::OpenLightShow(*document, file, {}));
  document->WindowModified();
  const State before = Snapshot();
  const int shown = rowsShown;
  const FolderItem missing(InShows("Gone.lsh"));
  EXPECT_FALSE(File::OpenLightShow(*document, missing, {}));
  EXPECT_FALSE(File::OpenLightShow(*document, folder, {}));
  EXPECT_FALSE(File::OpenLightShow(*document, FolderItem(), {}));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(rowsShown, shown);
  EXPECT_EQ(rows.MarkerCount(), 2);
  EXPECT_EQ(ShownTexts(), (QStringList{"Could not open the lightshow file Gone.lsh.",
                                       "The file is either damaged, missing, or of the wrong format.",
                                       "Could not open the lightshow file Shows.",
                                       "The file is either damaged, missing, or of the wrong format.",
                                       "Could not open the lightshow file.",
                                       "The file is either damaged, missing, or of the wrong format."}));
  ASSERT_TRUE(File::Save(*document, QString()));
  EXPECT_EQ(testsupport::ReadFile(file.Path()), testsupport::ReadFile(Fixture("version6.lsh")));
}

TEST_F(LightShowDocumentTest, NewEmptiesTheShowAndTheNextSaveAsksForAFile) {
  const FolderItem file = CopyOfFixture("version6.lsh");
  ASSERT_TRUE(File::OpenLightShow(*document, file, {}));
  document->NewLightShow();
  EXPECT_TRUE(document->LightEvents().isEmpty());
  EXPECT_TRUE(document->LightEventTimes().empty());
  EXPECT_EQ(rows.MarkerCount(), 0);
  EXPECT_FALSE(document->LightShowFileExists);
  EXPECT_EQ(document->CurrentlyOpenedLS, file);  // kept, but no longer the save target

  responder->files.push_back(InShows("Empty"));
  ASSERT_TRUE(File::Save(*document, QStringLiteral("Song")));
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(testsupport::ReadFile(InShows("Empty.lsh")), "Version=6\r");
  EXPECT_EQ(testsupport::ReadFile(file.Path()), testsupport::ReadFile(Fixture("version6.lsh")));

  // An empty light show opens as no events, tied to its file.
  ASSERT_TRUE(File::OpenLightShow(*document, FolderItem(InShows("Empty.lsh")), {}));
  EXPECT_EQ(document->EventCount(), 0);
  EXPECT_TRUE(document->LightShowFileExists);
}

TEST_F(LightShowDocumentTest, ModifiedAndSavedMoveTheMarkAndTheSaveItem) {
  document->WindowModified();
  EXPECT_TRUE(document->WindowNeedsSaving);
  EXPECT_EQ(host.mark, true);
  EXPECT_EQ(host.fileSave, true);
  document->WindowSaved();
  EXPECT_FALSE(document->WindowNeedsSaving);
  EXPECT_EQ(host.mark, false);
  EXPECT_EQ(host.fileSave, true);  // saving alone leaves the menu states
}

}  // namespace
