// The main window's playlist file operations.
#include <QFile>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <optional>
#include <vector>

#include "app/ui/AlertWindows.h"
#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/util/MediaFacts.h"
#include "app/util/TextRoutines.h"
#include "app/util/SystemFacts.h"
#include "app/ui/SettingsMessages.h"
#include "app/ui/WindowUtilities.h"
#include "engine/ShowCueList.h"
#include "midi/StandardMIDIFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "platform/Mailbox.h"
#include "platform/NumberText.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "ui/controls/SkinnedButtons.h"
#include "platform/Timer.h"
#include "platform/WorkQueue.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/LyricFileCheck.h"
#include "playlist/NewSongRow.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistOpening.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "playlist/ui/MainWindowFileRepair.h"
#include "songinfo/ui/InfoWindow.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindowPlaylist::GetInfoForPlayListItem() {
  // The window edits the selected row: with none there is nothing to show.
  // Nor in a show, as the menu's Get Info is not: the window reads the song's
  // files as it opens.
  if (!Playlist || Playlist->ListIndex() < 0 || Self().ShowIsRunning) return;
  // A new window every time; it opens over the main window and deletes
  // itself when closed.
  auto* window = new InfoWindow(this);
  window->Open();
  window->show();
}

namespace {

// A playlist file that could not be written: told in a stage notice that
// does not wait while a show plays, otherwise in an alert.
void TellPlaylistNotSaved(const platform::FolderItem& file) {
  const QString text = QStringLiteral("Could not create the file ") + file.Name() + QStringLiteral(".");
  const QString detail = QStringLiteral("Check your disk storage medium.");
  if (const RunWindow* window = GlobalMethods::PlayListEditor; window && window->ShowIsRunning)
    ShowStageNotice(text, detail);
  else
    ShowAlert(text, detail);
}

}  // namespace

bool RunWindowPlaylist::SavePlaylistNoDialog() {
  if (PlaylistFilename.IsNull() || !Playlist) return false;
  if (WritePlaylist().IsWritten()) return true;
  TellPlaylistNotSaved(PlaylistFilename);
  return false;
}

namespace {

// The worker of the playlist writes made during a show.
platform::WorkQueue& PlaylistSaves() {
  static platform::WorkQueue queue(platform::WorkQueue::Options{"quorvane-plsave", false});
  return queue;
}
const platform::WorkQueue::Key kPlaylistSaveKey = platform::WorkQueue::NewKey();

}  // namespace

std::vector<QStringList> RunWindowPlaylist::RowsToSave() const {
  std::vector<QStringList> rows;
  const int count = Playlist->ListCount();
  rows.reserve(static_cast<size_t>(count));
  for (int row = 0; row < count; ++row) {
    QStringList cells;
    cells.reserve(PlaylistRow::ColumnCount);
    for (int column = 0; column < PlaylistRow::ColumnCount; ++column) cells.append(Playlist->Cell(row, column));
    rows.push_back(std::move(cells));
  }
  return rows;
}

void RunWindowPlaylist::SavePlaylistOffThread() {
  if (PlaylistFilename.IsNull() || !Playlist) return;
  // What the write comes to is told to the window, unless it has closed meanwhile.
  const std::shared_ptr<platform::Mailbox> window = platform::Mailbox::For(this);
  PlaylistSaves().Post(kPlaylistSaveKey, [this, window, file = PlaylistFilename, rows = RowsToSave(),
                                          held = HeldSongLines] {
    const platform::SaveOutcome outcome =
        platform::SaveOutcome::Of(PlaylistFile::Write(file, rows, Main::MajorVersion, held));
    window->Post([this, file, outcome] {
      if (!outcome.IsWritten()) {
        TellPlaylistNotSaved(file);
        return;
      }
      // Unless another playlist was opened meanwhile.
      if (PlaylistFilename.Path() == file.Path()) PlaylistWritten();
    });
  });
}

