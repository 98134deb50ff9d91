// The menus part of the editors' frame on a bare window, without an editor:
// which menu commands the window answers by its table, where each goes (the
// window's commands on its rows, the main window's, the window's closing),
// and the time-code list's pop-up menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/Window.h"
#include "tests/support/timeline/TestRowsDocument.h"
#include "tests/support/timeline/TestSchemas.h"
#include "tests/timeline/TimelineTestRows.h"
#include "timeline/EditorMenus.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DocumentBinding.h"
#include "timeline/ui/EditorHost.h"
#include "timeline/ui/FrameMenus.h"
#include "timeline/ui/MarkerTrackLink.h"
#include "timeline/ui/SongView.h"

using timeline::FrameMenus;

namespace {

// The main window's commands, logged; `answer` is what a shared command returns.
struct LoggedCommands : timeline::EditorCommands {
  QStringList& log;
  bool answer = true;
  explicit LoggedCommands(QStringList& into) : log(into) {}
  bool MainWindowCommand(const QString& name, int index) override {
    log << QStringLiteral("main %1 %2").arg(name).arg(index);
    return answer;
  }
  void StopMainTimers() override { log << "stop"; }
  void ResumeShowLoop() override { log << "resume"; }
  void AddToWindowMenu(QWidget*) override { log << "listed"; }
  void RemoveFromWindowMenu(QWidget*) override { log << "unlisted"; }
  void NewDeviceFile(int width) override { log << QStringLiteral("new device %1").arg(width); }
  void OpenDeviceFile(int width) override { log << QStringLiteral("open device %1").arg(width); }
  void OpenMIDITrackTool() override { log << "track tool"; }
};

// An editor with documents of its own (a recent list) that shares Preferences
// with the main window; one whose documents are not its own; none.
const TimelineEditor::MenuTable& WithDocuments() {
  static const TimelineEditor::MenuTable table = {{}, {}, QStringLiteral("RecentTestDocument"), {"EditPreferences"}};
  return table;
}
const TimelineEditor::MenuTable& WithoutDocuments() {
  static const TimelineEditor::MenuTable table = {{}, {}, QString(), {"EditPreferences"}};
  return table;
}

// A window 600 wide whose rows (E0-E2 at 10, 20 and 30 s) a binding keeps,
// with the marker link's clipboard, and the menus of `table`; the window's
// commands on its rows and the main window's are logged.
struct MenuWindow : FrameMenus::Facts, timeline::MarkerTrackLink::Owner {
  platform::Window window;
  QStringList log;
  LoggedCommands commands{log};
  double position = 12.3456;
  std::unique_ptr<timeline::DocumentBinding> binding;
  std::unique_ptr<timeline::SongView> song;
  std::unique_ptr<timeline::MarkerTrackLink> link;
  std::unique_ptr<FrameMenus> menus;

  explicit MenuWindow(const TimelineEditor::MenuTable* table, bool withCommands = true) {
    window.SetContentSize(600, 400);
    timeline::BindingHost host;
    host.window = &window;
    binding = std::make_unique<timeline::DocumentBinding>(std::move(host));
    std::vector<timeline::Row> cells;
    for (int i = 0; i < 3; ++i)
      cells.push_back(
          timeline::test::MakeRow(timeline::test::FineTolerances(), QStringLiteral("E%1").arg(i), 10.0 * (i + 1)));
    timeline::test::BindTestRows(*binding, timeline::test::FineTolerances()).Load(std::move(cells));
    song = std::make_unique<timeline::SongView>(window);
    link = std::make_unique<timeline::MarkerTrackLink>(window, *song,
                                                       static_cast<timeline::MarkerTrackLink::Owner&>(*this));
    menus = std::make_unique<FrameMenus>(window, table, *binding, *this->link, withCommands ? &commands : nullptr,
                                         *this);
    FrameMenus* m = menus.get();
    QObject::connect(m, &FrameMenus::addAsked, [this](bool replace) { log << (replace ? "add replacing" : "add"); });
    QObject::connect(m, &FrameMenus::cutAsked, [this] { log << "cut"; });
    QObject::connect(m, &FrameMenus::copyAsked, [this] { log << "copy"; });
    QObject::connect(m, &FrameMenus::removeAsked, [this] { log << "remove"; });
    QObject::connect(m, &FrameMenus::pasteAsked, [this](double time) { log << QStringLiteral("paste %1").arg(time); });
    QObject::connect(m, &FrameMenus::trackRedrawAsked, [this] { log << "redraw"; });
  }
  bool WaveBuilding() const override { return false; }
  bool RowsSelected() const override { return binding->Rows()->ListIndex() >= 0; }
  double PlayheadPosition() const override { return position; }
  // The track's link reaches the rows; no event is placed from the menus.
  timeline::TimelineRows* MarkerRows() const override { return binding->Rows(); }
  bool HasEventList() const override { return true; }
  int PlaceMarkerEvent(double, int, bool) override {
    log << "place";
    return -1;
  }
};

}  // namespace

