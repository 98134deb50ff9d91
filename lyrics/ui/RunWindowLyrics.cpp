// The main window's lyric operations.
#include "app/ui/AlertWindows.h"
#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/util/SystemFacts.h"
#include "engine/ShowCueList.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricLoading.h"
#include "lyrics/LyricSaves.h"
#include "lyrics/LyricScaling.h"
#include "lyrics/MIDILyrics.h"
#include "lyrics/ui/LyricEdit.h"
#include "lyrics/ui/LyricFields.h"
#include "lyrics/ui/LyricFileWindow.h"
#include "platform/widgets/Canvas.h"
#include "platform/FileReference.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/widgets/RichTextField.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/controls/SuperSlider.h"
#include "ui/mainwindow/EditorEntry.h"
#include "ui/mainwindow/LayoutGeometry.h"
#include "ui/mainwindow/RunWindow.h"

#include <QStringList>
#include <QTextDocument>
#include <QTextOption>
#include <optional>
#include <utility>
#include <initializer_list>

using namespace layout;

// Each handler holds a bare `this`, so it is valid only while this object lives. The list, the
// pane and both timers are dereferenced here and must already exist.
void RunWindowLyrics::InstallLyricHandlers() {
  PLLyricList->Change = [this] { PLLyricList_Change(); };
  LyricDisplay->Open = [this] { LyricDisplay_Open(); };
  LyricDisplay->MouseDown = [this](int x, int y) { return LyricDisplay_MouseDown(x, y); };
  LyricDisplay->GotFocus = [this] { LyricDisplay_GotFocus(); };
  // Keys go on to the field, which is read-only.
  LyricDisplay->KeyDown = [](QKeyEvent&) { return false; };
  FullScreenTimer->Action = [this] { FullScreenTimer_Action(); };
  KaraokeRefreshTimer->Action = [this] { KaraokeRefreshTimer_Action(); };
}

// --- the lyric list and the pane -----------------------------------------

std::vector<LyricRow> RunWindowLyrics::LyricRows() const { return PLLyricList->Lines().Rows(); }

// Replaces the rows in the list only; nothing reaches the lyric file until SaveLyrics runs.
void RunWindowLyrics::SetLyricRows(const std::vector<LyricRow>& rows) { PLLyricList->SetLines(LyricLines(rows)); }

void RunWindowLyrics::PLLyricList_Change() {
  const int row = PLLyricList->ListIndex();
  if (row < 0) {
    // The lyric window and CurrentLyric stay: whoever clears the selection
    // clears them itself. At a hand-over the show loop clears the pane once
    // the next song is heard.
    if (!CueLoop.LyricsWaitForHeardStart()) LyricDisplays::ClearLyric(*LyricDisplay);
    return;
  }
  // Column 0 of a row is its RTF at the stored size. CurrentLyric keeps that form, not the text
  // sized for the pane, so FullScreenLyrics can work out either size from it again and scaling
  // never builds up over several switches.
  const QString rtf = PLLyricList->Cell(row, 0);
  CurrentLyric = rtf;
  LyricDisplays::ShowLyric(*LyricDisplay, LyricDisplays::DisplayText(rtf, GlobalMethods::FullScreenLyrics));
  if (Self().RightSplitterIsCollapsed) LyricDisplay->hide();
  // The lyric window is given the stored RTF rather than the pane's display text, and gets it even
  // when a collapsed splitter keeps the pane hidden.
  LyricDisplays::ShowInLyricWindow(rtf);
}

