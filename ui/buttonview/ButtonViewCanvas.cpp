/*
 * Shows the song buttons of the grid's current page and handles pressing, dragging, recolouring
 * and moving them. mGrid holds the places and states; each button is painted once into a picture
 * kept in mPictures within a byte budget, and Redraw assembles these in mBuffer, from which
 * HandlePaint fills the screen. A layout change first alters the grid, then drops the pictures of
 * hidden buttons, then paints the buttons the grid returned. Moves and colours are also written to
 * the playlist rows and passed to optional handlers. Button numbers start at 1, and 0 stands for
 * no button.
 */
#include "ui/buttonview/ButtonViewCanvas.h"

#include <algorithm>

#include <QCursor>
#include <QFontMetricsF>
#include <QHideEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>

#include "platform/Clock.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/EventGuard.h"
#include "platform/widgets/ListBox.h"
#include "playlist/ButtonLayoutRows.h"
#include "playlist/ButtonViewMenus.h"
#include "playlist/SongButtonLook.h"

namespace {

// The body of a button: its three slices, each end a rounded half of the
// shape, the middle a plain band. Drawn per slice so that a button of any
// width keeps the same ends.
void DrawBody(QPainter& g, const SongButtonLook::Slices& s, int height, const QColor& fill, const QColor& edge) {
  const qreal radius = SongButtonLook::EndWidth(height);
  // The half-pixel inset keeps the outline's centre inside the picture. QRect::right() is the last
  // column, not the one after it, hence the + 1: slices over columns 0 to 99 give a shape from 0.5
  // to 99.5.
  const QRectF whole(s.left.left() + 0.5, 0.5, s.right.right() + 1 - s.left.left() - 1.0, height - 1.0);
  QPainterPath shape;
  shape.addRoundedRect(whole, radius, radius);
  QLinearGradient shade(0, 0, 0, height);
  // Lighter at the top only: the body colour is the darkest the title meets.
  shade.setColorAt(0, fill.lighter(106));
  shade.setColorAt(1, fill);
  g.setRenderHint(QPainter::Antialiasing, true);
  g.setPen(QPen(edge, 1.5));
  g.setBrush(shade);
  // The whole shape is drawn for each slice and cut to it, so the parts meet without a seam.
  // restore() lifts the clip, which would otherwise also cut the title drawn later with the same
  // painter.
  for (const QRect& slice : {s.left, s.middle, s.right}) {
    if (slice.isEmpty()) continue;
    g.save();
    g.setClipRect(slice);
    g.drawPath(shape);
    g.restore();
  }
}

}  // namespace

ButtonViewCanvas::ButtonViewCanvas(QWidget* parent) : platform::Canvas(parent) {
  // Every paint covers its whole region from the off-screen picture.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage ButtonViewCanvas::NewPicture(int width, int height) {
  // The alpha channel is needed twice: for the see-through corners and as the mask ShapeHolds
  // reads. The image is null when a side is 0 or memory runs out, so callers test it.
  return QImage(width, height, QImage::Format_ARGB32_Premultiplied);
}

void ButtonViewCanvas::SetupButtons(const QStringList& titles, const QList<qint32>& positions,
                                    const QList<qint32>& colours, qint32 size, qint32 columns) {
  mGrid.SetupButtons(titles, positions, colours, size, columns, width(), height());
  // A drag begun before this call remembers the old build number, so HandleMouseDrag and
  // HandleMouseUp will not move a new button that happens to have the same number.
  ++mBuild;
  // MatchButtonCount compares counts only. A new set with as many buttons as the old one would
  // keep the old pictures without this call.
  DropAllPictures();
  MatchButtonCount();
  // The flags must be set before PaintButtons, because PaintPicture reads PlayingSong to choose
  // the look.
  MarkPlaying();
  QList<qint32> shown;
  for (qint32 n = 1; n <= mGrid.ButtonCount(); ++n)
    if (mGrid.Button(n)->Visible) shown.append(n);
  PaintButtons(shown);
  SetPageUpDownButton();
}

void ButtonViewCanvas::WidthChanged() {
  const QList<qint32> shown = mGrid.WidthChanged(width());
  DropPicturesOfHiddenButtons();
  PaintButtons(shown);
  update();
}

