#include "lighting/ui/LightShowEditorFile.h"

#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "app/ui/SaveFlow.h"

namespace LightShowEditorFile {

namespace {

const SaveFlow::Message& SaveFailure() {
  static const SaveFlow::Message message{QStringLiteral("Could not save the lightshow file."),
                                         QStringLiteral("A disk error has occurred.")};
  return message;
}

}  // namespace

bool SaveLSnoDialog(LightShowDocument& document) {
  return SaveFlow::ReportOutcome(document.SaveToOwnFile(), SaveFailure());
}

bool SaveLSwithDialog(LightShowDocument& document, const QString& songTitle) {
  SaveFlow::Request request;
  request.startFolder =
      PrefsStore::GetPrefFolderItem(QStringLiteral("LightshowFolder"), platform::FolderItem::DefaultFolder()).Path();
  request.suggestedName = (songTitle.isEmpty() ? QStringLiteral("Untitled") : songTitle) + QStringLiteral(".lsh");
  request.fileType = FileTypes::pLightshow.Name;
  request.extension = QStringLiteral(".lsh");
  request.write = [&document](const SaveFlow::Target& target) { return document.SaveToFile(target.file); };
  request.failure = [](const SaveFlow::Target&) { return SaveFailure(); };
  const SaveFlow::Result result = SaveFlow::SaveWithDialog(request);
  if (result.outcome.IsCancelled()) document.SaveCancelled();
  return result.outcome.IsWritten();
}

bool Save(LightShowDocument& document, const QString& songTitle) {
  return document.LightShowFileExists ? SaveLSnoDialog(document) : SaveLSwithDialog(document, songTitle);
}

bool SaveAs(LightShowDocument& document, const QString& songTitle) {
  const bool saved = SaveLSwithDialog(document, songTitle);
  document.SaveAsFinished();
  return saved;
}

bool OpenLightShow(LightShowDocument& document, const platform::FolderItem& file,
                   const std::bitset<LightEventRow::Channels>& disabledChannels) {
  if (document.LoadLightShow(file, disabledChannels)) return true;
  SaveFlow::ReportDamagedFile(file.IsNull() ? QStringLiteral("Could not open the lightshow file.")
                                            : QStringLiteral("Could not open the lightshow file ") + file.Name() +
                                                  QStringLiteral("."));
  return false;
}

}  // namespace LightShowEditorFile