platform::SaveOutcome RunWindowPlaylist::WritePlaylist() {
  if (PlaylistFilename.IsNull() || !Playlist) return platform::SaveOutcome::Failed(QString());
  // A write of the show's still on its way lands before this one.
  if (!PlaylistSaves().OnWorker()) PlaylistSaves().WaitUntilIdle();
  // The file is replaced only once the new content is complete, so a failed
  // write (full disk, no permission) keeps the last good playlist.
  const platform::SaveOutcome outcome =
      platform::SaveOutcome::Of(PlaylistFile::Write(PlaylistFilename, RowsToSave(), Main::MajorVersion, HeldSongLines));
  if (!outcome.IsWritten()) return outcome;
  PlaylistWritten();
  return outcome;
}

void RunWindowPlaylist::PlaylistWritten() {
  WindowSaved();
  PlaylistFileExists = true;
  // The Window menu keeps the caption an entry was made with: the entry is
  // made anew under the new title.
  GlobalMethods::RemoveFromWindowMenu(this);
  Self().SetWindowTitleFromPlaylist();
  GlobalMethods::AddToWindowMenu(this);
  if (Main* app = App()) {
    app->FileSavePlaylistAsMenuState = true;
    app->FileSaveMenuState = false;
  }
  MainMenu::Menu().UpdateMenus();
}

void RunWindowPlaylist::WindowModified() {
  WindowNeedsSaving = true;
  setWindowModified(true);
}

void RunWindowPlaylist::WindowSaved() {
  WindowNeedsSaving = false;
  setWindowModified(false);
}

void RunWindowPlaylist::MarkToBeSaved() {
  WindowModified();
  if (Main* app = App()) app->FileSaveMenuState = true;
  MainMenu::Menu().UpdateMenus();
}

void RunWindowPlaylist::RenumberPlaylist() {
  if (Playlist) PlaylistRow::RenumberRows(*Playlist);
}

void RunWindowPlaylist::PlayListSortComplete() {
  if (Playlist) PlaylistRow::RenumberAfterSort(*Playlist);
}

namespace {

// Resolves one file cell of a row being read. A cell that still leads to its
// file keeps its text; a missing file goes through the repair, and the cell
// takes the replacement's reference or becomes empty. Returns the file;
// `replaced` tells whether it came from the repair.
platform::FolderItem ResolveFileCell(RunWindow& window, QStringList& row, int column, const QString& kindTag,
                                     const QString& title, DatabaseModule::WriteBatch& batch,
                                     bool* replaced = nullptr) {
  const QString text = row.at(column);
  platform::FolderItem item = ResolveSavedFileReference(text);
  if (!item.IsNull()) return item;
  // The repair may ask the user: no other writer waits for the answer.
  batch.Flush();
  item = ResolveOrRepairFile(text, kindTag, title, replaced, MainWindowFileRepairContext());
  window.MarkToBeSaved();
  row[column] = item.IsNull() ? QString() : MakeSavedFileReference(item);
  return item;
}

// The one message for a song file that cannot be played, shown before the
// opening goes on.
void TellSongCannotBeOpened(const platform::FolderItem& song) {
  ShowAlertAndWait(QStringLiteral("Could not open the file ") + song.Name() + QStringLiteral("."),
                   QStringLiteral("The file is either damaged, missing, or of the wrong format."));
}

// A saved reference for a cell's path; empty for an empty path.
QString ReferenceOfPath(const QString& path) {
  const platform::FolderItem item(path);
  return path.isEmpty() ? QString() : MakeSavedFileReference(item);
}

}  // namespace

// Named, not file-local, so that the state of a playlist being opened can hold it.
namespace OpeningLengths {

// Song lengths worked out ahead on worker threads. Opening a song to learn
// its length takes milliseconds, and a playlist of songs new to the song
// database needs it for nearly every line; the main thread takes each length
// in line order, working it out itself when no worker has begun it.
class LengthPrefetch {
 public:
  explicit LengthPrefetch(const QStringList& paths) : paths_(paths), states_(size_t(paths.size())) {
    results_.resize(size_t(paths.size()));
    for (qsizetype i = 0; i < paths_.size(); ++i) index_.insert(paths_.at(i), size_t(i));
    const int workers = std::clamp(QThread::idealThreadCount() - 1, 1, 4);
    for (int w = 0; w < workers && w < paths_.size(); ++w) {
      workers_.push_back(std::make_unique<platform::WorkQueue>(platform::WorkQueue::Options{"quorvane-length"}));
      workers_.back()->Post([this] { Work(); });
    }
  }
  ~LengthPrefetch() {
    stop_ = true;
    workers_.clear();  // each ends after the length it is working out
  }
  LengthPrefetch(const LengthPrefetch&) = delete;
  LengthPrefetch& operator=(const LengthPrefetch&) = delete;

