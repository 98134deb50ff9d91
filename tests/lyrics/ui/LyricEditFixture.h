#pragma once
// The fixture of the lyrics editor's window tests.
//
// Every test starts with a main window as its opening leaves it, the hand
// clock and a lyric files folder ("LyricsFolder"). SelectSong() adds a
// playlist row for a song and selects it; Open() runs Lyrics > Edit Lyrics
// and lets the editor's opening run; GiveSong() puts a song in the player,
// played on the hand clock; LoadRows() puts timed rows in the list as an
// opened lyric file would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include "app/PrefsStore.h"
#include "app/util/TextRoutines.h"
#include "lyrics/LyricFile.h"
#include "lyrics/LyricRichText.h"
#include "lyrics/LyricSlicing.h"
#include "lyrics/ui/LyricEdit.h"
#include "lyrics/ui/LyricEditorField.h"
#include "lyrics/ui/LyricStyleToolbar.h"
#include "platform/Clock.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/Rtf.h"
#include "platform/widgets/RichTextField.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/TopLevelWindows.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/WaveformCanvas.h"
#include "ui/controls/SkinnedButtons.h"

class LyricEditFixture : public OpenedMainWindow {
 public:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    clock = &platform::Clock::InstallHandClock();
    lyrics = platform::FolderItem(QDir(testsupport::TestHome()).filePath(QStringLiteral("Lyric Files")));
    ASSERT_TRUE(lyrics.CreateAsFolder());
    PrefsStore::SetPrefFolderItem(QStringLiteral("LyricsFolder"), lyrics);
  }

  void TearDown() override {
    // The editors go without their closing (nothing is written).
    testsupport::DeleteTopLevelWindows<LyricEdit>();
    OpenedMainWindow::TearDown();
  }

  // A playlist row for the song `title`, selected: a WAV of `seconds`
  // (8000 frames a second, one channel), or a file that does not exist.
  void SelectSong(const QString& title, int seconds = 4, bool missing = false) {
    QString path = QDir(testsupport::TestHome()).filePath(title + QStringLiteral(".wav"));
    if (!missing) path = mediatest::WriteTestFile(title + QStringLiteral(".wav"), mediatest::MakeWav(8000 * seconds, 8000, 1));
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = title;
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(path));
    window->Playlist->AddRow(cells);
    window->Playlist->SetListIndex(window->Playlist->ListCount() - 1);
    responder->shown.clear();
  }

  // Lyrics > Edit Lyrics.
  LyricEdit* Open() {
    window->EditLyricsRoutine();
    QApplication::processEvents();
    // The editor of the selected song: the one opened, or the one brought to the front.
    const QString title = window->Playlist->Cell(window->Playlist->ListIndex(), PlaylistRow::Song);
    editor = nullptr;
    for (LyricEdit* shown : testsupport::ShownWindows<LyricEdit>())
      if (shown->SongTitle.compare(title, Qt::CaseInsensitive) == 0) editor = shown;
    return editor;
  }

  bool Loaded() {
    return mediatest::Eventually([this] {
      QApplication::processEvents();
      return editor->WaveformCanvas1->WavePictureReady();
    });
  }

  // A song of `seconds` in the player (no wave picture), played on the hand clock.
  void GiveSong(int seconds) {
    editor->SongPart().Player()->SetOutput(&out);
    editor->SongPart().Player()->SetMovie(platform::media::Movie::Open(
        mediatest::WriteTestFile(QStringLiteral("Given.wav"), mediatest::MakeWav(8000 * seconds, 8000, 1))));
    ASSERT_TRUE(editor->SongPart().Player()->HasMovie());
  }

  // Rows at these times, each lyric the plain text given, as a file gives them.
  void LoadRows(const std::vector<std::pair<double, QString>>& rows) {
    std::vector<LyricRow> file;
    for (const auto& [time, text] : rows)
      file.push_back({GlobalMethods::MakeRichText(text), GlobalMethods::TimeCode(time), platform::Str(time), "0"});
    editor->ShowEdit(LyricSlicing::CreateInitialMarkers(*editor->Rows(), file), true);
  }

  // The song's version-4 lyric file with these rows.
  void WriteLyricFile(const QString& title, const std::vector<LyricRow>& rows) {
    ASSERT_TRUE(LyricFile::Write(lyrics.Child(title + QStringLiteral(".ly4")), LyricFile::Kind::Version4, rows));
  }
  std::optional<std::vector<LyricRow>> ReadLyricFile(const QString& title) const {
    const std::optional<QString> text = LyricFile::ReadText(lyrics.Child(title + QStringLiteral(".ly4")));
    if (!text) return std::nullopt;
    return LyricFile::ParseVersion4(*text);
  }

  static QString Plain(const QString& rtf) {
    QTextDocument doc;
    platform::Rtf::ReadInto(rtf, doc);
    return doc.toPlainText();
  }
  // The style toolbar's lock put down or up as the user leaves it.
  void SetLock(bool down) { editor->StyleToolbar->LockButton->SetValue(down); }
  // The playhead at `at` and the caret at the end of the field's first line, then the slice.
  void SliceFirstLineAt(double at) {
    editor->SongPart().Player()->SetPosition(at);
    QTextCursor caret = editor->LyricField->textCursor();
    caret.setPosition(0);
    caret.movePosition(QTextCursor::EndOfBlock);
    editor->LyricField->setTextCursor(caret);
    editor->SliceAtInsertionPoint();
  }
  QString FieldText() const { return editor->LyricField->toPlainText(); }
  // The list's column, its rows joined by commas.
  QString Column(int column) const {
    QStringList cells;
    for (int r = 0; r < editor->TimeCodeList->ListCount(); ++r) cells << editor->TimeCodeList->Cell(r, column);
    return cells.join(u',');
  }
  QString Lyrics() const {
    QStringList cells;
    for (int r = 0; r < editor->TimeCodeList->ListCount(); ++r) cells << Plain(editor->TimeCodeList->Cell(r, 0));
    return cells.join(u'|');
  }

  platform::HandClock* clock = nullptr;
  platform::FolderItem lyrics;
  platform::media::NullOutput out{platform::media::NullOutput::Clock::Hand};
  QPointer<LyricEdit> editor;
};
