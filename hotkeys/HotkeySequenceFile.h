#pragma once
// Hotkey sequence files (".hks"): no header, one line per row, the eight
// fields joined by TAB, every line ended by CR. An empty sequence is an empty
// file.
#include <optional>
#include <vector>

#include "hotkeys/HotkeySequenceRow.h"
#include "platform/FolderItem.h"

namespace HotkeySequenceFile {

// The rows in file order (never sorted). Lines may end in CR, LF or CRLF;
// a line of fewer than eight fields reads the missing ones as empty, a
// ninth field is dropped, an empty line is a row of empty fields. Nothing
// when the file cannot be read.
std::optional<std::vector<HotkeySequenceRow>> Read(const platform::FolderItem& file);

// Writes the rows, each line ended by CR. The old file stays as it was
// unless every write succeeded (platform::LastFileError tells why not).
bool Write(const platform::FolderItem& file, const std::vector<HotkeySequenceRow>& rows);

}  // namespace HotkeySequenceFile
