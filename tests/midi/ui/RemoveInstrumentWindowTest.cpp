// The instrument-muting window on the offscreen platform: its controls, the
// selected-song button, the Window menu entry, the two set buttons with the
// main window's timers, the reload and the modified mark, and closing
// without setting.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSignalSpy>
#include <QtTest/qtestkeyboard.h>

#include "app/GlobalState.h"
#include "app/MainMenu.h"
#include "app/util/SystemFacts.h"
#include "midi/InstrumentMuting.h"
#include "midi/MIDIPlayer.h"
#include "midi/ui/RemoveInstrument.h"
#include "platform/FileReference.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/Timer.h"
#include "playlist/PlaylistRow.h"
#include "tests/platform/media/MidiTestSong.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"

using platform::FolderItem;
using platform::Timer;

namespace {

using miditest::GuitarSong;

// Serves twice: as the expected window title and as the caption by which the tests count the
// window's entry in the Window menu.
const QString kTitle = QStringLiteral("Unchecked Instruments will be Muted");
// Unlike any text On() builds, so a cell that still holds it was not written by a set.
const QString kBefore = QStringLiteral("as before");

// Reads the menu afresh on each call. A menu that isn't found gives an empty list, so a count of 0
// alone does not prove that the menu exists.
QStringList WindowMenuEntries() {
  QStringList captions;
  if (platform::MenuItem* menu = MainMenu::Menu().Find(QStringLiteral("WindowMenu")))
    for (int i = 0; i < menu->Count(); ++i) captions << menu->Item(i)->Caption;
  return captions;
}

// "1" for the listed channels, "0" for the rest.
QString On(std::initializer_list<int> channels) {
  // Channels count from 1 and the list from 0, hence c - 1: On({2, 10}) gives
  // "0,1,0,0,0,0,0,0,0,1,0,0,0,0,0,0". A channel outside 1 to 16 would index past the list.
  QStringList fields(16, QStringLiteral("0"));
  for (int c : channels) fields[c - 1] = QStringLiteral("1");
  return fields.join(QLatin1Char(','));
}

// Starts each test from an opened main window with three rows: a MIDI song that resolves, an audio
// song, and a MIDI song whose file is gone. Tests refer to these rows by number, so a song added
// later starts at row 3.
class RemoveInstrumentWindow : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    guitar = FolderItem(testsupport::WriteFile("Songs/Guitar.mid", GuitarSong()));
    audio = FolderItem(testsupport::WriteFile("Songs/Audio.mp3", mediatest::MakeWav(441, 44100, 2)));
    // The reference has to be made while the file still exists; deleting the file afterwards
    // leaves a well-formed reference that no longer resolves.
    const FolderItem gone(testsupport::WriteFile("Songs/Gone.mid", GuitarSong()));
    goneReference = platform::MakePersistentReference(gone);
    ASSERT_TRUE(gone.Delete());
    AddSong("Guitar", platform::MakePersistentReference(guitar), "MIDI");  // 0
    AddSong("Audio", platform::MakePersistentReference(audio), "MP3");     // 1
    AddSong("Gone", goneReference, "MIDI");                                // 2
  }

  // Every row starts with kBefore in the enable column. The reference goes in just as given, which
  // lets a test pass a plain path instead of one.
  void AddSong(const QString& title, const QString& reference, const QString& kind) {
    QStringList cells(PlaylistRow::ColumnCount);
    cells[PlaylistRow::Song] = title;
    cells[PlaylistRow::SongFilename] = reference;
    cells[PlaylistRow::MIDITrackEnableString] = kBefore;
    cells[PlaylistRow::TrackforLyricText] = QStringLiteral("0");
    cells[PlaylistRow::FileTypeString] = kind;
    window->Playlist->AddRow(cells);
  }

  // Selects the row (which loads it), then puts the state a set is measured
  // against: the timers running at periods no set would choose, nothing
  // parsed, a lyric standing, the playlist saved.
  void Select(int row) {
    // Selecting comes first because it loads the song; done later, it would overwrite the timers,
    // the buffered song and the lyric set below. Row -1 leaves no row selected.
    window->Playlist->SetListIndex(row);
    GlobalMethods::SystemVolumeIsObtainable = true;
    // Periods of 777 and 888 tell the two outcomes apart: after a set the tests expect 200 and
    // 500, after a cancel these same odd numbers.
    window->MainEventLoop->SetPeriod(777);
    window->MainEventLoop->SetMode(Timer::ModeMultiple);
    window->SystemVolumeCheck->SetPeriod(888);
    window->SystemVolumeCheck->SetMode(Timer::ModeMultiple);
    MIDIPlayer::CurrentParsedMIDIFile.clear();
    // With nothing published, Reloaded() gives an empty text, so any file name it returns later
    // comes from a load made after this point.
    MIDIPlayer::PublishBufferedSong(nullptr);
    window->CurrentLyric = QStringLiteral("standing lyric");
    // Last, so that a mark left by the steps above, or by cells a test filled in before calling
    // Select, is cleared and WindowNeedsSaving shows only what follows.
    window->WindowSaved();
  }

  // One text per row in row order, so the expected list must grow with each song a test adds.
  QStringList EnableColumn() const {
    QStringList texts;
    for (int r = 0; r < window->Playlist->ListCount(); ++r)
      texts << window->Playlist->Cell(r, PlaylistRow::MIDITrackEnableString);
    return texts;
  }

  // The song the main window loaded again, "" for none.
  QString Reloaded() const { return MIDIPlayer::BufferedSong()->File; }

  // The modes of the two timers each time a cell of the playlist changed.
  struct Modes {
    int mainLoop, volumeCheck;
  };
  // The handler runs inside the change signal, so it catches the timer modes at the moment of each
  // write, not after the set has finished. It holds a reference to the local list and must be
  // disconnected before the function returns.
  std::vector<Modes> ModesWhileWriting(const std::function<void()>& act) {
    std::vector<Modes> seen;
    const QMetaObject::Connection c = QObject::connect(window->Playlist, &platform::ListBox::ContentChanged, [&] {
      seen.push_back({window->MainEventLoop->Mode(), window->SystemVolumeCheck->Mode()});
    });
    act();
    QObject::disconnect(c);
    return seen;
  }

  FolderItem guitar, audio;
  // Kept from SetUp because it could not be made again once the file is deleted.
  QString goneReference;
};

}  // namespace

