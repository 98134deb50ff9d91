#pragma once
// The messages the model raises while it works, at any moment and from deep
// inside an operation: a MIDI system that refused the program's client, a
// problem of the song database, a hotkey that could not be sent. The model
// reports them through a notice and shows nothing; these install the window
// layer's messages as the notices.
// The program installs them once at start-up, and so do the test programs of
// the window code, before their first test.
namespace ModelMessages {

void Install();

}  // namespace ModelMessages
