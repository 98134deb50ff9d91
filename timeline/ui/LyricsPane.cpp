#include "timeline/ui/LyricsPane.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/util/TextRoutines.h"
#include "app/ui/SaveFlow.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricLoading.h"
#include "lyrics/QRVNLyricList.h"
#include "platform/Canvas.h"
#include "platform/PictureRegistry.h"
#include "platform/RichTextField.h"
#include "platform/Timer.h"
#include "timeline/DueRows.h"

namespace timeline {

LyricsPane::LyricsPane(platform::Window& window, std::function<double()> position, bool readOnlyField)
    : QObject(&window), window_(window), position_(std::move(position)) {
  if (readOnlyField) {
    field_ = new platform::RichTextField;
    field_->setReadOnly(true);
    field_->setFocusPolicy(Qt::NoFocus);
    // The pane takes no clicks: no caret, no selection, no drag.
    field_->setTextInteractionFlags(Qt::NoTextInteraction);
    field_->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  }
  songLyrics_ = new QRVNLyricList(window.Content());
  songLyrics_->Change = [this] {
    if (field_) LyricDisplays::ShowEditorLyricRow(*songLyrics_, *field_);
  };
  timeBar_ = new platform::Canvas;
  timeBar_->Paint = [this](QPainter& g) { g.drawImage(0, 0, TimeBarPicture(timeBar_->width(), timeBar_->height())); };
  timeBarTimer_ = new platform::Timer(&window, platform::Timer::ModeOff, 100);
  timeBarTimer_->setObjectName(QStringLiteral("RefreshTimecode"));
  timeBarTimer_->Action = [this] { RedrawTimeBar(); };
}

LyricsPane::~LyricsPane() = default;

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
  if (field_) LyricDisplays::StyleLyricField(*field_);
}

void LyricsPane::Resize() {
  if (field_) field_->Resize();
}

// ---- the song's lyrics ----

namespace {

// The alert for each lyric file of the song that could not be read; the
// editor opens on without it.
void ReportLyricFiles(const LyricLoading::FileLyrics& read) {
  for (const auto* files : {&read.unreadable, &read.notOfItsKind})
    for (const platform::FolderItem& f : *files)
      SaveFlow::ReportDamagedFile(QStringLiteral("Could not open the lyric file ") + f.Name() + QStringLiteral("."));
}

}  // namespace

void LyricsPane::ShowSongLyrics(const QString& songTitle, bool rowSelected) {
  const LyricLoading::FileLyrics read = LyricLoading::ReadSongLyrics(songTitle, rowSelected);
  ReportLyricFiles(read);
  ShowRows(read.rows);
}

void LyricsPane::ShowRows(const std::vector<LyricRow>& rows) {
  SetLyricListRows(*songLyrics_, rows);
  if (!field_) return;
  if (songLyrics_->ListCount() == 0 ||
      LyricLoading::RowSeconds(songLyrics_->Cell(0, QRVNLyricList::kSecondsColumn)) > 0) {
    LyricDisplays::ClearLyric(*field_);
    return;
  }
  LyricDisplays::ShowLyric(*field_, songLyrics_->Cell(0, 0));
}

std::vector<double> LyricsPane::LyricTimes() const {
  std::vector<double> times;
  times.reserve(static_cast<size_t>(songLyrics_->ListCount()));
  for (int i = 0; i < songLyrics_->ListCount(); ++i)
    times.push_back(LyricLoading::RowSeconds(songLyrics_->Cell(i, QRVNLyricList::kSecondsColumn)));
  return times;
}

void LyricsPane::FollowAtPlay(double position) {
  const int row = LastRowBefore(LyricTimes(), position);
  if (row >= 0) songLyrics_->SetListIndex(row);
}

void LyricsPane::Follow(double position) {
  const int due = LyricWalk(LyricTimes(), position);
  if (due != songLyrics_->ListIndex()) songLyrics_->SetListIndex(due);
}

// ---- the time bar ----

void LyricsPane::TimeBarFollows(bool playing) {
  if (!playing) {
    timeBarTimer_->SetMode(platform::Timer::ModeOff);
    return;
  }
  timeBarTimer_->SetPeriod(100);
  timeBarTimer_->SetMode(platform::Timer::ModeMultiple);
}

void LyricsPane::RedrawTimeBar() { timeBar_->update(); }

void LyricsPane::Stop() { timeBarTimer_->SetMode(platform::Timer::ModeOff); }

void LyricsPane::PaintToolbarBar(QPainter& g, int width, int height, bool leftCap) {
  const QPixmap& background = Pictures::Get(QStringLiteral("ToolbarBackgroundImage"));
  g.drawPixmap(QRect(0, 0, width, height), background, QRect(0, 0, 1, background.height()));
  g.drawPixmap(width - 2, 0, Pictures::Get(QStringLiteral("ToolbarCapRightImage")));
  if (leftCap) g.drawPixmap(0, 0, Pictures::Get(QStringLiteral("ToolbarCapLeftImage")));
}

QImage LyricsPane::TimeBarPicture(int width, int height) const {
  QImage picture(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter g(&picture);
  PaintToolbarBar(g, width, height, false);
  // The panel: a light screen with a dark rim, centred in the bar.
  const int panelWidth = 170;
  const int panelHeight = std::min(18, std::max(1, height - 4));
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
  const double position = position_ ? position_() : 0.0;
  g.drawText(QPoint(px + 25, py + panelHeight - 5), QStringLiteral("Time: ") + GlobalMethods::TimeCode(position));
  return picture;
}

}  // namespace timeline
