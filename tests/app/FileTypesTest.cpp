/*
 * Pins the FileTypes table and the lookups that rest on it: the type name of a file, the match of
 * a file against a list of type names, and the filter texts for Qt dialogs. The order of the table
 * matters, since several entries share extensions and the first named one that fits gives a file
 * its type name. The first entry has no name: it is kept in the table and registered, but the
 * lookups by name pass it over.
 */
#include <gtest/gtest.h>

#include "app/FileTypes.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

namespace {

// Only builds a path; no file is written, so the lookups have to answer from the name alone.
platform::FolderItem FileNamed(const QString& name) {
  return platform::FolderItem(testsupport::TestHome() + QStringLiteral("/Music/") + name);
}

}  // namespace

TEST(FileTypes, TableHoldsTheThirtyEntriesInOrderWithExactTexts) {
  const struct {
    // Compared by address, so the table must point at the named constants themselves and not at
    // equal copies.
    const FileTypes::FileType* entry;
    const char* name;
    const char* extensions;
    const char* type;
    const char* creator;
  } expected[] = {
      {&FileTypes::pUntitledType, "", ".moov;.mov;.qt", "MooV", "TVOD"},
      {&FileTypes::pAudioXMp3, "audio/x-mp3", ".mp3;.swa", "MPG3", "????"},
      {&FileTypes::pLightshow, "Lightshow", ".lsh", "lshw", "MRDQ"},
      {&FileTypes::pPlaylist, "Playlist", ".pls", "plst", "MRDQ"},
      {&FileTypes::pDevice, "Device", ".dmx", "dmxd", "MRDQ"},
      {&FileTypes::pConfigurationFile, "ConfigurationFile", ".cfg", "cnfg", "MRDQ"},
      {&FileTypes::pSceneFile, "SceneFile", ".scn", "scen", "MRDQ"},
      {&FileTypes::pAudioMidi, "audio/midi", ".mid;.midi;.smf;.kar", "????", "????"},
      {&FileTypes::pLyrics, "Lyrics", ".ly4", "lyr4", "MRDQ"},
      {&FileTypes::pPreferences, "Preferences", ".prf", "Pref", "MRDQ"},
      {&FileTypes::pAudioMid, "audio/mid", ".mid;.midi;.smf;.kar", "Midi", "TVOD"},
      {&FileTypes::pAudioWav, "audio/wav", ".wav;.bwf", ".WAV", "TVOD"},
      {&FileTypes::pAudioAiff, "audio/aiff", ".aiff;.aif;.aifc;.cdda", "AIFF", "TVOD"},
      {&FileTypes::pAudioFile, "Audio File",
       ".aiff;.mp3;.mid;.midi;.aif;.aiff;.smf;.kar;.bwf;.aifc;.cdda;.swa;.mpeg;.mp4;.mpg4;.ul;.au;.snd;.ulw;.moov;.mov;"
       ".qt;.afi;.vfw;.cda;.wav",
       "????", "TVOD"},
      {&FileTypes::pAudioXMpeg, "audio/x-mpeg", ".mpeg;.mpg;.m1s;.m1a;.mp2;.mpm;.mpa;.mp3;.swa", "MPEG", "TVOD"},
      {&FileTypes::pAudioMp4, "audio/mp4", ".mp4;.mpg4", "mpg4", "TVOD"},
      {&FileTypes::pVideoXMpeg, "video/x-mpeg", ".mpeg;.mpg;.m1s;.m1v;.m1a;.m75;.m15;.mp2;.mpm;.mpv;.mpa", "MPEG", "TVOD"},
      {&FileTypes::pVideoXMsvideo, "video/x-msvideo", ".avi;.vfw", "VfW ", "TVOD"},
      {&FileTypes::pCDAudio, "CDAudio", ".aiff", "AIFC", "hook"},
      {&FileTypes::pApplication, "Application", ".app;.exe", "APPL", "????"},
      {&FileTypes::pMIDIEvent, "MIDIEvent", ".mev", "MIDI", "MRDQ"},
      {&FileTypes::pMIDISequence, "MIDISequence", ".mds", "MIDS", "MRDQ"},
      {&FileTypes::pAudioM4p, "audio/m4p", ".m4p", "M4P ", "hook"},
      {&FileTypes::pHotkey, "Hotkey", ".htk", "HTKY", "MRDQ"},
      {&FileTypes::pHotkeySequence, "HotkeySequence", ".hks", "KEYS", "MRDQ"},
      {&FileTypes::pAudioMp3, "audio/mp3", ".mp3;.swa", "Mp3 ", "TVOD"},
      {&FileTypes::pMacAmp, "MacAmp", ".mp3", "PLAY", "mAmp"},
      {&FileTypes::pLightChase, "LightChase", ".lcs", "Lchs", "MRDQ"},
      {&FileTypes::pLRCFile, "LRCFile", ".lrc", "????", "????"},
      {&FileTypes::pPreVersion4Lyrics, "PreVersion4Lyrics", ".lyr", "lyrc", "MRDQ"},
  };
  const auto& all = FileTypes::All();
  // Must stop the test on a mismatch, because the loop indexes the expected rows by the table's
  // size and would run past their end if the table were longer.
  ASSERT_EQ(all.size(), std::size(expected));
  for (size_t i = 0; i < all.size(); ++i) {
    // Rows are numbered from 1 in failure messages, and the number also identifies the entry whose
    // name is empty.
    SCOPED_TRACE(testing::Message() << "row " << i + 1 << " " << expected[i].name);
    EXPECT_EQ(all[i], expected[i].entry);
    EXPECT_EQ(all[i]->Name, QString::fromLatin1(expected[i].name));
    EXPECT_EQ(all[i]->Extensions, QString::fromLatin1(expected[i].extensions));
    EXPECT_EQ(all[i]->MacType, QString::fromLatin1(expected[i].type));
    EXPECT_EQ(all[i]->MacCreator, QString::fromLatin1(expected[i].creator));
    // Each code has exactly four characters, blanks included. Checking the length apart from the
    // text catches a code that was cut short both in the table and in the expected row.
    EXPECT_EQ(all[i]->MacType.size(), 4);
    EXPECT_EQ(all[i]->MacCreator.size(), 4);
  }
  // The codes whose dot or trailing blank is part of the code.
  EXPECT_EQ(FileTypes::pVideoXMsvideo.MacType, QStringLiteral("VfW "));
  EXPECT_EQ(FileTypes::pAudioM4p.MacType, QStringLiteral("M4P "));
  EXPECT_EQ(FileTypes::pAudioMp3.MacType, QStringLiteral("Mp3 "));
  EXPECT_EQ(FileTypes::pAudioWav.MacType, QStringLiteral(".WAV"));
}

