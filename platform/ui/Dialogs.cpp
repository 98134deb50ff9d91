#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/widgets/Canvas.h"
#include "platform/EventGuard.h"
#include "platform/FolderItem.h"
#include "platform/ModuleState.h"

namespace platform {

namespace {
// The window the user was working in, other than `self`.
QWidget* FrontWindow(const QWidget* self);
}  // namespace

namespace Dialogs {

namespace {

struct State {
  std::shared_ptr<Responder> responder;
  std::function<QStringList(const QString&)> filterTranslator;
  QPixmap warningPicture;
  std::function<void()> alertSound;
};

State& TheState() {
  static State state;
  return state;
}

// No responder, translator, picture or sound: the real dialogs and the beep.
platform::ModuleReset reset("platform.Dialogs", [] { TheState() = State(); });

QPoint PositionIn(const QWidget& window, const QWidget& child) { return child.mapTo(&window, QPoint(0, 0)); }

QPushButton* FindButton(QDialog& window, const QString& caption) {
  for (QPushButton* b : window.findChildren<QPushButton*>()) {
    if (b->isVisibleTo(&window) && b->text() == caption) return b;
  }
  return nullptr;
}

QStringList NameFilters(const QString& typeNames) {
  QStringList filters;
  const auto& translate = TheState().filterTranslator;
  if (translate && !typeNames.isEmpty()) filters = translate(typeNames);
  if (filters.isEmpty()) filters << QStringLiteral("All files (*)");
  return filters;
}

FileRequest MakeFileRequest(FileRequest::Kind kind, const QString& startFolder, const QString& filter,
                            const QString& title) {
  FileRequest request;
  request.kind = kind;
  request.startFolder = startFolder;
  request.filter = filter;
  request.title = title;
  return request;
}

// The top-left corner that centres a frame of `size` over `over`, the whole
// frame kept within `area` (its top-left corner last, so that on a screen
// too small for it the title bar stays in sight).
QPoint CentredOver(const QSize& size, const QRect& over, const QRect& area) {
  QRect r(QPoint(0, 0), size);
  r.moveCenter(over.center());
  QPoint to = r.topLeft();
  to.setX(std::max(area.left(), std::min(to.x(), area.right() + 1 - size.width())));
  to.setY(std::max(area.top(), std::min(to.y(), area.bottom() + 1 - size.height())));
  return to;
}

// Places a file dialog as the program's alerts are placed: centred over the
// window that asked (left to itself, the window manager puts it in the
// screen's top-left corner, away from where the user looks), whole on the
// screen.
class CentreOverAsker : public QObject {
 public:
  CentreOverAsker(QDialog& dialog, QWidget* asker) : QObject(&dialog), dialog_(dialog), asker_(asker) {
    dialog.installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &dialog_ && event->type() == QEvent::Show && !event->spontaneous()) {
      QScreen* screen = asker_ ? asker_->screen() : QGuiApplication::primaryScreen();
      if (screen) {
        const QRect over = asker_ ? asker_->frameGeometry() : screen->availableGeometry();
        // Before the window manager has framed it, the frame is the window.
        dialog_.move(CentredOver(dialog_.frameGeometry().size(), over, screen->availableGeometry()));
      }
    }
    return false;
  }

