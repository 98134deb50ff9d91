// The event a library row prepares for the time line, as the editors whose
// library lists event files read it.
#include "timeline/ui/LibraryEvent.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <map>

#include "timeline/ui/DragCanvas.h"

namespace {

// The events the test's "files" hold: a name gives a file, a file its lines.
struct Contents {
  QStringList lines;
  QStringList EventComponent() const { return lines; }
};
const std::map<QString, QStringList> kFiles = {{"Intro", {"1", "2", "7"}}, {"Verse", {"3", "4", "9"}}};

platform::FolderItem EventFile(const QString& name) {
  if (name == "Nameless") return platform::FolderItem();
  return platform::FolderItem("/events/" + name + ".ev");
}

std::optional<Contents> Read(const platform::FolderItem& file) {
  const auto it = kFiles.find(file.NameWithoutExtension());
  if (it == kFiles.end()) return std::nullopt;
  return Contents{it->second};
}

TEST(LibraryEvent, TheSelectedRowPreparesTheEventItsFileGives) {
  const struct {
    const char* what;
    int row;  // selected in the library, -1 none
    bool selected;
    QStringList component;  // afterwards; {"old"} before
    int toldNotRead;
  } cases[] = {
      {"a row whose file reads", 0, true, {"1", "2", "7"}, 0},
      {"another row", 1, true, {"3", "4", "9"}, 0},
      {"a file that does not read", 2, true, {}, 1},
      {"a name that gives no file", 3, true, {}, 1},
      {"no row: the last event read stays", -1, false, {"old"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ListBox library(nullptr, 1);
    for (const char* name : {"Intro", "Verse", "Gone", "Nameless"}) library.AddRow(QString::fromUtf8(name));
    library.SetListIndex(c.row);
    QPushButton add;
    add.setEnabled(!c.selected);
    timeline::DragCanvas track;
    track.EventIsSelectedForInsertion = !c.selected;
    QStringList component{"old"};
    int told = 0;
    timeline::PrepareLibraryEvent(library, &add, &track, &EventFile, &Read, component, [&] { ++told; });
    EXPECT_EQ(add.isEnabled(), c.selected);
    EXPECT_EQ(track.EventIsSelectedForInsertion, c.selected);
    EXPECT_EQ(component, c.component);
    EXPECT_EQ(told, c.toldNotRead);
  }
}

}  // namespace
