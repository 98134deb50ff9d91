#pragma once
// What the remove and nudge commands are seen to do on an editor: "remove"
// for rows gone from its time-code list and track, "left" and "right" for the
// playhead a nudge moved back or on from `from` (where the test put it; each
// nudge moves it on). The log and `from` live as long as `context` (the
// editor unless given).
#include <QStringList>

#include "platform/widgets/MoviePlayer.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/TimelineEditorWindow.h"

namespace testsupport {

inline void LogSeenCommands(TimelineEditorWindow& editor, QStringList& log, double& from, QObject* context = nullptr) {
  if (!context) context = &editor;
  QObject::connect(&editor.ViewsPart(), &timeline::RowViews::rowsEdited, context, [&log](const timeline::Edit& edit) {
    if (!edit.rowsGone.empty() && edit.rowsCame.empty()) log << "remove";
  });
  QObject::connect(&editor.SongPart(), &timeline::SongView::moved, context, [&editor, &log, &from] {
    const double now = editor.SongPart().Player()->Position();
    if (now != from) log << (now < from ? "left" : "right");
    from = now;
  });
}

// One selected row on the list (a new one at 1 s when there is none): what a removal takes.
inline void SelectARow(TimelineEditorWindow& editor) {
  timeline::TimelineRows& rows = *editor.Rows();
  if (rows.RowCount() == 0)
    editor.ShowEdit(rows.AddRow(1, timeline::Row(static_cast<size_t>(rows.Schema().columnCount)), false, false).edit);
  editor.ShowEdit(rows.SelectOnly(0));
}

}  // namespace testsupport
