/*
 * Keeps the bundled help pages up to date in a folder on disk and shows that folder in a window
 * with contents, search and printing. The engine owns the settings and the window, and its
 * PageFile decides what counts as a page: Run, the contents tree, links, search and the browser's
 * own loading go through it. A page change normally runs through ShowPage, which sets the
 * browser's source; Back and Forward bypass it, so the sourceChanged signal brings current_ and
 * the highlights up to date. The window and browser hold references to the engine, which must
 * therefore outlive them.
 */
#include "app/ui/HelpViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/Dialogs.h"
#include "platform/EventGuard.h"
#include "platform/ModuleState.h"
#include "platform/UserFolders.h"
#include "platform/TextStreams.h"
#include "platform/PictureRegistry.h"

namespace {

// Where the program's own pages are kept among its resources.
const QString kBundledFolder = QStringLiteral(":/help");

bool IsPageName(const QString& name) {
  return name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
         name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
}

// True when `path` names something inside `folder` (after following links).
bool LiesInside(const QString& path, const QString& folder) {
  // canonicalFilePath resolves links and ".." and is empty for a missing file, which then counts
  // as outside. The slash added to the base keeps a neighbour out: "/d/Helpers/x" starts with
  // "/d/Help" but not with "/d/Help/".
  const QString real = QFileInfo(path).canonicalFilePath();
  const QString base = QFileInfo(folder).canonicalFilePath();
  return !real.isEmpty() && !base.isEmpty() && real.startsWith(base + QLatin1Char('/'));
}

// A file that cannot be opened reads as empty bytes, the same as an empty file.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// A page's title: its <title>, else its name without the number and extension.
QString PageTitle(const platform::FolderItem& page) {
  // The lazy group stops at the first closing tag, and the dot matches line ends too, so a title
  // may span several lines.
  static const QRegularExpression titleTag(QStringLiteral("<title>(.*?)</title>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
  const QString html = platform::DecodeText(ReadBytes(page.Path()));
  const QRegularExpressionMatch match = titleTag.match(html);
  if (match.hasMatch()) {
    // Parsing the title as HTML turns entities into characters ("&amp;" into "&"), and
    // simplified() joins broken lines with single spaces. A title that comes out blank falls
    // through to the file name.
    const QString title = QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText().simplified();
    if (!title.isEmpty()) return title;
  }
  // "001-Help System Introduction.html" without a usable title is listed as "Help System
  // Introduction".
  static const QRegularExpression number(QStringLiteral("^\\d+-"));
  return page.NameWithoutExtension().remove(number);
}

// Dark ground, light text: the viewer is read on a dark stage too.
QPalette StagePalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(0x1b, 0x1d, 0x21));
  p.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
  p.setColor(QPalette::Base, QColor(0x11, 0x13, 0x16));
  p.setColor(QPalette::AlternateBase, QColor(0x1b, 0x1d, 0x21));
  p.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
  p.setColor(QPalette::Button, QColor(0x2a, 0x2d, 0x33));
  p.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
  p.setColor(QPalette::Highlight, QColor(0x3d, 0x6f, 0xb6));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
  p.setColor(QPalette::Link, QColor(0x8c, 0xc8, 0xff));
  return p;
}

// Page rows keep their file name under this role. Category rows have none, so a click on one asks
// PageFile for an empty name and opens nothing.
constexpr int kPageRole = Qt::UserRole;

}  // namespace

// --- UniHelpEngine -----------------------------------------------------------

UniHelpEngine::UniHelpEngine()
    : IconCategory(QStringLiteral("bookgreen")),
      IconCategoryOpen(QStringLiteral("bookgreenopen")),
      IconPage(QStringLiteral("docwhite")),
      FontName(QStringLiteral("Arial")),
      AltFont(QStringLiteral("Helvetica")),
      HelpFolder(platform::SpecialFolder::Documents().Child(QStringLiteral("Quorvane")).Child(QStringLiteral("Help"))),
      HomePage(QStringLiteral("001-Help System Introduction.html")),
      HelpTitle(QStringLiteral("Quorvane Help")),
      ViewerFrame(UniHelpGlobals::UHelpLeft, UniHelpGlobals::UHelpTop, UniHelpGlobals::UHelpWidth,
                  UniHelpGlobals::UHelpHeight) {
  // Comes after the initializers because it writes into HelpFolder. The result is dropped: the
  // engine is made even when pages could not be installed.
  InstallPages();
}

UniHelpEngine::~UniHelpEngine() {
  // The engine may outlive the application object (it is a module global);
  // widgets cannot be deleted once that is gone.
  if (QCoreApplication::instance()) delete viewer_.data();
}

