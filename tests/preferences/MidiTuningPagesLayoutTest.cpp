// The MIDI, Tuning & Fog and Pedal Mapping pages as laid out: every text
// fits its control at the sizes given, and the pedal page stands empty.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <memory>

#include "preferences/MidiPage.h"
#include "preferences/PedalMappingPage.h"
#include "preferences/TuningFogPage.h"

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

TEST(MidiTuningPagesLayout, ThePedalMappingPageHoldsNothingYet) {
  QWidget window;
  PedalMappingPage pedals(&window);
  EXPECT_TRUE(pedals.findChildren<QWidget*>().isEmpty());
}
