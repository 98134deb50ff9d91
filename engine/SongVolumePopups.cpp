/*
 * Builds a fixed-size pop-up with one vertical slider; the volume and tuning windows differ only
 * in the range they pass.
 */
#include "engine/SongVolumePopups.h"

#include <QSlider>

SongSettingPopupWindow::SongSettingPopupWindow(int minimum, int maximum, QWidget* parent)
    : QWidget(parent, Qt::Popup) {
  resize(51, 152);
  Slider1 = new QSlider(Qt::Vertical, this);
  Slider1->setGeometry(16, 7, 19, 138);
  Slider1->setRange(minimum, maximum);
  Slider1->setSingleStep(1);
  Slider1->setPageStep(20);
  Slider1->setTracking(true);
  // With tracking on, this fires during a drag too; the virtual call reaches a subclass's
  // override.
  connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1_ValueChanged(); });
}

VolumeSliderPopupWindow::VolumeSliderPopupWindow(QWidget* parent) : SongSettingPopupWindow(0, 100, parent) {}

TunerSliderPopupWindow::TunerSliderPopupWindow(QWidget* parent) : SongSettingPopupWindow(-20, 20, parent) {}
