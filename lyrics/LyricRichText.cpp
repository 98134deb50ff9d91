#include "lyrics/LyricRichText.h"

#include <QColor>

#include "app/Main.h"
#include "app/PrefsStore.h"
#include "platform/NumberText.h"

namespace GlobalMethods {

QString EscapeRtfSpecials(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar c : text) {
    if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) out += QLatin1Char('\\');
    out += c;
  }
  return out;
}

// Also used before start-up has run (workers, tests without an application object).
QString DefaultLyricFont() {
  if (App() && !App()->DefaultFont.isEmpty()) return App()->DefaultFont;
  return QStringLiteral("Geneva");
}

QString EscapeLyricText(const QString& text) {
  // One pass that gives what successive replace-all passes would: no
  // replacement produces a character that a later one looks for.
  QString body;
  body.reserve(text.size() + 16);
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'\\':
        body += QLatin1String("\\\\");
        break;
      case u'{':
        body += QLatin1String("\\{");
        break;
      case u'}':
        body += QLatin1String("\\}");
        break;
      case u'\r':
        body += QLatin1String("\\par ");
        break;
      case u'\t':
        body += QLatin1String("\\tab ");
        break;
      case 0x2026:
        body += QLatin1String("\\'c9");
        break;
      // Character code 146 as this program reads codes (Unicode code points):
      // the Windows apostrophe as a Latin-1 reading leaves it.
      case 0x0092:
        body += QLatin1Char('\'');
        break;
      default:
        body += c;
    }
  }
  return body;
}

QString MakeRichText(const QString& text) {
  const QColor color = PrefsStore::GetPrefColor(QStringLiteral("LyricDisplayTextColor"), QColor(255, 255, 255));
  // A font name with a backslash or brace would otherwise break the font table.
  const QString font = EscapeRtfSpecials(PrefsStore::GetPrefString(QStringLiteral("LyricFont"), DefaultLyricFont()));
  const int index =
      platform::ValInt(PrefsStore::GetPrefString(QStringLiteral("LyricSmallFontSize"), QStringLiteral("5")));
  const int halfPoints = 2 * Main::ConvertFontSize(index);

  const QString body = EscapeLyricText(text);

  QString doc;
  doc.reserve(body.size() + 260);
  doc += QLatin1String("{\\rtf1\\mac{\\fonttbl{\\f0\\fswiss ");
  doc += font;
  doc += QLatin1String(";}}{\\colortbl\\red");
  doc += QString::number(color.red());
  doc += QLatin1String("\\green");
  doc += QString::number(color.green());
  doc += QLatin1String("\\blue");
  doc += QString::number(color.blue());
  doc += QLatin1String(
      ";}{\\info}\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440\\deftab720{"
      "\\pard\\plain\\f0\\fs");
  doc += QString::number(halfPoints);
  doc += QLatin1String("\\cf0\\qc ");
  doc += body;
  doc += QLatin1String("\\par}}");
  return doc;
}

QString ConvertOldLyricMargins(const QString& rtf) {
  QString out = rtf;
  out.replace(QLatin1String("\\margl1800"), QLatin1String("\\margl86"));
  out.replace(QLatin1String("\\margr1800"), QLatin1String("\\margr86"));
  out.replace(QLatin1String("\\margt1440"), QLatin1String("\\margt86"));
  out.replace(QLatin1String("\\margb1440"), QLatin1String("\\margb86"));
  return out;
}

}  // namespace GlobalMethods
