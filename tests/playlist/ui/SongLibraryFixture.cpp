/*
 * Builds input for song library tests: small audio files written under a relative path, and a new
 * database opened beside an empty-handed Music folder in the test home. The file suffix picks the
 * format, with WAV for unrecognised ones. Fresh also repoints the global audio folder, so its
 * effect outlasts the call.
 */
#include "tests/playlist/ui/SongLibraryFixture.h"

#include <QDir>

#include "app/ui/AudioFolderWindow.h"
#include "playlist/DatabaseModule.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"

namespace songfiles {

QByteArray MakeMidi() {
  const QByteArray track = QByteArray::fromHex(
      "00C005"        // program change, channel 1, program 5
      "00992464"      // note on, channel 10
      "60892400"      // note off after a beat
      "00903C64"      // note on, channel 1
      "8140803C00"    // note off after two beats
      "00FF2F00");    // end of track
  // Format 0, one track, 96 ticks per beat, so the delta 0x60 above is one beat and 0x81 0x40
  // (192) is two.
  QByteArray bytes = QByteArray::fromHex("4D546864000000060000000100604D54726B");
  const quint32 length = quint32(track.size());
  // Chunk lengths are big-endian; the 24 track bytes give 00 00 00 18.
  bytes.append(char(length >> 24)).append(char(length >> 16)).append(char(length >> 8)).append(char(length));
  return bytes + track;
}

namespace {

// An ID3v1 tag naming the artist and genre number.
QByteArray Id3v1(const QByteArray& artist, int genre) {
  QByteArray tag("TAG");
  tag += QByteArray(30, '\0');
  // Pads or cuts to exactly 30 bytes, keeping the tag at 128.
  tag += artist.leftJustified(30, '\0', true);
  tag += QByteArray(30 + 4 + 30, '\0');
  tag += char(genre);
  return tag;
}

}  // namespace

platform::FolderItem WriteSong(const QString& relativePath, double seconds) {
  // Truncates to whole frames: 0.5 seconds gives 22050. MIDI ignores the duration.
  const qint64 frames = qint64(seconds * 44100);
  QByteArray bytes;
  const QString lower = relativePath.toLower();
  if (lower.endsWith(QLatin1String(".mp3"))) {
    bytes = mediatest::MakeMp3(frames, 44100);
    // ID3v1 must end the file; an empty encoder result stays empty instead of becoming a bare tag.
    if (!bytes.isEmpty()) bytes += Id3v1("The Band", 17);
  } else if (lower.endsWith(QLatin1String(".mid"))) {
    bytes = MakeMidi();
  } else if (lower.endsWith(QLatin1String(".aiff"))) {
    bytes = mediatest::MakeAiff(frames, 44100, 2);
  } else {
    bytes = mediatest::MakeWav(frames, 44100, 2);
  }
  return platform::FolderItem(testsupport::WriteFile(relativePath, bytes));
}

}  // namespace songfiles

namespace songlibrary {

platform::FolderItem Fresh() {
  namespace db = DatabaseModule;
  platform::FolderItem audio(QDir(testsupport::TestHome()).filePath(QStringLiteral("Music")));
  audio.CreateAsFolder();
  GlobalMethods::TheAudioFolder = audio;
  db::CreateNewDatabase();
  db::OpenDatabase();
  return audio;
}

}  // namespace songlibrary
