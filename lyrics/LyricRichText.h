#pragma once
// Lyric documents. Every timed lyric is held and shown as one small RTF
// document; plain lyric text (older lyric files, plain records, LRC lines)
// is wrapped into one here, styled from the lyric preferences.
#include <QString>

namespace GlobalMethods {

// The one-paragraph, centred lyric document of a plain text, styled from the
// preferences "LyricFont" (default: the application's default font,
// "Geneva"), "LyricDisplayTextColor" (white) and "LyricSmallFontSize" (the
// font-size menu index "5", 18 points), read at every call. The text is
// escaped so that it stays text: "\" -> "\\", "{" -> "\{", "}" -> "\}",
// CR -> "\par ", TAB -> "\tab ", "…" -> "\'c9" (its code in the Mac
// character set the document declares), U+0092 -> "'"; everything else, line
// feeds included, is copied. The font name is escaped the same way for "\",
// "{" and "}". No test is made that the text is plain: a document given here
// is wrapped like any other text.
QString MakeRichText(const QString& text);

// Lyric text as RTF text: "\" -> "\\", "{" -> "\{", "}" -> "\}", CR ->
// "\par ", TAB -> "\tab " (a TAB is the lyric files' field separator; as a
// control word it means the same to every RTF reader), "…" -> "\'c9",
// U+0092 -> "'"; everything else is copied.
QString EscapeLyricText(const QString& text);

// A font name as RTF text: "\", "{" and "}" escaped, so that a name holding
// them cannot break the font table.
QString EscapeRtfSpecials(const QString& text);

// The lyric font when the preference names none: the application's default
// font once start-up has set it, else "Geneva".
QString DefaultLyricFont();

// The document with its four page margins narrowed to 86 twips: the words
// "\margl1800", "\margr1800", "\margt1440" and "\margb1440" are replaced
// textually, wherever they stand.
QString ConvertOldLyricMargins(const QString& rtf);

}  // namespace GlobalMethods
