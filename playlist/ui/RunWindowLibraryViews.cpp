// The four built-in views of the song library, and the songs added to a
// playlist: both read by the library scan and made into rows in turns.
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

#include "app/ui/AlertWindows.h"
#include "app/ui/AudioFolderWindow.h"
#include "app/PrefsStore.h"
#include "app/util/FileLists.h"
#include "app/util/MediaFacts.h"
#include "platform/widgets/ListBox.h"
#include "playlist/LibraryScan.h"
#include "platform/NumberText.h"
#include "playlist/AddSongsReport.h"
#include "playlist/SongStepping.h"
#include "platform/media/Movie.h"
#include "playlist/EventFileValidation.h"
#include "playlist/ui/MainWindowFileRepair.h"
#include "playlist/PlaylistRow.h"
#include "ui/buttonview/ButtonViewLayout.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;

namespace {

using ScannedView = LibraryScan::View;

const QString& StoredLayout(ScannedView view, const RunWindow::AddedSong& song) {
  switch (view) {
    case ScannedView::AllAudio:
      return song.allAudioLayout;
    case ScannedView::AllMIDI:
      return song.allMIDILayout;
    case ScannedView::AllSongs:
      break;
  }
  return song.allSongsLayout;
}

// Selects the first song of a freshly built view, in the list or in the grid.
void SelectFirstSong(RunWindow& window) {
  if (window.ShowingButtonView)
    window.SelectFirstButtonInButtonView();
  else if (window.Playlist->ListCount() > 0)
    window.Playlist->SetListIndex(0);
}

// Empties the playlist for a view about to be built.
void ClearForView(RunWindow& window) {
  window.PlaylistFilename = FolderItem();
  window.HeldSongLines.clear();
  window.Playlist->DeleteAllRows();
}

// One song file of the view becomes its row; `defaultsNeeded` is set when
// the row has no stored layout for the view.
void AddViewRow(RunWindow& window, ScannedView view, const FolderItem& file,
                std::shared_ptr<platform::media::Movie> opened, bool& defaultsNeeded,
                const DatabaseModule::RecordReading* read = nullptr, const QStringList* tagRow = nullptr) {
  const RunWindow::AddedSong song = window.AppendSongRow(file, std::move(opened), read, tagRow);
  // A file that gave no row must not touch the row of the song before it.
  if (!song.added) return;
  const int row = window.Playlist->LastIndex();
  ValidateEventFilesOnPlaylist(row);
  // Only a song the database knows has a stored layout for the view; the
  // first song to claim a position keeps it.
  QString layout = song.known ? StoredLayout(view, song) : QString();
  if (!layout.isEmpty() && window.CheckForDuplicateButtonViewPosition(ButtonViewLayout::FieldNumber(layout, 3)))
    layout.clear();
  window.Playlist->SetCell(row, PlaylistRow::ButtonViewConfig, layout);
  if (layout.isEmpty()) defaultsNeeded = true;
}

// What ends every build of a view once its buttons stand: the first song
// selected, and the names that could not be read told.
void EndView(RunWindow& window, int unreadableNames, bool keepSelection) {
  // "OK for All" holds for one build only.
  window.SubstituteAllFiles = false;
  if (!keepSelection) SelectFirstSong(window);
  if (const auto message = AddSongsReport::NotAddedMessage({}, unreadableNames))
    ShowAlert(message->first, message->second);
}

}  // namespace

// A view built from a scan on its own thread: the rows are made here, on the
// window's thread, from what the scan read, in turns of the event loop (see
// LibraryScan::Waiting), so the window is drawn and answers meanwhile.
struct RunWindowPlaylist::LibraryViewBuild {
  ScannedView view = ScannedView::AllSongs;
  // The most played songs only: the whole library is ranked once every row
  // stands, before the buttons are made.
  bool mostPlayed = false;
  bool defaultsNeeded = false;
  // Once every row stands, the layouts and the buttons are made in turns as
  // the rows were: the missing layouts filled, each row's button read, the
  // canvas made, the directory's rows added, and the song the view chooses
  // at its end made ready for the idle player on the media worker (an MP3's
  // length is read through the whole file: not on the window's thread).
  enum class Finishing { Layouts, Buttons, Directory, FirstSong, Done };
  Finishing finishing = Finishing::Layouts;
  std::optional<ButtonViewLayout::MissingLayoutFill> fill;
  RunWindow::ButtonViewRows buttons;
  int finishingRow = 0;
  int firstSongRow = -1;  // asked for, once not -1
  // Changes of the playlist's rows made elsewhere (the user's edits) start
  // the finishing over: the build's own writes are not counted.
  quint64 edits = 0;
  std::optional<quint64> editsAtFinishing;
  bool writing = false;
  QMetaObject::Connection watch;
  // Songs found and not yet made into rows; those that came while a show
  // played wait until it stops: the show's thread opens and reads nothing
  // for them.
  LibraryScan::Waiting waiting;
  std::optional<int> finishedWith;  // the unreadable names, once the scan ended
  bool taking = false;              // rows are being made from the batches
  bool turnAsked = false;           // the next turn is asked of the event loop
  QTimer* retry = nullptr;
  // An add of songs rather than a view: its rows go behind the playlist's.
  std::optional<RunWindow::SongsAdded> adding;
  // Adds asked for while this one runs: their files, or their folder.
  std::deque<std::pair<std::vector<FolderItem>, FolderItem>> following;
  std::unique_ptr<LibraryScan::Scan> scan;
};

