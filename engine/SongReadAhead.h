#pragma once
// A song made ready to follow while a show plays, on the media layer's
// worker: its file found, a MIDI song parsed and its copy with the row's
// settings written, then its movie opened (platform::media::MovieOpening).
// The show's thread asks with the row's cells and adopts what the worker
// found; it goes to the disk for none of it.
#include <QString>
#include <memory>
#include <optional>

#include "midi/MIDIPlayer.h"
#include "platform/FileWrites.h"
#include "platform/FolderItem.h"

namespace SongReadAhead {

struct Request {
  QString reference;        // the row's song file cell
  bool midi = false;        // the referenced file's name is a MIDI song's
  QString channelVolumes;   // the row's MIDI channel volumes
  bool writeCopy = false;   // the media layer plays a copy with the row's settings
  bool takeWrittenCopy = false;  // no parse: the copy written before is played when there
  QString copyName;         // the copy's name part (ShowRowCells::CopyNameOf)
  MIDIPlayer::MIDIRowSettings settings;
};

// What the worker found; read once the opening is Ready.
struct Result {
  platform::FolderItem file;                  // the song's own file; none when it is missing
  std::optional<MIDIPlayer::RowParse> parse;  // a MIDI song's parse, for the owner to adopt
  platform::FolderItem played;                // what the movie is opened from
  platform::FilesAsRead asRead;               // the song's own file as it was then
};

// On the worker: fills `result` and gives the path to open ("" for none).
// Touches no module state the show's thread reads.
QString Prepare(const Request& request, Result& result);

// Whether a song file of this name is a MIDI song (by its ending, else by
// the registered file types); no disk.
bool IsMIDISongName(const platform::FolderItem& file);

}  // namespace SongReadAhead
