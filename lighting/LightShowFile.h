#pragma once
// Light-show files (".lsh") and the light-show editor's document: the rows
// of the open light show and whether, and where, it is saved. The rows are
// the editor's timeline::TimelineRows (the light-show schema, fields 0-67 of
// a LightEventRow and the marker id in 68): the time-code list, the marker
// track, LightEvents and LightEventTimes are views of that one store. The
// editor window is wiring over LightShowDocument: its list, marker track,
// menus and question windows call in here and are told back through its host (the binding).
#include <QString>
#include <QStringList>
#include <bitset>
#include <functional>
#include <optional>
#include <vector>

#include "lighting/LightEventRow.h"
#include "platform/FileErrors.h"
#include "platform/FolderItem.h"
#include "platform/TextFileChecks.h"
#include "timeline/SequenceDocument.h"

namespace timeline {
class TimelineRows;
struct Edit;
}  // namespace timeline

namespace LightShowFile {

// What reading a light-show file gave: the outcome, the file's version and,
// when it was read, its rows.
struct Reading {
  platform::FileReading outcome = platform::FileReading::CannotOpen;
  int version = 0;
  std::vector<LightEventRow> rows;
  // The lines that are no event line (LightEventRow::IsEventLine), left out
  // of the rows: their numbers, from 1 for the file's first line.
  std::vector<int> linesLeftOut;
  // Stopped part-way (its `superseded` said so): no rows, and not a
  // verdict on the file.
  bool stopped = false;
};

// The rows of a light-show file as the editor reads them (fields 0-67 of
// every line, see LightEventRow::FromFileLine); the header line is skipped
// from version 3 on. A line that is no event line (LightEventRow::IsEventLine)
// is left out and named in `linesLeftOut`; the lines around it are kept. No
// rows when the file cannot be opened, or when it is no light show: it holds
// control characters other than TAB, CR and LF, its first line names a
// "Version" without a whole number, or no line kept of a file with text in
// it has a time (LightEventRow::IsTimedLine). Below version 3 a first line
// naming the version is read as an event of its own. `superseded`, when
// given, is asked every few hundred lines; once it says so the load stops
// there (outcome CannotOpen, `stopped` set). A load it never stops gives
// what it would have given without it.
Reading Load(const platform::FolderItem& file, const std::bitset<LightEventRow::Channels>& disabledChannels,
             const std::function<bool()>& superseded = {});

// The rows as Load reads them, without asking whether the file is a light
// show and without leaving out a line that is no event line; nothing when it cannot be opened. The program's readers go through
// Load.
std::optional<std::vector<LightEventRow>> Read(const platform::FolderItem& file,
                                               const std::bitset<LightEventRow::Channels>& disabledChannels);

// Writes "Version=6" and then each memory text with "," turned into TAB, every
// line ended by CR. The old file stays as it was unless every write succeeded.
bool Write(const platform::FolderItem& file, const QStringList& lightEvents);

// What is said of a light show read with lines left out (the file named
// `fileName`): the editor's message and the show's stage notice alike.
QString LinesLeftOutMessage(const QString& fileName);

}  // namespace LightShowFile

// The channels a light show is read with by File > Open: those whose strip
// has no device read "999" in files before version 4.
class LightShowChannels {
 public:
  virtual std::bitset<LightEventRow::Channels> DisabledChannels() const = 0;

 protected:
  ~LightShowChannels() = default;
};

class LightShowDocument : public timeline::SequenceDocument {
 public:
  // `rows` are the editor's rows (of the light-show schema); they and
  // `channels` (none: every channel enabled) must outlive the document.
  explicit LightShowDocument(timeline::TimelineRows& rows, timeline::DocumentHost* host = nullptr,
                             const LightShowChannels* channels = nullptr);

  // --- the open light show: index i of each is the same event, row i -----
  // Read views of the rows, in their order: each row in memory form (fields
  // 0-68, the marker id last), and the time of each in seconds.
  QStringList LightEvents() const;
  const std::vector<double>& LightEventTimes() const;
  // The rows as light events, fields 0-68. Read from the rows once and kept
  // until the rows are edited (any edit of their contents) or marked changed
  // (WindowModified), so that the preview's fades, which read every row
  // before the one that fell due, do not copy the light show per channel.
  const std::vector<LightEventRow>& Rows() const;

  // --- document state (kept up by the shared saves and opens) -------------
  platform::FolderItem CurrentlyOpenedLS;  // last opened or saved with a dialog
  bool LightShowFileExists = false;       // Save writes to CurrentlyOpenedLS

  // As the shared document's, and the views are read again.
  void WindowModified() override;

  // Saved through SequenceDocument::SaveToOwnFile and SaveToFile; the
  // editor's File menu reports them (lighting/ui/LightShowEditorFile).
  // After File > Save As, File > Save is disabled, also when it was cancelled.
  void SaveAsFinished();

  // Replaces the light show by the file's rows (fields 0-67), each with a new
  // marker in file order (the file's row i gets marker i, field 68), the rows
  // then in their order, none selected. Channels set in `disabledChannels`
  // read "999" in files before version 4. The whole file is read first: a
  // missing or unreadable file, or one that is no light show
  // (LightShowFile::Load), gives false and changes nothing: the rows,
  // markers, file and state stay as they were.
  // Does not touch WindowNeedsSaving.
  bool LoadLightShow(const platform::FolderItem& file, const std::bitset<LightEventRow::Channels>& disabledChannels);

  // File > New: no events and no file tied (CurrentlyOpenedLS is kept, but
  // the next Save asks). The editor resets its sliders itself.
  void NewLightShow();

  // The File commands' read (LoadLightShow with the channels' disabled
  // ones) and New (NewLightShow).
  bool ReadFile(const platform::FolderItem& file) override;
  // The lines the last LoadLightShow left out (LightShowFile::Reading).
  std::vector<int> LinesLeftOut() const override { return linesLeftOut_; }
  void Clear() override { NewLightShow(); }

  int EventCount() const;

 private:
  bool WriteRows(const platform::FolderItem& file) override;
  const LightShowChannels* channels_;
  std::vector<int> linesLeftOut_;
  // Reads the rows again when they are no longer those the views were read from.
  void Refresh() const;

  // The views as last read, with the rows' revision they were read at.
  mutable std::vector<LightEventRow> events_;
  mutable std::vector<double> times_;
  mutable quint64 revision_ = 0;
  mutable bool stale_ = true;
};
