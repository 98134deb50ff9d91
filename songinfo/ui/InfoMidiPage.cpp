#include "songinfo/ui/InfoMidiPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>

#include "app/GlobalState.h"
#include "app/util/MediaFacts.h"
#include "midi/MIDIPlayer.h"
#include "platform/FileReference.h"
#include "platform/Timer.h"
#include "platform/widgets/ListBox.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "songinfo/ui/InfoWindow.h"
#include "ui/controls/SuperSlider.h"
#include "ui/mainwindow/RunWindow.h"

namespace MCS = MidiChannelSettings;

namespace {

QFont SystemFont(const QWidget* w, int pointSize) {
  QFont f = w->font();
  if (pointSize > 0) f.setPointSize(pointSize);
  return f;
}

QLabel* MakeText(InfoWindow& window, QWidget* page, const QString& name, const QString& text, const QRect& at,
                 Qt::Alignment align, int pointSize) {
  auto* label = new QLabel(text, page);
  label->setFont(SystemFont(page, pointSize));
  label->setAlignment(align | Qt::AlignVCenter);
  window.PlaceControl(label, name, at, platform::Anchors::LeftTop(), page);
  return label;
}

SuperSlider* MakeSlider(InfoWindow& window, QWidget* page, const QString& name, const QRect& at, int minimum,
                        int maximum, int value) {
  auto* slider = new SuperSlider(page);
  slider->SetMinimum(minimum);
  slider->SetMaximum(maximum);
  slider->SetValue(value);
  slider->small = true;
  slider->LiveScroll = true;
  slider->setEnabled(false);
  window.PlaceControl(slider, name, at, platform::Anchors::LeftTop(), page);
  return slider;
}

QString Indexed(const char* name, int k) { return QString::fromLatin1(name) + QStringLiteral("(%1)").arg(k); }

RunWindow* MainWindow() { return GlobalMethods::PlayListEditor.data(); }

// The main window's player is busy with a song: a show, a loop or the
// tuning loop runs, or a player sounds.
bool MainPlayerBusy(const RunWindow& w) {
  if (w.ShowIsRunning || w.LoopPlaying || w.TuningLoopPlaying) return true;
  if (w.WaveformPlayer1 && w.WaveformPlayer1->isPlaying()) return true;
  return w.MovieLooper2 && w.MovieLooper2->isPlaying();
}

// The loaded song's render asked of the media worker goes into the main
// player once the worker has opened it (the idle player's own look takes it
// from the worker and makes its parse the module's), the window answering
// meanwhile. Nothing when a song was loaded since (a Play, a choice: the load
// took the render itself), a player sounds, the selection went on to another
// song, or the render could not be made (no song is loaded, and the next Play
// loads the row and tells what failed).
void TakeRenderWhenOpened(RunWindow& w, const QString& key) {
  auto* look = new platform::Timer(&w, platform::Timer::ModeOff, 1);
  look->Action = [&w, look, key] {
    const int count = w.Playlist->ListCount();
    const int row = w.Playlist->ListIndex() < 0 ? 0 : w.Playlist->ListIndex();
    const bool wanted = w.Loaded.key.isEmpty() && !MainPlayerBusy(w) && row < count && w.SongKeyOf(row) == key;
    if (wanted && w.Idle.OpeningOf(key)) return;  // still on its way
    look->SetMode(platform::Timer::ModeOff);
    look->deleteLater();
    if (!wanted || !w.Idle.Holds(key)) return;
    const std::shared_ptr<platform::media::Movie> movie = w.ReadyIdleMovieOf(row);
    if (!movie) return;
    w.WaveformPlayer1->SetMovie(nullptr);
    w.WaveformPlayer1->SetMovie(movie);
    w.Loaded.key = key;
  };
  look->SetMode(platform::Timer::ModeMultiple);
}

}  // namespace

