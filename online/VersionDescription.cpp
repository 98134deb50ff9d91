/*
 * Turns the server's XML into version entries with one forward pass of QXmlStreamReader, then
 * offers the helpers that compare and show them. ParseVersionDescription tracks the element depth,
 * collects the text of each value inside a matching product and hands it to Store, which picks the
 * entry's field by name and sends the numeric ones through WholeNumber. One working entry lives
 * through the whole pass and is copied out at the end of each matching product. The helpers at the
 * end hold no state.
 */
#include "online/VersionDescription.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace online {

namespace {

// A number's text as the description writes it: leading digits count
// ("12b" is 12), anything else is 0, as is a value beyond 32 bits.
qint32 WholeNumber(const QString& text) {
  // Leading blanks and a sign are accepted: " -3b" captures "-3" and gives -3.
  static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
  const QRegularExpressionMatch match = leading.match(text);
  if (!match.hasMatch()) return 0;
  bool ok = false;
  const qint32 value = match.captured(1).toInt(&ok);
  return ok ? value : 0;
}

// Names match in any letter case, and a name in neither table is ignored, so the server can add
// elements freely. A new value needs a field in VersionEntry and a row here.
void Store(VersionEntry& entry, const QString& name, const QString& value) {
  struct Text {
    const char* name;
    QString VersionEntry::* field;
  };
  static const Text texts[] = {
      {"Changes", &VersionEntry::changes},
      {"OSXDownload", &VersionEntry::osxDownload},
      {"MacInstallerFileName", &VersionEntry::macInstallerFileName},
      {"MacExecutableFileName", &VersionEntry::macExecutableFileName},
      {"MacDiskImageName", &VersionEntry::macDiskImageName},
      {"LinuxDownload", &VersionEntry::linuxDownload},
      {"LinuxInstallerFileName", &VersionEntry::linuxInstallerFileName},
      {"LinuxExecutableFileName", &VersionEntry::linuxExecutableFileName},
  };
  struct Number {
    const char* name;
    qint32 VersionEntry::* field;
  };
  static const Number numbers[] = {
      {"CurrentMajorVersion", &VersionEntry::major},
      {"CurrentMinorVersion", &VersionEntry::minor},
      {"CurrentBugVersion", &VersionEntry::bug},
      {"CurrentBuildVersion", &VersionEntry::build},
  };
  for (const Text& t : texts)
    if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) entry.*t.field = value;
  for (const Number& n : numbers)
    if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) entry.*n.field = WholeNumber(value);
}

}  // namespace

std::optional<std::vector<VersionEntry>> ParseVersionDescription(const QByteArray& xml, const QString& productId) {
  // An empty body (a failed request) is not a document.
  if (xml.trimmed().isEmpty()) return std::nullopt;
  QXmlStreamReader reader(xml);
  std::vector<VersionEntry> entries;
  VersionEntry current;
  int depth = 0;              // 1: the root, 2: a product, 3: a value
  bool inProduct = false;
  QString valueName;
  QString value;
  bool valueOpen = false;     // still in the value's leading text
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement:
        ++depth;
        if (depth == 2) {
          inProduct = reader.name().compare(productId, Qt::CaseInsensitive) == 0;
        } else if (depth == 3 && inProduct) {
          valueName = reader.name().toString();
          value.clear();
          valueOpen = true;
        }
        // A child element ends the collecting: "<Changes>a<b>x</b>c</Changes>" stores just "a".
        valueOpen = valueOpen && depth == 3;
        break;
      case QXmlStreamReader::Characters:
        // The reader may deliver one text in several pieces, so each is appended.
        if (valueOpen) value += reader.text();
        break;
      case QXmlStreamReader::EndElement:
        if (depth == 3 && inProduct) {
          // An element without text counts as absent: it keeps what an
          // earlier element of the product gave.
          if (!value.isEmpty()) Store(current, valueName, value);
          valueName.clear();
        } else if (depth == 2 && inProduct) {
          entries.push_back(current);
          inProduct = false;
        }
        valueOpen = false;
        --depth;
        break;
      default:
        break;
    }
  }
  // A late error discards the entries already gathered. Well-formed XML without the product gives
  // an empty list instead.
  if (reader.hasError()) return std::nullopt;
  return entries;
}

// Final 2.4.0 gives 20400, and any other stage of 2.4.0 gives 20399. The order holds while minor
// and fix stay below 100: 1.100.0 would equal 2.0.0.
qint64 GetVersionNumberForComparison(qint32 major, qint32 minor, qint32 fix, qint32 stage) {
  const qint64 level = stage == FinalStage ? fix : -1;
  return qint64(major) * 10000 + qint64(minor) * 100 + level;
}

QString VersionText(const VersionEntry& entry) {
  return QStringLiteral("%1.%2.%3").arg(entry.major).arg(entry.minor).arg(entry.bug);
}

QString DisplayName(const QString& productId) {
  QString name = productId;
  return name.replace(QLatin1Char('_'), QLatin1Char(' '));
}

}  // namespace online
