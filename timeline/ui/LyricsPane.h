#pragma once
// The lyrics pane of a timeline editor and the time bar under the song: the
// pane shows the song's lyric due at the playhead (read at the opening, the
// time-zero lyric first, then following the position), the time bar the
// player's position as "Time: 00:00:00" on an LCD panel. An editor whose
// pane is its own text gives the pane its field; the
// pane then shows no song lyrics of its own. What is lyric-specific (reading
// the song's lyric files, showing a stored lyric, the field's look) comes
// through the song's SongLyrics.
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

#include "platform/widgets/Window.h"
#include "timeline/ui/EditorHost.h"

class QPainter;
namespace platform {
class Canvas;
class RichTextField;
class Timer;
}  // namespace platform

namespace timeline {

class WavePlayerLink;

class LyricsPane : public QObject {
  Q_OBJECT
 public:
  // `player` (the song's, which must outlive the pane) gives the position the
  // time bar shows. With `readOnlyField`
  // the pane makes its own field (read-only, taking no clicks); without it
  // the editor gives one (UseField). Without `lyrics` the pane stays empty.
  LyricsPane(platform::Window& window, const WavePlayerLink& player, bool readOnlyField,
             std::shared_ptr<const SongLyrics> lyrics);
  ~LyricsPane() override;

  // The field the lyrics show in (LyricDisplay); none until given when the
  // editor brings its own.
  platform::RichTextField* Field() const { return field_; }
  // The editor's own field, in place of the pane's (which was never made).
  void UseField(platform::RichTextField* field);
  // The song's timed lyrics, and the one the playhead reached (-1: none yet).
  int LyricCount() const { return static_cast<int>(rows_.size()); }
  int DueLyric() const { return due_; }
  // Makes `row` the due lyric and shows it (-1 or no row: none, the field
  // emptied); the due lyric again changes nothing.
  void ShowDueLyric(int row);
  // The time bar (the LCD panel) and the timer that redraws it while the song plays.
  platform::Canvas* TimeBar() const { return timeBar_; }
  platform::Timer* TimeBarTimer() const { return timeBarTimer_; }

  // Places the field and the time bar under their names.
  void Place(const QRect& pane, const QRect& bar, const QString& barName = QStringLiteral("MIDIEdiorToolbarFiller"));
  void PlaceField(const QRect& pane);
  void PlaceTimeBar(const QRect& bar, const QString& barName = QStringLiteral("MIDIEdiorToolbarFiller"),
                    platform::Anchors anchors = platform::Anchors::LeftRightBottom());
  // The field's font, size, colours and margins: those of every lyric pane.
  void Style();
  // The window was resized: the field lays its text out again.
  void Resize();

  // The song's lyrics as read for it (the rows; an alert for each lyric file
  // that could not be read), the time-zero lyric (or nothing) shown; none is due yet.
  void ShowSongLyrics(const QString& songTitle, bool rowSelected);
  void ShowRows(std::vector<TimedLyric> rows);
  // The song starts at `position`: the last lyric already passed (strictly
  // before it) is shown; none passed leaves the pane as it is.
  void FollowAtPlay(double position);
  // A follow tick at `position`, playing or not: the lyric due there.
  void Follow(double position);
  // The time bar redraws every 100 ms while the song plays; stopped, on request.
  void TimeBarFollows(bool playing);
  void RedrawTimeBar();
  void Stop();

  // The time bar's picture at the player's position.
  QImage TimeBarPicture(int width, int height) const;
  // Paints a plain toolbar bar, with or without the left cap.
  static void PaintToolbarBar(QPainter& g, int width, int height, bool leftCap);

 private:
  std::vector<double> LyricTimes() const;
  QString TimeBarText() const;  // "Time: " and the player's position
  platform::Window& window_;
  const WavePlayerLink& player_;
  std::shared_ptr<const SongLyrics> lyrics_;
  platform::RichTextField* field_ = nullptr;
  std::vector<TimedLyric> rows_;
  int due_ = -1;
  platform::Canvas* timeBar_ = nullptr;
  platform::Timer* timeBarTimer_ = nullptr;
  std::optional<QString> shownTime_;  // the text the bar last drew
};

}  // namespace timeline
