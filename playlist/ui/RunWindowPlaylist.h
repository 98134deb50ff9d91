#pragma once
// The main window's facet of the playlist documents: the open playlist and
// its file, adding and removing songs, the library views, the playlist
// library list and its file commands, the contextual menu and drops.
#include <memory>
#include <optional>
#include <vector>

#include "platform/FileErrors.h"
#include "platform/FolderItem.h"
#include "playlist/PlaylistFile.h"
#include "ui/mainwindow/RunWindowControls.h"

namespace platform::media {
class Movie;
}
namespace ButtonViewLayout {
struct Grid;
}
namespace DatabaseModule {
struct RecordReading;
}

class RunWindowPlaylist : public RunWindowControls {
 public:
  using RunWindowControls::RunWindowControls;

  // --- properties the file questions write -------------------------------
  bool UseSubstituteFile = false;
  bool SubstituteAllFiles = false;
  platform::FolderItem ManuallyReplacedFile;

  // --- the open playlist --------------------------------------------------
  bool WindowNeedsSaving = false;    // the open playlist has unsaved changes
  bool PlaylistFileExists = false;   // the open playlist has a file
  platform::FolderItem PlaylistFilename;
  bool SaveWasCancelled = false;
  // Song lines the opening left out because their song file was missing;
  // every save of this playlist writes them back in their places.
  std::vector<PlaylistFile::HeldLine> HeldSongLines;

  // One of the library's built-in views (all songs, all audio, all MIDI,
  // top 25) is shown: its rows come from the audio folder and the song
  // database, so songs cannot be added to it.
  bool LibraryViewShown() const;

  void CreateNewPlaylist();
  // The file CreateNewPlaylist made, while its name is being typed: an
  // Escape there takes it back.
  platform::FolderItem NewPlaylistBeingNamed;
  void AddToPlaylist();
  void AddFolderToPlayList();
  void RemoveFromPlaylist();
  void GetInfoForPlayListItem();
  // Writes the open playlist to PlaylistFilename and, when written, marks it
  // saved; says how it went and shows nothing.
  platform::SaveOutcome WritePlaylist();
  // False when there is no file or the write failed (the user was told).
  bool SavePlaylistNoDialog();
  // The same while a show plays: a worker writes the file, and a failure is
  // told in a stage notice that does not wait.
  void SavePlaylistOffThread();
  void SavePlaylistWithDialog();
  void OpenPlaylist(const platform::FolderItem& f);
  // unsaved-changes state and row numbering of the open playlist
  void WindowModified();
  void WindowSaved();
  void MarkToBeSaved();
  void RenumberPlaylist();
  void PlayListSortComplete();
  bool IsPlayListSorting = false;      // the list's own header sort is running
  bool PlaylistIsBeingOpened = false;  // OpenPlaylist is running
  platform::FolderItem GetRecentOpenFolderItem(int index) const;
  static QString ExtensionStripped(const platform::FolderItem& file);

  // --- adding songs, removing songs, library views ------------------------
  void OpenSongToPlayList(const platform::FolderItem& f);
  // OpenSongToPlayList, then the file as a movie (none when it cannot be played).
  std::shared_ptr<platform::media::Movie> OpenSongToPlayListWithAudioReturn(const platform::FolderItem& f);
  // What OpenSongToPlayList did with one file.
  struct AddedSong {
    bool added = false;  // a row was appended
    bool known = false;  // the row came from the song database
    bool unread = false;  // the song database could not be asked (another program's lock)
    std::shared_ptr<platform::media::Movie> movie;  // the file as a movie, when it was opened
    QString allSongsLayout, allAudioLayout, allMIDILayout;  // a known song's stored view layouts
  };
  // `opened`: the file already opened as a movie elsewhere (the library
  // scan's thread), taken for a song the database does not know; `read`: its
  // record as read there, taken unless writes of it were handed over since,
  // so that the window's thread does not ask the database again. A song read
  // there as new and not opened could not be opened: it gives no row.
  // `tagRow`: a new song's columns from its file's tags as read there.
  AddedSong AppendSongRow(const platform::FolderItem& f, std::shared_ptr<platform::media::Movie> opened = nullptr,
                          const DatabaseModule::RecordReading* read = nullptr, const QStringList* tagRow = nullptr);
  bool IsFileMIDI() const;
  // The files chosen for AddToPlaylist, added in the order of their names.
  void AddChosenFilesToPlaylist(std::vector<platform::FolderItem> files);
  // Songs are added as a view is built (LibraryViewBeingBuilt holds
  // meanwhile): the library scan reads `files` (or, when `folder` is not
  // null, the songs below it) off the window's thread and the rows are made
  // in turns, in that order. An add asked for while another runs follows it.
  void AddSongsInTurns(std::vector<platform::FolderItem> files, const platform::FolderItem& folder = {});
  // What an add did, told at its end.
  struct SongsAdded {
    bool folder = false;  // the folder add: it ends on the first row
    bool added = false;   // a row was appended
    QStringList notAdded;
    int unreadableNames = 0;  // names the folder's walk could not read
    std::shared_ptr<platform::media::Movie> lastMovie;  // of the last file, null when it cannot be played
    platform::FolderItem lastFile;
  };
  void FinishSongsAdd(const SongsAdded& add);
  // Readies the player for the last song added: `movie` (not null) of `file`.
  void AddToPlayListCleanUp(const std::shared_ptr<platform::media::Movie>& movie, const platform::FolderItem& file);
  // Whether a file below a chosen folder is added by AddFolderToPlayList.
  static bool IsFolderSongFile(const platform::FolderItem& file);
  void AddEntireLibraryToPlayList();
  void AddAllAudioFilesToPlaylist();
  void AddAllMIDIFilesToPlaylist();
  void AddTop25FilesToPlaylist();
  // Every view is built from a scan on a thread of its own: the list fills
  // as the songs are found and the window goes on meanwhile. The view being
  // built so; none when no scan runs.
  struct LibraryViewBuild;
  std::shared_ptr<LibraryViewBuild> ViewBeingBuilt;
  bool LibraryViewBeingBuilt() const { return ViewBeingBuilt != nullptr; }
  // Ends the scan of a view being built: what it found so far stays.
  void EndLibraryViewBuild();
  // Switches the main loop and the system-volume check off while it lives
  // (or until Resume); then the main loop runs again with its old period.
  class MainLoopPause {
   public:
    explicit MainLoopPause(RunWindowControls& window);
    ~MainLoopPause();
    MainLoopPause(const MainLoopPause&) = delete;
    MainLoopPause& operator=(const MainLoopPause&) = delete;
    void Resume();

