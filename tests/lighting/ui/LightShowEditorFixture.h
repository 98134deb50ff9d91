#pragma once
// The fixture of the light-show editor's window tests.
//
// Every test starts with a main window as its opening leaves it
// (OpenedMainWindow: `window`, `responder` answering every dialog), the hand
// clock `clock`, a device folder `devices` (preference "DeviceFolder") holding
// copies of the fixture device files "Dimmer.dmx" (icon 3: Off 0, Half 128,
// Full 255), "Fog & Haze.dmx" (icon 26, MIDI control changes: Off 0C, On 127C)
// and "Icon Only.dmx", a recording light output `lights`, and an empty
// light configuration in the store.
//
// Open() makes the editor as the main window does, shows it and lets its
// opening events run; OpenOnSong(path) does the same on a song of its own
// given to it, and waits for its wave picture; `editor` is the one opened
// last. TearDown deletes every
// editor still open, unsaved changes dropped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QSlider>

#include "app/PrefsStore.h"
#include "lighting/ConfigStore.h"
#include "lighting/DeviceValueTable.h"
#include "lighting/ui/LightShowEditor.h"
#include "platform/Clock.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/FolderItem.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/lighting/RecordingLightOutput.h"
#include "tests/support/windows/TopLevelWindows.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/WaveformCanvas.h"
#include "ui/mainwindow/EditorEntry.h"

class LightShowEditorFixture : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    clock = &platform::Clock::InstallHandClock();
    devices = platform::FolderItem(QDir(testsupport::TestHome()).filePath(QStringLiteral("Documents/Devices")));
    ASSERT_TRUE(devices.CreateAsFolder());
    for (const char* name : {"Dimmer.dmx", "Fog & Haze.dmx", "Icon Only.dmx"})
      ASSERT_TRUE(QFile::copy(testsupport::TestFixture(QStringLiteral("lighting/config/devices/") + name),
                              QDir(devices.Path()).filePath(QString::fromUtf8(name))));
    PrefsStore::SetPrefFolderItem(QStringLiteral("DeviceFolder"), devices);
    ConfigStore::InitOpenConfig();
    for (int n = 0; n <= 32; ++n) app.Channel[static_cast<size_t>(n)] = n;
  }

  void TearDown() override {
    platform::ContextualMenu::SetChooser({});
    testsupport::DeleteTopLevelWindows<Window1>([](QWidget* w) { static_cast<Window1*>(w)->WindowNeedsSaving = false; });
    OpenedMainWindow::TearDown();
  }

  // The editor as the main window's Build Light Sequence makes it.
  Window1* Open() {
    window->BuildLightshow();
    QApplication::processEvents();
    editor = GlobalMethods::LightshowEditor;
    return editor;
  }
  // Whether the editor is still there once the deferred deletion has run.
  static bool Alive(const QPointer<Window1>& e) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return e && e->isVisible();
  }

  Window1* OpenOnSong(const QString& path) {
    timeline::EditorSong song;
    song.file = platform::FolderItem(path);
    song.title = song.file.Name();
    song.rowSelected = true;
    window->WindowIsActive = false;
    editor = Window1::Open(song, EditorEntry::Commands(*window));
    const bool loaded = mediatest::Eventually([&] {
      QApplication::processEvents();
      return editor && editor->WaveformCanvas1->WavePictureReady();
    });
    EXPECT_TRUE(loaded);
    return loaded ? editor.data() : nullptr;
  }

  // Every pop-up menu picks the item whose caption is `caption`.
  static void ChooseInMenus(const QString& caption) {
    platform::ContextualMenu::SetChooser([caption](QMenu& menu) -> QAction* {
      for (QAction* a : menu.actions())
        if (a->text() == caption) return a;
      return nullptr;
    });
  }

  // A light event at `seconds` named `name`: channel values "999" (unchanged)
  // and fade 0 except where `values` / `fades` say (channel index -> text).
  static timeline::Row Event(const QString& name, double seconds, const std::map<int, QString>& values,
                             const std::map<int, int>& fades = {}) {
    timeline::Row row(69);
    row[0] = name;
    for (int c = 0; c < 32; ++c) {
      row[static_cast<size_t>(2 + c)] = values.count(c) ? values.at(c) : QStringLiteral("999");
      row[static_cast<size_t>(35 + c)] = QString::number(fades.count(c) ? fades.at(c) : 0);
    }
    row[67] = QStringLiteral("0");
    (void)seconds;
    return row;
  }
  // The rows placed on the editor's time line (list and markers), none
  // selected and nothing fading (each add selected its row for a moment).
  void PlaceEvents(const std::vector<std::pair<double, timeline::Row>>& events) {
    for (const auto& [seconds, row] : events) editor->ShowEdit(editor->Rows()->AddRow(seconds, row, false, false).edit);
    editor->ShowEdit(editor->Rows()->ClearSelection());
    editor->Faders().StopAll();
    lights.writes.clear();
    lights.midi.clear();
  }
  void Select(int row) { editor->ShowEdit(editor->Rows()->SelectOnly(row)); }
  // Moves the hand clock on by `ms`, in 10 ms steps.
  void Advance(int ms) {
    for (int t = 0; t < ms; t += 10) clock->Advance(10000);
  }

  platform::HandClock* clock = nullptr;
  platform::FolderItem devices;
  testsupport::RecordingLightOutput lights;
  QPointer<Window1> editor;
};