  // The length Movie::Open gives for the file; none when it cannot be opened.
  std::optional<double> Length(const QString& path) {
    const auto found = index_.constFind(path);
    if (found == index_.constEnd()) return Measure(path);
    const size_t i = found.value();
    if (Claim(i)) return results_[i];
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return states_[i].load() == kDone; });
    return results_[i];
  }

 private:
  enum : int { kFree, kClaimed, kDone };

  static std::optional<double> Measure(const QString& path) {
    const std::shared_ptr<platform::media::Movie> movie = platform::media::Movie::Open(path);
    if (!movie) return std::nullopt;
    return movie->Duration();
  }
  // Works out item i when nobody has begun it; true when done here.
  bool Claim(size_t i) {
    int expected = kFree;
    if (!states_[i].compare_exchange_strong(expected, kClaimed)) return false;
    results_[i] = Measure(paths_.at(qsizetype(i)));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      states_[i] = kDone;
    }
    done_.notify_all();
    return true;
  }
  void Work() {
    for (size_t i = next_++; i < states_.size() && !stop_; i = next_++) Claim(i);
  }

  const QStringList paths_;
  QHash<QString, size_t> index_;
  std::vector<std::optional<double>> results_;
  std::vector<std::atomic<int>> states_;
  std::atomic<size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable done_;
  // Last: they end before what they fill goes.
  std::vector<std::unique_ptr<platform::WorkQueue>> workers_;
};

}  // namespace OpeningLengths

// What one playlist file being opened carries from line to line.
struct RunWindowPlaylist::Opening {
  explicit Opening(const PlaylistFile::Contents& read)
      : contents(read),
        lookups(read.songLines.size(),
                {DatabaseModule::ColSongName, DatabaseModule::ColLength, DatabaseModule::ColDurationDisplay,
                 DatabaseModule::ColCount, DatabaseModule::ColLast, DatabaseModule::ColCategory,
                 DatabaseModule::ColArtist, DatabaseModule::ColType, DatabaseModule::ColSongRating}) {}
  const PlaylistFile::Contents& contents;
  PlaylistFile::ButtonViewDefaults defaults = ButtonViewDefaultsOfPrefs();
  // The songs new to the database are entered in a few commits rather than
  // one disk sync each; the last commit is made when the rows are built.
  std::optional<DatabaseModule::WriteBatch> batch{std::in_place};
  // Only the record's positions the rows take are read (see SetKnownSongCells).
  DatabaseModule::SongLookups lookups;
  // The last known song, whose whole record ends in the module's record
  // values as reading each song's record would leave them.
  platform::FolderItem lastKnown;
  QString lastKnownType;
  // Lengths the rows will need are worked out ahead once the first row needs
  // one: the remaining lines whose length cells are empty and whose song the
  // database read at the start does not give both lengths for.
  std::unique_ptr<OpeningLengths::LengthPrefetch> lengths;
  qsizetype linesSeen = 0;
  // The song of the row being built could not be looked up (another
  // program's lock): its row is entered without overwriting a stored record.
  bool rowUnread = false;
  // The file's numbers of the lines that could not be read.
  std::vector<int> unreadableLines;
  // The titles of the songs whose files were not found nor replaced.
  QStringList missingSongs;

  static PlaylistFile::ButtonViewDefaults ButtonViewDefaultsOfPrefs() {
    PlaylistFile::ButtonViewDefaults defaults;
    defaults.size = PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewButtonSize"), QStringLiteral("42"));
    defaults.columns = PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewColumns"), QStringLiteral("3"));
    defaults.color = PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewColor"), QStringLiteral("0"));
    return defaults;
  }
};

