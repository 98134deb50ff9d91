/*
 * Builds the instrument check boxes and turns their state into a muting pass over the playlist.
 * Either Set button takes a snapshot of the boxes through Choice, hands it to InstrumentMuting,
 * which does the work on the rows, and lets FinishPass act on what the pass reports. The main
 * window's timers stand still during a pass and are started again before the dialog closes. The
 * main window is reached through GlobalMethods::PlayListEditor and may be absent, in which case
 * the buttons just close the dialog.
 */
#include "midi/ui/RemoveInstrument.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>

#include "app/GlobalState.h"
#include "app/util/FileLists.h"
#include "app/util/SystemFacts.h"
#include "app/ui/WindowUtilities.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "playlist/PlaylistRow.h"
#include "platform/ui/Dialogs.h"
#include "ui/mainwindow/RunWindow.h"

// InstrumentMuting has its own constants for the playlist columns; if they drift from
// PlaylistRow's, the build stops here instead of a pass working on the wrong column.
static_assert(InstrumentMuting::kSongFileColumn == PlaylistRow::SongFilename);
static_assert(InstrumentMuting::kTrackEnableColumn == PlaylistRow::MIDITrackEnableString);

namespace {

// Boxes start checked, so a window left untouched chooses every instrument and the drums. The
// parent widget owns the box and deletes it.
QCheckBox* MakeBox(QWidget* parent, const QString& name, const QRect& bounds) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(name);
  box->setGeometry(bounds);
  box->setChecked(true);
  return box;
}

// The passes read every song on the user-interface thread: the show's loop
// and the volume poll wait meanwhile.
void StopMainTimers(RunWindow& main) {
  if (main.MainEventLoop) main.MainEventLoop->SetMode(platform::Timer::ModeOff);
  if (main.SystemVolumeCheck) main.SystemVolumeCheck->SetMode(platform::Timer::ModeOff);
}

// Does not put back the earlier settings but works them out afresh: the event loop's period comes
// from the event lists while a show runs and is 200 otherwise. The volume poll starts again only
// where the system volume can be read, although StopMainTimers turns it off regardless.
void RestartMainTimers(RunWindow& main) {
  if (main.MainEventLoop) {
    main.MainEventLoop->SetPeriod(main.ShowIsRunning ? main.GetEventCheckingPeriodBasedonEventLists() : 200);
    main.MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  }
  if (GlobalMethods::SystemVolumeIsObtainable && main.SystemVolumeCheck) {
    main.SystemVolumeCheck->SetPeriod(500);
    main.SystemVolumeCheck->SetMode(platform::Timer::ModeMultiple);
  }
}

}  // namespace

