#include "timeline/ui/EditorLayout.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include "platform/Canvas.h"
#include "platform/ListBox.h"
#include "platform/Window.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/LibraryPanel.h"
#include "timeline/ui/LyricsPane.h"
#include "timeline/ui/TimelineEditorWindow.h"
#include "ui/controls/ColorPatchButton.h"
#include "ui/controls/SkinnedButtons.h"

namespace timeline {

void DrawWithNothingBeneath(QScrollBar& bar) {
  if (bar.style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
    bar.setAttribute(Qt::WA_OpaquePaintEvent);
}

platform::Canvas* PlaceToolbarBar(platform::Window& window, const QString& name, const QRect& place,
                                  const platform::Anchors& anchors, bool leftCap) {
  auto* bar = new platform::Canvas;
  bar->Paint = [bar, leftCap](QPainter& g) { LyricsPane::PaintToolbarBar(g, bar->width(), bar->height(), leftCap); };
  window.PlaceControl(bar, name, place, anchors);
  return bar;
}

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
  traits.startupControls = StartupControls(layout);
  return {std::move(traits), std::move(layout)};
}

void EditorControls::BuildControls(TimelineEditorWindow& window, const EditorLayout& layout,
                                   EditorControlHooks hooks) {
  using platform::Anchors;
  if (!layout.lyricsPane.isEmpty()) window.LyricsPart().Place(layout.lyricsPane, layout.timeBar, layout.timeBarName);

  const SongView::Controls view = window.SongPart().Build(layout.song, &window.MarkerLink());
  WaveformCanvas1 = view.canvas;
  EventTrack1 = view.track;
  PlayButton = view.play;
  ScrollBar1 = view.scroll;
  ZoomButton1 = view.zoom;

  const EditorLayout::List& list = layout.list;
  ListBox2 = window.TimeCodeView().Build(window, list.name, list.place, window.Rows()->Schema().columnCount,
                                         list.heading, list.widths);
  ListBox2->setFocusPolicy(list.focus);
  DrawWithNothingBeneath(*ListBox2->View()->verticalScrollBar());
  window.TimeCodeView().Wire({std::move(hooks.currentRow), list.againOnEdit, list.contextualSelect, hooks.listMenu});
  if (hooks.drop) {
    // Text dropped on the list places the current event; the text is not used.
    ListBox2->SetAcceptTextDrop(true);
    ListBox2->DropObject = [drop = std::move(hooks.drop)](const QString&, int) { drop(); };
  }
  const TimeCodeListView::Buttons listButtons =
      TimeCodeListView::BuildButtons(window, list.buttons, std::move(hooks.add), std::move(hooks.listMenu));
  AddToTimeCodeListButton = listButtons.add;
  TimeCodeListActionButton = listButtons.actions;
  if (!list.bar.isEmpty())
    MIDIEdiorToolbarFiller11 =
        PlaceToolbarBar(window, QStringLiteral("MIDIEdiorToolbarFiller11"), list.bar, Anchors::RightBottom(), true);

  LibraryPanel& panel = window.LibraryPart();
  const EditorLayout::Library& library = layout.library;
  if (layout.HasLibrary()) {
    ListBox1 = panel.BuildList(library.name, library.place, library.heading, hooks.libraryMenu);
    ListBox1->setFocusPolicy(library.focus);
    ListBox1->Change = std::move(hooks.libraryChange);
    ListBox1->DoubleClick = std::move(hooks.libraryDoubleClick);
    ListBox1->DragRow = [&panel](int) { return panel.StartDrag(); };
    const LibraryPanel::Buttons buttons =
        panel.BuildButtons(library.buttons, library.actionsName, std::move(hooks.create), std::move(hooks.libraryMenu));
    AddMIDIEventButton = buttons.add;
    MIDIEventActionButton = buttons.actions;
  }
  if (!hooks.colourChanged) hooks.colourChanged = [&window](int index) { window.SelectedMarkerColor = index; };
  MarkerColorButton = panel.BuildColourPatch(layout.colourPatch, std::move(hooks.colourChanged));
  if (!layout.HasLibrary()) return;
  MIDIEdiorToolbarFiller1 =
      PlaceToolbarBar(window, QStringLiteral("MIDIEdiorToolbarFiller1"), library.bar, Anchors::RightBottom(), true);

  // Hidden outside the content until a library drag shows it.
  LibraryPanel::Drag drag;
  drag.picture = library.dragPicture;
  drag.addPicture = library.dragPicture + QStringLiteral("Add");
  drag.eventColour = std::move(hooks.eventColour);
  drag.notPlaced = std::move(hooks.notPlaced);
  DragImage = panel.BuildDrag(library.dragName, library.drag, std::move(drag));
}

}  // namespace timeline
