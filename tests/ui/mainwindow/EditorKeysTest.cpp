// The keys typed into the text fields of the four editors: the menus' keys
// run their commands there as they do anywhere else in the editor, while the
// field keeps its typing and the Edit menu's text commands, and Return ends
// the typing in a one-line field.
//
// Offscreen the fields bind few keys of their own; the same cases run under
// a window manager on X, where a line edit also binds Ctrl+E (end of line)
// and Ctrl+U (delete the line).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTextEdit>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <QTest>
#include <functional>
#include <vector>

#include "app/FileTypes.h"
#include "lighting/LightEventRow.h"
#include "lighting/SceneFile.h"
#include "lyrics/ui/LyricEditorField.h"
#include "tests/ui/mainwindow/OpenedEditors.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/EditorLayout.h"

namespace {

using namespace openededitors;

// The time cell of a first row, being edited.
QWidget* TimeCellBeingEdited(TimelineEditorWindow& editor) {
  auto* controls = dynamic_cast<timeline::EditorControls*>(&editor);
  if (!controls || !controls->TimeCodeList) return nullptr;
  timeline::TimelineRows& rows = *editor.Rows();
  editor.ShowEdit(rows.AddRow(1.0, timeline::Row(static_cast<size_t>(rows.Schema().columnCount)), false, false).edit,
                  true);
  controls->TimeCodeList->EditCell(0, rows.Schema().timeCodeColumn);
  return controls->TimeCodeList->CellEditor();
}

QString TextOf(const QWidget* field) {
  if (const auto* line = qobject_cast<const QLineEdit*>(field)) return line->text();
  if (const auto* text = qobject_cast<const QTextEdit*>(field)) return text->toPlainText();
  return QString();
}

void SelectAllOf(QWidget* field) {
  if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
  if (auto* text = qobject_cast<QTextEdit*>(field)) text->selectAll();
}

// Each editor kind with a text field a user types into.
struct FieldCase {
  const char* name;
  size_t opener;  // Openers()
  std::function<QWidget*(TimelineEditorWindow&)> field;
  const char* typed;
  bool saveConfiguration;  // Lights > Save Configuration (Ctrl+E) is on in this editor
  bool oneLine;            // Return ends the typing (else it is typed)
};

const std::vector<FieldCase>& Fields() {
  static const std::vector<FieldCase> fields = {
      {"light strip's name", 0, [](TimelineEditorWindow& e) -> QWidget* { return static_cast<Window1&>(e).NameField[0]; },
       "AB", true, true},
      {"light show's time cell", 0, TimeCellBeingEdited, "1", true, true},
      {"MIDI events' time cell", 1, TimeCellBeingEdited, "1", false, true},
      {"hotkey events' time cell", 2, TimeCellBeingEdited, "1", false, true},
      {"lyric text", 3, [](TimelineEditorWindow& e) -> QWidget* { return static_cast<LyricEdit&>(e).LyricField; },
       "la", false, false},
  };
  return fields;
}

// The editor of the case opened, in front, its song's picture built, and
// its field with the keyboard.
QWidget* FocusedField(RunWindow& main, const FieldCase& c, TimelineEditorWindow*& editor) {
  editor = dynamic_cast<TimelineEditorWindow*>(Openers()[c.opener].open(main));
  if (!editor) return nullptr;
  editor->activateWindow();
  if (!QTest::qWaitForWindowActive(editor)) return nullptr;
  TimelineEditorWindow* e = editor;
  if (!QTest::qWaitFor([e] { return !e->Loading; }, 5000)) return nullptr;
  QWidget* field = c.field(*editor);
  if (!field) return nullptr;
  field->setFocus(Qt::MouseFocusReason);
  return QApplication::focusWidget() == field ? field : nullptr;
}

void MenuKeysRunTheirCommandsInTextFields(RunWindow& main, testsupport::ScriptedResponder& responder) {
  for (const FieldCase& c : Fields()) {
    SCOPED_TRACE(c.name);
    TimelineEditorWindow* editor = nullptr;
    QWidget* field = FocusedField(main, c, editor);
    ASSERT_TRUE(field);

    // Typing goes into the field, over what it held.
    SelectAllOf(field);
    QTest::keyClicks(field, QString::fromUtf8(c.typed));
    EXPECT_TRUE(TextOf(field).contains(QString::fromUtf8(c.typed))) << TextOf(field).toStdString();

    // Help > Check For Software Updates, on in every editor.
    int updateChecks = 0;
    editor->AddMenuHandler(QStringLiteral("HelpLookForUpdates"), [&updateChecks](int) {
      ++updateChecks;
      return true;
    });
    QTest::keyClick(field, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(updateChecks, 1);
    EXPECT_EQ(QApplication::focusWidget(), field);

    // Lights > Save Configuration asks where to save the strips' set-up.
    const size_t requests = responder.fileRequests.size();
    QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier);
    if (c.saveConfiguration) {
      ASSERT_EQ(responder.fileRequests.size(), requests + 1);
      EXPECT_EQ(responder.fileRequests.back().kind, platform::Dialogs::FileRequest::Save);
      EXPECT_EQ(responder.fileRequests.back().filter, FileTypes::pConfigurationFile.Name);
    } else {
      EXPECT_EQ(responder.fileRequests.size(), requests);
    }

    // Edit > Copy is the field's: its text goes to the clipboard.
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), field);
    int windowCopies = 0;
    editor->AddMenuHandler(QStringLiteral("EditCopy"), [&windowCopies](int) {
      ++windowCopies;
      return true;
    });
    QApplication::clipboard()->clear();
    SelectAllOf(field);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(windowCopies, 0);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QString::fromUtf8(c.typed)))
        << QApplication::clipboard()->text().toStdString();

    // Return: a one-line field gives the keyboard back to the window; the
    // lyric text takes it as a new line.
    const QString before = TextOf(field);
    QTest::keyClick(field, Qt::Key_Return);
    if (c.oneLine) {
      EXPECT_NE(QApplication::focusWidget(), field);
    } else {
      EXPECT_EQ(QApplication::focusWidget(), field);
      EXPECT_EQ(TextOf(field).count(QLatin1Char('\n')), before.count(QLatin1Char('\n')) + 1);
    }
    CloseEditors();
  }
}

