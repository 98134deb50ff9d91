// What each editor with an event library does after saving an event from
// its create button, the one step the frame runs for them all
// (TimelineEditorWindow::EventSaved): a written event refills the library;
// one saved over an event of its name asks about the open document's rows
// and then, whatever the answer, about the saved sequences, each updated
// after its "Update". A save that writes nothing does none of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QToolButton>
#include <functional>
#include <memory>

#include "app/PrefsStore.h"
#include "hotkeys/HotkeyEventUpdate.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "hotkeys/ui/HotkeyEventEdit.h"
#include "lighting/ConfigStore.h"
#include "lighting/LightEventRow.h"
#include "lighting/LightSceneUpdate.h"
#include "lighting/ui/LightShowEditor.h"
#include "midievents/MIDIEventUpdate.h"
#include "midievents/MIDISequenceRow.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "tests/support/TestSupport.h"
#include "tests/support/lighting/RecordingLightOutput.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "timeline/SavedSequenceUpdate.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DragCanvas.h"
#include "ui/mainwindow/EditorEntry.h"

namespace {

// An editor as the main window makes it, shown, its opening run.
struct Opened {
  TimelineEditorWindow* window = nullptr;
  timeline::EditorControls* controls = nullptr;
};

template <class Editor>
Opened OpenEditor(RunWindow& main) {
  auto* editor = new Editor(EditorEntry::SelectedSong(main), EditorEntry::Commands(main));
  editor->show();
  QApplication::processEvents();
  return {editor, editor};
}

QByteArray Repeated(const QByteArray& line, int times) { return line.repeated(times); }

struct EditorCase {
  const char* editor;
  std::function<Opened(RunWindow&)> open;
  const char* eventsPreference;
  const char* extension;
  QByteArray eventFile;  // an event of the library as its file holds it
  std::function<const timeline::ResavedEventKind&()> kind;
  const char* sequenceFile;  // a saved sequence in the kind's folder
  int rowFields;      // the open document's rows
  int lineFields;     // a line of a saved sequence file
  QByteArray header;  // the lines before a saved sequence file's rows
  int secondsField;
  int colourField;
  // A field the saved event gives every row that names it, and its text then.
  int valueField;
  const char* savedValue;
  // The editor's controls hold the event to save, in marker colour 6.
  std::function<void(TimelineEditorWindow&)> define;
  // Whether a name chosen without the extension, whose longer name is an
  // event, counts as a re-save.
  bool longerNameReSaves;
};

const EditorCase kEditors[] = {
    {"hotkey events editor", &OpenEditor<HotkeyEventEdit>, "HotkeyEventsFolder", ".htk",
     "QRVNHotkeySequenceV1\rKeynote\rShow Window\r<right>\rYes\r", &HotkeyEventUpdate::Kind, "Show.hks",
     HotkeySequenceRow::FieldCount, HotkeySequenceRow::FieldCount, "", HotkeySequenceRow::SecondsField,
     HotkeySequenceRow::ColorField, HotkeySequenceRow::ApplicationField, "Presenter",
     [](TimelineEditorWindow& w) {
       auto& editor = static_cast<HotkeyEventEdit&>(w);
       HotkeyEventDefinition d;
       d.Application = QStringLiteral("Presenter");
       d.WindowTitle = QStringLiteral("Slides");
       d.KeyText = QStringLiteral("<page down>");
       editor.ShowDefinition(d);
       editor.SelectedMarkerColor = 6;
     },
     true},
    {"MIDI events editor", &OpenEditor<MIDIEventEdit>, "MIDIEventsFolder", ".mev", Repeated("x\r", 30) + "3\r",
     &MIDIEventUpdate::Kind, "Show.mds", MIDISequenceRow::FieldCount, MIDISequenceRow::StoredFieldCount, "",
     MIDISequenceRow::SecondsField, MIDISequenceRow::ColorField, MIDISequenceRow::SubEventField(1),
     "0",  // the untouched panel's first sub-event: no type
     [](TimelineEditorWindow& w) { static_cast<MIDIEventEdit&>(w).MarkerColorButton_MarkerColorChanged(6); },
     false},
    {"light-show editor", &OpenEditor<Window1>, "LightSceneFolder", ".scn",
     "Channels=32\n" + Repeated("999\n", 32) + Repeated("0\n", 32) + "2\n", &LightSceneUpdate::Kind, "Show.lsh",
     LightEventRow::FileFieldCount, LightEventRow::FileFieldCount, "Version=6\r", LightEventRow::SecondsField,
     LightEventRow::ColorField, LightEventRow::FirstValueField,
     "0",  // channel 1 without a device
     [](TimelineEditorWindow& w) { w.SelectedMarkerColor = 6; }, true},
};

class EditorSavedEvent : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    ConfigStore::InitOpenConfig();
  }
  void TearDown() override {
    if (editor.window) {
      editor.window->WindowNeedsSaving = false;
      delete editor.window;
    }
    OpenedMainWindow::TearDown();
  }

  // The folder of `preference` under the test's home.
  static platform::FolderItem Folder(const QString& preference) {
    platform::FolderItem folder(QDir(testsupport::TestHome()).filePath(preference));
    EXPECT_TRUE(folder.CreateAsFolder());
    PrefsStore::SetPrefFolderItem(preference, folder);
    return folder;
  }
  // A row (or file line) of `fields` fields naming `name` at 1 s, colour 3,
  // every other field "7".
  static timeline::Row Row(const EditorCase& c, const QString& name, int fields) {
    timeline::Row row(static_cast<size_t>(fields), QStringLiteral("7"));
    row[0] = name;
    row[1] = QStringLiteral("00:00:01:000");
    row[static_cast<size_t>(c.secondsField)] = QStringLiteral("1");
    row[static_cast<size_t>(c.colourField)] = QStringLiteral("3");
    return row;
  }
  static QByteArray Line(const EditorCase& c, const QString& name) {
    const timeline::Row row = Row(c, name, c.lineFields);
    return QStringList(row.begin(), row.end()).join(QLatin1Char('\t')).toUtf8() + "\r";
  }
  // Saves what the editor holds from its create button as `chosen` in the
  // events folder, the questions answered by `answers`.
  void Save(const QString& chosen, std::deque<QString> answers) {
    responder->shown.clear();
    responder->files.push_back(QDir(events.Path()).filePath(chosen));
    responder->answers = std::move(answers);
    editor.controls->CreateEventButton->click();
  }
  QStringList Listed() const {
    QStringList names;
    for (int r = 0; r < editor.controls->LibraryList->RowCount(); ++r) names << editor.controls->LibraryList->Cell(r, 0);
    return names;
  }
  QStringList Windows() const {
    QStringList windows;
    for (const auto& s : responder->shown) windows << s.window;
    return windows;
  }
  QStringList UpdateQuestions() const {
    QStringList texts;
    for (const auto& s : responder->shown)
      if (s.window == QLatin1String("AlertReplaceEvent")) texts << s.texts;
    return texts;
  }
  // The saved sequence's line of the event, split into its fields.
  QStringList SavedLine() const {
    for (const QString& line : QString::fromUtf8(testsupport::ReadFile(savedSequence)).split(QLatin1Char('\r')))
      if (line.startsWith(QLatin1String("Cue\t"))) return line.split(QLatin1Char('\t'));
    return {};
  }

  testsupport::RecordingLightOutput lights;
  platform::FolderItem events;
  QString savedSequence;
  Opened editor;
};

