#pragma once
// Hidden index of the song buttons of the button view.
#include "platform/widgets/ListBox.h"

class ButtonViewDir : public platform::ListBox {
  Q_OBJECT
 public:
  explicit ButtonViewDir(QWidget* parent = nullptr, int columns = 4) : platform::ListBox(parent, columns) {}
};
