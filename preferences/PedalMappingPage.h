#pragma once
// The Pedal Mapping page of the preferences window. Its controls come with
// the foot controller; until then the page stands empty.
#include "preferences/PrefsPage.h"

class PedalMappingPage : public PrefsPage {
 public:
  static constexpr int kPageValue = 5;

  explicit PedalMappingPage(QWidget* parent = nullptr);
};
