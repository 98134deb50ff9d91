// The MIDI events editor's "Import MIDI Sequence…": a file the test writes,
// one of its channels chosen in the channel dialog, its messages added to
// the time-code list with a marker each; what a damaged file, a cancelled
// dialog and a second import do, and that the show's parsed song stays.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <functional>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "app/util/TextRoutines.h"
#include "midi/MIDIDestinations.h"
#include "midi/MIDIPlayer.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "midievents/ui/MIDIEffectsImport.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/midi/DeliveredMessages.h"
#include "tests/support/midi/SmfWriter.h"
#include "tests/support/midievents/MIDIEditorFixture.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DragCanvas.h"
#include "midievents/ui/MIDIEventEdit.h"

namespace {

using testsupport::Delivered;

QByteArray Msg(const char* hex) { return QByteArray::fromHex(hex); }

// 480 ticks a beat at the default tempo: tick 960 is 1 s. On channel 1 a
// program change at 0.5 s and note 60 from 1.5 s to 2 s; besides, messages
// that are not imported: aftertouch, pitch wheel and a note on channel 2.
QByteArray ImportFile() {
  return testsupport::SmfOf({{480, Msg("C000")},
                             {1440, Msg("903C64")},
                             {1500, Msg("A03C40")},
                             {1600, Msg("E00040")},
                             {1700, Msg("913E64")},
                             {1920, Msg("803C40")}},
                            480);
}

// A row of a sequence made before the import.
timeline::Row EarlierRow(const QString& name, double seconds) {
  timeline::Row cells(35);
  cells[0] = name;
  cells[1] = GlobalMethods::TimeCode(seconds);
  cells[2] = QStringLiteral("2");
  cells[3] = QStringLiteral("Synth B");
  cells[4] = QStringLiteral("0");
  cells[5] = QStringLiteral("7");
  cells[6] = QStringLiteral("64");
  cells[32] = QString::number(seconds);
  cells[33] = QStringLiteral("3");
  return cells;
}

// The scripted answers, and the user's choices in the channel dialog when it is up.
class ImportResponder : public testsupport::ScriptedResponder {
 public:
  std::function<void(MIDIEffectsImport&)> chooseInDialog;
  QString Answer(const platform::Dialogs::Shown& window) override {
    if (window.window == QStringLiteral("MIDIEffectsImport") && chooseInDialog)
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<MIDIEffectsImport*>(top)) chooseInDialog(*dialog);
    return ScriptedResponder::Answer(window);
  }
  int DialogsShown(const QString& window) const {
    int count = 0;
    for (const auto& s : shown) count += s.window == window;
    return count;
  }
};

class MIDIEventImportTest : public MIDIEditorFixture {
 protected:
  void SetUp() override {
    MIDIEditorFixture::SetUp();
    import = std::make_shared<ImportResponder>();
    platform::Dialogs::SetResponder(import);
    VirtualDestinations({QStringLiteral("Synth A"), QStringLiteral("Synth B")});
    PrefsStore::SetPrefString(QStringLiteral("MIDIPatchStart"), QStringLiteral("1"));
    GlobalMethods::TheAudioFolder = platform::FolderItem(testsupport::TestHome());
    file = testsupport::WriteFile(QStringLiteral("Import.mid"), ImportFile());
    Open();
  }

  void Load(std::vector<timeline::Row> rows) {
    editor->ShowEdit(editor->Rows()->Load(std::move(rows)), true);
    Delivered();
  }
  // The menu command with the file chosen and, in the channel dialog, `answer`.
  void Import(const std::optional<QString>& chosen, const QString& answer = QStringLiteral("OK")) {
    import->files.push_back(chosen);
    if (chosen) import->answers.push_back(answer);
    EXPECT_TRUE(editor->HandleMenuCommand(QStringLiteral("MIDIImportMIDIEvents"), 0));
  }
  QStringList Names() const {
    QStringList names;
    for (int r = 0; r < editor->TimeCodeList->RowCount(); ++r) names << editor->TimeCodeList->Cell(r, 0);
    return names;
  }
  // Nothing was imported: the one row loaded before, unchanged and unsaved.
  void ExpectOnlyTheEarlierRow() const {
    EXPECT_EQ(Names(), QStringList{"Early"});
    EXPECT_EQ(editor->EventTrack1->MarkerCount(), 1);
    EXPECT_FALSE(editor->WindowNeedsSaving);
  }
  // Every row's marker is on the track at the row's time, one marker a row.
  void ExpectOneMarkerARow() const {
    const platform::ListBox& list = *editor->TimeCodeList;
    ASSERT_EQ(editor->EventTrack1->MarkerCount(), list.RowCount());
    std::set<int> ids;
    for (int r = 0; r < list.RowCount(); ++r) {
      const int id = list.Cell(r, 34).toInt();
      ids.insert(id);
      ASSERT_LT(id, editor->EventTrack1->MarkerCount());
      EXPECT_DOUBLE_EQ(editor->Rows()->Marker(id).time, list.Cell(r, 32).toDouble()) << "row " << r;
    }
    EXPECT_EQ(int(ids.size()), list.RowCount());
  }

