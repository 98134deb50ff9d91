// The editors' document binding, over each editor's table and without the
// editor's own panel: a bare frame with a time-code list binds the editor's
// rows and document, and its File commands save, save as, open, open a
// recent file and start anew through the shared save dialog flow, with the
// one unsaved-changes flag set by the rows-edited notification and cleared
// by a save. The lyrics editor's document is written on close: nothing of
// it is ever unsaved and its File commands leave it and every file alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <functional>
#include <map>

#include "app/Main.h"
#include "app/PrefsStore.h"
#include "app/RecentList.h"
#include "hotkeys/HotkeySequenceSchema.h"
#include "hotkeys/ui/HotkeyEventEdit.h"
#include "hotkeys/ui/HotkeyEventEditorFile.h"
#include "lighting/LightShowSchema.h"
#include "lighting/ui/LightShowEditor.h"
#include "lighting/ui/LightShowEditorFile.h"
#include "lyrics/LyricsDocument.h"
#include "lyrics/LyricsSchema.h"
#include "lyrics/ui/LyricEdit.h"
#include "lyrics/ui/LyricFileWindow.h"
#include "midievents/MIDISequenceSchema.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "midievents/ui/MIDISequenceEditorFile.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "tests/support/TestSupport.h"
#include "tests/support/lyrics/LyricFolder.h"
#include "tests/support/timeline/BareFrame.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DocumentBinding.h"
#include "timeline/ui/RowViews.h"
#include "timeline/ui/TimeCodeListView.h"
#include "timeline/ui/TimelineEditorWindow.h"

using platform::FolderItem;

namespace {

using testsupport::BareFrame;

// One editor: its traits, its schema, how it binds, and what its files and messages are.
struct EditorKind {
  const char* name;
  EditorTraits (*traits)();
  timeline::RowSchema (*schema)();
  // Its document is written on close (it has no files of the File commands).
  bool writtenOnClose;
  // Binds the editor's rows and document; `modified` counts the modified
  // edits a written-on-close editor hears.
  std::function<void(TimelineEditorWindow&, int& modified)> bind;
  const char* folderPreference;
  const char* folder;
  const char* fixture;  // a file of the editor's kind with `fixtureRows` rows
  int fixtureRows;
  const char* extension;
  const char* fileType;
  const char* saveFailure;  // for the file "Mine" + extension
  const char* cannotOpen;   // for no file
};

const std::vector<EditorKind>& Kinds() {
  static const std::vector<EditorKind> kinds = {
      {"MIDI events", &MIDIEventEdit::MakeTraits, &MIDISequenceSchema::Rows, false,
       [](TimelineEditorWindow& f, int&) {
         f.Binding().Bind<MIDISequenceDocument>(MIDISequenceSchema::Rows(), MIDISequenceEditorFile::Files());
       },
       "MIDISequencesFolder", "MIDI Sequences", "midievents/sequences/Show.mds", 3, ".mds", "MIDISequence",
       "Could not save the MIDI sequence file.", "Could not open the MIDI sequence."},
      {"light show", &Window1::MakeTraits, &LightShowSchema::Rows, false,
       [](TimelineEditorWindow& f, int&) {
         f.Binding().Bind<LightShowDocument>(LightShowSchema::Rows(), LightShowEditorFile::Files());
       },
       "LightshowFolder", "Lightshows", "lighting/lightshows/version6.lsh", 2, ".lsh", "Lightshow",
       "Could not save the lightshow file.", "Could not open the lightshow file."},
      {"hotkeys", &HotkeyEventEdit::MakeTraits, &HotkeySequenceSchema::Rows, false,
       [](TimelineEditorWindow& f, int&) {
         f.Binding().Bind<HotkeySequenceDocument>(HotkeySequenceSchema::Rows(), HotkeyEventEditorFile::SequenceFiles());
       },
       "HotkeySequencesFolder", "Hotkey Sequences", "hotkeys/sequences/Show.hks", 4, ".hks", "HotkeySequence",
       "Could not write the file Mine.hks to disk.", "Could not open the hotkey sequence."},
      {"lyrics", &LyricEdit::MakeTraits, &LyricsSchema::Rows, true,
       [](TimelineEditorWindow& f, int& modified) {
         f.Binding().Bind<LyricsDocument>(LyricsSchema::Rows(), {}, LyricFileWindow::FileSide());
         QObject::connect(&f.ViewsPart(), &timeline::RowViews::rowsEdited, &f, [&modified](const timeline::Edit& e) {
           if (e.modified) ++modified;
         });
       },
       "", "", "", 0, "", "", "", ""},
  };
  return kinds;
}

class DocumentBindingTest : public ::testing::TestWithParam<size_t> {
 protected:
  void SetUp() override {
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    responder = testsupport::ScriptedResponder::Install();
    const EditorKind& kind = Kind();
    if (*kind.folder) {
      folder = FolderItem(QDir(testsupport::TestHome()).filePath(QString::fromUtf8(kind.folder)));
      QDir().mkpath(folder.Path());
      PrefsStore::SetPrefFolderItem(QString::fromUtf8(kind.folderPreference), folder);
    }
    frame = std::make_unique<BareFrame>(kind.traits(), kind.schema().columnCount);
    kind.bind(*frame, modifiedCount);
  }
  void TearDown() override {
    frame->WindowNeedsSaving = false;
    frame.reset();
  }

