// File > Print Playlist: the page set-up and print dialogs, and the pages of
// the printed playlist as a PDF reader extracts them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtWidgets/qtestsupport_widgets.h>

#include "app/MainMenu.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "tests/support/ChildProgram.h"

namespace {

// The design widths of the playlist's normal columns.
QString DesignWidths() {
  QStringList widths = {"32", "0", "125", "32", "38", "33", "0", "0", "41"};
  while (widths.size() < PlaylistRow::ColumnCount) widths << "0";
  return widths.join(QLatin1Char(','));
}

class PlaylistPrinting : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    pdf = dir.filePath(QStringLiteral("playlist.pdf"));
  }

  void AddSong(const QString& title, const QString& ending = QStringLiteral("On"), const QString& volume = "100") {
    QStringList cells;
    PlaylistRow::MakeWhole(cells);
    cells[PlaylistRow::RowNumber] = QString::number(window->Playlist->RowCount() + 1);
    cells[PlaylistRow::Song] = title;
    cells[PlaylistRow::StopOnOff] = ending;
    cells[PlaylistRow::Vol] = volume;
    cells[PlaylistRow::Tun] = QStringLiteral("+0");
    window->Playlist->AddRow(cells);
  }

  // The user confirms both dialogs: US Letter, half-inch margins, into the PDF.
  void AnswerBothDialogs() {
    responder->printers.push_back([](QPrinter& printer) {
      printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                        QMarginsF(36, 36, 36, 36), QPageLayout::Point));
      return true;
    });
    responder->printers.push_back([this](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return true;
    });
  }

  void PrintFromTheFileMenu() {
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // After the window's layout, which sets the widths for the text size.
    window->Playlist->SetColumnWidths(widths);
    EXPECT_TRUE(MainMenu::Menu().Dispatch("FilePrintPlayList"));
  }

  // The text of each page, laid out as on paper.
  QStringList Pages() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return {};
    QByteArray said;
    EXPECT_EQ(testsupport::RunProgram(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, 30000, &said), 0);
    QStringList pages = QString::fromUtf8(said).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
  }

  QImage FirstPageImage() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty()) return {};
    const QString stem = dir.filePath(QStringLiteral("page"));
    EXPECT_EQ(testsupport::RunProgram(tool, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                                             QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                             QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, stem}),
              0);
    return QImage(stem + QStringLiteral(".png"));
  }

  static bool HaveTools() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
  }

  QTemporaryDir dir;
  QString pdf;
  QString widths = DesignWidths();
};

TEST_F(PlaylistPrinting, CancellingEitherDialogPrintsNothing) {
  AddSong(QStringLiteral("Only Song"));
  // Page set-up cancelled: the print dialog is not even asked.
  PrintFromTheFileMenu();
  ASSERT_EQ(responder->printRequests.size(), 1u);
  EXPECT_EQ(responder->printRequests[0].kind, platform::Dialogs::PrintRequest::PageSetup);

  // Print dialog cancelled.
  responder->printRequests.clear();
  responder->printers.push_back([](QPrinter&) { return true; });
  responder->printers.push_back([this](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return false;
  });
  EXPECT_TRUE(MainMenu::Menu().Dispatch("FilePrintPlayList"));
  ASSERT_EQ(responder->printRequests.size(), 2u);
  EXPECT_EQ(responder->printRequests[1].kind, platform::Dialogs::PrintRequest::Print);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(PlaylistPrinting, EveryPageHasTheHeadingsAndTheRowsFollowInListOrder) {
  if (!HaveTools()) GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps.sh installs it)";
  const int count = 70;
  QStringList titles;
  for (int i = 1; i <= count; ++i) titles << QStringLiteral("Title %1").arg(i, 3, 10, QLatin1Char('0'));
  titles[4] = QStringLiteral("Café Ölsäure 005");
  titles[9] = QStringLiteral("Ça va ensemble 010");
  for (const QString& title : titles) AddSong(title, QStringLiteral("LoopGo"), QStringLiteral("87"));
  AnswerBothDialogs();
  PrintFromTheFileMenu();
  ASSERT_TRUE(QFile::exists(pdf));

  const QStringList pages = Pages();
  ASSERT_GE(pages.size(), 2) << "70 rows do not fit one Letter page";
  int next = 0;  // the next title expected
  for (int p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p + 1);
    QStringList lines = pages[p].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // The headings of the shown columns, left to right, on top of every page.
    const QString top = lines.takeFirst();
    const QStringList headings = top.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    EXPECT_EQ(headings, QStringList({"Song", "FX", "End", "Vol", "Tun"}));
    // No page holds the headings alone.
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines) {
      if (line.trimmed().isEmpty()) continue;
      ASSERT_LT(next, count) << line.toStdString();
      // Row number, title, volume and tuning, in the columns' order.
      const QString title = titles[next];
      const int number = line.indexOf(QString::number(next + 1));
      const int at = line.indexOf(title);
      const int vol = line.indexOf(QStringLiteral("87"), at + title.size());
      const int tun = line.indexOf(QStringLiteral("+0"), vol);
      EXPECT_TRUE(number >= 0 && number < at && at < vol && vol < tun) << line.toStdString();
      ++next;
    }
  }
  EXPECT_EQ(next, count);
}

TEST_F(PlaylistPrinting, ALongTitleIsShortenedToItsColumnAndTheRowsAreShaded) {
  if (!HaveTools()) GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps.sh installs it)";
  const QString longTitle = QStringLiteral("A very long title that goes on and on well past the Song column");
  AddSong(QStringLiteral("Short"));
  AddSong(longTitle);
  AddSong(QStringLiteral("Third"));
  AnswerBothDialogs();
  PrintFromTheFileMenu();

  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  const QStringList lines = pages[0].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 4);
  EXPECT_FALSE(pages[0].contains(longTitle));
  EXPECT_TRUE(lines[2].contains(QStringLiteral("A very long")));
  EXPECT_TRUE(lines[2].contains(QStringLiteral("…"))) << lines[2].toStdString();
  // The volume still stands in its own column after the shortened title.
  EXPECT_TRUE(lines[2].contains(QStringLiteral("100")));

  // Rows 1 and 3 shaded with the pale grey, row 2 white; the frame's grey.
  const QImage page = FirstPageImage();
  ASSERT_FALSE(page.isNull());
  int shaded = 0, frame = 0, stopSign = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QRgb c = page.pixel(x, y);
      if (c == qRgb(245, 245, 245)) ++shaded;
      if (qAbs(qRed(c) - 221) < 8 && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) ++frame;
      if (qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90) ++stopSign;
    }
  // Two rows of about 540 x 27 points.
  EXPECT_GT(shaded, 2 * 400 * 15);
  EXPECT_GT(frame, 200);
  // The End column's picture for "On" (a red stop sign, about 20 points
  // across at this size) in each of the three rows.
  EXPECT_GT(stopSign, 3 * 100);
}

TEST_F(PlaylistPrinting, AListWithoutWideColumnsPrintsWithoutFailing) {
  if (!HaveTools()) GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps.sh installs it)";
  // Fit to page with every column 2 wide or less: nothing to fit.
  QStringList narrow;
  while (narrow.size() < PlaylistRow::ColumnCount) narrow << "2";
  widths = narrow.join(QLatin1Char(','));
  AddSong(QStringLiteral("Invisible"));
  AnswerBothDialogs();
  PrintFromTheFileMenu();
  ASSERT_TRUE(QFile::exists(pdf));
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_FALSE(pages[0].contains(QStringLiteral("Invisible")));
}

}  // namespace
