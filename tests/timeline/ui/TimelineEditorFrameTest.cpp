// The timeline editor frame around a loaded song, as the MIDI events editor
// uses it: a row's time code retyped in its cell, the Edit items' enabling,
// the progress wheel of the start-up and the marker track's out-of-memory
// report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <QtWidgets/qtestsupport_widgets.h>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/util/TextRoutines.h"
#include "hotkeys/ui/HotkeyEventEdit.h"
#include "lighting/ui/LightShowEditor.h"
#include "lyrics/ui/LyricEdit.h"
#include "midievents/MIDISequenceFile.h"
#include "platform/Clock.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/NumberText.h"
#include "platform/Timer.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/timeline/SeenCommands.h"
#include "tests/support/windows/TopLevelWindows.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "timeline/MarkerClipboard.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DragCanvas.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "timeline/ui/ProgressWheel.h"
#include "timeline/ui/TimeCodeListView.h"
#include "timeline/ui/WaveformCanvas.h"
#include "ui/mainwindow/EditorEntry.h"

using platform::FolderItem;

namespace {

// The editor with what the removal and the nudges are seen to do logged.
class KeyLogEditor : public MIDIEventEdit {
 public:
  KeyLogEditor(timeline::EditorSong song, std::shared_ptr<timeline::EditorCommands> commands)
      : MIDIEventEdit(std::move(song), std::move(commands)) {
    testsupport::LogSeenCommands(*this, log, playheadFrom);
  }
  QStringList log;
  double playheadFrom = 0;
};

class TimelineEditorFrameTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    platform::Clock::InstallHandClock();
  }
  void TearDown() override {
    testsupport::DeleteTopLevelWindows<MIDIEventEdit>();
    OpenedMainWindow::TearDown();
  }

  void SelectSong(const QString& path) {
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = "Encore";
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(FolderItem(path));
    window->Playlist->AddRow(cells);
    window->Playlist->SetListIndex(window->Playlist->ListCount() - 1);
  }
  static QString Song(const QString& name, int seconds) {
    return mediatest::WriteTestFile(name, mediatest::MakeWav(int64_t(8000) * seconds, 8000, 1));
  }
  // The editor as the main window opens it: on its selected row's song.
  template <class Editor = KeyLogEditor>
  Editor* Show() {
    auto* editor = new Editor(EditorEntry::SelectedSong(*window), EditorEntry::Commands(*window));
    editor->show();
    return editor;
  }
  static bool Loaded(MIDIEventEdit& editor) {
    return mediatest::Eventually([&] {
      QApplication::processEvents();
      return editor.WaveformCanvas1->WavePictureReady();
    });
  }
  // Rows (time code, seconds) as an opened sequence puts them: marker i is
  // the i-th row given.
  static void LoadRows(MIDIEventEdit& editor, const std::vector<std::pair<QString, double>>& rows) {
    std::vector<timeline::Row> cells;
    for (const auto& [timeCode, seconds] : rows) {
      timeline::Row row(35);
      row[0] = QStringLiteral("Cue at ") + timeCode;
      row[1] = timeCode;
      row[32] = platform::Str(seconds);
      cells.push_back(std::move(row));
    }
    editor.ShowEdit(editor.Rows()->Load(std::move(cells)), true);
    editor.Document().WindowSaved();
    editor.WindowNeedsSaving = false;
  }
};

