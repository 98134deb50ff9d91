// The lyrics pane on a bare window: the time-zero lyric at the opening, the
// lyric following the playhead (from the start of play and tick by tick),
// the editor's own field in place of the read-only one, and the time bar.
#include <gtest/gtest.h>

#include <QTextCursor>

#include "lyrics/LyricFile.h"
#include "lyrics/QRVNLyricList.h"
#include "platform/Canvas.h"
#include "platform/RichTextField.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "timeline/ui/LyricsPane.h"

using timeline::LyricsPane;

namespace {

LyricRow Row(const char* text, double seconds) {
  return {QString::fromLatin1(text), QString(), QString::number(seconds), QStringLiteral("0")};
}

struct PaneWindow {
  platform::Window window;
  double position = 0;
  LyricsPane pane{window, [this] { return position; }, true};
  PaneWindow() {
    window.SetContentSize(400, 300);
    pane.Place(QRect(0, 0, 400, 200), QRect(0, 200, 400, 22));
  }
  QString Shown() const { return pane.Field()->toPlainText().trimmed(); }
};

}  // namespace

TEST(LyricsPane, TheTimeZeroLyricShowsAtTheOpeningAndNoOtherOne) {
  const struct {
    const char* name;
    std::vector<LyricRow> rows;
    const char* shown;
  } cases[] = {
      {"a lyric at zero", {Row("one", 0), Row("two", 2)}, "one"},
      {"the first lyric later", {Row("one", 0.5), Row("two", 2)}, ""},
      {"no lyrics", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PaneWindow w;
    w.pane.Field()->setPlainText(QStringLiteral("left over"));
    w.pane.ShowRows(c.rows);
    EXPECT_EQ(w.Shown(), QString::fromLatin1(c.shown));
    EXPECT_EQ(w.pane.SongLyrics()->ListCount(), static_cast<int>(c.rows.size()));
  }
}

TEST(LyricsPane, TheLyricFollowsThePlayhead) {
  PaneWindow w;
  w.pane.ShowRows({Row("one", 1), Row("two", 3), Row("three", 6)});
  // Tick by tick, forwards and back: the lyric due at the position.
  const struct {
    double position;
    const char* shown;
  } ticks[] = {{0.5, ""}, {1.5, "one"}, {3.5, "two"}, {7, "three"}, {2, "one"}, {0.2, ""}, {4, "two"}};
  for (const auto& t : ticks) {
    SCOPED_TRACE(t.position);
    w.pane.Follow(t.position);
    EXPECT_EQ(w.Shown(), QString::fromLatin1(t.shown));
  }
  // From the start of play: the last lyric strictly before the position;
  // none passed leaves the pane as it is.
  const struct {
    double position;
    const char* before;
    const char* shown;
  } starts[] = {{3, "", "one"}, {3.01, "", "two"}, {10, "", "three"}, {1, "kept", "kept"}, {0, "kept", "kept"}};
  for (const auto& s : starts) {
    SCOPED_TRACE(s.position);
    w.pane.SongLyrics()->SetListIndex(-1);
    w.pane.Field()->setPlainText(QString::fromLatin1(s.before));
    w.pane.FollowAtPlay(s.position);
    EXPECT_EQ(w.Shown(), QString::fromLatin1(s.shown));
  }
}

TEST(LyricsPane, TheReadOnlyPaneTakesNoClicksAndAnEditorsOwnFieldTakesItsPlace) {
  PaneWindow w;
  platform::RichTextField* pane = w.pane.Field();
  ASSERT_TRUE(pane);
  EXPECT_TRUE(pane->isReadOnly());
  EXPECT_EQ(pane->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(pane->textInteractionFlags(), Qt::NoTextInteraction);
  EXPECT_EQ(w.window.Control(QStringLiteral("LyricDisplay")), pane);
  EXPECT_EQ(w.window.Control(QStringLiteral("MIDIEdiorToolbarFiller")), w.pane.TimeBar());

  platform::Window editor;
  LyricsPane own(editor, [] { return 0.0; }, false);
  EXPECT_FALSE(own.Field());
  own.ShowRows({Row("one", 0)});  // no field yet: nothing to show it in
  auto* field = new platform::RichTextField;
  own.UseField(field);
  own.PlaceField(QRect(0, 0, 300, 200));
  own.PlaceTimeBar(QRect(0, 200, 100, 22), QStringLiteral("LightshowEditorToolbarFiller"),
                   platform::Anchors::LeftBottom());
  EXPECT_EQ(own.Field(), field);
  EXPECT_FALSE(field->isReadOnly());
  EXPECT_EQ(editor.Control(QStringLiteral("LyricDisplay")), field);
  EXPECT_EQ(editor.Control(QStringLiteral("LightshowEditorToolbarFiller")), own.TimeBar());
  EXPECT_FALSE(editor.AnchorsOf(own.TimeBar()).right);
}

TEST(LyricsPane, TheTimeBarRedrawsWhilePlayingAndShowsThePosition) {
  PaneWindow w;
  platform::Timer* timer = w.pane.TimeBarTimer();
  EXPECT_EQ(timer->objectName(), QStringLiteral("RefreshTimecode"));
  EXPECT_EQ(timer->Mode(), platform::Timer::ModeOff);
  w.pane.TimeBarFollows(true);
  EXPECT_EQ(timer->Mode(), platform::Timer::ModeMultiple);
  EXPECT_EQ(timer->Period(), 100);
  w.pane.TimeBarFollows(false);
  EXPECT_EQ(timer->Mode(), platform::Timer::ModeOff);
  // The picture changes with the position only.
  w.position = 0;
  const QImage atStart = w.pane.TimeBarPicture(400, 22);
  EXPECT_EQ(w.pane.TimeBarPicture(400, 22), atStart);
  w.position = 83.5;
  EXPECT_NE(w.pane.TimeBarPicture(400, 22), atStart);
  EXPECT_EQ(atStart.size(), QSize(400, 22));
}
