// The main window's lyrics: the lyric list putting the due row on show, the
// lyric of time zero, manual stepping, full-screen lyrics, loading a song's
// lyrics when it is chosen, Bigger and Smaller, and the two lyric converters.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "app/GlobalState.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "lyrics/ui/LyricCommands.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricRichText.h"
#include "engine/ShowCueList.h"
#include "lyrics/ui/LyricFields.h"
#include "platform/widgets/Canvas.h"
#include "platform/Clock.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "platform/Timer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/lyrics/ui/LyricWindowFolder.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;
using Rows = std::vector<LyricRow>;

namespace {

// Rows go in and CurrentLyric is checked through this same conversion, so the tests can compare
// whole rich-text strings without spelling out any markup.
QString Lyric(const QString& text) { return GlobalMethods::MakeRichText(text); }

// The point size of the first character a field shows (0 when empty).
double ShownSize(platform::RichTextField& field) {
  // QTextCursor::charFormat describes the character before the cursor, so the cursor steps over
  // the first character before its format is read. Only that character counts: a different size
  // later in the same lyric would go unnoticed.
  QTextCursor cursor(field.document());
  cursor.movePosition(QTextCursor::NextCharacter);
  return field.toPlainText().isEmpty() ? 0 : cursor.charFormat().fontPointSize();
}

// A menu item that is not found reads as unticked, just like one that is there without its tick.
bool FullScreenTicked() {
  const platform::MenuItem* item = MainMenu::Menu().Find(QStringLiteral("FullScreenMenu"));
  return item && item->Checked;
}

// White space at both ends is dropped, so the comparisons are about the words and not about how
// the rich text ends its last paragraph.
QString Shown(platform::RichTextField& field) { return field.toPlainText().trimmed(); }

// The rectangle is in the coordinates of the window's content, whichever widget `c` sits in, so it
// can be compared across changes of layout. mapTo needs Content() to be an ancestor of `c`.
QRect WindowRect(RunWindow& w, QWidget* c) { return QRect(c->mapTo(w.Content(), QPoint(0, 0)), c->size()); }

class MainWindowLyricsTest : public testsupport::LyricWindowFolderTest {
 protected:
  // The preferences file is named before the window is built, and the layout runs last because it
  // places the controls for the size set just above it. Tests that expect exact rectangles count
  // on the 1300 by 600 given here.
  void SetUp() override {
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    LyricWindowFolderTest::SetUp();
    w = std::make_unique<RunWindow>();
    GlobalMethods::PlayListEditor = w.get();
    w->SetContentSize(1300, 600);
    w->WindowIsOpen = true;
    w->SetupControlPositions();
  }
  // The fixture's members are destroyed after TearDown, so the global pointer is cleared here
  // while the window still exists and does not outlive it.
  void TearDown() override { GlobalMethods::PlayListEditor = nullptr; }

  // The separate lyric window's field, as the window hands it over.
  platform::RichTextField& OpenLyricWindowField() {
    // The fixture owns the field and the global only borrows it, so the reference handed back is
    // good until the test ends or this is called again, which would replace the field.
    lyricWindowField = std::make_unique<platform::RichTextField>();
    LyricDisplays::LyricWindowField = lyricWindowField.get();
    GlobalMethods::AltLyricDisplayShown = true;
    GlobalMethods::LyricsWindowIsOpen = true;
    return *lyricWindowField;
  }

  // Each pair becomes a four-field row with the time code and the last field left empty. The
  // seconds stay text, so a test can pass a value such as "x" that is no number. They show up
  // later as column 2 of the lyric list.
  void SetRows(const std::vector<std::pair<QString, QString>>& textAndSeconds) {
    Rows rows;
    for (const auto& [text, seconds] : textAndSeconds) rows.push_back({Lyric(text), "", seconds, ""});
    w->SetLyricRows(rows);
  }