  const EditorKind& Kind() const { return Kinds()[GetParam()]; }
  timeline::DocumentBinding& Binding() { return frame->Binding(); }
  timeline::TimelineRows& Rows() { return *frame->Rows(); }
  QString InFolder(const QString& name) const { return QDir(folder.Path()).filePath(name); }
  QString Named(const char* stem) const { return QString::fromUtf8(stem) + QString::fromUtf8(Kind().extension); }
  // The fixture copied into the editor's folder under `stem` + the extension.
  FolderItem Copied(const char* stem) const {
    QFile::remove(InFolder(Named(stem)));
    EXPECT_TRUE(QFile::copy(testsupport::TestFixture(QString::fromUtf8(Kind().fixture)), InFolder(Named(stem))));
    return FolderItem(InFolder(Named(stem)));
  }
  // A modified edit of the rows, shown as every edit is: the notification follows.
  void EditRows() {
    timeline::Edit edit;
    edit.modified = true;
    frame->ShowEdit(edit);
  }
  bool SaveIsOn() const { return app.FileSaveMenuState; }

  Main app;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
  FolderItem folder;
  std::unique_ptr<BareFrame> frame;
  int modifiedCount = 0;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(EveryEditor, DocumentBindingTest, ::testing::Range<size_t>(0, 4),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           QString name = QString::fromUtf8(Kinds()[info.param].name);
                           return name.remove(QLatin1Char(' ')).toStdString();
                         });

// The one flag: an edit that modified the rows sets it (with the mark and
// File > Save), an edit that did not leaves it, and a save clears it.
TEST_P(DocumentBindingTest, TheRowsEditedNotificationSetsTheOneFlagAndASaveClearsIt) {
  EXPECT_FALSE(frame->WindowNeedsSaving);
  frame->ShowEdit(timeline::Edit{});
  EXPECT_FALSE(frame->WindowNeedsSaving);
  EditRows();
  if (Kind().writtenOnClose) {
    // Nothing is unsaved in the lyrics editor: its own rule ran, nothing is asked.
    EXPECT_EQ(modifiedCount, 1);
    EXPECT_FALSE(frame->WindowNeedsSaving);
    EXPECT_FALSE(frame->isWindowModified());
    EXPECT_TRUE(Binding().SaveBefore(TimelineEditor::FileCommand::Quit));
    EXPECT_TRUE(responder->shown.empty());
    return;
  }
  EXPECT_TRUE(frame->WindowNeedsSaving);
  EXPECT_TRUE(Binding().Document()->WindowNeedsSaving);  // the same flag, not a copy
  EXPECT_TRUE(frame->isWindowModified());
  EXPECT_TRUE(SaveIsOn());

  responder->files.push_back(InFolder("Mine"));
  EXPECT_TRUE(frame->MenuPart().FileSave_Action());
  EXPECT_FALSE(frame->WindowNeedsSaving);
  EXPECT_FALSE(Binding().Document()->WindowNeedsSaving);
  EXPECT_FALSE(frame->isWindowModified());
  EXPECT_TRUE(responder->shown.empty());

  // Written to as a bool under the window's name, the binding's flag changes.
  frame->WindowNeedsSaving = true;
  EXPECT_TRUE(Binding().NeedsSaving());
  EXPECT_TRUE(frame->isWindowModified());
}

// Save without a file asks where (the editor's folder, "Untitled" and the
// extension suggested, its file type), puts the extension on, ties the file
// and lists it first among the recent ones; the next Save writes there
// without a dialog.
TEST_P(DocumentBindingTest, SaveAsksOnceThenWritesToTheTiedFile) {
  if (Kind().writtenOnClose) {
    EXPECT_TRUE(frame->MenuPart().FileSave_Action());
    EXPECT_TRUE(frame->MenuPart().FileSavePlaylistAs_Action());
    EXPECT_TRUE(responder->fileRequests.empty());
    return;
  }
  // The fixture's rows, then none tied to a file: as after New with rows added.
  responder->files.push_back(Copied("Show").Path());
  ASSERT_TRUE(frame->MenuPart().FileOpen_Action());
  ASSERT_EQ(Rows().RowCount(), Kind().fixtureRows);
  std::vector<timeline::Row> cells;
  for (int r = 0; r < Rows().RowCount(); ++r) cells.push_back(Rows().RowCells(r));
  ASSERT_TRUE(frame->MenuPart().FileNewPlaylist_Action());
  ASSERT_EQ(Rows().RowCount(), 0);
  timeline::Edit added = Rows().Load(cells);
  added.modified = true;
  frame->ShowEdit(added);
  ASSERT_TRUE(frame->WindowNeedsSaving);
  responder->fileRequests.clear();

  responder->files.push_back(InFolder("Mine"));
  frame->MenuPart().FileSave_Action();
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  const platform::Dialogs::FileRequest& request = responder->fileRequests.front();
  EXPECT_EQ(request.kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(request.startFolder, folder.Path());
  EXPECT_EQ(request.suggestedName, Named("Untitled"));
  EXPECT_EQ(request.filter, QString::fromUtf8(Kind().fileType));
  EXPECT_FALSE(QFile::exists(InFolder("Mine")));
  EXPECT_TRUE(QFile::exists(InFolder(Named("Mine"))));
  EXPECT_EQ(RecentList::SlotFile(frame->Traits().menus->recentPrefix, 1), FolderItem(InFolder(Named("Mine"))));
  EXPECT_FALSE(frame->WindowNeedsSaving);

  // Saved again to the tied file: no dialog, the file rewritten.
  QFile::remove(InFolder(Named("Mine")));
  EditRows();
  frame->MenuPart().FileSave_Action();
  EXPECT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_TRUE(QFile::exists(InFolder(Named("Mine"))));
  EXPECT_FALSE(frame->WindowNeedsSaving);

  // What was saved opens again as it was.
  frame->MenuPart().FileNewPlaylist_Action();
  responder->files.push_back(InFolder(Named("Mine")));
  frame->MenuPart().FileOpen_Action();
  EXPECT_EQ(Rows().RowCount(), Kind().fixtureRows);
  EXPECT_TRUE(responder->shown.empty());
}

// Save As always asks; a cancelled dialog or replace question keeps the
// changes, the flag and File > Save with them; a refused write is reported
// once and keeps them too.
TEST_P(DocumentBindingTest, ACancelledOrRefusedSaveKeepsTheChanges) {
  if (Kind().writtenOnClose) {
    // The lyrics editor's rows go to its lyric file as it closes: its File menu writes nothing.
    EditRows();
    EXPECT_TRUE(frame->MenuPart().FileSavePlaylistAs_Action());
    EXPECT_TRUE(responder->fileRequests.empty());
    EXPECT_FALSE(frame->WindowNeedsSaving);
    return;
  }
  responder->files.push_back(Copied("Show").Path());
  frame->MenuPart().FileOpen_Action();
  EditRows();

  responder->files.push_back(std::nullopt);
  EXPECT_TRUE(frame->MenuPart().FileSavePlaylistAs_Action());
  EXPECT_TRUE(frame->WindowNeedsSaving);
  EXPECT_TRUE(Binding().Document()->SaveWasCancelled);
  EXPECT_TRUE(SaveIsOn());

  // The longer name is taken: the question is about it, and Cancel writes nothing.
  const QByteArray old = "old\r";
  testsupport::WriteFile(QString::fromUtf8(Kind().folder) + QLatin1Char('/') + Named("Mine"), old);
  responder->files.push_back(InFolder("Mine"));
  responder->answers = {"Cancel"};
  EXPECT_TRUE(frame->MenuPart().FileSavePlaylistAs_Action());
  EXPECT_EQ(testsupport::ReadFile(InFolder(Named("Mine"))), old);
  EXPECT_TRUE(frame->WindowNeedsSaving);
  EXPECT_TRUE(Binding().Document()->SaveWasCancelled);
  responder->shown.clear();

  // A write the disk refuses: the message once, the old file whole, the changes kept.
  {
    testsupport::FileSizeLimit limit(static_cast<unsigned long long>(old.size()));
    responder->files.push_back(InFolder(Named("Mine")));
    responder->answers = {"Replace"};
    EXPECT_TRUE(frame->MenuPart().FileSavePlaylistAs_Action());
  }
  EXPECT_EQ(testsupport::ReadFile(InFolder(Named("Mine"))), old);
  EXPECT_TRUE(frame->WindowNeedsSaving);
  EXPECT_TRUE(SaveIsOn());
  const QStringList texts = responder->ShownTexts();
  ASSERT_GE(texts.size(), 2);
  EXPECT_EQ(texts[texts.size() - 2], QString::fromUtf8(Kind().saveFailure));
  EXPECT_TRUE(texts.back().startsWith("A disk error has occurred.")) << texts.back().toStdString();
}

// Open, New and Open Recent ask first when there are changes (the editor's
// question); Don't Save goes on and drops them.
TEST_P(DocumentBindingTest, OpenNewAndRecentAskFirstAndReplaceTheRows) {
  if (Kind().writtenOnClose) {
    EXPECT_TRUE(frame->MenuPart().FileOpen_Action());
    EXPECT_TRUE(frame->MenuPart().FileNewPlaylist_Action());
    EXPECT_TRUE(frame->MenuPart().OpenRecentMenu_Action(0));
    EXPECT_TRUE(responder->shown.empty());
    EXPECT_TRUE(responder->fileRequests.empty());
    return;
  }
  const FolderItem show = Copied("Show");
  responder->files.push_back(show.Path());
  frame->MenuPart().FileOpen_Action();
  ASSERT_EQ(Rows().RowCount(), Kind().fixtureRows);
  EXPECT_FALSE(frame->WindowNeedsSaving);
  const platform::Dialogs::FileRequest& open = responder->fileRequests.back();
  EXPECT_EQ(open.kind, platform::Dialogs::FileRequest::Open);
  EXPECT_EQ(open.startFolder, folder.Path());
  EXPECT_EQ(open.filter, QString::fromUtf8(Kind().fileType));

  EditRows();
  responder->answers = {"Cancel"};
  frame->MenuPart().FileNewPlaylist_Action();
  EXPECT_EQ(Rows().RowCount(), Kind().fixtureRows);
  EXPECT_TRUE(frame->WindowNeedsSaving);
  ASSERT_FALSE(responder->shown.empty());
  const TimelineEditor::QuestionTexts asked =
      TimelineEditor::SaveQuestionTexts(frame->Traits().documentKind, TimelineEditor::FileCommand::New);
  // (The question window shows the text's tab as a space.)
  EXPECT_EQ(responder->shown.back().texts.value(0),
            QString(asked.question).replace(QLatin1Char('\t'), QLatin1Char(' ')));

  responder->answers = {"Don't Save"};
  frame->MenuPart().FileNewPlaylist_Action();
  EXPECT_EQ(Rows().RowCount(), 0);
  EXPECT_FALSE(frame->WindowNeedsSaving);
  EXPECT_FALSE(frame->isWindowModified());

  // The recent entry opens its file; Open Recent of an entry whose file has
  // gone is reported and changes nothing.
  responder->shown.clear();
  frame->MenuPart().OpenRecentMenu_Action(0);
  EXPECT_EQ(Rows().RowCount(), Kind().fixtureRows);
  EXPECT_TRUE(responder->shown.empty());
  ASSERT_TRUE(QFile::remove(show.Path()));
  frame->MenuPart().OpenRecentMenu_Action(0);
  EXPECT_EQ(Rows().RowCount(), Kind().fixtureRows);
  EXPECT_EQ(responder->ShownTexts(), (QStringList{QString::fromUtf8(Kind().cannotOpen), SaveFlow::DamagedFileText()}));

  // After Don't Save, an entry whose file has gone opens nothing and says nothing.
  EditRows();
  responder->shown.clear();
  responder->answers = {"Don't Save"};
  frame->MenuPart().OpenRecentMenu_Action(0);
  ASSERT_EQ(responder->shown.size(), 1u);  // the question only
  EXPECT_EQ(Rows().RowCount(), Kind().fixtureRows);
}

// Two editors on one file take each other's work away when each saves: a
// save that would write the file another open editor holds as its document
// asks first, by Save as by Save As; "Cancel" writes nothing and keeps the
// changes, as a dismissed save dialog does. An editor that has closed holds
// nothing.
TEST_P(DocumentBindingTest, ASaveOverTheFileAnotherOpenEditorHoldsAsksFirst) {
  if (Kind().writtenOnClose) return;  // the lyrics editor holds no file of the File commands
  const FolderItem shared = Copied("Shared");
  BareFrame other(Kind().traits(), Kind().schema().columnCount);
  Kind().bind(other, modifiedCount);
  for (BareFrame* editor : {&other, frame.get()}) {
    responder->files.push_back(shared.Path());
    ASSERT_TRUE(editor->MenuPart().FileOpen_Action());
    editor->show();
  }
  const QString holder = frame->Traits().title;
  const QStringList question = {
      QStringLiteral("\u201C") + Named("Shared") + QStringLiteral("\u201D is open in another ") + holder +
          QStringLiteral(" window. Do you want to save over it?"),
      QStringLiteral("The other window keeps its own copy; saving there afterwards will overwrite this save.")};

  const struct {
    const char* name;
    bool otherOpen;
    bool saveAs;      // else Save, to the tied file
    const char* answer;  // "" for none asked
    bool written;
  } cases[] = {
      {"Save, Cancel", true, false, "Cancel", false},
      {"Save, Save", true, false, "Save", true},
      {"Save As onto it, Cancel", true, true, "Cancel", false},
      {"Save As onto it, Save", true, true, "Save", true},
      {"Save with the other closed", false, false, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    other.setVisible(c.otherOpen);
    QFile::remove(shared.Path());
    ASSERT_FALSE(QFile::exists(shared.Path()));
    EditRows();
    responder->shown.clear();
    if (*c.answer) responder->answers = {QString::fromUtf8(c.answer)};
    if (c.saveAs) {
      responder->files.push_back(shared.Path());
      EXPECT_TRUE(frame->MenuPart().FileSavePlaylistAs_Action());
    } else {
      EXPECT_TRUE(frame->MenuPart().FileSave_Action());
    }
    if (*c.answer) {
      ASSERT_EQ(responder->shown.size(), 1u);
      EXPECT_EQ(responder->shown[0].window, QStringLiteral("SaveOverOpenFileQuestion"));
      EXPECT_EQ(responder->shown[0].texts, question);
      EXPECT_EQ(responder->shown[0].buttons, (QStringList{"Cancel", "Save"}));
    } else {
      EXPECT_TRUE(responder->shown.empty());
    }
    EXPECT_EQ(QFile::exists(shared.Path()), c.written);
    EXPECT_EQ(frame->WindowNeedsSaving, !c.written);
  }

  // Asked in the question before closing, Cancel brings the question back.
  other.show();
  QFile::remove(shared.Path());
  EditRows();
  responder->shown.clear();
  responder->answers = {"Save", "Cancel", "Cancel"};
  EXPECT_FALSE(Binding().SaveBefore(TimelineEditor::FileCommand::Quit));
  ASSERT_EQ(responder->shown.size(), 3u);
  EXPECT_EQ(responder->shown[0].window, QStringLiteral("SaveChangesQuestion"));
  EXPECT_EQ(responder->shown[1].window, QStringLiteral("SaveOverOpenFileQuestion"));
  EXPECT_EQ(responder->shown[2].window, QStringLiteral("SaveChangesQuestion"));
  EXPECT_FALSE(QFile::exists(shared.Path()));
  other.WindowNeedsSaving = false;
}

// What the editor hears of its document: an open tells it the rows were
// replaced (when the file was read) and then that the document was; New
// tells it the rows were emptied, the document replaced and, last, cleared.
TEST_P(DocumentBindingTest, OpenAndNewTellTheEditorInOrder) {
  if (Kind().writtenOnClose) return;  // the lyrics editor's File commands leave its document alone
  QStringList heard;
  QObject::connect(&Binding(), &timeline::DocumentBinding::rowsReplaced, frame.get(),
                   [&heard](const timeline::Edit&) { heard << "rows"; });
  QObject::connect(&Binding(), &timeline::DocumentBinding::documentReplaced, frame.get(),
                   [&heard] { heard << "replaced"; });
  QObject::connect(&Binding(), &timeline::DocumentBinding::documentCleared, frame.get(),
                   [&heard] { heard << "cleared"; });
  const struct {
    const char* what;
    std::function<void()> command;
    QStringList heard;
    int rows;
  } steps[] = {
      {"an open",
       [this] {
         responder->files.push_back(Copied("Show").Path());
         frame->MenuPart().FileOpen_Action();
       },
       {"rows", "replaced"}, Kind().fixtureRows},
      {"an open of a file that cannot be read",
       [this] {
         responder->files.push_back(InFolder(Named("Missing")));
         frame->MenuPart().FileOpen_Action();
       },
       {"replaced"}, Kind().fixtureRows},
      {"New", [this] { frame->MenuPart().FileNewPlaylist_Action(); }, {"rows", "replaced", "cleared"}, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    heard.clear();
    step.command();
    EXPECT_EQ(heard, step.heard);
    EXPECT_EQ(Rows().RowCount(), step.rows);
  }
}

namespace {

// Every file under the test's home, by path, with its bytes.
std::map<QString, QByteArray> FilesUnderHome() {
  std::map<QString, QByteArray> files;
  QDirIterator it(testsupport::TestHome(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[path] = testsupport::ReadFile(path);
  }
  return files;
}

std::vector<timeline::Row> CellsOf(const timeline::TimelineRows& rows) {
  std::vector<timeline::Row> cells;
  for (int r = 0; r < rows.RowCount(); ++r) cells.push_back(rows.RowCells(r));
  return cells;
}

// The lyrics editor's binding, its document opened on the song's lyric file
// (the rows the file holds); `modified` counts the modified edits the
// editor hears.
class DocumentBindingWrittenOnCloseTest : public testsupport::LyricFolderTest {
 protected:
  void SetUp() override {
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    LyricFolderTest::SetUp();
    responder = testsupport::ScriptedResponder::Install();
    song = Put(QStringLiteral("Song.ly4"), testsupport::ReadFile(testsupport::TestFixture("lyrics/v4/Full.ly4")));
    frame = std::make_unique<BareFrame>(LyricEdit::MakeTraits(), LyricsSchema::Rows().columnCount);
    document = &frame->Binding().Bind<LyricsDocument>(LyricsSchema::Rows(), {}, LyricFileWindow::FileSide());
    QObject::connect(&frame->ViewsPart(), &timeline::RowViews::rowsEdited, frame.get(),
                     [this](const timeline::Edit& e) {
                       if (e.modified) ++modified;
                     });
    document->Opening(QStringLiteral("Song"));
  }
  void TearDown() override { frame.reset(); }

  Main app;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
  QString song;
  std::unique_ptr<BareFrame> frame;
  LyricsDocument* document = nullptr;
  int modified = 0;
};

}  // namespace

// Under the flag an edit of the rows leaves nothing unsaved: no flag, no
// window mark, File > Save left off; the question before work is dropped
// asks nothing, and every File command leaves the rows and every file as they
// were, answering as a command with nothing to do. The window writing its
// flag changes nothing either.
TEST_F(DocumentBindingWrittenOnCloseTest, NothingIsUnsavedAndTheFileCommandsLeaveTheRowsAndEveryFileAlone) {
  using TimelineEditor::Answer;
  using TimelineEditor::FileCommand;
  timeline::DocumentBinding& binding = frame->Binding();
  timeline::TimelineRows& rows = *frame->Rows();
  ASSERT_GT(rows.RowCount(), 1) << "the song's lyric file was opened";
  const auto askedBefore = [&binding](FileCommand command) {
    Answer answered = Answer::Cancel;
    return binding.SaveBefore(command, &answered) && answered == Answer::Save;
  };
  const struct {
    const char* name;
    std::function<bool()> command;  // true: it answered as a command with nothing to do
  } cases[] = {
      {"Save", [&] { return binding.Save() == TimelineEditor::SaveResult::Written; }},
      {"File > Save", [&] { return frame->MenuPart().FileSave_Action(); }},
      {"Save As", [&] { return frame->MenuPart().FileSavePlaylistAs_Action(); }},
      {"Open", [&] { return frame->MenuPart().FileOpen_Action(); }},
      {"Open Recent", [&] { return frame->MenuPart().OpenRecentMenu_Action(0); }},
      {"New", [&] { return frame->MenuPart().FileNewPlaylist_Action(); }},
      {"the question before closing", [&] { return askedBefore(FileCommand::Quit); }},
      {"the question before Open", [&] { return askedBefore(FileCommand::Open); }},
      {"the question before Open Recent", [&] { return askedBefore(FileCommand::OpenRecent); }},
      {"the question before New", [&] { return askedBefore(FileCommand::New); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A real edit: the first row's marker recoloured.
    const int marker = rows.MarkerOfRow(0);
    const int heard = modified;
    frame->ShowEdit(rows.SetMarkerColour(marker, (rows.Marker(marker).colour + 1) % 16));
    ASSERT_EQ(modified, heard + 1) << "the editor heard the edit";
    EXPECT_FALSE(binding.NeedsSaving());
    EXPECT_FALSE(frame->WindowNeedsSaving);
    EXPECT_FALSE(frame->isWindowModified());
    EXPECT_FALSE(app.FileSaveMenuState);

    const std::vector<timeline::Row> cells = CellsOf(rows);
    const std::map<QString, QByteArray> files = FilesUnderHome();
    // What a question or a dialog would be answered, were one shown.
    responder->answers = {"Save", "Don't Save"};
    responder->files = {song, song};
    EXPECT_TRUE(c.command());
    EXPECT_TRUE(responder->shown.empty());
    EXPECT_TRUE(responder->fileRequests.empty());
    EXPECT_EQ(CellsOf(rows), cells);
    EXPECT_EQ(FilesUnderHome(), files);
    EXPECT_FALSE(binding.NeedsSaving());
    EXPECT_FALSE(frame->isWindowModified());
    responder->answers.clear();
    responder->files.clear();
  }

  frame->WindowNeedsSaving = true;
  EXPECT_FALSE(binding.NeedsSaving());
  EXPECT_FALSE(frame->isWindowModified());
  EXPECT_TRUE(binding.SaveBefore(FileCommand::Quit));
  EXPECT_TRUE(responder->shown.empty());
}
