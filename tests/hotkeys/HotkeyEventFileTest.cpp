// Hotkey event files and the library of saved events: reading and writing
// the five lines, listing the events folder, and the library's silent load
// and save (the editor's dialogs and messages: ui/HotkeyEventEditorFileTest;
// the deletion's question: ui/HotkeyEventEditTest).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/PrefsStore.h"
#include "hotkeys/HotkeyEventFile.h"
#include "hotkeys/HotkeyEventUpdate.h"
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

  QDir(folder.Path()).removeRecursively();
  QDir().mkpath(folder.Path());
  library.SetupHotkeyList();
  EXPECT_TRUE(library.Events.isEmpty());
  EXPECT_EQ(HotkeyEventLibrary::EventFile("Next Slide"), FolderItem(InEvents("Next Slide.htk")));
  EXPECT_TRUE(HotkeyEventLibrary::EventFile("../Next Slide").IsNull());
}

// Loads and saves say how they went and show nothing.
TEST_F(HotkeyLibraryTest, LoadsAndSavesShowNothing) {
  HotkeyEventDefinition d = Definition("Old", "", "x", false, 9);
  ASSERT_TRUE(library.LoadHotkeyEvent("Coloured", d));
  const HotkeyEventDefinition loaded = d;
  EXPECT_FALSE(library.LoadHotkeyEvent("Gone", d));
  EXPECT_FALSE(library.LoadHotkeyEvent("Folder", d));
  EXPECT_EQ(d, loaded);

  // A written save says what the editor does next (it rebuilds the list:
  // the library's rows stay as they were); a first save is no re-save.
  library.SetupHotkeyList();
  const QStringList listed = library.Events;
  const timeline::SavedEvent fresh = library.SaveEventTo(FolderItem(InEvents("Fresh.htk")), loaded, false);
  EXPECT_EQ(fresh.outcome, platform::SaveOutcome::Written());
  EXPECT_EQ(fresh.file, FolderItem(InEvents("Fresh.htk")));
  EXPECT_FALSE(fresh.replaced);
  EXPECT_EQ(fresh.eventRow, HotkeyEventUpdate::CreateEventArray("Fresh.htk", loaded));
  EXPECT_EQ(library.Events, listed);
  // A failed write gives the reason and nothing to act on, re-save or not.
  const timeline::SavedEvent failed = library.SaveEventTo(
      FolderItem(QDir(testsupport::TestHome()).filePath("No Such Folder/X.htk")), loaded, true);
  EXPECT_TRUE(failed.outcome.IsFailed());
  EXPECT_FALSE(failed.outcome.reason.isEmpty());
  EXPECT_TRUE(failed.file.IsNull());
  EXPECT_FALSE(failed.replaced);
  EXPECT_FALSE(failed.eventRow);
}
