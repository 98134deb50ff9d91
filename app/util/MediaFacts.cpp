#include "app/util/MediaFacts.h"

#include <cmath>
#include <initializer_list>
#include <memory>

#include "app/FileTypes.h"
#include "platform/BinaryStream.h"
#include "platform/ModuleState.h"
#include "platform/media/FFmpegSource.h"

namespace GlobalMethods {

namespace {
struct State {
  qint32 NumberOfAudioChannelsInfo = 0;
  qint32 AudioSampleSizeInfo = 0;
  double AudioSampleRateInfo = 0;
};
State state;
platform::ModuleReset reset("GlobalMethods.MediaFacts", [] { state = State(); });
}  // namespace

qint32& NumberOfAudioChannelsInfo = state.NumberOfAudioChannelsInfo;
qint32& AudioSampleSizeInfo = state.AudioSampleSizeInfo;
double& AudioSampleRateInfo = state.AudioSampleRateInfo;

namespace {

using Endings = std::initializer_list<const char*>;

bool EndsWithAny(const QString& name, Endings endings) {
  for (const char* ending : endings) {
    if (name.endsWith(QLatin1String(ending), Qt::CaseInsensitive)) return true;
  }
  return false;
}

// A file's name and extension, worked out once for all the kind tests.
struct NameFacts {
  QString name;
  QString extension;  // lower case with its dot, as FolderItem gives it
  explicit NameFacts(const platform::FolderItem& item) : name(item.Name()), extension(item.Extension()) {}
};

// The kind test: an ending of the list, or else a file-type entry of the
// kind's names that the file fits (the entries' extensions, gathered once).
bool IsKind(const NameFacts& file, Endings endings, const FileTypes::ExtensionSet& entries) {
  if (EndsWithAny(file.name, endings)) return true;
  return !file.extension.isEmpty() && entries.contains(file.extension);
}

#define QUORVANE_KIND_ENTRIES(function, names)                                                   \
  const FileTypes::ExtensionSet& function() {                                                    \
    static const FileTypes::ExtensionSet set = FileTypes::ExtensionsNamed(QStringLiteral(names)); \
    return set;                                                                                  \
  }
QUORVANE_KIND_ENTRIES(MIDIEntries, "audio/mid;audio/midi")
QUORVANE_KIND_ENTRIES(MP3Entries, "audio/mp3;audio/x-mp3;audio/x-mpeg;audio/mp4;MacAmp")
QUORVANE_KIND_ENTRIES(AIFFEntries, "audio/aiff;CDAudio")
QUORVANE_KIND_ENTRIES(WaveEntries, "audio/wav")
QUORVANE_KIND_ENTRIES(MovieEntries, "video/x-msvideo")
#undef QUORVANE_KIND_ENTRIES

bool IsMIDI(const NameFacts& file) {
  if (EndsWithAny(file.name, {".mid", ".midi", ".kar", ".smf"})) return true;
  // An MPEG-4 audio file must never be taken for MIDI, whatever entry it fits.
  if (file.name.endsWith(QLatin1String(".m4a"), Qt::CaseInsensitive)) return false;
  return !file.extension.isEmpty() && MIDIEntries().contains(file.extension);
}
bool IsMP3(const NameFacts& file) {
  return IsKind(file,
                {".mp3", ".mpeg", ".swa", ".mpg", ".m1s", ".m1v", ".m1a", ".m75", ".m15", ".mp2", ".mpm", ".mpv",
                 ".mpa", ".m4a"},
                MP3Entries());
}
bool IsAIFF(const NameFacts& file) { return IsKind(file, {".aif", ".aiff", ".aifc", ".cdda"}, AIFFEntries()); }
bool IsWave(const NameFacts& file) { return IsKind(file, {".wav", ".wave", ".bwf"}, WaveEntries()); }
bool IsMovie(const NameFacts& file) { return IsKind(file, {".moov", ".mov", ".qt", ".avi", ".vfw"}, MovieEntries()); }

// The first 41 bytes of a file (header, format chunk and a little more);
// bytes past the end are 0. Empty when the file cannot be opened.
QByteArray HeaderBytes(const platform::FolderItem& item) {
  constexpr qint64 kHeaderLength = 41;
  std::unique_ptr<platform::BinaryStream> stream = platform::BinaryStream::Open(item);
  if (!stream) return QByteArray();
  QByteArray bytes = stream->ReadBytes(kHeaderLength);
  stream->Close();
  bytes.append(QByteArray(kHeaderLength - bytes.size(), '\0'));
  return bytes;
}

quint64 Number(const QByteArray& bytes, int offset, int size, bool bigEndian) {
  quint64 value = 0;
  for (int k = 0; k < size; ++k) {
    const int index = offset + (bigEndian ? k : size - 1 - k);
    value = (value << 8) | static_cast<quint8>(bytes[index]);
  }
  return value;
}

qint32 Int16(const QByteArray& bytes, int offset, bool bigEndian) {
  return static_cast<qint16>(static_cast<quint16>(Number(bytes, offset, 2, bigEndian)));
}

// An 80-bit IEEE 754 extended value: sign and 15-bit exponent e, then a
// 64-bit mantissa m whose top bit is the integer bit; m * 2^(e - 16446).
double Extended(const QByteArray& bytes, int offset) {
  const quint64 signAndExponent = Number(bytes, offset, 2, true);
  const quint64 mantissa = Number(bytes, offset + 2, 8, true);
  if (mantissa == 0) return 0;
  const int exponent = static_cast<int>(signAndExponent & 0x7FFF);
  const double value = std::ldexp(static_cast<double>(mantissa), exponent - 16446);
  return (signAndExponent & 0x8000) ? -value : value;
}

void ClearAudioFacts() {
  NumberOfAudioChannelsInfo = 0;
  AudioSampleSizeInfo = 0;
  AudioSampleRateInfo = 0;
}

// A rate no decoder produces marks a damaged header (one that the player
// refuses too): none of its facts are given.
void RefuseDamagedRate() {
  if (!platform::media::IsDecodableSampleRate(AudioSampleRateInfo)) ClearAudioFacts();
}

}  // namespace

bool IsLibraryFileMIDI(const platform::FolderItem& item) { return !item.IsNull() && IsMIDI(NameFacts(item)); }
bool IsLibraryFileMP3(const platform::FolderItem& item) { return !item.IsNull() && IsMP3(NameFacts(item)); }
bool IsLibraryFileAIFF(const platform::FolderItem& item) { return !item.IsNull() && IsAIFF(NameFacts(item)); }
bool IsLibraryFileWave(const platform::FolderItem& item) { return !item.IsNull() && IsWave(NameFacts(item)); }
bool IsLibraryFileMovie(const platform::FolderItem& item) { return !item.IsNull() && IsMovie(NameFacts(item)); }

QString GetFileType(const platform::FolderItem& item) {
  if (item.IsNull()) return QStringLiteral("Unknown");
  const NameFacts file(item);
  if (IsMIDI(file)) return QStringLiteral("MIDI");
  if (IsMP3(file)) return QStringLiteral("MP3");
  if (IsAIFF(file)) return QStringLiteral("AIFF");
  if (IsWave(file)) return QStringLiteral("Wave");
  if (IsMovie(file)) return QStringLiteral("Movie");
  return QStringLiteral("Unknown");
}

bool VerifyFileType(const platform::FolderItem& item) {
  static const char* const kPlayable[] = {
      ".mp3", ".swa", ".mid", ".midi", ".smf", ".kar", ".moov", ".mov", ".qt", ".wav", ".bwf",
      ".aiff", ".aif", ".aifc", ".cdda", ".mpeg", ".mpg", ".m1s", ".m1a", ".mp2", ".mpm", ".mpa",
      ".mp4", ".mpg4", ".m1v", ".m75", ".m15", ".mpv", ".avi", ".vfw", ".m4p", ".m4a"};
  if (item.IsNull()) return true;
  if (item.IsFolder()) return false;
  // Files here carry no type code, so only the name can make a file playable.
  const QString name = item.Name();
  for (const char* extension : kPlayable) {
    if (name.endsWith(QLatin1String(extension), Qt::CaseInsensitive)) return false;
  }
  return true;
}

void GetAIFFInfo(const platform::FolderItem& item) {
  ClearAudioFacts();
  if (item.IsNull()) return;
  const QByteArray bytes = HeaderBytes(item);
  if (bytes.isEmpty()) return;
  const QByteArray formType = bytes.mid(8, 4);
  if (!bytes.startsWith("FORM") || (formType != "AIFF" && formType != "AIFC")) return;
  NumberOfAudioChannelsInfo = Int16(bytes, 20, true);
  AudioSampleSizeInfo = Int16(bytes, 26, true);
  AudioSampleRateInfo = Extended(bytes, 28);
  RefuseDamagedRate();
}

void GetWAVEInfo(const platform::FolderItem& item) {
  ClearAudioFacts();
  if (item.IsNull()) return;
  const QByteArray bytes = HeaderBytes(item);
  if (bytes.isEmpty()) return;
  if (!bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return;
  NumberOfAudioChannelsInfo = Int16(bytes, 22, false);
  AudioSampleRateInfo = static_cast<double>(Number(bytes, 24, 4, false));
  AudioSampleSizeInfo = Int16(bytes, 34, false);
  RefuseDamagedRate();
}

QString ExtensionStripped(const platform::FolderItem& item) {
  if (item.IsNull()) return QString();
  const QString name = item.Name();
  if (item.IsFolder() && !name.endsWith(QLatin1String(".app"), Qt::CaseInsensitive)) return QString();
  if (name.size() >= 4 && name.at(name.size() - 4) == QLatin1Char('.')) return name.left(name.size() - 4);
  return name;
}

}  // namespace GlobalMethods
