#include "lyrics/MIDILyrics.h"

#include <QString>
#include <algorithm>
#include <vector>

#include "lyrics/ChordDetection.h"
#include "lyrics/LyricScreens.h"
#include "midi/MIDIPlayer.h"
#include "midi/StandardMIDIFile.h"

namespace MIDIPlayer {

namespace {

// Entries 1..N that all three event tables hold.
size_t LastEvent(const ParsedSong& song) {
  const size_t rows = std::min({song.Lyric.size(), song.LyricTimes.size(), song.LyricChannel.size()});
  return rows == 0 ? 0 : rows - 1;
}

bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }

size_t LineRows() {
  return std::min({LyricLine.size(), ChordLine.size(), LyricLineFirstTime.size(), LyricLineLastTime.size(),
                   LyricLineEndOfPage.size()});
}

void RemoveLineEntry(size_t n, bool withChords) {
  LyricLine.erase(LyricLine.begin() + qsizetype(n));
  if (withChords) ChordLine.erase(ChordLine.begin() + qsizetype(n));
  LyricLineFirstTime.erase(LyricLineFirstTime.begin() + qsizetype(n));
  LyricLineLastTime.erase(LyricLineLastTime.begin() + qsizetype(n));
  LyricLineEndOfPage.erase(LyricLineEndOfPage.begin() + qsizetype(n));
  if (n < LyricLineTextWasEmpty.size()) LyricLineTextWasEmpty.erase(LyricLineTextWasEmpty.begin() + qsizetype(n));
}

void Assemble(const ParsedSong& song, qint32 lyricTrack, qint32 chordChannel,
              void (*buildLines)(const ParsedSong&, qint32)) {
  ResetLyricLines();
  MakeChordArrays(song, chordChannel);
  buildLines(song, lyricTrack);
  AddChordTailLine();
  VoteForKey();
  AssignChordNames();
  AssembleChordLines();
  if (ChordLine.size() > 1) {
    for (qint32 n = qint32(ChordLine.size()) - 1; n >= 1; --n) EliminateWhiteSpaceInChordLine(n);
    EliminateDuplicateBlankLyricLines();
  }
  MakeLyricsRTF();
  DivideLyricsIntoPages();
  MakeLyricScreensRTF();
}

}  // namespace

void BuildLyricEventLines(const ParsedSong& song, qint32 track) {
  QString text;
  double start = 0.0;
  double previousEnd = 0.0;
  const size_t last = LastEvent(song);
  for (size_t i = 1; i <= last; ++i) {
    if (song.LyricChannel[i] != track) continue;
    const double time = song.LyricTimes[i];
    if (text.isEmpty()) {
      start = time;
      AddLyricLine(QString(), QString(), previousEnd, time, false);
    }
    text += song.Lyric[i];
    if (text.endsWith(QLatin1Char('\r'))) {
      AddLyricLine(text, QString(), start, time, false);
      previousEnd = time;
      text.clear();
    } else if (text.endsWith(QLatin1Char('\n'))) {
      AddLyricLine(text.chopped(1), QString(), start, time, true);
      previousEnd = time;
      text.clear();
    }
  }
}

void BuildKaraokeLines(const ParsedSong& song, qint32 track) {
  QString text;
  double start = 0.0;
  double firstCountedTime = 0.0;
  bool counted = false;
  const size_t last = LastEvent(song);
  for (size_t i = 1; i <= last; ++i) {
    const QString& event = song.Lyric[i];
    if (song.LyricChannel[i] == track && !event.startsWith(QLatin1Char('@'))) {
      if (!counted) {
        counted = true;
        firstCountedTime = song.LyricTimes[i];
      }
      const bool newLine = event.startsWith(QLatin1Char('/'));
      const bool newPage = event.startsWith(QLatin1Char('\\'));
      if (newLine || newPage) {
        // A page mark keeps the start time: the next line is timed from the
        // line that the mark closed.
        if (newLine && start == 0.0) start = firstCountedTime;
        AddLyricLine(text + QLatin1Char('\r'), QString(), start, song.LyricTimes[i - 1], newPage);
        if (newLine) start = song.LyricTimes[i];
        text = event.mid(1);
      } else {
        text += event;
      }
    }
    if (i == last) AddLyricLine(text + QLatin1Char('\r'), QString(), start, song.LyricTimes[i], true);
  }
}

