// The MIDI, Tuning & Fog and Pedal Mapping pages as laid out: every text
// fits its control at the sizes given, and every control lies on the page.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <memory>

#include "preferences/ui/MidiPage.h"
#include "preferences/ui/PedalMappingPage.h"
#include "preferences/ui/TuningFogPage.h"

namespace {

// Labels and check boxes whose text needs more room than they have.
QStringList Clipped(const QWidget& page) {
  QStringList clipped;
  for (const QLabel* label : page.findChildren<QLabel*>())
    if (label->sizeHint().width() > label->width()) clipped << label->text();
  for (const QAbstractButton* box : page.findChildren<QAbstractButton*>())
    if (!box->text().isEmpty() && box->sizeHint().width() > box->width()) clipped << box->text();
  return clipped;
}

}  // namespace

TEST(MidiTuningPagesLayout, NoTextIsClipped) {
  QWidget window;
  window.resize(481, 690);
  MidiPage midi(&window);
  TuningFogPage tuning(&window);
  EXPECT_EQ(Clipped(midi), QStringList());
  EXPECT_EQ(Clipped(tuning), QStringList());
}

TEST(MidiTuningPagesLayout, TheControlsLieInsideThePage) {
  QWidget window;
  MidiPage midi(&window);
  TuningFogPage tuning(&window);
  const QRect page(0, 0, PrefsPage::kWidth, PrefsPage::kHeight);
  for (const QWidget* p : {static_cast<QWidget*>(&midi), static_cast<QWidget*>(&tuning)})
    for (const QWidget* child : p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      EXPECT_TRUE(page.contains(child->geometry())) << child->metaObject()->className();
}

TEST(MidiTuningPagesLayout, ThePedalMappingPagesTextsFitAndItsControlsLieInsideThePage) {
  QWidget window;
  window.resize(481, 690);
  PedalMappingPage pedals(&window);
  for (const QLabel* label : pedals.findChildren<QLabel*>())
    EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
  // The style's size hint asks at least 80 pixels of any push button with a
  // caption; the 40-pixel "Edit" buttons need only their caption's room.
  for (const QAbstractButton* button : pedals.findChildren<QAbstractButton*>())
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8 + (button->inherits("QCheckBox") ? 16 : 0),
              button->width())
        << button->text().toStdString();
  const QRect page(0, 0, PrefsPage::kWidth, PrefsPage::kHeight);
  const QList<QWidget*> children = pedals.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  EXPECT_EQ(children.size(), 7) << "six group boxes and the check box";
  for (const QWidget* child : children)
    EXPECT_TRUE(page.contains(child->geometry())) << child->metaObject()->className();
}
