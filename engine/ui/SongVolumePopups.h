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

  // Runs for every change of the slider's value, by the user or by code.
  virtual void Slider1_ValueChanged() {}
  // The pop-up lost activation: it hides until its button shows it again.
  void Event_Deactivate();
  // A press on the background beside the slider is taken and does nothing.
  bool Event_MouseDown(int x, int y);

 protected:
  bool event(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
};

class VolumeSliderPopupWindow : public SongSettingPopupWindow {
  Q_OBJECT
 public:
  explicit VolumeSliderPopupWindow(QWidget* parent = nullptr);
  void Slider1_ValueChanged() override;
};

class TunerSliderPopupWindow : public SongSettingPopupWindow {
  Q_OBJECT
 public:
  explicit TunerSliderPopupWindow(QWidget* parent = nullptr);
  void Slider1_ValueChanged() override;
};
