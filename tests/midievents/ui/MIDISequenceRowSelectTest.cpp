// Selecting a row of the MIDI events editor's time-code list: the row's
// messages go out at once through the open output (checked on the Virtual
// MIDI back-end), its sub-events fill the panel and its colour becomes the
// current marker colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QSet>

#include "app/PrefsStore.h"
#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "midievents/MIDISequenceRowSelect.h"
#include "tests/midievents/PanelSubEventPrinting.h"
#include "platform/widgets/ListBox.h"
#include "tests/support/midi/DeliveredMessages.h"
#include "tests/support/midievents/MIDIEditorFixture.h"
#include "timeline/TimelineRows.h"
#include "ui/controls/ColorPatchButton.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/controls/ToolbarStripButtons.h"
#include "midievents/ui/MIDIEventEdit.h"

namespace {

using testsupport::Delivered;
using testsupport::Sent;

struct SubEventCells {
  QString type, destination, channel, parameter1, parameter2;
};
const SubEventCells kNone{"0", "None Selected", "0", "0", "0"};

// A list row with up to six sub-events (the rest "None") and a colour.
timeline::Row SequenceRow(std::vector<SubEventCells> subEvents, const QString& color) {
  timeline::Row cells(35);
  cells[0] = QStringLiteral("Cue");
  cells[1] = QStringLiteral("00:00:01:000");
  subEvents.resize(6, kNone);
  for (int k = 0; k < 6; ++k) {
    const SubEventCells& s = subEvents[size_t(k)];
    const size_t first = size_t(2 + 5 * k);
    cells[first] = s.type;
    cells[first + 1] = s.destination;
    cells[first + 2] = s.channel;
    cells[first + 3] = s.parameter1;
    cells[first + 4] = s.parameter2;
  }
  cells[32] = QStringLiteral("1");
  cells[33] = color;
  return cells;
}

class MIDISequenceRowSelectTest : public MIDIEditorFixture {
 protected:
  void SetUp() override {
    MIDIEditorFixture::SetUp();
    VirtualDestinations({QStringLiteral("Synth A"), QStringLiteral("Synth B")});
    PrefsStore::SetPrefString(QStringLiteral("MIDIPatchStart"), QStringLiteral("1"));
    Open();
  }
  void Load(std::vector<timeline::Row> rows) {
    editor->ShowEdit(editor->Rows()->Load(std::move(rows)), true);
    Delivered();
  }
  // The colour the marker colour button shows.
  QString ButtonColor() const { return editor->MarkerColorButton->MarkerColor.name().toUpper(); }
};

TEST_F(MIDISequenceRowSelectTest, SelectingARowSendsItsMessagesInOrderAndLeavesTheOutputOpen) {
  Load({SequenceRow({{"1", "Synth A", "9", "0", "64"},     // program 0 on channel 10
                     {"2", "Synth B", "0", "7", "100"},    // control change
                     {"3", "Synth A", "15", "60", "0"},    // note on, velocity 0 as stored
                     {"4", "Synth B", "1", "60", "64"},    // note off: velocity 0
                     {"7", "Synth A", "0", "1", "1"},      // no type: nothing
                     {"2", "", "0", "1", "1"}},            // no destination: nothing
                    QStringLiteral("1")),
        SequenceRow({{"3", "Synth B", "0", "64", "127"}}, QStringLiteral("4"))});
  editor->TimeCodeList->SetListIndex(0);
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Synth A", {0xC9, 0x00}},
                                            {"Synth B", {0xB0, 0x07, 0x64}},
                                            {"Synth A", {0x9F, 0x3C, 0x00}},
                                            {"Synth B", {0x81, 0x3C, 0x00}}}));
  // The client stays: songs and cues in flight are not cut.
  EXPECT_TRUE(MidiLink::MidiLinkClientIsInitialized);
  EXPECT_EQ(editor->Panel.SubEvents[0].Channel, QStringLiteral("10"));
  EXPECT_EQ(editor->Panel.SubEvents[0].Parameter1, QStringLiteral("1"));
  EXPECT_EQ(editor->SelectedMarkerColor, 1);
  EXPECT_EQ(editor->Panel.SelectedMarkerColor, 1);
  EXPECT_EQ(ButtonColor(), QStringLiteral("#248FEA"));

  // Moving on sends the next row over the same open client.
  editor->TimeCodeList->SetListIndex(1);
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Synth B", {0x90, 0x40, 0x7F}}}));
  EXPECT_TRUE(MidiLink::MidiLinkClientIsInitialized);
  EXPECT_EQ(editor->SelectedMarkerColor, 4);
  EXPECT_EQ(ButtonColor(), QStringLiteral("#7BEA24"));
}

