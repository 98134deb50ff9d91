#include "lighting/ui/LightShowEditorFile.h"

#include "app/FileTypes.h"

namespace LightShowEditorFile {

timeline::DocumentTable<LightShowDocument> Table(
    std::function<std::bitset<LightEventRow::Channels>()> disabledChannels) {
  using Doc = LightShowDocument;
  const QString file = QStringLiteral("lightshow file");
  timeline::DocumentFiles files{
      QStringLiteral("LightshowFolder"),
      FileTypes::pLightshow.Name,
      QStringLiteral(".lsh"),
      {QStringLiteral("Could not save the ") + file + '.', QStringLiteral("A disk error has occurred.")},
      QStringLiteral("Could not open the ") + file + '.',
      QStringLiteral("Could not open the ") + file + ' '};
  // A file is read with the strips' channels that have no device.
  const auto read = [disabledChannels = std::move(disabledChannels)](Doc& document, const platform::FolderItem& f) {
    return document.LoadLightShow(f, disabledChannels ? disabledChannels() : std::bitset<LightEventRow::Channels>());
  };
  return timeline::TableOf(std::move(files), &Doc::LightShowFileExists, &Doc::CurrentlyOpenedLS, &Doc::SaveToFile, read,
                           &Doc::NewLightShow);
}

namespace {

timeline::DocumentTable<LightShowDocument> TableReading(const std::bitset<LightEventRow::Channels>& disabledChannels) {
  return Table([disabledChannels] { return disabledChannels; });
}

}  // namespace

bool SaveLSnoDialog(LightShowDocument& document) {
  return timeline::SaveToTiedFile(timeline::OpsOf(document, Table({})));
}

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
