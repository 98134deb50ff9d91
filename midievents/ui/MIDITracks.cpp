/*
 * Runs a modal tool that leaves chosen tracks out of a MIDI file. A single-shot timer, started at
 * the end of the constructor, asks for the file, fills the checkbox list and loads the player. A
 * checkbox change then builds a reduced working copy from the file on disk and loads that into the
 * player instead. Saving moves the working copy to the chosen place, or copies the original when
 * no working copy exists. Saving, cancelling and errors all end in CloseTool, whose closing_ flag
 * turns later events away.
 */
#include "midievents/ui/MIDITracks.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QWidgetAction>
#include <vector>

#include "app/FileTypes.h"
#include "app/AudioFolder.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/SaveFlow.h"
#include "midievents/MIDITrackTool.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "platform/widgets/Window.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/ui/Dialogs.h"

namespace {

// Gives Open() time to show the window before the file dialog comes up.
constexpr int kOpenDelayMs = 200;
// The position strip is redrawn ten times a second while a song plays.
constexpr int kStripRefreshMs = 100;

}  // namespace

MIDITracks::MIDITracks(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint) {
  setObjectName(QStringLiteral("MIDITracks"));
  // No title and no close box: "Cancel" and "Save As..." are the ways out.
  setWindowTitle(QString());
  setFixedSize(DesignWidth, DesignHeight);
  setSizeGripEnabled(false);
  // Open() uses show(), not exec(), so it returns at once while this flag keeps the other windows
  // blocked.
  setModal(true);
  // Closing schedules the deletion, so the window has to be created with new, as Open() does, and
  // a kept pointer goes stale after the close.
  setAttribute(Qt::WA_DeleteOnClose, true);

  StaticText1 = new QLabel(QStringLiteral("MIDI Tracks"), this);
  StaticText1->setObjectName(QStringLiteral("StaticText1"));
  StaticText1->setTextFormat(Qt::PlainText);
  StaticText1->setGeometry(40, 16, 100, 20);

  TrackListing = new platform::ListBox(this, 1);
  TrackListing->setObjectName(QStringLiteral("TrackListing"));
  TrackListing->setGeometry(40, 41, 178, 212);
  TrackListing->SetHasHeading(false);
  TrackListing->SetScrollBarVertical(true);
  TrackListing->SetScrollBarHorizontal(false);
  TrackListing->SetSelectionType(platform::ListBox::SelectionSingle);
  TrackListing->Open = [this] { TrackListing_Open(); };
  TrackListing->CellAction = [this](int row, int column) { TrackListing_CellAction(row, column); };

  // The player bar: volume, play/stop, the player's position strip and the
  // two step buttons.
  auto barButton = [this](const char* name, int x, QStyle::StandardPixmap icon, const QString& tip) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, 259, 16, 16);
    b->setAutoRaise(true);
    b->setIconSize(QSize(12, 12));
    // A click on the bar leaves the keyboard focus where it was, and Tab skips these buttons.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(tip);
    return b;
  };
  VolumeButton = barButton("VolumeButton", 40, QStyle::SP_MediaVolume, QStringLiteral("Volume"));
  PlayButton = barButton("PlayButton", 57, QStyle::SP_MediaPlay, QStringLiteral("Play"));
  StepBackButton = barButton("StepBackButton", 184, QStyle::SP_MediaSeekBackward, QStringLiteral("Step Back"));
  StepForwardButton = barButton("StepForwardButton", 202, QStyle::SP_MediaSeekForward, QStringLiteral("Step Forward"));
  connect(PlayButton, &QToolButton::clicked, this, [this] { PlayButton_Action(); });
  connect(StepBackButton, &QToolButton::clicked, this, [this] { Step(-1); });
  connect(StepForwardButton, &QToolButton::clicked, this, [this] { Step(+1); });
  auto* volumeMenu = new QMenu(VolumeButton);
  // Needs no parent here: setDefaultWidget below hands the slider to the action, which belongs to
  // the menu and so to VolumeButton.
  VolumeSlider = new QSlider(Qt::Vertical);
  VolumeSlider->setObjectName(QStringLiteral("VolumeSlider"));
  VolumeSlider->setRange(0, 256);
  VolumeSlider->setFixedHeight(100);
  auto* holder = new QWidgetAction(volumeMenu);
  holder->setDefaultWidget(VolumeSlider);
  volumeMenu->addAction(holder);
  VolumeButton->setMenu(volumeMenu);
  // The button has no click action of its own, so a single press opens the slider.
  VolumeButton->setPopupMode(QToolButton::InstantPopup);
  VolumeButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
  MIDIPlayer = new platform::media::MoviePlayer(this);
  MIDIPlayer->setObjectName(QStringLiteral("MIDIPlayer"));
  MIDIPlayer->setGeometry(75, 259, 107, 16);
  MIDIPlayer->Controller = 2;
  MIDIPlayer->Speaker = true;
  MIDIPlayer->HasStep = true;
  MIDIPlayer->AutoPlay = false;
  MIDIPlayer->Looping = false;
  // Set before the signal is connected, so the player's own volume is not sent back to it.
  VolumeSlider->setValue(MIDIPlayer->Volume());
  connect(VolumeSlider, &QSlider::valueChanged, this, [this](int volume) {
    MIDIPlayer->SetVolume(volume);
    VolumeButton->setIcon(style()->standardIcon(volume == 0 ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume));
  });
  // ShowPlaying reads the state from the player itself, so one handler serves both changes.
  MIDIPlayer->Play = [this] { ShowPlaying(); };
  MIDIPlayer->Stop = [this] { ShowPlaying(); };
  // Starts switched off; ShowPlaying turns it on and off, so it must exist before the first
  // ShowPlaying call below.
  playerRefresh_ = new platform::Timer(this, platform::Timer::ModeOff, kStripRefreshMs);
  playerRefresh_->Action = [this] { MIDIPlayer->update(); };

  CancelButton = platform::PlacedButton(this, "CancelButton", QStringLiteral("Cancel"), QRect(40, 288, 69, 20));
  SaveButton = platform::PlacedButton(this, "SaveButton", QStringLiteral("Save As..."), QRect(123, 288, 95, 20));
  SaveButton->setDefault(true);
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
  connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButton_Action(); });

  OpenMIDITimer = new platform::Timer(this, platform::Timer::ModeOff, kOpenDelayMs);
  OpenMIDITimer->Action = [this] { OpenMIDITimer_Action(); };

  // No song is loaded yet, so this first call disables play and both step buttons.
  ShowPlaying();
  // Makes column 0 a checkbox column before the timer's action adds rows and sets their checks.
  TrackListing->RaiseOpen();
  Event_Open();
  // Comes last, when the controls that the timer's action uses have been built.
  OpenMIDITimer->SetMode(platform::Timer::ModeSingle);
}

