// The playlist library list as a control: its look on the dark main window,
// its keys, a rename the file system refuses, and the toolbar's lock and
// expand toggles.
#include <gtest/gtest.h>

#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QTableView>
#include <QtTest/qtestkeyboard.h>
#include <QtWidgets/qtestsupport_widgets.h>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/PictureRegistry.h"
#include "playlist/LibraryListRules.h"
#include "playlist/PlaylistFile.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;

namespace {

class LibraryListEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    folder = FolderItem(testsupport::TestHome() + QStringLiteral("/Playlists"));
    QDir().mkpath(folder.Path());
    PrefsStore::SetPrefFolderItem(QStringLiteral("PlaylistFolder"), folder);
    MakeWindow();
  }
  void TearDown() override {
    GlobalMethods::PlayListEditor = nullptr;
    window.reset();
  }
  void MakeWindow() {
    GlobalMethods::PlayListEditor = nullptr;
    window.reset();
    window = std::make_unique<RunWindow>();
    GlobalMethods::PlayListEditor = window.get();
    responder->shown.clear();  // whatever the window's opening showed
  }
  QString Touch(const QString& name, const QByteArray& bytes = "QRVNVersion4\n") {
    return testsupport::WriteFile(QStringLiteral("Playlists/") + name, bytes);
  }
  int RowOf(const QString& name) const {
    for (int r = 0; r < library().RowCount(); ++r)
      if (library().Cell(r, 0) == name) return r;
    return -1;
  }
  platform::ListBox& library() const { return *window->PlayListLibraryList; }
  void ShowWindow() {
    window->resize(1280, 720);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::processEvents();
  }
  QStringList FolderNames() const {
    QStringList names;
    for (const FolderItem& item : folder.Children()) names << item.Name();
    names.sort();
    return names;
  }

  // One library cell painted through the list's hooks, as the list does:
  // background first, then the text when the cell has one.
  struct Painted {
    QImage image;
    bool textDrawn = false;
    QColor penForList;  // the pen the list draws the text with when not drawn
  };
  Painted PaintCell(int row, bool withText = true, int width = 188) {
    Painted out;
    out.image = QImage(width, 24, QImage::Format_ARGB32);
    out.image.fill(Qt::white);
    QPainter g(&out.image);
    g.setWindow(0, 0, width, 24);
    EXPECT_TRUE(library().CellBackgroundPaint(g, row, 0));
    if (withText && row < library().RowCount()) {
      g.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
      const int baseline = (24 - g.fontMetrics().height()) / 2 + g.fontMetrics().ascent();
      out.textDrawn = library().CellTextPaint(g, row, 0, 4, baseline);
      out.penForList = g.pen().color();
    }
    return out;
  }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
  FolderItem folder;
  std::unique_ptr<RunWindow> window;
};

// --- look ---------------------------------------------------------------------

TEST_F(LibraryListEvents, RowsArePaintedInTheLibrarysColours) {
  Touch(QStringLiteral("Gig.pls"));
  Touch(QStringLiteral("Encore.pls"));
  window->FillPlayListLibrary();
  const int gig = RowOf(QStringLiteral("Gig"));
  const int encore = RowOf(QStringLiteral("Encore"));
  library().SetListIndex(gig);
  ASSERT_EQ(library().ListIndex(), gig);
  const QImage arrow = Pictures::Get(QStringLiteral("PlaylistArrowIcon")).toImage();
  // A solid point of the arrow, at its place in a 188-pixel cell.
  const QPoint inArrow(188 - arrow.width() - 1 + arrow.width() - 2, 6 + arrow.height() / 2);
  ASSERT_GT(qAlpha(arrow.pixel(arrow.width() - 2, arrow.height() / 2)), 200);

  // The views' rows show their colour bar; a playlist row the plain fill.
  const char* candies[] = {"RedCandyListbox", "GreenCandyListbox", "BlueCandyListbox", "PurpleCandyListbox"};
  for (int row = 0; row < 4; ++row) {
    const QImage candy = Pictures::Get(QString::fromLatin1(candies[row])).toImage();
    const Painted p = PaintCell(row);
    for (int y : {0, 12, 23}) EXPECT_EQ(p.image.pixelColor(100, y), candy.pixelColor(0, y)) << row << " y " << y;
    EXPECT_NE(p.image.pixelColor(inArrow), arrow.pixelColor(arrow.width() - 2, arrow.height() / 2)) << row;
  }
  const Painted plain = PaintCell(encore);
  EXPECT_EQ(plain.image.pixelColor(100, 12), LibraryListRules::CellFill());
  // Other rows leave their text to the list, in the dark name colour (the
  // window's own text colour is light).
  EXPECT_FALSE(plain.textDrawn);
  EXPECT_EQ(plain.penForList, LibraryListRules::NameText());
  // Also the space below the last row has the fill.
  EXPECT_EQ(PaintCell(library().RowCount() + 2).image.pixelColor(100, 12), LibraryListRules::CellFill());

  // The selected row: the arrow, and its name drawn in black clear of it.
  const Painted selected = PaintCell(gig);
  EXPECT_EQ(selected.image.pixelColor(inArrow), QColor(0x20, 0x20, 0x20));
  EXPECT_TRUE(selected.textDrawn);
  window->PlayListNameIsBeingEdited = true;
  EXPECT_EQ(PaintCell(gig).image.pixelColor(inArrow), LibraryListRules::CellFill());  // no arrow while typing
  window->PlayListNameIsBeingEdited = false;
}

