// A song's settings carried out without a window: the volume and tuning
// pop-ups, the global tuning and the Ending menu, each step in its order.
#include "engine/SongSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "playlist/PlaylistRow.h"

namespace {

using SettingSteps = std::vector<std::string>;

// A playlist of four rows; what the window answers and every step asked.
class RecordingSettingsWindow final : public SongSettings::Host {
 public:
  // Steps are kept in the order they were asked for. Comparing the whole list makes a missing, an
  // added or a misplaced step fail alike.
  SettingSteps steps;
  SongSettingRules::Situation situation;
  // Keyed by row and column. Reading a cell that was never set adds an empty one, so it answers as
  // an empty cell.
  std::map<std::pair<int, int>, QString> cells;
  bool holdsSong = true;
  // Whether the external player sounds now. It is separate from situation.externalMIDI, the chosen
  // destination, which may be on before anything plays.
  bool externalMIDIPlays = false;
  bool looperPlays = false;
  ShowPlayer sounding = ShowPlayer::Song;
  int idleHoldsRow = -1;  // the row whose song the idle player holds as the sounding one does
  int idleSongRow = -1;   // the row whose song waits in the idle player

  // Rows 1 to 3, used by the cases, must lie below this count, or the rules find no row to change.
  RecordingSettingsWindow() { situation.rowCount = 4; }
  SongSettingRules::Situation Situation() override { return situation; }
  QString Cell(int row, int column) override { return cells[{row, column}]; }
  // The text is stored as well as noted, so a later read in the same run sees the new value.
  void SetCell(int row, int column, const QString& text) override {
    cells[{row, column}] = text;
    Note("cell " + std::to_string(row) + "/" + std::to_string(column) + " " + text.toStdString());
  }
  void RedrawCell(int row, int column) override {
    Note("redraw " + std::to_string(row) + "/" + std::to_string(column));
  }
  // The second player's steps are told apart.
  void SetPlayerVolume(ShowPlayer p, int volume) override { Note("volume " + std::to_string(volume) + Second(p)); }
  // std::to_string rounds to six decimals before the cut to five characters: 0.994 becomes
  // "0.994000" and then "0.994". A tiny floating-point error therefore does not reach the noted
  // step.
  void SetPlayerRate(ShowPlayer p, double rate) override { Note("rate " + std::to_string(rate).substr(0, 5) + Second(p)); }
  ShowPlayer SoundingPlayer() override { return sounding; }
  bool IdlePlayerHolds(int row) override { return idleHoldsRow == row; }
  int IdleSongRow() override { return idleSongRow; }
  bool SongPlayerHoldsSong() override { return holdsSong; }
  void SetLoadedVolume(int value) override { Note("loaded volume " + std::to_string(value)); }
  void SetLoadedTuning(int value) override { Note("loaded tuning " + std::to_string(value)); }
  void SetGlobalTuning(int steps) override { Note("global " + std::to_string(steps)); }
  void MarkToBeSaved() override { Note("modified"); }
  void SaveToDatabase(int row) override { Note("database " + std::to_string(row)); }
  void DrawVolume() override { Note("draw volume"); }
  void DrawTuning() override { Note("draw tuning"); }
  void DrawHeader() override { Note("draw header"); }
  bool ExternalMIDIPlays() override { return externalMIDIPlays; }
  void RefreshPlayingRow() override { Note("refresh playing row"); }
  void MIDINotesOff() override { Note("notes off"); }
  // Follows the same choice as the volume: the playing row during a show, otherwise the selected
  // one. It may answer -1 when nothing is selected.
  int EndingMenuRow() override { return situation.showIsRunning ? situation.indexOfPlayingSong : situation.selectedRow; }
  void CheckEndingMenu(int row) override { Note("check ending " + std::to_string(row)); }
  bool LooperPlays() override { return looperPlays; }
  void LooperTakesLoopOver() override { Note("looper takes over"); }
  void RefreshNextSongDisplay() override { Note("next song display"); }
  void OfferSave() override { Note("offer save"); }