QStringList UniHelpEngine::BundledPages() {
  // Sorted by name, so the number at the front of a file name sets its place.
  QStringList pages = QDir(kBundledFolder).entryList(QDir::Files, QDir::Name);
  pages.erase(std::remove_if(pages.begin(), pages.end(), [](const QString& n) { return !IsPageName(n); }),
              pages.end());
  return pages;
}

bool UniHelpEngine::InstallPages() {
  // The folder set-up makes the folder; the pages need the tree root to exist.
  if (HelpFolder.IsNull() || !HelpFolder.Parent().IsFolder()) return false;
  if (!HelpFolder.CreateAsFolder()) return false;
  bool allWritten = true;
  for (const QString& name : BundledPages()) {
    const QByteArray page = ReadBytes(kBundledFolder + QLatin1Char('/') + name);
    const platform::FolderItem target = HelpFolder.Child(name);
    // A page with identical bytes is left alone, so a start with nothing new writes nothing. A
    // folder that bears a page's name is not taken for an up-to-date page.
    if (target.Exists() && !target.IsFolder() && ReadBytes(target.Path()) == page) continue;
    // A failed write is remembered but does not keep the remaining pages from being tried.
    if (!platform::SaveBytes(target, page)) allWritten = false;
  }
  return allWritten;
}

// Returns a null item for whatever is not a page, so callers test IsNull instead of repeating the
// checks. The name is checked before it is joined to the folder, and the place on disk after links
// are followed.
platform::FolderItem UniHelpEngine::PageFile(const QString& pageName) const {
  if (!platform::FolderItem::IsUsableName(pageName) || !IsPageName(pageName)) return {};
  const platform::FolderItem file = HelpFolder.Child(pageName);
  if (file.IsNull() || !file.Exists() || file.IsFolder()) return {};
  // A link inside the folder that leads elsewhere is no page of it.
  if (!LiesInside(file.Path(), HelpFolder.Path())) return {};
  return file;
}

bool UniHelpEngine::Run(const platform::FolderItem& pageFile) {
  // The parent is compared first because only the name is passed on: a file of the same name in
  // another folder would otherwise open the help folder's page.
  if (pageFile.IsNull() || pageFile.Parent() != HelpFolder) return false;
  return Run(pageFile.Name());
}

bool UniHelpEngine::Run(const QString& pageName) {
  const platform::FolderItem page = PageFile(pageName);
  if (page.IsNull()) return false;
  if (!viewer_) {
    // Closing the window deletes it, and the QPointer then turns null by itself, so the next Run
    // builds a new window. An open window is reused and keeps its history.
    viewer_ = new HelpViewerWindow(*this);
    viewer_->setAttribute(Qt::WA_DeleteOnClose, true);
  }
  viewer_->ShowPage(page);
  platform::Dialogs::ShowModeless(*viewer_);
  return true;
}

namespace UniHelpGlobals {
namespace {
struct State {
  std::unique_ptr<UniHelpEngine> UniHelp;  // made by start-up
};
State state;
// The reset assigns a fresh State to the same object, which destroys the engine but leaves the
// UniHelp reference below valid.
platform::ModuleReset reset("UniHelpGlobals", [] { state = State(); });
}  // namespace
std::unique_ptr<UniHelpEngine>& UniHelp = state.UniHelp;
}  // namespace UniHelpGlobals

// --- HelpBrowser -------------------------------------------------------------

HelpBrowser::HelpBrowser(const UniHelpEngine& engine, QWidget* parent) : QTextBrowser(parent), engine_(engine) {
  // With both off, a click merely emits anchorClicked, and the window's OpenLink decides whether
  // to follow it.
  setOpenLinks(false);
  setOpenExternalLinks(false);
}

// The browser asks here for pages, pictures and style sheets alike. An empty result means nothing
// is loaded. Names without a scheme are looked up from the help folder.
QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
  const QString folder = engine_.HelpFolder.Path();
  QString path;
  if (name.isLocalFile()) {
    path = name.toLocalFile();
  } else if (name.scheme().isEmpty()) {
    path = QDir(folder).filePath(name.path());
  } else {
    return {};  // nothing is fetched from elsewhere
  }
  if (type == QTextDocument::HtmlResource) {
    // A page must lie directly in the help folder, so the parent is compared as well as the name;
    // PageFile alone would accept the name of a like-named file elsewhere.
    const platform::FolderItem file(path);
    if (file.Parent() != engine_.HelpFolder || engine_.PageFile(file.Name()).IsNull()) return {};
    return platform::DecodeText(ReadBytes(file.Path()));
  }
  // Pictures and style sheets may lie in folders below the help folder.
  if (!LiesInside(path, folder)) return {};
  const QByteArray bytes = ReadBytes(path);
  if (type == QTextDocument::StyleSheetResource) return platform::DecodeText(bytes);
  return bytes;
}

// --- HelpViewerWindow --------------------------------------------------------