TEST_F(LibraryListEvents, SelectedNameIsShortenedBeforeTheArrow) {
  const QString longName = QStringLiteral("A very long playlist name for the Friday night show ♪ Ünïcødé");
  Touch(longName + QStringLiteral(".pls"));
  window->FillPlayListLibrary();
  library().SetListIndex(RowOf(longName));
  const int row = library().ListIndex();
  ASSERT_GE(row, 4);
  const QImage background = PaintCell(row, false).image;
  const Painted withText = PaintCell(row);
  ASSERT_TRUE(withText.textDrawn);
  const int arrowWidth = Pictures::Get(QStringLiteral("PlaylistArrowIcon")).width();
  int rightmostText = -1;
  for (int x = 0; x < background.width(); ++x)
    for (int y = 0; y < background.height(); ++y)
      if (withText.image.pixel(x, y) != background.pixel(x, y)) rightmostText = std::max(rightmostText, x);
  EXPECT_GT(rightmostText, 100);  // the name is there
  EXPECT_LT(rightmostText, 188 - arrowWidth - 4);
}

TEST_F(LibraryListEvents, DropTargetHighlight) {
  Touch(QStringLiteral("A.pls"));
  Touch(QStringLiteral("B.pls"));
  window->FillPlayListLibrary();
  const int a = RowOf(QStringLiteral("A"));
  const int b = RowOf(QStringLiteral("B"));
  library().SetListIndex(a);
  const QImage blue = Pictures::Get(QStringLiteral("BlueCandyListbox")).toImage();
  struct Case {
    bool inList;
    int target, row;
    QColor middle;
  };
  const Case cases[] = {
      {true, b, b, LibraryListRules::DropFill()},
      {false, b, b, LibraryListRules::CellFill()},  // the drag left the list
      {true, a, a, LibraryListRules::CellFill()},   // the open playlist
      {true, 2, 2, blue.pixelColor(0, 12)},         // a view takes no drop
  };
  for (const Case& c : cases) {
    window->IsDragInListbox = c.inList;
    window->RowToTakeDrop = c.target;
    EXPECT_EQ(PaintCell(c.row, false).image.pixelColor(60, 12), c.middle) << c.inList << " " << c.row;
  }
  // The outline is at the cell's edge, the fill inside it.
  window->IsDragInListbox = true;
  window->RowToTakeDrop = b;
  const QImage highlighted = PaintCell(b, false).image;
  EXPECT_NE(highlighted.pixelColor(60, 0), LibraryListRules::CellFill());
  EXPECT_EQ(highlighted.pixelColor(187, 12), LibraryListRules::CellFill());  // 2 pixels are left free
}

