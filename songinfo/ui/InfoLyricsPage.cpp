#include "songinfo/ui/InfoLyricsPage.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>

#include "app/GlobalState.h"
#include "app/util/MediaFacts.h"
#include "lyrics/LyricDisplays.h"
#include "lyrics/LyricScreens.h"
#include "lyrics/MIDILyrics.h"
#include "lyrics/ui/LyricFields.h"
#include "midi/StandardMIDIFile.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/widgets/RichTextField.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "songinfo/ui/InfoWindow.h"
#include "songinfo/LyricSources.h"
#include "ui/controls/SuperSlider.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

QLabel* MakeCaption(QWidget* page, const QString& text, const QRect& place, Qt::Alignment align) {
  auto* label = new QLabel(text, page);
  label->setGeometry(place);
  label->setFont(SizedFont(page->font(), 11, true));
  label->setAlignment(align | Qt::AlignVCenter);
  label->setWordWrap(true);
  return label;
}

QComboBox* MakePopUp(QWidget* page, const QRect& place) {
  auto* popup = new QComboBox(page);
  popup->setGeometry(place);
  popup->setFont(SizedFont(page->font(), 11, false));
  return popup;
}

void FillPopUp(QComboBox& popup, const QStringList& entries) {
  const QSignalBlocker quiet(popup);
  popup.clear();
  popup.addItems(entries);
}

}  // namespace

InfoLyricsPage::InfoLyricsPage(InfoWindow* window, QWidget* content) : InfoPage(window, content) {
  MakeCaption(this, QStringLiteral("Use embedded lyrics from track:"), QRect(50, 76, 200, 30), Qt::AlignRight);
  LyricSourcePopUp = MakePopUp(this, QRect(260, 75, 100, 20));
  MakeCaption(this, QStringLiteral("Use chord display from track:"), QRect(50, 118, 200, 30), Qt::AlignRight);
  ChordSourcePopUp = MakePopUp(this, QRect(260, 116, 100, 20));

  LyricSample = new platform::RichTextField(this);
  LyricSample->setGeometry(74, 168, 292, 202);
  LyricSample->setReadOnly(true);
  LyricSample->setFocusPolicy(Qt::NoFocus);
  LyricSample->setTabChangesFocus(true);
  // A preview: a press places no caret and selects nothing.
  LyricSample->MouseDown = [](int, int) { return true; };

  LyricSlider = new SuperSlider(this);
  LyricSlider->setGeometry(74, 374, 292, 26);
  LyricSlider->LiveScroll = true;
  LyricSlider->setFocusPolicy(Qt::NoFocus);
  LyricSlider->setEnabled(false);
  LyricSlider->ValueChanged = [this] { LyricSlider_ValueChanged(); };

  MakeCaption(this, QStringLiteral("Sample lyrics display"), QRect(137, 396, 166, 20), Qt::AlignHCenter);

  // The user's choices; choices made by code call the handlers themselves.
  connect(LyricSourcePopUp, &QComboBox::activated, this, [this] { LyricSourcePopUp_Change(); });
  connect(ChordSourcePopUp, &QComboBox::activated, this, [this] { ChordSourcePopUp_Change(); });
}

InfoLyricsPage::~InfoLyricsPage() = default;

void InfoLyricsPage::Open() {
  ChordSourcePopUp_Open();
  LyricSample_Open();
}

void InfoLyricsPage::ChordSourcePopUp_Open() {
  const LyricSources::PopUpFill fill = LyricSources::ChordSourceEntries(EditedCell(PlaylistRow::TrackforChordText));
  FillPopUp(*ChordSourcePopUp, fill.entries);
  ChordSourcePopUp->setCurrentIndex(-1);
  SelectChordSource(fill.selected);
}