void RunWindowPlaylist::OpenPlaylist(const platform::FolderItem& f) {
  const bool hadChanges = WindowNeedsSaving;
  WindowSaved();
  PlaylistIsBeingOpened = true;
  // Every way out gives the main loop back, so no cue stops firing after a
  // failed open.
  MainLoopPause pause(*this);
  struct CommonEnding {
    RunWindow& w;
    ~CommonEnding() { w.PlaylistIsBeingOpened = false; }
  } ending{Self()};

  DatabaseModule::UpdateButtonViewConfigInDatabase();
  const std::optional<PlaylistFile::Contents> contents = ReadPlaylistToOpen(f, hadChanges);
  if (!contents) return;
  ClearOpenPlaylist();
  Opening opening(*contents);
  const std::vector<QStringList> rows = PlaylistFile::BuildRows(
      *contents, opening.defaults, ReferenceOfPath, [&](QStringList& row) { return KeepOpenedRow(opening, row); });
  opening.lengths.reset();
  opening.batch.reset();
  RestoreLastKnownRecord(opening);
  AdoptOpenedFile(f, opening);
  if (!Playlist || rows.empty()) return;
  SelectFirstOpenedSong();
}

std::optional<PlaylistFile::Contents> RunWindowPlaylist::ReadPlaylistToOpen(const platform::FolderItem& f,
                                                                            bool hadChanges) {
  using PlaylistOpening::Failure;
  std::optional<PlaylistFile::Contents> contents;
  std::optional<Failure> failure;
  if (f.IsNull()) {
    failure = Failure::NoFile;
  } else if (f.IsFolder() || !f.Exists()) {
    failure = Failure::NotAFile;
  } else {
    // Read before anything is cleared: a file that cannot be read leaves the
    // open playlist as it was.
    contents = PlaylistFile::ReadLines(f);
    if (!contents)
      failure = Failure::Unreadable;
    else if (!PlaylistFile::LooksLikePlaylist(*contents))
      failure = Failure::NotAPlaylist;
  }
  if (!failure) return contents;
  // A file that cannot be opened leaves the open playlist as it was, its
  // unsaved changes included.
  const PlaylistOpening::FailureMessage message = PlaylistOpening::MessageOf(*failure, f.IsNull() ? QString() : f.Name());
  if (hadChanges) WindowModified();
  Self().TempTurnOffFloatingWindows();
  ShowAlertAndWait(message.bigText, message.smallText);
  PlaylistIsBeingOpened = false;
  Self().ReinstateFloatingWindows();
  if (PlaylistOpening::RedrawsButtons(*failure)) Self().SetupButtonViewButtons();
  return std::nullopt;
}

void RunWindowPlaylist::ClearOpenPlaylist() {
  if (Playlist) Playlist->DeleteAllRows();
  HeldSongLines.clear();
  if (LightShowSequence) LightShowSequence->DeleteAllRows();
  if (MIDIEventSequence) MIDIEventSequence->DeleteAllRows();
  if (HotkeySequence) HotkeySequence->DeleteAllRows();
  if (PLLyricList) PLLyricList->DeleteAllRows();
}

bool RunWindowPlaylist::KeepOpenedRow(Opening& o, QStringList& row) {
  ++o.linesSeen;
  // A line may take long (opening songs, the validity check): the batch's
  // transaction must not hold off other writers meanwhile.
  o.batch->FlushIfDue();
  const QString& line = o.contents.songLines.at(o.linesSeen - 1);
  // A line without a song file cannot become a playable row. Unless it is
  // blank, it is kept for the file exactly as it was read, and named once.
  if (!PlaylistFile::NamesSongFile(row)) {
    if (!PlaylistFile::IsBlankLine(line)) {
      HeldSongLines.push_back({Playlist ? Playlist->RowCount() : 0, line});
      o.unreadableLines.push_back(PlaylistFile::FileLineNumber(o.contents, o.linesSeen - 1));
    }
    return false;
  }
  const QStringList asRead = row;
  const platform::FolderItem song = ResolveOpenedRowFiles(o, row);
  if (song.IsNull()) {
    // Its file is missing now, but may come back (a drive not mounted):
    // the line is kept for the playlist's file.
    HeldSongLines.push_back({Playlist ? Playlist->RowCount() : 0, PlaylistFile::SongLine(asRead)});
    o.missingSongs.append(asRead.at(PlaylistRow::Song));
    return false;
  }
  const bool newSong = FillOpenedSongCells(o, row, song);
  FillOpenedLengths(o, row, song);
  if (!Playlist) return true;
  return AddOpenedRow(o, row, song, asRead, newSong);
}