// --- the window as designed ----------------------------------------------------

TEST_F(RemoveInstrumentWindow, ControlsAndCaptionsAsDesigned) {
  Select(0);
  RemoveInstrument w;
  EXPECT_EQ(w.windowTitle(), kTitle);
  EXPECT_EQ(w.size(), QSize(842, 716));
  // Equal minimum and maximum sizes are what fix the window's size.
  EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "not resizable";
  EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(w.isModal());

  const QStringList names = InstrumentMuting::InstrumentNames();
  for (int i = 0; i < 128; ++i) {
    const QCheckBox* box = w.Instrument[size_t(i)];
    ASSERT_TRUE(box);
    // Four columns of 32 boxes, filled downwards. Box 33 has 33 / 32 = 1 and 33 % 32 = 1, so it
    // sits at x = 42 + 195 = 237 and y = 9 + 20 = 29.
    EXPECT_EQ(box->geometry(), QRect(42 + 195 * (i / 32), 9 + 20 * (i % 32), 195, 20)) << i;
    EXPECT_EQ(box->text(), names[i]) << i;
    EXPECT_TRUE(box->isChecked() && box->isEnabled()) << i;
  }
  // The columns break after programs 31, 63 and 95.
  EXPECT_EQ(w.Instrument[31]->geometry().topLeft(), QPoint(42, 629));
  EXPECT_EQ(w.Instrument[32]->geometry().topLeft(), QPoint(237, 9));
  EXPECT_EQ(w.Instrument[64]->geometry().topLeft(), QPoint(432, 9));
  EXPECT_EQ(w.Instrument[127]->geometry().topLeft(), QPoint(627, 629));
  EXPECT_EQ(w.Instrument[24]->text(), QStringLiteral("Acoustic Nylon Guitar"));

  EXPECT_EQ(w.DrumTrack->text(), QStringLiteral("Drums on Track 10"));
  EXPECT_EQ(w.DrumTrack->geometry(), QRect(42, 649, 174, 20));
  EXPECT_TRUE(w.DrumTrack->isChecked() && w.DrumTrack->isEnabled());

  struct Button {
    QPushButton* button;
    const char* caption;
    QRect bounds;
  };
  const Button buttons[] = {
      {w.IncludeAllButton, "Check All", QRect(42, 688, 99, 20)},
      {w.RemoveAllButton, "Uncheck All", QRect(153, 688, 99, 20)},
      {w.EntirePlaylistButton, "Set for Entire Playlist", QRect(318, 688, 175, 20)},
      {w.SelectedSongButton, "Set for Selected Song", QRect(525, 688, 175, 20)},
      {w.CancelButton, "Cancel", QRect(730, 688, 80, 20)},
  };
  for (const Button& b : buttons) {
    ASSERT_TRUE(b.button);
    EXPECT_EQ(b.button->text(), QString::fromLatin1(b.caption));
    EXPECT_EQ(b.button->geometry(), b.bounds) << b.caption;
    EXPECT_TRUE(b.button->isEnabled()) << b.caption;
    // A dialog lets Return press its default button, and an auto-default button takes that part
    // when focused. Both must be off for ReturnAndEscapePressNothing to hold.
    EXPECT_FALSE(b.button->isDefault() || b.button->autoDefault()) << b.caption;
  }
}

