#include "timeline/WavePicture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "platform/media/RawSoundData.h"

namespace timeline {

WaveLayout WaveLayout::Of(int64_t samples, int width, int height) {
  WaveLayout l;
  l.samples = std::max<int64_t>(samples, 0);
  l.width = std::max(width, 1);
  l.mid = int(double(height) / 2.0);
  return l;
}

int WaveLineEnd(int sampleByte, int height) {
  const int y = int(double(sampleByte) / 256.0 * double(height));
  return y == 0 ? int(double(height) / 2.0) : y;
}

int PictureXAtTime(double seconds, double duration, int width) {
  if (duration == 0) return 0;
  return int(seconds / duration * double(width));
}

namespace {

// A new picture filled with the background; null when its memory cannot be had.
QImage NewPicture(int width, int height, const QColor& background) {
  if (width <= 0 || height <= 0) return {};
  QImage picture(width, height, QImage::Format_RGB32);
  if (!picture.isNull()) picture.fill(background.rgb());
  return picture;
}

// The lowest and highest of the bytes from `s` to `last`, each byte below
// `low` taken as 128: its line is a point on the zero line, as 128's is, so
// that the line ends of the bytes rise and fall with the bytes. In blocks of
// 64, so that the compiler can vectorise it.
struct BytePeak {
  uint8_t lowest = 255, highest = 0;
};
BytePeak PeakOf(const uint8_t* s, const uint8_t* last, uint8_t low) {
  BytePeak p;
  const auto take = [low](uint8_t b) { return b < low ? uint8_t(128) : b; };
  for (; last - s >= 64; s += 64) {
    uint8_t lowest = 255, highest = 0;
    for (int i = 0; i < 64; ++i) {
      const uint8_t b = take(s[i]);
      lowest = std::min(lowest, b);
      highest = std::max(highest, b);
    }
    p.lowest = std::min(p.lowest, lowest);
    p.highest = std::max(p.highest, highest);
  }
  for (; s < last; ++s) {
    const uint8_t b = take(*s);
    p.lowest = std::min(p.lowest, b);
    p.highest = std::max(p.highest, b);
  }
  return p;
}

}  // namespace

WaveDrawer::WaveDrawer(int64_t samples, int height, const WaveColors& colors, int width)
    : layout_(WaveLayout::Of(samples, width, height)),
      picture_(NewPicture(width, height, colors.background)),
      pen_(colors.pen.rgb()),
      height_(height) {
  for (int b = 0; b < 256; ++b) lineEnd_[size_t(b)] = WaveLineEnd(b, height);
  // The bytes whose height truncates to 0 are the lowest ones.
  while (pointsBelow_ < 255 && int(double(pointsBelow_) / 256.0 * double(height)) == 0) ++pointsBelow_;
}

void WaveDrawer::Feed(const uint8_t* samples, int64_t count) {
  const int64_t end = std::min(fed_ + count, layout_.samples);
  for (int64_t at = fed_; !picture_.isNull() && at < end;) {
    // The samples of this block that fall in one column: their peak.
    const int x = layout_.ColumnOf(at);
    const int64_t stop = std::min(end, layout_.FirstSampleOf(x + 1));
    if (x != column_) {
      Flush();
      column_ = x;
      top_ = bottom_ = layout_.mid;
    }
    const BytePeak peak = PeakOf(samples + (at - fed_), samples + (stop - fed_), pointsBelow_);
    top_ = std::min(top_, lineEnd_[peak.lowest]);
    bottom_ = std::max(bottom_, lineEnd_[peak.highest]);
    at = stop;
  }
  fed_ += count;
}

void WaveDrawer::Flush() {
  // Each line of the column runs from the zero line to its end, both included.
  if (column_ < 0 || column_ >= picture_.width()) return;
  const int first = std::max(top_, 0);
  const int last = std::min(bottom_, height_ - 1);
  for (int y = first; y <= last; ++y) reinterpret_cast<QRgb*>(picture_.scanLine(y))[column_] = pen_;
}

QImage WaveDrawer::TakePicture() {
  Flush();
  column_ = -1;
  return std::move(picture_);
}

namespace {

// The source pixels that shown pixel i of `count` covers over `length`
// pixels from `start`: at least one, held to 0..limit (empty when outside).
struct Cover {
  int first = 0, end = 0;
};
std::vector<Cover> Covers(int start, int length, int count, int limit) {
  std::vector<Cover> covers(size_t(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const int first = start + int(int64_t(i) * length / count);
    const int end = std::max(start + int(int64_t(i + 1) * length / count), first + 1);
    covers[size_t(i)] = {std::clamp(first, 0, limit), std::clamp(end, 0, limit)};
  }
  return covers;
}

}  // namespace

QImage ShrunkStretch(const QImage& picture, const QRect& stretch, const QSize& size, const QColor& background) {
  return DrawnPixels(picture, background).Shrunk(stretch, size);
}

namespace {
constexpr QRgb kColour = 0x00FFFFFF;  // what tells two colours apart (not alpha)
}  // namespace

DrawnPixels::DrawnPixels(const QImage& picture, const QColor& background)
    : picture_(picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32)),
      background_(background.rgb()) {
  if (picture_.isNull()) return;
  const int width = picture_.width();
  words_ = (width + 63) / 64;
  drawn_.assign(size_t(picture_.height()) * size_t(words_), 0);
  // Free of branches: a waveform's edges would defeat any guess of one.
  QRgb differs = 0;  // the bits in which drawn pixels differ from the first one
  bool found = false;
  for (int y = 0; y < picture_.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(picture_.constScanLine(y));
    if (!found) {
      const QRgb* hit = std::find_if(in, in + width, [this](QRgb p) { return ((p ^ background_) & kColour) != 0; });
      if (hit != in + width) {
        found = true;
        drawnColour_ = *hit | ~kColour;
      }
    }
    const QRgb back = background_, colour = drawnColour_;
    uint64_t* bits = drawn_.data() + size_t(y) * size_t(words_);
    for (int x0 = 0; x0 < width; x0 += 64) {
      const int n = std::min(64, width - x0);
      uint64_t word = 0;
      for (int i = 0; i < n; ++i) {
        const QRgb p = in[x0 + i];
        const uint64_t drawn = ((p ^ back) & kColour) != 0;
        word |= drawn << i;
        differs |= (p ^ colour) & kColour & QRgb(0 - drawn);
      }
      bits[x0 / 64] = word;
    }
  }
  oneColour_ = differs == 0;
}

int DrawnPixels::FirstDrawn(int y, int first, int end) const {
  if (first >= end) return -1;
  const uint64_t* bits = drawn_.data() + size_t(y) * size_t(words_);
  const int last = end - 1;
  for (int w = first / 64; w <= last / 64; ++w) {
    uint64_t word = bits[w];
    if (w == first / 64) word &= ~uint64_t(0) << (first % 64);
    if (w == last / 64) word &= ~uint64_t(0) >> (63 - last % 64);
    if (word) return w * 64 + std::countr_zero(word);
  }
  return -1;
}

QImage DrawnPixels::Shrunk(const QRect& stretch, const QSize& size) const {
  if (size.isEmpty()) return {};
  QImage shown(size, QImage::Format_RGB32);
  if (shown.isNull()) return shown;
  shown.fill(background_);
  if (picture_.isNull() || stretch.isEmpty()) return shown;
  const std::vector<Cover> columns = Covers(stretch.x(), stretch.width(), size.width(), picture_.width());
  const std::vector<Cover> rows = Covers(stretch.y(), stretch.height(), size.height(), picture_.height());
  for (int r = 0; r < size.height(); ++r) {
    QRgb* out = reinterpret_cast<QRgb*>(shown.scanLine(r));
    for (int y = rows[size_t(r)].first; y < rows[size_t(r)].end; ++y) {
      const QRgb* in = reinterpret_cast<const QRgb*>(picture_.constScanLine(y));
      for (int c = 0; c < size.width(); ++c) {
        if (out[c] != background_) continue;  // found in a row above
        const int x = FirstDrawn(y, columns[size_t(c)].first, columns[size_t(c)].end);
        if (x >= 0) out[c] = oneColour_ ? drawnColour_ : in[x] | ~kColour;
      }
    }
  }
  return shown;
}

void WidenShortMarks(QImage& shown, const QColor& background, int least) {
  if (shown.isNull() || least <= 1) return;
  if (shown.format() != QImage::Format_RGB32) shown = shown.convertToFormat(QImage::Format_RGB32);
  const QRgb back = background.rgb();
  const int width = shown.width();
  const auto drawn = [back](QRgb p) { return ((p ^ back) & kColour) != 0; };
  for (int y = 0; y < shown.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
    for (int x = 0; x < width;) {
      if (!drawn(line[x])) {
        ++x;
        continue;
      }
      const int first = x;
      while (x < width && drawn(line[x])) ++x;
      const QRgb colour = line[x - 1];
      int missing = least - (x - first);
      int end = x;
      // A pixel of background stays between two marks, so that neighbouring
      // notes are still told apart.
      const auto free = [&](int at) { return at >= 0 && at < width && !drawn(line[at]); };
      const auto clear = [&](int at) { return at < 0 || at >= width || !drawn(line[at]); };
      while (missing > 0 && free(end) && clear(end + 1)) {
        line[end++] = colour;
        --missing;
      }
      for (int before = first - 1; missing > 0 && free(before) && clear(before - 1); --before, --missing)
        line[before] = colour;
      x = end;
    }
  }
}

DrawResult DrawWave(const platform::media::Movie& movie, int height, const WaveColors& colors,
                    const std::function<void(double)>& progress, const std::atomic<bool>* cancel) {
  const double duration = movie.Duration();
  WaveDrawer drawer(platform::media::RawSoundDataSize(movie, 0.0, duration), height, colors);
  if (!drawer.HasPicture()) return {DrawStatus::PictureFailed, {}};
  const bool read = platform::media::RawSoundDataBlocks(
      movie, 0.0, duration,
      [&](const uint8_t* samples, int count) {
        drawer.Feed(samples, count);
        return true;
      },
      progress, cancel);
  if (cancel != nullptr && cancel->load()) return {DrawStatus::Cancelled, {}};
  if (!read) return {DrawStatus::NoSamples, {}};
  return {DrawStatus::Drawn, drawer.TakePicture()};
}

DrawResult DrawMIDI(const MIDIPlayer::ParsedSong& song, double duration, int height, const QColor& background,
                    const std::atomic<bool>* cancel) {
  QImage picture = NewPicture(WavePictureWidth, height, background);
  if (picture.isNull()) return {DrawStatus::PictureFailed, {}};
  const size_t n = std::min({song.MIDIClock.size(), song.EventType.size(), song.MIDIParam1.size(), song.MIDIParam2.size()});
  // Each note event paints its row from its x to the right edge, over what
  // the events before it painted there. Taken from the last event back, an
  // event paints only up to where a later event of its row starts, which
  // leaves every pixel in the colour of the last event that reached it, as
  // painting them all in order would, for events in any order. Then the
  // column where a sounding note starts is the bar's, whatever ends there.
  std::vector<int> paintedFrom(size_t(height), WavePictureWidth);
  const QRgb bar = NoteBarColor().rgb();
  const QRgb back = background.rgb();
  MIDIPlayer::EventTimeCursor times(song);
  for (size_t k = n; k-- > 0;) {
    if ((k & 1023) == 0 && cancel != nullptr && cancel->load()) return {DrawStatus::Cancelled, {}};
    const qint32 kind = song.EventType[k];
    if (kind != MIDIPlayer::kNoteOn && kind != MIDIPlayer::kNoteOff) continue;
    const qint32 note = song.MIDIParam1[k];
    if (note < 0 || note > 127) continue;
    const int y = NoteRow(note, height);
    if (y < 0 || y >= height) continue;
    const int x = std::max(PictureXAtTime(times.At(k) / 1000000.0, duration), 0);
    int& limit = paintedFrom[size_t(y)];
    const bool sounds = kind == MIDIPlayer::kNoteOn && song.MIDIParam2[k] != 0;
    QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    if (x < limit) {
      std::fill(line + x, line + limit, sounds ? bar : back);
      limit = x;
    } else if (sounds && x < WavePictureWidth) {
      // A note shorter than a column (a one-tick note) ends in the column it
      // starts in: that column still shows it, or it would not show at all.
      line[x] = bar;
    }
  }
  return {DrawStatus::Drawn, std::move(picture)};
}

}  // namespace timeline