HelpViewerWindow::HelpViewerWindow(UniHelpEngine& engine) : QWidget(nullptr, Qt::Window), engine_(engine) {
  setObjectName(QStringLiteral("HelpViewerWindow"));
  setWindowTitle(engine.HelpTitle);
  setPalette(StagePalette());
  setAutoFillBackground(true);
  QFont font(engine.FontName);
  // The families are tried in order: AltFont serves where FontName is not installed.
  font.setFamilies({engine.FontName, engine.AltFont});
  font.setPointSize(engine.FontSize);
  setFont(font);

  auto* back = new QPushButton(QStringLiteral("Back"), this);
  auto* forward = new QPushButton(QStringLiteral("Forward"), this);
  auto* home = new QPushButton(QStringLiteral("Home"), this);
  searchField_ = new QLineEdit(this);
  searchField_->setPlaceholderText(QStringLiteral("Search"));
  searchField_->setClearButtonEnabled(true);
  // Read once, when the window is built: a change of this setting or of ShowPrintButton shows in
  // the next window. ShowSearchHighlights is read anew at each Highlight.
  searchField_->setVisible(engine.UseFullTextSearch);
  printButton_ = new QPushButton(QStringLiteral("Print"), this);
  printButton_->setVisible(engine.ShowPrintButton);

  auto* bar = new QHBoxLayout;
  bar->addWidget(back);
  bar->addWidget(forward);
  bar->addWidget(home);
  bar->addStretch(1);
  bar->addWidget(searchField_, 2);
  bar->addWidget(printButton_);

  contents_ = new QTreeWidget(this);
  contents_->setHeaderHidden(true);
  contents_->setRootIsDecorated(true);
  browser_ = new HelpBrowser(engine, this);

  auto* splitter = new QSplitter(this);
  splitter->addWidget(contents_);
  splitter->addWidget(browser_);
  splitter->setStretchFactor(1, 1);
  // The contents get 230 pixels and the browser the rest, 670 at the default width of 900. The
  // stretch factor gives later growth to the browser.
  splitter->setSizes({230, engine.ViewerFrame.width() - 230});

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(splitter, 1);

  setGeometry(engine.ViewerFrame);

  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
  // There is no history yet, and the two signals connected above enable the buttons once there is.
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(home, &QPushButton::clicked, this, [this] {
    // Exceptions are caught inside the slot, since they must not travel out through Qt's signal
    // and event code.
    platform::GuardedCall([this] {
      const platform::FolderItem page = engine_.PageFile(engine_.HomePage);
      if (!page.IsNull()) ShowPage(page);
    });
  });
  connect(browser_, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& url) { platform::GuardedCall([&] { OpenLink(url); }); });
  connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
    // Back and Forward change the page without ShowPage.
    if (url.isLocalFile()) current_ = platform::FolderItem(url.toLocalFile());
    Highlight();
  });
  connect(searchField_, &QLineEdit::returnPressed, this,
          [this] { platform::GuardedCall([this] { Search(searchField_->text()); }); });
  connect(printButton_, &QPushButton::clicked, this, [this] { platform::GuardedCall([this] { Print(); }); });
  const auto openItem = [this](QTreeWidgetItem* item) {
    platform::GuardedCall([&] {
      const platform::FolderItem page = engine_.PageFile(item->data(0, kPageRole).toString());
      // One click may raise both itemClicked and itemActivated; the second call finds the page
      // current and does nothing, so it is not loaded twice.
      if (!page.IsNull() && page != current_) ShowPage(page);
    });
  };
  connect(contents_, &QTreeWidget::itemActivated, this, openItem);
  connect(contents_, &QTreeWidget::itemClicked, this, openItem);
  connect(contents_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    item->setIcon(0, QIcon(Pictures::Get(engine_.IconCategoryOpen)));
  });
  connect(contents_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    item->setIcon(0, QIcon(Pictures::Get(engine_.IconCategory)));
  });

  FillContents();
}

QTreeWidgetItem* HelpViewerWindow::AddCategory(const QString& title) {
  auto* category = new QTreeWidgetItem(contents_, {title});
  category->setIcon(0, QIcon(Pictures::Get(engine_.IconCategory)));
  return category;
}

void HelpViewerWindow::OpenCategory(QTreeWidgetItem* category) {
  category->setExpanded(true);
  category->setIcon(0, QIcon(Pictures::Get(engine_.IconCategoryOpen)));
}

void HelpViewerWindow::AddPage(QTreeWidgetItem* category, const platform::FolderItem& page) {
  auto* item = new QTreeWidgetItem(category, {PageTitle(page)});
  item->setIcon(0, QIcon(Pictures::Get(engine_.IconPage)));
  item->setData(0, kPageRole, page.Name());
}

