// The header: song title, locators, time readout, volume and tuning readouts.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "app/PrefsStore.h"
#include "engine/HeaderPicture.h"
#include "engine/HeaderReadouts.h"
#include "platform/widgets/Canvas.h"
#include "platform/Fonts.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/controls/SuperSlider.h"
#include "ui/mainwindow/RunWindow.h"
#include "ui/mainwindow/ShellRules.h"

namespace {

QFont HeaderFont(int pixelSize) {
  QFont font = platform::FontFor(QStringLiteral("Lucida Grande"), 0);
  font.setBold(false);
  font.setPixelSize(pixelSize);  // the design's sizes are screen pixels
  return font;
}

// Draws one text; a text wider than its wrap width is condensed onto one
// line to fit, and what still overflows is cut at the width. A text that
// falls wholly outside `dirty`, the part of the header being made again, is
// not drawn.
void DrawHeaderText(QPainter& p, const HeaderReadouts::HeaderText& t, const QImage& behind, const QRect& dirty) {
  if (t.text.isEmpty()) return;
  QFont font = HeaderFont(t.pixelSize);
  const QColor designed = QColor::fromRgb(t.rgb);
  // Light readouts stay as designed; the dark design inks would vanish on
  // the dark header artwork.
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(t.text);
  const QRect area(t.at.x(), t.at.y() - metrics.ascent(), std::max(1, width), metrics.height());
  // With room for glyphs that reach past their advance.
  if (!dirty.intersects(area.adjusted(-8, -4, 8, 4))) return;
  QColor ink = designed;
  if (t.rgb == HeaderReadouts::kHeaderInk) ink = ShellRules::ReadableInk(designed, behind, area);
  p.save();
  if (t.wrapWidth > 0 && width > t.wrapWidth) {
    font.setStretch(std::max(1, t.wrapWidth * 100 / width));
    p.setClipRect(QRect(t.at.x(), 0, t.wrapWidth, p.device()->height()), Qt::IntersectClip);
  }
  p.setFont(font);
  p.setPen(ink);
  p.drawText(t.at, t.text);
  p.restore();
}

}  // namespace

void ShowHandlers::InstallHeader(RunWindowShowEngine& w) {
  w.HeaderControlsBackground->Open = [&w] { w.HeaderControlsBackground_Open(); };
  w.HeaderControlsBackground->Paint = [&w](QPainter& g) { w.HeaderControlsBackground_Paint(g); };
  w.HeaderControlsBackground->MouseDown = [&w](int x, int y) { return w.HeaderControlsBackground_MouseDown(x, y); };
  w.RefreshTimcodeTimer->Action = [&w] { w.RefreshTimcodeTimer_Action(); };
  w.SystemVolume->Open = [&w] { w.SystemVolume_Open(); };
  w.SystemVolume->ValueChanged = [&w] { w.SystemVolume_ValueChanged(); };
  w.GlobalTuning->ValueChanged = [&w] { w.GlobalTuning_ValueChanged(); };
  w.SystemVolumeCheck->Action = [&w] { w.SystemVolumeCheck_Action(); };
  w.PlayTunerButton->Action = [&w] { w.PlayTunerButton_Action(); };
  w.TunerTimer->Action = [&w] { w.TunerTimer_Action(); };
  w.TunerOptionsButton->Action = [&w] { w.TunerOptionsButton_Action(); };
  w.VolumeSliderButton->Open = [&w] { w.VolumeSliderButton_Open(); };
  w.VolumeSliderButton->Action = [&w] { w.VolumeSliderButton_Action(); };
  w.TunerSliderButton->Open = [&w] { w.TunerSliderButton_Open(); };
  w.TunerSliderButton->Action = [&w] { w.TunerSliderButton_Action(); };
}

void RunWindowShowEngine::HeaderControlsBackground_Open() {
  // The Paint event draws the whole header, background included.
  HeaderControlsBackground->SetBackdrop(QPixmap());
  HeaderControlsBackground->SetEraseBackground(false);
}

void RunWindowShowEngine::HeaderControlsBackground_Paint(QPainter& g) {
  RunWindow& w = Self();
  const QSize size = HeaderControlsBackground->size();
  if (w.DisplayedHeaderBarImage.isNull()) w.SetupHeaderBarBackground();
  // Made again only when the layout changes the header's form.
  QPixmap& scratch = HeaderPaint.ScratchFor(size, w.DisplayedHeaderBarMaskImage);

  // Only the part being painted is made again: ten times a second that is
  // the time readout alone, while cues fire on the same thread. (The header
  // picture is opaque, so each part comes out the same whatever the scratch
  // picture held there before.)
  const QRect dirty =
      (g.hasClipping() ? g.clipBoundingRect().toAlignedRect() : QRect(QPoint(0, 0), size)) & scratch.rect();
  if (dirty.isEmpty()) return;
  QPainter p(&scratch);
  p.setClipRect(dirty);
  p.drawPixmap(0, 0, w.DisplayedHeaderBarImage);
  const HeaderReadouts::HeaderInputs in =
      Loaded.HeaderInputs({Playlist->ListCount(), WaveformPlayer1->HasMovie(), SystemVolume->Value(),
                           GlobalTuning->Value(), w.ShowingNarrowHeader, [&w] { return w.GetTimeDisplay(); }});
  const QImage& behind = HeaderPaint.Behind(w.DisplayedHeaderBarImage);
  for (const HeaderReadouts::HeaderText& t : HeaderReadouts::HeaderTexts(in)) DrawHeaderText(p, t, behind, dirty);
  if (!HeaderPaint.MaskAlpha().isNull()) {
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, HeaderPaint.MaskAlpha());
  }
  p.end();
  g.drawPixmap(dirty.topLeft(), scratch, dirty);
}

bool RunWindowShowEngine::HeaderControlsBackground_MouseDown(int x, int y) {
  if (HeaderReadouts::HitsTimeReadout(x, y)) {
    RunWindow& w = Self();
    w.TimeCounterReversed = !w.TimeCounterReversed;
    PrefsStore::SetPrefBoolean(QStringLiteral("TimeCounterDirection"), w.TimeCounterReversed);
  }
  // No drag or release follows a press on the header.
  return false;
}

void RunWindowShowEngine::RefreshTimcodeTimer_Action() {
  HeaderControlsBackground->update(HeaderReadouts::TimeReadoutRect());
  PlaylistToolbarFiller->update();
  // A MIDI song on its destination reads its row again, so that changes of
  // volume, tuning and ending mode reach it, and its play button flashes
  // while a loop plays out.
  if (ExternalMIDIPlayer) {
    RefreshPlayingRow();
    if (PlayButtonFlashing) FlashPlayButton();
  }
}
