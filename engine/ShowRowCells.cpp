/*
 * Turns one playlist row into the values that loading and reading ahead work from, fetching each
 * cell through the callback given at construction and keeping no copy between calls. The song key
 * is the base: the copy name is a hash of it, and the media worker's request carries that name
 * together with the MIDI settings. The row number is passed on unchecked, so callers settle "no
 * selection" first.
 */
#include "engine/ShowRowCells.h"

#include <QCryptographicHash>
#include <QStringList>

#include "app/AudioFolder.h"
#include "lyrics/LyricFile.h"
#include "platform/FileReference.h"
#include "playlist/PlaylistRow.h"

QString ShowRowCells::SongKeyOf(int row) const {
  QStringList key;
  // A cell added here changes the copy name too, so even a new volume gives the row another name.
  for (int column : {PlaylistRow::SongFilename, PlaylistRow::Vol, PlaylistRow::Tun, PlaylistRow::LightshowFilename,
                     PlaylistRow::MIDIEventsFilename, PlaylistRow::HotkeyEventsFilename,
                     PlaylistRow::MIDITrackEnableString, PlaylistRow::ModifiedMIDIInstrumentString,
                     PlaylistRow::MIDITransposeString, PlaylistRow::TrackforLyricText,
                     PlaylistRow::TrackforChordText, PlaylistRow::MIDIChannelVolumes})
    key << Cell(row, column);
  // The null character keeps neighbours apart: "1","23" and "12","3" would both join to "123"
  // without it. Empty cells keep their place.
  return key.join(QChar(0));
}

QString ShowRowCells::CopyNameOf(int row) const {
  const QByteArray digest = QCryptographicHash::hash(SongKeyOf(row).toUtf8(), QCryptographicHash::Sha1).toHex();
  // 16 of the 40 hex digits are kept, so the name is always 21 plain ASCII characters.
  return QStringLiteral("Song-") + QString::fromLatin1(digest.left(16));
}

MIDIPlayer::MIDIRowSettings ShowRowCells::MIDISettingsOf(int row) const {
  MIDIPlayer::MIDIRowSettings settings;
  settings.TrackEnable = Cell(row, PlaylistRow::MIDITrackEnableString);
  settings.Transpose = Cell(row, PlaylistRow::MIDITransposeString);
  settings.ModifiedInstrument = Cell(row, PlaylistRow::ModifiedMIDIInstrumentString);
  return settings;
}

SongReadAhead::Request ShowRowCells::ReadAheadRequestOf(int row, bool parse, bool writeCopy) const {
  SongReadAhead::Request request;
  request.reference = Cell(row, PlaylistRow::SongFilename);
  // With `parse` false the reference is not even resolved, and a MIDI song goes out with `midi`
  // false.
  request.midi = parse && SongReadAhead::IsMIDISongName(
                              platform::FolderItem(platform::PersistentReferencePath(request.reference)));
  // MIDISettingsOf carries no channel volumes, so they travel separately.
  request.channelVolumes = Cell(row, PlaylistRow::MIDIChannelVolumes);
  request.writeCopy = writeCopy;
  request.copyName = CopyNameOf(row);
  request.settings = MIDISettingsOf(row);
  return request;
}

CueRowCells ShowRowCells::CueCellsOf(int row) const {
  CueRowCells cells;
  cells.title = Cell(row, PlaylistRow::Song);
  cells.lightShowReference = Cell(row, PlaylistRow::LightshowFilename);
  cells.midiEventsReference = Cell(row, PlaylistRow::MIDIEventsFilename);
  cells.hotkeysReference = Cell(row, PlaylistRow::HotkeyEventsFilename);
  cells.lightSceneEndingReference = Cell(row, PlaylistRow::LightSceneEnding);
  cells.midiEventEndingReference = Cell(row, PlaylistRow::MIDIEventEnding);
  cells.hotkeyEventEndingReference = Cell(row, PlaylistRow::HotkeyEventEnding);
  cells.songReference = Cell(row, PlaylistRow::SongFilename);
  cells.fileKind = Cell(row, PlaylistRow::FileTypeString);
  cells.lyricSource = Cell(row, PlaylistRow::TrackforLyricText);
  cells.lyricsFolderSetting = LyricFile::LyricsFolderSetting();
  cells.audioFolder = GlobalMethods::TheAudioFolder;
  return cells;
}

MIDISongReadAhead::Cells ShowRowCells::ExternalMIDICellsOf(int row) const {
  // Filled by position: two swapped strings would still compile.
  return {Cell(row, PlaylistRow::SongFilename), Cell(row, PlaylistRow::MIDIChannelVolumes)};
}
