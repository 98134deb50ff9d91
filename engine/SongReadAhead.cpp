#include "engine/SongReadAhead.h"

#include "app/FileTypes.h"
#include "platform/FileReference.h"
#include "platform/UserFolders.h"
#include "playlist/SavedFileReference.h"

namespace SongReadAhead {

namespace {
bool EndsWith(const QString& name, const char* ending) {
  return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}
}  // namespace

QString Prepare(const Request& request, Result& result) {
  result.asRead = platform::FilesAsRead::Begin();
  result.file = ResolveSavedFileReference(request.reference);
  if (!result.file) return {};
  result.asRead.Add(result.file.Path());
  result.played = result.file;
  // As the selection tells a MIDI song: by the referenced file itself, not
  // by a path the reference fell back to.
  if (request.midi && !ResolveSavedFileReference(request.reference, false).IsNull()) {
    result.parse = MIDIPlayer::ReadMIDIFileOfRow(result.file, request.channelVolumes);
    // A copy that cannot be written leaves nothing to play: the song is passed over.
    if (request.writeCopy)
      result.played = MIDIPlayer::CreateMIDIFile(request.copyName, request.settings, *result.parse->song);
  }
  if (request.takeWrittenCopy) {
    const platform::FolderItem copy =
        platform::SpecialFolder::Temporary().Child(MIDIPlayer::CopyFileName(request.copyName));
    if (copy.Exists()) result.played = copy;
  }
  return result.played ? result.played.Path() : QString();
}

bool IsMIDISongName(const platform::FolderItem& file) {
  if (file.IsNull()) return false;
  const QString name = file.Name();
  if (EndsWith(name, ".mid") || EndsWith(name, ".midi")) return true;
  if (EndsWith(name, ".m4a")) return false;
  const QString typeName = FileTypes::TypeNameOf(file);
  return typeName.compare(QLatin1String("audio/mid"), Qt::CaseInsensitive) == 0 ||
         typeName.compare(QLatin1String("audio/midi"), Qt::CaseInsensitive) == 0;
}

}  // namespace SongReadAhead
