/*
 * Test code fills the queues in the order the dialogs will come, and each answered call takes one
 * entry from the front. A request is kept even when no answer is queued, so a test can check
 * afterwards what was asked. Install hands the same object to the dialogs seam and to the test,
 * which share its ownership.
 */
#include "tests/support/windows/ScriptedResponder.h"

namespace testsupport {

QString ScriptedResponder::Answer(const platform::Dialogs::Shown& window) {
  shown.push_back(window);
  if (!answers.empty()) {
    QString a = answers.front();
    answers.pop_front();
    return a;
  }
  return window.buttons.isEmpty() ? QString() : window.buttons.first();
}

void ScriptedResponder::Noticed(const platform::Dialogs::Shown& window) { shown.push_back(window); }

std::optional<QString> ScriptedResponder::ChooseFile(const platform::Dialogs::FileRequest& request) {
  fileRequests.push_back(request);
  std::optional<QString> chosen;
  if (!files.empty()) {
    chosen.swap(files.front());
    files.pop_front();
  }
  return chosen;
}

std::optional<QStringList> ScriptedResponder::ChooseFiles(const platform::Dialogs::FileRequest& request) {
  // Falls back before recording: that path answers from `files`, which only ChooseFile takes from,
  // and ChooseFile records the request itself.
  if (fileLists.empty()) return Responder::ChooseFiles(request);
  fileRequests.push_back(request);
  std::optional<QStringList> chosen;
  chosen.swap(fileLists.front());
  fileLists.pop_front();
  return chosen;
}

bool ScriptedResponder::SetUpPrinter(const platform::Dialogs::PrintRequest& request, QPrinter& printer) {
  printRequests.push_back(request);
  if (printers.empty()) return false;
  const std::function<bool(QPrinter&)> answer = std::move(printers.front());
  // Taken off the queue before it runs, so the callback may queue further answers.
  printers.pop_front();
  return answer(printer);
}

QStringList ScriptedResponder::ShownTexts() const {
  QStringList texts;
  for (const auto& window : shown) texts << window.texts;
  return texts;
}

std::shared_ptr<ScriptedResponder> ScriptedResponder::Install() {
  auto r = std::make_shared<ScriptedResponder>();
  platform::Dialogs::SetResponder(r);
  return r;
}

}  // namespace testsupport
