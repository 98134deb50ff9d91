/*
 * Builds the toolbar's controls from the layout table in the rules and keeps them and the text
 * field in step in both directions. A click runs a handler that passes the change to the field.
 * The field's signals come back the other way: State reads the buttons, a rules function computes
 * the next state, and ApplyState writes only what differs, raising no Action. RaiseOpen has to run
 * after construction to fill in the colour, font and size from the preferences. The buttons
 * themselves are the store of the current style, apart from the colour, which is kept in
 * ButtonColor.
 */
#include "lyrics/ui/LyricStyleToolbar.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>

#include "lyrics/ui/LyricEditorField.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/EventGuard.h"
#include "platform/PictureRegistry.h"
#include "platform/ui/Dialogs.h"
#include "preferences/FontColorPrefsRules.h"
#include "ui/controls/SkinnedButtons.h"

namespace Rules = LyricStyleToolbarRules;

namespace {

// A toolbar filler: the strip's background stretched over it, the right
// cap 2 pixels left of its right edge, the left cap at its left edge (drawn
// before the right cap where `leftCapFirst`).
void PaintFiller(QPainter& g, const QWidget& canvas, bool leftCapFirst) {
  const QPixmap& background = Pictures::Get(QStringLiteral("ToolbarBackgroundImage"));
  const QPixmap& left = Pictures::Get(QStringLiteral("ToolbarCapLeftImage"));
  const QPixmap& right = Pictures::Get(QStringLiteral("ToolbarCapRightImage"));
  // The source is the leftmost pixel column of the background at its full height, stretched
  // sideways, so a filler can be any width.
  g.drawPixmap(QRect(0, 0, canvas.width(), canvas.height()), background,
               QRect(0, 0, std::max(1, std::min(1, background.width())), background.height()));
  if (leftCapFirst) g.drawPixmap(0, 0, left);
  g.drawPixmap(canvas.width() - 2, 0, right);
  // The order shows only where the caps overlap on a narrow filler: the one drawn last lies on
  // top.
  if (!leftCapFirst) g.drawPixmap(0, 0, left);
}

}  // namespace

