// The light-show editor's scene library: the scenes of the scene folder,
// the scene prepared for the time line, scenes onto and from the sliders,
// and deleting a scene.
#include <QSlider>

#include "app/FileTypes.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/SaveFlow.h"
#include "app/util/TextRoutines.h"
#include "lighting/ChaseDefinition.h"
#include "lighting/DeviceValueTable.h"
#include "lighting/SceneFile.h"
#include "lighting/ui/LightShowEditor.h"
#include "lighting/ui/SceneEditorFile.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/PictureRegistry.h"
#include "timeline/ui/DeleteConfirmation.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/LibraryEvent.h"
#include "timeline/ui/LibraryPanel.h"
#include "ui/controls/ColorPatchButton.h"
#include "ui/controls/SkinnedButtons.h"

namespace {

void ReportSceneFile(const QString& name) {
  SaveFlow::ReportDamagedFile(QStringLiteral("Could not open the scene file ") + name + QStringLiteral(".scn."));
}

// The scene of the library's row `row`, read from its file; a file that
// cannot be read, or is no scene, is reported and gives none.
std::optional<SceneFile::ReadScene> ReadSceneOfRow(const platform::ListBox& list, int row) {
  const QString name = list.Cell(row, 0);
  const platform::FolderItem file = SceneFile::SceneFileOf(name);
  std::optional<SceneFile::ReadScene> scene = file.IsNull() ? std::nullopt : SceneFile::Read(file);
  if (!scene) ReportSceneFile(name);
  return scene;
}

}  // namespace

void Window1::SetupSceneList() {
  LibraryList->DeleteAllRows();
  for (const QString& name : ChaseDefinition::SceneNames(SceneFile::SceneFolder())) LibraryList->AddRow(name);
}

void Window1::SavedScenesList_Change() {
  const int row = LibraryList->ListIndex();
  timeline::ShowLibraryRowSelected(row >= 0, AddToTimeCodeListButton, EventTrack1);
  if (row < 0) return;  // the last scene read stays
  EventComponent.clear();
  const std::optional<SceneFile::ReadScene> scene = ReadSceneOfRow(*LibraryList, row);
  if (!scene) return;
  EventComponent = SceneFile::PreparedEvent(*scene);
  EventName = LibraryList->Cell(row, 0);
}

void Window1::ReportSceneNotPlaced() const {
  const int row = LibraryList->ListIndex();
  if (row >= 0) ReportSceneFile(LibraryList->Cell(row, 0));
}

void Window1::OpenScene() {
  const int row = LibraryList->ListIndex();
  if (row < 0) return;
  const std::optional<SceneFile::ReadScene> scene = ReadSceneOfRow(*LibraryList, row);
  if (!scene) return;
  // Each value change shows and sends itself; a slider passes its rest step first.
  const int n = std::min(scene->Channels, static_cast<qint32>(kStrips));
  for (int c = 0; c < kStrips; ++c) {
    QSlider& level = *ChannelSlider[static_cast<size_t>(c)];
    QSlider& speed = *SpeedSlider[static_cast<size_t>(c)];
    if (c >= n && !level.isEnabled()) continue;
    level.setValue(level.maximum());
    speed.setValue(speed.maximum());
    if (c >= n) continue;
    if (level.isEnabled())
      level.setValue(SceneFile::SliderValueForSceneValue(
          SliderValueHolder::SliderValues[static_cast<size_t>(SliderValueHolder::ValueRow(c + 1))], level.maximum(),
          scene->Content.Values[static_cast<size_t>(c)]));
    speed.setValue(speed.maximum() - scene->Content.FadeTimes[static_cast<size_t>(c)]);
  }
  SelectedMarkerColor = scene->Content.Color;
  MarkerColorButton->SetColorByColorIndexNumber(SelectedMarkerColor);
}

SceneFile::Scene Window1::SlidersScene() const {
  SceneFile::Scene scene;
  for (int c = 0; c < kStrips; ++c) {
    const QSlider& level = *ChannelSlider[static_cast<size_t>(c)];
    const QSlider& speed = *SpeedSlider[static_cast<size_t>(c)];
    const auto& values = SliderValueHolder::SliderValues[static_cast<size_t>(SliderValueHolder::ValueRow(c + 1))];
    const int entry = level.maximum() - level.value() + 1;
    // The value the strip shows and sends: "999" at a device's rest step,
    // "0" on a channel without a device, whose strip shows 0 and sends DMX 0
    // (a blackout made before any device was set must black out).
    QString value = LightEventRow::Unchanged();
    if (entry >= 1 && entry < static_cast<int>(values.size())) value = values[static_cast<size_t>(entry)];
    scene.Values[static_cast<size_t>(c)] = value;
    scene.FadeTimes[static_cast<size_t>(c)] = speed.maximum() - speed.value();
  }
  scene.Color = SelectedMarkerColor;
  return scene;
}

void Window1::CreateLightScene() { EventSaved(SceneEditorFile::SaveWithDialog(SlidersScene())); }

void Window1::HandleSceneListContextualClick() { LibraryPart().ShowMenu(LibraryList, QStringLiteral("Scene")); }

void Window1::SavedScenesList_DoubleClick() {
  if (LibraryList->ListIndex() >= 0) OpenScene();
}

std::optional<int> Window1::PlacedEventColour() const {
  // A scene whose file could not be read (reported when it was selected) places nothing.
  if (EventComponent.size() != 2 * kStrips + 1) return std::nullopt;
  return platform::ValInt(EventComponent[2 * kStrips]);
}

void Window1::DeleteScene() {
  const int row = LibraryList->ListIndex();
  if (row < 0) return;
  SceneFileName = LibraryList->Cell(row, 0);
  const QString name = SceneFileName;
  DeleteConfirmation question(
      QStringLiteral("AlertDeleteScene"),
      {QStringLiteral("Are your sure you want to delete scene file ") + name + QStringLiteral("?"),
       QStringLiteral("Could not delete the scene file ") + name + QStringLiteral(".scn.")},
      [name] { return platform::DeleteFile(SceneFile::SceneFileOf(name)); }, LibraryList);
  platform::Dialogs::ShowModal(question);
}
