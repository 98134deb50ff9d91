#pragma once
// The light-show editor's File menu over its document: its files for the
// document binding, and the saves and the open over it, with the save
// dialog, the replace question and the messages of app/ui/SaveFlow.
#include <QString>
#include <bitset>

#include "lighting/LightShowFile.h"
#include "timeline/ui/DocumentBinding.h"

namespace LightShowEditorFile {

// The light show's files: "LightshowFolder", the light-show file type,
// ".lsh"; a failed write says "Could not save the lightshow file." over "A
// disk error has occurred." and the system's reason; a file that cannot be
// read, "Could not open the lightshow file <name>." over the damaged-file
// text. File > Open reads a file with the document's disabled channels
// (LightShowDocument::ReadFile).
timeline::DocumentFiles Files();

// The saves return true when the light show was written. A failed save is
// reported ("Could not save the lightshow file." over "A disk error has
// occurred." and the system's reason) and changes no document state.
bool SaveLSnoDialog(LightShowDocument& document);
// Asks for a file in the "LightshowFolder" folder, suggesting `songTitle`
// + ".lsh" ("Untitled.lsh" for no title). The light show is written to the
// chosen name with ".lsh" added when it lacks it (any letter case), after
// asking about replacing that longer name when it is taken. A cancelled
// dialog or replace question sets SaveWasCancelled.
bool SaveLSwithDialog(LightShowDocument& document, const QString& songTitle);
// File > Save: without a dialog when the document has its file.
bool Save(LightShowDocument& document, const QString& songTitle);
// File > Save As: always asks; File > Save is disabled afterwards, also
// when the dialog was cancelled.
bool SaveAs(LightShowDocument& document, const QString& songTitle);

// LightShowDocument::LoadLightShow, a file that cannot be read reported as
// damaged ("Could not open the lightshow file <name>.").
bool OpenLightShow(LightShowDocument& document, const platform::FolderItem& file,
                   const std::bitset<LightEventRow::Channels>& disabledChannels);

}  // namespace LightShowEditorFile