MIDITracks::~MIDITracks() {
  // The list's events reach no window being taken down.
  TrackListing->CellAction = nullptr;
  // Qt destroys the child widgets after this body, when the members of this class are already
  // gone; a Stop raised by the player then would run ShowPlaying on a half-destroyed window.
  MIDIPlayer->Play = nullptr;
  MIDIPlayer->Stop = nullptr;
}

MIDITracks* MIDITracks::Open() {
  auto* window = new MIDITracks;
  window->show();
  return window;
}

void MIDITracks::TrackListing_Open() { TrackListing->SetColumnType(0, platform::ListBox::TypeCheckbox); }

// ---- loading ----

void MIDITracks::OpenMIDITimer_Action() {
  // A second firing must not load again, nor may one that comes after the tool has started to
  // close.
  if (MIDILoaded || closing_) return;
  const std::optional<platform::FolderItem> chosen =
      platform::Dialogs::GetOpenFile(GlobalMethods::TheAudioFolder.Path(), FileTypes::pAudioMid.Name);
  if (!chosen) {
    // Without a file the tool has nothing to work on, so cancelling the file dialog ends it.
    CloseTool();
    return;
  }
  OriginalFile = *chosen;
  const MIDITrackTool::Block file = MIDITrackTool::ReadFile(OriginalFile);
  // Tested before the general failure because lack of memory has an alert of its own.
  if (file.status == MIDITrackTool::Status::NoMemory) return OutOfMemory();
  if (file.status != MIDITrackTool::Status::Done) return ReadFailed();
  const std::optional<MIDITrackTool::TrackListing> listing = MIDITrackTool::ReadTracks(file.bytes);
  if (!listing) return ReadFailed();

  // This count comes from the file's header; the loop below goes by the rows instead, so the list
  // matches the names that were read.
  NumberOfTracks = listing->count;
  TrackName = listing->rows;
  // Every track starts kept; setting the boxes raises no CellAction.
  for (int row = 0; row < TrackName.size(); ++row) {
    TrackListing->AddRow(TrackName[row]);
    TrackListing->SetCellCheck(row, 0, true);
  }
  // The user can play the unchanged file at once.
  PlayFile(OriginalFile);
  MIDIPlayer->show();
  MIDILoaded = true;
}

