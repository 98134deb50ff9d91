// Every control in every state on one dark panel, as a musician sees them.
// With QUORVANE_GALLERY=<file.png> set, the panel is also written there to
// be looked at.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>

#include "ui/controls/AquaSwitch.h"
#include "ui/controls/ColorPatchButton.h"
#include "platform/PictureRegistry.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/controls/SuperSlider.h"
#include "ui/controls/ToolbarStripButtons.h"

namespace {

enum class State { Normal, Pressed, Disabled, Toggled, ToggledPressed };
// The order matches the heading above the columns; rows for controls without an on state list just
// the first three.
const State kStates[] = {State::Normal, State::Pressed, State::Disabled, State::Toggled, State::ToggledPressed};

// Brings a button into one of the states. Only a UtilityButtonToggle has its value written; for
// other buttons Toggled sets the same things as Normal. Pressed and MouseIn go together, as when
// the mouse is held down over the button.
void Apply(SkinnedButtonBase* b, State s) {
  b->RaiseOpen();
  if (auto* t = qobject_cast<UtilityButtonToggle*>(b))
    t->SetValue(s == State::Toggled || s == State::ToggledPressed);
  b->Pressed = b->MouseIn = (s == State::Pressed || s == State::ToggledPressed);
  b->setEnabled(s != State::Disabled);
}

// Lays controls out row by row: y_ is the top of the current row, and callers pass the x. The
// panel owns what is added, so the plain pointers in controls are good only while the panel lives.
class Gallery {
 public:
  explicit Gallery(QWidget* panel) : panel_(panel) {}
  // The captions do not go into controls, so they are left out of the drawing check at the end.
  void Label(const QString& text) {
    auto* l = new QLabel(text, panel_);
    l->setStyleSheet(QStringLiteral("color: #d0d0d0; font-size: 11px;"));
    l->move(8, y_ + 4);
  }
  template <class W>
  W* Add(W* w, int x) {
    // The move has to follow setParent, which puts the widget at the top left corner of its new
    // parent. Returning the concrete type lets callers go on setting it up.
    w->setParent(panel_);
    w->move(x, y_);
    controls.push_back(w);
    return w;
  }
  void NextRow(int h = 30) { y_ += h; }
  int y() const { return y_; }
  std::vector<QWidget*> controls;

 private:
  QWidget* panel_;
  int y_ = 8;
};

}  // namespace