  std::shared_ptr<ImportResponder> import;
  QString file;
};

TEST_F(MIDIEventImportTest, TheChannelsMessagesJoinTheRowsWithAMarkerEachAndTheSequenceIsModified) {
  // The show has parsed its own song; the import must leave it there.
  const QString showSong = testsupport::WriteFile(QStringLiteral("Show.mid"), testsupport::FourNotes(40));
  MIDIPlayer::ParseMIDIFile(platform::FolderItem(showSong), QString());
  const std::shared_ptr<const MIDIPlayer::ParsedSong> parsedBefore = MIDIPlayer::BufferedSong();
  MIDIPlayer::CurrentParsedMIDIFile = QStringLiteral("the show's song");
  MIDIPlayer::IndexOfWaitingSong = 3;

  Load({EarlierRow(QStringLiteral("Early"), 1.0), EarlierRow(QStringLiteral("Late"), 3.0)});
  const QStringList earlyCells = editor->TimeCodeList->RowCells(0);
  editor->SelectedMarkerColor = 7;
  ASSERT_FALSE(editor->WindowNeedsSaving);
  import->chooseInDialog = [](MIDIEffectsImport& dialog) {
    EXPECT_EQ(dialog.EventList->RowCount(), 3);  // channel 1's messages
    dialog.DestinationDevice->setEditText(QStringLiteral("Synth A"));
    dialog.DestinationChannel->setCurrentIndex(2);
  };
  Import(file);

  ASSERT_EQ(import->fileRequests.size(), 1u);
  EXPECT_EQ(import->fileRequests[0].startFolder, testsupport::TestHome());
  EXPECT_EQ(import->fileRequests[0].filter, QStringLiteral("audio/mid"));
  EXPECT_EQ(import->DialogsShown(QStringLiteral("MIDIEffectsImport")), 1);
  EXPECT_EQ(editor->MIDIImportChannel, 1);
  EXPECT_EQ(editor->MIDIImportDestination, QStringLiteral("Synth A"));
  EXPECT_EQ(editor->MIDIImportDestinationChannel, 2);

  // Sorted together by time; the earlier rows as they were.
  EXPECT_EQ(Names(), (QStringList{"PrgChng1", "Early", "NoteOn60", "NoteOff60", "Late"}));
  EXPECT_EQ(editor->TimeCodeList->RowCells(1).mid(0, 34), earlyCells.mid(0, 34));
  const QStringList noteOn = editor->TimeCodeList->RowCells(2);
  EXPECT_EQ(noteOn.mid(1, 6), (QStringList{"00:00:01:500", "3", "Synth A", "2", "60", "100"}));
  EXPECT_EQ(noteOn[32], QStringLiteral("1.5"));
  EXPECT_EQ(noteOn[33], QStringLiteral("7"));
  ExpectOneMarkerARow();
  EXPECT_EQ(editor->Rows()->Marker(editor->TimeCodeList->Cell(2, 34).toInt()).colour, 7);

  // Nothing is selected, so nothing was sent.
  EXPECT_EQ(editor->TimeCodeList->ListIndex(), -1);
  EXPECT_TRUE(Delivered().empty());
  // Changed and not saved: the mark, the flag and Save.
  EXPECT_TRUE(editor->WindowNeedsSaving);
  EXPECT_TRUE(editor->isWindowModified());
  EXPECT_TRUE(app.FileSaveMenuState);

  EXPECT_EQ(MIDIPlayer::BufferedSong().get(), parsedBefore.get());
  EXPECT_EQ(MIDIPlayer::CurrentParsedMIDIFile, QStringLiteral("the show's song"));
  EXPECT_EQ(MIDIPlayer::IndexOfWaitingSong, 3);
}

TEST_F(MIDIEventImportTest, ImportingTwiceGivesEveryRowTwiceAndASelectedRowStaysSelected) {
  Load({EarlierRow(QStringLiteral("Early"), 1.0)});
  editor->TimeCodeList->SetListIndex(0);
  Delivered();
  Import(file);
  Import(file);
  EXPECT_EQ(Names(), (QStringList{"PrgChng1", "PrgChng1", "Early", "NoteOn60", "NoteOn60", "NoteOff60", "NoteOff60"}));
  ExpectOneMarkerARow();
  EXPECT_EQ(editor->TimeCodeList->SelCount(), 1);
  EXPECT_EQ(editor->TimeCodeList->Cell(editor->TimeCodeList->ListIndex(), 0), QStringLiteral("Early"));
}

