// The marker track's host on a bare window, without an editor: the track
// the song's view builds reports to the link, which carries its selection,
// colours and menus into the rows (or to the editor's own answers) and keeps
// the window's clipboard of timed events.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "platform/widgets/Window.h"
#include "tests/support/timeline/TestSchemas.h"
#include "tests/timeline/TimelineTestRows.h"
#include "timeline/MarkerClipboard.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"
#include "timeline/TimelineView.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/MarkerTrackLink.h"
#include "timeline/ui/MarkerTrackView.h"
#include "timeline/ui/SongView.h"
#include "timeline/ui/WaveformCanvas.h"

using timeline::MarkerTrackLink;
using timeline::TimelineRows;

namespace {

// Rows E0-E2 at 10, 20 and 30 s shown on the track of a song's view of a
// hundred seconds; the track's menus choose `choose` (or the swatch
// `chooseSwatch`), and what reaches the link's owner and its signals is logged.
class MarkerTrackLinkTest : public ::testing::Test, public MarkerTrackLink::Owner {
 protected:
  TimelineRows* MarkerRows() const override { return rows.get(); }
  bool HasEventList() const override { return hasList; }
  int PlaceMarkerEvent(double time, int, bool replace) override {
    log << QStringLiteral("place at %1%2").arg(time).arg(replace ? " replacing" : "");
    return -1;  // no event to place
  }
  void SetUp() override {
    window.SetContentSize(1055, 566);
    rows = std::make_unique<TimelineRows>(timeline::test::MakeRows(timeline::test::FineTolerances(), {10, 20, 30}));
    song = std::make_unique<timeline::SongView>(window);
    link = std::make_unique<MarkerTrackLink>(window, *song, static_cast<MarkerTrackLink::Owner&>(*this));
    QObject::connect(link.get(), &MarkerTrackLink::editMade, [this](const timeline::Edit& edit) {
      log << "show";
      markers.Show(*rows, *track, edit);
    });
    QObject::connect(link.get(), &MarkerTrackLink::recoloured, [this] { log << "edited"; });
    QObject::connect(link.get(), &MarkerTrackLink::clipboardChanged, [this] { log << "clipboard"; });
    QObject::connect(link.get(), &MarkerTrackLink::rowsRemoved, [this] { log << "removed"; });
    QObject::connect(link.get(), &MarkerTrackLink::colourChosen,
                     [this](int id, int colour) { log << QStringLiteral("recoloured %1 to %2").arg(id).arg(colour); });
    QObject::connect(link.get(), &MarkerTrackLink::cutChosen, [this] { log << "cut"; });
    QObject::connect(link.get(), &MarkerTrackLink::deleteChosen, [this] { log << "clear"; });
    const timeline::SongView::Controls controls =
        song->Build({QRect(0, 186, 861, 130), QRect(0, 316, 861, 30), QRect(0, 346, 30, 15), QRect(30, 346, 773, 15),
                     QRect(804, 346, 57, 15), QPoint(804, 240)},
                    link.get());
    track = controls.track;
    timeline::TimelineView view = controls.canvas->View();
    view.duration = 100;
    controls.canvas->SetView(view);
    track->SetMenuRunner([this](QMenu& menu, const QPoint&) -> QAction* {
      QAction* chosen = nullptr;
      for (QAction* a : menu.actions()) {
        if (!choose.isEmpty() && a->text() == choose) chosen = a;
        if (a->menu() && chooseSwatch >= 0) chosen = a->menu()->actions().at(chooseSwatch);
      }
      return chosen;
    });
    markers.Show(*rows, *track, timeline::Edit(), true);
  }
  void TearDown() override {
    song.reset();  // the track reports to nothing once the view goes
    link.reset();
  }
  void SelectOnTrack(std::initializer_list<int> ids) {
    for (int id = 0; id < track->MarkerCount(); ++id) track->Markers()[id].Selected = false;
    for (int id : ids) track->Markers()[id].Selected = true;
  }
  std::vector<double> Times() const {
    std::vector<double> times;
    for (int row = 0; row < rows->RowCount(); ++row) times.push_back(rows->Time(row));
    return times;
  }

  platform::Window window;
  std::unique_ptr<TimelineRows> rows;
  std::unique_ptr<timeline::SongView> song;
  std::unique_ptr<MarkerTrackLink> link;
  timeline::DragCanvas* track = nullptr;
  timeline::MarkerTrackView markers;
  bool hasList = true;
  QString choose;
  int chooseSwatch = -1;
  QStringList log;
};

}  // namespace

// The link is the track's host: the track it was built with asks it for
// times and places, which are the canvas's.
TEST_F(MarkerTrackLinkTest, TheTrackAsksTheLinkAndItsAnswersAreTheCanvass) {
  for (int x : {0, 1, 430, 860}) {
    SCOPED_TRACE(x);
    EXPECT_DOUBLE_EQ(link->TimeAtX(x), song->TimeAtX(x));
  }
  for (double time : {0.0, 10.0, 33.3, 100.0}) {
    SCOPED_TRACE(time);
    EXPECT_EQ(link->XAtTime(time), song->XAtTime(time));
  }
  ASSERT_EQ(track->MarkerCount(), 3);
  EXPECT_EQ(track->Markers()[1].x, song->XAtTime(20));
  EXPECT_GT(track->Markers()[2].x, track->Markers()[1].x);
}

