#pragma once
// The MIDI track tool's work on the bytes of a Standard MIDI File: the rows
// it lists (one per chunk after the header, named by the "MTrk" chunks'
// first track-name meta events) and the copy that leaves the unchecked rows'
// chunks out. It never parses the events inside a track. The bytes come from
// outside, so every read is bounded: a length that leads outside the bytes
// makes the file damaged, and nothing is ever read beyond them.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/FolderItem.h"

namespace MIDITrackTool {

// The most rows the tool lists: a header count above it, or a track name in
// a later "MTrk" chunk, makes the file damaged.
constexpr int kMaxTracks = 512;
// The name of the working copy in the program's private temporary folder.
inline constexpr const char* kWorkingCopyName = "MidiTemp.mid";

// What the list shows of a file.
struct TrackListing {
  // The header's track count, read as a signed 16-bit number.
  int count = 0;
  // One text per row (none when the count is 0 or negative): row r shows the
  // name of the (r + 1)-th "MTrk" chunk, "" when that chunk has no name or
  // there is no such chunk. A name is the bytes after the first FF 03 pair
  // found at any byte position of the chunk's data and its variable-length
  // quantity; a name that would run past its chunk is cut at the chunk's
  // end (the pair may be event data that only looks like a name).
  QStringList rows;
};

// The rows of a file, or nothing when the bytes are damaged: shorter than
// the header, not starting with "MThd", a header length below 6 or past the
// end, a count above 512, a counted chunk or an "MTrk" chunk whose length is
// negative or runs past the end, fewer chunks than the count, or a name in a
// 513th "MTrk" chunk. The chunks start where the header's length field says
// (8 + that length); after the counted ones, bytes that are no whole chunk
// of another type end the walk.
std::optional<TrackListing> ReadTracks(const QByteArray& bytes);

enum class Status { Done, Damaged, NoMemory };

// Bytes built or read, or why not.
struct Block {
  Status status = Status::Damaged;
  QByteArray bytes;
};

// The copy that keeps, of the first keep.size() chunks after the header in
// file order, those whose entry is true: the header chunk's bytes as they
// are, with the count of kept chunks at offset 10, then each kept chunk
// whole. Chunks after those are never copied. Damaged under the rules of
// ReadTracks for the header and those chunks; NoMemory when the copy's block
// cannot be obtained.
Block ReducedCopy(const QByteArray& bytes, const std::vector<bool>& keep);

// The whole file in a block of its length: Damaged when it cannot be opened
// or read (a folder, missing, unreadable), NoMemory when the block cannot be
// obtained.
Block ReadFile(const platform::FolderItem& file);

// "MidiTemp.mid" in the program's private temporary folder; none when that
// folder cannot be made.
platform::FolderItem WorkingCopyFile();
// Writes the working copy anew (an earlier one is replaced once every byte is
// written); false when it cannot be written.
bool WriteWorkingCopy(const platform::FolderItem& file, const QByteArray& bytes);

// Moves `from` to `to`, replacing a file there (the user has agreed to
// that); a rename where the file system allows it, else a copy and the
// removal of `from`. False when `to` is a folder or the move is refused;
// the reason is in platform::LastFileError.
bool MoveFile(const platform::FolderItem& from, const platform::FolderItem& to);
// Copies `from` to `to` byte for byte, replacing a file there. False when
// `to` is a folder or the copy is refused. Copying a file onto itself
// leaves it as it is and succeeds.
bool CopyFile(const platform::FolderItem& from, const platform::FolderItem& to);

// Tests make the blocks unobtainable: the function gets the size of each
// block asked for and returns true to refuse it. Nothing refuses by default
// (a block fails only when the memory is not there).
void SetBlockRefusalForTesting(std::function<bool(qint64 size)> refuse);

}  // namespace MIDITrackTool
