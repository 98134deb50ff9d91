/*
 * Finds the rows that name a re-saved event, asks once, then changes their cells and marker
 * colours as one merged Edit. UpdateRowsNamingEvent only turns an event kind into a mapping and
 * hands it to UpdateRowsNamingFile, which does the work.
 */
#include "timeline/ResavedFileRows.h"

#include "app/util/MediaFacts.h"

namespace timeline {

std::optional<Edit> UpdateRowsNamingFile(TimelineRows& rows, const platform::FolderItem& eventFile,
                                         const ResavedFileMapping& mapping, const QString& question,
                                         const AskUpdate& ask) {
  const QString name = GlobalMethods::ExtensionStripped(eventFile);
  std::vector<int> naming;
  for (int r = 0; r < rows.RowCount(); ++r)
    if (NamesEvent(rows.Cell(r, mapping.nameColumn), name)) naming.push_back(r);
  // A missing `ask` counts as a refusal, and no question comes up when no row would be touched.
  if (naming.empty() || !ask || !ask(question)) return std::nullopt;

  const std::optional<ResavedCells> cells = mapping.readCells ? mapping.readCells() : std::nullopt;
  const bool colours = cells || mapping.colourRule == ResavedColour::Always;
  // Cells and colours change in place: no row moves, so the rows found above
  // stay where they are and the selection stays.
  Edit edit;
  const auto take = [&edit](const Edit& step) { edit.Then(step); };
  for (int r : naming) {
    if (cells)
      for (const auto& [column, text] : *cells) take(rows.SetCell(r, column, text));
    if (colours) take(rows.SetMarkerColour(rows.MarkerOfRow(r), mapping.colour));
  }
  // Set after the merging, so it holds even when no step was taken.
  edit.modified = true;
  edit.listIndex = rows.ListIndex();
  return edit;
}

std::optional<Edit> UpdateRowsNamingEvent(TimelineRows& rows, const platform::FolderItem& eventFile, qint32 colour,
                                          const ResavedEventKind& kind, const AskUpdate& ask) {
  const ResavedFileRule& rule = kind.OpenRows;
  if (!rule.ReadCells) return std::nullopt;
  ResavedFileMapping mapping;
  mapping.nameColumn = rule.NameColumn;
  // Holds references to the rule and the file, which is enough because the mapping is used up
  // before this function returns.
  mapping.readCells = [&rule, &eventFile, colour] { return rule.ReadCells(eventFile, colour); };
  mapping.colour = colour;
  mapping.colourRule = rule.ColourRule;
  return UpdateRowsNamingFile(rows, eventFile, mapping, kind.OpenRowsQuestion, ask);
}

}  // namespace timeline
