/*
 * Turns pointer positions into values and draws the slider from pictures into an image. The mouse
 * handlers change value_, and RefreshSlider composes track and thumb into frame_, which painting
 * copies to the screen. prevValue_ holds the value last reported, so ValueChanged is raised by
 * comparing the two: during the drag with LiveScroll, otherwise at the release.
 */
#include "ui/controls/SuperSlider.h"

#include <QPainter>
#include <cmath>

#include "platform/EventGuard.h"
#include "platform/PictureRegistry.h"

namespace {
const QPixmap& Pic(const char* name) { return Pictures::Get(QString::fromLatin1(name)); }

void Raise(const std::function<void()>& event) {
  if (event) platform::GuardedCall(event);
}

// Draws a track picture in three pieces: fixed caps, stretched middle.
void DrawTrack(QPainter& g, const QPixmap& p, int controlWidth) {
  // For a control 200 wide the caps cover x = 2 to 9 and 190 to 197, and the middle fills the 180
  // pixels between. The picture must be wider than 16 pixels to have a middle.
  const int h = p.height();
  g.drawPixmap(QRect(2, 2, 8, h), p, QRect(0, 0, 8, h));
  g.drawPixmap(QRect(10, 2, controlWidth - 20, h), p, QRect(8, 0, p.width() - 16, h));
  g.drawPixmap(QRect(controlWidth - 10, 2, 8, h), p, QRect(p.width() - 8, 0, 8, h));
}
}  // namespace

SuperSlider::SuperSlider(QWidget* parent) : platform::Canvas(parent) {
  platform::Canvas::Open = [this] { Opening(); };
}

void SuperSlider::Opening() {
  // The value set before opening becomes the reference, so it is not later taken for a move by the
  // user.
  prevValue_ = value_;
  Raise(Open);
}

int SuperSlider::GetThumbWidth() const { return small ? Pic("SliderTabSmall").width() : Pic("SliderTab").width(); }

// The thumb's centre marks the value. With a width of 220, a thumb of 20 and a range of 0 to 100,
// x = 110 gives (110 - 10) / 200 * 100 = 50; x = 5 gives -2.5, held at 0.
int SuperSlider::GetValueFromCoords(int x, int y) const {
  const int thumb = GetThumbWidth();
  const bool vertical = height() >= width();
  const int pos = vertical ? y : x;
  const int length = (vertical ? height() : width()) - thumb;
  // A control no longer than its thumb has no track to map.
  if (length <= 0) return minimum_;
  const int half = thumb / 2;
  double v = double(pos - half) / length * (maximum_ - minimum_) + minimum_;
  if (v < minimum_) v = minimum_;
  if (v > maximum_) v = maximum_;
  return static_cast<int>(std::lround(v));
}

int SuperSlider::ComputeXPos() const {
  // An empty range (Maximum = Minimum) puts the thumb at the start.
  const double f = maximum_ == minimum_ ? 0.0 : double(value_ - minimum_) / (maximum_ - minimum_);
  // The thumb's centre travels between margins of 9 pixels, or 16 for the normal size: at width
  // 232, half the range puts it at 0.5 * 200 + 16 = 116. Subtracting half the thumb gives the left
  // edge.
  if (small) return static_cast<int>(f * (width() - 18) + 9 - Pic("SliderTabSmall").width() * 0.5);
  return static_cast<int>(f * (width() - 32) + 16 - Pic("SliderTab").width() * 0.5);
}