void ButtonViewCanvas::UpdateButtonLayout() {
  const QList<qint32> shown = mGrid.UpdateLayout(width(), height());
  // Dropping comes before painting, so that hidden buttons free their share of the budget before
  // the shown ones need it.
  DropPicturesOfHiddenButtons();
  PaintButtons(shown);
  update();
  if (ButtonLayoutChanged) ButtonLayoutChanged();
  RebuildDirectory();
}

void ButtonViewCanvas::RebuildDirectory() {
  if (Directory) ButtonViewGrid::WriteDirectory(*Directory, ButtonViewGrid::DirectoryOf(mGrid));
}

void ButtonViewCanvas::ShowButtonsAppropriateForPage() {
  const QList<qint32> shown = mGrid.ShowPage();
  DropPicturesOfHiddenButtons();
  PaintButtons(shown);
  update();
  SetPageUpDownButton();
}

void ButtonViewCanvas::SetPageUpDownButton() {
  // The handlers are optional, and calling an empty std::function throws.
  const auto raise = [](const std::function<void()>& event) {
    if (event) event();
  };
  // One event is raised for each direction on every call: page 2 of 3 raises both "exist" events,
  // and page 1 of 1 raises both "no pages" events.
  raise(mGrid.DisplayedPage == 1 ? NoPagesExistAboveCurrentPage : PagesExistAboveCurrentPage);
  raise(mGrid.DisplayedPage == mGrid.PageCount ? NoPagesExistBelowCurrentPage : PagesExistBelowCurrentPage);
}

void ButtonViewCanvas::PaintButtons(const QList<qint32>& numbers) {
  for (qint32 n : numbers) PaintButton(n);
}

