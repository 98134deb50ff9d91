#pragma once
// What the pop-up buttons of one sub-event row of the editor's panel offer,
// what a choice sets, and the row's test send. The window only pops the
// menus up and shows the row.
#include <QString>
#include <QStringList>

#include "midievents/MIDISubEvent.h"

// The four value buttons of a row (the type button has its own rules).
enum class SubEventChooser { Destination, Channel, Parameter1, Parameter2 };

// The destinations a sub-event can go to, for the destination menu: every
// key of GlobalMethods::DestinationDictionary once, in the order of the
// output layer's destination list.
QStringList SubEventDestinationChoices();

// The items of a value button's menu for the row, in menu order:
//   destination  the destination choices given
//   channel      "1" to "16"
//   parameter 1  "1" to "128" for a program change while programs count
//                from 1, else "0" to "127"
//   parameter 2  "0" to "127"
QStringList SubEventChoices(SubEventChooser chooser, const PanelSubEvent& row, bool programsFromOne,
                            const QStringList& destinations);

// The chosen menu item becomes the button's caption; nothing else changes.
void ChooseSubEventValue(PanelSubEvent& row, SubEventChooser chooser, const QString& chosen);

// Puts the row into the state of a type caption: "None" (or a text that is
// no type) brings back the initial choices; the others enable the row. A
// program change starts at program 1 while programs count from 1; program
// changes and note offs show "0" as their disabled second value. The values
// kept are brought into the new type's range (channel 1-16, data 0-127,
// programs 1-128 while they count from 1), so that no test send or saved
// event carries a value MIDI cannot.
void ApplySubEventType(PanelSubEvent& row, const QString& typeCaption, bool programsFromOne);

// The test send of a row: its sub-event goes through the open MIDI output
// layer as a cue row's does (the layer's client is made when there is none,
// and stays open). Nothing is sent for "None" or a destination that is not
// in GlobalMethods::DestinationDictionary.
void SendPanelSubEvent(const PanelSubEvent& row, bool programsFromOne);
