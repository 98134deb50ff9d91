// The Lyrics menu commands that change the main window's stored lyrics.
#include "app/GlobalState.h"
#include "app/FileTypes.h"
#include "lyrics/LrcImport.h"
#include "lyrics/ui/LyricCommands.h"
#include "lyrics/LyricExport.h"
#include "lyrics/LyricScaling.h"
#include "lyrics/LyricDisplays.h"
#include "engine/ShowCueList.h"
#include "lyrics/ui/LyricFileWindow.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "playlist/PlaylistRow.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

void ResizeLyrics(const std::function<qint64(qint64)>& rule) {
  RunWindow* w = GlobalMethods::PlayListEditor;
  if (!w) return;
  LyricCueList& list = *w->PLLyricList;
  // Every row anew, then the list takes them at once; the selected row stays.
  std::vector<LyricRow> rows = list.Lines().Rows();
  for (LyricRow& row : rows) row.Text = GlobalMethods::ResizeStoredLyric(row.Text, rule);
  list.ChangeLines(LyricLines(std::move(rows)));
  // The lyric on show changes with them, at whatever size it is shown.
  const QString shown = GlobalMethods::ScaleLyricFontSizes(w->LyricDisplay->GetRTF(), rule);
  w->LyricDisplay->DeleteAll();
  w->LyricDisplay->SetRTF(shown);
  w->LyricDisplay->viewport()->update();
  if (list.ListCount() > 0) w->SaveLyrics();
}

// The selected song now takes its lyrics from its lyric file, with no chords;
// the playlist's mark of a song without a lyric file goes.
void SwitchSelectedSongToLyricFile(RunWindow& w) {
  const int row = w.Playlist->ListIndex();
  w.Playlist->SetCell(row, PlaylistRow::TrackforLyricText, QStringLiteral("0"));
  w.Playlist->SetCell(row, PlaylistRow::TrackforChordText, QStringLiteral("0"));
  for (int c = 0; c < w.Playlist->ColumnCount(); ++c) w.Playlist->SetCellItalic(row, c, false);
}

}  // namespace

namespace GlobalMethods {

void GrowLyrics() { ResizeLyrics(BiggerLyricSize); }

void ShrinkLyrics() { ResizeLyrics(SmallerLyricSize); }

void ConvertEmbeddedLyrics() {
  RunWindow* w = PlayListEditor;
  if (!w || w->Playlist->ListIndex() < 0) return;
  const QString title = w->Playlist->Cell(w->Playlist->ListIndex(), PlaylistRow::Song);
  if (!LyricFileWindow::ReportSave(LyricExport::ExportLyrics(w->PLLyricList->Lines().Rows(), title))) return;
  SwitchSelectedSongToLyricFile(*w);
}

void ConvertLRCFile() {
  RunWindow* w = PlayListEditor;
  if (!w || w->Playlist->ListIndex() < 0) return;
  const std::optional<platform::FolderItem> lrc =
      platform::Dialogs::GetOpenFile(QString(), FileTypes::pLRCFile.Name);
  if (!lrc) return;
  const QString title = w->Playlist->Cell(w->Playlist->ListIndex(), PlaylistRow::Song);
  const std::optional<platform::SaveOutcome> imported = LrcImport::ImportLrcFile(*lrc, title);
  if (!imported || !LyricFileWindow::ReportSave(*imported)) return;
  SwitchSelectedSongToLyricFile(*w);
  w->FillLyricList();
}

}  // namespace GlobalMethods
