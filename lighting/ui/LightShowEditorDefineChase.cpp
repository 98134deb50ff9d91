// The light-show editor's Lights > Define Chase: a new chase editor each time.
#include "lighting/ui/ChaseListWindow.h"
#include "lighting/ui/LightShowEditor.h"
#include "platform/widgets/ListBox.h"

void Window1::DefineChase() {
  // The chase editor hands its chase over through the defined chase alone;
  // it is the editor's window only so that it closes with it.
  auto* chaseEditor = new ChaseListWindow(this);
  chaseEditor->Open();
}
