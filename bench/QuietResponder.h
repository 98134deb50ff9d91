#pragma once
// Answers every window with its first button and cancels every file dialog,
// so that a benchmark never waits for a person.
#include <optional>

#include "platform/ui/Dialogs.h"

class QuietResponder : public platform::Dialogs::Responder {
 public:
  QString Answer(const platform::Dialogs::Shown&) override { return QString(); }
  std::optional<QString> ChooseFile(const platform::Dialogs::FileRequest&) override { return std::nullopt; }
};
