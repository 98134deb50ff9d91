#pragma once
// The main window's facet of the online services: the silent update check a
// few seconds after start-up.
#include <QPixmap>
#include <QString>
#include <functional>

#include "playlist/ui/RunWindowPlaylist.h"

class RunWindowOnline : public RunWindowPlaylist {
 public:
  using RunWindowPlaylist::RunWindowPlaylist;

  // The start-up update check: the one-shot timer's handler, and its wiring.
  void UpdateChecker_Action();
  void InstallUpdateCheckTrigger();
  // What the trigger runs: a silent check by the version checker made from
  // the product id, the server address and the logo (tests replace it).
  using UpdateCheckRun = std::function<void(const QString& productId, const QString& serverAddress, const QPixmap& logo)>;
  static UpdateCheckRun& SilentUpdateCheck();
};