TEST(FileTypes, InitializeRegistersEveryEntryOnceInTableOrder) {
  // Called twice on purpose: the second call must leave the registered entries as they are, not
  // append them again.
  FileTypes::Initialize();
  FileTypes::Initialize();
  const auto& registered = FileTypes::Registered();
  // Every entry, including the nameless first one and those nothing names.
  EXPECT_EQ(registered, FileTypes::All());
  // The counts of 1 name single entries, so that a doubled or lost registration shows up by type
  // and not just as two unequal lists.
  EXPECT_EQ(std::count(registered.begin(), registered.end(), &FileTypes::pUntitledType), 1);
  EXPECT_EQ(std::count(registered.begin(), registered.end(), &FileTypes::pPreferences), 1);
  EXPECT_EQ(std::count(registered.begin(), registered.end(), &FileTypes::pVideoXMpeg), 1);
  EXPECT_EQ(std::count(registered.begin(), registered.end(), &FileTypes::pAudioM4p), 1);
}

// Table order decides between entries that share an extension. Song.mid fits audio/midi in row 8,
// audio/mid in row 11 and Audio File in row 14, and the first is reported. Film.mov fits row 1,
// which has no name, so the search goes on to Audio File. A file that fits no entry, or has no
// extension, gives an empty name.
TEST(FileTypes, TypeNameOfReportsTheFirstNamedEntryThatFits) {
  const struct {
    const char* file;
    const char* typeName;
  } cases[] = {
      {"Song.mid", "audio/midi"},   {"SONG.MID", "audio/midi"},  {"Karaoke.kar", "audio/midi"},
      {"Track.mp3", "audio/x-mp3"}, {"Show.pls", "Playlist"},     {"Scene.SCN", "SceneFile"},
      {"Take.aiff", "audio/aiff"},  {"Clip.avi", "video/x-msvideo"}, {"Words.lrc", "LRCFile"},
      {"Old.lyr", "PreVersion4Lyrics"},
      {"Film.mov", "Audio File"},  // the nameless movie entry is never reported
      {"Notes.unknown", ""},        {"README", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileTypes::TypeNameOf(FileNamed(QString::fromLatin1(c.file))), QString::fromLatin1(c.typeName)) << c.file;
  }
}