 private:
  // The song player's steps carry no suffix, so "volume 146" alone means the song player, and with
  // " second" the looper's player.
  static std::string Second(ShowPlayer p) { return p == ShowPlayer::Looper ? " second" : ""; }
  void Note(const std::string& step) { steps.push_back(step); }
};

// A library row for which the rules ask for a database write; kPlaylistFile is one for which they
// do not.
constexpr int kDatabaseView = 0;
constexpr int kPlaylistFile = 5;

// The cases fill this in by position and may stop early, the rest keeping these defaults: {false,
// false, -2, 1} is row 1 selected in a playlist file, with no external destination. A new field
// belongs at the end, or the cases shift.
struct Scene {
  bool show = false;
  bool tuningLoop = false;
  int playing = -2;
  int selected = -1;
  int library = kPlaylistFile;
  bool externalDestination = false;
  bool externalPlays = false;
};

// The external destination goes into the situation the rules read, while externalPlays becomes the
// window's own answer. That lets a case choose the destination before its player has started.
void Set(RecordingSettingsWindow& w, const Scene& s) {
  w.situation.showIsRunning = s.show;
  w.situation.tuningLoopPlaying = s.tuningLoop;
  w.situation.indexOfPlayingSong = s.playing;
  w.situation.selectedRow = s.selected;
  w.situation.libraryRow = s.library;
  w.situation.externalMIDI = s.externalDestination;
  w.externalMIDIPlays = s.externalPlays;
}

}  // namespace