TEST_F(RemoveInstrumentWindow, TabOrderRunsThroughTheBoxesThenTheButtonsAsDesigned) {
  RemoveInstrument w;
  // The expected order is the 128 boxes by program number and then six controls, which do not
  // follow their left-to-right places on screen.
  std::vector<QWidget*> expected(w.Instrument.begin(), w.Instrument.end());
  for (QWidget* c : std::initializer_list<QWidget*>{w.EntirePlaylistButton, w.CancelButton, w.RemoveAllButton,
                                                    w.IncludeAllButton, w.DrumTrack, w.SelectedSongButton})
    expected.push_back(c);
  QStringList chain;
  QWidget* at = w.Instrument[0];
  // The focus chain is a ring, so the walk ends on coming back to the first box. Widgets outside
  // the expected list are passed over, and the size limit ends a walk that keeps meeting listed
  // widgets without reaching the start.
  do {
    if (std::find(expected.begin(), expected.end(), at) != expected.end()) chain << at->objectName();
    at = at->nextInFocusChain();
  } while (at != w.Instrument[0] && chain.size() <= qsizetype(expected.size()));
  QStringList names;
  for (const QWidget* c : expected) names << c->objectName();
  EXPECT_EQ(chain, names);
}

TEST_F(RemoveInstrumentWindow, ReturnAndEscapePressNothing) {
  Select(0);
  RemoveInstrument w;
  w.show();
  QSignalSpy finished(&w, &QDialog::finished);
  // Tries a button that could set, the one that cancels, and a check box, since a key the focused
  // widget ignores travels on to the dialog, where Escape would normally reject it.
  for (QWidget* focus : std::initializer_list<QWidget*>{w.SelectedSongButton, w.CancelButton, w.Instrument[5]}) {
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_Return);
    QTest::keyClick(focus, Qt::Key_Enter);
    QTest::keyClick(focus, Qt::Key_Escape);
  }
  EXPECT_EQ(finished.count(), 0);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(EnableColumn(), QStringList({kBefore, kBefore, kBefore}));
  // Closing comes after the checks because it would itself emit finished.
  w.close();
}

