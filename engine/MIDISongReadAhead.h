#pragma once
// The MIDI songs that the program's own MIDI song player sends to the MIDI
// song destination, found and parsed by a worker when their rows are chosen,
// so that a song's start (a Play, a hand-over, the song player's own chain)
// takes its parse from memory: the show's thread goes to no disk for it.
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/ReadAheadLooks.h"
#include "midi/MIDIPlayer.h"
#include "platform/FileWrites.h"
#include "platform/FolderItem.h"
#include "platform/WorkQueue.h"

class MIDISongReadAhead {
 public:
  // What the reading needs of a row, taken on the window's thread.
  struct Cells {
    QString reference;       // the row's song file cell
    QString channelVolumes;  // the row's MIDI channel volumes
    bool operator==(const Cells&) const = default;
  };
  // What the worker found of a row's song.
  struct Song {
    platform::FolderItem file;  // the song's file; none when the reference leads to none
    // The file is a MIDI song's (by its name); then `parse` is its reading,
    // for the module to adopt on the thread that owns it.
    bool midi = false;
    MIDIPlayer::RowParse parse;
  };

  MIDISongReadAhead() = default;
  MIDISongReadAhead(const MIDISongReadAhead&) = delete;
  MIDISongReadAhead& operator=(const MIDISongReadAhead&) = delete;

  // Starts a reading of the row on the worker; a row kept already is looked
  // at again there (chosen again, its file may have changed since). The two
  // rows asked for last are kept (the song that plays and the one chosen to
  // follow); an older one is let go, and its reading, when it has not
  // started yet, is dropped unread.
  void Ask(const Cells& cells);
  // Whether the row's reading is there to take without a wait for a parse.
  bool Ready(const Cells& cells) const;
  // Whether the row's file was found, as its reading said; nothing when
  // it has not been read yet. Never waits.
  std::optional<bool> Found(const Cells& cells) const;
  // The row's song, its file seen as `look` says (ReadAheadLooks.h); a row
  // not asked for is asked. The caller's thread goes to no disk.
  Song Take(const Cells& cells, ReadAheadLook look = ReadAheadLook::Now);
  // While a show plays, once a look is due: the worker looks at the rows
  // kept (the song that plays and the one to follow) and reads again what
  // changed, so that their next Take finds it read. Never waits.
  void LookAgainSoon();
  // The worker, for tests that hold it to see what waits.
  platform::WorkQueue& Worker() { return worker_; }

 private:
  struct Entry {
    explicit Entry(Cells c) : cells(std::move(c)) {}
    const Cells cells;
    mutable std::mutex lock;
    std::condition_variable done;
    std::uint64_t asked = 0;     // the reading and each look after it
    std::uint64_t answered = 0;  // the last of them the worker has done
    bool read = false;
    Song song;
    // Written by the worker only: the file as it was when it was read.
    platform::FilesAsRead asRead;
  };
  std::shared_ptr<Entry> Find(const Cells& cells) const;
  // Posts a reading (or a look, once read) of the entry to the worker.
  void Post(const std::shared_ptr<Entry>& entry);
  // On the worker.
  static void Read(Entry& entry);
  static void LookAgain(Entry& entry);
  // The entry's song as a caller gets it.
  static Song Handed(const Entry& entry);
  void Keep(std::shared_ptr<Entry> entry);

  std::vector<std::shared_ptr<Entry>> kept_;  // newest first; window's thread only
  // The show's looks: one due drops the one before it still waiting unrun.
  const platform::WorkQueue::Key looks_ = platform::WorkQueue::NewKey();
  // Last: its thread ends, with what it still runs, before the rest goes.
  platform::WorkQueue worker_{platform::WorkQueue::Options{"quorvane-midi", false}};
};
