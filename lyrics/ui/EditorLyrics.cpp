/*
 * Adapts the lyric loading and display functions to the interface the timeline editors use. Read
 * turns a song's lyric rows into timed lyrics, and the other methods pass the editor's field on to
 * LyricDisplays. The class has no data members, so one const object can serve several editors.
 */
#include "lyrics/ui/EditorLyrics.h"

#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricLoading.h"
#include "lyrics/ui/LyricFields.h"
#include "lyrics/ui/LyricFileWindow.h"

namespace EditorLyrics {

namespace {

class EditorSongLyrics final : public timeline::SongLyrics {
 public:
  std::vector<timeline::TimedLyric> Read(const QString& title, bool rowSelected) const override {
    const LyricLoading::FileLyrics read = LyricLoading::ReadSongLyrics(title, rowSelected);
    // One alert for each lyric file that could not be read, the lyrics
    // editor's own; the editor opens on without it.
    for (const auto* files : {&read.unreadable, &read.notOfItsKind})
      for (const platform::FolderItem& f : *files)
        LyricFileWindow::ReportUnreadable(f);
    std::vector<timeline::TimedLyric> rows;
    rows.reserve(read.rows.size());
    // Only the seconds, converted from their text, and the lyric go on; time code and colour are
    // left behind.
    for (const LyricRow& row : read.rows) rows.push_back({LyricLoading::RowSeconds(row.Seconds), row.Text});
    return rows;
  }
  void Style(platform::RichTextField& field) const override { LyricDisplays::StyleLyricField(field); }
  void Show(platform::RichTextField& field, const QString& stored) const override {
    LyricDisplays::ShowLyric(field, stored);
  }
  void ShowDue(platform::RichTextField& field, const QString& stored) const override {
    LyricDisplays::ShowEditorLyric(field, stored);
  }
  void Clear(platform::RichTextField& field) const override { LyricDisplays::ClearLyric(field); }
};

}  // namespace

std::shared_ptr<const timeline::SongLyrics> Shared() {
  // Made on the first call; the static pointer keeps the object when the last editor lets go.
  static const std::shared_ptr<const timeline::SongLyrics> lyrics = std::make_shared<EditorSongLyrics>();
  return lyrics;
}

}  // namespace EditorLyrics
