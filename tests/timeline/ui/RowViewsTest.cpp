// The rows' two views without an editor: every edit shown on the time-code
// list and the marker track, then heard through the one rows-edited
// notification; the list's selection taken onto the rows and the markers; an
// editor without a list, or a track not yet built.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtWidgets/qtestsupport_widgets.h>

#include "platform/widgets/ListBox.h"
#include "tests/support/timeline/TestRowsDocument.h"
#include "tests/support/timeline/TestSchemas.h"
#include "tests/timeline/TimelineTestRows.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DocumentBinding.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/RowViews.h"
#include "timeline/ui/TimeCodeListView.h"

using timeline::RowViews;
using timeline::TimelineRows;

namespace {

// Rows E0-E2 at 10, 20 and 30 s, held by a binding, on a shown list and a
// track; what reaches the views' signals is logged.
class RowViewsTest : public ::testing::Test, public timeline::TimeCodeListView::WindowKeys {
 protected:
  void SetUp() override {
    rows = &timeline::test::BindTestRows(binding, timeline::test::FineTolerances());
    *rows = timeline::test::MakeRows(timeline::test::FineTolerances(), {10, 20, 30});
    list = new platform::ListBox(nullptr, rows->Schema().columnCount);
    list->SetSelectionType(platform::ListBox::SelectionMultiple);
    list->resize(300, 300);
    track = new timeline::DragCanvas;
    views = MadeViews();
    views->List().Attach(list);
    views->SetTrack(track);
    views->ShowMarkers();
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
  }
  void TearDown() override {
    views.reset();
    delete list;
    delete track;
  }
  bool WindowKey(int) override { return false; }
  // Views of the binding's rows, their signals logged; no list nor track yet.
  std::unique_ptr<RowViews> MadeViews() {
    auto made = std::make_unique<RowViews>(binding, *this);
    QObject::connect(made.get(), &RowViews::rowsChanged, [this] { log << "rows changed"; });
    QObject::connect(made.get(), &RowViews::shown, [this] { log << "shown"; });
    QObject::connect(made.get(), &RowViews::rowsEdited, [this](const timeline::Edit& edit) {
      log << (edit.rowsChanged ? "heard rows" : "heard selection");
    });
    return made;
  }
  timeline::Edit Added(const QString& name, double time) {
    return rows->AddRow(time, timeline::test::MakeRow(rows->Schema(), name, time), false, false).edit;
  }
  std::vector<int> SelectedMarkers() const {
    std::vector<int> ids;
    for (int id = 0; id < track->MarkerCount(); ++id)
      if (track->Markers()[id].Selected) ids.push_back(id);
    return ids;
  }

  timeline::DocumentBinding binding{timeline::BindingHost{}};
  TimelineRows* rows = nullptr;
  platform::ListBox* list = nullptr;
  timeline::DragCanvas* track = nullptr;
  std::unique_ptr<RowViews> views;
  QStringList log;
};

}  // namespace

TEST_F(RowViewsTest, AnEditIsShownOnTheListAndTheTrackThenHeard) {
  ASSERT_EQ(list->RowCount(), 3);
  ASSERT_EQ(track->MarkerCount(), 3);

  views->Show(Added("New", 15));
  EXPECT_EQ(list->RowCount(), 4);
  EXPECT_EQ(list->Cell(1, rows->Schema().nameColumn), QStringLiteral("New"));
  EXPECT_EQ(track->MarkerCount(), 4);
  EXPECT_EQ(log, (QStringList{"rows changed", "shown", "heard rows"}));

  // A selection alone: both views take it; nothing came or went.
  log.clear();
  views->Show(rows->SelectOnly(2));
  EXPECT_TRUE(list->Selected(2));
  EXPECT_FALSE(list->Selected(1));
  EXPECT_EQ(SelectedMarkers(), std::vector<int>{rows->MarkerOfRow(2)});
  EXPECT_EQ(log, (QStringList{"shown", "heard selection"}));
}

// Before the song's view is built only the list shows the rows; an editor
// without a time-code list shows and hears nothing.
TEST_F(RowViewsTest, WithoutATrackTheListAloneAndWithoutAListNothing) {
  views->SetTrack(nullptr);
  views->Show(Added("New", 15));
  EXPECT_EQ(list->RowCount(), 4);
  EXPECT_EQ(list->Cell(1, rows->Schema().nameColumn), QStringLiteral("New"));
  EXPECT_EQ(track->MarkerCount(), 3);
  EXPECT_EQ(log, (QStringList{"rows changed", "shown", "heard rows"}));
  views->SetTrack(track);
  views->ShowMarkers();
  EXPECT_EQ(track->MarkerCount(), 4);

  // Views whose list was never built, over the same rows and track.
  const std::unique_ptr<RowViews> listless = MadeViews();
  listless->SetTrack(track);
  log.clear();
  listless->Show(Added("Late", 40));
  listless->TakeSelection();
  EXPECT_EQ(track->MarkerCount(), 4);
  EXPECT_EQ(list->RowCount(), 4);
  EXPECT_TRUE(log.isEmpty());
}

// The user's selection in the list: the rows and the markers take it.
TEST_F(RowViewsTest, TheListsSelectionReachesTheRowsAndTheMarkers) {
  list->SetSelected(0, true);
  list->SetSelected(2, true);
  views->TakeSelection();
  EXPECT_EQ(rows->SelectedRows(), (std::vector<int>{0, 2}));
  EXPECT_EQ(SelectedMarkers(), (std::vector<int>{rows->MarkerOfRow(0), rows->MarkerOfRow(2)}));
  EXPECT_TRUE(log.contains("shown"));
}

// Text set into a cell through the list is an edit of the rows, shown and heard.
TEST_F(RowViewsTest, ACellSetThroughTheListIsShownAndHeard) {
  list->SetCell(1, rows->Schema().nameColumn, QStringLiteral("Renamed"));
  EXPECT_EQ(rows->Cell(1, rows->Schema().nameColumn), QStringLiteral("Renamed"));
  EXPECT_EQ(list->Cell(1, rows->Schema().nameColumn), QStringLiteral("Renamed"));
  EXPECT_TRUE(log.contains("shown"));
  EXPECT_EQ(log.last(), QStringLiteral("heard rows"));
}