void RunWindowLyrics::LyricDisplay_Open() {
  LyricDisplays::StyleLyricField(*LyricDisplay);
  // A black border: on the dark page the lyrics stand alone.
  LyricDisplay->setFrameShape(QFrame::Box);
  LyricDisplay->setFrameShadow(QFrame::Plain);
  // A plain QFrame border is drawn in the WindowText colour. The palette is changed as a copy, so
  // it has to be set back on the field to take effect.
  QPalette pal = LyricDisplay->palette();
  pal.setColor(QPalette::WindowText, QColor(0, 0, 0));
  LyricDisplay->setPalette(pal);
  // Tab stops every inch for lyrics without their own.
  LyricDisplay->document()->setDefaultTextOption([&] {
    // Starting from the document's own option keeps its alignment and wrapping. The distance is in
    // pixels: at 96 logical dpi a stop falls every 96 pixels.
    QTextOption option = LyricDisplay->document()->defaultTextOption();
    option.setTabStopDistance(LyricDisplay->logicalDpiX());
    return option;
  }());
}

// A click anywhere on the pane toggles full-screen lyrics, so the coordinates are not used. The
// toggle hides, resizes and refocuses widgets, this pane among them, and so is left to
// FullScreenTimer.
bool RunWindowLyrics::LyricDisplay_MouseDown(int, int) {
  // The switch runs once the click has been handled.
  FullScreenTimer->SetPeriod(1);
  // Single mode fires once, so one click gives one switch; a repeating timer would flip the window
  // back and forth.
  FullScreenTimer->SetMode(platform::Timer::ModeSingle);
  Playlist->setFocus();
  return true;
}

// Outside full screen the pane passes the focus straight on, so keys keep reaching the playlist.
// In full screen the playlist is hidden and the focus is left where it is.
void RunWindowLyrics::LyricDisplay_GotFocus() {
  if (!GlobalMethods::FullScreenLyrics) Playlist->setFocus();
}

void RunWindowLyrics::FullScreenTimer_Action() {
  FullScreenLyrics();
  Playlist->InvalidateCell(-1, -1);
}

// Takes back the one pixel of height that CureKaraokeBug added: a window 700 high goes to 701
// there and returns to 700 here. It belongs to that call alone; run by itself it would shrink the
// window.
void RunWindowLyrics::KaraokeRefreshTimer_Action() {
  SetContentSize(Width(), Height() - 1);
  update();
}

// Forces a new layout by making the window one pixel taller now and restoring it from a timer, so
// that the two size changes fall in separate events. The last four characters are compared in
// lower case: "Song.KAR" qualifies, while "clip.mpeg" ends in "mpeg" and does not.
void RunWindowLyrics::CureKaraokeBug(const platform::FolderItem& file) {
  const QString end = file.Name().right(4).toLower();
  if (end != QLatin1String(".kar") && end != QLatin1String(".mov") && end != QLatin1String(".mpg")) return;
  SetContentSize(Width(), Height() + 1);
  update();
  KaraokeRefreshTimer->SetPeriod(1);
  KaraokeRefreshTimer->SetMode(platform::Timer::ModeSingle);
}

// --- loading ---------------------------------------------------------------

void RunWindowLyrics::FillLyricList(bool handOver, const CueReading* cues) {
  // At a hand-over the song before's line is on show until the next song is heard.
  if (!CueLoop.LyricsWaitForHeardStart()) CurrentLyric.clear();
  // Emptied before the source is chosen, because only the lyric file path sets it again.
  // SaveLyrics writes to this file, so a MIDI song that kept the previous song's file would have
  // its rows saved there.
  CurrentLyricFile = {};
  LyricDisplay->setEnabled(true);
  const int row = Playlist->ListIndex();
  // The show's thread goes to no disk: its lyrics come from the read-ahead.
  std::optional<CueReading> taken;
  // Cues passed by the caller win and nothing is taken. `taken` is declared outside this statement
  // because `cues` points into it for the rest of the method.
  if (!cues && (ShowIsRunning || handOver))
    cues = &taken.emplace(Cues.TakeCuesOf(row, handOver ? ReadAheadLook::AsLooked : Show.StartLook()));
  const QString fileKind = Playlist->Cell(row, PlaylistRow::FileTypeString);
  // Without cues the name is looked up for MIDI rows only; for other kinds it stays empty when it
  // reaches ChooseSource.
  QString songFileName;
  if (cues)
    songFileName = cues->songFileName;
  else if (fileKind.compare(QLatin1String("MIDI"), Qt::CaseInsensitive) == 0)
    songFileName = ResolveSavedFileReference(Playlist->Cell(row, PlaylistRow::SongFilename), false).Name();
  switch (LyricLoading::ChooseSource(Playlist->Cell(row, PlaylistRow::TrackforLyricText), fileKind, songFileName)) {
    case LyricLoading::Source::LyricFile:
      GetLyricsFromLyricFile(cues && cues->fromLyricFile ? &cues->lyrics : nullptr);
      if (cues && cues->fromLyricFile && ShowIsRunning) TellLyricFileOnStage(*cues);
      break;
    case LyricLoading::Source::MIDILyrics:
      FillFromScreens(false, handOver);
      break;
    case LyricLoading::Source::Karaoke:
      FillFromScreens(true, handOver);
      break;
  }
}

