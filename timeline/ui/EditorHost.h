#pragma once
// What an editor is given when it opens: the song it edits cues for and the
// few commands it hands back to the window that opened it. The editor reads
// nothing of the main window itself, so it can be opened on any song (and a
// test can give it one).
#include <QPointer>
#include <QString>
#include <memory>

#include "platform/FolderItem.h"

namespace timeline {

// The song of the playlist row an editor was opened on.
struct EditorSong {
  platform::FolderItem file;  // none when no row was selected or its reference leads to no file
  QString title;              // the row's song title, "" for none
  bool rowSelected = false;   // an editor opened with no row selected edits for no song
  bool isMIDI = false;        // a Standard MIDI File: its picture is drawn from the notes
  QString midiChannelVolumes; // the row's channel volumes as stored, "" for full volume
};

// The main window's commands an editor forwards.
class EditorCommands {
 public:
  virtual ~EditorCommands() = default;
  // A command the editor shares with the main window (its menu item name);
  // true when it was handled.
  virtual bool MainWindowCommand(const QString& name, int index) = 0;
  // The MIDI track tool ("Remove Instruments" in an editor).
  virtual void OpenMIDITrackTool() = 0;
  // The device editor, opened half way across an editor `editorWidth` wide.
  virtual void NewDeviceFile(int editorWidth) = 0;
  virtual void OpenDeviceFile(int editorWidth) = 0;
  // An editor that held the show loop back has closed: the loop and the
  // volume check go on at their pace.
  virtual void ResumeShowLoop() = 0;
};

// An editor entry point's steps: a new editor on `song`, named by `newest`
// (the program reaches the editor opened last), shown.
template <class Editor, class Commands>
Editor* OpenEditor(QPointer<Editor>& newest, EditorSong song, std::shared_ptr<Commands> commands) {
  auto* editor = new Editor(std::move(song), std::move(commands));
  newest = editor;
  editor->show();
  return editor;
}

}  // namespace timeline
