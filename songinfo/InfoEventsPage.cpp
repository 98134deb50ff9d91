/*
 * Hands window and content to InfoPage, which sizes the page.
 */
#include "songinfo/InfoEventsPage.h"

InfoEventsPage::InfoEventsPage(InfoWindow* window, QWidget* content) : InfoPage(window, content) {}
