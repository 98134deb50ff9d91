/*
 * Turns the song's wave picture into the drawn view in three layers: picture_ is shrunk into
 * displayPicture_, Compose puts that with the playhead, guide and frame into scratch_, and
 * paintEvent copies scratch_ to the screen. The setters change state and ask for a later paint
 * through update(), while Redraw paints before it returns. Redraw compares ShownNow() with shown_,
 * the record of what scratch_ holds, and repaints just the playhead's bands when nothing else
 * changed. Anything new that alters the drawing must therefore be part of Shown, or Redraw will
 * not notice it.
 */
#include "timeline/ui/WaveformCanvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "app/PrefsStore.h"

namespace timeline {

const QString& WaveformCanvas::WaitMessage() {
  static const QString text = QStringLiteral("Generating Waveform Display\u2026");
  return text;
}

const QString& WaveformCanvas::MissingSongMessage() {
  static const QString text = QStringLiteral("Song File Not Found");
  return text;
}

const QString& WaveformCanvas::UnreadableSongMessage() {
  static const QString text = QStringLiteral("Song File Cannot Be Read");
  return text;
}

WaveformCanvas::WaveformCanvas(QWidget* parent)
    : QWidget(parent),
      penColor_(PrefsStore::GetPrefColor(QStringLiteral("WaveformColor"), QColor(0x61, 0x89, 0xD1))),
      waveBackgroundColor_(
          PrefsStore::GetPrefColor(QStringLiteral("WaveformBackgroundColor"), QColor(0xCF, 0xDB, 0xEF))) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  view_.canvasWidth = width();
}

void WaveformCanvas::SetView(TimelineView view) {
  view.canvasWidth = width();
  view_ = view;
  update();
}

void WaveformCanvas::SetWavePicture(const QImage& picture, const QColor& background, bool notes) {
  picture_ = picture;
  notes_ = notes;
  pictureBackground_ = background;
  pictureBits_ = DrawnPixels(picture, background);
  ready_ = true;
  songMissing_ = songUnreadable_ = false;
  view_.pictureWidth = picture.isNull() ? 0 : picture.width();
  // width() is never negative, so a lastWidth_ of -1 makes Compose shrink the new picture even
  // when the view stayed the same.
  lastDrawStart_ = lastDrawEnd_ = lastWidth_ = -1;
  update();
}

void WaveformCanvas::SetSongMissing(bool missing) {
  // ready_ and picture_ are left alone, so taking the flag back brings the earlier view back
  // without a new delivery.
  songMissing_ = missing;
  update();
}

void WaveformCanvas::SetSongUnreadable(bool unreadable) {
  songUnreadable_ = unreadable;
  update();
}

void WaveformCanvas::ShowAlignmentGuide(bool show, int position) {
  showGuide_ = show;
  guidePosition_ = position;
  update();
}

void WaveformCanvas::SetPlayerPosition(int x) {
  if (player_) {
    // Without a fraction for x, neither the player nor pointerPercentage changes, but the canvas
    // is still redrawn.
    if (std::optional<double> f = SeekFraction(view_, x)) {
      pointerPercentage = *f;
      player_->SeekToFraction(*f);
    }
  }
  Redraw();
}

void WaveformCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  view_.canvasWidth = width();
}

void WaveformCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  SetPlayerPosition(static_cast<int>(event->position().x()));
}

void WaveformCanvas::mouseMoveEvent(QMouseEvent* event) {
  // A move event carries no button of its own, so the held buttons are tested here, not button()
  // as in the press.
  if (!(event->buttons() & Qt::LeftButton)) return;
  SetPlayerPosition(static_cast<int>(event->position().x()));
}

WaveformCanvas::Shown WaveformCanvas::ShownNow() const {
  // The values must stand in the order of Shown's members. The picture is compared by its cache
  // key, which avoids comparing pixels.
  return {size(),   ready_,          songMissing_,  songUnreadable_, showGuide_, guidePosition_, view_,
          picture_.cacheKey(), pointerColor_, backdropColor_, player_};
}

std::optional<int> WaveformCanvas::PointerNow() const {
  // These are the cases in which Compose stops before the playhead. The two must agree, or Redraw
  // would repaint bands for a pointer that was not drawn.
  if (songMissing_ || songUnreadable_ || !ready_ || picture_.isNull() || !player_) return std::nullopt;
  return PointerX(view_, player_->PlayerPosition());
}

QRect WaveformCanvas::PointerBand(int x) const {
  return QRect(x, marginTop_, 2, height() - marginBottom_ - marginTop_);
}

void WaveformCanvas::Redraw() {
  if (!shown_ || !(*shown_ == ShownNow())) {
    repaint();
    return;
  }
  // Only the playhead can have moved: the rest of the drawing stands.
  const std::optional<int> pointer = PointerNow();
  // A playhead that moved by less than a pixel lands on the same x, and nothing is painted.
  if (pointer == shownPointer_) return;
  QRegion bands;
  if (shownPointer_) bands += PointerBand(*shownPointer_);
  if (pointer) bands += PointerBand(*pointer);
  // repaint() runs paintEvent before it returns, so the flag covers that paint alone. A pointer
  // going from x 100 to 103 repaints columns 100-101 and 103-104.
  bandPaint_ = true;
  repaint(bands);
  bandPaint_ = false;
}