// The list must not take its colours from the desktop: under a dark theme
// (light text on dark) it was a white list, and the names went light on the
// light rows. Shown, the list holds no white, and every row shows dark text.
TEST_F(LibraryListEvents, ListReadsUnderADarkDesktopTheme) {
  const QPalette before = QApplication::palette();
  struct Restore {
    QPalette palette;
    ~Restore() { QApplication::setPalette(palette); }
  } restore{before};
  QPalette dark = before;
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button, QPalette::AlternateBase})
    dark.setColor(role, QColor(0x20, 0x20, 0x20));
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText})
    dark.setColor(role, Qt::white);
  QApplication::setPalette(dark);
  MakeWindow();
  Touch(QStringLiteral("Gig.pls"));
  window->FillPlayListLibrary();
  library().SetListIndex(RowOf(QStringLiteral("Gig")));
  ShowWindow();
  QTableView* view = library().View();
  const QImage shot = view->viewport()->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  int white = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixelColor(x, y).lightness() > 245) ++white;
  EXPECT_EQ(white, 0);
  for (int row = 0; row < library().RowCount(); ++row) {
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    int dark = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x < cell.left() + 80; ++x)
        if (shot.pixelColor(x, y).lightness() < 90) ++dark;
    EXPECT_GT(dark, 10) << "row " << row;
  }
}

// --- keys -----------------------------------------------------------------------

TEST_F(LibraryListEvents, KeysGoToThePlaylistUnlessANameIsTyped) {
  Touch(QStringLiteral("Gig.pls"));
  window->FillPlayListLibrary();
  library().SetListIndex(1);
  ShowWindow();
  library().View()->setFocus();
  QTest::keyClick(library().View(), Qt::Key_Down);
  EXPECT_EQ(library().ListIndex(), 1);  // the library never moves by keys
  QWidget* focus = QApplication::focusWidget();
  EXPECT_TRUE(focus == window->Playlist || window->Playlist->isAncestorOf(focus));

  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  EXPECT_TRUE(library().KeyDown(key));
  window->PlayListNameIsBeingEdited = true;
  EXPECT_FALSE(library().KeyDown(key));  // the name editor's key
}

// --- rename ---------------------------------------------------------------------

TEST_F(LibraryListEvents, RenameTheFileSystemRefusesIsReported) {
  const QString gig = Touch(QStringLiteral("Gig.pls"), "QRVNVersion4\nbody\t\n");
  window->FillPlayListLibrary();
  const int row = RowOf(QStringLiteral("Gig"));
  const QString reference = library().Cell(row, 1);
  // A usable name, but longer than a file name may be.
  library().SetCell(row, 0, QString(300, QLatin1Char('x')));
  window->PlayListLibraryList_CellLostFocus(row, 0);
  EXPECT_EQ(FolderNames(), QStringList{"Gig.pls"});
  EXPECT_EQ(testsupport::ReadFile(gig), "QRVNVersion4\nbody\t\n");
  EXPECT_EQ(library().Cell(row, 0), "Gig");
  EXPECT_EQ(library().Cell(row, 1), reference);
  EXPECT_TRUE(responder->ShownTexts().contains(QStringLiteral("Could not rename the play list Gig.")));
  EXPECT_TRUE(responder->ShownTexts().contains(QStringLiteral("The file could not be renamed.")));
  EXPECT_FALSE(window->PlayListNameIsBeingEdited);

  responder->shown.clear();
  library().SetCell(row, 0, QStringLiteral("   "));
  window->PlayListLibraryList_CellLostFocus(row, 0);
  EXPECT_EQ(FolderNames(), QStringList{"Gig.pls"});
  EXPECT_EQ(library().Cell(row, 0), "Gig");
  EXPECT_TRUE(responder->ShownTexts().contains(QStringLiteral("A play list needs a name.")));
}

// --- switching ------------------------------------------------------------------

