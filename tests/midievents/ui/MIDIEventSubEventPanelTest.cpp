// The MIDI events editor's sub-event rows: the destination, channel and
// value menus of a row, and its test button sending the row's message
// (checked on the Virtual MIDI back-end).
#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QtTest/qtestmouse.h>

#include "app/PrefsStore.h"
#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "platform/widgets/ContextualMenu.h"
#include "tests/midievents/PanelSubEventPrinting.h"
#include "tests/support/midi/DeliveredMessages.h"
#include "tests/support/midievents/MIDIEditorFixture.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "ui/controls/ToolbarStripButtons.h"

namespace {

using testsupport::Delivered;
using testsupport::Numbers;
using testsupport::Sent;

class MIDIEventSubEventPanelTest : public MIDIEditorFixture {
 protected:
  void SetUp() override {
    MIDIEditorFixture::SetUp();
    VirtualDestinations({QStringLiteral("Synth A"), QStringLiteral("Synth B")});
    Open();
  }

  void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10)); }
  void ChooseType(size_t row, const char* type) {
    ChooseInMenus(QString::fromUtf8(type));
    Click(editor->EventTypeButton[row]);
  }
  DescriptionMenuButton* Button(const char* which, size_t row) const {
    const QString w = QString::fromUtf8(which);
    if (w == "destination") return editor->DestinationButton[row];
    if (w == "channel") return editor->ChannelButton[row];
    if (w == "p1") return editor->Parameter1Button[row];
    return editor->Parameter2Button[row];
  }
};

}  // namespace

// Each value button pops up its menu with the current caption checked, and
// the chosen item becomes its caption; the other buttons keep theirs.
TEST_F(MIDIEventSubEventPanelTest, EachValueButtonsMenuOffersItsValuesAndTheChoiceBecomesItsCaption) {
  const struct {
    const char* type;
    const char* patchStart;
    const char* button;
    QStringList items;
    const char* checked;
    const char* choose;
  } cases[] = {
      {"Note On", "1", "destination", {"Synth A", "Synth B"}, "", "Synth B"},
      {"Note On", "1", "channel", Numbers(1, 16), "1", "16"},
      {"Program Chg", "1", "p1", Numbers(1, 128), "1", "128"},
      {"Program Chg", "0", "p1", Numbers(0, 127), "1", "5"},
      {"Control Msg", "1", "p1", Numbers(0, 127), "0", "74"},
      {"Control Msg", "1", "p2", Numbers(0, 127), "0", "127"},
  };
  const size_t row = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.button << " " << c.patchStart);
    PrefsStore::SetPrefString(QStringLiteral("MIDIPatchStart"), QStringLiteral("1"));
    ChooseType(row, "None");
    ChooseType(row, c.type);
    PrefsStore::SetPrefString(QStringLiteral("MIDIPatchStart"), QString::fromUtf8(c.patchStart));
    const PanelSubEvent before = editor->Panel.SubEvents[row];
    ChooseInMenus(QString::fromUtf8(c.choose));
    Click(Button(c.button, row));
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus.back(), c.items);
    EXPECT_EQ(checks.back(), QString::fromUtf8(c.checked));
    EXPECT_EQ(Button(c.button, row)->SelectedItem, QString::fromUtf8(c.choose));
    PanelSubEvent expected = before;
    const QString chosen = QString::fromUtf8(c.choose), button = QString::fromUtf8(c.button);
    (button == "destination" ? expected.Destination
     : button == "channel"   ? expected.Channel
     : button == "p1"        ? expected.Parameter1
                             : expected.Parameter2) = chosen;
    EXPECT_EQ(editor->Panel.SubEvents[row], expected);
    // A dismissed menu leaves the caption.
    ChooseInMenus(QString());
    Click(Button(c.button, row));
    EXPECT_EQ(Button(c.button, row)->SelectedItem, QString::fromUtf8(c.choose));
    // The neighbouring row is untouched, and a panel choice is no change
    // to the sequence.
    EXPECT_EQ(editor->EventTypeButton[row + 1]->SelectedItem, QStringLiteral("None"));
    EXPECT_FALSE(editor->WindowNeedsSaving);
  }
}

TEST_F(MIDIEventSubEventPanelTest, AProgram128ChosenThenATypeChangeKeepsTheValueANoteCanTake) {
  PrefsStore::SetPrefString(QStringLiteral("MIDIPatchStart"), QStringLiteral("1"));
  ChooseType(0, "Program Chg");
  ChooseInMenus(QStringLiteral("Synth A"));
  Click(editor->DestinationButton[0]);
  ChooseInMenus(QStringLiteral("128"));
  Click(editor->Parameter1Button[0]);
  ASSERT_EQ(editor->Parameter1Button[0]->SelectedItem, QStringLiteral("128"));
  ChooseType(0, "Note On");
  EXPECT_EQ(editor->Parameter1Button[0]->SelectedItem, QStringLiteral("127"));
  Click(editor->MIDITestButton[0]);
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Synth A", {0x90, 0x7F, 0x00}}}));
}

// The test button sends what the row shows, through the open output layer.
TEST_F(MIDIEventSubEventPanelTest, TheTestButtonSendsTheRowsMessageAndLeavesTheOutputOpen) {
  PrefsStore::SetPrefString(QStringLiteral("MIDIPatchStart"), QStringLiteral("1"));
  // A new typed row has no destination yet: nothing goes out, nothing opens.
  ChooseType(4, "Note On");
  Click(editor->MIDITestButton[4]);
  EXPECT_TRUE(Delivered().empty());
  EXPECT_FALSE(MidiLink::MidiLinkClientIsInitialized);

  ChooseInMenus(QStringLiteral("Synth B"));
  Click(editor->DestinationButton[4]);
  ChooseInMenus(QStringLiteral("16"));
  Click(editor->ChannelButton[4]);
  ChooseInMenus(QStringLiteral("60"));
  Click(editor->Parameter1Button[4]);
  ChooseInMenus(QStringLiteral("100"));
  Click(editor->Parameter2Button[4]);
  Click(editor->MIDITestButton[4]);
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Synth B", {0x9F, 0x3C, 0x64}}}));
  EXPECT_TRUE(MidiLink::MidiLinkClientIsInitialized);

  ChooseType(4, "Program Chg");  // program 1 as shown: program 0
  Click(editor->MIDITestButton[4]);
  EXPECT_EQ(Delivered(), (std::vector<Sent>{{"Synth B", {0xCF, 0x00}}}));
  EXPECT_TRUE(MidiLink::MidiLinkClientIsInitialized);
  EXPECT_FALSE(editor->WindowNeedsSaving);

  // Back to "None": the row sends nothing.
  ChooseType(4, "None");
  Click(editor->MIDITestButton[4]);
  EXPECT_TRUE(Delivered().empty());
}
