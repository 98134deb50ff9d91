/*
 * Answers which named type a file has, whether it fits a list of names and which dialog filters
 * those names give, all from one constant table. The first query copies the table into a registry
 * and, beside it, a list of split lower-case extensions; the two share positions, so an index
 * found in one is valid in the other. PositionsNamed resolves names to such positions, and the
 * matching functions then compare the file's extension with the prepared lists. The file's content
 * plays no part.
 */
#include "app/FileTypes.h"

#include <algorithm>
#include <mutex>

#include "platform/FolderItem.h"

namespace FileTypes {

// Makes one constant per row; it is a macro because QStringLiteral needs real string literals. The
// extern declarations in the header give the constants external linkage, which a const at
// namespace scope would otherwise not have.
#define QUORVANE_FILE_TYPE(property, name, extensions, type, creator) \
  const FileType property{QStringLiteral(name), QStringLiteral(extensions), QStringLiteral(type), QStringLiteral(creator)};

// The order of these rows does not affect the queries; the order in All() does. A new type needs a
// row here, an extern declaration and a place in All(), or no query will see it.
QUORVANE_FILE_TYPE(pUntitledType, "", ".moov;.mov;.qt", "MooV", "TVOD")
QUORVANE_FILE_TYPE(pAudioXMp3, "audio/x-mp3", ".mp3;.swa", "MPG3", "????")
QUORVANE_FILE_TYPE(pLightshow, "Lightshow", ".lsh", "lshw", "MRDQ")
QUORVANE_FILE_TYPE(pPlaylist, "Playlist", ".pls", "plst", "MRDQ")
QUORVANE_FILE_TYPE(pDevice, "Device", ".dmx", "dmxd", "MRDQ")
QUORVANE_FILE_TYPE(pConfigurationFile, "ConfigurationFile", ".cfg", "cnfg", "MRDQ")
QUORVANE_FILE_TYPE(pSceneFile, "SceneFile", ".scn", "scen", "MRDQ")
QUORVANE_FILE_TYPE(pAudioMidi, "audio/midi", ".mid;.midi;.smf;.kar", "????", "????")
QUORVANE_FILE_TYPE(pLyrics, "Lyrics", ".ly4", "lyr4", "MRDQ")
QUORVANE_FILE_TYPE(pPreferences, "Preferences", ".prf", "Pref", "MRDQ")
QUORVANE_FILE_TYPE(pAudioMid, "audio/mid", ".mid;.midi;.smf;.kar", "Midi", "TVOD")
QUORVANE_FILE_TYPE(pAudioWav, "audio/wav", ".wav;.bwf", ".WAV", "TVOD")
QUORVANE_FILE_TYPE(pAudioAiff, "audio/aiff", ".aiff;.aif;.aifc;.cdda", "AIFF", "TVOD")
QUORVANE_FILE_TYPE(pAudioFile, "Audio File",
                   ".aiff;.mp3;.mid;.midi;.aif;.aiff;.smf;.kar;.bwf;.aifc;.cdda;.swa;.mpeg;.mp4;.mpg4;.ul;.au;.snd;"
                   ".ulw;.moov;.mov;.qt;.afi;.vfw;.cda;.wav",
                   "????", "TVOD")
QUORVANE_FILE_TYPE(pAudioXMpeg, "audio/x-mpeg", ".mpeg;.mpg;.m1s;.m1a;.mp2;.mpm;.mpa;.mp3;.swa", "MPEG", "TVOD")
QUORVANE_FILE_TYPE(pAudioMp4, "audio/mp4", ".mp4;.mpg4", "mpg4", "TVOD")
QUORVANE_FILE_TYPE(pVideoXMpeg, "video/x-mpeg", ".mpeg;.mpg;.m1s;.m1v;.m1a;.m75;.m15;.mp2;.mpm;.mpv;.mpa", "MPEG",
                   "TVOD")
QUORVANE_FILE_TYPE(pVideoXMsvideo, "video/x-msvideo", ".avi;.vfw", "VfW ", "TVOD")
QUORVANE_FILE_TYPE(pCDAudio, "CDAudio", ".aiff", "AIFC", "hook")
QUORVANE_FILE_TYPE(pApplication, "Application", ".app;.exe", "APPL", "????")
QUORVANE_FILE_TYPE(pMIDIEvent, "MIDIEvent", ".mev", "MIDI", "MRDQ")
QUORVANE_FILE_TYPE(pMIDISequence, "MIDISequence", ".mds", "MIDS", "MRDQ")
QUORVANE_FILE_TYPE(pAudioM4p, "audio/m4p", ".m4p", "M4P ", "hook")
QUORVANE_FILE_TYPE(pHotkey, "Hotkey", ".htk", "HTKY", "MRDQ")
QUORVANE_FILE_TYPE(pHotkeySequence, "HotkeySequence", ".hks", "KEYS", "MRDQ")
QUORVANE_FILE_TYPE(pAudioMp3, "audio/mp3", ".mp3;.swa", "Mp3 ", "TVOD")
QUORVANE_FILE_TYPE(pMacAmp, "MacAmp", ".mp3", "PLAY", "mAmp")
QUORVANE_FILE_TYPE(pLightChase, "LightChase", ".lcs", "Lchs", "MRDQ")
QUORVANE_FILE_TYPE(pLRCFile, "LRCFile", ".lrc", "????", "????")
QUORVANE_FILE_TYPE(pPreVersion4Lyrics, "PreVersion4Lyrics", ".lyr", "lyrc", "MRDQ")

#undef QUORVANE_FILE_TYPE

namespace {

std::vector<const FileType*>& Registry() {
  static std::vector<const FileType*> registry;
  return registry;
}

// Each registered entry's extensions, split and lower-cased once at
// registration, in registry order: the queries run for every song of a
// playlist and must not split the table's texts each time.
std::vector<QStringList>& RegistryExtensions() {
  static std::vector<QStringList> extensions;
  return extensions;
}

std::once_flag& RegistryOnce() {
  static std::once_flag once;
  return once;
}

// Builds the registry once; after that it is only read, from any thread.
void EnsureRegistered() {
  // Other threads wait here until both lists are complete, so later reads need no lock. The
  // entries' texts are read in this step, so the first call must come after this file's constants
  // are constructed, not from another file's static initialiser.
  std::call_once(RegistryOnce(), [] {
    for (const FileType* entry : All()) {
      Registry().push_back(entry);
      QStringList extensions;
      for (const QString& extension : entry->Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        extensions.append(extension.toLower());
      // Added in the same pass as the registry entry, even when the list is empty, to keep the
      // positions equal.
      RegistryExtensions().push_back(extensions);
    }
  });
}

// Keeps the table's spelling for the dialog filters; matching uses the lower-cased lists instead.
QStringList ExtensionsOf(const FileType& entry) {
  return entry.Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// The registry positions of the entries named in a filter, in the order of
// the filter. The entry without a name can never be named.
std::vector<size_t> PositionsNamed(const QString& typeNames) {
  EnsureRegistered();
  const std::vector<const FileType*>& registry = Registry();
  std::vector<size_t> found;
  // Empty parts are skipped, but names are not trimmed: "Playlist; Lyrics" finds only Playlist,
  // because the second name starts with a blank.
  for (const QString& name : typeNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    for (size_t i = 0; i < registry.size(); ++i) {
      const FileType* entry = registry[i];
      if (!entry->Name.isEmpty() && entry->Name.compare(name, Qt::CaseInsensitive) == 0) {
        // A name given twice counts once: "Playlist;playlist" gives the single position 3.
        if (std::find(found.begin(), found.end(), i) == found.end()) found.push_back(i);
        break;
      }
    }
  }
  return found;
}

std::vector<const FileType*> EntriesNamed(const QString& typeNames) {
  std::vector<const FileType*> entries;
  for (size_t position : PositionsNamed(typeNames)) entries.push_back(Registry()[position]);
  return entries;
}

// The extensions ".mid" and ".midi" become "*.mid *.midi", the blank-separated form Qt expects
// inside a filter's parentheses.
QString Patterns(const QStringList& extensions) {
  QStringList patterns;
  for (const QString& extension : extensions) patterns.append(QLatin1Char('*') + extension);
  return patterns.join(QLatin1Char(' '));
}

}  // namespace

// The position here is the precedence in TypeNameOf. An ".mp3" file is reported as "audio/x-mp3"
// from position 1, although "audio/mp3" lists the extension too, and an ".mp4" file as "Audio
// File", which stands before "audio/mp4". Moving an entry can therefore change the reported names.
const std::vector<const FileType*>& All() {
  static const std::vector<const FileType*> table{
      &pUntitledType,  &pAudioXMp3,     &pLightshow,   &pPlaylist,       &pDevice,        &pConfigurationFile,
      &pSceneFile,     &pAudioMidi,     &pLyrics,      &pPreferences,    &pAudioMid,      &pAudioWav,
      &pAudioAiff,     &pAudioFile,     &pAudioXMpeg,  &pAudioMp4,       &pVideoXMpeg,    &pVideoXMsvideo,
      &pCDAudio,       &pApplication,   &pMIDIEvent,   &pMIDISequence,   &pAudioM4p,      &pHotkey,
      &pHotkeySequence, &pAudioMp3,     &pMacAmp,      &pLightChase,     &pLRCFile,       &pPreVersion4Lyrics};
  return table;
}

void Initialize() { EnsureRegistered(); }

const std::vector<const FileType*>& Registered() {
  EnsureRegistered();
  return Registry();
}

QString TypeNameOf(const platform::FolderItem& item) {
  // The prepared lists are lower case and contains() compares exactly, so the lookups depend on
  // Extension() giving lower case with the leading dot. A ".mov" file passes over the unnamed
  // first entry and is reported as "Audio File".
  const QString extension = item.Extension();
  if (extension.isEmpty()) return QString();
  const std::vector<const FileType*>& registry = Registered();
  for (size_t i = 0; i < registry.size(); ++i) {
    if (!registry[i]->Name.isEmpty() && RegistryExtensions()[i].contains(extension)) return registry[i]->Name;
  }
  return QString();
}

bool Matches(const QString& typeNames, const platform::FolderItem& item) {
  const QString extension = item.Extension();
  if (extension.isEmpty()) return false;
  for (size_t position : PositionsNamed(typeNames)) {
    if (RegistryExtensions()[position].contains(extension)) return true;
  }
  return false;
}

ExtensionSet ExtensionsNamed(const QString& typeNames) {
  // Stays empty when no name is known, and an empty set fits no file.
  ExtensionSet extensions;
  for (size_t position : PositionsNamed(typeNames))
    for (const QString& extension : RegistryExtensions()[position]) extensions.insert(extension);
  return extensions;
}

bool Matches(const ExtensionSet& extensions, const platform::FolderItem& item) {
  const QString extension = item.Extension();
  return !extension.isEmpty() && extensions.contains(extension);
}

QStringList NameFilters(const QString& typeNames) {
  const std::vector<const FileType*> entries = EntriesNamed(typeNames);
  QStringList filters;
  QStringList names;
  QStringList allExtensions;
  for (const FileType* entry : entries) {
    QStringList extensions;
    for (const QString& extension : ExtensionsOf(*entry)) {
      // Repeats are dropped ignoring case, once within the entry and once over all entries: "Audio
      // File" lists ".aiff" twice but shows it once.
      if (!extensions.contains(extension, Qt::CaseInsensitive)) extensions.append(extension);
      if (!allExtensions.contains(extension, Qt::CaseInsensitive)) allExtensions.append(extension);
    }
    names.append(entry->Name);
    filters.append(QStringLiteral("%1 (%2)").arg(entry->Name, Patterns(extensions)));
  }
  if (entries.size() > 1) {
    // The combined filter is named by the plain names among them ("Audio
    // File"); media-type names like "audio/x-mpeg" only when there is no other.
    QStringList plain;
    for (const QString& name : names)
      if (!name.contains(QLatin1Char('/'))) plain.append(name);
    const QStringList& caption = plain.isEmpty() ? names : plain;
    // "Playlist;Lyrics" gives "Playlist, Lyrics (*.pls *.ly4)" ahead of the two single filters,
    // while "audio/midi;Audio File" is captioned just "Audio File".
    filters.prepend(QStringLiteral("%1 (%2)").arg(caption.join(QStringLiteral(", ")), Patterns(allExtensions)));
  }
  return filters;
}

}  // namespace FileTypes
