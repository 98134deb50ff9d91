// The four editors are given what they edit: each, opened through its entry
// point on a song value, uses that song's title and builds its picture from
// that song, whatever the main window has selected; the commands it shares
// with the main window go to the commands it was given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QtWidgets/qtestsupport_widgets.h>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "app/MainMenu.h"
#include "hotkeys/ui/HotkeyEventEdit.h"
#include "lighting/ui/LightShowEditor.h"
#include "lyrics/ui/LyricEdit.h"
#include "midievents/ui/MIDITracks.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "platform/Clock.h"
#include "platform/FolderItem.h"
#include "platform/MenuModel.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/SmfWriter.h"
#include "tests/support/windows/TopLevelWindows.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "timeline/WaveBuilder.h"
#include "timeline/ui/TimelineEditorWindow.h"
#include "timeline/ui/WaveformCanvas.h"
#include "timeline/ui/ZoomButton.h"
#include "timeline/TimelineView.h"
#include "timeline/WavePicture.h"
#include "ui/mainwindow/EditorEntry.h"

namespace {

using platform::media::Movie;

// The commands an editor forwards, recorded instead of run.
class RecordingCommands final : public LyricEditorCommands {
 public:
  QStringList log;
  int timerStops = 0;  // the activations, which come as the platform makes them
  QStringList windowMenu;  // what the editor asked of the Window menu, in order

  bool MainWindowCommand(const QString& name, int index) override {
    log << name + " " + QString::number(index);
    return true;
  }
  void OpenMIDITrackTool() override { log << QStringLiteral("track tool"); }
  void NewDeviceFile(int editorWidth) override { log << QStringLiteral("new device %1").arg(editorWidth); }
  void OpenDeviceFile(int editorWidth) override { log << QStringLiteral("open device %1").arg(editorWidth); }
  void StopMainTimers() override { ++timerStops; }
  void ResumeShowLoop() override { log << QStringLiteral("show loop resumed"); }
  void AddToWindowMenu(QWidget* window) override { windowMenu << QStringLiteral("listed ") + Caption(window); }
  void RemoveFromWindowMenu(QWidget* window) override { windowMenu << QStringLiteral("dropped ") + Caption(window); }
  void LyricEditorClosed(const QString& songTitle, LyricEditorFile::Outcome) override {
    log << QStringLiteral("lyrics closed ") + songTitle;
  }