 private:
  QDialog& dialog_;
  QPointer<QWidget> asker_;
};

// The paths chosen in a file dialog (or by the responder); nothing for Cancel.
std::optional<QStringList> AskForFiles(const FileRequest& request) {
  if (auto responder = TheState().responder) {
    if (request.kind == FileRequest::OpenSeveral) return responder->ChooseFiles(request);
    const std::optional<QString> one = responder->ChooseFile(request);
    if (!one) return std::nullopt;
    return QStringList{*one};
  }
  QWidget* asker = QApplication::activeWindow();
  if (!asker) asker = FrontWindow(nullptr);
  QFileDialog dialog(asker, request.title, request.startFolder);
  new CentreOverAsker(dialog, asker);
  switch (request.kind) {
    case FileRequest::Open:
    case FileRequest::OpenSeveral:
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(request.kind == FileRequest::Open ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
      dialog.setNameFilters(NameFilters(request.filter));
      break;
    case FileRequest::Save: {
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      const QStringList filters = NameFilters(request.filter);
      dialog.setNameFilters(filters);
      // A name typed without an extension gets the kind's own, and the
      // question about replacing a file asks about that name.
      const QRegularExpressionMatch suffix =
          QRegularExpression(QStringLiteral("\\*\\.([A-Za-z0-9]+)")).match(filters.value(0));
      if (suffix.hasMatch()) dialog.setDefaultSuffix(suffix.captured(1));
      if (!request.suggestedName.isEmpty()) dialog.selectFile(request.suggestedName);
      break;
    }
    case FileRequest::SelectFolder:
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(QFileDialog::Directory);
      dialog.setOption(QFileDialog::ShowDirsOnly, true);
      break;
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.selectedFiles();
}

std::optional<FolderItem> RunFileRequest(const FileRequest& request) {
  const std::optional<QStringList> chosen = AskForFiles(request);
  if (!chosen || chosen->isEmpty() || chosen->constFirst().isEmpty()) return std::nullopt;
  return FolderItem(chosen->constFirst());
}

// The unsaved-changes question, in the design of the program's alerts.
class SaveChangesQuestion : public AlertDialog {
 public:
  enum Code { CancelCode = 0, SaveCode = 1, DontSaveCode = 2 };

  SaveChangesQuestion(const QString& bigText, const QString& smallText)
      : AlertDialog(QStringLiteral("SaveChangesQuestion"), 451, 143) {
    AddWarningIcon(WarningPicture());
    // Some questions join their two halves with a tab, which a wrapping
    // label would show as a wide hole in the sentence: it reads as a space.
    AddText(QRect(109, 14, 309, 56), 13, true, true, QString(bigText).replace(QLatin1Char('\t'), QLatin1Char(' ')));
    AddText(QRect(109, 75, 321, 31), 12, false, true, smallText);
    QPushButton* dontSave = AddButton(QStringLiteral("Don't Save"), 109, 109, [this] { done(DontSaveCode); });
    QPushButton* cancel = AddButton(QStringLiteral("Cancel"), 255, 109, [this] { done(CancelCode); });
    QPushButton* save = AddButton(QStringLiteral("Save"), 350, 109, [this] { done(SaveCode); });
    // Tab goes from the likely answer outwards, the losing one last.
    setTabOrder(save, cancel);
    setTabOrder(cancel, dontSave);
    SetDefaultButton(save);
    SetCancelButton(cancel);
  }
};

// A question before a file is written over: "Cancel", the safe answer and
// the default, or the button that goes on.
class OverwriteQuestion : public AlertDialog {
 public:
  enum Code { CancelCode = 0, GoOnCode = 1 };

  OverwriteQuestion(const QString& className, const QString& bigText, const QString& smallText, const QString& goOn)
      : AlertDialog(className, 451, 143) {
    AddWarningIcon(WarningPicture());
    AddText(QRect(109, 14, 309, 56), 13, true, true, bigText);
    AddText(QRect(109, 75, 321, 31), 12, false, true, smallText);
    QPushButton* cancel = AddButton(QStringLiteral("Cancel"), 255, 109, [this] { done(CancelCode); });
    AddButton(goOn, 350, 109, [this] { done(GoOnCode); });
    SetDefaultButton(cancel);
    SetCancelButton(cancel);
  }

  bool GoOn() { return ShowModal(*this) == GoOnCode; }
};

QString Quoted(const QString& name) { return QStringLiteral("\u201C") + name + QStringLiteral("\u201D"); }

}  // namespace

void SetResponder(std::shared_ptr<Responder> responder) { TheState().responder = std::move(responder); }

bool HasResponder() { return TheState().responder != nullptr; }

Shown Describe(const QWidget& window, bool modal) {
  Shown shown;
  shown.modal = modal;
  shown.window = window.objectName().isEmpty() ? QString::fromLatin1(window.metaObject()->className())
                                               : window.objectName();

  struct Item {
    QPoint at;
    QString text;
  };
  std::vector<Item> labels;
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (label->isVisibleTo(&window)) labels.push_back({PositionIn(window, *label), label->text()});
  }
  std::stable_sort(labels.begin(), labels.end(), [](const Item& a, const Item& b) {
    return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
  });
  for (const Item& item : labels) shown.texts << item.text;

  std::vector<Item> buttons;
  for (const QPushButton* button : window.findChildren<QPushButton*>()) {
    if (button->isVisibleTo(&window)) buttons.push_back({PositionIn(window, *button), button->text()});
  }
  std::stable_sort(buttons.begin(), buttons.end(), [](const Item& a, const Item& b) {
    return a.at.x() != b.at.x() ? a.at.x() < b.at.x() : a.at.y() < b.at.y();
  });
  for (const Item& item : buttons) shown.buttons << item.text;
  return shown;
}

int ShowModal(QDialog& window) {
  const std::shared_ptr<Responder> responder = TheState().responder;
  if (!responder) return window.exec();

  const QString answer = responder->Answer(Describe(window, true));
  QPointer<QDialog> guard(&window);
  bool finished = false;
  int code = QDialog::Rejected;
  const auto connection = QObject::connect(&window, &QDialog::finished, [&](int result) {
    finished = true;
    code = result;
  });
  if (!answer.isEmpty()) {
    if (QPushButton* button = FindButton(window, answer)) {
      button->click();
    } else {
      qWarning("Dialogs: window %s has no button \"%s\"", qPrintable(window.objectName()), qPrintable(answer));
    }
  }
  if (!guard) return code;
  QObject::disconnect(connection);
  // An empty answer, an unknown caption or a button that left the window
  // open all end the question the way closing the window would.
  if (!finished) window.reject();
  return window.result();
}

void ShowModeless(QWidget& window) {
  if (const std::shared_ptr<Responder> responder = TheState().responder) {
    responder->Noticed(Describe(window, false));
    return;
  }
  window.show();
  window.raise();
  window.activateWindow();
}

void ShowWithoutActivating(QWidget& window) {
  if (const std::shared_ptr<Responder> responder = TheState().responder) {
    responder->Noticed(Describe(window, false));
    return;
  }
  window.setAttribute(Qt::WA_ShowWithoutActivating, true);
  window.show();
  window.raise();
}

void SetFilterTranslator(std::function<QStringList(const QString& typeNames)> translator) {
  TheState().filterTranslator = std::move(translator);
}

SaveAnswer AskSaveChanges(const QString& bigText, const QString& smallText) {
  SaveChangesQuestion question(bigText, smallText);
  switch (ShowModal(question)) {
    case SaveChangesQuestion::SaveCode:
      return SaveAnswer::Save;
    case SaveChangesQuestion::DontSaveCode:
      return SaveAnswer::DontSave;
    default:
      return SaveAnswer::Cancel;
  }
}

bool AskSaveOverOpenFile(const QString& fileName, const QString& holder) {
  OverwriteQuestion question(
      QStringLiteral("SaveOverOpenFileQuestion"),
      Quoted(fileName) + QStringLiteral(" is open in another ") + holder +
          QStringLiteral(" window. Do you want to save over it?"),
      QStringLiteral("The other window keeps its own copy; saving there afterwards will overwrite this save."),
      QStringLiteral("Save"));
  return question.GoOn();
}

std::optional<FolderItem> GetOpenFile(const QString& startFolder, const QString& filter, const QString& title) {
  return RunFileRequest(MakeFileRequest(FileRequest::Open, startFolder, filter, title));
}

std::vector<FolderItem> GetOpenFiles(const QString& startFolder, const QString& filter, const QString& title) {
  const std::optional<QStringList> chosen =
      AskForFiles(MakeFileRequest(FileRequest::OpenSeveral, startFolder, filter, title));
  std::vector<FolderItem> files;
  if (chosen)
    for (const QString& path : *chosen)
      if (!path.isEmpty()) files.emplace_back(path);
  return files;
}

std::optional<FolderItem> GetSaveFile(const QString& startFolder, const QString& suggestedName,
                                      const QString& filter, const QString& title) {
  FileRequest request = MakeFileRequest(FileRequest::Save, startFolder, filter, title);
  request.suggestedName = suggestedName;
  return RunFileRequest(request);
}

std::optional<FolderItem> SaveTargetWithExtension(const FolderItem& chosen, const QString& extension) {
  if (chosen.IsNull()) return std::nullopt;
  if (chosen.Name().endsWith(extension, Qt::CaseInsensitive)) return chosen;
  const FolderItem target = chosen.Parent().Child(chosen.Name() + extension);
  if (target.IsNull()) return std::nullopt;
  if (target.Exists()) {
    if (target.IsFolder()) return std::nullopt;
    // Asked when the extension a save adds names a file the dialog did not ask about.
    OverwriteQuestion question(QStringLiteral("ReplaceFileQuestion"),
                               Quoted(target.Name()) + QStringLiteral(" already exists. Do you want to replace it?"),
                               QStringLiteral("Replacing it will overwrite its current contents."),
                               QStringLiteral("Replace"));
    if (!question.GoOn()) return std::nullopt;
  }
  return target;
}

std::optional<FolderItem> SelectFolder(const QString& startFolder, const QString& title) {
  return RunFileRequest(MakeFileRequest(FileRequest::SelectFolder, startFolder, QString(), title));
}

bool PageSetupDialog(QPrinter& printer) {
  if (auto responder = TheState().responder) return responder->SetUpPrinter({PrintRequest::PageSetup}, printer);
  QPageSetupDialog dialog(&printer);
  return dialog.exec() == QDialog::Accepted;
}

bool PrintDialog(QPrinter& printer) {
  if (auto responder = TheState().responder) return responder->SetUpPrinter({PrintRequest::Print}, printer);
  QPrintDialog dialog(&printer);
  return dialog.exec() == QDialog::Accepted;
}

std::optional<QColor> SelectColor(const QColor& start, const QString& prompt) {
  if (auto responder = TheState().responder) return responder->ChooseColor({start, prompt});
  const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow(), prompt);
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

void SetWarningPicture(const QPixmap& picture) { TheState().warningPicture = picture; }

QPixmap WarningPicture() {
  if (!TheState().warningPicture.isNull()) return TheState().warningPicture;
  return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(64, 64);
}

void SetAlertSound(std::function<void()> sound) { TheState().alertSound = std::move(sound); }

void PlayAlertSound() {
  if (TheState().alertSound) {
    GuardedCall(TheState().alertSound);
  } else {
    QApplication::beep();
  }
}

}  // namespace Dialogs

// --- AlertDialog ---------------------------------------------------------

int Dialogs::AccentRoomAbove(const QFont& font) {
  const QFontMetrics metrics(font);
  // The tallest capitals of Latin, Greek and Cyrillic text, and one of the
  // Vietnamese capitals that stack two marks.
  static const QString kTall = QStringLiteral("\u00C5\u00C9\u00D1\u00D6\u00DB\u0106\u0160\u017D\u0386\u0419\u1EA4");
  const int top = -metrics.tightBoundingRect(kTall).top();  // above the baseline
  // One pixel more for the smoothed edge of the outline.
  return std::max(0, top + 1 - metrics.ascent());
}

namespace {

QFont DesignFont(int size, bool bold) {
  QFont font = QApplication::font();
  font.setPixelSize(size);
  font.setBold(bold);
  return font;
}

// Dark text on a light grey ground, whatever the desktop's colour scheme.
QPalette AlertPalette() {
  QPalette p(QColor(236, 236, 236));
  p.setColor(QPalette::Window, QColor(236, 236, 236));
  p.setColor(QPalette::WindowText, Qt::black);
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, Qt::black);
  p.setColor(QPalette::ButtonText, Qt::black);
  return p;
}

// A text of an alert window: wrapped at its width, between words where it
// can and anywhere in a word too long for a line (a path), so that nothing
// of it is cut off at the label's right edge.
class AlertText : public QLabel {
 public:
  using QLabel::QLabel;