  // A playlist row for a song; selecting it loads the song's lyrics.
  void AddSong(const QString& title, const FolderItem& file, const QString& lyricSource, const QString& kind) {
    // The row gets cells for columns 0 to FileTypeString, so the other columns filled below must
    // not lie beyond that one, or the indexing would run past the list.
    QStringList cells;
    for (int c = 0; c <= PlaylistRow::FileTypeString; ++c) cells << QString();
    cells[PlaylistRow::Song] = title;
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(file);
    cells[PlaylistRow::TrackforLyricText] = lyricSource;
    cells[PlaylistRow::TrackforChordText] = QStringLiteral("0");
    cells[PlaylistRow::FileTypeString] = kind;
    w->Playlist->AddRow(cells);
  }
  // A song file that opens: choosing a song loads it, and one that cannot be
  // opened would be reported. `bytes` fill any other kind of file.
  FolderItem PutSongFile(const QString& name, const QByteArray& bytes) {
    QByteArray content = bytes;
    // For .mid, .mp3 and .wav the caller's bytes are dropped, so a test may pass "x" for them; a
    // .kar file keeps what it is given. The MIDI bytes contain zeros, so their length is stated:
    // 14 bytes of header and 12 of a track that holds only its end event.
    if (name.endsWith(QLatin1String(".mid")))
      content = QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\0\xff\x2f\0", 26);
    else if (name.endsWith(QLatin1String(".mp3")) || name.endsWith(QLatin1String(".wav")))
      content = mediatest::MakeWav(4410, 44100, 2);
    return FolderItem(testsupport::WriteFile(QStringLiteral("Songs/") + name, content));
  }

  std::unique_ptr<RunWindow> w;
  std::unique_ptr<platform::RichTextField> lyricWindowField;
};

}  // namespace

TEST_F(MainWindowLyricsTest, ASelectedRowGoesOnShowAtTheRightSizeInEachDisplay) {
  SetRows({{"one", "0"}, {"two", "4"}, {"three", "8"}});
  // Selecting the row is the only step taken here: the display and CurrentLyric follow from the
  // change of index, without a separate call to show the lyric.
  w->PLLyricList->SetListIndex(2);
  EXPECT_EQ(Shown(*w->LyricDisplay), "three");
  EXPECT_EQ(ShownSize(*w->LyricDisplay), 18);
  EXPECT_EQ(w->CurrentLyric, Lyric("three"));

  // The lyric window shows the full-screen copy; the pane keeps the stored size.
  platform::RichTextField& window = OpenLyricWindowField();
  w->PLLyricList->SetListIndex(1);
  // The stored size is 18 points and the full-screen copy is twice that, 36. The two fields differ
  // at this moment because only the lyric window takes the scaled copy until full screen is on.
  EXPECT_EQ(ShownSize(*w->LyricDisplay), 18);
  EXPECT_EQ(Shown(window), "two");
  EXPECT_EQ(ShownSize(window), 36);

  // Full screen: both show the scaled copy, CurrentLyric stays stored size.
  GlobalMethods::FullScreenLyrics = true;
  // The flag was set directly, without calling the window's FullScreenLyrics(), so this checks the
  // choice of text size alone and no change of layout.
  w->PLLyricList->SetListIndex(0);
  EXPECT_EQ(ShownSize(*w->LyricDisplay), 36);
  EXPECT_EQ(ShownSize(window), 36);
  EXPECT_EQ(w->CurrentLyric, Lyric("one"));

  // No row: the pane empties; the lyric window and CurrentLyric keep theirs.
  w->PLLyricList->SetListIndex(-1);
  EXPECT_EQ(Shown(*w->LyricDisplay), "");
  EXPECT_EQ(Shown(window), "one");
  EXPECT_EQ(w->CurrentLyric, Lyric("one"));
}

