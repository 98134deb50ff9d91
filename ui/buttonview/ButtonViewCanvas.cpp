#include "ui/buttonview/ButtonViewCanvas.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include "playlist/SongButtonLook.h"

namespace {

// The body of a button: its three slices, each end a rounded half of the
// shape, the middle a plain band. Drawn per slice so that a button of any
// width keeps the same ends.
void DrawBody(QPainter& g, const SongButtonLook::Slices& s, int height, const QColor& fill, const QColor& edge) {
  const qreal radius = SongButtonLook::EndWidth(height);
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
  return QImage(width, height, QImage::Format_ARGB32_Premultiplied);
}

void ButtonViewCanvas::SetupButtons(const QStringList& titles, const QList<qint32>& positions,
                                    const QList<qint32>& colours, qint32 size, qint32 columns) {
  mGrid.SetupButtons(titles, positions, colours, size, columns, width(), height());
  mPictures.assign(size_t(mGrid.ButtonCount()), QImage());
  MarkPlaying();
  QList<qint32> all;
  for (qint32 n = 1; n <= mGrid.ButtonCount(); ++n) all.append(n);
  PaintButtons(all);
  SetPageUpDownButton();
}

void ButtonViewCanvas::WidthChanged() {
  PaintButtons(mGrid.WidthChanged(width()));
  update();
}

void ButtonViewCanvas::UpdateButtonLayout() {
  PaintButtons(mGrid.UpdateLayout(width(), height()));
  update();
  if (ButtonLayoutChanged) ButtonLayoutChanged();
}

void ButtonViewCanvas::ShowButtonsAppropriateForPage() {
  PaintButtons(mGrid.ShowPage());
  update();
  SetPageUpDownButton();
}

void ButtonViewCanvas::SetPageUpDownButton() {
  const auto raise = [](const std::function<void()>& event) {
    if (event) event();
  };
  raise(mGrid.DisplayedPage == 1 ? NoPagesExistAboveCurrentPage : PagesExistAboveCurrentPage);
  raise(mGrid.DisplayedPage == mGrid.PageCount ? NoPagesExistBelowCurrentPage : PagesExistBelowCurrentPage);
}

void ButtonViewCanvas::PaintButtons(const QList<qint32>& numbers) {
  for (qint32 n : numbers) PaintButton(n);
}

void ButtonViewCanvas::PaintButton(qint32 n) {
  const ButtonViewGrid::ButtonViewButton* button = mGrid.Button(n);
  if (!button) return;
  const int w = mGrid.ButtonWidth;
  const int h = mGrid.ButtonHeight;
  if (w <= 0 || h <= 0) return;
  QImage picture = NewPicture(w, h);
  if (picture.isNull()) return;  // no memory: the old picture stays
  // The grid may have been rebuilt straight through Grid().
  if (mPictures.size() != size_t(mGrid.ButtonCount())) mPictures.resize(size_t(mGrid.ButtonCount()));
  picture.fill(Qt::transparent);

  const SongButtonLook::Look look = SongButtonLook::LookOf(button->ButtonColor, button->PlayingSong, button->Selected);
  QPainter g(&picture);
  DrawBody(g, SongButtonLook::SliceRects(w, h), h, look.body, look.edge);

  QFont font = g.font();
  font.setBold(true);
  font.setPixelSize(std::max(1, SongButtonLook::TextSize(h)));
  g.setFont(font);
  const QFontMetricsF metrics(font);
  const int band = SongButtonLook::AvailableWidth(w, h);
  if (band > 0 && !button->Title.isEmpty()) {
    const SongButtonLook::TitleX place = SongButtonLook::PlaceTitle(w, h, metrics.horizontalAdvance(button->Title));
    const QString text =
        place.fits ? button->Title : metrics.elidedText(button->Title, Qt::ElideRight, band);
    const double textHeight = metrics.height();
    g.setPen(look.effect);
    for (const QPoint& p : SongButtonLook::EffectPoints(place.x0, h, textHeight, look.outline)) g.drawText(p, text);
    g.setPen(look.title);
    g.drawText(SongButtonLook::TitlePoint(place.x0, h, textHeight), text);
  }

  // The last two columns are transparent, so neighbouring buttons keep a gap.
  g.setCompositionMode(QPainter::CompositionMode_Clear);
  const int clearFrom = SongButtonLook::TransparentFrom(w, h);
  g.fillRect(QRect(clearFrom, 0, w - clearFrom, h), Qt::transparent);
  g.setCompositionMode(QPainter::CompositionMode_SourceOver);

  if (button->Selected && PositionEditingEnabled) {
    const int arc = SongButtonLook::RingArc(h);
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(QPen(SongButtonLook::RingColour(), 6));
    g.setBrush(Qt::NoBrush);
    g.drawRoundedRect(SongButtonLook::RingRect(w, h), arc, arc);
  }
  g.end();
  mPictures[size_t(n - 1)] = picture;
}

QImage ButtonViewCanvas::Picture(qint32 n) const {
  if (n < 1 || n > qint32(mPictures.size())) return QImage();
  return mPictures[size_t(n - 1)];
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
  if (!rect.isEmpty()) repaint(rect);
}

void ButtonViewCanvas::BringToFront(qint32 n) {
  if (!mGrid.BringToFront(n)) return;
  RefreshPic(n);
}

void ButtonViewCanvas::SetButtonPlaying(int n) {
  const int playing = n > 0 ? n : 0;
  const int before = PlayingButton;
  PlayingButton = playing;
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
  QLinearGradient stage(0, 0, 0, height());
  stage.setColorAt(0, QColor(0xE2, 0xE2, 0xE2));
  stage.setColorAt(1, QColor(0xB2, 0xB2, 0xB2));
  g.fillRect(region, stage);
  for (qint32 n : mGrid.ButtonsToDraw(region)) {
    const QImage picture = Picture(n);
    if (picture.isNull()) continue;
    g.drawImage(PictureRectOf(n).topLeft(), picture);
  }
}

void ButtonViewCanvas::paintEvent(QPaintEvent* event) {
  mPaintRegion = event->rect();
  platform::Canvas::paintEvent(event);
}

void ButtonViewCanvas::HandlePaint(QPainter& g) {
  if (!PrepareBuffer()) return;
  const QRect region = mPaintRegion.isEmpty() ? rect() : mPaintRegion.intersected(rect());
  {
    QPainter buffer(&mBuffer);
    Redraw(buffer, region);
  }
  g.drawImage(region.topLeft(), mBuffer, region);
}
