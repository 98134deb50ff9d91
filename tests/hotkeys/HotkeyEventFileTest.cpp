// Hotkey event files and the library of saved events: reading and writing
// the five lines, listing the events folder, the library's silent load and
// save, and starting a deletion (the editor's dialogs and messages:
// ui/HotkeyEventEditorFileTest).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/PrefsStore.h"
#include "hotkeys/HotkeyEventFile.h"
#include "platform/FolderItem.h"
#include "tests/hotkeys/EventFileFixture.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;
using namespace hotkeyfixture;

namespace {

HotkeyEventFile::Contents ReadFixture(const QString& name) {
  const std::optional<HotkeyEventFile::Contents> contents = HotkeyEventFile::Read(FolderItem(Fixture(name)));
  EXPECT_TRUE(contents.has_value()) << name.toStdString();
  return contents.value_or(HotkeyEventFile::Contents{});
}

}  // namespace

// --- the file ---------------------------------------------------------------

TEST(HotkeyEventFile, WritesExactlyFiveLinesEndedByCrAndReadsThemBack) {
  const FolderItem file(QDir(testsupport::TestHome()).filePath("Next.htk"));
  for (const bool back : {true, false}) {
    SCOPED_TRACE(back ? "Yes" : "No");
    // The colour is the editor's and never goes into the file.
    const HotkeyEventDefinition written = Definition("Keynote", "Show Window", "<command>s<pause>Hello", back, 9);
    ASSERT_TRUE(HotkeyEventFile::Write(file, written));
    const QByteArray bytes = testsupport::ReadFile(file.Path());
    EXPECT_EQ(bytes, QByteArray("QRVNHotkeySequenceV1\rKeynote\rShow Window\r<command>s<pause>Hello\r") +
                         (back ? "Yes\r" : "No\r"));

    // Saving the same definition again gives the same bytes.
    ASSERT_TRUE(HotkeyEventFile::Write(file, written));
    EXPECT_EQ(testsupport::ReadFile(file.Path()), bytes);

    const std::optional<HotkeyEventFile::Contents> contents = HotkeyEventFile::Read(file);
    ASSERT_TRUE(contents);
    EXPECT_TRUE(contents->HeaderMatches());
    HotkeyEventDefinition expected = written;
    expected.SelectedMarkerColor = 0;
    EXPECT_EQ(contents->Values(), expected);
    EXPECT_EQ(contents->OpenedColor(), 0);
  }
}

// What each fixture gives: the header compared without case, line ends of
// any kind, the optional sixth line, and a file that ends early.
TEST(HotkeyEventFile, ReadsEveryFormOfTheFile) {
  const struct {
    const char* file;
    bool header;
    HotkeyEventDefinition values;
    qint32 color;
  } cases[] = {
      {"Next Slide.htk", true, Definition("Keynote", "Show Window", "<right>", true), 0},
      {"Coloured.htk", true, Definition("MainStage", "Concert", "<command>s", false), 7},
      {"Lower Header.htk", true, Definition("Player", "Main", "<f5>", true), 0},
      // Not the header: the line after it is read as the colour ("5 apples").
      {"Not An Event.htk", false, Definition("5 apples", "Player", "<f5>", true), 5},
      {"Header Only.htk", true, Definition("", "", "", false), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const HotkeyEventFile::Contents contents = ReadFixture(c.file);
    EXPECT_EQ(contents.HeaderMatches(), c.header);
    EXPECT_EQ(contents.Values(), c.values);
    EXPECT_EQ(contents.OpenedColor(), c.color);
  }
  EXPECT_FALSE(HotkeyEventFile::Read(FolderItem(Fixture("Gone.htk"))));
}

TEST(HotkeyEventFile, OnlyYesInAnyCaseReturnsAndColoursStayInTheirTable) {
  const struct {
    const char* line5;
    const char* line6;
    bool returns;
    qint32 color;
  } cases[] = {
      {"Yes", "15", true, 15},  {"yes", "3", true, 3},   {"YES", "0", true, 0},   {"No", "16", false, 0},
      {"", "-1", false, 0},     {"Yes ", "12x", false, 12}, {"y", "x", false, 0}, {"true", "", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line5);
    const QString path = testsupport::WriteFile(
        "Event.htk", QByteArray("QRVNHotkeySequenceV1\rApp\rTitle\rKeys\r") + c.line5 + "\r" + c.line6 + "\r");
    const std::optional<HotkeyEventFile::Contents> contents = HotkeyEventFile::Read(FolderItem(path));
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->Values().ReturnWhenDone, c.returns);
    EXPECT_EQ(contents->OpenedColor(), c.color);
  }
}

