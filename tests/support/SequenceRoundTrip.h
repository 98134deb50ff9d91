#pragma once
// What the MIDI and hotkey sequence file tests share: whether rows written
// by a sequence writer are taken again by its reader, as they were.
#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/FolderItem.h"
#include "platform/TextFileChecks.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// Writes `rows` to the file `name` (under the test home) with `write` and
// loads it with `load`: whether the file is taken and gives the same rows.
template <class Row, class Write, class Load>
bool WrittenRowsReadBack(const std::vector<Row>& rows, const QString& name, Write write, Load load) {
  const platform::FolderItem file(WriteFile(QStringLiteral("Seq/") + name, QByteArray()));
  if (!write(file, rows)) return false;
  const auto reading = load(file);
  return reading.outcome == platform::FileReading::Read && reading.rows == rows;
}

// The file `bytes` (of empty lines and lines of TABs alone) is taken as a
// sequence of empty rows, and written again it is taken again, the same.
template <class Write, class Load>
bool EmptyRowsReadAgain(const QByteArray& bytes, const QString& name, Write write, Load load) {
  const auto reading = load(platform::FolderItem(WriteFile(QStringLiteral("Seq/Empty ") + name, bytes)));
  return reading.outcome == platform::FileReading::Read && !reading.rows.empty() &&
         WrittenRowsReadBack(reading.rows, name, write, load);
}

}  // namespace testsupport
