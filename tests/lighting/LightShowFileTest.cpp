// Light event rows, light-show files of every version and the light-show
// editor's document: save, save as, open and new.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/PrefsStore.h"
#include "lighting/LightEventRow.h"
#include "lighting/LightShowFile.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;

namespace {

using Disabled = std::bitset<LightEventRow::Channels>;

QString Fixture(const QString& name) { return testsupport::TestFixture(QStringLiteral("lighting/lightshows/") + name); }

// A copy of a fixture in the test's home, free to be opened and saved over.
FolderItem CopyOfFixture(const QString& name) {
  return FolderItem(testsupport::WriteFile(QStringLiteral("Shows/") + name, testsupport::ReadFile(Fixture(name))));
}

Disabled DisabledChannels(std::initializer_list<int> channels) {
  Disabled d;
  for (int c : channels) d.set(static_cast<size_t>(c));
  return d;
}

std::vector<LightEventRow> ReadRows(const FolderItem& file, const Disabled& disabled = {}) {
  std::optional<std::vector<LightEventRow>> rows = LightShowFile::Read(file, disabled);
  EXPECT_TRUE(rows.has_value()) << file.Path().toStdString();
  return rows.value_or(std::vector<LightEventRow>{});
}

QStringList Numbers(int first, int count, int step = 1) {
  QStringList list;
  for (int i = 0; i < count; ++i) list << QString::number(first + i * step);
  return list;
}

QStringList FieldRange(const LightEventRow& row, int first, int count) { return row.Cells().mid(first, count); }

// --- rows -----------------------------------------------------------------

TEST(LightEventRow, TheThreeFormsCarryTheSameFieldsEmptyOnesIncluded) {
  // A scene added at a time ends with an empty field: the separator stays.
  QStringList cells = QStringList{"Wash", "00:00:01.500"} + Numbers(0, 32) + QStringList{"1.5"} + Numbers(0, 32) +
                      QStringList{"3", "0", ""};
  ASSERT_EQ(cells.size(), 70);
  const LightEventRow row = LightEventRow::FromCells(cells);
  EXPECT_TRUE(row.MemoryText().endsWith(QLatin1String(",3,0,")));
  EXPECT_EQ(row.FileLine(), row.MemoryText().replace(QLatin1Char(','), QLatin1Char('\t')));
  EXPECT_EQ(LightEventRow::FromMemoryText(row.MemoryText()).Cells(), cells);
  EXPECT_EQ(LightEventRow::FromFileLine(row.FileLine()).Cells(), cells);
  EXPECT_EQ(row.Name(), "Wash");
  EXPECT_EQ(row.TimeCode(), "00:00:01.500");
  EXPECT_EQ(row.Value(31), "31");
  EXPECT_DOUBLE_EQ(row.Seconds(), 1.5);
  EXPECT_EQ(row.Field(200), "");
}

TEST(LightEventRow, SpeedsAndColoursStayInsideTheirTables) {
  const struct {
    const char* text;
    int speed, color;
  } cases[] = {
      {"", 0, 0},      // a row without speeds or colour (a MIDI import)
      {"7", 7, 7},
      {"15", 15, 15},
      {"20", 20, 0},   // no colour 20
      {"16", 16, 0},
      {"35", 20, 0},   // beyond the slowest fade
      {"-2", 0, 0},
      {"x", 0, 0},
      {"4.9", 4, 4},
  };
  for (const auto& c : cases) {
    LightEventRow row;
    row.SetField(LightEventRow::FirstSpeedField + 5, QString::fromLatin1(c.text));
    row.SetField(LightEventRow::ColorField, QString::fromLatin1(c.text));
    EXPECT_EQ(row.Speed(5), c.speed) << c.text;
    EXPECT_EQ(row.Color(), c.color) << c.text;
    EXPECT_EQ(row.Speed(6), 0);
  }
}

TEST(LightEventRow, NamesWithSeparatorsOrLineEndsAreNotUsable) {
  for (const char* name : {"Wash", "", "Blue 2", "Wash.scn", "a;b"}) EXPECT_TRUE(IsUsableEventName(name)) << name;
  for (const char* name : {"Red,Blue", "Red\tBlue", "Red\rBlue", "Red\nBlue", ","})
    EXPECT_FALSE(IsUsableEventName(name)) << name;
}

// --- reading every version ------------------------------------------------

// No header: the first line is an event; 16 channels with the seconds in
// field 18, which moves to field 34. Only channels 1-16 take the "999" rule.
TEST(LightShowFileRead, VersionZeroMovesTheSecondsAndReadsTheFirstLineAsAnEvent) {
  const std::vector<LightEventRow> rows =
      ReadRows(FolderItem(Fixture("version0.lsh")), DisabledChannels({0, 16, 19}));
  ASSERT_EQ(rows.size(), 2u);
  const LightEventRow& wash = rows[0];
  EXPECT_EQ(wash.FieldCount(), 68);
  EXPECT_EQ(wash.Name(), "Wash");
  EXPECT_EQ(wash.TimeCode(), "00:00:01.500");
  EXPECT_EQ(FieldRange(wash, 2, 16), QStringList{"999"} + Numbers(10, 15, 10));
  EXPECT_EQ(wash.Field(18), "");  // channel 17 held the seconds
  EXPECT_EQ(FieldRange(wash, 19, 15), QStringList(15, QString()));  // no "999" past channel 16
  EXPECT_EQ(wash.Field(34), "1.5");
  EXPECT_DOUBLE_EQ(wash.Seconds(), 1.5);
  EXPECT_EQ(rows[1].Name(), "Blue");
  EXPECT_DOUBLE_EQ(rows[1].Seconds(), 2.25);
}

// Versions 1 and 2 have no header either: a first line that looks like one is
// an event all the same.
TEST(LightShowFileRead, VersionTwoReadsEveryLineAsAnEvent) {
  const std::vector<LightEventRow> rows = ReadRows(FolderItem(Fixture("version2.lsh")), DisabledChannels({1}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Name(), "Version=2");
  EXPECT_EQ(rows[0].FieldCount(), 68);
  EXPECT_DOUBLE_EQ(rows[0].Seconds(), 0);
  EXPECT_EQ(rows[0].Value(1), "999");
  EXPECT_EQ(rows[1].Name(), "Wash");
  EXPECT_EQ(rows[1].Value(1), "999");
  EXPECT_EQ(rows[1].Value(2), "20");
  EXPECT_DOUBLE_EQ(rows[1].Seconds(), 1.5);
}

// From version 3 on the header is skipped and 32 channels stand as written;
// version 3 alone still gives disabled channels "999".
TEST(LightShowFileRead, DisabledChannelsReadUnchangedBelowVersionFourOnly) {
  const Disabled disabled = DisabledChannels({0, 17, 31});
  for (const char* name : {"version3.lsh", "version4.lsh"}) {
    SCOPED_TRACE(name);
    const std::vector<LightEventRow> rows = ReadRows(FolderItem(Fixture(name)), disabled);
    ASSERT_EQ(rows.size(), 1u);
    const LightEventRow& red = rows[0];
    EXPECT_EQ(red.Name(), "Red");
    EXPECT_DOUBLE_EQ(red.Seconds(), 3);
    QStringList expected = Numbers(100, 32);
    if (QString::fromLatin1(name) == "version3.lsh") {
      for (int c : {0, 17, 31}) expected[c] = "999";
    }
    EXPECT_EQ(FieldRange(red, 2, 32), expected);
    // A 35-field line: no speeds and no colour, read as 0.
    EXPECT_EQ(red.FieldCount(), 68);
    for (int c = 0; c < 32; ++c) EXPECT_EQ(red.Speed(c), 0);
    EXPECT_EQ(red.Color(), 0);
  }
}

TEST(LightShowFileRead, VersionsFiveToSevenReadTheirSpeedsAndColourAsWritten) {
  const struct {
    const char* file;
    const char* name;
    double seconds;
    int color;
  } cases[] = {
      {"version5.lsh", "Amber", 4.125, 7},
      {"version6.lsh", "Wash", 1.5, 3},
      {"version7.lsh", "Green", 5, 9},  // a later version reads like 6
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<LightEventRow> rows = ReadRows(FolderItem(Fixture(c.file)), DisabledChannels({0, 1, 2}));
    ASSERT_FALSE(rows.empty());
    const LightEventRow& row = rows[0];
    EXPECT_EQ(row.Name(), c.name);
    EXPECT_DOUBLE_EQ(row.Seconds(), c.seconds);
    EXPECT_EQ(FieldRange(row, 2, 32), Numbers(100, 32));
    for (int ch = 0; ch < 32; ++ch) EXPECT_EQ(row.Speed(ch), ch % 21);
    EXPECT_EQ(row.Color(), c.color);
    // Fields past 67 (the stored marker id and anything after it) are dropped.
    EXPECT_EQ(row.FieldCount(), 68);
  }
}

TEST(LightShowFileRead, EveryLineEndAndAnEmptyLineGiveTheSameEvents) {
  const QByteArray a = "A\t00:00:01.000\t1\t2";
  const QByteArray b = "B\t00:00:02.000";
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"CR", "Version=6\r" + a + "\r\r" + b + "\r"},
      {"LF", "Version=6\n" + a + "\n\n" + b + "\n"},
      {"CRLF", "Version=6\r\n" + a + "\r\n\r\n" + b + "\r\n"},
      {"no end on the last line", "Version=6\r" + a + "\r\r" + b},
      {"mixed", "Version=6\r\n" + a + "\n\r" + b},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<LightEventRow> rows = ReadRows(FolderItem(testsupport::WriteFile("ends.lsh", c.bytes)));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Name(), "A");
    EXPECT_EQ(rows[0].Value(1), "2");
    // The empty line is an event without name or time code, at 0 s.
    EXPECT_EQ(rows[1].Cells(), QStringList(68, QString()));
    EXPECT_DOUBLE_EQ(rows[1].Seconds(), 0);
    EXPECT_EQ(rows[2].Name(), "B");
  }
}