TEST_F(MainWindowLyricsTest, ACollapsedPaneTakesTheLyricAndStaysHidden) {
  // The text must reach the field even while it is hidden, so that the pane already holds the
  // current lyric whenever it is next seen.
  w->CollapseRightSplitter();
  ASSERT_TRUE(w->RightSplitterIsCollapsed);
  SetRows({{"one", "0"}, {"two", "4"}});
  w->PLLyricList->SetListIndex(1);
  EXPECT_EQ(Shown(*w->LyricDisplay), "two");
  // These tests do not show the window itself, so isVisible would be false for every control.
  // isVisibleTo asks instead whether the control would be seen if the window were.
  EXPECT_FALSE(w->LyricDisplay->isVisibleTo(w.get()));
}

// The first row goes on show when its seconds are zero or less. Text that is no number, "x",
// counts as zero, while 2.5 is still to come and leaves the displays empty.
TEST_F(MainWindowLyricsTest, TheLyricOfTimeZero) {
  platform::RichTextField& window = OpenLyricWindowField();
  const struct {
    const char* seconds;
    bool shown;
  } cases[] = {{"0", true}, {"-1", true}, {"x", true}, {"2.5", false}};
  for (const auto& c : cases) {
    // Old contents are planted in each round, so the 2.5 case passes only if the call clears the
    // lyric window and CurrentLyric; merely leaving them alone would fail.
    w->CurrentLyric = "previous";
    window.SetRTF(Lyric("old"));
    SetRows({{"first", c.seconds}, {"second", "9"}});
    w->DisplayTimeZeroLyric();
    EXPECT_EQ(Shown(*w->LyricDisplay), c.shown ? "first" : "") << c.seconds;
    EXPECT_EQ(Shown(window), c.shown ? "first" : "") << c.seconds;
    EXPECT_EQ(w->CurrentLyric, c.shown ? Lyric("first") : QString()) << c.seconds;
    // The lyric is shown without its row being selected, so the list still has no current row
    // afterwards.
    EXPECT_EQ(w->PLLyricList->ListIndex(), -1);
  }
  // The last round was the 2.5 case, which emptied the field, and an empty field has size 0.
  EXPECT_EQ(ShownSize(window), 0);
  SetRows({{"first", "0"}});
  w->DisplayTimeZeroLyric();
  EXPECT_EQ(ShownSize(window), 36);  // scaled once from the stored row

  // With no rows at all, the lyric just shown must be cleared from both fields, not left standing.
  w->SetLyricRows({});
  w->DisplayTimeZeroLyric();
  EXPECT_EQ(Shown(*w->LyricDisplay), "");
  EXPECT_EQ(Shown(window), "");
}

TEST_F(MainWindowLyricsTest, LyricsDownAndUpStepOnlyUnderManualControl) {
  SetRows({{"one", "0"}, {"two", "4"}, {"three", "8"}});
  // The preference for manual control is not set yet, so the step must leave the list without a
  // selection.
  w->ScrollLyricsDown();
  EXPECT_EQ(w->PLLyricList->ListIndex(), -1);

  PrefsStore::SetPrefBoolean(QStringLiteral("ManualLyricsControl"), true);
  w->ScrollLyricsUp();
  EXPECT_EQ(w->PLLyricList->ListIndex(), -1);
  // From no selection the first step down lands on row 1, not row 0, as if the first lyric were
  // already on show. The next goes to row 2, the last of the three, and a further step stays
  // there.
  const int expected[] = {1, 2, 2};
  for (const int row : expected) {
    w->ScrollLyricsDown();
    EXPECT_EQ(w->PLLyricList->ListIndex(), row);
  }
  EXPECT_EQ(Shown(*w->LyricDisplay), "three");
  w->ScrollLyricsUp();
  EXPECT_EQ(w->PLLyricList->ListIndex(), 1);
  EXPECT_EQ(Shown(*w->LyricDisplay), "two");
}