// A 200 s song loaded, three rows at 10, 20 and 30 s (markers 0, 1, 2).
class TimeCodeCellTest : public TimelineEditorFrameTest {
 protected:
  void SetUp() override {
    TimelineEditorFrameTest::SetUp();
    SelectSong(Song("Long.wav", 200));
    editor = Show();
    ASSERT_TRUE(Loaded(*editor));
    Reload();
  }
  void Reload() { LoadRows(*editor, {{"00:00:10:000", 10}, {"00:00:20:000", 20}, {"00:00:30:000", 30}}); }
  // The click on a row's time code: the row is selected and its cell edited.
  QLineEdit* EditTimeCode(int row) {
    editor->TimeCodeList->SetListIndex(row);
    editor->TimeCodeList->EditCell(row, 1);
    return editor->TimeCodeList->CellEditor();
  }
  // Types into the edited cell (the whole old text selected) and ends the editing.
  void Type(QLineEdit* cell, const QString& keys) {
    QTest::keyClicks(cell, keys);
    QTest::keyClick(cell, Qt::Key_Return);
  }
  // Each row as "time code|seconds|marker id", in list order.
  std::string ListRows() const {
    QStringList rows;
    for (int r = 0; r < editor->TimeCodeList->ListCount(); ++r)
      rows << editor->TimeCodeList->Cell(r, 1) + "|" + editor->TimeCodeList->Cell(r, 32) + "|" +
                  editor->TimeCodeList->Cell(r, 34);
    return rows.join(", ").toStdString();
  }
  static std::string Rows(const QStringList& rows) { return rows.join(", ").toStdString(); }
  KeyLogEditor* editor = nullptr;
  // Outlives the editor (its player plays into it).
  platform::media::NullOutput out{platform::media::NullOutput::Clock::Hand};
};

TEST_F(TimeCodeCellTest, OnlyTheTimeCodeColumnIsEditedWithTheTimeCodeMask) {
  for (int column = 0; column < 35; ++column)
    EXPECT_EQ(editor->TimeCodeList->ColumnType(column) == platform::ListBox::TypeEditable, column == 1) << column;
  QLineEdit* cell = EditTimeCode(1);
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->inputMask().startsWith(QStringLiteral("##\\:##\\:##\\:###"))) << cell->inputMask().toStdString();
  EXPECT_EQ(cell->text(), QStringLiteral("00:00:20:000"));
  EXPECT_EQ(editor->TimeCodeView().PreviousTimeCode(), QStringLiteral("00:00:20:000"));
  // A click on the name column edits nothing.
  QTest::keyClick(cell, Qt::Key_Escape);
  editor->TimeCodeList->SetListIndex(0);
  const QRect name = editor->TimeCodeList->CellBounds(0, 0);
  ASSERT_FALSE(name.isEmpty());
  QTest::mouseClick(editor->TimeCodeList->View()->viewport(), Qt::LeftButton, {},
                    editor->TimeCodeList->View()->viewport()->mapFrom(editor->TimeCodeList, name.center()));
  EXPECT_FALSE(editor->TimeCodeList->IsEditing());
}

