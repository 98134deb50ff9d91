#pragma once
// The cue files and lyric file of the playlist's rows as a show takes them:
// read ahead by a worker when a row is chosen (CueReadAhead), taken at its
// song's start, the ending cues of the rows taken kept for their stops, the
// song's record put into the record values (a reading behind the file
// followed by a later one), and what a Play took in its load until its song
// sounds. Also what filling a cue list from a reading tells of its file.
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

#include "engine/CueReadAhead.h"

class LightSender;

namespace platform {
class Mailbox;
}  // namespace platform

// What the filling of a cue list from one file's reading does: whether the
// list takes its rows, and how its failure is told.
struct CueListFill {
  enum class Tell { Nothing, StageNotice, Alert, AlertAndWait };
  bool assign = false;
  Tell tell = Tell::Nothing;
  bool earlierReadingPlays = false;  // told: the file's earlier reading plays
  bool linesLeftOut = false;         // told: lines of it were left out, the rest plays
  bool operator==(const CueListFill&) const = default;
};
// During a show (`showRunning`) nothing waits: the stage notice tells it.
CueListFill FillOf(const CueFileRows& rows, bool showRunning);
// The failure's first line for a file of `kind` of the song titled `title`.
QString CueFileFailure(const QString& title, CueFileKind kind);

// What attaching a chosen cue file to a row comes to, by how its reading
// went. The choice is named in the row before the file is opened: one that
// could not be opened stays named (and is told), one opened but not
// readable is forgotten again (and told). Only for the loaded song
// (`rowIsLoadedSong`) does its list take the rows and do the menus follow;
// another row's file is only read to learn whether it can be.
enum class AttachReading { Read, CannotOpen, Failed };
struct CueAttach {
  bool keepsReference = true;       // the row goes on naming the file
  bool assignsRows = false;         // the loaded song's list takes the rows read
  bool emptiesList = false;         // the loaded song's list is left empty
  // The add and delete menu states: true as attached, false as not; none:
  // as they were.
  std::optional<bool> menusAttached;
  bool keepsRowChange = false;      // the row's change is made to last
  bool tellsUnreadable = false;     // the user is told it could not be read
  bool operator==(const CueAttach&) const = default;
};
CueAttach AttachOf(AttachReading reading, bool rowIsLoadedSong);

// A row's cue files that are gone as stored, while no show runs (the show
// does not wait for a question; during one nothing is done): each is
// looked for under the song's title, else the user picks one; the file
// found is named in the row and read in its place. With none the user is
// told, and no cues of it play, with nothing more to tell.
class CueFileRepairHost {
 public:
  virtual platform::FolderItem FoundUnderTitle(CueFileKind kind) = 0;
  virtual platform::FolderItem PickedByUser(CueFileKind kind) = 0;
  virtual void NameInRow(CueFileKind kind, const platform::FolderItem& file) = 0;
  virtual void TellNoneFound(CueFileKind kind) = 0;

 protected:
  ~CueFileRepairHost() = default;
};
void RepairGoneCueFiles(CueReading& cues, bool showRunning, CueFileRepairHost& host);

class ShowCueFiles {
 public:
  // The playlist's rows as the window has them.
  struct Rows {
    std::function<int()> count;
    std::function<CueRowCells(int row)> cellsOf;
    // What a row's reading is known by: its song and settings, and its
    // title, which names its lyric files.
    std::function<QString(int row)> keyOf;
  };
  // The awaited records are put in on the thread of `home`.
  explicit ShowCueFiles(QObject* home);
  ~ShowCueFiles();
  ShowCueFiles(const ShowCueFiles&) = delete;
  ShowCueFiles& operator=(const ShowCueFiles&) = delete;
  void SetRows(Rows rows) { rows_ = std::move(rows); }

  // A row out of the playlist's range reads as none and asks for nothing.
  void AskCuesOf(int row);
  // The row's reading: at once when it was read ahead, else waited for; its
  // files seen as `look` says.
  CueReading TakeCuesOf(int row, ReadAheadLook look = ReadAheadLook::Now);
  // Whether a file of the loaded row changed since its lists were filled.
  bool LoadedCuesChanged(int row);
  // The row's ending cues as its song's start took them; nothing when not taken.
  std::optional<EndingCues> TakenEndingCuesOf(int row) const;
  // The ending cues of `row` (the playing row; none below 0) sent when its
  // song stops: light scene, MIDI event, hotkey, in that order. Read with
  // the song's other cue files and taken at its start, so a stop goes to no
  // disk: without such a reading a show's stop sends none of them (the scene
  // still cuts the running fades short); with no show running the files
  // are read now.
  void SendEndingCuesOf(int row, bool showRunning, LightSender& lights);
  // The row's record, as its reading brought it, into the record values; one
  // that reading could not give as it is now follows from the worker, unless
  // a later song's record is taken first. Whether one is awaited.
  bool TakeSongRecord(int row, const DatabaseModule::RecordReading& record);

  // What a Play took in its load, filled once the player has started.
  CueReading PlayCues;
  // The song database's record of the song a Play loads, taken once it sounds.
  std::optional<DatabaseModule::RecordReading> PlayRecord;

 private:
  bool InRange(int row) const;
  Rows rows_;
  // Which TakeSongRecord an awaited record is for: a later song's start
  // supersedes it.
  quint64 recordsTaken_ = 0;
  // Closed by the destructor: a record the worker delivers later is dropped.
  std::shared_ptr<platform::Mailbox> mailbox_;

 public:
  // Last: its worker ends before the rest goes.
  CueReadAhead Ahead;
};
