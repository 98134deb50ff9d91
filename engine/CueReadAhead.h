#pragma once
// The cue files of a playlist row (light show, MIDI event sequence, hotkey
// sequence) and its lyric file, read and parsed by a worker when the row is
// chosen, so that the song's start (a hand-over during a show, a Play) fills
// its cue lists from memory: the show's thread goes to no disk for them.
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <condition_variable>
#include <utility>
#include <vector>

#include "engine/CueSenders.h"
#include "engine/ReadAheadLooks.h"
#include "engine/ShowCueList.h"
#include "lyrics/LyricLoading.h"
#include "platform/FileWrites.h"
#include "platform/FolderItem.h"
#include "platform/WorkQueue.h"
#include "playlist/DatabaseModule.h"

// What the reading needs of a row, taken on the window's thread: the cells as
// texts, and the lyric folder's setting as stored (the worker resolves both).
struct CueRowCells {
  QString title;
  QString lightShowReference;
  QString midiEventsReference;
  QString hotkeysReference;
  // The single cues sent when the song stops.
  QString lightSceneEndingReference;
  QString midiEventEndingReference;
  QString hotkeyEventEndingReference;
  QString songReference;
  QString fileKind;     // the row's kind ("MIDI" for a MIDI song)
  QString lyricSource;  // the lyric-source cell
  QString lyricsFolderSetting;
  // The folder the song database keys its songs by, as the window has it.
  platform::FolderItem audioFolder;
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
  // Read once, then damaged before its song started: the rows are of that
  // earlier reading (outcome Read), and the window tells that it could not
  // be read again.
  bool fromEarlierReading = false;
  // Lines of a light show that are no event line, left out of the rows
  // (numbered from 1): the rest plays, and the window tells which.
  std::vector<int> linesLeftOut;
};

// The three cues sent once when the row's song stops, read as their senders
// take them. A cue that is missing or cannot be read is none: at the stop
// it does not fire (the scene still cuts the running fades short).
struct EndingCues {
  platform::FolderItem sceneFile, midiEventFile, hotkeyFile;  // as resolved (none when missing)
  std::optional<CueSenders::SceneCue> scene;
  std::optional<QStringList> midiEventLines;  // lines 1-30; their destinations are looked up when sent
  std::optional<CueSenders::HotkeyCue> hotkey;
};

// The row's ending cue files, read now (any thread).
EndingCues ReadEndingCues(const CueRowCells& cells);

struct CueReading {
  QString key;
  CueFileRows lightShow;
  CueFileRows midiEvents;
  CueFileRows hotkeys;
  EndingCues ending;
  // The song file's name (resolved), for the choice of the lyrics' source.
  QString songFileName;
  // The song file as the song's loading resolves it (none when missing),
  // and whether it is a MIDI song: the load goes to no disk for them.
  platform::FolderItem songFile;
  bool songIsMIDI = false;
  // Whether the lyric file is the lyrics' source; when it is, what reading it gave.
  bool fromLyricFile = false;
  LyricLoading::FileLyrics lyrics;
  platform::FolderItem lyricsFolder;
  QString title;
  // The lyric file read once, then damaged: `lyrics.rows` are of the earlier
  // reading, its unreadable lists say what failed now.
  bool lyricsFromEarlierReading = false;
  // The song's record in the song database, looked up without waiting for
  // another program's lock (busy then: AwaitRecord reads it later).
  DatabaseModule::RecordReading record;
};

// Reads the row's files as the song's loading reads them (a light show of
// any version, its seconds in the cue cells; the MIDI events' cells 0-32;
// the hotkeys' cells up to the window title), each row's numbers read here,
// once. Any thread. `superseded`, when given, is asked between the files and
// inside the light show's: once it says so, the reading stops there (its
// result is of no use).
CueReading ReadCues(const QString& key, const CueRowCells& cells, const std::function<bool()>& superseded = {});
// The reading of one file of a kind, for a file repaired by the user.
enum class CueFileKind { LightShow, MIDIEvents, Hotkeys };
// `superseded` as ReadCues': a light show's reading stops part-way once it
// says so (its result is then of no use).
CueFileRows ReadCueFile(CueFileKind kind, const platform::FolderItem& file,
                        const std::function<bool()>& superseded = {});
// The same for the file a row's reference names (Missing when it leads to none).
CueFileRows ReadReferencedCueFile(CueFileKind kind, const QString& reference,
                                  const std::function<bool()>& superseded = {});

// What the notice of a cue or lyric file that cannot be read says below its
// first line; with an earlier reading that plays in its place, that too.
QString CueFileNoticeReason(bool earlierReadingPlays);

// One row read ahead at a time, by its key (the song and the settings that
// name its files): the latest ask wins. An ask that a newer one replaces is
// dropped before its worker starts it, or stops at its next file, so
// that a Take after many quick selections waits for the one reading it needs.
class CueReadAhead {
 public:
  CueReadAhead() = default;
  CueReadAhead(const CueReadAhead&) = delete;
  CueReadAhead& operator=(const CueReadAhead&) = delete;
  ~CueReadAhead();

