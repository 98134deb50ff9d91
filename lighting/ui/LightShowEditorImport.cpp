// The light-show editor's import of a MIDI file's channel as light events.
#include <QFile>

#include "app/FileTypes.h"
#include "app/AudioFolder.h"
#include "app/ui/AlertWindows.h"
#include "app/util/FileLists.h"
#include "lighting/DeviceValueTable.h"
#include "lighting/MIDILightTrackImport.h"
#include "lighting/ui/LightShowEditor.h"
#include "midi/StandardMIDIFile.h"
#include "midievents/ui/MIDILightImport.h"
#include "platform/FolderItem.h"
#include "platform/ui/Dialogs.h"
#include "timeline/TimelineRows.h"
#include "ui/controls/BevelButton.h"

void Window1::ImportMIDILightTrack() {
  const std::optional<platform::FolderItem> file =
      platform::Dialogs::GetOpenFile(GlobalMethods::TheAudioFolder.Path(), FileTypes::pAudioMid.Name);
  if (!file) return;

  // The file is read into a song of its own: the show's parsed song, and the
  // song waiting to be played, stay as they are. The light values are the
  // file's own: no playlist row's channel volumes scale its velocities.
  QFile in(file->Path());
  std::optional<MIDIPlayer::SMFReadResult> read;
  std::array<qint32, 16> unscaled;
  unscaled.fill(100);
  if (!file->IsNull() && in.open(QIODevice::ReadOnly))
    read = MIDIPlayer::ReadStandardMIDIFile(MIDIPlayer::ReadWholeFile(in), unscaled);
  if (!read || !read->ok) {
    ShowAlert(QStringLiteral("Invalid MIDI File!"), QStringLiteral("The file ") + file->Name() +
                                                        QStringLiteral(" is either damaged, missing, or of the wrong format."));
    return;
  }
  const MIDIPlayer::ParsedSong& song = read->song;

  LightImportChannel = 0;
  if (const std::optional<int> channel = MIDILightImport::Ask(song)) LightImportChannel = *channel;
  if (LightImportChannel == 0) return;

  GlobalMethods::BusyCursor busy;
  // Each light channel's address and the letter of its device (none for a
  // channel without a device: its table keeps an earlier device's values).
  MIDILightTrackImport::LightChannels lights{};
  for (int c = 0; c < kStrips; ++c) {
    const int n = c + 1;
    const auto& values = SliderValueHolder::SliderValues[static_cast<size_t>(SliderValueHolder::ValueRow(n))];
    const bool hasDevice = values.size() > 2 && values[1] == QLatin1String("999");
    const QString first = hasDevice ? values[2] : QString();
    lights[static_cast<size_t>(c)] = {AddressButton[static_cast<size_t>(c)]->Caption().toInt(),
                                      first.isEmpty() ? QChar() : first.back()};
  }
  std::vector<MIDILightTrackImport::TimedEvent> events;
  timeline::TimelineRows& rows = *Rows();
  for (int r = 0; r < rows.RowCount(); ++r) {
    const timeline::Row cells = rows.RowCells(r);
    events.push_back({rows.Time(r), LightEventRow::FromCells(QStringList(cells.begin(), cells.end()))});
  }
  const MIDILightTrackImport::Result result =
      MIDILightTrackImport::Import(song, LightImportChannel, lights, std::move(events), SelectedMarkerColor);

  // Merged values go into their events; the new events join the list, each
  // with a marker, none replacing another; the selection stays.
  bool changed = false;
  timeline::Edit edit;
  for (size_t r = 0; r < result.existing.size(); ++r) {
    if (!result.changed[r]) continue;
    const LightEventRow& row = result.existing[r].row;
    for (int f = LightEventRow::NameField; f < LightEventRow::SecondsField; ++f)
      if (f != LightEventRow::TimeCodeField && rows.Cell(static_cast<int>(r), f) != row.Field(f))
        edit.Then(rows.SetCell(static_cast<int>(r), f, row.Field(f)));
    changed = true;
  }
  std::vector<std::pair<double, timeline::Row>> added;
  for (const MIDILightTrackImport::TimedEvent& e : result.added) {
    timeline::Row cells(static_cast<size_t>(rows.Schema().columnCount));
    for (int f = 0; f < LightEventRow::MarkerIdField; ++f) cells[static_cast<size_t>(f)] = e.row.Field(f);
    added.emplace_back(e.seconds, std::move(cells));
  }
  if (!changed && added.empty()) return;  // nothing matched: the show is as it was
  std::vector<quint64> selected;
  for (int row : rows.SelectedRows()) selected.push_back(rows.RowKey(row));
  if (!added.empty()) edit.Then(rows.PasteRows(added));
  std::vector<int> keep;
  for (quint64 key : selected) keep.push_back(rows.RowOfKey(key));
  edit.Then(rows.SelectRows(keep));
  edit.selectionChanged = false;
  edit.listIndex = rows.ListIndex();
  edit.modified = true;
  ShowEdit(edit, true);
}
