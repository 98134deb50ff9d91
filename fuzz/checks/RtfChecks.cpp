// Promises of the RTF reader and writer.
#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define QUORVANE_HAS_LSAN 1
#endif
#endif

#include "fuzz/FuzzChecks.h"
#include "platform/widgets/RichTextField.h"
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

// The rich-text field's paste of any clipboard content: the bytes as an RTF
// document (with and without the header in front), as a picture and as plain
// text, pasted into text already there. No crash or hang; what was there
// stays; the pasted text stays within its bound; the field's range RTF and
// its selection queries answer afterwards.
QString CheckRtfPaste(const uint8_t* data, size_t size) {
  // The font system's first use keeps memory for the life of the process
  // (fontconfig's caches); it is not the paste's.
  static const bool fontsReady = [] {
#ifdef QUORVANE_HAS_LSAN
    __lsan_disable();
#endif
    platform::RichTextField warm;
    warm.setPlainText(QStringLiteral("warm"));
    warm.SelectSegment(0, 4);
    (void)warm.SelectionFontName();
    (void)warm.document()->size();
#ifdef QUORVANE_HAS_LSAN
    __lsan_enable();
#endif
    return true;
  }();
  (void)fontsReady;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  for (int variant = 0; variant < 3; ++variant) {
    auto* mime = new QMimeData;
    if (variant == 0) mime->setData(QStringLiteral("text/rtf"), bytes);
    if (variant == 1) mime->setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1") + bytes);
    if (variant == 2) mime->setData(QStringLiteral("image/png"), bytes);
    mime->setText(QString::fromUtf8(bytes));
    QApplication::clipboard()->setMimeData(mime);
    platform::RichTextField field;
    field.setPlainText(QStringLiteral("before after"));
    field.SelectSegment(6, 6);
    field.EditPasteAction();
    const QString text = field.document()->toPlainText();
    if (!text.startsWith(QStringLiteral("before")) || !text.endsWith(QStringLiteral("after")))
      return QStringLiteral("the paste changed the text around it: \"%1\"").arg(text.left(200));
    if (text.size() > platform::RichTextPaste::kMaxTextChars + 12)
      return QStringLiteral("the paste went past its bound: %1 characters").arg(text.size());
    if (!platform::Rtf::IsRtf(field.GetRTF(0, int(text.size())))) return QStringLiteral("the range RTF is not RTF");
    field.SelectSegment(0, int(text.size()));
    (void)field.SelectionBold();
    (void)field.SelectionFontName();
    (void)field.SelectionFontSize();
    (void)field.SelectionAlignment();
  }
  return {};
}

}  // namespace fuzzchecks
