// A MIDI event sequence along the whole way a musician takes it: events
// built in the MIDI events editor's sub-event rows and saved to the library,
// placed at the song's playhead, auditioned, saved as a sequence file and
// opened again, attached to the song's playlist row in the main window, and
// fired by the show while the song plays on the hand clock. Every step is
// checked by what the user sees or what reaches the Virtual MIDI back-end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QtTest/qtestkeyboard.h>
#include <QToolButton>
#include <QWindow>
#include <QtTest/qtestmouse.h>

#include <optional>
#include <utility>
#include <vector>

#include "app/PrefsStore.h"
#include "platform/widgets/ListBox.h"
#include "platform/media/AudioOutput.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistCellPainting.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/midi/DeliveredMessages.h"
#include "tests/support/midievents/MIDIEditorFixture.h"
#include "timeline/DueRows.h"
#include "timeline/ui/DragCanvas.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "ui/controls/ColorPatchButton.h"
#include "ui/controls/ToolbarStripButtons.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

using testsupport::Delivered;
using testsupport::Sent;

// The messages of the two library events, as they leave for their synths.
const std::vector<Sent> kSwell{{"Synth A", {0xB1, 0x07, 0x64}},   // control 7 = 100, channel 2
                               {"Synth B", {0x91, 0x3C, 0x64}}};  // note 60 on, velocity 100, channel 2
const std::vector<Sent> kRelease{{"Synth B", {0x81, 0x3C, 0x00}}};  // note 60 off, channel 2

// One sub-event row as the user sets it: its type, then each value button.
struct SubEventChoice {
  size_t row;
  const char* type;
  const char* destination;
  const char* channel;
  const char* parameter1;
  const char* parameter2;  // nullptr: the type has none
};

// What the user sees of a time-code row: its cells up to the colour.
QStringList Shown(const platform::ListBox& list, int row) { return list.RowCells(row).mid(0, 34); }

class MIDISequenceShowTest : public MIDIEditorFixture {
 protected:
  void SetUp() override {
    MIDIEditorFixture::SetUp();
    out = static_cast<platform::media::NullOutput*>(platform::media::DefaultOutput());
    out->PeriodFrames = 1;  // the song position moves sample by sample
    PrefsStore::SetPrefString(QStringLiteral("MIDIPatchStart"), QStringLiteral("1"));
    VirtualDestinations({QStringLiteral("Synth A"), QStringLiteral("Synth B")});
  }

  // The playlist row "Encore" with a 6 s song, selected.
  void AddSelectedSong() {
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = QStringLiteral("Encore");
    cells[PlaylistRow::Vol] = QStringLiteral("100");
    cells[PlaylistRow::Tun] = QStringLiteral("+0");
    cells[PlaylistRow::StopOnOff] = QStringLiteral("Off");
    cells[PlaylistRow::Count] = QStringLiteral("0");
    const QString song = mediatest::WriteTestFile(
        QStringLiteral("Songs/Encore.wav"),
        mediatest::MakeWav(int64_t(6) * platform::media::kSampleRate, platform::media::kSampleRate, 2));
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(song));
    window->Playlist->AddRow(cells);
    window->Playlist->SetListIndex(window->Playlist->ListCount() - 1);
    responder->shown.clear();
  }

  // A new editor on the selected row's song, its wave picture complete.
  void OpenEditor() {
    Open();
    ASSERT_TRUE(Loaded(*editor));
  }

  void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5)); }
  void Choose(QWidget* button, const char* item) {
    ChooseInMenus(QString::fromUtf8(item));
    Click(button);
  }
  void Set(const SubEventChoice& s) {
    Choose(editor->EventTypeButton[s.row], s.type);
    Choose(editor->DestinationButton[s.row], s.destination);
    Choose(editor->ChannelButton[s.row], s.channel);
    Choose(editor->Parameter1Button[s.row], s.parameter1);
    if (s.parameter2) Choose(editor->Parameter2Button[s.row], s.parameter2);
  }
  // The sub-event rows saved as the library event `name` with the marker
  // colour picked on the colour button.
  void SaveLibraryEvent(const QString& name, int colour) {
    editor->MarkerColorButton->ChooseFromMenu = [colour]() -> std::optional<int> { return colour; };
    Click(editor->MarkerColorButton);
    responder->files.push_back(EventPath(name + QStringLiteral(".mev")));
    Click(editor->CreateEventButton);
  }
  QStringList Library() const {
    QStringList names;
    for (int r = 0; r < editor->LibraryList->ListCount(); ++r) names << editor->LibraryList->Cell(r, 0);
    return names;
  }
  void SelectLibraryEvent(const QString& name) {
    editor->LibraryList->SetListIndex(int(Library().indexOf(name)));
    ASSERT_EQ(editor->LibraryList->Cell(editor->LibraryList->ListIndex(), 0), name);
  }
  // The markers the track shows, as (time, colour).
  std::vector<std::pair<double, int>> Markers() const {
    std::vector<std::pair<double, int>> markers;
    for (const auto& m : editor->EventTrack1->Markers()) markers.emplace_back(m.EventTime, m.FillColorNumber);
    return markers;
  }
  std::vector<QStringList> Sequence() const {
    std::vector<QStringList> rows;
    for (int r = 0; r < editor->TimeCodeList->ListCount(); ++r) rows.push_back(Shown(*editor->TimeCodeList, r));
    return rows;
  }

  // What the show delivered while the song played to `until` seconds, one
  // millisecond of sound and clock at a time: each step's messages with the
  // song's position when they had arrived.
  struct Arrival {
    double position;
    std::vector<Sent> messages;
  };
  std::vector<Arrival> PlayTo(double until) {
    std::vector<Arrival> arrivals;
    while (window->WaveformPlayer1->Position() < until) {
      out->Advance(0.001);
      clock->AdvanceMilliseconds(1);
      std::vector<Sent> now = Delivered();
      if (!now.empty()) arrivals.push_back({window->WaveformPlayer1->Position(), std::move(now)});
    }
    return arrivals;
  }

  platform::media::NullOutput* out = nullptr;
};

}  // namespace