TEST_F(TimeCodeCellTest, ATypedTimeCodeIsCheckedThenReTimesTheRowItsMarkerAndThePlayer) {
  const struct {
    const char* what;
    QString keys;
    bool masked;          // typed through the cell's mask
    const char* applied;  // the time code the row keeps; nullptr: refused
    double seconds;
  } cases[] = {
      {"a minute and a half", "000130250", true, "00:01:30:250", 90.25},
      {"the last time code of an hour", "005959999", true, "00:59:59:999", 3599.999},
      {"hours beyond the song", "990000000", true, "99:00:00:000", 356400},
      {"sixty-one minutes", "006100000", true, nullptr, 0},
      {"seventy seconds", "000070000", true, nullptr, 0},
      {"a sign for a digit", "+00130250", true, nullptr, 0},
      {"too short", "0001", true, nullptr, 0},
      {"a dot for a colon", "00:01.30:250", false, nullptr, 0},
      {"a letter", "00:01:3x:250", false, nullptr, 0},
      {"eleven characters", "00:01:30:25", false, nullptr, 0},
      {"thirteen characters", "00:01:30:2500", false, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reload();
    app.FileSaveMenuState = false;  // as a save leaves it
    editor->SongPart().Player()->SetPosition(0);
    const std::string before = ListRows();
    QLineEdit* cell = EditTimeCode(0);
    ASSERT_TRUE(cell);
    if (!c.masked) cell->setInputMask(QString());
    cell->selectAll();
    Type(cell, c.keys);
    EXPECT_FALSE(editor->TimeCodeList->IsEditing());
    // The keys go back to the window, not to the hidden player.
    EXPECT_EQ(editor->focusWidget(), editor);
    // Only a time that is taken changes the sequence: a refused one leaves
    // it saved, Save off and the title without its mark.
    EXPECT_EQ(editor->Document().WindowNeedsSaving, c.applied != nullptr);
    EXPECT_EQ(editor->isWindowModified(), c.applied != nullptr);
    EXPECT_EQ(app.FileSaveMenuState, c.applied != nullptr);
    EXPECT_FALSE(editor->TimeCodeView().CellHasBeenEdited());
    if (!c.applied) {
      EXPECT_EQ(ListRows(), before);
      EXPECT_DOUBLE_EQ(editor->EventTrack1->Markers()[0].EventTime, 10);
      EXPECT_EQ(editor->SongPart().Player()->Position(), 0);
      continue;
    }
    // Re-timed and put in order: the row of marker 0 goes after the others.
    EXPECT_EQ(ListRows(), Rows({"00:00:20:000|20|1", "00:00:30:000|30|2",
                                QString::fromUtf8(c.applied) + "|" + platform::Str(c.seconds) + "|0"}));
    EXPECT_DOUBLE_EQ(editor->Rows()->Marker(0).time, c.seconds);
    EXPECT_DOUBLE_EQ(editor->EventTrack1->Markers()[0].EventTime, c.seconds);
    EXPECT_EQ(editor->EventTrack1->Markers()[0].x, editor->MarkerLink().XAtTime(c.seconds));
    if (c.seconds < 200) {
      EXPECT_NEAR(editor->SongPart().Player()->Position(), c.seconds, 1e-3);
      EXPECT_NEAR(editor->WaveformCanvas1->pointerPercentage, c.seconds / 200, 1e-5);
    }
    EXPECT_TRUE(app.FileSaveMenuState);
    EXPECT_TRUE(app.FileSavePlaylistAsMenuState);
  }
}

TEST_F(TimeCodeCellTest, AnEqualTimeKeepsBothRowsAndTheOldTextTypedBackStillMarksTheChange) {
  Type(EditTimeCode(0), "000020000");
  // Nothing replaced; of two rows at one time the one that stood first stays first.
  EXPECT_EQ(ListRows(), Rows({"00:00:20:000|20|0", "00:00:20:000|20|1", "00:00:30:000|30|2"}));
  EXPECT_EQ(editor->EventTrack1->MarkerCount(), 3);

  Reload();
  ASSERT_FALSE(editor->Document().WindowNeedsSaving);
  Type(EditTimeCode(2), "000030000");
  EXPECT_EQ(ListRows(), Rows({"00:00:10:000|10|0", "00:00:20:000|20|1", "00:00:30:000|30|2"}));
  EXPECT_TRUE(editor->Document().WindowNeedsSaving);

  // Ending the editing without typing does nothing.
  Reload();
  editor->SongPart().Player()->SetPosition(0);
  QTest::keyClick(EditTimeCode(1), Qt::Key_Return);
  EXPECT_FALSE(editor->Document().WindowNeedsSaving);
  EXPECT_EQ(editor->SongPart().Player()->Position(), 0);
}

TEST_F(TimeCodeCellTest, WhileACellIsEditedItsKeysStayWithItOthersReachTheEditor) {
  const auto answer = [&](int qtKey, const QString& text) {
    QKeyEvent key(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    return editor->TimeCodeList->KeyDown(key);
  };
  ASSERT_TRUE(editor->TimeCodeList->KeyDown);
  // Not editing: the editor's key commands.
  editor->SongPart().Player()->SetPosition(editor->playheadFrom = 100);
  EXPECT_TRUE(answer(Qt::Key_Left, QString()));
  EXPECT_EQ(editor->log, QStringList{"left"});
  editor->log.clear();

  QLineEdit* cell = EditTimeCode(0);
  ASSERT_TRUE(cell);
  const struct {
    int key;
    const char* text;
    bool stays;
  } keys[] = {
      {Qt::Key_0, "0", true},          {Qt::Key_9, "9", true},          {Qt::Key_Colon, ":", true},
      {Qt::Key_Backspace, "\b", true}, {Qt::Key_Tab, "\t", true},       {Qt::Key_Return, "\r", true},
      {Qt::Key_Left, "", true},        {Qt::Key_Right, "", true},       {Qt::Key_Up, "", true},
      {Qt::Key_Down, "", true},        {Qt::Key_A, "a", false},         {Qt::Key_Space, " ", false},
      {Qt::Key_Z, "z", false},         {Qt::Key_Delete, "", false},
  };
  for (const auto& k : keys) EXPECT_EQ(answer(k.key, QString::fromUtf8(k.text)), k.stays) << k.text << k.key;
  EXPECT_TRUE(editor->log.isEmpty());

  // Typed into the cell: Backspace and the arrows edit the text, they remove
  // no row and nudge no playhead.
  editor->SongPart().Player()->SetPosition(50);
  cell->setCursorPosition(12);
  for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Right, Qt::Key_Left})
    QTest::keyClick(cell, key);
  EXPECT_TRUE(editor->log.isEmpty());
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 3);
  EXPECT_EQ(editor->SongPart().Player()->Position(), 50);
  EXPECT_TRUE(editor->TimeCodeView().CellHasBeenEdited());
  EXPECT_TRUE(editor->TimeCodeList->IsEditing());
}

