#pragma once
// The main window's facet of the lyrics: the hidden lyric list and the lyric
// pane, loading a song's lyrics, full-screen lyrics, manual stepping and the
// lyric commands that change the stored rows.
#include <QString>
#include <cstdint>
#include <vector>

#include "engine/ui/RunWindowShowEngine.h"
#include "lyrics/LyricEditorFile.h"
#include "lyrics/LyricFile.h"
#include "platform/FolderItem.h"

class RunWindowLyrics : public RunWindowShowEngine {
 public:
  using RunWindowShowEngine::RunWindowShowEngine;

  // The lyric on show, at its stored size ("" when none).
  QString CurrentLyric;
  // The lyric file the rows were read from (none for MIDI lyrics or no file).
  platform::FolderItem CurrentLyricFile;
  bool ManualLyricsControl = false;
  // Full-screen lyrics state the layout reads (the lyrics switch sets them).
  bool LyricsFullScreen = false;
  bool ShowHeaderWithFullScreenLyrics = true;
  bool ChangingLyricDisplaySize = false;
  // The header's time readout must be drawn again.
  bool LCDAreaNeedsRefresh = false;

  // Wires the lyric list, the pane and the lyric timers (construction).
  void InstallLyricHandlers();

  // --- the lyric list and the pane ---------------------------------------
  // The list's selection changed: the selected row goes on show.
  void PLLyricList_Change();
  void LyricDisplay_Open();
  bool LyricDisplay_MouseDown(int x, int y);
  void LyricDisplay_GotFocus();
  void FullScreenTimer_Action();
  void KaraokeRefreshTimer_Action();
  // The rows of the lyric list, and replacing them all.
  std::vector<LyricRow> LyricRows() const;
  void SetLyricRows(const std::vector<LyricRow>& rows);

  // --- loading ---------------------------------------------------------
  // Rebuilds the lyric list for the selected playlist row. At a hand-over
  // (`handOver`) a MIDI song's lyrics prepared when it was made ready are
  // taken as they are. A song's start passes what was read ahead for it
  // (`cues`); without it a show's thread takes the read-ahead too, and the
  // lyric file is read here only while no show runs.
  void FillLyricList(bool handOver = false, const CueReading* cues = nullptr);
  // The row's song, parsed last, is made ready to follow the one that
  // sounds: its MIDI lyrics are assembled now, not at the hand-over, where
  // the assembly would hold up its first cues. `songFileName` is the name of
  // the file the row's reference found (the caller has looked it up).
  void PrepareFollowingLyrics(int row, const QString& songFileName);
  // From `found` when given (read ahead), else read from the lyric files.
  void GetLyricsFromLyricFile(const LyricLoading::FileLyrics* found = nullptr);
  // A lyric file of the song starting in a show that could not be read, on the stage notice.
  void TellLyricFileOnStage(const CueReading& cues);
  void GenerateEmbeddedLyricsMIDI();
  void GenerateEmbeddedLyricsKaraoke();
  // Puts up the lyric due at time zero of a freshly filled list.
  void DisplayTimeZeroLyric();
  // Karaoke and film files need the window to be laid out once more.
  void CureKaraokeBug(const platform::FolderItem& file);

  // --- commands ----------------------------------------------------------
  void EditLyricsRoutine();
  void FullScreenLyrics();
  void ScrollLyricsDown();
  void ScrollLyricsUp();
  // Writes the rows back to the lyric file they came from.
  void SaveLyrics();
  // The lyrics editor closed having saved or emptied the song's lyric file:
  // the lyrics, the pane and the song's playlist row follow the file (the
  // lyric window keeps its lyric until the next one reaches it).
  void LyricEditorClosed(LyricEditorFile::Outcome outcome);
  // Empties the pane and the lyric window and forgets the lyric on show.
  void ClearLyricDisplays();

 private:
  void FillFromScreens(bool karaoke, bool handOver);
  std::vector<LyricRow> AssembleMIDILyrics(int row, bool karaoke);
  // What the prepared rows were assembled from: the row's song and lyric cells.
  QString MIDILyricsSourceOf(int row) const;
  std::vector<LyricRow> PreparedLyricRows;
  QString PreparedLyricsSource;
};