bool ButtonViewCanvas::MayDraw() const {
  // A canvas its owner never showed nor hid (one drawn only through grab())
  // draws; one hidden by its owner waits until it is shown.
  return !isHidden() || !testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void ButtonViewCanvas::MatchButtonCount() {
  // The grid may have been rebuilt straight through Grid().
  if (mPictures.size() == size_t(mGrid.ButtonCount())) return;
  // With another count the numbers no longer stand for the same buttons, so nothing is carried
  // over. mPictures and mLastUse are sized together because both are indexed by n - 1.
  DropAllPictures();
  mPictures.assign(size_t(mGrid.ButtonCount()), QImage());
  mLastUse.assign(size_t(mGrid.ButtonCount()), 0);
}

void ButtonViewCanvas::Drop(qint32 n) {
  if (n < 1 || n > qint32(mPictures.size())) return;
  QImage& held = mPictures[size_t(n - 1)];
  // A number is in mHeld exactly when its picture is not null. This test therefore ensures that
  // the search below finds it and that its bytes are taken off once.
  if (held.isNull()) return;
  mPictureBytes -= held.sizeInBytes();
  held = QImage();
  mHeld.erase(std::find(mHeld.begin(), mHeld.end(), n));
}

void ButtonViewCanvas::DropAllPictures() {
  for (QImage& picture : mPictures) picture = QImage();
  mHeld.clear();
  mPictureBytes = 0;
}

void ButtonViewCanvas::DropPicturesOfHiddenButtons() {
  MatchButtonCount();
  // Drop erases from mHeld, so the loop runs over a copy.
  const std::vector<qint32> held = mHeld;
  for (const qint32 n : held) {
    const ButtonViewGrid::ButtonViewButton* button = mGrid.Button(n);
    if (!button || !button->Visible) Drop(n);
  }
}

void ButtonViewCanvas::MakeRoom(qint64 bytes, qint32 keep) {
  // Pictures go in order of their last use until the new one fits: with a budget of 100, 90 held
  // and 30 to come, they are dropped until at most 70 remain.
  while (mPictureBytes + bytes > mPictureBudget) {
    qint32 oldest = 0;
    for (const qint32 n : mHeld)
      if (n != keep && (oldest == 0 || mLastUse[size_t(n - 1)] < mLastUse[size_t(oldest - 1)])) oldest = n;
    // The limit may then be exceeded: one picture larger than the whole budget is still stored, so
    // that its button can be drawn.
    if (oldest == 0) return;  // only `keep` is left
    Drop(oldest);
  }
}

void ButtonViewCanvas::Keep(qint32 n, const QImage& picture) {
  // The old picture of the same button leaves first; otherwise its bytes would be counted along
  // with the new ones and could push out another button's picture.
  Drop(n);
  MakeRoom(picture.sizeInBytes(), n);
  mPictures[size_t(n - 1)] = picture;
  // mUseCount only grows, so a smaller value in mLastUse means a longer time unused.
  mLastUse[size_t(n - 1)] = ++mUseCount;
  mHeld.push_back(n);
  mPictureBytes += picture.sizeInBytes();
}

void ButtonViewCanvas::SetPictureBudget(qint64 bytes) {
  mPictureBudget = std::max<qint64>(0, bytes);
  // No button has the number 0, so no picture is spared here. With a budget of 0 each new picture
  // pushes out the one before it.
  MakeRoom(0, 0);
}

// The reference points into the store, and a later call may drop the picture behind it. Callers
// that go on to other buttons need a QImage copy, which shares the pixels and stays valid.
const QImage& ButtonViewCanvas::EnsurePicture(qint32 n) {
  static const QImage none;
  MatchButtonCount();
  if (n < 1 || n > qint32(mPictures.size())) return none;
  if (mPictures[size_t(n - 1)].isNull()) {
    const ButtonViewGrid::ButtonViewButton* button = mGrid.Button(n);
    if (!button || !button->Visible) return none;
    PaintPicture(n);
  } else {
    // Being drawn or hit-tested counts as use, which keeps the pictures on screen from being
    // dropped before idle ones.
    mLastUse[size_t(n - 1)] = ++mUseCount;
  }
  return mPictures[size_t(n - 1)];
}

void ButtonViewCanvas::PaintButton(qint32 n) {
  const ButtonViewGrid::ButtonViewButton* button = mGrid.Button(n);
  if (!button) return;
  MatchButtonCount();
  // Painting is put off for a button that cannot be seen. Dropping the picture is enough, since
  // EnsurePicture paints a missing one when it is asked for.
  if (!button->Visible || !MayDraw()) {
    Drop(n);  // stale now; made again when it is drawn
    return;
  }
  PaintPicture(n);
}

void ButtonViewCanvas::PaintPicture(qint32 n) {
  const ButtonViewGrid::ButtonViewButton* button = mGrid.Button(n);
  if (!button) return;
  const int w = mGrid.ButtonWidth;
  const int h = mGrid.ButtonHeight;
  if (w <= 0 || h <= 0) return;
  QImage picture = NewPicture(w, h);
  if (picture.isNull()) return;  // no memory: the old picture stays
  picture.fill(Qt::transparent);

  const SongButtonLook::Look look = SongButtonLook::LookOf(button->ButtonColor, button->PlayingSong, button->Selected);
  QPainter g(&picture);
  DrawBody(g, SongButtonLook::SliceRects(w, h), h, look.body, look.edge);

  QFont font = g.font();
  font.setBold(true);
  const int fullSize = std::max(1, SongButtonLook::TextSize(h));
  font.setPixelSize(fullSize);
  const int band = SongButtonLook::AvailableWidth(w, h);
  // A title a little too wide is set a little smaller before it is
  // shortened; much smaller would be unreadable from a few steps away.
  const auto tooWide = [&](const QFont& f) { return QFontMetricsF(f).horizontalAdvance(button->Title) > band; };
  // The size goes down a pixel at a time to 85 percent, in whole numbers: from 20 it tries 19, 18
  // and 17. A title still too wide at 17 is shortened with an ellipsis.
  for (int size = fullSize; band > 0 && tooWide(font) && size > fullSize * 85 / 100;) font.setPixelSize(--size);
  g.setFont(font);
  const QFontMetricsF metrics(font);
  // In a button too narrow for any text, the body is drawn without a title.
  if (band > 0 && !button->Title.isEmpty()) {
    const SongButtonLook::TitleX place = SongButtonLook::PlaceTitle(w, h, metrics.horizontalAdvance(button->Title));
    const QString text =
        place.fits ? button->Title : metrics.elidedText(button->Title, Qt::ElideRight, band);
    const double textHeight = metrics.height();
    g.setPen(look.effect);
    // The effect copies go down first, so that the title itself lies on top of them.
    for (const QPoint& p : SongButtonLook::EffectPoints(place.x0, h, textHeight, look.outline)) g.drawText(p, text);
    g.setPen(look.title);
    g.drawText(SongButtonLook::TitlePoint(place.x0, h, textHeight), text);
  }

  // The last two columns are transparent, so neighbouring buttons keep a gap.
  g.setCompositionMode(QPainter::CompositionMode_Clear);
  const int clearFrom = SongButtonLook::TransparentFrom(w, h);
  // The Clear mode is what empties these pixels; painting a transparent colour in the normal mode
  // would leave them as they were.
  g.fillRect(QRect(clearFrom, 0, w - clearFrom, h), Qt::transparent);
  g.setCompositionMode(QPainter::CompositionMode_SourceOver);

  // The ring comes after the clearing and in the normal mode again, so the cleared columns do not
  // cut it. It appears only while positions can be edited.
  if (button->Selected && PositionEditingEnabled) {
    const int arc = SongButtonLook::RingArc(h);
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(QPen(SongButtonLook::RingColour(), 6));
    g.setBrush(Qt::NoBrush);
    g.drawRoundedRect(SongButtonLook::RingRect(w, h), arc, arc);
  }
  // The painter has to finish before the picture is copied into the store.
  g.end();
  Keep(n, picture);
}

QImage ButtonViewCanvas::Picture(qint32 n) const {
  // The store is a cache of what the grid's state draws: filling it changes
  // nothing that can be seen.
  return const_cast<ButtonViewCanvas*>(this)->EnsurePicture(n);
}

QRect ButtonViewCanvas::PictureRectOf(qint32 n) const {
  const ButtonViewGrid::ButtonViewButton* button = mGrid.Button(n);
  if (!button) return QRect();
  return ButtonViewGrid::PictureRect(button->x, button->y, mGrid.ButtonWidth, mGrid.ButtonHeight);
}

void ButtonViewCanvas::RefreshPic(qint32 n) {
  PaintButton(n);
  // Before the first paint there is no off-screen picture and nothing on
  // screen to update.
  if (mBuffer.isNull()) return;
  const QRect rect = PictureRectOf(n);
  // repaint() shows the change before returning, and only the button's own rectangle is drawn
  // again.
  if (!rect.isEmpty()) repaint(rect);
}

void ButtonViewCanvas::BringToFront(qint32 n) {
  if (!mGrid.BringToFront(n)) return;
  RefreshPic(n);
}

void ButtonViewCanvas::SetButtonPlaying(int n) {
  // Zero and negative numbers both mean that nothing plays.
  const int playing = n > 0 ? n : 0;
  const int before = PlayingButton;
  PlayingButton = playing;
  // The flags change before either picture is refreshed; otherwise the old button would be painted
  // as still playing.
  MarkPlaying();
  if (before != playing) RefreshPic(before);
  RefreshPic(playing);
  if (before != playing) update();
}

void ButtonViewCanvas::MarkPlaying() {
  for (qint32 n = 1; n <= mGrid.ButtonCount(); ++n) mGrid.Button(n)->PlayingSong = (n == PlayingButton);
}

bool ButtonViewCanvas::PrepareBuffer() {
  if (mBuffer.isNull() || mBuffer.size() != size()) {
    QImage made = NewPicture(width(), height());
    // Without memory for it this paint is skipped; the buttons and the old
    // picture stay, and the next paint tries again.
    if (made.isNull()) return !mBuffer.isNull() && mBuffer.size() == size();
    mBuffer = made;
  }
  return true;
}

void ButtonViewCanvas::Redraw(QPainter& g, const QRect& region) {
  // The gradient runs over the full height, not over the region, so a partly repainted background
  // matches the shades around it.
  QLinearGradient stage(0, 0, 0, height());
  stage.setColorAt(0, QColor(0xE2, 0xE2, 0xE2));
  stage.setColorAt(1, QColor(0xB2, 0xB2, 0xB2));
  g.fillRect(region, stage);
  // Each picture is laid over those before it, so the order of this list decides which of two
  // overlapping buttons is in front.
  for (qint32 n : mGrid.ButtonsToDraw(region)) {
    const QImage picture = EnsurePicture(n);
    if (picture.isNull()) continue;
    g.drawImage(PictureRectOf(n).topLeft(), picture);
  }
}

void ButtonViewCanvas::paintEvent(QPaintEvent* event) {
  // HandlePaint receives only a painter, so the area to draw is left for it here. It is one
  // bounding rectangle, which also covers the space between separate changed places.
  mPaintRegion = event->rect();
  platform::Canvas::paintEvent(event);
}

void ButtonViewCanvas::hideEvent(QHideEvent* event) {
  platform::Canvas::hideEvent(event);
  // A hidden canvas holds no picture memory. The next paint makes the buffer again and the
  // pictures of the buttons it draws.
  DropAllPictures();
  mBuffer = QImage();
}

void ButtonViewCanvas::setVisible(bool visible) {
  platform::Canvas::setVisible(visible);
  if (visible) return;
  // A canvas drawn only through grab() can hold pictures and still be hidden without a hide event,
  // so they are freed here as well.
  DropAllPictures();
  mBuffer = QImage();
}

void ButtonViewCanvas::HandlePaint(QPainter& g) {
  if (!PrepareBuffer()) return;
  // Without a stored region the whole canvas is drawn.
  const QRect region = mPaintRegion.isEmpty() ? rect() : mPaintRegion.intersected(rect());
  {
    // The inner block ends this painter before mBuffer is read for the copy to the screen.
    QPainter buffer(&mBuffer);
    Redraw(buffer, region);
  }
  g.drawImage(region.topLeft(), mBuffer, region);
}

// --- pointer -------------------------------------------------------------------

void ButtonViewCanvas::mousePressEvent(QMouseEvent* event) {
  const bool contextual = event->button() == Qt::RightButton ||
                          (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier));
  if (!contextual) {
    platform::Canvas::mousePressEvent(event);
    return;
  }
  // A contextual press is handled in full here and gets no drag or release.
  const QPoint p = event->position().toPoint();
  // The flag is up only while HandleMouseDown runs, so the next ordinary press does not start with
  // it.
  mContextual = true;
  platform::GuardedCall([&] { HandleMouseDown(p.x(), p.y()); });
  mContextual = false;
  event->accept();
}

