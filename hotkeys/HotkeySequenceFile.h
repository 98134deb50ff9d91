#pragma once
// Hotkey sequence files (".hks"): no header, one line per row, the eight
// fields joined by TAB, every line ended by CR. An empty sequence is an empty
// file.
#include <optional>
#include <vector>

#include "hotkeys/HotkeySequenceRow.h"
#include "platform/FolderItem.h"
#include "platform/TextFileChecks.h"

namespace HotkeySequenceFile {

// What reading a sequence file gave: the outcome and, when it was read, the rows.
struct Reading {
  platform::FileReading outcome = platform::FileReading::CannotOpen;
  std::vector<HotkeySequenceRow> rows;
};

// The rows in file order (never sorted). Lines may end in CR, LF or CRLF;
// a line of fewer than eight fields reads the missing ones as empty, a
// ninth field is dropped, an empty line is a row of empty fields. No rows
// when the file cannot be opened, or when it is no hotkey sequence: it
// holds control characters other than TAB, CR and LF, a line is no hotkey
// line (HotkeySequenceRow::IsFileLine), or no line of a file with text in
// it has a time (a time code or seconds); a line of TABs alone, an empty
// row as Write writes it, is no text.
Reading Load(const platform::FolderItem& file);

// The rows as Load reads them, without asking whether the file is a
// sequence; nothing when it cannot be opened. The program's readers go
// through Load.
std::optional<std::vector<HotkeySequenceRow>> Read(const platform::FolderItem& file);

// Writes the rows, each line ended by CR. The old file stays as it was
// unless every write succeeded (platform::LastFileError tells why not).
bool Write(const platform::FolderItem& file, const std::vector<HotkeySequenceRow>& rows);

}  // namespace HotkeySequenceFile
