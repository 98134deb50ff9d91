/*
 * Builds the library's list, buttons, colour patch and drag picture, and reports what the user
 * does with them as signals. A drag is followed by a timer rather than by mouse events: StartDrag
 * shows the picture and starts the timer, and each DragTick moves the picture, finds the target
 * below the pointer and updates the guide. The first tick that finds the left button up is the
 * drop. The list, track and canvas are asked from Targets at each use and may be null.
 */
#include "timeline/ui/LibraryPanel.h"

#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

#include "app/MenuEnabling.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/Keys.h"
#include "platform/widgets/ListBox.h"
#include "platform/PictureRegistry.h"
#include "platform/PointerState.h"
#include "platform/Timer.h"
#include "platform/widgets/Window.h"
#include "timeline/LibraryMenu.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/WaveformCanvas.h"
#include "ui/controls/ColorPatchButton.h"

namespace timeline {

LibraryPanel::LibraryPanel(platform::Window& window, const Targets& targets)
    : QObject(&window), window_(window), targets_(targets) {
  timer_ = new platform::Timer(&window, platform::Timer::ModeOff, 10);
  timer_->setObjectName(QStringLiteral("DragTimer"));
  timer_->Action = [this] { DragTick(); };
}

LibraryPanel::~LibraryPanel() = default;

// ---- the list and its controls ----

platform::ListBox* LibraryPanel::BuildList(const QString& name, const QRect& place, const QString& heading) {
  auto* list = new platform::ListBox(nullptr, 1);
  window_.PlaceControl(list, name, place, platform::Anchors::RightBottom());
  list->SetHasHeading(true);
  list->SetHeading(0, heading);
  list->SetDefaultRowHeight(20);
  list->SetTextSize(13);
  list->SetEnableDrag(true);
  list->KeyDown = [this](QKeyEvent& key) { return KeyDown(platform::Keys::KeyCode(key)); };
  list->MouseDown = [](int, int y) { return y < 18; };  // the heading
  list->ContextualClick = [this, list](int row, int, int) {
    // A click on a row that is already selected keeps a selection of several rows; a click on
    // another row selects that one alone. Below the rows `row` is negative, which becomes the
    // list's index, and no menu is asked for.
    if (row < 0 || !list->Selected(row)) list->SetListIndex(row);
    if (row >= 0) emit menuAsked();
  };
  list->Change = [this] { emit selectionChanged(); };
  list->DoubleClick = [this] { emit doubleClicked(); };
  list->DragRow = [this](int) { return StartDrag(); };
  PaintRows(list);
  return list;
}

void LibraryPanel::PaintRows(platform::ListBox* list) {
  list->CellTextPaint = [list](QPainter& g, int row, int, int, int) {
    // Painting can reach positions below the last row, so the row is checked against RowCount()
    // before Selected() is asked.
    g.setPen(row < list->RowCount() && list->Selected(row) ? QColor(255, 255, 255) : QColor(0, 0, 0));
    return false;
  };
  list->CellBackgroundPaint = [list](QPainter& g, int row, int) {
    const QRect cell(QPoint(0, 0), platform::ListBox::CellSize(g));
    // The stripe goes by position, so it continues below the last row. The selection colour is
    // filled after it and covers it.
    if (row % 2 == 0) g.fillRect(cell, QColor(0xE8, 0xF3, 0xFE));
    if (row < list->RowCount() && list->Selected(row)) g.fillRect(cell, QColor(61, 128, 223));
    return true;
  };
}

bool LibraryPanel::KeyDown(int keyCode) {
  // Code 28 nudges by -1 and 29 by +1. Any other key gives 0 and is returned as not handled, so
  // the list can still use it.
  const int direction = keyCode == 28 ? -1 : keyCode == 29 ? +1 : 0;
  if (direction == 0) return false;
  emit nudgeAsked(direction);
  return true;
}

LibraryPanel::Buttons LibraryPanel::BuildButtons(const QPoint& at, const QString& actionsName) {
  const auto button = [](const QString& text, const QString& help) {
    auto* b = new QToolButton;
    b->setText(text);
    b->setToolTip(help);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  Buttons buttons;
  buttons.add = button(QStringLiteral("+"), QStringLiteral("Create New Event"));
  window_.PlaceControl(buttons.add, QStringLiteral("AddMIDIEventButton"), QRect(at, QSize(30, 22)),
                       platform::Anchors::RightBottom());
  buttons.actions = button(QStringLiteral("\u2699"), QStringLiteral("Event Actions"));
  // Placed 30 to the right, the width of the plus button, so the two touch: with `at` at x 100 the
  // plus button covers 100 to 129 and this one starts at 130.
  window_.PlaceControl(buttons.actions, actionsName, QRect(at + QPoint(30, 0), QSize(31, 22)),
                       platform::Anchors::RightBottom());
  connect(buttons.add, &QToolButton::clicked, this, &LibraryPanel::createAsked);
  // The same signal as the list's contextual click, so one handler serves both; unlike that click,
  // the button changes no selection and can ask for the menu with no row selected.
  connect(buttons.actions, &QToolButton::clicked, this, &LibraryPanel::menuAsked);
  return buttons;
}

ColorPatchButton* LibraryPanel::BuildColourPatch(const QPoint& at) {
  auto* button = new ColorPatchButton;
  button->SetHelpTag(QStringLiteral("Marker Color"));
  button->setFocusPolicy(Qt::NoFocus);
  button->MarkerColorChanged = [this](int index) { emit colourChosen(index); };
  window_.PlaceControl(button, QStringLiteral("MarkerColorButton"), QRect(at, QSize(25, 22)),
                       platform::Anchors::RightBottom());
  // Its face is composed for its placed size.
  button->SetType(0);
  return button;
}

// ---- the menu ----

void LibraryPanel::ShowMenu(const platform::ListBox* library, const QString& noun) {
  QMenu menu;
  for (const LibraryMenu::Item& item : LibraryMenu::Items(noun, library->ListIndex() >= 0))
    menu.addAction(QIcon(Pictures::Get(item.picture)), item.caption);
  DragCanvas* track = targets_.DropTrack();
  if (track) track->update();
  const QAction* chosen = platform::ContextualMenu::Exec(menu, QCursor::pos());
  if (track) track->update();
  if (!chosen) return;
  // The choice is recognised by its caption, which contains the noun, so this call needs the same
  // noun that built the items. A caption that matches no command is ignored.
  const std::optional<LibraryMenu::Command> command = LibraryMenu::CommandFor(noun, chosen->text());
  if (!command) return;
  switch (*command) {
    case LibraryMenu::Command::Open: emit openAsked(); break;
    case LibraryMenu::Command::New: emit createAsked(); break;
    case LibraryMenu::Command::Delete: emit deleteAsked(); break;
  }
}

// ---- the drag ----

bool LibraryPanel::StrictlyInside(const QRect& r, const QPoint& p) {
  // All four edges are excluded. With left 10 and width 5, x 11 to 14 is inside while 10 and 15
  // are not. QRect::right() would give 14 here, hence left plus width.
  return r.left() < p.x() && p.x() < r.left() + r.width() && r.top() < p.y() && p.y() < r.top() + r.height();
}

LibraryPanel::DropTarget LibraryPanel::DropTargetAt(const QPoint& p, const std::optional<QRect>& list,
                                                    const std::optional<QRect>& track) {
  // The list is tested first, so it wins where the two rectangles overlap.
  if (list && StrictlyInside(*list, p)) return DropTarget::List;
  if (track && StrictlyInside(*track, p)) return DropTarget::Track;
  return DropTarget::None;
}

QPoint LibraryPanel::PointerInWindow() const {
  // In the content widget's coordinates, the ones in which its direct children have their
  // geometry; DragTick compares the two.
  return window_.Content()->mapFromGlobal(platform::Pointer::GlobalPosition());
}

void LibraryPanel::SetDrag(Drag drag) {
  // `drag` is moved from here, so the lines below read drag_ only.
  drag_ = std::move(drag);
  dragPicture_ = drag_.picture;
  if (drag_.image) {
    // The picture's name is looked up at each painting, not captured, so DragTick changes the
    // picture by setting dragPicture_ and asking for an update.
    drag_.image->Paint = [this](QPainter& g) { g.drawPixmap(0, 0, Pictures::Get(dragPicture_)); };
    drag_.image->resize(Pictures::Get(drag_.picture).size());
    // The picture lies over the controls while dragging; mouse events have to pass through it to
    // what is below.
    drag_.image->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    drag_.image->hide();
  }
}

platform::Canvas* LibraryPanel::BuildDrag(const QString& name, const QRect& place, Drag drag) {
  auto* image = new platform::Canvas;
  window_.PlaceControl(image, name, place, platform::Anchors::None());
  // Replaces any image the caller had put in `drag`; it must be set before SetDrag, which prepares
  // the image it finds there.
  drag.image = image;
  SetDrag(std::move(drag));
  platform::Pointer::Watch();
  return image;
}

bool LibraryPanel::StartDrag() {
  if (!drag_.image) return false;
  // The drop places the prepared event, whatever row was dragged.
  const QPoint p = PointerInWindow();
  // Centred on the pointer with its lower edge at it: a picture of 32 by 20 with the pointer at
  // (100, 50) goes to (84, 30).
  drag_.image->move(p.x() - drag_.image->width() / 2, p.y() - drag_.image->height());
  drag_.image->show();
  drag_.image->raise();
  timer_->SetPeriod(10);
  timer_->SetMode(platform::Timer::ModeMultiple);
  // False on both paths, also when the drag has begun: from here on the timer carries it, not the
  // list.
  return false;
}

void LibraryPanel::StopDrag() {
  timer_->SetMode(platform::Timer::ModeOff);
  if (drag_.image) drag_.image->hide();
}

void LibraryPanel::DragTick() {
  if (!drag_.image) return;
  // Sent before the pointer is read and the targets are measured, so whatever a directly connected
  // handler moves or scrolls is already counted in this tick.
  emit dragTicked();
  const QPoint p = PointerInWindow();
  drag_.image->move(p.x() - drag_.image->width() / 2, p.y() - drag_.image->height());
  QWidget* list = targets_.DropList();
  DragCanvas* track = targets_.DropTrack();
  WaveformCanvas* canvas = targets_.GuideCanvas();
  const DropTarget target = DropTargetAt(p, list ? std::optional<QRect>(list->geometry()) : std::nullopt,
                                         track ? std::optional<QRect>(track->geometry()) : std::nullopt);
  // Over the track (and not the list), the guide shows where the event lands.
  const bool overTrack = track && StrictlyInside(track->geometry(), p);
  // The pointer's x within the track: 340 in the window with the track at 20 gives 320. Both the
  // guide and the new event use this value, so the event lands where the guide stood.
  const int trackX = track ? p.x() - track->x() : 0;
  if (canvas) canvas->ShowAlignmentGuide(overTrack, trackX);
  // Over a target the picture with the plus sign, else the plain one.
  dragPicture_ = target != DropTarget::None ? drag_.addPicture : drag_.picture;
  // Only the width follows the picture; the height stays as SetDrag set it from the plain one.
  drag_.image->resize(Pictures::Get(dragPicture_).width(), drag_.image->height());
  if (canvas) canvas->Redraw();
  if (QScrollBar* scroll = targets_.DragScrollBar()) scroll->update();
  drag_.image->update();
  // Rows are dragged with the main button; its release is the drop.
  if (platform::Pointer::ButtonDown(Qt::LeftButton)) return;

  // The button is up: this tick is the drop.
  drag_.image->hide();
  // The timer is stopped before any signal is sent, so a handler that opens a dialog, with its own
  // event loop, does not get the same drop again from a further tick.
  timer_->SetMode(platform::Timer::ModeOff);
  if (target == DropTarget::List) {
    emit droppedOnList(MenuEnabling::KeyIsDown(Qt::Key_Control));
    return;
  }
  // Released elsewhere, nothing is placed. The guide needs no clearing, as this tick has already
  // turned it off with overTrack false.
  if (target != DropTarget::Track) return;
  // Asked for only at a drop on the track; a drop on the list leaves the question of a ready event
  // to the receiver of droppedOnList.
  const std::optional<int> colour = targets_.DropColour();
  if (!colour) {
    // No event to place: the guide goes as after any drop.
    if (canvas) {
      canvas->ShowAlignmentGuide(false);
      canvas->Redraw();
    }
    emit eventNotPlaced();
    return;
  }
  // A Track target implies that `track` is not null. The colour has to be set first, since
  // CreateNewEvent is given only the position.
  track->NextEventColorNumber = *colour;
  track->CreateNewEvent(trackX);
  if (canvas) {
    canvas->ShowAlignmentGuide(false);
    canvas->Redraw();
  }
}

}  // namespace timeline