void SuperSlider::RefreshSlider(bool paintFlag) {
  // QPainter cannot draw on an empty image, so a collapsed control still composes one pixel.
  const int w = std::max(1, width()), h = std::max(1, height());
  QImage buffer(w, h, QImage::Format_ARGB32_Premultiplied);
  buffer.fill(Qt::transparent);
  // The slider's own mask: white (transparent) until the shapes are drawn in.
  QImage mask(w, h, QImage::Format_RGB32);
  mask.fill(Qt::white);
  QPainter g(&buffer);
  QPainter m(&mask);
  m.setCompositionMode(QPainter::CompositionMode_Darken);  // shapes add up
  if (HasBackground && !BackgroundImage.isNull())
    g.drawPixmap(QRect(0, 0, w, h), BackgroundImage, QRect(0, 0, 1, BackgroundImage.height()));
  DrawTrack(g, isEnabled() ? Pic("SliderBar") : Pic("SliderBarDisabled"), w);
  if (!HasBackground) DrawTrack(m, Pic("SliderBarMask"), w);
  XPos = ComputeXPos();
  const bool enabled = isEnabled();
  if (small) {
    g.drawPixmap(XPos, 3, !enabled ? Pic("SliderTabSmallDisabled")
                                   : thumbPressed_ ? Pic("SliderTabSmallPressed") : Pic("SliderTabSmall"));
    if (!HasBackground) m.drawPixmap(XPos, 3, Pic("SliderSmallMask"));
  }
  if (Round) {
    g.drawPixmap(XPos, 0, !enabled ? Pic("SliderTabRoundDisabled")
                                   : thumbPressed_ ? Pic("SliderTabRoundDark") : Pic("SliderTabRound"));
    if (!HasBackground) m.drawPixmap(XPos, 0, Pic("SliderTabRoundMask"));
  }
  if (!small && !Round) {
    g.drawPixmap(XPos, 2, !enabled ? Pic("SliderTabDisabled") : thumbPressed_ ? Pic("SliderTabDark") : Pic("SliderTab"));
    if (!HasBackground) m.drawPixmap(XPos, 2, Pic("SliderTabMask"));
  }
  // Both painters must finish before the images are read and buffer is replaced.
  g.end();
  m.end();
  if (!HasBackground) {
    // Only the track and thumb shapes cover the control.
    QImage out = buffer.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
      const QRgb* ml = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
      for (int x = 0; x < w; ++x) {
        // Black in the mask keeps a pixel and white clears it; a grey of 128 leaves 127 of an
        // alpha of 255. Scaling alpha alone is right only because out is not premultiplied.
        const int cover = 255 - qGray(ml[x]);
        line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) * cover / 255);
      }
    }
    buffer = out;
  }
  frame_ = buffer;
  // A call from HandlePaint must not ask for another paint, or painting would never stop.
  if (!paintFlag) update();
}

void SuperSlider::HandlePaint(QPainter& g) {
  // Composing anew at each paint picks up values and settings that were written silently.
  RefreshSlider(true);
  g.drawImage(0, 0, frame_);
}

void SuperSlider::Report() {
  // prevValue_ is taken after the handler, so a value the handler corrects through SetValue is not
  // reported again.
  Raise(ValueChanged);
  prevValue_ = value_;
}

bool SuperSlider::HandleMouseDown(int x, int y) {
  Raise(MouseDown);
  if (isEnabled()) {
    // Kept so that a drag out of the control can restore it when AbortOnDragOut is set.
    startValue_ = value_;
    value_ = GetValueFromCoords(x, y);
    if (LiveScroll && value_ != prevValue_) Report();
    thumbPressed_ = true;
    RefreshSlider(false);
  }
  return true;
}

void SuperSlider::HandleMouseDrag(int x, int y) {
  if (!isEnabled()) return;
  if (AbortOnDragOut) {
    const bool inside = x > 0 && x < width() && y > 0 && y < height();
    if (!inside) {
      // refreshed_ keeps further moves outside from repeating the reset; coming back inside clears
      // it and the thumb follows again.
      if (!refreshed_) {
        thumbPressed_ = false;
        value_ = startValue_;
        Raise(ValueChanged);
        RefreshSlider(false);
        refreshed_ = true;
      }
      return;
    }
    thumbPressed_ = true;
    refreshed_ = false;
  }
  value_ = GetValueFromCoords(x, y);
  if (LiveScroll && value_ != prevValue_) {
    Report();
    RefreshSlider(false);
  }
}

void SuperSlider::HandleMouseUp(int, int) {
  Raise(MouseUp);
  thumbPressed_ = false;
  // With LiveScroll the last move is usually reported already, and this test avoids a second
  // report.
  if (value_ != prevValue_) Report();
  RefreshSlider(false);
}
