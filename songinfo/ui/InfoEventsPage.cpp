/*
 * Lays out two groups of three cue file rows from one table and carries each button click to the
 * edited row of the main window's playlist. The CueFile value ties the parts together: a click
 * passes it to Change or Remove, where it picks the playlist column and the label to refresh. Fill
 * and Change read the shown names back from the row's cells. ShowPlays decides whether a file may
 * be attached, and the main menu's change signal keeps the Change... buttons in step with it.
 */
#include "songinfo/ui/InfoEventsPage.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "app/GlobalState.h"
#include "app/MainMenu.h"
#include "platform/widgets/ListBox.h"
#include "songinfo/ui/InfoWindow.h"
#include "ui/mainwindow/RunWindow.h"

using CueFileCells::CueFile;

namespace {

QLabel* MakeText(QWidget* page, const QString& text, const QRect& place, int pixels, bool bold, Qt::Alignment align) {
  auto* label = new QLabel(text, page);
  label->setGeometry(place);
  label->setFont(SizedFont(page->font(), pixels, bold));
  label->setAlignment(align | Qt::AlignVCenter);
  return label;
}

QPushButton* MakeBevelButton(QWidget* page, const QString& caption, int left, int top) {
  auto* button = new QPushButton(caption, page);
  button->setGeometry(left, top, 60, 20);
  button->setFont(SizedFont(page->font(), 10, false));
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

InfoEventsPage::InfoEventsPage(InfoWindow* window, QWidget* content) : InfoPage(window, content) {
  MakeText(this, QStringLiteral("Running Show Sequences"), QRect(144, 60, 180, 20), 13, false, Qt::AlignHCenter);
  auto* separator = new QFrame(this);
  separator->setFrameShape(QFrame::HLine);
  separator->setFrameShadow(QFrame::Sunken);
  separator->setGeometry(38, 229, 365, 7);
  MakeText(this, QStringLiteral("Ending Display Events"), QRect(144, 256, 152, 20), 13, false, Qt::AlignHCenter);

  struct Row {
    int top;
    const char* caption;
    QLabel** value;
    QPushButton** change;
    QPushButton** remove;
  };
  // The order has to match CueFileCells::Slots(), because the loop takes each row's CueFile from
  // the slot at the same index: a swapped row would show and edit another row's file. The member
  // addresses let the one loop fill the named labels and buttons.
  const std::array<Row, 6> rows{{
      {92, "Lightshow:", &Lightshow, &ChangeLightshowButton, &RemoveLightShowButton},
      {114, "MIDI Sequence:", &MIDISequence, &ChangeMIDISeqButton, &RemoveMIDISequenceButton},
      {136, "Hotkey Sequence:", &HotkeySequence, &ChangeHotkeySeqButton, &RemoveHotkeySequenceButton},
      {288, "Light Scene:", &LightSceneEndText, &ChangeSceneButton, &RemoveEndingLightSceneButton},
      {310, "MIDI Event:", &MIDIEventEndText, &ChangeMIDIEventButton, &RemoveEndingMIDIEventButton},
      {332, "Hotkey:", &HotkeyEventEndText, &ChangeHotkeyButton, &RemoveEndingHotkeyButton},
  }};
  std::vector<QLabel*> captions;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const CueFile file = CueFileCells::Slots()[i].file;
    captions.push_back(
        MakeText(this, QString::fromLatin1(r.caption), QRect(35, r.top, 100, 20), 11, true, Qt::AlignRight));
    *r.value = MakeText(this, QStringLiteral("Label:"), QRect(147, r.top, 120, 20), 11, false, Qt::AlignLeft);
    // Stored by slot index but looked up in ValueLabel by the CueFile's number, so the enum's
    // values must run from 0 to 5 in slot order.
    values_[i] = *r.value;
    *r.change = MakeBevelButton(this, QStringLiteral("Change..."), 280, r.top);
    *r.remove = MakeBevelButton(this, QStringLiteral("Remove"), 346, r.top);
    // The lambda copies file, as the loop's variable is gone by the time of a click.
    QObject::connect(*r.change, &QPushButton::clicked, this, [this, file] { Change(file); });
    QObject::connect(*r.remove, &QPushButton::clicked, this, [this, file] { Remove(file); });
  }
  ShrinkToFit(captions);
  QObject::connect(&MainMenu::Menu(), &platform::MenuModel::ModelChanged, this, [this] { FollowShow(); });
}

bool InfoEventsPage::ShowPlays() const {
  // Without a main window there is no show, so the page counts as idle.
  const RunWindow* main = GlobalMethods::PlayListEditor;
  return main && main->ShowIsRunning;
}

void InfoEventsPage::FollowShow() {
  const bool idle = !ShowPlays();
  // Remove buttons are not in this list: they stay usable during a show.
  for (QPushButton* change : {ChangeLightshowButton, ChangeMIDISeqButton, ChangeHotkeySeqButton, ChangeSceneButton,
                              ChangeMIDIEventButton, ChangeHotkeyButton})
    change->setEnabled(idle);
}

QLabel* InfoEventsPage::ValueLabel(CueFile file) const { return values_[static_cast<size_t>(file)]; }

void InfoEventsPage::ShowCell(CueFile file) {
  ValueLabel(file)->setText(CueFileCells::Label(EditedCell(CueFileCells::SlotOf(file).column), ShowPlays()));
}

void InfoEventsPage::Fill() {
  // The row's own cells, whether or not the song database knows the song:
  // they are what the show will play.
  for (const CueFileCells::Slot& slot : CueFileCells::Slots()) ShowCell(slot.file);
  FollowShow();
}

void InfoEventsPage::Change(CueFile file) {
  RunWindow* w = EditedRowOwner();
  // Disabled buttons do not cover every way in, since the _Action methods call Change directly, so
  // the show is checked again here.
  if (!w || ShowPlays()) return;
  const int row = Window().EditedRow;
  // Read before the attach operation, which can rewrite the cells that identify the loaded song.
  const bool loaded = Window().RowIsLoadedSong();
  switch (file) {
    case CueFile::LightShow: w->AddLightShowToRow(row, loaded); break;
    case CueFile::MIDISequence: w->AddMIDIEventsToRow(row, loaded); break;
    case CueFile::HotkeySequence: w->AddHotkeysToRow(row, loaded); break;
    case CueFile::LightScene: w->AddLightSceneEndingToRow(row); break;
    case CueFile::MIDIEvent: w->AddMIDIEventEndingToRow(row); break;
    case CueFile::HotkeyEvent: w->AddHotkeyEventEndingToRow(row); break;
  }
  // Read back from the cell, so the label agrees with the row whether or not the operation stored
  // a new file.
  ShowCell(file);
  w->KeepRowChange(row);
}

void InfoEventsPage::Remove(CueFile file) {
  ValueLabel(file)->setText(QStringLiteral("None"));
  RunWindow* w = EditedRowOwner();
  if (!w) return;
  const int row = Window().EditedRow;
  // Asked before the edit: the loaded song is known by its row's cells.
  const bool loaded = Window().RowIsLoadedSong();
  const CueFileCells::Slot& slot = CueFileCells::SlotOf(file);
  w->Playlist->SetCell(row, slot.column, QString());
  // Comes after SetCell, so the main window hears of the edit with the row already in its new
  // state. When the answer is no, emptying the cell is all that is needed.
  if (CueFileCells::RemovalEmptiesCueList(file, loaded)) {
    w->EmptyLoadedCueSequence(slot.column);
    w->LoadedSongRowEdited(row);
  }
  w->KeepRowChange(row);
}