// ---- the working copy ----

void MIDITracks::TrackListing_CellAction(int row, int column) {
  (void)row;
  (void)column;
  // OriginalFile stays null until a file has been picked, and there is nothing to reduce before
  // that.
  if (OriginalFile.IsNull() || closing_) return;
  // Rebuilt from the file on disk at every change; nothing is cached.
  const MIDITrackTool::Block file = MIDITrackTool::ReadFile(OriginalFile);
  if (file.status == MIDITrackTool::Status::NoMemory) return OutOfMemory();
  if (file.status != MIDITrackTool::Status::Done) return ReadFailed();
  std::vector<bool> keep;
  keep.reserve(size_t(TrackListing->ListCount()));
  // Entry r answers for row r: three rows with the second unchecked give {true, false, true}.
  for (int r = 0; r < TrackListing->ListCount(); ++r) keep.push_back(TrackListing->CellCheck(r, 0));
  const MIDITrackTool::Block copy = MIDITrackTool::ReducedCopy(file.bytes, keep);
  if (copy.status == MIDITrackTool::Status::NoMemory) return OutOfMemory();
  if (copy.status != MIDITrackTool::Status::Done) return ReadFailed();

  // The player may still hold the previous working copy. It is released before the write because
  // Windows can refuse to replace a file that is open.
  MIDIPlayer->SetMovie(nullptr);
  const platform::FolderItem working = MIDITrackTool::WorkingCopyFile();
  if (working.IsNull() || !MIDITrackTool::WriteWorkingCopy(working, copy.bytes)) return ReadFailed();
  // Recorded only after the write succeeded; SaveButton_Action and CancelButton_Action use it to
  // tell whether there is a working copy.
  TemporaryFile = working;
  // The user now hears the reduced file.
  PlayFile(TemporaryFile);
}

// ---- leaving ----

void MIDITracks::SaveButton_Action() {
  if (closing_) return;
  // ".mid" is added unless the name ends in it, in any letter case (a name
  // ending in ".midi" gets it too).
  const QString extension = QStringLiteral(".mid");
  const SaveFlow::Message saveError{QStringLiteral("Error saving MIDI file."), QStringLiteral("Check the disk.")};
  SaveFlow::Request request;
  // The dialog starts beside the original file, or gets an empty folder path when no file was
  // picked.
  request.startFolder = OriginalFile.IsNull() ? QString() : OriginalFile.Parent().Path();
  request.extension = extension;
  // Choosing "Song" beside a folder named "Song.mid" is refused, while "Song.MID" skips the test
  // because it already ends in the extension. The captures by reference require SaveWithDialog to
  // be done with the request when it returns.
  request.refuseName = [&](const platform::FolderItem& chosen) -> std::optional<SaveFlow::Message> {
    // A folder under the longer name is no place to save, not a question.
    if (!chosen.Name().endsWith(extension, Qt::CaseInsensitive) &&
        chosen.Parent().Child(chosen.Name() + extension).IsFolder())
      return saveError;
    return std::nullopt;
  };
  // With neither a working copy nor an original the value is false, which counts as a failed save.
  request.write = [this](const SaveFlow::Target& target) {
    // The working copy becomes the saved file; before any change there is
    // none, and the saved copy is the chosen file as it is.
    return platform::SaveOutcome::Of(!TemporaryFile.IsNull() && TemporaryFile.Exists()
                                         ? MIDITrackTool::MoveFile(TemporaryFile, target.file)
                                         : !OriginalFile.IsNull() &&
                                               MIDITrackTool::CopyFile(OriginalFile, target.file));
  };
  request.failure = [&](const SaveFlow::Target&) { return saveError; };
  // Saved, refused or failed (told), or cancelled (a cancelled dialog, or the
  // user would not replace the file of the longer name; the working copy
  // stays where it is): the tool closes.
  SaveFlow::SaveWithDialog(request);
  CloseTool();
}