void InfoLyricsPage::LyricSample_Open() {
  LyricDisplays::StyleLyricField(*LyricSample);
  LyricSample->SetDefaultFontSize(LyricSources::SamplePointSize(LyricDisplays::SmallLyricPointSize()));
  LyricSample->Resize();
  LyricSample->viewport()->update();
  Window().LyricDisplayOpened = true;
}

void InfoLyricsPage::Fill() {
  const platform::FolderItem& f = Window().f;
  // A folder has no lyric entries; the chord pop-up stays as it opened.
  if (!f.IsNull() && f.IsFolder()) return;
  LyricSourcePopUp->setEnabled(true);
  const bool midi = !f.IsNull() && GlobalMethods::GetFileType(f).compare(QLatin1String("MIDI"), Qt::CaseInsensitive) == 0;
  if (midi) {
    const LyricSources::PopUpFill fill =
        LyricSources::LyricSourceEntries(SongOfFile(f.Path()).LyricChannel, EditedCell(PlaylistRow::TrackforLyricText));
    FillPopUp(*LyricSourcePopUp, fill.entries);
    LyricSourcePopUp->setCurrentIndex(-1);
    SelectLyricSource(fill.selected);
  } else {
    FillPopUp(*LyricSourcePopUp, LyricSources::NoLyricSource().entries);
    LyricSourcePopUp->setCurrentIndex(-1);
    SelectLyricSource(0);
    SelectChordSource(0);
    ChordSourcePopUp->setEnabled(false);
  }
  if (LyricSourcePopUp->count() == 1) LyricSourcePopUp->setEnabled(false);
}

void InfoLyricsPage::SelectLyricSource(int index) {
  LyricSourcePopUp->setCurrentIndex(index);
  LyricSourcePopUp_Change();
}

void InfoLyricsPage::SelectChordSource(int index) {
  if (ChordSourcePopUp->currentIndex() == index) return;
  ChordSourcePopUp->setCurrentIndex(index);
  ChordSourcePopUp_Change();
}

void InfoLyricsPage::LyricSourcePopUp_Change() {
  // Asked before anything is written: the loaded song is known by its row's cells.
  const bool loaded = Window().RowIsLoadedSong();
  if (LyricSourcePopUp->currentIndex() > 0) {
    ChordSourcePopUp->setEnabled(true);
  } else {
    // Chords are named only above MIDI lyrics: column 17 goes back to 0 first.
    SelectChordSource(0);
    ChordSourcePopUp->setEnabled(false);
    // The pop-up may have stood on "None" already while the row still names
    // a channel (the opening writes nothing): the row follows what is shown.
    if (Window().LyricDisplayOpened) WriteSource(PlaylistRow::TrackforChordText, 0);
  }
  if (!Window().LyricDisplayOpened) return;
  WriteSource(PlaylistRow::TrackforLyricText, LyricSources::LyricSourceValue(LyricSourcePopUp->currentText()));
  RebuildSample();
  ReloadMainWindowLyrics(loaded);
}

void InfoLyricsPage::ChordSourcePopUp_Change() {
  if (!Window().LyricDisplayOpened) return;
  const bool loaded = Window().RowIsLoadedSong();
  WriteSource(PlaylistRow::TrackforChordText, LyricSources::ChordSourceValue(ChordSourcePopUp->currentText()));
  RebuildSample();
  ReloadMainWindowLyrics(loaded);
}

void InfoLyricsPage::WriteSource(int column, int value) {
  // The opening only shows the row: a source that names no offered track
  // (the file is on an unmounted drive, or was replaced) stays as stored.
  if (Window().Opening) return;
  RunWindow* w = EditedRowOwner();
  if (!w) return;
  const std::optional<QString> text = LyricSources::ChangedCell(EditedCell(column), value);
  if (!text) return;
  w->Playlist->SetCell(Window().EditedRow, column, *text);
  w->WindowModified();
}