// What the track's menus choose goes where the editor answers it: Cut,
// Delete, a new colour and a new event are the editor's; nothing chosen does
// nothing.
TEST_F(MarkerTrackLinkTest, TheTracksMenusReachTheEditorsAnswers) {
  const int x = song->XAtTime(40);
  const struct {
    const char* name;
    QString choose;
    int swatch;
    bool background;
    QStringList log;
  } cases[] = {
      {"cut", QStringLiteral("  Cut"), -1, false, {"cut"}},
      {"delete", QStringLiteral("  Delete"), -1, false, {"clear"}},
      {"colour", QString(), 5, false, {"recoloured 1 to 5", "recoloured 2 to 5"}},
      {"nothing chosen", QString(), -1, false, {}},
      {"new event", QStringLiteral("  New Event"), -1, true,
       {QStringLiteral("place at %1").arg(song->TimeAtX(x))}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SelectOnTrack({1, 2});
    choose = c.choose;
    chooseSwatch = c.swatch;
    track->EventIsSelectedForInsertion = true;
    log.clear();
    if (c.background)
      track->HandleBackgroundContextualClick(x);
    else
      track->HandleContextualClick();
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(rows->RowCount(), 3);  // the editor's answers were only logged
    // A new event is asked of the rows first: the track made no marker of its own.
    EXPECT_EQ(track->MarkerCount(), 3);
  }
}

// The track's selection becomes the rows' (one change shown); an editor
// without a time-code list has no rows to select.
TEST_F(MarkerTrackLinkTest, TheTracksSelectionSelectsItsRows) {
  SelectOnTrack({0, 2});
  link->MarkerSelectionChanged();
  EXPECT_EQ(rows->SelectedRows(), (std::vector<int>{0, 2}));
  EXPECT_EQ(log, QStringList{"show"});

  // Cleared on the track, which reports it itself.
  log.clear();
  track->ClearMarkerSelections();
  EXPECT_TRUE(rows->SelectedRows().empty());
  EXPECT_EQ(log, QStringList{"show"});

  hasList = false;
  log.clear();
  SelectOnTrack({1});
  link->MarkerSelectionChanged();
  EXPECT_TRUE(rows->SelectedRows().empty());
  EXPECT_TRUE(log.isEmpty());
}

// The link's own answer to a new colour: the row takes it, then the Save
// items and the modified mark; nothing without a list.
TEST_F(MarkerTrackLinkTest, ANewColourGoesIntoItsRowAndModifiesTheDocument) {
  link->ColourChanged(1, 7);
  EXPECT_EQ(rows->Marker(1).colour, 7);
  EXPECT_EQ(log, (QStringList{"show", "edited"}));

  hasList = false;
  log.clear();
  link->ColourChanged(1, 3);
  EXPECT_EQ(rows->Marker(1).colour, 7);
  EXPECT_TRUE(log.isEmpty());
}

// One clipboard for the window: empty until the first copy, which the
// track's Paste item then offers; a copy of nothing holds nothing; a cut
// removes exactly what it copied; a paste lands its earliest event at the
// time it is given (the track's Paste: the time under the pointer).
TEST_F(MarkerTrackLinkTest, CopyCutAndPasteShareTheWindowsClipboard) {
  EXPECT_EQ(link->Clipboard(), nullptr);
  link->Paste(50);  // nothing copied or cut in this window
  EXPECT_EQ(rows->RowCount(), 3);
  EXPECT_TRUE(log.isEmpty());

  link->Copy();  // nothing selected
  ASSERT_NE(link->Clipboard(), nullptr);
  EXPECT_FALSE(link->HasClipboardContents());
  EXPECT_FALSE(track->ClipboardHasContents);
  EXPECT_EQ(log, QStringList{"clipboard"});

  // The track's Copy item copies the selected markers' rows.
  rows->SelectMarkers({1});
  SelectOnTrack({1});
  choose = QStringLiteral("  Copy");
  log.clear();
  track->HandleContextualClick();
  EXPECT_EQ(link->Clipboard()->Count(), 1);
  EXPECT_TRUE(link->HasClipboardContents());
  EXPECT_TRUE(track->ClipboardHasContents);
  EXPECT_EQ(log, QStringList{"clipboard"});

  // The track's Paste at a point: the copied event at the time there.
  const int x = song->XAtTime(42);
  const double at = link->TimeAtX(x);
  choose = QStringLiteral("  Paste");
  log.clear();
  track->HandleBackgroundContextualClick(x);
  EXPECT_EQ(log, QStringList{"show"});
  EXPECT_EQ(Times(), (std::vector<double>{10, 20, 30, at}));
  EXPECT_EQ(track->MarkerCount(), 4);

  rows->SelectMarkers({0, 2});
  log.clear();
  link->Cut();
  EXPECT_EQ(Times(), (std::vector<double>{20, at}));
  EXPECT_EQ(link->Clipboard()->Count(), 2);
  EXPECT_EQ(log, (QStringList{"show", "clipboard", "removed"}));
  EXPECT_EQ(track->MarkerCount(), 2);

  link->Paste(60);
  EXPECT_EQ(Times(), (std::vector<double>{20, at, 60, 80}));
}