TEST(HotkeyEventFile, NamesTheFirstValueALineCannotCarry) {
  EXPECT_EQ(HotkeyEventFile::UnusableValue(Definition("App", "Title", "<f1> a,b+c", true)), "");
  EXPECT_EQ(HotkeyEventFile::UnusableValue(Definition("Ap\tp", "Title", "Keys", true)), "application");
  EXPECT_EQ(HotkeyEventFile::UnusableValue(Definition("App", "Ti\rtle", "Keys\n", true)), "window title");
  EXPECT_EQ(HotkeyEventFile::UnusableValue(Definition("App", "Title", "Ke\r\nys", true)), "key text");
}

// --- the library --------------------------------------------------------------

namespace {

class HotkeyLibraryTest : public hotkeyfixture::HotkeyLibraryFixture {};

}  // namespace

TEST_F(HotkeyLibraryTest, ListsTheEventFilesByNameInFolderOrder) {
  QDir().mkpath(InEvents("Folder.htk"));  // a folder is no event
  library.SetupHotkeyList();
  EXPECT_EQ(library.Events,
            (QStringList{"Coloured", "Header Only", "Lower Header", "Next Slide", "Not An Event"}));
  EXPECT_EQ(listRebuilds, 1);

  QDir(folder.Path()).removeRecursively();
  QDir().mkpath(folder.Path());
  library.SetupHotkeyList();
  EXPECT_TRUE(library.Events.isEmpty());
  EXPECT_EQ(HotkeyEventLibrary::EventFile("Next Slide"), FolderItem(InEvents("Next Slide.htk")));
  EXPECT_TRUE(HotkeyEventLibrary::EventFile("../Next Slide").IsNull());
}

// Whether the event is re-saved is decided on the name that is written: a
// file "Fresh" without the extension does not make "Fresh.htk" a re-save.
// Saving over an event asks about the longer name when the dialog gave the
// name without the extension, drops the sixth line, and offers both updates.
// A TAB or line end in a value or in the name would corrupt the event file
// and every sequence row made from it: refused with a message, nothing written.
// A failed write is reported with the name chosen, leaves an existing file
// as it was, and neither rebuilds the list nor offers updates.
TEST_F(HotkeyLibraryTest, DeletingRemembersTheNameBeforeAsking) {
  library.DeleteEvent("Next Slide");
  EXPECT_EQ(library.HotkeyEventsFileName, "Next Slide");
  EXPECT_EQ(deleteQuestions, QStringList{"Next Slide"});
  EXPECT_TRUE(QFile::exists(InEvents("Next Slide.htk")));
}

// Loads and saves say how they went and show nothing.
TEST_F(HotkeyLibraryTest, LoadsAndSavesShowNothing) {
  HotkeyEventDefinition d = Definition("Old", "", "x", false, 9);
  ASSERT_TRUE(library.LoadHotkeyEvent("Coloured", d));
  const HotkeyEventDefinition loaded = d;
  EXPECT_FALSE(library.LoadHotkeyEvent("Gone", d));
  EXPECT_FALSE(library.LoadHotkeyEvent("Folder", d));
  EXPECT_EQ(d, loaded);

  EXPECT_EQ(library.SaveEventTo(FolderItem(InEvents("Fresh.htk")), loaded, false), platform::SaveOutcome::Written());
  EXPECT_EQ(listRebuilds, 1);
  EXPECT_TRUE(timeCodeListUpdates.empty());
  const platform::SaveOutcome failed = library.SaveEventTo(
      FolderItem(QDir(testsupport::TestHome()).filePath("No Such Folder/X.htk")), loaded, true);
  EXPECT_TRUE(failed.IsFailed());
  EXPECT_FALSE(failed.reason.isEmpty());
  EXPECT_EQ(listRebuilds, 1);
  EXPECT_TRUE(timeCodeListUpdates.empty());
}
