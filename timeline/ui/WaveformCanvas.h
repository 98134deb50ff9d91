#pragma once
// The waveform canvas of the timeline editors: the view of the whole-song
// wave picture (a stretch of it, shrunk to the canvas so that every line of
// it still shows), the playhead pointer,
// the guide line of a marker drag and a thin frame; the wait message until
// the picture arrives, and a message of its own when the song is missing or
// cannot be read. A
// click or drag seeks the editor's player. Every position sum is the
// timeline model's (TimelineView): this class only draws and forwards.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <optional>

#include "timeline/TimelineView.h"
#include "timeline/WavePicture.h"

namespace timeline {

// What the canvas needs of the editor's song player; the editor implements it.
class WavePlayerLink {
 public:
  virtual ~WavePlayerLink() = default;
  // The player's position in seconds.
  virtual double PlayerPosition() const = 0;
  // Moves the player to a fraction 0..1 of the song (the player ignores a
  // move to where it already is).
  virtual void SeekToFraction(double fraction) = 0;
};

class WaveformCanvas : public QWidget {
  Q_OBJECT
  // The colours the wave picture is built with; the preferences window
  // writes newly chosen colours here (a picture already built keeps its own).
  Q_PROPERTY(QColor PenColor MEMBER penColor_)
  Q_PROPERTY(QColor WaveBackgroundColor MEMBER waveBackgroundColor_)
  Q_PROPERTY(QColor PointerColor MEMBER pointerColor_)
  Q_PROPERTY(QColor BackdropColor MEMBER backdropColor_)

 public:
  static const QString& WaitMessage();         // "Generating Waveform Display…"
  static const QString& MissingSongMessage();  // "Song File Not Found": no file there
  static const QString& UnreadableSongMessage();  // "Song File Cannot Be Read": there, but not a song we can decode

  // Reads the waveform colours from the preferences.
  explicit WaveformCanvas(QWidget* parent = nullptr);

  QColor PenColor() const { return penColor_; }
  QColor WaveBackgroundColor() const { return waveBackgroundColor_; }

  void SetPlayer(WavePlayerLink* player) { player_ = player; }

  // The view (zoom, DrawStart/DrawEnd, duration, margins). The canvas's
  // width is always its own: it is filled in here and on every resize.
  void SetView(TimelineView view);
  const TimelineView& View() const { return view_; }

  // The builder's delivery: the whole-song picture (a null image when
  // building failed: an empty view with no pointer, guide or frame) and the
  // background it was drawn on, which the view tells its lines from.
  // `notes`: it is a MIDI song's note bars, each shown at least
  // LeastNoteWidth pixels wide however short the note.
  void SetWavePicture(const QImage& picture, const QColor& background, bool notes = false);
  bool WavePictureReady() const { return ready_; }
  const QImage& WavePicture() const { return picture_; }
  // The song could not be opened: the missing-song message in place of the
  // wait message, so that the editor does not look as if it waited forever.
  void SetSongMissing(bool missing);
  bool SongMissing() const { return songMissing_; }
  // The song's file is there but does not decode (empty, damaged, of no
  // kind we play): its message in place of the wait message or the empty
  // view. A picture delivered afterwards clears both messages.
  void SetSongUnreadable(bool unreadable);
  bool SongUnreadable() const { return songUnreadable_; }

  // The playhead as a fraction of the song, as last written (by a seek here
  // or by the window).
  double pointerPercentage = 0;

  // The guide line of a marker drag, at a position measured from the left
  // edge of the drawing area.
  void ShowAlignmentGuide(bool show, int position = 0);
  bool AlignmentGuideShown() const { return showGuide_; }

  // Draws at once (the playhead timer, a seek, a marker change). When only
  // the playhead moved since the last drawing, only its old and new bands.
  void Redraw();

  // The conversions the window answers the marker track with; 0 without a song.
  double GetTimeAtXPosition(int x) const { return TimeAtX(view_, x); }
  int GetWindowXPositionAtTime(double time) const { return XAtTime(view_, time); }
  // A click or drag at canvas x: seeks the player and redraws.
  void SetPlayerPosition(int x);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // What a drawing shows besides the playhead: while it stays the same, a
  // moved playhead changes only the bands of its old and new places.
  struct Shown {
    QSize size;
    bool ready = false, songMissing = false, songUnreadable = false, guide = false;
    int guidePosition = 0;
    TimelineView view;
    qint64 picture = 0;
    QColor pointer, backdrop;
    const WavePlayerLink* player = nullptr;
    bool operator==(const Shown&) const = default;
  };
  Shown ShownNow() const;
  // Where a drawing now puts the playhead (nothing: none drawn).
  std::optional<int> PointerNow() const;
  QRect PointerBand(int x) const;
  // Draws into target, within `clip` when given (the rest stays as drawn).
  void Compose(QImage& target, const QRegion* clip = nullptr);
  void DrawCentredMessage(QPainter& g, const QString& text);
  void CreateDisplayWavePicture();

  QColor penColor_;
  QColor waveBackgroundColor_;
  QColor pointerColor_{0x5C, 0xFF, 0x1F};
  QColor backdropColor_{0xE5, 0xE5, 0xE5};
  int marginTop_ = 0;
  int marginBottom_ = 0;

  WavePlayerLink* player_ = nullptr;
  TimelineView view_;
  QImage picture_;
  bool notes_ = false;  // the picture is note bars
  QColor pictureBackground_;
  DrawnPixels pictureBits_;  // which pixels of the picture are drawn, found once for every view of it
  bool ready_ = false;
  bool songMissing_ = false;
  bool songUnreadable_ = false;
  bool showGuide_ = false;
  int guidePosition_ = 0;

  QImage displayPicture_;  // the view shrunk to the canvas
  int lastDrawStart_ = -1;
  int lastDrawEnd_ = -1;
  int lastWidth_ = -1;
  QImage scratch_;  // each drawing is composed here and copied once
  std::optional<Shown> shown_;        // what scratch_ shows, the playhead aside
  std::optional<int> shownPointer_;   // where scratch_ shows the playhead
  bool bandPaint_ = false;            // Redraw is painting the playhead's bands
};

}  // namespace timeline
