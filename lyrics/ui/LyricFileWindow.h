#pragma once
// The messages of the lyric files, and the lyrics editor's opening and
// closing with them: the lyric file classes read and write and say how it
// went; these tell the user, through app/ui/SaveFlow's messages.
#include <QString>
#include <QStringList>
#include <vector>

#include "lyrics/LyricEditorFile.h"
#include "lyrics/LyricFile.h"
#include "lyrics/LyricsDocument.h"

namespace LyricFileWindow {

// A lyric file save that did not happen: "Could not save the lyric file."
// over "A disk error has occurred." and the system's reason, or over what
// refused it. Nothing for a save written. True when it was written.
bool ReportSave(const platform::SaveOutcome& outcome);
// The same told in the stage notice, for a save made while a show plays: the
// keys and the pedals stay with the show.
bool ReportSaveOnStage(const platform::SaveOutcome& outcome);

// "Could not open the lyrics file <name>." over "The file is either damaged,
// missing, or of the wrong format."
void ReportUnreadable(const platform::FolderItem& file);
// A lyric file the main window could not read for a song (LyricLoading::
// ReadSongLyrics): "Could not open the lyrics file for <title>." over the
// same second text.
void ReportUnreadableForTitle(const QString& title);

// The alert for a lyric file the editor could read only in part: "The
// lyrics file <name> is damaged." over how many of its rows could be read and
// that the file stays as it is unless changes are saved over it.
QStringList DamagedFileTexts(const QString& name, int rowsRead);
// The question before the editor's rows replace a file that could not be
// read whole: "Do you want to save your changes over the damaged lyrics file
// <name>?" over what saving and not saving do (Save / Don't Save / Cancel).
QStringList OverwriteQuestionTexts(const QString& name);

// The lyrics editor's opening (LyricEditorFile::OpenLyrics and
// OpenPreVersion4Lyrics), a file that cannot be read reported: one that
// cannot be opened or is no lyric file of its kind as ReportUnreadable does,
// one cut short with DamagedFileTexts.
std::vector<LyricRow> OpenLyrics(LyricEditorFile& file, const QString& title);
std::vector<LyricRow> OpenPreVersion4Lyrics(LyricEditorFile& file, const QString& title);

// The lyrics editor's closing (LyricEditorFile::LyricEditorQuit), a failed
// or refused write or delete reported. Before the rows replace a file that
// could not be read whole, the editors' save question asks
// (OverwriteQuestionTexts).
LyricEditorFile::QuitResult LyricEditorQuit(LyricEditorFile& file, const std::vector<LyricRow>& rows);

// The lyrics editor's document's opening and closing with these messages
// (OpenLyrics and LyricEditorQuit).
LyricsDocument::FileSide FileSide();

}  // namespace LyricFileWindow
