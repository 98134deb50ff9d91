#pragma once
// MIDI event sequence files (".mds"): no header, one line per row, fields
// 0-33 of a MIDISequenceRow joined by TAB, every line ended by CR. An empty
// sequence is an empty file. Readers take CR, LF and CRLF.
//
// MIDISequenceDocument is the sequence the MIDI events editor edits: its
// rows (timeline::TimelineRows of the MIDI events schema, fields 0-34 of a
// row, the marker id in 34) and the state that ties it to a file.
#include <functional>
#include <optional>
#include <vector>

#include "midievents/MIDISequenceRow.h"
#include "platform/FileErrors.h"
#include "platform/FolderItem.h"
#include "platform/TextFileChecks.h"
#include "timeline/SequenceDocument.h"

namespace timeline {
class TimelineRows;
struct Edit;
}  // namespace timeline

namespace MIDISequenceFile {

QString Extension();  // ".mds"

// What reading a sequence file gave: the outcome and, when it was read, the rows.
struct Reading {
  platform::FileReading outcome = platform::FileReading::CannotOpen;
  std::vector<MIDISequenceRow> rows;
};

// The rows in file order (never sorted); see MIDISequenceRow::FromFileLine.
// An empty line is a row of empty fields. No rows when the file is none or
// cannot be opened, or when it is no MIDI event sequence: it holds control
// characters other than TAB, CR and LF, a line is no event line
// (MIDISequenceRow::IsFileLine), or no line of a file with text in it has
// a time (a time code or seconds); a line of TABs alone, an empty row as
// Write writes it, is no text.
Reading Load(const platform::FolderItem& file);

// The rows as Load reads them, without asking whether the file is a
// sequence; nothing when it cannot be opened. The program's readers go
// through Load.
std::optional<std::vector<MIDISequenceRow>> Read(const platform::FolderItem& file);

// Writes the rows (fields 0-33), each line ended by CR. The old file stays
// as it was unless every write succeeded (platform::LastFileError tells why not).
bool Write(const platform::FolderItem& file, const std::vector<MIDISequenceRow>& rows);

}  // namespace MIDISequenceFile

// Its rows are read as MIDISequenceRows and saved through the shared
// SaveToOwnFile and SaveToFile.
class MIDISequenceDocument : public timeline::RowFormDocument<MIDISequenceRow, &MIDISequenceFile::Write> {
 public:
  // `rows` are the editor's rows (of the MIDI events schema); they must
  // outlive the document.
  explicit MIDISequenceDocument(timeline::TimelineRows& rows, timeline::DocumentHost* host = nullptr);

  // --- document state (kept up by the shared saves and opens) -------------
  platform::FolderItem CurrentlyOpenedMIDI;  // last opened or saved with a dialog
  bool MIDIEventFileExists = false;          // Save writes to CurrentlyOpenedMIDI

  // Replaces the rows by the file's (fields 0-33), each with a new marker in
  // file order (the file's row i gets marker i, field 34), the rows then in
  // their order, none selected. The whole file is read first: no file,
  // one that cannot be read, or one that is no sequence
  // (MIDISequenceFile::Load) gives false and changes nothing (rows,
  // markers, file and state stay as they were). Does not touch
  // WindowNeedsSaving. Afterwards Save is disabled and Save As enabled.
  bool LoadMIDISequence(const platform::FolderItem& file);

  // File > New: no rows and no file tied (CurrentlyOpenedMIDI is kept, but
  // the next Save asks for a name). Does not touch WindowNeedsSaving.
  void NewSequence() { ShowEmptied(); }

  // The File commands' read and New: LoadMIDISequence and NewSequence.
  bool ReadFile(const platform::FolderItem& file) override { return LoadMIDISequence(file); }
  void Clear() override { NewSequence(); }
};