class EditorKeys : public EditorsBesideTheMainWindow {};

}  // namespace

TEST_F(EditorKeys, MenuKeysRunTheirCommandsInEveryEditorsTextFieldsWhichKeepTheirTyping) {
  MenuKeysRunTheirCommandsInTextFields(*window, *responder);
}

TEST_F(EditorsUnderWindowManager, MenuKeysRunTheirCommandsInEveryEditorsTextFieldsWhichKeepTheirTyping) {
  ASSERT_TRUE(ShowMaximisedInFront(*window));
  MenuKeysRunTheirCommandsInTextFields(*window, *responder);
}

// With a scene chosen, Return on the light-show editor places it at the
// playhead; typed in a strip's name it only ends the typing.
TEST_F(EditorKeys, ReturnInALightStripsNameEndsTheTypingAndPlacesNoScene) {
  const platform::FolderItem scenes(QDir(testsupport::TestHome()).filePath(QStringLiteral("Scene Library")));
  ASSERT_TRUE(scenes.CreateAsFolder());
  PrefsStore::SetPrefFolderItem(QStringLiteral("LightSceneFolder"), scenes);
  SceneFile::Scene scene;
  scene.Values.fill(LightEventRow::Unchanged());
  ASSERT_TRUE(SceneFile::Write(scenes.Child(QStringLiteral("Warm.scn")), scene));
  TimelineEditorWindow* opened = nullptr;
  QWidget* name = FocusedField(*window, Fields().front(), opened);
  ASSERT_TRUE(name);
  auto* editor = static_cast<Window1*>(opened);
  editor->LibraryList->SetListIndex(0);
  ASSERT_TRUE(editor->AddToTimeCodeListButton->isEnabled());
  name->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(name, QStringLiteral("\b\b\bKey"));

  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_EQ(editor->NameField[0]->text(), QStringLiteral("Key"));
  EXPECT_EQ(QApplication::focusWidget(), editor);
  EXPECT_EQ(editor->Rows()->RowCount(), 0);
  EXPECT_TRUE(responder->shown.empty());

  // The window has the keys again: Return places the scene.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(editor->Rows()->RowCount(), 1);
}