// The follow moves the selection every 5 ms while the song plays: the typed
// time goes into the row whose cell was edited, not the row selected by then.
TEST_F(TimeCodeCellTest, WhilePlayingTheTypedTimeGoesIntoTheEditedRowNotTheFollowedOne) {
  editor->SongPart().Player()->SetOutput(&out);
  LoadRows(*editor, {{"00:00:01:000", 1}, {"00:00:02:000", 2}, {"00:00:05:000", 5}});
  editor->SongPart().Player()->SetPosition(0.5);
  editor->SongPart().TogglePlay();
  ASSERT_TRUE(editor->SongPart().Player()->isPlaying());
  QLineEdit* cell = EditTimeCode(0);
  ASSERT_TRUE(cell);
  QTest::keyClicks(cell, "000004000");
  // The song plays on past the rows at 1 s and 2 s.
  editor->SongPart().Player()->SetPosition(3);
  editor->Timer1->Fire();
  editor->Timer1->Fire();
  ASSERT_EQ(editor->TimeCodeList->ListIndex(), 1);
  ASSERT_TRUE(editor->TimeCodeList->IsEditing());
  QTest::keyClick(cell, Qt::Key_Return);
  EXPECT_EQ(ListRows(), Rows({"00:00:02:000|2|1", "00:00:04:000|4|0", "00:00:05:000|5|2"}));
  EXPECT_DOUBLE_EQ(editor->EventTrack1->Markers()[0].EventTime, 4);
  EXPECT_DOUBLE_EQ(editor->EventTrack1->Markers()[1].EventTime, 2);
  editor->SongPart().TogglePlay();
}

TEST_F(TimeCodeCellTest, ARefusedTextGoesBackIntoTheEditedRowWhileTheFollowMovesOn) {
  editor->SongPart().Player()->SetOutput(&out);
  LoadRows(*editor, {{"00:00:01:000", 1}, {"00:00:02:000", 2}, {"00:00:05:000", 5}});
  editor->SongPart().Player()->SetPosition(0.5);
  editor->SongPart().TogglePlay();
  QLineEdit* cell = EditTimeCode(0);
  ASSERT_TRUE(cell);
  QTest::keyClicks(cell, "007000000");
  editor->SongPart().Player()->SetPosition(3);
  editor->Timer1->Fire();
  editor->Timer1->Fire();
  ASSERT_EQ(editor->TimeCodeList->ListIndex(), 1);
  QTest::keyClick(cell, Qt::Key_Return);
  EXPECT_EQ(ListRows(), Rows({"00:00:01:000|1|0", "00:00:02:000|2|1", "00:00:05:000|5|2"}));
  editor->SongPart().TogglePlay();
}