TEST_F(LibraryListEvents, SwitchForgetsThePlayingSong) {
  Touch(QStringLiteral("Gig.pls"));
  window->FillPlayListLibrary();
  window->Show.SetPlayingRow(1);
  window->Show.Start(StartReason::Play);
  window->MostRecentSongTitle = QStringLiteral("Old song");
  window->CurrentLyric = QStringLiteral("la la");
  window->ButtonViewCanvas1->SetButtonPlaying(2);
  library().SetListIndex(RowOf(QStringLiteral("Gig")));
  EXPECT_EQ(window->IndexOfPlayingSong, -2);
  EXPECT_FALSE(window->ShowIsRunning);
  EXPECT_EQ(window->ButtonViewCanvas1->PlayingButton, 0);
  EXPECT_TRUE(window->MostRecentSongTitle.isEmpty());  // the playlist is empty
  EXPECT_TRUE(window->CurrentLyric.isEmpty());
  EXPECT_EQ(window->windowTitle(), "Gig[*]");

  // A view's row gives the window the view's name.
  library().SetListIndex(3);
  EXPECT_EQ(window->windowTitle(), "Top 25 Most Played[*]");
  EXPECT_EQ(window->CurrentPlayListLibraryRow, 3);
}

// --- the lock -------------------------------------------------------------------

TEST_F(LibraryListEvents, UnlockingWritesTheOpenPlaylistAtOnce) {
  const QString gig = Touch(QStringLiteral("Gig.pls"));
  window->FillPlayListLibrary();
  library().SetListIndex(RowOf(QStringLiteral("Gig")));
  ASSERT_EQ(window->PlaylistFilename.Name(), "Gig.pls");
  EXPECT_EQ(window->LockButton->toolTip(), "Changes to playlist will be saved");

  // Something else changed the file: locking leaves it, unlocking rewrites it
  // from the open playlist, changed or not.
  testsupport::WriteFile(QStringLiteral("Playlists/Gig.pls"), "changed elsewhere");
  window->LockButton->SetValue(true);
  window->LockButton->Action();
  EXPECT_EQ(testsupport::ReadFile(gig), "changed elsewhere");
  EXPECT_EQ(window->LockButton->toolTip(), "Changes to playlist will not be saved");
  window->LockButton->SetValue(false);
  window->LockButton->Action();
  EXPECT_TRUE(PlaylistFile::ReadLines(FolderItem(gig)).has_value());
  EXPECT_NE(testsupport::ReadFile(gig), "changed elsewhere");
  EXPECT_FALSE(window->WindowNeedsSaving);
  EXPECT_EQ(window->LockButton->toolTip(), "Changes to playlist will be saved");

  // A built-in view has no file: unlocking writes nothing.
  library().SetListIndex(0);
  ASSERT_TRUE(window->PlaylistFilename.IsNull());
  window->LockButton->SetValue(true);
  window->LockButton->Action();
  window->LockButton->SetValue(false);
  window->LockButton->Action();
  EXPECT_EQ(FolderNames(), QStringList{"Gig.pls"});
  EXPECT_TRUE(responder->ShownTexts().isEmpty());
}

// --- expanding the playlist ----------------------------------------------------

TEST_F(LibraryListEvents, ExpandIsRememberedForTheNextStart) {
  EXPECT_FALSE(window->PlayListExpandButton->Value());
  EXPECT_EQ(window->PlayListExpandButton->toolTip(), "Expand Playlist");
  window->PlayListExpandButton->SetValue(true);
  window->PlayListExpandButton->Action();
  EXPECT_TRUE(window->PlayListExpanded);
  EXPECT_TRUE(PrefsStore::GetPrefBoolean(QStringLiteral("PlayListViewOpened"), false));
  EXPECT_EQ(window->PlayListExpandButton->toolTip(), "Shrink Playlist");

  MakeWindow();
  EXPECT_TRUE(window->PlayListExpandButton->Value());
  EXPECT_EQ(window->PlayListExpandButton->toolTip(), "Shrink Playlist");
  window->PlayListExpandButton->SetValue(false);
  window->PlayListExpandButton->Action();
  EXPECT_FALSE(window->PlayListExpanded);
  EXPECT_FALSE(PrefsStore::GetPrefBoolean(QStringLiteral("PlayListViewOpened"), true));
  EXPECT_EQ(window->PlayListExpandButton->toolTip(), "Expand Playlist");
}

TEST_F(LibraryListEvents, WithoutTimeRemainingTheExpandButtonStartsAtThePlaylist) {
  PrefsStore::SetPrefBoolean(QStringLiteral("ShowTimeRemaining"), false);
  window->PlayListExpandButton_Open();
  EXPECT_EQ(window->PlayListExpandButton->x(), window->Playlist->x());
}

}  // namespace