// The field is held by reference and must stay alive as long as the toolbar uses it. The controls
// are children of the toolbar, which deletes them.
LyricStyleToolbar::LyricStyleToolbar(LyricEditorField& field, QWidget* parent) : QWidget(parent), field_(field) {
  setObjectName(QStringLiteral("LyricStyleToolbar"));
  const Rules::ToolbarControl& last = Rules::Control("MIDIEdiorToolbarFiller1112");
  // Table positions are window coordinates, so kLeft is taken off each: a control at window x 196
  // sits at x 0 here. The toolbar ends where the last filler ends.
  resize(last.left + last.width - kLeft, Rules::kToolbarHeight);

  const auto place = [this](QWidget* w, const char* name) {
    const Rules::ToolbarControl& c = Rules::Control(name);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(c.left - kLeft, 0, c.width, Rules::kToolbarHeight);
    // The first character is read without a null check, so each table entry needs a help string;
    // an empty one sets no tool tip.
    if (*c.help) w->setToolTip(QString::fromUtf8(c.help));
  };
  const auto toggle = [&](const char* name, void (LyricStyleToolbar::*action)()) {
    auto* b = new UtilityButtonToggle(this);
    b->Type = Rules::Control(name).type;
    place(b, name);
    b->Action = [this, action] { (this->*action)(); };
    return b;
  };
  const auto filler = [&](const char* name, bool leftCapFirst) {
    auto* f = new platform::Canvas(this);
    place(f, name);
    f->Paint = [f, leftCapFirst](QPainter& g) { PaintFiller(g, *f, leftCapFirst); };
    return f;
  };

  BoldButton = toggle("BoldButton", &LyricStyleToolbar::BoldButton_Action);
  ItalicButton = toggle("ItalicButton", &LyricStyleToolbar::ItalicButton_Action);
  UnderlineButton = toggle("UnderlineButton", &LyricStyleToolbar::UnderlineButton_Action);
  TextColorButton = new IconButton(this);
  place(TextColorButton, "TextColorButton");
  TextColorButton->Action = [this] { TextColorButton_Action(); };
  TextColorButton->Open = [this] { TextColorButton_Open(); };
  MIDIEdiorToolbarFiller111 = filler("MIDIEdiorToolbarFiller111", false);
  AlignLeftButton = toggle("AlignLeftButton", &LyricStyleToolbar::AlignLeftButton_Action);
  AlignCenterButton = toggle("AlignCenterButton", &LyricStyleToolbar::AlignCenterButton_Action);
  AlignRightButton = toggle("AlignRightButton", &LyricStyleToolbar::AlignRightButton_Action);
  AlignCenterButton->SetValue(true);
  MIDIEdiorToolbarFiller1111 = filler("MIDIEdiorToolbarFiller1111", false);
  FontMenuButton = new ActionTextButton(this);
  FontMenuButton->Type = Rules::Control("FontMenuButton").type;
  place(FontMenuButton, "FontMenuButton");
  FontMenuButton->Action = [this] { FontMenuButton_Action(); };
  FontMenuButton->Open = [this] { FontMenuButton_Open(); };
  FontSizeButton = new ActionTextButton(this);
  FontSizeButton->Type = Rules::Control("FontSizeButton").type;
  place(FontSizeButton, "FontSizeButton");
  FontSizeButton->Action = [this] { FontSizeButton_Action(); };
  FontSizeButton->Open = [this] { FontSizeButton_Open(); };
  LockButton = toggle("LockButton", &LyricStyleToolbar::LockButton_Action);
  ClearLyricsButton = new UtilityButton(this);
  ClearLyricsButton->Type = Rules::Control("ClearLyricsButton").type;
  place(ClearLyricsButton, "ClearLyricsButton");
  ClearLyricsButton->Action = [this] { ClearLyricsButton_Action(); };
  SliceButton = new UtilityButton(this);
  SliceButton->Type = Rules::Control("SliceButton").type;
  place(SliceButton, "SliceButton");
  SliceButton->Action = [this] { SliceButton_Action(); };
  SliceButton->setEnabled(false);
  MIDIEdiorToolbarFiller1112 = filler("MIDIEdiorToolbarFiller1112", true);

  // The field's events that the toolbar follows.
  connect(&field_, &QTextEdit::selectionChanged, this, [this] { MakeButtonsMatchCurrentStyle(); });
  // One click or caret move can raise several of these signals. Repeats cost little, because an
  // unchanged state is not applied and the text is not scanned again.
  connect(&field_, &QTextEdit::cursorPositionChanged, this, [this] { MakeButtonsMatchCurrentStyle(); });
  connect(&field_, &LyricEditorField::MouseWentUp, this, [this] { MakeButtonsMatchCurrentStyle(); });
  connect(&field_, &QTextEdit::textChanged, this, [this] { UpdateButtonsOnTextChange(); });
}

void LyricStyleToolbar::RaiseOpen() {
  if (opened_) return;
  opened_ = true;
  // Each canvas found here must carry a name from the layout table, as place gives it, because its
  // rectangle is looked up by object name.
  for (platform::Canvas* c : findChildren<platform::Canvas*>(Qt::FindDirectChildrenOnly)) {
    c->RaiseOpen();
    // A button sizes itself to its picture when it opens; the layout's
    // rectangle holds.
    const Rules::ToolbarControl& control = Rules::Control(c->objectName().toLatin1().constData());
    c->setGeometry(control.left - kLeft, 0, control.width, Rules::kToolbarHeight);
  }
  // The widening filler reaches the toolbar's right edge.
  MIDIEdiorToolbarFiller1112->resize(std::max(0, width() - MIDIEdiorToolbarFiller1112->x()), height());
}

void LyricStyleToolbar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The filler is created last in the constructor, so a resize before that must skip it. With the
  // toolbar 900 wide and the filler at x 860 it becomes 40 wide; a toolbar that ends left of the
  // filler gives 0, not a negative width.
  if (MIDIEdiorToolbarFiller1112)
    MIDIEdiorToolbarFiller1112->resize(std::max(0, width() - MIDIEdiorToolbarFiller1112->x()), height());
}

