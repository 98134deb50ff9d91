#pragma once
// The help viewer engine and its settings, and the viewer window: the
// program's HTML help pages, kept as files in the Help folder of the document
// tree, shown in a browser window with contents, search and printing.
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <memory>

#include "platform/FolderItem.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class HelpViewerWindow;

class UniHelpEngine {
 public:
  // Takes the program's settings and installs the program's pages into the
  // help folder (see InstallPages).
  UniHelpEngine();
  ~UniHelpEngine();

  // --- settings ------------------------------------------------------------
  bool AutoSet = false;
  QString IconCategory;      // picture of a category of pages
  QString IconCategoryOpen;  // ... of an opened category
  QString IconPage;          // ... of a page
  QString FontName;          // the viewer's font
  QString AltFont;           // used where FontName is missing
  int FontSize = 11;
  bool UseFullTextSearch = true;
  bool ShowSearchHighlights = true;
  bool ShowPrintButton = true;
  bool UseVirtualVolume = false;     // the pages are separate files in HelpFolder
  platform::FolderItem HelpFolder;   // Documents/Quorvane/Help
  QString HomePage;                  // the first page shown
  QString HelpTitle;                 // title of the viewer window
  QRect ViewerFrame;                 // the viewer window's place and size

  // Writes the program's own pages into HelpFolder (creating the folder when
  // the tree root exists): a missing page is added, a page whose content
  // differs is brought up to date, and nothing else in the folder is touched.
  // False when the folder is missing or a page could not be written.
  bool InstallPages();
  // File names of the program's own pages, in order.
  static QStringList BundledPages();

  // The file a page name stands for: an existing ".html" or ".htm" file right
  // inside HelpFolder; none for anything else (a path, "..", a missing page,
  // a link that leads out of the folder).
  platform::FolderItem PageFile(const QString& pageName) const;

  // Shows the page in the viewer window (created on first use). False, and
  // nothing shown, when the name or file is not a page of the help folder.
  bool Run(const QString& pageName);
  bool Run(const platform::FolderItem& pageFile);

  // The viewer window, or nullptr before the first Run or after it closed.
  HelpViewerWindow* Viewer() const { return viewer_.data(); }

 private:
  QPointer<HelpViewerWindow> viewer_;
};

namespace UniHelpGlobals {
extern std::unique_ptr<UniHelpEngine>& UniHelp;
// Size and place of the viewer window.
inline constexpr int UHelpWidth = 900;
inline constexpr int UHelpHeight = 600;
inline constexpr int UHelpTop = 80;
inline constexpr int UHelpLeft = 80;
}  // namespace UniHelpGlobals

// The browser of the viewer: it loads pages, pictures and style sheets only
// from the help folder.
class HelpBrowser : public QTextBrowser {
 public:
  HelpBrowser(const UniHelpEngine& engine, QWidget* parent);
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  const UniHelpEngine& engine_;
};

class HelpViewerWindow : public QWidget {
 public:
  explicit HelpViewerWindow(UniHelpEngine& engine);

  // Shows a page file of the help folder (already checked by the engine).
  void ShowPage(const platform::FolderItem& page, const QString& fragment = QString());
  // A link the user followed: a page of the help folder, with or without an
  // anchor, is shown; anything else (another folder, another scheme) is refused.
  // True when it was followed.
  bool OpenLink(const QUrl& url);
  // The pages whose text holds every word of `words` (case ignored), listed
  // under "Search Results"; their hits are highlighted when shown.
  QStringList Search(const QString& words);

  // The page shown now (none before the first).
  platform::FolderItem CurrentPage() const { return current_; }
  HelpBrowser* Browser() const { return browser_; }
  QTreeWidget* Contents() const { return contents_; }
  QLineEdit* SearchField() const { return searchField_; }
  QPushButton* PrintButton() const { return printButton_; }

 private:
  void FillContents();
  void Highlight();
  void Print();
  QTreeWidgetItem* AddCategory(const QString& title);
  void OpenCategory(QTreeWidgetItem* category);
  void AddPage(QTreeWidgetItem* category, const platform::FolderItem& page);

  UniHelpEngine& engine_;
  HelpBrowser* browser_ = nullptr;
  QTreeWidget* contents_ = nullptr;
  QLineEdit* searchField_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QTreeWidgetItem* results_ = nullptr;
  QStringList searchWords_;
  platform::FolderItem current_;
};