InfoMidiPage::InfoMidiPage(InfoWindow* window, QWidget* content) : InfoPage(window, content) {
  InfoWindow& w = *window;
  MakeText(w, this, QStringLiteral("StaticText23"), QStringLiteral("Ch"), QRect(30, 48, 24, 20), Qt::AlignLeft, 0);
  MakeText(w, this, QStringLiteral("StaticText24"), QStringLiteral("Enabled"), QRect(53, 48, 58, 20), Qt::AlignLeft,
           0);
  MakeText(w, this, QStringLiteral("StaticText25"), QStringLiteral("Instrument"), QRect(129, 48, 75, 20),
           Qt::AlignHCenter, 0);
  MakeText(w, this, QStringLiteral("StaticText26"), QStringLiteral("Transpose"), QRect(235, 48, 75, 20),
           Qt::AlignHCenter, 0);
  MakeText(w, this, QStringLiteral("StaticText57"), QStringLiteral("Volume"), QRect(322, 48, 75, 20),
           Qt::AlignHCenter, 0);

  for (int k = 0; k < kLines; ++k) {
    const int top = 68 + 24 * k;
    // The sliders of channel 12 sit a pixel lower than the pitch gives.
    const int sliderTop = 69 + 24 * k + (k == 11 ? 1 : 0);
    ChannelLabel[size_t(k)] = MakeText(w, this, QStringLiteral("StaticText%1").arg(27 + k), QString::number(k + 1),
                                       QRect(20, top, 24, 20), Qt::AlignRight, 13);

    auto* box = new QCheckBox(this);
    box->setEnabled(false);
    w.PlaceControl(box, Indexed("TrackEnabled", k), QRect(68, top, 21, 20), platform::Anchors::LeftTop(), this);
    // Only the user's click is an action: filling the page checks boxes silently.
    connect(box, &QCheckBox::clicked, this, [this, k] { TrackEnabled_Action(k); });
    TrackEnabled[size_t(k)] = box;

    auto* popup = new QComboBox(this);
    popup->setFont(SystemFont(this, 10));
    w.PlaceControl(popup, Indexed("MIDIInstrument", k), QRect(106, 70 + 24 * k, 125, 14),
                   platform::Anchors::LeftTop(), this);
    connect(popup, &QComboBox::activated, this, [this, k] { MIDIInstrument_Change(k); });
    MIDIInstrument[size_t(k)] = popup;

    SuperSlider* transpose =
        MakeSlider(w, this, Indexed("TransposeSlider", k), QRect(243, sliderTop, 60, 18), -12, 12, 0);
    transpose->ValueChanged = [this, k] { TransposeSlider_ValueChanged(k); };
    TransposeSlider[size_t(k)] = transpose;
    TransposeText[size_t(k)] = MakeText(w, this, Indexed("TransposeText", k), QStringLiteral("0"),
                                        QRect(312, top, 22, 20), Qt::AlignLeft, 10);

    SuperSlider* volume = MakeSlider(w, this, Indexed("VolumeSlider", k), QRect(330, sliderTop, 60, 18), 0, 100, 100);
    volume->ValueChanged = [this, k] { VolumeSlider_ValueChanged(k); };
    VolumeSlider[size_t(k)] = volume;
    VolumeText[size_t(k)] = MakeText(w, this, Indexed("VolumeText", k), QStringLiteral("100"),
                                     QRect(399, top, 22, 20), Qt::AlignLeft, 10);
    ShrinkToFit({TransposeText[size_t(k)], VolumeText[size_t(k)]}, {QStringLiteral("-12"), QStringLiteral("100")});

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setEnabled(false);
    w.PlaceControl(line, QStringLiteral("Separator%1").arg(k + 2), QRect(25, 88 + 24 * k, 391, 4),
                   platform::Anchors::LeftTop(), this);
    Separator[size_t(k)] = line;
  }
  // The keyboard goes through the boxes, then the pop-ups, top to bottom.
  QWidget* previous = nullptr;
  for (QWidget* c : TrackEnabled) {
    if (previous) setTabOrder(previous, c);
    previous = c;
  }
  for (QWidget* c : MIDIInstrument) {
    setTabOrder(previous, c);
    previous = c;
  }
}

bool InfoMidiPage::RowExists() const { return EditedRowOwner() != nullptr; }

MCS::Cells InfoMidiPage::RowCells() const {
  return {EditedCell(PlaylistRow::MIDITrackEnableString), EditedCell(PlaylistRow::ModifiedMIDIInstrumentString),
          EditedCell(PlaylistRow::MIDITransposeString), EditedCell(PlaylistRow::MIDIChannelVolumes)};
}