TEST_F(MIDISequenceRowSelectTest, ARowOfNoneSendsNothingAndAColourOutsideTheMarkersKeepsTheButton) {
  Load({SequenceRow({}, QStringLiteral("16")), SequenceRow({}, QString())});
  const QString before = ButtonColor();
  editor->TimeCodeList->SetListIndex(0);
  EXPECT_TRUE(Delivered().empty());
  EXPECT_FALSE(MidiLink::MidiLinkClientIsInitialized);
  EXPECT_EQ(editor->SelectedMarkerColor, 16);
  EXPECT_EQ(ButtonColor(), before);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(editor->Panel.SubEvents[size_t(k)].Type, QStringLiteral("None")) << k;
    EXPECT_FALSE(editor->Panel.SubEvents[size_t(k)].TestEnabled) << k;
  }
  // An empty colour cell reads as colour 0.
  editor->TimeCodeList->SetListIndex(1);
  EXPECT_EQ(editor->SelectedMarkerColor, 0);
  EXPECT_EQ(ButtonColor(), QStringLiteral("#E94023"));
}

TEST_F(MIDISequenceRowSelectTest, OnlyTheLowestOfSeveralSelectedRowsCountsAndNoSelectionKeepsTheColour) {
  Load({SequenceRow({{"2", "Synth A", "0", "1", "1"}}, QStringLiteral("1")),
        SequenceRow({{"2", "Synth A", "0", "2", "2"}}, QStringLiteral("2")),
        SequenceRow({{"2", "Synth B", "0", "3", "3"}}, QStringLiteral("3"))});
  editor->TimeCodeList->ReplaceSelection({1, 2});
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Synth A", {0xB0, 0x02, 0x02}}}));
  EXPECT_EQ(editor->SelectedMarkerColor, 2);
  EXPECT_EQ(editor->Panel.SubEvents[0].Parameter1, QStringLiteral("2"));
  editor->TimeCodeList->SetListIndex(-1);
  EXPECT_TRUE(Delivered().empty());
  EXPECT_EQ(editor->SelectedMarkerColor, 2);
  EXPECT_EQ(editor->Panel.SubEvents[0].Parameter1, QStringLiteral("2"));
}