bool ButtonViewCanvas::ShapeHolds(qint32 n, int x, int y) const {
  // Picture paints the button again if its picture was dropped, so a press does not depend on what
  // the store happens to hold.
  const QImage picture = Picture(n);
  if (picture.isNull()) return false;
  const QRect rect = PictureRectOf(n);
  // The alpha test needs the point measured from the picture's corner: canvas x 130 on a button
  // starting at 100 is column 30.
  const QPoint at(x - rect.left(), y - rect.top());
  if (!picture.rect().contains(at)) return false;
  // The picture's alpha is its mask: only the button's own shape counts, not
  // the corners of its rectangle or the gap at its right end.
  return qAlpha(picture.pixel(at)) >= 255 - maskHitValue;
}

qint32 ButtonViewCanvas::PicHit(int x, int y) {
  for (const qint32 n : mGrid.ButtonsUnder(x, y)) {
    // A press on a see-through corner falls through to the next button under the point; the first
    // one whose shape holds it takes the press.
    if (!ShapeHolds(n, x, y)) continue;
    // The button is selected before the handler runs, so the handler already finds the new
    // selection.
    SetButtonSelected(n);
    if (SongButtonPressed) SongButtonPressed(n);
    return n;
  }
  return 0;
}

bool ButtonViewCanvas::HandleMouseDown(int x, int y) {
  // The time is read before PicHit, so that repainting and the press handler do not lengthen the
  // measured gap since the last release.
  const qint64 now = platform::Clock::NowMicroseconds();
  // Set for a contextual press too, because HandleContextualClick takes its button from here.
  mDragging = PicHit(x, y);
  mPressBuild = mBuild;
  mLastX = x;
  mLastY = y;
  if (IsContextualClick()) {
    HandleContextualClick();
    return false;
  }
  if (mDragging == 0) return false;
  // Only an ordinary press on a button after a recent release counts.
  if (LastClickTime > 0 && now < LastClickTime + 300000 && DoubleClick) DoubleClick();
  // Only a button that may be dragged comes to the front, so that it passes over its neighbours.
  if (PositionEditingEnabled) BringToFront(mDragging);
  return true;
}

