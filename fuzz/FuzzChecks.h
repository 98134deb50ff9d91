#pragma once
// The readers' promises, checked on any input. Each check feeds the bytes to
// one reader and returns "" when everything its header promises held, else
// what broke. The fuzz programs call them on generated inputs; the test suite
// replays the inputs that once broke a reader through the same checks.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzchecks {

using Check = QString (*)(const uint8_t* data, size_t size);

struct Target {
  const char* name;  // also the corpus folder's name
  Check check;
};

// Every target, in a fixed order.
const std::vector<Target>& Targets();
// The check of that name; nullptr when there is none.
Check CheckNamed(const QString& name);

// Once per process, before the first check: a Qt core application, a private
// home folder (the preferences and the temporary files of the checks go
// there) and the media decoders' log kept quiet.
void PrepareProcess();
// Before each input: every module's state back to start.
void PrepareInput();

// A scratch file for readers that only take files; its name ends with `suffix`.
QString WriteScratchFile(const QString& suffix, const uint8_t* data, size_t size);

// The checks, one per reader.
QString CheckStandardMIDIFile(const uint8_t* data, size_t size);
QString CheckMP3Tags(const uint8_t* data, size_t size);
QString CheckMediaFacts(const uint8_t* data, size_t size);
QString CheckMediaOpen(const uint8_t* data, size_t size);
QString CheckPlaylist(const uint8_t* data, size_t size);
QString CheckSavedReference(const uint8_t* data, size_t size);
QString CheckTextDecoding(const uint8_t* data, size_t size);
QString CheckBinaryStream(const uint8_t* data, size_t size);
QString CheckNumberText(const uint8_t* data, size_t size);
QString CheckPreferences(const uint8_t* data, size_t size);
QString CheckEventFiles(const uint8_t* data, size_t size);
QString CheckLightShowFile(const uint8_t* data, size_t size);
QString CheckSceneFile(const uint8_t* data, size_t size);
QString CheckChaseFile(const uint8_t* data, size_t size);
QString CheckDeviceFile(const uint8_t* data, size_t size);
QString CheckConfigFile(const uint8_t* data, size_t size);
QString CheckHotkeyText(const uint8_t* data, size_t size);
QString CheckHotkeyEventFile(const uint8_t* data, size_t size);
QString CheckHotkeySequenceFile(const uint8_t* data, size_t size);
QString CheckMIDIEventFile(const uint8_t* data, size_t size);
QString CheckMIDISequenceFile(const uint8_t* data, size_t size);
QString CheckMIDITracks(const uint8_t* data, size_t size);
QString CheckRtf(const uint8_t* data, size_t size);
QString CheckRtfPaste(const uint8_t* data, size_t size);
QString CheckMIDIRow(const uint8_t* data, size_t size);
QString CheckLrc(const uint8_t* data, size_t size);
QString CheckLyricFile(const uint8_t* data, size_t size);
QString CheckMIDILyrics(const uint8_t* data, size_t size);
QString CheckVersionDescription(const uint8_t* data, size_t size);
QString CheckUpdateArchive(const uint8_t* data, size_t size);
QString CheckPedalBytes(const uint8_t* data, size_t size);
QString CheckButtonGrid(const uint8_t* data, size_t size);
QString CheckPreferencesPages(const uint8_t* data, size_t size);
QString CheckSongDatabase(const uint8_t* data, size_t size);

}  // namespace fuzzchecks