const MIDIPlayer::ParsedSong& InfoLyricsPage::SongOfFile(const QString& path) {
  if (!song_ || songPath_ != path) {
    QFile in(path);
    auto song = std::make_shared<MIDIPlayer::ParsedSong>();
    if (in.open(QIODevice::ReadOnly)) {
      // Only the lyric and text events are used here: a file the reader
      // rejects simply has none.
      MIDIPlayer::SMFReadResult read = MIDIPlayer::ReadStandardMIDIFile(
          in.readAll(), MIDIPlayer::ChannelVolumesFromText(EditedCell(PlaylistRow::MIDIChannelVolumes)));
      *song = std::move(read.song);
    }
    song_ = std::move(song);
    songPath_ = path;
  }
  return *song_;
}

void InfoLyricsPage::RebuildSample() {
  // While a show plays its thread looks at no file: the song is the one the
  // window's opening found for the row, its lyrics those read then.
  const RunWindow* w = EditedRowOwner();
  const bool showPlays = w && w->ShowIsRunning;
  const platform::FolderItem file =
      showPlays ? Window().f : ResolveSavedFileReference(EditedCell(PlaylistRow::SongFilename), false);
  const LyricSources::Assembly assembly =
      LyricSources::SampleAssembly(EditedCell(PlaylistRow::FileTypeString), file.IsNull() ? QString() : file.Name());
  if (assembly == LyricSources::Assembly::None) return;
  static const MIDIPlayer::ParsedSong kNoSong;
  const MIDIPlayer::ParsedSong& song = !showPlays ? SongOfFile(file.Path()) : song_ ? *song_ : kNoSong;
  const qint32 track = platform::ValInt(EditedCell(PlaylistRow::TrackforLyricText));
  const qint32 channel = platform::ValInt(EditedCell(PlaylistRow::TrackforChordText));
  if (assembly == LyricSources::Assembly::Karaoke)
    MIDIPlayer::AssembleKaraokeLyrics(song, track, channel);
  else
    MIDIPlayer::AssembleLyricLines(song, track, channel);
  // The page keeps its own screens: the main window assembles the shared
  // table again for each song it loads, while this window stays open.
  screens_ = MIDIPlayer::LyricDisplayScreen;
  if (screens_.empty()) screens_.push_back(QString());

  const int count = int(screens_.size()) - 1;
  LyricSample->DeleteAll();
  if (const std::optional<QString> first = LyricSources::SampleScreen(screens_, 1)) {
    LyricSample->SetRTF(*first);
    LyricSample->Resize();
  }
  LyricSample->viewport()->update();
  const LyricSources::SliderState slider = LyricSources::SliderAfterRebuild(count);
  LyricSlider->setEnabled(slider.enabled);
  LyricSlider->SetMinimum(slider.minimum);
  LyricSlider->SetValue(slider.value);
  LyricSlider->SetMaximum(slider.maximum);
  LyricSlider->update();
}

void InfoLyricsPage::LyricSlider_ValueChanged() {
  if (!Window().LyricDisplayOpened) return;
  LyricSample->DeleteAll();
  if (const std::optional<QString> screen = LyricSources::SampleScreen(screens_, LyricSlider->Value()))
    LyricSample->SetRTF(*screen);
  LyricSample->viewport()->update();
  LyricSample->Resize();
}

void InfoLyricsPage::ReloadMainWindowLyrics(bool rowIsLoadedSong) {
  if (Window().Opening) return;  // nothing was written: the main window's lyrics stand
  RunWindow* w = EditedRowOwner();
  // The main window loads the lyrics of its selected row into the list the
  // show steps through: only when that row is this one and is the loaded
  // song, and not while a song is performed (Play then loads it afresh).
  if (!w || !rowIsLoadedSong || w->Playlist->ListIndex() != Window().EditedRow || w->ShowIsRunning) return;
  w->FillLyricList();
  w->LoadedSongRowEdited(Window().EditedRow);
}

void InfoLyricsPage::RedrawSample() {
  LyricSample->Resize();
  LyricSample->viewport()->update();
}
