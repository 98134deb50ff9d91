/*
 * Keeps the table that pairs target names with their check functions, and sets up the surroundings
 * those checks run in. A check is looked up by name; input that has to be read from disk first
 * goes through a scratch file. Setting up the process and resetting the module state are separate
 * steps, so the reset can be repeated without building the application again.
 */
#include "fuzz/FuzzChecks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" {
#include <libavutil/log.h>
}

#include "midi/MidiSongReader.h"
#include "platform/ModuleState.h"

namespace fuzzchecks {

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"smf", CheckStandardMIDIFile},
      {"mp3tags", CheckMP3Tags},
      {"mediafacts", CheckMediaFacts},
      {"media", CheckMediaOpen},
      {"playlist", CheckPlaylist},
      {"savedref", CheckSavedReference},
      {"text", CheckTextDecoding},
      {"binarystream", CheckBinaryStream},
      {"numbertext", CheckNumberText},
      {"prefs", CheckPreferences},
      {"eventfiles", CheckEventFiles},
      {"lightshow", CheckLightShowFile},
      {"scene", CheckSceneFile},
      {"chase", CheckChaseFile},
      {"device", CheckDeviceFile},
      {"lightconfig", CheckConfigFile},
      {"hotkeytext", CheckHotkeyText},
      {"hotkeyevent", CheckHotkeyEventFile},
      {"hotkeysequence", CheckHotkeySequenceFile},
      {"midievent", CheckMIDIEventFile},
      {"midisequence", CheckMIDISequenceFile},
      {"miditracks", CheckMIDITracks},
      {"rtf", CheckRtf},
      {"rtfpaste", CheckRtfPaste},
      {"midirow", CheckMIDIRow},
      {"lrc", CheckLrc},
      {"lyricfile", CheckLyricFile},
      {"midilyrics", CheckMIDILyrics},
      {"versiondesc", CheckVersionDescription},
      {"updatezip", CheckUpdateArchive},
      {"pedal", CheckPedalBytes},
      {"buttongrid", CheckButtonGrid},
      {"prefspages", CheckPreferencesPages},
      {"songdb", CheckSongDatabase},
  };
  return targets;
}

// The match is exact and case-sensitive: "smf" gives CheckStandardMIDIFile, "SMF" gives null, so
// test the result before calling it.
Check CheckNamed(const QString& name) {
  for (const Target& t : Targets()) {
    if (name == QLatin1String(t.name)) return t.check;
  }
  return nullptr;
}

namespace {
QString& ScratchFolder() {
  static QString folder;
  return folder;
}
}  // namespace

void PrepareProcess() {
  // An application that already exists keeps its own environment, and the scratch folder then lies
  // under that home.
  if (QCoreApplication::instance() == nullptr) {
    // A fuzz program: no display, a home of its own that goes with the process.
    static QTemporaryDir home;
    // These must be set before the QApplication is built, which picks its display platform then,
    // and before QDir::home() is read below.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication refers to argc and argv for as long as it lives, so they must outlast this
    // call.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the process
  }
  // MIDI songs open the way the program opens them.
  MIDIPlayer::InstallMidiSongReader();
  // The decoders would print a line for every damaged input.
  av_log_set_level(AV_LOG_QUIET);
  ScratchFolder() = QDir::home().filePath(QStringLiteral("fuzz-scratch"));
  QDir().mkpath(ScratchFolder());
}

void PrepareInput() { platform::ResetAllModules(); }

QString WriteScratchFile(const QString& suffix, const uint8_t* data, size_t size) {
  // An empty folder name means the process has not been prepared yet.
  if (ScratchFolder().isEmpty()) PrepareProcess();
  // Inputs with the same suffix share one file, so each write replaces the last.
  const QString path = ScratchFolder() + QStringLiteral("/input") + suffix;
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  return path;
}

}  // namespace fuzzchecks
