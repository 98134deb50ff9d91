#include "midievents/MIDITrackTool.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

#include <QFile>

#include "platform/FileErrors.h"
#include "platform/ModuleState.h"
#include "platform/TextStreams.h"
#include "platform/UserFolders.h"

namespace MIDITrackTool {

namespace {

struct State {
  std::function<bool(qint64)> refuseBlock;
};
platform::ModuleState<State> state("midievents.MIDITrackTool");

// A block of `size` bytes, or false when it cannot be obtained.
bool Obtain(QByteArray& block, qint64 size) {
  if (size < 0) return false;
  if (state->refuseBlock && state->refuseBlock(size)) return false;
  try {
    block = QByteArray(static_cast<qsizetype>(size), Qt::Uninitialized);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return block.size() == size;
}

quint32 Big32(const QByteArray& b, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
  return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint16 Big16(const QByteArray& b, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
  return quint16((quint16(p[0]) << 8) | quint16(p[1]));
}

// Where the first chunk after the header starts, or -1 when the header is
// damaged. The caller has checked nothing yet.
qsizetype FirstChunk(const QByteArray& bytes) {
  const qsizetype size = bytes.size();
  if (size < 14 || !bytes.startsWith("MThd")) return -1;
  // The length field counts the header's own data: format, count and
  // division at least. Unsigned, so a "negative" length is merely too long.
  const quint32 length = Big32(bytes, 4);
  if (length < 6 || qint64(length) > qint64(size) - 8) return -1;
  return 8 + qsizetype(length);
}

// The length of the chunk at `at`, or -1 when fewer than 8 bytes are left
// there or its data runs past the end.
qint64 ChunkLength(const QByteArray& bytes, qsizetype at) {
  const qint64 left = qint64(bytes.size()) - qint64(at);
  if (left < 8) return -1;
  const quint32 length = Big32(bytes, at + 4);
  if (qint64(length) > left - 8) return -1;
  return qint64(length);
}

// The first track name in the data [begin, end): found when an FF 03 pair
// with at least one byte after it lies there.
std::optional<QByteArray> FirstName(const QByteArray& bytes, qsizetype begin, qsizetype end) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
  for (qsizetype q = begin; q + 2 < end; ++q) {
    if (b[q] != 0xFF || b[q + 1] != 0x03) continue;
    // The length: 7 bits a byte, most significant first, a set top bit
    // meaning that another follows; at most four bytes (the largest the
    // format knows), never past the chunk.
    qsizetype at = q + 2;
    quint32 length = 0;
    for (int n = 0; n < 4 && at < end; ++n) {
      const unsigned char c = b[at++];
      length = (length << 7) | (c & 0x7F);
      if (!(c & 0x80)) break;
    }
    const qsizetype nameEnd = qint64(length) < qint64(end - at) ? at + qsizetype(length) : end;
    return bytes.mid(at, nameEnd - at);
  }
  return std::nullopt;
}

}  // namespace

std::optional<TrackListing> ReadTracks(const QByteArray& bytes) {
  const qsizetype first = FirstChunk(bytes);
  if (first < 0) return std::nullopt;
  TrackListing listing;
  listing.count = qint16(Big16(bytes, 10));
  if (listing.count > kMaxTracks) return std::nullopt;

  std::vector<QByteArray> names;  // per "MTrk" chunk, in file order
  int chunks = 0;
  int tracks = 0;
  qsizetype at = first;
  // The whole file is walked. After the counted chunks, bytes that are no
  // whole chunk and no track (padding, junk a program left) are left alone,
  // as are a few bytes too short for a chunk header.
  while (bytes.size() - at >= 8) {
    const bool track = std::memcmp(bytes.constData() + at, "MTrk", 4) == 0;
    const qint64 length = ChunkLength(bytes, at);
    if (length < 0) {
      if (!track && chunks >= listing.count) break;
      return std::nullopt;
    }
    const qsizetype data = at + 8;
    if (track) {
      ++tracks;
      const std::optional<QByteArray> name = FirstName(bytes, data, data + qsizetype(length));
      if (tracks > kMaxTracks) {
        if (name) return std::nullopt;
      } else {
        names.push_back(name.value_or(QByteArray()));
      }
    }
    ++chunks;
    at = data + qsizetype(length);
  }
  if (listing.count > chunks) return std::nullopt;

  for (int t = 0; t < listing.count; ++t)
    listing.rows << (size_t(t) < names.size() ? platform::DecodeText(names[size_t(t)]) : QString());
  return listing;
}

Block ReducedCopy(const QByteArray& bytes, const std::vector<bool>& keep) {
  Block copy;
  const qsizetype first = FirstChunk(bytes);
  if (first < 0 || keep.size() > size_t(kMaxTracks)) return copy;
  if (!Obtain(copy.bytes, bytes.size())) {
    copy.status = Status::NoMemory;
    copy.bytes.clear();
    return copy;
  }
  char* out = copy.bytes.data();
  std::memcpy(out, bytes.constData(), size_t(first));
  qsizetype written = first;
  qsizetype at = first;
  int kept = 0;
  for (bool keepIt : keep) {
    const qint64 length = ChunkLength(bytes, at);
    if (length < 0) {
      copy.bytes.clear();
      return copy;
    }
    const qsizetype whole = 8 + qsizetype(length);
    if (keepIt) {
      std::memcpy(out + written, bytes.constData() + at, size_t(whole));
      written += whole;
      ++kept;
    }
    at += whole;
  }
  out[10] = char((kept >> 8) & 0xFF);
  out[11] = char(kept & 0xFF);
  copy.bytes.truncate(written);
  copy.status = Status::Done;
  return copy;
}

Block ReadFile(const platform::FolderItem& file) {
  Block block;
  if (file.IsNull() || file.IsFolder()) return block;
  QFile in(file.Path());
  if (!in.open(QIODevice::ReadOnly)) return block;
  const qint64 length = in.size();
  if (!Obtain(block.bytes, length)) {
    block.status = Status::NoMemory;
    block.bytes.clear();
    return block;
  }
  // To the end of the stream: a file that shrank meanwhile gives what is there.
  qint64 got = 0;
  while (got < length) {
    const qint64 n = in.read(block.bytes.data() + got, length - got);
    if (n < 0) {
      block.bytes.clear();
      return block;
    }
    if (n == 0) break;
    got += n;
  }
  block.bytes.truncate(qsizetype(got));
  block.status = Status::Done;
  return block;
}

platform::FolderItem WorkingCopyFile() {
  const platform::FolderItem folder = platform::SpecialFolder::Temporary();
  if (folder.IsNull()) return {};
  return folder.Child(QString::fromLatin1(kWorkingCopyName));
}

bool WriteWorkingCopy(const platform::FolderItem& file, const QByteArray& bytes) {
  return platform::SaveBytes(file, bytes);
}

bool MoveFile(const platform::FolderItem& from, const platform::FolderItem& to) {
  platform::ClearLastFileError();
  if (from.IsNull() || to.IsNull()) return false;
  if (to.IsFolder()) {
    platform::SetLastFileError(platform::SystemErrorText(EISDIR));
    return false;
  }
  if (from == to) return true;
  if (platform::RenameFileOver(from.Path(), to.Path())) return true;
  const std::error_code error(errno, std::generic_category());
  // Another volume (or a rename the system refuses for another reason): a
  // copy that replaces the target only when it is complete, then the
  // working copy goes.
  if (!from.CopyFileTo(to)) {
    if (platform::LastFileError().isEmpty()) platform::SetLastFileError(QString::fromStdString(error.message()));
    return false;
  }
  from.Delete();
  return true;
}

bool CopyFile(const platform::FolderItem& from, const platform::FolderItem& to) {
  platform::ClearLastFileError();
  if (from.IsNull() || to.IsNull()) return false;
  if (to.IsFolder()) {
    platform::SetLastFileError(platform::SystemErrorText(EISDIR));
    return false;
  }
  if (from == to) return from.Exists() && !from.IsFolder();
  return from.CopyFileTo(to);
}

void SetBlockRefusalForTesting(std::function<bool(qint64 size)> refuse) { state->refuseBlock = std::move(refuse); }

}  // namespace MIDITrackTool
