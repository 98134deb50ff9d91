/*
 * Gives the help engine its starting folder, page and window frame; the global pointer stays null
 * until it is assigned.
 */
#include "app/HelpViewer.h"

#include "platform/SpecialFolders.h"

UniHelpEngine::UniHelpEngine()
    : HelpFolder(platform::SpecialFolder::Documents().Child(QStringLiteral("Quorvane")).Child(QStringLiteral("Help"))),
      HomePage(QStringLiteral("001-Help System Introduction.html")),
      ViewerFrame(80, 80, 900, 600) {}

namespace UniHelpGlobals {
std::unique_ptr<UniHelpEngine> UniHelp;
}
