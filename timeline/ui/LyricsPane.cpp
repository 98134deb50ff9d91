/*
 * Shows the song lyric that belongs to a position, and draws a small clock bar from the player's
 * position. Rows come in through ShowRows, FollowAtPlay and Follow turn a position into a row
 * index, and ShowDueLyric moves due_ to that row and redraws the field. The clock works apart from
 * the lyrics: a timer calls RedrawTimeBar, which compares the present text with shownTime_, the
 * text noted at the last paint. field_ and lyrics_ may each be null; the rows are kept even so.
 */
#include "timeline/ui/LyricsPane.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/util/TextRoutines.h"
#include "platform/widgets/Canvas.h"
#include "platform/PictureRegistry.h"
#include "platform/widgets/RichTextField.h"
#include "platform/Timer.h"
#include "timeline/DueRows.h"
#include "timeline/ui/WaveformCanvas.h"

namespace timeline {

LyricsPane::LyricsPane(platform::Window& window, const WavePlayerLink& player, bool readOnlyField,
                       std::shared_ptr<const SongLyrics> lyrics)
    : QObject(&window), window_(window), player_(player), lyrics_(std::move(lyrics)) {
  if (readOnlyField) {
    field_ = new platform::RichTextField;
    field_->setReadOnly(true);
    field_->setFocusPolicy(Qt::NoFocus);
    // The pane takes no clicks: no caret, no selection, no drag.
    field_->setTextInteractionFlags(Qt::NoTextInteraction);
    field_->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  }
  timeBar_ = new platform::Canvas;
  // Its picture covers it: the window beneath is not drawn first.
  timeBar_->setAttribute(Qt::WA_OpaquePaintEvent);
  timeBar_->Paint = [this](QPainter& g) {
    // Noted at each paint, whatever caused it, so RedrawTimeBar compares with what was last drawn.
    // Before the first paint shownTime_ is empty and a redraw always goes through.
    shownTime_ = TimeBarText();
    g.drawImage(0, 0, TimeBarPicture(timeBar_->width(), timeBar_->height()));
  };
  timeBarTimer_ = new platform::Timer(&window, platform::Timer::ModeOff, 100);
  timeBarTimer_->setObjectName(QStringLiteral("RefreshTimecode"));
  timeBarTimer_->Action = [this] { RedrawTimeBar(); };
}

LyricsPane::~LyricsPane() = default;

// Stores the pointer and nothing else: the field is still to be placed and styled, and rows shown
// before this call are not drawn into it.
void LyricsPane::UseField(platform::RichTextField* field) { field_ = field; }

void LyricsPane::Place(const QRect& pane, const QRect& bar, const QString& barName) {
  PlaceField(pane);
  PlaceTimeBar(bar, barName);
}

void LyricsPane::PlaceField(const QRect& pane) {
  if (field_) window_.PlaceControl(field_, QStringLiteral("LyricDisplay"), pane, platform::Anchors::All());
}

void LyricsPane::PlaceTimeBar(const QRect& bar, const QString& barName, platform::Anchors anchors) {
  window_.PlaceControl(timeBar_, barName, bar, anchors);
}

void LyricsPane::Style() {
  if (field_ && lyrics_) lyrics_->Style(*field_);
}

void LyricsPane::Resize() {
  if (field_) field_->Resize();
}

// ---- the song's lyrics ----

void LyricsPane::ShowSongLyrics(const QString& songTitle, bool rowSelected) {
  if (lyrics_) ShowRows(lyrics_->Read(songTitle, rowSelected));
}

void LyricsPane::ShowRows(std::vector<TimedLyric> rows) {
  rows_ = std::move(rows);
  // The time-zero lyric goes up without becoming due: with rows at 0 and 12.5 seconds the first is
  // shown while due_ stays -1, so a following ShowDueLyric(-1) leaves it on screen.
  due_ = -1;
  if (!field_ || !lyrics_) return;
  // Only the front row is tested, so the rows must arrive earliest first.
  if (rows_.empty() || rows_.front().seconds > 0) {
    lyrics_->Clear(*field_);
    return;
  }
  lyrics_->Show(*field_, rows_.front().stored);
}

void LyricsPane::ShowDueLyric(int row) {
  // Rows out of range become -1 before the comparison: with three rows, asking for 5 and then 7
  // empties the field once at most.
  if (row < 0 || row >= LyricCount()) row = -1;
  if (row == due_) return;
  due_ = row;
  if (!field_ || !lyrics_) return;
  if (row < 0)
    lyrics_->Clear(*field_);
  else
    lyrics_->ShowDue(*field_, rows_[static_cast<size_t>(row)].stored);
}

std::vector<double> LyricsPane::LyricTimes() const {
  std::vector<double> times;
  times.reserve(rows_.size());
  for (const TimedLyric& row : rows_) times.push_back(row.seconds);
  return times;
}

void LyricsPane::FollowAtPlay(double position) {
  const int row = LastRowBefore(LyricTimes(), position);
  // Follow, by contrast, hands on a negative row too, which empties the field.
  if (row >= 0) ShowDueLyric(row);
}

void LyricsPane::Follow(double position) { ShowDueLyric(DueWalk(LyricTimes(), position)); }

// ---- the time bar ----

void LyricsPane::TimeBarFollows(bool playing) {
  if (!playing) {
    timeBarTimer_->SetMode(platform::Timer::ModeOff);
    return;
  }
  timeBarTimer_->SetPeriod(100);
  timeBarTimer_->SetMode(platform::Timer::ModeMultiple);
}

void LyricsPane::RedrawTimeBar() {
  // Drawn again only when the time it shows changed: an edit of the rows
  // with the song stopped leaves it as it is.
  if (shownTime_ && *shownTime_ == TimeBarText()) return;
  timeBar_->update();
}

QString LyricsPane::TimeBarText() const {
  return QStringLiteral("Time: ") + GlobalMethods::TimeCode(player_.PlayerPosition());
}

void LyricsPane::Stop() { timeBarTimer_->SetMode(platform::Timer::ModeOff); }

void LyricsPane::PaintToolbarBar(QPainter& g, int width, int height, bool leftCap) {
  const QPixmap& background = Pictures::Get(QStringLiteral("ToolbarBackgroundImage"));
  g.drawPixmap(QRect(0, 0, width, height), background, QRect(0, 0, 1, background.height()));
  g.drawPixmap(width - 2, 0, Pictures::Get(QStringLiteral("ToolbarCapRightImage")));
  if (leftCap) g.drawPixmap(0, 0, Pictures::Get(QStringLiteral("ToolbarCapLeftImage")));
}

QImage LyricsPane::TimeBarPicture(int width, int height) const {
  // At least 1 x 1, since QPainter cannot paint on an empty QImage.
  QImage picture(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter g(&picture);
  PaintToolbarBar(g, width, height, false);
  // The panel: a light screen with a dark rim, centred in the bar.
  const int panelWidth = 170;
  const int panelHeight = std::min(18, std::max(1, height - 4));
  // In an 861 x 22 bar the panel is 18 high, px is 345.5 cut to 345, py is 2 and the text's
  // baseline falls at 15. A bar 100 wide gives px -35, and both ends of the panel are cut off.
  const int px = static_cast<int>(width / 2.0 - panelWidth / 2.0);
  const int py = static_cast<int>(height / 2.0 - panelHeight / 2.0);
  g.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath panel;
  panel.addRoundedRect(QRectF(px + 0.5, py + 0.5, panelWidth - 1, panelHeight - 1), 4, 4);
  g.fillPath(panel, QColor(0xEE, 0xF2, 0xE6));
  g.setPen(QColor(0x55, 0x5A, 0x60));
  g.drawPath(panel);
  QFont font(QStringLiteral("Lucida Grande"));
  font.setPixelSize(12);
  g.setFont(font);
  g.setPen(Qt::black);
  g.drawText(QPoint(px + 25, py + panelHeight - 5), TimeBarText());
  return picture;
}

}  // namespace timeline
