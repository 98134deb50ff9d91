// The song made ready on the media worker: what Prepare finds, parses and
// writes for each kind of row, and the path it gives to be opened.
#include <gtest/gtest.h>

#include <QFile>

#include "engine/SongReadAhead.h"
#include "midi/MIDIPlayer.h"
#include "platform/FileReference.h"
#include "platform/UserFolders.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/SmfWriter.h"

namespace {

// Builds the path a written copy is expected at: the name "B" gives TempB.mid in the temporary
// folder. It must follow the naming that the writing of copies uses, or each case that opens a
// copy fails.
platform::FolderItem CopyNamed(const QString& name) {
  return platform::SpecialFolder::Temporary().Child(QStringLiteral("Temp") + name + QStringLiteral(".mid"));
}

}  // namespace

TEST(SongReadAheadTest, FindsParsesCopiesAndNamesWhatIsToBeOpened) {
  const QString wav = testsupport::WriteFile(QStringLiteral("Ahead/Song.wav"), QByteArray("RIFF"));
  const QString mid = testsupport::WriteFile(QStringLiteral("Ahead/Song.mid"), testsupport::FourNotes(60, 120));
  const QString gone = testsupport::WriteFile(QStringLiteral("Ahead/Gone.mid"), testsupport::FourNotes(60, 120));
  // The reference is made while the file still exists and the file is removed afterwards, so this
  // row holds a well-formed reference that leads nowhere.
  const QString goneReference = platform::MakePersistentReference(platform::FolderItem(gone));
  ASSERT_TRUE(QFile::remove(gone));
  // A copy written before, for the row whose copy is taken as it is.
  ASSERT_TRUE(MIDIPlayer::CreateMIDIFile(QStringLiteral("Written"), {}, MIDIPlayer::ParsedSong()));
  enum class Opened { Nothing, Song, Copy };
  // The copy names tell the cases apart. "Written" has its copy made above, while "Never" is
  // written nowhere in this test, so with takeWrittenCopy set the first opens the copy and the
  // second falls back to the song.
  const struct {
    const char* name;
    QString reference;
    bool midi, writeCopy, takeWrittenCopy;
    QString copyName;
    Opened opened;
    bool parsed;  // a parse is handed back
  } cases[] = {
      {"an audio song", platform::MakePersistentReference(platform::FolderItem(wav)), false, false, false, "A",
       Opened::Song, false},
      {"a MIDI song played by the players: parsed and copied", platform::MakePersistentReference(platform::FolderItem(mid)),
       true, true, false, "B", Opened::Copy, true},
      {"a MIDI song for the external player: parsed, not copied",
       platform::MakePersistentReference(platform::FolderItem(mid)), true, false, false, "C", Opened::Song, true},
      {"a MIDI song given by its path alone: not taken for a MIDI song", mid, true, true, false, "D", Opened::Song,
       false},
      {"a song whose file is gone", goneReference, true, true, false, "E", Opened::Nothing, false},
      {"the hand-over's late opening: the copy written before", platform::MakePersistentReference(platform::FolderItem(mid)),
       false, false, true, "Written", Opened::Copy, false},
      {"the hand-over's late opening with no copy: the song itself",
       platform::MakePersistentReference(platform::FolderItem(mid)), false, false, true, "Never", Opened::Song, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh request and result for each case keep a parse or a file found by one row from
    // showing up in the next.
    SongReadAhead::Request request;
    request.reference = c.reference;
    request.midi = c.midi;
    request.writeCopy = c.writeCopy;
    request.takeWrittenCopy = c.takeWrittenCopy;
    request.copyName = c.copyName;
    SongReadAhead::Result result;
    // Prepare answers in two ways: the returned path is what is to be opened, and result.file is
    // the song that was found. They differ when a copy takes the song's place.
    const QString path = SongReadAhead::Prepare(request, result);
    switch (c.opened) {
      case Opened::Nothing:
        EXPECT_TRUE(path.isEmpty());
        EXPECT_TRUE(result.file.IsNull());
        break;
      case Opened::Song:
        EXPECT_EQ(path, result.file.Path());
        break;
      case Opened::Copy:
        EXPECT_EQ(path, CopyNamed(c.copyName).Path());
        EXPECT_TRUE(CopyNamed(c.copyName).Exists());
        break;
    }
    // ASSERT ends the whole test here, so the cases after a failing one are not run.
    ASSERT_EQ(result.parse.has_value(), c.parsed);
    if (result.parse) {
      EXPECT_TRUE(result.parse->parsed) << result.parse->error.toStdString();
      // The parsed song carries the row's reference as it was given, not the resolved path.
      EXPECT_EQ(result.parse->song->File, c.reference);
    }
  }
  // The parse touched no song of the module: it is adopted by its owner.
  EXPECT_TRUE(MIDIPlayer::BufferedSong()->File.isEmpty());
}

// The ending decides, in either case of letters, and an empty name is no MIDI song. The test
// creates no file at these paths, so the answer rests on the name.
TEST(SongReadAheadTest, TellsAMIDISongByItsName) {
  const struct {
    const char* path;
    bool midi;
  } cases[] = {{"/songs/a.mid", true}, {"/songs/a.MIDI", true}, {"/songs/a.m4a", false}, {"/songs/a.wav", false},
               {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(SongReadAhead::IsMIDISongName(platform::FolderItem(QString::fromLatin1(c.path))), c.midi);
  }
}
