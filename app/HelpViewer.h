#pragma once
// The help viewer engine and its settings.
#include <QRect>
#include <QString>
#include <memory>

#include "platform/FolderItem.h"

class UniHelpEngine {
 public:
  UniHelpEngine();

  platform::FolderItem HelpFolder;  // Documents/Quorvane/Help
  QString HomePage;                 // the first page shown
  QRect ViewerFrame;                // the viewer window's place and size
};

namespace UniHelpGlobals {
extern std::unique_ptr<UniHelpEngine> UniHelp;
}