void ButtonViewCanvas::HandleMouseDrag(int x, int y) {
  if (!PositionEditingEnabled || mPressBuild != mBuild) return;
  if (x == mLastX && y == mLastY) return;
  ButtonViewGrid::ButtonViewButton* b = mGrid.Button(mDragging);
  if (!b) return;
  const QRect before = PictureRectOf(mDragging);
  // The button moves by the pointer's step since the last event, so it stays held at the point
  // where it was pressed. Its place is free of the cells until the release.
  b->x += x - mLastX;
  b->y += y - mLastY;
  const QRect after = PictureRectOf(mDragging);
  mLastX = x;
  mLastY = y;
  // Only the strip the picture left and entered is drawn again.
  repaint(before.united(after).adjusted(-1, -1, 2, 2));
}

void ButtonViewCanvas::HandleMouseUp(int x, int y) {
  // Recorded before the editing test, so a double click works in both modes. A press less than
  // 300000 microseconds (0.3 seconds) after this release counts as one.
  LastClickTime = platform::Clock::NowMicroseconds();
  if (!PositionEditingEnabled) return;
  const ButtonViewGrid::ButtonViewButton* b = mGrid.Button(mDragging);
  // The buttons were built anew while the button was held: nothing to move.
  if (!b || mPressBuild != mBuild) {
    // The drag may have left a button between cells, and laying out the grid puts every shown
    // button back in place.
    UpdateButtonLayout();
    return;
  }
  // 0 means that the release gives no position to move to.
  const qint32 target = mGrid.DropPosition(mDragging, x, y);
  if (target == 0 || target == b->ButtonPositionNumber) {
    UpdateButtonLayout();  // back to its own cell
    return;
  }
  MoveButtonPosition(mDragging, target);
}