void AddChordTailLine() {
  if (ChordTime.size() <= 1 || LyricLineLastTime.size() <= 1) return;
  const double lastLineEnd = LyricLineLastTime.back();
  const double lastChord = ChordTime.back();
  if (lastLineEnd < lastChord) AddLyricLine(QString(), QString(), lastLineEnd + 1.0, lastChord + 1.0, false);
}

void EliminateDuplicateBlankLyricLines(qint32 line) {
  if (line < 1) return;
  const size_t n = size_t(line);
  if (n < LineRows() && IsBlank(ChordLine[n]) && IsBlank(LyricLine[n])) RemoveLineEntry(n, true);
  // The chords of a gap go above the next lyric line when it has none.
  if (n + 1 < LineRows() && IsBlank(ChordLine[n + 1]) && IsBlank(LyricLine[n])) {
    ChordLine.erase(ChordLine.begin() + qsizetype(n + 1));
    RemoveLineEntry(n, false);
  }
}

void EliminateDuplicateBlankLyricLines() {
  const size_t count = ChordLine.size();
  if (count <= 1) return;
  const bool aligned = LyricLine.size() == count && LyricLineFirstTime.size() == count &&
                       LyricLineLastTime.size() == count && LyricLineEndOfPage.size() == count &&
                       LyricLineTextWasEmpty.size() == count;
  if (!aligned) {  // tables a caller cut short: the steps one by one bound themselves
    for (size_t n = count - 1; n >= 1; --n) EliminateDuplicateBlankLyricLines(qint32(n));
    return;
  }
  // The steps from the last line to the first only ever change the lines
  // from the one they are at onwards, so the lines kept so far form a stack
  // whose top is the line at hand. Each line that survives carries the chord
  // line of one entry and the lyric, times and marks of another.
  struct Kept {
    size_t chords;
    size_t rest;
  };
  std::vector<Kept> kept;  // the last line at the bottom
  kept.reserve(count);
  for (size_t n = count - 1; n >= 1; --n) {
    if (!(IsBlank(ChordLine[n]) && IsBlank(LyricLine[n]))) kept.push_back({n, n});
    if (kept.size() >= 2) {
      const Kept at = kept[kept.size() - 1];
      const Kept next = kept[kept.size() - 2];
      if (IsBlank(ChordLine[next.chords]) && IsBlank(LyricLine[at.rest])) {
        kept.pop_back();
        kept.back() = Kept{at.chords, next.rest};
      }
    }
  }
  // The tables rebuilt once from the stack (erasing lines one at a time
  // took time in the square of the lines).
  std::vector<QString> lyrics(1), chords(1);
  std::vector<double> firsts(1, LyricLineFirstTime[0]), lasts(1, LyricLineLastTime[0]);
  std::vector<bool> ends(1, LyricLineEndOfPage[0]), empties(1, LyricLineTextWasEmpty[0]);
  lyrics[0] = std::move(LyricLine[0]);
  chords[0] = std::move(ChordLine[0]);
  for (auto k = kept.rbegin(); k != kept.rend(); ++k) {
    chords.push_back(std::move(ChordLine[k->chords]));
    lyrics.push_back(std::move(LyricLine[k->rest]));
    firsts.push_back(LyricLineFirstTime[k->rest]);
    lasts.push_back(LyricLineLastTime[k->rest]);
    ends.push_back(LyricLineEndOfPage[k->rest]);
    empties.push_back(LyricLineTextWasEmpty[k->rest]);
  }
  LyricLine = std::move(lyrics);
  ChordLine = std::move(chords);
  LyricLineFirstTime = std::move(firsts);
  LyricLineLastTime = std::move(lasts);
  LyricLineEndOfPage = std::move(ends);
  LyricLineTextWasEmpty = std::move(empties);
}

void AssembleLyricLines(const ParsedSong& song, qint32 lyricTrack, qint32 chordChannel) {
  Assemble(song, lyricTrack, chordChannel, &BuildLyricEventLines);
}

void AssembleKaraokeLyrics(const ParsedSong& song, qint32 lyricTrack, qint32 chordChannel) {
  Assemble(song, lyricTrack, chordChannel, &BuildKaraokeLines);
}

void AssembleLyricLines(qint32 lyricTrack, qint32 chordChannel) {
  const auto song = BufferedSong();
  AssembleLyricLines(*song, lyricTrack, chordChannel);
}

void AssembleKaraokeLyrics(qint32 lyricTrack, qint32 chordChannel) {
  const auto song = BufferedSong();
  AssembleKaraokeLyrics(*song, lyricTrack, chordChannel);
}

}  // namespace MIDIPlayer