  // Laid out at `width`: the lines and the height they take.
  struct Layout {
    QStringList lines;
    int height = 0;
  };
  Layout LayOut(int width, QTextLayout* drawn = nullptr) const {
    // A line end in the text (a reason on a line of its own) starts a new line.
    QString shown = text();
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout local;
    QTextLayout& layout = drawn ? *drawn : local;
    layout.setText(shown);
    layout.setFont(font());
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    Layout result;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(std::max(1, width));
      line.setPosition(QPointF(0, y));
      y += line.height();
      result.lines << shown.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed();
    }
    layout.endLayout();
    result.height = static_cast<int>(std::ceil(y));
    return result;
  }
  // The label's height that holds the whole text at the label's width.
  int NeededHeight(int width) const {
    const QMargins m = contentsMargins();
    return m.top() + m.bottom() + LayOut(width - m.left() - m.right()).height;
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    (void)event;
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect r = contentsRect();
    QTextLayout layout;
    LayOut(r.width(), &layout);
    layout.draw(&painter, r.topLeft());
  }
};

// A control's bounds before the texts grew, and where the fit put it.
const char* const kDesignBounds = "quorvaneDesignBounds";
const char* const kFittedBounds = "quorvaneFittedBounds";

// The window the user was working in, other than `self`.
QWidget* FrontWindow(const QWidget* self) {
  QWidget* active = QApplication::activeWindow();
  if (active && active != self) return active;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w != self && w->isVisible() && !w->isMinimized() && w->isWindow()) return w;
  }
  return nullptr;
}

}  // namespace

