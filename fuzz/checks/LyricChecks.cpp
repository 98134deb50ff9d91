// Promises of the lyric readers: LRC import, lyric files of both kinds, and
// the lyrics and chords assembled from a MIDI file's events.
#include <QByteArray>
#include <QStringDecoder>
#include <cmath>

#include "fuzz/FuzzChecks.h"
#include "lyrics/ChordDetection.h"
#include "lyrics/LrcImport.h"
#include "lyrics/LyricFile.h"
#include "lyrics/LyricLoading.h"
#include "lyrics/LyricScreens.h"
#include "lyrics/MIDILyrics.h"
#include "midi/StandardMIDIFile.h"
#include "platform/NumberText.h"
#include "platform/Rtf.h"
#include "platform/TextStreams.h"

namespace fuzzchecks {

namespace {

QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

bool IsLyricDocument(const QString& text) { return platform::Rtf::IsRtf(text); }

}  // namespace

QString CheckLrc(const uint8_t* data, size_t size) {
  const std::vector<LyricRow> rows = LrcImport::RowsFromLrc(LrcImport::DecodeLrc(Bytes(data, size)));
  // The show steps through the rows in list order: their seconds must rise.
  for (size_t i = 1; i < rows.size(); ++i) {
    if (platform::Val(rows[i].Seconds) < platform::Val(rows[i - 1].Seconds)) {
      return QStringLiteral("imported rows out of the order of their seconds");
    }
  }
  for (const LyricRow& row : rows) {
    if (!IsLyricDocument(row.Text)) return QStringLiteral("an imported lyric is no lyric document");
    if (row.Color != QLatin1String("0")) return QStringLiteral("an imported row's colour is not 0");
    if (row.TimeCode.isEmpty()) return QStringLiteral("an imported row has no time code");
    if (!std::isfinite(platform::Val(row.Seconds))) return QStringLiteral("an imported row's seconds are no number");
  }
  // The rows are saved as a version-4 lyric file: they must come back.
  const std::optional<QString> saved = LyricFile::Version4Text(rows);
  if (!saved) return QStringLiteral("the imported rows could not be saved");
  const std::optional<std::vector<LyricRow>> back = LyricFile::ParseVersion4(*saved);
  if (!back || back->size() != rows.size()) return QStringLiteral("the saved rows read back otherwise");
  for (size_t i = 0; i < rows.size(); ++i) {
    const LyricRow& a = rows[i];
    const LyricRow& b = (*back)[i];
    if (a.TimeCode != b.TimeCode || a.Seconds != b.Seconds || a.Color != b.Color) {
      return QStringLiteral("a saved row's time or colour differs");
    }
  }
  return {};
}

QString CheckLyricFile(const uint8_t* data, size_t size) {
  // The bytes as the lyric files' readers decode them (LyricFile::ReadText):
  // each RTF document's raw bytes in its own character set; bytes that are
  // UTF-8, or hold no document, as any text file.
  const QByteArray bytes = Bytes(data, size);
  const QString text = platform::Rtf::DecodeBytes(bytes);
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString asUtf8 = utf8.decode(bytes);  // decoded (and checked) only when taken as text
  if ((!utf8.hasError() || !bytes.toLower().contains("{\\rtf1")) && text != platform::DecodeText(bytes)) {
    return QStringLiteral("UTF-8, or bytes that hold no RTF document, did not decode as a text file's");
  }

  // Version 4: a text that fails the header test gives nothing; the rows of
  // one that passes are written and read again, and from then on stay.
  const std::optional<std::vector<LyricRow>> rows = LyricFile::ParseVersion4(text);
  if (rows.has_value() != LyricFile::PassesHeaderTest(text)) return QStringLiteral("rows without the header test");
  if (rows) {
    for (const LyricRow& row : *rows) {
      if (!IsLyricDocument(row.Text)) return QStringLiteral("a version-4 row's lyric is no lyric document");
    }
    const std::optional<QString> first = LyricFile::Version4Text(*rows);
    if (!first) return QStringLiteral("rows read from a version-4 text were refused for writing");
    const std::optional<std::vector<LyricRow>> again = LyricFile::ParseVersion4(*first);
    if (!again || again->size() != rows->size()) return QStringLiteral("a written version-4 text reads back otherwise");
    const std::optional<QString> second = LyricFile::Version4Text(*again);
    if (second != first) return QStringLiteral("a version-4 text changes each time it is written");
    if (LyricFile::EndsInsideARecord(*first)) return QStringLiteral("a written version-4 text ends inside a record");
    // What follows the last terminator of a text cut short is no row: the
    // text without it gives the same rows.
    if (LyricFile::EndsInsideARecord(text)) {
      const QString whole = text.left(text.lastIndexOf(LyricFile::RecordTerminator()) + 4);
      if (LyricFile::EndsInsideARecord(whole)) return QStringLiteral("a text cut at its last record still ends inside one");
      if (LyricFile::ParseVersion4(whole) != rows) return QStringLiteral("the part after the last record gave rows");
    }
  }

  // The older kind: every complete triple is a row, and the same holds.
  const std::vector<LyricRow> older = LyricFile::ParseOlder(text, LyricFile::OldMargins::Keep);
  for (const LyricRow& row : older) {
    if (!IsLyricDocument(row.Text)) return QStringLiteral("an older row's lyric is no lyric document");
    if (!row.Color.isEmpty()) return QStringLiteral("an older row has a colour");
  }
  const std::optional<QString> first = LyricFile::OlderText(older);
  if (!first) return QStringLiteral("rows read from an older text were refused for writing");
  const std::vector<LyricRow> again = LyricFile::ParseOlder(*first, LyricFile::OldMargins::Keep);
  if (again.size() != older.size()) return QStringLiteral("a written older text reads back otherwise");
  if (LyricFile::OlderText(again) != first) return QStringLiteral("an older text changes each time it is written");
  LyricFile::ParseOlder(text, LyricFile::OldMargins::Convert);
  return {};
}

QString CheckMIDILyrics(const uint8_t* data, size_t size) {
  // The first two bytes are the row's lyric track and chord channel.
  if (size < 2) return {};
  std::array<qint32, 16> volumes;
  volumes.fill(100);
  const MIDIPlayer::SMFReadResult read = MIDIPlayer::ReadStandardMIDIFile(Bytes(data + 2, size - 2), volumes);
  if (!read.ok) return {};
  using Assembly = void (*)(const MIDIPlayer::ParsedSong&, qint32, qint32);
  for (const Assembly assemble :
       {Assembly(&MIDIPlayer::AssembleLyricLines), Assembly(&MIDIPlayer::AssembleKaraokeLyrics)}) {
    assemble(read.song, data[0], data[1]);
    using namespace MIDIPlayer;
    if (ChordTime.size() != Chord.size() || ChordText.size() != Chord.size()) {
      return QStringLiteral("the chord tables differ in length");
    }
    for (size_t i = 2; i < Chord.size(); ++i) {
      if (Chord[i] == Chord[i - 1] && ChordTime[i] - ChordTime[i - 1] < kChordRepeatWindow) {
        return QStringLiteral("a chord repeats the one before it within the window");
      }
    }
    const size_t lines = LyricLine.size();
    if (lines == 0 || ChordLine.size() != lines || LyricLineFirstTime.size() != lines ||
        LyricLineLastTime.size() != lines || LyricLineEndOfPage.size() != lines) {
      return QStringLiteral("the line tables differ in length");
    }
    for (size_t n = 1; n < lines; ++n) {
      if (!std::isfinite(LyricLineFirstTime[n]) || !std::isfinite(LyricLineLastTime[n])) {
        return QStringLiteral("a line's time is no number");
      }
    }
    if (LyricDisplayTime.size() != LyricDisplayScreen.size()) return QStringLiteral("screens and times differ in number");
    for (size_t k = 1; k < LyricDisplayScreen.size(); ++k) {
      if (!IsLyricDocument(LyricDisplayScreen[k])) return QStringLiteral("a screen is no lyric document");
    }
    // The rows the lyric pane is filled with.
    for (const LyricRow& row : LyricLoading::RowsFromScreens()) {
      if (!std::isfinite(platform::Val(row.Seconds))) return QStringLiteral("a lyric row's seconds are no number");
    }
  }
  return {};
}

}  // namespace fuzzchecks