platform::FolderItem RunWindowPlaylist::ResolveOpenedRowFiles(Opening& o, QStringList& row) {
  using namespace PlaylistRow;
  const QString title = row.at(Song);
  bool replaced = false;
  const platform::FolderItem song =
      ResolveFileCell(Self(), row, SongFilename, FileKindTag::Audio, title, *o.batch, &replaced);
  if (song.IsNull()) return song;
  // A replacement becomes the song's file in the playlist and the song
  // database: one that cannot be played (a file of another kind picked by
  // mistake) is refused, and the song stays missing.
  if (replaced && !platform::media::Movie::Open(song.Path())) {
    TellSongCannotBeOpened(song);
    return {};
  }
  const std::pair<int, const QString*> events[] = {
      {LightshowFilename, &FileKindTag::Light}, {MIDIEventsFilename, &FileKindTag::MIDI},
      {HotkeyEventsFilename, &FileKindTag::HKey}};
  for (const auto& [column, tag] : events)
    if (!row.at(column).isEmpty()) ResolveFileCell(Self(), row, column, *tag, title, *o.batch);
  return song;
}

bool RunWindowPlaylist::FillOpenedSongCells(Opening& o, QStringList& row, const platform::FolderItem& song) {
  const QString type = GlobalMethods::GetFileType(song);
  const bool midi = type == QStringLiteral("MIDI");
  if (PlaylistOpening::OlderFileLacksMIDIColumns(o.contents.version, type)) {
    PlaylistRow::SetMIDIColumnsFromFile(row, song);
    row[PlaylistRow::MIDIChannelVolumes] = PlaylistRow::DefaultChannelVolumes();
  }
  // One lookup answers both whether the song is known and what its record
  // holds. It is made with the resolved file, so a cell that names the song
  // by its path still finds the song's own record.
  DatabaseModule::SongRecord record;
  const DatabaseModule::Lookup lookup = o.lookups.Find(song, type, &record);
  const bool newSong = lookup != DatabaseModule::Lookup::Found;
  o.rowUnread = lookup == DatabaseModule::Lookup::Failed;
  if (newSong) {
    if (midi) PlaylistRow::SetMIDIColumnsFromFile(row, song);
    PlaylistOpening::SetNewSongCells(row, type);
  } else {
    PlaylistOpening::SetKnownSongCells(row, record);
    o.lastKnown = song;
    o.lastKnownType = type;
  }
  return newSong;
}

void RunWindowPlaylist::FillOpenedLengths(Opening& o, QStringList& row, const platform::FolderItem& song) {
  using namespace PlaylistRow;
  // Durations the file and the database do not give come from the song itself.
  if (!PlaylistOpening::LacksLength(row)) return;
  if (!o.lengths) StartLengthPrefetch(o);
  if (const std::optional<double> duration = o.lengths->Length(song.Path())) {
    if (row.at(SongLength).isEmpty()) row[SongLength] = platform::Str(*duration);
    row[Length] = GlobalMethods::AbridgedTimeCode(*duration);
  }
}

void RunWindowPlaylist::StartLengthPrefetch(Opening& o) {
  PlaylistFile::Contents rest{o.contents.version, o.contents.songLines.mid(o.linesSeen)};
  QStringList paths;
  PlaylistFile::BuildRows(rest, o.defaults, ReferenceOfPath, [&](QStringList& row) {
    using namespace PlaylistRow;
    if (!PlaylistOpening::LacksLength(row)) return false;
    const platform::FolderItem song = ResolveSavedFileReference(row.at(SongFilename));
    if (song.IsNull()) return false;
    const DatabaseModule::SongRecord* known = o.lookups.ReadAtStart(song, GlobalMethods::GetFileType(song));
    if (known && !known->Value(DatabaseModule::ColLength).isEmpty() &&
        !known->Value(DatabaseModule::ColDurationDisplay).isEmpty())
      return false;
    paths.append(song.Path());
    return false;
  });
  o.lengths = std::make_unique<OpeningLengths::LengthPrefetch>(paths);
}

