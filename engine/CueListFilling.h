#pragma once
// The loaded song's three cue lists (light show, MIDI events, hotkeys) filled
// from a reading of its cue files, with what is told of a file that failed:
// during a show without a wait, from what was read ahead; otherwise the file
// as it is on the disk now. Also what follows when the loaded song loses a
// sequence, and how a change of a row's cells is made to last.
#include <QString>
#include <optional>

#include "engine/CueReadAhead.h"
#include "engine/ShowCueFiles.h"
#include "engine/ShowCueList.h"

class LoadedSong;
class ShowEngine;
class ShowRowCells;

class CueListFilling {
 public:
  struct Lists {
    LightCueList* lights = nullptr;
    MIDICueList* midi = nullptr;
    HotkeyCueList* hotkeys = nullptr;
  };

  class Host {
   public:
    virtual Lists CueLists() const = 0;
    virtual int SelectedRow() const = 0;
    virtual QString Cell(int row, int column) const = 0;
    // A reading's files that are gone looked for or asked for (no show runs).
    virtual void RepairMissing(CueReading& cues) = 0;
    // A file's failure told as `how` says (never Nothing).
    virtual void Tell(CueListFill::Tell how, const QString& failure, const QString& reason) = 0;
    // The menus offer to add a file of `kind` (not `attached`) or to delete it.
    virtual void OfferCueMenus(CueFileKind kind, bool attached) = 0;
    // The library view chosen (-1: none); the first four are built in.
    virtual int LibraryView() const = 0;
    virtual void SaveRowToDatabase(int row) = 0;
    virtual void MarkPlaylistToBeSaved() = 0;

   protected:
    ~Host() = default;
  };

  CueListFilling(Host& host, const ShowEngine& show, ShowCueFiles& cues, LoadedSong& loaded, const ShowRowCells& rows)
      : host_(host), show_(show), cues_(cues), loaded_(loaded), rows_(rows) {}
  CueListFilling(const CueListFilling&) = delete;
  CueListFilling& operator=(const CueListFilling&) = delete;

  // The playlist column that names a file of `kind`, and the kind a column names.
  static int ColumnOf(CueFileKind kind);
  static std::optional<CueFileKind> KindOfColumn(int column);

  // The three lists filled from `cues`, each failure told.
  void FillCueLists(const CueReading& cues);
  // The list of `kind` filled for the selected row, alone.
  void FillOne(CueFileKind kind);
  // The loaded song has no sequence of `column` any more; other columns: nothing.
  void EmptyLoadedCueSequence(int column);
  // In the song database while a built-in library view (or none) is chosen,
  // else an unsaved change of the open playlist.
  void KeepRowChange(int row);
  void LoadedSongRowEdited(int row);

 private:
  void Fill(CueFileKind kind, const CueFileRows& rows);
  ShowCueList* ListOf(CueFileKind kind) const;

  Host& host_;
  const ShowEngine& show_;
  ShowCueFiles& cues_;
  LoadedSong& loaded_;
  const ShowRowCells& rows_;
};
