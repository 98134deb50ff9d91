#pragma once
// The pop-up windows of the per-song volume and tuning, each with one
// vertical slider. The slider holds its value inverted: 100 minus the volume,
// the tuning offset negated.
#include <QWidget>

class QSlider;

class SongSettingPopupWindow : public QWidget {
  Q_OBJECT
 public:
  SongSettingPopupWindow(int minimum, int maximum, QWidget* parent);
  QSlider* Slider1 = nullptr;

 protected:
  // What a change of the slider does to the song's row and the players (cue
  // output): the engine builds it.
  virtual void Slider1_ValueChanged() {}
};

class VolumeSliderPopupWindow : public SongSettingPopupWindow {
  Q_OBJECT
 public:
  explicit VolumeSliderPopupWindow(QWidget* parent = nullptr);
};

class TunerSliderPopupWindow : public SongSettingPopupWindow {
  Q_OBJECT
 public:
  explicit TunerSliderPopupWindow(QWidget* parent = nullptr);
};
