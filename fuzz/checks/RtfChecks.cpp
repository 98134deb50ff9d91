// Promises of the RTF reader and writer.
#include <QByteArray>
#include <QTextDocument>

#include "fuzz/FuzzChecks.h"
#include "platform/Rtf.h"

namespace fuzzchecks {

// Any bytes read without a crash or a hang; what was read, written and read
// again keeps its text, and writing that gives the same document again.
QString CheckRtf(const uint8_t* data, size_t size) {
  const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  // Inputs that do not start as RTF are mostly read as plain text; fuzzing
  // the reader wants the header in front of the bytes as well.
  for (const QString& text : {input, QStringLiteral("{\\rtf1") + input}) {
    QTextDocument first;
    platform::Rtf::ReadInto(text, first);
    const QString written = platform::Rtf::Write(first);
    if (!platform::Rtf::IsRtf(written)) return QStringLiteral("what was written is not RTF");
    QTextDocument second;
    platform::Rtf::ReadInto(written, second);
    if (second.toRawText() != first.toRawText()) {
      return QStringLiteral("the text changed from \"%1\" to \"%2\"").arg(first.toRawText(), second.toRawText());
    }
    if (platform::Rtf::Write(second) != written) return QStringLiteral("writing what was read back changed the RTF");
  }
  return {};
}

}  // namespace fuzzchecks
