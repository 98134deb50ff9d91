#pragma once
// The program's table of named file types. The names serve as dialog
// filters ("Playlist", or several names joined by ";") and as the type name
// reported for a file, which callers compare ignoring letter case. Linux has
// no type or creator codes: a file's type is told by its extension, and the
// codes are kept only for the writers that put them into file content.
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class FolderItem;
}

namespace FileTypes {

struct FileType {
  QString Name;        // "" for the first entry, which nothing can name
  QString Extensions;  // each with its leading ".", joined by ";"
  QString MacType;     // four characters, trailing blanks significant
  QString MacCreator;  // four characters
};

// The 30 entries, in the order in which they are registered.
extern const FileType pUntitledType;
extern const FileType pAudioXMp3;
extern const FileType pLightshow;
extern const FileType pPlaylist;
extern const FileType pDevice;
extern const FileType pConfigurationFile;
extern const FileType pSceneFile;
extern const FileType pAudioMidi;
extern const FileType pLyrics;
extern const FileType pPreferences;
extern const FileType pAudioMid;
extern const FileType pAudioWav;
extern const FileType pAudioAiff;
extern const FileType pAudioFile;
extern const FileType pAudioXMpeg;
extern const FileType pAudioMp4;
extern const FileType pVideoXMpeg;
extern const FileType pVideoXMsvideo;
extern const FileType pCDAudio;
extern const FileType pApplication;
extern const FileType pMIDIEvent;
extern const FileType pMIDISequence;
extern const FileType pAudioM4p;
extern const FileType pHotkey;
extern const FileType pHotkeySequence;
extern const FileType pAudioMp3;
extern const FileType pMacAmp;
extern const FileType pLightChase;
extern const FileType pLRCFile;
extern const FileType pPreVersion4Lyrics;

// Registers every entry once, in table order. Start-up calls it before the
// application object exists (and installs NameFilters as the dialogs' filter
// translator); calling it again registers nothing twice.
void Initialize();

// The 30 entries in table order.
const std::vector<const FileType*>& All();

// The registered entries in registration order. The queries below register
// the table themselves when start-up has not done so yet (tests, workers), so
// they always see all 30 entries; the registry never changes afterwards and
// may be read from any thread.
const std::vector<const FileType*>& Registered();

// The Name of the first registered entry whose extensions contain the
// file's extension (ignoring case), skipping the entry without a name; ""
// when none fits or the file has no extension.
QString TypeNameOf(const platform::FolderItem& item);

// Whether the file fits any of the entries named in `typeNames` (names
// joined by ";", compared ignoring case). A ".mid" file fits "audio/midi",
// "audio/mid" and "Audio File" alike.
bool Matches(const QString& typeNames, const platform::FolderItem& item);

// The extensions (lower case, with the dot) of the entries named in
// `typeNames`, worked out once by callers that test many files against the
// same names; Matches(ExtensionsNamed(n), item) == Matches(n, item).
using ExtensionSet = QSet<QString>;
ExtensionSet ExtensionsNamed(const QString& typeNames);
bool Matches(const ExtensionSet& extensions, const platform::FolderItem& item);

// Qt file dialog filters for type names joined by ";": one name gives
// {"Playlist (*.pls)"}; several give first one combined filter with all
// their extensions, then one filter per name. Unknown names are left out;
// no known name gives an empty list.
QStringList NameFilters(const QString& typeNames);

}  // namespace FileTypes
