// Adding song files to the open playlist and removing songs from it.
#include <QFile>
#include <algorithm>
#include <optional>

#include "app/ui/AudioFolderWindow.h"
#include "app/GlobalState.h"
#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "app/util/FileLists.h"
#include "app/util/MP3Info.h"
#include "app/util/MediaFacts.h"
#include "app/util/SystemFacts.h"
#include "app/util/TextRoutines.h"
#include "engine/SongReadAhead.h"
#include "midi/StandardMIDIFile.h"
#include "platform/widgets/Canvas.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/widgets/RichTextField.h"
#include "platform/Timer.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/LyricFileCheck.h"
#include "playlist/LibraryListRules.h"
#include "playlist/NewSongRow.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "ui/buttonview/ButtonViewLayout.h"
#include "ui/controls/SkinnedButtons.h"
#include "app/ui/AlertWindows.h"
#include "playlist/AddSongsReport.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;
using platform::media::Movie;

namespace {

constexpr int kFirstPlaylistFileRow = 4;  // rows 0-3 of the library are the built-in views

// One message for a whole add, naming the files that gave no row.
void ReportNotAdded(const QStringList& names, int unreadableNames = 0) {
  if (const auto message = AddSongsReport::NotAddedMessage(names, unreadableNames))
    ShowAlert(message->first, message->second);
}

// The kinds of file the add dialog offers (folders stay visible).
const QString kSongFileTypes = QStringLiteral("Audio File;audio/x-mpeg;audio/mp4;video/x-mpeg;video/x-msvideo;audio/m4p");

// Names whose last four or five characters occur in this text are songs
// for the folder add.
const QString kFolderSongExtensions = QStringLiteral(
    "*.mp3;*.m4a;*.swa;*.mid;*.midi;*.smf;*.kar;*.moov;*.mov;*.qt;*.wav;*.bwf;*.aiff;*.aif;*.aifc;*.cdda;*.mpeg;*.mpg;"
    "*.m1s;*.m1a;*.mp2;*.mpm;*.mpa;*.mp4;*.mpg4;*.m1v;*.m75;*.m15;*.mpv;*.avi;*.vfw;*.m4p");

// A cue file named after the song in the folder of `folderPreference`; none
// when it is missing or cannot be read. The title is cut to 31 characters;
// a title that cannot be a file name finds nothing.
FolderItem FindCueFile(const QString& title, const QString& extension, const QString& folderPreference) {
  const FolderItem folder = PrefsStore::GetPrefFolderItem(folderPreference, FolderItem::DefaultFolder());
  const FolderItem file = folder.Child(title.left(31) + extension);
  if (file.IsNull() || file.IsFolder()) return {};
  QFile probe(file.Path());
  if (!probe.open(QIODevice::ReadOnly)) return {};
  return file;
}

struct CueLookup {
  int column;
  const char* extension;
  const char* folderPreference;
};
constexpr CueLookup kCueLookups[] = {
    {PlaylistRow::LightshowFilename, ".lsh", "LightShowFolder"},
    {PlaylistRow::MIDIEventsFilename, ".mds", "MIDISequencesFolder"},
    {PlaylistRow::HotkeyEventsFilename, ".hks", "HotkeySequencesFolder"},
};

// Attaches the cue files found by title to the empty cue cells of the row.
void AttachCueFilesFoundByTitle(QStringList& row) {
  if (!PrefsStore::GetPrefBoolean(QStringLiteral("AutoOpenSequences"), true)) return;
  for (const CueLookup& lookup : kCueLookups) {
    if (!row.at(lookup.column).isEmpty()) continue;
    const FolderItem found = FindCueFile(row.at(PlaylistRow::Song), QLatin1String(lookup.extension),
                                         QLatin1String(lookup.folderPreference));
    if (!found.IsNull()) row[lookup.column] = MakeSavedFileReference(found);
  }
}

}  // namespace

// --- the main loop stands still while songs are gathered --------------------

RunWindowPlaylist::MainLoopPause::MainLoopPause(RunWindowControls& window) : window_(window) {
  period_ = window_.MainEventLoop ? window_.MainEventLoop->Period() : 0;
  if (window_.MainEventLoop) window_.MainEventLoop->SetMode(platform::Timer::ModeOff);
  if (window_.SystemVolumeCheck) window_.SystemVolumeCheck->SetMode(platform::Timer::ModeOff);
}

RunWindowPlaylist::MainLoopPause::~MainLoopPause() { Resume(); }