TEST_F(MIDIEventImportTest, AFileThatIsNoMIDIFileIsReportedAndNothingChanges) {
  const QString damaged = testsupport::WriteFile(QStringLiteral("Damaged.mid"), QByteArray("RIFF....not a song"));
  for (const QString& chosen : {damaged, testsupport::TestHome() + QStringLiteral("/Gone.mid")}) {
    SCOPED_TRACE(chosen.toStdString());
    Load({EarlierRow(QStringLiteral("Early"), 1.0)});
    import->shown.clear();
    Import(chosen);
    ASSERT_EQ(import->shown.size(), 1u);
    EXPECT_EQ(import->shown[0].window, QStringLiteral("GeneralAlertBox"));
    EXPECT_EQ(import->shown[0].texts.value(0), QStringLiteral("Invalid MIDI File!"));
    ExpectOnlyTheEarlierRow();
  }
}

// The destination is typed: one that every imported row would carry into
// the sequence file as a text the file cannot keep is refused, and nothing
// is added; any printable text is taken as typed.
TEST_F(MIDIEventImportTest, ATypedDestinationASequenceCannotKeepIsRefused) {
  const struct {
    const char* name;
    QString destination;
    bool imported;
  } cases[] = {
      {"a TAB", QStringLiteral("Synth\tA"), false},
      {"a line end", QStringLiteral("Synth\nA"), false},
      {"another control character", QStringLiteral("Synth\x01"), false},
      {"commas, quotes and other scripts", QStringLiteral("Synth, \"\u00e9\u4e2d\""), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load({EarlierRow(QStringLiteral("Early"), 1.0)});
    import->shown.clear();
    import->chooseInDialog = [&c](MIDIEffectsImport& dialog) { dialog.DestinationDevice->setEditText(c.destination); };
    Import(file);
    const auto alerts = std::count_if(import->shown.begin(), import->shown.end(),
                                      [](const auto& s) { return s.window == QStringLiteral("GeneralAlertBox"); });
    if (c.imported) {
      EXPECT_EQ(alerts, 0);
      EXPECT_EQ(Names(), (QStringList{"PrgChng1", "Early", "NoteOn60", "NoteOff60"}));
      EXPECT_EQ(editor->TimeCodeList->Cell(0, 3), c.destination);
      continue;
    }
    ASSERT_EQ(alerts, 1);
    EXPECT_EQ(import->shown.back().texts,
              (QStringList{"Could not import the MIDI channel.",
                           "The destination may not contain a tab, a line break or another control character."}));
    ExpectOnlyTheEarlierRow();
  }
}

TEST_F(MIDIEventImportTest, CancellingEitherDialogOrAChannelWithoutMessagesChangesNothing) {
  struct Case {
    const char* what;
    bool fileChosen;
    QString answer;
    int channelIndex;
    int dialogs;
  };
  const Case cases[] = {
      {"file dialog cancelled", false, "OK", 0, 0},
      {"channel dialog cancelled", true, "Cancel", 0, 1},
      {"channel dialog closed", true, "", 0, 1},
      {"a channel without messages", true, "OK", 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load({EarlierRow(QStringLiteral("Early"), 1.0)});
    import->shown.clear();
    editor->MIDIImportDestination = QStringLiteral("kept");
    editor->MIDIImportDestinationChannel = 9;
    import->chooseInDialog = [&c](MIDIEffectsImport& dialog) { dialog.ChannelSelector->setCurrentIndex(c.channelIndex); };
    Import(c.fileChosen ? std::optional<QString>(file) : std::nullopt, c.answer);
    EXPECT_EQ(import->DialogsShown(QStringLiteral("MIDIEffectsImport")), c.dialogs);
    EXPECT_EQ(int(import->shown.size()), c.dialogs);  // and no alert
    ExpectOnlyTheEarlierRow();
    EXPECT_FALSE(editor->isWindowModified());
    if (c.fileChosen && c.answer != QStringLiteral("OK")) {
      EXPECT_EQ(editor->MIDIImportChannel, 0);
      EXPECT_EQ(editor->MIDIImportDestination, QStringLiteral("kept"));
      EXPECT_EQ(editor->MIDIImportDestinationChannel, 9);
    }
  }
}

TEST_F(MIDIEventImportTest, TheDestinationBoxOffersTheKnownDestinations) {
  QStringList offered;
  import->chooseInDialog = [&offered](MIDIEffectsImport& dialog) {
    for (int i = 0; i < dialog.DestinationDevice->count(); ++i) offered << dialog.DestinationDevice->itemText(i);
  };
  Import(file, QStringLiteral("Cancel"));
  EXPECT_EQ(offered, (QStringList{"Synth A", "Synth B"}));
}

}  // namespace
