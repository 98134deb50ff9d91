#pragma once
// What an editor is given when it opens: the song it edits cues for (so it
// can be opened on any song, and a test can give it one) and the commands it
// hands back to the window that opened it (the main window's timers, its
// show loop and the program's Window menu among them).
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "platform/FolderItem.h"
#include "platform/ModuleState.h"

class QWidget;
namespace platform {
class RichTextField;
}

namespace timeline {

// One timed lyric of a song: when it is due and its text as stored (shown
// only through SongLyrics).
struct TimedLyric {
  double seconds = 0;
  QString stored;
};

// The song's lyrics as the lyrics subsystem reads and shows them: all an
// editor's lyrics pane knows of lyrics. One implementation serves every
// editor (lyrics/ui/EditorLyrics).
class SongLyrics {
 public:
  virtual ~SongLyrics() = default;
  // The timed lyrics of the song titled `title`, in their order; none when
  // no row was selected. Each lyric file of the song that could not be read
  // is reported, and the editor opens on.
  virtual std::vector<TimedLyric> Read(const QString& title, bool rowSelected) const = 0;
  // A lyric field's font, size, colours and margins: those of every lyric pane.
  virtual void Style(platform::RichTextField& field) const = 0;
  // Shows a stored lyric in the field, fitted to it, as the song opens.
  virtual void Show(platform::RichTextField& field, const QString& stored) const = 0;
  // Shows the lyric the playhead reached, at its stored size, laid out again.
  virtual void ShowDue(platform::RichTextField& field, const QString& stored) const = 0;
  // Empties the field.
  virtual void Clear(platform::RichTextField& field) const = 0;
};

// The song of the playlist row an editor was opened on.
struct EditorSong {
  platform::FolderItem file;  // none when no row was selected or its reference leads to no file
  QString title;              // the row's song title, "" for none
  bool rowSelected = false;   // an editor opened with no row selected edits for no song
  bool isMIDI = false;        // a Standard MIDI File: its picture is drawn from the notes
  QString midiChannelVolumes; // the row's channel volumes as stored, "" for full volume
  // How its lyrics are read and shown; none: the lyrics pane stays empty and unstyled.
  std::shared_ptr<const SongLyrics> lyrics;
};

// The main window's commands an editor forwards.
class EditorCommands {
 public:
  virtual ~EditorCommands() = default;
  // A command the editor shares with the main window (its menu item name);
  // true when it was handled.
  virtual bool MainWindowCommand(const QString& name, int index) = 0;
  // The editor came to the front: the show loop and the light sender hold
  // back while it is there.
  virtual void StopMainTimers() = 0;
  // An editor that held the show loop back has closed: the loop and the
  // volume check go on at their pace.
  virtual void ResumeShowLoop() = 0;
  // The program's Window menu lists the open editor `window` from its
  // opening and drops it as it closes.
  virtual void AddToWindowMenu(QWidget* window) = 0;
  virtual void RemoveFromWindowMenu(QWidget* window) = 0;
  // What every editor's menu bar offers beside its own: New and Open Device
  // File (the device editor opens half way across an editor `editorWidth`
  // wide) and Remove Instruments, which opens the MIDI track tool (the main
  // window's command of that name mutes instruments instead).
  virtual void NewDeviceFile(int editorWidth) = 0;
  virtual void OpenDeviceFile(int editorWidth) = 0;
  virtual void OpenMIDITrackTool() = 0;
};

// The editor of a kind opened last, as the program reaches it (the `newest`
// of OpenEditor); none again before every test (`module` names its reset).
template <class Editor>
QPointer<Editor>& NewestEditor(const char* module) {
  static QPointer<Editor> newest;
  static const platform::ModuleReset reset(module, [] { newest = nullptr; });
  return newest;
}

// `editor` is the one `newest` names (the program reaches the editor opened
// last) until it closes: a closed editor is not reached, even before it is
// deleted.
template <class Newest, class Editor>
void MakeNewest(QPointer<Newest>& newest, Editor* editor) {
  newest = editor;
  QObject::connect(editor, &Editor::closed, editor, [&newest, editor] {
    if (newest == editor) newest = nullptr;
  });
}

// An editor entry point's steps: a new editor on `song`, shown.
template <class Editor, class Commands>
Editor* OpenEditor(EditorSong song, std::shared_ptr<Commands> commands) {
  auto* editor = new Editor(std::move(song), std::move(commands));
  editor->show();
  return editor;
}

// The same for a kind the program reaches by its newest (MakeNewest).
template <class Editor, class Commands>
Editor* OpenEditor(QPointer<Editor>& newest, EditorSong song, std::shared_ptr<Commands> commands) {
  auto* editor = new Editor(std::move(song), std::move(commands));
  MakeNewest(newest, editor);
  editor->show();
  return editor;
}

}  // namespace timeline