void RunWindowPlaylist::MainLoopPause::Resume() {
  if (!paused_) return;
  paused_ = false;
  if (window_.MainEventLoop) {
    window_.MainEventLoop->SetPeriod(period_);
    window_.MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  }
  if (window_.SystemVolumeCheck && GlobalMethods::SystemVolumeIsObtainable) {
    window_.SystemVolumeCheck->SetPeriod(500);
    window_.SystemVolumeCheck->SetMode(platform::Timer::ModeMultiple);
  }
}

// --- one song file becomes one row ------------------------------------------

RunWindow::AddedSong RunWindowPlaylist::AppendSongRow(const FolderItem& f, std::shared_ptr<Movie> opened,
                                                      const DatabaseModule::RecordReading* read,
                                                      const QStringList* tagRow) {
  AddedSong result;
  if (!Playlist || f.IsNull()) return result;
  if (GlobalMethods::FileValidityCheck && PlaylistRow::IsCutMIDISong(f)) return result;
  // The canvas's button size and columns as the buttons were last laid out,
  // that is before this row.
  const ButtonViewLayout::Grid grid = ButtonViewLayout::GridOfPlaylist(*Playlist);
  const int n = Playlist->ListCount() + 1;
  QStringList row = PlaylistRow::NumberedBlankRow(n);
  bool rebuildButtons = false;
  // The library scan opened each song its record did not know: one it could
  // not open is not opened again here.
  const bool scanOpened = read && read->outcome != DatabaseModule::Lookup::Found;
  if (read && DatabaseModule::RecordReadingBehind(*read)) read = nullptr;
  const DatabaseModule::Lookup lookup =
      read ? read->outcome : DatabaseModule::FindSongRecord(f, GlobalMethods::GetFileType(f), nullptr);
  result.known = lookup == DatabaseModule::Lookup::Found;
  result.unread = lookup == DatabaseModule::Lookup::Failed;
  if (!result.known) {
    if (!opened && scanOpened) return result;
    result.movie = opened ? std::move(opened) : Movie::Open(f.Path());
    if (!result.movie) return result;
    FillNewSongRow(row, f, result.movie->Duration(), grid, n, tagRow && !tagRow->isEmpty() ? tagRow : nullptr);
  } else {
    FillKnownSongRow(row, f, result, read);
    rebuildButtons = PlaceKnownSongButton(row, grid);
  }
  StoreAddedRow(row, result, rebuildButtons);
  return result;
}

void RunWindowPlaylist::FillNewSongRow(QStringList& row, const FolderItem& f, double duration,
                                       const ButtonViewLayout::Grid& grid, int number, const QStringList* tagRow) {
  using namespace PlaylistRow;
  const QString kind = GlobalMethods::GetFileType(f);
  const QString title = ExtensionStripped(f);
  NewSongFacts facts;
  facts.title = PrefsStore::GetPrefBoolean(QStringLiteral("StripLeadingNumbers"), false)
                    ? GlobalMethods::StripLeadingNumbers(title)
                    : title;
  facts.reference = MakeSavedFileReference(f);
  facts.seconds = platform::Str(duration);
  facts.lengthText = GlobalMethods::AbridgedTimeCode(duration);
  facts.kind = kind;
  SetNewSongColumns(row, facts);
  switch (TagsOfKind(kind)) {
    case FileTags::MP3Tags:
      if (tagRow) {
        row[Category] = tagRow->at(Category);
        row[Artist] = tagRow->at(Artist);
      } else {
        MP3Info::MP3Info(f);
        row[Category] = MP3Info::GenreString;
        row[Artist] = MP3Info::Artist;
      }
      break;
    case FileTags::MIDIFile:
      if (tagRow) {
        for (int c = MIDITrackEnableString; c <= MIDITransposeString; ++c) row[c] = tagRow->at(c);
      } else {
        SetMIDIColumnsFromFile(row, f);
      }
      break;
    case FileTags::None:
      break;
  }
  AttachCueFilesFoundByTitle(row);
  row[ButtonViewConfig] = ButtonViewLayout::Make(QString::number(grid.size), QString::number(grid.columns), number,
                                                 QStringLiteral("0"));
}