TEST_F(MIDISequenceShowTest, ASequenceBuiltInTheEditorIsSavedAttachedAndFiredByTheShowAtItsTimes) {
  AddSelectedSong();
  OpenEditor();

  // ---- building: two library events from the sub-event rows ----
  Set({0, "Control Msg", "Synth A", "2", "7", "100"});
  Set({1, "Note On", "Synth B", "2", "60", "100"});
  // Auditioning each row on its own: its test button sends what it shows.
  Click(editor->MIDITestButton[0]);
  EXPECT_EQ(Delivered(), (std::vector<Sent>{kSwell[0]}));
  Click(editor->MIDITestButton[1]);
  EXPECT_EQ(Delivered(), (std::vector<Sent>{kSwell[1]}));
  SaveLibraryEvent(QStringLiteral("Swell"), 4);

  Set({0, "Note Off", "Synth B", "2", "60", nullptr});
  Choose(editor->EventTypeButton[1], "None");
  Click(editor->MIDITestButton[0]);
  EXPECT_EQ(Delivered(), kRelease);
  SaveLibraryEvent(QStringLiteral("Release"), 9);
  EXPECT_EQ(Library(), (QStringList{"Release", "Swell"}));
  EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join(" / ").toStdString();
  EXPECT_FALSE(editor->WindowNeedsSaving);  // the library is no part of the sequence

  // ---- placing at the playhead: the add button and the space bar ----
  // The placed row is selected, so the user hears it at once.
  const struct {
    const char* event;
    double at;
    bool byButton;
    const std::vector<Sent>& heard;
  } placings[] = {{"Swell", 1.0, true, kSwell},
                  {"Swell", 2.5, false, kSwell},
                  {"Release", 3.0, true, kRelease},
                  {"Swell", 4.5, false, kSwell}};
  for (const auto& p : placings) {
    SCOPED_TRACE(testing::Message() << p.event << " at " << p.at);
    SelectLibraryEvent(QString::fromUtf8(p.event));
    editor->SongPart().Player()->SetPosition(p.at);
    if (p.byButton)
      Click(editor->AddToTimeCodeListButton);
    else
      QTest::keyClick(editor, Qt::Key_Space);
    EXPECT_EQ(Delivered(), p.heard);
  }
  const QStringList swellSubEvents{"2", "Synth A", "1", "7", "100", "3", "Synth B", "1", "60", "100"};
  const QStringList releaseSubEvents{"4", "Synth B", "1", "60", "0", "0", "None Selected", "0", "0", "0"};
  const QStringList none{"0", "None Selected", "0", "0", "0"};
  const auto row = [&](const char* name, const char* code, const QStringList& first, const char* seconds,
                       const char* colour) {
    QStringList cells{QString::fromUtf8(name), QString::fromUtf8(code)};
    cells << first << none << none << none << none << QString::fromUtf8(seconds) << QString::fromUtf8(colour);
    return cells;
  };
  const std::vector<QStringList> built{row("Swell", "00:00:01:000", swellSubEvents, "1", "4"),
                                       row("Swell", "00:00:02:500", swellSubEvents, "2.5", "4"),
                                       row("Release", "00:00:03:000", releaseSubEvents, "3", "9"),
                                       row("Swell", "00:00:04:500", swellSubEvents, "4.5", "4")};
  EXPECT_EQ(Sequence(), built);
  EXPECT_EQ(Markers(), (std::vector<std::pair<double, int>>{{1.0, 4}, {2.5, 4}, {3.0, 9}, {4.5, 4}}));
  EXPECT_TRUE(editor->WindowNeedsSaving);
  // The window system's title marks the unsaved changes.
  ASSERT_NE(editor->windowHandle(), nullptr);
  EXPECT_EQ(editor->windowHandle()->title(), QStringLiteral("MIDI Events Editor*"));

  // ---- auditioning a placed row: selecting it sends its messages ----
  editor->TimeCodeList->SetListIndex(2);
  EXPECT_EQ(Delivered(), kRelease);
  editor->TimeCodeList->SetListIndex(1);
  EXPECT_EQ(Delivered(), kSwell);
  // Its sub-events fill the rows: the second shows the note again.
  EXPECT_EQ(editor->EventTypeButton[1]->SelectedItem, QStringLiteral("Note On"));
  EXPECT_EQ(editor->Parameter1Button[1]->SelectedItem, QStringLiteral("60"));
  editor->TimeCodeList->SetListIndex(-1);
  EXPECT_TRUE(Delivered().empty());

  // ---- Save As into the sequences folder, then closing asks nothing ----
  const QString file = SequencePath(QStringLiteral("Encore.mds"));
  responder->fileRequests.clear();
  responder->files.push_back(file);
  EXPECT_TRUE(editor->MenuPart().FileSavePlaylistAs_Action());
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(responder->fileRequests[0].startFolder, sequences.Path());
  EXPECT_EQ(responder->fileRequests[0].filter, QStringLiteral("MIDISequence"));
  EXPECT_EQ(responder->fileRequests[0].suggestedName, QStringLiteral("Encore.mds"));
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_FALSE(editor->WindowNeedsSaving);
  EXPECT_EQ(editor->windowHandle()->title(), QStringLiteral("MIDI Events Editor"));
  QPointer<MIDIEventEdit> first = editor;
  EXPECT_TRUE(first->close());
  EXPECT_FALSE(Alive(first));
  EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join(" / ").toStdString();

  // ---- a new editor opens the recent file: the same rows and markers ----
  OpenEditor();
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 0);
  EXPECT_TRUE(editor->MenuPart().OpenRecentMenu_Action(0));
  EXPECT_EQ(Sequence(), built);
  EXPECT_EQ(Markers(), (std::vector<std::pair<double, int>>{{1.0, 4}, {2.5, 4}, {3.0, 9}, {4.5, 4}}));
  EXPECT_EQ(Library(), (QStringList{"Release", "Swell"}));
  EXPECT_FALSE(editor->WindowNeedsSaving);
  EXPECT_TRUE(Delivered().empty());  // opening sends nothing
  QPointer<MIDIEventEdit> second = editor;
  EXPECT_TRUE(second->close());
  EXPECT_FALSE(Alive(second));
  EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join(" / ").toStdString();

  // ---- attaching the file to the song's row in the main window ----
  responder->fileRequests.clear();
  responder->files.push_back(file);
  EXPECT_TRUE(window->MIDIAddMIDIEvents_Action());
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].kind, platform::Dialogs::FileRequest::Open);
  EXPECT_EQ(responder->fileRequests[0].startFolder, sequences.Path());
  const int song = window->Playlist->ListIndex();
  ASSERT_EQ(song, 0);
  const QString cell = window->Playlist->Cell(song, PlaylistRow::MIDIEventsFilename);
  EXPECT_EQ(ResolveSavedFileReference(cell).Path(), file);
  // The row's effects column shows the MIDI sequence's mark, and only it.
  EXPECT_EQ(PlaylistCellPainting::CellPicture(*window->Playlist, song, PlaylistRow::FX), QStringLiteral("MIDIIndicator"));
  EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join(" / ").toStdString();
  EXPECT_TRUE(Delivered().empty());

  // ---- the show: each cue once, in order, when the song reaches it ----
  window->PlayButtonPressed();
  ASSERT_TRUE(window->ShowIsRunning);
  const std::vector<Arrival> played = PlayTo(3.8);
  const struct {
    double at;
    std::vector<Sent> messages;
  } cues[] = {{1.0, kSwell}, {2.5, kSwell}, {3.0, kRelease}};
  ASSERT_EQ(played.size(), std::size(cues));
  for (size_t k = 0; k < played.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "cue at " << cues[k].at);
    EXPECT_EQ(played[k].messages, cues[k].messages);
    EXPECT_GE(played[k].position, cues[k].at - timeline::DueMargin);
    EXPECT_LE(played[k].position, cues[k].at + 0.002);
  }

  // ---- stopping before the last cue: nothing more goes out ----
  const double stoppedAt = window->WaveformPlayer1->Position();
  window->StopButtonPressed();
  std::vector<Sent> afterStop = Delivered();
  for (int ms = 0; ms < 2500; ++ms) {
    out->Advance(0.001);
    clock->AdvanceMilliseconds(1);
  }
  for (const Sent& s : Delivered()) afterStop.push_back(s);
  EXPECT_EQ(afterStop, std::vector<Sent>{});
  // The song stops at once (within a tick of the looper that plays it).
  EXPECT_FALSE(window->WaveformPlayer1->isPlaying());
  EXPECT_NEAR(window->WaveformPlayer1->Position(), stoppedAt, 0.02);
  EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join(" / ").toStdString();
}
