/*
 * Construction rests on InfoPage, which fits the page to the content.
 */
#include "songinfo/InfoLyricsPage.h"

InfoLyricsPage::InfoLyricsPage(InfoWindow* window, QWidget* content) : InfoPage(window, content) {}

void InfoLyricsPage::RedrawSample() {}