TEST_F(MainWindowLyricsTest, FullScreenFillsTheWindowBelowTheHeaderAndComesBack) {
  // The pane's place is noted before the switch, as the measure for the return to the normal
  // layout.
  const QRect pane = WindowRect(*w, w->LyricDisplay);
  SetRows({{"one", "0"}});
  w->DisplayTimeZeroLyric();

  w->FullScreenLyrics();
  EXPECT_TRUE(GlobalMethods::FullScreenLyrics);
  EXPECT_TRUE(w->LyricsFullScreen);
  EXPECT_TRUE(FullScreenTicked());
  // The header takes the top 84 pixels and the lyrics get the rest: 600 - 84 = 516 high here, and
  // 700 - 84 = 616 after the resize below.
  EXPECT_EQ(WindowRect(*w, w->LyricDisplay), QRect(0, 84, 1300, 600 - 84));
  EXPECT_FALSE(w->Playlist->isVisibleTo(w.get()));
  EXPECT_FALSE(w->PlayListLibraryList->isVisibleTo(w.get()));
  EXPECT_TRUE(w->PlayButton->isVisibleTo(w.get()));  // the header stays
  EXPECT_EQ(Shown(*w->LyricDisplay), "one");
  EXPECT_EQ(ShownSize(*w->LyricDisplay), 36);
  EXPECT_EQ(w->CurrentLyric, Lyric("one"));
  // The layout keeps full screen when the window is resized.
  w->SetContentSize(1400, 700);
  w->SetupControlPositions();
  EXPECT_EQ(WindowRect(*w, w->LyricDisplay), QRect(0, 84, 1400, 700 - 84));
  // The first size has to come back before full screen is left, since the pane is then compared
  // with the rectangle noted at 1300 by 600.
  w->SetContentSize(1300, 600);
  w->SetupControlPositions();

  w->FullScreenLyrics();
  EXPECT_FALSE(GlobalMethods::FullScreenLyrics);
  EXPECT_FALSE(FullScreenTicked());
  EXPECT_EQ(WindowRect(*w, w->LyricDisplay), pane);
  EXPECT_TRUE(w->Playlist->isVisibleTo(w.get()));
  EXPECT_TRUE(w->ShowButtonViewButton->isVisibleTo(w.get()));
  // Leaving full screen shows the lyric at its stored size again, which is possible because
  // CurrentLyric was never replaced by the scaled copy.
  EXPECT_EQ(ShownSize(*w->LyricDisplay), 18);
}

// Full screen overrides the collapse only while it lasts: the pane takes the full 1300 pixels,
// then goes back to hidden with width 0 instead of opening.
TEST_F(MainWindowLyricsTest, FullScreenWithACollapsedPane) {
  w->CollapseRightSplitter();
  w->FullScreenLyrics();
  EXPECT_TRUE(w->LyricDisplay->isVisibleTo(w.get()));
  EXPECT_EQ(w->LyricDisplay->width(), 1300);
  w->FullScreenLyrics();
  EXPECT_FALSE(w->LyricDisplay->isVisibleTo(w.get()));
  EXPECT_EQ(w->LyricDisplay->width(), 0);
}

TEST_F(MainWindowLyricsTest, AClickOnThePaneSwitchesFullScreenOnceTheClickIsHandled) {
  // The hand clock goes in before the click, so that the switch the click puts off waits on it and
  // happens only when the test moves time on.
  platform::HandClock& hand = platform::Clock::InstallHandClock();
  EXPECT_TRUE(w->LyricDisplay->MouseDown(10, 10));
  // Nothing has switched yet when MouseDown returns. Two milliseconds on the hand clock are enough
  // for the delayed switch to run, and a second click goes back the same way.
  EXPECT_FALSE(GlobalMethods::FullScreenLyrics);
  hand.AdvanceMilliseconds(2);
  EXPECT_TRUE(GlobalMethods::FullScreenLyrics);
  EXPECT_TRUE(w->LyricDisplay->MouseDown(10, 10));
  hand.AdvanceMilliseconds(2);
  EXPECT_FALSE(GlobalMethods::FullScreenLyrics);
}