// ---- the Edit items ----

TEST_F(TimelineEditorFrameTest, TheEditItemsFollowTheSelectionAndTheClipboard) {
  MIDIEventEdit* editor = Show<MIDIEventEdit>();
  LoadRows(*editor, {{"00:00:10:000", 10}, {"00:00:20:000", 20}});
  QApplication::setActiveWindow(editor);
  ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
  platform::MenuModel& menu = MainMenu::Menu();
  const auto enabled = [&] {
    QString states;
    for (const char* item : {"EditCut", "EditCopy", "EditPaste", "EditClear"})
      states += menu.Find(QString::fromUtf8(item))->Enabled ? '1' : '0';
    return states;
  };
  const struct {
    const char* what;
    std::function<void()> step;
    const char* states;  // Cut, Copy, Paste, Clear
  } steps[] = {
      {"nothing selected, nothing copied", [] {}, "0000"},
      {"a row selected in the list", [&] { editor->TimeCodeList->SetListIndex(0); }, "1101"},
      {"copied", [&] { editor->PutMarkersInClipboard(); }, "1111"},
      {"the selection cleared", [&] { editor->TimeCodeList->SetListIndex(-1); }, "0010"},
      {"a marker selected on the track",
       [&] {
         editor->EventTrack1->Markers()[1].Selected = true;
         editor->MarkerLink().MarkerSelectionChanged();
       },
       "1111"},
      {"cut", [&] { editor->ClipboardCutMarkers(); }, "0010"},
      {"pasted: the pasted rows are selected", [&] { editor->PasteMarkersFromClipboard(30); }, "1111"},
      {"a copy of nothing", [&] {
         editor->TimeCodeList->SetListIndex(-1);
         editor->PutMarkersInClipboard();
       },
       "0000"},
  };
  for (const auto& s : steps) {
    s.step();
    EXPECT_EQ(enabled(), QString::fromUtf8(s.states)) << s.what;
  }
  // The items do the same when the menu bar asks for the enabling.
  editor->TimeCodeList->SetListIndex(0);
  for (const char* item : {"EditCut", "EditCopy", "EditPaste", "EditClear"})
    menu.SetEnabled(QString::fromUtf8(item), false);
  menu.UpdateMenus();
  EXPECT_EQ(enabled(), QStringLiteral("1101"));
  // Once the editor has gone the items are as the menu bar made them.
  ASSERT_TRUE(editor->close());
  EXPECT_EQ(enabled(), QStringLiteral("1111"));
}

// ---- start-up ----

TEST_F(TimelineEditorFrameTest, TheProgressWheelSpinsWhileThePictureIsBuilt) {
  SelectSong(Song("Song.wav", 5));
  MIDIEventEdit* editor = Show<MIDIEventEdit>();
  timeline::ProgressWheel* wheel = editor->SongPart().Wheel();
  ASSERT_TRUE(wheel);
  EXPECT_EQ(wheel->parentWidget(), editor->WaveformCanvas1);
  EXPECT_EQ(wheel->geometry(), QRect(804, 54, 36, 36));
  EXPECT_TRUE(editor->Loading);
  EXPECT_TRUE(wheel->isVisible());
  EXPECT_TRUE(wheel->isEnabled());
  // It steps on the platform's timers.
  const int step = wheel->Step();
  wheel->StepTimer()->Fire();
  EXPECT_EQ(wheel->Step(), (step + 1) % timeline::ProgressWheel::Spokes);

  ASSERT_TRUE(Loaded(*editor));
  EXPECT_FALSE(editor->Loading);
  EXPECT_FALSE(wheel->isVisible());
  EXPECT_FALSE(wheel->isEnabled());
  EXPECT_EQ(wheel->StepTimer()->Mode(), platform::Timer::ModeOff);
  // Locked to the canvas's right and bottom edges.
  editor->WaveformCanvas1->resize(961, 150);
  EXPECT_EQ(wheel->geometry(), QRect(904, 74, 36, 36));
}