void InfoMidiPage::Open() {
  // The separators' own opening lifts them by a pixel.
  for (QFrame* line : Separator) line->move(line->x(), line->y() - 1);
  // Transposition and volume need no song file: the programs are read when
  // the page is first shown.
  MCS::Programs none;
  none.fill(MCS::kNoInstrument);
  const MCS::Channels opening = MCS::Read(RowCells(), none);
  for (int k = 0; k < kLines; ++k) {
    const MCS::Channel& c = opening[size_t(k)];
    TransposeSlider[size_t(k)]->SetValue(c.transpose);
    TransposeText[size_t(k)]->setText(MCS::Readout(c.transpose));
    VolumeSlider[size_t(k)]->SetValue(c.volume);
    VolumeText[size_t(k)]->setText(MCS::Readout(c.volume));
    // The sliders report the user's moves from the values they open with.
    TransposeSlider[size_t(k)]->RaiseOpen();
    VolumeSlider[size_t(k)]->RaiseOpen();
  }
}

void InfoMidiPage::Shown() {
  Window().VisitedMIDIPage = true;
  // While a show plays its thread looks at no file: the song is known by
  // its name, and its programs are those its row kept when it was added.
  const RunWindow* w = MainWindow();
  const bool showPlays = w && w->ShowIsRunning;
  platform::FolderItem song;
  if (RowExists())
    song = showPlays ? platform::FolderItem(platform::PersistentReferencePath(EditedCell(PlaylistRow::SongFilename)))
                     : ResolveSavedFileReference(EditedCell(PlaylistRow::SongFilename), false);
  songIsMIDI_ = song && GlobalMethods::IsLibraryFileMIDI(song);
  if (songIsMIDI_) {
    filePrograms_ = showPlays ? MCS::ProgramsOfCell(EditedCell(PlaylistRow::OriginalMIDIInstrumentString))
                              : MCS::FileProgramsOf(song);
  } else {
    filePrograms_.fill(MCS::kNoInstrument);
  }
  settings_ = MCS::Read(RowCells(), filePrograms_);
  filled_ = true;
  for (int k = 0; k < kLines; ++k) ShowLine(k);
}

void InfoMidiPage::ShowLine(int k) {
  const MCS::Channel& c = settings_[size_t(k)];
  const MCS::LineView view = MCS::ViewOf(songIsMIDI_, k, c);
  QComboBox* popup = MIDIInstrument[size_t(k)];
  popup->clear();
  popup->addItems(view.items);
  popup->setCurrentIndex(view.selected);
  popup->setEnabled(view.popupEnabled);
  QCheckBox* box = TrackEnabled[size_t(k)];
  box->setChecked(view.boxChecked);
  box->setEnabled(view.boxEnabled);
  TransposeSlider[size_t(k)]->setEnabled(view.slidersEnabled);
  VolumeSlider[size_t(k)]->setEnabled(view.slidersEnabled);
  TransposeSlider[size_t(k)]->SetValue(c.transpose);
  VolumeSlider[size_t(k)]->SetValue(c.volume);
  TransposeSlider[size_t(k)]->update();
  VolumeSlider[size_t(k)]->update();
  TransposeText[size_t(k)]->setText(MCS::Readout(c.transpose));
  VolumeText[size_t(k)]->setText(MCS::Readout(c.volume));
}

void InfoMidiPage::MarkChanged() {
  userChanged_ = true;
  if (RunWindow* w = MainWindow()) w->MarkToBeSaved();
}

void InfoMidiPage::TrackEnabled_Action(int k) {
  if (!filled_) return;
  const bool on = TrackEnabled[size_t(k)]->isChecked();
  settings_[size_t(k)].enabled = on;
  MIDIInstrument[size_t(k)]->setEnabled(on);
  TransposeSlider[size_t(k)]->setEnabled(on);
  VolumeSlider[size_t(k)]->setEnabled(on);
  MarkChanged();
}

void InfoMidiPage::MIDIInstrument_Change(int k) {
  const int item = MIDIInstrument[size_t(k)]->currentIndex();
  // A pop-up holding only "None" offers no instrument.
  if (!filled_ || item < 0 || settings_[size_t(k)].program < 0) return;
  const int program = MCS::ProgramOfItem(k, item);
  if (program == settings_[size_t(k)].program) return;
  settings_[size_t(k)].program = program;
  MarkChanged();
}

