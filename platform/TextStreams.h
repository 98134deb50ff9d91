#pragma once
// Text files. Reading accepts CR, LF and CRLF line ends and falls back to
// Mac Roman when the bytes are not valid UTF-8. Writing produces UTF-8 with
// the line end the caller sets, through a temporary file beside the target
// that replaces it only when every write succeeded. What is written reads
// back as it was, a text that begins with U+FEFF included. A failed write
// leaves its reason in platform::LastFileError (platform/FileErrors.h).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/FolderItem.h"

class QSaveFile;

namespace platform {

class TextInputStream {
 public:
  // Reads the whole file; nullptr when it cannot be opened.
  static std::unique_ptr<TextInputStream> Open(const FolderItem& file);
  // A stream over text already in memory (decoded like a file's bytes).
  static std::unique_ptr<TextInputStream> FromBytes(const QByteArray& bytes);

  // The next line without its line end; "" at the end.
  QString ReadLine();
  // Everything not read yet.
  QString ReadAll();
  bool EndOfFile() const;

 private:
  QString text_;
  qsizetype pos_ = 0;
};

// Decodes file bytes: one leading UTF-8 byte-order mark is dropped, then the
// rest is read as UTF-8, or as Mac Roman when it is not valid UTF-8. Any
// further U+FEFF at the start is kept as text.
QString DecodeText(const QByteArray& bytes);
// Bytes as Mac Roman, and one byte of it (the RTF reader's \mac code page).
QString DecodeMacRoman(const QByteArray& bytes);
QChar MacRomanChar(unsigned char c);

// Splits text into lines at CR, LF or CRLF. A final line end does not start
// another line.
QStringList SplitLines(const QString& text);

class TextOutputStream {
 public:
  ~TextOutputStream();  // an unclosed stream is discarded: the old file stays
  // Starts writing the file (created when missing); nullptr when the folder
  // cannot be written.
  static std::unique_ptr<TextOutputStream> Create(const FolderItem& file);

  // Line end written by WriteLine; "\n" unless set.
  void SetDelimiter(const QString& delimiter) { delimiter_ = delimiter; }
  QString Delimiter() const { return delimiter_; }

  void Write(const QString& text);
  void WriteLine(const QString& text);
  // Finishes the file: the new content replaces the old only when every
  // write succeeded. Returns false (and leaves the old file as it was) otherwise.
  bool Close();
  bool Failed() const { return failed_; }

 private:
  TextOutputStream() = default;
  std::unique_ptr<QSaveFile> file_;
  QString delimiter_ = QStringLiteral("\n");
  bool atStart_ = true;  // no text written yet
  bool failed_ = false;
  bool closed_ = false;
};

// Writes bytes to a file safely (temporary file, then rename). False on failure,
// the old file untouched.
bool SaveBytes(const FolderItem& file, const QByteArray& bytes);

// The same for a scratch file the program makes again whenever it needs it
// (a copy deleted at quit): whole or not there, but not forced to the disk,
// which would hold the caller for as long as the disk is busy.
bool SaveScratchBytes(const FolderItem& file, const QByteArray& bytes);

// Renames the file at `from` over `to` (one volume), noted as a write of
// `to` (platform/FileWrites). False with errno set when the system refuses.
bool RenameFileOver(const QString& from, const QString& to);

// Puts a finished QSaveFile in place of its target (noted as a write of it). The buffered bytes are
// flushed and checked first: commit() alone can accept a write that the disk
// cut short (a full disk) and put the truncated file in place.
bool CommitSaveFile(QSaveFile& out);

}  // namespace platform