TEST_F(EditorSavedEvent, EachEditorRefillsItsLibraryAndOffersAReSavedEventToTheOpenRowsThenTheSavedSequences) {
  for (const EditorCase& c : kEditors) {
    SCOPED_TRACE(c.editor);
    const timeline::ResavedEventKind& kind = c.kind();
    events = Folder(QString::fromUtf8(c.eventsPreference));
    const platform::FolderItem sequences = Folder(kind.Format.FolderPreference);
    const QString ext = QString::fromUtf8(c.extension);
    testsupport::WriteFile(QString::fromUtf8(c.eventsPreference) + "/Cue" + ext, c.eventFile);
    savedSequence = testsupport::WriteFile(kind.Format.FolderPreference + "/" + QString::fromUtf8(c.sequenceFile),
                                           c.header + Line(c, "Cue") + Line(c, "Other"));
    const QByteArray savedBefore = testsupport::ReadFile(savedSequence);

    editor = c.open(*window);
    ASSERT_EQ(Listed(), QStringList{"Cue"});
    editor.window->ShowEdit(
        editor.window->Rows()->Load({Row(c, "cue", c.rowFields), Row(c, "Other", c.rowFields)}), true);
    editor.window->WindowNeedsSaving = false;
    c.define(*editor.window);
    const timeline::TimelineRows& rows = *editor.window->Rows();
    // An event another program put into the folder shows only once the list is refilled.
    testsupport::WriteFile(QString::fromUtf8(c.eventsPreference) + "/Later" + ext, c.eventFile);

    // A save that writes nothing refills nothing and asks nothing.
    responder->shown.clear();
    responder->files.push_back(std::nullopt);
    editor.controls->CreateEventButton->click();
    EXPECT_EQ(Listed(), QStringList{"Cue"});
    EXPECT_TRUE(responder->shown.empty()) << Windows().join(", ").toStdString();

    // A new event: the list refilled, no update offered.
    Save("Fresh" + ext, {});
    EXPECT_EQ(Listed().size(), 3);
    EXPECT_TRUE(Listed().contains("Later"));
    EXPECT_TRUE(Listed().contains("Fresh"));
    EXPECT_TRUE(responder->shown.empty()) << Windows().join(", ").toStdString();

    // Saved over the event: the open rows' question, then the saved
    // sequences' also after "Cancel"; nothing changes without "Update".
    Save("Cue" + ext, {"Cancel", "Cancel"});
    EXPECT_EQ(UpdateQuestions(), (QStringList{kind.OpenRowsQuestion, kind.SavedSequencesQuestion}));
    EXPECT_EQ(rows.Cell(0, c.valueField), "7");
    EXPECT_FALSE(editor.window->WindowNeedsSaving);
    EXPECT_EQ(testsupport::ReadFile(savedSequence), savedBefore);

    // "Update" to both: the open rows naming the event (letter case aside)
    // take it, their markers its colour; the saved sequence's line too.
    Save("Cue" + ext, {"Update", "Update"});
    EXPECT_EQ(UpdateQuestions(), (QStringList{kind.OpenRowsQuestion, kind.SavedSequencesQuestion}));
    EXPECT_EQ(rows.Cell(0, 0), "cue");
    EXPECT_EQ(rows.Cell(0, c.valueField), c.savedValue);
    EXPECT_EQ(rows.Cell(0, c.colourField), "6");
    EXPECT_EQ(rows.Marker(rows.MarkerOfRow(0)).colour, 6);
    EXPECT_EQ(editor.controls->EventTrack1->Markers()[0].FillColorNumber, 6);
    EXPECT_EQ(editor.controls->EventTrack1->Markers()[1].FillColorNumber, 3);
    EXPECT_EQ(rows.Cell(1, c.valueField), "7");
    EXPECT_EQ(rows.Marker(rows.MarkerOfRow(1)).colour, 3);
    EXPECT_TRUE(editor.window->WindowNeedsSaving);
    const QStringList line = SavedLine();
    ASSERT_GT(line.size(), c.colourField);
    EXPECT_EQ(line[c.valueField], c.savedValue);
    EXPECT_EQ(line[c.colourField], "6");
    EXPECT_EQ(line[1], "00:00:01:000");  // the line keeps its own time
    EXPECT_EQ(Listed().size(), 3);

    // The name chosen without the extension, its longer name replaced: a
    // re-save for the hotkey and light-show editors, a new event for the
    // MIDI events editor.
    Save("Cue", {"Replace", "Cancel", "Cancel"});
    EXPECT_EQ(Windows().value(0), "ReplaceFileQuestion");
    const QStringList asked =
        c.longerNameReSaves ? QStringList{kind.OpenRowsQuestion, kind.SavedSequencesQuestion} : QStringList{};
    EXPECT_EQ(UpdateQuestions(), asked);
    EXPECT_EQ(Listed().size(), 3);

    editor.window->WindowNeedsSaving = false;
    delete editor.window;
    editor = {};
  }
}

}  // namespace