// --- menus -----------------------------------------------------------------------

namespace {

// Menu icons at the swatches' own width, so a colour shows as a bar and not
// as a sliver scaled into a small square.
class SwatchMenuStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_SmallIconSize) return ButtonViewMenus::kSwatchWidth;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

QList<QAction*> ButtonViewCanvas::AddColourSwatches(QMenu& menu, qint32 checked) {
  // A menu that already has this style keeps it, so a repeated call does not stack a second one.
  if (!dynamic_cast<SwatchMenuStyle*>(menu.style())) {
    auto* style = new SwatchMenuStyle;
    // setStyle() does not take ownership; as a child of the menu, the style is deleted with it.
    style->setParent(&menu);
    menu.setStyle(style);
  }
  // The index in this list is the colour number, which HandleContextualClick reads back with
  // indexOf().
  QList<QAction*> swatches;
  for (int c = 0; c < ButtonViewMenus::kColourCount; ++c) {
    QImage swatch(ButtonViewMenus::kSwatchWidth, ButtonViewMenus::kSwatchHeight, QImage::Format_ARGB32);
    swatch.fill(ButtonViewMenus::SwatchColour(c));
    QAction* item = menu.addAction(QIcon(QPixmap::fromImage(swatch)), QString());
    // A negative value gives plain items without a check mark, as in the button's contextual menu.
    if (checked >= 0) {
      item->setCheckable(true);
      item->setChecked(c == checked);
    }
    swatches << item;
  }
  return swatches;
}

void ButtonViewCanvas::HandleContextualClick() {
  const ButtonViewGrid::ButtonViewButton* b = mGrid.Button(mDragging);
  if (!b) return;
  // Events are still handled while the menu is open, so mDragging may change. Only this copy is
  // used afterwards, and the methods called below look the button up again.
  const qint32 pressed = mDragging;
  const ButtonViewMenus::PageMoves moves = ButtonViewMenus::PageMovesFor(b->Page, mGrid.PageCount, mGrid.PerPage());
  QMenu menu;
  QAction* next = moves.next ? menu.addAction(QStringLiteral("Send to Next Page")) : nullptr;
  QAction* previous = moves.previous ? menu.addAction(QStringLiteral("Send to Previous Page")) : nullptr;
  const QList<QAction*> swatches = AddColourSwatches(menu, -1);
  QAction* chosen = platform::ContextualMenu::Exec(menu, QCursor::pos());
  // next and previous are null when that move is not offered. Past this test chosen is not null,
  // so it cannot match a missing item.
  if (!chosen) return;
  if (chosen == next)
    SendToNextPage(pressed);
  else if (chosen == previous)
    SendToPreviousPage(pressed);
  else if (const qsizetype colour = swatches.indexOf(chosen); colour >= 0)
    ColourButton(pressed, qint32(colour));
}

