// The library panel on a bare window, as every editor builds it: where a
// drop lands, which command a menu caption runs, the arrow keys' nudge, the
// controls it builds and the drag from start to drop.
#include <gtest/gtest.h>

#include <QToolButton>
#include <QtTest/qtestmouse.h>

#include "platform/widgets/Canvas.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/ListBox.h"
#include "platform/PictureRegistry.h"
#include "platform/PointerState.h"
#include "platform/Timer.h"
#include "platform/widgets/Window.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/LibraryPanel.h"
#include "timeline/ui/WaveformCanvas.h"
#include "ui/controls/ColorPatchButton.h"

using timeline::LibraryPanel;
using Target = LibraryPanel::DropTarget;

namespace {

// The track's window as an editor is: a new event's row brings its marker.
struct PlacingHost : timeline::MarkerTrackHost {
  timeline::DragCanvas* track = nullptr;
  int PlaceNewEvent(double time, int colour, bool) override {
    return track->CreateNewEventForChaseRecording(time, colour);
  }
};

// A window with the drop targets of an editor: a time-code list at the
// right, a marker track along the bottom, and the colour of the event a drag
// drops (none: no event to place); what the panel's signals report is logged.
struct PanelWindow : LibraryPanel::Targets {
  platform::Window window;
  QWidget* list = nullptr;
  timeline::DragCanvas* track = nullptr;
  PlacingHost host;
  timeline::WaveformCanvas* canvas = nullptr;
  std::optional<int> eventColour;
  QStringList log;
  std::unique_ptr<LibraryPanel> panel;

  PanelWindow() {
    window.SetContentSize(600, 400);
    list = new QWidget;
    window.PlaceControl(list, QStringLiteral("TimeCodeList"), QRect(400, 0, 200, 200), platform::Anchors::None());
    canvas = new timeline::WaveformCanvas;
    window.PlaceControl(canvas, QStringLiteral("WaveformCanvas1"), QRect(0, 200, 400, 100), platform::Anchors::None());
    track = new timeline::DragCanvas;
    window.PlaceControl(track, QStringLiteral("EventTrack1"), QRect(0, 300, 400, 30), platform::Anchors::None());
    host.track = track;
    track->SetHost(&host);
    panel = std::make_unique<LibraryPanel>(window, *this);
    QObject::connect(panel.get(), &LibraryPanel::nudgeAsked,
                     [this](int direction) { log << QStringLiteral("nudge %1").arg(direction); });
    QObject::connect(panel.get(), &LibraryPanel::droppedOnList,
                     [this](bool replace) { log << (replace ? "list replace" : "list"); });
    QObject::connect(panel.get(), &LibraryPanel::dragTicked, [this] { log << "tick"; });
    QObject::connect(panel.get(), &LibraryPanel::eventNotPlaced, [this] { log << "not placed"; });
    const std::pair<void (LibraryPanel::*)(), const char*> commands[] = {
        {&LibraryPanel::menuAsked, "menu"},       {&LibraryPanel::createAsked, "create"},
        {&LibraryPanel::openAsked, "open"},       {&LibraryPanel::deleteAsked, "delete"},
        {&LibraryPanel::selectionChanged, "change"}, {&LibraryPanel::doubleClicked, "double click"},
    };
    for (const auto& [signal, name] : commands)
      QObject::connect(panel.get(), signal, [this, name] { log << QString::fromLatin1(name); });
    QObject::connect(panel.get(), &LibraryPanel::colourChosen,
                     [this](int index) { log << QStringLiteral("colour %1").arg(index); });
  }
  QWidget* DropList() const override { return list; }
  timeline::DragCanvas* DropTrack() const override { return track; }
  timeline::WaveformCanvas* GuideCanvas() const override { return canvas; }
  QScrollBar* DragScrollBar() const override { return nullptr; }
  std::optional<int> DropColour() const override { return eventColour; }
  void PointerAt(const QPoint& inWindow, bool down) {
    platform::Pointer::Script(window.Content()->mapToGlobal(inWindow), down);
  }
};

}  // namespace

