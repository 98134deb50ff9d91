#include "platform/TextStreams.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>

#include "platform/FileErrors.h"
#include "platform/FileWrites.h"

namespace platform {

namespace {

// The upper half (0x80-0xFF) of Mac Roman, as files written on the old
// platform use it (0xDB is the euro sign, as since Mac OS 8.5).
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // E8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // F8
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF,
// no sequence cut short at the end.
bool IsValidUtf8(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c == 0xE0) {
      extra = 2, lo = 0xA0;
    } else if (c == 0xED) {
      extra = 2, hi = 0x9F;
    } else if (c >= 0xE1 && c <= 0xEF) {
      extra = 2;
    } else if (c == 0xF0) {
      extra = 3, lo = 0x90;
    } else if (c == 0xF4) {
      extra = 3, hi = 0x8F;
    } else if (c >= 0xF1 && c <= 0xF3) {
      extra = 3;
    } else {
      return false;
    }
    if (i + extra >= n) return false;
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (int k = 2; k <= extra; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

QChar MacRomanChar(unsigned char c) { return c < 0x80 ? QChar(c) : QChar(kMacRomanHigh[c - 0x80]); }

QString DecodeMacRoman(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size());
  for (const char ch : bytes) text += MacRomanChar(static_cast<unsigned char>(ch));
  return text;
}

QString DecodeText(const QByteArray& bytes) {
  QByteArray body = bytes;
  // The mark says how the file was written, not what it holds: it is dropped
  // before either decoding, or a UTF-8 file with one bad byte would start
  // with its three bytes as Mac Roman letters.
  if (body.startsWith(kUtf8ByteOrderMark)) body.remove(0, 3);
  if (IsValidUtf8(body)) {
    // Only that one mark goes: QString::fromUtf8 would drop another one, and a
    // text that starts with U+FEFF would not read back as it was written.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(body);
  }
  return DecodeMacRoman(body);
}

QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    lines.append(text.mid(start, i - start));
    if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < n) lines.append(text.mid(start));
  return lines;
}

// ----- TextInputStream

std::unique_ptr<TextInputStream> TextInputStream::Open(const FolderItem& file) {
  if (file.IsNull() || file.IsFolder()) return nullptr;
  QFile f(file.Path());
  if (!f.open(QIODevice::ReadOnly)) return nullptr;
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return nullptr;
  return FromBytes(bytes);
}

std::unique_ptr<TextInputStream> TextInputStream::FromBytes(const QByteArray& bytes) {
  std::unique_ptr<TextInputStream> stream(new TextInputStream);
  stream->text_ = DecodeText(bytes);
  return stream;
}

QString TextInputStream::ReadLine() {
  const qsizetype n = text_.size();
  if (pos_ >= n) return {};
  qsizetype end = pos_;
  while (end < n && text_[end] != QLatin1Char('\r') && text_[end] != QLatin1Char('\n')) ++end;
  const QString line = text_.mid(pos_, end - pos_);
  if (end < n) {
    if (text_[end] == QLatin1Char('\r') && end + 1 < n && text_[end + 1] == QLatin1Char('\n')) ++end;
    ++end;
  }
  pos_ = end;
  return line;
}

QString TextInputStream::ReadAll() {
  const QString rest = text_.mid(pos_);
  pos_ = text_.size();
  return rest;
}

bool TextInputStream::EndOfFile() const { return pos_ >= text_.size(); }

// ----- TextOutputStream

TextOutputStream::~TextOutputStream() {
  if (file_ && !closed_) file_->cancelWriting();
}

namespace {
// A folder cannot be replaced by a file: said in the system's words.
bool RefuseFolder(const FolderItem& file) {
  if (!file.IsFolder()) return false;
  SetLastFileError(SystemErrorText(EISDIR));
  return true;
}
}  // namespace

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& file) {
  ClearLastFileError();
  if (file.IsNull() || RefuseFolder(file)) return nullptr;
  std::unique_ptr<TextOutputStream> stream(new TextOutputStream);
  stream->file_ = std::make_unique<QSaveFile>(file.Path());
  if (!stream->file_->open(QIODevice::WriteOnly)) {
    SetLastFileError(stream->file_->errorString());
    return nullptr;
  }
  return stream;
}

void TextOutputStream::Write(const QString& text) {
  if (closed_ || failed_) {
    failed_ = true;
    return;
  }
  QByteArray bytes = text.toUtf8();
  if (atStart_ && !text.isEmpty()) {
    atStart_ = false;
    // A reader drops one mark at the start as the file's own; a text that
    // itself begins with U+FEFF gets one in front, so that it reads back whole.
    if (text.front() == QChar(0xFEFF)) bytes.prepend(kUtf8ByteOrderMark);
  }
  errno = 0;
  if (file_->write(bytes) != bytes.size()) {
    SetLastFileError(WriteFailure(*file_, errno));
    failed_ = true;
  }
}

void TextOutputStream::WriteLine(const QString& text) { Write(text + delimiter_); }

bool TextOutputStream::Close() {
  if (closed_) return !failed_;
  closed_ = true;
  if (failed_) {
    file_->cancelWriting();
    return false;
  }
  if (!CommitSaveFile(*file_)) failed_ = true;
  return !failed_;
}

bool SaveBytes(const FolderItem& file, const QByteArray& bytes) {
  ClearLastFileError();
  if (file.IsNull() || RefuseFolder(file)) return false;
  QSaveFile out(file.Path());
  if (!out.open(QIODevice::WriteOnly)) {
    SetLastFileError(out.errorString());
    return false;
  }
  errno = 0;
  if (out.write(bytes) != bytes.size()) {
    SetLastFileError(WriteFailure(out, errno));
    return false;  // the destructor discards
  }
  return CommitSaveFile(out);
}

bool SaveScratchBytes(const FolderItem& file, const QByteArray& bytes) {
  ClearLastFileError();
  if (file.IsNull() || RefuseFolder(file)) return false;
  // Written beside its target and renamed over it: a reader sees the old
  // file or the new one, never part of one.
  QTemporaryFile out(file.Path() + QStringLiteral(".XXXXXX"));
  if (!out.open()) {
    SetLastFileError(out.errorString());
    return false;
  }
  errno = 0;
  if (out.write(bytes) != bytes.size() || !out.flush()) {
    SetLastFileError(WriteFailure(out, errno));
    return false;  // the destructor removes it
  }
  out.close();
  if (!RenameFileOver(out.fileName(), file.Path())) {
    SetLastFileError(SystemErrorText(errno));
    return false;
  }
  out.setAutoRemove(false);
  return true;
}

bool RenameFileOver(const QString& from, const QString& to) {
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) return false;
  NoteFileWritten(to);
  return true;
}

bool CommitSaveFile(QSaveFile& out) {
  // The reason is taken before cancelWriting, which puts its own text in its place.
  errno = 0;
  if (!out.flush()) {
    SetLastFileError(WriteFailure(out, errno));
    out.cancelWriting();
    return false;
  }
  if (out.commit()) {
    // Every writer that puts a finished file in place comes through here
    // (a text stream's close, SaveBytes, a copy): what holds a file's
    // contents in memory learns of each write from this one place.
    NoteFileWritten(out.fileName());
    return true;
  }
  SetLastFileError(out.errorString());
  return false;
}

}  // namespace platform
