#include "lyrics/ChordDetection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <queue>

#include "lyrics/ChordNames.h"
#include "midi/MIDIPlayer.h"
#include "midi/StandardMIDIFile.h"
#include "platform/ModuleState.h"

namespace MIDIPlayer {

namespace {

struct State {
  std::vector<QString> Chord{QString()};
  std::vector<double> ChordTime{0.0};
  std::vector<QString> ChordText{QString()};
  qint32 KeyOfTheSong = 0;

  std::vector<QString> LyricLine{QString()};
  std::vector<QString> ChordLine{QString()};
  std::vector<double> LyricLineFirstTime{0.0};
  std::vector<double> LyricLineLastTime{0.0};
};

State state;
platform::ModuleReset reset("MIDIPlayer.ChordDetection", [] { state = State(); });

const QString kUnnamed = QStringLiteral("?");

bool IsKey(qint32 key) { return key >= kFirstKey && key <= kLastKey; }

}  // namespace

std::vector<QString>& Chord = state.Chord;
std::vector<double>& ChordTime = state.ChordTime;
std::vector<QString>& ChordText = state.ChordText;
qint32& KeyOfTheSong = state.KeyOfTheSong;

std::vector<QString>& LyricLine = state.LyricLine;
std::vector<QString>& ChordLine = state.ChordLine;
std::vector<double>& LyricLineFirstTime = state.LyricLineFirstTime;
std::vector<double>& LyricLineLastTime = state.LyricLineLastTime;

void MakeChordArrays(qint32 chordChannel) {
  const auto song = BufferedSong();  // one song for the whole walk
  MakeChordArrays(*song, chordChannel);
}

void MakeChordArrays(const ParsedSong& song, qint32 chordChannel) {
  state.Chord.assign(1, QString());
  state.ChordTime.assign(1, 0.0);
  state.ChordText.assign(1, QString());
  if (chordChannel < 1 || chordChannel > 16) return;

  const size_t events = std::min({song.Channels.size(), song.EventType.size(), song.MIDIParam1.size(),
                                  song.MIDIClock.size()});
  MIDIPlayer::EventTimeCursor times(song);
  for (size_t i = 1; i < events; ++i) {
    if (song.Channels[i] != chordChannel || song.EventType[i] != kNoteOn) continue;
    const qint32 note = song.MIDIParam1[i];
    if (note < 0 || note > 127) continue;  // not a note: a damaged event
    const QString pitchClass = QString::number(note % 12);
    const double time = times.At(i);
    if (state.Chord.size() > 1 && time == state.ChordTime.back()) {
      state.Chord.back() += QLatin1Char(',') + pitchClass;
    } else {
      state.Chord.push_back(pitchClass);
      state.ChordTime.push_back(time);
      state.ChordText.push_back(kUnnamed);
    }
  }
  for (size_t i = 1; i < state.Chord.size(); ++i) state.Chord[i] = SortChord(state.Chord[i]);

  // A chord that only repeats the one kept before it within the window is
  // dropped; the next chord is then compared with that same predecessor.
  // The kept chords move down in one pass (erasing them one at a time took
  // time in the square of the chords).
  size_t kept = 1;  // the last chord kept
  for (size_t i = 2; i < state.Chord.size(); ++i) {
    if (state.Chord[i] == state.Chord[kept] && state.ChordTime[i] - state.ChordTime[kept] < kChordRepeatWindow) {
      continue;
    }
    ++kept;
    if (kept != i) {
      state.Chord[kept] = std::move(state.Chord[i]);
      state.ChordTime[kept] = state.ChordTime[i];
      state.ChordText[kept] = std::move(state.ChordText[i]);
    }
  }
  if (state.Chord.size() > 1) {
    state.Chord.resize(kept + 1);
    state.ChordTime.resize(kept + 1);
    state.ChordText.resize(kept + 1);
  }
}

void VoteForKey() {
  std::array<qint32, 15> votes{};
  for (size_t i = 1; i < state.Chord.size(); ++i)
    for (qint32 key = kFirstKey; key <= kLastKey; ++key) {
      const auto& table = ChordDictionary[size_t(key)];
      if (table && table->contains(state.Chord[i])) ++votes[size_t(key)];
    }
  qint32 winner = 0;
  for (qint32 key = kFirstKey; key <= kLastKey; ++key)
    if (votes[size_t(key)] > votes[size_t(winner)]) winner = key;  // strictly more: the lower key keeps a tie
  state.KeyOfTheSong = winner;
}

void AssignChordNames() {
  if (!IsKey(state.KeyOfTheSong)) return;
  const auto& table = ChordDictionary[size_t(state.KeyOfTheSong)];
  if (!table) return;
  const size_t chords = std::min(state.Chord.size(), state.ChordText.size());
  for (size_t i = 1; i < chords; ++i) {
    const auto found = table->constFind(state.Chord[i]);
    if (found != table->constEnd()) state.ChordText[i] = found.value();
  }
}

void AssembleChordLines() {
  const QString blank(kChordLineWidth, QLatin1Char(' '));
  for (size_t j = 1; j < state.ChordLine.size(); ++j) state.ChordLine[j] = blank;

  const size_t lines =
      std::min({state.ChordLine.size(), state.LyricLineFirstTime.size(), state.LyricLineLastTime.size()});
  const size_t chords = std::min(state.ChordTime.size(), state.ChordText.size());
  if (chords <= 1 || lines <= 1) return;

  // The first line whose span holds each chord's time, found in one sweep
  // over the times (scanning every line for every chord took time in the
  // product of the two): the chords in time order meet the lines in order of
  // their first times; the lines begun so far wait in a heap that gives the
  // lowest line number, and a line that ended before one chord holds no
  // later one.
  std::vector<size_t> byTime;
  byTime.reserve(chords);
  for (size_t i = 1; i < chords; ++i) {
    if (!std::isnan(state.ChordTime[i])) byTime.push_back(i);
  }
  std::stable_sort(byTime.begin(), byTime.end(),
                   [](size_t a, size_t b) { return state.ChordTime[a] < state.ChordTime[b]; });
  std::vector<size_t> byStart;
  byStart.reserve(lines);
  for (size_t j = 1; j < lines; ++j) {
    if (state.LyricLineFirstTime[j] <= state.LyricLineLastTime[j]) byStart.push_back(j);  // a span, no NaN
  }
  std::stable_sort(byStart.begin(), byStart.end(), [](size_t a, size_t b) {
    return state.LyricLineFirstTime[a] < state.LyricLineFirstTime[b];
  });
  std::vector<size_t> lineOf(chords, 0);  // 0: no line holds the chord
  std::priority_queue<size_t, std::vector<size_t>, std::greater<size_t>> begun;
  size_t next = 0;
  for (const size_t i : byTime) {
    const double time = state.ChordTime[i];
    while (next < byStart.size() && state.LyricLineFirstTime[byStart[next]] <= time) begun.push(byStart[next++]);
    while (!begun.empty() && state.LyricLineLastTime[begun.top()] < time) begun.pop();
    if (!begun.empty()) lineOf[i] = begun.top();
  }

  // The names are written in the chords' order, a later one over an earlier.
  for (size_t i = 1; i < chords; ++i) {
    const size_t j = lineOf[i];
    if (j == 0) continue;
    const double time = state.ChordTime[i];
    const double first = state.LyricLineFirstTime[j];
    const double last = state.LyricLineLastTime[j];
    // A line whose span is one instant has no proportion: its chords go to
    // the line's start.
    int column = 0;
    if (last > first) column = int(std::floor((time - first) / (last - first) * kChordLineWidth));
    const QString& name = state.ChordText[i];
    QString& line = state.ChordLine[j];
    line = line.left(column) + name + line.mid(column + name.size());
  }
}

void EliminateWhiteSpaceInChordLine(qint32 line) {
  if (line < 1 || size_t(line) >= state.ChordLine.size() || size_t(line) >= state.LyricLine.size()) return;
  const QString& chords = state.ChordLine[size_t(line)];
  const double lyricLength = state.LyricLine[size_t(line)].size();
  const double chordLength = chords.isEmpty() ? 1 : chords.size();
  const double ratio = lyricLength / chordLength;

  QString scaled;
  qsizetype run = 0;  // spaces seen since the last other character
  for (const QChar c : chords) {
    if (c == QLatin1Char(' ')) {
      ++run;
      continue;
    }
    if (run > 0) scaled += QString(std::max<qsizetype>(2, qsizetype(std::floor(double(run) * ratio))), QLatin1Char(' '));
    run = 0;
    scaled += c;
  }
  scaled += QString(run, QLatin1Char(' '));  // the spaces that end the line stay as they are
  state.ChordLine[size_t(line)] = scaled;
}

}  // namespace MIDIPlayer
