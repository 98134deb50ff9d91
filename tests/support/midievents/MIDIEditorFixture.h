#pragma once
// The fixture of the MIDI events editor's window tests.
//
// Every test starts with (SetUp):
// - a main window as its opening leaves it (OpenedMainWindow): preferences
//   fresh in the test's own home, `window` the playlist editor, and
//   `responder` answering every dialog and question from its queues;
// - the hand clock, `clock` (timers fire only when the test advances it);
// - two empty folders named by their preferences: `events`
//   ("MIDIEventsFolder", Documents/MIDI Events) and `sequences`
//   ("MIDISequencesFolder", Documents/MIDI Sequences);
// - the system alert sound counted in `sounds`.
//
// Opening the editor (each also sets `editor`):
// - Open<E>(): makes an editor of class E (MIDIEventEdit unless given) as
//   the main window does (on the song of its selected playlist row, its
//   commands forwarded to it), shows it and lets its opening events run;
// - Show<E>(): the same without running the events (a song's picture waits);
// - OpenOnSong(seconds): a selected playlist row naming a song of that length
//   (8000 frames a second, one channel), the editor opened on it and its wave
//   picture complete; what was shown until then is forgotten.
//
// Helpers: SelectSong / Song / Loaded (a song on the playlist), Change (one
// row, marked changed), SequencePath and EventPath (a file's path in the
// folders), WriteEvent (an event file in `events`), Alive (whether an editor
// is still open), ChooseInMenus (how pop-up menus are answered; what they
// offered is kept in `menus` and `checks`), VirtualDestinations (MIDI
// destinations on the Virtual back-end, the output layer started).
//
// TearDown deletes every editor still open, unsaved changes dropped, and
// gives back the menu chooser and the pointer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>

#include <vector>

#include "app/PrefsStore.h"
#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "midievents/MIDIEventFile.h"
#include "midievents/MIDISequenceFile.h"
#include "platform/Clock.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/PointerState.h"
#include "platform/ui/Dialogs.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/DeliveredMessages.h"
#include "tests/support/windows/TopLevelWindows.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "timeline/TimelineRows.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "timeline/ui/WaveformCanvas.h"
#include "ui/mainwindow/EditorEntry.h"

class MIDIEditorFixture : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    clock = &platform::Clock::InstallHandClock();
    events = Folder(QStringLiteral("MIDIEventsFolder"), QStringLiteral("Documents/MIDI Events"));
    sequences = Folder(QStringLiteral("MIDISequencesFolder"), QStringLiteral("Documents/MIDI Sequences"));
    platform::Dialogs::SetAlertSound([this] { ++sounds; });
  }

  void TearDown() override {
    platform::ContextualMenu::SetChooser({});
    platform::Pointer::Unscript();
    testsupport::DeleteTopLevelWindows<MIDIEventEdit>(
        [](QWidget* w) { static_cast<MIDIEventEdit*>(w)->WindowNeedsSaving = false; });
    OpenedMainWindow::TearDown();
  }

  // ---- the editor ----
  template <class Editor = MIDIEventEdit>
  Editor* Show() {
    auto* opened = new Editor(EditorEntry::SelectedSong(*window), EditorEntry::Commands(*window));
    opened->show();
    editor = opened;
    return opened;
  }
  template <class Editor = MIDIEventEdit>
  Editor* Open() {
    Editor* opened = Show<Editor>();
    QApplication::processEvents();
    return opened;
  }
  void OpenOnSong(int seconds) {
    SelectSong(Song(QStringLiteral("Long.wav"), seconds));
    Open();
    ASSERT_TRUE(Loaded(*editor));
    responder->shown.clear();
  }
  // Whether the editor is still there once the deferred deletion has run.
  static bool Alive(const QPointer<MIDIEventEdit>& e) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return e && e->isVisible();
  }

  // ---- the song ----
  // A playlist row "Encore" naming the song's file by its reference (none
  // for ""), selected; what the main window said about it is forgotten.
  void SelectSong(const QString& path) {
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = QStringLiteral("Encore");
    cells[PlaylistRow::SongFilename] = path.isEmpty() ? QString() : MakeSavedFileReference(platform::FolderItem(path));
    window->Playlist->AddRow(cells);
    window->Playlist->SetListIndex(window->Playlist->ListCount() - 1);
    responder->shown.clear();
  }
  // A song of `seconds` at 8000 frames a second, one channel; its path.
  static QString Song(const QString& name, int seconds) {
    return mediatest::WriteTestFile(name, mediatest::MakeWav(int64_t(8000) * seconds, 8000, 1));
  }
  // Waits until the editor's wave picture is complete.
  static bool Loaded(MIDIEventEdit& e) {
    return mediatest::Eventually([&] {
      QApplication::processEvents();
      return e.WaveformCanvas1->WavePictureReady();
    });
  }

  // ---- the sequence and the files ----
  // A change of the sequence: one row, marked changed.
  static void Change(MIDIEventEdit& e) {
    e.ShowEdit(e.Rows()->AddRow(1, timeline::Row(35), false, false).edit);
    e.Document().WindowModified();
  }
  QString SequencePath(const QString& name) const { return QDir(sequences.Path()).filePath(name); }
  QString EventPath(const QString& name) const { return QDir(events.Path()).filePath(name); }
  void WriteEvent(const QString& name, const MIDIEvent& event) {
    ASSERT_TRUE(MIDIEventFile::Write(events.Child(name + MIDIEventFile::Extension()), event));
  }

  // ---- menus and MIDI ----
  // Every pop-up menu picks the item whose caption is `choose` at the time
  // it pops up (none: dismissed); its captions go to `menus`, its checked
  // caption ("" for none) to `checks`.
  void ChooseInMenus(const QString& caption) {
    choose = caption;
    platform::ContextualMenu::SetChooser([this](QMenu& menu) -> QAction* {
      QStringList captions;
      QString checked;
      QAction* chosen = nullptr;
      for (QAction* a : menu.actions()) {
        captions << a->text();
        if (a->isChecked()) checked = a->text();
        if (a->text() == choose) chosen = a;
      }
      menus.push_back(captions);
      checks.push_back(checked);
      return chosen;
    });
  }
  // Destinations of these names on the Virtual back-end, known to the
  // program, the output layer started and nothing delivered yet.
  static void VirtualDestinations(const QStringList& names) {
    for (const QString& name : names) MidiSystem::Virtual::AddDestination(name);
    MidiLink::MidiLinkInitialize();
    GlobalMethods::SetupMIDIDestinations();
    MidiLink::MidiLinkCloseMIDIDestination(0);
    MidiLink::WaitForPendingJobs();
    testsupport::Delivered();
  }

  platform::HandClock* clock = nullptr;
  platform::FolderItem events;
  platform::FolderItem sequences;
  QPointer<MIDIEventEdit> editor;  // the editor opened last
  int sounds = 0;
  QString choose;
  std::vector<QStringList> menus;
  QStringList checks;

 private:
  static platform::FolderItem Folder(const QString& preference, const QString& underHome) {
    platform::FolderItem folder(QDir(testsupport::TestHome()).filePath(underHome));
    EXPECT_TRUE(folder.CreateAsFolder()) << underHome.toStdString();
    PrefsStore::SetPrefFolderItem(preference, folder);
    return folder;
  }
};