 private:
  static QString Caption(const QWidget* window) { return window->windowTitle().remove(QStringLiteral("[*]")); }
};

// What an editor is opened with: recorded commands, the main window's, or none.
using Commands = std::shared_ptr<LyricEditorCommands>;

// The picture the song's own build gives (a MIDI song told by its name: its
// note bars) at the canvas's height and in its colours.
QImage PictureOf(const QString& path, const timeline::WaveformCanvas& canvas) {
  QObject receiver;
  QImage picture;
  bool done = false;
  timeline::WaveBuildEvents events;
  events.MovieReady = [](std::shared_ptr<Movie>) {};
  events.Progress = [](double) {};
  events.Complete = [&](timeline::WaveOutcome, QImage built) {
    picture = std::move(built);
    done = true;
  };
  timeline::WaveBuilder builder(&receiver, std::move(events));
  timeline::WaveRequest request;
  request.song = path;
  request.height = canvas.height();
  request.colors = {canvas.PenColor(), canvas.WaveBackgroundColor()};
  builder.Start(request);
  EXPECT_TRUE(mediatest::Eventually([&] {
    QApplication::processEvents();
    return done;
  }));
  return picture;
}

// One editor kind: its entry point, and the title it uses for its song (the
// Save As name it suggests, or the lyric file it edits).
struct EditorKind {
  const char* name;
  std::function<TimelineEditorWindow*(timeline::EditorSong, Commands)> open;
  std::function<QString(TimelineEditorWindow&, testsupport::ScriptedResponder&)> title;
  // A command the editor shares with the main window (forwarded as it is).
  const char* shared;
  // What its closing forwards ("%1": the song's title), "" for nothing.
  const char* closing;
  // The title it uses when it has no song.
  const char* untitled;
};

// The captions of the program's Window menu entries, in order.
QStringList WindowMenuEntries() {
  QStringList captions;
  if (platform::MenuItem* menu = MainMenu::Menu().Find(QStringLiteral("WindowMenu")))
    for (int i = 0; i < menu->Count(); ++i) captions << menu->Item(i)->Caption;
  return captions;
}

// The title in the Save As dialog's suggested name (the dialog cancelled).
QString SuggestedTitle(TimelineEditorWindow& editor, testsupport::ScriptedResponder& responder) {
  responder.fileRequests.clear();
  editor.HandleMenuCommand(QStringLiteral("FileSavePlaylistAs\u2026"), -1);
  if (responder.fileRequests.empty()) return QStringLiteral("(no save dialog)");
  const QString name = responder.fileRequests.back().suggestedName;
  return name.left(name.lastIndexOf(u'.'));
}

const EditorKind kEditors[] = {
    {"MIDI events editor",
     [](timeline::EditorSong song, Commands commands) { return MIDIEventEdit::Open(std::move(song), commands); },
     SuggestedTitle, "MIDIResetMIDIDevices", "", "Untitled"},
    {"light show editor",
     [](timeline::EditorSong song, Commands commands) { return Window1::Open(std::move(song), commands); },
     SuggestedTitle, "MIDIResetMIDIDevices", "show loop resumed", "Untitled"},
    {"hotkey editor",
     [](timeline::EditorSong song, Commands commands) { return HotkeyEventEdit::Open(std::move(song), commands); },
     SuggestedTitle, "MIDIResetMIDIDevices", "", "Untitled"},
    {"lyrics editor",
     [](timeline::EditorSong song, Commands commands) { return LyricEdit::Edit(std::move(song), commands); },
     [](TimelineEditorWindow& editor, testsupport::ScriptedResponder&) {
       auto& lyrics = static_cast<LyricEdit&>(editor);
       // The lyric file it edits is the song's.
       EXPECT_TRUE(lyrics.File().LyricFileName().startsWith(lyrics.SongTitle)) << lyrics.File().LyricFileName().toStdString();
       return lyrics.SongTitle;
     },
     "MIDIResetMIDIDevices", "lyrics closed %1", ""},
};

class EditorSongTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    platform::Clock::InstallHandClock();
    // The main window shows a song of its own: an editor given another one
    // edits the one it was given.
    const QString elsewhere =
        mediatest::WriteTestFile(QStringLiteral("Elsewhere.wav"), mediatest::MakeWav(8000 * 9, 8000, 1));
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = QStringLiteral("Elsewhere");
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(elsewhere));
    window->Playlist->AddRow(cells);
    window->Playlist->SetListIndex(0);
  }
  void TearDown() override {
    testsupport::DeleteTopLevelWindows<TimelineEditorWindow>(
        [](QWidget* w) { static_cast<TimelineEditorWindow*>(w)->WindowNeedsSaving = false; });
    OpenedMainWindow::TearDown();
  }
  static timeline::EditorSong Song(const QString& title, const QString& path, bool isMIDI) {
    timeline::EditorSong song;
    song.title = title;
    song.rowSelected = true;
    song.file = platform::FolderItem(path);
    song.isMIDI = isMIDI;
    return song;
  }
};