QStringList Dialogs::TextLines(const QLabel& label) {
  const auto* text = dynamic_cast<const AlertText*>(&label);
  if (!text) return {label.text()};
  return text->LayOut(text->contentsRect().width()).lines;
}

AlertDialog::AlertDialog(const QString& className, int width, int height, Placement placement)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint), placement_(placement) {
  setObjectName(className);
  setModal(true);
  setWindowTitle(QString());
  designSize_ = QSize(width, height);
  setFixedSize(width, height);
  setSizeGripEnabled(false);
  setPalette(AlertPalette());
  setAutoFillBackground(true);
}

void AlertDialog::SetDefaultButton(QPushButton* button) {
  if (returnButton_) returnButton_->setDefault(false);
  returnButton_ = button;
  if (button) {
    button->setDefault(true);
    button->setFocus(Qt::OtherFocusReason);
  }
}

void AlertDialog::SetCancelButton(QPushButton* button) { escapeButton_ = button; }

QLabel* AlertDialog::AddText(const QRect& bounds, int size, bool bold, bool multiLine, const QString& text) {
  (void)multiLine;  // every text wraps rather than being cut off
  auto* label = new AlertText(this);
  // Texts name files and songs; they are shown as written, never as markup.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  const QFont font = DesignFont(size, bold);
  label->setFont(font);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(true);
  // A label cuts off what rises above its first line's ascent, as accents
  // on capitals do: it starts that much higher, with that much room on top.
  const int room = Dialogs::AccentRoomAbove(font);
  label->setContentsMargins(0, room, 0, 0);
  label->setGeometry(bounds.adjusted(0, -room, 0, 0));
  return label;
}

