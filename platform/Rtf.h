#pragma once
// Our own RTF reader and writer, for the subset of RTF the lyric documents
// use and older lyric files hold: \rtf1, the \ansi and \mac code pages with
// \'hh, \uN with its fallback count, the font and colour tables, \b \i \ul
// \fs \cf \f, alignment, margins and indents, \par, \line, \tab, \tx.
// Unknown control words and \* groups are skipped; malformed input never
// crashes or hangs.
#include <QString>

class QTextDocument;

namespace platform::Rtf {

// Whether a text is an RTF document: it begins with "{\rtf1" (any case).
bool IsRtf(const QString& text);

// Replaces the document's content by the RTF text (plain text when it is
// not RTF). Never fails: what cannot be read is left out.
void ReadInto(const QString& rtf, QTextDocument& document);

// The document as RTF, in the form ReadInto reads back to the same text,
// fonts, sizes, colours, styles, alignment and tab stops.
QString Write(const QTextDocument& document);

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
