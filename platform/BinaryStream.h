#pragma once
// Byte streams for the binary formats the program reads and writes (MP3 tags,
// AIFF and WAVE headers, Standard MIDI Files).
//
// A read never goes past the end: a number that does not fit in the bytes
// left reads as 0, ReadBytes gives only the bytes there are, the position
// then stands at the end and Failed() turns true (and stays true), so a
// reader can go on and check once.
#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/FolderItem.h"

class QFile;

namespace platform {

class BinaryStream {
 public:
  // A stream over bytes in memory, for reading and writing; the position starts at 0.
  explicit BinaryStream(QByteArray bytes = {});
  ~BinaryStream();
  BinaryStream(const BinaryStream&) = delete;
  BinaryStream& operator=(const BinaryStream&) = delete;

  // A read-only stream over a file, read as needed (a song file may be large);
  // nullptr when it cannot be opened.
  static std::unique_ptr<BinaryStream> Open(const FolderItem& file);
  // A stream that Close() saves to `file` (temporary file, then rename);
  // nothing is written before Close.
  static std::unique_ptr<BinaryStream> Create(const FolderItem& file);

  // Byte order of the multi-byte numbers read and written; little-endian unless set.
  void SetBigEndian(bool bigEndian) { bigEndian_ = bigEndian; }
  bool BigEndian() const { return bigEndian_; }

  qint64 Length() const;
  qint64 Position() const { return pos_; }
  // Moves to `position` (0 to Length); outside that range it fails and stays put.
  bool SetPosition(qint64 position);
  bool Skip(qint64 count) { return SetPosition(pos_ + count); }
  bool EndOfFile() const { return pos_ >= Length(); }
  bool Failed() const { return failed_; }

  quint8 ReadUInt8();
  qint8 ReadInt8() { return static_cast<qint8>(ReadUInt8()); }
  quint16 ReadUInt16();
  qint16 ReadInt16() { return static_cast<qint16>(ReadUInt16()); }
  quint32 ReadUInt32();
  qint32 ReadInt32() { return static_cast<qint32>(ReadUInt32()); }
  // Up to `count` bytes from the position (fewer at the end).
  QByteArray ReadBytes(qint64 count);

  // Writes at the position, overwriting and extending; fails on a read-only stream.
  void WriteUInt8(quint8 value);
  void WriteUInt16(quint16 value);
  void WriteUInt32(quint32 value);
  void WriteBytes(const QByteArray& bytes);

  // The bytes of a memory stream (empty for a file opened for reading).
  const QByteArray& Data() const { return data_; }

  // Saves a stream made by Create; false when a write failed or the file
  // could not be saved (the old file then stays as it was). True otherwise.
  bool Close();

 private:
  // Reads exactly `count` bytes into `out`, or fails and moves to the end.
  bool ReadExact(char* out, qint64 count);
  quint64 ReadNumber(int size);
  void WriteNumber(quint64 value, int size);

  QByteArray data_;
  std::unique_ptr<QFile> file_;  // set for a read-only file stream
  FolderItem target_;            // set for a stream made by Create
  qint64 pos_ = 0;
  bool bigEndian_ = false;
  bool failed_ = false;
  bool writeFailed_ = false;
  bool closed_ = false;
};

}  // namespace platform
