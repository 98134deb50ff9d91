/*
 * Builds the small slider pop-ups and passes each change of value to the main window. The base
 * class owns the slider, the hiding and the mouse handling; the two derived classes add only a
 * range and the method that receives the value.
 */
#include "engine/ui/SongVolumePopups.h"

#include <QEvent>
#include <QMouseEvent>
#include <QSlider>

#include "app/GlobalState.h"
#include "ui/mainwindow/RunWindow.h"

SongSettingPopupWindow::SongSettingPopupWindow(int minimum, int maximum, QWidget* parent)
    : QWidget(parent, Qt::Popup) {
  setWindowTitle(QStringLiteral("Untitled"));
  setMinimumSize(32, 64);
  setMaximumSize(32000, 32000);
  resize(45, 152);
  Slider1 = new QSlider(Qt::Vertical, this);
  Slider1->setGeometry(16, 7, 19, 138);
  Slider1->setRange(minimum, maximum);
  // Set before the signal is connected, so building the pop-up applies nothing to a song.
  Slider1->setValue(0);
  Slider1->setSingleStep(1);
  Slider1->setPageStep(20);
  Slider1->setTracking(true);
  Slider1->setTickPosition(QSlider::NoTicks);
  // Qt reports code changes as well as the user's, as the handler expects.
  connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1_ValueChanged(); });
}

void SongSettingPopupWindow::Event_Deactivate() { setVisible(false); }

bool SongSettingPopupWindow::Event_MouseDown(int, int) { return true; }

bool SongSettingPopupWindow::event(QEvent* e) {
  // Only a visible pop-up is hidden, and the event still goes on to QWidget.
  if (e->type() == QEvent::WindowDeactivate && isVisible()) Event_Deactivate();
  return QWidget::event(e);
}

void SongSettingPopupWindow::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  // A press outside goes on to the pop-up's own handling, which closes it.
  if (rect().contains(at) && Event_MouseDown(at.x(), at.y())) {
    e->accept();
    return;
  }
  QWidget::mousePressEvent(e);
}

VolumeSliderPopupWindow::VolumeSliderPopupWindow(QWidget* parent) : SongSettingPopupWindow(0, 100, parent) {}

void VolumeSliderPopupWindow::Slider1_ValueChanged() {
  // Without a main window the change is dropped. The value goes over as the slider holds it, 20
  // for a volume of 80, with no conversion here.
  if (RunWindow* w = GlobalMethods::PlayListEditor) w->ApplySongVolume(Slider1->value());
}

TunerSliderPopupWindow::TunerSliderPopupWindow(QWidget* parent) : SongSettingPopupWindow(-20, 20, parent) {}

void TunerSliderPopupWindow::Slider1_ValueChanged() {
  if (RunWindow* w = GlobalMethods::PlayListEditor) w->ApplySongTuning(Slider1->value());
}