// A row from a hand-edited or damaged file whose sub-event types are no
// type the sending knows shows those sub-events as no type with the row's
// own destination, never under the caption of the row shown before.
TEST_F(MIDISequenceRowSelectTest, ATypeOutsideTheTypesShowsAsNoTypeNotAsTheRowBefore) {
  const PanelSubEvent none{"None", "Synth B", "1", "0", "0", false, false, false, false, false};
  const struct {
    const char* type;
    PanelSubEvent shown;
  } cases[] = {
      {"7", none},
      {"-1", none},
      {"1.5", none},  // sent as no type, so not shown as a program change
      {"99999999999", none},
      {"Note", none},
      {"3", {"Note On", "Synth B", "5", "60", "90", true, true, true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // The row before: six control changes on Synth A.
    const SubEventCells control{"2", "Synth A", "0", "7", "100"};
    Load({SequenceRow(std::vector<SubEventCells>(6, control), QStringLiteral("1")),
          SequenceRow(std::vector<SubEventCells>(6, {c.type, "Synth B", "4", "60", "90"}), QStringLiteral("2"))});
    editor->TimeCodeList->SetListIndex(0);
    editor->TimeCodeList->SetListIndex(1);
    for (int k = 0; k < 6; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(editor->Panel.SubEvents[size_t(k)], c.shown);
      EXPECT_EQ(editor->EventTypeButton[size_t(k)]->SelectedItem, c.shown.Type);
      EXPECT_EQ(editor->Parameter1Button[size_t(k)]->SelectedItem, c.shown.Parameter1);
      EXPECT_EQ(editor->MIDITestButton[size_t(k)]->isEnabled(), c.shown.TestEnabled);
    }
    editor->TimeCodeList->SetListIndex(-1);
  }
}

// The panel shows all six sub-event rows at every selection; a button is
// drawn again only when what it shows changed.
TEST_F(MIDISequenceRowSelectTest, ASelectionRedrawsOnlyTheSubEventButtonsItChanges) {
  const SubEventCells control{"2", "Synth A", "0", "7", "100"};
  SubEventCells louder = control;
  louder.parameter2 = "110";
  Load({SequenceRow({control}, QStringLiteral("1")), SequenceRow({control}, QStringLiteral("2")),
        SequenceRow({louder}, QStringLiteral("2"))});
  editor->TimeCodeList->SetListIndex(0);
  ASSERT_TRUE(editor->isVisible());
  QApplication::processEvents();

  // The buttons of the panel that paint from here on.
  struct PaintWatch : QObject {
    QSet<QObject*> painted;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) painted.insert(watched);
      return false;
    }
  } watch;
  std::vector<QWidget*> buttons;
  for (size_t k = 0; k < size_t(MIDIEventEdit::kSubEventRows); ++k) {
    const std::initializer_list<QWidget*> row = {editor->EventTypeButton[k],  editor->DestinationButton[k],
                                                 editor->ChannelButton[k],    editor->Parameter1Button[k],
                                                 editor->Parameter2Button[k], editor->MIDITestButton[k]};
    for (QWidget* b : row) {
      b->installEventFilter(&watch);
      buttons.push_back(b);
    }
  }
  ASSERT_EQ(buttons.size(), size_t(36));

  editor->TimeCodeList->SetListIndex(1);  // the same sub-events
  QApplication::processEvents();
  EXPECT_TRUE(watch.painted.isEmpty()) << watch.painted.size() << " buttons drawn";

  editor->TimeCodeList->SetListIndex(2);  // the first one louder
  QApplication::processEvents();
  EXPECT_EQ(editor->Parameter2Button[0]->SelectedItem, QStringLiteral("110"));
  EXPECT_TRUE(watch.painted.contains(editor->Parameter2Button[0]));
  EXPECT_EQ(watch.painted.size(), 1);
}

TEST(MIDISequenceRowSelect, TheLowestSelectedRowAndTheRowColour) {
  const std::vector<bool> selected{false, true, false, true};
  EXPECT_EQ(LowestSelectedSequenceRow(4, [&](int r) { return selected[size_t(r)]; }), 1);
  EXPECT_EQ(LowestSelectedSequenceRow(4, [](int) { return false; }), -1);
  EXPECT_EQ(LowestSelectedSequenceRow(0, [](int) { return true; }), -1);
  const struct {
    QString cell;
    qint32 color;
  } cases[] = {{"3", 3}, {"", 0}, {"16", 16}, {"x", 0}, {"7.9", 7}};
  for (const auto& c : cases) {
    QStringList cells(35);
    cells[33] = c.cell;
    EXPECT_EQ(SequenceRowMarkerColor(cells), c.color) << c.cell.toStdString();
  }
  EXPECT_EQ(SequenceRowMarkerColor(QStringList{}), 0);
}

}  // namespace
