/*
 * Gives a cue cell that no longer resolves a replacement found from the row's title and the cell's
 * kind, or empties it.
 */
#include "playlist/EventFileValidation.h"

#include "app/GlobalState.h"
#include "platform/CellTable.h"
#include "playlist/DatabaseModule.h"

namespace {

constexpr int kTitleColumn = 2;

}  // namespace

void ValidateEventFiles(platform::CellTable& playlist, int row, const FileRepairContext& context,
                        const std::function<void(int row)>& store) {
  if (row < 0 || row >= playlist.ListCount()) return;
  struct Cell {
    int column;
    const QString* tag;
  };
  static const Cell cells[] = {{7, &FileKindTag::Light}, {10, &FileKindTag::MIDI}, {11, &FileKindTag::HKey}};

  for (const Cell& cell : cells) {
    const QString text = playlist.Cell(row, cell.column);
    if (text.isEmpty()) continue;
    // A file that resolves keeps its text, a plain path included.
    if (ResolveSavedFileReference(text, true)) continue;
    const QString title = playlist.Cell(row, kTitleColumn);
    platform::FolderItem file = SubstituteFile(title, *cell.tag, context);
    // The second finder runs only when the first returns no file. If both return none the cell is
    // emptied, and a later call skips it.
    if (file.IsNull()) file = GetManualReplacementFile(*cell.tag, title, context);
    playlist.SetCell(row, cell.column, file.IsNull() ? QString() : MakeSavedFileReference(file));
    // Runs after SetCell, once per changed cell, so two repairs store the row twice.
    if (store) store(row);
  }
}