bool LyricStyleToolbar::Locked() const { return LockButton->Value(); }

// The followers compare two of these states to decide whether to apply anything, so whatever the
// rules may change has to be read here and written in ApplyState.
Rules::ToolbarState LyricStyleToolbar::State() const {
  Rules::ToolbarState s;
  s.bold = BoldButton->Value();
  s.italic = ItalicButton->Value();
  s.underline = UnderlineButton->Value();
  s.alignLeft = AlignLeftButton->Value();
  s.alignCenter = AlignCenterButton->Value();
  s.alignRight = AlignRightButton->Value();
  s.fontCaption = FontMenuButton->DisplayText;
  s.sizeCaption = FontSizeButton->DisplayText;
  s.buttonColor = ButtonColor;
  s.clearEnabled = ClearLyricsButton->isEnabled();
  s.sliceEnabled = SliceButton->isEnabled();
  return s;
}

void LyricStyleToolbar::ApplyState(const Rules::ToolbarState& s) {
  // Silent writes: no Action is raised. Only a control that now shows
  // something else is drawn again (with what lies under its edges: the
  // bold button's left edge is under the editor's time readout).
  const auto toggle = [](UtilityButtonToggle* b, bool value) {
    if (b->Value() == value) return;
    b->SetValue(value);
    b->update();
  };
  toggle(BoldButton, s.bold);
  toggle(ItalicButton, s.italic);
  toggle(UnderlineButton, s.underline);
  toggle(AlignLeftButton, s.alignLeft);
  toggle(AlignCenterButton, s.alignCenter);
  toggle(AlignRightButton, s.alignRight);
  const auto caption = [](ActionTextButton* b, const QString& text) {
    if (b->DisplayText == text) return;
    b->DisplayText = text;
    b->update();
  };
  caption(FontMenuButton, s.fontCaption);
  caption(FontSizeButton, s.sizeCaption);
  // SetColor redraws the swatch picture, so it runs only for a different colour.
  if (s.buttonColor != ButtonColor) SetColor(s.buttonColor);
  if (!held_) {
    // A button draws itself again when it is enabled or disabled.
    ClearLyricsButton->setEnabled(s.clearEnabled);
    // While held_ is set both enabled values are dropped, not remembered for later.
    SliceButton->setEnabled(s.sliceEnabled);
  }
}

void LyricStyleToolbar::RepaintButtons() {
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->update();
}

void LyricStyleToolbar::MakeButtonsMatchCurrentStyle() {
  const Rules::ToolbarState now = State();
  // The rules function of the same name makes the decision; this method only gathers its input and
  // applies the answer.
  const Rules::ToolbarState next =
      Rules::MakeButtonsMatchCurrentStyle(now, WindowIsOpened, ContainsText(), field_.CurrentStyle());
  if (next != now) ApplyState(next);
}

void LyricStyleToolbar::UpdateButtonsOnTextChange() {
  const Rules::ToolbarState now = State();
  const Rules::ToolbarState next = Rules::UpdateButtonsOnTextChange(now, ContainsText());
  if (next != now) ApplyState(next);
}

bool LyricStyleToolbar::ContainsText() {
  QTextDocument* document = field_.document();
  if (!document) return false;
  // watched_ is a QPointer and turns null when its document is deleted, so a new document at the
  // same address is not taken for the old one.
  if (document != watched_) {
    // The field's own document, or one it was given since: each change of
    // its text counts, also one made while the field is quiet (the
    // document tells of it before the field's textChanged).
    QObject::disconnect(watching_);
    watched_ = document;
    watching_ = connect(document, &QTextDocument::contentsChange, this, [this] { containsText_.reset(); });
    containsText_.reset();
  }
  // A typed letter clears the cached answer, and the caret, selection and text events that follow
  // share one scan, so textScans_ grows by 1 and not by the number of events.
  if (!containsText_) {
    containsText_ = Rules::DocumentContainsText(*document);
    ++textScans_;
  }
  return *containsText_;
}