TEST(LightShowFileRead, OnlyAHeaderOrNothingGivesNoEvents) {
  for (const QByteArray& bytes : {QByteArray("Version=6\r"), QByteArray("Version=6"), QByteArray()}) {
    EXPECT_TRUE(ReadRows(FolderItem(testsupport::WriteFile("empty.lsh", bytes))).empty()) << bytes.constData();
  }
}

TEST(LightShowFileRead, AFileThatCannotBeReadGivesNothing) {
  const FolderItem home(testsupport::TestHome());
  for (const FolderItem& file : {FolderItem(), home, home.Child("missing.lsh")}) {
    EXPECT_FALSE(LightShowFile::Read(file, {}).has_value()) << file.Path().toStdString();
  }
}

TEST(LightShowFileWrite, HeaderThenTabbedRowsEachEndedByCR) {
  const FolderItem file(QDir(testsupport::TestHome()).filePath("written.lsh"));
  ASSERT_TRUE(LightShowFile::Write(file, {}));
  EXPECT_EQ(testsupport::ReadFile(file.Path()), "Version=6\r");
  ASSERT_TRUE(LightShowFile::Write(file, {"A,1,,", "B,2"}));
  EXPECT_EQ(testsupport::ReadFile(file.Path()), "Version=6\rA\t1\t\t\rB\t2\r");
}

