// The event a library row prepares for the time line, as the editors whose
// library lists event files read it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <map>

#include "tests/support/windows/ScriptedResponder.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/LibraryEvent.h"

namespace {

// The events the test's "files" hold: a name gives a file, a file its lines.
struct Contents {
  QStringList lines;
  QStringList EventComponent() const { return lines; }
};
const std::map<QString, QStringList> kFiles = {{"Intro", {"1", "2", "7"}}, {"Verse", {"3", "4", "9"}}};

platform::FolderItem EventFile(const QString& name) {
  // The default item carries no name, yet the message expected for this row still says
  // Nameless.ev, so that text has to come from the row and the extension rather than from the
  // file.
  if (name == "Nameless") return platform::FolderItem();
  return platform::FolderItem("/events/" + name + ".ev");
}

QString Extension() { return QStringLiteral(".ev"); }

std::optional<Contents> Read(const platform::FolderItem& file) {
  // Files are looked up by bare name: /events/Intro.ev finds "Intro", while /events/Gone.ev finds
  // nothing and counts as unreadable.
  const auto it = kFiles.find(file.NameWithoutExtension());
  if (it == kFiles.end()) return std::nullopt;
  return Contents{it->second};
}

TEST(LibraryEvent, TheSelectedRowPreparesTheEventItsFileGives) {
  const struct {
    const char* what;
    int row;  // selected in the library, -1 none
    // Follows the row alone, not the read: rows 2 and 3 fail to read and empty the component, yet
    // still expect true.
    bool selected;
    QStringList component;  // afterwards; {"old"} before
    QString told;           // the damaged-file message
  } cases[] = {
      {"a row whose file reads", 0, true, {"1", "2", "7"}, ""},
      {"another row", 1, true, {"3", "4", "9"}, ""},
      {"a file that does not read", 2, true, {}, "Could not open the Test event file Gone.ev."},
      {"a name that gives no file", 3, true, {}, "Could not open the Test event file Nameless.ev."},
      {"no row: the last event read stays", -1, false, {"old"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ListBox library(nullptr, 1);
    for (const char* name : {"Intro", "Verse", "Gone", "Nameless"}) library.AddRow(QString::fromUtf8(name));
    library.SetListIndex(c.row);
    QPushButton add;
    // The button and the track start opposite to the expected state, so a call that leaves either
    // untouched fails the case.
    add.setEnabled(!c.selected);
    timeline::DragCanvas track;
    track.EventIsSelectedForInsertion = !c.selected;
    // A non-empty start tells a cleared component, {}, from one left alone, {"old"}.
    QStringList component{"old"};
    const auto responder = testsupport::ScriptedResponder::Install();
    const timeline::EventFileLibrary files{QStringLiteral("Test"), &Extension, &EventFile,
                                           &timeline::ComponentRead<&Read>};
    timeline::PrepareLibraryEvent(library, &add, &track, files, component);
    EXPECT_EQ(add.isEnabled(), c.selected);
    EXPECT_EQ(track.EventIsSelectedForInsertion, c.selected);
    EXPECT_EQ(component, c.component);
    // A failed size check does not stop the test, so the first message is read only if there is
    // one; otherwise value(0) gives an empty string, matching an empty `told`.
    const QStringList shown = responder->shown.empty() ? QStringList{} : responder->shown[0].texts;
    EXPECT_EQ(responder->shown.size(), c.told.isEmpty() ? 0u : 1u);
    EXPECT_EQ(shown.value(0), c.told);
  }
}

}  // namespace
