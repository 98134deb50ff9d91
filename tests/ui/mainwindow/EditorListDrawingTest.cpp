// What the light-show editor's event list shows on the X server after a
// paste: the rows as they now stand, with none left where they stood, also
// when the list stood scrolled to its end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QtWidgets/qtestsupport_widgets.h>

#include "lighting/ui/LightShowEditor.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/ui/mainwindow/OpenedEditors.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/WaveformCanvas.h"
#include "ui/controls/SkinnedButtons.h"

namespace {

using namespace openededitors;

// Every pop-up menu picks the item whose caption is `caption`.
void ChooseInMenus(const QString& caption) {
  platform::ContextualMenu::SetChooser([caption](QMenu& menu) -> QAction* {
    for (QAction* a : menu.actions())
      if (a->text() == caption) return a;
    return nullptr;
  });
}

// A light event changing nothing, named `name`.
timeline::Row Event(const QString& name) {
  timeline::Row row(69);
  row[0] = name;
  for (int c = 0; c < 32; ++c) {
    row[static_cast<size_t>(2 + c)] = QStringLiteral("999");
    row[static_cast<size_t>(35 + c)] = QStringLiteral("0");
  }
  row[67] = QStringLiteral("0");
  return row;
}

}  // namespace

TEST_F(EditorsUnderWindowManager, ALightShowListScrolledToItsEndShowsItsRowsAfterAPaste) {
  window->BuildLightshow();
  QPointer<Window1> editor = GlobalMethods::LightshowEditor.data();
  ASSERT_TRUE(editor);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor->WaveformCanvas1->WavePictureReady(); }, 10000));
  for (int i = 0; i < 40; ++i)
    editor->ShowEdit(editor->Rows()->AddRow(0.1 * i, Event(QStringLiteral("Row %1").arg(i)), false, false).edit);
  editor->ShowEdit(editor->Rows()->ClearSelection());
  platform::ListBox* list = editor->TimeCodeList;
  QWidget* rows = list->View()->viewport();
  QTest::qWait(200);
  // The last two rows clicked and copied with the list's menu, the list at its end.
  list->SetScrollPosition(38);
  QTest::qWait(50);
  QTest::mouseClick(rows, Qt::LeftButton, {}, rows->mapFrom(list, list->CellBounds(38, 1).center()));
  QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, rows->mapFrom(list, list->CellBounds(39, 1).center()));
  ASSERT_EQ(editor->Rows()->SelectedRows(), (std::vector<int>{38, 39}));
  ChooseInMenus(QStringLiteral("  Copy"));
  QTest::mouseClick(editor->TimeCodeListActionButton, Qt::LeftButton);
  QTest::keyClick(list->View(), Qt::Key_End);
  QTest::qWait(100);
  // Pasted among the rows in sight.
  editor->SongPart().Player()->SetPosition(3.65);
  ChooseInMenus(QStringLiteral("  Paste"));
  QTest::mouseClick(editor->TimeCodeListActionButton, Qt::LeftButton);
  platform::ContextualMenu::SetChooser({});
  ASSERT_EQ(editor->Rows()->RowCount(), 42);
  QTest::qWait(300);  // drawn and on the server
  const QRect area(list->mapTo(editor, QPoint(0, 0)), list->size());
  const QImage onScreen =
      editor->screen()->grabWindow(editor->winId()).toImage().convertToFormat(QImage::Format_RGB32).copy(area);
  const QImage drawnAnew = editor->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(onScreen == drawnAnew);
  Screenshot(QStringLiteral("light-list-after-paste"));
}
