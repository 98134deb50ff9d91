#pragma once
// The instrument-removal window of the MIDI menu, shown modally.
#include <QDialog>

class RemoveInstrument : public QDialog {
 public:
  explicit RemoveInstrument(QWidget* parent = nullptr);
};
