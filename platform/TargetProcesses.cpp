#include "platform/TargetProcesses.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// How many processes up a launcher is looked for: a script that starts the
// program, and a script or wrapper that starts that script. Further up are
// the desktop's own processes, which launch everything.
constexpr int kLauncherDepth = 2;

// The interpreters whose first file argument is the script they run, by
// their program file's name less a version ("python3.11" is "python"), and
// the letters of their options that take a program text from the command
// line instead of a file, and of those that take the next argument as their
// value.
struct Interpreter {
  const char* name;
  const char* textOptions;
  const char* valueOptions;
};
constexpr Interpreter kInterpreters[] = {
    {"sh", "c", "o"},   {"bash", "c", "o"},  {"dash", "c", "o"},  {"zsh", "c", "o"},  {"ksh", "c", "o"},
    {"mksh", "c", "o"}, {"ash", "c", "o"},   {"fish", "c", ""},   {"csh", "c", ""},   {"tcsh", "c", ""},
    {"python", "cm", "WX"}, {"pypy", "cm", "WX"}, {"perl", "eE", ""}, {"ruby", "e", ""}, {"node", "ep", "r"},
    {"nodejs", "ep", "r"},  {"lua", "e", "l"},    {"luajit", "e", "l"}, {"tclsh", "", ""}, {"wish", "", ""},
    {"php", "r", "c"},      {"gjs", "c", "I"},
};

// The interpreter a program file is, or nullptr.
const Interpreter* InterpreterOf(const QString& program) {
  QString name = QFileInfo(program).fileName();
  while (!name.isEmpty() && (name.back().isDigit() || name.back() == u'.')) name.chop(1);
  for (const Interpreter& interpreter : kInterpreters)
    if (name == QLatin1String(interpreter.name)) return &interpreter;
  return nullptr;
}

// Whether `name`, a file's name, is what `application` names: the whole name,
// or the name less its extension.
bool FileNameIs(const QString& application, const QString& name) {
  if (application.isEmpty() || name.isEmpty()) return false;
  if (name.compare(application, Qt::CaseInsensitive) == 0) return true;
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot > 0 && QStringView(name).left(dot).compare(application, Qt::CaseInsensitive) == 0;
}

bool PathIs(const QString& application, const QString& path) {
  return !path.isEmpty() && FileNameIs(application, QFileInfo(path).fileName());
}

// The script and the file its path leads to.
bool ScriptIs(const QString& application, const ProcessFacts& process, const ProcessTable& table) {
  const QString script = ScriptOfProcess(process);
  if (script.isEmpty()) return false;
  return PathIs(application, script) || (table.resolved && PathIs(application, table.resolved(script)));
}

// A file of /proc read whole (they are small, and their size says nothing).
std::optional<std::string> ReadProcFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, size_t(n));
  }
  close(fd);
  return text;
}

QString ReadProcLink(const std::string& path) {
  char target[PATH_MAX];
  const ssize_t n = readlink(path.c_str(), target, sizeof target);
  if (n <= 0 || size_t(n) >= sizeof target) return QString();
  QString text = QString::fromLocal8Bit(target, n);
  // A program file replaced while it runs (an update) is still its program.
  if (text.endsWith(QLatin1String(" (deleted)"))) text.chop(10);
  return text;
}

}  // namespace

