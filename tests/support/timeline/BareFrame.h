#pragma once
// The editors' frame with a time-code list and nothing of an editor's panel:
// an editor of a kind of its own, for the tests of what every editor gets.
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

#include "platform/widgets/ListBox.h"
#include "timeline/ui/EditorLayout.h"
#include "timeline/ui/EditorPanel.h"
#include "timeline/ui/LyricsPane.h"
#include "timeline/ui/SongView.h"
#include "timeline/ui/TimeCodeListView.h"
#include "timeline/ui/TimelineEditorWindow.h"

namespace testsupport {

class BareFrame : public TimelineEditorWindow, public timeline::EditorPanel {
 public:
  // `layout`: the frame's song view and lyrics pane where that layout puts
  // them (none: neither is placed).
  BareFrame(EditorTraits traits, int columns, const timeline::EditorLayout* layout = nullptr)
      : TimelineEditorWindow(std::move(traits), timeline::EditorSong{}, nullptr) {
    SetPanel(this);
    list_ = TimeCodeView().Build(*this, QStringLiteral("ListBox2"), QRect(0, 0, 200, 300), columns,
                                 QStringLiteral("Event"), QStringLiteral("50%,50%"));
    if (layout) {
      LyricsPart().Place(layout->lyricsPane, layout->timeBar, layout->timeBarName);
      SongPart().Build(layout->song, &MarkerLink());
    }
  }

 protected:
  platform::ListBox* TimeCodeListBox() const override { return list_; }
  std::optional<std::vector<QString>> PlacedEventRow() const override { return std::nullopt; }
  bool AddButtonEnabled() const override { return false; }
  void AddEventToList(bool) override {}

 private:
  platform::ListBox* list_ = nullptr;
};

}  // namespace testsupport
