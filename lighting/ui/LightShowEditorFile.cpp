/*
 * Hands the light show's folder, file type, extension and message texts to the shared timeline
 * save and open routines; the functions here choose the route and reduce its outcome to a bool.
 */
#include "lighting/ui/LightShowEditorFile.h"

#include "app/FileTypes.h"

namespace LightShowEditorFile {

timeline::DocumentFiles Files() {
  const QString file = QStringLiteral("lightshow file");
  // Of the two open texts, the one ending in a full stop is complete; the other ends in a space so
  // that a file name can follow.
  return {QStringLiteral("LightshowFolder"),
          FileTypes::pLightshow.Name,
          QStringLiteral(".lsh"),
          {QStringLiteral("Could not save the ") + file + '.', QStringLiteral("A disk error has occurred.")},
          QStringLiteral("Could not open the ") + file + '.',
          QStringLiteral("Could not open the ") + file + ' ',
          LightShowFile::LinesLeftOutMessage(QStringLiteral("<file>"))};
}

bool SaveLSnoDialog(LightShowDocument& document) { return timeline::SaveToTiedFile(document, Files()); }

bool SaveLSwithDialog(LightShowDocument& document, const QString& songTitle) {
  // A cancelled dialog and a failed write both give false; SaveWasCancelled marks the cancelled
  // one.
  return timeline::SaveWithDialog(document, Files(), songTitle) == TimelineEditor::SaveResult::Written;
}

bool Save(LightShowDocument& document, const QString& songTitle) {
  return document.LightShowFileExists ? SaveLSnoDialog(document) : SaveLSwithDialog(document, songTitle);
}

bool SaveAs(LightShowDocument& document, const QString& songTitle) {
  const bool saved = SaveLSwithDialog(document, songTitle);
  // Runs whatever the outcome, so the result is kept first.
  document.SaveAsFinished();
  return saved;
}

bool OpenLightShow(LightShowDocument& document, const platform::FolderItem& file,
                   const std::bitset<LightEventRow::Channels>& disabledChannels) {
  if (document.LoadLightShow(file, disabledChannels)) {
    // A show read with lines left out still counts as opened.
    timeline::ReportLinesLeftOut(Files(), document, file);
    return true;
  }
  timeline::ReportDamaged(Files(), file);
  return false;
}

}  // namespace LightShowEditorFile