TEST_F(EditorSongTest, EachEditorUsesTheTitleAndBuildsThePictureOfTheSongItIsGiven) {
  const QString audio =
      mediatest::WriteTestFile(QStringLiteral("Encore.wav"), mediatest::MakeWav(8000 * 4, 8000, 1));
  // Four notes, the last off at 1.75 s.
  const QString midi = testsupport::WriteFile(QStringLiteral("songs/Scale.mid"), testsupport::FourNotes(60));
  const struct {
    const char* what;
    timeline::EditorSong song;
    const char* title;       // the title the editor uses
    bool picture;            // a wave picture is built
    double duration;         // of the song in the player
    Movie::Kind kind;
  } songs[] = {
      {"an audio song", Song(QStringLiteral("Encore"), audio, false), "Encore", true, 4.0, Movie::Kind::Audio},
      {"a MIDI song", Song(QStringLiteral("Scale"), midi, true), "Scale", true, 1.75, Movie::Kind::MIDI},
      {"no song", timeline::EditorSong(), "", false, 0, Movie::Kind::Audio},
  };
  for (const EditorKind& kind : kEditors)
    for (const auto& s : songs) {
      SCOPED_TRACE(std::string(kind.name) + ", " + s.what);
      auto commands = std::make_shared<RecordingCommands>();
      QPointer<TimelineEditorWindow> editor = kind.open(s.song, commands);
      ASSERT_TRUE(editor);
      auto* canvas = editor->findChild<timeline::WaveformCanvas*>(QStringLiteral("WaveformCanvas1"));
      ASSERT_TRUE(canvas);
      ASSERT_TRUE(mediatest::Eventually([&] {
        QApplication::processEvents();
        return canvas->WavePictureReady() || canvas->SongMissing();
      }));
      EXPECT_EQ(editor->Song().title, QString::fromUtf8(s.title));
      EXPECT_EQ(kind.title(*editor, *responder), QString::fromUtf8(s.title[0] ? s.title : kind.untitled))
          << "the title it uses";
      if (s.picture) {
        EXPECT_FALSE(canvas->SongMissing());
        EXPECT_FALSE(canvas->WavePicture().isNull());
        ASSERT_TRUE(editor->SongPart().Player()->HasMovie());
        const std::shared_ptr<Movie> movie = editor->SongPart().Player()->GetMovie();
        EXPECT_EQ(movie->GetKind(), s.kind);
        EXPECT_NEAR(movie->Duration(), s.duration, 0.01);
        // The song's own picture: a MIDI song's drawn from its notes.
        EXPECT_TRUE(canvas->WavePicture() == PictureOf(s.song.file.Path(), *canvas));
      } else {
        EXPECT_TRUE(canvas->SongMissing());
        EXPECT_FALSE(editor->SongPart().Player()->HasMovie());
      }
      editor->WindowNeedsSaving = false;
      editor->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_FALSE(editor);
    }
}

