#include "lyrics/LyricLoading.h"

#include "app/util/TextRoutines.h"
#include "lyrics/LyricScreens.h"
#include "platform/FileErrors.h"
#include "platform/NumberText.h"
#include "playlist/PlaylistFile.h"

namespace LyricLoading {

Source ChooseSource(const QString& lyricSourceCell, const QString& fileKindCell, const QString& songFileName) {
  if (platform::Val(lyricSourceCell) == 0) return Source::LyricFile;
  if (fileKindCell.compare(QLatin1String("MIDI"), Qt::CaseInsensitive) != 0) return Source::LyricFile;
  return songFileName.right(4).compare(QLatin1String(".kar"), Qt::CaseInsensitive) == 0 ? Source::Karaoke
                                                                                       : Source::MIDILyrics;
}

namespace {

// A lyric file's lines, made as they are read (a long file's rows are never
// all held as rows); nothing when the text is no lyric file of its kind.
std::optional<LyricLines> LinesOf(const QString& text, LyricFile::Kind kind, LyricFile::OldMargins margins) {
  LyricLines lines;
  // The lines' text is about as long as the file's (its markup goes).
  lines.Reserve(text.size(), 0);
  if (!LyricFile::ReadRowsInto(text, kind, margins, [&](LyricRow&& row) { lines.Append(row); })) return std::nullopt;
  lines.Squeeze();
  return lines;
}

}  // namespace

FileLyrics ReadOlderSongLyrics(const QString& title, bool rowSelected) {
  if (!rowSelected) return {};
  return ReadOlderSongLyrics(title, rowSelected, LyricFile::LyricsFolder());
}

FileLyrics ReadOlderSongLyrics(const QString& title, bool rowSelected, const platform::FolderItem& folder) {
  FileLyrics result;
  if (!rowSelected) return result;
  for (const platform::FolderItem& file : LyricFile::MatchingFiles(title, LyricFile::Kind::Older, folder)) {
    result.file = file;
    const std::optional<QString> text = LyricFile::ReadText(file);
    if (!text) {
      result.unreadable.push_back(file);
      continue;
    }
    std::optional<LyricLines> lines = LinesOf(*text, LyricFile::Kind::Older, LyricFile::OldMargins::Convert);
    if (!lines) {
      result.notOfItsKind.push_back(file);
      continue;
    }
    result.rows = std::move(*lines);
    break;
  }
  return result;
}

namespace {

// The older files' lyrics, after the version-4 files that could not be read
// or were no lyric files.
FileLyrics OlderAfter(std::vector<platform::FolderItem> unreadable, std::vector<platform::FolderItem> notOfItsKind,
                      const QString& title, bool rowSelected, const platform::FolderItem& folder) {
  FileLyrics older = ReadOlderSongLyrics(title, rowSelected, folder);
  unreadable.insert(unreadable.end(), older.unreadable.begin(), older.unreadable.end());
  older.unreadable = std::move(unreadable);
  notOfItsKind.insert(notOfItsKind.end(), older.notOfItsKind.begin(), older.notOfItsKind.end());
  older.notOfItsKind = std::move(notOfItsKind);
  return older;
}

}  // namespace

FileLyrics ReadSongLyrics(const QString& title, bool rowSelected) {
  if (!rowSelected) return {};
  return ReadSongLyrics(title, rowSelected, LyricFile::LyricsFolder());
}

FileLyrics ReadSongLyrics(const QString& title, bool rowSelected, const platform::FolderItem& folder) {
  if (!rowSelected) return {};
  std::vector<platform::FolderItem> unreadable;
  for (const platform::FolderItem& file : LyricFile::MatchingFiles(title, LyricFile::Kind::Version4, folder)) {
    const std::optional<QString> text = LyricFile::ReadText(file);
    if (!text) {
      unreadable.push_back(file);
      continue;
    }
    std::optional<LyricLines> lines = LinesOf(*text, LyricFile::Kind::Version4, LyricFile::OldMargins::Keep);
    if (!lines) {
      // An empty file holds no lyrics, but nothing of another kind either.
      std::vector<platform::FolderItem> notOfItsKind;
      if (!text->trimmed().isEmpty()) notOfItsKind.push_back(file);
      FileLyrics older = OlderAfter(std::move(unreadable), std::move(notOfItsKind), title, rowSelected, folder);
      older.headerTestFailed = !LyricFile::PassesHeaderTest(*text);
      return older;
    }
    FileLyrics result;
    result.file = file;
    result.rows = std::move(*lines);
    result.unreadable = std::move(unreadable);
    return result;
  }
  return OlderAfter(std::move(unreadable), {}, title, rowSelected, folder);
}

std::vector<LyricRow> RowsFromScreens() {
  std::vector<LyricRow> rows;
  const auto& screens = MIDIPlayer::LyricDisplayScreen;
  const auto& times = MIDIPlayer::LyricDisplayTime;
  const size_t n = std::min(screens.size(), times.size());
  for (size_t i = 1; i < n; ++i) {
    const double seconds = times[i] / 1000000.0;
    rows.push_back(LyricRow{screens[i], GlobalMethods::TimeCode(seconds), platform::Str(seconds), QString()});
  }
  return rows;
}

double RowSeconds(const QString& secondsText) { return platform::Val(secondsText); }

int DueRow(const std::vector<LyricRow>& rows, double position) {
  int due = -1;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (RowSeconds(rows[i].Seconds) <= position + 0.0005) due = i;
  return due;
}

std::vector<int> StepDown(int selected, int count, double firstRowSeconds) {
  std::vector<int> steps;
  if (selected < count - 1) steps.push_back(selected + 1);
  // Row 0 at time zero is already on show from the song's loading: the
  // first step goes on to the second lyric.
  if (selected == -1 && count - 1 > 0 && firstRowSeconds == 0) steps.push_back(1);
  return steps;
}

int StepUp(int selected) { return selected > 0 ? selected - 1 : -1; }

bool PaneFillsWindow(int windowWidth, int paneWidth) { return windowWidth - paneWidth <= 5; }

platform::FolderItem Version4FileFor(const platform::FolderItem& lyricFile) {
  if (lyricFile.IsNull()) return {};
  return lyricFile.Parent().Child(PlaylistFile::ExtensionStripped(lyricFile) + LyricFile::Extension(LyricFile::Kind::Version4));
}

std::optional<platform::SaveOutcome> SaveRowsToLyricFile(const platform::FolderItem& lyricFile,
                                                         const std::vector<LyricRow>& rows) {
  // Lyrics built from a MIDI song have no file to go back to; they are made
  // again from the song each time it loads.
  if (lyricFile.IsNull() || rows.empty()) return std::nullopt;
  const platform::FolderItem target = Version4FileFor(lyricFile);
  if (target.IsNull()) return platform::SaveOutcome::Failed(QString());
  const platform::SaveOutcome saved = LyricFile::Save(target, LyricFile::Kind::Version4, rows);
  if (!saved.IsWritten()) return saved;
  // The older file has become the version-4 file: it goes only now that
  // its rows are safely written.
  if (lyricFile.Path() != target.Path()) lyricFile.Delete();
  return saved;
}

}  // namespace LyricLoading
