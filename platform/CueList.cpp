/*
 * Turns the list's open and change events into column setup and cue firing; a null fire_ makes
 * selection do nothing.
 */
#include "platform/CueList.h"

namespace platform {

CueList::CueList(QWidget* parent, int columns, Fire fire) : ListBox(parent, columns), columns_(columns), fire_(fire) {}

void CueList::HandleOpen() {
  SetColumnCount(columns_);
  setVisible(false);
}

void CueList::HandleChange() {
  const int row = ListIndex();
  if (row >= 0 && fire_) fire_(*this, row);
}

}  // namespace platform
