/*
 * Turns an editor kind's layout, which is plain rectangles, names and flags, into the controls of
 * its window. MakeKind pairs the traits with start-up rules derived from the same layout, and
 * BuildControls later has the window's parts (song, list, library, lyrics) make their controls and
 * keeps the pointers they return. Both steps branch on HasLibrary, so the rules and the controls
 * stay in agreement. The window's rows must exist before BuildControls runs, as the list takes its
 * column count from their schema.
 */
#include "timeline/ui/EditorLayout.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/Window.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/LibraryPanel.h"
#include "timeline/ui/LyricsPane.h"
#include "timeline/ui/TimelineEditorWindow.h"
#include "ui/controls/ColorPatchButton.h"
#include "ui/controls/SkinnedButtons.h"

namespace timeline {

void DrawWithNothingBeneath(QScrollBar& bar) {
  // WA_OpaquePaintEvent promises Qt that the widget paints all its pixels, so nothing is drawn
  // under it first. The promise is made for Fusion alone; under a style that leaves gaps, old
  // pixels would show through. The style is looked at once, at this call.
  if (bar.style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
    bar.setAttribute(Qt::WA_OpaquePaintEvent);
}

platform::Canvas* PlaceToolbarBar(platform::Window& window, const QString& name, const QRect& place,
                                  const platform::Anchors& anchors, bool leftCap) {
  auto* bar = new platform::Canvas;
  // The size is read at each paint, not captured, so the bar is drawn at its current width after
  // its anchors stretch or move it.
  bar->Paint = [bar, leftCap](QPainter& g) { LyricsPane::PaintToolbarBar(g, bar->width(), bar->height(), leftCap); };
  window.PlaceControl(bar, name, place, anchors);
  return bar;
}

// The rules name controls by string, so a name changed where a control is built must change here
// too. A layout with a library yields eleven entries, one without yields eight.
std::vector<TimelineEditor::StartupControl> StartupControls(const EditorLayout& layout) {
  using TimelineEditor::EnableRule;
  const bool library = layout.HasLibrary();
  std::vector<TimelineEditor::StartupControl> controls;
  if (library) controls.push_back({layout.library.name, EnableRule::Always});
  controls.push_back({layout.list.name, EnableRule::Always});
  // Without a library the add button places the editor's own event at once.
  controls.push_back({QStringLiteral("AddToTimeCodeListButton"),
                      library ? EnableRule::WhenLibraryEventSelected : EnableRule::Always});
  controls.push_back({QStringLiteral("TimeCodeListActionButton"), EnableRule::Always});
  if (library) {
    controls.push_back({QStringLiteral("AddMIDIEventButton"), EnableRule::Always});
    controls.push_back({layout.library.actionsName, EnableRule::Always});
  }
  controls.insert(controls.end(), {
                                      {QStringLiteral("MarkerColorButton"), EnableRule::Always},
                                      {QStringLiteral("EventTrack1"), EnableRule::Always},
                                      {QStringLiteral("PlayButton"), EnableRule::Always},
                                      {QStringLiteral("ScrollBar1"), EnableRule::WhenPictureAndZoomed},
                                      {QStringLiteral("ZoomButton1"), EnableRule::WhenPicture},
                                  });
  return controls;
}

EditorKind MakeKind(EditorTraits traits, EditorLayout layout) {
  // Must come before the return, which moves the layout away. Any start-up rules already in the
  // traits are replaced.
  traits.startupControls = StartupControls(layout);
  return {std::move(traits), std::move(layout)};
}

void EditorControls::BuildControls(TimelineEditorWindow& window, const EditorLayout& layout) {
  using platform::Anchors;
  // An empty pane rectangle skips the time bar as well, since both are placed by this one call.
  if (!layout.lyricsPane.isEmpty()) window.LyricsPart().Place(layout.lyricsPane, layout.timeBar, layout.timeBarName);

  const SongView::Controls view = window.SongPart().Build(layout.song, &window.MarkerLink());
  WaveformCanvas1 = view.canvas;
  EventTrack1 = view.track;
  PlayButton = view.play;
  ScrollBar1 = view.scroll;
  ZoomButton1 = view.zoom;
  // The track exists only once the song part is built, so this cannot move above that call.
  window.ViewsPart().SetTrack(EventTrack1);

  const EditorLayout::List& list = layout.list;
  TimeCodeListView& listView = window.TimeCodeView();
  TimeCodeList = listView.Build(window, list.name, list.place, window.Rows()->Schema().columnCount, list.heading,
                                list.widths);
  TimeCodeList->setFocusPolicy(list.focus);
  DrawWithNothingBeneath(*TimeCodeList->View()->verticalScrollBar());
  listView.Wire({list.againOnEdit, list.contextualSelect, list.takesTextDrop});
  const TimeCodeListView::Buttons listButtons = listView.BuildButtons(window, list.buttons);
  AddToTimeCodeListButton = listButtons.add;
  TimeCodeListActionButton = listButtons.actions;
  if (!list.bar.isEmpty())
    TimeCodeListBar =
        PlaceToolbarBar(window, QStringLiteral("MIDIEdiorToolbarFiller11"), list.bar, Anchors::RightBottom(), true);

  LibraryPanel& panel = window.LibraryPart();
  const EditorLayout::Library& library = layout.library;
  if (layout.HasLibrary()) {
    LibraryList = panel.BuildList(library.name, library.place, library.heading);
    LibraryList->setFocusPolicy(library.focus);
    const LibraryPanel::Buttons buttons = panel.BuildButtons(library.buttons, library.actionsName);
    CreateEventButton = buttons.add;
    LibraryActionButton = buttons.actions;
  }
  // Built by the library panel, yet needed by every kind, so it stands before the return for
  // layouts with no library.
  MarkerColorButton = panel.BuildColourPatch(layout.colourPatch);
  if (!layout.HasLibrary()) return;
  LibraryBar =
      PlaceToolbarBar(window, QStringLiteral("MIDIEdiorToolbarFiller1"), library.bar, Anchors::RightBottom(), true);

  // Hidden outside the content until a library drag shows it.
  LibraryPanel::Drag drag;
  drag.picture = library.dragPicture;
  // The second picture's name is derived from the first: "MIDIDragImage" gives "MIDIDragImageAdd",
  // so a new drag picture needs a partner named that way.
  drag.addPicture = library.dragPicture + QStringLiteral("Add");
  DragImage = panel.BuildDrag(library.dragName, library.drag, std::move(drag));
}

}  // namespace timeline