void InfoMidiPage::TransposeSlider_ValueChanged(int k) {
  const int value = TransposeSlider[size_t(k)]->Value();
  TransposeText[size_t(k)]->setText(MCS::Readout(value));
  if (!filled_) return;
  settings_[size_t(k)].transpose = value;
  MarkChanged();
}

void InfoMidiPage::VolumeSlider_ValueChanged(int k) {
  const int value = VolumeSlider[size_t(k)]->Value();
  VolumeText[size_t(k)]->setText(MCS::Readout(value));
  if (!filled_) return;
  settings_[size_t(k)].volume = value;
  MarkChanged();
}

void InfoMidiPage::SaveMIDISettings() {
  // Looking at the page changes nothing: only the user's changes are written.
  if (!filled_ || !userChanged_ || !RowExists()) return;
  RunWindow& w = *MainWindow();
  const int row = Window().EditedRow;
  // New settings make the row another song to the main window, so whether
  // it is the loaded one is known only before they are written.
  if (Window().RowIsLoadedSong()) wasLoadedSong_ = true;

  const MCS::Cells stored = RowCells();
  const MCS::Cells cells = MCS::Write(stored, filePrograms_, settings_);
  userChanged_ = false;
  if (cells == stored) return;
  platform::ListBox& list = *w.Playlist;
  if (cells.instruments != stored.instruments) list.SetCell(row, PlaylistRow::ModifiedMIDIInstrumentString, cells.instruments);
  if (cells.transpose != stored.transpose) list.SetCell(row, PlaylistRow::MIDITransposeString, cells.transpose);
  if (cells.volumes != stored.volumes) list.SetCell(row, PlaylistRow::MIDIChannelVolumes, cells.volumes);
  if (cells.enable != stored.enable) list.SetCell(row, PlaylistRow::MIDITrackEnableString, cells.enable);
  // The built-in library views keep their songs in the song database (a
  // view with nothing selected counts as one).
  if (w.PlayListLibraryList && w.PlayListLibraryList->ListIndex() < 4) {
    if (cells.instruments != stored.instruments) DatabaseModule::SaveMIDIInstrumentsToDatabase(row);
    if (cells.transpose != stored.transpose) DatabaseModule::SaveMIDITransposeToDatabase(row);
    if (cells.enable != stored.enable) DatabaseModule::SaveMIDIEnableToDatabase(row);
    if (cells.volumes != stored.volumes) DatabaseModule::SaveMIDIVolumeToDatabase(row);
  }
}

void InfoMidiPage::Left() { SaveMIDISettings(); }

void InfoMidiPage::Closing() {
  // Asked before the save below makes the row another song.
  const bool loaded = wasLoadedSong_ || Window().RowIsLoadedSong();
  if (Window().VisitedMIDIPage) SaveMIDISettings();
  // Only the main window's own song is rendered again: another row's render
  // would replace the song it holds (and the parse its lyrics come from).
  if (loaded) RenderLoadedSongAgain();
}

void InfoMidiPage::RenderLoadedSongAgain() {
  RunWindow* w = MainWindow();
  if (!RowExists() || !w->WaveformPlayer1) return;
  const int row = Window().EditedRow;
  // Known by its name: this thread looks at no file for it.
  const platform::FolderItem song(platform::PersistentReferencePath(w->Playlist->Cell(row, PlaylistRow::SongFilename)));
  // Songs sent to a MIDI destination are not played by the movie player.
  if (!song || !GlobalMethods::IsLibraryFileMIDI(song) || MIDIPlayer::MIDIFileDestination >= 0) return;
  // A song that plays is never swapped under the musician; the next load
  // renders it with the new settings.
  if (MainPlayerBusy(*w)) return;
  if (!w->Show.Players().MayRefillIdle(w->LoopPlaying)) return;
  // Made afresh on the media worker as a choice of the row makes it (parsed
  // with the row's volumes, copied with its settings, opened), and taken into
  // the main player once there, from its start.
  w->ReadAheadForIdlePlayer(row, true);
  // Until then the player's song is not the row as it now is: a Play
  // meanwhile loads the row, which takes the worker's render.
  w->Loaded.key.clear();
  TakeRenderWhenOpened(*w, w->SongKeyOf(row));
}
