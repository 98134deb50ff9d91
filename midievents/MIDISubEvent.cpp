#include "midievents/MIDISubEvent.h"

#include "app/PrefsStore.h"
#include "platform/NumberText.h"

namespace {

const QStringList& Captions() {
  static const QStringList captions{QStringLiteral("None"), QStringLiteral("Program Chg"),
                                    QStringLiteral("Control Msg"), QStringLiteral("Note On"),
                                    QStringLiteral("Note Off")};
  return captions;
}

// Plain decimal text of a number read from a field, moved by `delta`; the
// sum is formed wide so that the largest int32 cannot overflow.
QString Shifted(const QString& text, int delta) {
  return QString::number(static_cast<qint64>(platform::ValInt(text)) + delta);
}

}  // namespace

QString MIDISubEventTypeCaption(int type) {
  return type >= 0 && type < Captions().size() ? Captions()[type] : QString();
}

int MIDISubEventTypeOfCaption(const QString& caption) { return static_cast<int>(Captions().indexOf(caption)); }

QString NoDestinationSelected() { return QStringLiteral("None Selected"); }

MIDISubEvent MIDISubEvent::FromFields(const QStringList& fields) {
  const auto at = [&](int i) { return i < fields.size() ? fields[i] : QString(); };
  return MIDISubEvent{at(0), at(1), at(2), at(3), at(4)};
}

QStringList MIDISubEvent::Fields() const { return {Type, Destination, Channel, Parameter1, Parameter2}; }

bool ProgramNumbersShownFromOne() {
  return platform::Val(PrefsStore::GetPrefString(QStringLiteral("MIDIPatchStart"), QStringLiteral("1"))) != 0;
}

MIDISubEvent StoredSubEvent(const PanelSubEvent& shown, bool programsFromOne) {
  MIDISubEvent stored;
  const int type = MIDISubEventTypeOfCaption(shown.Type);
  stored.Type = QString::number(type < 0 ? 0 : type);
  stored.Destination = shown.Destination;
  stored.Channel = Shifted(shown.Channel, -1);
  stored.Parameter1 = type == int(MIDISubEventType::ProgramChange) && programsFromOne ? Shifted(shown.Parameter1, -1)
                                                                                      : shown.Parameter1;
  stored.Parameter2 = shown.Parameter2;
  return stored;
}

void ApplyStoredSubEvent(PanelSubEvent& panel, const MIDISubEvent& stored, bool programsFromOne) {
  const qint32 type = platform::ValInt(stored.Type);
  const bool known = type >= 0 && type <= 4;
  if (known) panel.Type = MIDISubEventTypeCaption(type);
  panel.Destination = stored.Destination.isEmpty() ? NoDestinationSelected() : stored.Destination;
  panel.Channel = Shifted(stored.Channel, 1);
  // Decided by what the type button shows now: a type outside 0-4 keeps the
  // caption it had, and with it the program-number shift.
  panel.Parameter1 = panel.Type == MIDISubEventTypeCaption(int(MIDISubEventType::ProgramChange)) && programsFromOne
                         ? Shifted(stored.Parameter1, 1)
                         : stored.Parameter1;
  panel.Parameter2 = stored.Parameter2;
  if (!known) return;

  const auto t = static_cast<MIDISubEventType>(type);
  if (t == MIDISubEventType::None) {
    // The destination name stays, so a later save writes it back.
    panel.Channel = QStringLiteral("1");
    panel.Parameter1 = QStringLiteral("0");
    panel.Parameter2 = QStringLiteral("0");
    panel.DestinationEnabled = panel.ChannelEnabled = panel.Parameter1Enabled = panel.Parameter2Enabled =
        panel.TestEnabled = false;
    return;
  }
  panel.DestinationEnabled = panel.ChannelEnabled = panel.Parameter1Enabled = panel.TestEnabled = true;
  // Program changes and note offs carry no second value.
  const bool secondValue = t == MIDISubEventType::ControlChange || t == MIDISubEventType::NoteOn;
  panel.Parameter2Enabled = secondValue;
  if (!secondValue) panel.Parameter2 = QStringLiteral("0");
}