  // Starts a reading of the row on the worker, of its files as they are
  // now (the row has just been chosen); what was read or is being read for
  // a row before is superseded. The row asked for already: the worker looks
  // whether its files changed since, and reads them again if so.
  void Ask(const QString& key, const CueRowCells& cells);
  // The row's reading, its files seen as `look` says (ReadAheadLooks.h):
  // as they are now, the worker looking at them first (the program's own
  // writes since the reading, and a stat of each: another program's change)
  // and reading them again when one changed; or as the show's last look
  // found them. A file read before that cannot be read now keeps its earlier
  // reading, marked so. Asked for another row: asked and waited for. The
  // window's thread goes to no disk itself.
  CueReading Take(const QString& key, const CueRowCells& cells, ReadAheadLook look = ReadAheadLook::Now);
  // While a show plays, once a look is due: the worker looks at the row's
  // files and reads again what changed, so that its next Take finds it
  // read. Never waits.
  void LookAgainSoon();
  // Whether the row's files changed since its last Take (the loaded song's
  // lists came from it): the worker looks, the window's thread waits for it.
  bool ChangedSinceTaken(const QString& key);
  // Whether the row's reading is there to take without a wait.
  bool Ready(const QString& key) const;
  // The ending cues of a row with these ending cells, as a recent Take (its
  // song's start) read them, from memory: nothing when no reading of them
  // was taken lately. Never waits.
  std::optional<EndingCues> TakenEndingCues(const CueRowCells& cells) const;
  // The song's record of a row whose reading (Take) could not give it as it
  // is now (`behind`: another program held the song database, or writes of
  // it were still handed to the song writer): looked up again on the worker,
  // without waiting for a lock, until it can be read; then `deliver` is
  // called, on the worker. While writes of the record are with the writer it
  // is not read again (the reading would be as far behind). A newer
  // AwaitRecord or ForgetAwaitedRecord drops the look.
  void AwaitRecord(const CueRowCells& cells, const DatabaseModule::RecordReading& behind,
                   std::function<void(const DatabaseModule::RecordReading&)> deliver);
  void ForgetAwaitedRecord();
  // The worker, for tests that hold it to see what waits.
  platform::WorkQueue& Worker() { return worker_; }

 private:
  struct Pending {
    Pending(QString k, CueRowCells c, std::uint64_t g) : key(std::move(k)), cells(std::move(c)), generation(g) {}
    const QString key;
    const CueRowCells cells;
    const std::uint64_t generation;  // of its ask
    mutable std::mutex lock;
    std::condition_variable done;
    bool ready = false;
    CueReading reading;
    // Written by the worker only: each file it read (or looked for) as it
    // was when it was read.
    platform::FilesAsRead asRead;
    // What the disk said of the song database when the record was read.
    platform::FileStamp databaseStamp;
    std::uint64_t readings = 0;     // how many times it was read
    std::uint64_t readingTaken = 0;  // which of them the last Take gave
    std::uint64_t looksAsked = 0, looksDone = 0;
  };
  // Whether `pending` is the reading of the row with this key and cells.
  static bool SameRow(const Pending& pending, const QString& key, const CueRowCells& cells);
  // Reads the row into `pending` on the worker, unless superseded.
  static void Read(Pending& pending, const std::function<bool()>& superseded);
  // On the worker: looks up the row's record (and stamps the file it is in).
  static void ReadRecord(Pending& pending);
  // On the worker: reads the row again when a file of it changed, unless superseded.
  static void LookAgain(Pending& pending, const std::function<bool()>& superseded);
  // Has the worker look at the pending row's files, and waits for it.
  void LookAndWait(const std::shared_ptr<Pending>& pending);
  std::shared_ptr<Pending> pending_;
  // The ending cues of the last rows taken, newest first: the playing
  // song's and the one before. Window's thread only.
  struct TakenEnding {
    CueRowCells cells;
    EndingCues cues;
  };
  std::vector<TakenEnding> taken_;
  std::shared_ptr<std::atomic<std::uint64_t>> latest_ = std::make_shared<std::atomic<std::uint64_t>>(0);
  // The asks' key: a newer ask drops the ones still waiting unrun.
  const platform::WorkQueue::Key asks_ = platform::WorkQueue::NewKey();
  // The show's looks: one due drops the one before it still waiting unrun.
  const platform::WorkQueue::Key looks_ = platform::WorkQueue::NewKey();
  // The awaited record's: a newer await drops the looks of the one before.
  const platform::WorkQueue::Key records_ = platform::WorkQueue::NewKey();
  // Last: its thread ends, with what it still runs, before the rest goes.
  platform::WorkQueue worker_{platform::WorkQueue::Options{"quorvane-cues", false}};
};