void RunWindowPlaylist::FillKnownSongRow(QStringList& row, const FolderItem& f, AddedSong& song,
                                         const DatabaseModule::RecordReading* read) {
  using namespace PlaylistRow;
  const QString reference = MakeSavedFileReference(f);
  {
    // The record values are shared with the MIDI song player's thread.
    QRecursiveMutex& lock = DatabaseModule::RecordLock();
    lock.lock();
    if (read)
      DatabaseModule::AdoptRecordReading(*read);
    else
      DatabaseModule::GetDatabaseInfo(reference);
    row[Song] = DatabaseModule::SongName;
    row[StopOnOff] = DatabaseModule::StopAfter;
    row[Vol] = DatabaseModule::VolumeLevel;
    row[Tun] = FormatTuning(platform::Val(DatabaseModule::Tuning));
    row[SongFilename] = reference;
    row[SongLength] = DatabaseModule::Length;
    row[FileTypeString] = DatabaseModule::SongFileType;
    row[Length] = DatabaseModule::DurationDisplay;
    row[Count] = DatabaseModule::Count;
    row[LastDate] = DatabaseModule::Last;
    row[Category] = DatabaseModule::Category;
    row[Artist] = DatabaseModule::Artist;
    row[MIDIEventsFilename] = DatabaseModule::MIDIFile;
    row[LightshowFilename] = DatabaseModule::LightshowFile;
    row[HotkeyEventsFilename] = DatabaseModule::HotkeyFile;
    row[MIDITrackEnableString] = DatabaseModule::TrackEnabled;
    row[OriginalMIDIInstrumentString] = DatabaseModule::OriginalMIDIInstrument;
    row[ModifiedMIDIInstrumentString] = DatabaseModule::MIDIInstrument;
    row[MIDITransposeString] = DatabaseModule::Transpose;
    row[TrackforLyricText] = QString::number(DatabaseModule::LyricTrack);
    row[TrackforChordText] = QString::number(DatabaseModule::ChordTrack);
    row[LightSceneEnding] = DatabaseModule::EndingLightScene;
    row[MIDIEventEnding] = DatabaseModule::EndingMIDIEvent;
    row[HotkeyEventEnding] = DatabaseModule::EndingHotkey;
    row[MIDIChannelVolumes] = DatabaseModule::MIDITrackVolume;
    row[Rating] = DatabaseModule::SongRating;
    song.allSongsLayout = DatabaseModule::AllSongsButtonViewConfig;
    song.allAudioLayout = DatabaseModule::AllAudioButtonViewConfig;
    song.allMIDILayout = DatabaseModule::AllMIDIButtonViewConfig;
    lock.unlock();
  }
  AttachCueFilesFoundByTitle(row);
}

