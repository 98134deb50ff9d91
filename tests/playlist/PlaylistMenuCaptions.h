#pragma once
// What the playlist's menus show, as text: "caption" per item, a submenu as
// "caption[item|item]"; and the cue-file submenus as they read.
#include <QAction>
#include <QMenu>
#include <QStringList>

namespace testsupport {

inline QStringList Describe(const QMenu& menu) {
  QStringList out;
  for (QAction* action : menu.actions()) {
    if (const QMenu* sub = action->menu())
      out << action->text() + QStringLiteral("[") + Describe(*sub).join(QLatin1Char('|')) + QStringLiteral("]");
    else
      out << action->text();
  }
  return out;
}

inline const QString kLightsAdd = QStringLiteral("  Lights[  Add Light Sequence…|  Build Light Sequence…]");
inline const QString kLightsDelete = QStringLiteral("  Lights[  Delete Light Sequence…|  Build Light Sequence…]");
inline const QString kMIDIAdd = QStringLiteral("  MIDI[  Add MIDI Sequence…|  Build MIDI Sequence…]");
inline const QString kMIDIDelete = QStringLiteral("  MIDI[  Delete MIDI Sequence…|  Build MIDI Sequence…]");
inline const QString kHotkeyAdd = QStringLiteral("  Hotkey[  Add Hotkey Sequence…|  Build Hotkey Sequence…]");
inline const QString kHotkeyDelete = QStringLiteral("  Hotkey[  Delete Hotkey Sequence…|  Build Hotkey Sequence…]");

}  // namespace testsupport