QString ScriptOfProcess(const ProcessFacts& process) {
  const Interpreter* interpreter = InterpreterOf(process.program);
  if (!interpreter) return QString();
  const QString textOptions = QLatin1String(interpreter->textOptions);
  const QString valueOptions = QLatin1String(interpreter->valueOptions);
  QString script;
  for (qsizetype i = 1; i < process.arguments.size(); ++i) {
    const QString& argument = process.arguments[i];
    if (argument == QLatin1String("--")) {
      if (i + 1 < process.arguments.size()) script = process.arguments[i + 1];
      break;
    }
    const bool option = argument.size() > 1 && (argument.front() == u'-' || argument.front() == u'+');
    if (!option) {
      script = argument;
      break;
    }
    if (argument.startsWith(QLatin1String("--"))) continue;  // long options take no script's place
    // A cluster of letters ("-eu"): a program text given on the command line
    // means there is no script; a value option takes the next argument,
    // unless its value is joined to it.
    for (qsizetype k = 1; k < argument.size(); ++k) {
      if (textOptions.contains(argument[k])) return QString();
      if (valueOptions.contains(argument[k])) {
        if (k == argument.size() - 1) ++i;
        break;
      }
    }
  }
  if (script.isEmpty()) return QString();
  if (QDir::isAbsolutePath(script)) return QDir::cleanPath(script);
  if (process.folder.isEmpty()) return script;
  return QDir::cleanPath(process.folder + u'/' + script);
}

bool ProcessIsNamed(const QString& application, const ProcessFacts& process, const ProcessTable& table) {
  if (application.isEmpty()) return false;
  // The kernel's name is cut to 15 characters: compared whole, as it is.
  if (!process.name.isEmpty() && process.name.compare(application, Qt::CaseInsensitive) == 0) return true;
  if (PathIs(application, process.program)) return true;
  if (!process.arguments.isEmpty() && PathIs(application, process.arguments.front())) return true;
  return ScriptIs(application, process, table);
}

std::vector<ProcessFacts> LaunchersOf(const ProcessFacts& process, const ProcessTable& table, long self) {
  std::vector<ProcessFacts> launchers;
  if (!table.process) return launchers;
  long pid = process.pid;
  long parent = process.parent;
  for (int depth = 0; depth < kLauncherDepth; ++depth) {
    if (parent <= 1 || parent == self || parent == pid) break;
    std::optional<ProcessFacts> launcher = table.process(parent);
    if (!launcher) break;
    pid = parent;
    parent = launcher->parent;
    launchers.push_back(std::move(*launcher));
  }
  return launchers;
}

bool LauncherIsNamed(const QString& application, const std::vector<ProcessFacts>& launchers,
                     const ProcessTable& table) {
  if (application.isEmpty()) return false;
  for (const ProcessFacts& launcher : launchers)
    if (PathIs(application, launcher.program) || ScriptIs(application, launcher, table)) return true;
  return false;
}

std::optional<ProcessFacts> ReadProcess(long pid) {
  if (pid <= 0) return std::nullopt;
  const std::string proc = "/proc/" + std::to_string(pid);
  // "pid (name) state parent ...": the name may hold spaces and brackets.
  const std::optional<std::string> stat = ReadProcFile(proc + "/stat");
  if (!stat) return std::nullopt;
  const size_t open = stat->find('(');
  const size_t close = stat->rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
  ProcessFacts facts;
  facts.pid = pid;
  facts.name = QString::fromLocal8Bit(stat->data() + open + 1, qsizetype(close - open - 1));
  // After the name: the state, then the parent.
  const char* rest = stat->c_str() + close + 1;
  char* end = nullptr;
  while (*rest == ' ') ++rest;
  if (*rest) ++rest;  // the state
  facts.parent = std::strtol(rest, &end, 10);
  facts.program = ReadProcLink(proc + "/exe");
  // Only an interpreter's script is found against it.
  if (InterpreterOf(facts.program)) facts.folder = ReadProcLink(proc + "/cwd");
  if (const std::optional<std::string> line = ReadProcFile(proc + "/cmdline")) {
    // Arguments end with a NUL each.
    size_t from = 0;
    while (from < line->size()) {
      size_t to = line->find('\0', from);
      if (to == std::string::npos) to = line->size();
      facts.arguments << QString::fromLocal8Bit(line->data() + from, qsizetype(to - from));
      from = to + 1;
    }
  }
  return facts;
}

const ProcessTable& RunningProcesses() {
  static const ProcessTable table{&ReadProcess, [](const QString& path) {
                                    const QString file = QFileInfo(path).canonicalFilePath();
                                    return file.isEmpty() ? path : file;
                                  }};
  return table;
}

}  // namespace platform