void MIDITracks::CancelButton_Action() {
  if (closing_) return;
  // Released before the delete, since Windows can refuse to remove a file that is still open.
  MIDIPlayer->SetMovie(nullptr);
  if (!TemporaryFile.IsNull() && TemporaryFile.Exists()) TemporaryFile.Delete();
  CloseTool();
}

void MIDITracks::ReadFailed() {
  // Closing first sets closing_, so timer and checkbox events that arrive while the alert is up
  // are ignored. The window is due for deletion from here on, so no member may be used after this
  // call.
  CloseTool();
  ShowAlert(QStringLiteral("Error reading MIDI file."),
            QStringLiteral("The file is damaged, missing, or of an invalid format."));
}

void MIDITracks::OutOfMemory() {
  // The tool gives up; the program goes on.
  CloseTool();
  ShowAlert(QStringLiteral("Not Enough Memory to Load MIDI File"), QString());
}

void MIDITracks::CloseTool() {
  if (closing_) return;
  // Raised before the player stops and the window closes, so handlers run by those steps find the
  // tool closing and a repeated call returns at once.
  closing_ = true;
  OpenMIDITimer->SetMode(platform::Timer::ModeOff);
  playerRefresh_->SetMode(platform::Timer::ModeOff);
  MIDIPlayer->StopMovie();
  close();
}

// ---- the player bar ----

void MIDITracks::PlayFile(const platform::FolderItem& file) {
  // Lets go of the old song before the next file is opened, so the two are not held together.
  MIDIPlayer->SetMovie(nullptr);
  MIDIPlayer->SetMovie(platform::media::Movie::Open(file.Path()));
  // Loading does not start playback, so the bar is refreshed by hand; this also enables its
  // buttons once a song is in.
  ShowPlaying();
}

void MIDITracks::PlayButton_Action() {
  // The icon is not changed here: the player's Play and Stop handlers call ShowPlaying for that.
  if (MIDIPlayer->isPlaying()) {
    MIDIPlayer->StopMovie();
    return;
  }
  // At the end, play starts again from the beginning.
  if (MIDIPlayer->Position() >= MIDIPlayer->Duration()) MIDIPlayer->SetPosition(0);
  MIDIPlayer->PlayMovie();
}

void MIDITracks::Step(int direction) {
  // From 12.5 seconds Step(-1) asks for 11.5 and Step(+1) for 13.5; limits are left to
  // SetPosition.
  MIDIPlayer->SetPosition(MIDIPlayer->Position() + direction * 1.0);
  // The refresh timer runs only during playback, so a step made while stopped needs its own
  // redraw.
  MIDIPlayer->update();
}

void MIDITracks::ShowPlaying() {
  const bool playing = MIDIPlayer->isPlaying();
  PlayButton->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
  PlayButton->setToolTip(playing ? QStringLiteral("Stop") : QStringLiteral("Play"));
  for (QToolButton* b : {PlayButton, StepBackButton, StepForwardButton}) b->setEnabled(MIDIPlayer->HasMovie());
  playerRefresh_->SetMode(playing ? platform::Timer::ModeMultiple : platform::Timer::ModeOff);
  MIDIPlayer->update();
}

// ---- window events ----

bool MIDITracks::Event_MouseDown(int x, int y) {
  (void)x;
  (void)y;
  // Answering true makes mousePressEvent accept the press, so it does not go on to QDialog.
  return true;
}

void MIDITracks::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (Event_MouseDown(at.x(), at.y())) {
    event->accept();
    return;
  }
  QDialog::mousePressEvent(event);
}

void MIDITracks::keyPressEvent(QKeyEvent* event) {
  // The keypad's Enter arrives with KeypadModifier set, so that one is let through; Ctrl+Enter
  // goes on to QDialog.
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Goes through click() so that Enter takes the same path as the mouse, down to
        // SaveButton_Action.
        if (SaveButton->isEnabled()) SaveButton->click();
        event->accept();
        return;
      // Swallowed because QDialog's own handler would call reject() and end the window without
      // CloseTool.
      case Qt::Key_Escape:
        // Not bound to "Cancel", and the window is not left by it either.
        event->accept();
        return;
      default:
        break;
    }
  }
  QDialog::keyPressEvent(event);
}

void MIDITracks::closeEvent(QCloseEvent* event) {
  // No close box: a close request from the window manager is refused.
  if (event->spontaneous() && !closing_) {
    // Spontaneous events come from the window system, for example Alt+F4 on Windows; the close()
    // in CloseTool is not spontaneous and passes.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}