bool RunWindowPlaylist::PlaceKnownSongButton(QStringList& row, const ButtonViewLayout::Grid& grid) {
  // A playlist file is shown: the song's button goes behind the last one.
  // The library views give their rows a layout themselves.
  if (!PlayListLibraryList || !LibraryListRules::IsPlaylistRow(PlayListLibraryList->ListIndex())) return false;
  row[PlaylistRow::ButtonViewConfig] = ButtonViewLayout::Make(
      QString::number(grid.size), QString::number(grid.columns), Self().GetMaxButtonViewPositionCurrentlyUsed() + 1,
      PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewColor"), QStringLiteral("0")));
  return true;
}

void RunWindowPlaylist::StoreAddedRow(const QStringList& row, AddedSong& song, bool rebuildButtons) {
  Playlist->AddRow(row);
  const int added = Playlist->LastIndex();
  song.added = true;
  if (rebuildButtons) Self().SetupButtonViewButtons();
  if (Self().ItalicSongNames) LyricFileCheck::MarkRowWithoutLyrics(*Playlist, added, row.at(PlaylistRow::Song));
  // A song the file could not be asked about may be stored already: its
  // record is not overwritten by these new-song values.
  if (song.unread)
    DatabaseModule::SaveUnreadSongToDatabase(added);
  else if (!song.known)
    DatabaseModule::SaveSongToDatabase(added);
}

void RunWindowPlaylist::OpenSongToPlayList(const FolderItem& f) { AppendSongRow(f); }

std::shared_ptr<Movie> RunWindowPlaylist::OpenSongToPlayListWithAudioReturn(const FolderItem& f) {
  AddedSong song = AppendSongRow(f);
  // A movie opened for the new row is the same file opened again.
  if (song.movie) return song.movie;
  return f.IsNull() ? nullptr : Movie::Open(f.Path());
}

bool RunWindowPlaylist::IsFileMIDI() const {
  if (!Playlist) return false;
  const int row = Playlist->ListIndex();
  if (row < 0) return false;
  const FolderItem file = ResolveSavedFileReference(Playlist->Cell(row, PlaylistRow::SongFilename), false);
  return SongReadAhead::IsMIDISongName(file);
}

// --- the adding commands -------------------------------------------------------

bool RunWindowPlaylist::LibraryViewShown() const {
  const int row = PlayListLibraryList ? PlayListLibraryList->ListIndex() : -1;
  return row >= 0 && row < kFirstPlaylistFileRow;
}

void RunWindowPlaylist::AddToPlaylist() {
  // A view is rebuilt from the audio folder: additions would be dropped.
  if (LibraryViewShown()) return;
  std::vector<FolderItem> files;
  for (const FolderItem& chosen :
       platform::Dialogs::GetOpenFiles(GlobalMethods::TheAudioFolder.Path(), kSongFileTypes))
    if (!chosen.IsNull() && !chosen.IsFolder()) files.push_back(chosen);
  AddChosenFilesToPlaylist(std::move(files));
}

void RunWindowPlaylist::AddChosenFilesToPlaylist(std::vector<FolderItem> files) {
  std::stable_sort(files.begin(), files.end(), [](const FolderItem& a, const FolderItem& b) {
    const int folded = QString::compare(a.Name(), b.Name(), Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a.Name(), b.Name(), Qt::CaseSensitive) < 0;
  });
  AddSongsInTurns(std::move(files));
}

void RunWindowPlaylist::FinishSongsAdd(const SongsAdded& add) {
  if (add.lastMovie) AddToPlayListCleanUp(add.lastMovie, add.lastFile);
  if (add.folder && Playlist && Playlist->ListCount() > 0) Playlist->SetListIndex(0);
  if (add.added) MarkToBeSaved();
  Self().UpdateTimeRemaining();
  Self().SetupButtonViewButtons();
  ReportNotAdded(add.notAdded, add.unreadableNames);
}

bool RunWindowPlaylist::IsFolderSongFile(const FolderItem& file) {
  // Linux files carry no type codes, so only the two name tests apply.
  const QString name = file.Name();
  return kFolderSongExtensions.contains(name.right(4), Qt::CaseInsensitive) ||
         kFolderSongExtensions.contains(name.right(5), Qt::CaseInsensitive);
}

void RunWindowPlaylist::AddFolderToPlayList() {
  if (LibraryViewShown()) return;
  std::optional<FolderItem> folder;
  {
    // The main loop stands still while the folder is chosen only: the songs
    // are read off the window's thread and added in turns of the event loop.
    MainLoopPause pause(*this);
    folder = platform::Dialogs::SelectFolder(QString());
  }
  if (!folder || !folder->IsFolder()) return;
  AddSongsInTurns({}, *folder);
}

void RunWindowPlaylist::AddToPlayListCleanUp(const std::shared_ptr<Movie>& movie, const FolderItem& /*file*/) {
  if (!movie || !WaveformPlayer1) return;
  // Positions are seconds whatever the scale; kept for those who read it.
  movie->TimeScale = 1000;
  WaveformPlayer1->SetMovie(nullptr);
  WaveformPlayer1->SetMovie(movie);
  Self().MovieLength = WaveformPlayer1->Duration();
  const int selected = Playlist ? Playlist->ListIndex() : -1;
  if (selected >= 0 && Playlist->Cell(selected, PlaylistRow::StopOnOff).startsWith(QLatin1String("Loop"))) {
    // Both players take the movie the add opened off the window's thread:
    // opening the file afresh here would read it on the window's thread.
    WaveformPlayer1->SetMovie(nullptr);
    if (MovieLooper2) MovieLooper2->SetMovie(nullptr);
    WaveformPlayer1->SetMovie(movie);
    if (MovieLooper2) MovieLooper2->SetMovie(movie);
  }
  Self().TuningLoopLeftPosition = 0;
  Self().TuningLoopRightPosition = Self().MovieLength;
  Self().MostRecentSongTitle.clear();
  if (Playlist) Playlist->SetListIndex(Playlist->LastIndex());
  Self().EnableTransport();
  WaveformPlayer1->setEnabled(true);
  if (VolumeSliderButton) VolumeSliderButton->setEnabled(true);
  if (TunerSliderButton) TunerSliderButton->setEnabled(true);
  if (HeaderControlsBackground) HeaderControlsBackground->update();
}

// --- removing ------------------------------------------------------------------

void RunWindowPlaylist::RemoveFromPlaylist() {
  if (!Playlist) return;
  for (int row = Playlist->LastIndex(); row >= 0; --row)
    if (Playlist->Selected(row)) Playlist->RemoveRow(row);
  if (LyricDisplay) LyricDisplay->clear();
  Self().CurrentLyric.clear();
  MarkToBeSaved();
  if (Playlist->ListCount() == 0) {
    Self().DisableTransport();
    if (WaveformPlayer1) {
      WaveformPlayer1->SetPosition(0);
      WaveformPlayer1->SetMovie(nullptr);
      WaveformPlayer1->setEnabled(false);
    }
    Self().MostRecentSongTitle.clear();
    if (HeaderControlsBackground) HeaderControlsBackground->update();
  } else {
    Playlist->SetListIndex(0);
  }
  RenumberPlaylist();
  Self().SetupButtonViewDirectory();
  Self().SetupButtonViewButtons();
  Self().UpdateTimeRemaining();
}