// Slider 43 stands for 57 percent and player volume 146. The cell is written before the players
// are set, and the database comes after the loaded value. Outside a show both players follow;
// during one only the sounding player does, as the idle one holds no row here.
TEST(SongSettings, TheVolumePopUpsStepsInTheirOrder) {
  const int vol = PlaylistRow::Vol;
  const std::string cell = "cell 1/" + std::to_string(vol) + " 57";
  const std::string redraw = "redraw 1/" + std::to_string(vol);
  const struct {
    const char* name;
    Scene scene;
    QString cellBefore;
    SettingSteps steps;
  } cases[] = {
      {"the selected row, in a playlist file", {false, false, -2, 1}, "100",
       {cell, redraw, "volume 146", "volume 146 second", "modified", "loaded volume 57", "draw volume"}},
      {"the selected row, in the song database", {false, false, -2, 1, kDatabaseView}, "100",
       {cell, redraw, "volume 146", "volume 146 second", "modified", "loaded volume 57", "database 1", "draw volume"}},
      // The database write ends it during a show: the button is not drawn.
      {"the playing row, in the song database", {true, false, 1, 3, kDatabaseView}, "100",
       {cell, redraw, "volume 146", "modified", "loaded volume 57", "database 1"}},
      {"the row has the value already", {false, false, -2, 1}, "57", {"loaded volume 57", "draw volume"}},
      {"the playing row has the value: its players still follow", {true, false, 1, 3}, "57",
       {"volume 146", "loaded volume 57", "draw volume"}},
      {"no row", {false, false, -2, -1}, "100", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSettingsWindow w;
    Set(w, c.scene);
    // The starting text goes straight into the map, since SetCell would add a step to the list
    // under test.
    w.cells[{1, vol}] = c.cellBefore;
    SongSettings settings(w);
    settings.ApplyVolume(43);
    EXPECT_EQ(w.steps, c.steps);
  }
}

// Slider 2 gives -2 steps and the rate 1 - 2 x 0.003 = 0.994. Here the mark and the loaded value
// come before the rate, the other way round than for the volume. On the external destination the
// notes are silenced last of the sounding steps, and the playing row is refreshed first only if
// that player already plays.
TEST(SongSettings, TheTuningPopUpsStepsInTheirOrder) {
  const int tun = PlaylistRow::Tun;
  const auto cell = [tun](int row) { return "cell " + std::to_string(row) + "/" + std::to_string(tun) + " -2"; };
  const auto redraw = [tun](int row) { return "redraw " + std::to_string(row) + "/" + std::to_string(tun); };
  const struct {
    const char* name;
    Scene scene;
    // The row expected to change. Its cell starts at "+", so -2 is a new value in every case and
    // the write steps must appear.
    int row;
    SettingSteps steps;
  } cases[] = {
      {"the selected row", {false, false, -2, 1}, 1,
       {cell(1), redraw(1), "modified", "loaded tuning -2", "rate 0.994", "rate 0.994 second", "draw tuning"}},
      {"the playing row on the external destination", {true, false, 2, 3, kPlaylistFile, true, true}, 2,
       {cell(2), redraw(2), "modified", "loaded tuning -2", "rate 0.994", "refresh playing row", "notes off",
        "draw tuning"}},
      {"the external destination before its player plays", {true, false, 2, 3, kPlaylistFile, true, false}, 2,
       {cell(2), redraw(2), "modified", "loaded tuning -2", "rate 0.994", "notes off", "draw tuning"}},
      {"the tuning loop's selected row is not the song on the destination", {true, true, 2, 3, kPlaylistFile, true, true},
       3, {cell(3), redraw(3), "modified", "loaded tuning -2", "rate 0.994", "draw tuning"}},
      {"the playing row, in the song database", {true, false, 2, 3, kDatabaseView}, 2,
       {cell(2), redraw(2), "modified", "loaded tuning -2", "rate 0.994", "database 2"}},
      // The song sounds at its new pitch before the database is written.
      {"the playing row on the external destination, in the song database",
       {true, false, 2, 3, kDatabaseView, true, true}, 2,
       {cell(2), redraw(2), "modified", "loaded tuning -2", "rate 0.994", "refresh playing row", "notes off",
        "database 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSettingsWindow w;
    Set(w, c.scene);
    // Seeding the expected row with zero keeps the case from passing through the path for an
    // unchanged cell.
    w.cells[{c.row, tun}] = QStringLiteral("+");
    SongSettings settings(w);
    settings.ApplyTuning(2);
    EXPECT_EQ(w.steps, c.steps);
  }
}

// During a show a slider is heard in the player that sounds the row and in
// the idle one only when that holds the same song (a loop's pass); a song
// waiting there to follow on keeps its own volume and tuning, under the
// global tuning as it is now.
TEST(SongSettings, DuringAShowOnlyThePlayersHoldingTheRowFollow) {
  const struct {
    const char* name;
    ShowPlayer sounding;
    // In these cases row 1 plays. Only a 1 here means both players hold it; -1 is no row and 2 is
    // another song, so neither lets the idle player follow.
    int idleHolds;  // the row the idle player holds as the sounding one does
    SettingSteps volume, tuning, global;
  } cases[] = {
      {"the song player sounds, the next song waits", ShowPlayer::Song, -1, {"volume 146"}, {"rate 0.994"},
       {"rate 1.015", "rate 1.003 second"}},
      {"the second sounds, the next song waits", ShowPlayer::Looper, -1, {"volume 146 second"}, {"rate 0.994 second"},
       {"rate 1.015 second", "rate 1.003"}},
      {"a loop's pass in both", ShowPlayer::Looper, 1, {"volume 146", "volume 146 second"},
       {"rate 0.994", "rate 0.994 second"}, {"rate 1.015", "rate 1.015 second"}},
      {"another row's song in both is not this one", ShowPlayer::Song, 2, {"volume 146"}, {"rate 0.994"},
       {"rate 1.015", "rate 1.003 second"}},
  };
  // Keeps only the steps that set a player, in their order. The words must stand at the very
  // start, so "loaded volume 57" and "loaded tuning -2" are dropped.
  const auto players = [](const SettingSteps& steps) {
    SettingSteps kept;
    for (const std::string& s : steps)
      if (s.rfind("volume ", 0) == 0 || s.rfind("rate ", 0) == 0) kept.push_back(s);
    return kept;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each setting gets a window of its own. ApplyTuning(2) writes "-2" into row 1, and on a
    // shared window the global tuning would then start from that instead of "+2", giving 1.003
    // where 1.015 is expected.
    const auto window = [&c] {
      auto w = std::make_unique<RecordingSettingsWindow>();
      Set(*w, {true, false, 1, 2});
      w->sounding = c.sounding;
      w->idleHoldsRow = c.idleHolds;
      // In a loop's pass the idle player's song is row 1 itself; otherwise row 2's song waits
      // there, and its cell decides the idle rate.
      w->idleSongRow = c.idleHolds == 1 ? 1 : 2;
      // The two rows have opposite tunings so that their rates can be told apart. Under global 3,
      // row 1 gives 2 + 3 = 5 steps and 1.015, and row 2 gives -2 + 3 = 1 step and 1.003.
      w->cells[{1, PlaylistRow::Tun}] = QStringLiteral("+2");
      w->cells[{2, PlaylistRow::Tun}] = QStringLiteral("-2");
      return w;
    };
    auto v = window();
    SongSettings(*v).ApplyVolume(43);
    EXPECT_EQ(players(v->steps), c.volume);
    auto t = window();
    SongSettings(*t).ApplyTuning(2);
    EXPECT_EQ(players(t->steps), c.tuning);
    auto g = window();
    // Unlike the two pop-ups, the global tuning reaches both players even when they hold different
    // songs, each with the steps of its own row.
    SongSettings(*g).GlobalTuningChanged(3);
    EXPECT_EQ(players(g->steps), c.global);
  }
}

// The rates are set before the new global value is handed to the window. This window only notes
// that value and leaves its situation alone, so 1.015 must come from the argument: (2 + 3) x
// 0.003. With no song loaded the rates are skipped, but the value and the header still follow.
TEST(SongSettings, TheGlobalTuning) {
  const struct {
    const char* name;
    Scene scene;
    bool holdsSong;
    SettingSteps steps;
  } cases[] = {
      {"a song loaded", {false, false, -2, 1}, true, {"rate 1.015", "rate 1.015 second", "global 3", "draw header"}},
      {"no song loaded: no rate", {false, false, -2, 1}, false, {"global 3", "draw header"}},
      {"a show on the external destination", {true, false, 1, 2, kPlaylistFile, true, true}, true,
       {"rate 1.015", "global 3", "refresh playing row", "notes off", "draw header"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSettingsWindow w;
    Set(w, c.scene);
    // Stands for a song player that holds a song; when false, the rate steps must be missing.
    w.holdsSong = c.holdsSong;
    w.cells[{1, PlaylistRow::Tun}] = QStringLiteral("+2");
    SongSettings settings(w);
    settings.GlobalTuningChanged(3);
    EXPECT_EQ(w.steps, c.steps);
  }
}

// The menu writes the mode as it is given and ends by refreshing the next song and offering to
// save, even without a row. A loop mode set on the playing song is handed to the looper, unless
// the looper plays already or the external player does; the latter has its row refreshed instead.
TEST(SongSettings, TheEndingMenu) {
  const std::string cell = "cell 1/" + std::to_string(PlaylistRow::StopOnOff) + " ";
  // The mode is stored in the StopOnOff column but shown in the End column, so the redraw names
  // another column than the write.
  const std::string redraw = "redraw 1/" + std::to_string(PlaylistRow::End);
  const struct {
    const char* name;
    Scene scene;
    bool looperPlays;
    const char* mode;
    SettingSteps steps;
  } cases[] = {
      {"the selected song", {false, false, -2, 1}, false, "LoopGo",
       {cell + "LoopGo", redraw, "check ending 1", "next song display", "offer save"}},
      {"the selected song, in the song database", {false, false, -2, 1, kDatabaseView}, false, "On",
       {cell + "On", redraw, "check ending 1", "database 1", "next song display", "offer save"}},
      {"a loop for the song that plays: the looper takes it over", {true, false, 1, 2}, false, "LoopGo",
       {cell + "LoopGo", redraw, "check ending 1", "looper takes over", "next song display", "offer save"}},
      {"the looper plays it already", {true, false, 1, 2}, true, "LoopStop",
       {cell + "LoopStop", redraw, "check ending 1", "next song display", "offer save"}},
      {"the external MIDI song player loops it itself", {true, false, 1, 2, kPlaylistFile, true, true}, false,
       "LoopGo", {cell + "LoopGo", redraw, "check ending 1", "refresh playing row", "next song display", "offer save"}},
      {"no loop", {true, false, 1, 2}, false, "Off",
       {cell + "Off", redraw, "check ending 1", "next song display", "offer save"}},
      {"no row", {false, false, -2, -1}, false, "On", {"next song display", "offer save"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSettingsWindow w;
    Set(w, c.scene);
    // Tells whether the looper already has the song. If so, a second takeover must not be asked
    // for, as the "LoopStop" case checks.
    w.looperPlays = c.looperPlays;
    SongSettings settings(w);
    settings.SetEndingMode(QString::fromLatin1(c.mode));
    EXPECT_EQ(w.steps, c.steps);
  }
}