QPushButton* AlertDialog::AddButton(const QString& caption, int left, int top, std::function<void()> action) {
  auto* button = new QPushButton(caption, this);
  button->setFont(DesignFont(13, false));
  // Return is routed by the window to its one default button, never to the
  // button that happens to have the focus.
  button->setAutoDefault(false);
  button->setGeometry(left, top, 80, 20);
  connect(button, &QPushButton::clicked, this, [action = std::move(action)] {
    if (action) GuardedCall(action);
  });
  return button;
}

QPushButton* PlacedButton(QWidget* parent, const char* name, const QString& caption, const QRect& bounds) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(bounds);
  button->setAutoDefault(false);
  return button;
}

Canvas* AlertDialog::AddWarningIcon(const QPixmap& picture) {
  auto* icon = new Canvas(this);
  icon->setObjectName(QStringLiteral("Canvas1"));
  icon->setGeometry(14, 12, 65, 65);
  SetIconPicture(*icon, picture);
  return icon;
}

void AlertDialog::SetIconPicture(Canvas& icon, const QPixmap& picture) {
  icon.SetBackdrop(picture.size() == QSize(65, 65)
                       ? picture
                       : picture.scaled(65, 65, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool AlertDialog::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) Dialogs::PlayAlertSound();
  // A text changed while the window is up (the shared alert's next report):
  // a window that grew must not reach past the screen's foot.
  if (event->type() == QEvent::LayoutRequest && isVisible() && FitTexts()) {
    Place();
    KeepOnScreen();
  }
  return QDialog::event(event);
}

bool AlertDialog::FitTexts() {
  if (fitting_) return false;
  fitting_ = true;
  const QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // Each control's design bounds: where it was placed before the first fit,
  // or where the window's own code has placed it since.
  for (QWidget* w : controls) {
    const QVariant fitted = w->property(kFittedBounds);
    if (!fitted.isValid() || fitted.toRect() != w->geometry()) w->setProperty(kDesignBounds, w->geometry());
  }
  const auto design = [](const QWidget* w) { return w->property(kDesignBounds).toRect(); };
  const auto growth = [&design](const QWidget* w) {
    const auto* text = dynamic_cast<const AlertText*>(w);
    if (!text || text->isHidden()) return 0;
    return std::max(0, text->NeededHeight(design(w).width()) - design(w).height());
  };
  // A size the window's own code has given it since the last fit is its
  // design's size now. A pixel off the fitted size is the window system's
  // rounding on a screen at a fractional scale (150 %), not a new design:
  // taken for one, the grown size would stay when shorter texts follow.
  const bool resizedSince = !fittedSize_.isValid() || std::abs(size().width() - fittedSize_.width()) > 1 ||
                            std::abs(size().height() - fittedSize_.height()) > 1;
  if (resizedSince) designSize_ = size();
  const QSize before = size();
  int windowGrowth = 0;
  for (QWidget* w : controls) {
    const QRect bounds = design(w);
    // Moved down by what every text above it grew.
    int shift = 0;
    for (const QWidget* above : controls)
      if (above != w && design(above).bottom() < bounds.top()) shift += growth(above);
    const int own = growth(w);
    w->setGeometry(bounds.translated(0, shift).adjusted(0, 0, 0, own));
    w->setProperty(kFittedBounds, w->geometry());
    windowGrowth = std::max(windowGrowth, shift + own);
  }
  setFixedSize(designSize_.width(), designSize_.height() + windowGrowth);
  fittedSize_ = size();
  fitting_ = false;
  return size() != before;
}

void AlertDialog::KeepOnScreen() {
  QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!shown) return;
  const QRect area = shown->availableGeometry();
  const QRect frame = frameGeometry();
  if (area.contains(frame)) return;
  // move() places the frame. Its top-left corner is brought in last, so that
  // on a screen too small for it the first line stays in sight.
  QPoint to = frame.topLeft();
  to.setX(std::max(area.left(), std::min(to.x(), area.right() + 1 - frame.width())));
  to.setY(std::max(area.top(), std::min(to.y(), area.bottom() + 1 - frame.height())));
  move(to);
}

void AlertDialog::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (returnButton_ && returnButton_->isEnabled()) returnButton_->click();
        event->accept();
        return;
      case Qt::Key_Escape:
        if (escapeButton_ && escapeButton_->isEnabled()) escapeButton_->click();
        event->accept();
        return;
      default:
        break;
    }
  }
  QDialog::keyPressEvent(event);
}

void AlertDialog::mousePressEvent(QMouseEvent* event) { event->accept(); }

void AlertDialog::closeEvent(QCloseEvent* event) {
  if (event->spontaneous()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void AlertDialog::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    FitTexts();
    Place();
    KeepOnScreen();
  }
  QDialog::showEvent(event);
}

void AlertDialog::Place() {
  QWidget* front = FrontWindow(this);
  // move() places the frame, so the frame is what gets centred.
  if (placement_ == Placement::CentredOverFrontWindow && front) {
    QRect r = frameGeometry();
    r.moveCenter(front->frameGeometry().center());
    move(r.topLeft());
    return;
  }
  QScreen* screen = front ? front->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect r = frameGeometry();
  r.moveCenter(screen->availableGeometry().center());
  move(r.topLeft());
}

}  // namespace platform
