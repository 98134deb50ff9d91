/*
 * Ties each cue file to its playlist cell and turns a cell into the name shown for it. SlotOf
 * looks the file up in the Slots table, and RemovalEmptiesCueList relies on that entry's
 * runningSequence flag.
 */
#include "songinfo/CueFileCells.h"

#include "platform/FileReference.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"

namespace CueFileCells {

const std::array<Slot, 6>& Slots() {
  static const std::array<Slot, 6> table{{
      {CueFile::LightShow, PlaylistRow::LightshowFilename, true},
      {CueFile::MIDISequence, PlaylistRow::MIDIEventsFilename, true},
      {CueFile::HotkeySequence, PlaylistRow::HotkeyEventsFilename, true},
      {CueFile::LightScene, PlaylistRow::LightSceneEnding, false},
      {CueFile::MIDIEvent, PlaylistRow::MIDIEventEnding, false},
      {CueFile::HotkeyEvent, PlaylistRow::HotkeyEventEnding, false},
  }};
  return table;
}

// The enum value is the table index, so the rows of Slots must stay in the order of CueFile.
const Slot& SlotOf(CueFile file) { return Slots()[static_cast<size_t>(file)]; }

QString Label(const QString& cell, bool showPlays) {
  if (showPlays) {
    const QString path = platform::PersistentReferencePath(cell);
    // The name is cut from the path alone, so a file deleted since still shows its name here.
    return path.isEmpty() ? QStringLiteral("None") : platform::FolderItem(path).Name();
  }
  // Direct resolution only: the page must not search or ask for a lost file.
  const platform::FolderItem file = ResolveSavedFileReference(cell, false);
  if (file.IsNull() || !file.Exists() || file.IsFolder()) return QStringLiteral("None");
  return file.Name();
}

bool RemovalEmptiesCueList(CueFile file, bool rowIsLoadedSong) {
  return rowIsLoadedSong && SlotOf(file).runningSequence;
}

}  // namespace CueFileCells