TEST_F(MainWindowLyricsTest, ChoosingASongLoadsItsLyricFileAndShowsTimeZero) {
  // The older format is flat: text, time code and seconds for one row after another, each followed
  // by a tab. These six fields therefore make two rows, the second due at 5 seconds.
  Put("Song.lyr", "plain words\t00:00:00:000\t0\tlater\t00:00:05:000\t5\t");
  AddSong("Song", PutSongFile("Song.mp3", "not really audio"), "0", "AUDIO");
  AddSong("Other", PutSongFile("Other.mp3", "x"), "0", "AUDIO");
  w->Playlist->SetListIndex(0);
  EXPECT_EQ(w->PLLyricList->ListCount(), 2);
  EXPECT_EQ(w->CurrentLyricFile.Name(), "Song.lyr");
  EXPECT_EQ(Shown(*w->LyricDisplay), "plain words");

  // A song without lyrics: empty list and pane.
  w->Playlist->SetListIndex(1);
  EXPECT_EQ(w->PLLyricList->ListCount(), 0);
  // The file of the song before must be forgotten too, or the window would still refer to lyrics
  // that belong to another song.
  EXPECT_TRUE(w->CurrentLyricFile.IsNull());
  EXPECT_EQ(Shown(*w->LyricDisplay), "");
  EXPECT_EQ(w->CurrentLyric, "");
}

TEST_F(MainWindowLyricsTest, AKaraokeSongGetsItsScreensFromItsMIDIFile) {
  // The .kar ending matters: PutSongFile would replace the content of a .mid file with its own
  // empty song, and the karaoke text would be lost.
  const FolderItem song = PutSongFile(
      "Mary.kar", testsupport::ReadFile(testsupport::SharedFixture("midi/test-karaoke-kar.mid")));
  AddSong("Mary", song, "2", "MIDI");
  w->Playlist->SetListIndex(0);
  ASSERT_EQ(w->PLLyricList->ListCount(), 1);
  EXPECT_EQ(w->PLLyricList->Cell(0, 2), "0");
  EXPECT_TRUE(w->CurrentLyricFile.IsNull());
  EXPECT_TRUE(Shown(*w->LyricDisplay).startsWith("Mary was a little lame,"));
  EXPECT_EQ(w->MainEventLoop->Mode(), platform::Timer::ModeMultiple);
  EXPECT_EQ(w->MainEventLoop->Period(), 200);

  // MIDI lyrics have no file to go back to: Bigger changes the display only.
  GlobalMethods::GrowLyrics();
  // One step of Bigger is one point, 18 to 19. The two checks after it make sure that no message
  // came up and that no lyric file was written.
  EXPECT_EQ(ShownSize(*w->LyricDisplay), 19);
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_TRUE(folder.Children().empty());
}