   private:
    RunWindowControls& window_;
    int period_ = 0;
    bool paused_ = true;
  };

  // --- playlist library list, playlist file commands, menus, drops --------
  void FillPlayListLibrary();
  void HandlePlaylistLibraryContextualMenu();
  void DuplicatePlaylist();
  void RenamePlaylist();
  void SetupPlayListContextualMenu();
  // The delete window removed this playlist file: when it is the open
  // playlist's file, the window lets go of it, so nothing writes it back.
  void PlaylistFileDeleted(const platform::FolderItem& file);
  // The command of the playlist's contextual menu for a caption; nullptr for none.
  using MenuCommand = void (RunWindow::*)();
  static MenuCommand PlayListContextualMenuCommand(const QString& caption);
  int CurrentPlayListLibraryRow = 0;  // the library row the playlist shows
  int LibraryRowToBeSet = -1;         // what ChangeLibraryRow selects
  // A switch stopped by a failed save is putting the old row back.
  bool LibraryRowBeingRestored = false;
  // dropping songs on a playlist of the library
  int CalculateRowToTakeDrop() const;
  int RowMouseOver() const;
  // The same for a point in the library list's coordinates.
  int CalculateRowToTakeDropAt(int x, int y) const;
  int RowMouseOverAt(int x, int y) const;
  void SongDroppedOnPlayList();
  int RowToTakeDrop = -1;
  bool IsDragging = false;
  bool IsDragInListbox = false;

  // --- the playlist's columns ----------------------------------------------
  // The playlist's normal and expanded column sets.
  void PlayListColumnSetup();
  void ExpandPlaylistColumns();

 private:
  // The rows the playlist file is written from.
  std::vector<QStringList> RowsToSave() const;
  // What follows the file's write: the window, its title and the menus.
  void PlaylistWritten();

  // The steps of AppendSongRow. A song new to the database: its row from the
  // file and its tags, its button at its row number.
  void FillNewSongRow(QStringList& row, const platform::FolderItem& f, double duration,
                      const ButtonViewLayout::Grid& grid, int number, const QStringList* tagRow);
  // A known song: its row from its database record (and its stored layouts
  // into `song`).
  void FillKnownSongRow(QStringList& row, const platform::FolderItem& f, AddedSong& song,
                        const DatabaseModule::RecordReading* read);
  // Whether a shown playlist file takes the known song's button behind its
  // last one; then it is given that place in `row`.
  bool PlaceKnownSongButton(QStringList& row, const ButtonViewLayout::Grid& grid);
  // Appends the finished row and brings the buttons, lyric marks and database up to it.
  void StoreAddedRow(const QStringList& row, AddedSong& song, bool rebuildButtons);

  // The steps of OpenPlaylist, and what one file being opened carries from line to line.
  struct Opening;
  // The file's song lines; none when it cannot be opened (the user was told,
  // and the open playlist stays as it was, its unsaved changes included).
  std::optional<PlaylistFile::Contents> ReadPlaylistToOpen(const platform::FolderItem& f, bool hadChanges);
  void ClearOpenPlaylist();
  // Whether the row of one song line goes into the playlist; a line that
  // does not is held for the file or named as unreadable.
  bool KeepOpenedRow(Opening& o, QStringList& row);
  // The song's file (null when missing and not repaired, or when the
  // replacement taken for it cannot be opened), its cue files resolved too.
  platform::FolderItem ResolveOpenedRowFiles(Opening& o, QStringList& row);
  // The cells the database or the song file gives; true for a song new to the database.
  bool FillOpenedSongCells(Opening& o, QStringList& row, const platform::FolderItem& song);
  void FillOpenedLengths(Opening& o, QStringList& row, const platform::FolderItem& song);
  void StartLengthPrefetch(Opening& o);
  // False when the validity check took the row out again.
  bool AddOpenedRow(Opening& o, const QStringList& row, const platform::FolderItem& song, const QStringList& asRead,
                    bool newSong);
  void RestoreLastKnownRecord(const Opening& o);
  // The file read is now the open playlist: menus, buttons, and the songs
  // and lines not shown named.
  void AdoptOpenedFile(const platform::FolderItem& f, const Opening& o);
  void SelectFirstOpenedSong();
};