// --- the editor's document ------------------------------------------------

// The editor around the document: a marker track and the calls it receives.
class LightShowDocumentTest : public ::testing::Test {
 protected:
  struct Marker {
    double seconds;
    qint32 color;
  };

  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    folder = FolderItem(QDir(testsupport::TestHome()).filePath("Shows"));
    QDir().mkpath(folder.Path());
    PrefsStore::SetPrefFolderItem(QStringLiteral("LightshowFolder"), folder);
    LightShowHooks hooks;
    hooks.DeleteAllMarkers = [this] {
      markers.clear();
      ++markerClears;
    };
    hooks.CreateNewEventForChaseRecording = [this](double seconds, qint32 color) {
      markers.push_back({seconds, color});
      return static_cast<qint32>(markers.size()) - 1;
    };
    hooks.TidyRecentLightshow = [this](const FolderItem& f) { recent.push_back(f); };
    hooks.SetWindowModifiedMark = [this](bool on) { modifiedMark = on; };
    hooks.SetFileMenuStates = [this](std::optional<bool> save, std::optional<bool> saveAs) {
      if (save) fileSaveState = *save;
      if (saveAs) fileSaveAsState = *saveAs;
    };
    document = std::make_unique<LightShowDocument>(hooks);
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
    return {document->LightEvents, document->LightEventTimes, document->CurrentlyOpenedLS.Path(),
            document->LightShowFileExists, document->WindowNeedsSaving, document->SaveWasCancelled, recent.size()};
  }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
  FolderItem folder;
  std::unique_ptr<LightShowDocument> document;
  std::vector<Marker> markers;
  int markerClears = 0;
  std::vector<FolderItem> recent;
  bool modifiedMark = false;
  bool fileSaveState = false;
  bool fileSaveAsState = false;
};