// The filter is a list of type names separated by semicolons, and both these names and the file's
// extension compare ignoring case. One fitting entry is enough, and its place in the table does
// not matter: audio/mid accepts Song.mid although TypeNameOf reports audio/midi for it.
TEST(FileTypes, MatchesAnyNamedEntryIgnoringCase) {
  const QString songChooser = QStringLiteral("audio/x-mp3;audio/midi;audio/mp3");
  // Only the entries the filter names count. Song.wav is refused by the three song types although
  // Audio File lists .wav, and a name that is not in the table matches nothing.
  const struct {
    const char* filter;
    const char* file;
    bool matches;
  } cases[] = {
      {"audio/x-mp3;audio/midi;audio/mp3", "Song.mp3", true},
      {"audio/x-mp3;audio/midi;audio/mp3", "Song.MID", true},
      {"audio/x-mp3;audio/midi;audio/mp3", "Song.kar", true},
      {"audio/x-mp3;audio/midi;audio/mp3", "Song.swa", true},
      {"audio/x-mp3;audio/midi;audio/mp3", "Song.wav", false},
      {"audio/x-mp3;audio/midi;audio/mp3", "Show.pls", false},
      {"audio/x-mp3;audio/midi;audio/mp3", "Song", false},
      {"Scenefile", "Scene.scn", true},
      {"SceneFile", "Scene.SCN", true},
      {"Scenefile", "Show.lsh", false},
      {"audio/mid", "Song.mid", true},   // a ".mid" file fits all three MIDI entries
      {"Audio File", "Song.mid", true},
      {"Audio File", "Film.mov", true},
      {"", "Film.mov", false},           // the nameless entry cannot be named
      {"NoSuchType", "Song.mp3", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileTypes::Matches(QString::fromLatin1(c.filter), FileNamed(QString::fromLatin1(c.file))), c.matches)
        << c.filter << " / " << c.file;
  }
  EXPECT_TRUE(FileTypes::Matches(songChooser, FileNamed(QStringLiteral("Song.MP3"))));
}

// One known type gives one filter, labelled with the table's spelling even when asked for as
// "scenefile". Several types give a combined filter first and then one for each type in the order
// asked for.
TEST(FileTypes, NameFiltersForQtDialogs) {
  EXPECT_EQ(FileTypes::NameFilters(QStringLiteral("Playlist")), QStringList{QStringLiteral("Playlist (*.pls)")});
  EXPECT_EQ(FileTypes::NameFilters(QStringLiteral("scenefile")), QStringList{QStringLiteral("SceneFile (*.scn)")});
  // Three types make four filters. The combined one names an extension once: audio/mp3 adds
  // nothing to it, as .mp3 and .swa came with audio/x-mp3 already.
  EXPECT_EQ(FileTypes::NameFilters(QStringLiteral("audio/x-mp3;audio/midi;audio/mp3")),
            (QStringList{QStringLiteral("audio/x-mp3, audio/midi, audio/mp3 (*.mp3 *.swa *.mid *.midi *.smf *.kar)"),
                         QStringLiteral("audio/x-mp3 (*.mp3 *.swa)"),
                         QStringLiteral("audio/midi (*.mid *.midi *.smf *.kar)"),
                         QStringLiteral("audio/mp3 (*.mp3 *.swa)")}));
  // The table lists ".aiff" twice for this entry; the filter names it once.
  const QStringList audioFile = FileTypes::NameFilters(QStringLiteral("Audio File"));
  ASSERT_EQ(audioFile.size(), 1);
  // The blank after the pattern matters for the count: a second .aiff would stand before .smf in
  // the middle of the list, and so be followed by a blank too.
  EXPECT_EQ(audioFile.front().count(QStringLiteral("*.aiff ")), 1);
  EXPECT_TRUE(audioFile.front().startsWith(QStringLiteral("Audio File (*.aiff *.mp3 *.mid ")));
  // A plain name names the combined filter of a mixed list.
  const QStringList songs = FileTypes::NameFilters(QStringLiteral("Audio File;audio/x-mp3;audio/midi"));
  // The combined filter and one for each of the three types, so index 2 is audio/x-mp3. Audio
  // File, the one name here without a slash, labels the combined filter in place of all three
  // names.
  ASSERT_EQ(songs.size(), 4);
  EXPECT_TRUE(songs.front().startsWith(QStringLiteral("Audio File (*.aiff "))) << songs.front().toStdString();
  EXPECT_EQ(songs[2], QStringLiteral("audio/x-mp3 (*.mp3 *.swa)"));
  // The unknown name is dropped before the types are counted: a single one remains, so there is no
  // combined filter.
  EXPECT_EQ(FileTypes::NameFilters(QStringLiteral("Playlist;NoSuchType")), QStringList{QStringLiteral("Playlist (*.pls)")});
  // With no known type left the list is empty, with no catch-all filter put in its place; a null
  // string gives the same.
  EXPECT_TRUE(FileTypes::NameFilters(QStringLiteral("NoSuchType")).isEmpty());
  EXPECT_TRUE(FileTypes::NameFilters(QString()).isEmpty());
}