TEST_F(RemoveInstrumentWindow, SelectedSongButtonOnlyForAMIDISongThatResolves) {
  struct Case {
    const char* what;
    int row;
    bool enabled;
  };
  AddSong("Plain path", guitar.Path(), "MIDI");  // 3: no path fallback here
  const Case cases[] = {
      {"MIDI song", 0, true},
      {"audio song", 1, false},
      {"MIDI song whose file is gone", 2, false},
      {"a plain path, not a reference", 3, false},
      {"no selected row", -1, false},
  };
  for (const Case& c : cases) {
    // The row is selected before the window is made, and each case gets a new window, so no button
    // state carries over from the case before.
    Select(c.row);
    RemoveInstrument w;
    EXPECT_EQ(w.SelectedSongButton->isEnabled(), c.enabled) << c.what;
    EXPECT_TRUE(w.EntirePlaylistButton->isEnabled()) << c.what;
    for (QCheckBox* box : w.Instrument) ASSERT_TRUE(box->isChecked() && box->isEnabled()) << c.what;
  }
}

TEST_F(RemoveInstrumentWindow, CheckAllAndUncheckAllChangeEveryBox) {
  RemoveInstrument w;
  QSignalSpy finished(&w, &QDialog::finished);
  // One box differs from the rest before each button is pressed, here and with box 7 below, so a
  // button that merely flipped the boxes would fail.
  w.Instrument[3]->setChecked(false);
  w.RemoveAllButton->click();
  for (QCheckBox* box : w.Instrument) EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(w.DrumTrack->isChecked());
  w.Instrument[7]->setChecked(true);
  w.IncludeAllButton->click();
  for (QCheckBox* box : w.Instrument) EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(w.DrumTrack->isChecked());
  EXPECT_EQ(finished.count(), 0) << "the boxes alone close nothing";
  EXPECT_EQ(EnableColumn(), QStringList({kBefore, kBefore, kBefore}));
}

TEST_F(RemoveInstrumentWindow, TheWindowMenuHoldsItWhileItIsOpen) {
  const auto count = [] { return WindowMenuEntries().count(kTitle); };
  {
    RemoveInstrument w;
    // The entry is there from construction, before the window is shown.
    EXPECT_EQ(count(), 1);
    w.show();
    w.close();  // the close box
    // Checked while the object still exists: closing removes the entry, not only destruction. The
    // check after the block makes sure that destruction leaves it gone.
    EXPECT_EQ(count(), 0);
  }
  EXPECT_EQ(count(), 0);
  Select(0);
  // Pointers to members let one loop press a different button on a new window each time. The
  // window is never shown here, and its entry must still go.
  for (auto press : {&RemoveInstrument::CancelButton, &RemoveInstrument::SelectedSongButton,
                     &RemoveInstrument::EntirePlaylistButton}) {
    RemoveInstrument w;
    EXPECT_EQ(count(), 1);
    (w.*press)->click();
    EXPECT_EQ(count(), 0);
  }
}

// --- setting ---------------------------------------------------------------------