void WaveformCanvas::paintEvent(QPaintEvent* event) {
  // A new scratch_ has undefined pixels, so a band paint right after a size change composes the
  // whole drawing instead.
  const bool fresh = scratch_.size() != size();
  if (fresh) scratch_ = QImage(size(), QImage::Format_RGB32);
  if (scratch_.isNull()) {  // no memory for this drawing: the next one tries again
    shown_.reset();
    return;
  }
  // A band paint composes only its bands: the rest of scratch_ already
  // shows what a whole drawing would.
  if (bandPaint_ && !fresh && shown_) {
    Compose(scratch_, &event->region());
  } else {
    Compose(scratch_);
  }
  shown_ = ShownNow();
  shownPointer_ = PointerNow();
  QPainter screen(this);
  screen.drawImage(0, 0, scratch_);
}

void WaveformCanvas::CreateDisplayWavePicture() {
  displayPicture_ = QImage(size(), QImage::Format_RGB32);
  if (displayPicture_.isNull()) return;
  displayPicture_.fill(backdropColor_);
  const int length = view_.drawEnd - view_.drawStart;
  const int drawingWidth = view_.DrawingWidth();
  const int drawingHeight = height() - marginTop_ - marginBottom_;
  if (picture_.isNull() || length <= 0 || drawingWidth <= 0 || drawingHeight <= 0) return;
  // Each column of the drawing shows every line of the picture columns it
  // covers: at zoom 1 one column covers about 37 of them, and a sampled
  // column would drop the spikes (a click, a short note) between.
  QImage shown =
      pictureBits_.Shrunk(QRect(view_.drawStart, 0, length, picture_.height()), QSize(drawingWidth, drawingHeight));
  // Widening follows the shrinking because the least width is counted in canvas pixels; done
  // earlier, it would be shrunk away again.
  if (notes_) WidenShortMarks(shown, pictureBackground_, LeastNoteWidth);
  QPainter g(&displayPicture_);
  g.drawImage(view_.marginLeft, marginTop_, shown);
}

void WaveformCanvas::DrawCentredMessage(QPainter& g, const QString& text) {
  QFont font = g.font();
  font.setPixelSize(36);
  g.setFont(font);
  g.setPen(QColor(0xA0, 0xA0, 0xA0));
  const int textWidth = g.fontMetrics().horizontalAdvance(text);
  const int x = static_cast<int>(width() / 2.0 - textWidth / 2.0);
  // The baseline lies half the font size below the middle: in a canvas 200 high it is at 100 + 18
  // = 118.
  const int baseline = static_cast<int>(height() / 2.0 + 36 / 2.0);
  g.drawText(x, baseline, text);
}

void WaveformCanvas::Compose(QImage& target, const QRegion* clip) {
  QPainter g(&target);  // no anti-aliasing: the lines are exact pixels
  if (clip) g.setClipRegion(*clip);
  g.fillRect(target.rect(), backdropColor_);
  if (songMissing_ || songUnreadable_ || !ready_) {
    DrawCentredMessage(g, songMissing_ ? MissingSongMessage() : songUnreadable_ ? UnreadableSongMessage() : WaitMessage());
    return;
  }
  // Shrinking is the costly step, so it is repeated only for another stretch, width or size. A
  // playhead move reuses displayPicture_.
  if (view_.drawStart != lastDrawStart_ || view_.drawEnd != lastDrawEnd_ || width() != lastWidth_ ||
      displayPicture_.size() != size()) {
    CreateDisplayWavePicture();
    lastDrawStart_ = view_.drawStart;
    lastDrawEnd_ = view_.drawEnd;
    lastWidth_ = width();
  }
  g.drawImage(0, 0, displayPicture_);
  if (picture_.isNull()) return;
  const int top = marginTop_;
  const int bottom = height() - marginBottom_;
  // The order sets what covers what: the guide is drawn over the playhead, and the frame over
  // both.
  if (const std::optional<int> px = PointerNow()) g.fillRect(PointerBand(*px), pointerColor_);
  if (showGuide_) g.fillRect(guidePosition_ + view_.marginLeft, top, 2, bottom - top, Qt::black);
  g.setPen(QColor(0xD0, 0xD0, 0xD0));
  g.setBrush(Qt::NoBrush);
  // A one-pixel pen draws the right and bottom edges one pixel past the given size, hence the -1:
  // a drawing 700 wide at margin 10 gets its frame on columns 10 to 709.
  g.drawRect(view_.marginLeft, top, view_.DrawingWidth() - 1, bottom - top - 1);
}

}  // namespace timeline
