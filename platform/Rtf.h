#pragma once
// Our own RTF reader and writer, for the subset of RTF the lyric documents
// use and older lyric files hold: \rtf1, \uN with its fallback count, \'hh
// in the code page of the font in force (its \fcharset or \cpg) or of the
// document (\ansi with \ansicpgN, \mac, \pc, \pca), double-byte pages
// included, the font and colour tables, \b \i \ul (and its kinds) \fs \cf
// \f, hidden text (\v, left out), alignment, margins and indents, \par,
// \line, \tab, \tx, the words of quotes, dashes, spaces and the bullet, and
// table cells (each a paragraph). Unknown control words and \* groups are
// skipped; malformed input never crashes or hangs.
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace platform::Rtf {

// Whether a text is an RTF document: it begins with "{\rtf1" (any case).
bool IsRtf(const QString& text);

// The text of a file's bytes. UTF-8 as any text file (the characters of an
// RTF document in it are text as they stand); otherwise the bytes of each
// RTF document in it are in that document's code pages, and each byte above
// 0x7F in one becomes the \'hh escape that means the same, while text
// outside documents is Mac Roman.
QString DecodeBytes(const QByteArray& bytes);

// Replaces the document's content by the RTF text (plain text when it is
// not RTF). Never fails: what cannot be read is left out.
void ReadInto(const QString& rtf, QTextDocument& document);

// The document as RTF, in the form ReadInto reads back to the same text,
// fonts, sizes, colours, styles, alignment and tab stops. A paragraph without
// an alignment of its own is written with the one it shows: the document's
// default text option's.
QString Write(const QTextDocument& document);
// The characters from `start` to `end` as a document of their own, written
// straight from the document's paragraphs: what Write gives for a new
// document (with the same default text option) into which the range's
// selection was inserted, its first line then given the block format of the
// line the range begins in. So its page margins are a new document's, and
// its first line's own character format is the document's first line's
// only when the range begins with that line's text. For paragraphs of text
// alone: not for ranges holding tables, frames or lists (the copy changes
// those).
QString WriteRange(const QTextDocument& document, int start, int end);

// The page margins of a document in twips. ReadInto keeps the ones it reads
// on the document (they do not change how the text is laid out) and Write
// writes them back; a document without them has the defaults.
struct PageMargins {
  int left = 1800;
  int right = 1800;
  int top = 1440;
  int bottom = 1440;
  bool operator==(const PageMargins&) const = default;
};
PageMargins MarginsOf(const QTextDocument& document);
void SetMargins(QTextDocument& document, const PageMargins& margins);

// The deepest nesting of groups that is read; deeper groups are left out.
constexpr int kMaxGroupDepth = 64;
// The most tab stops one paragraph keeps.
constexpr int kMaxTabStops = 64;

}  // namespace platform::Rtf