void LyricStyleToolbar::ClearLyricsDisplay() {
  // State is read before the call, so the style for the next text comes from the buttons as they
  // were before the field was emptied, whatever signals the emptying sends.
  field_.ClearForNextText(Rules::StyleAfterClear(State()));
  ClearLyricsButton->setEnabled(false);
  SliceButton->setEnabled(false);
  RepaintButtons();
}

void LyricStyleToolbar::SetButtonsEnabled(bool enabled) {
  // Set before the buttons change, so that ApplyState already leaves Clear and Slice alone.
  // Enabling turns on each skinned button, not just those that were on before the hold.
  held_ = !enabled;
  for (SkinnedButtonBase* b : findChildren<SkinnedButtonBase*>(Qt::FindDirectChildrenOnly)) b->setEnabled(enabled);
}

// --- the swatch ---------------------------------------------------------------------

void LyricStyleToolbar::SetColor(const QColor& c) {
  // Changes only the button; the text gets the colour through the field's ChangeTextColor, which
  // the click handler calls separately.
  ButtonColor = c;
  DisplayColorRect();
}

void LyricStyleToolbar::CheckScrap() {
  const QSize size = Rules::SwatchSize(TextColorButton->size());
  if (Scrap.isNull() || Scrap.size() != size) Scrap = QImage(size, QImage::Format_ARGB32);
  // A new QImage has undefined pixels and a kept one still holds the last swatch, so both are
  // cleared before drawing.
  Scrap.fill(Qt::transparent);
}

void LyricStyleToolbar::DisplayColorRect() {
  CheckScrap();
  // An empty swatch size gives a null image, which cannot be painted on; the button then keeps its
  // icon.
  if (Scrap.isNull()) return;
  {
    // The inner block ends the painter before the image is turned into a pixmap. Rectangles are
    // filled in list order, later ones over earlier ones.
    QPainter g(&Scrap);
    for (const Rules::SwatchRect& r : Rules::SwatchRects(Scrap.size(), ButtonColor)) g.fillRect(r.rect, r.color);
  }
  TextColorButton->Icon = QPixmap::fromImage(Scrap);
  TextColorButton->update();
}

// --- the controls' handlers -------------------------------------------------------

void LyricStyleToolbar::BoldButton_Action() { field_.ChangeBoldStyle(); }
// Unlike the alignment handlers, the style toggles set no button value here; they only pass the
// click on to the field.
void LyricStyleToolbar::ItalicButton_Action() { field_.ChangeItalicStyle(); }
void LyricStyleToolbar::UnderlineButton_Action() { field_.ChangeUnderlineStyle(); }

// Leaves exactly one of the three down, also when the clicked button was down already. The
// argument must be one of these three buttons.
void LyricStyleToolbar::SetAlignment(UtilityButtonToggle* down) {
  for (UtilityButtonToggle* b : {AlignLeftButton, AlignCenterButton, AlignRightButton}) {
    b->SetValue(b == down);
    b->update();
  }
}

void LyricStyleToolbar::AlignLeftButton_Action() {
  // The buttons are set first, so State already holds the new alignment if the field's change
  // raises signals.
  SetAlignment(AlignLeftButton);
  field_.ChangeLeftAlignment();
}

void LyricStyleToolbar::AlignCenterButton_Action() {
  SetAlignment(AlignCenterButton);
  field_.ChangeCenterAlignment();
}

void LyricStyleToolbar::AlignRightButton_Action() {
  SetAlignment(AlignRightButton);
  field_.ChangeRightAlignment();
}

void LyricStyleToolbar::TextColorButton_Open() { SetColor(Rules::ReadLyricTextPrefs().text); }