TEST(LibraryPanel, ADropLandsStrictlyInsideTheListFirstThenTheTrack) {
  const QRect list(400, 0, 200, 200), track(0, 300, 400, 30);
  const struct {
    QPoint at;
    bool hasList, hasTrack;
    Target target;
  } cases[] = {
      {{500, 100}, true, true, Target::List},
      {{100, 310}, true, true, Target::Track},
      {{100, 100}, true, true, Target::None},
      {{400, 100}, true, true, Target::None},   // the list's left edge is outside
      {{599, 100}, true, true, Target::List},   // its last column inside
      {{600, 100}, true, true, Target::None},   // one past it
      {{100, 300}, true, true, Target::None},   // the track's top edge
      {{100, 329}, true, true, Target::Track},
      {{500, 100}, false, true, Target::None},  // an editor without a list
      {{100, 310}, true, false, Target::None},  // nor a track
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
    EXPECT_EQ(LibraryPanel::DropTargetAt(c.at, c.hasList ? std::optional<QRect>(list) : std::nullopt,
                                         c.hasTrack ? std::optional<QRect>(track) : std::nullopt),
              c.target);
  }
  // Where the two overlap, the list takes the drop.
  EXPECT_EQ(LibraryPanel::DropTargetAt({450, 150}, list, QRect(300, 100, 300, 100)), Target::List);
}

// The library's menu on a list with a selected row: the item chosen by its
// caption raises its command's signal; a caption the menu does not hold is
// no choice (the menu is dismissed) and raises nothing.
TEST(LibraryPanel, EachCaptionRunsItsLibrarysCommand) {
  const struct {
    const char* noun;
    const char* chosen;
    const char* runs;  // none: nothing runs
  } cases[] = {
      {"Event", "  Open Event", "open"},     {"Event", "  New Event", "create"},
      {"Event", "  Delete Event", "delete"}, {"Scene", "  Open Scene", "open"},
      {"Scene", "  New Scene", "create"},    {"Scene", "  Delete Scene", "delete"},
      {"Scene", "  Open Event", nullptr},    {"Event", "", nullptr},
      {"Event", "New Event", nullptr},
  };
  PanelWindow w;
  platform::ListBox* list =
      w.panel->BuildList(QStringLiteral("ListBox1"), QRect(400, 200, 200, 150), QStringLiteral("Saved Events"));
  list->AddRow(QStringList{QStringLiteral("Blue")});
  list->SetListIndex(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.noun) + ": " + c.chosen);
    const QString chosen = QString::fromLatin1(c.chosen);
    platform::ContextualMenu::SetChooser(
        [&](QMenu& menu) { return platform::ContextualMenu::FindItem(menu, QStringList{chosen}); });
    w.log.clear();
    w.panel->ShowMenu(list, QString::fromLatin1(c.noun));
    platform::ContextualMenu::SetChooser(nullptr);
    EXPECT_EQ(w.log, c.runs ? QStringList{QString::fromLatin1(c.runs)} : QStringList());
  }
}

