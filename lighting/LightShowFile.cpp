#include "lighting/LightShowFile.h"

#include <algorithm>
#include <memory>

#include "lighting/LightFileProbes.h"
#include "platform/FileErrors.h"
#include "platform/TextStreams.h"
#include "timeline/TimelineRows.h"

namespace LightShowFile {

namespace {

// The first line names the version: the text before its first "=" is
// "Version" (in any letter case).
bool NamesVersion(const QString& line) {
  return line.section(QLatin1Char('='), 0, 0).compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0;
}

// The header: a first line that names the version gives it as a whole
// number, not below 0.
bool IsVersionLine(const QString& line, int version) {
  const QStringList parts = line.split(QLatin1Char('='));
  return parts.size() == 2 && platform::IsWholeNumber(parts[1]) && version >= 0;
}

// How many lines are parsed between two looks at whether the load is still wanted.
constexpr qsizetype kLinesBetweenLooks = 64;

// The rows of the text's lines, and whether they are a light show. Once
// `stop` says so (asked every few lines), no rows and `stopped` set.
// A line that is no event line is left out (its number, from 1 for the
// file's first line, in `leftOut`) unless `keepEvery`; the file is still a
// light show when a line kept has a time.
std::vector<LightEventRow> RowsOf(const QString& text, int version,
                                  const std::bitset<LightEventRow::Channels>& disabledChannels, bool& isLightShow,
                                  const std::function<bool()>& stop, bool& stopped, std::vector<int>& leftOut,
                                  bool keepEvery = false) {
  const auto wanted = [&] {
    stopped = stopped || (stop && stop());
    return !stopped;
  };
  isLightShow = false;
  leftOut.clear();
  if (!wanted()) return {};
  const QStringList lines = platform::SplitLines(text);
  const bool header = !lines.isEmpty() && NamesVersion(lines[0]);
  platform::KindCheck check(platform::HoldsOnlyText(text) && (!header || IsVersionLine(lines[0], version)));
  std::vector<LightEventRow> rows;
  rows.reserve(static_cast<size_t>(lines.size()));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // From version 3 on the first line is the header; before, it is read as
    // an event, the line naming the version too.
    if (i == 0 && version >= 3) continue;
    if (i % kLinesBetweenLooks == 0 && !wanted()) return {};
    LightEventRow fields = LightEventRow::FromFileLine(lines[i]);
    if (!(i == 0 && header)) {
      if (!keepEvery && !LightEventRow::IsEventLine(fields.Cells(), version)) {
        check.Line(true, !lines[i].isEmpty(), false);
        leftOut.push_back(static_cast<int>(i) + 1);
        continue;
      }
      check.Line(true, !lines[i].isEmpty(), LightEventRow::IsTimedLine(fields.Cells(), version));
    }
    rows.push_back(LightEventRow::FromFileFields(std::move(fields), version, disabledChannels));
  }
  isLightShow = check.OfItsKind();
  return rows;
}

}  // namespace

Reading Load(const platform::FolderItem& file, const std::bitset<LightEventRow::Channels>& disabledChannels,
             const std::function<bool()>& superseded) {
  Reading reading;
  if (file.IsNull()) return reading;
  const int version = GlobalMethods::GetVersionOfLightshowFile(file);
  reading.version = version;
  bool stopped = false;
  std::vector<int> leftOut;
  reading = platform::ReadRowsChecked(file, std::move(reading), [&](const QString& text, bool& isLightShow) {
    return RowsOf(text, version, disabledChannels, isLightShow, superseded, stopped, leftOut);
  });
  if (reading.outcome == platform::FileReading::Read) reading.linesLeftOut = std::move(leftOut);
  if (stopped) {
    reading.outcome = platform::FileReading::CannotOpen;
    reading.rows.clear();
    reading.linesLeftOut.clear();
    reading.stopped = true;
  }
  return reading;
}

std::optional<std::vector<LightEventRow>> Read(const platform::FolderItem& file,
                                               const std::bitset<LightEventRow::Channels>& disabledChannels) {
  if (file.IsNull()) return std::nullopt;
  const int version = GlobalMethods::GetVersionOfLightshowFile(file);
  const std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return std::nullopt;
  bool isLightShow = false;
  bool stopped = false;
  std::vector<int> leftOut;
  return RowsOf(in->ReadAll(), version, disabledChannels, isLightShow, {}, stopped, leftOut, true);
}

bool Write(const platform::FolderItem& file, const QStringList& lightEvents) {
  const std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return false;
  out->SetDelimiter(QStringLiteral("\r"));
  out->WriteLine(QStringLiteral("Version=%1").arg(LightEventRow::CurrentVersion));
  for (QString row : lightEvents) out->WriteLine(row.replace(QLatin1Char(','), QLatin1Char('\t')));
  return out->Close();
}

QString LinesLeftOutMessage(const QString& fileName) {
  return QStringLiteral("Some lines of the lightshow file ") + fileName + QStringLiteral(" could not be read.");
}

}  // namespace LightShowFile

LightShowDocument::LightShowDocument(timeline::TimelineRows& rows, timeline::DocumentHost* host,
                                     const LightShowChannels* channels)
    : SequenceDocument(rows, host, CurrentlyOpenedLS, LightShowFileExists), channels_(channels) {}

void LightShowDocument::Refresh() const {
  // Any edit of the rows' contents (a cell, a colour, a re-time, rows that
  // came or went) is a new revision.
  if (!stale_ && revision_ == rows_.Revision()) return;
  events_ = RowsAs<LightEventRow>();
  const timeline::Times times = rows_.RowTimes();
  times_.assign(times.begin(), times.end());
  revision_ = rows_.Revision();
  stale_ = false;
}

const std::vector<LightEventRow>& LightShowDocument::Rows() const {
  Refresh();
  return events_;
}

QStringList LightShowDocument::LightEvents() const {
  QStringList events;
  events.reserve(rows_.RowCount());
  for (const LightEventRow& row : Rows()) events.append(row.MemoryText());
  return events;
}

const std::vector<double>& LightShowDocument::LightEventTimes() const {
  Refresh();
  return times_;
}

int LightShowDocument::EventCount() const { return rows_.RowCount(); }

void LightShowDocument::WindowModified() {
  stale_ = true;
  SequenceDocument::WindowModified();
}

bool LightShowDocument::WriteRows(const platform::FolderItem& file) {
  return LightShowFile::Write(file, LightEvents());
}

void LightShowDocument::SaveAsFinished() {
  if (host_) host_->SetFileMenuStates(false, std::nullopt);
}

bool LightShowDocument::LoadLightShow(const platform::FolderItem& file,
                                      const std::bitset<LightEventRow::Channels>& disabledChannels) {
  // The whole file is read before anything is emptied.
  const LightShowFile::Reading reading = LightShowFile::Load(file, disabledChannels);
  if (reading.outcome != platform::FileReading::Read) return false;
  linesLeftOut_ = reading.linesLeftOut;
  // In file order: marker i is the file's row i; the views are read again.
  stale_ = true;
  return ShowRead(file, reading.outcome, reading.rows, &LightEventRow::Cells);
}

bool LightShowDocument::ReadFile(const platform::FolderItem& file) {
  return LoadLightShow(file, channels_ ? channels_->DisabledChannels() : std::bitset<LightEventRow::Channels>());
}

void LightShowDocument::NewLightShow() {
  stale_ = true;
  linesLeftOut_.clear();
  ShowEmptied();
}