// The widgets must all exist before Event_Open at the end, which sets the box texts and may
// disable SelectedSongButton.
RemoveInstrument::RemoveInstrument(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint) {
  setObjectName(QStringLiteral("RemoveInstrument"));
  setWindowTitle(QStringLiteral("Unchecked Instruments will be Muted"));
  setFixedSize(DesignWidth, DesignHeight);
  setModal(true);

  for (int i = 0; i < InstrumentMuting::kInstrumentCount; ++i) {
    // Columns of 32 boxes, filled downwards: box 37 is in column 1, row 5, so it sits at x = 42 +
    // 195 = 237, y = 9 + 100 = 109.
    Instrument[size_t(i)] = MakeBox(this, QStringLiteral("Instrument%1").arg(i),
                                    QRect(42 + 195 * (i / 32), 9 + 20 * (i % 32), 195, 20));
  }
  DrumTrack = MakeBox(this, QStringLiteral("DrumTrack"), QRect(42, 649, 174, 20));
  DrumTrack->setText(QStringLiteral("Drums on Track 10"));

  IncludeAllButton = platform::PlacedButton(this, "IncludeAllButton", QStringLiteral("Check All"), QRect(42, 688, 99, 20));
  RemoveAllButton = platform::PlacedButton(this, "RemoveAllButton", QStringLiteral("Uncheck All"), QRect(153, 688, 99, 20));
  EntirePlaylistButton =
      platform::PlacedButton(this, "EntirePlaylistButton", QStringLiteral("Set for Entire Playlist"), QRect(318, 688, 175, 20));
  SelectedSongButton =
      platform::PlacedButton(this, "SelectedSongButton", QStringLiteral("Set for Selected Song"), QRect(525, 688, 175, 20));
  CancelButton = platform::PlacedButton(this, "CancelButton", QStringLiteral("Cancel"), QRect(730, 688, 80, 20));

  connect(IncludeAllButton, &QPushButton::clicked, this, [this] { IncludeAllButton_Action(); });
  connect(RemoveAllButton, &QPushButton::clicked, this, [this] { RemoveAllButton_Action(); });
  connect(EntirePlaylistButton, &QPushButton::clicked, this, [this] { EntirePlaylistButton_Action(); });
  connect(SelectedSongButton, &QPushButton::clicked, this, [this] { SelectedSongButton_Action(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });

  QWidget* previous = Instrument[0];
  // Holds previous by reference, so each call links its widget behind the one given last. The
  // order of the calls below is therefore the Tab order, which differs from the order on screen.
  auto next = [&previous](QWidget* widget) {
    QWidget::setTabOrder(previous, widget);
    previous = widget;
  };
  for (int i = 1; i < InstrumentMuting::kInstrumentCount; ++i) next(Instrument[size_t(i)]);
  next(EntirePlaylistButton);
  next(CancelButton);
  next(RemoveAllButton);
  next(IncludeAllButton);
  next(DrumTrack);
  next(SelectedSongButton);

  Event_Open();
}

RemoveInstrument::~RemoveInstrument() {
  // A window let go of without closing still leaves the Window menu.
  if (!closed_) Event_Close();
}

void RemoveInstrument::Event_Open() {
  const QStringList names = InstrumentMuting::InstrumentNames();
  // A box beyond the end of the name list gets an empty text, so a short list is never read past
  // its end.
  for (int i = 0; i < InstrumentMuting::kInstrumentCount; ++i)
    Instrument[size_t(i)]->setText(i < names.size() ? names[i] : QString());

  bool midiSelected = false;
  RunWindow* main = GlobalMethods::PlayListEditor;
  if (main && main->Playlist) {
    // A negative index means no row is selected; the cell is then not read and midiSelected stays
    // false.
    const int row = main->Playlist->ListIndex();
    if (row >= 0)
      midiSelected = InstrumentMuting::IsMIDISong(
          InstrumentMuting::ResolveSongFile(main->Playlist->Cell(row, PlaylistRow::SongFilename)));
  }
  // Decided once, while the window is built. Without a main window or a selected MIDI song only
  // the whole-playlist pass stays available.
  if (!midiSelected) SelectedSongButton->setEnabled(false);

  GlobalMethods::AddToWindowMenu(this);
}

void RemoveInstrument::Event_Close() {
  // The flag is shared by done and the destructor, so whichever comes first takes the window off
  // the menu and the other leaves it alone.
  closed_ = true;
  GlobalMethods::RemoveFromWindowMenu(this);
}

// accept, reject and the title bar's close button all end here, which makes it the one place to
// undo Event_Open's menu entry while the object lives on.
void RemoveInstrument::done(int result) {
  if (!closed_) Event_Close();
  QDialog::done(result);
}

void RemoveInstrument::keyPressEvent(QKeyEvent* event) {
  // Escape closes nothing here: the window has no cancel button.
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Changes only the boxes; no playlist row is touched until one of the two Set buttons is pressed.
void RemoveInstrument::SetAllBoxes(bool checked) {
  for (QCheckBox* box : Instrument) box->setChecked(checked);
  DrumTrack->setChecked(checked);
}

void RemoveInstrument::IncludeAllButton_Action() { SetAllBoxes(true); }

void RemoveInstrument::RemoveAllButton_Action() { SetAllBoxes(false); }

void RemoveInstrument::SelectedSongButton_Action() { GenerateItemEnableStrings(); }

void RemoveInstrument::EntirePlaylistButton_Action() { GeneratePlaylistEnableStrings(); }

void RemoveInstrument::CancelButton_Action() { reject(); }

// Box i fills entry i of the choice, the same index that Event_Open uses for the names, so the
// three must keep one order.
InstrumentMuting::InstrumentChoice RemoveInstrument::Choice() const {
  InstrumentMuting::InstrumentChoice choice;
  for (int i = 0; i < InstrumentMuting::kInstrumentCount; ++i)
    choice.Instrument[size_t(i)] = Instrument[size_t(i)]->isChecked();
  choice.DrumTrack = DrumTrack->isChecked();
  return choice;
}

void RemoveInstrument::GenerateItemEnableStrings() {
  RunWindow* main = GlobalMethods::PlayListEditor;
  if (main && main->Playlist) {
    {
      // The inner block ends the busy cursor's life before the timers restart. FinishPass belongs
      // inside it: a song reload is then called for while the timers are still off.
      GlobalMethods::BusyCursor busy;
      StopMainTimers(*main);
      const InstrumentMuting::PassResult result = InstrumentMuting::SetSelectedSong(*main->Playlist, Choice());
      FinishPass(result);
    }
    RestartMainTimers(*main);
  }
  // Reached without a playlist too, so the window closes even when nothing was changed.
  accept();
}

// Same sequence as GenerateItemEnableStrings, but the pass covers the whole playlist and does not
// depend on a selected row.
void RemoveInstrument::GeneratePlaylistEnableStrings() {
  RunWindow* main = GlobalMethods::PlayListEditor;
  if (main && main->Playlist) {
    {
      GlobalMethods::BusyCursor busy;
      StopMainTimers(*main);
      const InstrumentMuting::PassResult result = InstrumentMuting::SetEntirePlaylist(*main->Playlist, Choice());
      FinishPass(result);
    }
    RestartMainTimers(*main);
  }
  accept();
}

void RemoveInstrument::FinishPass(const InstrumentMuting::PassResult& result) {
  RunWindow* main = GlobalMethods::PlayListEditor;
  if (!main) return;
  // The changed rows must reach the playlist file at the next save; a
  // library view has no file and is built again from the song folder.
  if (!result.changedRows.empty() && !main->LibraryViewShown()) main->MarkToBeSaved();
  // Tested apart from the changed rows, so a library view, which is never marked for saving, still
  // gets its selected song reloaded.
  if (result.reloadSelectedSong) main->LoadSongOnceOpened();
}