namespace {

void TakeScannedSongs(RunWindow& window);

// One song of an add becomes its row behind the playlist's.
void AddSongRow(RunWindow& window, RunWindow::SongsAdded& add, LibraryScan::Found& found) {
  // The scan opened the add's last file whether known or not: the player takes it.
  const std::shared_ptr<platform::media::Movie> movie = found.movie;
  const RunWindow::AddedSong song =
      window.AppendSongRow(found.file, std::move(found.movie), &found.reading, &found.tagRow);
  if (song.added) {
    // Marked at its first row: a quit before the add's end asks to save what stands.
    if (!add.added) window.MarkToBeSaved();
    add.added = true;
  } else {
    add.notAdded.append(found.file.Name());
  }
  add.lastMovie = movie;
  add.lastFile = found.file;
}

// The end of an add, then the add that waited for it.
void EndSongsAdd(RunWindow& window, RunWindow::LibraryViewBuild& build) {
  RunWindow::SongsAdded add = std::move(*build.adding);
  add.unreadableNames = build.finishedWith.value_or(0);
  auto following = std::move(build.following);
  window.EndLibraryViewBuild();
  window.FinishSongsAdd(add);
  if (following.empty()) return;
  auto [files, folder] = std::move(following.front());
  following.pop_front();
  window.AddSongsInTurns(std::move(files), folder);
  // Those after it wait for it in turn.
  for (auto& next : following) window.AddSongsInTurns(std::move(next.first), next.second);
}

// The row the view chooses at its end (SelectFirstSong), -1 for none.
int FirstSongRow(RunWindow& window) {
  const int rows = window.Playlist->ListCount();
  if (!window.ShowingButtonView) return rows > 0 ? 0 : -1;
  const int row = SongStepping::FirstButtonRow(window.ButtonDirectory(), rows);
  return row == SongStepping::kNoRow ? -1 : row;
}

// Rows are made in a turn of their own, once the event loop has drawn and
// answered what came before: the scan's batches, however many come at once,
// only ask for it.
void AskForTurn(RunWindow& window, const std::shared_ptr<RunWindow::LibraryViewBuild>& build, int afterMs = 0) {
  if (build->turnAsked) return;
  build->turnAsked = true;
  QTimer::singleShot(afterMs, &window, [&window, weak = std::weak_ptr<RunWindow::LibraryViewBuild>(build)] {
    if (const auto b = weak.lock()) b->turnAsked = false;
    TakeScannedSongs(window);
  });
}

// One turn of the view's layouts and buttons; true when more is left. The
// song selected at the end, whose loading takes a turn of its own, comes in
// the turn after the last.
bool FinishInTurns(RunWindow& window, RunWindow::LibraryViewBuild& build) {
  using Finishing = RunWindow::LibraryViewBuild::Finishing;
  if (build.finishing == Finishing::Done && build.editsAtFinishing == build.edits) return false;
  if (build.editsAtFinishing != build.edits) {
    build.editsAtFinishing = build.edits;
    build.finishing = Finishing::Layouts;
    // Rows the user added may lack a layout: the fill only reads the others.
    if (build.finishingRow > 0 || build.fill) build.defaultsNeeded = true;
    build.fill.reset();
    build.finishingRow = 0;
    build.firstSongRow = -1;
  }
  platform::ListBox& playlist = *window.Playlist;
  LibraryScan::TakeTimedTurn([&] {
    switch (build.finishing) {
      case Finishing::Layouts:
        if (build.defaultsNeeded) {
          if (!build.fill)
            build.fill.emplace(
                PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewButtonSize"), QStringLiteral("42")),
                PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewColumns"), QStringLiteral("3")),
                PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewColor"), QStringLiteral("0")));
          build.writing = true;
          const bool more = build.fill->Step(playlist);
          build.writing = false;
          if (more) return true;
        }
        build.buttons = window.StartButtonViewRows();
        build.finishingRow = 0;
        build.finishing = Finishing::Buttons;
        return true;
      case Finishing::Buttons:
        if (build.finishingRow < playlist.RowCount()) {
          window.ReadButtonViewRow(build.finishingRow++, build.buttons);
          return true;
        }
        window.SetupButtonViewButtons(build.buttons);
        build.buttons = {};
        build.finishingRow = 0;
        build.finishing = Finishing::Directory;
        return true;
      case Finishing::Directory:
        if (build.finishingRow < playlist.RowCount()) {
          window.AddButtonViewDirectoryRow(build.finishingRow++);
          return true;
        }
        build.finishing = Finishing::FirstSong;
        return true;
      case Finishing::FirstSong:
        if (build.firstSongRow < 0) {
          // A song the user chose meanwhile stays chosen: nothing to open.
          build.firstSongRow = playlist.ListIndex() < 0 ? FirstSongRow(window) : -1;
          if (build.firstSongRow < 0) {
            build.finishing = Finishing::Done;
            return false;
          }
          // The idle player's song asked for now, as the choice asks: the
          // choice finds it asked for and its load takes it, with no wait for
          // an opening of its own (an MP3's length is read through the file).
          window.AskIdleSongOf(build.firstSongRow, true);
        }
        // Looked at again in a later turn until the worker has opened it.
        if (!window.IdleSongUnopened(build.firstSongRow)) build.finishing = Finishing::Done;
        return false;
      case Finishing::Done:
        break;
    }
    return false;
  });
  return true;
}

// The Top 25 from the whole library's rows: most played first (the counts
// compare as numbers), the songs played as often as the 25th kept too, each
// at its rank's button.
void RankMostPlayed(platform::ListBox& playlist) {
  using namespace PlaylistRow;
  const bool ownComparison = !playlist.CompareRows;
  if (ownComparison) ButtonViewLayout::UseCellComparison(playlist);
  playlist.SetSortedColumn(Count);
  playlist.SetColumnSortDirection(Count, platform::ListBox::SortDescending);
  playlist.Sort();
  if (ownComparison) playlist.CompareRows = nullptr;
  for (int row = 0; row < playlist.ListCount(); ++row) playlist.SetCell(row, SavedSortOrder, QString::number(row + 1));

  if (playlist.ListCount() > 25) {
    const double least = platform::Val(playlist.Cell(24, Count));
    for (int row = playlist.LastIndex(); row >= 25; --row)
      if (platform::Val(playlist.Cell(row, Count)) < least) playlist.RemoveRow(row);
  }
  if (playlist.ListCount() > 0) playlist.SetScrollPosition(0);

  const QString size = PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewButtonSize"), QStringLiteral("42"));
  const QString columns = PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewColumns"), QStringLiteral("3"));
  const QString colour = PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewColor"), QStringLiteral("0"));
  for (int row = 0; row < playlist.ListCount(); ++row)
    playlist.SetCell(row, ButtonViewConfig, ButtonViewLayout::Make(size, columns, row + 1, colour));
}

void TakeScannedSongs(RunWindow& window) {
  const std::shared_ptr<RunWindow::LibraryViewBuild> build = window.ViewBeingBuilt;
  if (!build || !window.Playlist) return;
  // A question asked while a row is made (a cue file to repair) turns the
  // event loop: batches that come meanwhile wait for this one, in order.
  if (build->taking) return;
  if (window.ShowIsRunning) {
    const bool workLeft = !build->waiting.Empty() || build->finishedWith;
    if (workLeft && build->retry && !build->retry->isActive()) build->retry->start();
    return;
  }
  build->taking = true;
  const bool more = build->waiting.TakeTurn([&](LibraryScan::Found& found) {
    if (window.ViewBeingBuilt != build) return false;  // another view or playlist was chosen meanwhile
    if (build->adding)
      AddSongRow(window, *build->adding, found);
    else
      AddViewRow(window, build->view, found.file, std::move(found.movie), build->defaultsNeeded, &found.reading,
                 &found.tagRow);
    return true;
  });
  build->taking = false;
  if (window.ViewBeingBuilt != build) return;
  if (more) {
    // The rest in the next turn, after what the window has to draw and answer.
    AskForTurn(window, build);
    return;
  }
  if (!build->finishedWith) return;
  if (build->adding) {
    EndSongsAdd(window, *build);
    return;
  }
  if (build->mostPlayed) {
    build->mostPlayed = false;
    build->writing = true;
    RankMostPlayed(*window.Playlist);
    build->writing = false;
    build->defaultsNeeded = false;  // each rank has its button
  }
  if (FinishInTurns(window, *build)) {
    // While the worker opens the first song the event loop waits a little.
    const bool opening = build->finishing == RunWindow::LibraryViewBuild::Finishing::FirstSong;
    AskForTurn(window, build, opening ? 1 : 0);
    return;
  }
  const int unreadableNames = *build->finishedWith;
  window.EndLibraryViewBuild();
  // A song the user chose while the view was built stays chosen.
  const bool keepSelection = window.Playlist->ListIndex() >= 0;
  EndView(window, unreadableNames, keepSelection);
}

// Starts the scan of `songs` whose rows `setUp` says how to make.
void StartBuild(RunWindow& window, LibraryScan::Songs songs,
                const std::function<void(RunWindow::LibraryViewBuild&)>& setUp) {
  auto build = std::make_shared<RunWindow::LibraryViewBuild>();
  setUp(*build);
  build->retry = new QTimer(&window);
  build->retry->setSingleShot(true);
  build->retry->setInterval(250);
  QObject::connect(build->retry, &QTimer::timeout, &window, [&window] { TakeScannedSongs(window); });
  window.ViewBeingBuilt = build;
  const std::weak_ptr<RunWindow::LibraryViewBuild> weak = build;
  build->watch = QObject::connect(&window.Playlist->Table(), &platform::CellTable::ContentChanged, &window, [weak] {
    if (const auto b = weak.lock(); b && !b->writing) ++b->edits;
  });
  build->scan = std::make_unique<LibraryScan::Scan>(
      std::move(songs), &window,
      [&window, weak](std::vector<LibraryScan::Found> songs) {
        const auto b = weak.lock();
        if (!b || b != window.ViewBeingBuilt) return;
        b->waiting.Add(std::move(songs));
        AskForTurn(window, b);
      },
      [&window, weak](int unreadableNames) {
        const auto b = weak.lock();
        if (!b || b != window.ViewBeingBuilt) return;
        b->finishedWith = unreadableNames;
        AskForTurn(window, b);
      });
}

void StartScannedView(RunWindow& window, ScannedView view, bool mostPlayed = false) {
  if (!window.Playlist) return;
  window.EndLibraryViewBuild();
  ClearForView(window);
  StartBuild(window, LibraryScan::Songs::OfView(GlobalMethods::TheAudioFolder, view),
             [&](RunWindow::LibraryViewBuild& build) {
               build.view = view;
               build.mostPlayed = mostPlayed;
             });
}

}  // namespace

void RunWindowPlaylist::EndLibraryViewBuild() {
  const std::shared_ptr<LibraryViewBuild> build = std::exchange(ViewBeingBuilt, nullptr);
  if (!build) return;
  if (build->scan) build->scan->Cancel();
  QObject::disconnect(build->watch);
  if (build->retry) build->retry->deleteLater();
  build->retry = nullptr;
  // The scan's thread ends with it, at most after the file it is opening.
  build->scan.reset();
}

void RunWindowPlaylist::AddSongsInTurns(std::vector<FolderItem> files, const FolderItem& folder) {
  if (!Playlist) return;
  if (ViewBeingBuilt && ViewBeingBuilt->adding) {
    ViewBeingBuilt->following.emplace_back(std::move(files), folder);
    return;
  }
  if (files.empty() && folder.IsNull()) {
    FinishSongsAdd({});  // nothing chosen: the readouts are refreshed all the same
    return;
  }
  // A view still being built is left as it stands (the add commands are
  // off in a view: this is none).
  EndLibraryViewBuild();
  LibraryScan::Songs songs;
  songs.walked = folder;
  songs.takes = &RunWindowPlaylist::IsFolderSongFile;
  songs.files = std::move(files);
  songs.audioFolder = GlobalMethods::TheAudioFolder;
  songs.openLast = true;
  StartBuild(Self(), std::move(songs), [&](LibraryViewBuild& build) {
    build.adding.emplace();
    build.adding->folder = !folder.IsNull();
  });
}

void RunWindowPlaylist::AddEntireLibraryToPlayList() { StartScannedView(Self(), ScannedView::AllSongs); }

void RunWindowPlaylist::AddAllAudioFilesToPlaylist() { StartScannedView(Self(), ScannedView::AllAudio); }

void RunWindowPlaylist::AddAllMIDIFilesToPlaylist() { StartScannedView(Self(), ScannedView::AllMIDI); }

void RunWindowPlaylist::AddTop25FilesToPlaylist() {
  // The ranking needs every song at once: the whole library is scanned as
  // for All Songs, off the window's thread, and ranked at its end.
  StartScannedView(Self(), ScannedView::AllSongs, true);
}
