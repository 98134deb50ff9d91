#pragma once
// The MIDI events editor: the timeline editor frame around a MIDI event
// sequence. The time-code list (ListBox2) shows the sequence's rows, which
// the document keeps in the timeline rows; the event library (ListBox1)
// holds the saved MIDI events.
#include <QPointer>
#include <memory>

#include "timeline/ui/TimelineEditorWindow.h"

class MIDISequenceDocument;
class QScrollBar;
class QToolButton;
namespace platform {
class Canvas;
class ListBox;
}  // namespace platform
namespace timeline {
class DragCanvas;
class TimelineRows;
class WaveformCanvas;
class ZoomButton;
}  // namespace timeline

class MIDIEventEdit : public TimelineEditorWindow {
  Q_OBJECT
 public:
  explicit MIDIEventEdit(QWidget* parent = nullptr);
  ~MIDIEventEdit() override;

  // The editor's own text and settings.
  static EditorSpec MakeSpec();

  platform::ListBox* ListBox2 = nullptr;  // the time-code list, 35 columns
  platform::ListBox* ListBox1 = nullptr;  // the event library, "Saved MIDI Events"
  QToolButton* PlayButton = nullptr;
  QToolButton* AddToTimeCodeListButton = nullptr;
  QToolButton* TimeCodeListActionButton = nullptr;
  QToolButton* AddMIDIEventButton = nullptr;
  QToolButton* MIDIEventActionButton = nullptr;
  QToolButton* MarkerColorButton = nullptr;
  platform::Canvas* MIDIEdiorToolbarFiller11 = nullptr;
  platform::Canvas* MIDIEdiorToolbarFiller1 = nullptr;
  platform::Canvas* MIDIEdiorToolbarFiller12 = nullptr;
  platform::Canvas* EventHeading = nullptr;

  // The song's view: the waveform, the marker track, the scroll bar and the zoom.
  timeline::WaveformCanvas* WaveformCanvas1 = nullptr;
  timeline::DragCanvas* EventTrack1 = nullptr;
  QScrollBar* ScrollBar1 = nullptr;
  timeline::ZoomButton* ZoomButton1 = nullptr;
  QWidget* SubeventRows = nullptr;  // where the six sub-event rows go

  MIDISequenceDocument& Document() { return *document_; }
  timeline::TimelineRows* Rows() override { return rows_.get(); }

 protected:
  TimelineEditor::SaveResult SaveNoDialog() override;
  TimelineEditor::SaveResult SaveWithDialog() override;
  bool DocumentFileExists() const override;
  void OpenDocument() override;
  void OpenRecentDocument(const platform::FolderItem& file) override;
  void NewDocument() override;
  bool AddButtonEnabled() const override;
  bool LibraryEventSelected() const override;
  std::optional<std::vector<QString>> PlacedEventRow() const override;
  void MarkModified() override;
  void ShowPlaying(bool playing) override;
  platform::ListBox* TimeCodeList() const override { return ListBox2; }
  void Event_Close() override;

 private:
  void SyncSavedState();
  std::unique_ptr<timeline::TimelineRows> rows_;
  std::unique_ptr<MIDISequenceDocument> document_;
};

namespace GlobalMethods {
// The MIDI events editor made last; null once it has closed.
extern QPointer<MIDIEventEdit>& MIDIEditor;
}  // namespace GlobalMethods
