// Readouts of the main window: the header's song time, the set's time
// remaining on the playlist toolbar, the song volume and tuning numbers on
// their buttons and the rating stars of the playlist.
#include <QImage>
#include <QPainter>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "app/GlobalState.h"
#include "app/ShowSettings.h"
#include "app/util/TextRoutines.h"
#include "engine/ui/SongVolumePopups.h"
#include "engine/SoundLooper.h"
#include "midi/MIDISongPlayerState.h"
#include "platform/CellTable.h"
#include "platform/ColumnSum.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "platform/PictureRegistry.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"
#include "ui/mainwindow/ShellRules.h"

namespace ShellRules {

// The result refers into s, so it must not outlive the state passed in; that holds for a temporary
// state too.
const PlayerFacts& SoundingPlayer(const PlayState& s) { return s.playingSecondary ? s.looper : s.main; }

// A pending loop end swaps the choice made by SoundingPlayer. Both flags false or both true give
// main, exactly one true gives the looper.
const PlayerFacts& CountDownPlayer(const PlayState& s) {
  return (s.playingSecondary != s.loopEndWait) ? s.looper : s.main;
}

// An empty text means there is no time to show. The sounding player decides that first, even for a
// MIDI song. Counting down, the text also stays empty when CountDownPlayer picks the other player
// and that one has no movie.
QString TimeDisplay(const PlayState& s, bool reversed) {
  if (!SoundingPlayer(s).hasMovie) return QString();
  QString text;
  if (!reversed) {
    text = GlobalMethods::TimeCode(SoundingPlayer(s).position);
  } else {
    const PlayerFacts& r = CountDownPlayer(s);
    if (r.hasMovie) text = GlobalMethods::TimeCode(r.duration - r.position);
  }
  // A MIDI song on an external destination shows the time played either way.
  if (s.midiIsPlaying && s.main.hasMovie) text = GlobalMethods::TimeCode(s.main.position);
  return text;
}

// While a show runs the sum starts at the selected row itself, otherwise at the row after it: with
// row 4 selected, from 4 or from 5.
double LengthOfNextSongs(const platform::CellTable& rows, platform::ColumnSum& lengths, int selectedRow,
                         bool showIsRunning) {
  if (showIsRunning && selectedRow == -1) return 0;
  // Row 0 when nothing is selected and no show runs.
  return lengths.From(rows, showIsRunning ? selectedRow : selectedRow + 1);
}

// Adds what is left of the current song to timeInNextSongs, which the caller must have brought up
// to date. At position 60 of 200 with 300 to follow, the result is 440.
double TimeRemaining(const PlayState& s, int rowCount, int selectedRow, bool showIsRunning,
                     double timeInNextSongs) {
  if (rowCount == 0) return 0;
  const PlayerFacts& r = CountDownPlayer(s);
  double total = (r.hasMovie ? r.duration - r.position : 0) + timeInNextSongs;
  // A MIDI song replaces the total instead of adding to it and counts down on main, whichever
  // player CountDownPlayer chose.
  if (s.midiIsPlaying) total = (s.main.hasMovie ? s.main.duration - s.main.position : 0) + timeInNextSongs;
  // With no selection and no show the sum already covers every row.
  if (!showIsRunning && selectedRow == -1) total = timeInNextSongs;
  return total;
}

// The narrowest playlist that shows the readout is 450 wide.
bool ShowsTimeRemainingReadout(bool fileValidityCheck, bool showTimeRemaining, int playListWidth) {
  return fileValidityCheck && showTimeRemaining && playListWidth > 449;
}

// The slider runs opposite to the volume: value 0 reads 100 and value 30 reads 70. The leading
// space moves numbers below 100 to the right, as the text is drawn from a fixed left edge.
QString VolumeReadoutText(int sliderValue, bool enabled) {
  const QString text = enabled ? QString::number(100 - sliderValue) : QString();
  return platform::Val(text) < 100 ? QStringLiteral(" ") + text : text;
}

// The sign is turned round: slider value -5 reads +5 and value 5 reads -5. The plus must be added
// by hand, while the minus comes with the number; zero gets a space in place of a sign.
QString TuningReadoutText(int sliderValue, bool enabled) {
  QString text;
  if (enabled) {
    const int offset = -sliderValue;
    text = offset > 0 ? QStringLiteral("+") + QString::number(offset) : QString::number(offset);
  }
  return platform::Val(text) == 0 ? QStringLiteral(" ") + text : text;
}

// Compares the designed colour with the average grey behind the text. Fully transparent pixels
// count as black, so the artwork must be in the picture before this is called.
QColor ReadableInk(const QColor& designed, const QImage& picture, const QRect& area) {
  const QRect r = area.intersected(picture.rect());
  // Also covers a null picture, and keeps the division below from dividing by zero.
  if (r.isEmpty()) return designed;
  qint64 sum = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) sum += qGray(picture.pixel(x, y));
  const double behind = static_cast<double>(sum) / (static_cast<double>(r.width()) * r.height());
  const double ink = qGray(designed.rgb());
  // Dark ink on dark artwork would vanish: turn it light.
  if (behind < 110 && ink < 128) return QColor(0xE6, 0xE6, 0xE6);
  return designed;
}

