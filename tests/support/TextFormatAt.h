#pragma once
// The character format a text field shows at a position, as the tests of
// lyric fields read it.
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace testsupport {

// The format of the character just after `position`.
inline QTextCharFormat FormatAt(const QTextEdit& field, int position) {
  QTextCursor c(field.document());
  c.setPosition(position + 1);  // the format of the character before the cursor
  return c.charFormat();
}

}  // namespace testsupport