TEST_F(LightShowDocumentTest, OpeningMakesOneMarkerPerEventAndTakesItsIndexAsTheMarkerId) {
  const FolderItem file = CopyOfFixture("version6.lsh");
  document->WindowModified();
  ASSERT_TRUE(document->OpenLightShow(file, {}));
  ASSERT_EQ(document->EventCount(), 2);
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_DOUBLE_EQ(markers[0].seconds, 1.5);
  EXPECT_EQ(markers[0].color, 3);
  EXPECT_DOUBLE_EQ(markers[1].seconds, 62.034);
  EXPECT_EQ(markers[1].color, 12);
  EXPECT_EQ(document->LightEventTimes, (std::vector<double>{1.5, 62.034}));
  for (int i = 0; i < 2; ++i) {
    const LightEventRow row = LightEventRow::FromMemoryText(document->LightEvents[i]);
    EXPECT_EQ(row.FieldCount(), 69);
    EXPECT_EQ(row.Field(LightEventRow::MarkerIdField), QString::number(i));
  }
  EXPECT_TRUE(document->LightShowFileExists);
  EXPECT_EQ(document->CurrentlyOpenedLS, file);
  EXPECT_TRUE(document->WindowNeedsSaving);  // opening does not touch it
  EXPECT_FALSE(fileSaveState);
  EXPECT_TRUE(fileSaveAsState);
  ASSERT_EQ(recent.size(), 1u);
  EXPECT_EQ(recent[0], file);

  // A second open replaces the markers: the ids start at 0 again.
  const FolderItem other = CopyOfFixture("version0.lsh");
  ASSERT_TRUE(document->OpenLightShow(other, {}));
  EXPECT_EQ(markerClears, 2);
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_TRUE(document->LightEvents[1].endsWith(QLatin1String(",1")));
  EXPECT_EQ(document->LightEventTimes, (std::vector<double>{1.5, 2.25}));
}

// Whatever field 68 held in the file, saving writes the ids the markers got:
// here 0 and 1 again, so a version-6 file comes back byte for byte.
TEST_F(LightShowDocumentTest, AVersionSixFileIsWrittenBackByteForByte) {
  const FolderItem file = CopyOfFixture("version6.lsh");
  ASSERT_TRUE(document->OpenLightShow(file, DisabledChannels({0, 5})));
  document->WindowModified();
  ASSERT_TRUE(document->Save(QStringLiteral("Song")));
  EXPECT_TRUE(responder->fileRequests.empty());
  EXPECT_EQ(testsupport::ReadFile(file.Path()), testsupport::ReadFile(Fixture("version6.lsh")));
  EXPECT_FALSE(document->WindowNeedsSaving);
  EXPECT_FALSE(modifiedMark);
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
  document->LightEvents = {"A,00:00:01.000", "B,00:00:02.000"};
  document->LightEventTimes = {1, 2};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    QDir(folder.Path()).removeRecursively();
    QDir().mkpath(folder.Path());
    document->WindowModified();
    responder->files.push_back(InShows(c.chosen));
    ASSERT_TRUE(document->SaveAs(QStringLiteral("My Song")));
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{c.written});
    EXPECT_EQ(testsupport::ReadFile(InShows(c.written)), "Version=6\rA\t00:00:01.000\rB\t00:00:02.000\r");
    EXPECT_EQ(document->CurrentlyOpenedLS, FolderItem(InShows(c.written)));
    EXPECT_TRUE(document->LightShowFileExists);
    EXPECT_FALSE(document->WindowNeedsSaving);
    EXPECT_FALSE(document->SaveWasCancelled);
    EXPECT_FALSE(fileSaveState);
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
  document->LightEvents = {"New,00:00:01.000"};
  document->LightEventTimes = {1};
  document->WindowModified();

  responder->files.push_back(InShows("Encore"));
  responder->answers.push_back(QStringLiteral("Cancel"));
  EXPECT_FALSE(document->SaveLSwithDialog(QString()));
  EXPECT_TRUE(document->SaveWasCancelled);
  EXPECT_TRUE(document->WindowNeedsSaving);
  EXPECT_FALSE(document->LightShowFileExists);
  EXPECT_EQ(testsupport::ReadFile(taken), "Version=6\rOld\r");
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "ReplaceFileQuestion");
  EXPECT_EQ(responder->fileRequests[0].suggestedName, "Untitled.lsh");

  responder->files.push_back(InShows("Encore"));
  responder->answers.push_back(QStringLiteral("Replace"));
  EXPECT_TRUE(document->SaveLSwithDialog(QString()));
  EXPECT_EQ(testsupport::ReadFile(taken), "Version=6\rNew\t00:00:01.000\r");
  EXPECT_FALSE(document->SaveWasCancelled);
  EXPECT_FALSE(QFile::exists(InShows("Encore")));
}