void HelpViewerWindow::FillContents() {
  // clear() deletes the search results' row along with the others, so results_ must be dropped
  // too, or Search would delete it again.
  contents_->clear();
  results_ = nullptr;
  QTreeWidgetItem* category = AddCategory(QStringLiteral("Contents"));
  for (const platform::FolderItem& item : engine_.HelpFolder.Children()) {
    const platform::FolderItem page = engine_.PageFile(item.Name());
    if (!page.IsNull()) AddPage(category, page);
  }
  OpenCategory(category);
}

// Passes the type explicitly, so that loadResource is asked for an HTML page and applies its page
// check. current_ is set before setSource, whose signal handler may already rely on it. The
// fragment makes the browser scroll to that anchor.
void HelpViewerWindow::ShowPage(const platform::FolderItem& page, const QString& fragment) {
  QUrl url = QUrl::fromLocalFile(page.Path());
  if (!fragment.isEmpty()) url.setFragment(fragment);
  current_ = page;
  browser_->setSource(url, QTextDocument::HtmlResource);
  Highlight();
}

bool HelpViewerWindow::OpenLink(const QUrl& url) {
  // An anchor on the page shown.
  if (url.scheme().isEmpty() && url.path().isEmpty()) {
    if (!url.fragment().isEmpty()) browser_->scrollToAnchor(url.fragment());
    return !url.fragment().isEmpty();
  }
  platform::FolderItem page;
  if (url.isLocalFile()) {
    // The browser resolves a link against the page shown; what comes out
    // must still be a page right inside the help folder.
    const platform::FolderItem target(url.toLocalFile());
    if (target.Parent() == engine_.HelpFolder) page = engine_.PageFile(target.Name());
  } else if (url.scheme().isEmpty()) {
    // A bare name such as "002-Setup.html#keys" splits into the path, checked as a page name, and
    // the fragment "keys", passed on below. A URL with another scheme leaves page null and is
    // refused.
    page = engine_.PageFile(url.path());
  }
  if (page.IsNull()) return false;
  ShowPage(page, url.fragment());
  return true;
}

QStringList HelpViewerWindow::Search(const QString& words) {
  // "  blue   light " gives the two words "blue" and "light". Blank input gives none: the old
  // results and highlights go, and the returned list is empty.
  searchWords_ = words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  // Deleting the row takes it and its page rows out of the tree, so results of two searches do not
  // pile up.
  delete results_;
  results_ = nullptr;
  QStringList found;
  if (!searchWords_.isEmpty()) {
    results_ = AddCategory(QStringLiteral("Search Results"));
    for (const platform::FolderItem& item : engine_.HelpFolder.Children()) {
      const platform::FolderItem page = engine_.PageFile(item.Name());
      if (page.IsNull()) continue;
      // The search runs on the text without tags, so a word inside markup is no hit.
      const QString text =
          QTextDocumentFragment::fromHtml(platform::DecodeText(ReadBytes(page.Path()))).toPlainText();
      // Words match as parts of longer ones and in whatever order: "light" finds "Lighting". A
      // page lacking one of them is left out.
      const bool all = std::all_of(searchWords_.begin(), searchWords_.end(),
                                   [&text](const QString& w) { return text.contains(w, Qt::CaseInsensitive); });
      if (!all) continue;
      found << page.Name();
      AddPage(results_, page);
    }
    OpenCategory(results_);
  }
  Highlight();
  return found;
}

// Builds the whole list anew and replaces the old one, so with no search words, or with
// highlighting switched off, the earlier marks disappear.
void HelpViewerWindow::Highlight() {
  QList<QTextEdit::ExtraSelection> hits;
  if (engine_.ShowSearchHighlights) {
    QTextCharFormat mark;
    mark.setBackground(QColor(0xff, 0xd5, 0x4a));
    mark.setForeground(Qt::black);
    QTextDocument* document = browser_->document();
    for (const QString& word : searchWords_) {
      QTextCursor at(document);
      while (true) {
        // find starts behind the selection it is given, so each round moves past the last hit
        // until a null cursor ends the loop. It ignores case by default, as Search does.
        at = document->find(word, at);
        if (at.isNull()) break;
        hits.append({at, mark});
      }
    }
  }
  browser_->setExtraSelections(hits);
}

void HelpViewerWindow::Print() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Printed dark text on white paper, whatever the screen shows.
  std::unique_ptr<QTextDocument> copy(browser_->document()->clone());
  // The copy's own page background is cleared along with the text colour being changed; the
  // document on the screen keeps both.
  QTextFrameFormat root = copy->rootFrame()->frameFormat();
  root.clearBackground();
  copy->rootFrame()->setFrameFormat(root);
  QTextCursor all(copy.get());
  all.select(QTextCursor::Document);
  QTextCharFormat ink;
  ink.setForeground(Qt::black);
  // Merging changes the text colour alone; bold, sizes and fonts stay as the page set them.
  all.mergeCharFormat(ink);
  copy->print(&printer);
}
