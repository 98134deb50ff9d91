/*
 * Puts up the open and save dialogs for a light configuration, hands the chosen file to the load
 * and write routines, and turns their failures into messages. The editor pointer may be null and
 * is passed straight on to those routines.
 */
#include "lighting/ui/LightConfigurationMenu.h"

#include "app/FileTypes.h"
#include "app/ui/SaveFlow.h"
#include "app/util/FileLists.h"
#include "lighting/LightConfiguration.h"
#include "platform/ui/Dialogs.h"

namespace GlobalMethods {

void OpenLightConfiguration(ConfiguredStrips* editor) {
  const std::optional<platform::FolderItem> chosen =
      platform::Dialogs::GetOpenFile(ConfigurationFolder().Path(), FileTypes::pConfigurationFile.Name);
  if (!chosen) return;
  QStringList unreadableDevices;
  bool loaded = false;
  {
    // The cursor object is destroyed at the end of this block, before a damage message below can
    // open.
    BusyCursor busy;
    loaded = LoadLightConfiguration(*chosen, unreadableDevices, editor);
  }
  if (!loaded) {
    SaveFlow::ReportDamagedFile(QStringLiteral("Could not open the file ") + chosen->Name() + QStringLiteral("."));
    return;
  }
  for (const QString& device : unreadableDevices)
    SaveFlow::ReportDamagedFile(QStringLiteral("Could not open the file ") + device + QStringLiteral("."));
}

void SaveLightConfiguration(const ConfiguredStrips* editor) {
  SaveFlow::Request request;
  request.startFolder = ConfigurationFolder().Path();
  request.fileType = FileTypes::pConfigurationFile.Name;
  request.extension = QStringLiteral(".cfg");
  // The lambda holds the bare pointer, so the editor has to stay alive until the save flow has
  // finished with the request.
  request.write = [editor](const SaveFlow::Target& target) { return SaveLightConfigurationTo(target.file, editor); };
  request.failure = [](const SaveFlow::Target& target) {
    return SaveFlow::Message{
        QStringLiteral("Could not save the light configuration file ") + target.file.Name() + QStringLiteral("."),
        QStringLiteral("A disk error has occurred.")};
  };
  SaveFlow::SaveWithDialog(request);
}

}  // namespace GlobalMethods