// Ratings outside 0 to 5 take the nearest end, so the row stays within the six the star strip is
// cut into.
int RatingRow(int rating) { return std::max(0, std::min(5, rating)); }

// Centres the 68 x 11 stars: a 100 x 20 cell gives (16, 4). A cell narrower than 68 gives a
// negative x.
QPoint RatingOrigin(int cellWidth, int cellHeight) {
  return QPoint(static_cast<int>(cellWidth / 2.0 - 34), static_cast<int>(cellHeight / 2.0 - 6));
}

}  // namespace ShellRules

namespace {

// A missing player and one without a movie look the same to the rules: hasMovie keeps its default,
// and position and duration are not asked for.
ShellRules::PlayerFacts FactsOf(const platform::media::MoviePlayer* p) {
  ShellRules::PlayerFacts f;
  if (p && p->HasMovie()) {
    f.hasMovie = true;
    f.position = p->Position();
    f.duration = p->Duration();
  }
  return f;
}

// One readout: a 24 x 22 slice of the button's artwork, the disabled and
// pressed overlays, and the number in dark grey.
QImage ComposeReadout(const QString& prefix, int sourceX, const UtilityButton* button, const QString& text) {
  QImage picture(24, 22, QImage::Format_ARGB32_Premultiplied);
  if (picture.isNull()) return picture;
  // A new QImage holds undefined pixels, and the slices are blended over what is there.
  picture.fill(Qt::transparent);
  QPainter g(&picture);
  const auto slice = [&](const QString& name) {
    const QPixmap& source = Pictures::Get(name);
    g.drawPixmap(QRect(0, 0, 24, source.height()), source, QRect(sourceX, 0, 24, source.height()));
  };
  // The overlays go over the background in this order, and all come before the ink is chosen,
  // since ReadableInk measures the finished artwork.
  slice(prefix + QStringLiteral("BackgroundImage"));
  if (!button->isEnabled()) slice(prefix + QStringLiteral("InactiveImage"));
  if (button->Pressed) slice(prefix + QStringLiteral("PushedImage"));
  QFont font = g.font();
  font.setPixelSize(12);
  g.setFont(font);
  g.setPen(ShellRules::ReadableInk(QColor(0x4A, 0x4A, 0x4A), picture, QRect(0, 4, 24, 14)));
  // The point is the left end of the baseline, so the digits stand above y 16, within the area
  // measured for the ink.
  g.drawText(QPoint(0, 16), text);
  return picture;
}

}  // namespace

// Gathers the players and flags into one value, so that the rules in ShellRules work without the
// window.
ShellRules::PlayState RunWindow::CurrentPlayState() const {
  ShellRules::PlayState s;
  s.main = FactsOf(WaveformPlayer1);
  s.looper = FactsOf(MovieLooper2);
  s.playingSecondary = Show.Players().SecondSounds();
  s.loopEndWait = LoopEndWait;
  s.midiIsPlaying = MIDIPlayer::MIDIIsPlaying.load();
  return s;
}

QString RunWindow::GetTimeDisplay() const {
  return ShellRules::TimeDisplay(CurrentPlayState(), TimeCounterReversed);
}

void RunWindow::UpdateTimeRemaining() {
  if (!Playlist) return;
  TimeInNextSongs =
      ShellRules::LengthOfNextSongs(Playlist->Table(), NextSongLengths, Playlist->ListIndex(), ShowIsRunning);
}

// Refreshes TimeInNextSongs before using it. With no rows the refresh is skipped, and the old sum
// does no harm because TimeRemaining returns 0.
QString RunWindow::TimeRemainingText() {
  const int rows = Playlist ? Playlist->ListCount() : 0;
  if (rows > 0) UpdateTimeRemaining();
  const double total = ShellRules::TimeRemaining(CurrentPlayState(), rows, Playlist ? Playlist->ListIndex() : -1,
                                                 ShowIsRunning, TimeInNextSongs);
  return QStringLiteral("Time Remaining: ") + GlobalMethods::TimeCode(total);
}

