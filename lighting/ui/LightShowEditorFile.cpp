#include "lighting/ui/LightShowEditorFile.h"

#include "app/FileTypes.h"

namespace LightShowEditorFile {

timeline::DocumentTable<LightShowDocument> Table(
    std::function<std::bitset<LightEventRow::Channels>()> disabledChannels) {
  timeline::DocumentTable<LightShowDocument> table;
  table.files.folderPreference = QStringLiteral("LightshowFolder");
  table.files.fileType = FileTypes::pLightshow.Name;
  table.files.extension = QStringLiteral(".lsh");
  table.files.saveFailure = [](const platform::FolderItem&) {
    return SaveFlow::Message{QStringLiteral("Could not save the lightshow file."),
                             QStringLiteral("A disk error has occurred.")};
  };
  table.files.cannotOpen = QStringLiteral("Could not open the lightshow file.");
  table.files.cannotOpenFile = QStringLiteral("Could not open the lightshow file ");
  table.fileExists = &LightShowDocument::LightShowFileExists;
  table.file = &LightShowDocument::CurrentlyOpenedLS;
  table.write = &LightShowDocument::SaveToFile;
  table.read = [disabledChannels = std::move(disabledChannels)](LightShowDocument& document,
                                                                const platform::FolderItem& file) {
    return document.LoadLightShow(file, disabledChannels ? disabledChannels() : std::bitset<LightEventRow::Channels>());
  };
  table.clear = &LightShowDocument::NewLightShow;
  return table;
}

namespace {

timeline::DocumentTable<LightShowDocument> TableReading(const std::bitset<LightEventRow::Channels>& disabledChannels) {
  return Table([disabledChannels] { return disabledChannels; });
}

}  // namespace

bool SaveLSnoDialog(LightShowDocument& document) { return timeline::SaveToTiedFile(timeline::OpsOf(document, Table({}))); }

bool SaveLSwithDialog(LightShowDocument& document, const QString& songTitle) {
  return timeline::SaveWithDialog(timeline::OpsOf(document, Table({})), songTitle) ==
         TimelineEditor::SaveResult::Written;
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
  return timeline::OpenReporting(timeline::OpsOf(document, TableReading(disabledChannels)), file);
}

}  // namespace LightShowEditorFile
