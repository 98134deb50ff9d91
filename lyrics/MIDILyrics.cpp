#include "lyrics/MIDILyrics.h"

#include <QString>
#include <algorithm>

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
    for (qint32 n = qint32(ChordLine.size()) - 1; n >= 1; --n) EliminateDuplicateBlankLyricLines(n);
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
