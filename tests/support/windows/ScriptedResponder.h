#pragma once
// The scripted answers of the window tests: what the dialogs seam would have
// shown, recorded, and the user's answers, given from queues.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Dialogs.h"

class QPrinter;

namespace testsupport {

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