// A fingerprint of what the rows depend on: the row number and five cells, joined by line breaks.
// If a song prepared as row 3 moves to row 4, or one of those cells is edited, the text differs
// and the prepared rows are not used. It always holds the row number, so an empty
// PreparedLyricsSource can mean that nothing is prepared.
QString RunWindowLyrics::MIDILyricsSourceOf(int row) const {
  QStringList cells;
  for (int column : {PlaylistRow::SongFilename, PlaylistRow::MIDIChannelVolumes, PlaylistRow::TrackforLyricText,
                     PlaylistRow::TrackforChordText, PlaylistRow::FileTypeString})
    cells << Playlist->Cell(row, column);
  return QString::number(row) + QLatin1Char('\n') + cells.join(QLatin1Char('\n'));
}

void RunWindowLyrics::PrepareFollowingLyrics(int row, const QString& songFileName) {
  // Cleared first, so every early return below leaves nothing prepared rather than rows of an
  // earlier song.
  PreparedLyricRows.clear();
  PreparedLyricsSource.clear();
  if (row < 0) return;
  const QString fileKind = Playlist->Cell(row, PlaylistRow::FileTypeString);
  if (fileKind.compare(QLatin1String("MIDI"), Qt::CaseInsensitive) != 0) return;
  const LyricLoading::Source source =
      LyricLoading::ChooseSource(Playlist->Cell(row, PlaylistRow::TrackforLyricText), fileKind, songFileName);
  // A song with a lyric file needs no assembly; its lines come through GetLyricsFromLyricFile.
  if (source == LyricLoading::Source::LyricFile) return;
  PreparedLyricRows = AssembleMIDILyrics(row, source == LyricLoading::Source::Karaoke);
  // Uses the same row and cells that FillFromScreens compares at the hand-over. The karaoke choice
  // is not part of the text.
  PreparedLyricsSource = MIDILyricsSourceOf(row);
}

void RunWindowLyrics::GetLyricsFromLyricFile(const LyricLoading::FileLyrics* readAhead) {
  // Noted before the reading, so that the main loop can be started again at the same pace if a
  // header test fails.
  const int period = MainEventLoop->Period();
  PLLyricList->DeleteAllRows();
  CurrentLyricFile = {};
  const int row = Playlist->ListIndex();
  const QString title = Playlist->Cell(row, PlaylistRow::Song);
  // The read-ahead counts only while a row is selected; otherwise ReadSongLyrics is called and
  // told that there is no selection.
  const LyricLoading::FileLyrics found =
      readAhead && row >= 0 ? *readAhead : LyricLoading::ReadSongLyrics(title, row >= 0);
  // At a song's start in a show its reading is told on the stage notice
  // (TellLyricFileOnStage), never in the middle of the stage.
  const bool onStage = readAhead && ShowIsRunning;
  // One message for each file that failed, so a title with two unreadable files is reported twice.
  for (size_t i = 0; !onStage && i < found.unreadable.size(); ++i) LyricFileWindow::ReportUnreadableForTitle(title);
  // Told without waiting, like an unreadable file: the show goes on.
  for (size_t i = 0; !onStage && i < found.notOfItsKind.size(); ++i) LyricFileWindow::ReportUnreadableForTitle(title);
  CurrentLyricFile = found.file;
  // The lines as they were read: the list shows them without a copy.
  PLLyricList->SetLines(found.rows);
  if (found.headerTestFailed) {
    MainEventLoop->SetPeriod(period);
    MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  }
}

