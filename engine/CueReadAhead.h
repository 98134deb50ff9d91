#pragma once
// The cue files of a playlist row (light show, MIDI event sequence, hotkey
// sequence) and its lyric file, read and parsed by a worker when the row is
// chosen, so that the song's start (a hand-over during a show, a Play) fills
// its cue lists from memory: the show's thread goes to no disk for them.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <mutex>
#include <condition_variable>
#include <utility>
#include <vector>

#include "engine/ShowCueList.h"
#include "lyrics/LyricLoading.h"
#include "platform/FolderItem.h"
#include "platform/media/BackgroundJobs.h"

// What the reading needs of a row, taken on the window's thread: the cells as
// texts, and the lyric folder's setting as stored (the worker resolves both).
struct CueRowCells {
  QString title;
  QString lightShowReference;
  QString midiEventsReference;
  QString hotkeysReference;
  QString songReference;
  QString fileKind;     // the row's kind ("MIDI" for a MIDI song)
  QString lyricSource;  // the lyric-source cell
  QString lyricsFolderSetting;
};

enum class CueFileOutcome {
  NoFile,        // the row names none
  Read,          // rows holds its cue cells
  Missing,       // the reference leads to no file
  NotOfItsKind,  // it opened, but is no file of its kind
  Unreadable,    // it is there but could not be read
};

struct CueFileRows {
  CueFileOutcome outcome = CueFileOutcome::NoFile;
  platform::FolderItem file;  // the resolved file (none when missing)
  // The cue rows, typed as the show fires them: those of the file's kind.
  std::vector<LightCueRow> lights;
  std::vector<MIDICueRow> midiEvents;
  std::vector<HotkeyCueRow> hotkeys;
};

struct CueReading {
  QString key;
  CueFileRows lightShow;
  CueFileRows midiEvents;
  CueFileRows hotkeys;
  // The song file's name (resolved), for the choice of the lyrics' source.
  QString songFileName;
  // Whether the lyric file is the lyrics' source; when it is, what reading it gave.
  bool fromLyricFile = false;
  LyricLoading::FileLyrics lyrics;
  platform::FolderItem lyricsFolder;
  QString title;
};

// Reads the row's files as the song's loading reads them (a light show of
// any version, its seconds in the cue cells; the MIDI events' cells 0-32;
// the hotkeys' cells up to the window title), each row's numbers read here,
// once. Any thread.
CueReading ReadCues(const QString& key, const CueRowCells& cells);
// The reading of one file of a kind, for a file repaired by the user.
enum class CueFileKind { LightShow, MIDIEvents, Hotkeys };
CueFileRows ReadCueFile(CueFileKind kind, const platform::FolderItem& file);
// The same for the file a row's reference names (Missing when it leads to none).
CueFileRows ReadReferencedCueFile(CueFileKind kind, const QString& reference);

// One row read ahead at a time, by its key (the song and the settings that
// name its files): asking for another row supersedes the one before.
class CueReadAhead {
 public:
  CueReadAhead() = default;
  CueReadAhead(const CueReadAhead&) = delete;
  CueReadAhead& operator=(const CueReadAhead&) = delete;
  ~CueReadAhead();

  // Starts a reading of the row on the worker, of its files as they are
  // now (the row has just been chosen); what was read or is being read for
  // a row before is superseded.
  void Ask(const QString& key, const CueRowCells& cells);
  // The row's reading. Ready: at once. Still being read: waited for. Asked
  // for another row, or a file of it written by the program since it was
  // asked: asked again and waited for.
  CueReading Take(const QString& key, const CueRowCells& cells);
  // Whether the row's reading is there to take without a wait.
  bool Ready(const QString& key) const;
  // The worker, for tests that hold it to see what waits.
  platform::media::BackgroundJobs& Worker() { return worker_; }

 private:
  struct Pending {
    explicit Pending(QString k) : key(std::move(k)) {}
    const QString key;
    std::mutex lock;
    std::condition_variable done;
    bool ready = false;
    CueReading reading;
    std::uint64_t mark = 0;  // the program's file writes before the ask
  };
  // The reading of the pending row, once the worker is done with it.
  static CueReading WaitFor(Pending& pending);
  std::shared_ptr<Pending> pending_;
  // Last: its thread ends, with what it still runs, before the rest goes.
  platform::media::BackgroundJobs worker_;
};
