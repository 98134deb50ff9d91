#include "lyrics/LyricEditorFile.h"

#include <QFileInfo>
#include <QStringList>

#include "platform/FileErrors.h"
#include "platform/FolderItem.h"

using Kind = LyricFile::Kind;

namespace {

// Whether anything stands under the item's name, a link that leads nowhere
// included (an unreadable lyric file may be one).
bool IsPresent(const platform::FolderItem& item) {
  const QFileInfo info(item.Path());
  return info.exists() || info.isSymLink();
}

}  // namespace

std::optional<QString> LyricEditorFile::ReadOrNote(const platform::FolderItem& file) {
  std::optional<QString> text = LyricFile::ReadText(file);
  if (!text) unreadable_ = file;
  return text;
}

std::vector<LyricRow> LyricEditorFile::OpenLyrics(const QString& title) {
  title_ = title;
  unreadable_ = platform::FolderItem();
  damage_ = Damage{};
  notReadWhole_.clear();
  const platform::FolderItem file = LyricFile::FindLyricFile(title, Kind::Version4);
  if (file.IsNull()) return OpenPreVersion4Lyrics(title);

  std::vector<LyricRow> rows;
  fileLoaded_ = false;
  if (const std::optional<QString> text = ReadOrNote(file)) {
    std::optional<std::vector<LyricRow>> parsed =
        LyricFile::ReadRows(*text, Kind::Version4, LyricFile::OldMargins::Keep);
    if (!parsed) {
      // A file with something in it that is no lyric file of its kind: its
      // rows are none of the ones the editor shows.
      const bool holdsSomething = !text->trimmed().isEmpty();
      std::vector<LyricRow> older = OpenPreVersion4Lyrics(title);
      if (holdsSomething) {
        damage_ = Damage{file, false, 0};
        if (file.Name() == lyricFileName_) notReadWhole_ = file.Name();
      }
      return older;
    }
    rows = std::move(*parsed);
    fileLoaded_ = true;
    if (LyricFile::EndsInsideARecord(*text)) {
      damage_ = Damage{file, true, int(rows.size())};
      notReadWhole_ = file.Name();
    }
  } else {
    notReadWhole_ = file.Name();
  }
  // An unreadable file keeps its name too: the editor's rows go back under it.
  lyricFileName_ = file.Name();
  opened_ = rows;
  return rows;
}

std::vector<LyricRow> LyricEditorFile::OpenPreVersion4Lyrics(const QString& title) {
  title_ = title;
  unreadable_ = platform::FolderItem();
  damage_ = Damage{};
  notReadWhole_.clear();
  std::vector<LyricRow> rows;
  const platform::FolderItem file = LyricFile::FindLyricFile(title, Kind::Older);
  if (!file.IsNull()) {
    if (const std::optional<QString> text = ReadOrNote(file))
      rows = LyricFile::ReadRows(*text, Kind::Older, LyricFile::OldMargins::Convert).value_or(std::vector<LyricRow>());
  }
  // Rows of an older file go back as a version-4 file beside it. Whatever
  // may lie under that name was not loaded here.
  lyricFileName_ = title + LyricFile::Extension(Kind::Version4);
  fileLoaded_ = false;
  opened_ = rows;
  return rows;
}

std::optional<LyricEditorFile::QuitResult> LyricEditorFile::HeldBack(const platform::FolderItem& file,
                                                                      const std::vector<LyricRow>& rows,
                                                                      const OverwriteQuestion& ask) const {
  if (notReadWhole_.isEmpty() || file.IsNull() || file.Name() != notReadWhole_ || !IsPresent(file))
    return std::nullopt;
  // Closing without an edit leaves the file as it was.
  if (rows == opened_) return QuitResult{Outcome::Kept, true};
  switch (ask ? ask() : Overwrite::Cancel) {
    case Overwrite::Save:
      return std::nullopt;
    case Overwrite::DontSave:
      return QuitResult{Outcome::Kept, true};
    case Overwrite::Cancel:
      break;
  }
  return QuitResult{Outcome::Kept, false};
}

LyricEditorFile::QuitResult LyricEditorFile::LyricEditorQuit(const std::vector<LyricRow>& rows,
                                                             const OverwriteQuestion& ask) {
  // Child gives none for a name that is not one file name in the folder.
  const platform::FolderItem file = LyricFile::LyricsFolder().Child(lyricFileName_);

  if (rows.empty()) {
    // Only a file whose rows the user saw and then removed is deleted; one
    // that could not be read, or that no rows came from, is kept.
    if (file.IsNull()) return {Outcome::Emptied, true};
    if (!fileLoaded_) return {IsPresent(file) ? Outcome::Kept : Outcome::Emptied, true};
    if (!IsPresent(file)) return {Outcome::Emptied, true};
    if (const std::optional<QuitResult> held = HeldBack(file, rows, ask)) return *held;
    platform::ClearLastFileError();
    if (!file.Delete()) return {Outcome::Failed, false, platform::SaveOutcome::Failed()};
    fileLoaded_ = false;
    notReadWhole_.clear();
    return {Outcome::Emptied, true};
  }

  if (file.IsNull()) {
    // Only a name made from the title can be unusable; no later try could
    // save under it, so the window is not held open. SaveForTitle refuses the
    // title and writes nothing.
    return {Outcome::Failed, true, LyricFile::SaveForTitle(title_, Kind::Version4, rows)};
  }
  if (const std::optional<QuitResult> held = HeldBack(file, rows, ask)) return *held;
  const platform::SaveOutcome saved = LyricFile::Save(file, Kind::Version4, rows);
  if (!saved.IsWritten()) return {Outcome::Failed, false, saved};
  fileLoaded_ = true;
  notReadWhole_.clear();
  return {Outcome::Saved, true, saved};
}
