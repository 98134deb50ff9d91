/*
 * Reads and writes binary data through one position, backed either by an open file or by a byte
 * array in memory. The number methods go through ReadNumber and WriteNumber, which handle byte
 * order and pass the bytes to ReadExact and WriteBytes. Failures are remembered in flags, and a
 * stream made by Create reaches the disk in Close.
 */
#include "platform/BinaryStream.h"

#include <QFile>
#include <cstring>

#include "platform/TextStreams.h"

namespace platform {

BinaryStream::BinaryStream(QByteArray bytes) : data_(std::move(bytes)) {}

BinaryStream::~BinaryStream() = default;

std::unique_ptr<BinaryStream> BinaryStream::Open(const FolderItem& file) {
  if (file.IsNull() || file.IsFolder()) return nullptr;
  auto f = std::make_unique<QFile>(file.Path());
  if (!f->open(QIODevice::ReadOnly)) return nullptr;
  auto stream = std::make_unique<BinaryStream>();
  stream->file_ = std::move(f);
  return stream;
}

std::unique_ptr<BinaryStream> BinaryStream::Create(const FolderItem& file) {
  if (file.IsNull() || file.IsFolder()) return nullptr;
  auto stream = std::make_unique<BinaryStream>();
  stream->target_ = file;
  return stream;
}

qint64 BinaryStream::Length() const { return file_ ? file_->size() : data_.size(); }

bool BinaryStream::SetPosition(qint64 position) {
  if (position < 0 || position > Length()) {
    failed_ = true;
    return false;
  }
  pos_ = position;
  return true;
}

bool BinaryStream::ReadExact(char* out, qint64 count) {
  const qint64 length = Length();
  // Comparing with the bytes left avoids adding a huge count to the position, which could
  // overflow.
  if (count < 0 || count > length - pos_) {
    pos_ = length;
    failed_ = true;
    return false;
  }
  if (file_) {
    // Seeks each time because SetPosition changes pos_ alone and leaves the file's own position
    // behind.
    if (!file_->seek(pos_) || file_->read(out, count) != count) {
      pos_ = length;
      failed_ = true;
      return false;
    }
  } else {
    std::memcpy(out, data_.constData() + pos_, static_cast<size_t>(count));
  }
  pos_ += count;
  return true;
}

quint64 BinaryStream::ReadNumber(int size) {
  unsigned char bytes[8] = {};
  if (!ReadExact(reinterpret_cast<char*>(bytes), size)) return 0;
  quint64 value = 0;
  for (int k = 0; k < size; ++k) {
    // Takes the most significant byte first: bytes 01 02 read as 258 in big-endian order and as
    // 513 in little-endian.
    const int index = bigEndian_ ? k : size - 1 - k;
    value = (value << 8) | bytes[index];
  }
  return value;
}

quint8 BinaryStream::ReadUInt8() { return static_cast<quint8>(ReadNumber(1)); }
quint16 BinaryStream::ReadUInt16() { return static_cast<quint16>(ReadNumber(2)); }
quint32 BinaryStream::ReadUInt32() { return static_cast<quint32>(ReadNumber(4)); }

QByteArray BinaryStream::ReadBytes(qint64 count) {
  if (count <= 0) return {};
  const qint64 available = Length() - pos_;
  // Sized by what is left, so a wrong length in a damaged file cannot cause a huge allocation.
  // Asking for 10 bytes with 4 left returns 4 and then marks the failure.
  QByteArray bytes(static_cast<qsizetype>(std::min(count, std::max<qint64>(available, 0))), '\0');
  if (!bytes.isEmpty()) ReadExact(bytes.data(), bytes.size());
  if (count > available) {
    pos_ = Length();
    failed_ = true;
  }
  return bytes;
}

void BinaryStream::WriteBytes(const QByteArray& bytes) {
  if (file_ || closed_) {
    failed_ = writeFailed_ = true;
    return;
  }
  const qint64 end = pos_ + bytes.size();
  // Grows only when needed: writing 4 bytes at position 4 of 10 keeps the length at 10, so a
  // header can be filled in afterwards.
  if (end > data_.size()) data_.resize(static_cast<qsizetype>(end));
  std::memcpy(data_.data() + pos_, bytes.constData(), static_cast<size_t>(bytes.size()));
  pos_ = end;
}

void BinaryStream::WriteNumber(quint64 value, int size) {
  QByteArray bytes(size, '\0');
  for (int k = 0; k < size; ++k) {
    const int index = bigEndian_ ? size - 1 - k : k;
    bytes[index] = static_cast<char>((value >> (8 * k)) & 0xFF);
  }
  WriteBytes(bytes);
}

void BinaryStream::WriteUInt8(quint8 value) { WriteNumber(value, 1); }
void BinaryStream::WriteUInt16(quint16 value) { WriteNumber(value, 2); }
void BinaryStream::WriteUInt32(quint32 value) { WriteNumber(value, 4); }

bool BinaryStream::Close() {
  if (closed_) return !failed_;
  closed_ = true;
  if (file_) {
    file_->close();
    return true;
  }
  if (target_.IsNull()) return true;
  // After a failed write nothing is saved, so incomplete data never replaces the old file. A
  // failed read alone does not prevent saving.
  if (writeFailed_) return false;
  if (!SaveBytes(target_, data_)) failed_ = writeFailed_ = true;
  return !writeFailed_;
}

}  // namespace platform
