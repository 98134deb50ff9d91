// The program's start as far as the guard of its settings and its temporary
// folder go, for the tests that start real second processes on the same
// settings (the settings folder is XDG_CONFIG_HOME, the temporary one TMPDIR).
//
//   quorvane-instance-helper claim [--reach MS] [--answer MS] [file...]
//     First: prints "first <pid>", then for each later start that asked it
//     "asked <count>" and the files, one a line. Otherwise prints "handed",
//     "no-answer <pid>" or "unguarded <reason>" and ends.
//   quorvane-instance-helper temporary
//     Makes the run's temporary folder, prints "temporary <path>" and waits
//     to be killed.
//   quorvane-instance-helper sweep
//     Removes the temporary folders of runs that have ended; prints
//     "removed <count>".
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "platform/SingleInstance.h"
#include "platform/UserFolders.h"

namespace {

void Say(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
  std::fflush(stdout);
}

using platform::SingleInstance;

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return 2;
  const QString mode = args.takeFirst();

  if (mode == QLatin1String("temporary")) {
    Say(QStringLiteral("temporary ") + platform::SpecialFolder::Temporary().Path());
    return app.exec();
  }
  if (mode == QLatin1String("sweep")) {
    Say(QStringLiteral("removed %1").arg(platform::SpecialFolder::RemoveTemporaryFoldersOfEndedRuns()));
    return 0;
  }
  if (mode == QLatin1String("sweep-in-background")) {
    // Ends at once, as a program quit right after its start does.
    const platform::SpecialFolder::BackgroundSweep sweep;
    Say(QStringLiteral("posted"));
    return 0;
  }
  if (mode != QLatin1String("claim")) return 2;

  SingleInstance::Waits waits;
  while (args.size() >= 2 && args.front().startsWith(QLatin1String("--"))) {
    const QString option = args.takeFirst();
    const int value = args.takeFirst().toInt();
    if (option == QLatin1String("--reach")) waits.reachMs = value;
    if (option == QLatin1String("--answer")) waits.answerMs = value;
  }
  SingleInstance instance(platform::SpecialFolder::Preferences().Path());
  instance.Asked = [](const QStringList& files) {
    Say(QStringLiteral("asked %1").arg(files.size()));
    for (const QString& file : files) Say(file);
  };
  switch (instance.Start(args, waits)) {
    case SingleInstance::Claim::First:
      Say(QStringLiteral("first %1").arg(instance.OwnerPid()));
      return app.exec();
    case SingleInstance::Claim::HandedOver:
      Say(QStringLiteral("handed"));
      return 0;
    case SingleInstance::Claim::NoAnswer:
      Say(QStringLiteral("no-answer %1").arg(instance.OwnerPid()));
      return 1;
    case SingleInstance::Claim::Unguarded:
      Say(QStringLiteral("unguarded ") + instance.Reason());
      return app.exec();
  }
  return 2;
}
