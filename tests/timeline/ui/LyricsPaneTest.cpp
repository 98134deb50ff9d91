// The lyrics pane on a bare window: the time-zero lyric at the opening, the
// lyric following the playhead (from the start of play and tick by tick),
// the editor's own field in place of the read-only one, and the time bar.
#include <gtest/gtest.h>

#include <QTextCursor>

#include "lyrics/ui/EditorLyrics.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RichTextField.h"
#include "platform/Timer.h"
#include "platform/widgets/Window.h"
#include "timeline/ui/LyricsPane.h"
#include "timeline/ui/WaveformCanvas.h"

using timeline::LyricsPane;

namespace {

timeline::TimedLyric Row(const char* text, double seconds) { return {seconds, QString::fromLatin1(text)}; }

// The song's player as the pane reads it: a position the test sets.
struct StandingPlayer final : timeline::WavePlayerLink {
  double position = 0;
  double PlayerPosition() const override { return position; }
  void SeekToFraction(double) override {}
};

struct PaneWindow {
  platform::Window window;
  StandingPlayer player;
  LyricsPane pane{window, player, true, EditorLyrics::Shared()};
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
    std::vector<timeline::TimedLyric> rows;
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
    EXPECT_EQ(w.pane.LyricCount(), static_cast<int>(c.rows.size()));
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
    w.pane.ShowDueLyric(-1);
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
  StandingPlayer player;
  LyricsPane own(editor, player, false, EditorLyrics::Shared());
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
  w.player.position = 0;
  const QImage atStart = w.pane.TimeBarPicture(400, 22);
  EXPECT_EQ(w.pane.TimeBarPicture(400, 22), atStart);
  w.player.position = 83.5;
  EXPECT_NE(w.pane.TimeBarPicture(400, 22), atStart);
  EXPECT_EQ(atStart.size(), QSize(400, 22));
}

// What the pane knows of lyrics comes through the song's lyrics it was given:
// the reading by title, the field's look, the time-zero lyric, each lyric the
// playhead reaches and the emptying. Given none, it reads and shows nothing.
TEST(LyricsPane, ItReadsAndShowsThroughTheSongsLyricsAndWithoutThemNothing) {
  struct Recording final : timeline::SongLyrics {
    mutable QStringList log;
    std::vector<timeline::TimedLyric> Read(const QString& title, bool rowSelected) const override {
      log << QStringLiteral("read %1 %2").arg(title, rowSelected ? "selected" : "none");
      return {Row("zero", 0), Row("later", 4)};
    }
    void Style(platform::RichTextField&) const override { log << QStringLiteral("style"); }
    void Show(platform::RichTextField&, const QString& stored) const override { log << "show " + stored; }
    void ShowDue(platform::RichTextField&, const QString& stored) const override { log << "due " + stored; }
    void Clear(platform::RichTextField&) const override { log << QStringLiteral("clear"); }
  };
  auto lyrics = std::make_shared<Recording>();
  platform::Window window;
  StandingPlayer player;
  LyricsPane pane(window, player, true, lyrics);
  pane.Style();
  pane.ShowSongLyrics(QStringLiteral("Encore"), true);
  EXPECT_EQ(pane.LyricCount(), 2);
  EXPECT_EQ(pane.DueLyric(), -1);
  pane.Follow(5);
  pane.Follow(5);  // the due lyric again: nothing new shown
  pane.Follow(1);
  pane.ShowDueLyric(-1);
  EXPECT_EQ(lyrics->log, (QStringList{"style", "read Encore selected", "show zero", "due later", "due zero", "clear"}));

  platform::Window bare;
  LyricsPane none(bare, player, true, nullptr);
  none.Field()->setPlainText(QStringLiteral("as it was"));
  none.Style();
  none.ShowSongLyrics(QStringLiteral("Encore"), true);
  none.ShowRows({Row("zero", 0)});
  none.Follow(1);
  EXPECT_EQ(none.DueLyric(), 0);
  EXPECT_EQ(none.Field()->toPlainText(), QStringLiteral("as it was"));
}