// The File commands over documents and the Edit commands over the markers
// are answered only by an editor with documents of its own (the lyrics
// editor answers them itself); Quit and All Notes Off by every editor; the
// main window's shared commands as the table names them. The commands an
// editor forwards to other windows' sides (the device files, Remove
// Instruments) are the editor's own, not the frame's.
TEST(FrameMenus, TheWindowAnswersTheCommandsItsTableGives) {
  const QStringList documentItems = {"FileSave",        "FileSavePlaylistAs\u2026", "FileOpen", "OpenRecentMenu",
                                     "FileNewPlaylist", "EditCut",                  "EditCopy", "EditPaste",
                                     "EditClear"};
  const QStringList everyEditorsItems = {"FileQuit", "MIDISendAllNotesOff", "LightsNewDeviceFile",
                                         "LightsOpenDeviceFile", "MIDIRemoveInstruments"};
  const struct {
    const char* name;
    const TimelineEditor::MenuTable* table;
    bool documents, shared;
  } cases[] = {
      {"with documents", &WithDocuments(), true, true},
      {"without documents", &WithoutDocuments(), false, true},
      {"no table", nullptr, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MenuWindow w(c.table);
    for (const QString& item : documentItems) EXPECT_EQ(w.window.HasMenuHandler(item), c.documents) << item.toStdString();
    for (const QString& item : everyEditorsItems) EXPECT_TRUE(w.window.HasMenuHandler(item)) << item.toStdString();
    EXPECT_EQ(w.window.HasMenuHandler(QStringLiteral("EditPreferences")), c.shared);
    EXPECT_FALSE(w.window.HasMenuHandler(QStringLiteral("EditUndo")));
  }
}

// The Edit items run the window's commands on its rows; a paste lands at the
// song player's position to the millisecond.
TEST(FrameMenus, TheEditItemsRunTheWindowsCommandsAndPasteAtThePlayhead) {
  const struct {
    const char* item;
    QString logged;
  } cases[] = {
      {"EditCut", QStringLiteral("cut")},
      {"EditCopy", QStringLiteral("copy")},
      {"EditPaste", QStringLiteral("paste 12.346")},
      {"EditClear", QStringLiteral("remove")},
  };
  MenuWindow w(&WithDocuments());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    w.log.clear();
    EXPECT_TRUE(w.window.HandleMenuCommand(QString::fromUtf8(c.item), 0));
    EXPECT_EQ(w.log, QStringList{c.logged});
  }
}

// The shared commands run the main window's (its answer is the item's);
// without the main window's commands nothing runs; Quit closes the window.
TEST(FrameMenus, TheSharedCommandsGoToTheMainWindowAndQuitCloses) {
  MenuWindow w(&WithDocuments());
  EXPECT_TRUE(w.window.HandleMenuCommand(QStringLiteral("EditPreferences"), 2));
  w.commands.answer = false;
  EXPECT_FALSE(w.window.HandleMenuCommand(QStringLiteral("EditPreferences"), 0));
  EXPECT_EQ(w.log, (QStringList{"main EditPreferences 2", "main EditPreferences 0"}));

  MenuWindow bare(&WithDocuments(), false);
  EXPECT_FALSE(bare.window.HandleMenuCommand(QStringLiteral("EditPreferences"), 0));
  EXPECT_TRUE(bare.log.isEmpty());

  w.window.show();
  ASSERT_TRUE(w.window.isVisible());
  EXPECT_TRUE(w.window.HandleMenuCommand(QStringLiteral("FileQuit"), 0));
  EXPECT_FALSE(w.window.isVisible());
}

// The list's menu offers what the rows and the clipboard allow, with the
// track redrawn around it, and runs what is chosen: the library's event
// (replacing with Command held), Cut, Copy, Paste at the playhead to the
// millisecond, Delete; dismissed, nothing runs.
TEST(FrameMenus, TheListsMenuRunsTheChosenCommand) {
  const struct {
    const char* name;
    bool rowSelected, copied, librarySelected;
    QString choose;
    QStringList offered;
    QString logged;  // empty: nothing ran
  } cases[] = {
      {"nothing to offer", false, false, false, QString(), {}, QString()},
      {"add", false, false, true, "  Add Event", {"  Add Event"}, "add"},
      {"cut", true, false, false, "  Cut", {"  Cut", "  Copy", "  Delete"}, "cut"},
      {"copy", true, false, true, "  Copy", {"  Add Event", "  Cut", "  Copy", "  Delete"}, "copy"},
      {"delete", true, true, false, "  Delete", {"  Cut", "  Copy", "  Paste", "  Delete"}, "remove"},
      {"paste", false, true, false, "  Paste", {"  Paste"}, "paste 12.346"},
      {"dismissed", true, true, true, QString(), {"  Add Event", "  Cut", "  Copy", "  Paste", "  Delete"}, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MenuWindow w(&WithDocuments());
    timeline::TimelineRows& rows = *w.binding->Rows();
    if (c.copied) {
      rows.SelectOnly(0);
      w.link->Copy();
    }
    rows.SelectOnly(c.rowSelected ? 1 : -1);
    QStringList offered;
    platform::ContextualMenu::SetChooser([&](QMenu& menu) -> QAction* {
      QAction* chosen = nullptr;
      for (QAction* a : menu.actions()) {
        offered << a->text();
        if (a->text() == c.choose) chosen = a;
      }
      return chosen;
    });
    w.log.clear();
    w.menus->ShowEventListMenu(QStringLiteral("  Add Event"), c.librarySelected);
    platform::ContextualMenu::SetChooser(nullptr);
    EXPECT_EQ(offered, c.offered);
    QStringList expected{"redraw", "redraw"};
    if (!c.logged.isEmpty()) expected << c.logged;
    EXPECT_EQ(w.log, expected);
  }
}
