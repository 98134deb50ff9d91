#pragma once
// Helpers shared by every test program.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Dialogs.h"

#include <ostream>

// Lets GoogleTest print texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace testsupport {

// The private home folder of the running test (HOME, XDG_CONFIG_HOME,
// XDG_DATA_HOME, XDG_CACHE_HOME and the Documents folder lie inside it).
QString TestHome();

// A third-party file of tests/fixtures/third_party, named by its kind and
// name ("midi/x.mid", "audio/y.mp3"); read only.
QString SharedFixture(const QString& relativePath);
// A file of tests/fixtures (small files we made).
QString TestFixture(const QString& relativePath);

// Writes bytes to a file below the test home, creating folders; returns its path.
QString WriteFile(const QString& relativePath, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
// Column `column` of the song line of a playlist fixture of tests/fixtures
// (its last line; the stored columns start at column 2); "" when it has none.
QString SongLineCell(const QString& fixture, int column);

// Makes every write that grows a file past `bytes` fail (EFBIG), even for
// root, for as long as it lives: a real disk error for save tests.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long long oldSoft_ = 0;
  void (*oldHandler_)(int) = nullptr;
};

// A responder that records every window and file dialog and answers from
// queues the test fills; with an empty queue it presses the window's first
// button (the default for file dialogs: Cancel).
class ScriptedResponder : public platform::Dialogs::Responder {
 public:
  std::vector<platform::Dialogs::Shown> shown;          // modal and modeless
  std::vector<platform::Dialogs::FileRequest> fileRequests;
  std::deque<QString> answers;                          // button captions
  std::deque<std::optional<QString>> files;             // chosen paths
  std::deque<std::optional<QStringList>> fileLists;     // several chosen at once
  std::vector<platform::Dialogs::PrintRequest> printRequests;
  // One per page set-up or print dialog, in order: sets the printer up as
  // the user would and returns whether they confirm. None left: Cancel.
  std::deque<std::function<bool(QPrinter&)>> printers;

  QString Answer(const platform::Dialogs::Shown& window) override;
  void Noticed(const platform::Dialogs::Shown& window) override;
  std::optional<QString> ChooseFile(const platform::Dialogs::FileRequest& request) override;
  // Answers from fileLists; when that is empty, from files as one file.
  std::optional<QStringList> ChooseFiles(const platform::Dialogs::FileRequest& request) override;
  bool SetUpPrinter(const platform::Dialogs::PrintRequest& request, QPrinter& printer) override;

  // The texts of every window shown so far, in order.
  QStringList ShownTexts() const;

  // Installs a fresh responder for the current test and returns it.
  static std::shared_ptr<ScriptedResponder> Install();
};

}  // namespace testsupport