TEST_F(TimelineEditorFrameTest, WithoutASongTheWheelStaysHidden) {
  MIDIEventEdit* editor = Show<MIDIEventEdit>();
  QApplication::processEvents();
  ASSERT_TRUE(editor->SongPart().Wheel());
  EXPECT_FALSE(editor->SongPart().Wheel()->isVisible());
  EXPECT_FALSE(editor->SongPart().Wheel()->isEnabled());
  EXPECT_FALSE(editor->Loading);
}

TEST_F(TimelineEditorFrameTest, EveryEditorSaysThatASongItCannotReadCannotBeRead) {
  // An empty file and one of noise where the song should be: there, but no
  // song. Each editor's canvas says so through the frame, with no alert.
  QByteArray noise(6000, '\0');
  for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
  const struct {
    const char* name;
    QByteArray bytes;
  } songs[] = {{"Empty.mp3", QByteArray()}, {"Noise.wav", noise}};
  const auto check = [&](const char* song, auto* editor) {
    SCOPED_TRACE(std::string(song) + " in " + editor->metaObject()->className());
    editor->show();
    ASSERT_TRUE(mediatest::Eventually([&] {
      QApplication::processEvents();
      return editor->WaveformCanvas1->WavePictureReady();
    }));
    EXPECT_TRUE(editor->WaveformCanvas1->SongUnreadable());
    EXPECT_FALSE(editor->WaveformCanvas1->SongMissing());
    EXPECT_TRUE(editor->WaveformCanvas1->WavePicture().isNull());
    EXPECT_FALSE(editor->SongPart().Player()->HasMovie());
    EXPECT_FALSE(editor->Loading);
    EXPECT_TRUE(responder->shown.empty());
    editor->WindowNeedsSaving = false;
    delete editor;
  };
  for (const auto& song : songs) {
    window->Playlist->DeleteAllRows();
    SelectSong(mediatest::WriteTestFile(QString::fromUtf8(song.name), song.bytes));
    responder->shown.clear();
    check(song.name, Show<MIDIEventEdit>());
    check(song.name, new Window1(EditorEntry::SelectedSong(*window)));
    check(song.name, new LyricEdit(EditorEntry::SelectedSong(*window)));
    check(song.name, new HotkeyEventEdit(EditorEntry::SelectedSong(*window)));
  }
}

// ---- the timers of an editor at rest ----

// The editor's timers that are armed, by object name or, without one, by
// their place among the editor's timers; `repeating` only those that repeat.
QStringList ArmedTimers(const QWidget& editor, bool repeating) {
  QStringList armed;
  const QList<platform::Timer*> timers = editor.findChildren<platform::Timer*>();
  for (qsizetype i = 0; i < timers.size(); ++i) {
    const int mode = timers[i]->Mode();
    if (mode == platform::Timer::ModeOff || (repeating && mode != platform::Timer::ModeMultiple)) continue;
    armed << (timers[i]->objectName().isEmpty() ? QStringLiteral("timer %1").arg(i) : timers[i]->objectName());
  }
  return armed;
}