// A click-track song opened in each editor: its canvas draws every click as
// a line of the picture's own colour, also when new waveform colours were
// chosen while the picture was being built (the picture keeps the colours
// it was built in, and the view tells its lines from its own background).
TEST_F(EditorSongTest, EachEditorDrawsEveryClickOfAClickTrack) {
  // 30 s at 44.1 kHz, a click of 1 ms (half up, half down) every half second from 0.25 s.
  const QString clicks = mediatest::WriteTestFile(
      QStringLiteral("Clicks.wav"), mediatest::MakeWav(30 * 44100, 44100, 1, [](int64_t frame, int) {
        const int64_t at = (frame + 11025) % 22050;
        return int16_t(at < 22 ? 30000 : at < 44 ? -30000 : 0);
      }));
  for (const EditorKind& kind : kEditors) {
    SCOPED_TRACE(kind.name);
    QPointer<TimelineEditorWindow> editor =
        kind.open(Song(QStringLiteral("Clicks"), clicks, false), std::make_shared<RecordingCommands>());
    ASSERT_TRUE(editor);
    auto* canvas = editor->findChild<timeline::WaveformCanvas*>(QStringLiteral("WaveformCanvas1"));
    ASSERT_TRUE(canvas);
    const QRgb pen = canvas->PenColor().rgb();
    // What the preferences window does with newly chosen colours.
    canvas->setProperty("PenColor", QColor(0x20, 0x20, 0x20));
    canvas->setProperty("WaveBackgroundColor", QColor(0xFF, 0xFF, 0xE0));
    ASSERT_TRUE(mediatest::Eventually([&] {
      QApplication::processEvents();
      return canvas->WavePictureReady();
    }));
    const QImage drawn = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The columns where a line reaches well above and below the zero line.
    std::vector<int> lines;
    const int mid = drawn.height() / 2;
    for (int x = 0; x < drawn.width(); ++x)
      if (drawn.pixel(x, mid - 30) == pen && drawn.pixel(x, mid + 30) == pen &&
          (lines.empty() || lines.back() != x - 1))
        lines.push_back(x);
    ASSERT_EQ(lines.size(), 60u);
    for (size_t k = 0; k < lines.size(); ++k)
      EXPECT_LE(std::abs(lines[k] - canvas->GetWindowXPositionAtTime(0.25 + 0.5 * double(k))), 1) << k;
    editor->WindowNeedsSaving = false;
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A MIDI song of short notes opened in each editor and zoomed by clicks on
// the zoom control: every note in the view is drawn at its time, at every
// zoom, however short it is (a one-tick note lasts less than a column of the
// song's picture), and as wide as can be seen where the next note leaves room.
TEST_F(EditorSongTest, EachEditorDrawsEveryNoteAtEveryZoomHoweverShort) {
  constexpr int kNotes = 240;
  constexpr quint32 kStep = 240;  // ticks between notes: a quarter of a second at 480 a beat, 120 beats a minute
  const struct {
    quint32 ticks;  // how long each note sounds
  } lengths[] = {{1}, {24}, {120}};
  const QRgb bar = timeline::NoteBarColor().rgb();
  for (const auto& length : lengths) {
    std::multimap<quint32, QByteArray> events;
    // From the first step on: the playhead stands at 0.
    for (int i = 1; i <= kNotes; ++i) {
      const quint32 at = quint32(i) * kStep;
      events.emplace(at, QByteArray::fromHex("90") + char(60) + char(100));
      events.emplace(at + length.ticks, QByteArray::fromHex("80") + char(60) + char(0));
    }
    events.emplace(quint32(kNotes + 1) * kStep, QByteArray::fromHex("FF0100"));  // the song runs a step past the last
    const QString midi = testsupport::WriteFile(QStringLiteral("songs/Short %1.mid").arg(length.ticks),
                                                testsupport::SmfOf(events, 480));
    for (const EditorKind& kind : kEditors) {
      SCOPED_TRACE(std::string(kind.name) + ", notes of " + std::to_string(length.ticks) + " ticks");
      QPointer<TimelineEditorWindow> editor =
          kind.open(Song(QStringLiteral("Short"), midi, true), std::make_shared<RecordingCommands>());
      ASSERT_TRUE(editor);
      auto* canvas = editor->findChild<timeline::WaveformCanvas*>(QStringLiteral("WaveformCanvas1"));
      auto* zoom = editor->findChild<timeline::ZoomButton*>(QStringLiteral("ZoomButton1"));
      ASSERT_TRUE(canvas && zoom);
      ASSERT_TRUE(mediatest::Eventually([&] {
        QApplication::processEvents();
        return canvas->WavePictureReady();
      }));
      const int levels[] = {1, 4, 8, 16, 32};
      for (int part = 0; part < 5; ++part) {
        SCOPED_TRACE("zoom " + std::to_string(levels[part]));
        QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(zoom->width() * (2 * part + 1) / 10, zoom->height() / 2));
        QApplication::processEvents();
        ASSERT_EQ(canvas->View().zoom, levels[part]);
        const QImage drawn = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The columns that show a note.
        std::vector<bool> shown(size_t(drawn.width()), false);
        for (int x = 0; x < drawn.width(); ++x)
          for (int y = 0; y < drawn.height() && !shown[size_t(x)]; ++y) shown[size_t(x)] = drawn.pixel(x, y) == bar;
        // The notes in the view, each where the canvas puts its time.
        const timeline::TimelineView view = canvas->View();
        std::vector<int> expected;
        for (int i = 1; i <= kNotes; ++i) {
          const int x = canvas->GetWindowXPositionAtTime(0.25 * i);
          if (x >= view.marginLeft && x < view.canvasWidth - view.marginRight) expected.push_back(x);
        }
        ASSERT_FALSE(expected.empty());
        const auto near = [](const std::vector<int>& xs, int x) {
          return std::any_of(xs.begin(), xs.end(), [x](int e) { return std::abs(e - x) <= 1; });
        };
        int missing = 0;
        for (int x : expected) {
          const bool seen = (x > 0 && shown[size_t(x - 1)]) || shown[size_t(x)] ||
                            (x + 1 < drawn.width() && shown[size_t(x + 1)]);
          if (!seen) ++missing;
        }
        EXPECT_EQ(missing, 0) << "of " << expected.size() << " notes in the view";
        // And each bar starts at a note, and is as wide as can be seen
        // where the next note leaves room for it and a pixel between.
        for (int x = 0; x < drawn.width(); ++x) {
          if (shown[size_t(x)] && (x == 0 || !shown[size_t(x - 1)])) {
            EXPECT_TRUE(near(expected, x)) << "a bar at " << x;
            int end = x;
            while (end < drawn.width() && shown[size_t(end)]) ++end;
            int next = end;
            while (next < drawn.width() && !shown[size_t(next)]) ++next;
            if (next < view.canvasWidth - view.marginRight) {
              EXPECT_GE(end - x, std::min(timeline::LeastNoteWidth, next - x - 1)) << "the bar at " << x;
            }
          }
        }
      }
      editor->WindowNeedsSaving = false;
      editor->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}

TEST_F(EditorSongTest, WhatAnEditorForwardsGoesToTheCommandsItWasGiven) {
  const QString audio =
      mediatest::WriteTestFile(QStringLiteral("Encore.wav"), mediatest::MakeWav(8000 * 2, 8000, 1));
  for (const EditorKind& kind : kEditors) {
    SCOPED_TRACE(kind.name);
    auto commands = std::make_shared<RecordingCommands>();
    window->MainEventLoop->SetMode(platform::Timer::ModeMultiple);
    QPointer<TimelineEditorWindow> editor = kind.open(Song(QStringLiteral("Encore"), audio, false), commands);
    ASSERT_TRUE(editor);
    QApplication::processEvents();
    responder->shown.clear();
    // Its activation holds the main window's timers back through the
    // commands, not by reaching the main window itself.
    QApplication::setActiveWindow(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    EXPECT_GT(commands->timerStops, 0);
    EXPECT_EQ(window->MainEventLoop->Mode(), platform::Timer::ModeMultiple);
    const QString width = QString::number(editor->Width());
    EXPECT_TRUE(editor->HandleMenuCommand(QString::fromUtf8(kind.shared), 2));
    EXPECT_TRUE(editor->HandleMenuCommand(QStringLiteral("MIDIRemoveInstruments"), -1));
    EXPECT_TRUE(editor->HandleMenuCommand(QStringLiteral("LightsNewDeviceFile"), -1));
    EXPECT_TRUE(editor->HandleMenuCommand(QStringLiteral("LightsOpenDeviceFile"), -1));
    QStringList expected{QString::fromUtf8(kind.shared) + " 2", "track tool", "new device " + width,
                         "open device " + width};
    EXPECT_EQ(commands->log, expected);
    // Nothing reached the main window: no tool, no device editor of its own.
    EXPECT_TRUE(responder->shown.empty());

    // The editor is listed in the Window menu through the commands too: the
    // program's own Window menu is not touched by the editor.
    const QString caption = editor->windowTitle().remove(QStringLiteral("[*]"));
    EXPECT_EQ(commands->windowMenu, QStringList{"listed " + caption});
    EXPECT_EQ(WindowMenuEntries().count(caption), 0);

    editor->WindowNeedsSaving = false;
    ASSERT_TRUE(editor->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (kind.closing[0]) expected << QString::fromUtf8(kind.closing).replace(QStringLiteral("%1"), QStringLiteral("Encore"));
    EXPECT_EQ(commands->log, expected);
    EXPECT_EQ(commands->windowMenu, (QStringList{"listed " + caption, "dropped " + caption}));
  }
}

// Opened with the main window's commands, each editor is an entry of the
// program's Window menu under its title from its opening until it closes.
TEST_F(EditorSongTest, TheWindowMenuListsAnOpenEditorAndDropsItOnClose) {
  const QString audio =
      mediatest::WriteTestFile(QStringLiteral("Encore.wav"), mediatest::MakeWav(8000 * 2, 8000, 1));
  for (const EditorKind& kind : kEditors) {
    SCOPED_TRACE(kind.name);
    const QStringList before = WindowMenuEntries();
    QPointer<TimelineEditorWindow> editor =
        kind.open(Song(QStringLiteral("Encore"), audio, false), EditorEntry::Commands(*window));
    ASSERT_TRUE(editor);
    QApplication::processEvents();
    const QString caption = editor->windowTitle().remove(QStringLiteral("[*]"));
    EXPECT_EQ(WindowMenuEntries(), QStringList(before) << caption);
    editor->WindowNeedsSaving = false;
    ASSERT_TRUE(editor->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowMenuEntries(), before);
  }
}

// An editor built bare (no commands) forwards nothing and still answers.
TEST_F(EditorSongTest, ABareEditorTakesTheSharedCommandsAndDoesNothingWithThem) {
  for (const EditorKind& kind : kEditors) {
    SCOPED_TRACE(kind.name);
    // Activated, it leaves the main window's timers alone.
    window->MainEventLoop->SetMode(platform::Timer::ModeMultiple);
    window->LightshowSender->SetMode(platform::Timer::ModeMultiple);
    QPointer<TimelineEditorWindow> editor = kind.open(timeline::EditorSong(), nullptr);
    ASSERT_TRUE(editor);
    QApplication::processEvents();
    QApplication::setActiveWindow(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    EXPECT_EQ(window->MainEventLoop->Mode(), platform::Timer::ModeMultiple);
    EXPECT_EQ(window->LightshowSender->Mode(), platform::Timer::ModeMultiple);
    EXPECT_FALSE(editor->HandleMenuCommand(QString::fromUtf8(kind.shared), 0));
    EXPECT_TRUE(editor->HandleMenuCommand(QStringLiteral("MIDIRemoveInstruments"), -1));
    EXPECT_TRUE(editor->HandleMenuCommand(QStringLiteral("LightsNewDeviceFile"), -1));
    editor->WindowNeedsSaving = false;
    ASSERT_TRUE(editor->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // No tool came up and no device editor: top-level windows of those kinds are none.
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible() && (QString::fromLatin1(w->metaObject()->className()).contains("Device") ||
                                    QString::fromLatin1(w->metaObject()->className()).contains("MIDITracks")))
        << w->metaObject()->className();
}

// The main window's entry points give each editor the song of its selected
// row, with its file, title, kind and channel volumes.
TEST_F(EditorSongTest, TheMainWindowGivesTheSongOfItsSelectedRow) {
  const QString midi = testsupport::WriteFile(QStringLiteral("songs/Row.mid"), testsupport::FourNotes(60));
  QStringList cells;
  for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
  cells[PlaylistRow::Song] = QStringLiteral("Row");
  cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(midi));
  cells[PlaylistRow::MIDIChannelVolumes] = QStringLiteral("100,90");
  window->Playlist->AddRow(cells);
  const struct {
    int row;
    bool selected;
    const char* title;
    bool midi;
    const char* volumes;
  } rows[] = {{-1, false, "", false, ""}, {0, true, "Elsewhere", false, ""}, {1, true, "Row", true, "100,90"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    const timeline::EditorSong song = EditorEntry::SongOfRow(*window->Playlist, r.row);
    EXPECT_EQ(song.rowSelected, r.selected);
    EXPECT_EQ(song.title, QString::fromUtf8(r.title));
    EXPECT_EQ(song.isMIDI, r.midi);
    EXPECT_EQ(song.midiChannelVolumes, QString::fromUtf8(r.volumes));
    EXPECT_EQ(song.file.IsNull(), !r.selected);
    window->Playlist->SetListIndex(r.row);
    EXPECT_EQ(EditorEntry::SelectedSong(*window).title, QString::fromUtf8(r.title));
  }
  // Build MIDI Events opens the editor on the selected row's song.
  window->Playlist->SetListIndex(1);
  MIDIEventEdit* opened = testsupport::ShownBy<MIDIEventEdit>([&] { window->BuildMIDI(); });
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->Song().title, QStringLiteral("Row"));
  EXPECT_TRUE(opened->Song().isMIDI);
}

}  // namespace