// One notice covers the song however many of its files failed, and none appears when both lists
// are empty. GetLyricsFromLyricFile keeps quiet for the same reading, so the failure is not told
// twice.
void RunWindowLyrics::TellLyricFileOnStage(const CueReading& cues) {
  if (cues.lyrics.unreadable.empty() && cues.lyrics.notOfItsKind.empty()) return;
  ShowStageNotice(NoticeCause::CueFile, QStringLiteral("Could not open the lyrics file for ") + cues.title + QStringLiteral("."),
                  CueFileNoticeReason(cues.lyricsFromEarlierReading));
}

// This and the karaoke variant skip ChooseSource and pass no hand-over, so they assemble afresh
// and leave prepared rows untouched.
void RunWindowLyrics::GenerateEmbeddedLyricsMIDI() { FillFromScreens(false, false); }

void RunWindowLyrics::GenerateEmbeddedLyricsKaraoke() { FillFromScreens(true, false); }

void RunWindowLyrics::FillFromScreens(bool karaoke, bool handOver) {
  const int row = Playlist->ListIndex();
  // Prepared rows are taken only at a hand-over and only if their fingerprint still matches the
  // selected row. In every other case the lyrics are assembled now, which is slower but follows
  // the current cells.
  if (handOver && !PreparedLyricsSource.isEmpty() && PreparedLyricsSource == MIDILyricsSourceOf(row)) {
    // The rows are good for one use: the fingerprint is cleared and the rows are moved out, so a
    // later fill cannot find a match with an empty list behind it.
    PreparedLyricsSource.clear();
    SetLyricRows(std::exchange(PreparedLyricRows, {}));
    return;
  }
  SetLyricRows(AssembleMIDILyrics(row, karaoke));
}

// The assembly calls hand nothing back here; the rows are collected afterwards by RowsFromScreens,
// so that call has to come last. `row` need not be the selected one, as PrepareFollowingLyrics
// passes the song to come.
std::vector<LyricRow> RunWindowLyrics::AssembleMIDILyrics(int row, bool karaoke) {
  const qint32 track = platform::ValInt(Playlist->Cell(row, PlaylistRow::TrackforLyricText));
  const qint32 channel = platform::ValInt(Playlist->Cell(row, PlaylistRow::TrackforChordText));
  // The assembly can take a while on a long song: the show's timers wait.
  MainEventLoop->SetMode(platform::Timer::ModeOff);
  SystemVolumeCheck->SetMode(platform::Timer::ModeOff);
  if (karaoke)
    MIDIPlayer::AssembleKaraokeLyrics(track, channel);
  else
    MIDIPlayer::AssembleLyricLines(track, channel);
  // The pace is worked out anew instead of restored: from the event lists during a show, otherwise
  // 200 ms. The main loop is running when this returns.
  MainEventLoop->SetPeriod(ShowIsRunning ? GetEventCheckingPeriodBasedonEventLists() : 200);
  MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  if (GlobalMethods::SystemVolumeIsObtainable) {
    SystemVolumeCheck->SetPeriod(500);
    SystemVolumeCheck->SetMode(platform::Timer::ModeMultiple);
  }
  return LyricLoading::RowsFromScreens();
}