TEST_F(TimelineEditorFrameTest, AStoppedEditorRunsNoTimerAndPlayingRunsOnlyThePlaybackOnes) {
  SelectSong(Song("Song.wav", 5));
  platform::HandClock& clock = platform::Clock::InstallHandClock();
  const auto check = [&](auto* editor) {
    SCOPED_TRACE(editor->metaObject()->className());
    editor->show();
    ASSERT_TRUE(mediatest::Eventually([&] {
      QApplication::processEvents();
      return editor->WaveformCanvas1->WavePictureReady();
    }));
    // Opened and stopped: once what the opening set going is done, nothing
    // repeats and nothing is left to fire.
    EXPECT_EQ(ArmedTimers(*editor, true), QStringList());
    clock.AdvanceMilliseconds(1500);
    QApplication::processEvents();
    EXPECT_EQ(ArmedTimers(*editor, false), QStringList());

    // Play starts the follow, the playhead and the time readout ...
    editor->SongPart().TogglePlay();
    ASSERT_TRUE(editor->SongPart().Player()->Rate() != 0);
    for (platform::Timer* timer :
         {editor->Timer1, editor->SongPart().PlayheadTimer(), editor->LyricsPart().TimeBarTimer()})
      EXPECT_EQ(timer->Mode(), platform::Timer::ModeMultiple);
    EXPECT_EQ(editor->Timer1->Period(), 5);
    EXPECT_EQ(editor->SongPart().PlayheadTimer()->Period(), 30);
    EXPECT_EQ(editor->LyricsPart().TimeBarTimer()->Period(), 100);
    // ... and stop ends them: one follow tick for where the song stopped, then rest.
    editor->SongPart().TogglePlay();
    ASSERT_EQ(editor->SongPart().Player()->Rate(), 0);
    EXPECT_EQ(ArmedTimers(*editor, true), QStringList());
    clock.AdvanceMilliseconds(1500);
    QApplication::processEvents();
    EXPECT_EQ(ArmedTimers(*editor, false), QStringList());

    // A standing playhead moved by the user gets its one follow tick.
    editor->SongPart().SeekToFraction(0.5);
    EXPECT_EQ(editor->Timer1->Mode(), platform::Timer::ModeSingle);
    clock.AdvanceMilliseconds(200);
    EXPECT_EQ(ArmedTimers(*editor, false), QStringList());
    editor->WindowNeedsSaving = false;
    delete editor;
  };
  check(Show<MIDIEventEdit>());
  check(new Window1(EditorEntry::SelectedSong(*window)));
  check(new LyricEdit(EditorEntry::SelectedSong(*window)));
  check(new HotkeyEventEdit(EditorEntry::SelectedSong(*window)));
}

// ---- the marker track without memory ----

TEST_F(TimelineEditorFrameTest, ATrackWithoutMemoryAlertsOnceAndTheEditorGoesOnWithItsMarkers) {
  QPointer<MIDIEventEdit> editor = Show<MIDIEventEdit>();
  LoadRows(*editor, {{"00:00:10:000", 10}, {"00:00:20:000", 20}});
  QApplication::processEvents();
  responder->shown.clear();
  timeline::DragCanvas* track = editor->EventTrack1;
  bool memory = false;
  track->SetBufferMaker([&](QSize size) { return memory ? QImage(size, QImage::Format_ARGB32_Premultiplied) : QImage(); });
  track->resize(track->width() + 10, track->height());  // a new size needs a new buffer
  for (int paint = 0; paint < 3; ++paint) track->grab();
  QApplication::processEvents();
  EXPECT_EQ(responder->ShownTexts().count(QStringLiteral("Out of memory.")), 1);
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(track->MarkerCount(), 2);
  EXPECT_EQ(editor->Rows()->RowCount(), 2);

  // Memory again, then none: a new run of failures is told again.
  memory = true;
  track->resize(track->width() + 10, track->height());
  track->grab();
  memory = false;
  track->resize(track->width() + 10, track->height());
  track->grab();
  QApplication::processEvents();
  EXPECT_EQ(responder->ShownTexts().count(QStringLiteral("Out of memory.")), 2);
  EXPECT_EQ(track->MarkerCount(), 2);
}

}  // namespace
