#include "playlist/ui/SongDatabaseMessage.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "app/ui/AlertWindows.h"
#include "playlist/SongDatabase.h"

namespace {
constexpr int kTextWidth = 380;
constexpr int kLeastTextHeight = 48;
}  // namespace

SongDatabaseMessage::SongDatabaseMessage(const QString& text)
    : platform::AlertDialog(QStringLiteral("SongDatabaseMessage"), 420, 110) {
  QLabel* label = AddText(QRect(20, 16, kTextWidth, kLeastTextHeight), 13, false, true, text);
  // A message with its reason (a path, the engine's words) can be longer
  // than the box's three lines: the box grows to show it whole.
  const int needed = label->heightForWidth(kTextWidth);
  const int grow = std::max(0, needed - kLeastTextHeight);
  if (grow > 0) {
    label->resize(kTextWidth, needed);
    setFixedSize(420, 110 + grow);
  }
  QPushButton* ok = AddButton(QStringLiteral("OK"), 320, 76 + grow, [this] { accept(); });
  SetDefaultButton(ok);
  SetCancelButton(ok);
}

void SongDatabaseMessage::Show(const QString& text) {
  // The show must not wait for the user: while a song is performed the
  // problem goes to the stage notice, which takes no focus.
  if (DatabaseModule::PerformanceIsRunning && DatabaseModule::PerformanceIsRunning()) {
    ShowStageNotice(text.section(QLatin1Char('\n'), 0, 0), text.section(QLatin1Char('\n'), 1));
    return;
  }
  SongDatabaseMessage box(text);
  platform::Dialogs::ShowModal(box);
}

void SongDatabaseMessage::Install() {
  DatabaseModule::InstallProblemNotice(&SongDatabaseMessage::Show);
  // A lock that stays is told without waiting, show or not: the writes are
  // kept, and nothing asks the user to act.
  DatabaseModule::InstallLockNotice([](const QString& text) {
    ShowStageNotice(text.section(QLatin1Char('\n'), 0, 0), text.section(QLatin1Char('\n'), 1));
  });
}
