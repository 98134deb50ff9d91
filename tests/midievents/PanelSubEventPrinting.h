#pragma once
// What the sub-event panel tests share: rows printed as their captions and
// enabling when a comparison fails, and the number lists the value menus hold.
#include <QString>
#include <QStringList>
#include <ostream>

#include "midievents/MIDISubEvent.h"

inline void PrintTo(const PanelSubEvent& r, std::ostream* os) {
  *os << "{" << r.Type.toStdString() << ", " << r.Destination.toStdString() << ", " << r.Channel.toStdString()
      << ", " << r.Parameter1.toStdString() << ", " << r.Parameter2.toStdString() << "; enabled "
      << r.DestinationEnabled << r.ChannelEnabled << r.Parameter1Enabled << r.Parameter2Enabled << r.TestEnabled
      << "}";
}

namespace testsupport {

// "first" to "last" as text, one entry each.
inline QStringList Numbers(int first, int last) {
  QStringList items;
  for (int n = first; n <= last; ++n) items << QString::number(n);
  return items;
}

}  // namespace testsupport