QImage RunWindow::TimeRemainingPicture(int width, int height) {
  // Computed on every paint, drawn or not.
  const QString text = TimeRemainingText();
  QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter g(&picture);
  const QPixmap& capLeft = Pictures::Get(QStringLiteral("ToolbarCapLeftImage"));
  const QPixmap& background = Pictures::Get(QStringLiteral("ToolbarBackgroundImage"));
  g.drawPixmap(0, 0, capLeft);
  // A one-pixel column of the background is stretched across the rest of the width.
  g.drawPixmap(QRect(2, 0, width - 2, height), background, QRect(0, 0, 1, background.height()));
  g.drawPixmap(width - 1, 0, Pictures::Get(QStringLiteral("ToolbarUncapRightImage")));
  if (ShellRules::ShowsTimeRemainingReadout(GlobalMethods::FileValidityCheck, GlobalMethods::ShowTimeRemaining,
                                            PlayListWidth)) {
    // A second left cap opens the readout 191 pixels from the right edge; the text starts 5 pixels
    // further in.
    g.drawPixmap(width - 191, 0, capLeft);
    QFont font = g.font();
    font.setPixelSize(12);
    g.setFont(font);
    g.setPen(ShellRules::ReadableInk(QColor(0x40, 0x40, 0x40), picture, QRect(width - 186, 4, 180, 14)));
    g.drawText(QPoint(width - 186, 16), text);
  }
  return picture;
}

void RunWindow::PaintTimeRemaining(QPainter& g) {
  const int w = PlaylistToolbarFiller->width();
  const int h = PlaylistToolbarFiller->height();
  if (w < 1) return;  // nothing computed, nothing drawn
  g.drawImage(0, 0, TimeRemainingPicture(w, h));
}

// Returns a null image while the button, the popup or its slider is missing; the paint handler
// then draws nothing.
QImage RunWindow::VolumeReadoutPicture() const {
  if (!VolumeSliderButton || !VolumeControlWindow || !VolumeControlWindow->Slider1) return QImage();
  const QString text =
      ShellRules::VolumeReadoutText(VolumeControlWindow->Slider1->value(), VolumeSliderButton->isEnabled());
  return ComposeReadout(QStringLiteral("VolumeButton"), 18, VolumeSliderButton, text);
}

QImage RunWindow::TuningReadoutPicture() const {
  if (!TunerSliderButton || !TuningControlWindow || !TuningControlWindow->Slider1) return QImage();
  const QString text =
      ShellRules::TuningReadoutText(TuningControlWindow->Slider1->value(), TunerSliderButton->isEnabled());
  return ComposeReadout(QStringLiteral("TunerButton"), 15, TunerSliderButton, text);
}

// Only asks for a repaint; the number is read from the slider when VolumeSliderButton_Paint runs.
void RunWindow::DrawVolumeSetting() {
  if (VolumeSliderButton) VolumeSliderButton->update();
}

void RunWindow::DrawTuningSetting() {
  if (TunerSliderButton) TunerSliderButton->update();
}

void RunWindow::VolumeSliderButton_Paint(QPainter& g) {
  // A quit that is called off clears this flag before it calls DrawVolumeSetting, which brings the
  // number back.
  if (GlobalMethods::ProgramIsQuitting) return;
  const QImage readout = VolumeReadoutPicture();
  if (!readout.isNull()) g.drawImage(17, 0, readout);
}

void RunWindow::TunerSliderButton_Paint(QPainter& g) {
  const QImage readout = TuningReadoutPicture();
  if (!readout.isNull()) g.drawImage(15, 0, readout);
}

// Both tinted strips are built together on first need and kept in Stars and Stars_sel for later
// rows.
void RunWindow::DrawRating(QPainter& g, const QSize& cell, int rating, bool selected) {
  if (Stars.isNull() || Stars_sel.isNull()) {
    // Normally made when the playlist opens: the star strip as a mask over
    // the text colour (white for selected rows).
    const QPixmap& mask = Pictures::Get(QStringLiteral("RatingStars"));
    const auto tinted = [&mask](const QColor& colour) {
      QImage image(mask.size(), QImage::Format_ARGB32_Premultiplied);
      image.fill(colour);
      const QImage m = mask.toImage().convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          // White in the mask is transparent, black opaque.
          const int alpha = 255 - qGray(m.pixel(x, y));
          // The mask's grey becomes opacity in reverse: grey 100 gives alpha 155, which keeps the
          // star edges smooth.
          const QColor c(colour.red(), colour.green(), colour.blue(), alpha);
          image.setPixelColor(x, y, c);
        }
      return QPixmap::fromImage(image);
    };
    Stars = tinted(palette().color(QPalette::WindowText));
    Stars_sel = tinted(Qt::white);
  }
  const QPixmap& strip = selected ? Stars_sel : Stars;
  const QPoint at = ShellRules::RatingOrigin(cell.width(), cell.height());
  // Each rating has its own 11-pixel row in the strip: rating 3 is cut from y 33.
  g.drawPixmap(QRect(at.x(), at.y(), 68, 11), strip, QRect(0, ShellRules::RatingRow(rating) * 11, 68, 11));
}
