/*
 * The constructor leaves placing the page to the InfoPage base.
 */
#include "songinfo/InfoMidiPage.h"

InfoMidiPage::InfoMidiPage(InfoWindow* window, QWidget* content) : InfoPage(window, content) {}

void InfoMidiPage::SaveMIDISettings() {}
