#pragma once
// The timeline editors as the benchmarks open them: a private home (nothing
// of the user's is read or written) with the editors' folders, every dialog
// answered by QuietResponder, the main window with a song on its playlist,
// and an editor opened on it by its menu command, as the user opens it, its
// wave picture built. Controls are reached by their object names and timed
// rows are put in and selected by ShowRows and ShowSelection, the one place
// that knows how an editor is given rows from outside.
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "app/util/TextRoutines.h"
#include "bench/FreshHome.h"
#include "bench/QuietResponder.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/ui/Dialogs.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/WaveformCanvas.h"
#include "ui/mainwindow/RunWindow.h"

namespace benchtimeline {

// A mono 16-bit WAVE file of a tone whose loudness swells and falls, so the
// wave picture has a shape to draw.
inline bool WriteSong(const QString& path, int seconds, int rate = 22050) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  const quint32 frames = quint32(seconds) * quint32(rate);
  QDataStream out(&f);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  out << quint32(36 + frames * 2);
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
      << quint16(16);
  out.writeRawData("data", 4);
  out << quint32(frames * 2);
  std::vector<qint16> block(static_cast<size_t>(rate));
  for (quint32 done = 0; done < frames; done += quint32(rate)) {
    for (int i = 0; i < rate; ++i) {
      const double t = double(done + quint32(i)) / rate;
      const double envelope = 0.5 + 0.5 * std::sin(t * 0.7) * std::sin(t * 0.05);
      block[size_t(i)] = static_cast<qint16>(30000 * envelope * std::sin(2 * M_PI * 220 * t));
    }
    out.writeRawData(reinterpret_cast<const char*>(block.data()), rate * 2);
  }
  return f.error() == QFile::NoError;
}

// `count` rows of `schema` named "Cue n", the n-th at first + n * every
// seconds, their marker colours going round the sixteen.
inline std::vector<timeline::Row> Rows(const timeline::RowSchema& schema, int count, double first, double every,
                                       const QString& name = QString()) {
  std::vector<timeline::Row> rows;
  rows.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    timeline::Row row(static_cast<size_t>(schema.columnCount));
    const double time = std::round((first + i * every) * 1000) / 1000;
    row[size_t(schema.nameColumn)] = name.isEmpty() ? QStringLiteral("Cue %1").arg(i + 1) : name;
    row[size_t(schema.timeCodeColumn)] = GlobalMethods::TimeCode(time);
    row[size_t(schema.secondsColumn)] = platform::Str(time);
    row[size_t(schema.colourColumn)] = QString::number(i % 16);
    rows.push_back(std::move(row));
  }
  return rows;
}

// The editor's time-code rows replaced by `rows` and shown, as an opened
// file puts them.
template <class Editor>
void ShowRows(Editor& editor, std::vector<timeline::Row> rows) {
  editor.ShowEdit(editor.Rows()->Load(std::move(rows)), true);
}
// Exactly the rows `chosen` selected, shown in the list and on the track.
template <class Editor>
void ShowSelection(Editor& editor, const std::vector<int>& chosen) {
  editor.ShowEdit(editor.Rows()->SelectRows(chosen));
}

// The control of `editor` named `name`; the benchmark stops when there is
// none (a renamed control would otherwise measure nothing).
template <class T>
T& Find(QWidget& editor, const char* name) {
  T* found = editor.findChild<T*>(QString::fromLatin1(name));
  if (!found) {
    std::printf("the editor has no control named %s\n", name);
    std::exit(1);
  }
  return *found;
}

// Paints `widgets` now (into the window's backing store), then delivers
// what the edit left for the event loop (the paints it asked for, work it
// deferred), so that a frame's time holds its drawing.
inline void Paint(std::initializer_list<QWidget*> widgets) {
  for (QWidget* w : widgets) w->repaint();
  QCoreApplication::sendPostedEvents();
}

// QuietResponder, counting what it answered: a frame that shows an alert
// measures the alert, not the edit.
class CountingResponder : public QuietResponder {
 public:
  QString Answer(const platform::Dialogs::Shown& shown) override {
    ++answered;
    return QuietResponder::Answer(shown);
  }
  int answered = 0;
};

class Stage {
 public:
  // Call once the application exists.
  Stage() {
    benchhome::Use(home_.path());
    platform::Dialogs::SetResponder(responder_);
    app_ = std::make_unique<Main>();
    window_ = std::make_unique<RunWindow>();
    GlobalMethods::PlayListEditor = window_.get();
  }
  ~Stage() {
    GlobalMethods::PlayListEditor = nullptr;
    window_.reset();
    app_.reset();
    platform::Dialogs::SetResponder(nullptr);
  }

  QString Path(const QString& name) const { return QDir(home_.path()).filePath(name); }
  RunWindow& Window() { return *window_; }
  // The alerts and questions answered so far.
  int Answered() const { return responder_->answered; }

  // An empty folder of the home named by the preference `preference`.
  platform::FolderItem Folder(const QString& preference, const QString& name) {
    platform::FolderItem folder(Path(name));
    folder.CreateAsFolder();
    PrefsStore::SetPrefFolderItem(preference, folder);
    return folder;
  }

  // A playlist row `title` naming the song `file`, selected: the song the
  // editor opened next edits.
  void SelectSong(const QString& title, const QString& file) {
    QStringList cells;
    PlaylistRow::MakeWhole(cells);
    cells[PlaylistRow::Song] = title;
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(file));
    window_->Playlist->AddRow(cells);
    window_->Playlist->SetListIndex(window_->Playlist->ListCount() - 1);
  }

  // The editor of class Editor that the main window's menu item `command`
  // opens, once its wave picture is built (null, and said, when it is not
  // within two minutes).
  template <class Editor>
  Editor* Open(const char* command) {
    window_->HandleMenuCommand(QString::fromLatin1(command), 0);
    QApplication::processEvents();
    Editor* editor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* e = qobject_cast<Editor*>(w); e && e->isVisible()) editor = e;
    if (!editor) {
      std::printf("%s opened no editor\n", command);
      return nullptr;
    }
    auto& canvas = Find<timeline::WaveformCanvas>(*editor, "WaveformCanvas1");
    QElapsedTimer wait;
    wait.start();
    while (!canvas.WavePictureReady() && wait.elapsed() < 120000) QApplication::processEvents();
    if (!canvas.WavePictureReady() || canvas.WavePicture().isNull()) {
      std::printf("%s: the song's wave picture was not built\n", command);
      delete editor;
      return nullptr;
    }
    std::printf("%s: editor %dx%d, song's picture built in %.1f s\n", command, editor->width(), editor->height(),
                wait.elapsed() / 1000.0);
    return editor;
  }

 private:
  QTemporaryDir home_;
  std::shared_ptr<CountingResponder> responder_ = std::make_shared<CountingResponder>();
  std::unique_ptr<Main> app_;
  std::unique_ptr<RunWindow> window_;
};

}  // namespace benchtimeline