void RunWindowLyrics::DisplayTimeZeroLyric() {
  // Loaded on the way to its sound (a Play, a hand-over): even a lyric due at
  // 0 s goes up when that sound is heard (the main loop selects it then),
  // never before it. At a Play the pane holds nothing meanwhile; at a
  // hand-over the song before is heard until then, and its line stays: the
  // main loop clears the displays, or shows the new line, at that moment.
  if (CueLoop.LyricsWaitForHeardStart()) return;
  // Tested before the time below, so that row 0 is never read from an empty list.
  if (PLLyricList->ListCount() == 0) {
    LyricDisplays::ClearLyric(*LyricDisplay);
    LyricDisplays::ClearLyricWindow();
    return;
  }
  // Column 2 holds the row's time. With nothing playing or starting, a first lyric at 0 s goes up
  // at once, while one at 2.5 s leaves the displays empty. In a show the main loop puts lyrics up
  // by selecting their rows.
  if (ShowIsRunning || IsStartingPlayback || LoadingToPlay || LyricLoading::RowSeconds(PLLyricList->Cell(0, 2)) > 0) {
    LyricDisplays::ClearLyric(*LyricDisplay);
    CurrentLyric.clear();
    LyricDisplays::ClearLyricWindow();
    return;
  }
  // Row 0 is shown without being selected, so PLLyricList_Change does not do this work and
  // CurrentLyric has to be set here.
  const QString rtf = PLLyricList->Cell(0, 0);
  LyricDisplays::ShowLyric(*LyricDisplay, LyricDisplays::DisplayText(rtf, GlobalMethods::FullScreenLyrics));
  LyricDisplays::ShowInLyricWindow(rtf);
  CurrentLyric = rtf;
}

// Any outcome other than Emptied or Saved only repaints the pane.
void RunWindowLyrics::LyricEditorClosed(LyricEditorFile::Outcome outcome) {
  const int row = Playlist->ListIndex();
  const auto setItalic = [&](bool italic) {
    for (int c = 0; c < Playlist->ColumnCount(); ++c) Playlist->SetCellItalic(row, c, italic);
  };
  if (outcome == LyricEditorFile::Outcome::Emptied) {
    PLLyricList->DeleteAllRows();
    LyricDisplay->DeleteAll();
    // Italics mark a song without a lyric file, and only when ItalicSongNames asks for it. The
    // Saved branch removes them whatever that setting is, so no old mark stays behind.
    if (Self().ItalicSongNames && row >= 0) setItalic(true);
  } else if (outcome == LyricEditorFile::Outcome::Saved) {
    // Reloads the list through the usual choice of source, so the test below sees the new rows and
    // not those from before the edit.
    FillLyricList();
    if (row >= 0) setItalic(false);
    if (PLLyricList->ListCount() == 0 || LyricLoading::RowSeconds(PLLyricList->Cell(0, 2)) > 0) {
      LyricDisplay->DeleteAll();
    } else {
      const QString rtf = PLLyricList->Cell(0, 0);
      LyricDisplay->DeleteAll();
      LyricDisplays::ShowLyric(*LyricDisplay, LyricDisplays::DisplayText(rtf, GlobalMethods::FullScreenLyrics));
      LyricDisplay->Resize();
      CurrentLyric = rtf;
    }
  }
  LyricDisplay->viewport()->update();
}

// The list and its selection are left alone; only what is on show goes.
void RunWindowLyrics::ClearLyricDisplays() {
  LyricDisplays::ClearLyric(*LyricDisplay);
  CurrentLyric.clear();
  LyricDisplays::ClearLyricWindowIfOpen();
}

// --- commands ------------------------------------------------------------------