void LyricStyleToolbar::TextColorButton_Action() {
  TextColorButton->SetValue(true);
  // Drawn at once with repaint, because the colour dialog opens before control returns to the
  // event loop, where a plain update would be handled.
  TextColorButton->repaint();
  const std::optional<QColor> picked = platform::Dialogs::SelectColor(ButtonColor, QString());
  // The rule must refuse an empty pick, since the value is dereferenced right after. It is also
  // told whether the selection has mixed colours, as the button's one colour cannot stand for all
  // of them.
  if (Rules::PickedColorApplies(picked, ButtonColor, field_.SelectionColorMixed())) {
    SetColor(*picked);
    field_.ChangeTextColor(*picked);
  }
  TextColorButton->SetValue(false);
  TextColorButton->update();
}

void LyricStyleToolbar::FontMenuButton_Open() { FontMenuButton->DisplayText = Rules::ReadLyricTextPrefs().font; }

void LyricStyleToolbar::FontMenuButton_Action() {
  QMenu menu;
  const QStringList fonts = FontColorPrefsRules::InstalledFonts();
  // Holds one flag per font in the same order, since the loop reads it by the font's index.
  const std::vector<bool> checks = Rules::FontMenuChecks(fonts, FontMenuButton->DisplayText);
  for (int i = 0; i < fonts.size(); ++i) {
    QAction* item = menu.addAction(fonts[i]);
    item->setCheckable(true);
    item->setChecked(checks[size_t(i)]);
  }
  QAction* chosen = platform::ContextualMenu::Exec(menu, QCursor::pos());
  // Null when the menu closes without a choice; caption and text then stay as they were.
  if (!chosen) return;
  FontMenuButton->DisplayText = chosen->text();
  FontMenuButton->update();
  field_.ChangeFont(chosen->text());
}

void LyricStyleToolbar::FontSizeButton_Open() {
  // The dictionary is created first because SizeCaption needs it to turn the stored index text
  // into a caption.
  FontSizeDictionary = Rules::CreateFontSizeDictionary();
  FontSizeButton->DisplayText = Rules::SizeCaption(FontSizeDictionary, Rules::ReadLyricTextPrefs().sizeIndexText);
}

void LyricStyleToolbar::FontSizeButton_Action() {
  QMenu menu;
  const QStringList entries = Rules::SizeMenuEntries();
  const int checked = Rules::CheckedSizeEntry(FontSizeButton->DisplayText);
  for (int i = 0; i < entries.size(); ++i) {
    QAction* item = menu.addAction(entries[i]);
    item->setCheckable(true);
    // An index outside the list leaves all entries unchecked.
    item->setChecked(i == checked);
  }
  QAction* chosen = platform::ContextualMenu::Exec(menu, QCursor::pos());
  if (!chosen) return;
  FontSizeButton->DisplayText = chosen->text();
  FontSizeButton->update();
  // The entry's text is the size itself: "24" becomes 24. Entries must stay plain numbers, as
  // toInt gives 0 for other text.
  field_.ChangeSize(chosen->text().toInt());
}

void LyricStyleToolbar::LockButton_Action() {
  LockButton->SetHelpTag(Rules::LockHelpText(LockButton->Value()));
  // An empty std::function throws when called, so the hook is tested first. It gets the value the
  // button has after the click.
  if (LockChanged) platform::GuardedCall([&] { LockChanged(LockButton->Value()); });
}

void LyricStyleToolbar::ClearLyricsButton_Action() { ClearLyricsDisplay(); }

void LyricStyleToolbar::SliceButton_Action() {
  // The lock goes down first: selecting the new row must leave the rest of
  // the text in the field.
  const bool wasDown = LockButton->Value();
  if (!wasDown) {
    // Drawn down at once; a lock already down is not drawn again.
    LockButton->SetValue(true);
    LockButton->repaint();
  }
  LockButton->SetHelpTag(Rules::SliceLockHelpText());
  // Setting the lock's value raises no Action, so the window is told here, and only if the lock
  // was up before. This comes ahead of Slice, so the window knows of the lock before a row is
  // made. Nothing here lifts the lock afterwards.
  if (!wasDown && LockChanged) platform::GuardedCall([&] { LockChanged(true); });
  if (Slice) platform::GuardedCall(Slice);
}