TEST_F(LightShowDocumentTest, CancellingTheDialogOnlyRecordsTheCancel) {
  const FolderItem file = CopyOfFixture("version6.lsh");
  ASSERT_TRUE(document->OpenLightShow(file, {}));
  document->WindowModified();
  State before = Snapshot();
  responder->files.push_back(std::nullopt);
  EXPECT_FALSE(document->SaveAs(QStringLiteral("Song")));
  EXPECT_TRUE(document->SaveWasCancelled);
  before.cancelled = true;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(fileSaveState);  // Save As disables Save even when cancelled
  EXPECT_TRUE(modifiedMark);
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
    ASSERT_TRUE(document->OpenLightShow(file, {}));
    ASSERT_TRUE(document->Save(QString()));
    if (cancelledBefore) {
      responder->files.push_back(std::nullopt);
      document->SaveLSwithDialog(QStringLiteral("Song"));
    }
    ASSERT_EQ(document->SaveWasCancelled, cancelledBefore);
    document->LightEvents.append(QStringList(70, QStringLiteral("12345")).join(QLatin1Char(',')));
    document->LightEventTimes.push_back(12345);
    document->WindowModified();
    const State before = Snapshot();
    responder->shown.clear();
    {
      testsupport::FileSizeLimit limit(static_cast<unsigned long long>(old.size()));
      EXPECT_FALSE(document->Save(QStringLiteral("Song")));
      responder->files.push_back(InShows("Other.lsh"));
      EXPECT_FALSE(document->SaveAs(QStringLiteral("Song")));
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(modifiedMark);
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
  ASSERT_TRUE(document->OpenLightShow(file, {}));
  document->WindowModified();
  const State before = Snapshot();
  const int clears = markerClears;
  const FolderItem missing(InShows("Gone.lsh"));
  EXPECT_FALSE(document->OpenLightShow(missing, {}));
  EXPECT_FALSE(document->OpenLightShow(folder, {}));
  EXPECT_FALSE(document->OpenLightShow(FolderItem(), {}));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(markerClears, clears);
  EXPECT_EQ(markers.size(), 2u);
  EXPECT_EQ(ShownTexts(), (QStringList{"Could not open the lightshow file Gone.lsh.",
                                       "The file is either damaged, missing, or of the wrong format.",
                                       "Could not open the lightshow file Shows.",
                                       "The file is either damaged, missing, or of the wrong format.",
                                       "Could not open the lightshow file.",
                                       "The file is either damaged, missing, or of the wrong format."}));
  ASSERT_TRUE(document->Save(QString()));
  EXPECT_EQ(testsupport::ReadFile(file.Path()), testsupport::ReadFile(Fixture("version6.lsh")));
}

TEST_F(LightShowDocumentTest, NewEmptiesTheShowAndTheNextSaveAsksForAFile) {
  const FolderItem file = CopyOfFixture("version6.lsh");
  ASSERT_TRUE(document->OpenLightShow(file, {}));
  document->NewLightShow();
  EXPECT_TRUE(document->LightEvents.isEmpty());
  EXPECT_TRUE(document->LightEventTimes.empty());
  EXPECT_TRUE(markers.empty());
  EXPECT_FALSE(document->LightShowFileExists);
  EXPECT_EQ(document->CurrentlyOpenedLS, file);  // kept, but no longer the save target

  responder->files.push_back(InShows("Empty"));
  ASSERT_TRUE(document->Save(QStringLiteral("Song")));
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(testsupport::ReadFile(InShows("Empty.lsh")), "Version=6\r");
  EXPECT_EQ(testsupport::ReadFile(file.Path()), testsupport::ReadFile(Fixture("version6.lsh")));

  // An empty light show opens as no events, tied to its file.
  ASSERT_TRUE(document->OpenLightShow(FolderItem(InShows("Empty.lsh")), {}));
  EXPECT_EQ(document->EventCount(), 0);
  EXPECT_TRUE(document->LightShowFileExists);
}

TEST_F(LightShowDocumentTest, ModifiedAndSavedMoveTheMarkAndTheSaveItem) {
  document->WindowModified();
  EXPECT_TRUE(document->WindowNeedsSaving);
  EXPECT_TRUE(modifiedMark);
  EXPECT_TRUE(fileSaveState);
  document->WindowSaved();
  EXPECT_FALSE(document->WindowNeedsSaving);
  EXPECT_FALSE(modifiedMark);
  EXPECT_TRUE(fileSaveState);  // saving alone leaves the menu states
}

}  // namespace
