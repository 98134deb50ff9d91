/*
 * Builds the page as a plain PrefsPage, adding no controls.
 */
#include "preferences/PedalMappingPage.h"

PedalMappingPage::PedalMappingPage(QWidget* parent) : PrefsPage(parent) {}
