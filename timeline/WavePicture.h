#pragma once
// The whole-song picture of the timeline editors: 32000 pixels of song time
// across, as high as the waveform canvas. For an audio song the outline of
// its 8-bit mono samples at 44.1 kHz, each column the peak of all the
// samples it covers, drawn from the decoder's stream block by block (the
// song is never held whole); for a Standard MIDI File a bar per sounding
// note, note numbers counted up from the bottom row. No anti-aliasing: every
// line is whole pixels of one colour.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "midi/StandardMIDIFile.h"
#include "platform/media/Movie.h"

namespace timeline {

constexpr int WavePictureWidth = 32000;
constexpr int WavePictureHeight = 130;  // the waveform canvas's height in every editor

// The canvas's defaults of the preferences "WaveformColor" and "WaveformBackgroundColor".
inline QColor DefaultWaveColor() { return QColor(0x61, 0x89, 0xD1); }
inline QColor DefaultWaveBackgroundColor() { return QColor(0xCF, 0xDB, 0xEF); }
// The colour of every note bar, whatever the waveform colour is.
inline QColor NoteBarColor() { return QColor(0x61, 0x89, 0xD1); }

struct WaveColors {
  QColor pen = DefaultWaveColor();
  QColor background = DefaultWaveBackgroundColor();
};

// Where each sample is drawn: sample i in column trunc(i x width / samples),
// so that the columns share the song out evenly and every sample counts (a
// song shorter than the picture is wide leaves columns between its samples
// empty). A column shows the peak of its samples: from the highest line end
// to the lowest, and the zero line.
struct WaveLayout {
  int64_t samples = 0;  // the song's samples (44,100 a second)
  int width = WavePictureWidth;
  int mid = WavePictureHeight / 2;  // the zero line

  static WaveLayout Of(int64_t samples, int width = WavePictureWidth, int height = WavePictureHeight);
  // The column of sample i (0 to samples - 1).
  int ColumnOf(int64_t i) const { return samples > 0 ? int(i * width / samples) : 0; }
  // The first sample of column x (0 to width); FirstSampleOf(width) is samples.
  int64_t FirstSampleOf(int x) const { return (int64_t(x) * samples + width - 1) / width; }
};

// Where the line of a sample byte ends, drawn from the zero line: 128 is the
// zero line, smaller bytes reach up, larger ones down; a byte whose height
// truncates to 0 (0 and 1 for 130 rows) is a point on the zero line.
int WaveLineEnd(int sampleByte, int height = WavePictureHeight);
// The row of a note number: counted up from the bottom row (note 60 of 130 rows: 69).
inline int NoteRow(int note, int height = WavePictureHeight) { return height - 1 - note; }
// The picture x of a song time: trunc(t / duration x width); 0 for a song of no length.
int PictureXAtTime(double seconds, double duration, int width = WavePictureWidth);

// Draws the waveform as the samples come: Feed each block in order, then
// TakePicture. The lines of a column all start on the zero line, so each
// column is painted once, from its highest to its lowest line end.
class WaveDrawer {
 public:
  WaveDrawer(int64_t samples, int height, const WaveColors& colors, int width = WavePictureWidth);
  // False when the picture's memory could not be had (nothing is drawn then).
  bool HasPicture() const { return !picture_.isNull(); }
  const WaveLayout& Layout() const { return layout_; }
  // The next `count` samples of the song; samples past the song are ignored.
  void Feed(const uint8_t* samples, int64_t count);
  // The picture as drawn so far (the song's remaining samples count as absent).
  QImage TakePicture();

 private:
  void Flush();

  WaveLayout layout_;
  QImage picture_;
  QRgb pen_ = 0;
  int height_ = 0;
  std::array<int, 256> lineEnd_{};  // WaveLineEnd of each byte
  uint8_t pointsBelow_ = 0;          // the bytes below it are points on the zero line
  int64_t fed_ = 0;      // samples seen so far
  int column_ = -1;      // the column being gathered
  int top_ = 0, bottom_ = 0;
};

// A stretch of a wave picture shrunk (or widened) to `size`: what the
// canvas shows. Each shown pixel covers the picture columns and rows that
// fall in it, at least one of each, and takes the first colour among them
// that is not the picture's background (row by row from the top, each row
// from the left), so that a spike or a note bar one column wide still shows
// however many columns share a pixel: a column of waveform shows the highest
// and lowest line ends of the columns it covers. Columns or rows outside the
// picture count as background.
QImage ShrunkStretch(const QImage& picture, const QRect& stretch, const QSize& size, const QColor& background);

// The least width, in pixels on the screen, of a note bar as the canvas
// shows it: a one-tick note is one picture column, which at most zooms is a
// single pixel, too small to be seen on a row one pixel high.
constexpr int LeastNoteWidth = 3;

// Widens, row by row, every run of drawn pixels (not `background`) of a
// shown stretch that is narrower than `least` to that width, over the
// background after it (before it, where the stretch ends first), as far as
// it can while one pixel of background stays between it and the next run; a
// drawn pixel is never painted over.
void WidenShortMarks(QImage& shown, const QColor& background, int least);

// The same for any number of stretches of one picture: which pixels are
// drawn is found once, a bit each, so that a zoom or a scroll reads the bits
// of the columns it covers, not every pixel of them again.
class DrawnPixels {
 public:
  DrawnPixels() = default;
  DrawnPixels(const QImage& picture, const QColor& background);
  QImage Shrunk(const QRect& stretch, const QSize& size) const;

 private:
  // The first column from `first` to before `end` drawn on row y; -1 for none.
  int FirstDrawn(int y, int first, int end) const;

  QImage picture_;  // 32 bits a pixel
  QRgb background_ = 0;
  QRgb drawnColour_ = 0;    // the first drawn pixel's
  bool oneColour_ = true;   // every drawn pixel has drawnColour_ (a waveform's, a note picture's)
  int words_ = 0;                // of 64 columns each, per row
  std::vector<uint64_t> drawn_;  // row y's bits from y * words_, one a column
};

enum class DrawStatus {
  Drawn,
  NoSamples,      // the movie gave no samples: the file can no longer be decoded
  PictureFailed,  // the 32000-pixel picture could not be made (no memory for it)
  Cancelled,
};

struct DrawResult {
  DrawStatus status = DrawStatus::NoSamples;
  QImage picture;  // null unless Drawn
};

// The waveform of the whole song of `movie`, streamed from its decoder.
// `progress` gets the fraction done now and then, on the calling thread.
DrawResult DrawWave(const platform::media::Movie& movie, int height, const WaveColors& colors,
                    const std::function<void(double)>& progress = {}, const std::atomic<bool>* cancel = nullptr);

// The note bars of a parsed song (its event tables, entry 0 a dummy, in time
// order) over a song of `duration` seconds: a note on with a velocity paints
// its row from its time to the right edge in the bar colour; a note off, or a
// note on of velocity 0, paints the rest of the row back in the background.
// A sounding note shows at least the column it starts in, however short it
// is (a one-tick note ends in that column). Channels are not told apart. Note numbers outside the picture are skipped.
DrawResult DrawMIDI(const MIDIPlayer::ParsedSong& song, double duration, int height, const QColor& background,
                    const std::atomic<bool>* cancel = nullptr);

}  // namespace timeline