void ButtonViewCanvas::SendToNextPage(qint32 n) {
  if (const ButtonViewGrid::ButtonViewButton* b = mGrid.Button(n))
    MoveButtonPosition(n, ButtonViewMenus::NextPagePosition(b->Page, mGrid.PerPage()));
}

void ButtonViewCanvas::SendToPreviousPage(qint32 n) {
  if (const ButtonViewGrid::ButtonViewButton* b = mGrid.Button(n))
    MoveButtonPosition(n, ButtonViewMenus::PreviousPagePosition(b->Page, mGrid.PerPage()));
}

void ButtonViewCanvas::ColourButton(qint32 n, qint32 colour) {
  ButtonViewGrid::ButtonViewButton* button = mGrid.Button(n);
  if (!button) return;
  // The grid takes the colour first, since RefreshPic paints from the button's state; the playlist
  // row follows, found by the button's SongListIndex.
  button->ButtonColor = colour;
  RefreshPic(n);
  SetButtonColorOnPlaylist(button->SongListIndex, colour);
}

// --- selection and write-back -------------------------------------------------------

void ButtonViewCanvas::SetButtonSelected(qint32 n) {
  // The grid returns the numbers whose pictures must be made again, and each is repainted at once.
  for (const qint32 changed : mGrid.SetSelected(n)) RefreshPic(changed);
}

void ButtonViewCanvas::SetButtonColorOnPlaylist(qint32 row, qint32 colour) {
  // The writers here share one numbering of the row's fields: 1 size, 2 columns, 3 position, 4
  // colour. Without rows nothing is written, but the save handler still runs.
  if (PlaylistRows) ButtonLayoutRows::SetFieldOfRow(*PlaylistRows, row, 4, colour);
  if (SaveLayout) SaveLayout();
}

void ButtonViewCanvas::SetButtonPositionOnPlaylist(qint32 row, qint32 position) {
  if (PlaylistRows) ButtonLayoutRows::SetFieldOfRow(*PlaylistRows, row, 3, position);
  // This only marks the change, unlike the other writers, because one move can write many rows.
  // MoveButtonPosition saves once after the last of them.
  if (MarkToBeSaved) MarkToBeSaved();
}

void ButtonViewCanvas::SetButtonSizeOnPlaylist(qint32 size) {
  if (PlaylistRows) ButtonLayoutRows::SetFieldOfAllRows(*PlaylistRows, 1, size);
  if (SaveLayout) SaveLayout();
}

void ButtonViewCanvas::SetColumnCountOnPlaylist(qint32 columns) {
  if (PlaylistRows) ButtonLayoutRows::SetFieldOfAllRows(*PlaylistRows, 2, columns);
  if (SaveLayout) SaveLayout();
}

void ButtonViewCanvas::UpdateButtonViewConfigurationStrings() {
  if (PlaylistRows) ButtonLayoutRows::WriteConfigurationStrings(*PlaylistRows, mGrid);
}

void ButtonViewCanvas::MoveButtonPosition(qint32 n, qint32 to) {
  const ButtonViewGrid::ButtonViewButton* moved = mGrid.Button(n);
  if (!moved) return;
  // The grid renumbers the buttons that make way and returns them; each new position is written to
  // its row, followed by that of the moved button.
  for (const qint32 other : mGrid.MoveButtonPosition(n, to)) {
    const ButtonViewGrid::ButtonViewButton* b = mGrid.Button(other);
    SetButtonPositionOnPlaylist(b->SongListIndex, b->ButtonPositionNumber);
  }
  SetButtonPositionOnPlaylist(moved->SongListIndex, to);
  // The cells are worked out from the new positions before the layout and the configuration
  // strings make use of the grid.
  mGrid.RecalculateCells();
  UpdateButtonLayout();
  UpdateButtonViewConfigurationStrings();
  RebuildDirectory();
  // Saving comes last, when the rows, the configuration strings and the directory all show the
  // move.
  if (SaveLayout) SaveLayout();
}
