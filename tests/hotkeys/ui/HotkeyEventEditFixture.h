#pragma once
// The fixture of the hotkey events editor's window tests.
//
// Every test starts with a main window as its opening leaves it, the hand
// clock, the two folders named by their preferences (`events`:
// "HotkeyEventsFolder", `sequences`: "HotkeySequencesFolder"), a recording
// key sender on which the applications "Target" and "Other" run, and a
// responder that answers from its queues and, before it answers a window,
// lets `onWindow` fill in its fields (the prompts' text fields, the
// chooser's list).
//
// Open() makes an editor, shows it and lets its opening run; Event() writes
// an event file; SelectEvent() selects a library row by name; Place() adds
// the selected event at a time as the marker track does; Sent() gives the
// key texts sent so far, one letter per hotkey (every event here types one
// letter), and forgets them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <functional>

#include "app/PrefsStore.h"
#include "hotkeys/HotkeyEventFile.h"
#include "hotkeys/HotkeySequenceDocument.h"
#include "hotkeys/ui/HotkeyEventEdit.h"
#include "platform/Clock.h"
#include "platform/FolderItem.h"
#include "platform/KeySender.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/ui/Dialogs.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "timeline/ui/WaveformCanvas.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/RecordingKeySender.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "tests/support/windows/TopLevelWindows.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "timeline/TimelineRows.h"
#include "ui/mainwindow/EditorEntry.h"

class WindowFillingResponder : public testsupport::ScriptedResponder {
 public:
  std::function<void(QWidget& window)> onWindow;
  QString Answer(const platform::Dialogs::Shown& shown) override {
    if (onWindow)
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == shown.window) onWindow(*w);
    return ScriptedResponder::Answer(shown);
  }
};

class HotkeyEditFixture : public OpenedMainWindow {
 public:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    filling = std::make_shared<WindowFillingResponder>();
    platform::Dialogs::SetResponder(filling);
    responder = filling;
    clock = &platform::Clock::InstallHandClock();
    events = Folder(QStringLiteral("HotkeyEventsFolder"), QStringLiteral("Documents/Hotkey Events"));
    sequences = Folder(QStringLiteral("HotkeySequencesFolder"), QStringLiteral("Documents/Hotkey Sequences"));
    sender.running = QStringList{QStringLiteral("Target"), QStringLiteral("Other")};
  }

  void TearDown() override {
    testsupport::DeleteTopLevelWindows<HotkeyEventEdit>(
        [](QWidget* w) { static_cast<HotkeyEventEdit*>(w)->WindowNeedsSaving = false; });
    OpenedMainWindow::TearDown();
  }

  HotkeyEventEdit* Open() {
    // As the main window opens it: on its selected row's song, its commands forwarded.
    auto* opened = new HotkeyEventEdit(EditorEntry::SelectedSong(*window), EditorEntry::Commands(*window));
    opened->show();
    QApplication::processEvents();
    editor = opened;
    return opened;
  }

  // A song of `seconds` in the player (no wave picture), played on the hand clock.
  void GiveSong(int seconds) {
    editor->SongPart().Player()->SetOutput(&out);
    editor->SongPart().Player()->SetMovie(platform::media::Movie::Open(
        mediatest::WriteTestFile(QStringLiteral("Song.wav"), mediatest::MakeWav(8000 * seconds, 8000, 1))));
    ASSERT_TRUE(editor->SongPart().Player()->HasMovie());
  }

  // A playlist row "Encore" naming a song of `seconds` (8000 frames a
  // second, one channel), selected; what the main window said is forgotten.
  void SelectSong(int seconds) {
    const QString path = mediatest::WriteTestFile(QStringLiteral("Long.wav"),
                                                  mediatest::MakeWav(int64_t(8000) * seconds, 8000, 1));
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = QStringLiteral("Encore");
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(path));
    window->Playlist->AddRow(cells);
    window->Playlist->SetListIndex(window->Playlist->ListCount() - 1);
    responder->shown.clear();
  }
  // Waits until the editor's wave picture is complete.
  bool Loaded() {
    return mediatest::Eventually([this] {
      QApplication::processEvents();
      return editor->WaveformCanvas1->WavePictureReady();
    });
  }

  // An event file whose key text is `key`, aimed at `application`.
  void Event(const QString& name, const QString& key, const QString& application = QStringLiteral("Target"),
             bool returnWhenDone = false) {
    HotkeyEventDefinition d;
    d.Application = application;
    d.KeyText = key;
    d.WindowTitle = QStringLiteral("Main");
    d.ReturnWhenDone = returnWhenDone;
    ASSERT_TRUE(HotkeyEventFile::Write(events.Child(name + HotkeyEventFile::Extension()), d));
  }
  // An event file of exactly these lines, each ended by CR.
  void RawEvent(const QString& name, const QStringList& lines) {
    QFile f(events.Child(name + HotkeyEventFile::Extension()).Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& line : lines) f.write((line + QStringLiteral("\r")).toUtf8());
  }

  void SelectEvent(const QString& name) {
    editor->SetupHotkeyList();
    for (int r = 0; r < editor->LibraryList->ListCount(); ++r)
      if (editor->LibraryList->Cell(r, 0) == name) {
        editor->LibraryList->SetListIndex(r);
        return;
      }
    ADD_FAILURE() << "no event " << name.toStdString();
  }

  // The selected event at `time` as the marker track's request places it.
  void Place(double time, bool replace = false) {
    editor->PlaceEvent(time, platform::ValInt(editor->EventComponent.value(4)), replace);
  }

  // The key text of every hotkey sent so far (one letter each), then forgotten.
  QString Sent() {
    QString keys;
    for (const platform::KeyPress& k : sender.Presses()) keys += QChar(KeyLetter(k.keyCode));
    sender.ClearSteps();
    return keys;
  }
  // The letter of a key code as the hotkey code types it (the events here
  // use only these letters); '?' for any other key.
  static char KeyLetter(quint8 code) {
    switch (code) {
      case 0x00: return 'a';
      case 0x01: return 's';
      case 0x02: return 'd';
      case 0x03: return 'f';
      case 0x04: return 'h';
      case 0x05: return 'g';
      default: return '?';
    }
  }

  QString Times() const {
    QStringList times;
    for (int r = 0; r < editor->TimeCodeList->ListCount(); ++r) times << editor->TimeCodeList->Cell(r, 2);
    return times.join(u',');
  }
  QString Column(int column) const {
    QStringList cells;
    for (int r = 0; r < editor->TimeCodeList->ListCount(); ++r) cells << editor->TimeCodeList->Cell(r, column);
    return cells.join(u',');
  }

  platform::HandClock* clock = nullptr;
  platform::FolderItem events;
  platform::FolderItem sequences;
  testsupport::RecordingKeySender sender;
  platform::media::NullOutput out{platform::media::NullOutput::Clock::Hand};
  std::shared_ptr<WindowFillingResponder> filling;
  QPointer<HotkeyEventEdit> editor;

 private:
  static platform::FolderItem Folder(const QString& preference, const QString& underHome) {
    platform::FolderItem folder(QDir(testsupport::TestHome()).filePath(underHome));
    EXPECT_TRUE(folder.CreateAsFolder()) << underHome.toStdString();
    PrefsStore::SetPrefFolderItem(preference, folder);
    return folder;
  }
};