void RunWindowLyrics::ScrollLyricsDown() {
  // The preference is read at each call, so a change to it applies from the next step.
  if (!PrefsStore::GetPrefBoolean(QStringLiteral("ManualLyricsControl"), false)) return;
  const std::vector<int> steps = LyricLoading::StepDown(PLLyricList->ListIndex(), PLLyricList->ListCount(),
                                                        LyricLoading::RowSeconds(PLLyricList->Cell(0, 2)));
  // Selecting a row is what puts it on show. When StepDown gives several rows they are selected in
  // order and the last one stays; when it gives none, nothing changes.
  for (const int row : steps) PLLyricList->SetListIndex(row);
}

void RunWindowLyrics::ScrollLyricsUp() {
  if (!PrefsStore::GetPrefBoolean(QStringLiteral("ManualLyricsControl"), false)) return;
  // A negative row means there is nowhere to step up to. It is not passed on, since an index below
  // zero would clear the selection.
  if (const int row = LyricLoading::StepUp(PLLyricList->ListIndex()); row >= 0) PLLyricList->SetListIndex(row);
}

void RunWindowLyrics::SaveLyrics() {
  // Written on the lyric worker: during a show the show's thread goes on at
  // once, and how the save went is told when it is known, in the stage
  // notice while the show plays.
  LyricSaves::Save(CurrentLyricFile, LyricRows(), [](const platform::SaveOutcome& saved) {
    // The window and its show state are looked up when the outcome arrives, not when the save
    // began: a show may have started or ended since, and without a window the ordinary report is
    // used.
    const RunWindow* w = GlobalMethods::PlayListEditor;
    if (w && w->ShowIsRunning)
      LyricFileWindow::ReportSaveOnStage(saved);
    else
      LyricFileWindow::ReportSave(saved);
  });
  // Outside a show the window may wait for it.
  if (!ShowIsRunning) LyricSaves::Finish();
}

namespace {
// Null entries are skipped here and in HideAll, so callers can list controls without testing them.
void ShowAll(std::initializer_list<QWidget*> controls) {
  for (QWidget* c : controls)
    if (c) c->show();
}
void HideAll(std::initializer_list<QWidget*> controls) {
  for (QWidget* c : controls)
    if (c) c->hide();
}
}  // namespace