TEST_F(RemoveInstrumentWindow, SetForSelectedSongWritesReloadsMarksAndCloses) {
  Select(0);
  RemoveInstrument w;
  QSignalSpy finished(&w, &QDialog::finished);
  // The index is the program number counted from 0, so 24 is the Acoustic Nylon Guitar.
  w.Instrument[24]->setChecked(false);
  const std::vector<Modes> seen = ModesWhileWriting([&] { w.SelectedSongButton->click(); });

  // Channel 1 starts with the unchecked guitar; channel 2 has no program
  // change and plays as the checked piano.
  EXPECT_EQ(EnableColumn(), QStringList({On({2, 10}), kBefore, kBefore}));
  ASSERT_FALSE(seen.empty());
  // The first write must already find both timers off; stopping them after it would fail here.
  EXPECT_EQ(seen.front().mainLoop, Timer::ModeOff);
  EXPECT_EQ(seen.front().volumeCheck, Timer::ModeOff);
  EXPECT_EQ(window->MainEventLoop->Mode(), Timer::ModeMultiple);
  EXPECT_EQ(window->MainEventLoop->Period(), 200);
  EXPECT_EQ(window->SystemVolumeCheck->Mode(), Timer::ModeMultiple);
  EXPECT_EQ(window->SystemVolumeCheck->Period(), 500);
  // The buffered song's File holds the persistent reference and not a path, so it is compared with
  // a reference made anew from the same file.
  EXPECT_EQ(Reloaded(), platform::MakePersistentReference(guitar));
  EXPECT_TRUE(window->WindowNeedsSaving);
  EXPECT_TRUE(window->isWindowModified());
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(RemoveInstrumentWindow, SetForEntirePlaylistTouchesOnlyMIDIRowsThatResolve) {
  AddSong("Guitar again", platform::MakePersistentReference(guitar), "MIDI");  // 3
  Select(1);  // an audio song
  RemoveInstrument w;
  // Only channel 10 depends on this box, so the expected cells keep channels 1 and 2 and lose 10.
  w.DrumTrack->setChecked(false);
  const std::vector<Modes> seen =
      ModesWhileWriting([&] { w.EntirePlaylistButton->click(); });

  EXPECT_EQ(EnableColumn(), QStringList({On({1, 2}), kBefore, kBefore, On({1, 2})}));
  // Two changes, one each for rows 0 and 3. The audio row and the row whose file is gone must not
  // be written at all, not even with their old text.
  ASSERT_EQ(seen.size(), 2u);
  for (const Modes& m : seen) {
    EXPECT_EQ(m.mainLoop, Timer::ModeOff);
    EXPECT_EQ(m.volumeCheck, Timer::ModeOff);
  }
  EXPECT_EQ(window->MainEventLoop->Mode(), Timer::ModeMultiple);
  EXPECT_EQ(window->MainEventLoop->Period(), 200);
  EXPECT_EQ(window->SystemVolumeCheck->Mode(), Timer::ModeMultiple);
  // The selected audio song is not loaded again.
  EXPECT_EQ(Reloaded(), QString());
  // A load would have replaced the lyric, so its survival backs up the empty Reloaded() above.
  EXPECT_EQ(window->CurrentLyric, QStringLiteral("standing lyric"));
  EXPECT_TRUE(window->WindowNeedsSaving);
  EXPECT_EQ(w.result(), QDialog::Accepted);

  // With a MIDI song selected, that song is loaded again.
  Select(3);
  RemoveInstrument again;
  again.EntirePlaylistButton->click();
  EXPECT_EQ(Reloaded(), platform::MakePersistentReference(guitar));
}

TEST_F(RemoveInstrumentWindow, TheLoopComesBackAtTheShowsPaceAndTheVolumePollOnlyWhenObtainable) {
  window->Playlist->SetCell(0, PlaylistRow::MIDIEventsFilename, QStringLiteral("events"));
  Select(0);
  // With a show started and row 0, whose events cell is filled, as the playing row, the loop must
  // come back at 15 and not at the 200 seen in the tests without a show.
  window->Show.Start(StartReason::Play);
  window->Show.SetPlayingRow(0);
  // Has to follow Select, which sets this to true. Select also leaves the volume timer running, so
  // ModeOff at the end shows that the set stopped it and did not start it again.
  GlobalMethods::SystemVolumeIsObtainable = false;
  RemoveInstrument w;
  w.SelectedSongButton->click();
  EXPECT_EQ(window->MainEventLoop->Mode(), Timer::ModeMultiple);
  EXPECT_EQ(window->MainEventLoop->Period(), window->GetEventCheckingPeriodBasedonEventLists());
  EXPECT_EQ(window->MainEventLoop->Period(), 15);
  EXPECT_EQ(window->SystemVolumeCheck->Mode(), Timer::ModeOff);
}

TEST_F(RemoveInstrumentWindow, NothingChangedLeavesThePlaylistUnmarked) {
  Select(0);
  // Row 0 gets exactly what a set with every box checked writes, so the set finds nothing to
  // change. Row 2 does not resolve and keeps its differing text.
  window->Playlist->SetCell(0, PlaylistRow::MIDITrackEnableString, On({1, 2, 10}));
  window->Playlist->SetCell(2, PlaylistRow::MIDITrackEnableString, On({1}));
  // Saved again because the cells were filled after Select had cleared the mark.
  window->WindowSaved();
  RemoveInstrument w;
  w.EntirePlaylistButton->click();
  EXPECT_EQ(EnableColumn(), QStringList({On({1, 2, 10}), kBefore, On({1})}));
  EXPECT_FALSE(window->WindowNeedsSaving);
}

TEST_F(RemoveInstrumentWindow, ALibraryViewIsNotMarkedForSaving) {
  for (const char* name : {"All Songs in Library", "All Audio in Library", "All MIDI in Library",
                           "Top 25 Most Played", "Show"})
    window->PlayListLibraryList->AddRow(QString::fromLatin1(name));
  // Only the selected library row matters: choosing it must not build the view.
  window->PlayListLibraryList->Change = nullptr;
  // Counting from 0, row 2 is "All MIDI in Library" and row 4 is "Show". The cell is written in
  // both cases, but only the second marks the window for saving.
  for (int libraryRow : {2, 4}) {
    SCOPED_TRACE(libraryRow);
    window->PlayListLibraryList->SetListIndex(libraryRow);
    // The first pass leaves the written value in the cell; without this reset the second would
    // change nothing and so could not set the mark.
    window->Playlist->SetCell(0, PlaylistRow::MIDITrackEnableString, kBefore);
    Select(0);
    RemoveInstrument w;
    w.SelectedSongButton->click();
    EXPECT_EQ(window->Playlist->Cell(0, PlaylistRow::MIDITrackEnableString), On({1, 2, 10}));
    EXPECT_EQ(window->WindowNeedsSaving, libraryRow == 4);
  }
}

// --- closing without setting ----------------------------------------------------

TEST_F(RemoveInstrumentWindow, CancelOrTheCloseBoxWritesNothing) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox);
    Select(0);
    {
      RemoveInstrument w;
      w.show();
      // Unchecking everything first makes sure that a set, if one happened, would show in the
      // column.
      w.RemoveAllButton->click();
      if (closeBox)
        w.close();
      else
        w.CancelButton->click();
      EXPECT_FALSE(w.isVisible());
      // The close box and Cancel must give the same result, so a caller cannot tell them apart.
      EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    EXPECT_EQ(EnableColumn(), QStringList({kBefore, kBefore, kBefore}));
    EXPECT_FALSE(window->WindowNeedsSaving);
    EXPECT_EQ(Reloaded(), QString());
    EXPECT_EQ(window->MainEventLoop->Period(), 777) << "the timers were not touched";
    EXPECT_EQ(window->SystemVolumeCheck->Period(), 888);
    // Nothing is remembered for the next opening.
    RemoveInstrument next;
    for (QCheckBox* box : next.Instrument) EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(next.DrumTrack->isChecked());
  }
}

// --- through the MIDI menu --------------------------------------------------------

TEST_F(RemoveInstrumentWindow, TheMenuCommandRunsTheWindowModally) {
  Select(1);  // an audio song: setting the selected song is not offered
  // The scripted answer names a button that is disabled for an audio song, so the column must stay
  // as it was although the command still returns true.
  responder->answers = {QStringLiteral("Set for Selected Song")};
  EXPECT_TRUE(window->MIDIRemoveInstruments_Action());
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, QStringLiteral("RemoveInstrument"));
  EXPECT_EQ(responder->shown[0].buttons, QStringList({"Check All", "Uncheck All", "Set for Entire Playlist",
                                                      "Set for Selected Song", "Cancel"}));
  EXPECT_EQ(EnableColumn(), QStringList({kBefore, kBefore, kBefore}));

  responder->answers = {QStringLiteral("Set for Entire Playlist")};
  EXPECT_TRUE(window->MIDIRemoveInstruments_Action());
  // The same audio song is selected, yet row 0 is written: setting the entire playlist does not
  // depend on the selected row.
  EXPECT_EQ(EnableColumn(), QStringList({On({1, 2, 10}), kBefore, kBefore}));
  EXPECT_EQ(WindowMenuEntries().count(kTitle), 0);
}
