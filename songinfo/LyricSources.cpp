/*
 * Converts between a row's lyric and chord cells and the pop-up entries offered for them, and
 * works out how the lyric sample is built, sized and paged. An entry's text carries its value: the
 * fill functions write the number into it, the value functions read it back, and ChangedCell
 * decides whether the cell needs new text.
 */
#include "songinfo/LyricSources.h"

#include <algorithm>

#include "lyrics/LyricLoading.h"
#include "lyrics/LyricScaling.h"
#include "platform/NumberText.h"

namespace LyricSources {

namespace {

const QString kNone = QStringLiteral("None");
// LyricSourceValue cuts off exactly this prefix's length, so both directions follow a change made
// here.
const QString kTrack = QStringLiteral("Track ");

}  // namespace

PopUpFill LyricSourceEntries(const std::vector<qint32>& lyricTracks, const QString& lyricCell) {
  PopUpFill fill = NoLyricSource();
  const double wanted = platform::Val(lyricCell);
  for (int n = 1; n <= 16; ++n) {
    // The search skips the placeholder entry, and the empty check keeps it from starting beyond
    // the end.
    if (std::find(lyricTracks.begin() + (lyricTracks.empty() ? 0 : 1), lyricTracks.end(), n) == lyricTracks.end())
      continue;
    fill.entries << kTrack + QString::number(n);
    // The position counts listed tracks only: with events on tracks 3 and 5 and a cell of "5", the
    // selection is 2, not 5.
    if (wanted == n) fill.selected = int(fill.entries.size()) - 1;
  }
  return fill;
}

PopUpFill NoLyricSource() { return {{kNone}, 0}; }

PopUpFill ChordSourceEntries(const QString& chordCell) {
  PopUpFill fill = NoLyricSource();
  const double wanted = platform::Val(chordCell);
  for (int n = 1; n <= 16; ++n) {
    fill.entries << QString::number(n);
    // Every channel is listed after "None", so here number and position agree.
    if (wanted == n) fill.selected = n;
  }
  return fill;
}

int LyricSourceValue(const QString& entry) { return platform::ValInt(entry.mid(kTrack.size())); }

int ChordSourceValue(const QString& entry) { return platform::ValInt(entry); }

std::optional<QString> ChangedCell(const QString& cell, int value) {
  // Comparing numbers rather than texts leaves an empty cell alone when "None" is chosen.
  if (platform::Val(cell) == value) return std::nullopt;
  return QString::number(value);
}

Assembly SampleAssembly(const QString& fileKindCell, const QString& songFileName) {
  if (fileKindCell.compare(QLatin1String("MIDI"), Qt::CaseInsensitive) != 0 || songFileName.isEmpty())
    return Assembly::None;
  // The main window's own choice, asked for a track so that it names the
  // MIDI flavour: the sample and the lyric list always agree on it.
  return LyricLoading::ChooseSource(QStringLiteral("1"), fileKindCell, songFileName) == LyricLoading::Source::Karaoke
             ? Assembly::Karaoke
             : Assembly::Lyrics;
}

// A size of 17 gives 12.75 and so 12.
int SamplePointSize(int lyricPointSize) { return static_cast<int>(lyricPointSize * 0.75); }

SliderState SliderAfterRebuild(int screenCount) {
  SliderState s;
  s.enabled = screenCount > 0;
  s.maximum = std::max(screenCount, 0);
  return s;
}

std::optional<QString> SampleScreen(const std::vector<QString>& screens, int n) {
  // The lower bound is tested first, so no negative n reaches the unsigned cast; four entries
  // allow n from 1 to 3.
  if (n < 1 || size_t(n) >= screens.size()) return std::nullopt;
  return GlobalMethods::ConvertLyricsToSampleSize(screens[size_t(n)]);
}

}  // namespace LyricSources