// Toggles between full-screen lyrics and the normal layout. The direction comes from the pane's
// width compared with the window's, not from the flags. LyricsFullScreen and its GlobalMethods
// counterpart have to change together, because the layout reads the first and the choice of
// display text reads the second.
void RunWindowLyrics::FullScreenLyrics() {
  RunWindow& w = Self();
  // Stays set while the sizes change and is dropped at the end. An early return added in between
  // would leave it set.
  ChangingLyricDisplaySize = true;
  const int W = Width();
  const int H = Height();
  if (!LyricLoading::PaneFillsWindow(W, LyricDisplay->width())) {
    MainMenu::Menu().SetChecked(QStringLiteral("FullScreenMenu"), true);
    SetWidth(Playlist, 0);
    Playlist->hide();
    // The header stays (ShowHeaderWithFullScreenLyrics): the transport and
    // the time remain in reach.
    HideAll({w.ButtonViewCanvas1, PlayListLibraryList, w.AddPlayListButton, w.ActionButton, w.LeftSplitter,
             w.RightSplitter, w.VolumeSliderButton, w.TunerSliderButton, w.TunerOptionsButton, w.PlayTunerButton});
    HideAll({w.ShowButtonViewButton, w.LockButton, w.PlaylistActionButton, w.PlayListExpandButton,
             w.PlaylistToolbarFiller, w.ShowPlayListButton, w.LockBtn, w.ButtonViewActionButton, w.PageUpBtn,
             w.ButtonViewToolbarFiller, w.PageDownBtn});
    LyricDisplay->DeleteAll();
    LyricDisplay->SetDefaultFontSize(LyricDisplays::FullScreenLyricPointSize());
    LyricDisplay->SetRTF(GlobalMethods::ConvertLyricsToFullScreenSize(CurrentLyric));
    // The pane takes what the header leaves: in a window 800 high with a header of 100 it becomes
    // 700 high, across the full width.
    SetHeight(LyricDisplay, H - HeaderControlsBackground->height());
    SetWidth(LyricDisplay, W);
    SetLeft(LyricDisplay, 0);
    LyricDisplay->Resize();
    // Fitting comes after the text and the size are set, as it depends on both.
    LyricDisplays::FitLyricToField(*LyricDisplay);
    LyricsFullScreen = true;
    GlobalMethods::FullScreenLyrics = true;
    LyricDisplay->show();
  } else {
    MainMenu::Menu().SetChecked(QStringLiteral("FullScreenMenu"), false);
    WaveformPlayer1->show();
    // The playlist gets its width back before the pane is placed, because the pane's width and
    // left edge are worked out from it below.
    SetWidth(Playlist, w.PlayListWidth);
    Playlist->InvalidateCell(-1, -1);
    ShowAll({HeaderBarLeft, HeaderControlsBackground, HeaderBarRight});
    if (w.ShowingButtonView)
      ShowAll({w.ButtonViewCanvas1});
    else
      ShowAll({Playlist, w.PlayListExpandButton, w.ShowButtonViewButton});
    ShowAll({RewindAll, Rewind, PlayButton, StopButton, FastForward, w.VolumeSliderButton, GlobalTuning, SystemVolume});
    LCDAreaNeedsRefresh = true;
    ShowAll({PlayListLibraryList, w.AddPlayListButton, w.ActionButton, w.LeftSplitter, w.TunerSliderButton,
             w.TunerOptionsButton, w.PlayTunerButton, w.RightSplitter});
    if (w.ShowingButtonView)
      ShowAll({w.ShowPlayListButton, w.LockBtn, w.ButtonViewActionButton, w.PageUpBtn, w.ButtonViewToolbarFiller,
               w.PageDownBtn});
    else
      ShowAll({w.ShowButtonViewButton, w.LockButton, w.PlaylistActionButton, w.PlayListExpandButton,
               w.PlaylistToolbarFiller});
    if (!w.RightSplitterIsCollapsed) {
      LyricDisplay->SetRTF(CurrentLyric);
      // The pane fills what is right of the playlist: with a window 1200 wide and a playlist 600
      // wide starting at 200, it gets 400 and starts at 800.
      SetWidth(LyricDisplay, W - Left(Playlist) - Playlist->width());
      SetLeft(LyricDisplay, Right(Playlist));
      SetHeight(LyricDisplay, Playlist->height());
      SetTop(LyricDisplay, 84);
      LyricDisplay->SetDefaultFontSize(LyricDisplays::SmallLyricPointSize());
      LyricDisplay->Resize();
      LyricDisplays::FitLyricToField(*LyricDisplay);
    } else {
      // The width goes to zero as well as the pane being hidden, since the next toggle reads its
      // direction from that width.
      SetWidth(LyricDisplay, 0);
      LyricDisplay->hide();
    }
    // Both flags are dropped before the two layout calls below, so the controls are placed for the
    // normal window.
    LyricsFullScreen = false;
    GlobalMethods::FullScreenLyrics = false;
    w.SetupHeaderBarBackground();
    w.SetupControlPositions();
  }
  if (!LyricsFullScreen) {
    if (Playlist->ListCount() > 0)
      HeaderControlsBackground->update();
    else
      WaveformPlayer1->SetMovie(nullptr);
  }
  update();
  ChangingLyricDisplaySize = false;
  // The hidden playlist cannot take keys in full screen, so the window takes the focus itself and
  // gives it back on return.
  if (LyricsFullScreen)
    setFocus();
  else
    Playlist->setFocus();
}

// Nothing is changed here; LyricEditorClosed brings the list, the pane and the playlist row into
// line once the editor has saved or emptied the file.
void RunWindowLyrics::EditLyricsRoutine() {
  LyricEdit::Edit(EditorEntry::SelectedSong(Self()), EditorEntry::Commands(Self()));
}