TEST(ControlsGallery, EveryControlInEveryStateDrawsSomething) {
  QWidget panel;
  // The panel fills itself with the dark window colour, so a saved picture shows the controls on
  // it.
  panel.setAutoFillBackground(true);
  QPalette pal = panel.palette();
  pal.setColor(QPalette::Window, QColor(0x1a, 0x1b, 0x1d));
  panel.setPalette(pal);
  Gallery g(&panel);

  g.Label(QStringLiteral("state:  normal / pressed / disabled / on / on+pressed"));
  g.NextRow(22);
  for (int type = 0; type <= 12; ++type) {
    g.Label(QStringLiteral("UtilityButton %1").arg(type));
    int x = 170;
    for (State s : {State::Normal, State::Pressed, State::Disabled}) {
      auto* b = g.Add(new UtilityButton, x);
      // Type is set before Apply raises Open, so that Open already runs with the final type.
      b->Type = type;
      Apply(b, s);
      x += 50;
    }
    g.NextRow(26);
  }
  for (int type = 0; type <= 10; ++type) {
    g.Label(QStringLiteral("UtilityButtonToggle %1").arg(type));
    int x = 170;
    for (State s : kStates) {
      auto* b = g.Add(new UtilityButtonToggle, x);
      b->Type = type;
      Apply(b, s);
      x += 50;
    }
    g.NextRow(26);
  }
  for (int type = 0; type <= 1; ++type) {
    g.Label(QStringLiteral("ActButton %1").arg(type));
    int x = 170;
    for (State s : {State::Normal, State::Pressed, State::Disabled}) {
      auto* b = g.Add(new ActButton, x);
      b->Type = type;
      Apply(b, s);
      x += 50;
    }
    g.NextRow(26);
  }
  for (int type = 0; type <= 1; ++type) {
    g.Label(QStringLiteral("ActionTextButton %1").arg(type));
    int x = 170;
    for (State s : {State::Normal, State::Pressed, State::Disabled}) {
      auto* b = g.Add(new ActionTextButton, x);
      b->Type = type;
      b->DisplayText = type == 0 ? QStringLiteral("Lucida Grande") : QStringLiteral("24");
      Apply(b, s);
      // Type 0 shows a long text and gets a column of 140; type 1 holds two digits and fits in 50.
      x += type == 0 ? 140 : 50;
    }
    g.NextRow(26);
  }
  {
    g.Label(QStringLiteral("IconButton, ColorPatch"));
    int x = 170;
    for (State s : kStates) {
      auto* b = g.Add(new IconButton, x);
      Apply(b, s);
      QPixmap icon(13, 10);
      icon.fill(QColor(0xff, 0xd0, 0x40));
      b->Icon = icon;
      x += 35;
    }
    int index = 0;
    for (State s : {State::Normal, State::Pressed, State::Disabled}) {
      auto* c = g.Add(new ColorPatchButton, x);
      c->resize(25, 22);
      Apply(c, s);
      // Gives the three patches the indexes 3, 6 and 9, all within 0 to 15, so each shows its own
      // colour. This comes after Apply, so the chosen colour is the one that stays.
      c->SetColorByColorIndexNumber(index += 3);
      x += 35;
    }
    g.NextRow(30);
  }
  {
    g.Label(QStringLiteral("Strip buttons"));
    int x = 170;
    for (State s : {State::Normal, State::Pressed, State::Disabled}) {
      auto* d = g.Add(new DescriptionMenuButton, x);
      d->resize(170, 23);
      d->DescriptionText = QStringLiteral("Destination:");
      d->SelectedItem = QStringLiteral("IAC Driver Bus 1");
      d->HasLeftCap = true;
      Apply(d, s);
      x += 175;
    }
    g.NextRow(26);
    x = 170;
    for (State s : {State::Normal, State::Pressed, State::Disabled}) {
      auto* t = g.Add(new TestIconButton, x);
      t->resize(29, 23);
      t->Icon = Pictures::Get(QStringLiteral("MIDITestImage"));
      t->IconDx = t->IconDy = 1;
      Apply(t, s);
      x += 35;
    }
    for (bool value : {true, false}) {
      auto* r = g.Add(new IconButtonToggle, x);
      r->resize(310, 23);
      r->Icon = Pictures::Get(QStringLiteral("UncheckedIcon"));
      r->ToggledIcon = Pictures::Get(QStringLiteral("CheckedIcon"));
      r->IconDx = -144;
      r->IconDy = 1;
      r->HasText = true;
      r->TextDx = 23;
      r->Text = QStringLiteral("Return to Quorvane when done");
      r->Value = value;
      r->RaiseOpen();
      // The first of the two starts at 170 + 3 * 35 = 275, right after the test buttons, and 170 +
      // 105 puts the second straight below it. The row is advanced inside the loop, so the next
      // block already begins on a free row.
      g.NextRow(26);
      x = 170 + 105;
    }
  }
  {
    g.Label(QStringLiteral("Sliders"));
    int x = 170;
    struct Look {
      bool small, round, background, enabled, pressed;
      int w, h;
    };
    for (const Look& l : {Look{false, true, true, true, false, 125, 24}, Look{false, true, true, true, true, 125, 24},
                          Look{false, true, true, false, false, 125, 24}}) {
      auto* s = g.Add(new SuperSlider, x);
      s->resize(l.w, l.h);
      s->Round = l.round;
      s->small = l.small;
      s->HasBackground = l.background;
      s->BackgroundImage = Pictures::Get(QStringLiteral("HeaderSliderFillImage"));
      s->SetValue(60);
      s->setEnabled(l.enabled);
      // Open comes last here, unlike in Apply, so the slider opens with its size, value and
      // enabled state in place.
      s->RaiseOpen();
      x += 135;
    }
    g.NextRow(30);
    x = 170;
    for (bool enabled : {true, false}) {
      auto* s = g.Add(new SuperSlider, x);
      s->resize(292, 26);
      s->SetValue(30);
      s->setEnabled(enabled);
      s->RaiseOpen();
      x += 300;
    }
    g.NextRow(30);
    x = 170;
    for (bool enabled : {true, false}) {
      auto* s = g.Add(new SuperSlider, x);
      s->resize(60, 18);
      s->small = true;
      s->SetMinimum(-12);
      s->SetMaximum(12);
      // On a track of 42 the value 4 puts the thumb at 16 / 24 * 42 = 28, and 0 puts it in the
      // middle at 21.
      s->SetValue(enabled ? 4 : 0);
      s->setEnabled(enabled);
      s->RaiseOpen();
      x += 70;
    }
    g.NextRow(30);
  }
  {
    g.Label(QStringLiteral("Switches"));
    int x = 170;
    for (int variation : {0, 1})
      for (bool on : {true, false}) {
        auto* s = g.Add(new AquaSwitch, x);
        s->Variation = variation;
        s->RaiseOpen();
        s->SetValue(on);
        x += 45;
      }
    g.NextRow(30);
  }
  {
    g.Label(QStringLiteral("Endings, drag"));
    int x = 170;
    // These pictures are 145 x 145 and are scaled down to 57 x 57 on a white tile. Wrapping them
    // in labels passes them through Add, so the drawing check covers them too.
    for (const char* name : {"PlayArrowSmall", "StopSignIcon", "LoopAndGo", "LoopAndStop", "LoopPartialAndGo",
                             "LoopPartialAndStop"}) {
      auto* l = g.Add(new QLabel, x);
      QPixmap tile(64, 64);
      tile.fill(Qt::white);
      QPainter p(&tile);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawPixmap(QRect(3, 3, 57, 57), Pictures::Get(QString::fromLatin1(name)));
      // The painter has to finish with the tile before the label takes it over.
      p.end();
      l->setPixmap(tile);
      l->resize(64, 64);
      x += 70;
    }
    for (const char* name : {"SongDragImage", "SongDragAddImage"}) {
      auto* l = g.Add(new QLabel, x);
      l->setPixmap(Pictures::Get(QString::fromLatin1(name)));
      l->resize(34, 37);
      x += 45;
    }
    g.NextRow(70);
  }
  // The height is known only after the last row has been laid out.
  panel.resize(900, g.y() + 8);

  // A control that paints nothing gives a transparent grab. More than a tenth of the pixels must
  // have some opacity: for a 60 x 18 slider that means over 108 of 1080. A grab of size zero fails
  // as well, because 0 is not greater than 0.
  for (QWidget* w : g.controls) {
    const QImage shot = w->grab().toImage();
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (qAlpha(shot.pixel(x, y)) > 0) ++ink;
    EXPECT_GT(ink, shot.width() * shot.height() / 10) << w->metaObject()->className();
  }
  // Asked after the grabs, so that pictures looked up while drawing can count too.
  EXPECT_TRUE(Pictures::MissingNames().isEmpty()) << Pictures::MissingNames().join(", ").toStdString();

  // Without the variable the result is empty and nothing is written, so a normal run leaves no
  // file behind.
  const QByteArray out = qgetenv("QUORVANE_GALLERY");
  if (!out.isEmpty()) panel.grab().save(QString::fromLocal8Bit(out));
}
