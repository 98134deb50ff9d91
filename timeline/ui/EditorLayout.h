#pragma once
// The controls of the frame's parts that every timeline editor shows (the
// song's view, the time-code list and its buttons, the library with its
// buttons and drag picture, the marker colour patch and the toolbar bars
// beside them) and where an editor kind puts them. An editor's layout of
// them is a table (EditorLayout, with its traits in EditorKind); one builder
// reads it and fills the controls, which the editor inherits, so that
// `editor->WaveformCanvas1` reaches them. The editor builds its own panel
// after them.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include "timeline/ui/DocumentBinding.h"
#include "timeline/ui/EditorTraits.h"
#include "timeline/ui/LibraryPanel.h"
#include "timeline/ui/RowViews.h"
#include "timeline/ui/SongView.h"
#include "timeline/ui/TimeCodeListView.h"

class ActButton;
class ColorPatchButton;
class QScrollBar;
class QToolButton;
class TimelineEditorWindow;
class UtilityButton;
namespace platform {
class Canvas;
class ListBox;
class Window;
struct Anchors;
}  // namespace platform

namespace timeline {

class DragCanvas;
class WaveformCanvas;
class ZoomButton;

// Where an editor kind places its parts' controls, at its design size.
struct EditorLayout {
  // The lyrics pane and the time bar under the song; no pane: the editor
  // places a field of its own.
  QRect lyricsPane{}, timeBar{};
  QString timeBarName = QStringLiteral("MIDIEdiorToolbarFiller");
  SongView::Places song{};
  // The time-code list (its columns are the rows' schema's), its buttons and
  // the bar right of them (none when empty).
  struct List {
    QString name;
    QRect place;
    QString heading, widths;
    Qt::FocusPolicy focus = Qt::NoFocus;
    // TimeCodeListView::Wiring's: the current row handled again after an
    // edit, and what a contextual click below the rows selects.
    bool againOnEdit = true;
    TimeCodeListView::ContextualSelect contextualSelect = TimeCodeListView::ContextualSelect::ClearsBelowRows;
    QPoint buttons;
    QRect bar;
    // Text dropped on the list places the current event (TimeCodeListView::textDropped).
    bool takesTextDrop = false;
  } list{};
  // The library (none without a name): its list, its buttons (the actions
  // button named by the editor), the bar right of the colour patch and the
  // drag's picture control (its pictures `dragPicture` and that name with "Add").
  struct Library {
    QString name;
    QRect place;
    QString heading, actionsName;
    Qt::FocusPolicy focus = Qt::NoFocus;
    QPoint buttons;
    QRect bar;
    QString dragName;
    QRect drag;
    QString dragPicture;
  } library{};
  QPoint colourPatch{};
  bool HasLibrary() const { return !library.name.isEmpty(); }
};

// An editor kind: its traits (the start-up rules of its parts' controls
// first in the list, the editor appends its own panel's) and its layout.
struct EditorKind {
  EditorTraits traits;
  EditorLayout layout;
};
// A kind of these traits and this layout, the layout's start-up rules set
// first in the traits' list. Each editor makes its own in its folder.
EditorKind MakeKind(EditorTraits traits, EditorLayout layout);
// The start-up rules of the controls a layout places, in disabling order.
std::vector<TimelineEditor::StartupControl> StartupControls(const EditorLayout& layout);

// The editor's handlers of its parts' reports, each named by the editor
// (none: that report is not the editor's); ConnectPartHandlers connects them,
// the one way an editor wires them.
template <class Editor>
struct PartHandlers {
  // The rows-edited notification (RowViews::rowsEdited).
  void (Editor::*rowsEdited)(const Edit&) = nullptr;
  // The time-code list's (TimeCodeListView's).
  void (Editor::*listRowChanged)() = nullptr;
  void (Editor::*listMenu)() = nullptr;
  void (Editor::*listAdd)() = nullptr;
  void (Editor::*listTextDropped)() = nullptr;
  // The library's (LibraryPanel's), its colour patch's among them.
  void (Editor::*libraryMenu)() = nullptr;
  void (Editor::*libraryCreate)() = nullptr;
  void (Editor::*libraryOpen)() = nullptr;
  void (Editor::*libraryDelete)() = nullptr;
  void (Editor::*librarySelectionChanged)() = nullptr;
  void (Editor::*libraryDoubleClicked)() = nullptr;
  void (Editor::*colourChosen)(int) = nullptr;
  // The document binding's (DocumentBinding's): after an open or New, and after New last.
  void (Editor::*documentReplaced)() = nullptr;
  void (Editor::*documentCleared)() = nullptr;
};

template <class Editor>
void ConnectPartHandlers(Editor& e, const PartHandlers<Editor>& h) {
  const auto hook = [&e](auto* part, auto signal, auto handler) {
    if (handler) QObject::connect(part, signal, &e, handler);
  };
  hook(&e.ViewsPart(), &RowViews::rowsEdited, h.rowsEdited);
  TimeCodeListView* list = &e.TimeCodeView();
  hook(list, &TimeCodeListView::currentRowChanged, h.listRowChanged);
  hook(list, &TimeCodeListView::menuAsked, h.listMenu);
  hook(list, &TimeCodeListView::addClicked, h.listAdd);
  hook(list, &TimeCodeListView::textDropped, h.listTextDropped);
  LibraryPanel* library = &e.LibraryPart();
  hook(library, &LibraryPanel::menuAsked, h.libraryMenu);
  hook(library, &LibraryPanel::createAsked, h.libraryCreate);
  hook(library, &LibraryPanel::openAsked, h.libraryOpen);
  hook(library, &LibraryPanel::deleteAsked, h.libraryDelete);
  hook(library, &LibraryPanel::selectionChanged, h.librarySelectionChanged);
  hook(library, &LibraryPanel::doubleClicked, h.libraryDoubleClicked);
  hook(library, &LibraryPanel::colourChosen, h.colourChosen);
  DocumentBinding* binding = &e.Binding();
  hook(binding, &DocumentBinding::documentReplaced, h.documentReplaced);
  hook(binding, &DocumentBinding::documentCleared, h.documentCleared);
}

// The parts' controls of an editor, one member each; a control's object name
// (what stored frames and tests look up) is the one the editor's layout gives
// it. None until BuildControls; the library's stay none without a library.
struct EditorControls {
  // The song's view.
  WaveformCanvas* WaveformCanvas1 = nullptr;
  DragCanvas* EventTrack1 = nullptr;
  QToolButton* PlayButton = nullptr;
  QScrollBar* ScrollBar1 = nullptr;
  ZoomButton* ZoomButton1 = nullptr;
  // The time-code list, its two buttons and the bar beside them.
  platform::ListBox* TimeCodeList = nullptr;
  UtilityButton* AddToTimeCodeListButton = nullptr;
  ActButton* TimeCodeListActionButton = nullptr;
  platform::Canvas* TimeCodeListBar = nullptr;
  // The library, its two buttons, the bar beside them and the drag's picture.
  platform::ListBox* LibraryList = nullptr;
  QToolButton* CreateEventButton = nullptr;
  QToolButton* LibraryActionButton = nullptr;
  platform::Canvas* LibraryBar = nullptr;
  platform::Canvas* DragImage = nullptr;
  // The colour of new event markers; starts at marker colour 0.
  ColorPatchButton* MarkerColorButton = nullptr;

  // Builds the controls `layout` places in `window`, in this order: the
  // lyrics pane, the song's view, the list and its buttons and bar, the
  // library and its buttons, the colour patch, the library's bar and the
  // drag's picture. The window's rows are bound before (the list has the
  // schema's columns). What the controls report comes as the parts'
  // signals (TimeCodeListView's, LibraryPanel's), which the editor connects.
  void BuildControls(TimelineEditorWindow& window, const EditorLayout& layout);
};

// Marks a scroll bar that its style draws whole (the Fusion style's is
// drawn to every pixel) as covering itself: drawn again, as at every row an
// edit adds, it is drawn without the window and frames beneath it drawn first.
// Left as it is under another style, which may draw it see-through.
void DrawWithNothingBeneath(QScrollBar& bar);

// A toolbar bar (the lyrics pane's painting) placed under `name`; `leftCap`
// draws its left end.
platform::Canvas* PlaceToolbarBar(platform::Window& window, const QString& name, const QRect& place,
                                  const platform::Anchors& anchors, bool leftCap);

}  // namespace timeline