bool RunWindowPlaylist::AddOpenedRow(Opening& o, const QStringList& row, const platform::FolderItem& song,
                                     const QStringList& asRead, bool newSong) {
  using namespace PlaylistRow;
  Playlist->AddRow(row);
  const int added = Playlist->LastIndex();
  // Entered at once, so a second line of the same song finds it known.
  // A song the file could not be asked about may be stored already: its
  // record keeps its play count and settings when the write is made.
  if (o.rowUnread)
    DatabaseModule::SaveUnreadSongToDatabase(added);
  else if (newSong)
    DatabaseModule::SaveSongToDatabase(added);
  if (Self().ItalicSongNames) LyricFileCheck::MarkRowWithoutLyrics(*Playlist, added, row.at(Song));
  if (!GlobalMethods::FileValidityCheck) return true;
  const std::shared_ptr<platform::media::Movie> movie = platform::media::Movie::Open(song.Path());
  if (!movie || PlaylistRow::IsCutMIDISong(song)) {
    o.batch->Flush();
    TellSongCannotBeOpened(song);
    Playlist->RemoveRow(added);
    // Kept for the file like a song whose file is missing: the file may
    // be one still being copied, or need a decoder installed later.
    HeldSongLines.push_back({Playlist->RowCount(), PlaylistFile::SongLine(asRead)});
    return false;
  }
  Playlist->SetCell(added, SongLength, platform::Str(movie->Duration()));
  return true;
}

void RunWindowPlaylist::RestoreLastKnownRecord(const Opening& o) {
  if (o.lastKnown.IsNull()) return;
  DatabaseModule::SongRecord record;
  if (DatabaseModule::FindSongRecord(o.lastKnown, o.lastKnownType, &record) == DatabaseModule::Lookup::Found) {
    DatabaseModule::LastError = false;
    DatabaseModule::SetRecordValues(record);
  }
}

void RunWindowPlaylist::AdoptOpenedFile(const platform::FolderItem& f, const Opening& o) {
  // A readable file is now the open playlist, also when it holds no song:
  // a later save must go to this file, not to the one opened before.
  PlaylistFilename = f;
  PlaylistFileExists = true;
  if (Main* app = App()) {
    app->FileSavePlaylistAsMenuState = true;
    app->FileSaveMenuState = false;
    SettingsMessages::TellNotSaved(app->TidyRecentList(f), SettingsMessages::Moment::RecentList);
  }
  MainMenu::Menu().UpdateMenus();
  Self().SetupButtonViewButtons();
  // After every repair question: what is not shown is named once, so that
  // a set list gone short on stage says why.
  const PlaylistFile::NotShownMessage notShown =
      PlaylistFile::TellLinesNotShown(f.Name(), o.missingSongs, o.unreadableLines);
  if (!notShown.IsEmpty()) ShowAlert(notShown.bigText, notShown.smallText);
}

void RunWindowPlaylist::SelectFirstOpenedSong() {
  // The selection always reports a change, so the first song gets loaded.
  if (!Self().ShowingButtonView) {
    Playlist->SetListIndex(-1);
    Playlist->SetListIndex(0);
  } else {
    Self().SelectFirstButtonInButtonView();
  }
  const int selected = Playlist->ListIndex();
  Self().MostRecentSongTitle = selected >= 0 ? Playlist->Cell(selected, PlaylistRow::Song) : QString();
  if (HeaderControlsBackground) HeaderControlsBackground->update();
  Self().EnableTransport();
  for (QWidget* control : std::initializer_list<QWidget*>{WaveformPlayer1, VolumeSliderButton, TunerSliderButton})
    if (control) control->setEnabled(true);
  Self().TuningLoopLeftPosition = 0;
  Self().TuningLoopRightPosition = Self().MovieLength;
}

platform::FolderItem RunWindowPlaylist::GetRecentOpenFolderItem(int index) const {
  if (index < 0 || index > 4) return {};
  const platform::FolderItem file = PrefsStore::GetPrefFolderItem(QStringLiteral("RecentFile%1").arg(index + 1),
                                                                  platform::FolderItem::DefaultFolder());
  if (!file.Exists() || file.IsFolder()) return {};
  return file;
}

QString RunWindowPlaylist::ExtensionStripped(const platform::FolderItem& file) { return PlaylistFile::ExtensionStripped(file); }
