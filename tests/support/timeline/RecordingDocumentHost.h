#pragma once
// A document's host that records what the document tells it, for the
// documents' tests without an editor window around them.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/FolderItem.h"
#include "timeline/SequenceDocument.h"

namespace timeline::test {

class RecordingDocumentHost final : public DocumentHost {
 public:
  // Each call in order: "ShowRows", "TidyRecent <name>", "mark on|off",
  // "menus <save> <save as>" (on, off, or "-" for left as it is).
  QStringList calls;
  int rowsShown = 0;
  std::vector<platform::FolderItem> recent;
  std::optional<bool> mark, fileSave, fileSaveAs;

  void ShowRows(const Edit&) override {
    ++rowsShown;
    calls << QStringLiteral("ShowRows");
  }
  void TidyRecent(const platform::FolderItem& file) override {
    recent.push_back(file);
    calls << QStringLiteral("TidyRecent ") + file.Name();
  }
  void SetWindowModifiedMark(bool modified) override {
    mark = modified;
    calls << (modified ? QStringLiteral("mark on") : QStringLiteral("mark off"));
  }
  void SetFileMenuStates(std::optional<bool> save, std::optional<bool> saveAs) override {
    if (save) fileSave = *save;
    if (saveAs) fileSaveAs = *saveAs;
    calls << QStringLiteral("menus %1 %2").arg(State(save), State(saveAs));
  }

 private:
  static QString State(std::optional<bool> state) {
    return state ? (*state ? QStringLiteral("on") : QStringLiteral("off")) : QStringLiteral("-");
  }
};

}  // namespace timeline::test