// The \fs sizes in rich text are half points, so 19 points is \fs38. Two steps of Smaller then go
// from 19 through 18 to 17, which is \fs34.
TEST_F(MainWindowLyricsTest, BiggerAndSmallerChangeTheRowsTheDisplayAndTheFile) {
  Put("Song.lyr", "one\t00:00:00:000\t0\ttwo\t00:00:05:000\t5\t");
  AddSong("Song", PutSongFile("Song.mp3", "x"), "0", "AUDIO");
  w->Playlist->SetListIndex(0);
  w->PLLyricList->SetListIndex(1);

  GlobalMethods::GrowLyrics();
  EXPECT_TRUE(w->PLLyricList->Cell(0, 0).contains("\\fs38"));
  // Every row is resized, not only the selected one, and the selection must survive the rewriting
  // of the rows.
  EXPECT_TRUE(w->PLLyricList->Cell(1, 0).contains("\\fs38"));
  EXPECT_EQ(ShownSize(*w->LyricDisplay), 19);
  EXPECT_EQ(w->PLLyricList->ListIndex(), 1);
  // Saved as the version-4 file in place of the older one.
  EXPECT_FALSE(folder.Child("Song.lyr").Exists());
  const QByteArray saved = testsupport::ReadFile(folder.Child("Song.ly4").Path());
  EXPECT_TRUE(saved.startsWith("Version<\t>4<\t><rs>"));
  EXPECT_TRUE(saved.contains("\\fs38"));

  GlobalMethods::ShrinkLyrics();
  GlobalMethods::ShrinkLyrics();
  EXPECT_TRUE(w->PLLyricList->Cell(0, 0).contains("\\fs34"));
  EXPECT_TRUE(testsupport::ReadFile(folder.Child("Song.ly4").Path()).contains("\\fs34"));
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(MainWindowLyricsTest, AnUnreadableLyricFileIsReportedWhenTheSongIsChosen) {
  // Both files are there because the version-4 file is tried first: its failure is reported, and
  // the older file still supplies the lyrics.
  PutUnreadable("Song.ly4");
  Put("Song.lyr", "older words\t00:00:00:000\t0\t");
  AddSong("Song", PutSongFile("Song.mp3", "x"), "0", "AUDIO");
  w->Playlist->SetListIndex(0);
  EXPECT_EQ(ShownTexts(), (QStringList{"Could not open the lyrics file for Song.",
                                       "The file is either damaged, missing, or of the wrong format."}));
  // The search went on to the older file.
  EXPECT_EQ(w->CurrentLyricFile.Name(), "Song.lyr");
  EXPECT_EQ(Shown(*w->LyricDisplay), "older words");
}

TEST_F(MainWindowLyricsTest, AFailedWriteOfBiggerIsReportedAndKeepsTheOlderFile) {
  // The path is kept so that the file's bytes can be compared at the end. The older file may go
  // only once the new one is written, and here that never happens.
  const QString older = Put("Song.lyr", "one\t00:00:00:000\t0\t");
  AddSong("Song", PutSongFile("Song.mp3", "x"), "0", "AUDIO");
  w->Playlist->SetListIndex(0);
  // A folder in the way of the version-4 file: the write cannot succeed.
  ASSERT_TRUE(folder.Child("Song.ly4").CreateAsFolder());
  GlobalMethods::GrowLyrics();
  const QStringList texts = ShownTexts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(texts[0], "Could not save the lyric file.");
  EXPECT_TRUE(texts[1].startsWith("A disk error has occurred.\n")) << texts[1].toStdString();
  EXPECT_EQ(testsupport::ReadFile(older), "one\t00:00:00:000\t0\t");
}

TEST_F(MainWindowLyricsTest, ImportingAnLRCFileMakesItTheSongsLyrics) {
  AddSong("Song", PutSongFile("Song.mid", "x"), "3", "MIDI");
  // The title is made italic by hand, so that the import can be seen to clear it along with the
  // lyric source "3".
  w->Playlist->SetCellItalic(0, PlaylistRow::Song, true);
  w->Playlist->SetListIndex(0);
  const QString lrc = testsupport::WriteFile("Import/Song.lrc", "[00:00.00]Hello\n[00:12.50]World\n");

  responder->files.push_back(std::nullopt);  // Cancel changes nothing
  GlobalMethods::ConvertLRCFile();
  EXPECT_EQ(w->Playlist->Cell(0, PlaylistRow::TrackforLyricText), "3");

  // The file dialog takes its answers from this queue, so each answer has to be added before the
  // call that asks for it.
  responder->files.push_back(lrc);
  GlobalMethods::ConvertLRCFile();
  EXPECT_EQ(w->Playlist->Cell(0, PlaylistRow::TrackforLyricText), "0");
  EXPECT_EQ(w->Playlist->Cell(0, PlaylistRow::TrackforChordText), "0");
  EXPECT_FALSE(w->Playlist->CellItalic(0, PlaylistRow::Song));
  EXPECT_TRUE(folder.Child("Song.ly4").Exists());
  ASSERT_EQ(w->PLLyricList->ListCount(), 2);
  // The tag [00:12.50] becomes 12.5 in the seconds column.
  EXPECT_EQ(w->PLLyricList->Cell(1, 2), "12.5");
  EXPECT_EQ(w->CurrentLyricFile.Name(), "Song.ly4");
  EXPECT_FALSE(w->WindowNeedsSaving);
}

TEST_F(MainWindowLyricsTest, ConvertingEmbeddedLyricsWritesTheListAsAnOlderFile) {
  AddSong("Song", PutSongFile("Song.mid", "x"), "2", "MIDI");
  w->Playlist->SetCellItalic(0, PlaylistRow::Song, true);
  w->Playlist->SetListIndex(0);
  // The song was chosen first because choosing it loads lyrics into the list; these rows then
  // replace whatever came and give the file a known content. Their empty fourth field is not
  // written.
  w->SetLyricRows({{"{\\rtf1 one}", "00:00:00:000", "0", ""}, {"{\\rtf1 two}", "00:00:02:000", "2", ""}});
  GlobalMethods::ConvertEmbeddedLyrics();
  EXPECT_EQ(testsupport::ReadFile(folder.Child("Song.lyr").Path()),
            "{\\rtf1 one}\t00:00:00:000\t0\t{\\rtf1 two}\t00:00:02:000\t2\t");
  EXPECT_EQ(w->Playlist->Cell(0, PlaylistRow::TrackforLyricText), "0");
  EXPECT_EQ(w->Playlist->Cell(0, PlaylistRow::TrackforChordText), "0");
  EXPECT_FALSE(w->Playlist->CellItalic(0, PlaylistRow::Song));
  EXPECT_EQ(w->PLLyricList->ListCount(), 2);  // the rows are not read back

  // A failed write leaves the row as it was.
  w->Playlist->SetCell(0, PlaylistRow::TrackforLyricText, "2");
  // The lyric file is named after the song's title, and the slash keeps "AC/DC" from being a plain
  // file name, so the write fails. The source was set back to "2" first, so that a wrongly written
  // "0" would show.
  w->Playlist->SetCell(0, PlaylistRow::Song, "AC/DC");
  GlobalMethods::ConvertEmbeddedLyrics();
  EXPECT_EQ(w->Playlist->Cell(0, PlaylistRow::TrackforLyricText), "2");
  EXPECT_EQ(ShownTexts().value(0), "Could not save the lyric file.");
}

TEST_F(MainWindowLyricsTest, TheLyricsEditorsClosingRefreshesTheSong) {
  // Italic titles mark songs without lyrics only while this is on; the last check of the test
  // depends on it.
  w->ItalicSongNames = true;
  AddSong("Song", PutSongFile("Song.mp3", "x"), "0", "AUDIO");
  w->Playlist->SetListIndex(0);
  platform::RichTextField& window = OpenLyricWindowField();
  window.SetRTF(Lyric("kept"));

  // The file is written after the song was chosen, so its row can only come from the reload on
  // Saved. In this format <\t> parts the fields and <rs> the rows.
  Put("Song.ly4", "Version<\t>4<\t><rs>first<\t>00:00:00:000<\t>0<\t>3<rs>");
  w->LyricEditorClosed(LyricEditorFile::Outcome::Saved);
  EXPECT_EQ(w->PLLyricList->ListCount(), 1);
  EXPECT_EQ(Shown(*w->LyricDisplay), "first");
  EXPECT_EQ(w->CurrentLyric, Lyric("first"));
  EXPECT_FALSE(w->Playlist->CellItalic(0, PlaylistRow::Song));
  // The refresh reaches the pane and CurrentLyric but leaves the separate lyric window as it was.
  EXPECT_EQ(Shown(window), "kept");

  // Kept leaves the loaded row alone, while Emptied below clears the list and the pane without the
  // file having been deleted by the test.
  w->LyricEditorClosed(LyricEditorFile::Outcome::Kept);
  EXPECT_EQ(w->PLLyricList->ListCount(), 1);

  w->LyricEditorClosed(LyricEditorFile::Outcome::Emptied);
  EXPECT_EQ(w->PLLyricList->ListCount(), 0);
  EXPECT_EQ(Shown(*w->LyricDisplay), "");
  EXPECT_TRUE(w->Playlist->CellItalic(0, PlaylistRow::Song));
}