TEST(LibraryPanel, TheArrowKeysNudgeTheOthersAreTheLists) {
  PanelWindow w;
  const struct {
    int key;
    bool taken;
    const char* logged;
  } cases[] = {{28, true, "nudge -1"}, {29, true, "nudge 1"}, {30, false, nullptr}, {31, false, nullptr},
               {'a', false, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    w.log.clear();
    EXPECT_EQ(w.panel->KeyDown(c.key), c.taken);
    EXPECT_EQ(w.log, c.logged ? QStringList{QString::fromLatin1(c.logged)} : QStringList());
  }
}

TEST(LibraryPanel, BuildsTheListButtonsAndPatchUnderTheirNames) {
  PanelWindow w;
  platform::ListBox* list =
      w.panel->BuildList(QStringLiteral("SavedScenesList"), QRect(400, 200, 200, 150), QStringLiteral("Saved Scenes"));
  EXPECT_EQ(w.window.Control(QStringLiteral("SavedScenesList")), list);
  EXPECT_EQ(list->geometry(), QRect(400, 200, 200, 150));
  EXPECT_EQ(list->Heading(0), QStringLiteral("Saved Scenes"));
  EXPECT_EQ(w.window.AnchorsOf(list).right, true);
  list->AddRow(QStringList{QStringLiteral("Blue")});
  list->AddRow(QStringList{QStringLiteral("Red")});
  w.log.clear();
  // A contextual click on a row selects it and asks for the menu; below the
  // last row it clears the selection and asks nothing.
  list->ContextualClick(1, 0, 0);
  EXPECT_EQ(list->ListIndex(), 1);
  EXPECT_EQ(w.log, (QStringList{"change", "menu"}));
  list->ContextualClick(-1, 0, 0);
  EXPECT_EQ(list->ListIndex(), -1);
  EXPECT_EQ(w.log, (QStringList{"change", "menu", "change"}));
  w.log.clear();
  list->DoubleClick();
  EXPECT_EQ(w.log, QStringList{"double click"});
  // A row's drag is the panel's own: the platform's is refused.
  EXPECT_FALSE(list->DragRow(0));
  EXPECT_TRUE(list->MouseDown(10, 17));   // the heading band is taken
  EXPECT_FALSE(list->MouseDown(10, 18));  // the rows are the list's

  const LibraryPanel::Buttons buttons = w.panel->BuildButtons(QPoint(400, 350), QStringLiteral("SceneActionButton"));
  EXPECT_EQ(w.window.Control(QStringLiteral("AddMIDIEventButton")), buttons.add);
  EXPECT_EQ(w.window.Control(QStringLiteral("SceneActionButton")), buttons.actions);
  EXPECT_EQ(buttons.add->geometry(), QRect(400, 350, 30, 22));
  EXPECT_EQ(buttons.actions->geometry(), QRect(430, 350, 31, 22));
  EXPECT_EQ(buttons.add->toolTip(), QStringLiteral("Create New Event"));
  EXPECT_EQ(buttons.actions->toolTip(), QStringLiteral("Event Actions"));
  w.log.clear();
  buttons.add->click();
  buttons.actions->click();
  EXPECT_EQ(w.log, (QStringList{"create", "menu"}));

  ColorPatchButton* patch = w.panel->BuildColourPatch(QPoint(461, 350));
  EXPECT_EQ(w.window.Control(QStringLiteral("MarkerColorButton")), patch);
  EXPECT_EQ(patch->geometry(), QRect(461, 350, 25, 22));
  EXPECT_EQ(patch->focusPolicy(), Qt::NoFocus);
  w.log.clear();
  patch->MarkerColorChanged(4);
  EXPECT_EQ(w.log, QStringList{"colour 4"});
}

TEST(LibraryPanel, TheDragDropsWhereThePointerIsReleased) {
  const struct {
    const char* name;
    QPoint release;
    bool eventReady;
    QStringList logged;  // after the ticks
    int markers;         // on the track after the drop
  } cases[] = {
      {"on the list", {500, 100}, true, {"tick", "list"}, 0},
      {"on the track", {100, 310}, true, {"tick"}, 1},
      {"on the track, nothing to place", {100, 310}, false, {"tick", "not placed"}, 0},
      {"elsewhere", {100, 100}, true, {"tick"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PanelWindow w;
    LibraryPanel::Drag drag;
    drag.picture = QStringLiteral("LightShowDragImage");
    drag.addPicture = QStringLiteral("LightShowDragImageAdd");
    if (c.eventReady) w.eventColour = 3;
    platform::Canvas* image = w.panel->BuildDrag(QStringLiteral("DragImage"), QRect(8, 8, 37, 37), drag);
    EXPECT_EQ(w.window.Control(QStringLiteral("DragImage")), image);
    EXPECT_TRUE(image->isHidden());

    w.PointerAt({50, 50}, true);
    EXPECT_FALSE(w.panel->StartDrag());  // the platform's own drag is refused
    EXPECT_FALSE(image->isHidden());
    EXPECT_EQ(w.panel->DragTimer()->Mode(), platform::Timer::ModeMultiple);
    EXPECT_EQ(w.panel->DragTimer()->Period(), 10);
    // Held over the target: the picture with the plus sign.
    w.PointerAt(c.release, true);
    w.panel->DragTimer()->Fire();
    const bool overTarget =
        LibraryPanel::DropTargetAt(c.release, w.list->geometry(), w.track->geometry()) != Target::None;
    EXPECT_EQ(w.panel->DragPictureName(), overTarget ? drag.addPicture : drag.picture);
    EXPECT_EQ(w.panel->DragTimer()->Mode(), platform::Timer::ModeMultiple);
    w.log.clear();
    w.PointerAt(c.release, false);
    w.panel->DragTimer()->Fire();
    EXPECT_EQ(w.log, c.logged);
    EXPECT_EQ(w.track->MarkerCount(), c.markers);
    if (c.markers) {
      EXPECT_EQ(w.track->Markers().back().FillColorNumber, 3);
    }
    EXPECT_TRUE(image->isHidden());
    EXPECT_EQ(w.panel->DragTimer()->Mode(), platform::Timer::ModeOff);
    platform::Pointer::Unscript();
  }
}
